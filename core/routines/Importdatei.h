#pragma once
// Text files that hand-held scanners and other programs leave for the program
// ("Warbew.txt", "Bestell.txt"): finding the file, reading it line by line in
// its encoding, and splitting a line into its fields.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The file's path in the folder: the exact name first, else the first entry
// whose name equals it without regard to case; empty when there is none.
QString UImportdateiFinden(const QString& verzeichnis, const QString& name);

// The comma-separated fields of one line. Text between double or single quotes
// is not split at commas, and the quotes stay part of the field; a quote left
// open runs to the end of the line. Empty fields are dropped, so two adjacent
// commas count as one separator. Blanks are kept.
QStringList UFelderTrennen(QStringView zeile);

// Reads a file of any size line by line. The whole file is UTF-8 when its
// bytes are valid UTF-8 (a leading byte-order mark is dropped), else
// Windows-1252. Line ends ("\n", "\r\n") are not part of a line.
class TImportdateiLeser {
public:
    // False when the file cannot be opened for reading.
    bool oeffnen(const QString& pfad);
    // The next line, or nothing at the end of the file.
    std::optional<QString> naechsteZeile();
    // The number of the line last read, counted from 1.
    int zeilennummer() const { return zeile_; }

private:
    QFile datei_;
    bool utf8_ = true;
    int zeile_ = 0;
};
