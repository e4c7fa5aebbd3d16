// The PDF, XLS and RTF exports of one list, read back the way their readers
// see them: the PDF's text (search and copy), the workbook's cells and styles,
// the RTF's table definition.
#include "ReportTestUtil.h"
#include "TestMain.h"

#include "dialogs/Dialogs.h"
#include "report/ListLabel.h"
#include "report/OutputService.h"
#include "report/Project.h"
#include "text/GermanFormat.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace Report;
using namespace ReportTest;

namespace {

constexpr int kRows = 200;
const QString kTitle = QStringLiteral("Wareneingänge 2024");
const QString kLongName = QStringLiteral("Profi-Türgriff aus gebürstetem Edelstahl mit verdeckter Verschraubung");
constexpr double kLongNumber = 1234567.89;

// Rows: article, name, delivery date (from 04.01.2024, one a day, so the
// days of later months sort before the 4th of January by text), quantity.
std::unique_ptr<Db::MemDataset> receipts()
{
    auto ds = std::make_unique<Db::MemDataset>();
    ds->setFieldDefs({fieldDef(QStringLiteral("LIEFERDATUM"), Db::FieldType::Date),
                      fieldDef(QStringLiteral("ARTIKELNUMMER"), Db::FieldType::String, 30),
                      fieldDef(QStringLiteral("BEZEICHNUNG"), Db::FieldType::String, 100),
                      fieldDef(QStringLiteral("MENGE"), Db::FieldType::Float)});
    ds->open();
    for (int i = 1; i <= kRows; ++i) {
        ds->append();
        ds->fieldByName(QStringLiteral("LIEFERDATUM")).setValue(QDate(2024, 1, 4).addDays(i - 1));
        ds->fieldByName(QStringLiteral("ARTIKELNUMMER")).setValue(QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')));
        ds->fieldByName(QStringLiteral("BEZEICHNUNG")).setValue(i == 2 ? kLongName : QStringLiteral("Profi Türgriff %1").arg(i));
        ds->fieldByName(QStringLiteral("MENGE")).setValue(i == 3 ? kLongNumber : i + 0.25);
        ds->post();
    }
    ds->first();
    return ds;
}

// 1.25 + 2.25 + ... + 200.25 without row 3, plus the long number.
double total()
{
    double sum = kLongNumber;
    for (int i = 1; i <= kRows; ++i)
        if (i != 3) sum += i + 0.25;
    return sum;
}
const QString kTotalText = QStringLiteral("1254714,64");

// A4 landscape whose bottom margin leaves room for exactly 25 rows: the 200
// rows fill 8 pages and the total falls alone onto the 9th.
Project receiptList()
{
    Project p;
    p.kind = ProjectKind::List;
    p.pageWidth = 297;
    p.pageHeight = 210;
    p.marginLeft = p.marginTop = p.marginRight = 12;
    p.marginBottom = 66;
    p.fontSize = 8;
    p.header << TextLine{QStringLiteral("{Title}"), 13, true, Qt::AlignLeft}
             << TextLine{QStringLiteral("Stand: 01.02.2024"), 0, false, Qt::AlignRight};
    p.footer << TextLine{QStringLiteral("Seite {Page}"), 0, false, Qt::AlignRight};
    Table t;
    t.columns << Column{QStringLiteral("Datum"), QStringLiteral("LIEFERDATUM"), 20, Qt::AlignLeft, false, {}}
              << Column{QStringLiteral("Artikelnummer"), QStringLiteral("ARTIKELNUMMER"), 26, Qt::AlignLeft, false, {}}
              << Column{QStringLiteral("Bezeichnung"), QStringLiteral("BEZEICHNUNG"), 40, Qt::AlignLeft, false, {}}
              << Column{QStringLiteral("Menge"), QStringLiteral("MENGE"), 16, Qt::AlignRight, true, QStringLiteral("0.00")};
    p.tables << t;
    return p;
}

QString unzipped(const QString& archive, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One cell of a worksheet with what its style says.
struct SheetCell {
    QString type;  // "s" shared string, "n" or empty number
    QString value; // the number, or the text of a shared string
    QString numberFormat;
    bool bold = false;
    bool rightAligned = false;
};

// Reads the cells of the first sheet, resolving shared strings and styles.
QHash<QString, SheetCell> readSheet(const QString& workbook)
{
    QStringList strings;
    QXmlStreamReader s(unzipped(workbook, QStringLiteral("xl/sharedStrings.xml")));
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == u"t") strings << s.readElementText();

    QHash<QString, QString> formatCodes{{QStringLiteral("0"), QString()}, {QStringLiteral("2"), QStringLiteral("0.00")}};
    QVector<bool> boldFonts;
    struct Xf {
        QString numFmtId;
        int fontId = 0;
        bool right = false;
    };
    QVector<Xf> xfs;
    QXmlStreamReader st(unzipped(workbook, QStringLiteral("xl/styles.xml")));
    bool inCellXfs = false, inFonts = false;
    while (!st.atEnd()) {
        const auto token = st.readNext();
        if (token == QXmlStreamReader::EndElement && st.name() == u"cellXfs") inCellXfs = false;
        if (token == QXmlStreamReader::EndElement && st.name() == u"fonts") inFonts = false;
        if (token != QXmlStreamReader::StartElement) continue;
        const auto a = st.attributes();
        if (st.name() == u"numFmt") formatCodes.insert(a.value(QLatin1String("numFmtId")).toString(), a.value(QLatin1String("formatCode")).toString());
        else if (st.name() == u"cellXfs") inCellXfs = true;
        else if (st.name() == u"fonts") inFonts = true;
        else if (inFonts && st.name() == u"font") boldFonts << false;
        else if (inFonts && st.name() == u"b") boldFonts.last() = true;
        else if (inCellXfs && st.name() == u"xf") xfs << Xf{a.value(QLatin1String("numFmtId")).toString(), a.value(QLatin1String("fontId")).toInt(), false};
        else if (inCellXfs && st.name() == u"alignment") xfs.last().right = a.value(QLatin1String("horizontal")) == u"right";
    }

    QHash<QString, SheetCell> cells;
    QXmlStreamReader r(unzipped(workbook, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        if (r.name() == u"c") {
            ref = r.attributes().value(QLatin1String("r")).toString();
            const Xf xf = xfs.value(r.attributes().value(QLatin1String("s")).toInt());
            SheetCell& c = cells[ref];
            c.type = r.attributes().value(QLatin1String("t")).toString();
            c.numberFormat = formatCodes.value(xf.numFmtId);
            c.bold = boldFonts.value(xf.fontId);
            c.rightAligned = xf.right;
        } else if (r.name() == u"v") {
            SheetCell& c = cells[ref];
            const QString v = r.readElementText();
            c.value = c.type == u"s" ? strings.value(v.toInt()) : v;
        }
    }
    return cells;
}

// Excel's day number of a date (1 = 01.01.1900, with Excel's 29.02.1900).
int excelDay(const QDate& d) { return int(QDate(1899, 12, 30).daysTo(d)); }

} // namespace

class ReportExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<FileOutput> m_out;
    std::unique_ptr<Dlg::ScriptedDialogs> m_dialogs;

    // Exports the receipt list through the event-driven job, as the export forms do.
    QString exportList(const QString& exporter, const QString& file, const QString& folder)
    {
        auto ds = receipts();
        ListLabel job;
        job.OnSetPrintOptions = [&](ListLabel& s, int) {
            s.LlPrintSetOptionString(kOptionStringExport, exporter);
            s.LlXSetParameter(1, exporter, QStringLiteral("Export.Path"), folder + QLatin1Char('/'));
            s.LlXSetParameter(1, exporter, QStringLiteral("Export.File"), file);
            s.LlXSetParameter(1, exporter, QStringLiteral("Export.Quiet"), QStringLiteral("1"));
        };
        job.LlXSetParameter(1, QStringLiteral("XLS"), QStringLiteral("XLS.WorksheetName"), QStringLiteral("Wareneingänge"));
        job.OnDefineFields = [&](ListLabel& s, int, bool, int& percent, bool& last, int&) {
            for (int i = 0; i < ds->fieldCount(); ++i) s.LlDefineFieldFromTField(*ds->field(i));
            percent = qRound(ds->recNo() * 100.0 / ds->recordCount());
            ds->next();
            last = ds->eof();
        };
        const int r = job.Print(0, ProjectList, QStringLiteral("Eingang.lst"), false, OptionExport, 0, nullptr, kTitle,
                                false, {});
        if (r != Ok) qWarning("export result %d: %s", r, qPrintable(job.lastError()));
        return r == Ok ? QDir(folder).filePath(file) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_cwd = std::make_unique<WorkingDirectory>(m_dir.path());
        m_out = std::make_unique<FileOutput>(m_dir.filePath(QStringLiteral("out")));
        m_dialogs = std::make_unique<Dlg::ScriptedDialogs>();
        QString error;
        QVERIFY2(receiptList().save(m_dir.filePath(QStringLiteral("Eingang.lst")), &error), qPrintable(error));
        QCOMPARE(German::formatted(total(), QStringLiteral("0.00")), kTotalText);
    }
    void cleanupTestCase()
    {
        QVERIFY2(m_dialogs->unexpected().isEmpty(), qPrintable(m_dialogs->unexpected().join('\n')));
        m_dialogs.reset();
        m_out.reset();
        m_cwd.reset();
    }

    // Numbers keep every digit (they shrink, only texts end in "…"); the total
    // alone on the last page comes with the column titles and its label; the
    // text is searchable letter by letter ("fi" is no ligature).
    void pdfKeepsNumbersWholeAndTextSearchable()
    {
        if (!havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        const QString path = exportList(QStringLiteral("PDF"), QStringLiteral("eingang.pdf"), m_dir.path());
        QVERIFY(!path.isEmpty());
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("1234567,89")), qPrintable(text.left(3000)));
        QVERIFY2(text.contains(kTotalText), qPrintable(text.right(1000)));
        static const QRegularExpression cutNumber(QStringLiteral("\\d,?\\d*…"));
        QVERIFY2(!text.contains(cutNumber), qPrintable(cutNumber.match(text).captured()));
        // A text too long for its column still ends in "…".
        QVERIFY(text.contains(QStringLiteral("Profi-Türgriff aus")));
        QVERIFY(!text.contains(QStringLiteral("Verschraubung")));
        QVERIFY(text.contains(QStringLiteral("…")));
        // Every letter its own character: search finds "Profi" and "Türgriff".
        QCOMPARE(count(text, QStringLiteral("Profi Türgriff ")), kRows - 1);
        QVERIFY(!text.contains(QChar(0xFB01)) && !text.contains(QChar(0xFB00)));

        QProcess pages;
        pages.start(QStringLiteral("pdfinfo"), {path});
        pages.waitForFinished(60000);
        const QString info = QString::fromUtf8(pages.readAllStandardOutput());
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+9\\b"))), qPrintable(info));
        QProcess last;
        last.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("9"), QStringLiteral("-l"),
                                                 QStringLiteral("9"), QStringLiteral("-layout"), path, QStringLiteral("-")});
        last.waitForFinished(60000);
        const QString lastPage = QString::fromUtf8(last.readAllStandardOutput());
        QVERIFY2(!lastPage.contains(QStringLiteral("A00")), qPrintable(lastPage)); // the total is alone
        for (const char* expected : {"Datum", "Artikelnummer", "Bezeichnung", "Menge", "Summe", "1254714,64", "Seite 9"})
            QVERIFY2(lastPage.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + '\n' + lastPage));
    }

    // Dates are date cells in a German format, numbers carry the column's
    // format, columns the project's widths; the title and totals rows look
    // as on the list; the file is the one the caller named.
    void xlsWritesDatesFormatsWidthsAndTotals()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip is not installed");
        const QString folder = m_dir.filePath(QStringLiteral("xls"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = exportList(QStringLiteral("XLS"), QStringLiteral("Wareneingänge Export.XLS"), folder);
        QVERIFY(!path.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Wareneingänge Export.XLS")});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(2) == "PK"); // Office Open XML inside

        const QHash<QString, SheetCell> cells = readSheet(path);
        // Row 1 title, row 2 the stand line at the table's right edge, row 3 free, row 4 column titles.
        QCOMPARE(cells.value(QStringLiteral("A1")).value, kTitle);
        QVERIFY(cells.value(QStringLiteral("A1")).bold);
        QCOMPARE(cells.value(QStringLiteral("D2")).value, QStringLiteral("Stand: 01.02.2024"));
        QVERIFY(cells.value(QStringLiteral("D2")).rightAligned);
        const QStringList titles{QStringLiteral("Datum"), QStringLiteral("Artikelnummer"), QStringLiteral("Bezeichnung"),
                                 QStringLiteral("Menge")};
        for (int c = 0; c < titles.size(); ++c) {
            const SheetCell t = cells.value(QString(QChar('A' + c)) + QStringLiteral("4"));
            QCOMPARE(t.value, titles[c]);
            QVERIFY(t.bold);
        }
        QVERIFY(cells.value(QStringLiteral("D4")).rightAligned);

        struct Expect {
            int row;
            QDate date;
            QString quantity;
        };
        for (const Expect& e : {Expect{5, QDate(2024, 1, 4), QStringLiteral("1.25")},
                                Expect{7, QDate(2024, 1, 6), QStringLiteral("1234567.89")},
                                Expect{4 + kRows, QDate(2024, 7, 21), QStringLiteral("200.25")}}) {
            const SheetCell date = cells.value(QStringLiteral("A%1").arg(e.row));
            QVERIFY2(date.type.isEmpty() || date.type == u"n", qPrintable(date.type));
            QCOMPARE(date.value.toInt(), excelDay(e.date));
            QCOMPARE(date.numberFormat, QStringLiteral("dd.mm.yyyy"));
            const SheetCell quantity = cells.value(QStringLiteral("D%1").arg(e.row));
            QCOMPARE(quantity.value, e.quantity);
            QCOMPARE(quantity.numberFormat, QStringLiteral("0.00"));
        }
        const SheetCell label = cells.value(QStringLiteral("A%1").arg(5 + kRows));
        QCOMPARE(label.value, QStringLiteral("Summe"));
        QVERIFY(label.bold);
        const SheetCell sum = cells.value(QStringLiteral("D%1").arg(5 + kRows));
        QCOMPARE(sum.value.toDouble(), total());
        QCOMPARE(sum.numberFormat, QStringLiteral("0.00"));
        QVERIFY(sum.bold);

        // Widths in Excel's units: w units show as w * 7 + 5 pixels at 96 dpi.
        const QString sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        static const QRegularExpression col(QStringLiteral("<col min=\"(\\d+)\" max=\"\\d+\" width=\"([0-9.]+)\""));
        QVector<double> widths;
        for (auto it = col.globalMatch(sheet); it.hasNext();) widths << it.next().captured(2).toDouble();
        const QVector<double> mm{20, 26, 40, 16};
        QCOMPARE(widths.size(), mm.size());
        for (int c = 0; c < mm.size(); ++c)
            QVERIFY2(qAbs((widths[c] * 7 + 5) - mm[c] / 25.4 * 96) < 8, qPrintable(QString::number(widths[c])));
    }

    // Cell edges follow the project's widths on its page, numbers sit on the
    // right, and the title prints as large, bold and aligned as on the list.
    void rtfTakesWidthsAlignmentAndTitleFromTheList()
    {
        const QString path = exportList(QStringLiteral("RTF"), QStringLiteral("eingang.rtf"), m_dir.path());
        QVERIFY(!path.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray rtf = f.readAll();
        // A4 landscape with the project's margins (twips: mm * 1440 / 25.4).
        QVERIFY(rtf.contains("\\paperw16838\\paperh11906\\margl680\\margr680\\margt680\\margb3742\\landscape"));
        QVERIFY(rtf.contains("\\fs16\n")); // the list's 8 pt
        // Title 13 pt bold on the left, the stand line on the right.
        QVERIFY(rtf.contains("\\pard\\ql\\fs26\\b Wareneing\\u228?nge 2024\\b0\\fs16\\par"));
        QVERIFY(rtf.contains("\\pard\\qr\\fs16\\b0 Stand: 01.02.2024\\b0\\fs16\\par"));
        // 20, 26, 40 and 16 mm; the titles row repeats on every page.
        QVERIFY(rtf.contains("\\trowd\\trgaph57\\trhdr\\clbrdrb\\brdrs\\brdrw10\\cellx1134\\clbrdrb\\brdrs\\brdrw10\\cellx2608"
                             "\\clbrdrb\\brdrs\\brdrw10\\cellx4876\\clbrdrb\\brdrs\\brdrw10\\cellx5783\n"));
        QCOMPARE(rtf.count("\\cellx5783\n"), kRows + 2);
        QVERIFY(rtf.contains("\\pard\\intbl\\qr\\b Menge\\cell"));
        QVERIFY(rtf.contains("\\pard\\intbl\\ql\\b0 06.01.2024\\cell\n\\pard\\intbl\\ql\\b0 A00003\\cell"));
        QVERIFY(rtf.contains("\\pard\\intbl\\qr\\b0 1234567,89\\cell"));
        QVERIFY(rtf.contains("\\pard\\intbl\\qr\\b0 200,25\\cell"));
        // The totals row: label and sum, bold, under a rule.
        QVERIFY(rtf.contains("\\clbrdrt\\brdrs\\brdrw10\\cellx5783\n\\pard\\intbl\\ql\\b Summe\\cell"));
        QVERIFY(rtf.contains("\\pard\\intbl\\qr\\b 1254714,64\\cell\n\\row"));
    }

private:
    static int count(const QString& text, const QString& what) { return int(text.count(what)); }
};

TERVANI_TEST_MAIN(ReportExportTest)
#include "tst_export.moc"
