// Benchmark of the stock-take on a generated stock database of 100,000
// articles, 2,500 of them at two locations each (a list of 5,000 rows), every
// third row counted differently. Two lines, each against plain Qt SQL doing
// the same reads and writes (prepared statements, one transaction):
//   inventur_einlesen_5000 ms=<x> raw_ms=<y> ratio=<x/y>
//   inventur_buchen_5000 ms=<x> raw_ms=<y> ratio=<x/y>
// The booking includes its check of the list.
//
//   bench_inventur

#include "BenchDaten.h"
#include "datamodule/DataModuleMain.h"
#include "stocktaking/InventurBuchung.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

using BenchDaten::artikel;
using BenchDaten::exec;
using BenchDaten::fail;
using BenchDaten::ms;
using BenchDaten::zeile;

// The list has two rows for each counted article, so 2,500 articles give the 5,000 rows that
// main() checks for and that the case names state.
constexpr int kArtikel = 100000, kGezaehlt = 2500;

// The plain fill: the joined rows read and inserted one by one.
void rawEinlesen(QSqlDatabase& db) {
    // Clearing the old list and filling the new one share a transaction, so the list is replaced
    // as a whole or not at all.
    db.transaction();
    QSqlQuery d(db);
    exec(d, QStringLiteral("DELETE FROM Inventur"));
    QSqlQuery s(db), i(db);
    s.setForwardOnly(true);
    exec(s, QStringLiteral("SELECT La.Artikelnummer, La.Lager, La.Lagerort, La.Lagerortbestand, S.Artikelbezeichnung1, "
                           "S.Artikelbezeichnung2, S.Artikelbezeichnung3 FROM Lagerorte La INNER JOIN Stammdaten S ON "
                           "(La.Artikelnummer = S.Artikelnummer)"));
    i.prepare(QStringLiteral("INSERT INTO Inventur (SOLLBESTAND, ISTBESTAND, ARTIKELNUMMER, LAGER, LAGERORT, "
                             "ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    while (s.next()) {
        // The book stock, value 3, goes into both SOLLBESTAND and ISTBESTAND: a fresh list says
        // that everything was counted as expected. Differences appear only once zaehlen() has run.
        const QVariantList w{s.value(3), s.value(3), s.value(0), s.value(1), s.value(2), s.value(4), s.value(5), s.value(6)};
        for (int k = 0; k < w.size(); ++k) i.bindValue(k, w[k]);
        if (!i.exec()) fail(i.lastError().text());
    }
    db.commit();
}

// The plain booking: the list read, the differing locations updated, each
// changed article's total and its journal row written.
void rawBuchen(QSqlDatabase& db) {
    db.transaction();
    QSqlQuery s(db);
    s.setForwardOnly(true);
    // The sort is needed further down, where an article is recognised as already noted by
    // comparing it with the last entry alone.
    exec(s, QStringLiteral("SELECT ARTIKELNUMMER, LAGER, LAGERORT, ISTBESTAND, SOLLBESTAND FROM Inventur ORDER BY ARTIKELNUMMER"));
    QSqlQuery ort(db), art(db), jour(db);
    ort.prepare(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = ? WHERE ARTIKELNUMMER = ? AND LAGER = ? AND LAGERORT = ?"));
    art.prepare(QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = ?, LAGERBESTAND_PALETTEN = 0 WHERE ARTIKELNUMMER = ?"));
    jour.prepare(QStringLiteral("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, PALETTEN, LAGERORT, "
                                "AKTGESAMTLAGERBESTAND, SACHBEARBEITER, BEMERKUNG) VALUES (?, ?, '10:00:00', ?, 0, '', ?, '', '')"));
    // Sums per article over all of its rows, the unchanged ones included, because the article's
    // total covers every location. With book stocks 5 and 7 counted as 6 and 7, ist is 13 and soll
    // 12: the total becomes 13 and the journal quantity 1.
    QHash<QString, double> ist, soll;
    QStringList geaendert;
    while (s.next()) {
        const QString a = s.value(0).toString();
        ist[a] += s.value(3).toDouble();
        soll[a] += s.value(4).toDouble();
        // Equal rows need no location update, but this test has to stay below the two sums, or
        // their stock would drop out of the total.
        if (s.value(3).toDouble() == s.value(4).toDouble()) continue;
        const QVariantList w{s.value(3), a, s.value(1), s.value(2)};
        for (int k = 0; k < w.size(); ++k) ort.bindValue(k, w[k]);
        if (!ort.exec()) fail(ort.lastError().text());
        // Notes an article once even if both its locations differ, so it gets one total and one
        // journal row.
        if (geaendert.isEmpty() || geaendert.last() != a) geaendert << a;
    }
    for (const QString& a : geaendert) {
        art.bindValue(0, ist[a]);
        art.bindValue(1, a);
        if (!art.exec()) fail(art.lastError().text());
        const QVariantList w{a, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), std::abs(ist[a] - soll[a]), ist[a]};
        for (int k = 0; k < w.size(); ++k) jour.bindValue(k, w[k]);
        if (!jour.exec()) fail(jour.lastError().text());
    }
    db.commit();
}

// Puts locations, totals and journals back to the state before the booking.
void zuruecksetzen(QSqlDatabase& db) {
    QSqlQuery q(db);
    db.transaction();
    // Empties both journals completely, not just the rows of the booking.
    exec(q, QStringLiteral("DELETE FROM Eingang"));
    exec(q, QStringLiteral("DELETE FROM Ausgang"));
    QSqlQuery s(db), u(db);
    // SOLLBESTAND still holds the stock from before the booking, so the list itself serves as the
    // backup. This relies on the list being left in place after the booking.
    exec(s, QStringLiteral("SELECT ARTIKELNUMMER, LAGER, LAGERORT, SOLLBESTAND FROM Inventur"));
    u.prepare(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = ? WHERE ARTIKELNUMMER = ? AND LAGER = ? AND LAGERORT = ?"));
    while (s.next()) {
        // Shifts the columns to fit the UPDATE: parameter 0 takes column 3, the stock, and
        // parameters 1 to 3 take columns 0 to 2, the key.
        for (int k = 0; k < 4; ++k) u.bindValue(k, s.value(k == 0 ? 3 : k - 1));
        if (!u.exec()) fail(u.lastError().text());
    }
    // Without the outer WHERE, articles that are not on the list would get a null total, since a
    // SUM over no rows is null.
    exec(q, QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = (SELECT SUM(SOLLBESTAND) FROM Inventur I WHERE "
                           "I.ARTIKELNUMMER = Stammdaten.ARTIKELNUMMER) WHERE ARTIKELNUMMER IN (SELECT ARTIKELNUMMER FROM Inventur)"));
    db.commit();
}

// Marks about a third of the rows as counted one too high, by a fixed rule so that runs are
// comparable. Article 1 in warehouse 1 gives 1 + 2 = 3, remainder 0, and is changed; article 2 in
// warehouse 1 gives 1 + 4 = 5, remainder 2, and is not. The digits are taken from the second
// character on, so the article number needs one leading character and seven digits.
void zaehlen(QSqlDatabase& db) {
    QSqlQuery q(db);
    exec(q, QStringLiteral("UPDATE Inventur SET ISTBESTAND = SOLLBESTAND + 1 WHERE MOD(LAGER + CAST(SUBSTRING(ARTIKELNUMMER "
                           "FROM 2 FOR 7) AS INTEGER) * 2, 3) = 0"));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    BenchDaten::fill(BenchDaten::installieren(dir), kArtikel, 0);
    QDir::setCurrent(dir.path());
    DataModuleMain = new TDataModuleMain;
    if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
    Db::Connection& con = *DataModuleMain->ZConMain;
    // The plain side works on the program's own connection, so both sides share its settings and
    // cache.
    QSqlDatabase db = con.database_();
    QSqlQuery q(db);
    // Only articles below number 2500 keep their locations; this cuts the list to its intended
    // size.
    exec(q, QStringLiteral("DELETE FROM Lagerorte WHERE ARTIKELNUMMER >= ?"), {artikel(kGezaehlt)});
    // Brings the totals of the remaining articles into line with their locations, so that booking
    // starts from matching figures.
    exec(q, QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = (SELECT SUM(LAGERORTBESTAND) FROM Lagerorte L WHERE "
                           "L.ARTIKELNUMMER = Stammdaten.ARTIKELNUMMER) WHERE ARTIKELNUMMER < ?"),
         {artikel(kGezaehlt)});

    // Both fills end with the same list, and the one from the program's side is the list the steps
    // below use.
    const double raw1 = ms([&] { rawEinlesen(db); });
    const double eng1 = ms([&] {
        try {
            UInventurEinlesen(con);
        } catch (const Db::DatabaseError& e) {
            fail(e.message());
        }
    });
    zeile(eng1, raw1, "inventur_einlesen_5000");

    // Has to follow both fills, because each sets the counted stock from the book stock.
    zaehlen(db);
    const double eng2 = ms([&] {
        const TInventurPruefung p = UInventurPruefen(con, QStringLiteral("05.03.2024"));
        if (!p.inOrdnung() || p.zeilen.size() != 2 * kGezaehlt) fail(QStringLiteral("check failed"));
        TInventurVorgaben v;
        // Date and time equal the 5 March 2024, 10:00 that rawBuchen() writes, so the journal rows
        // carry the same moment.
        v.datum = p.datum;
        v.uhrzeit = QTime(10, 0);
        const TInventurErgebnis e = UInventurBuchen(con, p, v);
        if (!e.buchung.gebucht()) fail(e.buchung.text);
    });
    // Without this the plain booking would start from stocks and journals that the first booking
    // has already changed.
    zuruecksetzen(db);
    const double raw2 = ms([&] { rawBuchen(db); });
    zeile(eng2, raw2, "inventur_buchen_5000");
    // Query and handle let go of the connection before the data module that owns it is deleted; Qt
    // expects no copies in use when a connection is removed.
    q = QSqlQuery();
    db = QSqlDatabase();
    delete DataModuleMain;
    DataModuleMain = nullptr;
    return 0;
}
