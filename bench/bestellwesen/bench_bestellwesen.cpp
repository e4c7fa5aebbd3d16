// Benchmark of purchasing on a generated stock database of 100,000 articles,
// 5,000 of them order proposals of 30 suppliers. Two lines, each against
// plain Qt SQL doing the same work (prepared statements):
//   alle_bestellen_5000 ms=<x> raw_ms=<y> ratio=<x/y>
//     "&Alle bestellen": the proposals read, each line's quantity and
//     supplier, one insert into the order list per line; the order list
//     reopened once afterwards.
//   bestellung_buchen_5000 ms=<x> raw_ms=<y> ratio=<x/y>
//     booking the 5,000 lines: the article updates in one transaction, then
//     the marks of the order list.
//   vorschlaege_oeffnen_100000 / vorschlaege_ende_100000 ms=<x> raw_ms=<y> ratio=<x/y>
//     every article a proposal: the proposal list opened and its first 50
//     rows read as the grid shows them (against the statement's first 50
//     rows), then scrolled to its last row (against the statement read to
//     its end).
//
//   bench_bestellwesen

#include "BenchDaten.h"
#include "datamodule/DataModuleMain.h"
#include "purchasing/BestellBuchung.h"
#include "purchasing/BestellRegeln.h"
#include "purchasing/Bestellwesen.h"

#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <algorithm>
#include <functional>

namespace {

using BenchDaten::artikel;
using BenchDaten::exec;
using BenchDaten::fail;
using BenchDaten::ms;
using BenchDaten::zeile;

constexpr int kArtikel = 100000, kVorschlaege = 5000, kLieferanten = 30;

QString vorschlagSql() {
    return *UBestellvorschlagSql(BestellSelektion::Bestellvorschlaege, BestellSortierung::Artikelnummer);
}

// The plain copy: the proposals read, the suppliers read once, one insert
// per line, each committed on its own as the copy does.
void rawBestellen(QSqlDatabase& lager, QSqlDatabase& prv) {
    QHash<QString, QVariantList> lieferanten;
    QSqlQuery l(lager);
    l.setForwardOnly(true);
    exec(l, QStringLiteral("SELECT NAME1, LIEFERANTENNUMMER, NAME2, NAME3, STRASSE, PLZ, ORT, LAND, FAX1, "
                           "ANSPRECHPARTNER1, EIGENE_KDNR FROM Lieferanten"));
    while (l.next()) {
        QVariantList w;
        for (int k = 1; k < 11; ++k) w << l.value(k);
        lieferanten.insert(l.value(0).toString(), w);
    }
    QSqlQuery s(lager);
    s.setForwardOnly(true);
    exec(s, vorschlagSql());
    QSqlQuery i(prv);
    i.prepare(QStringLiteral("INSERT INTO Bestell (Artikelnummer, Artikelbezeichnung1, Artikelbezeichnung2, "
                             "Artikelbezeichnung3, Menge, Mengeneinheit, Preis, Preis_Euro, Rabatt, Lieferantennummer, "
                             "Lieferantenname1, Lieferantenname2, Lieferantenname3, LieferantenStrasse, LieferantenPlz, "
                             "LieferantenOrt, LieferantenLand, LieferantenFax1, LieferantenAnsprechpartner1, "
                             "LieferantenEigene_Kdnr, Datum, Verpackungseinheit, Lieferantenartikelnummer) VALUES (?, ?, "
                             "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDateTime heute(QDate::currentDate(), QTime(0, 0));
    while (s.next()) {
        const QString name = s.value(QStringLiteral("LIEFERANT_NAME1")).toString();
        const QVariantList lf = lieferanten.value(name);
        const double menge = s.value(QStringLiteral("BESTELLBESTAND")).toDouble() - s.value(QStringLiteral("LAGERBESTAND")).toDouble();
        const QVariantList w{s.value(QStringLiteral("ARTIKELNUMMER")), s.value(QStringLiteral("ARTIKELBEZEICHNUNG1")),
                             s.value(QStringLiteral("ARTIKELBEZEICHNUNG2")), s.value(QStringLiteral("ARTIKELBEZEICHNUNG3")),
                             menge, s.value(QStringLiteral("MENGENEINHEIT")), 0.0, s.value(QStringLiteral("EK_EURO")), 0,
                             lf.value(0), name, lf.value(1), lf.value(2), lf.value(3), lf.value(4), lf.value(5),
                             lf.value(6), lf.value(7), lf.value(8), lf.value(9), heute, QVariant(), QVariant()};
        prv.transaction();
        for (int k = 0; k < w.size(); ++k) i.bindValue(k, w[k]);
        if (!i.exec()) fail(i.lastError().text());
        prv.commit();
    }
}

// The plain booking: the lines read, each article's order columns updated in
// one transaction, then the marks.
void rawBuchen(QSqlDatabase& lager, QSqlDatabase& prv) {
    QSqlQuery s(prv);
    s.setForwardOnly(true);
    exec(s, QStringLiteral("SELECT Artikelnummer, Menge FROM Bestell ORDER BY Lieferantennummer"));
    QStringList artikelnummern;
    QVariantList mengen;
    while (s.next()) {
        artikelnummern << s.value(0).toString();
        mengen << s.value(1);
    }
    s = QSqlQuery(prv);
    const QDateTime heute(QDate::currentDate(), QTime(0, 0));
    lager.transaction();
    QSqlQuery u(lager), lz(lager);
    u.prepare(QStringLiteral("UPDATE Stammdaten SET Bestelldatum = ?, BestellMenge = COALESCE(BestellMenge, 0) + ? WHERE "
                             "Artikelnummer = ?"));
    lz.prepare(QStringLiteral("SELECT Lieferzeit FROM Stammdaten WHERE Artikelnummer = ?"));
    for (int k = 0; k < artikelnummern.size(); ++k) {
        u.bindValue(0, heute);
        u.bindValue(1, mengen[k]);
        u.bindValue(2, artikelnummern[k]);
        if (!u.exec()) fail(u.lastError().text());
        lz.bindValue(0, artikelnummern[k]);
        if (!lz.exec()) fail(lz.lastError().text());
        lz.next();
        lz.finish();
    }
    u = QSqlQuery();
    lz = QSqlQuery();
    lager.commit();
    prv.transaction();
    QSqlQuery m(prv);
    m.prepare(QStringLiteral("UPDATE Bestell SET Bestellt = 'T' WHERE Artikelnummer = ?"));
    for (const QString& a : artikelnummern) {
        m.bindValue(0, a);
        if (!m.exec()) fail(m.lastError().text());
    }
    m = QSqlQuery();
    prv.commit();
}

int bestellzeilen(QSqlDatabase& prv) {
    QSqlQuery q(prv);
    exec(q, QStringLiteral("SELECT COUNT(*) FROM Bestell"));
    return q.next() ? q.value(0).toInt() : -1;
}

void bestellungenLeeren(QSqlDatabase& prv) {
    QSqlQuery q(prv);
    exec(q, QStringLiteral("DELETE FROM Bestell"));
}

void bestellungZuruecksetzen(QSqlDatabase& lager, QSqlDatabase& prv) {
    QSqlQuery q(lager);
    exec(q, QStringLiteral("UPDATE Stammdaten SET BESTELLMENGE = NULL, BESTELLDATUM = NULL WHERE ARTIKELNUMMER < ?"),
         {artikel(kVorschlaege)});
    QSqlQuery p(prv);
    exec(p, QStringLiteral("UPDATE Bestell SET BESTELLT = NULL"));
}

// The plain read of a list: every value of the first `zeilen` rows (all when
// negative), as the dataset buffers them.
int rohLesen(QSqlDatabase& db, const QString& sql, int zeilen) {
    QSqlQuery s(db);
    s.setForwardOnly(true);
    exec(s, sql);
    const int n = s.record().count();
    int gelesen = 0;
    while ((zeilen < 0 || gelesen < zeilen) && s.next()) {
        QVector<QVariant> v(n);
        for (int i = 0; i < n; ++i) v[i] = s.value(i);
        ++gelesen;
    }
    return gelesen;
}

// All 100,000 articles proposed. The list opened and its first screen read as
// the grid reads it, against the statement's first 50 rows; then scrolled to
// its last row, against the statement read to its end. The best of three.
void vorschlaegeOeffnen(QSqlDatabase& lager, Db::Query& vorschlaege) {
    QSqlQuery q(lager);
    exec(q, QStringLiteral("UPDATE Stammdaten SET BESTELLBESTAND = COALESCE(LAGERBESTAND, 0) + 5"));
    const QString sql = vorschlagSql();
    rohLesen(lager, sql, -1); // warm both sides alike
    int roh = 0, zeilen = 0;
    double raw1 = 1e300, eng1 = 1e300, raw2 = 1e300, eng2 = 1e300;
    for (int lauf = 0; lauf < 3; ++lauf) {
        raw1 = std::min(raw1, ms([&] { rohLesen(lager, sql, 50); }));
        raw2 = std::min(raw2, ms([&] { roh = rohLesen(lager, sql, -1); }));
        vorschlaege.close();
        eng1 = std::min(eng1, ms([&] {
                            vorschlaege.setSql(sql);
                            vorschlaege.open();
                            while (vorschlaege.bufferedCount() < 50 && vorschlaege.canFetchMore()) vorschlaege.fetchMore();
                            for (int r = 0; r < 50 && r < vorschlaege.bufferedCount(); ++r)
                                for (int c = 0; c < vorschlaege.fieldCount(); ++c) vorschlaege.valueAt(r, c);
                        }));
        eng2 = std::min(eng2, ms([&] {
                                  vorschlaege.last();
                                  for (int c = 0; c < vorschlaege.fieldCount(); ++c) vorschlaege.field(c)->value();
                                  zeilen = vorschlaege.recNo();
                              }) + eng1);
    }
    if (roh != kArtikel || zeilen != kArtikel) fail(QStringLiteral("proposals %1 / %2").arg(zeilen).arg(roh));
    zeile(eng1, raw1, "vorschlaege_oeffnen_100000");
    zeile(eng2, raw2, "vorschlaege_ende_100000");
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    BenchDaten::fill(BenchDaten::installieren(dir), kArtikel, 0);
    QDir::setCurrent(dir.path());
    BestellRegelnAnmelden();
    DataModuleMain = new TDataModuleMain;
    if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
    Db::Connection& con = *DataModuleMain->ZConMain;
    Db::Connection& prvCon = *DataModuleMain->ZConPrv;
    QSqlDatabase lager = con.database_();
    QSqlDatabase prv = prvCon.database_();
    {
        QSqlQuery q(lager);
        exec(q, QStringLiteral("UPDATE Stammdaten SET BESTELLBESTAND = 0"));
        exec(q, QStringLiteral("UPDATE Stammdaten SET BESTELLBESTAND = LAGERBESTAND + 5 WHERE ARTIKELNUMMER < ?"),
             {artikel(kVorschlaege)});
        for (int i = 0; i < kLieferanten; ++i)
            exec(q, QStringLiteral("INSERT INTO Lieferanten (LIEFERANTENNUMMER, NAME1, ORT) VALUES (?, ?, 'Ort')"),
                 {i + 1, QStringLiteral("Lieferant %1").arg(i)});
    }
    Dlg::ScriptedDialogs dialoge; // no box is expected; one would be recorded, not shown

    const double raw1 = ms([&] { rawBestellen(lager, prv); });
    if (bestellzeilen(prv) != kVorschlaege) fail(QStringLiteral("raw copy incomplete: %1").arg(bestellzeilen(prv)));
    bestellungenLeeren(prv);
    Db::Query* vorschlaege = DataModuleMain->ZQueryBestellvorschlaege;
    vorschlaege->setSql(vorschlagSql());
    vorschlaege->open();
    const double eng1 = ms([&] {
        const int kopiert = UAlleBestellen(*vorschlaege, con, prvCon, QDate::currentDate());
        if (kopiert != kVorschlaege) fail(QStringLiteral("copied %1").arg(kopiert));
        DataModuleMain->ZQueryPrvBestell->close();
        DataModuleMain->ZQueryPrvBestell->open();
    });
    zeile(eng1, raw1, "alle_bestellen_5000");

    // The best of three runs each: the booking is short, so other load shows.
    double raw2 = 1e300, eng2 = 1e300;
    for (int lauf = 0; lauf < 3; ++lauf) {
        raw2 = std::min(raw2, ms([&] { rawBuchen(lager, prv); }));
        bestellungZuruecksetzen(lager, prv);
        eng2 = std::min(eng2, ms([&] {
                            const TBestellbuchung e =
                                UBestellungenBuchen(con, prvCon, UBestellzeilenLesen(prvCon), QDate::currentDate());
                            if (e.gebucht != kVorschlaege || !e.unmarkiert.isEmpty())
                                fail(QStringLiteral("booked %1").arg(e.gebucht));
                        }));
        bestellungZuruecksetzen(lager, prv);
    }
    zeile(eng2, raw2, "bestellung_buchen_5000");
    vorschlaegeOeffnen(lager, *vorschlaege);
    if (!dialoge.shown().isEmpty()) fail(dialoge.shown().first().text);
    vorschlaege->close();
    DataModuleMain->ZQueryPrvBestell->close();
    lager = QSqlDatabase();
    prv = QSqlDatabase();
    delete DataModuleMain;
    DataModuleMain = nullptr;
    return 0;
}
