// The list rows as receipt, issue and transfer, once per kind of stock
// database: the row checks (message, column, kind of box), the row bookings
// with the row's values and defaults, questions before the transaction and
// answers that became stale, texts shown after the rollback, a failure
// injected at each step, the automatic transfer inside an outer transaction
// and the location form's run through it, and rows and pages booked on one
// article from two connections at once.

#include "BackendZeilen.h"
#include "Bestandsabfragen.h"
#include "TestMain.h"

#include "bookings/issue/WarenausgangBuchung.h"
#include "bookings/issue/WarenausgangZeile.h"
#include "bookings/receipt/WareneingangBuchung.h"
#include "bookings/receipt/WareneingangZeile.h"
#include "bookings/transfer/WarenumbuchungBuchung.h"
#include "bookings/transfer/WarenumbuchungZeile.h"
#include "datamodule/DataModuleMain.h"
#include "locations/LagerortBestaende.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"

#include <QAtomicInt>
#include <QThread>
#include <memory>

using TervaniTest::meldung;

using namespace TervaniTest::Bestand;

namespace {

// Rows carry their date as text and the statements bind it as a date, so both constants name the
// same day. Every other date in these tests is an offset from it, which keeps the results
// independent of the day the tests run.
const QDate Datum(2026, 3, 10);
const QString DatumText = QStringLiteral("10.03.2026");

// A location's column; "fehlt" when the article has no row there.
QVariant ortWert(const char* spalte, const QString& ort, int lager = 1) {
    // The column name goes into the text because a column cannot be bound as a parameter, while
    // warehouse and location are bound. A row whose column is NULL gives a null value and a
    // missing row gives "fehlt", so the tests can tell an empty date from a freed location.
    const auto zeile = UErsteZeile(con(),
                                   QStringLiteral("SELECT %1 FROM Lagerorte WHERE ARTIKELNUMMER = 'A1' AND LAGER = ? "
                                                  "AND LAGERORT = ?")
                                       .arg(QLatin1String(spalte)),
                                   {lager, ort});
    return zeile ? zeile->value(0) : QVariant(QStringLiteral("fehlt"));
}
void lagerAnlegen(int lager, const QString& ort, const QString& gesperrt = QString()) {
    con().execute(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT, GESPERRT) VALUES (?, ?, ?)"), {lager, ort, gesperrt});
}
// Adds only the article's stock row. The location itself must come from lagerAnlegen when a test
// runs the row checks against it. All three dates start 20 days before Datum, on 18.02.2026, so a
// booking dated Datum visibly replaces them and a "previous date" column can be recognised by that
// older day.
void ortAnlegen(int lager, const QString& ort, double bestand, const QString& gesperrt = QString(),
                const QString& artikel = QStringLiteral("A1")) {
    con().execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, "
                                 "EINGANGSDATUM, AUSGANGSDATUM, UMBUCHUNGSDATUM, GESPERRT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {artikel, lager, ort, bestand, Datum.addDays(-20).startOfDay(), Datum.addDays(-20).startOfDay(),
                   Datum.addDays(-20).startOfDay(), gesperrt});
}
// Remarks 1 and 5 are both filled on purpose: ausgangSerie shows that the first is carried into
// the history row and the fifth is not.
void serieAnlegen(const QString& nummer, double menge) {
    con().execute(QStringLiteral("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE, EINGANGSDATUM, "
                                 "E_UHRZEIT, E_BEMERKUNG1, E_BEMERKUNG5, LAGER, LAGERORT) VALUES ('A1', ?, ?, ?, "
                                 "'08:00:00', 'vom Eingang', 'fünf', 1, 'R1')"),
                  {nummer, menge, Datum.addDays(-20).startOfDay()});
}

// Everything a row booking of A1 may write, as one comparable list.
QStringList stand() {
    // The list is taken before and after a step and compared as a whole, so its order only has to
    // be the same in both calls. Values become text, so NULL and an empty text look alike here.
    // The sum over Lagerorte changes when only one side of a transfer is written, and the row
    // counts show created or freed locations and new journal rows.
    QStringList s;
    for (const char* spalte : {"LAGERBESTAND", "LAGERBESTAND_PALETTEN", "LETZTER_WE", "LETZTER_WA", "LETZTE_UMB",
                               "BESTELLMENGE", "EK_EURO"})
        s << artikelWert(spalte).toString();
    s << wert(QStringLiteral("SELECT SUM(LAGERORTBESTAND) FROM Lagerorte")).toString()
      << QString::number(anzahl(QStringLiteral("Lagerorte"))) << QString::number(anzahl(QStringLiteral("Eingang")))
      << QString::number(anzahl(QStringLiteral("Ausgang"))) << QString::number(anzahl(QStringLiteral("Umbuch")))
      << wert(QStringLiteral("SELECT SUM(MENGE) FROM Seriennummern")).toString()
      << QString::number(anzahl(QStringLiteral("Seriennummern"))) << QString::number(anzahl(QStringLiteral("Seriennummern_alt")));
    return s;
}

// Gives a row that passes its checks on the data from init(), so a test changes just the field it
// is about. Price, customer, remarks and serial number stay unset.
TListenzeile zeile(const QString& art, const QString& menge, const QString& ort = QStringLiteral("R1")) {
    TListenzeile z;
    z.art = art;
    z.datum = DatumText;
    z.artikelnummer = QStringLiteral("A1");
    z.lager = QStringLiteral("1");
    z.lagerort = ort;
    z.menge = menge;
    // Only a transfer has a target. R2 is a known, unlocked location where init() puts no stock of
    // A1, so a plain transfer row has to create the target row.
    if (art == QLatin1String("U")) {
        z.lager2 = QStringLiteral("1");
        z.lagerort2 = QStringLiteral("R2");
    }
    return z;
}

// Each default has a text of its own, so a journal column shows which remark it was filled from
// and whether the form or the row supplied it.
const TZeilenvorgaben Vorgaben{QStringLiteral("Formular"),
                               {QStringLiteral("FB1"), QStringLiteral("FB2"), QStringLiteral("FB3"), QStringLiteral("FB4")}};

// Sets a field of a row by its column name.
void setzen(TListenzeile& z, const QString& feld, const QString& w) {
    // Maps column names to members, so the data rows of zeilenpruefung can state a change as plain
    // text such as "MENGE=3". The table is built once, on the first call.
    static const QHash<QString, QString TListenzeile::*> felder{
        {QStringLiteral("DATUM"), &TListenzeile::datum}, {QStringLiteral("ARTIKELNUMMER"), &TListenzeile::artikelnummer}, {QStringLiteral("LAGER"), &TListenzeile::lager}, {QStringLiteral("LAGERORT"), &TListenzeile::lagerort}, {QStringLiteral("LAGER2"), &TListenzeile::lager2}, {QStringLiteral("LAGERORT2"), &TListenzeile::lagerort2}, {QStringLiteral("MENGE"), &TListenzeile::menge}, {QStringLiteral("PREIS"), &TListenzeile::preis}, {QStringLiteral("SERIENCHARGENNUMMER"), &TListenzeile::serienchargennummer}, {QStringLiteral("HALTBARKEITSDATUM"), &TListenzeile::haltbarkeitsdatum}};
    // The name must be one of the ten keys above. An unknown one would give a null member pointer,
    // and writing through it is undefined, so a new column in the data rows needs its entry in the
    // table first.
    z.*felder.value(feld) = w;
}

// Only the first letter counts, so "ES" and "AS", the rows with a serial number, run through the
// same checks as "E" and "A". Everything else is treated as a transfer.
bool pruefen(const TListenzeile& z, const TZeilenpruefung& p) {
    if (z.art.startsWith(u'E')) return Wareneingang_ZeilePruefen(z, p);
    if (z.art.startsWith(u'A')) return Warenausgang_ZeilePruefen(z, p);
    return Warenumbuchung_ZeilePruefen(z, p);
}

} // namespace

// Qt Test calls init() before and cleanup() after each function and each of its data rows, and
// repeats all of them for each database kind. No test can therefore build on bookings of another;
// each starts from the article and locations that init() writes.
class TestListenzeilen : public QObject {
    Q_OBJECT
private slots:
    // The global data table: its rows are the database kinds, and init() reads the current one
    // with QFETCH_GLOBAL.
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup();

    void zeilenpruefung_data();
    void zeilenpruefung();
    void eingangFreigabeOhneFrage();
    void eingangStammdaten_data();
    void eingangStammdaten();
    void eingangVorgabenUndJournal();
    void eingangSerie();
    void ausgangFrage606();
    void ausgangBestandInzwischenGesenkt();
    void ausgangSerie_data();
    void ausgangSerie();
    void ausgangLagerortVerschwunden();
    void umbuchung_data();
    void umbuchung();
    void umbuchungDatumsspalten();
    void fehlerJeSchritt_data();
    void fehlerJeSchritt();
    void artikelFehlt();
    void autobuchungBehalten_data();
    void autobuchungBehalten();
    void autobuchungInAussererTransaktion();
    void lagerortLaufMitAutobuchung();
    void zeilenUndSeitenZugleich();

private:
    // Chooses the SQL dialect for the trigger in fehlerAusloesen; the other database kinds there
    // take the Firebird form.
    bool mariaDb() const { return TervaniTest::zeilenBackend() == TervaniTest::Backend::MariaDb; }
    // Makes each later statement of the given kind on the table fail. A test must write its own
    // data to that table before calling it.
    void fehlerAusloesen(const QString& tabelle, const QString& ereignis);

    // Holds the database and the recorded dialogs. Tests queue an answer with dialoge->answer()
    // before the call that will ask, and read the boxes afterwards through shown() and texts().
    TervaniTest::DataModuleWithDialogs m_fix;
};

void TestListenzeilen::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    // A failed check inside start() returns only from start() itself. Asking here keeps the
    // inserts below from running without a usable database and hiding the first error behind later
    // ones.
    if (QTest::currentTestFailed()) return;
    // The figures are picked to be told apart: 10 in total but only 5 at R1, so the article's
    // stock and the location's stock never pass for one another. 10 are on order, the purchase
    // price is 2, a pallet holds 4, and the last receipt is on Datum, so earlier, equal and later
    // receipts can all be tried.
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, "
                                 "LAGERBESTAND, VERPACKUNGSEINHEIT_PALETTEN, BESTELLMENGE, BESTELLNUMMER, EK_EURO, "
                                 "LETZTER_WE) VALUES ('A1', 'Schraube', 'M4', 10, 4, 10, 'B-7', 2, ?)"),
                  {Datum.startOfDay()});
    // R1 and R2 are open, ZU is locked with a small "j" to show that the lock is recognised in
    // that spelling too. Of the three only R1 gets a stock row, which makes R2 both the "no stock
    // here" case of an issue and a fresh target for receipts and transfers.
    lagerAnlegen(1, QStringLiteral("R1"));
    lagerAnlegen(1, QStringLiteral("R2"));
    lagerAnlegen(1, QStringLiteral("ZU"), QStringLiteral("j"));
    ortAnlegen(1, QStringLiteral("R1"), 5);
    // These settings are global variables that single tests change, so they are set again before
    // each test. Without this the outcome would depend on the order in which the tests run.
    WePreisModus = u'N';
    SerienChargenAktiv = false;
    LagerortFreigeben = QStringLiteral("N");
    // "alt" is a marker: a failed check must empty the remembered warehouse and a booking must
    // replace it, and neither could be seen if the variables started out empty.
    WeLager = WeLagerort = WaLager = WaLagerort = QStringLiteral("alt");
}

void TestListenzeilen::cleanup() {
    // lagerortLaufMitAutobuchung registers the automatic transfer globally. Registering an empty
    // one here takes it away again, so the next test does not start with it.
    UWarenumbuchungAutobuchungAnmelden({});
    m_fix.finish();
}

void TestListenzeilen::fehlerAusloesen(const QString& tabelle, const QString& ereignis) {
    if (mariaDb()) {
        // MariaDB can raise the error directly in the trigger body; SQLSTATE 45000 is the general
        // state for errors raised by the user.
        con().executeCommand(QStringLiteral("CREATE TRIGGER TR_TESTFEHLER BEFORE %1 ON %2 FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Testfehler'")
                                 .arg(ereignis, tabelle));
        // The trigger is part of the database and not of a transaction that is rolled back, so its
        // removal is handed to the fixture. It would otherwise break the inserts of the tests that
        // follow.
        m_fix.nachTest(QStringLiteral("DROP TRIGGER TR_TESTFEHLER"));
        return;
    }
    // Firebird raises errors through a named exception, which must exist before a trigger can
    // refer to it.
    con().executeCommand(QStringLiteral("CREATE EXCEPTION E_TESTFEHLER 'Testfehler'"));
    // The table comes before the event here, the reverse of the MariaDB text. The placeholders are
    // numbered to match, so both forms take the arguments in the same order.
    con().executeCommand(QStringLiteral("CREATE TRIGGER TR_TESTFEHLER FOR %2 BEFORE %1 AS BEGIN EXCEPTION E_TESTFEHLER; END")
                             .arg(ereignis, tabelle));
    // The trigger is named before the exception, because Firebird refuses to drop an exception
    // that a trigger still uses.
    m_fix.nachTest(QStringLiteral("DROP TRIGGER TR_TESTFEHLER"));
    m_fix.nachTest(QStringLiteral("DROP EXCEPTION E_TESTFEHLER"));
}

// --- checks ---------------------------------------------------------------------------

void TestListenzeilen::zeilenpruefung_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<QStringList>("aenderungen"); // FELD=wert
    QTest::addColumn<bool>("serien");
    QTest::addColumn<int>("nummer"); // 0: passes; -1: the serial texts below
    QTest::addColumn<QString>("spalte");
    // One line for each case: the fields changed on a good row, the expected message number and
    // the column the grid must jump to. `serien` switches the serial number checks on and is off
    // unless given.
    const auto r = [](const char* name, const char* art, QStringList a, int nummer, const char* spalte,
                      bool serien = false) {
        QTest::newRow(name) << QString::fromLatin1(art) << a << serien << nummer << QString::fromLatin1(spalte);
    };
    // receipt
    r("E gut", "E", {}, 0, "");
    // The text has the right form but February has no 31st, so the check has to look at the
    // calendar and not just at the pattern.
    r("E Datum", "E", {"DATUM=31.02.2026"}, 617, "DATUM");
    // For a receipt or an issue an empty warehouse and one that is no number share 618. A transfer
    // tells them apart: 628 for empty, 618 for no number.
    r("E Lager leer", "E", {"LAGER="}, 618, "LAGER");
    r("E Lager keine Zahl", "E", {"LAGER=x"}, 618, "LAGER");
    r("E Lagerort leer", "E", {"LAGERORT="}, 619, "LAGERORT");
    // Text that is no number gives 621, a number that is not above 0 gives 620. The issue rows
    // below show that a negative quantity counts as the second case and an empty one as the first.
    r("E Menge keine Zahl", "E", {"MENGE=x"}, 621, "MENGE");
    r("E Menge 0", "E", {"MENGE=0"}, 620, "MENGE");
    r("E Artikel fehlt", "E", {"ARTIKELNUMMER=ZZ"}, 622, "ARTIKELNUMMER");
    r("E Lager fehlt", "E", {"LAGERORT=R9"}, 623, "LAGERORT");
    r("E Lager gesperrt j", "E", {"LAGERORT=ZU"}, 625, "LAGERORT");
    // With serial numbers off neither the number nor the best-before text is looked at, so even
    // "bald" passes.
    r("E Haltbarkeit ohne Serien", "E", {"SERIENCHARGENNUMMER=S1", "HALTBARKEITSDATUM=bald"}, 0, "");
    // S7 is stored by the test function before the check runs. A receipt must bring a new number,
    // so an existing one is refused.
    r("E Serie vorhanden", "ES", {"SERIENCHARGENNUMMER=S7"}, -1, "SERIENCHARGENNUMMER", true);
    // S1 is not stored yet, so the row passes the test for existing numbers and fails on the
    // best-before text alone.
    r("E Haltbarkeit", "ES", {"SERIENCHARGENNUMMER=S1", "HALTBARKEITSDATUM=bald"}, 641, "HALTBARKEITSDATUM", true);
    // issue
    r("A gut", "A", {}, 0, "");
    // An issue reports a bad date with 616, while receipt and transfer use 617.
    r("A Datum", "A", {"DATUM="}, 616, "DATUM");
    // Warehouses are whole numbers; "1,5" would be a valid quantity but is refused here.
    r("A Lager", "A", {"LAGER=1,5"}, 618, "LAGER");
    r("A Lagerort", "A", {"LAGERORT="}, 619, "LAGERORT");
    r("A Menge negativ", "A", {"MENGE=-1"}, 620, "MENGE");
    r("A Menge leer", "A", {"MENGE="}, 621, "MENGE");
    r("A Artikel", "A", {"ARTIKELNUMMER=ZZ"}, 622, "ARTIKELNUMMER");
    r("A Lager fehlt", "A", {"LAGERORT=R9"}, 623, "LAGERORT");
    r("A Lager gesperrt", "A", {"LAGERORT=ZU"}, 625, "LAGERORT");
    // R2 is known in Lager but holds no stock row of A1. That is 624, as opposed to 623 for a
    // location that does not exist at all.
    r("A kein Bestand dort", "A", {"LAGERORT=R2"}, 624, "LAGERORT");
    // R3 is open in Lager, but the article's own stock row there carries the lock "J". This second
    // lock gives 626 and the lock of the location itself 625.
    r("A Lagerort gesperrt", "A", {"LAGERORT=R3"}, 626, "LAGERORT");
    // The same unknown number passes while serial numbers are off and gives 640 once they are on.
    r("A Serie aus", "AS", {"SERIENCHARGENNUMMER=S9"}, 0, "");
    r("A Serie fehlt", "AS", {"SERIENCHARGENNUMMER=S9"}, 640, "SERIENCHARGENNUMMER", true);
    // S7 holds 2,5, so 3 is too much. The location R1 has 5, so the serial number is the only
    // thing in the way.
    r("A Serie zu klein", "AS", {"SERIENCHARGENNUMMER=S7", "MENGE=3"}, 639, "MENGE", true);
    // Taking exactly what is left is allowed, and the quantity is read with a decimal comma.
    r("A Serie reicht", "AS", {"SERIENCHARGENNUMMER=S7", "MENGE=2,5"}, 0, "", true);
    // transfer
    r("U gut", "U", {}, 0, "");
    r("U Datum", "U", {"DATUM=x"}, 617, "DATUM");
    r("U Menge 0", "U", {"MENGE=0"}, 620, "MENGE");
    r("U Menge keine Zahl", "U", {"MENGE=x"}, 621, "MENGE");
    r("U Lager leer", "U", {"LAGER="}, 628, "LAGER");
    r("U Lager keine Zahl", "U", {"LAGER=x"}, 618, "LAGER");
    r("U Lagerort leer", "U", {"LAGERORT="}, 629, "LAGERORT");
    r("U Lager2", "U", {"LAGER2="}, 630, "LAGER2");
    r("U Lagerort2", "U", {"LAGERORT2="}, 631, "LAGERORT2");
    r("U gleich", "U", {"LAGERORT2=R1"}, 632, "LAGERORT2");
    r("U Quelle fehlt", "U", {"LAGERORT=R9"}, 623, "LAGERORT");
    r("U Quelle gesperrt", "U", {"LAGERORT=ZU"}, 625, "LAGERORT");
    // The target is moved to R1 as well. With the default target R2 source and target would be the
    // same, and the row would stop at 632 instead of reaching the stock check.
    r("U kein Bestand", "U", {"LAGERORT=R2", "LAGERORT2=R1"}, 624, "LAGERORT");
    // A transfer has no message of its own for an unknown article: no stock row is found at the
    // source, so it ends in 624 on the location, not in 622.
    r("U Artikel unbekannt", "U", {"ARTIKELNUMMER=ZZ"}, 624, "LAGERORT");
    r("U Quelle fuer Ausgang gesperrt", "U", {"LAGERORT=R3"}, 626, "LAGERORT");
    // The target can fail with the same numbers as the source; only the column tells the user
    // which side is meant.
    r("U Ziel fehlt", "U", {"LAGERORT2=R9"}, 623, "LAGERORT2");
    r("U Ziel gesperrt", "U", {"LAGERORT2=ZU"}, 625, "LAGERORT2");
}

// Each fault: its message (the date a warning), the grid on its column,
// nothing written; a good row passes silently.
void TestListenzeilen::zeilenpruefung() {
    QFETCH(QString, art);
    QFETCH(QStringList, aenderungen);
    QFETCH(bool, serien);
    QFETCH(int, nummer);
    QFETCH(QString, spalte);
    // R3, its locked stock row and S7 are needed by just some of the cases, but are written for
    // all of them before the state is recorded, so they do not count as a change.
    lagerAnlegen(1, QStringLiteral("R3"));
    ortAnlegen(1, QStringLiteral("R3"), 4, QStringLiteral("J"));
    serieAnlegen(QStringLiteral("S7"), 2.5);
    TListenzeile z = zeile(art, QStringLiteral("2"));
    // The text before the first "=" is the column, the rest is the value. "LAGER=" thus sets an
    // empty text, which is how the empty cases are written.
    for (const QString& a : aenderungen) setzen(z, a.section(u'=', 0, 0), a.section(u'=', 1));
    TZeilenAbfragen abfragen(con());
    QStringList gezeigt;
    // The callback stands in for the grid and notes each column it is sent to, so a second jump
    // would show up as well as a wrong one.
    const TZeilenpruefung p{abfragen, [&](const QString& feld) { gezeigt << feld; }, serien};
    const QStringList vorher = stand();
    QCOMPARE(pruefen(z, p), nummer == 0);
    QCOMPARE(stand(), vorher);
    if (nummer == 0) {
        QVERIFY(m_fix.dialoge->shown().isEmpty());
        return;
    }
    QCOMPARE(gezeigt, QStringList{spalte});
    QCOMPARE(m_fix.dialoge->shown().size(), 1);
    const Dlg::Shown& box = m_fix.dialoge->shown().first();
    QString erwartet = nummer > 0 ? meldung(nummer) : QString();
    // Two messages carry a value: 639 ends with the quantity the number still holds, 640 begins
    // with the number that was not found.
    if (nummer == 639) erwartet += QStringLiteral("2,5");
    if (nummer == 640) erwartet = QStringLiteral("S9") + erwartet;
    if (nummer == -1)
        erwartet = QStringLiteral("Die Serien-/Chargennummer S7 ist schon vorhanden - bitte ändern Sie diese Nummer in der Tabelle");
    QCOMPARE(box.text, erwartet);
    QCOMPARE(box.kind, (nummer == 616 || nummer == 617) ? Dlg::Kind::Warning : Dlg::Kind::Error);
    // init() had set "alt", so an empty value proves that the failed check dropped the remembered
    // warehouse. "ES" and "AS" rows are covered by the first letter.
    if (art.startsWith(u'E')) QCOMPARE(WeLager, QString());
    if (art.startsWith(u'A')) QCOMPARE(WaLager, QString());
}

// --- receipt rows ------------------------------------------------------------------------

// Location −3, a row of 3, 'F': the row is freed without a question.
void TestListenzeilen::eingangFreigabeOhneFrage() {
    LagerortFreigeben = QStringLiteral("F");
    // No condition is needed, as init() created a single stock row. −3 plus the 3 of the row is
    // exactly 0, the point at which the location can be freed.
    con().execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = -3"));
    QVERIFY(Wareneingang_ZeileBuchen(zeile(QStringLiteral("E"), QStringLiteral("3")), Vorgaben, QString()));
    QVERIFY(m_fix.dialoge->shown().isEmpty());
    QCOMPARE(ortWert("LAGERORTBESTAND", QStringLiteral("R1")).toString(), QStringLiteral("fehlt"));
    // The article's total is kept apart from the location: 10 + 3 = 13, whatever happened to the
    // row at R1.
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 13.0);
    // After a booking the globals hold the row's values in place of "alt", and the journal must
    // carry the very time that is remembered in WeUhrzeit.
    QCOMPARE(WeLager, QStringLiteral("1"));
    QCOMPARE(WeLagerort, QStringLiteral("R1"));
    QCOMPARE(WeDatum, DatumText);
    QCOMPARE(wert(QStringLiteral("SELECT UHRZEIT FROM Eingang")).toString(), WeUhrzeit);
}

void TestListenzeilen::eingangStammdaten_data() {
    QTest::addColumn<QString>("modus");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QVariant>("bestellmenge"); // after; NULL: cleared
    QTest::addColumn<double>("ekEuro");
    QTest::addColumn<QVariant>("journalPreis"); // NULL: none written
    QTest::addColumn<QDate>("letzterWe");
    // Mode N ignores the price of 1,5: the purchase price stays 2 and the journal has none. 4 of
    // the 10 ordered arrive, so 6 stay on order, and the later date moves LETZTER_WE forward.
    QTest::newRow("N Teillieferung") << "N"
                                     << "4"
                                     << "1,5" << Datum.addDays(1) << QVariant(6.0) << 2.0 << QVariant()
                                     << Datum.addDays(1);
    // In mode J an empty price counts as 0 and is written as such, to the article and to the
    // journal alike.
    QTest::newRow("J ohne Preis") << "J"
                                  << "4"
                                  << "" << Datum << QVariant(6.0) << 0.0 << QVariant(0.0) << Datum;
    // 12 delivered against 10 on order clears the order instead of leaving −2. The row is dated a
    // day earlier than the stored receipt, so LETZTER_WE keeps its date.
    QTest::newRow("J erfuellt") << "J"
                                << "12"
                                << "3" << Datum.addDays(-1) << QVariant() << 3.0 << QVariant(3.0) << Datum;
    // (12 × 3 + 10 × 2) / 22 = 2,545… → 2,55
    QTest::newRow("M") << "M"
                       << "12"
                       << "3" << Datum << QVariant() << 2.55 << QVariant(3.0) << Datum;
}

// Order, price by mode, LETZTER_WE only forward (the same day leaves it),
// pallets by the article's own unit of 4.
void TestListenzeilen::eingangStammdaten() {
    QFETCH(QString, modus);
    QFETCH(QString, menge);
    QFETCH(QString, preis);
    QFETCH(QDate, datum);
    QFETCH(QVariant, bestellmenge);
    QFETCH(double, ekEuro);
    QFETCH(QVariant, journalPreis);
    QFETCH(QDate, letzterWe);
    WePreisModus = modus.at(0);
    // Booking to R2, where A1 has no row yet, also covers the creation of the location row in the
    // same run.
    TListenzeile z = zeile(QStringLiteral("E"), menge, QStringLiteral("R2"));
    z.preis = preis;
    z.datum = datum.toString(QStringLiteral("dd.MM.yyyy"));
    QVERIFY(Wareneingang_ZeileBuchen(z, Vorgaben, QString()));
    const double neu = 10 + menge.toDouble();
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), neu);
    // A started pallet counts as a full one: 14 / 4 = 3,5 gives 4 and 22 / 4 = 5,5 gives 6.
    QCOMPARE(artikelWert("LAGERBESTAND_PALETTEN").toInt(), int(std::ceil(neu / 4)));
    QCOMPARE(artikelWert("BESTELLMENGE").isNull(), bestellmenge.isNull());
    if (!bestellmenge.isNull()) QCOMPARE(artikelWert("BESTELLMENGE").toDouble(), bestellmenge.toDouble());
    QCOMPARE(artikelWert("BESTELLNUMMER").isNull(), bestellmenge.isNull());
    QCOMPARE(artikelWert("EK_EURO").toDouble(), ekEuro);
    QCOMPARE(wert(QStringLiteral("SELECT PREIS FROM Eingang")).isNull(), journalPreis.isNull());
    if (!journalPreis.isNull()) QCOMPARE(wert(QStringLiteral("SELECT PREIS FROM Eingang")).toDouble(), journalPreis.toDouble());
    QCOMPARE(datumVon(artikelWert("LETZTER_WE")), letzterWe);
    // The new location row carries the row's date and no previous one.
    QCOMPARE(datumVon(ortWert("EINGANGSDATUM", QStringLiteral("R2"))), datum);
    QVERIFY(ortWert("VORLETZTES_EINGANGSDATUM", QStringLiteral("R2")).isNull());
}

// Clerk, remarks and customer of the row win over the form's; empty ones
// take the form's; remarks 5 to 10 stay NULL; number and supplier written.
void TestListenzeilen::eingangVorgabenUndJournal() {
    con().execute(QStringLiteral("UPDATE Stammdaten SET LIEFERANT_NR = 7, LIEFERANT_NAME1 = 'Lief'"));
    TListenzeile z = zeile(QStringLiteral("E"), QStringLiteral("1"));
    // The list counts from 0, so this is the second remark. The other three are left empty and
    // must come from the form.
    z.bemerkungen[1] = QStringLiteral("eigene");
    z.eauNummer = QStringLiteral("101");
    QVERIFY(Wareneingang_ZeileBuchen(z, Vorgaben, QStringLiteral("K9")));
    z.sachbearbeiter = QStringLiteral("Zeile");
    z.kundennummer = QStringLiteral("K1");
    // The two receipts need different dates because the journal is read back in the order of
    // LIEFERDATUM: ascending gives the first booking, descending the second.
    z.datum = Datum.addDays(3).toString(QStringLiteral("dd.MM.yyyy"));
    QVERIFY(Wareneingang_ZeileBuchen(z, Vorgaben, QStringLiteral("K9")));
    const auto journal = [](const char* spalten, const char* reihe) {
        return UErsteZeile(con(), QStringLiteral("SELECT %1 FROM Eingang ORDER BY LIEFERDATUM %2")
                                      .arg(QLatin1String(spalten), QLatin1String(reihe)));
    };
    const char* spalten = "SACHBEARBEITER, BEMERKUNG, BEMERKUNG2, BEMERKUNG4, KUNDENNUMMER, AUFTRAGSNUMMER, "
                          "LIEFERANTENNUMMER, LIEFERANTENNAME1, BEMERKUNG5, BEMERKUNG10, PALETTEN, AKTGESAMTLAGERBESTAND";
    const auto erste = journal(spalten, "ASC");
    QCOMPARE(erste->at(0).toString(), QStringLiteral("Formular"));
    QCOMPARE(erste->at(1).toString(), QStringLiteral("FB1"));
    QCOMPARE(erste->at(2).toString(), QStringLiteral("eigene"));
    QCOMPARE(erste->at(3).toString(), QStringLiteral("FB4"));
    // The row had no customer at its first booking, so the one passed in the call is used. The
    // second booking has K1 of its own, and K9 must not replace it.
    QCOMPARE(erste->at(4).toString(), QStringLiteral("K9"));
    QCOMPARE(erste->at(5).toString(), QStringLiteral("101"));
    QCOMPARE(erste->at(6).toInt(), 7);
    QCOMPARE(erste->at(7).toString(), QStringLiteral("Lief"));
    QVERIFY(erste->at(8).isNull());
    QVERIFY(erste->at(9).isNull());
    QCOMPARE(erste->at(10).toInt(), 0);
    // Each journal row records the total after its own booking: 10 + 1 = 11, then 12 for the
    // second.
    QCOMPARE(erste->at(11).toDouble(), 11.0);
    const auto zweite = journal(spalten, "DESC");
    QCOMPARE(zweite->at(0).toString(), QStringLiteral("Zeile"));
    QCOMPARE(zweite->at(4).toString(), QStringLiteral("K1"));
    QCOMPARE(zweite->at(11).toDouble(), 12.0);
    // The second receipt dated later moved the location's date to the previous one.
    QCOMPARE(datumVon(ortWert("EINGANGSDATUM", QStringLiteral("R1"))), Datum.addDays(3));
    // The start date of 18.02. has been pushed out by now: the first receipt made it the previous
    // date, the second put Datum in its place.
    QCOMPARE(datumVon(ortWert("VORLETZTES_EINGANGSDATUM", QStringLiteral("R1"))), Datum);
}

// With serial numbers on, an "ES" row writes its one number with the row's
// whole quantity, best-before text and four remarks; off, none.
void TestListenzeilen::eingangSerie() {
    TListenzeile z = zeile(QStringLiteral("ES"), QStringLiteral("3"));
    z.serienchargennummer = QStringLiteral("C1");
    z.haltbarkeitsdatum = QStringLiteral("01.2027");
    // The same row is booked twice. The first booking, with the setting off, succeeds and just
    // writes no number; C1 is therefore still free for the second.
    QVERIFY(Wareneingang_ZeileBuchen(z, Vorgaben, QString()));
    QCOMPARE(anzahl(QStringLiteral("Seriennummern")), 0);
    SerienChargenAktiv = true;
    QVERIFY(Wareneingang_ZeileBuchen(z, Vorgaben, QString()));
    const auto s = UErsteZeile(con(), QStringLiteral("SELECT MENGE, HALTBARKEITSDATUM, E_BEMERKUNG1, E_BEMERKUNG4, "
                                                     "E_BEMERKUNG5, LAGER, LAGERORT, EINGANGSDATUM FROM Seriennummern"));
    QCOMPARE(s->at(0).toDouble(), 3.0);
    QCOMPARE(s->at(1).toString(), QStringLiteral("01.2027"));
    QCOMPARE(s->at(2).toString(), QStringLiteral("FB1"));
    QCOMPARE(s->at(3).toString(), QStringLiteral("FB4"));
    // The form supplies four remarks, so the fifth column of the number stays NULL.
    QVERIFY(s->at(4).isNull());
    QCOMPARE(s->at(5).toInt(), 1);
    QCOMPARE(s->at(6).toString(), QStringLiteral("R1"));
    QCOMPARE(datumVon(s->at(7)), Datum);
}

// --- issue rows ------------------------------------------------------------------------------

// Location 5, a row of 6: 606 (with article and location) is asked while no
// transaction is open; No leaves everything, Yes books −1.
void TestListenzeilen::ausgangFrage606() {
    const QStringList vorher = stand();
    bool zuKlein = false;
    // The answer has to be queued before the call, as the question comes up while the booking
    // runs.
    m_fix.dialoge->answer(Dlg::No);
    QVERIFY(!Warenausgang_ZeileDurchfuehren(zeile(QStringLiteral("A"), QStringLiteral("6")), Vorgaben, QString(), zuKlein));
    // The flag separates a refused question from other failures: ausgangLagerortVerschwunden also
    // returns false, but with the flag unset.
    QVERIFY(zuKlein);
    QCOMPARE(stand(), vorher);
    const QString frage = meldung(606) + QStringLiteral("\rA1,Schraube,M4\r1,R1");
    QCOMPARE(m_fix.dialoge->texts(), QStringList{frage});
    m_fix.dialoge->answer(Dlg::Yes);
    QVERIFY(Warenausgang_ZeileDurchfuehren(zeile(QStringLiteral("A"), QStringLiteral("6")), Vorgaben, QString(), zuKlein));
    QVERIFY(!zuKlein);
    // 5 − 6 = −1 at the location, while the article's total of 10 falls to 4, exactly one pallet
    // of 4.
    QCOMPARE(ortWert("LAGERORTBESTAND", QStringLiteral("R1")).toDouble(), -1.0);
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 4.0);
    QCOMPARE(artikelWert("LAGERBESTAND_PALETTEN").toInt(), 1);
    QCOMPARE(datumVon(artikelWert("LETZTER_WA")), Datum);
    QCOMPARE(WaDatum, DatumText);
}

// The stock lowered by another connection after the unlocked read: the
// transaction writes nothing and says so; the flow then asks 606 on the new
// stock and books after Yes.
void TestListenzeilen::ausgangBestandInzwischenGesenkt() {
    // The steps of Warenausgang_ZeileDurchfuehren are called one by one here, so that the stock
    // can change between the questions and the transaction.
    TWarenausgangZeile d = Warenausgang_ZeileDaten(zeile(QStringLiteral("A"), QStringLiteral("3")), Vorgaben, QString());
    const auto artikel = UZeilenartikelLesen(con(), QStringLiteral("A1"));
    // 5 − 3 leaves 2, so there is nothing to ask. The booking now rests on the assumption that the
    // location does not go below 0.
    QVERIFY(Warenausgang_ZeileFragen(con(), d, *artikel));
    QVERIFY(m_fix.dialoge->shown().isEmpty());
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    b.execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = 1"));
    // Recorded after the other connection's change, so the comparison below shows what this
    // transaction wrote and not what the other one did.
    const QStringList vorher = stand();
    // With 1 left the issue of 3 would end at −2, which nobody has agreed to. The transaction has
    // to find this out from the stock it reads itself and hand the decision back, as a question
    // must not be asked while it is open.
    QCOMPARE(int(Warenausgang_ZeileTransaktion(con(), d).ausgang), int(TBuchungsausgang::AntwortVeraltet));
    QCOMPARE(stand(), vorher);
    b.disconnect();

    bool zuKlein = false;
    m_fix.dialoge->answer(Dlg::Yes);
    QVERIFY(Warenausgang_ZeileDurchfuehren(zeile(QStringLiteral("A"), QStringLiteral("3")), Vorgaben, QString(), zuKlein));
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(606) + QStringLiteral("\rA1,Schraube,M4\r1,R1")});
    // The whole flow starts again from the present stock: 1 − 3 = −2, booked only because of the
    // Yes.
    QCOMPARE(ortWert("LAGERORTBESTAND", QStringLiteral("R1")).toDouble(), -2.0);
}

void TestListenzeilen::ausgangSerie_data() {
    QTest::addColumn<double>("bestand");
    QTest::addColumn<double>("rest"); // -1: row gone
    // 10 − 3 leaves 7 on the number. At 3 − 3 = 0 the row is deleted and not kept at 0, in
    // contrast to what stock locations may do.
    QTest::newRow("gesenkt") << 10.0 << 7.0;
    QTest::newRow("aufgebraucht") << 3.0 << -1.0;
}

// The number is lowered or deleted and one history row written: the issued
// quantity, the receipt's four remarks, the row's remarks and customer.
void TestListenzeilen::ausgangSerie() {
    QFETCH(double, bestand);
    QFETCH(double, rest);
    SerienChargenAktiv = true;
    serieAnlegen(QStringLiteral("C1"), bestand);
    TListenzeile z = zeile(QStringLiteral("AS"), QStringLiteral("3"));
    z.serienchargennummer = QStringLiteral("C1");
    z.kundennummer = QStringLiteral("K5");
    bool zuKlein = false;
    QVERIFY(Warenausgang_ZeileDurchfuehren(z, Vorgaben, QStringLiteral("K9"), zuKlein));
    const QVariant menge = wert(QStringLiteral("SELECT MENGE FROM Seriennummern"));
    // With the row gone there is no quantity to read, so the count is checked instead.
    if (rest < 0) QCOMPARE(anzahl(QStringLiteral("Seriennummern")), 0);
    else QCOMPARE(menge.toDouble(), rest);
    const auto alt = UErsteZeile(con(), QStringLiteral("SELECT MENGE, E_BEMERKUNG1, E_BEMERKUNG5, A_BEMERKUNG1, "
                                                       "A_BEMERKUNG4, A_BEMERKUNG5, KUNDENNUMMER, AUSGANGSDATUM, "
                                                       "A_UHRZEIT FROM Seriennummern_alt"));
    QCOMPARE(anzahl(QStringLiteral("Seriennummern_alt")), 1);
    QCOMPARE(alt->at(0).toDouble(), 3.0);
    QCOMPARE(alt->at(1).toString(), QStringLiteral("vom Eingang"));
    // The stored number did have a fifth remark, "fünf"; NULL here shows that only the first four
    // move into the history.
    QVERIFY(alt->at(2).isNull());
    QCOMPARE(alt->at(3).toString(), QStringLiteral("FB1"));
    QCOMPARE(alt->at(4).toString(), QStringLiteral("FB4"));
    QVERIFY(alt->at(5).isNull());
    QCOMPARE(alt->at(6).toString(), QStringLiteral("K5"));
    QCOMPARE(datumVon(alt->at(7)), Datum);
    // History and journal are written by one booking and must show the same time, so that the two
    // rows can be matched later.
    QCOMPARE(alt->at(8).toString(), wert(QStringLiteral("SELECT UHRZEIT FROM Ausgang")).toString());
}

// The location row gone between check and booking: 607 with article and
// location, shown after the rollback; nothing written.
void TestListenzeilen::ausgangLagerortVerschwunden() {
    // The booking is called without the row check, which would have stopped at 624. This stands
    // for a location that vanished after the check had passed.
    con().execute(QStringLiteral("DELETE FROM Lagerorte"));
    const QStringList vorher = stand();
    bool zuKlein = false;
    QVERIFY(!Warenausgang_ZeileDurchfuehren(zeile(QStringLiteral("A"), QStringLiteral("2")), Vorgaben, QString(), zuKlein));
    // Nothing was asked, so the flag for a refused question must stay unset.
    QVERIFY(!zuKlein);
    QCOMPARE(stand(), vorher);
    QCOMPARE(m_fix.dialoge->texts(),
             QStringList{QStringLiteral("Artikelnummer: A1\rLagernummer/Lagerort: 1/R1\r") + meldung(607)});
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Error);
}

// --- transfer rows -------------------------------------------------------------------------------

void TestListenzeilen::umbuchung_data() {
    QTest::addColumn<QString>("freigeben");
    QTest::addColumn<QVariant>("quelleDanach"); // "fehlt": freed
    // "F" and "J" both free the emptied source; only "N" keeps the row, with a stock of 0.
    QTest::newRow("F") << "F" << QVariant(QStringLiteral("fehlt"));
    QTest::newRow("J") << "J" << QVariant(QStringLiteral("fehlt"));
    QTest::newRow("N") << "N" << QVariant(0.0);
}

// The whole source moves into a new target row with the row's date; the
// source at 0 is freed without a question unless 'N'; the total stays.
void TestListenzeilen::umbuchung() {
    QFETCH(QString, freigeben);
    QFETCH(QVariant, quelleDanach);
    LagerortFreigeben = freigeben;
    TListenzeile z = zeile(QStringLiteral("U"), QStringLiteral("5"));
    z.eauNummer = QStringLiteral("77");
    bool abgelehnt = false;
    QVERIFY(Warenumbuchung_ZeileBuchen(z, Vorgaben, abgelehnt));
    QVERIFY(m_fix.dialoge->shown().isEmpty());
    // The comparison is made on text so that one column can hold both outcomes, "fehlt" and the
    // number 0.
    QCOMPARE(ortWert("LAGERORTBESTAND", QStringLiteral("R1")).toString(), quelleDanach.toString());
    QCOMPARE(ortWert("LAGERORTBESTAND", QStringLiteral("R2")).toDouble(), 5.0);
    QCOMPARE(datumVon(ortWert("UMBUCHUNGSDATUM", QStringLiteral("R2"))), Datum);
    QVERIFY(ortWert("VORLETZTES_UMBUCHUNGSDATUM", QStringLiteral("R2")).isNull());
    // The target row was created by a transfer, so it gets a transfer date only; a receipt date
    // would claim a delivery that never took place.
    QVERIFY(ortWert("EINGANGSDATUM", QStringLiteral("R2")).isNull());
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 10.0);
    QCOMPARE(datumVon(artikelWert("LETZTE_UMB")), Datum);
    const auto u = UErsteZeile(con(), QStringLiteral("SELECT AUSGANGSLAGER, AUSGANGSLAGERORT, EINGANGSLAGER, "
                                                     "EINGANGSLAGERORT, SACHBEARBEITER, BEMERKUNG4, BEMERKUNG5, "
                                                     "AUFTRAGSNUMMER, MENGE, UMBUCHDATUM FROM Umbuch"));
    QCOMPARE(u->at(1).toString(), QStringLiteral("R1"));
    QCOMPARE(u->at(3).toString(), QStringLiteral("R2"));
    QCOMPARE(u->at(4).toString(), QStringLiteral("Formular"));
    QCOMPARE(u->at(5).toString(), QStringLiteral("FB4"));
    QVERIFY(u->at(6).isNull());
    QCOMPARE(u->at(7).toString(), QStringLiteral("77"));
    QCOMPARE(u->at(8).toDouble(), 5.0);
    QCOMPARE(WuEingangslagerort, QStringLiteral("R2"));
    QCOMPARE(WuDatum, DatumText);
}

// Later transfers move the stored date to the previous one; an earlier one
// leaves both dates; the source below 0 is asked (606) and No writes nothing.
void TestListenzeilen::umbuchungDatumsspalten() {
    // With a stock row at R2 the transfer updates the target instead of creating it, so both sides
    // have an older date that can move.
    ortAnlegen(1, QStringLiteral("R2"), 1);
    bool abgelehnt = false;
    TListenzeile z = zeile(QStringLiteral("U"), QStringLiteral("1"));
    QVERIFY(Warenumbuchung_ZeileBuchen(z, Vorgaben, abgelehnt));
    for (const QString& ort : {QStringLiteral("R1"), QStringLiteral("R2")}) {
        QCOMPARE(datumVon(ortWert("UMBUCHUNGSDATUM", ort)), Datum);
        QCOMPARE(datumVon(ortWert("VORLETZTES_UMBUCHUNGSDATUM", ort)), Datum.addDays(-20));
    }
    // Five days before the transfer just booked, but still after the first stored date. The
    // booking counts for the stock, yet none of the dates may change.
    z.datum = Datum.addDays(-5).toString(QStringLiteral("dd.MM.yyyy"));
    QVERIFY(Warenumbuchung_ZeileBuchen(z, Vorgaben, abgelehnt));
    QCOMPARE(datumVon(ortWert("UMBUCHUNGSDATUM", QStringLiteral("R2"))), Datum);
    QCOMPARE(datumVon(ortWert("VORLETZTES_UMBUCHUNGSDATUM", QStringLiteral("R2"))), Datum.addDays(-20));
    QCOMPARE(datumVon(artikelWert("LETZTE_UMB")), Datum);
    // 1 at the start and 1 from each of the two transfers; R1 has gone from 5 to 3 in the same
    // way.
    QCOMPARE(ortWert("LAGERORTBESTAND", QStringLiteral("R2")).toDouble(), 3.0);

    const QStringList vorher = stand();
    m_fix.dialoge->answer(Dlg::No);
    // 3 − 9 = −6 at the source brings up the question. `abgelehnt` reports the No to the caller,
    // as `zuKlein` does for an issue.
    QVERIFY(!Warenumbuchung_ZeileBuchen(zeile(QStringLiteral("U"), QStringLiteral("9")), Vorgaben, abgelehnt));
    QVERIFY(abgelehnt);
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(606) + QStringLiteral("\rA1,Schraube,M4\r1,R1")});
    QCOMPARE(stand(), vorher);
}

// --- failures --------------------------------------------------------------------------------------

void TestListenzeilen::fehlerJeSchritt_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("ereignis");
    QTest::addColumn<int>("nummer"); // the text shown, 0: none
    // Only the article and journal steps of receipt and issue have a text: 611 and 610 for the
    // receipt, 609 and 608 for the issue. The other steps fail without a box.
    QTest::newRow("E Stammdaten") << "ES"
                                  << "Stammdaten"
                                  << "UPDATE" << 611;
    QTest::newRow("E Lagerorte") << "ES"
                                 << "Lagerorte"
                                 << "UPDATE" << 0;
    QTest::newRow("E Eingang") << "ES"
                               << "Eingang"
                               << "INSERT" << 610;
    QTest::newRow("E Seriennummern") << "ES"
                                     << "Seriennummern"
                                     << "INSERT" << 0;
    QTest::newRow("A Stammdaten") << "AS"
                                  << "Stammdaten"
                                  << "UPDATE" << 609;
    QTest::newRow("A Lagerorte") << "AS"
                                 << "Lagerorte"
                                 << "UPDATE" << 0;
    QTest::newRow("A Ausgang") << "AS"
                               << "Ausgang"
                               << "INSERT" << 608;
    QTest::newRow("A Seriennummern") << "AS"
                                     << "Seriennummern"
                                     << "UPDATE" << 0;
    QTest::newRow("A Seriennummern_alt") << "AS"
                                         << "Seriennummern_alt"
                                         << "INSERT" << 0;
    QTest::newRow("U Stammdaten") << "U"
                                  << "Stammdaten"
                                  << "UPDATE" << 0;
    // Target and source are both in Lagerorte and are told apart by the event: R2 has no row and
    // is inserted, R1 has one and is updated.
    QTest::newRow("U Ziel") << "U"
                            << "Lagerorte"
                            << "INSERT" << 0;
    QTest::newRow("U Quelle") << "U"
                              << "Lagerorte"
                              << "UPDATE" << 0;
    QTest::newRow("U Umbuch") << "U"
                              << "Umbuch"
                              << "INSERT" << 0;
}

// A failure at any step leaves every table as it was; the master-data and
// journal steps of receipt and issue tell theirs after the rollback.
void TestListenzeilen::fehlerJeSchritt() {
    QFETCH(QString, art);
    QFETCH(QString, tabelle);
    QFETCH(QString, ereignis);
    QFETCH(int, nummer);
    // Without this setting the serial number steps would be left out, and the triggers on their
    // tables would never fire.
    SerienChargenAktiv = true;
    serieAnlegen(QStringLiteral("C1"), 5);
    // This has to come before the trigger is created, since an UPDATE on Stammdaten is itself one
    // of the statements made to fail.
    con().execute(QStringLiteral("UPDATE Stammdaten SET LETZTER_WE = NULL"));
    fehlerAusloesen(tabelle, ereignis);
    TListenzeile z = zeile(art, QStringLiteral("2"));
    // A receipt needs a new number and an issue a stored one. C1 holds 5 and 2 are taken, so the
    // issue updates the row and does not delete it, which is what its trigger waits for.
    z.serienchargennummer = art == QLatin1String("ES") ? QStringLiteral("C2") : QStringLiteral("C1");
    const QStringList vorher = stand();
    bool nein = false;
    const bool gebucht = art == QLatin1String("ES")   ? Wareneingang_ZeileBuchen(z, Vorgaben, QString())
                         : art == QLatin1String("AS") ? Warenausgang_ZeileDurchfuehren(z, Vorgaben, QString(), nein)
                                                      : Warenumbuchung_ZeileBuchen(z, Vorgaben, nein);
    QVERIFY(!gebucht);
    QCOMPARE(stand(), vorher);
    QStringList erwartet;
    if (nummer) erwartet << QStringLiteral("Artikelnummer: A1\rLagernummer/Lagerort: 1/R1\r") + meldung(nummer);
    QCOMPARE(m_fix.dialoge->texts(), erwartet);
}

// An article that is not stored: 605 before any transaction, for each kind.
void TestListenzeilen::artikelFehlt() {
    // The same row is reused for all three kinds. It has no target for the transfer, which does
    // not matter because the missing article ends the booking first.
    TListenzeile z = zeile(QStringLiteral("E"), QStringLiteral("1"));
    z.artikelnummer = QStringLiteral("ZZ");
    bool nein = false;
    QVERIFY(!Wareneingang_ZeileBuchen(z, Vorgaben, QString()));
    z.art = QStringLiteral("A");
    QVERIFY(!Warenausgang_ZeileDurchfuehren(z, Vorgaben, QString(), nein));
    z.art = QStringLiteral("U");
    QVERIFY(!Warenumbuchung_ZeileBuchen(z, Vorgaben, nein));
    QCOMPARE(m_fix.dialoge->texts(), QStringList(3, meldung(605)));
}

// --- the automatic transfer ------------------------------------------------------------------------------

void TestListenzeilen::autobuchungBehalten_data() {
    QTest::addColumn<bool>("behalten");
    QTest::addColumn<QString>("freigeben");
    QTest::addColumn<QString>("quelleDanach");
    // `behalten` outranks the setting: with "J" the source would be freed, but the caller asks for
    // it to be kept. Without it the setting decides.
    QTest::newRow("behalten J") << true << "J"
                                << "0";
    QTest::newRow("freigeben J") << false << "J"
                                 << "fehlt";
    QTest::newRow("freigeben N") << false << "N"
                                 << "0";
}

// On its own (no outer transaction): the full stock moves, the source kept
// or freed, the journal with clerk, remark 1 and no number.
void TestListenzeilen::autobuchungBehalten() {
    QFETCH(bool, behalten);
    QFETCH(QString, freigeben);
    QFETCH(QString, quelleDanach);
    LagerortFreigeben = freigeben;
    // The article already has a transfer dated five days later. It must survive the booking, which
    // shows that this date only moves forward here too.
    con().execute(QStringLiteral("UPDATE Stammdaten SET LETZTE_UMB = ?"), {Datum.addDays(5).startOfDay()});
    TAutobuchung b{QStringLiteral("A1"), 1, QStringLiteral("R1"), 1, QStringLiteral("R2"), 5, QStringLiteral("Unbekannt"), {QStringLiteral("Autobuchung"), QString(), QString(), QString()}, Datum, behalten};
    const TAutobuchungErgebnis e = Warenumbuchung_Autobuchung(con(), b);
    QVERIFY(e.gebucht);
    QVERIFY(e.text.isEmpty());
    // Compared as text, so that "0" for a kept row and "fehlt" for a freed one fit into one
    // column.
    QCOMPARE(ortWert("LAGERORTBESTAND", QStringLiteral("R1")).toString(), quelleDanach);
    QCOMPARE(ortWert("LAGERORTBESTAND", QStringLiteral("R2")).toDouble(), 5.0);
    QCOMPARE(datumVon(artikelWert("LETZTE_UMB")), Datum.addDays(5));
    const auto u = UErsteZeile(con(), QStringLiteral("SELECT SACHBEARBEITER, BEMERKUNG, BEMERKUNG2, AUFTRAGSNUMMER, "
                                                     "UMBUCHDATUM, MENGE FROM Umbuch"));
    QCOMPARE(u->at(0).toString(), QStringLiteral("Unbekannt"));
    QCOMPARE(u->at(1).toString(), QStringLiteral("Autobuchung"));
    QCOMPARE(u->at(2).toString(), QString());
    QCOMPARE(u->at(3).toString(), QString());
    QCOMPARE(datumVon(u->at(4)), Datum);
    QCOMPARE(u->at(5).toDouble(), 5.0);
    // Below 0 fails without a message; an unknown article shows 605 itself.
    const QStringList vorher = stand();
    // The way back from R2, which now holds 5: taking 9 would end at −4. An automatic transfer has
    // nobody to ask, so it fails instead of putting question 606.
    b.ausgangslagerort = QStringLiteral("R2");
    b.eingangslagerort = QStringLiteral("R1");
    b.menge = 9;
    QVERIFY(!Warenumbuchung_Autobuchung(con(), b).gebucht);
    QCOMPARE(stand(), vorher);
    QVERIFY(m_fix.dialoge->shown().isEmpty());
    b.artikelnummer = QStringLiteral("ZZ");
    QCOMPARE(Warenumbuchung_Autobuchung(con(), b).text, meldung(605));
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(605)});
}

// Three transfers in one outer transaction, the second's source missing:
// 1 and 3 stay, nothing of 2 (its target step undone), no box while the
// transaction is open; its 607 text comes back for the caller.
void TestListenzeilen::autobuchungInAussererTransaktion() {
    // A2 is a known article without any stock row, so its transfer fails at the source and not
    // already at the article. A3 gets its 6 at R1.
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND) VALUES ('A2', 4)"));
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND) VALUES ('A3', 6)"));
    ortAnlegen(1, QStringLiteral("R1"), 6, QString(), QStringLiteral("A3"));
    const auto buchung = [](const char* artikel, double menge) {
        return TAutobuchung{QString::fromLatin1(artikel), 1, QStringLiteral("R1"), 1, QStringLiteral("R2"), menge, QStringLiteral("Unbekannt"), {QStringLiteral("Autobuchung"), {}, {}, {}}, Datum, true};
    };
    QStringList texte;
    {
        Db::Transaktion t(con());
        // The failing transfer is in the middle, so the test shows both that the earlier one is
        // not lost and that the later one can still be booked in the same transaction.
        for (const TAutobuchung& b : {buchung("A1", 5), buchung("A2", 4), buchung("A3", 6)}) {
            const TAutobuchungErgebnis e = Warenumbuchung_Autobuchung(con(), b);
            QCOMPARE(e.gebucht, b.artikelnummer != QLatin1String("A2"));
            if (!e.text.isEmpty()) texte << e.text;
        }
        QVERIFY(m_fix.dialoge->shown().isEmpty());
        t.commit();
    }
    QCOMPARE(texte, QStringList{QStringLiteral("Artikelnummer: A2\rLagernummer/Lagerort: 1/R1\r") + meldung(607)});
    // A target row of A2 would mean that half of the failed transfer had been committed along with
    // the other two. The empty LETZTE_UMB further down says the same for the article.
    QCOMPARE(wert(QStringLiteral("SELECT COUNT(*) FROM Lagerorte WHERE ARTIKELNUMMER = 'A2'")).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT COUNT(*) FROM Umbuch")).toInt(), 2);
    QCOMPARE(wert(QStringLiteral("SELECT LAGERORTBESTAND FROM Lagerorte WHERE ARTIKELNUMMER = 'A3' AND LAGERORT = 'R2'"))
                 .toDouble(),
             6.0);
    QVERIFY(artikelWert("LETZTE_UMB", QStringLiteral("A2")).isNull());
}

// The location form's run through the registered transfer: each article to
// its main location, the source kept at 0 for the clean-up, journalled as
// "Unbekannt"/"Autobuchung"; an article without a main location stays; one
// missing from Stammdaten hands 605 back instead of showing it.
void TestListenzeilen::lagerortLaufMitAutobuchung() {
    // The run reaches the transfer only through this registration, which cleanup() takes back.
    WarenumbuchungAutobuchungAnmelden();
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND) VALUES ('A2', 4)"));
    ortAnlegen(1, QStringLiteral("R2"), 1);
    // A9 has stock and a main location but no row in Stammdaten, so its transfer gets as far as
    // looking up the article and fails there.
    ortAnlegen(1, QStringLiteral("R1"), 3, QString(), QStringLiteral("A9"));
    ortAnlegen(1, QStringLiteral("R2"), 0, QString(), QStringLiteral("A9"));
    // This marks the rows at R2 that exist at this point, those of A1 and A9. A2 has stock only at
    // R1 and so is left without a main location.
    con().execute(QStringLiteral("UPDATE Lagerorte SET HAUPTLAGERORT = 'J' WHERE LAGERORT = 'R2'"));
    ortAnlegen(1, QStringLiteral("R1"), 4, QString(), QStringLiteral("A2"));
    // A9 stands first on purpose: its failure must not keep A1, which comes after it, from being
    // moved.
    const THauptlagerortLauf lauf = ULagerortZuHauptlagerortenBuchen(
        con(), 1, QStringLiteral("R1"), {QStringLiteral("A9"), QStringLiteral("A1"), QStringLiteral("A2")}, Datum);
    // The run is committed although one article failed; only A1 counts as moved, as A2 had nowhere
    // to go and is no error.
    QVERIFY(lauf.festgeschrieben);
    QCOMPARE(lauf.umgebucht, 1);
    QCOMPARE(lauf.texte, QStringList{meldung(605)});
    QVERIFY(m_fix.dialoge->shown().isEmpty());
    QCOMPARE(wert(QStringLiteral("SELECT LAGERORTBESTAND FROM Lagerorte WHERE ARTIKELNUMMER = 'A9' AND LAGERORT = 'R1'"))
                 .toDouble(),
             3.0);
    QCOMPARE(ortWert("LAGERORTBESTAND", QStringLiteral("R1")).toDouble(), 0.0);
    // The 1 already at the main location plus the 5 from R1.
    QCOMPARE(ortWert("LAGERORTBESTAND", QStringLiteral("R2")).toDouble(), 6.0);
    QCOMPARE(wert(QStringLiteral("SELECT SACHBEARBEITER FROM Umbuch WHERE BEMERKUNG = 'Autobuchung'")).toString(),
             QStringLiteral("Unbekannt"));
    QCOMPARE(wert(QStringLiteral("SELECT LAGERORTBESTAND FROM Lagerorte WHERE ARTIKELNUMMER = 'A2'")).toDouble(), 4.0);
}

// --- two workstations -----------------------------------------------------------------------------------

namespace {

struct TZaehlung {
    // Three threads count at the same time, so plain integers would lose increments.
    QAtomicInt gebucht, fehler;
};

// `runden` bookings on a connection of its own; an attempt that met the
// other's lock is tried again (bounded).
template <class F>
void buchenLassen(Db::Connection& haupt, int runden, F buchen, TZaehlung& z) {
    // The connection is opened inside the thread that uses it and takes only its settings from the
    // main one. Separate connections are also what makes the bookings compete for locks at all.
    Db::Connection c;
    c.copySettings(haupt);
    c.connect();
    for (int i = 0; i < runden; ++i)
        for (int wiederholung = 0;; ++wiederholung) {
            // Each attempt is a complete transaction, so a repeat after a lock starts afresh on
            // the current stock. A booking gets 21 attempts at most; after that, or at once for
            // any other outcome, it counts as an error.
            const TBuchungsergebnis e = buchen(c);
            if (e.gebucht()) z.gebucht.fetchAndAddRelaxed(1);
            else if (e.ausgang == TBuchungsausgang::Gesperrt && wiederholung < 20) continue;
            else z.fehler.fetchAndAddRelaxed(1);
            // Leaves only the loop of repeats; the next booking follows.
            break;
        }
    c.disconnect();
}

} // namespace

// Row receipts, row issues and page issues of one article at one location
// from three connections at once: every booking counts, totals add up.
void TestListenzeilen::zeilenUndSeitenZugleich() {
    if (TervaniTest::zeilenBackend() == TervaniTest::Backend::Lokal)
        QSKIP("locks between workstations run on the Firebird server and MariaDB");
    // The stock is high enough for any order of the bookings: the issues take 40 in all, so even
    // without a single receipt 60 would be left. No booking can go below 0 and turn into a
    // question.
    con().execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = 100"));
    con().execute(QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = 100"));
    // The values are prepared before the threads start, and the threads take them by reference.
    // They must therefore stay unchanged and outlive all three threads.
    const TWareneingangZeile eingang =
        Wareneingang_ZeileDaten(zeile(QStringLiteral("E"), QStringLiteral("2")), Vorgaben, QString());
    TWarenausgangZeile ausgang =
        Warenausgang_ZeileDaten(zeile(QStringLiteral("A"), QStringLiteral("1")), Vorgaben, QString());
    // The issue page has its own data and its own transaction. It runs against the row bookings
    // here because both change the same article and location and have to respect each other's
    // locks.
    TWarenausgangDaten seite;
    seite.artikelnummer = QStringLiteral("A1");
    seite.menge = QStringLiteral("1");
    seite.datum = Datum;
    seite.lager = QStringLiteral("1");
    seite.lagerort = QStringLiteral("R1");
    seite.lagerortFreigeben = QStringLiteral("N");
    TZaehlung z;
    Db::Connection& haupt = con();
    std::unique_ptr<QThread> t1(QThread::create(
        [&] { buchenLassen(
                  haupt, 20, [&](Db::Connection& c) { return Wareneingang_ZeileTransaktion(c, eingang); }, z); }));
    std::unique_ptr<QThread> t2(QThread::create(
        [&] { buchenLassen(
                  haupt, 20, [&](Db::Connection& c) { return Warenausgang_ZeileTransaktion(c, ausgang); }, z); }));
    std::unique_ptr<QThread> t3(QThread::create(
        [&] { buchenLassen(
                  haupt, 20, [&](Db::Connection& c) { return Warenausgang_Transaktion(c, seite); }, z); }));
    // All three threads exist before the first one starts, so that their bookings overlap as much
    // as possible.
    for (auto* t : {t1.get(), t2.get(), t3.get()}) t->start();
    // Four minutes for each thread, so that a deadlock ends as a failed test and not as a hanging
    // run.
    for (auto* t : {t1.get(), t2.get(), t3.get()}) QVERIFY(t->wait(240000));
    QCOMPARE(z.fehler.loadRelaxed(), 0);
    // 3 threads with 20 bookings each. Together with the error count of 0 this means that every
    // lock conflict was resolved by a repeat.
    QCOMPARE(z.gebucht.loadRelaxed(), 60);
    // 20 receipts of 2 add 40, and the two kinds of issue take 20 each, so the stock must be back
    // at 100. A lost update would show as a different total, here or at the location.
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 100.0 + 40 - 20 - 20);
    QCOMPARE(ortWert("LAGERORTBESTAND", QStringLiteral("R1")).toDouble(), 100.0);
    // One journal row for each booking, 20 receipts and 40 issues: an attempt that was rolled back
    // because of a lock must not leave a row behind.
    QCOMPARE(anzahl(QStringLiteral("Eingang")) + anzahl(QStringLiteral("Ausgang")), 60);
}

TERVANI_TEST_MAIN(TestListenzeilen)
#include "tst_listenzeilen.moc"
