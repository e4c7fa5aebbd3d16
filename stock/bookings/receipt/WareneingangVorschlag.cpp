/*
 * Proposes storage locations for the current article and shows them in a combo box and, if wanted,
 * as bars in a chart. ULagerortVorschlagFuellen runs the whole path: read the article's needs and
 * the location rows into a TVorschlagEingabe, have the choice computed from that copy, then write
 * list and bars. Reading, choosing and showing are kept apart, so the choice works without an open
 * query. The receipt page's entry points also record the number of own locations in
 * AnzahlZugLagerorteWE.
 */
#include "WareneingangVorschlag.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "routines/HauptfensterWerte.h"
#include "routines/UtilityDialoge.h"
#include "routines/UtilityGrafik.h"
#include "routines/UtilityTabellen.h"

#include <QComboBox>
#include <memory>

namespace {

const QString Wartetext = QStringLiteral("Geeignete Lagerorte werden eingelesen..");
// The title doubles as the colour legend. The colours themselves arrive with the bars, so the
// wording has to follow them.
const QString Titel = QStringLiteral(
    "Lagerorte (Grün=Lagerortbestand dieses Artikels / Blau=Gesamtlagerortbestand / Rot=max. Lagerortbestand)");

// Column of a field, -1 when the dataset has none.
int spalte(const Db::Dataset& ds, const char* name) {
    const Db::Field* f = ds.findField(QString::fromLatin1(name));
    return f ? f->column() : -1;
}

// Rows are fetched in portions and bufferedCount() covers only those already fetched; without this
// the loops over it would miss the rest.
void allesLesen(Db::Dataset& ds) {
    while (ds.canFetchMore()) ds.fetchMore();
}

QVariant zelle(const Db::Dataset& ds, int zeile, int spalte) {
    // A missing column gives an invalid QVariant, which the readers below turn into an empty text
    // or 0 instead of failing.
    return spalte < 0 ? QVariant() : ds.valueAt(zeile, spalte);
}

QVector<TEigenerLagerort> eigeneLesen(Db::Dataset& t) {
    QVector<TEigenerLagerort> eigene;
    if (!t.active()) return eigene;
    allesLesen(t);
    const int lager = spalte(t, "LAGER"), ort = spalte(t, "LAGERORT"), bestand = spalte(t, "LAGERORTBESTAND");
    eigene.reserve(t.bufferedCount());
    for (int i = 0; i < t.bufferedCount(); ++i)
        eigene.append({zelle(t, i, lager).toString(), zelle(t, i, ort).toString(), zelle(t, i, bestand).toDouble()});
    return eigene;
}

QVector<TVorschlagLagerort> zeilenLesen(TVorschlagModus modus, bool grafik) {
    // Borrowed for this function only. The receipt page's maximum stock check uses the same query,
    // so the rows are copied out before it is given back.
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
    q->setSql(UVorschlagSql(modus, grafik));
    q->open();
    allesLesen(*q);
    const int lager = spalte(*q, "LAGER"), ort = spalte(*q, "LAGERORT"), typ = spalte(*q, "LAGERORTTYP"),
              gesperrt = spalte(*q, "GESPERRT"), max = spalte(*q, "BESTAND_MAX"), anzahl1 = spalte(*q, "ANZAHL1"),
              anzahl = spalte(*q, "ANZAHL");
    QVector<TVorschlagLagerort> zeilen;
    zeilen.reserve(q->bufferedCount());
    // The values are matched to the struct by position, and several neighbours are texts, so a
    // swapped pair would still compile.
    for (int i = 0; i < q->bufferedCount(); ++i)
        zeilen.append({zelle(*q, i, lager).toString(), zelle(*q, i, ort).toString(), zelle(*q, i, typ).toString(),
                       zelle(*q, i, gesperrt).toString(), zelle(*q, i, max).toDouble(),
                       zelle(*q, i, anzahl1).toLongLong(), zelle(*q, i, anzahl).toDouble()});
    return zeilen;
}

void balkenZeichnen(const TVorschlagBalken& b) {
    switch (b.serie) {
    case 1: UGrafikSerie1Hinzufuegen(b.beschriftung, b.farbe, b.wert, b.position); break;
    case 2: UGrafikSerie2Hinzufuegen(b.beschriftung, b.farbe, b.wert, b.position); break;
    default: UGrafikSerie3Hinzufuegen(b.beschriftung, b.farbe, b.wert, b.position); break;
    }
}

} // namespace

TVorschlagEingabe ULagerortVorschlagLesen(TVorschlagModus modus, bool grafik) {
    TVorschlagEingabe e;
    e.modus = modus;
    e.grafik = grafik;
    // Read without a test, so ZQueryMain must stand on an article when this is called.
    Db::Query* artikel = DataModuleMain->ZQueryMain;
    e.erfordTyp = artikel->value(QStringLiteral("ERFORD_LAGERORTTYP")).toString();
    e.erfordLager = artikel->value(QStringLiteral("ERFORD_LAGER")).toString();
    e.zeilen = zeilenLesen(modus, grafik);
    e.eigene = eigeneLesen(*DataModuleMain->ZTblLagerorte);
    return e;
}

void ULagerortVorschlagAnzeigen(const TVorschlag& v, QComboBox* auswahl, bool grafik) {
    auswahl->clear();
    auswahl->addItems(v.eintraege);
    // Set after the entries are in, because Qt may select the first one by itself when an empty
    // box is filled; the computed choice has to win.
    auswahl->setCurrentIndex(v.auswahl);
    if (!grafik) return;
    for (const TVorschlagBalken& b : v.balken) balkenZeichnen(b);
}

void ULagerortVorschlagFuellen(QComboBox* auswahl, int& anzahlEigene) {
    auswahl->clear();
    // List and count are reset together before any reading, so an exception on the way leaves an
    // empty list with 0 own locations.
    anzahlEigene = 0;
    // The pointer owns the wait window and removes it on return as well as on an exception.
    const std::unique_ptr<QWidget> warten(UWartefensterZeigen(Wartetext));
    // Read once, so that preparing the chart, reading the rows and drawing the bars follow the
    // same setting.
    const bool grafik = WarenbewegungenGrafisch;
    if (grafik) {
        // Drawing only adds bars, so those of the previous article have to go first.
        UGrafikSerienLoeschen();
        UGrafikTitelSetzen(Titel);
        UGrafikMarkenZeigen(1, false);
    }
    const TVorschlag v = ULagerortVorschlagBerechnen(ULagerortVorschlagLesen(UVorschlagModus(LagerortvorschlagModus), grafik));
    anzahlEigene = v.anzahlEigene;
    ULagerortVorschlagAnzeigen(v, auswahl, grafik);
}

void Wareneingang_LagerortVorschlag(QComboBox* CmbBoxWareneingangLagerort) {
    ULagerortVorschlagFuellen(CmbBoxWareneingangLagerort, AnzahlZugLagerorteWE);
}

int Wareneingang_EigeneLagerorteVorschlagen(const TVorschlagEingabe& e, TVorschlag& v) {
    const int balken = UEigeneLagerorteVorschlagen(e, v);
    AnzahlZugLagerorteWE = v.anzahlEigene;
    return balken;
}

int Wareneingang_EigeneFreieLagerorteVorschlagen(const TVorschlagEingabe& e, TVorschlag& v) {
    const int balken = UEigeneFreieLagerorteVorschlagen(e, UVorschlagIndex(e.zeilen), v);
    AnzahlZugLagerorteWE = v.anzahlEigene;
    return balken;
}
