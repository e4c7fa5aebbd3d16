/*
 * Computes the location list for a receipt from rows already read, without touching a database or
 * a control. UVorschlagModus and UVorschlagSql settle the mode and the statement whose rows the
 * caller passes in. ULagerortVorschlagBerechnen then lists the article's own locations where the
 * mode wants them, and walks the statement's rows to add bars to those entries or append further
 * locations. Entries and bars are tied by position, the index in eintraege, so entries may only be
 * appended.
 */
#include "Lagerortvorschlag.h"

#include "routines/LagerortChart.h"
#include "routines/UtilityListen.h"
#include "routines/UtilityZahlen.h"

namespace {

QString eintragText(const QString& lager, const QString& lagerort) {
    QString text;
    ULagerortText(lager, lagerort, text);
    return text;
}

// Applied to stocks; the maximum goes into its bar unrounded.
double ganzzahl(double wert) { return double(URundenGanzzahl(wert)); }

// In AF and AF1 the article's own locations get no special treatment: they pass the same tests as
// other rows and are not counted in anzahlEigene.
bool eigeneZuerst(TVorschlagModus m) {
    return m == TVorschlagModus::A || m == TVorschlagModus::AST || m == TVorschlagModus::AFZ;
}

bool nurFreie(TVorschlagModus m) {
    return m == TVorschlagModus::AF || m == TVorschlagModus::AF1 || m == TVorschlagModus::AFZ;
}

// Exact comparison: an empty flag, as from a column the statement does not read, counts as not
// locked.
bool gesperrt(const QString& wert) { return wert == QLatin1String("J"); }

// The mode's tests of step order: warehouse, type, lock, free.
bool geeignet(const TVorschlagEingabe& e, const TVorschlagLagerort& z) {
    // The statement of mode A reads neither type nor lock, so the tests below would have nothing
    // to work on.
    if (e.modus == TVorschlagModus::A) return true;
    // An empty required warehouse admits all warehouses, unlike an empty type in the next test.
    if (!e.erfordLager.isEmpty() && z.lager != e.erfordLager) return false;
    if (z.lagerorttyp != e.erfordTyp) return false; // no type asked: only untyped locations
    if (gesperrt(z.gesperrt)) return false;
    // Counts rows, not stock: a location where some article has a row with stock 0 is still taken.
    if (nurFreie(e.modus) && z.anzahl1 != 0) return false;
    return true;
}

// Lists one own location, with its green bar; true when a bar was drawn.
bool eigenenListen(const TVorschlagEingabe& e, const TEigenerLagerort& o, TVorschlag& v) {
    const QString text = eintragText(o.lager, o.lagerort);
    // Taken before the append, so it is the index the new entry will get.
    const int position = int(v.eintraege.size());
    v.eintraege.append(text);
    // Recorded without a chart too, since the main loop looks up own entries by it. A repeated key
    // keeps the later position.
    v.eigenePositionen.insert(UVorschlagSchluessel(o.lager, o.lagerort), position);
    ++v.anzahlEigene;
    if (!e.grafik) return false;
    v.balken.append({1, text, GrafikGruen, ganzzahl(o.bestand), position});
    return true;
}

// Step 8: the bars of the location beside the article's own green bar.
void eigenenBalkenErgaenzen(const TVorschlagLagerort& z, int position, TVorschlag& v) {
    const QString text = eintragText(z.lager, z.lagerort);
    // A maximum of 0 means no red bar. The blue bar shows the stock of all articles there, this
    // one included.
    if (z.bestandMax > 0) v.balken.append({2, text, GrafikRot, z.bestandMax, position});
    v.balken.append({3, text, GrafikBlau, ganzzahl(z.anzahl), position});
}

void vorschlagen(const TVorschlagEingabe& e, const TVorschlagLagerort& z, TVorschlag& v) {
    const QString text = eintragText(z.lager, z.lagerort);
    const int position = int(v.eintraege.size());
    v.eintraege.append(text);
    if (!e.grafik) return;
    v.balken.append({1, text, GrafikBlau, ganzzahl(z.anzahl), position});
    if (z.bestandMax > 0) v.balken.append({2, text, GrafikRot, z.bestandMax, position});
}

} // namespace

TVorschlagModus UVorschlagModus(const QString& wert) {
    if (wert == QLatin1String("AST")) return TVorschlagModus::AST;
    if (wert == QLatin1String("AF")) return TVorschlagModus::AF;
    if (wert == QLatin1String("AF1")) return TVorschlagModus::AF1;
    if (wert == QLatin1String("AFZ")) return TVorschlagModus::AFZ;
    return TVorschlagModus::A;
}

// The outer join keeps locations without any Lagerorte row. COUNT(La.Lagerort) skips the NULL of
// such a row and gives 0, where COUNT(*) would give 1 and no location would count as free.
QString UVorschlagSql(TVorschlagModus modus, bool grafik) {
    static const QString verbund = QStringLiteral(
        " FROM Lager L LEFT OUTER JOIN Lagerorte La ON (L.Lager = La.Lager) and (L.Lagerort = La.Lagerort)");
    // Sorts by column position, so Lager and Lagerort must stay the first two columns of each
    // statement.
    static const QString ordnung = QStringLiteral(" ORDER BY 1, 2");
    switch (modus) {
    case TVorschlagModus::A:
        if (!grafik) return QStringLiteral("SELECT Lager, Lagerort FROM Lager") + ordnung;
        return QStringLiteral("SELECT L.Lager, L.Lagerort, L.Bestand_Max, SUM(La.Lagerortbestand) AS Anzahl") +
               verbund + QStringLiteral(" GROUP BY L.Lager, L.Lagerort, L.Bestand_Max") + ordnung;
    case TVorschlagModus::AST:
        if (!grafik) return QStringLiteral("SELECT Lager, Lagerort, Lagerorttyp, Gesperrt FROM Lager") + ordnung;
        return QStringLiteral("SELECT L.Lager, L.Lagerort, L.Lagerorttyp, L.Gesperrt, L.Bestand_Max, "
                              "SUM(La.Lagerortbestand) AS Anzahl") +
               verbund + QStringLiteral(" GROUP BY L.Lager, L.Lagerort, L.Lagerorttyp, L.Gesperrt, L.Bestand_Max") +
               ordnung;
    // Locked locations are read here and sorted out later by their flag, whereas AF and AF1 drop
    // them in the WHERE clause.
    case TVorschlagModus::AFZ:
        return QStringLiteral("SELECT L.Lager, L.Lagerort, L.Lagerorttyp, L.Gesperrt, L.Bestand_Max, "
                              "COUNT(La.Lagerort) AS Anzahl1, SUM(La.Lagerortbestand) AS Anzahl") +
               verbund + QStringLiteral(" GROUP BY L.Lager, L.Lagerort, L.Lagerorttyp, L.Gesperrt, L.Bestand_Max") +
               ordnung;
    case TVorschlagModus::AF:
    case TVorschlagModus::AF1:
        // An empty lock (NULL) is no lock, as in the other modes.
        return QStringLiteral("SELECT L.Lager, L.Lagerort, L.Lagerorttyp, L.Bestand_Max, COUNT(La.Lagerort) AS "
                              "Anzahl1, SUM(La.Lagerortbestand) AS Anzahl") +
               verbund +
               QStringLiteral(" WHERE (L.Gesperrt IS NULL OR L.Gesperrt <> 'J')"
                              " GROUP BY L.Lager, L.Lagerort, L.Lagerorttyp, L.Bestand_Max") +
               ordnung;
    }
    return {};
}

QString UVorschlagSchluessel(const QString& lager, const QString& lagerort) {
    // The separator keeps pairs apart that would otherwise join to the same text: "1" with "12"
    // and "11" with "2" both give "112".
    return lager + QChar(0x1F) + lagerort;
}

TVorschlagIndex UVorschlagIndex(const QVector<TVorschlagLagerort>& zeilen) {
    TVorschlagIndex index;
    index.reserve(zeilen.size());
    // The value is an index into zeilen, valid only for that same vector; of two rows with one key
    // the later wins.
    for (int i = 0; i < zeilen.size(); ++i) index.insert(UVorschlagSchluessel(zeilen[i].lager, zeilen[i].lagerort), i);
    return index;
}

int UEigeneLagerorteVorschlagen(const TVorschlagEingabe& e, TVorschlag& v) {
    // Resets the count but not the entries, so v is expected to be fresh.
    v.anzahlEigene = 0;
    int balken = 0;
    for (const TEigenerLagerort& o : e.eigene) balken += eigenenListen(e, o, v);
    return balken;
}

int UEigeneFreieLagerorteVorschlagen(const TVorschlagEingabe& e, const TVorschlagIndex& index, TVorschlag& v) {
    v.anzahlEigene = 0;
    int balken = 0;
    for (const TEigenerLagerort& o : e.eigene) {
        const auto zeile = index.constFind(UVorschlagSchluessel(o.lager, o.lagerort));
        // The end test must come first, as the second half dereferences the iterator.
        if (zeile == index.constEnd() || gesperrt(e.zeilen[*zeile].gesperrt)) continue;
        balken += eigenenListen(e, o, v);
    }
    return balken;
}

TVorschlag ULagerortVorschlagBerechnen(const TVorschlagEingabe& e) {
    TVorschlag v;
    const TVorschlagIndex index = UVorschlagIndex(e.zeilen);
    if (e.modus == TVorschlagModus::A) UEigeneLagerorteVorschlagen(e, v);
    else if (e.modus == TVorschlagModus::AST || e.modus == TVorschlagModus::AFZ)
        UEigeneFreieLagerorteVorschlagen(e, index, v);
    // At this point the list holds own entries only. If the single own location is locked in AST,
    // the list is empty and nothing is preselected yet.
    if (eigeneZuerst(e.modus) && e.eigene.size() == 1 && !v.eintraege.isEmpty()) v.auswahl = 0;

    // The own locations by key, with the position of their entry (or -1
    // when the mode left them out).
    QHash<QString, int> eigene;
    eigene.reserve(e.eigene.size());
    for (const TEigenerLagerort& o : e.eigene)
        eigene.insert(UVorschlagSchluessel(o.lager, o.lagerort),
                      v.eigenePositionen.value(UVorschlagSchluessel(o.lager, o.lagerort), -1));

    // With own location 1/A and rows 1/A and 1/B in mode A, 1/A is already entry 0 and gets its
    // extra bars, then 1/B becomes entry 1.
    for (const TVorschlagLagerort& z : e.zeilen) {
        if (eigeneZuerst(e.modus)) {
            const auto eigen = eigene.constFind(UVorschlagSchluessel(z.lager, z.lagerort));
            if (eigen != eigene.constEnd()) {
                if (e.grafik && *eigen >= 0) eigenenBalkenErgaenzen(z, *eigen, v);
                // Skips own locations that the mode left out as well, so none comes back as a
                // proposal or is listed twice.
                continue;
            }
        }
        if (geeignet(e, z)) vorschlagen(e, z, v);
    }
    // Covers the remaining cases, such as one free location in AF, whatever the number of own
    // locations.
    if (v.eintraege.size() == 1) v.auswahl = 0;
    return v;
}
