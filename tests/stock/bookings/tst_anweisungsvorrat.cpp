// The engine's prepared statements kept for a scope (TAnweisungsvorrat), once
// per kind of stock database: a statement run again takes its new values and
// sees the rows as they stand after commits and rollbacks, a statement that
// fails to prepare is not kept, nested scopes share one store, each connection
// has its own, and nothing stays prepared after the outermost scope ends.

#include "BackendZeilen.h"
#include "TestMain.h"

#include "bookings/engine/BuchungsEngine.h"
#include "datamodule/DataModuleMain.h"
#include "db/Transaktion.h"

#include <memory>

namespace {

Db::Connection& con() { return *DataModuleMain->ZConMain; }

const QString Bestand = QStringLiteral("SELECT LAGERBESTAND FROM Stammdaten WHERE ARTIKELNUMMER = ?");

double bestand(Db::Connection& c, const QString& artikel) {
    const auto zeile = UErsteZeile(c, Bestand, {artikel});
    return zeile ? zeile->value(0).toDouble() : -1;
}

void erhoehen(Db::Connection& c, const QString& artikel, double menge) {
    TArtikelBuchung b;
    b.menge = menge;
    const std::optional<TArtikelZeile> gesperrt = UArtikelSperren(c, artikel);
    QVERIFY(gesperrt);
    UArtikelBestandBuchen(c, *gesperrt, b);
}

} // namespace

class TestAnweisungsvorrat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup() { m_dm.reset(); }

    void werteUndTransaktionen();
    void fehlerhafteAnweisung();
    void verschachteltUndZweiVerbindungen();
    void nachDemBereichFreigegeben();

private:
    std::unique_ptr<TervaniTest::StartedDataModule> m_dm;
};

void TestAnweisungsvorrat::init() {
    TERVANI_DATENMODUL_DER_ZEILE(m_dm);
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND) VALUES ('A1', 10)"));
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND) VALUES ('A2', 20)"));
}

// One prepared read and one prepared write, run again with other values,
// inside committed and rolled-back transactions and between them.
void TestAnweisungsvorrat::werteUndTransaktionen() {
    const TAnweisungsvorrat vorrat(con());
    QCOMPARE(bestand(con(), QStringLiteral("A1")), 10.0);
    QCOMPARE(bestand(con(), QStringLiteral("A2")), 20.0);
    QCOMPARE(bestand(con(), QStringLiteral("A3")), -1.0); // no row: nothing left over from the last run
    QCOMPARE(bestand(con(), QStringLiteral("A1")), 10.0);

    Db::inTransaktion(con(), [] {
        erhoehen(con(), QStringLiteral("A1"), 5);
        erhoehen(con(), QStringLiteral("A2"), -5);
        QCOMPARE(bestand(con(), QStringLiteral("A1")), 15.0);
    });
    QCOMPARE(bestand(con(), QStringLiteral("A1")), 15.0);
    QCOMPARE(bestand(con(), QStringLiteral("A2")), 15.0);

    {
        Db::Transaktion t(con());
        erhoehen(con(), QStringLiteral("A1"), 100);
        QCOMPARE(bestand(con(), QStringLiteral("A1")), 115.0);
        t.rollback();
    }
    QCOMPARE(bestand(con(), QStringLiteral("A1")), 15.0);
    Db::inTransaktion(con(), [] { erhoehen(con(), QStringLiteral("A1"), 1); });
    QCOMPARE(bestand(con(), QStringLiteral("A1")), 16.0);
}

// A statement the database refuses fails each time with the database's error
// (it is not kept half prepared); the scope's other statements go on working.
void TestAnweisungsvorrat::fehlerhafteAnweisung() {
    const TAnweisungsvorrat vorrat(con());
    QCOMPARE(bestand(con(), QStringLiteral("A1")), 10.0);
    const QString falsch = QStringLiteral("SELECT KEINE_SPALTE FROM Stammdaten WHERE ARTIKELNUMMER = ?");
    for (int i = 0; i < 2; ++i)
        QVERIFY_THROWS_EXCEPTION(Db::DatabaseError, UErsteZeile(con(), falsch, {QStringLiteral("A1")}));
    QCOMPARE(bestand(con(), QStringLiteral("A2")), 20.0);
}

// An inner scope uses the outer one's store and leaves it open; a second
// connection of the same database keeps its own statements.
void TestAnweisungsvorrat::verschachteltUndZweiVerbindungen() {
    Db::Connection zweite;
    zweite.copySettings(con());
    zweite.connect();
    const TAnweisungsvorrat aussen(con());
    {
        const TAnweisungsvorrat innen(con());
        const TAnweisungsvorrat andere(zweite);
        QCOMPARE(bestand(con(), QStringLiteral("A1")), 10.0);
        QCOMPARE(bestand(zweite, QStringLiteral("A2")), 20.0);
        // Uncommitted on the first connection: the second does not see it.
        Db::Transaktion t(con());
        erhoehen(con(), QStringLiteral("A2"), 1);
        QCOMPARE(bestand(con(), QStringLiteral("A2")), 21.0);
        QCOMPARE(bestand(zweite, QStringLiteral("A1")), 10.0);
        t.commit();
    }
    QCOMPARE(bestand(con(), QStringLiteral("A2")), 21.0);
    QCOMPARE(bestand(zweite, QStringLiteral("A2")), 21.0);
    zweite.disconnect();
}

// The statements stay prepared while the scope is open and are freed when the
// outermost scope ends (Firebird lists a connection's prepared statements).
void TestAnweisungsvorrat::nachDemBereichFreigegeben() {
    if (TervaniTest::zeilenBackend() == TervaniTest::Backend::MariaDb)
        QSKIP("MariaDB lists a connection's prepared statements only with performance_schema");
    const QString probe = QStringLiteral("SELECT LAGERBESTAND AS VORRATPROBE FROM Stammdaten WHERE ARTIKELNUMMER = ?");
    // Counted in a transaction of its own: the monitoring tables are a snapshot per transaction.
    const auto vorbereitet = [] {
        return Db::inTransaktion(con(), [] {
            const auto zeile = UErsteZeile(con(),
                                           QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID "
                                                          "= CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING ?"),
                                           {QStringLiteral("VORRATPROBE")});
            return zeile ? zeile->value(0).toInt() : -1;
        });
    };
    {
        const TAnweisungsvorrat aussen(con());
        {
            const TAnweisungsvorrat innen(con());
            for (const char* artikel : {"A1", "A2", "A1"}) QVERIFY(UErsteZeile(con(), probe, {QLatin1String(artikel)}));
        }
        QCOMPARE(vorbereitet(), 1); // one statement for the three reads, kept past the inner scope
    }
    QCOMPARE(vorbereitet(), 0);
    QVERIFY(UErsteZeile(con(), probe, {QStringLiteral("A1")})); // without a scope: prepared and freed at once
    QCOMPARE(vorbereitet(), 0);
}

TERVANI_TEST_MAIN(TestAnweisungsvorrat)
#include "tst_anweisungsvorrat.moc"
