/*
 * Converts numbers and dates to German text and back. The number functions share the one locale
 * object, so writing and reading agree on comma and grouping; the date functions use fixed
 * patterns instead. Failed reading shows as an empty optional or an invalid date.
 */
#include "GermanFormat.h"

#include <cmath>

namespace German {

const QLocale& locale()
{
    static const QLocale loc = [] {
        QLocale l(QLocale::German, QLocale::Germany);
        l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return l;
    }();
    return loc;
}

QString number(double value, int digits)
{
    // Also catches minus zero, since -0.0 == 0.
    if (value == 0) return QStringLiteral("0");
    return locale().toString(value, 'g', digits);
}

QString fixed(double value, int decimals)
{
    return locale().toString(value, 'f', decimals);
}

QString formatted(double value, const QString& pattern)
{
    const qsizetype dot = pattern.indexOf(u'.');
    int fest = 0, frei = 0;
    if (dot >= 0) {
        for (qsizetype i = dot + 1; i < pattern.size(); ++i) {
            if (pattern[i] == u'0') ++fest;
            else if (pattern[i] == u'#') ++frei;
            else break;
        }
    }
    // Rounds to the most places the pattern allows, then strips optional zeros: with "0.##", 1.5
    // gives "1,50", then "1,5"; 2 gives "2,00", then "2,", then "2".
    QString s = locale().toString(value, 'f', fest + frei);
    if (frei > 0) {
        const qsizetype komma = s.indexOf(u',');
        qsizetype ende = s.size();
        while (ende > komma + 1 + fest && s[ende - 1] == u'0') --ende;
        if (ende == komma + 1) --ende;
        s.truncate(ende);
    }
    const bool fuehrendeNull = dot < 0 ? pattern.endsWith(u'0') : (dot > 0 && pattern[dot - 1] == u'0');
    // With "#.00", 0.5 becomes ",50" and -0.5 becomes "-,50".
    if (!fuehrendeNull) {
        if (s.startsWith(QStringLiteral("0,"))) s.remove(0, 1);
        else if (s.startsWith(QStringLiteral("-0,"))) s.remove(1, 1);
    }
    // -0.001 with "0.##" arrives here as "-0" once its zeros are gone.
    if (s == QStringLiteral("-0")) s = QStringLiteral("0");
    return s;
}

std::optional<double> toNumber(const QString& text)
{
    bool ok = false;
    const double d = locale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<qint64> toInteger(const QString& text)
{
    bool ok = false;
    const qint64 n = locale().toLongLong(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return n;
}

QString date(const QDate& value) { return value.toString(QStringLiteral("dd.MM.yyyy")); }

QString dateTime(const QDateTime& value)
{
    // toDateTime reads such a lone date back as midnight, so the value survives the round trip.
    if (value.time() == QTime(0, 0)) return date(value.date());
    return value.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QDate toDate(const QString& text)
{
    const QString t = text.trimmed();
    const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    // The second try takes short forms: "1.2.2024" fails the first pattern.
    return d.isValid() ? d : QDate::fromString(t, QStringLiteral("d.M.yyyy"));
}

QDateTime toDateTime(const QString& text)
{
    const QString t = text.trimmed();
    const QDateTime dt = QDateTime::fromString(t, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    if (dt.isValid()) return dt;
    const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

} // namespace German
