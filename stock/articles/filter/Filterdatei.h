#pragma once
// Filter files (".tkz"): the settings of the filter dialog FilterFormular, one
// value a line, in Windows-1252 with CRLF line ends; read as UTF-8 when the
// bytes are valid UTF-8, else Windows-1252, with CRLF or LF line ends.
//
// Lines: 1 "TAMSK2_Filter"; 2 substring filtering and 3 NOT ("Checked" or
// empty); 4, 5 links 1 and 2; 6 to 8 operators 1 to 3; 9 field entry 1 (the
// entry's text, "Artikelbezeichnung [ARTIKELBEZEICHNUNG1]"); 10 term 1; 11, 12
// conditions 2 and 3 in use ("Checked" or empty); then field entry and term
// of each condition in use, 2 before 3. So a file has 12, 14 or 16 lines.

#include <QString>

// The file's first line.
inline constexpr char FilterdateiKennung[] = "TAMSK2_Filter";

// Writes the dialog's settings to the file: into a temporary file beside it
// that replaces the old one only when it was written whole, so a failed
// write leaves the old file as it was. A text that Windows-1252 cannot hold
// fails the write. Failure: message 1605, false.
bool UFilterdateiSpeichern(const QString& datei);

// Reads the file into the dialog's controls, line by line, the dialog's own
// rules running as boxes are ticked. A file that ends early loads what it
// holds (missing lines count as empty). A first line other than exactly
// "TAMSK2_Filter", or a file that cannot be read: message 1603, false; the
// controls keep what was set before the failure.
bool UFilterdateiLaden(const QString& datei);
