#pragma once
// The insert guard of the stock-taking list (ZQueryInventur): rows come only
// from the stock-taking form.

// Registers the guard with the data module's handlers.
void InventurRegelnAnmelden();

// TInventurFormular::F_EinfuegenOk: the form calls this while it fills its
// list itself; false from the form's creation on.
void UInventurEinfuegenErlauben(bool erlaubt);
