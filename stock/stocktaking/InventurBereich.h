#pragma once

// Registers the stock-take: the list's insert guard, the window in the start
// order and the opener of the menu entry "Inventur".
void InventurBereichAnmelden();
