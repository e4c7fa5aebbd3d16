// Benchmark of the movement lists on a generated stock database (100,000
// articles unless given): the check and booking run of 5,000 mixed list rows
// (receipts, issues, transfers) against the same bookings one by one in
// plain SQL (per row one transaction: the total updated relative to the
// stored value, the location updated or inserted, the journal row, then the
// mark), each on its own copy of one database; and the import of a scanner
// file of 50,000 lines against plain SQL (one look-up and one insert per
// line, one transaction).
//   listbuchung_5000 ms=<x> raw_ms=<y> ratio=<x/y>
//   scanner_import_50000 ms=<x> raw_ms=<y> ratio=<x/y>
//
//   bench_listbuchung [articles]

#include "BenchDaten.h"
#include "datamodule/DataModuleMain.h"
#include "lists/ListenBuchung.h"
#include "lists/ScannerImport.h"
#include "lists/ScannerImportListe.h"
#include "routines/Einstellungswerte.h"
#include "routines/Importdatei.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "dbadmin/FirebirdAdmin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

// Both counts also stand as plain numbers in the result names "listbuchung_5000" and
// "scanner_import_50000" in main, so a change here needs the same change there. kZeilen is also
// the number of bookings that main expects back from the engine.
constexpr int kZeilen = 5000, kDateizeilen = 50000;

// Binds by position, starting at 0, so `werte` must follow the order of the question marks in the
// statement. The query must already be prepared, and can be run again with new values without
// another prepare.
void run(QSqlQuery& q, const QVariantList& werte) {
    for (int i = 0; i < werte.size(); ++i) q.bindValue(i, werte[i]);
    if (!q.exec()) fail(q.lastError().text());
}

// `name` is the key under which Qt registers the connection. The caller must drop its handles and
// call removeDatabase with the same name once it is done.
QSqlDatabase oeffnen(const QString& name, const QString& pfad) {
    QSqlDatabase db = DbAdmin::addFirebirdConnection(name, pfad, DbAdmin::firebirdUser(), DbAdmin::firebirdPassword());
    if (!db.open()) fail(db.lastError().text());
    return db;
}

// The locations of the generated data in Lager, every stock high enough
// that no issue goes below 0.
void vorbereiten(const QString& lagerDb) {
    QSqlDatabase db = oeffnen(QStringLiteral("vorbereiten"), lagerDb);
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT) VALUES (?, ?)"));
    // Gives 2,000 locations: for i = 7 they are R7-0 in store 1 and R7-1 in store 2. listeFuellen
    // and scannerdatei build their location names by the same pattern with i % 1000, so the range
    // here must stay at 1,000.
    for (int i = 0; i < 1000; ++i)
        for (int k = 0; k < 2; ++k) run(q, {1 + k, QStringLiteral("R%1-%2").arg(i).arg(k)});
    exec(q, QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = 1000"));
    exec(q, QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = 2000"));
    db.commit();
    // Qt wants no query or handle left on a connection when it is removed, so the query is emptied
    // first, then the handle, and removeDatabase comes last.
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("vorbereiten"));
}

// The list: receipts, issues and transfers over articles spread through the table.
void listeFuellen(QSqlDatabase& prv, int artikelAnzahl) {
    prv.transaction();
    QSqlQuery q(prv);
    exec(q, QStringLiteral("DELETE FROM WB_IMPORTPRV"));
    q.prepare(QStringLiteral("INSERT INTO WB_IMPORTPRV (EINGANG_AUSGANG_UMBUCH, DATUM, ARTIKELNUMMER, LAGER, LAGERORT, "
                             "LAGER2, LAGERORT2, MENGE, EAU_NUMMER, ZAEHLER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDateTime datum(QDate(2026, 3, 10), QTime(0, 0));
    for (int z = 0; z < kZeilen; ++z) {
        // The prime step scatters the rows: row 1 takes article 7919 and row 13 takes 102947 %
        // 100000 = 2947. With 100,000 articles the 5,000 rows hit 5,000 different articles.
        const int i = int((qint64(z) * 7919) % artikelAnzahl);
        // The kinds alternate E, A, U, which makes 1,667 receipts, 1,667 issues and 1,666
        // transfers.
        const QString art = z % 3 == 0 ? QStringLiteral("E") : z % 3 == 1 ? QStringLiteral("A")
                                                                          : QStringLiteral("U");
        const bool u = art == QLatin1String("U");
        // Only a transfer has a target, so the other kinds bind typed null values for LAGER2 and
        // LAGERORT2. Article 2947 moves from R947-0 in store 1 to R947-1 in store 2. ZAEHLER runs
        // from 1 and is the key by which rawBuchen marks the row.
        run(q, {art, datum, artikel(i), 1, QStringLiteral("R%1-0").arg(i % 1000), u ? QVariant(2) : QVariant(QMetaType(QMetaType::Int)),
                u ? QVariant(QStringLiteral("R%1-1").arg(i % 1000)) : QVariant(QMetaType(QMetaType::QString)), 1.0,
                QString::number(z + 1), z + 1});
    }
    prv.commit();
}

// Stands in for the window that the check and booking functions expect: it ignores the request to
// set a column and has no customer number. "Bench" is the same text that the plain runs write as
// SACHBEARBEITER.
class TSicht : public TListenbuchungSicht {
public:
    void TabellenSpalteEinstellen(const QString&) override {}
    TZeilenvorgaben vorgaben() const override { return {QStringLiteral("Bench"), {}}; }
    QString kundennummer() const override { return {}; }
};

// The plain bookings: per row one transaction on the stock database, then
// the mark in the list.
void rawBuchen(QSqlDatabase& db, QSqlDatabase& prv) {
    // The queries belong to two databases: the list and its mark to `prv`, the stock and journal
    // statements to `db`. Only the latter take part in the transaction of each row.
    QSqlQuery liste(prv), marke(prv), art(db), ort(db), neu(db), ein(db), aus(db), umb(db);
    liste.setForwardOnly(true);
    // The descending kind puts transfers first, then receipts, then issues. The loop below
    // addresses the columns by their place here, from z[0] for the kind to z[9] for ZAEHLER, so a
    // new column belongs at the end.
    exec(liste, QStringLiteral("SELECT EINGANG_AUSGANG_UMBUCH, DATUM, ARTIKELNUMMER, LAGER, LAGERORT, LAGER2, "
                               "LAGERORT2, MENGE, EAU_NUMMER, ZAEHLER FROM WB_IMPORTPRV ORDER BY EINGANG_AUSGANG_UMBUCH "
                               "DESC, DATUM, ARTIKELNUMMER, LAGER, LAGERORT"));
    QVector<QVector<QVariant>> zeilen;
    // The list is read to its end before the first booking, because the marks later update the
    // same table that this query selects from.
    while (liste.next()) {
        QVector<QVariant> z;
        for (int i = 0; i < 10; ++i) z << liste.value(i);
        zeilen << z;
    }
    marke.prepare(QStringLiteral("UPDATE WB_IMPORTPRV SET GEBUCHT = 'G' WHERE ZAEHLER = ?"));
    art.prepare(QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = LAGERBESTAND + ? WHERE ARTIKELNUMMER = ?"));
    ort.prepare(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = LAGERORTBESTAND + ? WHERE ARTIKELNUMMER = ? AND "
                               "LAGER = ? AND LAGERORT = ?"));
    neu.prepare(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES (?, ?, ?, ?)"));
    // Receipts and issues share this statement apart from the table name. LIEFERMENGE is positive
    // in both journals; only the stock figures carry a sign.
    const QString journal = QStringLiteral("INSERT INTO %1 (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, PALETTEN, "
                                           "LAGER, LAGERORT, SACHBEARBEITER, AUFTRAGSNUMMER) VALUES (?, ?, '10:00:00', ?, "
                                           "0, ?, ?, 'Bench', ?)");
    ein.prepare(journal.arg(QStringLiteral("Eingang")));
    aus.prepare(journal.arg(QStringLiteral("Ausgang")));
    umb.prepare(QStringLiteral("INSERT INTO Umbuch (ARTIKELNUMMER, UMBUCHDATUM, UHRZEIT, MENGE, AUSGANGSLAGER, "
                               "AUSGANGSLAGERORT, EINGANGSLAGER, EINGANGSLAGERORT, SACHBEARBEITER, AUFTRAGSNUMMER) "
                               "VALUES (?, ?, '10:00:00', ?, ?, ?, ?, ?, 'Bench', ?)"));
    // Tries the update first and inserts only when it touched no row, so a location new to the
    // article starts with the booked amount as its stock. The check must directly follow the
    // update, since numRowsAffected speaks of the last execution.
    const auto ortBuchen = [&](const QVariant& a, const QVariant& l, const QVariant& o, double menge) {
        run(ort, {menge, a, l, o});
        if (ort.numRowsAffected() == 0) run(neu, {a, l, o, menge});
    };
    for (const QVector<QVariant>& z : std::as_const(zeilen)) {
        const QString k = z[0].toString();
        const double menge = z[7].toDouble();
        db.transaction();
        if (k == QLatin1String("U")) {
            // A transfer adds to the target z[5], z[6] and takes the same amount from the source
            // z[3], z[4]. The two cancel out, so the article's total in Stammdaten stays
            // untouched.
            ortBuchen(z[2], z[5], z[6], menge);
            ortBuchen(z[2], z[3], z[4], -menge);
            run(umb, {z[2], z[1], menge, z[3], z[4], z[5], z[6], z[8]});
        } else {
            // With an amount of 1 a receipt books +1 and an issue -1, on the total as well as on
            // the location. The journal row below gets the unsigned `menge`.
            const double d = k == QLatin1String("E") ? menge : -menge;
            run(art, {d, z[2]});
            ortBuchen(z[2], z[3], z[4], d);
            run(k == QLatin1String("E") ? ein : aus, {z[2], z[1], menge, z[3], z[4], z[8]});
        }
        db.commit();
        // The list lies in another database, outside the transaction above. Marking after the
        // commit means that a row marked 'G' has its booking stored.
        run(marke, {z[9]});
    }
}

QByteArray scannerdatei(int artikelAnzahl) {
    // The first line has S in its sixth field. rawImport skips it by that field, so it does not
    // count among the 50,000 movements.
    QByteArray d = "0,0,Bench,0,0,S\r\n";
    for (int z = 0; z < kDateizeilen; ++z) {
        const int i = int((qint64(z) * 104729) % artikelAnzahl);
        const QByteArray ort = QStringLiteral("R%1-0").arg(i % 1000).toLatin1();
        switch (z % 3) {
        case 0: d += "1," + ort + ',' + artikel(i).toLatin1() + ",2,Palette,E\r\n"; break;
        case 1: d += "1," + ort + ',' + artikel(i).toLatin1() + ",1,Palette,A\r\n"; break;
        // Transfers carry two more fields, the target store and location. All of them go to R1-1
        // in store 2, a location that vorbereiten creates.
        default: d += "1," + ort + ',' + artikel(i).toLatin1() + ",1,Palette,U,2,R1-1\r\n"; break;
        }
    }
    return d;
}

// The plain import: each line split, its article looked up and the row inserted, one transaction.
void rawImport(QSqlDatabase& db, QSqlDatabase& prv, const QString& pfad) {
    QSqlQuery a(db), e(prv);
    a.setForwardOnly(true);
    a.prepare(QStringLiteral("SELECT ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3 FROM Stammdaten "
                             "WHERE ARTIKELNUMMER = ?"));
    // One transaction spans the clearing of the list and all inserts, so an import that breaks off
    // leaves the old list in place.
    prv.transaction();
    QSqlQuery d(prv);
    exec(d, QStringLiteral("DELETE FROM WB_IMPORTPRV"));
    e.prepare(QStringLiteral("INSERT INTO WB_IMPORTPRV (ARTIKELNUMMER, LAGER, LAGERORT, LAGER2, LAGERORT2, MENGE, "
                             "ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3, EINGANG_AUSGANG_UMBUCH, DATUM, "
                             "ZAEHLER, SACHBEARBEITER, BEMERKUNG1, EAU_NUMMER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                             "?, ?, ?)"));
    TImportdateiLeser leser;
    if (!leser.oeffnen(pfad)) fail(QStringLiteral("no file"));
    int n = 0;
    const QDateTime heute = QDate::currentDate().startOfDay();
    while (const auto zeile = leser.naechsteZeile()) {
        const QStringList f = UFelderTrennen(*zeile);
        // The size is tested first, so a short line is skipped before its sixth field is read. The
        // fields are store, location, article, amount, remark and kind; a U line must also have
        // fields 6 and 7, which scannerdatei writes.
        if (f.size() < 6 || f[5] == QLatin1String("S")) continue;
        run(a, {f[2]});
        if (!a.next()) fail(QStringLiteral("article missing"));
        const bool u = f[5] == QLatin1String("U");
        // A braced list is evaluated from left to right, so the counter is raised for ZAEHLER
        // before the last value reads it: the first movement gets ZAEHLER 1 and EAU_NUMMER "1".
        // Moving the two values would break that.
        run(e, {f[2], f[0].toInt(), f[1], u ? QVariant(f[6].toInt()) : QVariant(QMetaType(QMetaType::Int)),
                u ? QVariant(f[7]) : QVariant(QMetaType(QMetaType::QString)), f[3].toDouble(), a.value(0), a.value(1),
                a.value(2), f[5], heute, ++n, QStringLiteral("Bench"), f[4], QString::number(n)});
        // Ends the look-up before the prepared query runs again for the next line. It has to come
        // after the insert, which still reads the three names from this result.
        a.finish();
    }
    prv.commit();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int artikelAnzahl = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // An argument that is not a number converts to 0 and is refused here as well.
    if (artikelAnzahl < 1000) fail(QStringLiteral("at least 1,000 articles"));
    QTemporaryDir dir;
    const QString lagerDb = BenchDaten::installieren(dir);
    const QString prvDb = dir.path() + QStringLiteral("/Datenbk/QUOPIPRV.GDB");
    BenchDaten::fill(lagerDb, artikelAnzahl, 0);
    vorbereiten(lagerDb);
    // The plain runs work on copies of the same two databases.
    const QString rawLager = dir.path() + QStringLiteral("/raw_lager.gdb"), rawPrv = dir.path() + QStringLiteral("/raw_prv.gdb");
    // The copies are taken after the stock is prepared and before the program opens the databases,
    // so both runs start from the same state. The list is not filled yet at this point, which is
    // why it is filled once on each side.
    if (!QFile::copy(lagerDb, rawLager) || !QFile::copy(prvDb, rawPrv)) fail(QStringLiteral("copy failed"));

    // DataModuleCreate is given no folder, so the current directory has to point to the
    // installation before the start.
    QDir::setCurrent(dir.path());
    Dlg::ScriptedDialogs dialoge;
    DataModuleMain = new TDataModuleMain;
    if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
    // Set after the start, so that these values hold whatever the start itself puts there.
    LagerortFreigeben = QStringLiteral("N");
    SerienChargenAktiv = false;
    {
        QSqlDatabase prv = DataModuleMain->ZConPrv->database_();
        listeFuellen(prv, artikelAnzahl);
    }
    Db::Query* liste = DataModuleMain->ZQueryScannerImport;
    liste->setSql(UListenSql(QStringLiteral("WB_IMPORTPRV")));
    if (!liste->open()) fail(QStringLiteral("list not opened"));
    TSicht sicht;
    int gebucht = 0;
    // The check belongs to the measured time and must pass before the booking begins. The count is
    // kept outside the lambda for the test that follows.
    const double eng1 = ms([&] {
        if (!AlleZeilenPruefen(*liste, sicht)) fail(QStringLiteral("check failed: ") + dialoge.texts().join(u' '));
        QString fehler;
        gebucht = AlleZeilenBuchen(*liste, sicht, fehler);
        if (!fehler.isEmpty()) fail(fehler);
    });
    // A run that booked fewer rows or stopped for a dialog would give a time for a different job,
    // so it ends the benchmark.
    if (gebucht != kZeilen || !dialoge.shown().isEmpty())
        fail(QStringLiteral("booked %1: %2").arg(gebucht).arg(dialoge.texts().join(u' ')));
    liste->close();

    // The plain runs use the program's own driver, as the engine does.
    Db::Connection rawCon, rawPrvCon;
    // The settings are copied first and the database path is replaced afterwards, before connect;
    // otherwise the plain run would work on the engine's own files.
    rawCon.copySettings(*DataModuleMain->ZConMain);
    rawCon.database = rawLager;
    rawPrvCon.copySettings(*DataModuleMain->ZConPrv);
    rawPrvCon.database = rawPrv;
    rawCon.connect();
    rawPrvCon.connect();
    QSqlDatabase db = rawCon.database_(), prv = rawPrvCon.database_();
    listeFuellen(prv, artikelAnzahl);
    const double raw1 = ms([&] { rawBuchen(db, prv); });
    zeile(eng1, raw1, "listbuchung_5000");

    QFile datei(ScannerDateiName);
    if (!datei.open(QIODevice::WriteOnly)) fail(QStringLiteral("file"));
    datei.write(scannerdatei(artikelAnzahl));
    datei.close();
    const QString pfad = QFileInfo(datei).absoluteFilePath();
    // Removes the 5,000 booked rows, so the engine's import starts with an empty list.
    DataModuleMain->ZConPrv->execute(QStringLiteral("DELETE FROM WB_IMPORTPRV"));
    const double eng2 = ms([&] {
        TScannerImport import(*DataModuleMain->ZConMain, *DataModuleMain->ZConPrv, QStringLiteral("WB_IMPORTPRV"));
        // The file is gone through twice, once to check and once to insert, and the insert is not
        // reached if the check fails. Both passes count towards the time.
        if (!import.pruefen(pfad) || !import.einfuegen(pfad, 0)) fail(dialoge.texts().join(u' '));
    });
    const double raw2 = ms([&] { rawImport(db, prv, pfad); });
    zeile(eng2, raw2, "scanner_import_50000");

    // The handles copied from the two connections are let go before these disconnect. The data
    // module follows while the application and the temporary folder still exist.
    db = prv = QSqlDatabase();
    rawCon.disconnect();
    rawPrvCon.disconnect();
    delete DataModuleMain;
    DataModuleMain = nullptr;
    return 0;
}
