#pragma once
// Windows-1252, the code page of the text files the program exchanges with
// Windows programs.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace Windows1252 {

// The character of one byte; the five bytes the code page leaves unassigned
// give U+FFFD.
QChar toChar(uchar byte);
QString decode(const QByteArray& bytes);
// The bytes of a text; characters the code page lacks become "?".
QByteArray encode(const QString& text);
// A text file's content: UTF-8 when the bytes are valid UTF-8, else
// Windows-1252.
QString decodeTextFile(const QByteArray& bytes);

} // namespace Windows1252
