#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// A small reader for the rich text of the help file: paragraphs, bold,
// italic, underline, font sizes, text colours, alignment, spacing and
// indents. Fonts, styles, pictures, document info and every other
// destination are skipped; 8-bit escapes are read as Windows-1252.
class RtfReader {
public:
    // Replaces the content of `dokument` by the text of `rtf`. Returns false
    // (and sets fehler()) when the data is no RTF or its groups do not match;
    // the document then holds what was read up to the fault.
    bool lesen(const QByteArray& rtf, QTextDocument& dokument);

    // Reads the file at `pfad`; false when it cannot be read or parsed.
    bool dateiLesen(const QString& pfad, QTextDocument& dokument);

    QString fehler() const { return m_fehler; }

private:
    QString m_fehler;
};
