// The movement line editor: the mode of one use, the OK check, the issue and
// receipt numbers, the three lists, the article choice and loading a line,
// on one fixture database per backend with scripted dialogs.
#include "BackendZeilen.h"
#include "StartedDataModule.h"
#include "TestDialogs.h"
#include "TestMain.h"

#include "bookings/editor/WarenbewegungenEditFormular.h"
#include "bookings/editor/WarenbewegungenEditRegeln.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Looked up at each call and not kept, because the connection belongs to the data module that init
// starts.
Db::Connection& con() { return *DataModuleMain->ZConMain; }

QVariant wert(const QString& sql) { return TervaniTest::ersterWert(con(), sql); }

// The expected message is fetched by its number, so the tests pin down which message appears and
// not its wording.
QString text(int nummer) { return UMeldungstext(0, nummer); }

// A caller with the main list cut to one group.
class TGruppenAufrufer : public TEditorAufrufer {
public:
    // The value is bound as P1 and kept apart from the statement, so whoever runs it must pass on
    // both. It yields A3 (Datum) before A1 (Schraube) by name and leaves out A2, which is in group
    // G2.
    TArtikellisteAbfrage artikelliste() const override {
        return {QStringLiteral("SELECT * FROM Stammdaten WHERE GRUPPE = :P1 ORDER BY ARTIKELBEZEICHNUNG1"),
                {{QStringLiteral("P1"), QStringLiteral("G1")}}};
    }
    // A2 lies outside group G1, so leaving out the finished part does not shorten the group's list
    // by accident.
    QString stuecklisteFertigteil() const override { return QStringLiteral("A2"); }
    std::optional<int> mwstNormal() const override { return 19; }
    std::optional<int> mwstErmaessigt() const override { return 7; }
};

// A line that passes the check in the modes used here, so a test can spoil one field and know
// where the fault comes from. The article number stands in brackets at the end of its entry. The
// location stays R1 for any article, so a test with A2 has to change it.
TEditorZeile gueltigeZeile(const QString& artikel = QStringLiteral("A1")) {
    TEditorZeile z;
    z.vorgang = QStringLiteral("A");
    z.datum = QDate(2024, 5, 2);
    z.artikelEintrag = artikel + QStringLiteral(" / x [") + artikel + u']';
    z.lagerortEintrag = QStringLiteral("R1 | 1 [Bstd.: 5]");
    z.menge = QStringLiteral("2");
    z.preis = QStringLiteral("3,00");
    return z;
}

} // namespace

// Most of these tests call the editor's rules directly; those that need the dialog create m_form
// themselves and call its handlers, without opening it. All of them share the Zw variables and the
// settings, which are global.
class TestZeileneditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup();

    void modus();
    void pruefung_data();
    void pruefung();
    void serienfrage();
    void serienRegelnNachModus();
    void export_();
    void nummern();
    void nummerInzwischenVergeben();
    void listen();
    void artikelliste();
    void tabellenseite();
    void geladeneZeileOhneListenartikel();
    void fertigteilwahl();
    void bemerkungslisten_data();
    void bemerkungslisten();

private:
    TervaniTest::DataModuleWithDialogs m_fix;
    // Declared after m_fix so that it is destroyed before it, the same order that cleanup follows.
    std::unique_ptr<TWarenbewegungenEditFormular> m_form;
};

// Lays three articles, three locations and three serials, chosen so that each expected order
// differs from the order of insertion or of names. The settings come last, because they are global
// and a test may have changed them.
void TestZeileneditor::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    // A failed check in start() ends start() alone, so init has to stop by itself before it uses
    // the connection.
    if (QTest::currentTestFailed()) return;
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE, VK_EURO) VALUES ('A1', 'Schraube', "
                  "'G1', 2.5)");
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE) VALUES ('A2', 'Mutter', 'G2')");
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE) VALUES ('A3', 'Datum', 'G1')");
    // R3 is the locked location. A2 has its one stock row there, which gives listen an article
    // with stock but nothing to issue from.
    for (const char* ort : {"R1", "R2", "R3"})
        con().execute("INSERT INTO Lager (LAGER, LAGERORT, GESPERRT) VALUES (1, ?, ?)",
                      {QString::fromLatin1(ort), QString::fromLatin1(ort) == QLatin1String("R3") ? "J" : "N"});
    // R2 goes in before R1 but has the later receipt date, so a list in order of insertion would
    // not pass for one that puts the oldest receipt first.
    con().execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, EINGANGSDATUM) VALUES ('A1', "
                  "1, 'R2', 4, ?)",
                  {QDate(2024, 3, 1).startOfDay()});
    con().execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, EINGANGSDATUM) VALUES ('A1', "
                  "1, 'R1', 5, ?)",
                  {QDate(2024, 1, 1).startOfDay()});
    con().execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('A2', 1, 'R3', 1)");
    const auto serie = [](const char* nummer, double menge, const QDate& datum, const char* uhrzeit) {
        con().execute("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE, EINGANGSDATUM, E_UHRZEIT, "
                      "LAGER, LAGERORT) VALUES ('A1', ?, ?, ?, ?, 1, 'R1')",
                      {QString::fromLatin1(nummer), menge, datum.startOfDay(), QString::fromLatin1(uhrzeit)});
    };
    // S9 and S1 share a date, and S9 came an hour earlier; S0 has the earliest time but a later
    // date. First in, first out gives S9, S1, S0, the exact reverse of the order by number.
    serie("S9", 2, QDate(2024, 1, 1), "09:00:00");
    serie("S1", 3, QDate(2024, 1, 1), "10:00:00");
    serie("S0", 1, QDate(2024, 2, 1), "08:00:00");
    // One counter is set and the other NULL, so a single fixture covers a mode with a proposed
    // number and a mode without one.
    con().execute("UPDATE ALSYSTEM SET WANUMMER = 50, WENUMMER = NULL");
    DataModuleMain->ZQueryMain->refresh();
    SerienChargenAktiv = false;
    WePreisModus = u'J';
    LagerortvorschlagModus = QStringLiteral("A");
    MaxMengeEinsProLagerort = false;
    ZwNurArtikelwahl = ZwAuftragsModus = false;
    ZwNeuerEintrag = true;
    ScannerImportModus = 1;
    UEditorAufruferSetzen(std::make_shared<TGruppenAufrufer>());
}

void TestZeileneditor::cleanup() {
    // The form goes first, while the caller and the data module it works with still exist; the
    // data module is finished last.
    m_form.reset();
    UEditorAufruferSetzen(nullptr);
    m_fix.finish();
}

void TestZeileneditor::modus() {
    // The first flag wins over the second, and both win over the list number, so the 2 of the
    // receipt list has no effect in the first two calls. The number decides only when both flags
    // are false.
    QCOMPARE(UEditorModus(true, true, 2), TEditorModus::Fertigteil);
    QCOMPARE(UEditorModus(false, true, 2), TEditorModus::Auftrag);
    QCOMPARE(UEditorModus(false, false, 1), TEditorModus::Ausgang);
    QCOMPARE(UEditorModus(false, false, 2), TEditorModus::Eingang);
    QCOMPARE(UEditorModus(false, false, 4), TEditorModus::Komponente);
    QCOMPARE(UEditorModus(false, false, 0), TEditorModus::Andere);
}

void TestZeileneditor::pruefung_data() {
    // 1 and 2 are list numbers that go through UEditorModus; -1 is this table's own mark for an
    // order position, the mode used for the discount rows.
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("wePreis");
    QTest::addColumn<int>("meldung"); // 0: passes
    QTest::addColumn<QString>("preisDanach");
    QTest::newRow("Vorgang X") << 1 << "vorgang"
                               << "X"
                               << "J" << 633 << "3,00";
    QTest::newRow("kein Artikel") << 1 << "artikel"
                                  << ""
                                  << "J" << 634 << "3,00";
    QTest::newRow("kein Lagerort") << 1 << "lagerort"
                                   << ""
                                   << "J" << 635 << "3,00";
    QTest::newRow("Menge abc") << 1 << "menge"
                               << "abc"
                               << "J" << 362 << "3,00";
    QTest::newRow("Menge 0") << 1 << "menge"
                             << "0"
                             << "J" << 361 << "3,00";
    // The check also rewrites the price in the line it is given: "1.5" passes and becomes "1,50".
    // A text that is not a number is refused and left as typed.
    QTest::newRow("WA Preis 1.5") << 1 << "preis"
                                  << "1.5"
                                  << "J" << 0 << "1,50";
    QTest::newRow("WA Preis abc") << 1 << "preis"
                                  << "abc"
                                  << "J" << 356 << "abc";
    QTest::newRow("WA Preis leer") << 1 << "preis"
                                   << ""
                                   << "J" << 0 << "";
    // An issue may have an empty price, but a receipt with the price setting 'J' refuses 0. The
    // text has already been formatted to "0,00" by then, so the fault comes after the rewriting.
    QTest::newRow("WE J Preis 0") << 2 << "preis"
                                  << "0"
                                  << "J" << 405 << "0,00";
    // With the price field switched off the price is neither checked nor formatted, so "0" stays
    // "0". The test then exports the line and finds ZwPreis empty in spite of that text.
    QTest::newRow("WE N Preis aus") << 2 << "preisAus"
                                    << "0"
                                    << "N" << 0 << "0";
    QTest::newRow("Rabatt 101") << -1 << "rabatt"
                                << "101"
                                << "J" << 1113 << "3,00";
    QTest::newRow("Rabatt x") << -1 << "rabatt"
                              << "x"
                              << "J" << 1112 << "3,00";
    QTest::newRow("Rabatt leer") << -1 << "rabatt"
                                 << ""
                                 << "J" << 0 << "3,00";
}

void TestZeileneditor::pruefung() {
    QFETCH(int, modus);
    QFETCH(QString, feld);
    QFETCH(QString, wert);
    QFETCH(QString, wePreis);
    QFETCH(int, meldung);
    QFETCH(QString, preisDanach);
    WePreisModus = wePreis.at(0);
    TEditorZeile z = gueltigeZeile();
    // Each data row names one field, and the rest of the valid line stays as it is. The name
    // "preisAus" changes two things, the text and the switch of the price field.
    if (feld == "vorgang") z.vorgang = wert;
    if (feld == "artikel") z.artikelEintrag = wert;
    if (feld == "lagerort") z.lagerortEintrag = wert;
    if (feld == "menge") z.menge = wert;
    if (feld == "preis") z.preis = wert;
    if (feld == "preisAus") {
        z.preis = wert;
        z.preisAn = false;
    }
    if (feld == "rabatt") z.rabatt = wert;
    const TEditorModus m = modus < 0 ? TEditorModus::Auftrag : UEditorModus(false, false, modus);
    const std::optional<TEingabeFehler> f = EditEingabePruefen(z, m);
    QCOMPARE(f ? f->text : QString(), meldung ? text(meldung) : QString());
    // The line is compared after the check because the check takes it by reference and may rewrite
    // the price.
    QCOMPARE(z.preis, preisDanach);
    if (feld == "preisAus") {
        QVERIFY(EditDatenExport(z, m));
        QVERIFY(ZwPreis.isEmpty());
    }
}

void TestZeileneditor::serienfrage() {
    SerienChargenAktiv = true;
    Dlg::TestDialogs d;
    TEditorZeile z = gueltigeZeile();
    // The line has no serial while serials are switched on, so the check asks. Yes comes back as a
    // fault that names the serial field but has no text, as the user has already been told; No
    // lets the line pass.
    d.answer(Dlg::Yes);
    std::optional<TEingabeFehler> f = EditEingabePruefen(z, TEditorModus::Ausgang);
    QVERIFY(f);
    QCOMPARE(f->feld, TEditorFeld::Serie);
    QVERIFY(f->text.isEmpty());
    d.answer(Dlg::No);
    QVERIFY(!EditEingabePruefen(z, TEditorModus::Ausgang));
    // The second check asked again: a No is not remembered for the same line.
    QCOMPARE(d.shown().size(), 2);
    QCOMPARE(d.shown().last().text, text(642));
}

void TestZeileneditor::serienRegelnNachModus() {
    // An order position after the receipt list was used last is checked by
    // the issue rules: the quantity against the serial's stock.
    SerienChargenAktiv = true;
    TEditorZeile z = gueltigeZeile();
    // The third part of the entry is the serial's stock, here 3. A quantity of 4 is refused with
    // that 3 added to the message, and 3 itself still passes.
    z.serie = QStringLiteral("S1 / 01.01.2024 / 3 / [S1]");
    z.menge = QStringLiteral("4");
    // The order flag is set while the list number is still 2, and the result is the order mode.
    // Taken from the list number alone it would be a receipt, whose rules refuse the existing S1.
    const TEditorModus m = UEditorModus(false, true, 2);
    std::optional<TEingabeFehler> f = EditEingabePruefen(z, m);
    QVERIFY(f);
    QCOMPARE(f->text, text(639) + QStringLiteral("3"));
    QVERIFY(f->fehler);
    z.menge = QStringLiteral("3");
    QVERIFY(!EditEingabePruefen(z, m));
    // The receipt list refuses a serial the article already holds, and takes a new one.
    TEditorZeile e = gueltigeZeile();
    e.vorgang = QStringLiteral("E");
    // A receipt gives the bare number as typed, not a list entry with the key in brackets.
    e.serie = QStringLiteral("S1");
    f = EditEingabePruefen(e, TEditorModus::Eingang);
    QVERIFY(f);
    QCOMPARE(f->text, QStringLiteral("Die Serien-/Chargennummer S1 ist schon vorhanden - bitte ändern Sie diese Nummer"));
    e.serie = QStringLiteral("S7");
    QVERIFY(!EditEingabePruefen(e, TEditorModus::Eingang));
    QVERIFY(EditDatenExport(e, TEditorModus::Eingang));
    QCOMPARE(ZwSerienChargennummer, QStringLiteral("S7"));
    // The same variable is filled from two forms of input: the receipt hands over its text as it
    // is, while the issue side takes the key S1 out of the brackets of the list entry.
    QVERIFY(EditDatenExport(z, m));
    QCOMPARE(ZwSerienChargennummer, QStringLiteral("S1"));
}

// The underscore is needed because export is a keyword in C++.
void TestZeileneditor::export_() {
    TEditorZeile z = gueltigeZeile();
    z.rabatt = QStringLiteral("5");
    // Switching off the normal rate selects the caller's reduced one, so 7 is exported and not 19.
    z.mwstNormal = false;
    z.bezeichnungen = {QStringLiteral("B1"), QString(), QString()};
    QVERIFY(EditDatenExport(z, TEditorModus::Auftrag));
    QCOMPARE(ZwArtikelnummer, QStringLiteral("A1"));
    // "R1 | 1 [Bstd.: 5]" is taken apart into location R1 and warehouse 1; the stock in brackets
    // goes into neither.
    QCOMPARE(ZwLager, QStringLiteral("1"));
    QCOMPARE(ZwLagerort, QStringLiteral("R1"));
    QCOMPARE(ZwDatum, QStringLiteral("02.05.2024"));
    QCOMPARE(ZwMwstSatz, QStringLiteral("7"));
    QCOMPARE(ZwRabatt, QStringLiteral("5"));
    QCOMPARE(ZwArtikelbezeichnung1, QStringLiteral("B1"));
    // A location entry that does not split leaves the variables after it.
    z.lagerortEintrag = QStringLiteral("kaputt");
    // A marker value: if the export went on after the bad location, it would overwrite this with
    // the quantity 2.
    ZwMenge = QStringLiteral("alt");
    QVERIFY(!EditDatenExport(z, TEditorModus::Ausgang));
    QCOMPARE(ZwMenge, QStringLiteral("alt"));
}

void TestZeileneditor::nummern() {
    // The counter stands at 50, so 51 is proposed. Proposing does not write: the counter is still
    // 50 after the next step.
    QCOMPARE(UEditorNummerVorschlag(TEditorModus::Ausgang), QStringLiteral("51"));
    QCOMPARE(UEditorNummerVorschlag(TEditorModus::Eingang), QString()); // empty counter: no number
    QCOMPARE(UEditorNummerVorschlag(TEditorModus::Auftrag), QString());
    // Typed over: the counter stays.
    TEditorNummer n = UEditorNummerZiehen(TEditorModus::Ausgang, QStringLiteral("77"), QStringLiteral("51"));
    QVERIFY(n.ok);
    QCOMPARE(n.nummer, QStringLiteral("77"));
    QCOMPARE(wert("SELECT WANUMMER FROM ALSYSTEM").toInt(), 50);
    // Kept: drawn now.
    n = UEditorNummerZiehen(TEditorModus::Ausgang, QStringLiteral("51"), QStringLiteral("51"));
    QCOMPARE(n.nummer, QStringLiteral("51"));
    QCOMPARE(wert("SELECT WANUMMER FROM ALSYSTEM").toInt(), 51);
    // No proposal (empty counter): nothing drawn.
    n = UEditorNummerZiehen(TEditorModus::Eingang, QStringLiteral("1"), QString());
    QCOMPARE(n.nummer, QStringLiteral("1"));
    QVERIFY(wert("SELECT WENUMMER FROM ALSYSTEM").isNull());
}

void TestZeileneditor::nummerInzwischenVergeben() {
    // The dialog proposes 51; another workstation takes it meanwhile; OK
    // gives the line 52 without a question.
    m_form = std::make_unique<TWarenbewegungenEditFormular>();
    // The handlers are called directly instead of opening the dialog, so the test can act between
    // the proposal and OK.
    m_form->FormActivate();
    QCOMPARE(m_form->EditScannerDatenimportEditNummer->text(), QStringLiteral("51"));
    Db::Connection anderer;
    anderer.copySettings(con());
    anderer.connect();
    // Moves the counter from 50 to 51 on another connection while the form still shows 51 as its
    // proposal.
    anderer.execute("UPDATE ALSYSTEM SET WANUMMER = WANUMMER + 1");
    m_form->artikelWaehlen(QStringLiteral("A1"));
    // The location list is filled by choosing the article, so the article has to come first.
    m_form->CmbBoxScannerDatenimportEditLagerort->setCurrentIndex(0);
    // The field still holds the proposed 51, so OK draws a fresh number from the counter: 51 + 1 =
    // 52. Had the shown text been taken, two lines would carry 51.
    m_form->BitBtnSpeichernClick();
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QCOMPARE(ZwVorgangsnummer, QStringLiteral("52"));
    QCOMPARE(wert("SELECT WANUMMER FROM ALSYSTEM").toInt(), 52);
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    m_form->FormClose();
}

void TestZeileneditor::listen() {
    // Issue locations: oldest receipt first, ZwLagerortbestand of the line's location.
    ZwLager = QStringLiteral("1");
    ZwLagerort = QStringLiteral("R2");
    TEditorListe l = AusgangLagerorteLesen(QStringLiteral("A1"));
    QCOMPARE(l.eintraege, QStringList({"R1 | 1 [Bstd.: 5]", "R2 | 1 [Bstd.: 4]"}));
    // With two entries to choose from, none is preselected; -1 is no choice.
    QCOMPARE(l.auswahl, -1);
    QCOMPARE(ZwLagerortbestand, QStringLiteral("4"));
    // The only location locked: an empty list, and OK stops at 635.
    l = AusgangLagerorteLesen(QStringLiteral("A2"));
    QVERIFY(l.eintraege.isEmpty());
    TEditorZeile z = gueltigeZeile(QStringLiteral("A2"));
    // The valid line comes with R1 filled in, which the empty list could not have offered for A2.
    z.lagerortEintrag.clear();
    QCOMPARE(EditEingabePruefen(z, TEditorModus::Ausgang)->text, text(635));
    // Receipt proposals in mode "AF": no own locations, free unlocked ones; one is preselected.
    LagerortvorschlagModus = QStringLiteral("AF");
    l = EingangLagerortVorschlag(QStringLiteral("A3"));
    QVERIFY(l.eintraege.isEmpty()); // R1, R2 hold A1, R3 is locked
    // Leaves one candidate: R2 and R3 are locked, and R1 becomes free once its stock row is gone.
    // The article still has a row at R2, but the lock keeps it out.
    con().execute("UPDATE Lager SET GESPERRT = 'J' WHERE LAGERORT = 'R2'");
    con().execute("DELETE FROM Lagerorte WHERE LAGERORT = 'R1'");
    l = EingangLagerortVorschlag(QStringLiteral("A1"));
    QCOMPARE(l.eintraege, QStringList({"R1 | 1"}));
    QCOMPARE(l.auswahl, 0);
    // Serials first in, first out: receipt date, time, number.
    const QStringList serien = SerienChargenlisteFuellen(QStringLiteral("A1"));
    // The three serials and one empty entry at the top, which stands for no serial.
    QCOMPARE(serien.size(), 4);
    QVERIFY(serien.first().isEmpty());
    QCOMPARE(UEintragSchluessel(serien[1]), QStringLiteral("S9"));
    QCOMPARE(UEintragSchluessel(serien[2]), QStringLiteral("S1"));
    QCOMPARE(UEintragSchluessel(serien[3]), QStringLiteral("S0"));
    // The parts are number, receipt date, stock and the key in brackets; serienRegelnNachModus
    // uses an entry of this form.
    QCOMPARE(serien[2], QStringLiteral("S1 / 01.01.2024 / 3 / [S1]"));
}

void TestZeileneditor::artikelliste() {
    // Sort 0 follows the main list's statement and bound values; sort 1 lists all.
    const TGruppenAufrufer aufrufer;
    // The caller's statement orders by name, which would put A3 first. Sort 0 takes its selection
    // of rows but lists them by article number.
    QCOMPARE(ArtikellisteFuellen(0, QString(), aufrufer),
             QStringList({"A1 / Schraube /  /  / G1 [A1]", "A3 / Datum /  /  / G1 [A3]"}));
    // Sort 1 does not follow the group filter, so A2 from G2 appears too, and the group moves to
    // the front of each entry.
    QCOMPARE(ArtikellisteFuellen(1, QString(), aufrufer),
             QStringList({"G1 / Datum /  /  [A3]", "G1 / Schraube /  /  [A1]", "G2 / Mutter /  /  [A2]"}));
    // The finished part is left out of every sort.
    for (int sortierung = 0; sortierung <= 4; ++sortierung)
        QCOMPARE(UEintragNachSchluessel(ArtikellisteFuellen(sortierung, QStringLiteral("A1"), aufrufer), "A1"), -1);
    // The key in brackets is compared as a whole, so A12 is not confused with the A1 before it.
    // The result is an index, with -1 for no match.
    QCOMPARE(UEintragNachSchluessel({"x [A1]", "y [A12]"}, QStringLiteral("A12")), 1);
    QCOMPARE(UEintragNachSchluessel({"x [A1]"}, QStringLiteral("A9")), -1);
}

void TestZeileneditor::tabellenseite() {
    ScannerImportModus = 4;
    m_form = std::make_unique<TWarenbewegungenEditFormular>();
    m_form->FormActivate();
    // FormActivate takes the finished part from the caller; the pick at the end of this test is
    // checked against this variable.
    QCOMPARE(ZwFertigteil, QStringLiteral("A2"));
    Dlg::ScriptedDialogs& d = *m_fix.dialoge;
    auto* begriff = m_form->CmbBoxArtikelwahlStammdatenSuchbegriff;
    QToolButton* suchen = m_form->SpeedBtnArtikelwahlStammdatenSuchen;
    // The table page shows the main list (group G1): "a" finds Schraube, then Datum, then nothing.
    m_form->CmbBoxArtikelwahlStammdatenFelder->setCurrentIndex(
        m_form->CmbBoxArtikelwahlStammdatenFelder->findText(QStringLiteral("ARTIKELBEZEICHNUNG1")));
    begriff->setEditText(QStringLiteral("a"));
    QVERIFY(suchen->isEnabled());
    m_form->SpeedBtnArtikelwahlStammdatenSuchenClick();
    // The caption tells the state of the search: "&Weiter" means that the next click goes on
    // behind the hit, "&Suchen" that it starts from the top.
    QCOMPARE(suchen->text(), QStringLiteral("&Weiter"));
    // The rows stand in order of name, so Datum (A3) is met before Schraube (A1).
    QCOMPARE(DataModuleMain->ZQueryVar4->value("ARTIKELNUMMER").toString(), QStringLiteral("A3"));
    m_form->SpeedBtnArtikelwahlStammdatenSuchenClick();
    QCOMPARE(DataModuleMain->ZQueryVar4->value("ARTIKELNUMMER").toString(), QStringLiteral("A1"));
    m_form->SpeedBtnArtikelwahlStammdatenSuchenClick();
    QCOMPARE(d.texts().last(), text(575));
    QCOMPARE(suchen->text(), QStringLiteral("&Suchen"));
    // "abc" in a date field: the conversion message, the caption stays.
    m_form->SpeedBtnArtikelwahlStammdatenSuchenClick();
    QCOMPARE(suchen->text(), QStringLiteral("&Weiter"));
    const int feld = m_form->CmbBoxArtikelwahlStammdatenFelder->findText(QStringLiteral("LETZTER_WE"));
    // findText gives -1 for an unknown column, which as an index would merely clear the choice;
    // the check stops the test first.
    QVERIFY(feld > 0);
    m_form->CmbBoxArtikelwahlStammdatenFelder->setCurrentIndex(feld);
    begriff->setEditText(QStringLiteral("abc"));
    // Puts the search by hand into the state of one already under way, so that there is something
    // for the failed conversion to leave unchanged.
    m_form->SucheVonAnfang = false;
    suchen->setText(QStringLiteral("&Weiter"));
    m_form->SpeedBtnArtikelwahlStammdatenSuchenClick();
    QVERIFY(d.texts().last().startsWith(QStringLiteral("Der Wert \"abc\" konnte nicht")));
    QCOMPARE(suchen->text(), QStringLiteral("&Weiter"));
    QVERIFY(!m_form->SucheVonAnfang);
    // Picking an article chooses its entry; the finished part itself is refused with 643.
    QVERIFY(DataModuleMain->ZQueryVar4->locate("ARTIKELNUMMER", "A1"));
    m_form->SpeedBtnArtikelwahlAuswaehlenClick();
    QCOMPARE(m_form->AktuelleArtikelnummer, QStringLiteral("A1"));
    // The table still stands on A1, so making A1 the finished part turns the pick that just worked
    // into one that must be refused.
    ZwFertigteil = QStringLiteral("A1");
    m_form->SpeedBtnArtikelwahlAuswaehlenClick();
    QCOMPARE(d.texts().last(), text(643));
    m_form->FormClose();
}

void TestZeileneditor::geladeneZeileOhneListenartikel() {
    // A line whose article the list does not hold (A2 is not in group G1)
    // shows no article, and OK stops at 634.
    ZwNeuerEintrag = false;
    ZwVorgang = QStringLiteral("A");
    ZwArtikelnummer = QStringLiteral("A2");
    // A text that is no date; the form falls back to today, while the price "1.5" is accepted and
    // shown as "1,50".
    ZwDatum = QStringLiteral("kein Datum");
    ZwMenge = QStringLiteral("1");
    ZwPreis = QStringLiteral("1.5");
    m_form = std::make_unique<TWarenbewegungenEditFormular>();
    m_form->FormActivate();
    QCOMPARE(m_form->CmbBoxScannerDatenimportEditArtikelnummer->currentIndex(), -1);
    QCOMPARE(m_form->DateTimePckScannerDatenimportEditDatum->date(), QDate::currentDate());
    QCOMPARE(m_form->EditScannerDatenimportEditPreis->text(), QStringLiteral("1,50"));
    m_form->BitBtnSpeichernClick();
    QCOMPARE(m_fix.dialoge->texts(), QStringList{text(634)});
    // The refused OK must leave the dialog open for correction, so the result may not be Accepted.
    QVERIFY(m_form->result() != QDialog::Accepted);
    // A listed article loads with its issue locations, the line's location chosen.
    ZwArtikelnummer = QStringLiteral("A1");
    ZwLager = QStringLiteral("1");
    ZwLagerort = QStringLiteral("R2");
    // Activates the same form a second time: it loads the Zw variables again, and nothing of the
    // unlisted article may remain.
    m_form->FormActivate();
    QCOMPARE(m_form->AktuelleArtikelnummer, QStringLiteral("A1"));
    QCOMPARE(m_form->CmbBoxScannerDatenimportEditLagerort->currentText(), QStringLiteral("R2 | 1 [Bstd.: 4]"));
    m_form->FormClose();
}

// The finished-part choice: the table page alone, and a pick ends the dialog
// with the article as the chosen number.
void TestZeileneditor::fertigteilwahl() {
    m_form = std::make_unique<TWarenbewegungenEditFormular>(); // created at start, before any use
    // Set after the form was created, so the form has to read the flag when it is activated and
    // not in its constructor.
    ZwNurArtikelwahl = true;
    ZwNeuerEintrag = false;
    ScannerImportModus = 4;
    m_form->FormActivate();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("MORVEL Lager 2 - Stückliste/Fertigteil wählen"));
    QVERIFY(!m_form->PageCtrlArtikelwahl->isTabVisible(0));
    QCOMPARE(m_form->PageCtrlArtikelwahl->currentWidget(), m_form->TabSheetTabelleSuchen);
    // The form is not shown in the test, so isVisible() would be false for every button.
    // isHidden() tells whether this button itself was hidden.
    QVERIFY(!m_form->BitBtnCancel2->isHidden());
    QCOMPARE(m_form->SpeedBtnArtikelwahlStammdatenSuchen->text(), QStringLiteral("&Suchen"));
    // The finished part's own article may be picked here (A2 is the caller's finished part).
    QVERIFY(DataModuleMain->ZQueryVar4->locate("ARTIKELNUMMER", "A3"));
    m_form->SpeedBtnArtikelwahlAuswaehlenClick();
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QCOMPARE(ZwGewaehlteArtikelnummer, QStringLiteral("A3"));
    m_form->FormClose();
    ZwNurArtikelwahl = false;
    // The next ordinary use shows the choice tab again.
    ScannerImportModus = 1;
    ZwNeuerEintrag = true;
    // The same form is used again, so activation has to undo what the finished-part choice hid and
    // not just hide more.
    m_form->FormActivate();
    QVERIFY(m_form->PageCtrlArtikelwahl->isTabVisible(0));
    QVERIFY(m_form->BitBtnCancel2->isHidden());
    m_form->FormClose();
}

void TestZeileneditor::bemerkungslisten_data() {
    QTest::addColumn<QString>("nachschlagemodus");
    QTest::addColumn<int>("listenmodus");
    QTest::addColumn<bool>("editierbar");
    QTest::addColumn<QStringList>("liste");
    // The empty first entry chooses no remark.
    QTest::newRow("O issue") << "O" << 1 << true << QStringList{"", "WA-B2"};
    QTest::newRow("G issue: list only") << "G" << 1 << false << QStringList{"", "WA-B2"};
    QTest::newRow("N issue: no list") << "N" << 1 << true << QStringList{};
    QTest::newRow("O receipt") << "O" << 2 << true << QStringList{"", "WE-B2"};
    QTest::newRow("component: plain text") << "G" << 4 << true << QStringList{};
}

// Remark box 2 by the look-up mode and the list mode: editable or list-only,
// and what its list offers when it opens; a typed text stays.
void TestZeileneditor::bemerkungslisten() {
    QFETCH(QString, nachschlagemodus);
    QFETCH(int, listenmodus);
    QFETCH(bool, editierbar);
    QFETCH(QStringList, liste);
    // Both tables are emptied first, so the list can be compared as a whole with the rows inserted
    // here.
    con().execute("DELETE FROM WA_BEMERKUNGEN");
    con().execute("DELETE FROM WE_BEMERKUNGEN");
    con().execute("INSERT INTO WA_BEMERKUNGEN (BEMERKUNG, WELCHES_FELD) VALUES ('WA-B2', 'B2')");
    // Belongs to the first remark box and must not turn up in the list of the second.
    con().execute("INSERT INTO WA_BEMERKUNGEN (BEMERKUNG, WELCHES_FELD) VALUES ('WA-B1', 'B1')");
    con().execute("INSERT INTO WE_BEMERKUNGEN (BEMERKUNG, WELCHES_FELD) VALUES ('WE-B2', 'B2')");
    // init does not set this setting, so the test keeps the old value and puts it back at the end.
    const QString vorher = NachschlagefelderModus;
    NachschlagefelderModus = nachschlagemodus;
    ScannerImportModus = listenmodus;
    m_form = std::make_unique<TWarenbewegungenEditFormular>();
    m_form->FormActivate();
    QComboBox* box = m_form->CmbBoxScannerDatenimportEditBemerkung2;
    QCOMPARE(box->isEditable(), editierbar);
    // A list-only box has no edit text to set, so the typed text is tried in the editable cases
    // alone.
    if (editierbar) box->setEditText(QStringLiteral("getippt"));
    // The list is filled when the box opens, so without this call there would be no entries to
    // compare.
    m_form->CmbBoxScannerDatenimportEditBemerkung2DropDown();
    QStringList eintraege;
    for (int i = 0; i < box->count(); ++i) eintraege << box->itemText(i);
    QCOMPARE(eintraege, liste);
    // Filling an editable box could replace its text with the first entry; what the user typed has
    // to survive the opening of the list.
    if (editierbar) QCOMPARE(box->currentText(), QStringLiteral("getippt"));
    m_form->FormClose();
    NachschlagefelderModus = vorher;
}

TERVANI_TEST_MAIN(TestZeileneditor)
#include "tst_zeileneditor.moc"
