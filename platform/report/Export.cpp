/*
 * Turns one set of report data into the chosen output format and stores it under the given path.
 * writeExport picks the format by name: HTML, MHTML, RTF, TXT and XML are built completely in
 * memory and handed to writeBytes, the workbook is filled cell by cell through the spreadsheet
 * library, which writes its own file on closing, and PDF is painted from the laid-out Document
 * instead of the data. The formats differ in what they carry: block totals go into RTF and the
 * workbook, footer lines into HTML and TXT. A failure returns false with a German message in
 * *error, which stays untouched on success and must not be null.
 */
#include "Export.h"

#include "Document.h"
#include "text/Windows1252.h"

#include <QDateTime>
#include <QHash>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <clocale>
#include <string>

namespace Report {

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and puts it in the place of the target on commit(). If
    // opening, writing or committing fails, the object is destroyed uncommitted and a file already
    // at `path` keeps its old content.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden").arg(path);
        return false;
    }
    return true;
}

QString html(const QString& s) { return s.toHtmlEscaped(); }

// Every text passes through html() before it enters the markup, so a title such as "A < B" becomes
// "A &lt; B". Each block becomes a table of its own with one title row.
QString htmlDocument(const ExportData& d)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                 "<style>table{border-collapse:collapse}th,td{border:1px solid #888;padding:2px 4px}"
                                 "</style>\n</head>\n<body>\n")
                      .arg(html(d.title));
    for (const TextLine& l : d.header) out += QStringLiteral("<p>%1</p>\n").arg(html(l.text));
    for (const ExportBlock& b : d.blocks) {
        out += QStringLiteral("<table>\n<tr>");
        for (const QString& t : b.titles) out += QStringLiteral("<th>%1</th>").arg(html(t));
        out += QStringLiteral("</tr>\n");
        for (const auto& row : b.rows) {
            out += QStringLiteral("<tr>");
            // A cell counts as a number when its `number` variant is valid, and is then
            // right-aligned. What is written is still the display text, so the page shows the
            // value as the list formatted it.
            for (const ExportCell& c : row)
                out += c.number.isValid() ? QStringLiteral("<td align=\"right\">%1</td>").arg(html(c.text))
                                          : QStringLiteral("<td>%1</td>").arg(html(c.text));
            out += QStringLiteral("</tr>\n");
        }
        out += QStringLiteral("</table>\n");
    }
    for (const QString& l : d.footerLines) out += QStringLiteral("<p>%1</p>\n").arg(html(l));
    out += QStringLiteral("</body>\n</html>\n");
    return out;
}

QByteArray mhtmlDocument(const ExportData& d)
{
    // One HTML part, base64 encoded: the archive holds no pictures.
    const QByteArray body = htmlDocument(d).toUtf8().toBase64();
    QByteArray out = "MIME-Version: 1.0\r\n"
                     "Content-Type: multipart/related; boundary=\"----=_TervaniExport\"; type=\"text/html\"\r\n\r\n"
                     "------=_TervaniExport\r\n"
                     "Content-Type: text/html; charset=\"utf-8\"\r\n"
                     "Content-Transfer-Encoding: base64\r\n"
                     "Content-Location: export.htm\r\n\r\n";
    // MIME limits base64 lines to 76 characters; the last piece may be shorter. The boundary
    // cannot turn up inside the body, because "-" and "_" are not in the base64 alphabet used
    // here.
    for (int i = 0; i < body.size(); i += 76) out += body.mid(i, 76) + "\r\n";
    out += "\r\n------=_TervaniExport--\r\n";
    return out;
}

// Escapes text so that the result is pure ASCII. Backslash and braces would otherwise be read as
// RTF control characters, and a line feed becomes \line, whose trailing space ends the control
// word and is not shown.
QString rtf(const QString& s)
{
    QString out;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') out += QLatin1Char('\\') + c;
        else if (u == '\n') out += QStringLiteral("\\line ");
        else if (u < 0x80) out += c;
        else out += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return out;
}

// RTF measures in twips, 1440 to the inch, so 1 mm is about 56.7 twips and a page 210 mm wide
// becomes 11906.
constexpr double kTwipsPerMm = 1440 / 25.4;

int twips(double mm) { return qRound(mm * kTwipsPerMm); }

// Right is tested before centre, and whatever has neither flag, including a value with only
// vertical flags, is set left.
QString rtfAlign(Qt::Alignment a)
{
    if (a & Qt::AlignRight) return QStringLiteral("\\qr");
    if (a & Qt::AlignHCenter) return QStringLiteral("\\qc");
    return QStringLiteral("\\ql");
}

// Font sizes in RTF count half points.
int halfPoints(double pt) { return qRound(pt * 2); }

QString rtfPage(const ExportData& d)
{
    QString s = QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%4\\margt%5\\margb%6")
                    .arg(twips(d.pageMm.width()))
                    .arg(twips(d.pageMm.height()))
                    .arg(twips(d.marginsMm.left()))
                    .arg(twips(d.marginsMm.right()))
                    .arg(twips(d.marginsMm.top()))
                    .arg(twips(d.marginsMm.bottom()));
    if (d.pageMm.width() > d.pageMm.height()) s += QStringLiteral("\\landscape");
    return s + QLatin1Char('\n');
}

// The header texts with the size, weight and alignment of the printed page.
QString rtfHeader(const ExportData& d)
{
    QString out;
    for (const TextLine& l : d.header) {
        // A line without a size of its own takes the document's size. Each line switches back to
        // that size and to normal weight at its end, so nothing carries over into the table: a
        // bold 14 pt line in a 9 pt document runs from \fs28\b to \b0\fs18.
        const int size = halfPoints(l.fontSize > 0 ? l.fontSize : d.fontSize);
        out += QStringLiteral("\\pard") + rtfAlign(l.align) + QStringLiteral("\\fs") + QString::number(size) +
               (l.bold ? QStringLiteral("\\b ") : QStringLiteral("\\b0 ")) + rtf(l.text) + QStringLiteral("\\b0\\fs") +
               QString::number(halfPoints(d.fontSize)) + QStringLiteral("\\par\n");
    }
    return out;
}

// Cell boundaries from the project's column widths; a block without columns
// shares the printable width equally.
QVector<int> rtfCellEdges(const ExportBlock& b, const ExportData& d)
{
    // RTF wants the right edge of each cell measured from the row's start, not its width. Columns
    // of 20 and 30 mm are 1134 and 1701 twips wide and give the edges 1134 and 2835. The minimum
    // of 1 twip keeps the edges rising even for a column of width 0.
    QVector<int> edges;
    int x = 0;
    if (!b.columns.isEmpty()) {
        for (const Column& c : b.columns) edges << (x += qMax(1, twips(c.width)));
        return edges;
    }
    const int n = qMax(1, int(b.titles.size()));
    const int width = twips(d.pageMm.width() - d.marginsMm.left() - d.marginsMm.right());
    // Multiplying before dividing keeps rounding from adding up, and the last edge is exactly the
    // width: 10000 twips in three cells give 3333, 6666 and 10000.
    for (int i = 1; i <= n; ++i) edges << i * width / n;
    return edges;
}

// Selects the look of a row: titles are bold with a rule below and repeat on each page, totals are
// bold with a rule above, data rows are plain.
enum class RtfRow { Titles,
                    Data,
                    Totals };

QByteArray rtfDocument(const ExportData& d)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\n");
    out += rtfPage(d);
    out += QStringLiteral("\\fs%1\n").arg(halfPoints(d.fontSize));
    out += rtfHeader(d);
    for (const ExportBlock& b : d.blocks) {
        const QVector<int> edges = rtfCellEdges(b, d);
        auto writeRow = [&](const QVector<ExportCell>& cells, RtfRow kind) {
            // The titles row repeats on every page, as on the printed list.
            out += kind == RtfRow::Titles ? QStringLiteral("\\trowd\\trgaph57\\trhdr") : QStringLiteral("\\trowd\\trgaph57");
            // The row definition comes first, one \cellx for each edge, and must be followed by
            // just as many \cell entries. Both loops therefore run over the edges: a row with too
            // few cells is filled up with empty ones, and surplus cells are left out.
            for (int e : edges) {
                if (kind == RtfRow::Titles) out += QStringLiteral("\\clbrdrb\\brdrs\\brdrw10");
                if (kind == RtfRow::Totals) out += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10");
                out += QStringLiteral("\\cellx%1").arg(e);
            }
            out += QLatin1Char('\n');
            for (int i = 0; i < edges.size(); ++i) {
                const ExportCell c = cells.value(i);
                const Qt::Alignment align = c.numeric ? Qt::AlignRight : b.columns.value(i).align;
                // All three values go in with a single arg() call, which replaces them in one
                // pass. With chained calls a cell text containing "%1" would itself be taken for a
                // placeholder.
                out += QStringLiteral("\\pard\\intbl%1%2 %3\\cell\n")
                           .arg(rtfAlign(align), kind == RtfRow::Data ? QStringLiteral("\\b0") : QStringLiteral("\\b"),
                                rtf(c.text));
            }
            out += QStringLiteral("\\row\n");
        };
        QVector<ExportCell> titles;
        for (const QString& t : b.titles) titles << ExportCell{t, {}, {}, false};
        writeRow(titles, RtfRow::Titles);
        for (const auto& row : b.rows) writeRow(row, RtfRow::Data);
        if (!b.totals.isEmpty()) writeRow(b.totals, RtfRow::Totals);
        // The plain paragraph ends the table. Without it the rows of the next block would join
        // directly onto this one.
        out += QStringLiteral("\\pard\\par\n");
    }
    out += QStringLiteral("}\n");
    return out.toLatin1();
}

// Each field is quoted, whether it needs it or not, so commas and line breaks inside a text do not
// split it. Inner quotes are doubled: 5" pipe becomes "5"" pipe".
QString csvField(const QString& s)
{
    QString v = s;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QByteArray txtDocument(const ExportData& d, const ExportOptions& o)
{
    QStringList lines;
    // Option 0 writes header texts, the titles of each block and the footer lines. Option 2 writes
    // titles once, for the first block, and no header or footer. Other values leave only the data
    // rows.
    const bool all = o.txtIgnoreHeaderFooter == 0;
    if (all)
        for (const TextLine& l : d.header) lines << l.text;
    bool titlesWritten = false;
    for (const ExportBlock& b : d.blocks) {
        const bool titles = all || (o.txtIgnoreHeaderFooter == 2 && !titlesWritten);
        if (titles) {
            QStringList t;
            for (const QString& s : b.titles) t << csvField(s);
            lines << t.join(QLatin1Char(','));
            titlesWritten = true;
        }
        for (const auto& row : b.rows) {
            QStringList cells;
            for (const ExportCell& c : row) cells << csvField(c.text);
            lines << cells.join(QLatin1Char(','));
        }
    }
    if (all) lines << d.footerLines;
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const bool ansi = o.txtCharset.compare(QLatin1String("ANSI"), Qt::CaseInsensitive) == 0;
    return ansi ? Windows1252::encode(text) : text.toUtf8();
}

// Writes the blocks as Table, Row and Field elements, with the display text as content; the stream
// writer does the escaping. A field takes its Name attribute from the title at the same position,
// which is empty for a cell beyond the last title.
QByteArray xmlDocument(const ExportData& d)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Export"));
    w.writeAttribute(QStringLiteral("Title"), d.title);
    w.writeAttribute(QStringLiteral("Created"), QDateTime::currentDateTime().toString(Qt::ISODate));
    for (const ExportBlock& b : d.blocks) {
        w.writeStartElement(QStringLiteral("Table"));
        if (!b.table.isEmpty()) w.writeAttribute(QStringLiteral("Name"), b.table);
        for (const auto& row : b.rows) {
            w.writeStartElement(QStringLiteral("Row"));
            for (int i = 0; i < row.size(); ++i) {
                w.writeStartElement(QStringLiteral("Field"));
                w.writeAttribute(QStringLiteral("Name"), b.titles.value(i));
                w.writeCharacters(row[i].text);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Excel allows 31 characters and none of []:*?/\ in a sheet name.
QByteArray sheetName(const QString& wanted)
{
    QString s = wanted;
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) s.replace(bad, QLatin1Char('_'));
    // Trimming comes after the cut, so a name cut just behind a space does not end in one. "Liste
    // 1/2" becomes "Liste 1_2", and a name with nothing left becomes "Export".
    s = s.left(31).trimmed();
    return (s.isEmpty() ? QStringLiteral("Export") : s).toUtf8();
}

// The spreadsheet library writes numbers with printf, which follows the
// C locale: under a German LC_NUMERIC it would write "1,5" into the file.
class CNumericLocale {
public:
    CNumericLocale()
    {
        // The name is copied before the second call because setlocale() may reuse the buffer it
        // returned. The setting applies to the whole process, so an object of this class should
        // live no longer than the writing it covers.
        if (const char* now = setlocale(LC_NUMERIC, nullptr)) m_saved = now;
        setlocale(LC_NUMERIC, "C");
    }
    ~CNumericLocale() { setlocale(LC_NUMERIC, m_saved.c_str()); }

private:
    std::string m_saved = "C";
};

// Excel character units of a width in mm: Excel shows a column of w units
// in w * 7 + 5 pixels at 96 dpi.
double excelWidth(double mm) { return qMax(0.0, (mm / 25.4 * 96 - 5) / 7); }

// Excel reads the list's patterns ("0.00", "#########0.00") as they are;
// the list groups no thousands, so neither does the sheet.
QString excelNumberFormat(const QString& pattern)
{
    QString f = pattern;
    f.remove(QLatin1Char(','));
    return f;
}

// The look of one cell, as a plain value from which XlsxFormats makes the library's format. A
// field that affects the look must also enter the plain test and the key there, or different
// styles would share one format.
struct CellStyle {
    bool bold = false;
    double size = 0; // 0: the sheet's default
    Qt::Alignment align = Qt::AlignLeft;
    QString numFormat;
    bool topBorder = false;
    bool centerAcross = false;
};

// The workbook's formats, one per distinct style.
class XlsxFormats {
public:
    explicit XlsxFormats(lxw_workbook* wb) : m_wb(wb) {}

    // Returns the shared format for a style, creating it on first use, or null for the default
    // look. The workbook owns the formats, so callers must neither change nor free them, nor use
    // them after the workbook is closed.
    lxw_format* get(const CellStyle& s)
    {
        const bool plain = !s.bold && s.size <= 0 && !(s.align & (Qt::AlignRight | Qt::AlignHCenter)) &&
                           s.numFormat.isEmpty() && !s.topBorder && !s.centerAcross;
        if (plain) return nullptr; // the sheet's default needs no format of its own
        // The number pattern stands last because it is free text: a "|" or "%" in it can neither
        // blur the other parts nor be replaced by a later arg(). Bold, 9 pt, right-aligned without
        // a pattern gives "1|9|2|0|0|".
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                .arg(int(s.bold))
                                .arg(s.size)
                                .arg(int(s.align))
                                .arg(int(s.topBorder))
                                .arg(int(s.centerAcross))
                                .arg(s.numFormat);
        if (lxw_format* f = m_cache.value(key)) return f;
        lxw_format* f = workbook_add_format(m_wb);
        if (s.bold) format_set_bold(f);
        if (s.size > 0) format_set_font_size(f, s.size);
        // Left stays "general", so numbers in a left column still align as numbers do.
        if (s.centerAcross) format_set_align(f, LXW_ALIGN_CENTER_ACROSS);
        else if (s.align & Qt::AlignRight) format_set_align(f, LXW_ALIGN_RIGHT);
        else if (s.align & Qt::AlignHCenter) format_set_align(f, LXW_ALIGN_CENTER);
        if (!s.numFormat.isEmpty()) format_set_num_format(f, s.numFormat.toUtf8().constData());
        if (s.topBorder) format_set_top(f, LXW_BORDER_THIN);
        m_cache.insert(key, f);
        return f;
    }

private:
    lxw_workbook* m_wb;
    QHash<QString, lxw_format*> m_cache;
};

// The formats of one column's cells, resolved once per block.
struct ColumnFormats {
    lxw_format* text = nullptr;
    lxw_format* number = nullptr;
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;
    bool blanks = false; // empty cells are written too (the rule above the totals)
};

class XlsxSheet {
public:
    XlsxSheet(lxw_workbook* wb, lxw_worksheet* ws) : m_ws(ws), m_formats(wb) {}

    void writeHeader(const ExportData& d, int columns);
    void writeBlock(const ExportBlock& b);
    void setWidths(const ExportData& d);

private:
    void text(lxw_col_t c, const QString& s, const CellStyle& style);
    ColumnFormats columnFormats(CellStyle style);
    void cell(lxw_col_t c, const ExportCell& v, const ColumnFormats& f);

    lxw_worksheet* m_ws;
    XlsxFormats m_formats;
    // The next row to write. The write methods move it only downwards, so header and blocks land
    // in the order of the calls.
    lxw_row_t m_row = 0;
};

void XlsxSheet::text(lxw_col_t c, const QString& s, const CellStyle& style)
{
    lxw_format* f = m_formats.get(style);
    // A blank cell counts only for its format; with a null format the library writes nothing at
    // all.
    if (s.isEmpty()) worksheet_write_blank(m_ws, m_row, c, f);
    else worksheet_write_string(m_ws, m_row, c, s.toUtf8().constData(), f);
}

// Takes the style by value and changes only its pattern from one format to the next. Dates get
// German patterns in place of the column's own, and texts get none.
ColumnFormats XlsxSheet::columnFormats(CellStyle style)
{
    ColumnFormats f;
    f.number = m_formats.get(style);
    style.numFormat = QStringLiteral("dd.mm.yyyy");
    f.date = m_formats.get(style);
    style.numFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");
    f.dateTime = m_formats.get(style);
    style.numFormat.clear();
    f.text = m_formats.get(style);
    f.blanks = style.topBorder;
    return f;
}

void XlsxSheet::cell(lxw_col_t c, const ExportCell& v, const ColumnFormats& f)
{
    // A date takes precedence over a number, and a number over text. A date that does not fit,
    // including an invalid one with year 0, falls through to the other two.
    if (v.date.isValid()) {
        const bool justDate = v.date.typeId() == QMetaType::QDate;
        const QDate day = justDate ? v.date.toDate() : v.date.toDateTime().date();
        const QTime time = justDate ? QTime(0, 0) : v.date.toDateTime().time();
        // Excel counts days from 1900; older dates stay texts.
        if (day.year() >= 1900 && day.year() <= 9999) {
            lxw_datetime when{day.year(), day.month(), day.day(), time.hour(), time.minute(), double(time.second())};
            // A time of exactly midnight uses the pattern without a time, so 14.03.2024 00:00:00
            // shows as 14.03.2024, while 08:30 on that day shows its time as well.
            worksheet_write_datetime(m_ws, m_row, c, &when, time == QTime(0, 0) ? f.date : f.dateTime);
            return;
        }
    }
    if (v.number.isValid()) worksheet_write_number(m_ws, m_row, c, v.number.toDouble(), f.number);
    else if (!v.text.isEmpty()) worksheet_write_string(m_ws, m_row, c, v.text.toUtf8().constData(), f.text);
    else if (f.blanks) worksheet_write_blank(m_ws, m_row, c, f.text);
}

void XlsxSheet::writeHeader(const ExportData& d, int columns)
{
    // Column numbers are unsigned in the library: without the lower limit, a sheet with no columns
    // would turn -1 into a huge column number.
    const lxw_col_t last = lxw_col_t(qMax(0, columns - 1));
    for (const TextLine& l : d.header) {
        CellStyle style;
        style.bold = l.bold;
        style.size = l.fontSize > 0 ? l.fontSize : 0;
        style.align = l.align;
        if (l.align & Qt::AlignHCenter) {
            style.centerAcross = true;
            text(0, l.text, style);
            // Centring across works only over neighbouring empty cells with the same format, so
            // the rest of the table's width is filled with them. This centres the text without
            // merging cells.
            for (lxw_col_t c = 1; c <= last; ++c) text(c, QString(), style);
        } else {
            // A right-aligned text ends at the table's right edge, as on the page.
            text((l.align & Qt::AlignRight) ? last : 0, l.text, style);
        }
        ++m_row;
    }
    if (!d.header.isEmpty()) ++m_row;
}

void XlsxSheet::writeBlock(const ExportBlock& b)
{
    auto columnStyle = [&](int c) {
        CellStyle s;
        // value() gives a default Column where the block declares none, so blocks without columns
        // can be written too.
        s.align = b.columns.value(c).align;
        s.numFormat = excelNumberFormat(b.columns.value(c).format);
        return s;
    };
    for (int c = 0; c < b.titles.size(); ++c) {
        CellStyle s;
        s.bold = true;
        s.align = b.columns.value(c).align;
        text(lxw_col_t(c), b.titles[c], s);
    }
    ++m_row;
    QVector<ColumnFormats> formats;
    for (int c = 0; c < b.titles.size(); ++c) formats << columnFormats(columnStyle(c));
    for (const auto& row : b.rows) {
        // A row may have more cells than there are titles; the surplus ones get empty
        // ColumnFormats and with them the default look.
        for (int c = 0; c < row.size(); ++c) cell(lxw_col_t(c), row[c], formats.value(c));
        ++m_row;
    }
    if (!b.totals.isEmpty()) {
        for (int c = 0; c < b.totals.size(); ++c) {
            CellStyle s = columnStyle(c);
            s.bold = true;
            // The border also makes columnFormats() set `blanks`, so empty totals cells are
            // written and the rule has no gaps.
            s.topBorder = true;
            // The totals print with the column's format, "0.00" where it has none.
            if (b.totals[c].number.isValid() && s.numFormat.isEmpty()) s.numFormat = QStringLiteral("0.00");
            cell(lxw_col_t(c), b.totals[c], columnFormats(s));
        }
        ++m_row;
    }
    // Leaves an empty row between this block and the next.
    ++m_row;
}

void XlsxSheet::setWidths(const ExportData& d)
{
    // The blocks share the sheet's columns, so each column takes its greatest width in any block:
    // 20 mm in one and 35 mm in another give 35 mm. Columns without a declared width keep the
    // sheet's default.
    QVector<double> widths;
    for (const ExportBlock& b : d.blocks)
        for (int c = 0; c < b.columns.size(); ++c) {
            if (widths.size() <= c) widths.resize(c + 1);
            widths[c] = qMax(widths[c], b.columns[c].width);
        }
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(m_ws, lxw_col_t(c), lxw_col_t(c), excelWidth(widths[c]), nullptr);
}

// The workbook goes to exactly `path`, whatever its extension says: callers
// name the file "export.xls" and expect it there, with Office Open XML inside.
bool writeXlsx(const QString& path, const ExportData& d, const ExportOptions& o, QString* error)
{
    // Must stay in force until workbook_close() has run, because the numbers are formatted while
    // the file is put together there. As a local object it also restores the locale on the error
    // returns.
    const CNumericLocale cLocale;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        *error = QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden").arg(path);
        return false;
    }
    const QByteArray name = sheetName(o.worksheetName.isEmpty() ? d.title : o.worksheetName);
    XlsxSheet sheet(wb, workbook_add_worksheet(wb, name.constData()));
    int columns = 0;
    for (const ExportBlock& b : d.blocks) columns = qMax(columns, int(b.titles.size()));
    sheet.writeHeader(d, columns);
    for (const ExportBlock& b : d.blocks) sheet.writeBlock(b);
    sheet.setWidths(d);
    // The file is written here, so a bad path or a full disk shows up only now. The call also
    // frees the workbook, on failure too, so `wb` and `sheet` must not be used afterwards.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        *error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                     .arg(path, QString::fromUtf8(lxw_strerror(e)));
        return false;
    }
    return true;
}

} // namespace

QStringList exporterNames()
{
    return {QStringLiteral("PDF"), QStringLiteral("XLS"), QStringLiteral("HTML"), QStringLiteral("MHTML"),
            QStringLiteral("RTF"), QStringLiteral("TXT"), QStringLiteral("XML")};
}

// The name is compared without regard to case, and "XLSX" is accepted besides the listed "XLS".
// `doc` is needed for PDF alone and may be null otherwise. PDF also keeps to the document's page
// range, while the other formats write all rows of the data.
bool writeExport(const QString& exporter, const QString& path, const ExportData& data, Document* doc,
                 const ExportOptions& options, QString* error)
{
    const QString e = exporter.toUpper();
    if (e == QLatin1String("PDF")) {
        if (doc && doc->writePdf(path, data.title)) return true;
        *error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden").arg(path);
        return false;
    }
    if (e == QLatin1String("XLS") || e == QLatin1String("XLSX")) return writeXlsx(path, data, options, error);
    if (e == QLatin1String("HTML")) return writeBytes(path, htmlDocument(data).toUtf8(), error);
    if (e == QLatin1String("MHTML")) return writeBytes(path, mhtmlDocument(data), error);
    if (e == QLatin1String("RTF")) return writeBytes(path, rtfDocument(data), error);
    if (e == QLatin1String("TXT")) return writeBytes(path, txtDocument(data, options), error);
    if (e == QLatin1String("XML")) return writeBytes(path, xmlDocument(data), error);
    *error = QStringLiteral("Unbekanntes Exportformat \"%1\"").arg(exporter);
    return false;
}

} // namespace Report
