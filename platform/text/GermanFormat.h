#pragma once
// The one number and date format of the program's texts: German, whatever
// the machine's locale says. Numbers have a decimal comma and no thousands
// separators, neither written nor read: "1.234" is not a number (a caller
// that accepts a typed decimal point replaces it first). Dates are
// dd.MM.yyyy, date-times dd.MM.yyyy hh:mm:ss.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace German {

// The locale behind every conversion below (German, group separators
// neither written nor accepted). For Qt APIs that take a locale.
const QLocale& locale();

// The number's general text: shortest form, up to `digits` significant
// digits ("12,5", "7", "0,001"); minus zero writes as "0".
QString number(double value, int digits = 15);
// Fixed point with `decimals` places ("1,50").
QString fixed(double value, int decimals);
// A display format such as "#########0.00", "0.##" or "#.00": the digits
// after the point are fixed ('0') or optional ('#'); a '0' just before the
// point (or at the end of a pattern without one) keeps a leading zero.
// Grouping in the pattern is ignored: no thousands separators.
QString formatted(double value, const QString& pattern);

// The text as a number: blanks around it are ignored; decimal comma, an
// optional sign and exponent; no grouping dots; infinities and NaN are none.
std::optional<double> toNumber(const QString& text);
// The text as a whole number (decimal, blanks around it ignored).
std::optional<qint64> toInteger(const QString& text);

QString date(const QDate& value);
// dd.MM.yyyy hh:mm:ss; a value at midnight writes as its date alone.
QString dateTime(const QDateTime& value);
// dd.MM.yyyy, also d.M.yyyy; an invalid date when the text is none.
QDate toDate(const QString& text);
// dd.MM.yyyy hh:mm:ss, or a date alone at midnight; invalid when none.
QDateTime toDateTime(const QString& text);

} // namespace German
