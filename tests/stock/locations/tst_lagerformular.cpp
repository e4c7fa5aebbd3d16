// The stock-location form over a started data module, on each kind of stock
// database: search and filters of the location list, the movement list of a
// location, the chart, the reports, deleting, and moving a location's stock
// (with a stand-in for the automatic transfer and the goods-issue list).
//
// One fixture: warehouses 1 to 3, seven locations (Halle-B locked, Tor-1 the
// only free one), four articles, movements in two years.
#include "BackendZeilen.h"
#include "TestMain.h"

#include "bookings/chart/GrafikSicht.h"
#include "events/Registrierung.h"
#include "locations/LagerBereich.h"
#include "locations/LagerFormular.h"
#include "locations/LagerortBestaende.h"
#include "reports/ReportsBereich.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityGrafik.h"

#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "report/OutputService.h"

#include <memory>

using TervaniTest::DataModuleWithDialogs;
using TervaniTest::meldung;

namespace {

// Read from the global DataModuleMain on each call, because init() starts the module again for
// every test and backend; a connection or query kept from an earlier test would belong to the
// previous start.
Db::Connection& con() { return *DataModuleMain->ZConMain; }
Db::Query* lager() { return DataModuleMain->ZQueryLager; }

QVariant wert(const QString& sql, const QVariantList& werte = {}) { return TervaniTest::ersterWert(con(), sql, werte); }

// Returns the stock of one article at one location, or -1 when no value comes back. The tests rely
// on telling 0 (the row is still there, but empty) from -1 (the row is gone), so a real stock must
// not be negative here.
double bestand(const QString& artikel, int l, const QString& ort) {
    const QVariant v = wert("SELECT LAGERORTBESTAND FROM Lagerorte WHERE ARTIKELNUMMER = :P1 AND LAGER = :P2 AND "
                            "LAGERORT = :P3",
                            {artikel, l, ort});
    return v.isNull() ? -1 : v.toDouble();
}

// Two fixed, neighbouring years: the year filter is set to Jahr2 and must drop the rows dated
// Jahr1.
const int Jahr1 = 2023, Jahr2 = 2024;

// The location chart as the form opens it: records the opening and picks a
// location with OK when one is set.
class FakeGrafik : public TGrafikSicht {
public:
    FakeGrafik() { TEreignisse::instanz().sichtAnmelden(this); }
    // Hands the choice back through the global GrafikLagerort and reports OK as 1. With okMit
    // empty it returns 0 and leaves GrafikLagerort untouched, so a pick from an earlier opening
    // stays in force; grafik() depends on that.
    int grafikZeigen(const TGrafikOeffnung& o) override {
        oeffnungen << o;
        if (!okMit.isEmpty()) GrafikLagerort = okMit;
        return okMit.isEmpty() ? 0 : 1;
    }
    QVector<TGrafikOeffnung> oeffnungen;
    // A location in the form of the bar labels, name first and warehouse second, as in "Tor-2 |
    // 3". Empty means the chart is cancelled.
    QString okMit;
};

// The automatic transfer as the booking side will give it: target first,
// then source, then the journal row; fails for one article after writing
// the target.
struct AutobuchungStandIn {
    // The calls in the order they came, including the one that fails, since the call is recorded
    // before anything is written.
    QVector<TAutobuchung> aufrufe;
    QString scheitertBei;

    // Runs on the connection it is given, so its writes belong to whatever transaction the caller
    // has open there. It neither commits nor rolls back; a failure is reported through the result
    // and undoing is left to the caller.
    TAutobuchungErgebnis operator()(Db::Connection& c, const TAutobuchung& b) {
        aufrufe << b;
        // The number of changed rows decides: 0 means the article has no row at the target yet, so
        // one is inserted with the moved quantity as its stock. Otherwise the quantity is added,
        // as with A2 at Halle-A, where 10 plus 8 gives 18.
        if (c.execute("UPDATE Lagerorte SET LAGERORTBESTAND = LAGERORTBESTAND + ? WHERE ARTIKELNUMMER = ? AND LAGER = "
                      "? AND LAGERORT = ?",
                      {b.menge, b.artikelnummer, b.eingangslager, b.eingangslagerort}) == 0)
            c.execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES (?, ?, ?, ?)",
                      {b.artikelnummer, b.eingangslager, b.eingangslagerort, b.menge});
        // Leaves after the target was raised but before the source is lowered. Without a rollback
        // by the caller A4 would stand at 3 + 4 = 7 in Halle-B and still at 4 in Regal2-Boden1,
        // which is what hauptlagerortTeilweise() looks for.
        if (b.artikelnummer == scheitertBei) return {false, QStringLiteral("Artikelnummer: ") + b.artikelnummer};
        c.execute("UPDATE Lagerorte SET LAGERORTBESTAND = LAGERORTBESTAND - ? WHERE ARTIKELNUMMER = ? AND LAGER = ? "
                  "AND LAGERORT = ?",
                  {b.menge, b.artikelnummer, b.ausgangslager, b.ausgangslagerort});
        // The first remark goes into BEMERKUNG. The fixture's own transfers leave that column
        // unset, so the tests can pick out the automatic rows by 'Autobuchung'.
        c.execute("INSERT INTO Umbuch (ARTIKELNUMMER, UMBUCHDATUM, UHRZEIT, MENGE, AUSGANGSLAGER, AUSGANGSLAGERORT, "
                  "EINGANGSLAGER, EINGANGSLAGERORT, SACHBEARBEITER, BEMERKUNG) VALUES (?, ?, '12:00:00', ?, ?, ?, ?, "
                  "?, ?, ?)",
                  {b.artikelnummer, QDateTime(b.datum, QTime(0, 0)), b.menge, b.ausgangslager, b.ausgangslagerort,
                   b.eingangslager, b.eingangslagerort, b.sachbearbeiter, b.bemerkungen[0]});
        return {true, {}};
    }
};

} // namespace

// Every test runs once per backend row and starts from a fresh fixture and a newly shown form
// built in init(). Most tests set the form's controls, call a click handler, then check the
// datasets, the panels and the recorded dialogs. Moving the cursor of the location list is itself
// an action, because the form and data module react to it.
class TestLagerFormular : public QObject {
    Q_OBJECT

    DataModuleWithDialogs m_start;
    // Owned here and destroyed in cleanup() before the data module is finished, since the form
    // works on the module's queries.
    std::unique_ptr<TLagerFormular> m_f;
    // Shared with the registered callback, so the tests read the same aufrufe and set the same
    // scheitertBei that the callback uses.
    std::shared_ptr<AutobuchungStandIn> m_autobuchung;

    // Answers are queued before the click that needs them, and the dialogs shown add up over a
    // test: loeschen() expects two after its second click.
    Dlg::ScriptedDialogs& dialoge() { return *m_start.dialoge; }

    // GESPERRT here locks the location itself, as opposed to the flag of the same name in
    // Lagerorte, which belongs to one article at one location.
    void ort(int l, const QString& o, const QString& gesperrt = "N") {
        con().execute("INSERT INTO Lager (LAGER, LAGERORT, GESPERRT) VALUES (?, ?, ?)", {l, o, gesperrt});
    }
    // The flag haupt marks this row as the article's main location, the target when stock is moved
    // there. An article without such a row has no target and stays where it is.
    void bestandAnlegen(const QString& a, int l, const QString& o, double menge, const QString& haupt = "N",
                        const QString& gesperrt = "N") {
        con().execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, HAUPTLAGERORT, GESPERRT) "
                      "VALUES (?, ?, ?, ?, ?, ?)",
                      {a, l, o, menge, haupt, gesperrt});
    }
    // The table name is put into the text because a placeholder can stand for a value but not for
    // a table. Eingang and Ausgang are both filled through the same column names. The day is
    // always the first of the month, so the month filter can be checked by the month alone.
    void bewegung(const char* tabelle, const QString& a, int jahr, int monat, double menge, int l, const QString& o) {
        con().execute(QStringLiteral("INSERT INTO %1 (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, LAGERORT, "
                                     "PREIS) VALUES (?, ?, '10:00:00', ?, ?, ?, 3)")
                          .arg(QLatin1String(tabelle)),
                      {a, QDateTime(QDate(jahr, monat, 1), QTime(0, 0)), menge, l, o});
    }
    // One row serves two locations: it counts as outgoing at the source and as incoming at the
    // target, so the same transfer turns up under different kinds depending on the current
    // location.
    void umbuchung(const QString& a, int jahr, double menge, int vonL, const QString& von, int nachL,
                   const QString& nach) {
        con().execute("INSERT INTO Umbuch (ARTIKELNUMMER, UMBUCHDATUM, UHRZEIT, MENGE, AUSGANGSLAGER, AUSGANGSLAGERORT, "
                      "EINGANGSLAGER, EINGANGSLAGERORT) VALUES (?, ?, '11:00:00', ?, ?, ?, ?, ?)",
                      {a, QDateTime(QDate(jahr, 6, 1), QTime(0, 0)), menge, vonL, von, nachL, nach});
    }

    // The expected counts and sums across the tests are worked out from these rows; a changed
    // quantity or an added row has to be followed through them. The prices of 5 and 8 are the same
    // for the four articles, so value sums are simply the quantity times the price.
    void fixture() {
        for (int i = 1; i <= 4; ++i)
            con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, EK_EURO, VK_EURO, "
                          "VERPACKUNGSEINHEIT) VALUES (?, ?, ?, ?, ?)",
                          {QStringLiteral("A%1").arg(i), QStringLiteral("Artikel %1").arg(i), 5.0, 8.0, 1.0});
        ort(1, "Regal1-Boden1");
        ort(1, "Regal2-Boden1");
        ort(1, "Regal3-Boden1");
        ort(2, "Halle-A");
        // Locked as a location: it is the single hit of the locked filter and the place where the
        // stock buttons are disabled.
        ort(2, "Halle-B", "J");
        ort(3, "Tor-1");
        ort(3, "Tor-2");
        // A1 lies at its main location, A2's is Halle-A, A3 has none, A4's is the locked Halle-B.
        bestandAnlegen("A1", 1, "Regal1-Boden1", 20, "J");
        bestandAnlegen("A2", 1, "Regal1-Boden1", 5);
        bestandAnlegen("A3", 1, "Regal1-Boden1", 7);
        bestandAnlegen("A2", 1, "Regal2-Boden1", 6);
        // The one article row with its own lock. The location is not locked, so its buttons work,
        // and the goods-issue test gets the extra question here.
        bestandAnlegen("A4", 1, "Regal2-Boden1", 4, "N", "J");
        bestandAnlegen("A3", 1, "Regal3-Boden1", 1);
        bestandAnlegen("A2", 2, "Halle-A", 10, "J");
        bestandAnlegen("A4", 2, "Halle-B", 3, "J");
        bestandAnlegen("A1", 3, "Tor-2", 2);
        // Receipts at Regal1-Boden1: 8 in March of Jahr1, 12 in March and 5 in May of Jahr2. That
        // gives 3 rows and a sum of 25 without a filter, 2 rows for Jahr2 and 1 for March of
        // Jahr2.
        bewegung("Eingang", "A1", Jahr1, 3, 8, 1, "Regal1-Boden1");
        bewegung("Eingang", "A1", Jahr2, 3, 12, 1, "Regal1-Boden1");
        bewegung("Eingang", "A2", Jahr2, 5, 5, 1, "Regal1-Boden1");
        bewegung("Ausgang", "A1", Jahr2, 4, 1, 1, "Regal1-Boden1");
        // A receipt at a location with no row in Lagerorte: Tor-1 still counts as free, but its
        // movement list is not empty.
        bewegung("Eingang", "A1", Jahr1, 9, 4, 3, "Tor-1");
        umbuchung("A2", Jahr2, 2, 1, "Regal1-Boden1", 2, "Halle-A");
        umbuchung("A2", Jahr1, 1, 2, "Halle-A", 1, "Regal1-Boden1");
        // The rows went in as direct statements on the connection, past this dataset, so it has to
        // read them again before a test can locate one.
        lager()->refresh();
    }

    // Moves the cursor as well as answering whether the location exists. The move is often the
    // point of the call: it makes the sums, the article list and the movement list follow.
    bool stehtAuf(int l, const QString& o) {
        return lager()->locate({QStringLiteral("LAGER"), QStringLiteral("LAGERORT")}, {l, o});
    }
    // A closed dataset gives -1, so it cannot be mistaken for an open one without rows.
    int zeilen(Db::Dataset* ds) { return ds->active() ? ds->recordCount() : -1; }
    // Collects the names in the order of the list, so comparisons also check the sorting. It walks
    // the shared dataset and leaves it on the first row; a position set earlier with stehtAuf() is
    // lost.
    QStringList orte() {
        QStringList o;
        Db::Query* q = lager();
        for (q->first(); !q->eof(); q->next()) o << q->value("LAGERORT").toString();
        q->first();
        return o;
    }
    // The mode comes first because changing it refills the field list, which would undo a field
    // chosen before. Modes 1 to 4 are exact match, substring, free locations and locked locations;
    // mode 0 searches without filtering. An empty feld leaves the selection alone, for the modes
    // that need none.
    void filtern(int modus, const QString& feld, const QString& begriff) {
        m_f->RadioGrpLagerorteSuchmodus->setItemIndex(modus);
        if (!feld.isEmpty()) m_f->CmbBoxLagerorteSuchen->setCurrentText(feld);
        m_f->EditLagerorteSuchbegriff->setText(begriff);
        m_f->SpeedBtnLagerorteSuchenClick();
    }

private slots:
    // Global data: the rows added here multiply every test, and init() fetches the current one
    // with QFETCH_GLOBAL.
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void initTestCase() { m_start.wiederverwenden = true; }

    void init() {
        QFETCH_GLOBAL(TervaniTest::Backend, backend);
        TERVANI_SERVER_FOR(backend, server);
        m_start.start(backend, server);
        // A failed check inside start() returns from start() alone, so init() has to ask for it
        // before it touches a data module that may not be there.
        if (QTest::currentTestFailed()) return;
        // Set again for every test, because hauptlagerort() switches this global to "N" in one of
        // its rows.
        LagerortFreigeben = QStringLiteral("J");
        DruckdialogZeigen = false;
        // The rows must exist before the form is created and shown, so that it opens on the filled
        // list.
        fixture();
        m_autobuchung = std::make_shared<AutobuchungStandIn>();
        // The lambda keeps its own shared pointer and passes the call on. Registering the struct
        // by value would record the calls in a copy that the tests never see.
        UWarenumbuchungAutobuchungAnmelden(
            [a = m_autobuchung](Db::Connection& c, const TAutobuchung& b) { return (*a)(c, b); });
        m_f = std::make_unique<TLagerFormular>();
        m_f->FormShow();
    }
    // The form goes first, then the two registrations are replaced by empty ones so that nothing
    // of this test is called in the next, and the data module is finished last.
    void cleanup() {
        m_f.reset();
        UWarenumbuchungAutobuchungAnmelden({});
        ULagerortWarenausgangListeAnmelden({});
        m_start.finish();
    }

    // --- search and filters ---

    void filterModi_data() {
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("begriff");
        QTest::addColumn<QStringList>("erwartet");
        QTest::newRow("exakt LAGER 3") << 1 << "LAGER"
                                       << "3" << QStringList{"Tor-1", "Tor-2"};
        // The term is in lower case and the names begin with "Regal", so the substring search must
        // ignore case to give the three hits.
        QTest::newRow("Teilstring reg") << 2 << "LAGERORT"
                                        << "reg"
                                        << QStringList{"Regal1-Boden1", "Regal2-Boden1", "Regal3-Boden1"};
        QTest::newRow("frei") << 3 << ""
                              << "" << QStringList{"Tor-1"};
        QTest::newRow("gesperrt") << 4 << ""
                                  << "" << QStringList{"Halle-B"};
    }
    void filterModi() {
        QFETCH(int, modus);
        QFETCH(QString, feld);
        QFETCH(QString, begriff);
        QFETCH(QStringList, erwartet);
        filtern(modus, feld, begriff);
        // Looked at before orte() runs, because that moves the cursor, and a change of location
        // can write the sums into the same panel.
        if (modus == 3)
            QCOMPARE(m_f->PanMessages->text(), QStringLiteral("Nur freie Lagerorte zeigen - klicken Sie auf den \"Filter "
                                                              "aus\"-Knopf, um den Filter auszuschalten"));
        QCOMPARE(orte(), erwartet);
        QCOMPARE(m_f->PanFilter->text(), QStringLiteral("Filter aktiv"));
        QVERIFY(dialoge().shown().isEmpty());
    }

    // A filter that finds nothing or cannot convert its term shows all locations again.
    void filterOhneErgebnis_data() {
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("begriff");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("art");
        // LAGER is numeric, so "x" fails at the conversion and is an error, while the two other
        // rows search properly, find nothing and give an information.
        QTest::newRow("x auf LAGER")
            << 1 << "LAGER"
            << "x"
            << "Der Wert \"x\" konnte nicht entsprechend dem zu durchsuchenden Feld (z. B. Datum, numerisch) konvertiert "
               "werden. Bitte überprüfen und ändern Sie Ihren Suchbegriff.."
            << int(Dlg::Kind::Error);
        // An empty term is searched as a value like any other; it does not mean "show everything".
        QTest::newRow("leer") << 1 << "LAGERORT"
                              << ""
                              << "Der Wert \"\" wurde in dem Feld LAGERORT nicht gefunden" << int(Dlg::Kind::Information);
        QTest::newRow("Teilstring ohne Treffer") << 2 << "LAGERORTTYP"
                                                 << "zz"
                                                 << "Der Wert \"zz\" wurde in dem Feld LAGERORTTYP nicht gefunden"
                                                 << int(Dlg::Kind::Information);
    }
    void filterOhneErgebnis() {
        QFETCH(int, modus);
        QFETCH(QString, feld);
        QFETCH(QString, begriff);
        QFETCH(QString, text);
        QFETCH(int, art);
        filtern(modus, feld, begriff);
        QCOMPARE(dialoge().texts(), QStringList{text});
        QCOMPARE(int(dialoge().shown()[0].kind), art);
        // After the message the list is back in its starting state: seven rows, no filter text and
        // the unfiltered statement.
        QCOMPARE(zeilen(lager()), 7);
        QVERIFY(m_f->PanFilter->text().isEmpty());
        QCOMPARE(lager()->sql(), QStringLiteral("SELECT * FROM Lager ORDER BY Lager, Lagerort"));
    }

    // Every location used: the free filter switches itself off.
    void freiOhneErgebnis() {
        // One article row is enough to make Tor-1 used, and it was the last free location.
        bestandAnlegen("A1", 3, "Tor-1", 1);
        filtern(3, "", "");
        QCOMPARE(dialoge().texts(),
                 QStringList{"Der Filter liefert kein Ergebnis - der Filter wird sofort wieder ausgeschaltet"});
        QCOMPARE(zeilen(lager()), 7);
    }

    // A field that is not one of the list's visible fields runs no statement.
    void fremdesFeld() {
        m_f->RadioGrpLagerorteSuchmodus->setItemIndex(1);
        // Added after the mode was set, because the refill of the field list would drop the entry
        // again.
        m_f->CmbBoxLagerorteSuchen->addItem(QStringLiteral("DATUM"));
        m_f->CmbBoxLagerorteSuchen->setCurrentText(QStringLiteral("DATUM"));
        // A valid date, so a failed conversion cannot be the reason why nothing runs.
        m_f->EditLagerorteSuchbegriff->setText(QStringLiteral("01.01.2024"));
        m_f->SpeedBtnLagerorteSuchenClick();
        QCOMPARE(lager()->sql(), QStringLiteral("SELECT * FROM Lager ORDER BY Lager, Lagerort"));
        QVERIFY(m_f->PanFilter->text().isEmpty());
        QVERIFY(dialoge().shown().isEmpty());
        // The field list holds the visible fields only, "< Alle Datenfelder >" in mode 0 alone.
        m_f->RadioGrpLagerorteSuchmodus->setItemIndex(2);
        QCOMPARE(m_f->CmbBoxLagerorteSuchen->itemText(0), QStringLiteral("LAGER"));
        QCOMPARE(m_f->CmbBoxLagerorteSuchen->count(), 11);
        m_f->RadioGrpLagerorteSuchmodus->setItemIndex(0);
        QCOMPARE(m_f->CmbBoxLagerorteSuchen->itemText(0), QStringLiteral("< Alle Datenfelder >"));
    }

    // "Filter aus" stays on the location; a click on the empty filter panel does nothing.
    void filterAusBehaeltLagerort() {
        filtern(1, "LAGER", "3");
        // The second of the two hits on purpose: if switching the filter off fell back to the
        // first row, Regal1-Boden1 would show up instead.
        QVERIFY(stehtAuf(3, "Tor-2"));
        m_f->PanFilterClick();
        QCOMPARE(zeilen(lager()), 7);
        QCOMPARE(lager()->value("LAGERORT").toString(), QStringLiteral("Tor-2"));
        QVERIFY(m_f->PanFilter->text().isEmpty());
        m_f->PanFilterClick();
        QCOMPARE(lager()->value("LAGERORT").toString(), QStringLiteral("Tor-2"));
    }

    // Under the free filter the list joins Lagerorte; an edit still posts to Lager.
    void freierLagerortBearbeitet() {
        filtern(3, "", "");
        QCOMPARE(orte(), QStringList{"Tor-1"});
        QCOMPARE(lager()->value("LAGER").toInt(), 3);
        QVERIFY(lager()->edit());
        lager()->fieldByName("LAGERORTBESCHREIBUNG").setValue(QStringLiteral("Tor am Hof"));
        QVERIFY(lager()->post());
        // Read from the table and not from the dataset, which would show the new text even if it
        // had not reached Lager. The count of 7 afterwards rules out that the post inserted a row.
        QCOMPARE(wert("SELECT LAGERORTBESCHREIBUNG FROM Lager WHERE LAGER = 3 AND LAGERORT = 'Tor-1'").toString(),
                 QStringLiteral("Tor am Hof"));
        QCOMPARE(wert("SELECT Count(*) FROM Lager").toInt(), 7);
    }

    // "Suchen" continues after a hit and starts again after the last one.
    void suchenWeiter() {
        m_f->RadioGrpLagerorteSuchmodus->setItemIndex(0);
        m_f->EditLagerorteSuchbegriff->setText(QStringLiteral("tor"));
        m_f->SpeedBtnLagerorteSuchenClick();
        QCOMPARE(lager()->value("LAGERORT").toString(), QStringLiteral("Tor-1"));
        // The caption shows whether the next click goes on from the hit or begins anew. Two hits
        // for "tor" lead to "Weiter", the third click finds no more, gives message 575 and sets it
        // back to "Suchen", and the fourth starts at Tor-1 again.
        QCOMPARE(m_f->SpeedBtnLagerorteSuchen->text(), QStringLiteral("Weiter"));
        m_f->SpeedBtnLagerorteSuchenClick();
        QCOMPARE(lager()->value("LAGERORT").toString(), QStringLiteral("Tor-2"));
        m_f->SpeedBtnLagerorteSuchenClick();
        QCOMPARE(dialoge().texts(), QStringList{meldung(575)});
        QCOMPARE(m_f->SpeedBtnLagerorteSuchen->text(), QStringLiteral("Suchen"));
        m_f->SpeedBtnLagerorteSuchenClick();
        QCOMPARE(lager()->value("LAGERORT").toString(), QStringLiteral("Tor-1"));
    }

    // --- sums and the article list ---

    void summen() {
        // Steps away first: Regal1-Boden1 is the first row of the list, so locating it from there
        // might not be a change of location and would not prove that the sums are computed anew.
        QVERIFY(stehtAuf(3, "Tor-2"));
        QVERIFY(stehtAuf(1, "Regal1-Boden1"));
        // 20 + 5 + 7 = 32 pieces, at 5.00 each 160.00 and at 8.00 each 256.00.
        QCOMPARE(m_f->PanMessages->text(),
                 QStringLiteral("Summen: Lagerortbestände: 32 /  EK/Euro: 160,00 € /  VK/Euro: 256,00 €"));
        QCOMPARE(m_f->PanStatus->text(), QStringLiteral("Lagerort 1"));
        QVERIFY(stehtAuf(3, "Tor-1"));
        QCOMPARE(m_f->PanMessages->text(),
                 QStringLiteral("Summen: Lagerortbestände: 0 /  EK/Euro: 0,00 € /  VK/Euro: 0,00 €"));
        // The locked location disables the two stock buttons.
        QVERIFY(stehtAuf(2, "Halle-B"));
        QVERIFY(!m_f->SpeedBtnZugArtikelHauptLagerort->isEnabled());
        QVERIFY(!m_f->SpeedBtnZugArtikelWarenausgang->isEnabled());
        // Back on an unlocked location the button must be usable again, so the state follows the
        // location in both directions.
        QVERIFY(stehtAuf(2, "Halle-A"));
        QVERIFY(m_f->SpeedBtnZugArtikelHauptLagerort->isEnabled());
    }

    // --- movements ---

    void warenbewegungen_data() {
        QTest::addColumn<int>("l");
        QTest::addColumn<QString>("o");
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("zeitfilter");
        QTest::addColumn<int>("monat");
        QTest::addColumn<int>("anzahl");
        // The columns art and monat are indexes of the form's controls: art 0 to 3 are receipts,
        // issues, incoming and outgoing transfers, and monat 0 means the whole year while 3 is
        // March.
        QTest::newRow("Eingänge") << 1 << "Regal1-Boden1" << 0 << false << 0 << 3;
        QTest::newRow("Eingänge Jahr2") << 1 << "Regal1-Boden1" << 0 << true << 0 << 2;
        QTest::newRow("Eingänge Jahr2 März") << 1 << "Regal1-Boden1" << 0 << true << 3 << 1;
        QTest::newRow("Ausgänge") << 1 << "Regal1-Boden1" << 1 << false << 0 << 1;
        QTest::newRow("Umbuch. Eingang") << 1 << "Regal1-Boden1" << 2 << false << 0 << 1;
        QTest::newRow("Umbuch. Ausgang") << 1 << "Regal1-Boden1" << 3 << false << 0 << 1;
        QTest::newRow("ohne Artikel") << 3 << "Tor-1" << 0 << false << 0 << 1;
    }
    void warenbewegungen() {
        QFETCH(int, l);
        QFETCH(QString, o);
        QFETCH(int, art);
        QFETCH(bool, zeitfilter);
        QFETCH(int, monat);
        QFETCH(int, anzahl);
        m_f->PageCtrlLagerorteVar->setCurrentWidget(m_f->TabSheetLagerorteWarenbewegungen);
        // Year and month are chosen even when the filter stays off. The first row then still
        // expects all 3 receipts, which shows that the choice has no effect until the filter
        // button is clicked.
        m_f->CmbBoxLagerortWarenbewJahr->setCurrentText(QString::number(Jahr2));
        m_f->CmbBoxLagerortWarenbewMonat->setCurrentIndex(monat);
        if (zeitfilter) m_f->SpeedBtnLagerortWarbewFilter->click();
        m_f->RadioGrpLagerortWelcheWarenbewegungen->setItemIndex(art);
        // The data module rebuilds the list when the location changes.
        QVERIFY(stehtAuf(l, o));
        Db::ReadOnlyQuery* q = DataModuleMain->ZROQueryLagerorteVar;
        QCOMPARE(zeilen(q), anzahl);
        QVERIFY(m_f->PanMessages->text().startsWith(QStringLiteral("Summen: ")));
        // The columns that repeat this location are hidden.
        if (art == 2) {
            QVERIFY(!q->fieldByName("EINGANGSLAGERORT").visible());
            QVERIFY(q->fieldByName("AUSGANGSLAGERORT").visible());
            // The incoming transfer to Regal1-Boden1 is the one of Jahr1 from Halle-A, so the
            // visible source column names the other end.
            QCOMPARE(q->value("AUSGANGSLAGERORT").toString(), QStringLiteral("Halle-A"));
        }
        if (art == 3) QVERIFY(!q->fieldByName("AUSGANGSLAGERORT").visible());
        QVERIFY(dialoge().shown().isEmpty());
    }

    // Moving from location to location re-runs the list with the new location;
    // the grid shows its fields and rows, and another kind takes its own columns.
    void bewegungenFolgenDemLagerort() {
        m_f->PageCtrlLagerorteVar->setCurrentWidget(m_f->TabSheetLagerorteWarenbewegungen);
        Db::ReadOnlyQuery* q = DataModuleMain->ZROQueryLagerorteVar;
        Widgets::TDBGrid* grid = m_f->DBGridLagerortWarenbewegungen;
        // A failing check returns from this lambda only. The failure is recorded, but the steps
        // after the call still run.
        const auto folgt = [&](int l, const QString& o, int anzahl, const QString& summen) {
            QVERIFY(stehtAuf(l, o));
            QCOMPARE(zeilen(q), anzahl);
            QCOMPARE(grid->model()->rowCount(), anzahl);
            // The grid must be bound to the field the query has now, not to one from before the
            // list was run again.
            QCOMPARE(grid->columnField(0), q->findField("ARTIKELNUMMER"));
            QVERIFY2(m_f->PanMessages->text().startsWith(summen), qPrintable(m_f->PanMessages->text()));
        };
        folgt(1, "Regal1-Boden1", 3, QStringLiteral("Summen: Eingänge: 25"));
        folgt(3, "Tor-1", 1, QStringLiteral("Summen: Eingänge: 4"));
        folgt(2, "Halle-A", 0, QStringLiteral("Summen: Eingänge: 0"));
        // Returns to the first location, so a list that merely kept its previous rows, here none
        // from Halle-A, would be noticed.
        folgt(1, "Regal1-Boden1", 3, QStringLiteral("Summen: Eingänge: 25"));
        m_f->RadioGrpLagerortWelcheWarenbewegungen->setItemIndex(2);
        QCOMPARE(zeilen(q), 1);
        // -1 stands for a column that is not shown: the target would repeat the current location
        // in every row.
        QCOMPARE(grid->columnOfField("EINGANGSLAGERORT"), -1);
        folgt(2, "Halle-A", 1, QStringLiteral("Summen: Umbuch.(Eingang): 2"));
        QCOMPARE(grid->cellInfo(0, grid->columnOfField("AUSGANGSLAGERORT")).text, QStringLiteral("Regal1-Boden1"));
        QVERIFY(dialoge().shown().isEmpty());
    }

    // Only the marked article; receipts sorted by "Lager,Lagerort" fall back to date and time.
    void markierterArtikelUndSortierung() {
        QVERIFY(stehtAuf(1, "Regal1-Boden1"));
        m_f->PageCtrlLagerorteVar->setCurrentWidget(m_f->TabSheetLagerorteWarenbewegungen);
        // The marked article is the current row of the article list. Of the three receipts at this
        // location one belongs to A2.
        QVERIFY(DataModuleMain->ZROQueryLagerortZugArtikel->locate("ARTIKELNUMMER", "A2"));
        m_f->ChkBoxNurMarkiertenArtikelZeigen->setChecked(true);
        QCOMPARE(zeilen(DataModuleMain->ZROQueryLagerorteVar), 1);
        m_f->CmbBoxLagerortWarenbewSortierung->setCurrentIndex(13);
        QCOMPARE(dialoge().texts(), QStringList{meldung(317)});
        // The refused sorting does not stay selected; the box goes back to entry 1 and the list,
        // still limited to A2, keeps its one row.
        QCOMPARE(m_f->CmbBoxLagerortWarenbewSortierung->currentIndex(), 1);
        QCOMPARE(zeilen(DataModuleMain->ZROQueryLagerorteVar), 1);
    }

    // --- chart, reports, delete ---

    void grafik() {
        TLagerortChartModell modell;
        UGrafikModellAnmelden(&modell);
        FakeGrafik grafik;
        GrafikLagerort.clear();
        // Only Halle-A gets a maximum, so the second series has a single bar beside the seven of
        // the first.
        con().execute("UPDATE Lager SET BESTAND_MAX = 50 WHERE LAGERORT = 'Halle-A'");
        grafik.okMit = QStringLiteral("Tor-2 | 3");
        QVERIFY(stehtAuf(1, "Regal1-Boden1"));
        m_f->SpeedBtnGrafikClick();
        QCOMPARE(grafik.oeffnungen.size(), 1);
        QCOMPARE(grafik.oeffnungen[0].caption, QString::fromUtf8("Lagerübersicht"));
        QCOMPARE(modell.serie(1).anzahl(), 7);
        QCOMPARE(modell.serie(2).anzahl(), 1);
        QCOMPARE(modell.serie(1).balken(0).beschriftung, QStringLiteral("Regal1-Boden1 | 1"));
        QCOMPARE(modell.serie(1).balken(0).wert, 32.0);
        QCOMPARE(modell.titel,
                 QStringLiteral("Alle 7 Lagerorte (Blau=Gesamtlagerortbestand / Rot=max. Lagerortbestand)"));
        // The form takes the picked "Tor-2 | 3" apart and moves the list there, away from
        // Regal1-Boden1 where the chart was opened.
        QCOMPARE(lager()->value("LAGERORT").toString(), QStringLiteral("Tor-2"));
        // Cancelled under the free filter: the earlier pick again, only free locations charted.
        filtern(3, "", "");
        grafik.okMit.clear();
        m_f->SpeedBtnGrafikClick();
        QCOMPARE(modell.serie(1).anzahl(), 1);
        QCOMPARE(modell.titel,
                 QStringLiteral("Alle 1 freien Lagerorte (Blau=Gesamtlagerortbestand / Rot=max. Lagerortbestand)"));
        m_f->SpeedBtnLagerorteAllesZeigenClick();
        // Placed elsewhere before the cancelled opening, so that ending on Tor-2 can only come
        // from the pick still held in GrafikLagerort.
        QVERIFY(stehtAuf(1, "Regal1-Boden1"));
        m_f->SpeedBtnGrafikClick();
        QCOMPARE(lager()->value("LAGERORT").toString(), QStringLiteral("Tor-2"));
        UGrafikModellAnmelden(nullptr);
        QVERIFY(!DataModuleMain->ZQueryVar2->active());
    }

    void berichte() {
        QVector<TLagerortDruck> gedruckt;
        // Takes the finished print job in place of the real output, so title, project, statements
        // and parameters can be compared directly.
        m_f->Berichtsausgabe = [&](const TLagerortDruck& d) { gedruckt << d; };
        filtern(1, "LAGER", "3");
        m_f->CmbBoxLagerorteReport->setCurrentIndex(1);
        m_f->SpeedBtnLagerorteDruckenClick();
        QCOMPARE(gedruckt.size(), 1);
        QCOMPARE(gedruckt[0].titel, QStringLiteral("Lagerorte"));
        QCOMPARE(gedruckt[0].projekt, QStringLiteral("Lager.lst"));
        // This report takes over the active filter, with the value bound as a parameter and not
        // written into the statement.
        QCOMPARE(gedruckt[0].sql, QStringList{"SELECT * from Lager WHERE LAGER = :P1"});
        QCOMPARE(gedruckt[0].parameter.size(), 1);
        QCOMPARE(gedruckt[0].parameter[0].second.toInt(), 3);
        m_f->CmbBoxLagerorteReport->setCurrentIndex(2);
        m_f->SpeedBtnLagerorteDruckenClick();
        QCOMPARE(gedruckt[1].projekt, QStringLiteral("LagArt.lst"));
        // Report 2 runs without the condition although the filter on warehouse 3 is still active;
        // report 5 below brings a condition of its own.
        QVERIFY(!gedruckt[1].sql.join(" ").contains("WHERE"));
        m_f->CmbBoxLagerorteReport->setCurrentIndex(5);
        m_f->SpeedBtnLagerorteDruckenClick();
        QCOMPARE(gedruckt[2].sql,
                 QStringList{"SELECT * FROM Lager WHERE (Gesperrt = 'J') ORDER BY Lagerorttyp, Lager, Lagerort"});
        // The movement report needs its page.
        m_f->CmbBoxLagerorteReport->setCurrentIndex(6);
        m_f->SpeedBtnLagerorteDruckenClick();
        QCOMPARE(dialoge().texts(), QStringList{meldung(315)});
        // Still three jobs: the refused movement report handed nothing to the output.
        QCOMPARE(gedruckt.size(), 3);
        m_f->PageCtrlLagerorteVar->setCurrentWidget(m_f->TabSheetLagerorteWarenbewegungen);
        m_f->RadioGrpLagerortWelcheWarenbewegungen->setItemIndex(3);
        m_f->SpeedBtnLagerorteDruckenClick();
        QCOMPARE(gedruckt[3].titel, QStringLiteral("Lagerort/WU"));
        QCOMPARE(gedruckt[3].projekt, QStringLiteral("LagerWUA.lst"));
        // The report prints exactly what the movement page shows, as it uses the statement of that
        // list.
        QCOMPARE(gedruckt[3].sql, QStringList{DataModuleMain->ZROQueryLagerorteVar->sql()});
    }

    // The current location with its articles as the master/detail report.
    void lagerortMitArtikeln() {
        // Set up before the print starts; it collects the previews whose page texts are searched
        // below.
        Report::FileOutput ausgabe(m_start.dm->path() + QStringLiteral("/out"));
        ReportSteuerungLiLab = new TReportSteuerungLiLab(UReportDatenzugang());
        QVERIFY(stehtAuf(1, "Regal1-Boden1"));
        m_f->CmbBoxLagerorteReport->setCurrentIndex(0);
        m_f->SpeedBtnLagerorteDruckenClick();
        // The flag is read straight after printing but checked further down, once
        // ReportSteuerungLiLab has been deleted and cleared, because a failing check leaves the
        // function at once.
        const bool aktivDanach = MasterDetailDruckAktiv;
        delete ReportSteuerungLiLab;
        ReportSteuerungLiLab = nullptr;
        QVERIFY2(dialoge().shown().isEmpty(), qPrintable(dialoge().texts().join('\n')));
        QCOMPARE(ausgabe.previews.size(), 1);
        const QString text = ausgabe.previews[0].pageTexts.join('\n');
        for (const char* a : {"A1", "A2", "A3"}) QVERIFY2(text.contains(QLatin1String(a)), qPrintable(text));
        QVERIFY(!aktivDanach);
        QVERIFY(!DataModuleMain->ZROQueryDrucken->active());
    }

    void loeschen() {
        QVERIFY(stehtAuf(3, "Tor-1"));
        // The same question is answered twice. After No the location must still be in the list;
        // after Yes it must be gone from the table itself, leaving 6 of 7.
        dialoge().answer(Dlg::No);
        m_f->DBNavLagerorte->btnClick(Widgets::TDBNavigator::Delete);
        QCOMPARE(dialoge().texts(), QStringList{meldung(318)});
        QCOMPARE(zeilen(lager()), 7);
        dialoge().answer(Dlg::Yes);
        m_f->DBNavLagerorte->btnClick(Widgets::TDBNavigator::Delete);
        QCOMPARE(dialoge().shown().size(), 2);
        QCOMPARE(wert("SELECT Count(*) FROM Lager").toInt(), 6);
    }

    // --- moving the location's stock ---

    // Main location here, none, elsewhere: only the last one moves, with the
    // stock read under lock (changed after the list was read).
    void hauptlagerort_data() {
        QTest::addColumn<QString>("freigeben");
        QTest::addColumn<double>("a2Danach"); // -1: row gone
        QTest::newRow("J") << "J" << -1.0;
        QTest::newRow("N") << "N" << 0.0;
    }
    void hauptlagerort() {
        QFETCH(QString, freigeben);
        QFETCH(double, a2Danach);
        LagerortFreigeben = freigeben;
        QVERIFY(stehtAuf(1, "Regal1-Boden1"));
        // Changes the stock from 5 to 8 behind the form's back: the article list was read when the
        // cursor moved here and still shows 5. A booking of 8 proves that the quantity is read
        // again.
        con().execute("UPDATE Lagerorte SET LAGERORTBESTAND = 8 WHERE ARTIKELNUMMER = 'A2' AND LAGERORT = "
                      "'Regal1-Boden1'");
        dialoge().answer(Dlg::Yes);
        m_f->SpeedBtnZugArtikelHauptLagerortClick();
        QCOMPARE(dialoge().texts(), QStringList{meldung(313)});
        QCOMPARE(m_autobuchung->aufrufe.size(), 1);
        const TAutobuchung& b = m_autobuchung->aufrufe[0];
        QCOMPARE(b.artikelnummer, QStringLiteral("A2"));
        QCOMPARE(b.menge, 8.0);
        QCOMPARE(b.eingangslager, 2);
        QCOMPARE(b.eingangslagerort, QStringLiteral("Halle-A"));
        QCOMPARE(b.sachbearbeiter, QStringLiteral("Unbekannt"));
        QCOMPARE(b.bemerkungen[0], QStringLiteral("Autobuchung"));
        QCOMPARE(b.datum, QDate::currentDate());
        // The booking is told to keep the source row, so clearing out empty rows is left to the
        // form, which does it according to LagerortFreigeben.
        QVERIFY(b.ausgangslagerortBehalten);
        QCOMPARE(bestand("A2", 2, "Halle-A"), 18.0);
        QCOMPARE(bestand("A2", 1, "Regal1-Boden1"), a2Danach);
        QCOMPARE(bestand("A1", 1, "Regal1-Boden1"), 20.0);
        QCOMPARE(bestand("A3", 1, "Regal1-Boden1"), 7.0);
        QCOMPARE(wert("SELECT SACHBEARBEITER FROM Umbuch WHERE BEMERKUNG = 'Autobuchung'").toString(),
                 QStringLiteral("Unbekannt"));
        // The list was read again after the move: without A2's row A1 and A3 are left, otherwise
        // three rows.
        QCOMPARE(zeilen(DataModuleMain->ZROQueryLagerortZugArtikel), a2Danach < 0 ? 2 : 3);
        // Controls that were switched off for the run must be on again, or the grid would stay
        // frozen.
        QVERIFY(!DataModuleMain->ZROQueryLagerortZugArtikel->controlsDisabled());
    }

    // No transfers, but the empty rows of the location go all the same.
    void hauptlagerortNein() {
        QVERIFY(stehtAuf(1, "Regal1-Boden1"));
        // LagerortFreigeben is "J" from init(), so this emptied row is due for removal even though
        // the transfers are declined. A1 and A2 remain.
        con().execute("UPDATE Lagerorte SET LAGERORTBESTAND = 0 WHERE ARTIKELNUMMER = 'A3' AND LAGERORT = "
                      "'Regal1-Boden1'");
        dialoge().answer(Dlg::No);
        m_f->SpeedBtnZugArtikelHauptLagerortClick();
        QVERIFY(m_autobuchung->aufrufe.isEmpty());
        QCOMPARE(bestand("A3", 1, "Regal1-Boden1"), -1.0);
        QCOMPARE(zeilen(DataModuleMain->ZROQueryLagerortZugArtikel), 2);
    }

    // A failing article is rolled back alone; its text shows once, after the commit.
    void hauptlagerortTeilweise() {
        m_autobuchung->scheitertBei = QStringLiteral("A4");
        con().execute("UPDATE Lagerorte SET LAGERORTBESTAND = 5 WHERE ARTIKELNUMMER = 'A2' AND LAGERORT = 'Halle-A'");
        // Gives the location three articles whose main locations are elsewhere: A1 with 1, A2 with
        // 6 and A4 with 4. The failing A4 must not stop or undo the other two.
        bestandAnlegen("A1", 1, "Regal2-Boden1", 1);
        QVERIFY(stehtAuf(1, "Regal2-Boden1"));
        dialoge().answer(Dlg::Yes);
        m_f->SpeedBtnZugArtikelHauptLagerortClick();
        QCOMPARE(m_autobuchung->aufrufe.size(), 3);
        QCOMPARE(dialoge().texts(), (QStringList{meldung(313), "Artikelnummer: A4"}));
        QCOMPARE(int(dialoge().shown()[1].kind), int(Dlg::Kind::Error));
        // A1 and A2 moved, A4 untouched at both ends.
        QCOMPARE(bestand("A1", 1, "Regal1-Boden1"), 21.0);
        // 5 set above plus the 6 moved. A4 had already been added at Halle-B when it failed, so
        // its 3 there shows that the rollback took place.
        QCOMPARE(bestand("A2", 2, "Halle-A"), 11.0);
        QCOMPARE(bestand("A4", 2, "Halle-B"), 3.0);
        QCOMPARE(bestand("A4", 1, "Regal2-Boden1"), 4.0);
        QCOMPARE(wert("SELECT Count(*) FROM Umbuch WHERE BEMERKUNG = 'Autobuchung'").toInt(), 2);
    }

    void leererLagerort() {
        QVERIFY(stehtAuf(3, "Tor-1"));
        m_f->SpeedBtnZugArtikelHauptLagerortClick();
        m_f->SpeedBtnZugArtikelWarenausgangClick();
        m_f->SpeedBtnArtikelZeigenClick();
        // One message for each of the three buttons, and no question before it, as no answer was
        // queued.
        QCOMPARE(dialoge().texts(), QStringList(3, "An diesem Lagerort lagern zur Zeit keine Artikel"));
    }

    // Locked article rows ask 314; the list side fills and shows its list.
    void warenausgang() {
        QStringList ablauf;
        bool gelingt = false;
        // The list side consists of two callbacks: the first fills the list and reports success,
        // the second shows it. Both write to ablauf, which gives the order of the calls.
        ULagerortWarenausgangListeAnmelden({[&] {
                                                ablauf << "einlesen";
                                                return gelingt;
                                            },
                                            [&] { ablauf << "zeigen"; }});
        QVERIFY(stehtAuf(1, "Regal2-Boden1"));
        dialoge().answer(Dlg::Yes);
        m_f->SpeedBtnZugArtikelWarenausgangClick();
        // The first run stands on the location with A4's locked row, so question 314 comes up.
        // Filling then fails, which leads to message 309, and the list is not shown.
        QCOMPARE(dialoge().texts(), (QStringList{meldung(314), meldung(309)}));
        QCOMPARE(ablauf, QStringList{"einlesen"});
        gelingt = true;
        QVERIFY(stehtAuf(1, "Regal1-Boden1"));
        dialoge().answer(Dlg::Yes);
        m_f->SpeedBtnZugArtikelWarenausgangClick();
        // None of the article rows here is locked, and filling succeeds, so message 308 ends the
        // run and the list is shown after it was filled.
        QCOMPARE(dialoge().texts().last(), meldung(308));
        QCOMPARE(ablauf, (QStringList{"einlesen", "einlesen", "zeigen"}));
        QCOMPARE(m_f->result(), int(QDialog::Rejected));
        // Showing the list leaves the location's article query closed.
        QVERIFY(!DataModuleMain->ZROQueryLagerortZugArtikel->active());
    }

    // The main window's "Lagerorte" opens the form registered at start.
    void oeffner() {
        LagerBereichAnmelden();
        // Lends the form to the global that the opener uses; m_f still owns it, so the global is
        // cleared again before the check.
        LagerFormular = m_f.get();
        bool geoeffnet = false;
        dialoge().answerWindow([&](QDialog& d) {
            // Compares addresses: the window that opens must be this very form, not a second one
            // of the same class. Returning Rejected closes it at once.
            geoeffnet = &d == m_f.get();
            return int(QDialog::Rejected);
        });
        UMenueOeffner(QStringLiteral("Lagerorte1"))();
        LagerFormular = nullptr;
        QVERIFY(geoeffnet);
    }
};

TERVANI_TEST_MAIN(TestLagerFormular)
#include "tst_lagerformular.moc"
