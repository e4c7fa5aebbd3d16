// The one German number and date format: what counts as a number, how
// numbers and dates are written, and that writing and reading agree.

#include "text/GermanFormat.h"

#include <QtTest>

#include "TestMain.h"

// Checks German number and date text in both directions: reading text into optional or possibly
// invalid values, writing values as text, and feeding written text back to the reader. The tests
// over tables come in pairs, where a slot ending in _data fills the rows and Qt Test runs the slot
// of the same name once per row. Nothing is kept in the class between tests. One test replaces the
// process-wide default locale and restores it before it compares.
class GermanFormatTest : public QObject {
    Q_OBJECT
private slots:
    void toNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        // Compared only where isNumber is true; the 0.0 in the other rows just fills the column.
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "7" << true << 7.0;
        QTest::newRow("decimal comma") << "12,5" << true << 12.5;
        QTest::newRow("blanks around") << "  3,25 " << true << 3.25;
        QTest::newRow("negative") << "-0,5" << true << -0.5;
        QTest::newRow("plus sign") << "+2" << true << 2.0;
        QTest::newRow("exponent") << "1,5E3" << true << 1500.0;
        // The dot is refused outright, neither skipped as grouping nor taken as a decimal point,
        // so "1.234" gives neither 1234 nor 1.234.
        QTest::newRow("grouping dot is no number") << "1.234" << false << 0.0;
        QTest::newRow("grouped with decimals") << "1.234,5" << false << 0.0;
        QTest::newRow("decimal point") << "12.5" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << "   " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("number and letters") << "12kg" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("not a number") << "nan" << false << 0.0;
        // 1E400 lies above the largest double, about 1.8E308, and must give no value instead of
        // infinity.
        QTest::newRow("overflow") << "1E400" << false << 0.0;
    }
    void toNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const std::optional<double> n = German::toNumber(text);
        QCOMPARE(n.has_value(), isNumber);
        // Dereferencing an empty optional is undefined. A wrong has_value() has already left the
        // slot in the QCOMPARE above, so here isNumber also tells whether n holds a value.
        if (isNumber) QCOMPARE(*n, value);
    }

    void toInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<qint64>("value");
        QTest::newRow("whole") << " 42 " << true << qint64(42);
        QTest::newRow("negative") << "-3" << true << qint64(-3);
        // Larger than the 32-bit maximum 2147483647, so the row fails if the reader goes through
        // int.
        QTest::newRow("large") << "9000000000" << true << qint64(9000000000);
        QTest::newRow("grouping dot") << "1.000" << false << qint64(0);
        QTest::newRow("decimal") << "1,5" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
    }
    void toInteger()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(qint64, value);
        const std::optional<qint64> n = German::toInteger(text);
        QCOMPARE(n.has_value(), isNumber);
        if (isNumber) QCOMPARE(*n, value);
    }

    void number_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 7.0 << "7";
        QTest::newRow("decimal") << 12.5 << "12,5";
        QTest::newRow("no grouping") << 1234567.25 << "1234567,25";
        QTest::newRow("small") << 0.001 << "0,001";
        // The sum is 0.30000000000000004 as a double; rounded to fifteen significant digits it
        // becomes 0,3.
        QTest::newRow("fifteen digits") << 0.1 + 0.2 << "0,3";
        QTest::newRow("zero") << 0.0 << "0";
        // -0.0 equals 0.0 but carries a sign bit, which must not show as "-0".
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("negative") << -2.75 << "-2,75";
    }
    void number()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(German::number(value), text);
    }

    // Every number text the program writes reads back as the same value.
    void writtenNumbersReadBack()
    {
        // QCOMPARE compares doubles with a relative tolerance of about one part in 10^12, so this
        // proves agreement to that precision, not bit for bit. value() throws if the written text
        // is not read as a number.
        for (double v : {1234.0, 1234.5, -0.125, 1e-7, 123456789012.5, 1e20})
            QCOMPARE(German::toNumber(German::number(v)).value(), v);
        QCOMPARE(German::toNumber(German::fixed(1234.5, 2)).value(), 1234.5);
        // fixed pads to the requested places, so 1.5 keeps its trailing zero.
        QCOMPARE(German::fixed(1.5, 2), QStringLiteral("1,50"));
        QCOMPARE(German::fixed(1234567.0, 0), QStringLiteral("1234567"));
        QCOMPARE(German::number(2.0 / 3.0, 6), QStringLiteral("0,666667"));
    }

    void formatted_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two places") << 12.5 << "#########0.00"
                                    << "12,50";
        QTest::newRow("below one") << 0.25 << "#########0.00"
                                   << "0,25";
        // With # before the point the zero of the whole part disappears: 0.25 becomes ",25", and
        // in the next row the sign stands directly before the comma.
        QTest::newRow("no leading zero") << 0.25 << "#.00"
                                         << ",25";
        QTest::newRow("negative, no leading zero") << -0.25 << "#.00"
                                                   << "-,25";
        QTest::newRow("three places") << 3.0 << "0.000"
                                      << "3,000";
        // The comma in the pattern is accepted but produces no grouping dots.
        QTest::newRow("no grouping") << 1234567.891 << "#,##0.00"
                                     << "1234567,89";
        QTest::newRow("integer") << 42.0 << "0"
                                 << "42";
        // A # after the point prints a digit only if there is one. In the next row no place is
        // left, so the decimal comma goes too.
        QTest::newRow("optional places") << 1.5 << "0.##"
                                         << "1,5";
        QTest::newRow("optional none") << 2.0 << "0.##"
                                       << "2";
        QTest::newRow("quantity") << 2.125 << "#########0.#####"
                                  << "2,125";
        // 7.125 is exact in binary, so this is a real tie: it rounds away from zero to -7,13,
        // where rounding half to even would give -7,12.
        QTest::newRow("negative") << -7.125 << "0.00"
                                  << "-7,13";
        QTest::newRow("rounds to minus zero") << -0.001 << "0"
                                              << "0";
    }
    void formatted()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(German::formatted(value, pattern), expected);
    }

    void dates()
    {
        QCOMPARE(German::date(QDate(2024, 3, 1)), QStringLiteral("01.03.2024"));
        // Midnight is written without a time. Reading a bare date below gives midnight again, so
        // the two directions agree.
        QCOMPARE(German::dateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0))), QStringLiteral("01.03.2024"));
        QCOMPARE(German::dateTime(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7))),
                 QStringLiteral("01.03.2024 09:05:07"));
        QCOMPARE(German::toDate(QStringLiteral("01.03.2024")), QDate(2024, 3, 1));
        QCOMPARE(German::toDate(QStringLiteral(" 1.3.2024 ")), QDate(2024, 3, 1));
        QVERIFY(!German::toDate(QStringLiteral("2024-03-01")).isValid());
        // The text has the right form but names no calendar day, and it must not roll over into
        // March.
        QVERIFY(!German::toDate(QStringLiteral("31.02.2024")).isValid());
        QCOMPARE(German::toDateTime(QStringLiteral("01.03.2024 09:05:07")),
                 QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7)));
        QCOMPARE(German::toDateTime(QStringLiteral("01.03.2024")), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        QVERIFY(!German::toDateTime(QStringLiteral("morgen")).isValid());
    }

    // The machine's locale changes nothing.
    void independentOfTheDefaultLocale()
    {
        // A default-constructed QLocale is the current default, so it has to be taken before
        // setDefault replaces it.
        const QLocale vorher;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const std::optional<double> n = German::toNumber(QStringLiteral("1,5"));
        const QString t = German::number(1234.5);
        // Restored before the comparisons, because a failing QCOMPARE leaves the slot at once and
        // later tests would run under the US locale.
        QLocale::setDefault(vorher);
        QCOMPARE(n.value_or(0), 1.5);
        QCOMPARE(t, QStringLiteral("1234,5"));
    }
};

TERVANI_TEST_MAIN(GermanFormatTest)
#include "tst_germanformat.moc"
