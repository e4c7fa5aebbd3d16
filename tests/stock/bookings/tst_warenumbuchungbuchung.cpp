// The stock transfer, once per kind of stock database: the page's input
// check, the transaction (a new target, freeing at 0 on either side, a source
// below 0, the date rule, the transfer number), a source that vanished, the
// proposals, the template store, and two threads transferring back and forth
// between two locations.

#include "BackendZeilen.h"
#include "Bestandsabfragen.h"
#include "TestMain.h"

#include "bookings/transfer/WarenumbuchungSeite.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "routines/HauptfensterWerte.h"
#include "routines/UtilityListen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

#include <QAtomicInt>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QThread>
#include <memory>

using namespace TervaniTest::Bestand;

namespace {

// One fixed day for umbuchung() and Seite::eingeben, so expected values can be written down:
// "10.03.2026" in neuesZiel, and three days before and after it in datumsregel.
const QDate Datum(2026, 3, 10);

// The column name is put into the SQL text because a placeholder can bind a value but not a name;
// the location is bound. A null result can mean a NULL column or no such row, and quelleNull
// relies on the second meaning to see that a row was deleted.
QVariant ortWert(const QString& ort, const char* spalte) {
    return wert(QStringLiteral("SELECT %1 FROM Lagerorte WHERE ARTIKELNUMMER = 'A1' AND LAGER = 1 AND LAGERORT = ?")
                    .arg(QLatin1String(spalte)),
                {ort});
}
// Writes the row past the booking code, so the article's LAGERBESTAND does not follow. A test that
// adds stock here must not expect the total to be the sum of the rows. A null umbuchung gives a
// location without a transfer date.
void ortAnlegen(const QString& ort, double bestand, const QVariant& umbuchung = QVariant(),
                const QString& gesperrt = QString()) {
    con().execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, "
                                 "UMBUCHUNGSDATUM, GESPERRT) VALUES ('A1', 1, ?, ?, ?, ?)"),
                  {ort, bestand, umbuchung, gesperrt});
}
// Takes a snapshot to compare before and after a refused booking. It covers what a transfer
// writes: the article's total and date, the location rows, the journal and the counter. A new kind
// of write needs an entry here too, or the "nothing is written" tests will not notice it.
QStringList stand() {
    QStringList s;
    for (const char* spalte : {"LAGERBESTAND", "LETZTE_UMB"}) s << artikelWert(spalte).toString();
    // The number of rows catches a location added or deleted under a name other than R1 and R2,
    // whose values are read below.
    s << QString::number(anzahl(QStringLiteral("Lagerorte")));
    for (const QString& ort : {QStringLiteral("R1"), QStringLiteral("R2")})
        s << ortWert(ort, "LAGERORTBESTAND").toString() << ortWert(ort, "UMBUCHUNGSDATUM").toString();
    s << QString::number(anzahl(QStringLiteral("Umbuch"))) << wert(QStringLiteral("SELECT WUNUMMER FROM ALSYSTEM")).toString();
    return s;
}

// Data for calling the transaction without a page. By default it moves stock from R1 to R2 inside
// warehouse 1. Mode 'N' keeps a location that reaches 0 without asking, so tests without a
// scripted answer, and the two threads, do not run into a question.
TWarenumbuchungDaten umbuchung(const QString& menge, const QString& von = QStringLiteral("R1"),
                               const QString& nach = QStringLiteral("R2")) {
    TWarenumbuchungDaten d;
    d.artikelnummer = QStringLiteral("A1");
    d.menge = menge;
    d.datum = Datum;
    d.ausgangslager = QStringLiteral("1");
    d.ausgangslagerort = von;
    d.eingangslager = QStringLiteral("1");
    d.eingangslagerort = nach;
    d.sachbearbeiter = QStringLiteral("Meier");
    d.bemerkungen[9] = QStringLiteral("Bemerkung 10");
    d.lagerortFreigeben = QStringLiteral("N");
    return d;
}

// A page made of bare widgets, without the main window. The widgets are children of fenster, which
// deletes them. fenster must stay the first member: the initialisers below already pass it as
// parent, and it is destroyed last, after s with its pointers to the widgets.
struct Seite {
    QWidget fenster;
    QLineEdit* nummer = new QLineEdit(&fenster);
    QDateEdit* datum = new QDateEdit(&fenster);
    QLineEdit* menge = new QLineEdit(&fenster);
    QComboBox* bearbeiter = new QComboBox(&fenster);
    QComboBox* quelle = new QComboBox(&fenster);
    QComboBox* ziel = new QComboBox(&fenster);
    QCheckBox* drucken = new QCheckBox(&fenster);
    TWarenumbuchungSeite s;

    // The first entry added to an empty box becomes the current one, so the clerk is "Meier"
    // without a further call; neuesZiel finds that name in the journal row.
    Seite() {
        bearbeiter->setEditable(true);
        bearbeiter->addItem(QStringLiteral("Meier"));
        s.EditWarenumbuchungNummer = nummer;
        s.DateTimePckWarenumbuchungUmbuchungsdatum = datum;
        s.EditWarenumbuchungMenge = menge;
        s.CmbBoxWarenumbuchungSachbearbeiter = bearbeiter;
        for (int i = 0; i < 10; ++i) {
            auto* b = new QComboBox(&fenster);
            b->setEditable(true);
            s.CmbBoxWarenumbuchungBemerkungen[i] = b;
        }
        s.CmbBoxWarenumbuchungLagerortAusgang = quelle;
        s.CmbBoxWarenumbuchungLagerortEingang = ziel;
        s.ChkBoxWarenumbuchungDrucken = drucken;
    }
    // Fills in what a user would choose and type. An empty text leaves the box empty at index -1,
    // which is how eingabe leaves out a source or a target. The number, the clerk and the remarks
    // are not touched, so a test can set them before or after this call.
    void eingeben(const QString& von, const QString& nach, const QString& m) {
        for (auto [box, text] : {std::pair{quelle, von}, std::pair{ziel, nach}}) {
            // Clearing first drops entries from an earlier proposal, so the given text becomes the
            // single entry and index 0 is certain to be it.
            box->clear();
            if (!text.isEmpty()) box->addItem(text);
            box->setCurrentIndex(text.isEmpty() ? -1 : 0);
        }
        menge->setText(m);
        datum->setDate(Datum);
    }
};

} // namespace

// Qt runs all the slots once for each backend row of initTestCase_data. Every test starts from the
// same stock laid by init: article A1 with a total of 10, 5 of it at R1, and no row at R2. A test
// that needs a row at R2 adds it with ortAnlegen.
class TestWarenumbuchungBuchung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup();

    void eingabe_data();
    void eingabe();
    void neuesZiel();
    void quelleNull_data();
    void quelleNull();
    void zielAufNull();
    void quelleUnterNull();
    void datumsregel_data();
    void datumsregel();
    void quelleVerschwunden();
    void nummer_data();
    void nummer();
    void vorschlag();
    void vorlage();
    void zweiThreadsHinUndHer();

private:
    // Holds the data module and the scripted dialogs. Answers are put in with dialoge->answer()
    // before the call that asks, and the texts shown are read from dialoge->texts() afterwards.
    TervaniTest::DataModuleWithDialogs m_fix;
};

// Runs before each test and each data row. The rows go in through the connection first, then the
// open datasets are refreshed, and then the settings are set, since they are global and would
// otherwise carry over from the test before.
void TestWarenumbuchungBuchung::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    // A failed check inside start() returns from start() alone. Without this line init would go on
    // and use the connection of a data module that did not start.
    if (QTest::currentTestFailed()) return;
    // The total of 10 differs on purpose from the 5 at R1: a transfer has to leave the total
    // alone, and code that recomputed it from the rows would show 5 in neuesZiel.
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND) VALUES ('A1', 10)"));
    // Both locations exist in Lager, but the article gets a row at R1 alone. A first transfer to
    // R2 therefore has to insert its row in Lagerorte.
    lagerAnlegen(QStringLiteral("R1"));
    lagerAnlegen(QStringLiteral("R2"));
    ortAnlegen(QStringLiteral("R1"), 5);
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET WUNUMMER = 0"));
    // The inserts above went past these two datasets, which would otherwise still show the rows
    // they read before.
    DataModuleMain->ZTblSystem->refresh();
    DataModuleMain->ZQueryMain->refresh();
    // The page functions are passed no article number, so the main query has to stand on A1 before
    // any of them is called.
    QVERIFY(DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("A1")));
    WeWaBuchenErlaubt = true;
    LagerortFreigeben = QStringLiteral("N");
    LagerortvorschlagModus = QStringLiteral("A");
    MaxMengeEinsProLagerort = false;
    WarenbewegungenGrafisch = false;
    DruckenNachfragen = false;
    FrageNochEineWarenumbuchung = false;
    // Emptied so that neuesZiel compares the journal row with the date and time its own booking
    // left here, not with those of an earlier one.
    WuDatum.clear();
    WuUhrzeit.clear();
}

void TestWarenumbuchungBuchung::cleanup() { m_fix.finish(); }

void TestWarenumbuchungBuchung::eingabe_data() {
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("nach");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("fokus");
    // An entry reads location, bar, warehouse; a source also carries its stock in brackets. Each
    // row below spoils one part and leaves the others valid, so the message can come from that
    // part alone.
    const QString a = QStringLiteral("R1 | 1 [Bstd.: 5]"), e = QStringLiteral("R2 | 1");
    QTest::newRow("0") << a << e << "0"
                       << "Bitte geben Sie einen numerischen Wert größer 0 im Datenfeld Menge ein"
                       << "menge";
    QTest::newRow("x") << a << e << "x"
                       << "Bitte geben Sie einen numerischen Wert im Datenfeld Menge ein"
                       << "menge";
    QTest::newRow("ohne Quelle") << "" << e << "1" << WuTextAusgangWaehlen << "quelle";
    QTest::newRow("ohne Ziel") << a << ""
                               << "1" << WuTextEingangWaehlen << "ziel";
    // The source text has a stock part and the target text has none, yet they count as the same
    // place: location and warehouse are compared, not the two entries as they stand.
    QTest::newRow("gleich") << a << "R1 | 1"
                            << "1"
                            << "Ausgangslager/Lagerort ist gleich Eingangslager/Lagerort - bitte wählen Sie einen "
                               "anderen Ausgangs- oder Eingangslager/Lagerort"
                            << "quelle";
    QTest::newRow("Quelle ohne Trenner") << "R1" << e << "1"
                                         << "Bitte wählen Sie einen gültigen Ausgangslagerort aus"
                                         << "quelle";
    QTest::newRow("Quelllager keine Zahl")
        << "R1 | x [Bstd.: 5]" << e << "1"
        << "Die Lagernummer ist ungültig - bitte wählen Sie einen anderen Ausgangslagerort aus"
        << "quelle";
    QTest::newRow("Ziel ohne Trenner") << a << "R2"
                                       << "1"
                                       << "Bitte wählen Sie einen gültigen Eingangslagerort aus"
                                       << "ziel";
    QTest::newRow("Ziellager keine Zahl")
        << a << "R2 | y"
        << "1"
        << "Die Lagernummer ist ungültig - bitte wählen Sie einen anderen Eingangslagerort aus"
        << "ziel";
}

// Each fault is refused before the transaction with its message and focus.
void TestWarenumbuchungBuchung::eingabe() {
    QFETCH(QString, von);
    QFETCH(QString, nach);
    QFETCH(QString, menge);
    QFETCH(QString, meldung);
    QFETCH(QString, fokus);
    Seite seite;
    seite.fenster.show();
    seite.eingeben(von, nach, menge);
    const QStringList vorher = stand();
    // With a Yes ready, a fault that slipped through the check could go on to be booked and show
    // up in stand(), instead of ending at a question.
    m_fix.dialoge->answer(Dlg::Yes);
    Warenumbuchung_Buchen(seite.s);
    QCOMPARE(m_fix.dialoge->texts().last(), meldung);
    QCOMPARE(stand(), vorher);
    QCOMPARE(seite.menge->text(), menge);
    // The focus names of the data rows stand for three widgets of different classes, so each
    // branch is cast to QWidget* to give the conditional one type.
    QWidget* erwartet = fokus == QLatin1String("menge")    ? static_cast<QWidget*>(seite.menge)
                        : fokus == QLatin1String("quelle") ? static_cast<QWidget*>(seite.quelle)
                                                           : static_cast<QWidget*>(seite.ziel);
    // The window's own focusWidget() is the child that was last given the focus in it. It holds
    // even when the test window is not the active one, unlike the application's focus widget.
    QCOMPARE(seite.fenster.focusWidget(), erwartet);
}

// Through the page to a target the article has no row at: the row gets the
// quantity and the date only; the source goes down, the total stays, the
// journal row holds both sides; the page is cleared.
void TestWarenumbuchungBuchung::neuesZiel() {
    Seite seite;
    // Moves 2 of the 5 at R1: R2 is created with 2, R1 keeps 5 - 2 = 3, and the article's total
    // stays 10.
    seite.eingeben(QStringLiteral("R1 | 1 [Bstd.: 5]"), QStringLiteral("R2 | 1"), QStringLiteral("2"));
    // Index 9 is the tenth remark, read back below as BEMERKUNG10. Using the last box shows that
    // the whole array reaches the journal.
    seite.s.CmbBoxWarenumbuchungBemerkungen[9]->setCurrentText(QStringLiteral("Bemerkung 10"));
    m_fix.dialoge->answer(Dlg::Yes);
    Warenumbuchung_Buchen(seite.s);
    QCOMPARE(ortWert(QStringLiteral("R2"), "LAGERORTBESTAND").toDouble(), 2.0);
    QCOMPARE(datumVon(ortWert(QStringLiteral("R2"), "UMBUCHUNGSDATUM")), Datum);
    // The new row must leave these columns NULL and not fill them with empty texts or the transfer
    // date. The column name is passed on as the failure text, so the output tells which one was
    // filled.
    for (const char* leer : {"LAGERORTBESCHREIBUNG", "GESPERRT", "HAUPTLAGERORT", "EINGANGSDATUM", "AUSGANGSDATUM",
                             "VORLETZTES_UMBUCHUNGSDATUM"})
        QVERIFY2(ortWert(QStringLiteral("R2"), leer).isNull(), leer);
    QCOMPARE(ortWert(QStringLiteral("R1"), "LAGERORTBESTAND").toDouble(), 3.0);
    QCOMPARE(datumVon(ortWert(QStringLiteral("R1"), "UMBUCHUNGSDATUM")), Datum);
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 10.0);
    QCOMPARE(datumVon(artikelWert("LETZTE_UMB")), Datum);
    const auto u = UErsteZeile(con(), QStringLiteral("SELECT MENGE, AUSGANGSLAGER, AUSGANGSLAGERORT, EINGANGSLAGER, "
                                                     "EINGANGSLAGERORT, SACHBEARBEITER, BEMERKUNG10, UMBUCHDATUM, "
                                                     "UHRZEIT, PALETTEN, KUNDENNUMMER FROM Umbuch"));
    // Stops the test when the journal is empty, before u is dereferenced. The indexes below follow
    // the order of the column list in the SELECT.
    QVERIFY(u);
    QCOMPARE(u->at(0).toDouble(), 2.0);
    QCOMPARE(u->at(1).toInt(), 1);
    QCOMPARE(u->at(2).toString(), QStringLiteral("R1"));
    QCOMPARE(u->at(3).toInt(), 1);
    QCOMPARE(u->at(4).toString(), QStringLiteral("R2"));
    QCOMPARE(u->at(5).toString(), QStringLiteral("Meier"));
    QCOMPARE(u->at(6).toString(), QStringLiteral("Bemerkung 10"));
    QCOMPARE(datumVon(u->at(7)), Datum);
    // The time of the booking cannot be known beforehand, so the row is compared with the global
    // that the booking set.
    QCOMPARE(u->at(8).toString(), WuUhrzeit);
    QVERIFY(u->at(9).isNull() && u->at(10).isNull());
    QCOMPARE(WuDatum, QStringLiteral("10.03.2026"));
    QCOMPARE(seite.menge->text(), QString());
    QCOMPARE(seite.quelle->count(), 0);
}

void TestWarenumbuchungBuchung::quelleNull_data() {
    QTest::addColumn<QString>("freigeben");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("geloescht");
    // The answer 0 means that no dialog is expected; the test then scripts none and wants the list
    // of texts to be empty.
    QTest::newRow("J") << "J" << 0 << true;
    QTest::newRow("N") << "N" << 0 << false;
    QTest::newRow("F Ja") << "F" << int(Dlg::Yes) << true;
    QTest::newRow("F Nein") << "F" << int(Dlg::No) << false;
}

// The whole source moved: its row deleted, kept at 0, or asked.
void TestWarenumbuchungBuchung::quelleNull() {
    QFETCH(QString, freigeben);
    QFETCH(int, antwort);
    QFETCH(bool, geloescht);
    if (antwort) m_fix.dialoge->answer(antwort);
    TWarenumbuchungDaten d = umbuchung(QStringLiteral("5"));
    d.lagerortFreigeben = freigeben;
    QVERIFY(Warenumbuchung_Durchfuehren(d));
    // 5 - 5 leaves 0 at R1. A deleted row reads as null here, while a kept row reads as 0, which
    // is not null; that is why the value itself is checked in a second step.
    QCOMPARE(ortWert(QStringLiteral("R1"), "LAGERORTBESTAND").isNull(), geloescht);
    if (!geloescht) QCOMPARE(ortWert(QStringLiteral("R1"), "LAGERORTBESTAND").toDouble(), 0.0);
    QCOMPARE(ortWert(QStringLiteral("R2"), "LAGERORTBESTAND").toDouble(), 5.0);
    // The whole list is compared, so mode 'F' must ask exactly once, and 'J' and 'N' must not ask
    // at all.
    QCOMPARE(m_fix.dialoge->texts(), antwort ? QStringList{WuTextQuelleNull} : QStringList());
}

// A target at −2 rises to 0 in mode 'F': asked "steigt auf Null"; No keeps
// the row at 0.
void TestWarenumbuchungBuchung::zielAufNull() {
    ortAnlegen(QStringLiteral("R2"), -2);
    m_fix.dialoge->answer(Dlg::No);
    // -2 + 2 brings the target to 0, while the source goes from 5 to 3. One side alone reaches 0,
    // so exactly one question is expected.
    TWarenumbuchungDaten d = umbuchung(QStringLiteral("2"));
    d.lagerortFreigeben = QStringLiteral("F");
    QVERIFY(Warenumbuchung_Durchfuehren(d));
    QCOMPARE(m_fix.dialoge->texts(), QStringList{WuTextZielNull});
    QCOMPARE(ortWert(QStringLiteral("R2"), "LAGERORTBESTAND").toDouble(), 0.0);
    QCOMPARE(ortWert(QStringLiteral("R1"), "LAGERORTBESTAND").toDouble(), 3.0);
}

// A source below 0 is written as it is, without a question.
void TestWarenumbuchungBuchung::quelleUnterNull() {
    // 5 - 7 gives -2. Mode 'F' asks at a stock of exactly 0, so this pins down that a negative
    // stock takes another path and that too small a stock does not stop the transfer.
    TWarenumbuchungDaten d = umbuchung(QStringLiteral("7"));
    d.lagerortFreigeben = QStringLiteral("F");
    QVERIFY(Warenumbuchung_Durchfuehren(d));
    QCOMPARE(ortWert(QStringLiteral("R1"), "LAGERORTBESTAND").toDouble(), -2.0);
    QCOMPARE(ortWert(QStringLiteral("R2"), "LAGERORTBESTAND").toDouble(), 7.0);
    QVERIFY(m_fix.dialoge->texts().isEmpty());
}

void TestWarenumbuchungBuchung::datumsregel_data() {
    QTest::addColumn<QDate>("gespeichert"); // both rows' UMBUCHUNGSDATUM and LETZTE_UMB
    QTest::addColumn<QDate>("danach");
    // The date kept is the later of the stored one and Datum: 07.03. gives way to 10.03., while
    // 13.03. stays. An invalid QDate stands for a column that is still NULL.
    QTest::newRow("ohne") << QDate() << Datum;
    QTest::newRow("frueher") << Datum.addDays(-3) << Datum;
    QTest::newRow("spaeter") << Datum.addDays(3) << Datum.addDays(3);
}

// The last transfer date moves only forward; the one before is never set.
void TestWarenumbuchungBuchung::datumsregel() {
    QFETCH(QDate, gespeichert);
    QFETCH(QDate, danach);
    // An invalid date is turned into a null QVariant so that NULL is stored, the state of a row
    // that has not been transferred yet.
    const QVariant alt = gespeichert.isValid() ? QVariant(gespeichert.startOfDay()) : QVariant();
    ortAnlegen(QStringLiteral("R2"), 1, alt);
    // Without a condition on the location this also reaches R1, which init created without a date,
    // so both sides start from the same stored date.
    con().execute(QStringLiteral("UPDATE Lagerorte SET UMBUCHUNGSDATUM = ?"), {alt});
    con().execute(QStringLiteral("UPDATE Stammdaten SET LETZTE_UMB = ? WHERE ARTIKELNUMMER = 'A1'"), {alt});
    TWarenumbuchungDaten d = umbuchung(QStringLiteral("1"));
    QVERIFY(Warenumbuchung_Durchfuehren(d));
    for (const QString& ort : {QStringLiteral("R1"), QStringLiteral("R2")}) {
        QCOMPARE(datumVon(ortWert(ort, "UMBUCHUNGSDATUM")), danach);
        QVERIFY(ortWert(ort, "VORLETZTES_UMBUCHUNGSDATUM").isNull());
    }
    QCOMPARE(datumVon(artikelWert("LETZTE_UMB")), danach);
}

// The source deleted by another workstation after the proposals: nothing is
// written, the page shows the cancel message and keeps its input.
void TestWarenumbuchungBuchung::quelleVerschwunden() {
    // A second connection with the same settings plays the other workstation. The datasets of the
    // main connection are not refreshed afterwards, so the program does not hear of the deletion
    // before it books.
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    b.execute(QStringLiteral("DELETE FROM Lagerorte WHERE LAGERORT = 'R1'"));
    b.disconnect();
    // Taken after the deletion, so the snapshot already lacks R1 and the comparison shows what the
    // booking attempt alone changed.
    const QStringList vorher = stand();
    Seite seite;
    seite.eingeben(QStringLiteral("R1 | 1 [Bstd.: 5]"), QStringLiteral("R2 | 1"), QStringLiteral("2"));
    m_fix.dialoge->answer(Dlg::Yes);
    Warenumbuchung_Buchen(seite.s);
    QCOMPARE(m_fix.dialoge->texts().last(), WuTextFehler);
    QCOMPARE(stand(), vorher);
    QCOMPARE(seite.menge->text(), QStringLiteral("2"));
    QCOMPARE(seite.ziel->currentText(), QStringLiteral("R2 | 1"));
}

void TestWarenumbuchungBuchung::nummer_data() {
    QTest::addColumn<QVariant>("zaehler");
    QTest::addColumn<QString>("nummer"); // empty with a counter: the proposal
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QVariant>("danach");
    // With the counter at 41 the page proposes 42, and booking that proposal moves the counter to
    // 42. In the next row 77 is typed over it: the journal gets 77 and the counter stays at 41.
    QTest::newRow("Vorschlag") << QVariant(41.0) << ""
                               << "42" << QVariant(42);
    QTest::newRow("getippt") << QVariant(41.0) << "77"
                             << "77" << QVariant(41);
    QTest::newRow("leer") << QVariant() << ""
                          << "" << QVariant();
    QTest::newRow("leer, 1 getippt") << QVariant() << "1"
                                     << "1" << QVariant(1);
}

// The page proposes WUNUMMER + 1 while the counter is set; a typed number is
// booked as typed and leaves the counter, except a typed 1 on an empty one.
void TestWarenumbuchungBuchung::nummer() {
    QFETCH(QVariant, zaehler);
    QFETCH(QString, nummer);
    QFETCH(QString, zeile);
    QFETCH(QVariant, danach);
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET WUNUMMER = ?"), {zaehler});
    // The counter was changed past this table, and the proposal made below must see the new value.
    DataModuleMain->ZTblSystem->refresh();
    Seite seite;
    QVERIFY(Warenumbuchung_Vorbelegen(seite.s));
    QCOMPARE(seite.nummer->text(), zaehler.isNull() ? QString() : QStringLiteral("42"));
    seite.eingeben(QStringLiteral("R1 | 1 [Bstd.: 5]"), QStringLiteral("R2 | 1"), QStringLiteral("1"));
    // Set after the proposal, so it replaces the 42 as a user typing over it would. An empty
    // column in the data row keeps what the page proposed.
    if (!nummer.isEmpty()) seite.nummer->setText(nummer);
    m_fix.dialoge->answer(Dlg::Yes);
    Warenumbuchung_Buchen(seite.s);
    QCOMPARE(wert(QStringLiteral("SELECT AUFTRAGSNUMMER FROM Umbuch")).toString(), zeile);
    const QVariant jetzt = wert(QStringLiteral("SELECT WUNUMMER FROM ALSYSTEM"));
    // Null is compared on its own because toInt() turns a null value into 0, which would hide the
    // difference between an empty counter and a counter at 0.
    QCOMPARE(jetzt.isNull(), danach.isNull());
    if (!danach.isNull()) QCOMPARE(jetzt.toInt(), danach.toInt());
}

// Sources: the article's rows not locked, whose location stands unlocked in
// Lager, with their stock; a single one selected. Targets: the receipt's
// choice without stock part, the own locations counted.
void TestWarenumbuchungBuchung::vorschlag() {
    // Each of the three added rows fails one condition for a source: R3 is locked in the article's
    // row, R4 is locked in Lager, and R5 has no entry in Lager. That leaves R1 as the single
    // source.
    ortAnlegen(QStringLiteral("R3"), 1, QVariant(), QStringLiteral("J"));
    ortAnlegen(QStringLiteral("R4"), 1);
    ortAnlegen(QStringLiteral("R5"), 1);
    lagerAnlegen(QStringLiteral("R3"));
    lagerAnlegen(QStringLiteral("R4"), QStringLiteral("J"));
    DataModuleMain->ZTblLagerorte->refresh();
    Seite seite;
    Warenumbuchung_LagerortVorschlag(seite.s);
    QCOMPARE(seite.quelle->count(), 1);
    QCOMPARE(seite.quelle->currentText(), QStringLiteral("R1 | 1 [Bstd.: 5]"));
    QVERIFY(seite.ziel->count() >= 2);
    for (int i = 0; i < seite.ziel->count(); ++i) QVERIFY(!seite.ziel->itemText(i).contains(LagerortBestandMarke));
    // The four are R1, R3, R4 and R5, the rows A1 has in Lagerorte; being locked does not take a
    // location out of this count.
    QCOMPARE(AnzahlZugLagerorteWU, 4); // mode 'A': every own location first
    QVERIFY(!DataModuleMain->ZQueryVar2->active());

    // After clearing, a booking with a quantity but empty boxes has to stop at the source: no
    // earlier choice may live on outside the widgets.
    Warenumbuchung_FelderLeeren(seite.s);
    QCOMPARE(seite.quelle->count(), 0);
    QCOMPARE(seite.ziel->count(), 0);
    seite.menge->setText(QStringLiteral("1"));
    m_fix.dialoge->answer(Dlg::Yes);
    Warenumbuchung_Buchen(seite.s);
    QCOMPARE(m_fix.dialoge->texts().last(), WuTextAusgangWaehlen);
}

// The template carries both locations; the same one twice is stored once.
void TestWarenumbuchungBuchung::vorlage() {
    Seite seite;
    seite.eingeben(QStringLiteral("R1 | 1 [Bstd.: 5]"), QStringLiteral("R2 | 1"), QStringLiteral("2"));
    // The check gives back the fault, so an empty result means that the input passed.
    QVERIFY(!Warenumbuchung_EingabePruefen(seite.s));
    QVERIFY(Warenumbuchung_VorlageSpeichern(seite.s));
    // Saving the same template again also returns true; the difference is the message, which is
    // why the texts and the row count are checked as well.
    QVERIFY(Warenumbuchung_VorlageSpeichern(seite.s));
    QCOMPARE(m_fix.dialoge->texts(), QStringList({QStringLiteral("Diese Buchungsvorlage ist schon gespeichert..")}));
    // With a count of 1, each MIN is simply the value of that one row, so one query answers both
    // how many were stored and what was stored.
    const auto t = UErsteZeile(con(), QStringLiteral("SELECT COUNT(*), MIN(EINGANG_AUSGANG_UMBUCH), MIN(AUSGANGSLAGERORT), "
                                                     "MIN(EINGANGSLAGERORT), MIN(EINGANGSLAGER), MIN(MENGE) FROM Quikbuch"));
    QCOMPARE(t->at(0).toInt(), 1);
    QCOMPARE(t->at(1).toString(), QStringLiteral("U"));
    QCOMPARE(t->at(2).toString(), QStringLiteral("R1"));
    QCOMPARE(t->at(3).toString(), QStringLiteral("R2"));
    QCOMPARE(t->at(4).toInt(), 1);
    QCOMPARE(t->at(5).toDouble(), 2.0);
}

// Two threads × 20 transfers of 1, one from R1 to R2, the other back: both
// lock the two rows in the same order, so none waits past the bound; every
// attempt is booked or told the lock message, and the two stocks add up.
void TestWarenumbuchungBuchung::zweiThreadsHinUndHer() {
    if (TervaniTest::zeilenBackend() == TervaniTest::Backend::Lokal)
        QSKIP("locks between workstations run on the Firebird server and MariaDB");
    // 5 at each location gives the 10 that the two stocks must still add up to. The row also
    // exists before the threads start, so both of them update and neither has to insert it.
    ortAnlegen(QStringLiteral("R2"), 5);
    constexpr int proThread = 20;
    QAtomicInt gebucht, besetzt, fehler;
    Db::Connection& haupt = con();
    // Runs in each thread with a connection of its own, opened and closed there. The transaction
    // is called directly with that connection, past the page and its dialogs. A lock message is an
    // accepted result; any other refusal is logged with its text and counted as an error.
    const auto arbeit = [&](const QString& von, const QString& nach) {
        Db::Connection c;
        c.copySettings(haupt);
        c.connect();
        for (int i = 0; i < proThread; ++i) {
            const TWarenumbuchungErgebnis e = Warenumbuchung_Transaktion(c, umbuchung(QStringLiteral("1"), von, nach));
            if (e.gebucht()) gebucht.fetchAndAddRelaxed(1);
            else if (e.ausgang == TBuchungsausgang::Gesperrt && e.text == Db::LockTimeoutMessage)
                besetzt.fetchAndAddRelaxed(1);
            else {
                qWarning("%s", qPrintable(e.text));
                fehler.fetchAndAddRelaxed(1);
            }
        }
        c.disconnect();
    };
    // The lambda refers to the counters and the connection of this function by reference, so both
    // threads must have ended before the function returns normally; the waits below see to that.
    std::unique_ptr<QThread> t1(QThread::create(arbeit, QStringLiteral("R1"), QStringLiteral("R2")));
    std::unique_ptr<QThread> t2(QThread::create(arbeit, QStringLiteral("R2"), QStringLiteral("R1")));
    t1->start();
    t2->start();
    // The bound is 300000 ms, five minutes for each thread, so a deadlock fails the test instead
    // of hanging it. After both waits the counters can be read without further ordering.
    QVERIFY(t1->wait(QDeadlineTimer(300000)));
    QVERIFY(t2->wait(QDeadlineTimer(300000)));
    qInfo("booked %d, busy %d", gebucht.loadRelaxed(), besetzt.loadRelaxed());
    QCOMPARE(fehler.loadRelaxed(), 0);
    QCOMPARE(gebucht.loadRelaxed() + besetzt.loadRelaxed(), 2 * proThread);
    QCOMPARE(anzahl(QStringLiteral("Umbuch")), gebucht.loadRelaxed());
    const double r1 = ortWert(QStringLiteral("R1"), "LAGERORTBESTAND").toDouble();
    const double r2 = ortWert(QStringLiteral("R2"), "LAGERORTBESTAND").toDouble();
    QCOMPARE(r1 + r2, 10.0);
    const double hin = wert(QStringLiteral("SELECT COUNT(*) FROM Umbuch WHERE AUSGANGSLAGERORT = 'R1'")).toDouble();
    // Every booked row moved exactly 1. With 20 booked from R1 and 18 back, R1 must hold 5 - 20 +
    // 18 = 3 and R2 the other 7. These are whole numbers, so comparing doubles is exact.
    QCOMPARE(r1, 5.0 - hin + (anzahl(QStringLiteral("Umbuch")) - hin));
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 10.0);
}

TERVANI_TEST_MAIN(TestWarenumbuchungBuchung)
#include "tst_warenumbuchungbuchung.moc"
