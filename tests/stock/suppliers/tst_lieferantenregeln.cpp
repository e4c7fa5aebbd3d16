// Rules of the suppliers, driven through a fake view of the supplier form;
// on each kind of stock database.
#include "StartedDataModule.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "suppliers/LieferantenRegeln.h"
#include "suppliers/LieferantenSicht.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

namespace {

// The expected texts are compared in full, and lieferantAbgelehnt() also derives the expected
// focus from them: a text containing "Name" stands for Name1, any other for the number field. The
// match is case-sensitive, so a number message reworded to contain "Name" would turn that
// expectation round.
const QString LieferantOhneNummer = QString::fromUtf8(
    "Ein Lieferant muss eine Lieferantennummer haben - bitte geben Sie eine noch nicht vorhandene Lieferantennummer "
    "in das Feld \"Lieferantennummer\" ein oder brechen Sie die Eingabe über den X-Symbolknopf ab");
const QString LieferantOhneName = QString::fromUtf8(
    "Ein Lieferant muss einen Namen haben - bitte geben Sie für diesen Lieferanten einen noch nicht vorhandenen "
    "Namen in das Feld \"Name1\" ein oder brechen Sie die Eingabe über den X-Symbolknopf ab");
const QString LieferantennummerVorhanden = QString::fromUtf8(
    "Ein Lieferant mit dieser Lieferantennummer ist schon vorhanden - bitte ändern Sie die Lieferantennummer oder "
    "brechen Sie die Eingabe über den X-Symbolknopf ab");
const QString LieferantenNameVorhanden = QString::fromUtf8(
    "Ein Lieferant mit diesem Namen ist schon vorhanden - bitte ändern Sie den Namen (Feld \"Name1\") oder brechen "
    "Sie die Eingabe über den X-Symbolknopf ab");

// Both helpers look up DataModuleMain afresh on each call, because cleanup() deletes the data
// module and init() starts a new one. A connection or query kept from one test function to the
// next would dangle.
Db::Connection& con() { return *DataModuleMain->ZConMain; }
Db::Query* lieferanten() { return DataModuleMain->ZQueryLieferanten; }

QVariant wert(const QString& sql, const QVariantList& werte = {}) { return TervaniTest::ersterWert(con(), sql, werte); }

// The row goes in through the connection, past the data module's dataset, so a test refreshes or
// reopens ZQueryLieferanten afterwards to work with it.
void lieferantAnlegen(int nummer, const QString& name) {
    con().execute("INSERT INTO Lieferanten (LIEFERANTENNUMMER, NAME1) VALUES (?, ?)", {nummer, name});
}

QVariant zaehlerstand() { return wert("SELECT LIEFERANTENNUMMER FROM ALSYSTEM"); }

// The supplier form as the rules see it.
class FakeLieferantenSicht : public TLieferantenSicht {
public:
    FakeLieferantenSicht() { TEreignisse::instanz().sichtAnmelden(this); }

    void lieferantenSeiteZeigen() override { ++seiteGezeigt; }
    void fokusLieferantennummer() override { fokus << "Nummer"; }
    void fokusName1() override { fokus << "Name1"; }
    void lieferantennummerSperren(bool an, const QString& h) override {
        nurLesen = an;
        hinweis = h;
    }
    void statusSetzen(const QString& t) override { status = t; }

    int seiteGezeigt = 0;
    QStringList fokus;
    // Starts locked, so a later check for false passes only when the rules have really unlocked
    // the number.
    bool nurLesen = true;
    QString hinweis;
    QString status;
};

} // namespace

class TestLieferantenregeln : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup() { m_fix.finish(); }

    void lieferantAbgelehnt_data();
    void lieferantAbgelehnt();
    void lieferantenzaehler_data();
    void lieferantenzaehler();
    void lieferantNurBeimEinfuegenGeprueft();

private:
    TervaniTest::DataModuleWithDialogs m_fix;
};

void TestLieferantenregeln::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    // Must be set before start(), which reads it to choose between reusing and creating the
    // databases, and on creation to remember the counter. cleanup() then empties Lieferanten and
    // restores that counter, so supplier 1 can be inserted again for the next data row.
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
}

void TestLieferantenregeln::lieferantAbgelehnt_data() {
    QTest::addColumn<QVariant>("nummer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meldungstext");
    // Each row is tried against the stored supplier 1 "Alt", so 5 and "Neu" are free values and
    // every row breaks one rule only.
    QTest::newRow("ohne Nummer") << QVariant() << "Neu" << LieferantOhneNummer;
    QTest::newRow("ohne Name") << QVariant(5) << "" << LieferantOhneName;
    QTest::newRow("Nummer vorhanden") << QVariant(1) << "Neu" << LieferantennummerVorhanden;
    QTest::newRow("Name vorhanden") << QVariant(5) << "Alt" << LieferantenNameVorhanden;
}

void TestLieferantenregeln::lieferantAbgelehnt() {
    QFETCH(QVariant, nummer);
    QFETCH(QString, name);
    QFETCH(QString, meldungstext);
    lieferantAnlegen(1, "Alt");
    // With the counter at 0, number 1 is the next one due. The row offering the taken number 1
    // would therefore end with a counter of 1 if it were raised before the refusal.
    con().execute("UPDATE ALSYSTEM SET LIEFERANTENNUMMER = 0");
    lieferanten()->refresh();
    FakeLieferantenSicht f;
    QVERIFY(lieferanten()->insert());
    // insert() already moves the focus to the number; clearing drops that entry, so only the focus
    // set by the refused post() is compared.
    f.fokus.clear();
    lieferanten()->fieldByName("LIEFERANTENNUMMER").setValue(nummer);
    lieferanten()->fieldByName("NAME1").setValue(name);
    QVERIFY(!lieferanten()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldungstext});
    // The focus goes to the edit that needs the correction, after the message.
    QCOMPARE(f.fokus, QStringList{meldungstext.contains("Name") ? "Name1" : "Nummer"});
    QCOMPARE(lieferanten()->state(), Db::State::Insert);
    QCOMPARE(wert("SELECT COUNT(*) FROM Lieferanten").toInt(), 1);
    // A refused save leaves the counter where it was, also for number 1.
    QCOMPARE(zaehlerstand().toInt(), 0);
}

void TestLieferantenregeln::lieferantenzaehler_data() {
    QTest::addColumn<QVariant>("vorher");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<int>("nachher");
    // The counter follows only a number exactly one above it: 41 with 42 gives 42, while 41 with
    // 50 stays 41. A counter that is NULL or not whole, such as 4.5, ends as 0 when number 7 is
    // saved.
    QTest::newRow("naechste Nummer") << QVariant(41) << 42 << 42;
    QTest::newRow("andere Nummer") << QVariant(41) << 50 << 41;
    QTest::newRow("leerer Zaehler") << QVariant() << 7 << 0;
    QTest::newRow("keine ganze Zahl") << QVariant(4.5) << 7 << 0;
}

void TestLieferantenregeln::lieferantenzaehler() {
    QFETCH(QVariant, vorher);
    QFETCH(int, nummer);
    QFETCH(int, nachher);
    con().execute("UPDATE ALSYSTEM SET LIEFERANTENNUMMER = ?", {vorher});
    QVERIFY(lieferanten()->insert());
    lieferanten()->fieldByName("LIEFERANTENNUMMER").setValue(nummer);
    lieferanten()->fieldByName("NAME1").setValue("Neu");
    QVERIFY(lieferanten()->post());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    QCOMPARE(zaehlerstand().toInt(), nachher);
    // toInt() turns NULL into 0, so the row with the empty counter needs this to tell a written 0
    // from an untouched NULL.
    QVERIFY(!zaehlerstand().isNull());
    QCOMPARE(wert("SELECT NAME1 FROM Lieferanten WHERE LIEFERANTENNUMMER = :P1", {nummer}).toString(), QString("Neu"));
}

// Supplier 1 is saved again under its own number and name, both already in the table. A duplicate
// check on edit would refuse that, so the post without a box shows that the checks belong to
// inserting.
void TestLieferantenregeln::lieferantNurBeimEinfuegenGeprueft() {
    lieferantAnlegen(1, "Alt");
    FakeLieferantenSicht f;
    lieferanten()->close();
    QVERIFY(lieferanten()->open());
    QCOMPARE(f.status, QString("Lieferant 1"));
    QVERIFY(lieferanten()->edit());
    lieferanten()->fieldByName("ORT").setValue("Bonn");
    QVERIFY(lieferanten()->post());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    QVERIFY(f.nurLesen);
    QCOMPARE(f.hinweis,
             QString::fromUtf8("Sie können die Lieferantennummer eines gespeicherten Lieferanten nicht mehr ändern"));
    QVERIFY(lieferanten()->insert());
    // Neither record is cleared before the insert, so a single entry in each also shows that
    // opening, editing and posting added none beside it.
    QCOMPARE(f.seiteGezeigt, 1);
    QCOMPARE(f.fokus, QStringList{"Nummer"});
    QVERIFY(!f.nurLesen);
    lieferanten()->cancel();
    QVERIFY(f.nurLesen);
}

TERVANI_TEST_MAIN(TestLieferantenregeln)
#include "tst_lieferantenregeln.moc"
