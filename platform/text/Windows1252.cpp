/*
 * Converts between bytes and UTF-16 text through one 32-entry table, read forwards by toChar and
 * searched backwards by byteOf. decodeTextFile tries strict UTF-8 first and falls back to that
 * table.
 */
#include "Windows1252.h"

#include <QStringDecoder>

namespace Windows1252 {
namespace {

// The bytes 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHoch[32] = {
    0x20AC,
    0xFFFD,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0xFFFD,
    0x017D,
    0xFFFD,
    0xFFFD,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0xFFFD,
    0x017E,
    0x0178,
};

char byteOf(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
    // U+FFFD fills the unassigned slots, so the search below would otherwise return 0x81 for it.
    if (u == 0xFFFD) return '?';
    for (int i = 0; i < 32; ++i)
        if (kHoch[i] == u) return char(0x80 + i);
    return '?';
}

} // namespace

QChar toChar(uchar byte)
{
    return byte >= 0x80 && byte <= 0x9F ? QChar(kHoch[byte - 0x80]) : QChar(byte);
}

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) out += toChar(uchar(b));
    return out;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) out += byteOf(c.unicode());
    return out;
}

QString decodeTextFile(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The assignment to QString runs the conversion, so hasError() has a result only after it.
    // Stateless makes a sequence cut off at the end an error.
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? decode(bytes) : text;
}

} // namespace Windows1252
