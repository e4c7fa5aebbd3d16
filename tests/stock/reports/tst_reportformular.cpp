// The report control form's window over a fresh installation (embedded
// Firebird): its state after creation, the label controls, what each button
// hands the runner for the plain reports, the labels of the current article
// (selected by equality, a quote in the number included), a failing
// master/detail preparation, and the caption translation.
#include "ReportTestUtil.h"
#include "TestDialogs.h"
#include "TestInstallation.h"
#include "TestMain.h"

#include "dbadmin/FirebirdAdmin.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"
#include "db/Connection.h"
#include "db/DataSource.h"
#include "report/OutputService.h"
#include "widgets/DBControls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace Report;
using namespace ReportTest;

namespace {

// Supplies the current article number from a plain member, so a test can change the article
// between two clicks without a main window.
class FakeHauptfenster : public TReportArtikelSicht {
public:
    QString artikelnummerText() const override { return nummer; }
    QString nummer;
};

} // namespace

class TestReportFormular : public QObject {
    Q_OBJECT

    std::unique_ptr<TervaniTest::TestInstallation> m_inst;
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<Db::Connection> m_main, m_prv;
    // Owns the queries that m_daten refers to by raw pointer; they must outlive the form and the
    // data sources.
    std::vector<std::unique_ptr<Db::Query>> m_queries;
    std::unique_ptr<Db::DataSource> m_src, m_detailSrc;
    std::unique_ptr<TReportSteuerungLiLab> m_form;
    std::unique_ptr<FileOutput> m_out;
    std::unique_ptr<Dlg::TestDialogs> m_dialoge;
    // Holds raw pointers and owns nothing; init() fills it anew for each test from the members
    // above. Tests reach the form's queries through it.
    TReportSteuerungLiLab::Datenzugang m_daten;
    FakeHauptfenster m_fenster;

    std::unique_ptr<Db::Connection> verbinden(const QString& pfad) {
        auto c = std::make_unique<Db::Connection>();
        c->database = pfad;
        c->user = DbAdmin::firebirdUser();
        c->password = DbAdmin::firebirdPassword();
        c->connect();
        return c;
    }
    // The query is bound to the stock database and left closed. Ownership goes to m_queries and
    // the caller gets the raw pointer, valid until cleanup(). The type parameter exists for the
    // two print queries, which are ReadOnlyQuery.
    template <class Q = Db::Query>
    Q* abfrage(const QString& sql = QString()) {
        auto q = std::make_unique<Q>();
        q->setConnection(m_main.get());
        if (!sql.isEmpty()) q->setSql(sql);
        Q* roh = q.get();
        m_queries.push_back(std::move(q));
        return roh;
    }
    // Writes a small project with a title and three fields into the installation folder under the
    // file name the report expects. The QVERIFY2 leaves just this helper on failure; the calling
    // test runs on, although it is marked as failed.
    void projekt(const QString& name, ProjectKind art) {
        QString fehler;
        QVERIFY2(Project::plain(art, QStringLiteral("{Title}"), {"ARTIKELNUMMER", "LAGERORT", "NAME1"})
                     .save(QDir(m_inst->path()).filePath(name), &fehler),
                 qPrintable(fehler));
    }
    // The state of rest a report has to leave behind: closed, no statement, no parameters and no
    // master source. Anything left over would carry into the next report, because the reports
    // share these queries.
    bool ruhig(Db::Query* q) const { return !q->active() && q->sql().isEmpty() && q->paramNames().isEmpty() && !q->masterSource(); }

private slots:
    // Builds from the bottom up: installation, connections, rows, queries, data sources, then the
    // form over all of them. cleanup() takes it down again from the form towards the installation.
    void init() {
        m_inst = std::make_unique<TervaniTest::TestInstallation>();
        QVERIFY2(m_inst->isValid(), qPrintable(m_inst->errorString()));
        m_cwd = std::make_unique<WorkingDirectory>(m_inst->path());
        m_main = verbinden(m_inst->stockDbPath());
        m_prv = verbinden(m_inst->privateDbPath());
        const QString artikel = "INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1) VALUES (?, ?)";
        // The three numbers belong together. Pasted unescaped between quotes, the third would read
        // 'A' OR ''='' and match every article, and the first would break the statement. Correct
        // label counts therefore show that the number is compared as a value.
        m_main->execute(artikel, {"A'1", "Schraube"});
        m_main->execute(artikel, {"A1", "Mutter"});
        m_main->execute(artikel, {"A' OR ''='", "Scheibe"});
        m_main->execute("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, 'R1')");
        m_main->execute("INSERT INTO Lieferanten (LIEFERANTENNUMMER, NAME1) VALUES (7, 'Meier')");
        // The print queries start without SQL, which is the same state ruhig() asks for after a
        // report.
        m_daten.ZROQueryDrucken = abfrage<Db::ReadOnlyQuery>();
        m_daten.ZROQueryDruckenDetail = abfrage<Db::ReadOnlyQuery>();
        m_src = std::make_unique<Db::DataSource>(m_daten.ZROQueryDrucken);
        m_detailSrc = std::make_unique<Db::DataSource>(m_daten.ZROQueryDruckenDetail);
        m_daten.DataSrcRODrucken = m_src.get();
        m_daten.DataSrcRODruckenDetail = m_detailSrc.get();
        m_daten.ZConMain = m_main.get();
        m_daten.ZConPrv = m_prv.get();
        m_daten.ZQueryMain = abfrage("SELECT * FROM Stammdaten ORDER BY Artikelnummer");
        m_daten.ZQueryLager = abfrage("SELECT * FROM Lager ORDER BY Lager, Lagerort");
        m_daten.ZQueryLieferanten = abfrage("SELECT * FROM Lieferanten");
        m_daten.ZROQueryLagerortZugArtikel = abfrage("SELECT * FROM Lagerorte");
        m_daten.ZQueryZugLieferanten = abfrage("SELECT * FROM Lieferanten JOIN ZugLiefer ON ZugLiefer.Lieferantennummer = "
                                               "Lieferanten.Lieferantennummer ORDER BY Preis");
        m_daten.ZROQueryWarbewWareneingaenge = abfrage("SELECT * FROM Eingang");
        m_daten.ZROQueryWarbewWarenausgaenge = abfrage("SELECT * FROM Ausgang");
        m_daten.ZROQueryWarbewWarenumbuchungen = abfrage("SELECT * FROM Umbuch");
        m_daten.ZQueryVar2 = abfrage();
        // Of all the queries this one alone is opened here; the others have their statement but
        // stay closed.
        m_daten.ZQueryMain->open();
        DruckdialogZeigen = false;
        m_form = std::make_unique<TReportSteuerungLiLab>(m_daten);
        // The form is not handed the output or the dialogs, yet its previews, prints, designs and
        // messages are recorded in them. Both must exist before a test clicks a button.
        m_out = std::make_unique<FileOutput>(QDir(m_inst->path()).filePath("out"));
        m_dialoge = std::make_unique<Dlg::TestDialogs>();
    }
    void cleanup() {
        // The event object is a singleton that outlives the single test, while the view is
        // registered by one test only. Signing off here for all tests keeps that registration from
        // reaching the next one.
        TEreignisse::instanz().sichtAbmelden(&m_fenster);
        // A global that the form's check box can leave set to true; without the reset it would
        // leak out of the test.
        DruckdialogZeigen = false;
        m_dialoge.reset();
        m_out.reset();
        // The form goes before the data sources, these before their queries, the queries before
        // their connections. The installation goes last because the connections have its database
        // files open.
        m_form.reset();
        m_src.reset();
        m_detailSrc.reset();
        m_queries.clear();
        m_prv.reset();
        m_main.reset();
        m_cwd.reset();
        m_inst.reset();
    }

    // Report 0 after creation, count "024", the label controls only for report 10;
    // the check box drives DruckdialogZeigen.
    void nachDemErzeugen() {
        QCOMPARE(m_form->RadioGrpReportWahl->itemIndex(), 0);
        QCOMPARE(m_form->RadioGrpReportWahl->items().size(), 12);
        QCOMPARE(m_form->MEditAnzahlEtiketten->text(), QStringLiteral("024"));
        QCOMPARE(m_form->size(), QSize(502, 500));
        QVERIFY(m_form->SpeedBtnDesigner->isEnabled());
        QVERIFY(m_form->Panel1->isHidden());
        // The sequence switches the label controls on, off and on again, then moves to 11, which
        // is also a label report but takes no count.
        for (int i : {10, 3, 10, 11}) {
            m_form->RadioGrpReportWahl->setItemIndex(i);
            QCOMPARE(m_form->MEditAnzahlEtiketten->isEnabled(), i == 10);
            QCOMPARE(m_form->UpDownAnzahlEtiketten->isEnabled(), i == 10);
        }
        m_form->ChkDruckDialog->setChecked(true);
        QVERIFY(DruckdialogZeigen);
        m_form->UpDownAnzahlEtiketten->setValue(7);
        // Compared as a number because the edit field may show leading zeros, as in the initial
        // "024".
        QCOMPARE(m_form->MEditAnzahlEtiketten->text().toInt(), 7);
    }

    // Preview, print and designer of each plain report: title, project, destination.
    void einfacheReports_data() {
        // Reports 1, 2 and 10 are absent from the table: the first two are master/detail reports
        // and 10 depends on the current article. They have tests of their own.
        QTest::addColumn<int>("bericht");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("projekt");
        QTest::addColumn<int>("art");
        QTest::newRow("0") << 0 << "Artikelübersicht"
                           << "ART_UEBN.lst" << int(ProjectKind::List);
        QTest::newRow("3") << 3 << "Artikel/Warenwert"
                           << "Art_Kost.lst" << int(ProjectKind::List);
        QTest::newRow("4") << 4 << "Artikel-Datenblatt"
                           << "Datblatt.crd" << int(ProjectKind::Card);
        QTest::newRow("5") << 5 << "Lagerorte"
                           << "Lager.lst" << int(ProjectKind::List);
        QTest::newRow("6") << 6 << "Lagerorte/Artikel"
                           << "LagArt.lst" << int(ProjectKind::List);
        QTest::newRow("7") << 7 << "Lieferanten"
                           << "Liefer.lst" << int(ProjectKind::List);
        QTest::newRow("8") << 8 << "Bestellvorschläge"
                           << "Bestellv.lst" << int(ProjectKind::List);
        QTest::newRow("9") << 9 << "Etiketten"
                           << "ETIKETT1.lbl" << int(ProjectKind::Label);
        QTest::newRow("11") << 11 << "Etiketten"
                            << "ETIKETT3.lbl" << int(ProjectKind::Label);
    }
    void einfacheReports() {
        QFETCH(int, bericht);
        QFETCH(QString, titel);
        QFETCH(QString, projekt);
        QFETCH(int, art);
        // The fetched local variable projekt hides the helper of the same name, so the call needs
        // this->.
        this->projekt(projekt, ProjectKind(art));
        m_form->RadioGrpReportWahl->setItemIndex(bericht);
        // The three buttons run one after the other on the same form without a reset between them,
        // so a query left open or filled by one run would meet the next. Each run must add exactly
        // one entry to its own list.
        m_form->SpeedBtnVorschau->click();
        m_form->SpeedBtnDrucken->click();
        m_form->SpeedBtnDesigner->click();
        QCOMPARE(m_out->previews.size(), 1);
        QCOMPARE(m_out->prints.size(), 1);
        QCOMPARE(m_out->designs.size(), 1);
        QCOMPARE(m_out->previews.first().title, titel);
        QCOMPARE(m_out->prints.first().title, titel);
        QCOMPARE(QFileInfo(m_out->designs.first().projectPath).fileName(), projekt);
        QCOMPARE(int(m_out->designs.first().kind), art);
        QVERIFY(ruhig(m_daten.ZROQueryDrucken));
    }

    // Count 3: three labels of "A'1" only; the other numbers, one of them
    // shaped like a filter expression, are not printed.
    void etikettenAktuellerArtikel() {
        projekt("Etikett1.lbl", ProjectKind::Label);
        // The form learns the current article through the registered view. It asks again on each
        // run: further down the number changes without a new registration.
        TEreignisse::instanz().sichtAnmelden(&m_fenster);
        m_fenster.nummer = "A'1";
        m_form->RadioGrpReportWahl->setItemIndex(10);
        m_form->MEditAnzahlEtiketten->setText("3");
        m_form->SpeedBtnVorschau->click();
        QCOMPARE(m_out->previews.size(), 1);
        QCOMPARE(m_out->previews.first().title, QStringLiteral("Drucke in Vorschau"));
        const QString text = m_out->previews.first().pageTexts.join('\n');
        // Two counts are needed: the first finds three labels of A'1, the second shows that these
        // three are all the labels there are. A label of A1 or of the third article would raise
        // the second count to 4 or more.
        QCOMPARE(int(text.count("ARTIKELNUMMER: A'1")), 3);
        QCOMPARE(int(text.count("ARTIKELNUMMER:")), 3);
        QCOMPARE(EtikettenZaehler, 3);
        QVERIFY(ruhig(m_daten.ZROQueryDrucken));

        m_fenster.nummer = "A' OR ''='";
        // A count of 1 after the earlier 3 shows that the label counter starts afresh with each
        // run; carried on, it would stand at 4.
        m_form->MEditAnzahlEtiketten->setText("1");
        m_form->SpeedBtnDrucken->click();
        QCOMPARE(m_out->prints.size(), 1);
        QCOMPARE(m_out->prints.first().title, QStringLiteral("Drucke.."));
        QCOMPARE(EtikettenZaehler, 1);
        QVERIFY(m_out->prints.first().pageTexts.join('\n').contains("Scheibe") ||
                m_out->prints.first().pageTexts.join('\n').contains("A' OR ''='"));

        // The designer run also has to clear the query again, although nothing is printed.
        m_form->SpeedBtnDesigner->click();
        QCOMPARE(QFileInfo(m_out->designs.first().projectPath).fileName(), QStringLiteral("Etikett1.lbl"));
        QVERIFY(ruhig(m_daten.ZROQueryDrucken));
    }

    // A preparation that fails shows 500 and leaves both report queries at rest.
    void vorbereitungScheitert() {
        // init() has opened this query, so it is closed before the statement is replaced. The
        // table does not exist, so the next attempt to open it fails inside the report's
        // preparation.
        m_daten.ZQueryMain->close();
        m_daten.ZQueryMain->setSql("SELECT * FROM GibtEsNicht");
        const QString text = UMeldungstext(SpracheDeutsch, 500);
        // Both master/detail reports run on the same form, so the second starts from whatever the
        // first failure left behind.
        for (int bericht : {1, 2}) {
            m_form->RadioGrpReportWahl->setItemIndex(bericht);
            m_form->SpeedBtnVorschau->click();
            QCOMPARE(m_dialoge->shown().last().text, text);
            QCOMPARE(m_dialoge->shown().last().kind, Dlg::Kind::Information);
            QVERIFY(ruhig(m_daten.ZROQueryDrucken));
            QVERIFY(ruhig(m_daten.ZROQueryDruckenDetail));
        }
        // The failure has to stop the run before the output: not even an empty preview may arrive.
        QVERIFY(m_out->previews.isEmpty());
    }

    // The master/detail reports: the designer opens the upper-case project.
    void masterDetailDesigner() {
        // No project is written first here; the designer gets the one that comes with the
        // installation.
        m_form->RadioGrpReportWahl->setItemIndex(1);
        m_form->SpeedBtnDesigner->click();
        QCOMPARE(m_out->designs.size(), 1);
        // The installation's "Art_Lag.lst": file names are compared without case.
        QVERIFY(QFileInfo(m_out->designs.first().projectPath).fileName().compare("ART_LAG.lst", Qt::CaseInsensitive) == 0);
        QCOMPARE(m_out->designs.first().title, QStringLiteral("Artikel/Lagerorte"));
        QVERIFY(ruhig(m_daten.ZROQueryDrucken));
        QVERIFY(ruhig(m_daten.ZROQueryDruckenDetail));
    }

    // Only form 10 with language 1 has captions; items 10 and 11 stay German.
    void uebersetzen() {
        const QStringList deutsch = m_form->RadioGrpReportWahl->items();
        // Each of the two calls meets just one half of the condition, form 10 with language 2 and
        // form 4 with language 1, so the captions must stay as they were.
        m_form->UFormularUebersetzen(10, 2);
        m_form->UFormularUebersetzen(4, 1);
        QCOMPARE(m_form->RadioGrpReportWahl->items(), deutsch);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("MORVEL Lager 2 - Report-Steuerung"));
        // A selection other than the initial 0 is set before translating. Replacing the items
        // could otherwise lose it unnoticed; the last check expects 7 again.
        m_form->RadioGrpReportWahl->setItemIndex(7);
        m_form->UFormularUebersetzen(10, 1);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Control de reporte"));
        QCOMPARE(m_form->RadioGrpReportWahl->items().at(2), QStringLiteral("Hoja de datos"));
        // With twelve items, mid(10) is the pair 10 and 11, compared with the German list saved at
        // the start.
        QCOMPARE(m_form->RadioGrpReportWahl->items().mid(10), deutsch.mid(10));
        QCOMPARE(m_form->RadioGrpReportWahl->itemIndex(), 7);
    }
};

TERVANI_TEST_MAIN(TestReportFormular)
#include "tst_reportformular.moc"
