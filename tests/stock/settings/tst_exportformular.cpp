// The data-export form on a fresh installation with articles, receipts and
// transfers: project, file and kit options per data set and format, the
// file choice, an empty data set, the article list's filter.
#include "StartedDataModule.h"
#include "TestDialogs.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "report/OutputService.h"
#include "settings/ExportFormular.h"
#include "text/Windows1252.h"

#include <QFile>
#include <QTemporaryDir>

using namespace TervaniTest;

namespace {

// A file that can't be opened gives empty bytes, so an absent export fails the callers' count or
// contains check. It is read without text translation, so "\r\n" stays countable as written.
QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs init() before and cleanup() after each slot, so a slot starts with its own data
// module, dialogs and form. The tests reach the database through the global DataModuleMain, so
// m_dm has to be held meanwhile.
class TestExportformular : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedDataModule> m_dm;
    std::unique_ptr<Dlg::TestDialogs> m_dialoge;
    std::unique_ptr<QTemporaryDir> m_ordner;
    std::unique_ptr<Report::FileOutput> m_ausgabe;
    std::unique_ptr<TExportFormular> m_form;

    // Data items used here are 2 articles, 5 receipts, 6 issues and 7 transfers; format items are
    // 1 Excel, 2 HTML, 5 text and 6 XML. FormShow() is called by hand and last, so it works on the
    // new choice; a list filter must be set before.
    void waehlen(int daten, int format) {
        m_form->RadioGrpDaten->setItemIndex(daten);
        m_form->CmbBoxFormat->setCurrentIndex(format);
        m_form->FormShow();
    }
    // The confirmation is asked inside the click, so its answer has to be laid ready first.
    void exportieren() {
        m_dialoge->answer(Dlg::Yes);
        m_form->SpeedBtnExportierenClick();
    }

private slots:
    void init() {
        m_dm = std::make_unique<StartedDataModule>();
        QVERIFY2(m_dm->isValid(), qPrintable(m_dm->errorString()));
        Db::Connection& con = *DataModuleMain->ZConMain;
        // "Schrauben" is the group of two articles out of three, which the filter test counts on;
        // "Türgriff" brings the umlaut for the character set check.
        for (const auto& [nr, name, gruppe] :
             {std::tuple{"A1", "Türgriff", "Beschläge"}, {"A2", "Schraube", "Schrauben"}, {"A3", "Mutter", "Schrauben"}})
            con.execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE) VALUES (?, ?, ?)"),
                        {QLatin1String(nr), QString::fromUtf8(name), QString::fromUtf8(gruppe)});
        // One receipt, for A1 at "R1". QTime() is an invalid time, which QDateTime turns into
        // midnight; the time of day goes into its own column.
        con.execute(QStringLiteral("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, LAGERORT) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("A1"), QDateTime(QDate(2024, 3, 1), QTime()), QStringLiteral("10:00"), 5.0, 1,
                     QStringLiteral("R1")});
        // One transfer, A2 from "R1" to "R2" within store 1. No issue is inserted, and
        // keineDaten() rests on that.
        con.execute(QStringLiteral("INSERT INTO Umbuch (ARTIKELNUMMER, UMBUCHDATUM, UHRZEIT, MENGE, AUSGANGSLAGER, "
                                   "AUSGANGSLAGERORT, EINGANGSLAGER, EINGANGSLAGERORT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("A2"), QDateTime(QDate(2024, 3, 2), QTime()), QStringLiteral("11:00"), 2.0, 1,
                     QStringLiteral("R1"), 1, QStringLiteral("R2")});
        DataModuleMain->ZQueryMain->refresh();
        m_dialoge = std::make_unique<Dlg::TestDialogs>();
        m_ordner = std::make_unique<QTemporaryDir>();
        m_ausgabe = std::make_unique<Report::FileOutput>(m_ordner->filePath(QStringLiteral("out")));
        m_form = std::make_unique<TExportFormular>();
    }
    // The form goes before the output, dialogs and data module it was built after; the output goes
    // before the folder its path lies in. QTemporaryDir deletes its folder when destroyed,
    // together with the file the HTML test puts there.
    void cleanup() {
        m_form.reset();
        m_ausgabe.reset();
        m_dialoge.reset();
        m_ordner.reset();
        m_dm.reset();
    }

    // The start: articles, PDF, "export.pdf" in the program's folder.
    void anfang() {
        // Read right after construction, without FormShow(), so these are the defaults the form
        // starts with.
        QCOMPARE(m_form->RadioGrpDaten->itemIndex(), 2);
        QCOMPARE(m_form->CurPath, Programmverzeichnis + QLatin1Char('/'));
        QCOMPARE(m_form->ExporterName, QStringLiteral("PDF"));
        QCOMPARE(m_form->EditExportdateiName->text(), m_form->CurPath + QStringLiteral("export.pdf"));
        QCOMPARE(m_form->size(), QSize(344, 334));
    }

    // Text and articles: the "Gr" project, "export.csv" in the program's
    // folder, the three text options, ANSI text of every article.
    void textArtikel() {
        waehlen(2, 5);
        QCOMPARE(m_form->projekt(), QStringLiteral("ExportStammLisGr.lst"));
        QCOMPARE(m_form->EditExportdateiName->text(), Programmverzeichnis + QStringLiteral("/export.csv"));
        exportieren();
        QCOMPARE(m_dialoge->shown().last().text, QStringLiteral("Möchten Sie die Daten jetzt exportieren"));
        QCOMPARE(m_form->LL.LlPrintGetOptionString(Report::kOptionStringExport), QStringLiteral("TXT"));
        QCOMPARE(m_form->LL.exportParameter("TXT", "TXT.IgnoreHeaderFooterLines"), QStringLiteral("2"));
        QCOMPARE(m_form->LL.exportParameter("TXT", "TXT.Charset"), QStringLiteral("ANSI"));
        QCOMPARE(m_form->LL.LlGetOption(Report::kOptionCodePage), 1252);
        QCOMPARE(m_form->LL.exportParameter("TXT", "Export.Path"), Programmverzeichnis + QLatin1Char('/'));
        QCOMPARE(m_form->LL.exportParameter("TXT", "Export.File"), QStringLiteral("export.csv"));
        const QByteArray text = lesen(Programmverzeichnis + QStringLiteral("/export.csv"));
        // Three articles give four line breaks, one more than there are articles; the filtered
        // test below gets three from two.
        QCOMPARE(text.count("\r\n"), 4);
        // The umlaut is one byte in Windows-1252 and two in UTF-8, so a file written as UTF-8
        // would not match.
        QVERIFY(text.contains(Windows1252::encode(QStringLiteral("\"Türgriff\""))));
    }

    // Excel and transfers: "ExportUMGr.lst", the sheet named after the data set.
    void excelUmbuchungen() {
        waehlen(7, 1);
        QCOMPARE(m_form->projekt(), QStringLiteral("ExportUMGr.lst"));
        exportieren();
        QCOMPARE(m_form->LL.exportParameter("XLS", "XLS.WorksheetName"), QStringLiteral("Warenumbuchungen"));
        QVERIFY(QFile::exists(Programmverzeichnis + QStringLiteral("/export.xls")));
        QVERIFY(!m_form->LL.jobRunning());
    }

    // HTML and receipts into a chosen file; a new format takes the default name again.
    void htmlWareneingaenge() {
        waehlen(5, 2);
        QCOMPARE(m_form->projekt(), QStringLiteral("ExportWE.lst"));
        const QString ziel = m_ordner->filePath(QStringLiteral("eingaenge.htm"));
        m_dialoge->answerFile(ziel);
        m_form->SpeedBtnFileSelectClick();
        QCOMPARE(m_dialoge->shown().last().filter, QStringLiteral("*.HTM"));
        QCOMPARE(m_form->EditExportdateiName->text(), ziel);
        // The chosen file lies in another folder, yet the process must still stand in the program
        // folder afterwards.
        QCOMPARE(QDir::currentPath(), Programmverzeichnis);
        exportieren();
        QCOMPARE(m_form->LL.exportParameter("HTML", "Export.Path"), m_ordner->path() + QLatin1Char('/'));
        QVERIFY(lesen(ziel).contains("R1"));
        // Here the index alone changes, without FormShow(), so the combo box's own change handling
        // must replace the chosen path.
        m_form->CmbBoxFormat->setCurrentIndex(6);
        QCOMPARE(m_form->EditExportdateiName->text(), Programmverzeichnis + QStringLiteral("/export.xml"));
    }

    // No issues: the information, no file; the designer still opens the project.
    void keineDaten() {
        waehlen(6, 5);
        exportieren();
        QCOMPARE(m_dialoge->shown().last().text,
                 QStringLiteral("Mit diesen Einstellungen sind zur Zeit keine Daten zu exportieren.."));
        // textArtikel() writes this same name, so the check needs a program folder without files
        // from another slot.
        QVERIFY(!QFile::exists(Programmverzeichnis + QStringLiteral("/export.csv")));
        m_dialoge->answer(Dlg::Yes);
        m_form->SpeedBtnExportDesignerClick();
        QCOMPARE(m_ausgabe->designs.size(), 1);
        QCOMPARE(m_ausgabe->designs[0].projectPath, Programmverzeichnis + QStringLiteral("/ExportWAGr.lst"));
    }

    // The article list's filter at the time of the choice is the export's.
    void gefilterteArtikelliste() {
        // The filter is set on the shared list before waehlen(), since the choice takes it over;
        // P1 belongs to the new SQL and so follows setSql().
        Db::Query* liste = DataModuleMain->ZQueryMain;
        liste->setSql(QStringLiteral("SELECT * FROM Stammdaten WHERE GRUPPE = :P1 ORDER BY ARTIKELNUMMER"));
        liste->setParam(QStringLiteral("P1"), QStringLiteral("Schrauben"));
        liste->open();
        waehlen(2, 5);
        exportieren();
        const QByteArray text = lesen(Programmverzeichnis + QStringLiteral("/export.csv"));
        QCOMPARE(text.count("\r\n"), 3);
        QVERIFY(text.contains("\"A2\"") && text.contains("\"A3\"") && !text.contains("\"A1\""));
        // Closing the form empties the export query.
        m_form->reject();
        QVERIFY(!DataModuleMain->ZROQueryExport->active() && DataModuleMain->ZROQueryExport->sql().isEmpty());
    }
};

TERVANI_TEST_MAIN(TestExportformular)
#include "tst_exportformular.moc"
