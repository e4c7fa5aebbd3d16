// Rules of the storage locations, driven through a fake view of the
// location form; on each kind of stock database.
#include "StartedDataModule.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "locations/LagerRegeln.h"
#include "locations/LagerSicht.h"
#include "routines/Meldungen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

#include <memory>
#include <optional>

using TervaniTest::meldung;

namespace {

// These texts are compared in full with what the dialog showed, so a change of wording in the
// rules has to be made here too.
const QString LagerortOhneName = QString::fromUtf8(
    "Ein Lagerort muss eine Bezeichnung haben - bitte geben Sie für diesen Lagerort eine noch nicht vorhandene "
    "Bezeichnung in das Feld \"Lagerort\" ein oder brechen Sie die Eingabe über den X-Symbolknopf ab");
const QString LagerortVorhanden = QString::fromUtf8(
    "Ein Lagerort mit dieser Bezeichnung ist schon vorhanden - bitte ändern Sie die Bezeichnung (Feld \"Lagerort\") "
    "oder brechen Sie die Eingabe über den X-Symbolknopf ab");
const QString LagerortBelegt = QString::fromUtf8("An diesem Lagerort lagern Artikel - löschen ist somit nicht möglich");
// Fetched anew on each call and not kept, because init() starts the data module before every test
// run.
Db::Connection& con() { return *DataModuleMain->ZConMain; }
Db::Query* lager() { return DataModuleMain->ZQueryLager; }

// Reads over the connection, not through the lager() dataset, so it shows what has really been
// stored.
QVariant wert(const QString& sql, const QVariantList& werte = {}) { return TervaniTest::ersterWert(con(), sql, werte); }

// Writes past the dataset and therefore past the rules. lager() sees the row only after a
// refresh().
void lagerortAnlegen(int lagerNr, const QString& ort) {
    con().execute("INSERT INTO Lager (LAGER, LAGERORT) VALUES (?, ?)", {lagerNr, ort});
}

// The location form as the rules see it.
class FakeLagerSicht : public TLagerSicht {
public:
    // The rules reach the view from its construction on, so a test creates it before the step it
    // wants to watch. Tests that create none run the rules without a view.
    FakeLagerSicht() { TEreignisse::instanz().sichtAnmelden(this); }

    void lagerorteSeiteZeigen() override { ++seiteGezeigt; }
    void fokusLagerort() override { fokus << "Lagerort"; }
    void fokusLagernummer() override { fokus << "Lagernummer"; }
    void schluesselSperren(bool an, const QString& hn, const QString& ho) override {
        nurLesen = an;
        hinweisNummer = hn;
        hinweisOrt = ho;
    }
    void neuenLagerortVorbelegen() override { ++vorbelegt; }
    void gesperrtAnzeigen(bool g) override { gesperrt = g; }
    void statusSetzen(const QString& t) override { status = t; }
    bool warenbewegungenGezeigt() const override { return warenbewegungen; }
    void artikelknoepfeFreigeben(bool an) override { artikelknoepfe = an; }

    int seiteGezeigt = 0;
    QStringList fokus;
    // Starts as true, so that a false can only come from a call of schluesselSperren().
    bool nurLesen = true;
    QString hinweisNummer, hinweisOrt;
    int vorbelegt = 0;
    // The empty optional keeps "never called" apart from a call with false; the same goes for
    // artikelknoepfe.
    std::optional<bool> gesperrt;
    QString status;
    // Set by the test and read by the rules, while the other members record what the rules did.
    bool warenbewegungen = false;
    std::optional<bool> artikelknoepfe;
};

} // namespace

// Drives the location rules through the lager() dataset: a test fills a record, and post() or
// deleteRecord() succeeds or is refused. The outcome is then read in up to three places: the
// recorded dialogs, the database through wert(), and the fake view. The order matters: rows
// written directly need a refresh(), and expected dialogs are counted from the start of the test
// or the last clear().
class TestLagerregeln : public QObject {
    Q_OBJECT
private slots:
    // These are global rows, so every test in the class, with each of its own data rows, runs once
    // per backend.
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup();

    void neuerLagerortOhneLagernummer();
    void lagerortnameAbgelehnt_data();
    void lagerortnameAbgelehnt();
    void geaenderterNameMitTrennzeichenAbgelehnt();
    void lagerorttypEinmalNachgetragen();
    void lagerorttypNichtNachgetragen_data();
    void lagerorttypNichtNachgetragen();
    void belegterLagerortNichtLoeschbar_data();
    void belegterLagerortNichtLoeschbar();
    void lagerFormularAnzeigen();
    void neuerLagerortInDerSicht();

private:
    TervaniTest::DataModuleWithDialogs m_fix;
};

void TestLagerregeln::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    // Has to be set before start(), which is the call that acts on it.
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
}

// Qt Test calls this after a failed test as well, so the fixture is finished in either case.
void TestLagerregeln::cleanup() { m_fix.finish(); }

void TestLagerregeln::neuerLagerortOhneLagernummer() {
    // LAGER is left unset on purpose: a missing warehouse number does not block the save and
    // raises no dialog.
    QVERIFY(lager()->insert());
    lager()->fieldByName("LAGERORT").setValue("A-01");
    QVERIFY(lager()->post());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    QCOMPARE(wert("SELECT LAGER FROM Lager WHERE LAGERORT = 'A-01'").toInt(), 0);
    // The test sets neither flag; both are expected to be stored as N.
    QCOMPARE(wert("SELECT GESPERRT FROM Lager WHERE LAGERORT = 'A-01'").toString(), QString("N"));
    QCOMPARE(wert("SELECT BLOCKLAGER FROM Lager WHERE LAGERORT = 'A-01'").toString(), QString("N"));
}

void TestLagerregeln::lagerortnameAbgelehnt_data() {
    QTest::addColumn<int>("lagerNr");
    QTest::addColumn<QString>("ort");
    QTest::addColumn<QString>("meldungstext");
    QTest::newRow("leer") << 1 << "" << LagerortOhneName;
    // Each name has one character that is not allowed: a separator, an umlaut or ß. They share
    // message 302, whichever character it is.
    for (const char* ort : {"A|1", "A[1", "A]1", "Fach-Ä", "Fuß", "ü"})
        QTest::newRow(ort) << 1 << QString::fromUtf8(ort) << meldung(302);
    // A1 exists in warehouse 1 and is entered for warehouse 2. It is still refused: a name has to
    // be unique across all warehouses.
    QTest::newRow("in anderem Lager vorhanden") << 2 << "A1" << LagerortVorhanden;
}

void TestLagerregeln::lagerortnameAbgelehnt() {
    QFETCH(int, lagerNr);
    QFETCH(QString, ort);
    QFETCH(QString, meldungstext);
    lagerortAnlegen(1, "A1");
    lager()->refresh();
    FakeLagerSicht f;
    QVERIFY(lager()->insert());
    // insert() itself sets the focus, as neuerLagerortInDerSicht() shows. Clearing here leaves
    // only what the refused post() adds.
    f.fokus.clear();
    lager()->fieldByName("LAGER").setValue(lagerNr);
    lager()->fieldByName("LAGERORT").setValue(ort);
    QVERIFY(!lager()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldungstext});
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Warning);
    // After the refusal the record stays in insert state, so the entry can be corrected and is not
    // lost.
    QCOMPARE(lager()->state(), Db::State::Insert);
    QCOMPARE(wert("SELECT COUNT(*) FROM Lager").toInt(), 1);
    // Each row needs its own reason for refusal: a forbidden character, an empty name or the taken
    // A1, which passes the character rule.
    QVERIFY(!ULagerortnameErlaubt(ort) || ort.isEmpty() || ort == "A1");
    // A missing or taken name puts the focus where it needs the correction.
    const bool mitFokus = meldungstext != meldung(302);
    QCOMPARE(f.fokus, mitFokus ? QStringList{"Lagerort"} : QStringList());
}

// The separators are refused wherever a name is written, also when a stored
// row is changed past the form's read-only edit.
void TestLagerregeln::geaenderterNameMitTrennzeichenAbgelehnt() {
    lagerortAnlegen(1, "A1");
    lager()->refresh();
    QVERIFY(lager()->edit());
    lager()->fieldByName("LAGERORT").setValue("A1 | 3");
    QVERIFY(!lager()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(302)});
    // Hyphen, slash, colon, comma and blank stay allowed; this shows that the rule does not refuse
    // punctuation as such.
    QVERIFY(ULagerortnameErlaubt("Regal-1/Boden:2,Fach 3"));
    // The refused post() leaves the row in edit, so the change is dropped before cleanup().
    lager()->cancel();
}

void TestLagerregeln::lagerorttypEinmalNachgetragen() {
    // A QVERIFY that fails in here leaves only the lambda, not the test; the checks after the
    // calls still run.
    const auto speichern = [](const QString& ort, const QString& typ) {
        QVERIFY(lager()->insert());
        lager()->fieldByName("LAGERORT").setValue(ort);
        lager()->fieldByName("LAGERORTTYP").setValue(typ);
        QVERIFY(lager()->post());
    };
    speichern("A1", "Regal");
    speichern("A2", "Regal");
    QCOMPARE(wert("SELECT COUNT(*) FROM LAGERORTTYP WHERE LAGERORTTYP = 'Regal'").toInt(), 1);
    // Case counts: "regal" is not taken for the stored "Regal" and gets an entry of its own.
    speichern("A3", "regal");
    QCOMPARE(wert("SELECT COUNT(*) FROM LAGERORTTYP WHERE LAGERORTTYP = 'regal'").toInt(), 1);
}

// LAGERORTTYP.LAGERORTTYP holds 20 characters, Lager.LAGERORTTYP 30.
void TestLagerregeln::lagerorttypNichtNachgetragen_data() {
    QTest::addColumn<QString>("typ");
    // 25 characters fit the 30 of the location but not the 20 of the look-up table, so only the
    // addition to the list may fail.
    QTest::newRow("wider than the look-up column") << QString(25, QLatin1Char('T'));
    // This one is short enough but is stopped by the constraint the test adds, so the failure
    // comes from the database itself.
    QTest::newRow("refused by the database") << QStringLiteral("Verboten");
}

void TestLagerregeln::lagerorttypNichtNachgetragen() {
    QFETCH(QString, typ);
    Db::Table* typen = DataModuleMain->ZTblErfLagerorttyp;
    typen->close();
    con().execute("ALTER TABLE LAGERORTTYP ADD CONSTRAINT TEST_VERBOTEN CHECK (LAGERORTTYP <> 'Verboten')");
    // Registered directly after the ALTER, so that a check failing later cannot skip it. The
    // constraint would otherwise disturb the following runs on the same database.
    m_fix.nachTest("ALTER TABLE LAGERORTTYP DROP CONSTRAINT TEST_VERBOTEN");
    typen->open();
    const auto speichern = [](const QString& ort, const QString& t) {
        QVERIFY(lager()->insert());
        lager()->fieldByName("LAGER").setValue(1);
        lager()->fieldByName("LAGERORT").setValue(ort);
        lager()->fieldByName("LAGERORTTYP").setValue(t);
        QVERIFY(lager()->post());
    };
    speichern("A1", typ);
    // The location is stored with its type; the look-up list stays as it was.
    QCOMPARE(wert("SELECT LAGERORTTYP FROM Lager WHERE LAGERORT = 'A1'").toString(), typ);
    QCOMPARE(wert("SELECT COUNT(*) FROM LAGERORTTYP").toInt(), 0);
    // The failed addition must not leave the look-up table in insert state, or its next use would
    // start on a half-finished record.
    QCOMPARE(typen->state(), Db::State::Browse);
    QCOMPARE(typen->recordCount(), 0);
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    // The next type is added as usual.
    speichern("A2", "Regal");
    QCOMPARE(wert("SELECT LAGERORTTYP FROM LAGERORTTYP").toString(), QString("Regal"));
    QCOMPARE(typen->state(), Db::State::Browse);
}

void TestLagerregeln::belegterLagerortNichtLoeschbar_data() {
    QTest::addColumn<bool>("artikellisteOffen");
    // The refusal must not depend on whether the article list happens to be open.
    QTest::newRow("Artikelliste offen") << true;
    QTest::newRow("Artikelliste geschlossen") << false;
}

void TestLagerregeln::belegterLagerortNichtLoeschbar() {
    QFETCH(bool, artikellisteOffen);
    lagerortAnlegen(1, "A1");
    // A1x begins with the occupied name and is itself empty. It has to stay deletable, so the
    // check must compare whole names.
    lagerortAnlegen(2, "A1x");
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER) VALUES ('P1')");
    // Stock 0 still holds the location.
    con().execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('P1', 1, 'A1', 0)");
    lager()->refresh();
    if (artikellisteOffen) QVERIFY(DataModuleMain->ZROQueryLagerortZugArtikel->open());
    QVERIFY(lager()->locate("LAGERORT", "A1"));
    QVERIFY(!lager()->deleteRecord());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{LagerortBelegt});
    QCOMPARE(wert("SELECT COUNT(*) FROM Lager WHERE LAGERORT = 'A1'").toInt(), 1);

    // Drops the refusal's dialog, so that the count of 0 below applies to the second deletion
    // alone.
    m_fix.dialoge->clear();
    QVERIFY(lager()->locate("LAGERORT", "A1x"));
    QVERIFY(lager()->deleteRecord());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    QCOMPARE(wert("SELECT COUNT(*) FROM Lager").toInt(), 1);
}

void TestLagerregeln::lagerFormularAnzeigen() {
    lagerortAnlegen(1, "A1");
    lagerortAnlegen(1, "A2");
    // A lower-case j also counts as locked.
    con().execute("UPDATE Lager SET GESPERRT = 'j' WHERE LAGERORT = 'A2'");
    FakeLagerSicht f;
    int summen = 0, bewegungen = 0;
    const auto v1 = QObject::connect(&TEreignisse::instanz(), &TEreignisse::lagerortGewechselt, [&] { ++summen; });
    const auto v2 = QObject::connect(&TEreignisse::instanz(), &TEreignisse::lagerortWarenbewegungenVeraltet,
                                     [&] { ++bewegungen; });
    lager()->refresh();
    QVERIFY(lager()->locate("LAGERORT", "A2"));
    // Only a lower bound, since refresh() and locate() can each report a change of location.
    QVERIFY(summen >= 1);
    // While the view says the movement page is not showing, changing the location must not mark
    // the movement list as outdated.
    QCOMPARE(bewegungen, 0);
    QCOMPARE(f.status, QString("Lagerort 2"));
    QCOMPARE(f.gesperrt, std::optional<bool>(true));
    DataModuleMain->ZROQueryLagerortZugArtikel->open();
    // Neither location has any articles in this test, so the difference between false here and
    // true for A1 at the end comes from the lock on A2.
    QCOMPARE(f.artikelknoepfe, std::optional<bool>(false));
    // With the movement page showing, the movement list follows the location.
    f.warenbewegungen = true;
    // Moves from A2 to A1, a single change of location that has to give exactly one movement
    // signal.
    QVERIFY(lager()->first());
    // The lambdas hold references to local counters while the sender is a shared instance, so they
    // are disconnected before a failing check below can leave the function.
    QObject::disconnect(v1);
    QObject::disconnect(v2);
    QCOMPARE(bewegungen, 1);
    QCOMPARE(f.gesperrt, std::optional<bool>(false));
    // The buttons are set when the article list is loaded, so it is refreshed to bring them in
    // line with A1.
    DataModuleMain->ZROQueryLagerortZugArtikel->refresh();
    QCOMPARE(f.artikelknoepfe, std::optional<bool>(true));
}

// A new location: the page and focus, the first warehouse number, editable
// keys until it is stored or the insert is cancelled.
void TestLagerregeln::neuerLagerortInDerSicht() {
    FakeLagerSicht f;
    QVERIFY(lager()->insert());
    QCOMPARE(f.seiteGezeigt, 1);
    QCOMPARE(f.vorbelegt, 1);
    // The order counts: the cursor ends in the warehouse number, after the location field was
    // focused first.
    QCOMPARE(f.fokus, (QStringList{"Lagerort", "Lagernummer"}));
    QVERIFY(!f.nurLesen);
    lager()->fieldByName("LAGERORT").setValue("A3");
    QVERIFY(lager()->post());
    // Saving locks the key fields again, and the two hints give the reason in the form.
    QVERIFY(f.nurLesen);
    QCOMPARE(f.hinweisOrt, QString::fromUtf8("Sie können einen gespeicherten Lagerort nicht mehr ändern"));
    QCOMPARE(f.hinweisNummer,
             QString::fromUtf8("Sie können die Lagernummer eines gespeicherten Lagerortes nicht mehr ändern"));
    // A second insert covers the other way out: cancel() has to lock the keys just as post() does.
    QVERIFY(lager()->insert());
    QVERIFY(!f.nurLesen);
    QVERIFY(lager()->cancel());
    QVERIFY(f.nurLesen);
}

// As this class too is declared in a .cpp file, its .moc has to be included here at the end.
TERVANI_TEST_MAIN(TestLagerregeln)
#include "tst_lagerregeln.moc"
