// The report kit as the stock and customer windows call it: each test runs a
// caller's call sequence (start, options dialog, page loop, tables, export,
// the journal's section change) and checks the answers the caller relies on.
#include "ReportTestUtil.h"
#include "TestMain.h"

#include "dialogs/Dialogs.h"
#include "report/ListLabel.h"
#include "report/OutputService.h"
#include "report/Project.h"
#include "text/GermanFormat.h"
#include "text/Windows1252.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Report;
using namespace ReportTest;

namespace {

// Setting sum changes three things together: the column is aligned right, flagged for the totals
// line and given the number format "0.00". Without it the column is left-aligned plain text with
// an empty format.
Column column(const QString& title, const QString& field, bool sum = false)
{
    return Column{title, field, 40, sum ? Qt::AlignRight : Qt::AlignLeft, sum, sum ? QStringLiteral("0.00") : QString()};
}

// QVERIFY2 returns only from this helper. After a failed save init() still goes on to its next
// statement; Qt Test has recorded the failure and then skips the test function itself.
void saveProject(const Project& p, const QString& path)
{
    QString error;
    QVERIFY2(p.save(path, &error), qPrintable(error));
}

// A list with a heading variable, the row's number and a summed stock.
Project listProject()
{
    Project p;
    // WelcheTabelle is a variable and belongs to the heading, whereas F_WelcheTabelle in the
    // Journal column below is a field of the row. The journal test sets both, and each under its
    // own name.
    p.header << TextLine{QStringLiteral("Kopf {WelcheTabelle}"), 12, true, Qt::AlignLeft};
    p.footer << TextLine{QStringLiteral("Seite {Page}"), 0, false, Qt::AlignRight};
    Table t;
    t.columns << column(QStringLiteral("Journal"), QStringLiteral("F_WelcheTabelle"))
              << column(QStringLiteral("Nummer"), QStringLiteral("ARTIKELNUMMER"))
              << column(QStringLiteral("Bestand"), QStringLiteral("LAGERBESTAND"), true);
    p.tables << t;
    return p;
}

// Suppliers and their articles as two tables of one list.
Project lieferantenProjekt()
{
    Project p;
    // The prefixes "Lief." and "Art." are part of the field names. tabelleDrucken() defines its
    // fields under exactly these names, and the table names must equal those passed to
    // LlDbAddTable.
    p.tables << Table{QStringLiteral("Lief"), {}, {column(QStringLiteral("Lieferant"), QStringLiteral("Lief.NAME1"))}}
             << Table{QStringLiteral("Art"), {}, {column(QStringLiteral("Artikel"), QStringLiteral("Art.ARTIKELNUMMER"))}};
    return p;
}

// "L1:A1,A2;L2:" → suppliers with their articles.
QVector<QPair<QString, QStringList>> lieferanten(const QString& text)
{
    QVector<QPair<QString, QStringList>> out;
    // Skipping empty parts makes an empty text yield no suppliers at all, rather than one supplier
    // without a name.
    for (const QString& l : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = l.section(QLatin1Char(':'), 0, 0);
        // For "L1:A1,A2" section 0 is "L1" and everything from section 1 on is "A1,A2", which
        // splits into two articles. For "L2:" the rest is empty and skipping empty parts leaves an
        // empty list, not a list holding one empty article.
        out << qMakePair(name, l.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts));
    }
    return out;
}

} // namespace

// Every test function works on the fixture that init() builds: a folder of its own with both
// projects saved in it, an output object that records previews, prints, designs and shown files,
// and scripted dialogs. Tests drive a local ListLabel through a caller's sequence and then compare
// what m_out recorded.
class ReportVertragTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_base;
    QDir m_dir;
    // Counts the calls of init(), and Qt Test makes one for each data row. So each row gets a
    // folder of its own, and files left by an earlier row cannot satisfy or spoil a later check.
    int m_testNo = 0;
    // Held by pointer because it is created anew in init() and released in cleanup(). Most tests
    // name projects without a folder, as in "Liste.lst", and rely on m_dir being the place where
    // these are looked up.
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<FileOutput> m_out;
    std::unique_ptr<Dlg::ScriptedDialogs> m_dialogs;

    // One line of a step-by-step job, as the slip and order loops pass it.
    static int zeile(ListLabel& job, const QString& nummer, double bestand = 1)
    {
        // Begins the field set of a new row, so it comes before the definitions. The answer of
        // LlPrintFields goes back unchanged: on PageFull the row has not been printed, and the
        // caller has to open a page and pass the same row again.
        job.LlDefineFieldStart();
        job.LlDefineField(QStringLiteral("ARTIKELNUMMER"), nummer);
        job.LlDefineField(QStringLiteral("LAGERBESTAND"), German::number(bestand));
        return job.LlPrintFields();
    }

    // The master/detail loop of the supplier report: the kit names the
    // table to print, -996 descends into the related table.
    int tabelleDrucken(ListLabel& job, const QVector<QPair<QString, QStringList>>& daten, int lief, QStringList& folge)
    {
        // The kit decides which table is due, so this is asked once on entry to each level. For
        // "L1:A1,A2;L2:A3" the outer call gets "Lief", and after each supplier row a nested call
        // gets "Art", which leaves Lief, Art, Art in folge.
        const QString tabelle = job.LlPrintDbGetCurrentTable();
        folge << tabelle;
        const bool master = tabelle == QLatin1String("Lief");
        // lief is the supplier's row and is used only on the article level. The outer call may
        // therefore pass 0 even when daten is empty, because daten[lief] is then never reached.
        const int zeilen = master ? int(daten.size()) : int(daten[lief].second.size());
        for (int i = 0; i < zeilen; ++i) {
            if (master) job.LlDefineField(QStringLiteral("Lief.NAME1"), daten[i].first);
            else job.LlDefineField(QStringLiteral("Art.ARTIKELNUMMER"), daten[lief].second[i]);
            int r = job.LlPrintFields();
            // The fields keep their values across the page change, so the row is repeated with
            // LlPrintFields alone, without defining it again.
            while (r == PageFull) {
                job.LlPrint();
                r = job.LlPrintFields();
            }
            while (r == TableChange) r = tabelleDrucken(job, daten, master ? i : lief, folge);
            // An abort leaves the loop at once and is handed up through every level, so no further
            // supplier is started. Other answers let the loop go on to the next row.
            if (r == UserAbort) return r;
        }
        // Closes the table even if it had no rows. PageFull here means that the end of the table
        // needs another page, so the call is repeated. A TableChange is returned to the caller,
        // whose own loop then calls this method again for the next table.
        int r = job.LlPrintFieldsEnd();
        while (r == PageFull) r = job.LlPrintFieldsEnd();
        return r;
    }

private slots:
    void init()
    {
        QVERIFY(m_base.isValid());
        m_dir = QDir(m_base.filePath(QString::number(++m_testNo)));
        QVERIFY(QDir().mkpath(m_dir.path()));
        // The folder must exist by now, which is why mkpath is checked first.
        m_cwd = std::make_unique<WorkingDirectory>(m_dir.path());
        m_out = std::make_unique<FileOutput>(m_dir.filePath(QStringLiteral("out")));
        m_dialogs = std::make_unique<Dlg::ScriptedDialogs>();
        saveProject(listProject(), m_dir.filePath(QStringLiteral("Liste.lst")));
        saveProject(lieferantenProjekt(), m_dir.filePath(QStringLiteral("Lief_Art.lst")));
    }
    void cleanup()
    {
        // A dialog that the test did not script fails the test here, with its text as the message.
        // This has to be read before m_dialogs is released below.
        QVERIFY2(m_dialogs->unexpected().isEmpty(), qPrintable(m_dialogs->unexpected().join('\n')));
        m_dialogs.reset();
        m_out.reset();
        m_cwd.reset();
    }

    // 512 previews, 256 prints; any other answer than 0 ends the caller's job
    // (it calls LlPrintEnd and shows its message) and leaves the kit ready.
    void startOptions_data()
    {
        QTest::addColumn<QString>("projekt");
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("optionen");
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<QString>("ausgabe");
        QTest::newRow("512 Vorschau") << "Liste.lst" << int(ProjectList) << 512 << 0 << "PRV";
        QTest::newRow("256 Drucker") << "Liste.lst" << int(ProjectList) << 256 << 0 << "PRN";
        // The file is saved as "Liste.lst", so this row requires the lookup to ignore upper and
        // lower case on every platform.
        QTest::newRow("Name in anderer Schreibung") << "LISTE.LST" << int(ProjectList) << 512 << 0 << "PRV";
        QTest::newRow("Projekt fehlt") << "fehlt.lst" << int(ProjectList) << 512 << int(BadProject) << "";
        // The file exists, but it was saved as a list and is requested as a label. The answer is
        // the same BadProject as for a missing file.
        QTest::newRow("Projekt anderer Art") << "Liste.lst" << int(ProjectLabel) << 256 << int(BadProject) << "";
    }
    void startOptions()
    {
        QFETCH(QString, projekt);
        QFETCH(int, typ);
        QFETCH(int, optionen);
        QFETCH(int, ergebnis);
        QFETCH(QString, ausgabe);
        ListLabel job;
        QCOMPARE(job.LlPrintWithBoxStart(typ, projekt, optionen, 0, nullptr, QStringLiteral("Drucke...")), ergebnis);
        if (ergebnis != Ok) {
            QVERIFY(!job.lastError().isEmpty());
            // Callers call LlPrintEnd even after a failed start, so it has to cope without a
            // running job and answer something other than Ok.
            QVERIFY(job.LlPrintEnd(0) != Ok);
            QVERIFY(!job.jobRunning());
            QVERIFY(m_out->previews.isEmpty() && m_out->prints.isEmpty());
            // The next job of the same component starts normally.
            QCOMPARE(job.LlPrintWithBoxStart(ProjectList, QStringLiteral("Liste.lst"), 256, 0, nullptr, {}), int(Ok));
            QCOMPARE(job.LlPrintEnd(0), int(Ok));
            return;
        }
        // A second start while the job runs is refused; the job goes on.
        QVERIFY(job.LlPrintWithBoxStart(ProjectList, QStringLiteral("Liste.lst"), 512, 0, nullptr, {}) != Ok);
        // Read after the refused second start on purpose. That start asked for 512, so in the 256
        // row the answer "PRN" shows that the running job kept its own output.
        QCOMPARE(job.LlPrintGetOptionString(kOptionStringExport), ausgabe);
        // Opens the first page; the rows that follow are printed onto it.
        QCOMPARE(job.LlPrint(), int(Ok));
        QCOMPARE(zeile(job, QStringLiteral("A4711")), int(Ok));
        QCOMPARE(job.LlPrintFieldsEnd(), int(Ok));
        QCOMPARE(job.LlPrintEnd(0), int(Ok));
        if (ausgabe == QLatin1String("PRV")) {
            // LlPrintEnd only finishes the preview. It is shown, and recorded in m_out, when the
            // caller asks for it with LlPreviewDisplay, under the same spelling of the project
            // name as at the start.
            QVERIFY(m_out->previews.isEmpty());
            QCOMPARE(job.LlPreviewDisplay(projekt, {}, nullptr), int(Ok));
            QCOMPARE(job.LlPreviewDeleteFiles(projekt, {}), int(Ok));
        }
        const auto& ziel = ausgabe == QLatin1String("PRV") ? m_out->previews : m_out->prints;
        // The sum over both lists is 1 and the expected list holds 1, so the other one must be
        // empty: nothing went to both outputs.
        QCOMPARE(m_out->previews.size() + m_out->prints.size(), 1);
        QCOMPARE(ziel.size(), 1);
        QVERIFY(ziel[0].pageTexts.join('\n').contains(QStringLiteral("A4711")));
    }

    // The options dialog: a cancel answers non-zero and the caller's
    // LlPrintEnd then prints nothing; a confirmed dialog may move the output,
    // which the caller reads back with LlPrintGetOptionString(2).
    void optionsDialog_data()
    {
        QTest::addColumn<int>("optionen");
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<QString>("ausgabe");
        QTest::newRow("Vorschau abgebrochen") << 512 << "abbrechen" << int(UserAbort) << "PRV";
        QTest::newRow("Druck abgebrochen") << 256 << "abbrechen" << int(UserAbort) << "PRN";
        QTest::newRow("Druck, Vorschau gewählt") << 256 << "Vorschau" << int(Ok) << "PRV";
        QTest::newRow("Vorschau, Drucker gewählt") << 512 << "Drucker" << int(Ok) << "PRN";
    }
    void optionsDialog()
    {
        QFETCH(int, optionen);
        QFETCH(QString, antwort);
        QFETCH(int, ergebnis);
        QFETCH(QString, ausgabe);
        bool kopienVerborgen = false;
        // Stands in for the user. Returning false is the cancel; otherwise the destination is set
        // in the setup and true confirms it. The copies flag is noted before either answer, so the
        // cancel rows check it too.
        m_out->onPrintOptions = [&](PrintSetup& s) {
            kopienVerborgen = s.copiesHidden;
            if (antwort == QLatin1String("abbrechen")) return false;
            s.destination = antwort == QLatin1String("Vorschau") ? Destination::Preview : Destination::Printer;
            return true;
        };
        ListLabel job;
        QCOMPARE(job.LlPrintWithBoxStart(ProjectList, QStringLiteral("Liste.lst"), optionen, 1, nullptr, {}), int(Ok));
        // Has to come before the dialog, because the setup handed to onPrintOptions is where the
        // hidden copies become visible to the test.
        QCOMPARE(job.LlPrintSetOption(OptionCopies, kCopiesHidden), int(Ok));
        QCOMPARE(job.LlPrintOptionsDialog(nullptr, QStringLiteral("Wählen Sie die Druckoptionen..")), ergebnis);
        QVERIFY(kopienVerborgen);
        QCOMPARE(m_out->optionTexts, QStringList{QStringLiteral("Wählen Sie die Druckoptionen..")});
        // After a cancel the output is still the one chosen at the start, for example "PRV" for
        // 512. After a confirmed dialog it is the user's choice, so 256 with "Vorschau" also
        // answers "PRV".
        QCOMPARE(job.LlPrintGetOptionString(kOptionStringExport), ausgabe);
        if (ergebnis != Ok) {
            job.LlPrintEnd(0);
            QVERIFY(!job.jobRunning());
            QVERIFY2(m_out->prints.isEmpty(), "a cancelled options dialog still printed");
            QVERIFY(m_out->previews.isEmpty());
            return;
        }
        job.LlPrint();
        QCOMPARE(zeile(job, QStringLiteral("A1")), int(Ok));
        job.LlPrintFieldsEnd();
        QCOMPARE(job.LlPrintEnd(0), int(Ok));
        // The output can still be read after LlPrintEnd, and the caller depends on that to decide
        // whether there is a preview to show.
        if (job.LlPrintGetOptionString(kOptionStringExport) == QLatin1String("PRV"))
            job.LlPreviewDisplay(QStringLiteral("Liste.lst"), {}, nullptr);
        QCOMPARE(m_out->prints.size(), ausgabe == QLatin1String("PRN") ? 1 : 0);
        QCOMPARE(m_out->previews.size(), ausgabe == QLatin1String("PRV") ? 1 : 0);
    }

    // A full page answers -998 and the row goes onto the next page; at the
    // end a table whose totals no longer fit answers -998 once from
    // LlPrintFieldsEnd, and the repeated call puts them on a new page.
    void pageFullAndFooter_data()
    {
        QTest::addColumn<int>("mehrAlsSeite"); // rows beyond one full page
        QTest::addColumn<int>("erstesEnde");
        QTest::addColumn<int>("seiten");
        // The rows fill page one without any PageFull from LlPrintFields. Only the totals lack
        // room, so the first LlPrintFieldsEnd answers PageFull and page two holds nothing but the
        // totals as table content.
        QTest::newRow("Seite genau voll") << 0 << int(PageFull) << 2;
        // The extra row already opened page two, so the totals fit below it and the first
        // LlPrintFieldsEnd answers Ok.
        QTest::newRow("eine Zeile mehr") << 1 << int(Ok) << 2;
    }
    void pageFullAndFooter()
    {
        QFETCH(int, mehrAlsSeite);
        QFETCH(int, erstesEnde);
        QFETCH(int, seiten);
        ListLabel job;
        QCOMPARE(job.LlPrintWithBoxStart(ProjectList, QStringLiteral("Liste.lst"), 256, 0, nullptr, {}), int(Ok));
        // The capacity is asked from the running job instead of being fixed here, so the test
        // still meets the page boundary if the layout changes.
        const int proSeite = job.LlPrintGetItemsPerPage();
        const int zeilen = proSeite + mehrAlsSeite;
        QCOMPARE(job.LlPrint(), int(Ok));
        int volleSeiten = 0;
        for (int i = 1; i <= zeilen; ++i) {
            // Padding to four digits keeps the row names from containing each other: "Z1" would
            // also be found in "Z10", whereas "Z0001" is not part of "Z0010". The count of exactly
            // 1 further down needs this.
            const QString nr = QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0'));
            int r = zeile(job, nr);
            if (r == PageFull) {
                ++volleSeiten;
                QCOMPARE(job.LlPrint(), int(Ok));
                // The same row again, now on the new page. Leaving this out would lose one row at
                // every page change.
                r = zeile(job, nr);
            }
            QCOMPARE(r, int(Ok));
        }
        QCOMPARE(volleSeiten, mehrAlsSeite > 0 ? 1 : 0);
        QCOMPARE(job.LlPrintFieldsEnd(), erstesEnde);
        if (erstesEnde == PageFull) QCOMPARE(job.LlPrintFieldsEnd(), int(Ok));
        QCOMPARE(job.LlPrintEnd(0), int(Ok));
        QCOMPARE(m_out->prints.size(), 1);
        const QStringList texte = m_out->prints[0].pageTexts;
        QCOMPARE(texte.size(), seiten);
        // Every row once, the totals once, on the last page.
        const QString alle = texte.join('\n');
        for (int i = 1; i <= zeilen; ++i) QCOMPARE(alle.count(QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0'))), 1);
        QCOMPARE(alle.count(QStringLiteral("Summe")), 1);
        QVERIFY(texte.last().contains(QStringLiteral("Summe")));
        // zeile() gives each row a stock of 1 by default, so the total equals the number of rows.
        // A page of 30 rows plus one would give 31, carried over both pages.
        QVERIFY(texte.last().contains(German::formatted(zeilen, QStringLiteral("0.00"))));
    }

    // The supplier report: tables declared afresh, the articles related to
    // their supplier "1zuN"; the caller asks the kit which table to print.
    void masterDetailTables_data()
    {
        QTest::addColumn<QString>("daten");
        QTest::addColumn<QStringList>("tabellen");
        QTest::addColumn<QStringList>("zeilen");
        QTest::newRow("zwei Lieferanten mit Artikeln")
            << "L1:A1,A2;L2:A3" << QStringList{"Lief", "Art", "Art"} << QStringList{"L1", "A1", "A2", "L2", "A3"};
        // L1 still leads to a visit of "Art", which ends without printing a row. That is why the
        // tables are the same as in the first case while the rows lack A1 and A2.
        QTest::newRow("Lieferant ohne Artikel")
            << "L1:;L2:A3" << QStringList{"Lief", "Art", "Art"} << QStringList{"L1", "L2", "A3"};
        QTest::newRow("keine Lieferanten") << "" << QStringList{"Lief"} << QStringList{};
    }
    void masterDetailTables()
    {
        QFETCH(QString, daten);
        QFETCH(QStringList, tabellen);
        QFETCH(QStringList, zeilen);
        const auto lief = lieferanten(daten);
        ListLabel job;
        // Tables of an earlier job are forgotten by the empty declaration.
        job.LlDbAddTable(QStringLiteral("Alt"), QStringLiteral("Alte Tabelle"));
        job.LlDbAddTable({}, {});
        job.LlDbAddTable(QStringLiteral("Lief"), QStringLiteral("Lieferanten"));
        job.LlDbAddTable(QStringLiteral("Art"), QStringLiteral("Artikel"));
        // The related table comes first and its parent second: Art hangs below Lief.
        job.LlDbAddTableRelation(QStringLiteral("Art"), QStringLiteral("Lief"), QStringLiteral("Lief2Art"), QStringLiteral("1zuN"));
        QCOMPARE(job.LlPrintWithBoxStart(ProjectList, QStringLiteral("Lief_Art.lst"), 512, 7, nullptr,
                                         QStringLiteral("Drucke Report in Vorschau...")),
                 int(Ok));
        QCOMPARE(job.LlPrintGetOptionString(kOptionStringExport), QStringLiteral("PRV"));
        while (job.LlPrint() == PageFull) {
        }
        // Only Lief is a root table. Art is reached through its relation, and Alt was dropped by
        // the empty declaration.
        QCOMPARE(job.LlPrintDbGetRootTableCount(), 1);
        QStringList folge;
        int r = 0;
        // Nested tables are handled inside tabelleDrucken(). A TableChange that arrives here would
        // mean that another table follows on the outermost level.
        do {
            r = tabelleDrucken(job, lief, 0, folge);
        } while (r == TableChange);
        QCOMPARE(r, int(Ok));
        QCOMPARE(folge, tabellen);
        QCOMPARE(job.LlPrintEnd(0), int(Ok));
        QCOMPARE(job.LlPreviewDisplay(QStringLiteral("Lief_Art.lst"), {}, nullptr), int(Ok));
        const QString text = m_out->previews.value(0).pageTexts.join('\n');
        // Searching on from the last match checks the order as well as the presence of the names.
        // A missing name gives -1, which is below bei and fails. The word boundaries keep "L1"
        // from matching inside "L10".
        qsizetype bei = 0;
        for (const QString& z : zeilen) {
            const qsizetype naechste = text.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(z)), bei);
            QVERIFY2(naechste >= bei, qPrintable(z + " in\n" + text));
            bei = naechste;
        }
        for (const auto& l : lief)
            if (!zeilen.contains(l.first)) QVERIFY(!text.contains(l.first));
    }

    // The customer export: Print with the export option; the options event
    // names exporter, folder, file and code page before the rows are
    // pulled; a negative answer is the caller's failure.
    void exportPrint_data()
    {
        QTest::addColumn<QString>("projekt");
        QTest::addColumn<bool>("ordnerDa");
        QTest::addColumn<bool>("zeigen");
        QTest::addColumn<bool>("erfolg");
        QTest::newRow("TXT geschrieben und gezeigt") << "Liste.lst" << true << true << true;
        QTest::newRow("TXT geschrieben, nicht gezeigt") << "Liste.lst" << true << false << true;
        // The missing folder has two levels, "fehlt/tiefer", and the export is expected to fail
        // rather than create them.
        QTest::newRow("Ordner fehlt") << "Liste.lst" << false << true << false;
        QTest::newRow("Projekt fehlt") << "ExportFehlt.lst" << true << true << false;
    }
    void exportPrint()
    {
        QFETCH(QString, projekt);
        QFETCH(bool, ordnerDa);
        QFETCH(bool, zeigen);
        QFETCH(bool, erfolg);
        // Both ü and € exist in Windows-1252, the code page chosen below, while € has no place in
        // Latin-1.
        auto ds = articles(3, QStringLiteral("Müller €"));
        const QString ordner = m_dir.filePath(ordnerDa ? QStringLiteral("Export") : QStringLiteral("fehlt/tiefer"));
        if (ordnerDa) QVERIFY(QDir().mkpath(ordner));
        ListLabel job;
        QStringList ablauf;
        job.OnSetPrintOptions = [&](ListLabel& s, int nutzer) {
            QCOMPARE(nutzer, 0);
            ablauf << QStringLiteral("Optionen");
            s.LlPrintSetOptionString(kOptionStringExport, QStringLiteral("TXT"));
            s.LlXSetParameter(1, QStringLiteral("TXT"), QStringLiteral("Export.Path"), ordner + QLatin1Char('/'));
            s.LlXSetParameter(1, QStringLiteral("TXT"), QStringLiteral("Export.File"), QStringLiteral("kunden.txt"));
            s.LlXSetParameter(1, QStringLiteral("TXT"), QStringLiteral("Export.Quiet"), QStringLiteral("1"));
            s.LlXSetParameter(1, QStringLiteral("TXT"), QStringLiteral("TXT.IgnoreHeaderFooterLines"), QStringLiteral("2"));
            s.LlXSetParameter(1, QStringLiteral("TXT"), QStringLiteral("TXT.Charset"), QStringLiteral("ANSI"));
            s.LlSetOption(kOptionCodePage, 1252);
            s.LlXSetParameter(1, QStringLiteral("TXT"), QStringLiteral("Export.ShowResult"),
                              zeigen ? QStringLiteral("1") : QStringLiteral("0"));
        };
        job.OnDefineFields = [&](ListLabel& s, int, bool design, int& prozent, bool& letzte, int&) {
            // Repeated field events are folded into one entry. Three rows thus give "Optionen",
            // "Felder"; an options event arriving after the first row would add a further entry
            // and fail the comparison.
            if (!ablauf.endsWith(QStringLiteral("Felder"))) ablauf << QStringLiteral("Felder");
            for (int i = 0; i < ds->fieldCount(); ++i) s.LlDefineFieldFromTField(*ds->field(i));
            // The designer needs only the field names and sample values, so the dataset is not
            // moved and no progress is reported.
            if (design) return;
            prozent = qRound(ds->recNo() * 100.0 / ds->recordCount());
            // Move first, then test for the end: letzte becomes true in the same call that
            // delivered the last row. With three articles this is the third call; testing before
            // the move would ask for one row too many.
            ds->next();
            letzte = ds->eof();
        };
        const int r = job.Print(0, ProjectList, m_dir.filePath(projekt), false, OptionExport, 2, nullptr,
                                QStringLiteral("Exportiere..."), false, {});
        QVERIFY(!job.jobRunning());
        const QString datei = QDir(ordner).filePath(QStringLiteral("kunden.txt"));
        if (!erfolg) {
            // A missing folder and a missing project both reach the caller as a negative number.
            // No file may be left behind or shown in either case.
            QVERIFY2(r < 0, qPrintable(QString::number(r)));
            QVERIFY(!QFileInfo::exists(datei));
            QVERIFY(m_out->shownFiles.isEmpty());
            return;
        }
        QCOMPARE(r, int(Ok));
        QCOMPARE(ablauf, (QStringList{QStringLiteral("Optionen"), QStringLiteral("Felder")}));
        QCOMPARE(m_out->shownFiles, zeigen ? QStringList{datei} : QStringList{});
        QVERIFY(m_out->previews.isEmpty() && m_out->prints.isEmpty());
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = Windows1252::decode(f.readAll());
        QVERIFY(text.contains(QStringLiteral("\"A00001\"")));
        QVERIFY(text.contains(QStringLiteral("\"A00003\"")));

        // The export designer sees the fields the event declares.
        ds->first();
        QCOMPARE(job.Design(0, nullptr, QStringLiteral("Datenexport"), ProjectList, projekt, false, false), int(Ok));
        QCOMPARE(m_out->designs.size(), 1);
        QCOMPARE(m_out->designs[0].title, QStringLiteral("Datenexport"));
        // The names appear in the dataset's field order, because the event declares them by index.
        QCOMPARE(m_out->designs[0].fields, (QStringList{QStringLiteral("ARTIKELNUMMER"), QStringLiteral("ARTIKELBEZEICHNUNG1"),
                                                        QStringLiteral("LAGERBESTAND")}));
    }

    // The journal report: the field event passes the rows of three lists in
    // turn and, when it moves on to the next list, declares the new heading
    // and calls LlPrint, which opens a new section under that heading before
    // the kit prints the row. An empty list still gives one line.
    void sectionChangeInsideDefineFields_data()
    {
        QTest::addColumn<QVector<int>>("anzahl");
        QTest::addColumn<QStringList>("kopf");
        QTest::newRow("alle drei gefüllt") << QVector<int>{3, 2, 1} << QStringList{"Kopf", "Kopf Warenausgänge", "Kopf Warenumbuchungen"};
        // Three sections are still expected, since the empty first list gives one line of its own.
        QTest::newRow("Eingänge leer") << QVector<int>{0, 2, 1} << QStringList{"Kopf", "Kopf Warenausgänge", "Kopf Warenumbuchungen"};
    }
    void sectionChangeInsideDefineFields()
    {
        QFETCH(QVector<int>, anzahl);
        QFETCH(QStringList, kopf);
        std::unique_ptr<Db::MemDataset> listen[3] = {articles(anzahl[0]), articles(anzahl[1]), articles(anzahl[2])};
        for (auto& l : listen) l->first();
        // The list now being read, kept as text because the same value is printed in the Journal
        // column. The event turns it into an index with toInt().
        QString welche = QStringLiteral("0");
        // Set when a list's last row is handed over and acted on only in the next call. Opening
        // the new section at once would put that last row under the wrong heading.
        bool wechsel = false;
        const QString ueberschrift[3] = {QString(), QStringLiteral("Warenausgänge"), QStringLiteral("Warenumbuchungen")};
        ListLabel job;
        job.OnDefineFields = [&](ListLabel& s, int nutzer, bool design, int&, bool& letzte, int&) {
            QCOMPARE(nutzer, 10);
            QVERIFY(!design);
            const int n = welche.toInt();
            s.LlDefineField(QStringLiteral("F_WelcheTabelle"), welche);
            if (wechsel) {
                // Must precede LlPrint, since the new page prints its heading with the value the
                // variable has at that moment.
                s.LlDefineVariable(QStringLiteral("WelcheTabelle"), ueberschrift[n]);
                QCOMPARE(s.LlPrint(), int(Ok));
                wechsel = false;
            }
            Db::MemDataset& l = *listen[n];
            for (int i = 0; i < l.fieldCount(); ++i) s.LlDefineFieldFromTField(*l.field(i));
            // On an empty list next() leaves the dataset at its end, so the list is finished after
            // this single call. For 3, 2 and 1 rows the event runs six times, for 0, 2 and 1 rows
            // four times.
            l.next();
            if (!l.eof()) return;
            // Only the end of the third list ends the job. At the end of the others letzte is left
            // alone and the next call continues with the following list.
            if (n == 2) letzte = true;
            else {
                welche = QString::number(n + 1);
                wechsel = true;
            }
        };
        QCOMPARE(job.Print(10, ProjectList, QStringLiteral("Liste.lst"), false, OptionPreview, 0, nullptr,
                           QStringLiteral("Drucke in Vorschau"), false, {}),
                 int(Ok));
        QCOMPARE(m_out->previews.size(), 1);
        const QStringList seiten = m_out->previews[0].pageTexts;
        // One page for each list: Print opens the first one, and the two LlPrint calls inside the
        // event open the others.
        QCOMPARE(seiten.size(), 3);
        for (int n = 0; n < 3; ++n) {
            const QStringList zeilen = seiten[n].split(QLatin1Char('\n'));
            // No heading is set for the first list, so "Kopf {WelcheTabelle}" leaves a trailing
            // blank there, which trimmed() removes.
            QCOMPARE(zeilen.value(0).trimmed(), kopf[n]);
            // Each section holds only its own list's lines, at least one.
            for (int m = 0; m < 3; ++m)
                QCOMPARE(int(zeilen.count(QString::number(m))), m == n ? qMax(1, anzahl[n]) : 0);
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it has to
// be included below, after the class is complete.
TERVANI_TEST_MAIN(ReportVertragTest)
#include "tst_reportvertrag.moc"
