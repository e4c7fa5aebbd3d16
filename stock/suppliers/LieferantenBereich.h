#pragma once
// The registration of the suppliers: the rules of the supplier list, the
// supplier form at its place in the start, and the opener of the menu entry
// "Lieferanten" (the toolbar button SpeedBtnLieferanten follows it). app/
// calls it at start.
void LieferantenBereichAnmelden();
