/*
 * Passes bars, title and mark settings on to whichever chart model is currently registered. Each
 * change goes through UGrafikModell, does nothing when that returns null, and ends with
 * geaendertMelden so that the model reports the change. Series 1 and 4 run their colour through
 * UGrafikBestandsfarbe first, series 2 and 3 do not.
 */
#include "UtilityGrafik.h"

#include <QPointer>

namespace {

// The QPointer turns null by itself when the model is destroyed, so a closed chart needs no
// explicit sign-off. Registering another model replaces the previous one.
QPointer<TLagerortChartModell>& angemeldetesModell() {
    static QPointer<TLagerortChartModell> modell;
    return modell;
}

void balkenHinzufuegen(int serie, const QString& beschriftung, int farbe, double wert, double position) {
    TLagerortChartModell* m = UGrafikModell();
    if (!m) return;
    m->serie(serie).hinzufuegen(wert, position, beschriftung, farbe);
    m->geaendertMelden();
}

} // namespace

void UGrafikModellAnmelden(TLagerortChartModell* modell) { angemeldetesModell() = modell; }
TLagerortChartModell* UGrafikModell() { return angemeldetesModell(); }

bool UGrafikSerienLoeschen() {
    if (TLagerortChartModell* m = UGrafikModell()) {
        // Series 4 is left out on purpose of this loop's range and has its own routine, so it can
        // outlive a refill of the other three.
        for (int n : {1, 2, 3}) m->serie(n).leeren();
        m->geaendertMelden();
    }
    return true;
}

bool UGrafikSerie4Loeschen() {
    if (TLagerortChartModell* m = UGrafikModell()) {
        m->serie(4).leeren();
        m->geaendertMelden();
    }
    return true;
}

void UGrafikTitelSetzen(const QString& titel) {
    if (TLagerortChartModell* m = UGrafikModell()) {
        m->titel = titel;
        m->geaendertMelden();
    }
}

void UGrafikMarkenZeigen(int serie, bool an) {
    if (TLagerortChartModell* m = UGrafikModell()) {
        m->serie(serie).setWertAnzeigen(an);
        m->geaendertMelden();
    }
}

int UGrafikBestandsfarbe(int farbe, double wert) {
    if (farbe == GrafikGruen) return GrafikGruen; // the current article's own stock
    // Only an exact 0 is yellow: 0.5 and -2 both give blue, while a green bar was returned above
    // even at 0.
    return wert == 0 ? GrafikGelb : GrafikBlau;
}

void UGrafikSerie1Hinzufuegen(const QString& beschriftung, int farbe, double wert, double position) {
    balkenHinzufuegen(1, beschriftung, UGrafikBestandsfarbe(farbe, wert), wert, position);
}

void UGrafikSerie2Hinzufuegen(const QString& beschriftung, int farbe, double wert, double position) {
    balkenHinzufuegen(2, beschriftung, farbe, wert, position);
}

void UGrafikSerie3Hinzufuegen(const QString& beschriftung, int farbe, double wert, double position) {
    balkenHinzufuegen(3, beschriftung, farbe, wert, position);
}

void UGrafikSerie4Hinzufuegen(const QString& beschriftung, int farbe, double wert, double position) {
    balkenHinzufuegen(4, beschriftung, UGrafikBestandsfarbe(farbe, wert), wert, position);
}
