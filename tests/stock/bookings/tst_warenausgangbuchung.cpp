// The goods issue, once per kind of stock database: the page's input check
// and questions, the transaction with its date modes, freeing a location at
// 0, serial numbers consumed and recorded, the issue number, all-or-nothing
// under an injected failure, answers that became stale while another
// workstation booked, the issue locations, the slip and the template store,
// and two threads issuing from one location and one batch at once.

#include "BackendZeilen.h"
#include "Bestandsabfragen.h"
#include "TestMain.h"

#include "bookings/issue/WarenausgangSeite.h"
#include "bookings/serials/SerienChargen.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "widgets/DBControls.h"

#include <QAtomicInt>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <QThread>
#include <memory>

using namespace TervaniTest::Bestand;

namespace {

// Fixed issue date that the stored dates are counted from, so results don't depend on the clock.
// The literals 10.03.2026 in datumsmodi() and 2026-03-10 in drucken() spell out the same day and
// must change with it.
const QDate Datum(2026, 3, 10);
// The combo entry for R1 with the stock of 5 that init() gives it. It serves as input and, in
// lagerorte(), as the expected text. Tests that set another stock keep using it: serien() books 8
// or 6 from a location of 20 while the text still says 5.
const QString Eintrag = QStringLiteral("R1 | 1 [Bstd.: 5]");

// The column name goes in through arg() because SQL can't bind identifiers, so pass fixed literals
// here; the location is a bound value. Article A1 and store 1 are built in.
QVariant ortWert(const char* spalte, const QString& ort = QStringLiteral("R1")) {
    return wert(QStringLiteral("SELECT %1 FROM Lagerorte WHERE ARTIKELNUMMER = 'A1' AND LAGER = 1 AND LAGERORT = ?")
                    .arg(QLatin1String(spalte)),
                {ort});
}
// Adds the article's row for a location in Lagerorte and nothing else. The location's own entry in
// Lager comes from lagerAnlegen(); lagerorte() uses R4 without one to show that such a row is not
// offered.
void ortAnlegen(const QString& ort, double bestand, const QVariant& eingang = QVariant(),
                const QString& gesperrt = QString()) {
    con().execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, "
                                 "EINGANGSDATUM, GESPERRT) VALUES ('A1', 1, ?, ?, ?, ?)"),
                  {ort, bestand, eingang, gesperrt});
}
// The receipt date, the time 08:00:00 and the remark 'vom Eingang' are fixed because serien()
// expects to find exactly these again in the history row.
void serieAnlegen(const QString& nummer, double menge) {
    con().execute(QStringLiteral("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE, "
                                 "EINGANGSDATUM, E_UHRZEIT, E_BEMERKUNG1, LAGER, LAGERORT) VALUES ('A1', ?, ?, ?, "
                                 "'08:00:00', 'vom Eingang', 1, 'R1')"),
                  {nummer, menge, Datum.addDays(-20).startOfDay()});
}
// Sets the article's total and the stock of R1 independently, and they need not agree. A test can
// thus bring one of them to its limit while the other has plenty, as gesamtbestand() does with 2
// in total and 20 at the location.
void bestandSetzen(double gesamt, double ort) {
    con().execute(QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = ? WHERE ARTIKELNUMMER = 'A1'"), {gesamt});
    con().execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = ? WHERE ARTIKELNUMMER = 'A1' AND "
                                 "LAGERORT = 'R1'"),
                  {ort});
    // init() read the article into ZQueryMain before this change. Re-reading the record keeps the
    // dataset in step with the table; otherwise it would still hold the total of 10.
    DataModuleMain->ZQueryMain->refreshRecord();
}

// Everything an issue of A1 may write, as one comparable list.
QStringList stand() {
    // Values are compared as text, so NULL and an empty string look alike, and the sum over an
    // empty Seriennummern gives an empty entry. Take the snapshot after the test's own
    // preparations, or those would count as a change.
    QStringList s;
    for (const char* spalte : {"LAGERBESTAND", "LAGERBESTAND_PALETTEN", "LETZTER_WA"}) s << artikelWert(spalte).toString();
    // The row count stands beside the stock of R1 because an issue can delete the location row as
    // well as change it.
    s << QString::number(anzahl(QStringLiteral("Lagerorte"))) << ortWert("LAGERORTBESTAND").toString()
      << ortWert("AUSGANGSDATUM").toString() << QString::number(anzahl(QStringLiteral("Ausgang")))
      << wert(QStringLiteral("SELECT SUM(MENGE) FROM Seriennummern")).toString()
      << QString::number(anzahl(QStringLiteral("Seriennummern_alt")))
      << wert(QStringLiteral("SELECT WANUMMER FROM ALSYSTEM")).toString();
    return s;
}

// A valid request for the tests that skip the page. The quantity is text, so allesOderNichts() can
// pass "2x". Release "N" keeps a location at 0 without a question, which lets the request run
// where nobody answers, as in the threads. Number and serial numbers are left for the caller to
// fill.
TWarenausgangDaten ausgang(const QString& menge) {
    TWarenausgangDaten d;
    d.artikelnummer = QStringLiteral("A1");
    d.menge = menge;
    d.datum = Datum;
    d.lager = QStringLiteral("1");
    d.lagerort = QStringLiteral("R1");
    d.sachbearbeiter = QStringLiteral("Meier");
    d.bemerkungen[0] = QStringLiteral("Ausgabe 1");
    d.kundennummer = QStringLiteral("K9");
    d.lagerortFreigeben = QStringLiteral("N");
    return d;
}

// The issue page's controls, standing alone.
struct Seite {
    // Declared first because the initialisers below use it as parent. It is therefore destroyed
    // last and deletes the controls itself; the raw pointers need no delete.
    QWidget fenster;
    QLineEdit* nummer = new QLineEdit(&fenster);
    QDateEdit* datum = new QDateEdit(&fenster);
    QLineEdit* menge = new QLineEdit(&fenster);
    QLineEdit* preis = new QLineEdit(&fenster);
    QComboBox* ort = new QComboBox(&fenster);
    QComboBox* bearbeiter = new QComboBox(&fenster);
    QComboBox* kunde = new QComboBox(&fenster);
    QTableWidget* grid = new QTableWidget(&fenster);
    Widgets::TDBRadioGroup* ansicht = new Widgets::TDBRadioGroup(&fenster);
    QCheckBox* drucken = new QCheckBox(&fenster);
    // The set of control pointers handed to the page functions. The constructor connects it to the
    // controls above, so a test can set a control directly and the page functions see it.
    TWarenausgangSeite s;
    int vorbereitet = 0;

    Seite() {
        // Editable, so setCurrentText() accepts free text and clearing can leave an empty text.
        // The location combo stays a pure selection, where "nothing chosen" is index -1.
        for (QComboBox* c : {bearbeiter, kunde}) c->setEditable(true);
        // Adding to an empty combo selects its first entry, so "Meier" is current even without a
        // preset. vorlage() expects that name in the stored template.
        bearbeiter->addItems({QStringLiteral("Meier"), QStringLiteral("Schulz")});
        kunde->hide();
        // The order matters: index 1 is the serial number view, which vorbelegen() expects to be
        // selected while serial numbers are on.
        ansicht->setItems({QStringLiteral("Warenausgänge"), QStringLiteral("Ser./Chargennummern")});
        SerienChargen_WAGridEinrichten(grid, false);
        s.EditWarenausgangNummer = nummer;
        s.DateTimePckWarenausgangAusgangsdatum = datum;
        s.EditWarenausgangMenge = menge;
        s.EditWarenausgangPreis = preis;
        s.CmbBoxWarenausgangLagerort = ort;
        s.CmbBoxWarenausgangSachbearbeiter = bearbeiter;
        // Ten remark fields, counted from 0 here but from 1 in the table: what serien() writes
        // into field 1 is expected in A_BEMERKUNG2.
        for (int i = 0; i < 10; ++i) {
            auto* b = new QComboBox(&fenster);
            b->setEditable(true);
            s.CmbBoxWarenausgangBemerkungen[i] = b;
        }
        s.CmbBoxWarenausgangKundennummer = kunde;
        s.StringGridWASerienChargen = grid;
        s.RadioGrpWATabellenansichtUmschalter = ansicht;
        s.ChkBoxWarenausgangDrucken = drucken;
        // The callback keeps this pointer. Seite can't be copied or moved, since QWidget can't, so
        // the pointer stays good as long as the callback itself.
        s.seiteVorbereiten = [this] { ++vorbereitet; };
    }
    // Replaces the location list with one selected entry and sets the date to Datum. Call it after
    // Warenausgang_Vorbelegen(), which writes its own quantity and today's date. Clerk, price,
    // remarks and number are not touched.
    void eingeben(const QString& eintrag, const QString& m) {
        ort->clear();
        ort->addItem(eintrag);
        ort->setCurrentIndex(0);
        menge->setText(m);
        datum->setDate(Datum);
    }
    void serien(const QStringList& zeilen) {
        for (int z = 0; z < zeilen.size(); ++z) {
            const QStringList zellen = zeilen[z].split(u';');
            grid->setItem(z + 1, 0, new QTableWidgetItem(zellen[0]));
            grid->setItem(z + 1, 1, new QTableWidgetItem(zellen[1]));
        }
    }
};

} // namespace

// The tests enter at three depths. Warenausgang_Buchen() runs the whole page with its questions,
// Warenausgang_Durchfuehren() takes a finished request and may still ask, and
// Warenausgang_Transaktion() makes one attempt and returns the outcome without a dialog. QTest
// calls init() and cleanup() around each data row, so a row starts from the same article, location
// and settings.
class TestWarenausgangBuchung : public QObject {
    Q_OBJECT
private slots:
    // Global test data: QTest repeats the test functions for each backend row, and init() fetches
    // the current one under the name "backend".
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup();

    void eingabe_data();
    void eingabe();
    void gesamtbestand();
    void lagerortZuKlein();
    void datumsmodi_data();
    void datumsmodi();
    void nullBestand_data();
    void nullBestand();
    void serien_data();
    void serien();
    void nummerInzwischenWeg();
    void nummer_data();
    void nummer();
    void frageWaehrendAndererBucht();
    void gesperrterLagerort();
    void allesOderNichts_data();
    void allesOderNichts();
    void lagerorte();
    void vorbelegen();
    void drucken();
    void vorlage();
    void zweiThreadsEinLagerort();
    void zweiThreadsEineCharge();

private:
    // Decides which SQL dialect fehlerAusloesen() uses; the other kinds of database take the
    // Firebird form.
    bool mariaDb() const { return TervaniTest::zeilenBackend() == TervaniTest::Backend::MariaDb; }
    void fehlerAusloesen(const QString& tabelle, const QString& ereignis);

    // Lives across the tests; init() starts it and cleanup() finishes it. Its dialoge takes the
    // answers a test lays down in advance, in the order the questions will come, and records the
    // boxes shown.
    TervaniTest::DataModuleWithDialogs m_fix;
};

// The order counts: database first, then the rows, then the datasets read again, then the position
// on A1, and last the global settings.
void TestWarenausgangBuchung::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    // A failed check inside start() returns from start() alone. Without this line the inserts
    // below would run although the start had failed.
    if (QTest::currentTestFailed()) return;
    // The total of 10 differs from the location's 5, so a test can tell which of the two a booking
    // changed. Four pieces make a pallet: after an issue of 6 the remaining 4 count as 1 pallet.
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND, VERPACKUNGSEINHEIT_PALETTEN) "
                                 "VALUES ('A1', 10, 4)"));
    // The location needs both: its entry in Lager and the article's row in Lagerorte.
    lagerAnlegen(QStringLiteral("R1"));
    ortAnlegen(QStringLiteral("R1"), 5, Datum.addDays(-20).startOfDay());
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET WANUMMER = 0"));
    // The rows above were written by plain SQL, past the datasets. Both are read again here,
    // otherwise locate() would search a result without A1 and the counter would still show its old
    // value.
    DataModuleMain->ZTblSystem->refresh();
    DataModuleMain->ZQueryMain->refresh();
    QVERIFY(DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("A1")));
    // These settings are global variables that outlive a test. Each one that a test switches, such
    // as SerienChargenAktiv or MaxMengeEinsProLagerort, must be reset here so that the next test
    // doesn't inherit it.
    WeWaBuchenErlaubt = true;
    SerienChargenAktiv = false;
    LagerortFreigeben = QStringLiteral("N");
    MaxMengeEinsProLagerort = false;
    WarenbewegungenGrafisch = false;
    DruckenNachfragen = false;
    FrageNochEinWarenausgang = false;
    FrageWarenausgangOhneKunde = false;
    // A booking writes both texts. allesOderNichts() takes an empty WaDatum as proof that none
    // went through, which works only if the text of an earlier test is gone.
    WaDatum.clear();
    WaUhrzeit.clear();
}

// The serial slip callback of drucken() refers to that function's local variables. They are gone
// by now, so the callback is replaced by an empty one, also after a failed test.
void TestWarenausgangBuchung::cleanup() {
    UWarenausgangSerienbelegAnmelden({});
    m_fix.finish();
}

// Makes the database refuse the given event on the given table until the test is over. The trigger
// fires per row, so the statement under test must really touch a row. Call it after the
// preparations, or they would fail on it themselves.
void TestWarenausgangBuchung::fehlerAusloesen(const QString& tabelle, const QString& ereignis) {
    if (mariaDb()) {
        con().executeCommand(QStringLiteral("CREATE TRIGGER TR_TESTFEHLER BEFORE %1 ON %2 FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Testfehler'")
                                 .arg(ereignis, tabelle));
        // Registered right after the trigger exists, so it is also dropped when a later check ends
        // the test early.
        m_fix.nachTest(QStringLiteral("DROP TRIGGER TR_TESTFEHLER"));
        return;
    }
    // Firebird raises a named exception, which must exist before the trigger that uses it and
    // can't be dropped while the trigger still does. That is why the trigger's removal is
    // registered first below.
    con().executeCommand(QStringLiteral("CREATE EXCEPTION E_TESTFEHLER 'Testfehler'"));
    // The placeholders go by number, not by position: %2 is the table and %1 the event, so the
    // argument order is the same as for MariaDB.
    con().executeCommand(QStringLiteral("CREATE TRIGGER TR_TESTFEHLER FOR %2 BEFORE %1 AS BEGIN EXCEPTION E_TESTFEHLER; END")
                             .arg(ereignis, tabelle));
    m_fix.nachTest(QStringLiteral("DROP TRIGGER TR_TESTFEHLER"));
    m_fix.nachTest(QStringLiteral("DROP EXCEPTION E_TESTFEHLER"));
}

void TestWarenausgangBuchung::eingabe_data() {
    QTest::addColumn<QString>("eintrag");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QString>("meldung"); // empty: booked
    QTest::addColumn<QString>("fokus");   // "menge", "ort", "preis"
    // The texts are written out in full because eingabe() compares the complete message; a changed
    // wording in the page must be changed here too.
    const QString palettenGroesser0 =
        QStringLiteral("Bitte geben Sie einen numerischen Wert größer 0 im Datenfeld Menge für die Paletten ein");
    const QString palettenZahl =
        QStringLiteral("Bitte geben Sie einen numerischen Wert im Datenfeld Menge für die Paletten ein");
    const QString mengeZahl = QStringLiteral("Bitte geben Sie einen numerischen Wert im Datenfeld Menge ein");
    const QString mengeGroesser0 =
        QStringLiteral("Bitte geben Sie einen numerischen Wert größer 0 im Datenfeld Menge ein");
    // The part after the slash is the pallet count, the part before it the quantity. 12 of 20
    // leaves 8 in the location and in the total.
    QTest::newRow("12/3") << Eintrag << "12/3"
                          << "1.86"
                          << ""
                          << "";
    // A pallet count of 0 and one that isn't a number, as in the next row, have separate messages.
    QTest::newRow("12/0") << Eintrag << "12/0"
                          << "" << palettenGroesser0 << "menge";
    QTest::newRow("12/x") << Eintrag << "12/x"
                          << "" << palettenZahl << "menge";
    // The pallet count is fine but nothing stands before the slash, so the message is about the
    // quantity, not the pallets.
    QTest::newRow("/3") << Eintrag << "/3"
                        << "" << mengeZahl << "menge";
    QTest::newRow("0") << Eintrag << "0"
                       << "" << mengeGroesser0 << "menge";
    // Quantity and location are valid here, so the price alone can cause the refusal.
    QTest::newRow("Preis") << Eintrag << "2"
                           << "1,8x" << QStringLiteral("Bitte geben Sie einen gültigen Preis ein (Bsp.: 1,86) oder löschen Sie den Feldinhalt")
                           << "preis";
    // An empty entry means that nothing is selected; eingabe() turns it into index -1.
    QTest::newRow("kein Lagerort") << ""
                                   << "2"
                                   << ""
                                   << "Bitte wählen Sie einen Lagerort"
                                   << "ort";
    QTest::newRow("ohne Trenner") << "R1"
                                  << "2"
                                  << ""
                                  << "Bitte wählen Sie einen gültigen Lagerort aus"
                                  << "ort";
    // The separator is there, but what follows it must be a number.
    QTest::newRow("Lager keine Zahl")
        << "R1 | x [Bstd.: 5]"
        << "2"
        << ""
        << "Die Lagernummer ist ungültig - bitte wählen Sie einen anderen Lagerort aus"
        << "ort";
}

// Each fault is refused before the transaction with its message and focus,
// and the input is kept; "12/3" books 12 and leaves 12 in the edit.
void TestWarenausgangBuchung::eingabe() {
    QFETCH(QString, eintrag);
    QFETCH(QString, menge);
    QFETCH(QString, preis);
    QFETCH(QString, meldung);
    QFETCH(QString, fokus);
    // With 20 in both places an issue of 12 stays clear of 0, so the questions about reaching or
    // passing 0 don't come up.
    bestandSetzen(20, 20);
    Seite seite;
    seite.fenster.show();
    seite.eingeben(eintrag, menge);
    // eingeben() has just added and selected an empty entry. Index -1 is the real "no choice",
    // which differs from a selected entry without text.
    if (eintrag.isEmpty()) seite.ort->setCurrentIndex(-1);
    seite.preis->setText(preis);
    const QStringList vorher = stand();
    // Answers the question whether to book.
    m_fix.dialoge->answer(Dlg::Yes);
    Warenausgang_Buchen(seite.s);
    if (meldung.isEmpty()) {
        QCOMPARE(anzahl(QStringLiteral("Ausgang")), 1);
        QCOMPARE(wert(QStringLiteral("SELECT LIEFERMENGE FROM Ausgang")).toDouble(), 12.0);
        QCOMPARE(wert(QStringLiteral("SELECT PREIS FROM Ausgang")).toDouble(), 1.86);
        QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 8.0);
        QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 8.0);
        QCOMPARE(seite.menge->text(), QString()); // the panel is cleared after the booking
        return;
    }
    QCOMPARE(m_fix.dialoge->texts().last(), meldung);
    QCOMPARE(stand(), vorher);
    QCOMPARE(seite.menge->text(), menge);
    // The casts are needed because a line edit pointer and a combo pointer have no common type for
    // the conditional operator.
    QWidget* erwartet = fokus == QLatin1String("menge") ? static_cast<QWidget*>(seite.menge)
                        : fokus == QLatin1String("ort") ? static_cast<QWidget*>(seite.ort)
                                                        : static_cast<QWidget*>(seite.preis);
    // Asks the window which child last received the focus. This also works when the window isn't
    // the active one, as on a test machine without a desktop session.
    QCOMPARE(seite.fenster.focusWidget(), erwartet);
}

// The total reaching 0 is told and booked; below 0 answered No books nothing.
void TestWarenausgangBuchung::gesamtbestand() {
    // An issue of 5 empties the total and the location together. The row of R1 must stay at 0,
    // because the second half sets its stock by an UPDATE that needs the row.
    bestandSetzen(5, 5);
    Seite seite;
    seite.eingeben(Eintrag, QStringLiteral("5"));
    m_fix.dialoge->answer(Dlg::Yes);
    Warenausgang_Buchen(seite.s);
    QVERIFY(m_fix.dialoge->texts().contains(WaTextGesamtNull));
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 0.0);
    QCOMPARE(anzahl(QStringLiteral("Ausgang")), 1);

    // 2 - 3 = -1 in total, while the location keeps 17 of 20. The question about the total is
    // therefore the one that appears, not the one about the location.
    bestandSetzen(2, 20);
    const QStringList vorher = stand();
    seite.eingeben(Eintrag, QStringLiteral("3"));
    // Two answers in the order of the questions: Yes to booking, No to a total below 0.
    m_fix.dialoge->answer(Dlg::Yes);
    m_fix.dialoge->answer(Dlg::No);
    Warenausgang_Buchen(seite.s);
    // The recorded texts still include those of the first booking, so just the last two are
    // compared.
    QCOMPARE(m_fix.dialoge->texts().mid(m_fix.dialoge->texts().size() - 2),
             QStringList({WaTextGesamtUnterNull, WaTextNichtGebucht}));
    QCOMPARE(stand(), vorher);
    QCOMPARE(seite.menge->text(), QStringLiteral("3"));
}

// Location 5, issue 6: No offers the location's stock as the quantity and
// writes nothing (the proposed number is not used up); Yes books −1.
void TestWarenausgangBuchung::lagerortZuKlein() {
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET WANUMMER = 7"));
    DataModuleMain->ZTblSystem->refresh();
    Seite seite;
    // The preset comes before the entries, since it fills in quantity, date and clerk itself. It
    // proposes 7 + 1 = 8.
    QVERIFY(Warenausgang_Vorbelegen(seite.s));
    QCOMPARE(seite.nummer->text(), QStringLiteral("8"));
    seite.eingeben(Eintrag, QStringLiteral("6"));
    seite.bearbeiter->setCurrentText(QStringLiteral("Schulz"));
    const QStringList vorher = stand();
    m_fix.dialoge->answer(Dlg::Yes);
    m_fix.dialoge->answer(Dlg::No); // Der Lagerortbestand sinkt unter 0
    Warenausgang_Buchen(seite.s);
    // mid(1) leaves out the first box, the question whether to book.
    QCOMPARE(m_fix.dialoge->texts().mid(1), QStringList({WaTextUnterNull, WaTextAbgebrochen}));
    QCOMPARE(seite.menge->text(), QStringLiteral("5"));
    QCOMPARE(seite.bearbeiter->currentText(), QStringLiteral("Schulz"));
    QCOMPARE(seite.nummer->text(), QStringLiteral("8"));
    QCOMPARE(stand(), vorher);

    // Second attempt without a new preset: clerk and number 8 are still in the controls from the
    // refused one.
    seite.menge->setText(QStringLiteral("6"));
    m_fix.dialoge->answer(Dlg::Yes);
    m_fix.dialoge->answer(Dlg::Yes);
    Warenausgang_Buchen(seite.s);
    // 5 - 6 = -1 at the location and 10 - 6 = 4 in total. With 4 pieces per pallet that gives 1
    // pallet.
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), -1.0);
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 4.0);
    QCOMPARE(artikelWert("LAGERBESTAND_PALETTEN").toInt(), 1);
    QCOMPARE(wert(QStringLiteral("SELECT AUFTRAGSNUMMER FROM Ausgang")).toString(), QStringLiteral("8"));
    QCOMPARE(wert(QStringLiteral("SELECT SACHBEARBEITER FROM Ausgang")).toString(), QStringLiteral("Schulz"));
    // The issue row records the total as it stands after the booking.
    QCOMPARE(wert(QStringLiteral("SELECT AKTGESAMTLAGERBESTAND FROM Ausgang")).toDouble(), 4.0);
    // Two attempts, one number used: the counter goes from 7 to 8 with the booking, not with the
    // proposal.
    QCOMPARE(wert(QStringLiteral("SELECT WANUMMER FROM ALSYSTEM")).toInt(), 8);
}

void TestWarenausgangBuchung::datumsmodi_data() {
    QTest::addColumn<QDate>("gespeichert"); // the location's AUSGANGSDATUM and the article's LETZTER_WA
    QTest::addColumn<QDate>("ausgang");
    QTest::addColumn<QDate>("vorletztes");
    // A marker date that datumsmodi() writes into VORLETZTES_AUSGANGSDATUM beforehand. If it is
    // still there afterwards, the booking left the column alone.
    const QDate unberuehrt(2000, 1, 1);
    // No earlier issue: the date is entered, and the previous one becomes NULL, replacing the
    // marker.
    QTest::newRow("ohne") << QDate() << Datum << QDate();
    // The stored 5 March moves to the previous date and 10 March takes its place.
    QTest::newRow("vorher") << Datum.addDays(-5) << Datum << Datum.addDays(-5);
    // A second issue on the same day moves nothing, so the previous date isn't overwritten with
    // the day itself.
    QTest::newRow("gleich") << Datum << Datum << unberuehrt;
    // An issue entered late, for 10 March, while 12 March is already stored: the later date stays
    // and the previous one isn't touched.
    QTest::newRow("danach") << Datum.addDays(2) << Datum.addDays(2) << unberuehrt;
}

// The location's issue dates by the date modes; LETZTER_WA only forward.
void TestWarenausgangBuchung::datumsmodi() {
    QFETCH(QDate, gespeichert);
    QFETCH(QDate, ausgang);
    QFETCH(QDate, vorletztes);
    // An invalid QDate stands for "never issued" and is written as NULL.
    const QVariant alt = gespeichert.isValid() ? QVariant(gespeichert.startOfDay()) : QVariant();
    con().execute(QStringLiteral("UPDATE Lagerorte SET AUSGANGSDATUM = ?, VORLETZTES_AUSGANGSDATUM = ?"),
                  {alt, QDate(2000, 1, 1).startOfDay()});
    con().execute(QStringLiteral("UPDATE Stammdaten SET LETZTER_WA = ? WHERE ARTIKELNUMMER = 'A1'"), {alt});
    // The local variable ausgang hides the function of that name, so the call needs the leading
    // colons.
    TWarenausgangDaten d = ::ausgang(QStringLiteral("2"));
    // Starts as true so that the check below proves the call resets it.
    bool zuKlein = true;
    QVERIFY(Warenausgang_Durchfuehren(d, zuKlein));
    QVERIFY(!zuKlein);
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 3.0);
    QCOMPARE(datumVon(ortWert("AUSGANGSDATUM")), ausgang);
    QCOMPARE(datumVon(ortWert("VORLETZTES_AUSGANGSDATUM")), vorletztes);
    QCOMPARE(datumVon(ortWert("EINGANGSDATUM")), Datum.addDays(-20));
    QCOMPARE(datumVon(artikelWert("LETZTER_WA")), ausgang);
    // The flow leaves date and time of the booking in these globals. The time must equal the one
    // stored in the row, since it is also what the slip is printed with.
    QCOMPARE(WaDatum, QStringLiteral("10.03.2026"));
    QCOMPARE(wert(QStringLiteral("SELECT UHRZEIT FROM Ausgang")).toString(), WaUhrzeit);
    QCOMPARE(wert(QStringLiteral("SELECT PALETTEN FROM Ausgang")).toInt(), 0);
}

void TestWarenausgangBuchung::nullBestand_data() {
    QTest::addColumn<QString>("freigeben");
    // 0 can mean "no question" because Yes and No have values other than 0.
    QTest::addColumn<int>("antwort"); // to the question, 0: none asked
    QTest::addColumn<bool>("geloescht");
    QTest::newRow("J") << "J" << 0 << true;
    QTest::newRow("N") << "N" << 0 << false;
    QTest::newRow("F Ja") << "F" << int(Dlg::Yes) << true;
    QTest::newRow("F Nein") << "F" << int(Dlg::No) << false;
}

// An issue of the whole location stock: the row deleted, kept at 0, or asked.
void TestWarenausgangBuchung::nullBestand() {
    QFETCH(QString, freigeben);
    QFETCH(int, antwort);
    QFETCH(bool, geloescht);
    // An answer is laid down just where a question is expected. The last check of this test then
    // confirms that the question came in the two F rows and not for J or N.
    if (antwort) m_fix.dialoge->answer(antwort);
    TWarenausgangDaten d = ausgang(QStringLiteral("5"));
    d.lagerortFreigeben = freigeben;
    bool zuKlein = false;
    QVERIFY(Warenausgang_Durchfuehren(d, zuKlein));
    QCOMPARE(anzahl(QStringLiteral("Lagerorte")), geloescht ? 0 : 1);
    if (!geloescht) QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 0.0);
    // 10 - 5 = 5: the total is the same whether the location row is deleted or kept.
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 5.0);
    QCOMPARE(m_fix.dialoge->texts().contains(WaTextNullFrage), antwort != 0);
}

void TestWarenausgangBuchung::serien_data() {
    QTest::addColumn<double>("gespeichert"); // MENGE of S1
    QTest::addColumn<QString>("menge");      // the panel's quantity
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QString>("meldung"); // empty: booked
    QTest::addColumn<int>("zeile");       // the grid line selected with the message
    QTest::addColumn<QVariant>("rest");   // MENGE of S1 afterwards, null: row gone
    QTest::addColumn<int>("historie");
    const QString zuViel =
        QStringLiteral("Die auszubuchende Menge darf nicht größer sein als die vorhandene Serien-/Chargenmenge von ");
    // 3 of 3 issued: the batch is used up, so its row disappears and one history row remains.
    QTest::newRow("ganz") << 3.0 << "3" << QStringList{"S1;3"} << "" << 0 << QVariant() << 1;
    QTest::newRow("teilweise") << 5.0 << "3" << QStringList{"S1;3"} << "" << 0 << QVariant(2.0) << 1;
    // 3 wanted, 2 there. The message ends with the quantity present, and the batch keeps its 2.
    QTest::newRow("639") << 2.0 << "3" << QStringList{"S1;3"} << zuViel + "2" << 1 << QVariant(2.0) << 0;
    QTest::newRow("640") << 2.0 << "1" << QStringList{"S1;1", "X9;1"}
                         << "X9 Diese Serien-/Chargennummer ist nicht vorhanden - bitte ändern Sie diese Nummer in "
                            "der Tabelle"
                         << 2 << QVariant(2.0) << 0;
    // Each line alone fits into 6, but 4 + 4 = 8 doesn't. Lines with the same number must be added
    // up, and the line that passes the limit, the second, is selected.
    QTest::newRow("4 + 4 von 6") << 6.0 << "8" << QStringList{"S1;4", "S1;4"} << zuViel + "6" << 2 << QVariant(6.0)
                                 << 0;
    // 3 + 3 uses up the 6 exactly: the batch row is gone, and the history has one row per grid
    // line, not one per number.
    QTest::newRow("3 + 3 von 6") << 6.0 << "6" << QStringList{"S1;3", "S1;3"} << "" << 0 << QVariant() << 2;
}

// The serial grid checked and consumed through the page: the history row
// carries the issued quantity, the receipt's remarks and the issue's.
void TestWarenausgangBuchung::serien() {
    QFETCH(double, gespeichert);
    QFETCH(QString, menge);
    QFETCH(QStringList, zeilen);
    QFETCH(QString, meldung);
    QFETCH(int, zeile);
    QFETCH(QVariant, rest);
    QFETCH(int, historie);
    SerienChargenAktiv = true;
    bestandSetzen(20, 20);
    serieAnlegen(QStringLiteral("S1"), gespeichert);
    Seite seite;
    seite.eingeben(Eintrag, menge);
    // The second remark field, looked up as A_BEMERKUNG2 in the history below.
    seite.s.CmbBoxWarenausgangBemerkungen[1]->setCurrentText(QStringLiteral("Ausgabe 2"));
    seite.serien(zeilen);
    m_fix.dialoge->answer(Dlg::Yes);
    Warenausgang_Buchen(seite.s);
    const QVariant s1 = wert(QStringLiteral("SELECT MENGE FROM Seriennummern WHERE SERIENCHARGENNUMMER = 'S1'"));
    QCOMPARE(s1.isNull(), rest.isNull());
    if (!rest.isNull()) QCOMPARE(s1.toDouble(), rest.toDouble());
    QCOMPARE(anzahl(QStringLiteral("Seriennummern_alt")), historie);
    if (!meldung.isEmpty()) {
        QCOMPARE(m_fix.dialoge->texts().last(), meldung);
        QCOMPARE(seite.grid->currentRow(), zeile);
        // Column 0 holds the number and column 1 the quantity. An unknown number selects the
        // former, a quantity too large the latter.
        QCOMPARE(seite.grid->currentColumn(), meldung.startsWith(QLatin1String("X9")) ? 0 : 1);
        QCOMPARE(anzahl(QStringLiteral("Ausgang")), 0);
        return;
    }
    QCOMPARE(anzahl(QStringLiteral("Ausgang")), 1);
    // Reads one history row without an order. In the case with two rows both carry the quantity 3,
    // so it doesn't matter which comes first.
    const auto h = UErsteZeile(con(), QStringLiteral("SELECT MENGE, E_BEMERKUNG1, A_BEMERKUNG2, EINGANGSDATUM, "
                                                     "AUSGANGSDATUM, A_UHRZEIT, E_UHRZEIT FROM Seriennummern_alt"));
    QVERIFY(h);
    QCOMPARE(h->at(0).toDouble(), QStringList(zeilen[0].split(u';'))[1].toDouble());
    QCOMPARE(h->at(1).toString(), QStringLiteral("vom Eingang"));
    QCOMPARE(h->at(2).toString(), QStringLiteral("Ausgabe 2"));
    QCOMPARE(datumVon(h->at(3)), Datum.addDays(-20));
    QCOMPARE(datumVon(h->at(4)), Datum);
    QCOMPARE(h->at(5).toString(), wert(QStringLiteral("SELECT UHRZEIT FROM Ausgang")).toString());
    QCOMPARE(h->at(6).toString(), QStringLiteral("08:00:00"));
}

// Another workstation issued the number after the check: the booking fails
// whole and records no history row for it.
void TestWarenausgangBuchung::nummerInzwischenWeg() {
    serieAnlegen(QStringLiteral("S1"), 1);
    serieAnlegen(QStringLiteral("S2"), 1);
    TWarenausgangDaten d = ausgang(QStringLiteral("2"));
    d.serienChargenAktiv = true;
    // S1 still exists and could be consumed before S2 turns out to be gone. The test therefore
    // also covers taking back work already done in the transaction.
    d.serienChargen = {{QStringLiteral("S1"), QStringLiteral("1")}, {QStringLiteral("S2"), QStringLiteral("1")}};
    // A connection of its own plays the other workstation.
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    b.execute(QStringLiteral("DELETE FROM Seriennummern WHERE SERIENCHARGENNUMMER = 'S2'"));
    b.disconnect();
    // Taken after the other workstation's deletion, so the comparison covers the failed booking
    // alone.
    const QStringList vorher = stand();
    // Calling the transaction directly skips the page's grid check, which leaves the situation
    // after a check that had still found S2.
    const TWarenausgangErgebnis e = Warenausgang_Transaktion(con(), d);
    QCOMPARE(int(e.ausgang), int(TBuchungsausgang::Fehler));
    QCOMPARE(e.text, WaTextSerienChargen);
    QCOMPARE(stand(), vorher);
    QCOMPARE(anzahl(QStringLiteral("Seriennummern_alt")), 0);
}

void TestWarenausgangBuchung::nummer_data() {
    QTest::addColumn<QVariant>("zaehler");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QVariant>("danach");
    // The proposal 41 + 1 = 42 is accepted unchanged, so the counter moves to 42.
    QTest::newRow("Vorschlag") << QVariant(41) << "42"
                               << "42" << QVariant(42);
    // 500 isn't the proposal: the row gets the typed number, and the counter stays at 41, so 42 is
    // still to come.
    QTest::newRow("getippt") << QVariant(41) << "500"
                             << "500" << QVariant(41);
    // Numbering hasn't started and the counter is NULL. A typed 1 starts it.
    QTest::newRow("leer, 1 getippt") << QVariant() << "1"
                                     << "1" << QVariant(1);
    // Without a counter and without a number, the booking goes through with an empty number and
    // numbering stays off.
    QTest::newRow("leer, ohne Nummer") << QVariant() << ""
                                       << "" << QVariant();
}

// WANUMMER is drawn inside the transaction like the receipt's counter.
void TestWarenausgangBuchung::nummer() {
    QFETCH(QVariant, zaehler);
    QFETCH(QString, nummer);
    QFETCH(QString, zeile);
    QFETCH(QVariant, danach);
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET WANUMMER = ?"), {zaehler});
    DataModuleMain->ZTblSystem->refresh();
    TWarenausgangDaten d = ausgang(QStringLiteral("1"));
    // The proposal is kept beside the number actually entered, because the counter's behaviour
    // depends on whether the two agree.
    Warenausgang_NaechsteNummer(d.vorgeschlageneNummer);
    d.nummer = nummer;
    bool zuKlein = false;
    QVERIFY(Warenausgang_Durchfuehren(d, zuKlein));
    QCOMPARE(wert(QStringLiteral("SELECT AUFTRAGSNUMMER FROM Ausgang")).toString(), zeile);
    const QVariant jetzt = wert(QStringLiteral("SELECT WANUMMER FROM ALSYSTEM"));
    // NULL is compared by itself first, since toInt() would make it 0 and hide the difference.
    QCOMPARE(jetzt.isNull(), danach.isNull());
    if (!danach.isNull()) QCOMPARE(jetzt.toInt(), danach.toInt());
}

// While this workstation's question is open, another issues 1 from the same
// location without waiting; the location then no longer reaches 0, so the
// transaction rolls back and the flow asks once more, now whether to go
// below 0.
void TestWarenausgangBuchung::frageWaehrendAndererBucht() {
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    // The handler already installed is kept and still called first, so the fixture goes on doing
    // its part for each box.
    const auto alt = m_fix.dialoge->onShown;
    bool gebuchtVonB = false;
    m_fix.dialoge->onShown = [&](const Dlg::Shown& box) {
        alt(box);
        // Reacts to the question about location 0 and books once; the flag prevents a second issue
        // if the question came again.
        if (box.text != WaTextNullFrage || gebuchtVonB) return;
        // Runs while the question is still open. 5 - 1 = 4 needs no answer, and the request has
        // release "N", so this booking can't open a box of its own.
        gebuchtVonB = Warenausgang_Transaktion(b, ausgang(QStringLiteral("1"))).gebucht();
    };
    // The answers are used in order: the first belongs to 5 - 5 = 0, the second to 4 - 5 = -1
    // after the other issue.
    m_fix.dialoge->answer(Dlg::Yes); // free the location at 0
    m_fix.dialoge->answer(Dlg::Yes); // below 0 after all
    TWarenausgangDaten d = ausgang(QStringLiteral("5"));
    d.lagerortFreigeben = QStringLiteral("F");
    bool zuKlein = false;
    QVERIFY(Warenausgang_Durchfuehren(d, zuKlein));
    // The handler refers to variables of this function, so the old one is put back before they go
    // out of scope.
    m_fix.dialoge->onShown = alt;
    QVERIFY(gebuchtVonB);
    QCOMPARE(m_fix.dialoge->texts(), QStringList({WaTextNullFrage, WaTextUnterNull}));
    // 5 - 1 - 5 = -1 at the location and 10 - 1 - 5 = 4 in total, with one issue row from each
    // workstation.
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), -1.0);
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 4.0);
    QCOMPARE(anzahl(QStringLiteral("Ausgang")), 2);
    b.disconnect();
}

// The location row held by another workstation past the bounded wait: the
// lock message after the rollback, nothing written, no location question.
void TestWarenausgangBuchung::gesperrterLagerort() {
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    b.startTransaction();
    // The written value doesn't matter; the open transaction holds the row's lock until the
    // rollback below. The call under test therefore has to give up by itself.
    b.execute(QStringLiteral("UPDATE Lagerorte SET GESPERRT = 'N' WHERE LAGERORT = 'R1'"));
    const QStringList vorher = stand();
    TWarenausgangDaten d = ausgang(QStringLiteral("2"));
    bool zuKlein = false;
    QVERIFY(!Warenausgang_Durchfuehren(d, zuKlein));
    b.rollback();
    b.disconnect();
    // A lock is not a shortage: the caller must not take it as a reason to offer the location's
    // stock as the quantity.
    QVERIFY(!zuKlein);
    QCOMPARE(stand(), vorher);
    QCOMPARE(m_fix.dialoge->texts(), QStringList{Db::LockTimeoutMessage});
    QCOMPARE(m_fix.dialoge->shown().last().kind, Dlg::Kind::Error);
}

void TestWarenausgangBuchung::allesOderNichts_data() {
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("ereignis");
    QTest::addColumn<QString>("menge");
    QTest::newRow("Stammdaten") << "Stammdaten"
                                << "UPDATE"
                                << "2";
    QTest::newRow("Lagerorte") << "Lagerorte"
                               << "UPDATE"
                               << "2";
    QTest::newRow("Zaehler") << "ALSYSTEM"
                             << "UPDATE"
                             << "2";
    QTest::newRow("Ausgang") << "Ausgang"
                             << "INSERT"
                             << "2";
    QTest::newRow("Seriennummern") << "Seriennummern"
                                   << "UPDATE"
                                   << "2";
    QTest::newRow("Seriennummern_alt") << "Seriennummern_alt"
                                       << "INSERT"
                                       << "2";
    // No trigger here: the request itself is faulty, because "2x" can't be read as a number.
    QTest::newRow("Menge keine Zahl") << ""
                                      << ""
                                      << "2x";
}

// A failure at any step leaves every table and the counter as they were,
// and the flow shows no step's text.
void TestWarenausgangBuchung::allesOderNichts() {
    QFETCH(QString, tabelle);
    QFETCH(QString, ereignis);
    QFETCH(QString, menge);
    // 2 of 4 leaves a rest, so the batch row is updated and stays. The UPDATE trigger on
    // Seriennummern depends on that.
    serieAnlegen(QStringLiteral("S1"), 4);
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET WANUMMER = 1000"));
    DataModuleMain->ZTblSystem->refresh();
    // The trigger comes after the setup, which itself updates ALSYSTEM and would otherwise fail in
    // the row "Zaehler".
    if (!tabelle.isEmpty()) fehlerAusloesen(tabelle, ereignis);
    const QStringList vorher = stand();
    TWarenausgangDaten d = ausgang(menge);
    d.serienChargenAktiv = true;
    d.serienChargen = {{QStringLiteral("S1"), QStringLiteral("2")}};
    Warenausgang_NaechsteNummer(d.vorgeschlageneNummer);
    // Number equal to proposal, so the booking has to advance the counter. With another number
    // ALSYSTEM wouldn't be updated and its trigger wouldn't fire.
    d.nummer = d.vorgeschlageneNummer;
    bool zuKlein = false;
    QVERIFY(!Warenausgang_Durchfuehren(d, zuKlein));
    QVERIFY(!zuKlein);
    QCOMPARE(stand(), vorher);
    QVERIFY(WaDatum.isEmpty());
    QVERIFY(m_fix.dialoge->texts().isEmpty());
}

// Offered: rows not locked, whose location stands unlocked in Lager, the
// oldest receipt first; a single entry is selected.
void TestWarenausgangBuchung::lagerorte() {
    // R0 is valid but received later than R1. R2 is locked in the article's row, R3 is locked in
    // Lager, and R4 has no entry in Lager. The last three have the oldest receipt, so they would
    // head the list if they were let through.
    ortAnlegen(QStringLiteral("R0"), 7, Datum.addDays(-2).startOfDay());
    ortAnlegen(QStringLiteral("R2"), 1, Datum.addDays(-30).startOfDay(), QStringLiteral("J"));
    ortAnlegen(QStringLiteral("R3"), 1, Datum.addDays(-30).startOfDay());
    ortAnlegen(QStringLiteral("R4"), 1, Datum.addDays(-30).startOfDay());
    lagerAnlegen(QStringLiteral("R0"));
    lagerAnlegen(QStringLiteral("R2"));
    lagerAnlegen(QStringLiteral("R3"), QStringLiteral("J"));
    Seite seite;
    Warenausgang_LagerortVorschlag(seite.s, QStringLiteral("A1"));
    QStringList eintraege;
    for (int i = 0; i < seite.ort->count(); ++i) eintraege << seite.ort->itemText(i);
    QCOMPARE(eintraege, QStringList({Eintrag, QStringLiteral("R0 | 1 [Bstd.: 7]")}));
    // With two entries to choose from nothing is selected, so the user has to decide.
    QCOMPARE(seite.ort->currentIndex(), -1);

    con().execute(QStringLiteral("DELETE FROM Lagerorte WHERE LAGERORT <> 'R1'"));
    Warenausgang_LagerortVorschlag(seite.s, QStringLiteral("A1"));
    QCOMPARE(seite.ort->count(), 1);
    QCOMPARE(seite.ort->currentText(), Eintrag);
    // Both queries are shared across the program, so the proposal must leave them closed.
    QVERIFY(!DataModuleMain->ZQueryVar1->active() && !DataModuleMain->ZQueryVar2->active());
}

// The preset: the next number while numbering is on, the default quantity
// or "1", the sales price, the first clerk; clearing keeps the locations.
void TestWarenausgangBuchung::vorbelegen() {
    con().execute(QStringLiteral("UPDATE Stammdaten SET VORGABE_WA_MENGE = 3, VK_EURO = 2.5 WHERE ARTIKELNUMMER = 'A1'"));
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET WANUMMER = 41"));
    DataModuleMain->ZTblSystem->refresh();
    // Quantity and price were changed by SQL, so the article's record is read again before the
    // preset runs.
    DataModuleMain->ZQueryMain->refreshRecord();
    Seite seite;
    SerienChargenAktiv = true;
    QVERIFY(Warenausgang_Vorbelegen(seite.s));
    QCOMPARE(seite.nummer->text(), QStringLiteral("42"));
    QCOMPARE(seite.menge->text(), QStringLiteral("3"));
    QCOMPARE(seite.preis->text(), QStringLiteral("2,50")); // as the article page shows VK_EURO
    QCOMPARE(seite.bearbeiter->currentText(), QStringLiteral("Meier"));
    QCOMPARE(seite.datum->date(), QDate::currentDate());
    QCOMPARE(seite.ansicht->itemIndex(), 1);
    // One piece per location goes before the article's default quantity: 1 instead of 3.
    MaxMengeEinsProLagerort = true;
    QVERIFY(Warenausgang_Vorbelegen(seite.s));
    QCOMPARE(seite.menge->text(), QStringLiteral("1"));

    seite.eingeben(Eintrag, QStringLiteral("2"));
    seite.serien({QStringLiteral("S1;1")});
    Warenausgang_FelderLeeren(seite.s);
    QCOMPARE(seite.menge->text(), QString());
    QCOMPARE(seite.nummer->text(), QString());
    QCOMPARE(seite.bearbeiter->currentText(), QString());
    // The entry stays in the list but is no longer selected, so the next issue needs a fresh
    // choice.
    QCOMPARE(seite.ort->count(), 1);
    QCOMPARE(seite.ort->currentIndex(), -1);
    QCOMPARE(USerienChargenZelle(seite.grid, 1, 0), QString());
}

// The slip: without a report runner it fails with 350 and the booking
// stays; with serial numbers the grid holds the numbers while the
// serial slip prints and is emptied afterwards.
void TestWarenausgangBuchung::drucken() {
    SerienChargenAktiv = true;
    bestandSetzen(20, 20);
    serieAnlegen(QStringLiteral("S1"), 5);
    Seite seite;
    seite.eingeben(Eintrag, QStringLiteral("2"));
    seite.serien({QStringLiteral("S1;2")});
    seite.drucken->setChecked(true);
    QStringList gedruckt;
    // Copies the cells at the moment the slip is printed. Reading them after the booking would be
    // too late, because the grid has been emptied by then.
    UWarenausgangSerienbelegAnmelden([&](QWidget*, const QString& artikel, const QDate& datum, const QString& zeit) {
        gedruckt << artikel << datum.toString(Qt::ISODate) << zeit << USerienChargenZelle(seite.grid, 1, 0)
                 << USerienChargenZelle(seite.grid, 1, 1);
    });
    m_fix.dialoge->answer(Dlg::Yes);
    Warenausgang_Buchen(seite.s);
    QCOMPARE(gedruckt, QStringList({"A1", "2026-03-10", WaUhrzeit, "S1", "2"}));
    QCOMPARE(USerienChargenZelle(seite.grid, 1, 0), QString());

    // Without serial numbers the ordinary slip is used, called directly with the data of the
    // booking just made. Its failure must not touch that booking, so one issue row remains.
    SerienChargenAktiv = false;
    QVERIFY(!Warenausgang_Drucken(seite.s, QStringLiteral("A1"), WaUhrzeit, Datum));
    QCOMPARE(m_fix.dialoge->texts().last(), QStringLiteral("Fehler beim Druck des Warenausgangsbeleg"));
    QCOMPARE(anzahl(QStringLiteral("Ausgang")), 1);
}

// The same template twice is stored once (654); a failing insert shows one
// error with the database's text.
void TestWarenausgangBuchung::vorlage() {
    Seite seite;
    seite.eingeben(Eintrag, QStringLiteral("2/1"));
    // The check cuts "2/1" down to "2" and still returns false. The template is then saved from
    // the plain quantity.
    QVERIFY(!Warenausgang_EingabePruefen(seite.s, true));
    QCOMPARE(seite.menge->text(), QStringLiteral("2"));
    QVERIFY(Warenausgang_VorlageSpeichern(seite.s));
    // The second save reports success although it adds no row. The single message below belongs to
    // it; the first save is silent.
    QVERIFY(Warenausgang_VorlageSpeichern(seite.s));
    QCOMPARE(m_fix.dialoge->texts(), QStringList({QStringLiteral("Diese Buchungsvorlage ist schon gespeichert..")}));
    // The aggregates put count and values into one result row. With a count of 1, each MIN is
    // simply the value of the stored template.
    const auto t = UErsteZeile(con(), QStringLiteral("SELECT COUNT(*), MIN(EINGANG_AUSGANG_UMBUCH), MIN(MENGE), "
                                                     "MIN(AUSGANGSLAGER), MIN(AUSGANGSLAGERORT), MIN(LFD_NUMMER), "
                                                     "MIN(SACHBEARBEITER) FROM Quikbuch"));
    QCOMPARE(t->at(0).toInt(), 1);
    QCOMPARE(t->at(1).toString(), QStringLiteral("A"));
    QCOMPARE(t->at(2).toDouble(), 2.0);
    QCOMPARE(t->at(3).toInt(), 1);
    QCOMPARE(t->at(4).toString(), QStringLiteral("R1"));
    QCOMPARE(t->at(5).toInt(), 1);
    QCOMPARE(t->at(6).toString(), QStringLiteral("Meier"));

    fehlerAusloesen(QStringLiteral("Quikbuch"), QStringLiteral("INSERT"));
    // A changed quantity makes it a new template. With 2 the duplicate check would end the save
    // before the insert that is meant to fail.
    seite.menge->setText(QStringLiteral("3"));
    QVERIFY(!Warenausgang_VorlageSpeichern(seite.s));
    QCOMPARE(m_fix.dialoge->shown().last().kind, Dlg::Kind::Error);
    QVERIFY2(m_fix.dialoge->texts().last().contains(QLatin1String("Testfehler")), qPrintable(m_fix.dialoge->texts().last()));
    QCOMPARE(anzahl(QStringLiteral("Quikbuch")), 1);
}

namespace {

// Shared by both threads, hence atomic. An attempt ends in gebucht, abgelehnt or fehler; besetzt
// counts the repeats in between, so it doesn't belong to the sum of attempts.
struct TZaehlung {
    QAtomicInt gebucht, abgelehnt, besetzt, fehler;
};

// Runs `versuche` issues on a connection of its own; an attempt that met the
// other's lock is told the lock message and tried again (bounded).
void ausgebenLassen(Db::Connection& haupt, int versuche, const TWarenausgangDaten& vorlage, TZaehlung& z) {
    // Opened, used and closed within the calling thread. The main connection only lends its
    // settings.
    Db::Connection c;
    c.copySettings(haupt);
    c.connect();
    for (int i = 0; i < versuche; ++i)
        for (int wiederholung = 0;; ++wiederholung) {
            const TWarenausgangErgebnis e = Warenausgang_Transaktion(c, vorlage);
            // Relaxed order is enough, because the totals are read after both threads have been
            // waited for.
            if (e.gebucht()) z.gebucht.fetchAndAddRelaxed(1);
            else if (e.ausgang == TBuchungsausgang::AntwortVeraltet) z.abgelehnt.fetchAndAddRelaxed(1);
            else if (e.ausgang == TBuchungsausgang::Gesperrt && e.text == Db::LockTimeoutMessage && wiederholung < 20) {
                // The same attempt starts again, up to 20 times. If the lock is still in the way
                // after that, the attempt falls through to the errors and the test fails.
                z.besetzt.fetchAndAddRelaxed(1);
                continue;
            } else if (e.text == WaTextSerienChargen) z.abgelehnt.fetchAndAddRelaxed(1);
            else {
                // Counted rather than checked here, since this runs outside the test's thread; the
                // test compares the count afterwards. The "%s" keeps a percent sign in the
                // database's text from being read as a format.
                qWarning("%s", qPrintable(e.text));
                z.fehler.fetchAndAddRelaxed(1);
            }
            break;
        }
    c.disconnect();
}

// Both threads use the same request, which they only read, and the same counters. The request and
// counters are captured by reference, so the waits below must end before the caller's variables go
// away.
void zweiThreads(const TWarenausgangDaten& d, int proThread, TZaehlung& z) {
    // Fetched here on the test's own thread; the lambdas use just the reference.
    Db::Connection& haupt = con();
    std::unique_ptr<QThread> t1(QThread::create([&] { ausgebenLassen(haupt, proThread, d, z); }));
    std::unique_ptr<QThread> t2(QThread::create([&] { ausgebenLassen(haupt, proThread, d, z); }));
    t1->start();
    t2->start();
    // Five minutes at most, so threads blocking each other end in a failed test instead of a hang.
    QVERIFY(t1->wait(QDeadlineTimer(300000)));
    QVERIFY(t2->wait(QDeadlineTimer(300000)));
    // The busy count depends on timing, so it is printed and not compared.
    qInfo("booked %d, refused %d, busy %d", z.gebucht.loadRelaxed(), z.abgelehnt.loadRelaxed(), z.besetzt.loadRelaxed());
}

} // namespace

// Location 40, two threads × 30 issues of 1, nobody agreeing to go below 0:
// exactly 40 are booked and the location ends at 0.
void TestWarenausgangBuchung::zweiThreadsEinLagerort() {
    if (TervaniTest::zeilenBackend() == TervaniTest::Backend::Lokal)
        QSKIP("locks between workstations run on the Firebird server and MariaDB");
    // 60 attempts take the total from 100 down to 40 at worst, so the location's 40 is the sole
    // limit: 40 booked, 20 refused.
    bestandSetzen(100, 40);
    TWarenausgangDaten d = ausgang(QStringLiteral("1"));
    TZaehlung z;
    zweiThreads(d, 30, z);
    QCOMPARE(z.fehler.loadRelaxed(), 0);
    QCOMPARE(z.gebucht.loadRelaxed(), 40);
    QCOMPARE(z.abgelehnt.loadRelaxed(), 20);
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 0.0);
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 60.0);
    QCOMPARE(anzahl(QStringLiteral("Ausgang")), 40);
    // Each booking must build on the one before it, giving the totals 99 down to 60, all
    // different. A repeated value would mean that two issues had started from the same total.
    QCOMPARE(wert(QStringLiteral("SELECT COUNT(DISTINCT AKTGESAMTLAGERBESTAND) FROM Ausgang")).toInt(), 40);
}

// A batch of 10, two threads × 8 issues of 1 from it: 10 booked, the row
// gone, 10 history rows; the other attempts fail whole.
void TestWarenausgangBuchung::zweiThreadsEineCharge() {
    if (TervaniTest::zeilenBackend() == TervaniTest::Backend::Lokal)
        QSKIP("locks between workstations run on the Firebird server and MariaDB");
    // Total and location have plenty, so the batch of 10 alone sets the limit: of 2 × 8 = 16
    // attempts 10 succeed and 6 are refused.
    bestandSetzen(100, 100);
    serieAnlegen(QStringLiteral("C10"), 10);
    TWarenausgangDaten d = ausgang(QStringLiteral("1"));
    d.serienChargenAktiv = true;
    d.serienChargen = {{QStringLiteral("C10"), QStringLiteral("1")}};
    TZaehlung z;
    zweiThreads(d, 8, z);
    QCOMPARE(z.fehler.loadRelaxed(), 0);
    QCOMPARE(z.gebucht.loadRelaxed(), 10);
    QCOMPARE(z.abgelehnt.loadRelaxed(), 6);
    QCOMPARE(anzahl(QStringLiteral("Seriennummern")), 0);
    QCOMPARE(anzahl(QStringLiteral("Seriennummern_alt")), 10);
    QCOMPARE(anzahl(QStringLiteral("Ausgang")), 10);
    // 100 - 10 = 90: the six refused attempts took nothing from the location either.
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 90.0);
}

TERVANI_TEST_MAIN(TestWarenausgangBuchung)
#include "tst_warenausgangbuchung.moc"
