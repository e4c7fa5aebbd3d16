#pragma once

// Registers the bills of materials: the window in the start order and the
// opener of the menu entry "Stücklistenverwaltung".
void StuecklistenBereichAnmelden();
