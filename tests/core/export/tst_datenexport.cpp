// The export run without a form: formats, projects, the export file's path
// and name, the options the kit receives, and whole runs over an in-memory
// list with the shipped export projects (files written, cancel, failures,
// a database error in the middle).
#include "ReportTestUtil.h"
#include "TestDialogs.h"
#include "TestMain.h"

#include "db/DbError.h"
#include "export/Datenexport.h"
#include "report/ListLabel.h"
#include "report/OutputService.h"
#include "text/Windows1252.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ReportTest;

namespace {

// Without TERVANI_SOURCE_DIR in the environment this yields "/reports", so the runs need the
// variable set to find their projects.
QString projektordner() { return qEnvironmentVariable("TERVANI_SOURCE_DIR") + QStringLiteral("/reports"); }

// Reads without text mode, so the line ends stay as written and can be counted as "\r\n". A file
// that cannot be opened gives an empty array, the same as an empty file.
QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A job wired as the export forms wire theirs, over one dataset and one file.
struct Job {
    Report::ListLabel ll;
    // Not owned: the dataset has to outlive the job. The cases create it first, so it is destroyed
    // last.
    Db::Dataset* daten = nullptr;
    QString exporter = QStringLiteral("TXT");
    QString datei;
    bool zeigen = false;
    bool schraegstrich = true;
    // Counts the calls of datenSchliessen, so a case can tell how often a run asked for the
    // dataset to be closed.
    int geschlossen = 0;

    explicit Job(Db::Dataset* ds) : daten(ds) {
        // The callback reads the members when it runs, not when it is set, so a case may change
        // datei, exporter or zeigen after construction. It holds this, so a Job has to stay where
        // it was built.
        ll.OnSetPrintOptions = [this](Report::ListLabel& l, int) {
            UExportOptionenSetzen(l, exporter, datei, zeigen, schraegstrich);
        };
        // Progress and the mark for the last row go back to the kit through the references prozent
        // and letzter. The unnamed parameters are not needed for a single dataset.
        ll.OnDefineFields = [this](Report::ListLabel& l, int, bool entwurf, int& prozent, bool& letzter, int&) {
            UExportFelderDefinieren(l, *daten, entwurf, prozent, letzter);
        };
    }
    // Builds a fresh TExportLauf for each call, while the ListLabel and the dataset stay the same.
    // That lets a case run one job twice and see whether the first run left anything behind.
    TExportErgebnis starten(const QString& projekt, TExportArt art = TExportArt::Exportieren,
                            const TExportParameter& p = standard()) {
        TExportLauf lauf;
        lauf.daten = daten;
        lauf.projekt = projekt;
        lauf.projektordner = projektordner();
        lauf.tabellenblatt = QStringLiteral("Artikel-Stammdaten");
        lauf.datenSchliessen = [this] {
            ++geschlossen;
            daten->close();
        };
        return UExportStarten(ll, lauf, art, p);
    }
    // Sets only the cancel text and leaves the other parameters at their defaults. It is the
    // default argument of starten, so each call without parameters gets a new copy.
    static TExportParameter standard() {
        TExportParameter p;
        p.abbruchText = QStringLiteral("Datenexport abgebrochen..");
        return p;
    }
};

} // namespace

class TestDatenexport : public QObject {
    Q_OBJECT

private slots:
    void formate() {
        const QVector<TExportformat>& f = UExportformate();
        QCOMPARE(f.size(), 7);
        QStringList exporter, dateien;
        // The comma operator appends to both lists in one statement, so equal positions belong to
        // the same format.
        for (const TExportformat& x : f) exporter << x.exporter, dateien << x.datei;
        QCOMPARE(exporter, (QStringList{"PDF", "XLS", "HTML", "MHTML", "RTF", "TXT", "XML"}));
        QCOMPARE(dateien, (QStringList{"export.pdf", "export.xls", "export.htm", "export.mht", "export.rtf", "export.csv",
                                       "export.xml"}));
        // Index 5 is TXT in the order just checked, so a change of that order affects these two
        // lines as well.
        QCOMPARE(f[5].eintrag, QStringLiteral("Text (csv,txt)"));
        QCOMPARE(f[5].filter, QStringLiteral("*.CSV"));
        // Only the table exporters take the "Gr" projects.
        for (const TExportformat& x : f)
            QCOMPARE(UExportProjekt(QStringLiteral("ExportWE"), x.exporter),
                     x.exporter == "XLS" || x.exporter == "TXT" ? QStringLiteral("ExportWEGr.lst")
                                                                : QStringLiteral("ExportWE.lst"));
    }

    // Each row gives a file name and the flag for the slash, then the folder and file expected
    // from the split. The case runs once per row.
    void exportziel_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("schraegstrich");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("datei");
        // With the flag on, the slash is added even behind a backslash: "D:\Daten\liste.pdf"
        // becomes "D:\Daten\/" and "liste.pdf". The next row has the flag off and keeps the folder
        // as it was cut.
        QTest::newRow("Laufwerk mit /") << "D:\\Daten\\liste.pdf" << true << "D:\\Daten\\/"
                                        << "liste.pdf";
        QTest::newRow("Laufwerk ohne /") << "D:\\Daten\\liste.pdf" << false << "D:\\Daten\\"
                                         << "liste.pdf";
        // Without any separator the cut comes after the colon, and the slash follows it directly.
        QTest::newRow("nur Laufwerk") << "D:liste.pdf" << true << "D:/"
                                      << "liste.pdf";
        // A folder that already ends in a slash gets no second one, so the flag makes no
        // difference for such paths.
        QTest::newRow("Linux") << "/home/lager/export.csv" << true << "/home/lager/"
                               << "export.csv";
        QTest::newRow("Linux ohne /") << "/home/lager/export.csv" << false << "/home/lager/"
                                      << "export.csv";
        // An empty folder stays empty although the flag is on. A slash added here would turn a
        // relative name into one in the root directory.
        QTest::newRow("ohne Ordner") << "export.csv" << true << ""
                                     << "export.csv";
        QTest::newRow("nur Ordner") << "/tmp/" << true << "/tmp/"
                                    << "";
    }
    void exportziel() {
        QFETCH(QString, name);
        QFETCH(bool, schraegstrich);
        const TExportziel ziel = UExportzielTeilen(name, schraegstrich);
        // QTEST compares with the column of the given name in the current row, so these names have
        // to match the columns declared in the data function.
        QTEST(ziel.pfad, "pfad");
        QTEST(ziel.datei, "datei");
    }

    // The text exporter gets its three text options; another exporter none of them.
    void optionen() {
        // The options are set on a bare ListLabel and read back without starting a print job.
        Report::ListLabel txt;
        UExportOptionenSetzen(txt, QStringLiteral("TXT"), QStringLiteral("/srv/daten/liste.csv"), true, true);
        QCOMPARE(txt.LlPrintGetOptionString(Report::kOptionStringExport), QStringLiteral("TXT"));
        const QStringList schluessel{"Export.Path", "Export.File", "Export.Quiet", "Export.ShowResult",
                                     "TXT.IgnoreHeaderFooterLines", "TXT.Charset"};
        QStringList werte;
        // Collects the values in the order of the keys, so one comparison covers them all and a
        // failure shows the position. The path arrives split into "/srv/daten/" and "liste.csv",
        // and the two flags arrive as "1".
        for (const QString& s : schluessel) werte << txt.exportParameter(QStringLiteral("TXT"), s);
        QCOMPARE(werte, (QStringList{"/srv/daten/", "liste.csv", "1", "1", "2", "ANSI"}));
        QCOMPARE(txt.LlGetOption(Report::kOptionCodePage), 1252);

        Report::ListLabel xml;
        UExportOptionenSetzen(xml, QStringLiteral("XML"), QStringLiteral("/srv/liste.xml"), false, true);
        QCOMPARE(xml.exportParameter(QStringLiteral("XML"), QStringLiteral("Export.ShowResult")), QStringLiteral("0"));
        // A parameter that was never set reads as an empty string, which is how the absence of the
        // text options is recognised.
        QVERIFY(xml.exportParameter(QStringLiteral("XML"), QStringLiteral("TXT.Charset")).isEmpty());
        // The code page is set for the text exporter only: 1252 above, still 0 here.
        QCOMPARE(xml.LlGetOption(Report::kOptionCodePage), 0);
    }

    // A whole export: every row from the first, the column titles once,
    // Windows-1252; a second run starts at the first row again.
    void textExport() {
        QTemporaryDir ordner;
        Report::FileOutput ausgabe(ordner.filePath(QStringLiteral("out")));
        // The given text becomes the name of the first article, and the third is called "Artikel
        // 3". The umlaut in the first row is what makes the encoding visible.
        auto ds = articles(3, QStringLiteral("Türgriff"));
        // Puts the cursor on the last row before the run. An export that began at the current row
        // would leave out A00001.
        ds->last();
        Job job(ds.get());
        job.datei = ordner.filePath(QStringLiteral("export.csv"));
        job.zeigen = true;
        Dlg::TestDialogs dialoge;
        // The answer has to be ready before starten, because the run asks for confirmation first.
        // Each further run needs an answer of its own.
        dialoge.answer(Dlg::Yes);
        QCOMPARE(job.starten(QStringLiteral("ExportStammLisGr.lst")), TExportErgebnis::Ausgefuehrt);
        const QByteArray text = lesen(job.datei);
        QVERIFY(text.startsWith("\"Artikelnummer\",\"Bezeichnung\","));
        // One title line and three rows, each ended by "\r\n", make 4.
        QCOMPARE(text.count("\r\n"), 4);
        // Windows-1252 stores the ü in one byte where UTF-8 takes two, so the expected text is
        // encoded the same way. The leading line break ties the match to the start of a row.
        QVERIFY(text.contains(Windows1252::encode(QStringLiteral("\r\n\"A00001\",\"Türgriff\","))));
        QVERIFY(text.contains("\r\n\"A00003\",\"Artikel 3\","));
        // "Export.ShowResult": the kit hands the file to the desktop.
        QCOMPARE(ausgabe.shownFiles, QStringList{job.datei});
        QVERIFY(!job.ll.jobRunning());

        dialoge.answer(Dlg::Yes);
        // The old file is removed so that the comparison below can only succeed with a file
        // written by the second run.
        QFile::remove(job.datei);
        QCOMPARE(job.starten(QStringLiteral("ExportStammLisGr.lst")), TExportErgebnis::Ausgefuehrt);
        QCOMPARE(lesen(job.datei), text);
    }

    void ohneDaten() {
        QTemporaryDir ordner;
        Report::FileOutput ausgabe(ordner.filePath(QStringLiteral("out")));
        auto ds = articles(0);
        Job job(ds.get());
        job.datei = ordner.filePath(QStringLiteral("export.csv"));
        Dlg::TestDialogs dialoge;
        // Not confirmed: nothing at all.
        dialoge.answer(Dlg::No);
        QCOMPARE(job.starten(QStringLiteral("ExportStammLisGr.lst")), TExportErgebnis::Nein);
        // Only the question was shown. The message about missing data belongs to a confirmed run,
        // as the next step shows.
        QCOMPARE(dialoge.shown().size(), 1);
        dialoge.answer(Dlg::Yes);
        QCOMPARE(job.starten(QStringLiteral("ExportStammLisGr.lst")), TExportErgebnis::KeineDaten);
        QCOMPARE(dialoge.shown().last().text,
                 QStringLiteral("Mit diesen Einstellungen sind zur Zeit keine Daten zu exportieren.."));
        QVERIFY(!QFile::exists(job.datei));
        // The designer opens also without data, on the project the export uses.
        dialoge.answer(Dlg::Yes);
        // The name is spelled in another case on purpose. The path recorded for the designer has
        // the spelling of the real file, which matters on file systems that distinguish case.
        QCOMPARE(job.starten(QStringLiteral("exportstammlisgr.LST"), TExportArt::Designer), TExportErgebnis::Ausgefuehrt);
        QCOMPARE(ausgabe.designs.size(), 1);
        QCOMPARE(ausgabe.designs[0].projectPath, projektordner() + QStringLiteral("/ExportStammLisGr.lst"));
        QCOMPARE(ausgabe.designs[0].title, QStringLiteral("Datenexport"));
    }

    // A folder that cannot be written (here: a file stands where the folder
    // should be, which holds also for root): the kit's error text, no file.
    void ordnerNichtSchreibbar() {
        QTemporaryDir ordner;
        Report::FileOutput ausgabe(ordner.filePath(QStringLiteral("out")));
        // The target path runs through this plain file as if it were a folder, so neither a folder
        // nor a file can be created below it.
        const QString gesperrt = ordner.filePath(QStringLiteral("gesperrt"));
        writeFile(gesperrt, "kein Ordner");
        auto ds = articles(5);
        Job job(ds.get());
        job.exporter = QStringLiteral("XLS");
        job.datei = gesperrt + QStringLiteral("/export.xls");
        Dlg::TestDialogs dialoge;
        dialoge.answer(Dlg::Yes);
        QCOMPARE(job.starten(QStringLiteral("ExportStammLisGr.lst")), TExportErgebnis::Fehler);
        QCOMPARE(dialoge.shown().last().text, QStringLiteral("Datenexport nicht erfolgreich, Fehler im Report.."));
        QCOMPARE(dialoge.shown().last().kind, Dlg::Kind::Error);
        // Hidden files are listed too, so a temporary file left behind by the failed run would be
        // noticed. Folders are not listed, so the output's own folder does not count.
        QCOMPARE(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"gesperrt"});
    }

    // Cancel: the information of one form, the error of the other (box kind 2, no cancel text).
    void abbrechen_data() {
        // The last column carries the dialog kind as int, and the case casts the shown kind the
        // same way before comparing.
        QTest::addColumn<QString>("abbruchText");
        QTest::addColumn<int>("boxTyp");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<int>("art");
        QTest::newRow("Lager") << "Datenexport abgebrochen.." << 0 << "Datenexport abgebrochen.."
                               << int(Dlg::Kind::Information);
        QTest::newRow("Kunden") << "" << 2 << "Datenexport nicht erfolgreich, Fehler im Report.." << int(Dlg::Kind::Error);
    }
    void abbrechen() {
        QFETCH(QString, abbruchText);
        QFETCH(int, boxTyp);
        QTemporaryDir ordner;
        Report::FileOutput ausgabe(ordner.filePath(QStringLiteral("out")));
        // The cancel comes from the output and not from a dialog. The single Yes below only
        // confirms the start.
        ausgabe.cancelAtPercent = 0;
        auto ds = articles(20);
        Job job(ds.get());
        job.datei = ordner.filePath(QStringLiteral("export.csv"));
        TExportParameter p;
        p.abbruchText = abbruchText;
        p.boxTyp = boxTyp;
        // This sets the parameter of the run. The job's own schraegstrich stays true, and that
        // member is what reaches UExportOptionenSetzen.
        p.schraegstrichAnhaengen = false;
        Dlg::TestDialogs dialoge;
        dialoge.answer(Dlg::Yes);
        job.starten(QStringLiteral("ExportStammLisGr.lst"), TExportArt::Exportieren, p);
        QTEST(dialoge.shown().last().text, "meldung");
        QTEST(int(dialoge.shown().last().kind), "art");
        // A cancelled run must leave no partial file under the chosen name, and the job must have
        // ended.
        QVERIFY(!QFile::exists(job.datei));
        QVERIFY(!job.ll.jobRunning());
    }

    // A database error while the rows are passed: the dataset is closed, the
    // error shown, no file written, and the job free for the next run.
    void datenbankfehler() {
        QTemporaryDir ordner;
        Report::FileOutput ausgabe(ordner.filePath(QStringLiteral("out")));
        auto ds = articles(10);
        int schritte = 0;
        // The error is thrown from inside a cursor move, so it strikes while the dataset is in
        // use. The test for exactly 4 makes it a single error: a later move during the clean-up
        // would not throw again.
        ds->AfterScroll = [&schritte](Db::Dataset&) {
            if (++schritte == 4) throw Db::DatabaseError(QStringLiteral("Verbindung verloren"));
        };
        Job job(ds.get());
        job.datei = ordner.filePath(QStringLiteral("export.csv"));
        Dlg::TestDialogs dialoge;
        dialoge.answer(Dlg::Yes);
        // An error of the database has its own result and a shorter text, distinct from the Fehler
        // of a report that could not be written.
        QCOMPARE(job.starten(QStringLiteral("ExportStammLisGr.lst")), TExportErgebnis::Datenfehler);
        QCOMPARE(dialoge.shown().last().text, QStringLiteral("Datenexport nicht erfolgreich.."));
        // The close went through the function handed over in starten, and exactly once.
        QCOMPARE(job.geschlossen, 1);
        QVERIFY(!QFile::exists(job.datei));
        QVERIFY(!job.ll.jobRunning());
    }
};

TERVANI_TEST_MAIN(TestDatenexport)
#include "tst_datenexport.moc"
