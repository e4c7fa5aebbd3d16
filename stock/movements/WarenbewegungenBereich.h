#pragma once
// The registration of the movements area: the journal as a window of the
// start, its three grid keys and the opener of the main window's button.

// app/ calls it at start.
void WarenbewegungenBereichAnmelden();
