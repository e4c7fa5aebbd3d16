// Two workstations on one stock database, through the data module's own
// datasets and rules: an article saved on both, and a settings save while
// the other workstation books. Runs on the local file, the Firebird server
// and MariaDB.
#include "BackendZeilen.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

#include <memory>

namespace {

const QString GeaendertMeldung =
    QString::fromUtf8("Datenbankfehler:Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht");

Db::Connection& con() { return *DataModuleMain->ZConMain; }
Db::Query* artikel() { return DataModuleMain->ZQueryMain; }

QVariant wert(Db::Connection& c, const QString& sql) {
    Db::Query q;
    q.setConnection(&c);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0)->value();
}

QVariant gespeichert(const QString& spalte) {
    return wert(con(), QStringLiteral("SELECT %1 FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").arg(spalte));
}

// The other workstation: its own connection and an article list declared as
// the program declares it.
struct Arbeitsplatz {
    Db::Connection verbindung;
    Db::Query liste;

    Arbeitsplatz() {
        verbindung.copySettings(con());
        verbindung.connect();
        liste.setConnection(&verbindung);
        liste.setSql(artikel()->sql());
        for (const auto& [name, felder] : TDataModuleMain::felddeklarationen())
            if (name == QLatin1String("ZQueryMain")) liste.setFieldDefs(felder);
    }
    // Saves one column of article A1 as the program's save does: with the change date of today.
    void speichern(const char* spalte, const QVariant& wert) {
        liste.open();
        QVERIFY(liste.locate("ARTIKELNUMMER", "A1"));
        QVERIFY(liste.edit());
        liste.fieldByName(QLatin1String(spalte)).setValue(wert);
        liste.fieldByName("ARTIKEL_GEAENDERT").setValue(QDate::currentDate().startOfDay());
        QVERIFY(liste.post());
        liste.close();
    }
};

} // namespace

class TestMehrplatz : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup();

    void artikelAufZweiArbeitsplaetzen();
    void einstellungenSpeichernWaehrendGebuchtWird();

private:
    TervaniTest::DataModuleWithDialogs m_fix;
};

void TestMehrplatz::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.start(backend, server);
    if (QTest::currentTestFailed()) return;
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKEL_GEAENDERT) "
                  "VALUES ('A1', 'Schraube', 'M4', ?)",
                  {QDate::currentDate().addDays(-3).startOfDay()});
    artikel()->refresh();
}

void TestMehrplatz::cleanup() { m_fix.finish(); }

// Both save on the same day: different columns merge, the same column gives
// the later save the message and stores nothing of it.
void TestMehrplatz::artikelAufZweiArbeitsplaetzen() {
    Arbeitsplatz b;
    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A1"));
    b.speichern("ARTIKELBEZEICHNUNG2", "M5");
    QVERIFY(artikel()->edit());
    artikel()->fieldByName("ARTIKELBEZEICHNUNG1").setValue("Schraube verzinkt");
    QVERIFY(artikel()->post());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    QCOMPARE(gespeichert("ARTIKELBEZEICHNUNG1").toString(), QString("Schraube verzinkt"));
    QCOMPARE(gespeichert("ARTIKELBEZEICHNUNG2").toString(), QString("M5"));
    QCOMPARE(gespeichert("ARTIKEL_GEAENDERT").toDate(), QDate::currentDate());
    // The save re-read the row: A shows B's change too.
    QCOMPARE(artikel()->fieldByName("ARTIKELBEZEICHNUNG2").asString(), QString("M5"));

    b.speichern("ARTIKELBEZEICHNUNG1", "Schraube von B");
    QVERIFY(artikel()->edit());
    artikel()->fieldByName("ARTIKELBEZEICHNUNG1").setValue("Schraube von A");
    artikel()->fieldByName("MINDESTBESTAND").setValue(5);
    QVERIFY(!artikel()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{GeaendertMeldung});
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Error);
    QCOMPARE(artikel()->state(), Db::State::Edit);
    QCOMPARE(gespeichert("ARTIKELBEZEICHNUNG1").toString(), QString("Schraube von B"));
    QVERIFY(gespeichert("MINDESTBESTAND").isNull());
    QVERIFY(artikel()->cancel());
    QVERIFY(!con().inTransaction());
}

// Workstation B books (its counter moves in the settings row); A then saves
// a setting: stored, and B's counter stays as B left it.
void TestMehrplatz::einstellungenSpeichernWaehrendGebuchtWird() {
    con().execute("UPDATE ALSYSTEM SET WANUMMER = 10, ARTIKELNUMMER = 41");
    DataModuleMain->ZTblSystem->refresh();
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    b.startTransaction();
    QCOMPARE(UZaehlerWeiterzaehlen(b, Zaehler::Warenausgang), std::optional<qint64>(11));
    b.commit();

    Db::Table* system = DataModuleMain->ZTblSystem;
    QCOMPARE(system->fieldByName("WANUMMER").asInteger(), 10); // as read before the booking
    QVERIFY(system->edit());
    system->fieldByName("FIRMA_NAME1").setValue("Muster GmbH");
    system->fieldByName("WANUMMER").setValue(10); // the form writes back what it shows
    QVERIFY(system->post());
    QCOMPARE(wert(con(), "SELECT FIRMA_NAME1 FROM ALSYSTEM").toString(), QString("Muster GmbH"));
    QCOMPARE(wert(con(), "SELECT WANUMMER FROM ALSYSTEM").toInt(), 11);

    // A counter the user changes in the form is written, matched on what the form showed.
    QVERIFY(system->refresh());
    QVERIFY(system->edit());
    system->fieldByName("ARTIKELNUMMER").setValue(500);
    QVERIFY(system->post());
    QCOMPARE(wert(con(), "SELECT ARTIKELNUMMER FROM ALSYSTEM").toInt(), 500);
    QCOMPARE(wert(b, "SELECT WANUMMER FROM ALSYSTEM").toInt(), 11);
    b.disconnect();
}

TERVANI_TEST_MAIN(TestMehrplatz)
#include "tst_mehrplatz.moc"
