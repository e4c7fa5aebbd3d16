// The movement lists: the modes, the rows the line editor writes, the list
// form's navigator, customer and remarks, the painting, and the fill of the
// goods-issue list from a location, on one fixture database per backend.
#include "BackendZeilen.h"
#include "StartedDataModule.h"
#include "TestMain.h"

#include "bookings/editor/WarenbewegungenEditFormular.h"
#include "datamodule/DataModuleMain.h"
#include "lists/ScannerImportFormular.h"
#include "lists/ScannerImportListe.h"
#include "locations/LagerortBestaende.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"
#include "db/Query.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Both helpers dereference the data module, so they may be called only between a successful init()
// and the following cleanup().
Db::Connection& con() { return *DataModuleMain->ZConMain; }
Db::Connection& prv() { return *DataModuleMain->ZConPrv; }
QVariant wert(Db::Connection& c, const QString& sql) { return TervaniTest::ersterWert(c, sql); }

// Expected messages are looked up by number, so the tests don't depend on the wording.
QString text(int nummer) { return UMeldungstext(0, nummer); }

// Writes one issue row with fixed article A1, place R1 and quantity 1. An empty gebucht is stored
// as a typed NULL, not as an empty string, so the row counts as not booked.
void zeileAnlegen(int zaehler, const QString& gebucht = QString()) {
    prv().execute("INSERT INTO WB_WARENAUSGANGPRV (EINGANG_AUSGANG_UMBUCH, ARTIKELNUMMER, LAGER, LAGERORT, MENGE, "
                  "ZAEHLER, GEBUCHT) VALUES ('A', 'A1', 1, 'R1', 1, ?, ?)",
                  {zaehler, gebucht.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(gebucht)});
}

} // namespace

class TestBewegungslisten : public QObject {
    Q_OBJECT
private slots:
    // Global test data: Qt Test runs every test function once for each backend row, and init()
    // fetches the current row.
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup();

    void modi();
    void kundennummer();
    void zellfarbe_data();
    void zellfarbe();
    void editorzeileUebernehmen();
    void formular();
    void kundeUndBemerkungenBleiben();
    void fuellenAusLagerort();
    void fuellenArtikelFehlt();
    void fuellenOhneNummern();
    void lagerformularFuelltDieAusgangsliste();
    void fensterPassenInsHauptfenster();

private:
    QVector<TLagerortArtikel> ortsartikel() const;
    // Shared by all tests. init() starts it and cleanup() finishes it, and its dialoge member
    // answers and records the dialogs.
    TervaniTest::DataModuleWithDialogs m_fix;
};

void TestBewegungslisten::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    // A failed check inside start() leaves only start(). Without this test the statements below
    // would use connections that may not exist.
    if (QTest::currentTestFailed()) return;
    // Tests below rely on these values: the price 1.25 and the description "Bez " plus the article
    // number.
    for (const char* a : {"A1", "A2", "A3", "A4"})
        con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, VK_EURO) VALUES (?, ?, 1.25)",
                      {QString::fromLatin1(a), QStringLiteral("Bez ") + QString::fromLatin1(a)});
    // With WANUMMER at 50 the next number drawn is 51. The NULL between two names lets modi()
    // check that the clerk list closes the gap.
    con().execute("UPDATE ALSYSTEM SET WANUMMER = 50, SACHBEARBEITER1 = 'Meier', SACHBEARBEITER2 = NULL, "
                  "SACHBEARBEITER3 = 'Schulz'");
    // The UPDATE bypassed this dataset, so it has to be read again before code under test uses its
    // values.
    DataModuleMain->ZTblSystem->refresh();
    // The row counter continues from the highest number in the table, so leftover rows would shift
    // the expected ZAEHLER values.
    for (const char* t : {"WB_WARENAUSGANGPRV", "WB_WARENEINGANGPRV", "WB_IMPORTPRV"})
        prv().execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    // These are globals that a test may change. Resetting them here also covers a test that
    // stopped at a failed check before restoring them.
    SerienChargenAktiv = false;
    KundenModulAktiv = false;
}

void TestBewegungslisten::cleanup() { m_fix.finish(); }

void TestBewegungslisten::modi() {
    const TListenModus m0 = UListenModus(0, true), m1 = UListenModus(1, true), m2 = UListenModus(2, false);
    QCOMPARE(m0.tabelle, QStringLiteral("WB_IMPORTPRV"));
    // Mode 0 refuses new rows but still lets existing ones be edited in the grid.
    QVERIFY(!m0.einfuegenErlaubt && m0.importZeigen && m0.gridEditierbar && m0.kundeZeigen && m0.haltbarkeitZeigen);
    QCOMPARE(m1.titel, QStringLiteral("MORVEL Lager 2 - Warenausgänge/Listenerfassung"));
    QVERIFY(m1.einfuegenErlaubt && m1.serieZeigen && !m1.haltbarkeitZeigen && !m1.kundeZeigen && !m1.zielZeigen);
    QCOMPARE(m2.tabelle, QStringLiteral("WB_WARENEINGANGPRV"));
    QVERIFY(!m2.serieZeigen && !m2.gridEditierbar);
    QCOMPARE(USachbearbeiterliste(), QStringList({"Meier", "Schulz"}));
}

// The number is the text in square brackets. The output starts as "alt" to show that it is
// overwritten, and "no assignment" must clear the K7 found before.
void TestBewegungslisten::kundennummer() {
    QString n = QStringLiteral("alt");
    KundennummerExtrahieren(QStringLiteral("Müller/Weg 1/Ort[K7]"), n);
    QCOMPARE(n, QStringLiteral("K7"));
    KundennummerExtrahieren(KeineKundenzuordnung, n);
    QVERIFY(n.isEmpty());
    KundennummerExtrahieren(QStringLiteral("ohne Klammer"), n);
    QVERIFY(n.isEmpty());
    const QStringList liste{KeineKundenzuordnung, "A/B/C[K1]", "D/E/F[K12]"};
    // K12 has to match its whole bracket: stopping at the similar K1 would give index 1. An
    // unknown number falls back to entry 0.
    QCOMPARE(UKundeWaehlen(liste, QStringLiteral("K12")), 2);
    QCOMPARE(UKundeWaehlen(liste, QStringLiteral("K9")), 0); // deleted meanwhile: no assignment
}

// The rows fix the precedence: a selected cell gets no colour of its own, then booked wins over
// current, and current wins over the rest.
void TestBewegungslisten::zellfarbe_data() {
    QTest::addColumn<QString>("gebucht");
    QTest::addColumn<bool>("aktuell");
    QTest::addColumn<bool>("ausgewaehlt");
    QTest::addColumn<QColor>("farbe");
    QTest::newRow("gebucht") << "G" << false << false << QColor(0, 255, 0);
    // A lower-case g counts as booked too, and green wins although this is the current row.
    QTest::newRow("gebucht klein, aktuell") << "g" << true << false << QColor(0, 255, 0);
    QTest::newRow("aktuell offen") << "" << true << false << QColor(166, 202, 240);
    // A default QColor is invalid and stands for "no special colour", even for a row that is both
    // booked and current.
    QTest::newRow("ausgewaehlt") << "G" << true << true << QColor();
    QTest::newRow("andere") << "" << false << false << QColor();
}

void TestBewegungslisten::zellfarbe() {
    QFETCH(QString, gebucht);
    QFETCH(bool, aktuell);
    QFETCH(bool, ausgewaehlt);
    QFETCH(QColor, farbe);
    QCOMPARE(UListenZellfarbe(gebucht, aktuell, ausgewaehlt), farbe);
}

void TestBewegungslisten::editorzeileUebernehmen() {
    // The higher counter is inserted first. The new row must get 4 + 1 = 5; counting rows or
    // taking the last one inserted would give 3.
    zeileAnlegen(4);
    zeileAnlegen(2);
    Db::Query* l = DataModuleMain->ZQueryScannerImport;
    l->setSql(UListenSql(QStringLiteral("WB_WARENAUSGANGPRV")));
    QVERIFY(l->open());
    // The Zw variables are the hand-over between editor and list. The test fills them directly, so
    // no editor window is needed.
    ZwVorgang = QStringLiteral("A");
    ZwDatum = QStringLiteral("02.05.2024");
    ZwArtikelnummer = QStringLiteral("A2");
    ZwLager = QStringLiteral("3");
    // Place and clerk are filled with 50 and 30 characters to prove that long values are stored
    // without being cut.
    ZwLagerort = QString(50, u'L');
    // Numbers arrive as text with a decimal comma: "2,5" must reach the table as 2.5 and come back
    // as "2,5".
    ZwMenge = QStringLiteral("2,5");
    ZwPreis = QStringLiteral("1,50");
    ZwSachbearbeiter = QString(30, u'S');
    ZwBemerkung1 = QStringLiteral("eins");
    ZwBemerkung2 = ZwBemerkung3 = ZwBemerkung4 = QString();
    ZwVorgangsnummer = QStringLiteral("51");
    ZwSerienChargennummer.clear();
    ZwHaltbarkeitsdatum.clear();
    // The mode-0 guard refuses the insert; the list modes allow it.
    UScannerImportEinfuegenErlauben(false);
    QVERIFY(!EditorwerteUebernehmen(*l, QStringLiteral("WB_WARENAUSGANGPRV"), true));
    UScannerImportEinfuegenErlauben(true);
    QVERIFY(EditorwerteUebernehmen(*l, QStringLiteral("WB_WARENAUSGANGPRV"), true));
    UScannerImportEinfuegenErlauben(false);
    // A separate query reads the table itself, which proves that the row was written and doesn't
    // just sit in the list's dataset.
    Db::Query q;
    q.setConnection(&prv());
    q.setSql("SELECT ZAEHLER, LAGERORT, SACHBEARBEITER, ARTIKELBEZEICHNUNG1, MENGE, EAU_NUMMER FROM WB_WARENAUSGANGPRV "
             "WHERE ARTIKELNUMMER = 'A2'");
    QVERIFY(q.open());
    QCOMPARE(q.field(0)->value().toInt(), 5);
    QCOMPARE(q.field(1)->asString(), QString(50, u'L'));
    QCOMPARE(q.field(2)->asString(), QString(30, u'S'));
    // The test never set a description, so this one must come from the master data of A2.
    QCOMPARE(q.field(3)->asString(), QStringLiteral("Bez A2"));
    QCOMPARE(q.field(4)->value().toDouble(), 2.5);
    QCOMPARE(q.field(5)->asString(), QStringLiteral("51"));
    // Back into the editor's variables: every column.
    QVERIFY(l->locate("ARTIKELNUMMER", "A2"));
    // Cleared first, so that the comparison below can't pass on the value left from the insert.
    ZwLagerort.clear();
    UListenzeileInEditor(*l);
    QCOMPARE(ZwLagerort, QString(50, u'L'));
    QCOMPARE(ZwMenge, QStringLiteral("2,5"));
    QCOMPARE(ZwPreis, QStringLiteral("1,50"));
    QCOMPARE(ZwDatum, QStringLiteral("02.05.2024"));
    QCOMPARE(ZwArtikelbezeichnung1, QStringLiteral("Bez A2"));
    l->close();
}

// Drives the form through its navigator: a booked row can't be edited, an insert passes through
// the editor, and mode 0 blocks inserts.
void TestBewegungslisten::formular() {
    zeileAnlegen(1, QStringLiteral("G"));
    auto f = std::make_unique<TScannerImportFormular>();
    // The mode is a global that FormActivate() reads, so it must be set before the call.
    ScannerImportModus = 1;
    f->FormActivate();
    QCOMPARE(f->ListenTabelle, QStringLiteral("WB_WARENAUSGANGPRV"));
    QVERIFY(f->EinfuegenErlaubt);
    QCOMPARE(f->CmbBoxScannerDatenimportSachbearbeiter->currentText(), QStringLiteral("Meier"));
    // Editing a booked row: 636, no editor.
    f->DBNavMain->btnClick(Widgets::TDBNavigator::Edit);
    QCOMPARE(m_fix.dialoge->texts(), QStringList{text(636)});
    // Exactly one dialog was shown, the message, so the editor did not open.
    QCOMPARE(m_fix.dialoge->shown().size(), 1);
    // Insert runs the editor; OK writes a new row numbered after the highest.
    TWarenbewegungenEditFormular editor;
    // The form reaches the editor through this global pointer. It points to a local object and is
    // therefore reset to null right after the insert.
    WarenbewegungenEditFormular = &editor;
    // Plays the user: the handler fills the hand-over variables and returns Accepted, as if OK had
    // been pressed.
    m_fix.dialoge->answerWindow([](QDialog&) {
        ZwVorgang = QStringLiteral("A");
        ZwArtikelnummer = QStringLiteral("A3");
        ZwLager = QStringLiteral("1");
        ZwLagerort = QStringLiteral("R9");
        ZwMenge = QStringLiteral("1");
        return int(QDialog::Accepted);
    });
    f->DBNavMain->btnClick(Widgets::TDBNavigator::Insert);
    WarenbewegungenEditFormular = nullptr;
    // The booked row holds counter 1, so the new row gets 2.
    QCOMPARE(wert(prv(), "SELECT ZAEHLER FROM WB_WARENAUSGANGPRV WHERE ARTIKELNUMMER = 'A3'").toInt(), 2);
    // Mode 0: the list refuses inserts.
    ScannerImportModus = 0;
    // Changing the global alone does not affect an open form; this call applies the mode.
    f->ModusEinstellen();
    QVERIFY(!f->EinfuegenErlaubt);
    // The refusal also holds for the dataset itself, not just for the form's flag.
    QVERIFY(!DataModuleMain->ZQueryScannerImport->insert());
    f->FormClose();
}

void TestBewegungslisten::kundeUndBemerkungenBleiben() {
    KundenModulAktiv = true;
    {
        TScannerImportFormular f;
        ScannerImportModus = 2;
        f.FormActivate();
        QCOMPARE(f.CmbBoxScannerDatenimportKundennummer->currentText(), KeineKundenzuordnung);
        // K1 is not in the customer list, so closing the form must drop it and fall back to "no
        // assignment".
        f.GewaehlteKundennummer = QStringLiteral("K1"); // a customer that no longer exists
        f.FormClose();
        QCOMPARE(f.GewaehlterKundeText, KeineKundenzuordnung);
        QVERIFY(f.GewaehlteKundennummer.isEmpty());
        // Set after FormClose() on purpose: the remark must still be saved when the form is
        // destroyed at the end of the block.
        f.EditScannerDatenimportBemerkung2->setText(QStringLiteral("bleibt"));
    } // FormDestroy stores the remarks
    QCOMPARE(wert(prv(), "SELECT BEMERKUNG2 FROM ALSYSTEMPRV").toString(), QStringLiteral("bleibt"));
    // The next form shows the remark straight after construction, without FormActivate(), so the
    // dataset must hold the stored text before that.
    DataModuleMain->ZTblSystemPrv->refresh();
    TScannerImportFormular g;
    QCOMPARE(g.EditScannerDatenimportBemerkung2->text(), QStringLiteral("bleibt"));
    g.SpeedBtnScannerDatenimportBemerkungenLoeschenClick();
    QVERIFY(g.EditScannerDatenimportBemerkung2->text().isEmpty());
    KundenModulAktiv = false;
}

// The last value decides whether an article is taken: "j" leaves A2 out, while "N" and an empty
// text let the others through. The fill tests therefore expect three rows.
QVector<TLagerortArtikel> TestBewegungslisten::ortsartikel() const {
    return {{"A1", 1, "R1", 5, ""}, {"A2", 1, "R1", 7, "j"}, {"A3", 1, "R1", 2.5, "N"}, {"A4", 1, "R1", 1, ""}};
}

void TestBewegungslisten::fuellenAusLagerort() {
    // This old row must vanish, because the fill replaces the list and numbers its rows from 1
    // again.
    zeileAnlegen(9);
    QVERIFY(UArtikelAlsWAEinlesen(ortsartikel()));
    Db::Query q;
    q.setConnection(&prv());
    q.setSql("SELECT ARTIKELNUMMER, MENGE, EAU_NUMMER, ZAEHLER, PREIS, EINGANG_AUSGANG_UMBUCH FROM WB_WARENAUSGANGPRV "
             "ORDER BY ZAEHLER");
    QVERIFY(q.open());
    QStringList zeilen;
    for (q.first(); !q.eof(); q.next())
        zeilen << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(q.field(0)->asString(), QString::number(q.field(1)->value().toDouble()), q.field(2)->asString(),
                           QString::number(q.field(3)->value().toInt()), QString::number(q.field(4)->value().toDouble()),
                           q.field(5)->asString());
    // Each accepted article draws its own issue number: 51, 52 and 53 from a start of 50. The
    // skipped A2 uses up neither a number nor a counter, and the price comes from the master data.
    QCOMPARE(zeilen, QStringList({"A1 5 51 1 1.25 A", "A3 2.5 52 2 1.25 A", "A4 1 53 3 1.25 A"}));
    QCOMPARE(wert(con(), "SELECT WANUMMER FROM ALSYSTEM").toInt(), 53);
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
}

// The fill is all or nothing. A4 comes last, yet its absence must leave neither rows for A1 and A3
// nor a raised WANUMMER.
void TestBewegungslisten::fuellenArtikelFehlt() {
    zeileAnlegen(1);
    con().execute("DELETE FROM Stammdaten WHERE ARTIKELNUMMER = 'A4'");
    // While the box is open, another workstation draws an issue number
    // without waiting: no lock is held.
    Db::Connection anderer;
    anderer.copySettings(con());
    anderer.connect();
    // Stays -1 if the message box never appears, so the comparison with 51 also proves that the
    // callback ran.
    int gezogen = -1;
    m_fix.dialoge->onShown = [&](const Dlg::Shown&) {
        Db::Transaktion t(anderer);
        anderer.execute("UPDATE ALSYSTEM SET WANUMMER = WANUMMER + 1");
        gezogen = wert(anderer, "SELECT WANUMMER FROM ALSYSTEM").toInt();
        // Rolled back so that the final check of WANUMMER = 50 measures the fill alone.
        t.rollback();
    };
    QVERIFY(!UArtikelAlsWAEinlesen(ortsartikel()));
    QCOMPARE(m_fix.dialoge->texts(), QStringList{QStringLiteral("A4\r") + text(627)});
    QCOMPARE(gezogen, 51);
    // The row created at the start is gone as well: a failed fill leaves the list empty.
    QCOMPARE(wert(prv(), "SELECT COUNT(*) FROM WB_WARENAUSGANGPRV").toInt(), 0);
    QCOMPARE(wert(con(), "SELECT WANUMMER FROM ALSYSTEM").toInt(), 50);
}

// Without a start number the fill still succeeds. The three accepted rows get issue number '0',
// and WANUMMER stays NULL instead of starting to count.
void TestBewegungslisten::fuellenOhneNummern() {
    con().execute("UPDATE ALSYSTEM SET WANUMMER = NULL");
    QVERIFY(UArtikelAlsWAEinlesen(ortsartikel()));
    QCOMPARE(wert(prv(), "SELECT COUNT(*) FROM WB_WARENAUSGANGPRV WHERE EAU_NUMMER = '0'").toInt(), 3);
    QVERIFY(wert(con(), "SELECT WANUMMER FROM ALSYSTEM").isNull());
    con().execute("UPDATE ALSYSTEM SET WANUMMER = 0");
}

void TestBewegungslisten::lagerformularFuelltDieAusgangsliste() {
    // The location form's "Warenausgang" reaches the list through the seam the
    // list area registers: goods-issue mode, rows of the current location.
    con().execute("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, 'R1')");
    // R2 with article A2 is the counter-example: its stock must not turn up in the list filled for
    // R1.
    con().execute("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, 'R2')");
    con().execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('A1', 1, 'R1', 4)");
    con().execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('A2', 1, 'R2', 9)");
    ScannerImportBereichAnmelden();
    Db::Dataset* lager = DataModuleMain->ZQueryLager;
    // Reopened because the places were inserted by plain SQL and an already open dataset would not
    // show them.
    lager->close();
    QVERIFY(lager->open());
    // The current row of this dataset decides the location, so it must be positioned before the
    // article query is opened.
    QVERIFY(lager->locate(QStringList{"LAGER", "LAGERORT"}, {1, QStringLiteral("R1")}));
    QVERIFY(DataModuleMain->ZROQueryLagerortZugArtikel->open());
    // Starts in another mode so that the switch to 1 made by the fill can be seen.
    ScannerImportModus = 0;
    QVERIFY(ULagerortWarenausgangListe().einlesen());
    QCOMPARE(ScannerImportModus, 1);
    QCOMPARE(wert(prv(), "SELECT ARTIKELNUMMER FROM WB_WARENAUSGANGPRV").toString(), QStringLiteral("A1"));
    QCOMPARE(wert(prv(), "SELECT COUNT(*) FROM WB_WARENAUSGANGPRV").toInt(), 1);
    DataModuleMain->ZROQueryLagerortZugArtikel->close();
    lager->close();
    // The registration is global and would outlive this test, so an empty one replaces it.
    ULagerortWarenausgangListeAnmelden({});
}

void TestBewegungslisten::fensterPassenInsHauptfenster() {
    // Both dialogs fit the main window's minimum size (1010 x 757).
    TScannerImportFormular liste;
    ScannerImportModus = 1;
    liste.FormActivate();
    TWarenbewegungenEditFormular editor;
    // Set before FormActivate(), so the editor is measured as it opens for a new entry.
    ZwNeuerEintrag = true;
    editor.FormActivate();
    for (QDialog* d : std::initializer_list<QDialog*>{&liste, &editor}) {
        // The layout's minimum size is what counts: a window can be shrunk down to it, so a larger
        // hint could never fit.
        const QSize s = d->minimumSizeHint();
        QVERIFY2(s.width() <= 1010 && s.height() <= 757, qPrintable(d->objectName()));
        // Each dimension is limited on its own: 1200 x 700 would become 1010 x 700.
        d->resize(d->size().boundedTo(QSize(1010, 757)));
    }
    editor.FormClose();
    liste.FormClose();
}

TERVANI_TEST_MAIN(TestBewegungslisten)
#include "tst_bewegungslisten.moc"
