#pragma once
// The insert guard of the order list (ZQueryPrvBestell): order lines come
// only from the purchasing form's order button, which copies them from the
// proposal list.

// Registers the guard with the data module's handlers.
void BestellRegelnAnmelden();

// True only while the purchasing form itself writes order lines.
extern bool BestellungEinfuegenErlaubt;
