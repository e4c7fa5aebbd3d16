#include "Export.h"

#include "Document.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <clocale>
#include <string>

namespace Report {

namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252 (0: unassigned).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden").arg(path);
        return false;
    }
    return true;
}

QString html(const QString& s) { return s.toHtmlEscaped(); }

QString htmlDocument(const ExportData& d)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                 "<style>table{border-collapse:collapse}th,td{border:1px solid #888;padding:2px 4px}"
                                 "</style>\n</head>\n<body>\n")
                      .arg(html(d.title));
    for (const QString& l : d.headerLines) out += QStringLiteral("<p>%1</p>\n").arg(html(l));
    for (const ExportBlock& b : d.blocks) {
        out += QStringLiteral("<table>\n<tr>");
        for (const QString& t : b.titles) out += QStringLiteral("<th>%1</th>").arg(html(t));
        out += QStringLiteral("</tr>\n");
        for (const auto& row : b.rows) {
            out += QStringLiteral("<tr>");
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
    for (int i = 0; i < body.size(); i += 76) out += body.mid(i, 76) + "\r\n";
    out += "\r\n------=_TervaniExport--\r\n";
    return out;
}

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

QByteArray rtfDocument(const ExportData& d)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\fs18\n");
    for (const QString& l : d.headerLines) out += rtf(l) + QStringLiteral("\\par\n");
    for (const ExportBlock& b : d.blocks) {
        const int n = qMax(1, int(b.titles.size()));
        QString rowDef = QStringLiteral("\\trowd\\trgaph70");
        for (int i = 1; i <= n; ++i) rowDef += QStringLiteral("\\clbrdrb\\brdrs\\cellx%1").arg(i * 9000 / n);
        auto writeRow = [&](const QStringList& cells, bool bold) {
            out += rowDef + QLatin1Char('\n');
            for (const QString& c : cells)
                out += QStringLiteral("\\pard\\intbl%1 %2\\cell\n").arg(bold ? QStringLiteral("\\b") : QStringLiteral("\\b0"), rtf(c));
            out += QStringLiteral("\\row\n");
        };
        writeRow(b.titles, true);
        for (const auto& row : b.rows) {
            QStringList cells;
            for (const ExportCell& c : row) cells << c.text;
            writeRow(cells, false);
        }
        out += QStringLiteral("\\pard\\par\n");
    }
    for (const QString& l : d.footerLines) out += rtf(l) + QStringLiteral("\\par\n");
    out += QStringLiteral("}\n");
    return out.toLatin1();
}

QString csvField(const QString& s)
{
    QString v = s;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QByteArray txtDocument(const ExportData& d, const ExportOptions& o)
{
    QStringList lines;
    const bool all = o.txtIgnoreHeaderFooter == 0;
    if (all) lines << d.headerLines;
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
    return ansi ? toWindows1252(text) : text.toUtf8();
}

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
    s = s.left(31).trimmed();
    return (s.isEmpty() ? QStringLiteral("Export") : s).toUtf8();
}

// The spreadsheet library writes numbers with printf, which follows the
// C locale: under a German LC_NUMERIC it would write "1,5" into the file.
class CNumericLocale {
public:
    CNumericLocale()
    {
        if (const char* now = setlocale(LC_NUMERIC, nullptr)) m_saved = now;
        setlocale(LC_NUMERIC, "C");
    }
    ~CNumericLocale() { setlocale(LC_NUMERIC, m_saved.c_str()); }

private:
    std::string m_saved = "C";
};

bool writeXlsx(const QString& path, const ExportData& d, const ExportOptions& o, QString* error)
{
    const CNumericLocale cLocale;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        *error = QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden").arg(path);
        return false;
    }
    const QByteArray name = sheetName(o.worksheetName.isEmpty() ? d.title : o.worksheetName);
    lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_row_t r = 0;
    for (const ExportBlock& b : d.blocks) {
        for (int c = 0; c < b.titles.size(); ++c)
            worksheet_write_string(ws, r, lxw_col_t(c), b.titles[c].toUtf8().constData(), bold);
        ++r;
        for (const auto& row : b.rows) {
            for (int c = 0; c < row.size(); ++c) {
                if (row[c].number.isValid())
                    worksheet_write_number(ws, r, lxw_col_t(c), row[c].number.toDouble(), nullptr);
                else if (!row[c].text.isEmpty())
                    worksheet_write_string(ws, r, lxw_col_t(c), row[c].text.toUtf8().constData(), nullptr);
            }
            ++r;
        }
        ++r;
    }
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

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u) b = char(0x80 + i);
        out += b;
    }
    return out;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const uchar b = uchar(ch);
        out += (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : u'?') : QChar(b);
    }
    return out;
}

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
