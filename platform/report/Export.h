#pragma once
// Export of a list job's lines to PDF, XLS, HTML, MHTML, RTF, TXT and XML.

#include "Project.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace Report {

class Document;

struct ExportCell {
    QString text;         // as printed
    QVariant number;      // set when the value is a number (spreadsheet cells)
    QVariant date;        // QDate or QDateTime when the value is a date (spreadsheet cells)
    bool numeric = false; // a number, typed or as German text: right-aligned, never cut
};

struct ExportBlock {
    QString table;
    QStringList titles;
    QVector<Column> columns; // as the project lays them out: width, alignment, format
    QVector<QVector<ExportCell>> rows;
    QVector<ExportCell> totals; // the totals row as printed (label and sums); empty without sums
};

struct ExportData {
    QString title;
    QVector<TextLine> header; // header texts of the first page, placeholders filled
    QStringList footerLines;  // the totals as texts ("Bestand: 480,00")
    QVector<ExportBlock> blocks;
    double fontSize = 9; // pt, for lines without a size of their own
    QSizeF pageMm{210, 297};
    QMarginsF marginsMm{15, 15, 15, 15};
};

struct ExportOptions {
    QString worksheetName;                       // "XLS.WorksheetName"
    int txtIgnoreHeaderFooter = 2;               // "TXT.IgnoreHeaderFooterLines": 0 all, 1 data only, 2 column titles once
    QString txtCharset = QStringLiteral("ANSI"); // "ANSI": Windows-1252 (or codePage), else UTF-8
    int codePage = 1252;                         // job option 70
};

// The exporter names of the kit: "PDF", "XLS", "HTML", "MHTML", "RTF", "TXT", "XML".
QStringList exporterNames();
// Writes the file; false with *error set when it fails. PDF needs the document.
bool writeExport(const QString& exporter, const QString& path, const ExportData& data, Document* doc,
                 const ExportOptions& options, QString* error);

} // namespace Report
