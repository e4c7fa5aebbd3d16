// Windows-1252 text and Windows colour values.

#include "text/Windows1252.h"
#include "text/WindowsColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <QtTest>

#include "TestMain.h"

// Checks the conversion between Windows-1252 bytes and text, the choice of encoding for whole text
// files, and the translation of Windows colour numbers into QColor. Slots ending in _data supply
// the rows for the slot of the same name. The expected system colours come from the running
// application's palette, so the rows hold under whatever theme is active.
class WindowsTextTest : public QObject {
    Q_OBJECT
private slots:
    void windows1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Lager 1") << QStringLiteral("Lager 1");
        // The literal is split because a hex escape takes every hex digit that follows: "\xdfe"
        // would swallow the e.
        QTest::newRow("umlauts (Latin-1 range)") << QByteArray("Gr\xf6\xdf"
                                                               "e \xc4")
                                                 << QStringLiteral("Größe Ä");
        // In this range Latin-1 has control characters, while Windows-1252 has printable ones such
        // as 0x80 for the euro sign.
        QTest::newRow("euro and quotes (0x80-0x9F)") << QByteArray("\x80 \x84x\x93") << QStringLiteral("€ „x“");
        QTest::newRow("dash and trade mark") << QByteArray("\x96\x99") << QStringLiteral("–™");
    }
    void windows1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Windows1252::decode(bytes), text);
        QCOMPARE(Windows1252::encode(text), bytes);
    }

    void windows1252Gaps()
    {
        // The five unassigned bytes read as the replacement character;
        // characters outside the code page are written as "?".
        QCOMPARE(Windows1252::decode(QByteArray("\x81\x8d\x8f\x90\x9d")), QString(5, QChar(0xFFFD)));
        // U+0081 has the same number as an unassigned byte, yet it becomes "?" and not 0x81.
        QCOMPARE(Windows1252::encode(QStringLiteral("Ω€\u0081")), QByteArray("?\x80?"));
    }

    void textFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The bytes C3 B6 are ö in UTF-8 but would be two characters in Windows-1252; valid UTF-8
        // wins.
        QTest::newRow("valid UTF-8") << QByteArray("Gr\xc3\xb6\xc3\x9f"
                                                   "e \xe2\x82\xac")
                                     << QStringLiteral("Größe €");
        // F6 can't occur in UTF-8, so the whole text is read as Windows-1252.
        QTest::newRow("Windows-1252") << QByteArray("Gr\xf6\xdf"
                                                    "e \x80")
                                      << QStringLiteral("Größe €");
        QTest::newRow("plain ascii") << QByteArray("A;B\r\n") << QStringLiteral("A;B\r\n");
        // QCOMPARE treats a null and an empty QString as equal, so either result passes.
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void textFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Windows1252::decodeTextFile(bytes), text);
    }

    // Blue-green-red, or a system colour (top bit set, COLOR_* index in the
    // low byte) in the palette role that stands for it.
    void colors_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QColor>("color");
        const QPalette pal = QGuiApplication::palette();
        const auto rolle = [&](QPalette::ColorRole r, QPalette::ColorGroup g = QPalette::Active) {
            return pal.color(g, r);
        };
        // Red is in the low byte: E1FFFF splits into blue E1, green FF and red FF.
        QTest::newRow("blue-green-red") << qint64(0xE1FFFF) << QColor(0xFF, 0xFF, 0xE1);
        QTest::newRow("black") << qint64(0) << QColor(Qt::black);
        QTest::newRow("pure blue") << qint64(0xFF0000) << QColor(Qt::blue);
        QTest::newRow("high byte below the top bit ignored") << qint64(0x20000000 | 0x0000FF) << QColor(Qt::red);
        // As 32 bits -16777192 is FF000018: the top bit is set and the low byte is 24. The next
        // two rows reach the same index through the unsigned value and through 80000018.
        QTest::newRow("info background") << qint64(-16777192) << rolle(QPalette::ToolTipBase);
        QTest::newRow("info background, unsigned") << qint64(0xFF000018) << rolle(QPalette::ToolTipBase);
        QTest::newRow("info background, older form") << qint64(-2147483624) << rolle(QPalette::ToolTipBase);
        QTest::newRow("window") << qint64(-16777211) << rolle(QPalette::Base);
        QTest::newRow("button face") << qint64(-16777201) << rolle(QPalette::Button);
        QTest::newRow("grey text") << qint64(-16777199) << rolle(QPalette::Text, QPalette::Disabled);
        QTest::newRow("inactive caption") << qint64(-16777213) << rolle(QPalette::Highlight, QPalette::Inactive);
        QTest::newRow("menu bar, the last index") << qint64(-16777186) << rolle(QPalette::Window);
        // An index without a colour gives an invalid QColor, which differs from black.
        QTest::newRow("unassigned index 25") << qint64(-16777191) << QColor();
        QTest::newRow("index past the table") << qint64(-16777185) << QColor();
    }
    void colors()
    {
        QFETCH(qint64, value);
        QFETCH(QColor, color);
        QCOMPARE(windowsColor(value), color);
    }
};

TERVANI_TEST_MAIN(WindowsTextTest)
#include "tst_windowstext.moc"
