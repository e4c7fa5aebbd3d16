/*
 * Works out the sum lines shown under the location form's article and movement lists. Both entry
 * points walk the dataset they are given once, feed each row into a Summen and format the totals
 * as text. The walk moves the dataset's cursor, so afterwards it stands on the first row and not
 * where it was before. If anything throws, a fixed error text replaces the sums.
 */
#include "LagerortSummen.h"

#include "db/Dataset.h"
#include "text/GermanFormat.h"

namespace {

QString betrag(double wert) { return German::fixed(wert, 2) + QStringLiteral(" €"); }

// Walks every row from the first with the controls disabled, then stands on
// the first row again.
template <class F>
void zeilenDurchlaufen(Db::Dataset& ds, F&& zeile) {
    ds.disableControls();
    // The destructor also runs when the walk throws, so the controls do not stay disabled. An
    // error from first() is swallowed there, because an exception leaving a destructor would end
    // the program.
    struct Freigabe {
        Db::Dataset& ds;
        ~Freigabe() {
            try {
                ds.first();
            } catch (...) {
            }
            ds.enableControls();
        }
    } freigabe{ds};
    for (ds.first(); !ds.eof(); ds.next()) zeile();
}

// The sums of one walk: quantity, and the prices by packing unit.
struct Summen {
    double menge = 0, ek = 0, vk = 0, preis = 0;
    bool ohneEk = false, ohneVk = false, ohnePreis = false;

    // Prices apply to one packing unit, so quantity 50 at a price of 4 with a packing unit of 10
    // adds 20. The default p = 1 keeps lists without a price from being marked as lacking one.
    void add(double q, double v, double e, double s, double p = 1) {
        menge += q;
        // Packing units of 1 or less, including 0, count as single pieces, which also rules out a
        // division by zero.
        const double teiler = v > 1 ? v : 1;
        ek += e * q / teiler;
        vk += s * q / teiler;
        preis += p * q / teiler;
        // One row with a price of 0 is enough to set the mark for the whole sum, which is then too
        // low.
        ohneEk = ohneEk || e == 0;
        ohneVk = ohneVk || s == 0;
        ohnePreis = ohnePreis || p == 0;
    }
    QString ekVk() const {
        return QStringLiteral(" /  EK/Euro: ") + betrag(ek) + (ohneEk ? QStringLiteral(" (Fehlende EK) ") : QString()) +
               QStringLiteral(" /  VK/Euro: ") + betrag(vk) + (ohneVk ? QStringLiteral(" (Fehlende VK) ") : QString());
    }
};

double zahl(const Db::Dataset& ds, const QString& feld) { return ds.fieldByName(feld).asFloat(); }

} // namespace

QString UZugeordneteArtikelSummen(Db::Dataset& artikel) {
    try {
        Summen s;
        zeilenDurchlaufen(artikel, [&] {
            s.add(zahl(artikel, QStringLiteral("LAGERORTBESTAND")), zahl(artikel, QStringLiteral("VERPACKUNGSEINHEIT")),
                  zahl(artikel, QStringLiteral("EK_EURO")), zahl(artikel, QStringLiteral("VK_EURO")));
        });
        return QStringLiteral("Summen: Lagerortbestände: ") + German::number(s.menge) + s.ekVk();
    } catch (...) {
        return QStringLiteral("Zugeordnete Artikel - Fehler bei der Berechnung der Summen");
    }
}

QString UWarenbewegungenSummen(Db::Dataset& bewegungen, int art) {
    static const char* const titel[] = {"Summen: Eingänge: ", "Summen: Ausgänge: ", "Summen: Umbuch.(Eingang): ",
                                        "Summen: Umbuch.(Ausgang): "};
    // Tested before `titel` is indexed; an unknown kind gives an empty text, not the error text.
    if (art < 0 || art > 3) return QString();
    try {
        const bool umbuch = art >= 2;
        const QString mengenfeld = umbuch ? QStringLiteral("MENGE") : QStringLiteral("LIEFERMENGE");
        Summen s;
        zeilenDurchlaufen(bewegungen, [&] {
            // The transfer statement has no PREIS column, so 1 stands in for it and the price sum
            // is left out of the text below.
            s.add(zahl(bewegungen, mengenfeld), zahl(bewegungen, QStringLiteral("VERPACKUNGSEINHEIT")),
                  zahl(bewegungen, QStringLiteral("EK_EURO")), zahl(bewegungen, QStringLiteral("VK_EURO")),
                  umbuch ? 1 : zahl(bewegungen, QStringLiteral("PREIS")));
        });
        QString text = QString::fromUtf8(titel[art]) + German::number(s.menge);
        if (!umbuch)
            text += QStringLiteral(" /  Preis: ") + betrag(s.preis) +
                    (s.ohnePreis ? QStringLiteral(" (Fehl. Preis) ") : QString());
        return text + s.ekVk();
    } catch (...) {
        return QStringLiteral("Warenbewegungen - Fehler bei der Berechnung der Summen");
    }
}
