#pragma once
// The location proposals of the booking pages: read the current article's
// location rows and the proposal statement of the mode, choose with
// ULagerortVorschlagBerechnen, and fill a location choice (in one call) and
// the location chart's series 1 to 3.

#include "Lagerortvorschlag.h"

class QComboBox;

// The input of the choice for the current article of ZQueryMain: its
// ERFORD_LAGER and ERFORD_LAGERORTTYP, its rows of ZTblLagerorte (in their
// order) and the rows of the mode's statement, read once on ZQueryVar2
// (released afterwards).
TVorschlagEingabe ULagerortVorschlagLesen(TVorschlagModus modus, bool grafik);

// Writes a choice into a list (rebuilt, its selection as chosen) and, when
// grafik, its bars into the chart.
void ULagerortVorschlagAnzeigen(const TVorschlag& v, QComboBox* auswahl, bool grafik);

// The whole proposal for a list: the wait window "Geeignete Lagerorte werden
// eingelesen..", with the chart on its series 1 to 3 emptied, its title set
// and the marks of series 1 hidden; the mode of LagerortvorschlagModus.
// anzahlEigene gets the number of own locations at the head of the list.
void ULagerortVorschlagFuellen(QComboBox* auswahl, int& anzahlEigene);

// CmbBoxWareneingangLagerort for the current article; AnzahlZugLagerorteWE.
void Wareneingang_LagerortVorschlag(QComboBox* CmbBoxWareneingangLagerort);

// The own-location parts alone, counting in AnzahlZugLagerorteWE; they
// return the number of bars drawn.
int Wareneingang_EigeneLagerorteVorschlagen(const TVorschlagEingabe& e, TVorschlag& v);
int Wareneingang_EigeneFreieLagerorteVorschlagen(const TVorschlagEingabe& e, TVorschlag& v);
