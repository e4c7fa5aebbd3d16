#pragma once
// The routines through which the other windows fill the location chart
// (GrafikFormular.ChartWareneingang): clear its series and add bars one by
// one. They work on the chart model that the chart window announces with
// UGrafikModellAnmelden; without one they do nothing.

#include "LagerortChart.h"

void UGrafikModellAnmelden(TLagerortChartModell* modell);
TLagerortChartModell* UGrafikModell();

// Series1 to Series3 / Series4 emptied. Always true.
bool UGrafikSerienLoeschen();
bool UGrafikSerie4Loeschen();

// One bar each. Series1 and Series4 keep green when it is passed and draw any
// other colour as yellow for a value of exactly 0 and blue otherwise; Series2
// and Series3 take the colour passed. Colours are blue-green-red values.
void UGrafikSerie1Hinzufuegen(const QString& beschriftung, int farbe, double wert, double position);
void UGrafikSerie2Hinzufuegen(const QString& beschriftung, int farbe, double wert, double position);
void UGrafikSerie3Hinzufuegen(const QString& beschriftung, int farbe, double wert, double position);
void UGrafikSerie4Hinzufuegen(const QString& beschriftung, int farbe, double wert, double position);

// The chart's title, and the value marks of one series (1 to 4) on or off.
void UGrafikTitelSetzen(const QString& titel);
void UGrafikMarkenZeigen(int serie, bool an);

// The colour rule of Series1 and Series4.
int UGrafikBestandsfarbe(int farbe, double wert);
