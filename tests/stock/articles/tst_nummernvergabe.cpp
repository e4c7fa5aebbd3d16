// Article numbers from the counter of ALSYSTEM as several workstations draw
// them: the number is drawn last inside the save, passes over numbers in use,
// follows the rounding of the counter, and no refusal box waits while the
// settings row is locked. Runs on the local file, the Firebird server and
// MariaDB.
#include "StartedDataModule.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Meldungen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <algorithm>
#include <memory>

using TervaniTest::Backend;
using TervaniTest::meldung;

namespace {

Db::Connection& con() { return *DataModuleMain->ZConMain; }

QVariant wert(const QString& sql, const QVariantList& werte = {}) { return TervaniTest::ersterWert(con(), sql, werte); }

QVariant zaehler() { return wert("SELECT ARTIKELNUMMER FROM ALSYSTEM"); }
void zaehlerSetzen(const QVariant& v) { con().execute("UPDATE ALSYSTEM SET ARTIKELNUMMER = ?", {v}); }
void artikelAnlegen(const QString& nummer) {
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND) VALUES (?, 0)", {nummer});
}
Db::Query* artikel() { return DataModuleMain->ZQueryMain; }

// Saves a new article; an empty number leaves it to the counter.
bool neuerArtikel(const QString& nummer) {
    artikel()->refresh();
    if (!artikel()->insert()) return false;
    if (!nummer.isEmpty()) artikel()->fieldByName("ARTIKELNUMMER").setValue(nummer);
    artikel()->fieldByName("ARTIKELBEZEICHNUNG1").setValue("Neu");
    return artikel()->post();
}

void backendZeilen() {
    QTest::addColumn<Backend>("backend");
    QTest::newRow("LOKAL/U") << Backend::Lokal;
    QTest::newRow("Firebird-Server") << Backend::FirebirdServer;
    QTest::newRow("MYSQL") << Backend::MariaDb;
}

} // namespace

class TestNummernvergabe : public QObject {
    Q_OBJECT
private slots:
    void gerundeterZaehler_data();
    void gerundeterZaehler();
    void vergebeneNummernWerdenUebersprungen();
    void ablehnungHaeltKeineSperre_data() { backendZeilen(); }
    void ablehnungHaeltKeineSperre();
    void zweiArbeitsplaetzeGleichzeitig_data();
    void zweiArbeitsplaetzeGleichzeitig();
};

void TestNummernvergabe::gerundeterZaehler_data() {
    QTest::addColumn<double>("stand");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<double>("standDanach");
    QTest::newRow("halb: gerade Nachbarzahl abwaerts") << 42.5 << ""
                                                       << "43" << 43.0;
    QTest::newRow("halb: gerade Nachbarzahl aufwaerts") << 43.5 << ""
                                                        << "45" << 45.0;
    QTest::newRow("Bruch gezogen") << 41.4 << ""
                                   << "42" << 42.0;
    QTest::newRow("Bruch, naechste getippt") << 41.4 << "42"
                                             << "42" << 42.0;
    QTest::newRow("Bruch, andere getippt") << 41.6 << "42"
                                           << "42" << 41.6;
}

void TestNummernvergabe::gerundeterZaehler() {
    QFETCH(double, stand);
    QFETCH(QString, eingabe);
    QFETCH(QString, nummer);
    QFETCH(double, standDanach);
    TervaniTest::StartedDataModule dm(Backend::Lokal);
    QVERIFY2(dm.isValid(), qPrintable(dm.errorString()));
    Dlg::ScriptedDialogs dialoge;
    zaehlerSetzen(stand);
    QVERIFY(neuerArtikel(eingabe));
    QCOMPARE(dialoge.shown().size(), 0);
    QCOMPARE(artikel()->fieldByName("ARTIKELNUMMER").asString(), nummer);
    QCOMPARE(zaehler().toDouble(), standDanach);
}

// A number typed earlier that the counter reaches later is passed over; the
// counter ends on the number the save took, and saving goes on from there.
void TestNummernvergabe::vergebeneNummernWerdenUebersprungen() {
    TervaniTest::StartedDataModule dm(Backend::Lokal);
    QVERIFY2(dm.isValid(), qPrintable(dm.errorString()));
    Dlg::ScriptedDialogs dialoge;
    zaehlerSetzen(2);
    artikelAnlegen("3");
    artikelAnlegen("4");
    QVERIFY(neuerArtikel(QString()));
    QCOMPARE(artikel()->fieldByName("ARTIKELNUMMER").asString(), QString("5"));
    QCOMPARE(zaehler().toInt(), 5);
    QVERIFY(neuerArtikel(QString()));
    QCOMPARE(artikel()->fieldByName("ARTIKELNUMMER").asString(), QString("6"));
    QVERIFY(neuerArtikel("7")); // typed: the counter's next number moves it along
    QCOMPARE(zaehler().toInt(), 7);
    // A typed number in use is still refused, before anything is locked.
    QVERIFY(!neuerArtikel("3"));
    QCOMPARE(dialoge.texts(), QStringList{meldung(9)});
    QVERIFY(artikel()->cancel());
    QCOMPARE(zaehler().toInt(), 7);
    QVERIFY(!con().inTransaction());
}

// While a refusal box is open, another workstation draws a number at once.
void TestNummernvergabe::ablehnungHaeltKeineSperre() {
    QFETCH(Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    TervaniTest::StartedDataModule dm(backend, server);
    QVERIFY2(dm.isValid(), qPrintable(dm.errorString()));
    Dlg::ScriptedDialogs dialoge;
    zaehlerSetzen(41);
    con().execute("UPDATE ALSYSTEM SET LIEFERANTENNUMMER = 41");
    artikelAnlegen("A1");
    con().execute("INSERT INTO Lieferanten (LIEFERANTENNUMMER, NAME1) VALUES (1, 'Schmidt')");

    Db::Connection zweite;
    zweite.copySettings(con());
    zweite.connect();
    QStringList fehler;
    qint64 laengsteWarteMs = 0;
    dialoge.onShown = [&](const Dlg::Shown&) {
        QElapsedTimer uhr;
        uhr.start();
        try {
            zweite.startTransaction();
            zweite.execute("UPDATE ALSYSTEM SET ARTIKELNUMMER = ARTIKELNUMMER + 1");
            zweite.commit();
        } catch (const Db::DatabaseError& e) {
            fehler << e.message();
            if (zweite.inTransaction()) zweite.rollback();
        }
        laengsteWarteMs = std::max(laengsteWarteMs, uhr.elapsed());
    };

    QVERIFY(!neuerArtikel("A1"));
    QVERIFY(artikel()->cancel());
    Db::Query* lieferanten = DataModuleMain->ZQueryLieferanten;
    if (!lieferanten->active()) QVERIFY(lieferanten->open());
    QVERIFY(lieferanten->insert());
    lieferanten->fieldByName("LIEFERANTENNUMMER").setValue(42); // the counter's next number
    lieferanten->fieldByName("NAME1").setValue("Schmidt");
    QVERIFY(!lieferanten->post());
    QVERIFY(lieferanten->cancel());

    QCOMPARE(dialoge.shown().size(), 2);
    QCOMPARE(fehler, QStringList());
    // The second workstation never met a lock (a lock wait lasts seconds).
    QVERIFY2(laengsteWarteMs < 2000, qPrintable(QString::number(laengsteWarteMs)));
    QCOMPARE(zaehler().toInt(), 43);
    QCOMPARE(wert("SELECT LIEFERANTENNUMMER FROM ALSYSTEM").toInt(), 41); // a refused save moves no counter
    QVERIFY(!con().inTransaction());
}

void TestNummernvergabe::zweiArbeitsplaetzeGleichzeitig_data() {
    QTest::addColumn<Backend>("backend");
    QTest::newRow("Firebird-Server") << Backend::FirebirdServer;
    QTest::newRow("MYSQL") << Backend::MariaDb;
}

// Two workstations save 200 new articles each at the same moment: every save
// succeeds, and the numbers are distinct and without gaps.
void TestNummernvergabe::zweiArbeitsplaetzeGleichzeitig() {
    QFETCH(Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    TervaniTest::StartedDataModule dm(backend, server);
    QVERIFY2(dm.isValid(), qPrintable(dm.errorString()));
    zaehlerSetzen(0);
    constexpr int JeArbeitsplatz = 200;
    const QString programm = QCoreApplication::applicationDirPath() + QStringLiteral("/nummern_arbeitsplatz");

    std::vector<std::unique_ptr<QProcess>> arbeitsplaetze;
    for (const char* name : {"A", "B"}) {
        auto p = std::make_unique<QProcess>();
        p->setWorkingDirectory(dm.path());
        p->start(programm, {QString::number(JeArbeitsplatz), QLatin1String(name)});
        QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
        arbeitsplaetze.push_back(std::move(p));
    }
    QStringList gezogen;
    for (auto& p : arbeitsplaetze) {
        QVERIFY(p->waitForFinished(5 * 60 * 1000));
        const QString fehler = QString::fromUtf8(p->readAllStandardError());
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, qPrintable(fehler));
        const QStringList zeilen = QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(zeilen.size(), JeArbeitsplatz);
        gezogen += zeilen;
    }

    QList<int> nummern;
    Db::Query q;
    q.setConnection(&con());
    q.setSql("SELECT ARTIKELNUMMER FROM Stammdaten");
    q.open();
    for (q.first(); !q.eof(); q.next()) nummern << q.fieldByName("ARTIKELNUMMER").asString().toInt();
    std::sort(nummern.begin(), nummern.end());
    QList<int> erwartet;
    for (int i = 1; i <= 2 * JeArbeitsplatz; ++i) erwartet << i;
    QCOMPARE(nummern, erwartet);
    QCOMPARE(zaehler().toInt(), 2 * JeArbeitsplatz);
    gezogen.sort();
    QCOMPARE(gezogen.removeDuplicates(), 0);
}

TERVANI_TEST_MAIN(TestNummernvergabe)
#include "tst_nummernvergabe.moc"
