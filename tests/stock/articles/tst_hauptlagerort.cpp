// Two workstations mark a main location of one article at the same time,
// on the Firebird server and on MariaDB: the second waits for the first,
// runs its unit again where the database reports the conflict, and the
// article is left with exactly one main location, the one marked last;
// another article at the same place keeps its own mark.

#include "StartedDataModule.h"
#include "TestMain.h"

#include "articles/ArtikelSeite.h"
#include "datamodule/DataModuleMain.h"

#include <QtTest>
#include <chrono>
#include <future>
#include <thread>

using namespace TervaniTest;

class TestHauptlagerort : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() {
        QTest::addColumn<Backend>("backend");
        QTest::newRow("Firebird-Server") << Backend::FirebirdServer;
        QTest::newRow("MYSQL") << Backend::MariaDb;
    }
    void zweiArbeitsplaetze();
};

void TestHauptlagerort::zweiArbeitsplaetze() {
    QFETCH_GLOBAL(Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    StartedDataModule dm(backend, server);
    QVERIFY2(dm.isValid(), qPrintable(dm.errorString()));
    Db::Connection& a = *DataModuleMain->ZConMain;
    const QString ort = "INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, HAUPTLAGERORT) "
                        "VALUES (?, ?, ?, 1, ?)";
    a.execute(ort, {"A1", 1, "R1", "J"});
    a.execute(ort, {"A1", 2, "R2", QVariant()});
    a.execute(ort, {"A1", 3, "R3", QVariant()});
    a.execute(ort, {"A2", 3, "R3", "J"});

    // Workstation b marks R2 and holds its transaction open a moment.
    std::promise<QString> geschrieben;
    std::future<QString> bereit = geschrieben.get_future();
    QString fehlerB;
    std::thread b([&] {
        try {
            Db::Connection c;
            c.copySettings(a);
            c.connect();
            c.startTransaction();
            c.execute("Update Lagerorte SET HAUPTLAGERORT = NULL WHERE ? = Artikelnummer", {"A1"});
            c.execute("UPDATE Lagerorte SET HAUPTLAGERORT = 'J' WHERE ARTIKELNUMMER = ? AND LAGER = ? AND LAGERORT = ?",
                      {"A1", 2, "R2"});
            geschrieben.set_value(QString());
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            c.commit();
            c.disconnect();
        } catch (const std::exception& e) {
            fehlerB = QString::fromUtf8(e.what());
            try {
                geschrieben.set_value(fehlerB);
            } catch (...) {
            }
        }
    });
    const QString start = bereit.get();
    const bool gesetzt = start.isEmpty() && UHauptlagerortSetzen("A1", 3, "R3");
    b.join();
    QVERIFY2(start.isEmpty() && fehlerB.isEmpty(), qPrintable(start + fehlerB));
    QVERIFY(gesetzt);

    QSqlQuery q(a.database_());
    QVERIFY(q.exec("SELECT ARTIKELNUMMER, LAGERORT FROM Lagerorte WHERE HAUPTLAGERORT = 'J' ORDER BY ARTIKELNUMMER"));
    QStringList marken;
    while (q.next()) marken << q.value(0).toString() + u'/' + q.value(1).toString();
    QCOMPARE(marken, (QStringList{"A1/R3", "A2/R3"}));
    QVERIFY(!a.inTransaction());
}

TERVANI_TEST_MAIN(TestHauptlagerort)
#include "tst_hauptlagerort.moc"
