// The supplier form over a started data module, on each kind of stock
// database: sorting, searching and the two filters, the supplier pool of the
// current article, deleting, the number proposal, the deliveries of the
// marked article and the reports.
//
// Fixture: suppliers 9 "Meier", 10 "MÜLLER Nord", 100 "Müller Süd", 12
// "BETA Logistik"; articles A1 and A2 of "MÜLLER Nord" with receipts from it.
#include "BackendZeilen.h"
#include "TestMain.h"

#include "reports/ReportsBereich.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityDialoge.h"
#include "suppliers/LieferantenFormular.h"

#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "report/OutputService.h"

#include <memory>

using TervaniTest::DataModuleWithDialogs;
using TervaniTest::meldung;

namespace {

Db::Connection& con() { return *DataModuleMain->ZConMain; }
// The form moves and filters this same dataset, so a test sees the form's current supplier here.
// It is looked up at each call because the data module is started and finished around every test.
Db::Query* liste() { return DataModuleMain->ZQueryLieferanten; }
// Reads through the connection, past the datasets, so it shows what has reached the database and
// not what a list still displays.
QVariant wert(const QString& sql, const QVariantList& werte = {}) { return TervaniTest::ersterWert(con(), sql, werte); }

// Walks the whole dataset and leaves it on the first row, not on the row that was current before.
// A test that needs a certain row afterwards has to locate it again.
QStringList spalte(Db::Dataset* ds, const char* feld) {
    QStringList w;
    for (ds->first(); !ds->eof(); ds->next()) w << ds->fieldByName(QLatin1String(feld)).asString();
    ds->first();
    return w;
}

// The term "x" is part of the expected text, so this fits only a search for exactly that term.
const QString Konvertierung = QStringLiteral(
    "Der Wert \"x\" konnte nicht entsprechend dem zu durchsuchenden Feld (z. B. Datum, numerisch) konvertiert "
    "werden. Bitte überprüfen und ändern Sie Ihren Suchbegriff..");

} // namespace

// Every test starts from the same state: init() writes the fixture by SQL, rereads the lists,
// opens the form and puts it on "MÜLLER Nord". The tests then call the form's click handlers
// directly and check three places: the shared datasets, the tables and the recorded dialog boxes.
// An answer to a box must be queued before the click that opens it, because the handler asks while
// it runs.
class TestLieferantenFormular : public QObject {
    Q_OBJECT

    DataModuleWithDialogs m_start;
    // Made at the end of init() and released in cleanup() before the data module finishes, since
    // the form works on the module's datasets.
    std::unique_ptr<TLieferantenFormular> m_f;

    Dlg::ScriptedDialogs& dialoge() { return *m_start.dialoge; }

    void lieferant(int nr, const QString& name, const QString& ort = {}) {
        con().execute("INSERT INTO Lieferanten (LIEFERANTENNUMMER, NAME1, ORT) VALUES (?, ?, ?)", {nr, name, ort});
    }
    // Quantity, time and supplier are fixed; only the article and the day in May 2024 vary, which
    // is what the order of the deliveries depends on.
    void eingang(const QString& artikel, int tag) {
        con().execute("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, LAGERORT, "
                      "LIEFERANTENNUMMER, LIEFERANTENNAME1) VALUES (?, ?, '10:00:00', 2, 1, 'R1', 10, 'MÜLLER Nord')",
                      {artikel, QDateTime(QDate(2024, 5, tag), QTime(0, 0))});
    }
    // The modes are the positions of the radio group: 0 "Suchen", 1 "Filter/Exakt", 2
    // "Filter/Teilstring". The click reads the controls, so all three are set before it.
    void suchen(int modus, const QString& feld, const QString& begriff) {
        m_f->RadioGrpLieferantenSuchmodus->setItemIndex(modus);
        m_f->CmbBoxLieferantenSuchen->setCurrentText(feld);
        m_f->EditLieferantenSuchbegriff->setText(begriff);
        m_f->SpeedBtnLieferantenSuchenClick();
    }
    QString aktuellerName() { return liste()->value("NAME1").toString(); }

private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void initTestCase() { m_start.wiederverwenden = true; }

    void init() {
        QFETCH_GLOBAL(TervaniTest::Backend, backend);
        TERVANI_SERVER_FOR(backend, server);
        m_start.start(backend, server);
        // A failed check inside start() leaves only start(), so init() has to stop here itself
        // before it uses the connection.
        if (QTest::currentTestFailed()) return;
        DruckdialogZeigen = false;
        lieferant(9, "Meier", "Bonn");
        lieferant(10, "MÜLLER Nord", "Kiel");
        lieferant(100, "Müller Süd", "Ulm");
        lieferant(12, "BETA Logistik", "Bonn");
        // The articles name their supplier only in LIEFERANT_NAME1. ZugLiefer gets no row here, so
        // the pool tests count from 0.
        for (const char* a : {"A1", "A2"})
            con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LIEFERANT_NAME1) VALUES (?, ?, "
                          "'MÜLLER Nord')",
                          {QLatin1String(a), QStringLiteral("Artikel ") + QLatin1String(a)});
        // The articles alternate by day: by date the rows are A1, A2, A1, by article descending
        // A2, A1, A1. The two orders can therefore be told apart.
        eingang("A1", 1);
        eingang("A2", 2);
        eingang("A1", 3);
        // The rows above went in by SQL past the datasets, so both lists are reread before the
        // form shows them.
        liste()->refresh();
        DataModuleMain->ZQueryMain->refresh();
        m_f = std::make_unique<TLieferantenFormular>();
        m_f->FormShow();
        QVERIFY(liste()->locate("NAME1", QStringLiteral("MÜLLER Nord")));
    }
    void cleanup() {
        // The form is still null when init() returned early.
        if (m_f) m_f->FormClose();
        m_f.reset();
        m_start.finish();
    }

    // --- sorting ---

    // The number is sorted as text (10, 100, 12, 9); the current supplier stays current.
    void sortierung() {
        m_f->Name1Click();
        QCOMPARE(spalte(liste(), "NAME1"), (QStringList{"BETA Logistik", "Meier", "MÜLLER Nord", "Müller Süd"}));
        QVERIFY(m_f->LblName1->font().bold() && m_f->Name1->isChecked());
        // Choosing one sort column has to take the marks off the other, on the label and in the
        // menu alike.
        QVERIFY(!m_f->LblLieferantennummer->font().underline() && !m_f->Lieferantennummer1->isChecked());
        QVERIFY(liste()->locate("NAME1", QStringLiteral("Meier")));
        m_f->Lieferantennummer1Click();
        QCOMPARE(spalte(liste(), "LIEFERANTENNUMMER"), (QStringList{"10", "100", "12", "9"}));
        QCOMPARE(m_f->LieferantenSortierfeld, QStringLiteral("LIEFERANTENNUMMER"));
        // A name that is no sort column is dropped silently: the list keeps its four rows and no
        // box appears.
        m_f->LieferantenSortieren("STRASSE; DELETE FROM Lieferanten");
        QCOMPARE(liste()->recordCount(), 4);
        QVERIFY(dialoge().shown().isEmpty());
    }

    // --- searching and filtering ---

    // "Suchen": a hit turns the button to "Weiter", the next click finds the
    // next match; after the last 575 and the next click starts again.
    void suchenWeiter() {
        // In name order the two matches for "ller" follow each other, "MÜLLER Nord" before "Müller
        // Süd", which fixes the sequence of hits. The first one also shows that this search
        // ignores case.
        m_f->Name1Click();
        m_f->PageCtrlLieferanten->setCurrentWidget(m_f->TabSheetLieferantenTabellarisch);
        suchen(0, "NAME1", "ller");
        QCOMPARE(aktuellerName(), QStringLiteral("MÜLLER Nord"));
        QCOMPARE(m_f->SpeedBtnLieferantenSuchen->text(), QStringLiteral("Weiter"));
        m_f->SpeedBtnLieferantenSuchenClick();
        QCOMPARE(aktuellerName(), QStringLiteral("Müller Süd"));
        m_f->SpeedBtnLieferantenSuchenClick();
        QCOMPARE(dialoge().texts(), QStringList{meldung(575)});
        QCOMPARE(m_f->SpeedBtnLieferantenSuchen->text(), QStringLiteral("Suchen"));
        m_f->SpeedBtnLieferantenSuchenClick();
        QCOMPARE(aktuellerName(), QStringLiteral("MÜLLER Nord"));
    }

    // "Filter/Teilstring" ignores case; an empty result: the message, then all.
    void teilstring() {
        suchen(2, "NAME1", "beta");
        QCOMPARE(spalte(liste(), "NAME1"), QStringList{"BETA Logistik"});
        QCOMPARE(m_f->PanFilter->text(), QStringLiteral("Filter aktiv"));
        // A new filter replaces the old one and does not narrow it: "nn" finds Bonn for suppliers
        // 9 and 12. Within the previous result, "BETA Logistik" alone, the count would be 1.
        suchen(2, "ORT", "nn");
        QCOMPARE(liste()->recordCount(), 2);
        suchen(2, "NAME1", "zzz");
        QCOMPARE(dialoge().texts(), QStringList{"Der Wert \"zzz\" wurde in dem Feld NAME1 nicht gefunden"});
        QCOMPARE(liste()->recordCount(), 4);
        QVERIFY(!m_f->filterAktiv());
    }

    // "Filter/Exakt" by the field's type; a term of the wrong type: the
    // conversion message and the full list.
    void exakt() {
        // The whole number must match, so supplier 10 is not found by "100".
        suchen(1, "LIEFERANTENNUMMER", "100");
        QCOMPARE(spalte(liste(), "NAME1"), QStringList{"Müller Süd"});
        // The filter on 100 is still active at this point. The failed conversion has to drop it as
        // well, which takes the list from one row back to four.
        suchen(1, "LIEFERANTENNUMMER", "x");
        QCOMPARE(dialoge().texts(), QStringList{Konvertierung});
        QCOMPARE(dialoge().shown()[0].kind, Dlg::Kind::Error);
        QCOMPARE(liste()->recordCount(), 4);
        QVERIFY(!m_f->filterAktiv());
        // A field that is not in the list runs no statement.
        m_f->CmbBoxLieferantenSuchen->addItem("1=1 OR NAME1");
        suchen(1, "1=1 OR NAME1", "Meier");
        QCOMPARE(liste()->recordCount(), 4);
        // The one box is still the conversion message from the step before; the refused field adds
        // none.
        QCOMPARE(dialoge().shown().size(), 1);
    }

    // --- the pool of the current article ---

    void poolZweimal() {
        // The assignment joins two current rows: the article of the main list, set here, and the
        // supplier on which init() left the supplier list.
        QVERIFY(DataModuleMain->ZQueryMain->locate("ARTIKELNUMMER", QStringLiteral("A2")));
        dialoge().answer(Dlg::No);
        m_f->SpeedBtnLieferantenArtikelZuordnenClick();
        QCOMPARE(wert("SELECT COUNT(*) FROM ZugLiefer").toInt(), 0);
        dialoge().answer(Dlg::Yes);
        m_f->SpeedBtnLieferantenArtikelZuordnenClick();
        // The question comes again for a pair that already exists; only after the Yes does the
        // duplicate message follow.
        dialoge().answer(Dlg::Yes);
        m_f->SpeedBtnLieferantenArtikelZuordnenClick();
        QCOMPARE(dialoge().texts().last(), QStringLiteral("Dieser Lieferant ist im Pool des aktuellen Artikel schon vorhanden"));
        // The condition names the article, the supplier's number and the name, so the count of 1
        // proves both that the right values were stored and that the second Yes added no row.
        QCOMPARE(wert("SELECT COUNT(*) FROM ZugLiefer WHERE ARTIKELNUMMER = 'A2' AND LIEFERANTENNUMMER = 10 AND NAME1 = "
                      "'MÜLLER Nord'")
                     .toInt(),
                 1);
        // The refused duplicate does not reset the flag that the first assignment set.
        QVERIFY(m_f->ZugLieferGeaendert);
    }

    // A pool insert the database refuses shows the database's text, not 151.
    void poolEinfuegenFehlgeschlagen() {
        // The pool is empty, so the constraint can be added, and supplier number 10 then breaks it
        // on insert.
        con().executeCommand("ALTER TABLE ZugLiefer ADD CONSTRAINT CHK_POOL_TEST CHECK (LIEFERANTENNUMMER < 0)");
        // Registered before the first check, because a failing check leaves the function at once
        // and the constraint would stay in a database that may be used again.
        m_start.nachTest("ALTER TABLE ZugLiefer DROP CONSTRAINT CHK_POOL_TEST");
        QVERIFY(DataModuleMain->ZQueryMain->locate("ARTIKELNUMMER", QStringLiteral("A2")));
        dialoge().answer(Dlg::Yes);
        m_f->SpeedBtnLieferantenArtikelZuordnenClick();
        const QStringList texte = dialoge().texts();
        // The first box is the question, the second the error. The database's wording differs
        // between backends, so it is only checked to be there and not to be the duplicate message.
        QCOMPARE(texte.size(), 2);
        QVERIFY(!texte[1].isEmpty());
        QVERIFY(texte[1] != QStringLiteral("Dieser Lieferant ist im Pool des aktuellen Artikel schon vorhanden"));
        QCOMPARE(dialoge().shown().last().kind, Dlg::Kind::Error);
        QCOMPARE(wert("SELECT COUNT(*) FROM ZugLiefer").toInt(), 0);
        QVERIFY(!m_f->ZugLieferGeaendert);
    }

    // --- deleting ---

    void loeschen_data() {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<int>("danach");
        QTest::newRow("Nein") << int(Dlg::No) << 4;
        // Escape closes the box without choosing a button, and that must count as a No.
        QTest::newRow("Escape") << int(Dlg::NoButton) << 4;
        QTest::newRow("Ja") << int(Dlg::Yes) << 3;
    }
    void loeschen() {
        QFETCH(int, antwort);
        QFETCH(int, danach);
        dialoge().answer(antwort);
        m_f->DBNavLieferanten->btnClick(Widgets::TDBNavigator::Delete);
        QCOMPARE(dialoge().texts(), QStringList{meldung(253)});
        // Counted in the table, so that a row gone only from the displayed list would not pass.
        QCOMPARE(wert("SELECT COUNT(*) FROM Lieferanten").toInt(), danach);
    }

    // An empty number while entering: the counter's next; a typed one stays.
    void nummerVorschlag() {
        // With the counter at 100, leaving the empty field gives 100 + 1 = 101.
        con().execute("UPDATE ALSYSTEM SET LIEFERANTENNUMMER = 100");
        liste()->append();
        m_f->DBEditLieferantennummerExit();
        QCOMPARE(liste()->value("LIEFERANTENNUMMER").toInt(), 101);
        // The number is put into both the dataset and the edit box, so that they agree as they
        // would after typing.
        liste()->fieldByName("LIEFERANTENNUMMER").setValue(555);
        m_f->DBEditLieferantennummer->setText("555");
        m_f->DBEditLieferantennummerExit();
        QCOMPARE(liste()->value("LIEFERANTENNUMMER").toInt(), 555);
        // Discards the row opened by append(), so no half-entered supplier is pending when the
        // form closes.
        liste()->cancel();
    }

    // --- articles and deliveries ---

    // "Nur markierten Artikel zeigen" reads the article marked at that time;
    // marking another one changes nothing until the list is read again.
    void lieferungenDesMarkiertenArtikels() {
        Db::Query* l = DataModuleMain->ZQueryVar4;
        QCOMPARE(l->recordCount(), 3);
        QCOMPARE(spalte(l, "ARTIKELNUMMER"), (QStringList{"A2", "A1", "A1"})); // by article, descending
        Db::Dataset* artikel = DataModuleMain->ZROQueryLieferantenZugArtikel;
        // Reading the column leaves the article list on its first row, A1. That makes A1 the
        // marked article when the box is ticked next.
        QCOMPARE(spalte(artikel, "ARTIKELNUMMER"), (QStringList{"A1", "A2"}));
        m_f->ChkBoxLieferantenLieferungenNurMarkiertenArtikelZeigen->setChecked(true);
        QCOMPARE(spalte(l, "ARTIKELNUMMER"), (QStringList{"A1", "A1"}));
        QVERIFY(artikel->locate("ARTIKELNUMMER", QStringLiteral("A2")));
        // A2 has one receipt, so the unchanged count of 2 shows that the deliveries of A1 are
        // still listed.
        QCOMPARE(l->recordCount(), 2);
        // A change of the sort order reads the list again, and only now does the mark on A2 take
        // effect.
        m_f->CmbBoxLieferantenLieferungenSortierung->setCurrentIndex(1);
        QCOMPARE(spalte(l, "ARTIKELNUMMER"), QStringList{"A2"});
        // Another supplier: its own deliveries, none.
        QVERIFY(liste()->locate("NAME1", QStringLiteral("Meier")));
        QCOMPARE(l->recordCount(), 0);
        // The deliveries are selected by the supplier's name, so this column would repeat the same
        // name in every row.
        QVERIFY(!l->fieldByName("LIEFERANTENNAME1").visible());
    }

    void artikelZeigen() {
        QVERIFY(liste()->locate("NAME1", QStringLiteral("Meier")));
        m_f->SpeedBtnArtikelZeigenClick();
        QCOMPARE(dialoge().texts(), QStringList{"Dieser Lieferant liefert zur Zeit keine Artikel"});
        QVERIFY(liste()->locate("NAME1", QStringLiteral("MÜLLER Nord")));
        // The article list depends on the current supplier, so the supplier is located first. A2
        // is the second of the two articles, so ending on it shows that the marked row is taken
        // over and not simply the first.
        QVERIFY(DataModuleMain->ZROQueryLieferantenZugArtikel->locate("ARTIKELNUMMER", QStringLiteral("A2")));
        m_f->SpeedBtnArtikelZeigenClick();
        QCOMPARE(DataModuleMain->ZQueryMain->value("ARTIKELNUMMER").toString(), QStringLiteral("A2"));
    }

    // --- reports ---

    // "Akt. Lieferant m. Artikel" while a filter is active: the current
    // supplier with its articles, not the filter's matches; the designer opens
    // on the same project; the overview prints the filtered list.
    void berichte() {
        // Collects the previews and designer calls in the order they are made, in place of a
        // printer or a window. It has to exist before the first print.
        Report::FileOutput ausgabe(m_start.dm->path() + QStringLiteral("/out"));
        ReportSteuerungLiLab = new TReportSteuerungLiLab(UReportDatenzugang());
        suchen(2, "NAME1", "ller");
        // The filter leaves two suppliers, and the report with articles must print only the one
        // located here.
        QVERIFY(liste()->locate("NAME1", QStringLiteral("MÜLLER Nord")));
        m_f->CmbBoxLieferantenReport->setCurrentIndex(0);
        m_f->SpeedBtnLieferantenDruckenClick();
        // Opens the designer for the report still selected, index 0, so it adds an entry to the
        // designs and none to the previews.
        m_f->DruckenSteuerung(false, true);
        m_f->CmbBoxLieferantenReport->setCurrentIndex(2);
        m_f->SpeedBtnLieferantenDruckenClick();
        // The flag is copied and the global controller deleted before the first check. A failing
        // check returns at once and would otherwise leave the controller behind for the next test.
        const bool aktiv = MasterDetailDruckAktiv;
        delete ReportSteuerungLiLab;
        ReportSteuerungLiLab = nullptr;
        // Checked first, because a report that fails with a box then shows its text here instead
        // of just a wrong number of previews.
        QVERIFY2(dialoge().shown().isEmpty(), qPrintable(dialoge().texts().join('\n')));
        // The size is checked before the entries are read by index: 0 is the report with articles,
        // 1 the overview.
        QCOMPARE(ausgabe.previews.size(), 2);
        const QString einer = ausgabe.previews[0].pageTexts.join('\n');
        QVERIFY2(einer.contains("MÜLLER Nord") && einer.contains("A1") && einer.contains("A2"), qPrintable(einer));
        QVERIFY(!einer.contains("Müller Süd"));
        QCOMPARE(ausgabe.designs.size(), 1);
        QCOMPARE(ausgabe.designs[0].title, QStringLiteral("Lieferanten/Artikel"));
        const QString uebersicht = ausgabe.previews[1].pageTexts.join('\n');
        // The overview follows the filter "ller": "Müller Süd" is on it, "Meier" is not.
        QVERIFY(uebersicht.contains("Müller Süd") && !uebersicht.contains("Meier"));
        QVERIFY(!aktiv);
        // Both print queries must be closed again after the last report.
        QVERIFY(!DataModuleMain->ZROQueryDrucken->active() && !DataModuleMain->ZROQueryDruckenDetail->active());
    }
};

TERVANI_TEST_MAIN(TestLieferantenFormular)
#include "tst_lieferantenformular.moc"
