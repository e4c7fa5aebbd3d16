#pragma once
// The registration of purchasing: the insert guard of the order list, the
// purchasing form as an optional window (the settings start creates it when
// purchasing is switched on), its grid layout keys and the opener of the
// main window's button SpeedBtnBestellwesen. app/ calls it at start.
void BestellwesenBereichAnmelden();
