// The report kit on its own: projects, the print engine's results, the
// data-bound job, labels, preview, designer and every export format.
#include "ReportTestUtil.h"
#include "TestMain.h"

#include "db/DataSource.h"
#include "dialogs/Dialogs.h"
#include "report/DesignerDialog.h"
#include "report/Export.h"
#include "report/ListLabel.h"
#include "report/OutputService.h"
#include "report/PreviewWindow.h"
#include "report/Project.h"
#include "text/Windows1252.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace Report;
using namespace ReportTest;

namespace {

// Smallest list the tests share: a bold title line, a page-number footer and one table of three
// columns whose field names match the records from articles(). Only "Bestand" is summed, and its
// format "0.00" comes out with a decimal comma, so 1.5 prints as "1,50". Tests compare its toXml()
// with projects read back from disk, so a column added here also changes the XML, HTML and TXT
// expectations further down.
Project listProject(const QString& title = QStringLiteral("{Title}"))
{
    Project p;
    p.kind = ProjectKind::List;
    p.header << TextLine{title, 12, true, Qt::AlignLeft};
    p.footer << TextLine{QStringLiteral("Seite {Page}"), 0, false, Qt::AlignRight};
    Table t;
    t.columns << Column{QStringLiteral("Nummer"), QStringLiteral("ARTIKELNUMMER"), 30, Qt::AlignLeft, false, {}}
              << Column{QStringLiteral("Bezeichnung"), QStringLiteral("ARTIKELBEZEICHNUNG1"), 80, Qt::AlignLeft, false, {}}
              << Column{QStringLiteral("Bestand"), QStringLiteral("LAGERBESTAND"), 25, Qt::AlignRight, true, QStringLiteral("0.00")};
    p.tables << t;
    return p;
}

// QVERIFY2 returns from the function it stands in, so a failed save is recorded as a failure here
// but the calling test still runs on.
void saveProject(const Project& p, const QString& path)
{
    QString error;
    QVERIFY2(p.save(path, &error), qPrintable(error));
}

// Cast to int because the expected numbers it is compared with are int.
int count(const QString& text, const QString& what) { return int(text.count(what)); }

} // namespace

// One object runs all tests. Around each test function, and around each row of a data-driven one,
// init() builds a new folder, output and dialog script, and cleanup() takes them down. Tests steer
// m_out through its hooks (onPrintOptions, onDesign, previewPages, cancelAtPercent) before
// starting a job and afterwards read what it recorded in prints, previews, designs and shownFiles.
class ReportKitTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_base;
    // Folder of the running test; until init() assigns it, a default QDir means the current
    // directory.
    QDir m_dir;
    // Names the folders "1", "2" and so on. It lives as long as the test object and is not reset,
    // so rows of the same data-driven test get separate folders too.
    int m_testNo = 0;
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<FileOutput> m_out;
    std::unique_ptr<Dlg::ScriptedDialogs> m_dialogs;

private slots:
    // Runs before each test and each data row. The tests rely on "Liste.lst" being there and on
    // bare file names being looked up in m_dir.
    void init()
    {
        // A folder of its own for every test: projects of one test never meet another's.
        QVERIFY(m_base.isValid());
        // Incremented before use, so the first folder is "1" and no number comes twice.
        m_dir = QDir(m_base.filePath(QString::number(++m_testNo)));
        QVERIFY(QDir().mkpath(m_dir.path()));
        m_cwd = std::make_unique<WorkingDirectory>(m_dir.path());
        m_out = std::make_unique<FileOutput>(m_dir.filePath(QStringLiteral("out")));
        m_dialogs = std::make_unique<Dlg::ScriptedDialogs>();
        saveProject(listProject(), m_dir.filePath(QStringLiteral("Liste.lst")));
    }
    // The unexpected dialogs must be read before the reset destroys the list. The three helpers
    // then go in the reverse order of their creation in init(), which leaves null pointers for the
    // next test.
    void cleanup()
    {
        QVERIFY2(m_dialogs->unexpected().isEmpty(), qPrintable(m_dialogs->unexpected().join('\n')));
        m_dialogs.reset();
        m_out.reset();
        m_cwd.reset();
    }

    // Needs a file system that tells upper from lower case: "Art_Lag.lst" and "ART_LAG.lst" have
    // to exist side by side for the second half to mean anything.
    void projectLookupExactThenIgnoringCase()
    {
        // Only the mixed-case file exists at this point, so asking for "ART_LAG.lst" can succeed
        // only by ignoring case.
        saveProject(listProject(), m_dir.filePath(QStringLiteral("Art_Lag.lst")));
        QCOMPARE(QFileInfo(findProjectFile(QStringLiteral("ART_LAG.lst"))).fileName(), QStringLiteral("Art_Lag.lst"));
        // Now both spellings exist, and each request must return the file spelled exactly that
        // way, not the first one that matches without regard to case.
        saveProject(listProject(), m_dir.filePath(QStringLiteral("ART_LAG.lst")));
        QCOMPARE(QFileInfo(findProjectFile(QStringLiteral("ART_LAG.lst"))).fileName(), QStringLiteral("ART_LAG.lst"));
        QCOMPARE(QFileInfo(findProjectFile(QStringLiteral("Art_Lag.lst"))).fileName(), QStringLiteral("Art_Lag.lst"));
        QVERIFY(findProjectFile(QStringLiteral("fehlt.lst")).isEmpty());

        Project back;
        QString error;
        // Reads back the "Liste.lst" written by init(), again through a name in different case.
        QVERIFY(back.load(findProjectFile(QStringLiteral("liste.LST")), &error));
        QCOMPARE(back.tables.size(), 1);
        QCOMPARE(back.tables[0].columns.size(), 3);
        QVERIFY(back.tables[0].columns[2].sum);
        // The field holds a flags type, so the single enum value is converted for QCOMPARE to see
        // two equal types.
        QCOMPARE(back.tables[0].columns[2].align, Qt::Alignment(Qt::AlignRight));
        // Comparing the whole XML covers what the single checks above leave out, as far as toXml()
        // writes it.
        QCOMPARE(back.toXml(), listProject().toXml());
    }

    // Takes the source folder from the environment variable TERVANI_SOURCE_DIR. Without it the
    // path shrinks to "/reports" and the count check below fails instead of the loop passing over
    // nothing.
    void shippedProjectsLoadWithTheirKind()
    {
        const QDir reports(QString::fromLocal8Bit(qgetenv("TERVANI_SOURCE_DIR")) + QStringLiteral("/reports"));
        const QStringList files = reports.entryList({QStringLiteral("*.lst"), QStringLiteral("*.crd"), QStringLiteral("*.lbl")});
        // Guards the loop: with an empty list it would check nothing and still pass.
        QVERIFY(files.size() > 100);
        for (const QString& f : files) {
            Project p;
            QString error;
            QVERIFY2(p.load(reports.filePath(f), &error), qPrintable(f + ": " + error));
            // The extension has to agree with the kind stored inside the file.
            QVERIFY2(f.endsWith(extensionOf(p.kind), Qt::CaseInsensitive), qPrintable(f));
            // value(0) yields an empty table when a list has none, so such a project fails the
            // check with its file name instead of reading past the end of the vector.
            if (p.kind == ProjectKind::List) QVERIFY2(!p.tables.value(0).columns.isEmpty(), qPrintable(f));
            else QVERIFY2(!p.items.isEmpty(), qPrintable(f));
        }
        // These names go through the same lookup as a job's project name, so the spelling here may
        // differ in case from the file on disk.
        for (const char* name : {"ART_LAG.lst", "Art_Lief.lst", "EinzelWe.crd", "Etikett1.lbl", "EtikettS.lbl",
                                 "ExportUMGr.lst", "Warbew.lst", "KdCard.crd", "OPMahn4.lst"})
            QVERIFY2(!findProjectFile(QLatin1String(name), reports.path()).isEmpty(), name);
    }

    // Three ways to refuse a start, all with the same result code: no such file, a project of
    // another kind, and XML that ends inside a tag. One job object is used for all three, so the
    // last check also shows that no refused start leaves a job running.
    void startRefusesMissingOrWrongProject()
    {
        ListLabel ll;
        QCOMPARE(ll.LlPrintWithBoxStart(ProjectList, QStringLiteral("fehlt.lst"), OptionPreview, 0, nullptr, {}), int(BadProject));
        // The file exists and is valid, but it holds a list while a label is asked for.
        QCOMPARE(ll.LlPrintWithBoxStart(ProjectLabel, QStringLiteral("Liste.lst"), OptionPreview, 0, nullptr, {}), int(BadProject));
        writeFile(m_dir.filePath(QStringLiteral("kaputt.lst")), "<report kind=\"list\"><table><column");
        QCOMPARE(ll.LlPrintWithBoxStart(ProjectList, QStringLiteral("kaputt.lst"), OptionPreview, 0, nullptr, {}), int(BadProject));
        QVERIFY(!ll.jobRunning());
    }

    // Takes a job from the dataset through the data source to a PDF and reads the text back. The
    // odd characters in the first name check both umlauts and the euro sign, and the ampersand
    // must appear as itself.
    void dataBoundListToPdfHoldsRowsAndSum()
    {
        if (!havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        auto ds = articles(30, QStringLiteral("Müller & Söhne €"));
        Db::DataSource src(ds.get());
        DbListLabel job;
        job.DataSource = &src;
        // Deliberately spelled differently from the saved "Liste.lst", so the data-bound job must
        // use the lookup that ignores case.
        job.AutoDesignerFile = QStringLiteral("LISTE.lst");
        job.AutoDestination = DbListLabel::adPrinter;
        int pages = 0;
        // Called for a new page; the counter must end up equal to the printed page count, so a
        // page started without the event, or an event without a page, shows up at the end.
        job.OnAutoDefineNewPage = [&](DbListLabel& s, bool) {
            s.LlDefineVariable(QStringLiteral("Kopf"), QStringLiteral("x"));
            ++pages;
        };
        QCOMPARE(job.AutoPrint(QStringLiteral("Artikelliste"), {}), int(Ok));
        QCOMPARE(m_out->prints.size(), 1);
        const QString text = pdfText(m_out->prints[0].file);
        QVERIFY(text.contains(QStringLiteral("Artikelliste")));
        QVERIFY(text.contains(QStringLiteral("Müller & Söhne €")));
        // The number is padded to five digits, so record 7 is searched as "A00007". The loop finds
        // a row lost at a page break, which a check of first and last alone would miss.
        for (int i = 1; i <= 30; ++i) QVERIFY2(text.contains(QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0'))), qPrintable(QString::number(i)));
        QVERIFY(text.contains(QStringLiteral("1,50")));
        // 1.5 + 2.5 + ... + 30.5
        QVERIFY(text.contains(QStringLiteral("480,00")));
        QCOMPARE(pages, m_out->prints[0].pageCount);
    }

    // Guards the lazy layout: a preview that shows one page must not walk through all 10000
    // records first. The line event counts how many records the job really asked for.
    void firstPreviewPageDoesNotLayOutTheWholeJob()
    {
        auto ds = articles(10000);
        Db::DataSource src(ds.get());
        DbListLabel job;
        job.DataSource = &src;
        job.AutoDesignerFile = QStringLiteral("Liste.lst");
        int lines = 0;
        job.OnAutoDefineNewLine = [&](DbListLabel&, bool) { ++lines; };
        // Has to be set before AutoPrint(), because the preview is already over when that call
        // returns.
        m_out->previewPages = 1;
        QCOMPARE(job.AutoPrint(QStringLiteral("Lang"), {}), int(Ok));
        QCOMPARE(m_out->previews.size(), 1);
        QCOMPARE(m_out->previews[0].pageCount, 1);
        QVERIFY(m_out->previews[0].pageTexts[0].contains(QStringLiteral("A00001")));
        // Allows one page beyond the one shown, but no more.
        QVERIFY2(m_out->previews[0].pagesProduced <= 2, qPrintable(QString::number(m_out->previews[0].pagesProduced)));
        QVERIFY2(lines < 200, qPrintable(QString::number(lines)));
        // The job must be closed even though most of its records were never laid out.
        QVERIFY(!job.jobRunning());
    }

    // A card has items at fixed places instead of a table, and each record fills a page of its
    // own. The page text holds nothing but the item's text, so whole pages can be compared: three
    // records give exactly three strings.
    void cardProjectPrintsOneRecordAPage()
    {
        Project card;
        card.kind = ProjectKind::Card;
        card.items << Item{0, 0, 100, 6, QStringLiteral("Artikel {ARTIKELNUMMER}: {ARTIKELBEZEICHNUNG1}"), 0, true, Qt::AlignLeft};
        saveProject(card, m_dir.filePath(QStringLiteral("Blatt.crd")));
        auto ds = articles(3);
        Db::DataSource src(ds.get());
        DbListLabel job;
        job.DataSource = &src;
        job.AutoDesignerFile = QStringLiteral("Blatt.crd");
        // Must agree with the kind saved in the file, since a job started for another kind is
        // refused as a bad project.
        job.AutoProjectType = DbListLabel::ptCardProject;
        QCOMPARE(job.AutoPrint(QStringLiteral("Datenblatt"), {}), int(Ok));
        QCOMPARE(m_out->previews.size(), 1);
        QCOMPARE(m_out->previews[0].pageTexts,
                 QStringList({QStringLiteral("Artikel A00001: Artikel 1"), QStringLiteral("Artikel A00002: Artikel 2"),
                              QStringLiteral("Artikel A00003: Artikel 3")}));
    }

    // A sheet holds 3 by 8 = 24 labels, so 30 copies are the one case that needs a second sheet.
    void labelJobEndsOnTheLastRecordFlag_data()
    {
        QTest::addColumn<int>("copies");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("more than a sheet") << 30;
    }
    // The handler is asked for one label after another and sets the flag while defining the final
    // one. That label must still be printed: with three copies the flag is set in the third call,
    // and "Nr. 3" has to be on the sheet.
    void labelJobEndsOnTheLastRecordFlag()
    {
        QFETCH(int, copies);
        Project lbl;
        lbl.kind = ProjectKind::Label;
        // Three labels of 70 mm across make 210 mm, and eight of 37 mm down make 296 mm, which
        // fits an A4 page.
        lbl.label = LabelGrid{70, 37, 3, 8, 0, 0};
        lbl.items << Item{2, 2, 66, 6, QStringLiteral("{ARTIKELNUMMER} Nr. {Nr}"), 0, true, Qt::AlignLeft};
        saveProject(lbl, m_dir.filePath(QStringLiteral("Etikett.lbl")));
        ListLabel job;
        int counter = 0;
        job.OnDefineVariables = [&](ListLabel& s, int user, bool design, int&, bool& last, int&) {
            // Inside the lambda a failed check leaves only the lambda; the failure is recorded and
            // the job goes on.
            QCOMPARE(user, 10);
            QVERIFY(!design);
            s.LlDefineVariable(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("A4711"));
            s.LlDefineVariable(QStringLiteral("Nr"), QString::number(++counter));
            // Compared after the increment above, so the flag belongs to the label just defined
            // and not to one that would follow.
            if (copies <= counter) last = true;
        };
        QCOMPARE(job.Print(10, ProjectLabel, QStringLiteral("Etikett.lbl"), false, OptionPreview, 6, nullptr,
                           QStringLiteral("Drucke in Vorschau"), false, {}),
                 int(Ok));
        QCOMPARE(m_out->previews.size(), 1);
        const QString all = m_out->previews[0].pageTexts.join('\n');
        QCOMPARE(count(all, QStringLiteral("A4711")), copies);
        // Rounds up to whole sheets: (3 + 23) / 24 = 1 and (30 + 23) / 24 = 2 in integer division.
        QCOMPARE(m_out->previews[0].pageCount, (copies + 23) / 24);
        QVERIFY(all.contains(QStringLiteral("A4711 Nr. %1").arg(copies)));
    }

    // The step-by-step loop of a serial/batch slip: a full page answers
    // PageFull, the caller starts a page and passes the same line again; the
    // page range of the options dialog limits loop and output.
    void manualJobRepeatsLineAfterPageFullAndHonoursPageRange()
    {
        // The hook below answers the options dialog with pages 2 to 3. The job still has to lay
        // out page 1, since only that tells which line page 2 begins with.
        ListLabel job;
        m_out->onPrintOptions = [](PrintSetup& s) {
            s.firstPage = 2;
            s.lastPage = 3;
            return true;
        };
        QCOMPARE(job.LlPrintWithBoxStart(ProjectList, QStringLiteral("Liste.lst"), OptionPrinter, 0, nullptr, QStringLiteral("Drucke...")), int(Ok));
        QCOMPARE(job.LlPrintOptionsDialog(nullptr, QStringLiteral("Drucke")), int(Ok));
        QCOMPARE(job.LlPrintGetOption(OptionFirstPage), 2);
        QCOMPARE(job.LlPrintGetOption(OptionLastPage), 3);
        QCOMPARE(job.LlPrintGetOptionString(kOptionStringExport), QStringLiteral("PRN"));
        const int perPage = job.LlPrintGetItemsPerPage();
        QVERIFY(perPage > 5);
        QVector<int> fullAt;
        // Records on which page each accepted line landed; a refused line is not entered until it
        // is accepted.
        QHash<int, int> pageOfRow;
        int row = 1, r = 0;
        while (row <= 1000 && job.LlPrintGetCurrentPage() <= 3) {
            if (r == 0 || r == PageFull) r = job.LlPrint();
            while (r == 0 && row <= 1000 && job.LlPrintGetCurrentPage() <= 3) {
                job.LlDefineFieldStart();
                job.LlDefineField(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("Z%1").arg(row, 4, 10, QLatin1Char('0')));
                r = job.LlPrintFields();
                // row advances only when the line was accepted; advancing on PageFull as well
                // would lose one line at each page break.
                if (r == 0) pageOfRow[row++] = job.LlPrintGetCurrentPage();
                else if (r == PageFull) fullAt << row;
            }
        }
        // After the last line the end of the table must not ask for another page.
        QVERIFY(job.LlPrintFieldsEnd() != PageFull);
        QCOMPARE(job.LlPrintEnd(0), int(Ok));
        QVERIFY(fullAt.size() >= 3);
        // Ties the refusal to the number the job itself gave: the page takes exactly perPage lines
        // and the next one is turned away.
        QCOMPARE(fullAt[0], perPage + 1);
        // The refused line is the first line of the next page.
        QCOMPARE(pageOfRow[fullAt[0]], 2);
        QCOMPARE(pageOfRow[fullAt[0] - 1], 1);
        // Three pages were filled completely, and nothing was accepted on the fourth.
        QCOMPARE(pageOfRow.size(), 3 * perPage);
        // Only pages 2 and 3 reach the printer.
        QCOMPARE(m_out->prints.size(), 1);
        // Two pages come out although three were laid out. The first printed page starts with the
        // line refused on page 1, and the second still calls itself "Seite 3", so page numbers are
        // those of the whole job and not of the printed part.
        QCOMPARE(m_out->prints[0].pageCount, 2);
        QVERIFY(m_out->prints[0].pageTexts[0].contains(QStringLiteral("Z%1").arg(fullAt[0], 4, 10, QLatin1Char('0'))));
        QVERIFY(!m_out->prints[0].pageTexts.join('\n').contains(QStringLiteral("Z0001")));
        QVERIFY(m_out->prints[0].pageTexts[1].contains(QStringLiteral("Seite 3")));
    }

    // Drives two linked tables by hand. Printing an "Art" line answers TableChange and makes
    // "LOrt" the current table; its lines answer Ok until LlPrintFieldsEnd() closes it and "Art"
    // is current again. The last LlPrintFieldsEnd() then closes "Art" itself.
    void masterDetailTablesChangeWithTableChange()
    {
        Project p;
        p.kind = ProjectKind::List;
        p.tables << Table{QStringLiteral("Art"), {}, {Column{QStringLiteral("Artikel"), QStringLiteral("Art.ARTIKELNUMMER"), 40, Qt::AlignLeft, false, {}}}}
                 << Table{QStringLiteral("LOrt"), {}, {Column{QStringLiteral("Lagerort"), QStringLiteral("LOrt.LAGERORT"), 40, Qt::AlignLeft, false, {}}}};
        saveProject(p, m_dir.filePath(QStringLiteral("Art_Lag.lst")));
        ListLabel job;
        job.LlDbAddTable({}, {});
        job.LlDbAddTable(QStringLiteral("Art"), QStringLiteral("Artikel"));
        job.LlDbAddTable(QStringLiteral("LOrt"), QStringLiteral("Lagerorte"));
        // The relation puts "LOrt" beneath "Art", which is why only one root table is counted
        // below although the project has two.
        job.LlDbAddTableRelation(QStringLiteral("LOrt"), QStringLiteral("Art"), QStringLiteral("Art2LOrt"), QStringLiteral("1zuN"));
        QCOMPARE(job.LlPrintWithBoxStart(ProjectList, QStringLiteral("ART_LAG.lst"), OptionPreview, 0, nullptr, {}), int(Ok));
        QCOMPARE(job.LlPrintDbGetRootTableCount(), 1);
        QCOMPARE(job.LlPrint(), int(Ok));
        for (int a = 1; a <= 2; ++a) {
            QCOMPARE(job.LlPrintDbGetCurrentTable(), QStringLiteral("Art"));
            job.LlDefineField(QStringLiteral("Art.ARTIKELNUMMER"), QStringLiteral("ART%1").arg(a));
            // The answer tells the caller to go on with the detail lines; a loop that takes
            // anything but Ok for an error would stop here.
            QCOMPARE(job.LlPrintFields(), int(TableChange));
            QCOMPARE(job.LlPrintDbGetCurrentTable(), QStringLiteral("LOrt"));
            for (int l = 1; l <= 2; ++l) {
                job.LlDefineField(QStringLiteral("LOrt.LAGERORT"), QStringLiteral("ORT%1-%2").arg(a).arg(l));
                QCOMPARE(job.LlPrintFields(), int(Ok));
            }
            // Closes the detail table only. The check at the top of the next pass expects "Art"
            // again.
            QCOMPARE(job.LlPrintFieldsEnd(), int(Ok));
        }
        QCOMPARE(job.LlPrintFieldsEnd(), int(Ok));
        QCOMPARE(job.LlPrintEnd(0), int(Ok));
        QCOMPARE(job.LlPreviewDisplay(QStringLiteral("ART_LAG.lst"), {}, nullptr), int(Ok));
        const QString text = m_out->previews[0].pageTexts[0];
        const QStringList order{QStringLiteral("ART1"), QStringLiteral("ORT1-1"), QStringLiteral("ORT1-2"),
                                QStringLiteral("ART2"), QStringLiteral("ORT2-1"), QStringLiteral("ORT2-2")};
        // Each search starts where the previous match was found. A missing text gives -1 and one
        // that stands earlier is not found from there, so both fail the comparison with at.
        qsizetype at = 0;
        for (const QString& s : order) {
            const qsizetype next = text.indexOf(s, at);
            QVERIFY2(next >= at, qPrintable(s));
            at = next;
        }
    }

    // A field declared again, by a prepared name or by text in any spelling,
    // keeps its first place and takes the latest value.
    void aFieldDeclaredAgainIsOneField()
    {
        // The list keeps the spelling of the first declaration, while look-ups ignore case:
        // declaring "art.artikelnummer" changes the value of "Art.ARTIKELNUMMER" and adds no third
        // name.
        ListLabel job;
        const ListLabel::Name nummer(QStringLiteral("Art.ARTIKELNUMMER"));
        job.LlDefineField(nummer, QStringLiteral("A1"));
        job.LlDefineField(QStringLiteral("LOrt.LAGERORT"), QStringLiteral("R1"));
        job.LlDefineField(QStringLiteral("art.artikelnummer"), QStringLiteral("A2"));
        QCOMPARE(job.fieldNames(), (QStringList{QStringLiteral("Art.ARTIKELNUMMER"), QStringLiteral("LOrt.LAGERORT")}));
        QCOMPARE(job.field(QStringLiteral("ART.ARTIKELNUMMER")), QStringLiteral("A2"));
        job.LlDefineField(nummer, QStringLiteral("A3"));
        QCOMPARE(job.field(QStringLiteral("Art.ArtikelNummer")), QStringLiteral("A3"));
        QCOMPARE(job.fieldNames().size(), 2);
    }

    // The output cancels once progress reaches 50 percent, so 10 still passes and 50 does not.
    // From then on the abort sticks: later calls, LlPrintEnd() included, answer UserAbort, and
    // nothing reaches the printer.
    void cancelInTheProgressBoxStopsTheJob()
    {
        ListLabel job;
        m_out->cancelAtPercent = 50;
        QCOMPARE(job.LlPrintWithBoxStart(ProjectList, QStringLiteral("Liste.lst"), OptionPrinter, 0, nullptr, {}), int(Ok));
        QCOMPARE(job.LlPrint(), int(Ok));
        QCOMPARE(job.LlPrintSetBoxText(QStringLiteral("Drucke"), 10), int(Ok));
        QCOMPARE(job.LlPrintSetBoxText(QStringLiteral("Drucke"), 50), int(UserAbort));
        QCOMPARE(job.LlPrintFields(), int(UserAbort));
        QCOMPARE(job.LlPrintEnd(0), int(UserAbort));
        QVERIFY(m_out->prints.isEmpty());
    }

    // "Neu.lst" does not exist yet, so the designer is handed a new project made from the declared
    // names. It arrives with one column for each of the two fields; the hook removes the last, and
    // the saved file must hold just the first.
    void designerOpensMissingProjectWithDeclaredNames()
    {
        ListLabel job;
        job.LlDefineVariable(QStringLiteral("Testvariable"), QStringLiteral("0123456789"));
        job.LlDefineField(QStringLiteral("Art.ARTIKELNUMMER"), QStringLiteral("A1"));
        job.LlDefineField(QStringLiteral("LOrt.LAGERORT"), QStringLiteral("R1"));
        // The hook changes the project in place. After it returns true, the changes are expected
        // in the file.
        m_out->onDesign = [](Project& p, const DesignRequest&) {
            p.title = QStringLiteral("Geändert");
            p.tables[0].columns.removeLast();
            return true;
        };
        // The kind is passed together with a flag in one number, and the request must nevertheless
        // report plain List.
        QCOMPARE(job.LlDefineLayout(nullptr, QStringLiteral("Artikel/Lagerorte"), ProjectList | ProjectFixedName, QStringLiteral("Neu.lst")), int(Ok));
        QCOMPARE(m_out->designs.size(), 1);
        const DesignRequest& req = m_out->designs[0];
        QCOMPARE(req.title, QStringLiteral("Artikel/Lagerorte"));
        QCOMPARE(req.kind, ProjectKind::List);
        QCOMPARE(req.variables, QStringList{QStringLiteral("Testvariable")});
        QCOMPARE(req.fields, QStringList({QStringLiteral("Art.ARTIKELNUMMER"), QStringLiteral("LOrt.LAGERORT")}));
        // The values given with the declarations travel along as sample data for the designer.
        QCOMPARE(req.samples.value(QStringLiteral("Testvariable")), QStringLiteral("0123456789"));
        Project saved;
        QString error;
        QVERIFY2(saved.load(m_dir.filePath(QStringLiteral("Neu.lst")), &error), qPrintable(error));
        QCOMPARE(saved.title, QStringLiteral("Geändert"));
        QCOMPARE(saved.tables[0].columns.size(), 1);
        QCOMPARE(saved.tables[0].columns[0].field, QStringLiteral("Art.ARTIKELNUMMER"));
    }

    // One row for each exporter; the file name is built from it, for example "export.mhtml". The
    // name also selects the branch that reads the file, so a new row without a branch would pass
    // after the common checks alone.
    void exportWritesEachFormat_data()
    {
        QTest::addColumn<QString>("exporter");
        QTest::addColumn<QString>("file");
        for (const char* e : {"PDF", "XLS", "HTML", "MHTML", "RTF", "TXT", "XML"})
            QTest::newRow(e) << QString::fromLatin1(e) << QStringLiteral("export.") + QString::fromLatin1(e).toLower();
    }
    // Runs the same five records through the event-driven job for each format. The first name
    // holds quotes, a comma, umlauts and the euro sign, because these need different treatment in
    // HTML, quoted text, RTF and a single-byte code page.
    void exportWritesEachFormat()
    {
        QFETCH(QString, exporter);
        QFETCH(QString, file);
        auto ds = articles(5, QStringLiteral("Größe \"L\", 5 € ä"));
        ListLabel job;
        const QString folder = m_dir.filePath(QStringLiteral("Daten"));
        QDir().mkpath(folder);
        // The target is set in this event and not before the job, so the options must still take
        // effect at that point.
        job.OnSetPrintOptions = [&](ListLabel& s, int) {
            s.LlPrintSetOptionString(kOptionStringExport, exporter);
            s.LlXSetParameter(1, exporter, QStringLiteral("Export.Path"), folder + QStringLiteral("/"));
            s.LlXSetParameter(1, exporter, QStringLiteral("Export.File"), file);
            s.LlXSetParameter(1, exporter, QStringLiteral("Export.Quiet"), QStringLiteral("1"));
            if (exporter == QLatin1String("TXT")) {
                // With this option the text file begins with the column titles and ends with the
                // last record; the exact comparisons below would fail on a title or page line.
                s.LlXSetParameter(1, exporter, QStringLiteral("TXT.IgnoreHeaderFooterLines"), QStringLiteral("2"));
                s.LlXSetParameter(1, exporter, QStringLiteral("TXT.Charset"), QStringLiteral("ANSI"));
                // Makes the euro sign a single byte, 0x80, which the expected bytes rely on.
                s.LlSetOption(kOptionCodePage, 1252);
            }
            s.LlXSetParameter(1, exporter, QStringLiteral("Export.ShowResult"), QStringLiteral("1"));
        };
        // Set before the job and for each format; it concerns only the workbook, whose branch
        // looks for the sheet name.
        job.LlXSetParameter(1, QStringLiteral("XLS"), QStringLiteral("XLS.WorksheetName"), QStringLiteral("Artikel-Stammdaten"));
        job.OnDefineFields = [&](ListLabel& s, int, bool design, int& percent, bool& last, int&) {
            for (int i = 0; i < ds->fieldCount(); ++i) s.LlDefineFieldFromTField(*ds->field(i));
            if (design) return;
            // Worked out before the dataset moves on, because it belongs to the record just
            // defined: record 1 of 5 gives 20, record 5 gives 100.
            percent = qRound(ds->recNo() * 100.0 / ds->recordCount());
            // The end is known only after trying to go past the last record, so the step comes
            // first. The flag then marks the record defined above, which is still printed.
            ds->next();
            if (ds->eof()) last = true;
        };
        QCOMPARE(job.Print(0, ProjectList, QStringLiteral("Liste.lst"), false, OptionExport, 0, nullptr,
                           QStringLiteral("Exportiere..."), false, {}),
                 int(Ok));
        const QString path = QDir(folder).filePath(file);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        // Being shown follows from Export.ShowResult, and the path must be exactly folder plus
        // file name.
        QCOMPARE(m_out->shownFiles, QStringList{path});
        QVERIFY(m_out->progressSteps.size() >= 2);

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString name = QStringLiteral("Größe \"L\", 5 € ä");
        if (exporter == QLatin1String("PDF")) {
            // Skipped only here, so the checks on file, display and progress above have already
            // run without the tool.
            if (!havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
            const QString text = pdfText(path);
            QVERIFY(text.contains(name));
            QVERIFY(text.contains(QStringLiteral("A00005")));
        } else if (exporter == QLatin1String("XLS")) {
            QVERIFY(bytes.startsWith("PK")); // an Office Open XML workbook
            if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip is not installed");
            // Unpacks one member of the archive to standard output; a missing member gives an
            // empty string, and the following contains() fails.
            auto part = [&](const QString& member) {
                QProcess p;
                p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
                p.waitForFinished();
                return QString::fromUtf8(p.readAllStandardOutput());
            };
            QVERIFY(part(QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"Artikel-Stammdaten\"")));
            const QString strings = part(QStringLiteral("xl/sharedStrings.xml"));
            // Quotes in XML text may be written as they are or as an entity, so both spellings
            // count as right.
            QVERIFY(strings.contains(QStringLiteral("Größe &quot;L&quot;, 5 € ä")) || strings.contains(QStringLiteral("Größe \"L\", 5 € ä")));
            QVERIFY(strings.contains(QStringLiteral("A00005")));
            // Stock figures are numbers, not texts.
            const QString sheet = part(QStringLiteral("xl/worksheets/sheet1.xml"));
            // A text cell would hold an index into the shared strings here. The plain 5.5, with a
            // point, shows a real number that the workbook formats itself.
            QVERIFY2(sheet.contains(QStringLiteral("<v>5.5</v>")), qPrintable(sheet));
        } else if (exporter == QLatin1String("HTML")) {
            const QString text = QString::fromUtf8(bytes);
            QVERIFY(text.contains(QStringLiteral("<td>Größe &quot;L&quot;, 5 € ä</td>")));
            QVERIFY(text.contains(QStringLiteral("<th>Bezeichnung</th>")));
            QVERIFY(text.contains(QStringLiteral("A00005")));
        } else if (exporter == QLatin1String("MHTML")) {
            QVERIFY(bytes.startsWith("MIME-Version: 1.0"));
            // The HTML part lies between the blank line that ends its headers and the one before
            // the closing boundary. The 4 skips the two line breaks of the blank line.
            const qsizetype start = bytes.indexOf("\r\n\r\n", bytes.indexOf("Content-Location")) + 4;
            const qsizetype end = bytes.indexOf("\r\n\r\n------=_TervaniExport--");
            // The encoded text is wrapped into lines, so the breaks are taken out before it is
            // decoded.
            const QString html = QString::fromUtf8(QByteArray::fromBase64(QByteArray(bytes.mid(start, end - start)).replace("\r\n", "")));
            QVERIFY(html.contains(QStringLiteral("<td>Größe &quot;L&quot;, 5 € ä</td>")));
            QVERIFY(html.contains(QStringLiteral("A00005")));
        } else if (exporter == QLatin1String("RTF")) {
            QVERIFY(bytes.startsWith("{\\rtf1"));
            // RTF writes such characters as decimal Unicode numbers followed by a "?" for readers
            // that do not know them: 246 is "ö", 223 "ß", 8364 the euro sign and 228 "ä".
            QVERIFY(bytes.contains("Gr\\u246?\\u223?e \"L\", 5 \\u8364? \\u228?"));
            QVERIFY(bytes.contains("A00005"));
        } else if (exporter == QLatin1String("TXT")) {
            // The literal is split after \xDF because a hex escape takes in all hex digits that
            // follow, and the "e" of "Größe" is one. Quotes inside a value are doubled, and the
            // stock keeps its decimal comma within its own quotes.
            const QByteArray expected = "\"Nummer\",\"Bezeichnung\",\"Bestand\"\r\n"
                                        "\"A00001\",\"Gr\xF6\xDF"
                                        "e \"\"L\"\", 5 \x80 \xE4\",\"1,50\"\r\n";
            QVERIFY2(bytes.startsWith(expected), bytes.left(120).constData());
            QVERIFY(bytes.endsWith("\"A00005\",\"Artikel 5\",\"5,50\"\r\n"));
            // One line of column titles and five records, each ended by a line break.
            QCOMPARE(Windows1252::decode(bytes).count(QStringLiteral("\r\n")), 6);
        } else if (exporter == QLatin1String("XML")) {
            QXmlStreamReader r(bytes);
            QStringList values;
            while (!r.atEnd()) {
                if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Field") values << r.readElementText();
            }
            QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
            // Five records with three columns each. Index 1 is therefore the second column of the
            // first record, its name.
            QCOMPARE(values.size(), 15);
            QCOMPARE(values[1], name);
        }
    }

    // The real windows, without showing them: the designer writes back what
    // its controls hold, the preview lays out only the page it shows.
    void designerAndPreviewWindows()
    {
        // The fields offered differ from those in the project on purpose: opening and saving must
        // keep the project's own columns.
        DesignRequest req;
        req.projectPath = m_dir.filePath(QStringLiteral("Liste.lst"));
        req.kind = ProjectKind::List;
        req.title = QStringLiteral("Lagerorte");
        req.fields = {QStringLiteral("LAGER")};
        DesignerDialog designer(req);
        // The project is read back through the dialog, so a setting that gets lost on the way
        // through its controls changes the XML.
        QCOMPARE(designer.project().toXml(), listProject().toXml());
        QVERIFY(designer.save());
        QVERIFY(designer.saved());

        auto ds = articles(2000);
        Db::DataSource src(ds.get());
        DbListLabel job;
        job.DataSource = &src;
        job.AutoDesignerFile = QStringLiteral("Liste.lst");
        QCOMPARE(job.LlPrintWithBoxStart(ProjectList, QStringLiteral("Liste.lst"), OptionPreview, 0, nullptr, {}), int(Ok));
        QCOMPARE(job.LlPrint(), int(Ok));
        QCOMPARE(job.LlPrintEnd(0), int(Ok));
        // The document is still available after LlPrintEnd(). The preview refers to it and is
        // declared after the job, so it is destroyed first.
        Document& doc = *job.document();
        PreviewWindow preview(doc, QStringLiteral("Vorschau"));
        // Pages are counted from 0 here, unlike the numbers in the print options, which start at
        // 1.
        QCOMPARE(preview.currentPage(), 0);
        QCOMPARE(doc.pageCount(), 1);
    }

    // A print whose output cannot be written (its folder lies under a file)
    // fails like a printer: the kit shows its error once and keeps it as
    // lastError(), whichever way the print was started.
    void failedPrintShowsTheKitsError_data()
    {
        // Each row starts the print another way, and all of them must end in the same single
        // message. "preview" differs in its result, because there the failing print is started
        // from a preview that itself succeeds.
        QTest::addColumn<QString>("way");
        QTest::newRow("data-bound to the printer") << "auto";
        QTest::newRow("manual job") << "manual";
        QTest::newRow("event-driven job") << "event";
        QTest::newRow("Drucken in the preview") << "preview";
    }
    void failedPrintShowsTheKitsError()
    {
        QFETCH(QString, way);
        // A regular file where the output folder needs a directory. No folder can be created
        // beneath it, whatever rights the test runs with.
        writeFile(m_dir.filePath(QStringLiteral("datei")), "x");
        // Reset first, so that the old output is gone before the new one is built. The assignment
        // alone would construct the new one while the old still lived and destroy the old one
        // afterwards.
        m_out.reset();
        m_out = std::make_unique<FileOutput>(m_dir.filePath(QStringLiteral("datei/out")));
        m_out->previewPages = 1; // the preview itself writes no file
        // Makes the recorded preview start a print, as the "Drucken" button does.
        m_out->printInPreview = way == QLatin1String("preview");
        auto ds = articles(5);
        Db::DataSource src(ds.get());
        DbListLabel job;
        job.DataSource = &src;
        job.AutoDesignerFile = QStringLiteral("Liste.lst");
        int result = Ok;
        if (way == QLatin1String("auto") || way == QLatin1String("preview")) {
            job.AutoDestination = way == QLatin1String("auto") ? DbListLabel::adPrinter : DbListLabel::adPreview;
            result = job.AutoPrint(QStringLiteral("Artikel"), {});
        } else if (way == QLatin1String("manual")) {
            QCOMPARE(job.LlPrintWithBoxStart(ProjectList, QStringLiteral("Liste.lst"), OptionPrinter, 0, nullptr, {}), int(Ok));
            QCOMPARE(job.LlPrint(), int(Ok));
            result = job.LlPrintEnd(0);
        } else {
            result = job.Print(0, ProjectList, QStringLiteral("Liste.lst"), false, OptionPrinter, 0, nullptr,
                               QStringLiteral("Artikel"), false, {});
        }
        // The preview was shown and closed normally, so the job answers Ok; the failed print is
        // reported only by the message and lastError().
        QCOMPARE(result, way == QLatin1String("preview") ? int(Ok) : int(PrintFailed));
        // Exactly one: a message from both the output and the job would make two.
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown()[0].kind, Dlg::Kind::Error);
        // The text must name the path, so the user can see what could not be written.
        QVERIFY2(m_dialogs->shown()[0].text.contains(QStringLiteral("datei")), qPrintable(m_dialogs->shown()[0].text));
        QCOMPARE(job.lastError(), m_dialogs->shown()[0].text);
        QVERIFY(m_out->prints.isEmpty());
        QVERIFY(!job.jobRunning());
    }

    // The real preview window: its "Drucken" shows the error and hands it on.
    void previewWindowReportsAFailedPrint()
    {
        writeFile(m_dir.filePath(QStringLiteral("datei")), "x");
        // Created while m_out still exists; the print from the window must go to this one, or no
        // error would appear.
        FileOutput failing(m_dir.filePath(QStringLiteral("datei/out")));
        Document doc;
        doc.addPage();
        QString reported;
        // The callback is how the window hands the error to whoever opened it, and it must get the
        // same text as the message box.
        PreviewWindow preview(doc, QStringLiteral("Artikel"), nullptr, [&](const QString& e) { reported = e; });
        QPushButton* drucken = nullptr;
        // The button is found by its label, so renaming it makes the QVERIFY below fail before the
        // pointer is used.
        for (QPushButton* b : preview.findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Drucken")) drucken = b;
        QVERIFY(drucken);
        // click() runs the connected code before it returns, so the results can be checked at
        // once.
        drucken->click();
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown()[0].kind, Dlg::Kind::Error);
        QVERIFY(!reported.isEmpty());
        QCOMPARE(reported, m_dialogs->shown()[0].text);
        QVERIFY(failing.prints.isEmpty());
    }

    // The program's own printer path: no printer and a printer that cannot
    // start give a text; the printer dialog runs through the dialog layer and
    // cancelling it is no error.
    void widgetPrintingReportsPrinterErrors()
    {
        // Calls the printing code beneath the job, first printPages() alone and then WidgetOutput
        // with its dialog. An output file takes the place of a device, so no printer has to be
        // installed.
        Document doc;
        doc.addPage();
        doc.addPage();
        QString error;
        QPrinter none;
        none.setPrinterName(QString());
        QVERIFY(!printPages(none, doc, 1, 2, &error));
        QCOMPARE(error, QStringLiteral("Es ist kein Drucker eingerichtet"));

        QPrinter file;
        // The folder "fehlt" is never created, so the printer cannot start writing.
        file.setOutputFileName(m_dir.filePath(QStringLiteral("fehlt/druck.pdf")));
        QVERIFY(!printPages(file, doc, 1, 2, &error));
        QVERIFY2(error.contains(QStringLiteral("druck.pdf")), qPrintable(error));
        // The same printer object is used again with a path that can be written: an earlier
        // failure must not spoil the next print.
        file.setOutputFileName(m_dir.filePath(QStringLiteral("druck.pdf")));
        error.clear();
        QVERIFY2(printPages(file, doc, 1, 2, &error), qPrintable(error));
        QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("druck.pdf"))).size() > 0);

        WidgetOutput widgets;
        PrintSetup setup;
        setup.destination = Destination::Printer;
        setup.askPrinter = true;
        // Answers the dialog that the next call opens. The error text is cleared first, since the
        // earlier failure may have left one and cancelling must not set any.
        m_dialogs->answerWindow([](QDialog&) { return int(QDialog::Rejected); });
        error.clear();
        QCOMPARE(widgets.print(doc, QStringLiteral("T"), setup, nullptr, &error), PrintResult::Cancelled);
        QVERIFY(error.isEmpty());
        m_dialogs->answerWindow([&](QDialog& d) {
            // The cast fails if some other window opens; it is then rejected, and the expected
            // Failed does not come about.
            auto* dlg = qobject_cast<QPrintDialog*>(&d);
            if (!dlg) return int(QDialog::Rejected);
            // Redirected from inside the dialog, so the failure arises after the user has accepted
            // and not while the dialog is open.
            dlg->printer()->setOutputFileName(m_dir.filePath(QStringLiteral("fehlt/vorschau.pdf")));
            return int(QDialog::Accepted);
        });
        QCOMPARE(widgets.print(doc, QStringLiteral("T"), setup, nullptr, &error), PrintResult::Failed);
        QVERIFY2(error.contains(QStringLiteral("vorschau.pdf")), qPrintable(error));
        // Two printer dialogs, no message box: the box is the kit's.
        QCOMPARE(m_dialogs->shown().size(), 2);
        QCOMPARE(m_dialogs->shown()[1].kind, Dlg::Kind::Window);
    }

    // The options dialog: "Bis Seite" at its minimum reads "alle" and means
    // the last page; a number below "Von Seite" is raised to it.
    void printOptionsPageRange_data()
    {
        // An empty "von" or "bis" leaves that box alone, and "min" puts "Bis Seite" at its
        // minimum. "shown" is the text "Bis Seite" has before the test touches it; "first" and
        // "last" are the range expected afterwards.
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("preset all, unchanged") << kAllPages << ""
                                               << ""
                                               << "alle" << 1 << kAllPages;
        // A preset of 5 shows as "5", and going down to the minimum must turn the range into all
        // pages, not into a very small number.
        QTest::newRow("minimum is alle") << 5 << ""
                                         << "min"
                                         << "5" << 1 << kAllPages;
        QTest::newRow("up to page 3") << kAllPages << ""
                                      << "3"
                                      << "alle" << 1 << 3;
        // Pages 4 to 2 would be an empty range; the upper end is raised to 4, so just page 4 is
        // printed.
        QTest::newRow("below von") << kAllPages << "4"
                                   << "2"
                                   << "alle" << 4 << 4;
        QTest::newRow("from 2 to all") << kAllPages << "2"
                                       << "min"
                                       << "alle" << 2 << kAllPages;
    }
    void printOptionsPageRange()
    {
        QFETCH(int, preset);
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, shown);
        QFETCH(int, first);
        QFETCH(int, last);
        QString shownBefore, shownAtMinimum;
        // Runs while printOptions() has the dialog open. It returns an int, so the Qt Test checks,
        // which leave with a plain return, cannot stand in here; the texts are kept in variables
        // and compared after the dialog has closed.
        m_dialogs->answerWindow([&](QDialog& d) {
            auto* from = d.findChild<QSpinBox*>(QStringLiteral("VonSeite"));
            auto* to = d.findChild<QSpinBox*>(QStringLiteral("BisSeite"));
            if (!from || !to) return int(QDialog::Rejected);
            // Read before any box is changed, or it would show the test's own value instead of the
            // preset.
            shownBefore = to->text();
            if (!von.isEmpty()) from->setValue(von.toInt());
            if (bis == QLatin1String("min")) to->setValue(to->minimum());
            else if (!bis.isEmpty()) to->setValue(bis.toInt());
            if (bis == QLatin1String("min")) shownAtMinimum = to->text();
            return int(QDialog::Accepted);
        });
        PrintSetup setup;
        setup.lastPage = preset;
        QVERIFY(WidgetOutput().printOptions(setup, QStringLiteral("Drucke"), nullptr));
        QCOMPARE(m_dialogs->shown().last().kind, Dlg::Kind::Window);
        QCOMPARE(shownBefore, shown);
        if (bis == QLatin1String("min")) QCOMPARE(shownAtMinimum, QStringLiteral("alle"));
        QCOMPARE(setup.firstPage, first);
        QCOMPARE(setup.lastPage, last);
    }

    // "alle" chosen in the real options dialog prints every page of a job.
    void alleInTheOptionsDialogPrintsEveryPage()
    {
        // Joins the two halves: the options come from the real dialog while the pages still go to
        // the recording output.
        m_out->onPrintOptions = [](PrintSetup& s) { return WidgetOutput().printOptions(s, {}, nullptr); };
        m_dialogs->answerWindow([](QDialog& d) {
            auto* to = d.findChild<QSpinBox*>(QStringLiteral("BisSeite"));
            if (!to) return int(QDialog::Rejected);
            // Set explicitly even if the box already stands there, so the test does not depend on
            // the preset.
            to->setValue(to->minimum());
            return int(QDialog::Accepted);
        });
        auto ds = articles(300);
        Db::DataSource src(ds.get());
        DbListLabel job;
        job.DataSource = &src;
        job.AutoDesignerFile = QStringLiteral("Liste.lst");
        job.AutoDestination = DbListLabel::adPrinter;
        job.AutoShowPrintOptions = true;
        QCOMPARE(job.AutoPrint(QStringLiteral("Artikel"), {}), int(Ok));
        QCOMPARE(m_out->prints.size(), 1);
        // Several pages are needed for the test to tell "alle" from a range that stops early; the
        // last record on the last page shows that the end was reached.
        QVERIFY(m_out->prints[0].pageCount >= 3);
        QVERIFY(m_out->prints[0].pageTexts.last().contains(QStringLiteral("A00300")));
    }

    void windows1252CoversItsHighRange()
    {
        // Covers the assigned characters between 0x80 and 0x9F, where Windows-1252 departs from
        // Latin-1, so a plain Latin-1 conversion would fail. The umlauts after the space have the
        // same codes in both.
        const QString text = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ äöüÄÖÜß");
        QCOMPARE(Windows1252::decode(Windows1252::encode(text)), text);
        QCOMPARE(Windows1252::encode(QStringLiteral("€")), QByteArray("\x80"));
        // A character the code page lacks becomes a question mark, so the text keeps its length
        // but cannot be turned back.
        QCOMPARE(Windows1252::encode(QStringLiteral("Ω")), QByteArray("?"));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated moc code has to be included
// after its definition.
TERVANI_TEST_MAIN(ReportKitTest)
#include "tst_reportkit.moc"
