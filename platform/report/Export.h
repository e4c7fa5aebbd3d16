#pragma once
// Export of a list job's lines to PDF, XLS, HTML, MHTML, RTF, TXT and XML.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace Report {

class Document;

struct ExportCell {
    QString text;   // as printed
    QVariant number; // set when the value is a number (spreadsheet cells)
};

struct ExportBlock {
    QString table;
    QStringList titles;
    QVector<QVector<ExportCell>> rows;
};

struct ExportData {
    QString title;
    QStringList headerLines; // texts above the table (first page)
    QStringList footerLines; // texts below it (last page)
    QVector<ExportBlock> blocks;
};

struct ExportOptions {
    QString worksheetName;        // "XLS.WorksheetName"
    int txtIgnoreHeaderFooter = 2; // "TXT.IgnoreHeaderFooterLines": 0 all, 1 data only, 2 column titles once
    QString txtCharset = QStringLiteral("ANSI"); // "ANSI": Windows-1252 (or codePage), else UTF-8
    int codePage = 1252;          // job option 70
};

// The exporter names of the kit: "PDF", "XLS", "HTML", "MHTML", "RTF", "TXT", "XML".
QStringList exporterNames();
// Writes the file; false with *error set when it fails. PDF needs the document.
bool writeExport(const QString& exporter, const QString& path, const ExportData& data, Document* doc,
                 const ExportOptions& options, QString* error);

// Windows-1252 bytes of a text; characters the code page lacks become "?".
QByteArray toWindows1252(const QString& text);
QString fromWindows1252(const QByteArray& bytes);

} // namespace Report
