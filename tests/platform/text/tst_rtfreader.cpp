// The help file's RTF reader: text, paragraphs and character formats of a
// small document, the skipped destinations, faulty input, and the shipped
// help file.

#include "text/RtfReader.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "TestMain.h"

namespace {

// The character format of the first occurrence of `teil` in the document.
QTextCharFormat FormatVon(const QTextDocument& doc, const QString& teil)
{
    // An index into the plain text is also a position in the document, since each paragraph break
    // counts as one character in both. Only the first hit counts, so callers add context, as in ",
    // kursiv", to reach a certain place.
    const int pos = doc.toPlainText().indexOf(teil);
    if (pos < 0)
        return {};
    // QTextCursor wants a non-const document. The cursor only moves and reads here, so the
    // document stays unchanged.
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(pos + 1); // the format of the character before the cursor
    return c.charFormat();
}

QStringList Absaetze(const QTextDocument& doc)
{
    QStringList s;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        s << b.text();
    return s;
}

const QByteArray kBeispiel =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0"
    "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
    "{\\stylesheet{\\s0 Normal;}}"
    "{\\info{\\title Geheimer Titel}{\\author Niemand}}"
    "{\\*\\generator Irgendwas 1.0;}"
    "\\pard\\qc\\fs32\\b \\'dcberschrift\\b0\\par\r\n"
    "\\pard\\fs24 Normal, {\\b fett}, {\\i kursiv}, {\\ul unterstrichen\\ulnone  aus}.\\par\r\n"
    "\\cf1 Rot\\cf0  und {\\cf2 blau} M\\'fcller und M\\u252?ller {\\uc2 Gr\\u246\\'f6\\'f6\\'dfe}\\par\r\n"
    "{\\*\\unbekannt versteckt}Klammern \\{ \\} \\\\ und\\tab Tab"
    "{\\pict\\wmetafile8 0102030405}"
    "\\par}";

} // namespace

// The tests read RTF into a fresh QTextDocument and inspect the result through Absaetze for
// paragraphs and FormatVon for formats. Text, formats and colours share the sample kBeispiel; the
// others use short faulty inputs or files.
class TestRtfReader : public QObject {
    Q_OBJECT

private slots:
    void textUndAbsaetze();
    void zeichenformate();
    void farben();
    void fehler_data();
    void fehler();
    void fehlendeDatei();
    void ausgelieferteHilfe();
};

void TestRtfReader::textUndAbsaetze()
{
    QTextDocument doc;
    RtfReader leser;
    QVERIFY2(leser.lesen(kBeispiel, doc), qPrintable(leser.fehler()));
    const QStringList absaetze = Absaetze(doc);
    QCOMPARE(absaetze.value(0), QStringLiteral("Überschrift"));
    QCOMPARE(absaetze.value(1), QStringLiteral("Normal, fett, kursiv, unterstrichen aus."));
    QCOMPARE(absaetze.value(2), QStringLiteral("Rot und blau Müller und Müller Größe"));
    QCOMPARE(absaetze.value(3), QStringLiteral("Klammern { } \\ und\tTab"));
    const QString alles = doc.toPlainText();
    // "Normal;" is searched with its semicolon because "Normal," is genuine text; only the style
    // sheet has the other form.
    for (const char* versteckt : {"Arial", "Geheimer", "Irgendwas", "versteckt", "Normal;", "0102"})
        QVERIFY2(!alles.contains(QLatin1String(versteckt)), versteckt);
    QCOMPARE(doc.begin().blockFormat().alignment(), Qt::AlignHCenter);
    // \\pard resets the paragraph, so the centring of the heading must not carry over.
    QCOMPARE(doc.begin().next().blockFormat().alignment(), Qt::AlignLeft);
}

void TestRtfReader::zeichenformate()
{
    QTextDocument doc;
    QVERIFY(RtfReader().lesen(kBeispiel, doc));
    QTextCharFormat titel = FormatVon(doc, QStringLiteral("Überschrift"));
    QCOMPARE(titel.fontWeight(), int(QFont::Bold));
    QCOMPARE(titel.fontPointSize(), 16.0);

    QCOMPARE(FormatVon(doc, QStringLiteral("Normal")).fontWeight(), int(QFont::Normal));
    QCOMPARE(FormatVon(doc, QStringLiteral("Normal")).fontPointSize(), 12.0);
    QCOMPARE(FormatVon(doc, QStringLiteral("fett")).fontWeight(), int(QFont::Bold));
    QVERIFY(FormatVon(doc, QStringLiteral("kursiv")).fontItalic());
    QVERIFY(!FormatVon(doc, QStringLiteral("kursiv")).fontUnderline());
    QVERIFY(FormatVon(doc, QStringLiteral("unterstrichen")).fontUnderline());
    QVERIFY(!FormatVon(doc, QStringLiteral("aus.")).fontUnderline());
    // The group's end restores the state before it.
    QCOMPARE(FormatVon(doc, QStringLiteral(", kursiv")).fontWeight(), int(QFont::Normal));
    // The format read is that of the comma, the first character after the italic group.
    QVERIFY(!FormatVon(doc, QStringLiteral(", unterstrichen")).fontItalic());
}

void TestRtfReader::farben()
{
    QTextDocument doc;
    QVERIFY(RtfReader().lesen(kBeispiel, doc));
    QCOMPARE(FormatVon(doc, QStringLiteral("Rot")).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(FormatVon(doc, QStringLiteral("blau")).foreground().color(), QColor(0, 0, 128));
    // Colour 0 means the default colour, so no brush is set at all, which differs from an explicit
    // black.
    QCOMPARE(FormatVon(doc, QStringLiteral(" und blau")).foreground().style(), Qt::NoBrush);
    QCOMPARE(FormatVon(doc, QStringLiteral("Müller")).foreground().style(), Qt::NoBrush);
}

void TestRtfReader::fehler_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("kein RTF") << QByteArray("Hallo Welt");
    QTest::newRow("leer") << QByteArray();
    // Two braces open and one closes. Text read up to that point does not turn the result into a
    // success.
    QTest::newRow("nicht geschlossen") << QByteArray("{\\rtf1 Text {\\b fett}");
}

void TestRtfReader::fehler()
{
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    RtfReader leser;
    QVERIFY(!leser.lesen(rtf, doc));
    QVERIFY(!leser.fehler().isEmpty());
}

void TestRtfReader::fehlendeDatei()
{
    QTemporaryDir dir;
    QTextDocument doc;
    RtfReader leser;
    QVERIFY(!leser.dateiLesen(dir.filePath(QStringLiteral("Hilfe.rtf")), doc));
    QVERIFY(leser.fehler().contains(QStringLiteral("Hilfe.rtf")));
}

void TestRtfReader::ausgelieferteHilfe()
{
    QTextDocument doc;
    RtfReader leser;
    // TERVANI_REPORTS_DIR must expand to a string literal, since it is joined with the file name
    // at compile time.
    QVERIFY2(leser.dateiLesen(QStringLiteral(TERVANI_REPORTS_DIR "/Hilfe.rtf"), doc), qPrintable(leser.fehler()));
    const QString text = doc.toPlainText();
    QVERIFY(text.size() > 3000);
    for (const char* begriff : {"Quopiini.txt", "LOKAL/U", "LOKAL/C", "MYSQL", "Firebird",
                                "Stammdaten", "Wareneingang", "Warenausgang", "Warenumbuchung",
                                "Buchen"}) {
        QVERIFY2(text.contains(QString::fromUtf8(begriff)), begriff);
    }
    QVERIFY(text.contains(QStringLiteral("ä")));
    // A backslash in the text would be a leaked control word, and U+FFFD a byte without a
    // character. The help text itself can therefore contain neither.
    QVERIFY(!text.contains(QLatin1Char('\\')));
    QVERIFY(!text.contains(QChar(0xFFFD)));
    QCOMPARE(FormatVon(doc, text.section(QLatin1Char('\n'), 0, 0)).fontWeight(), int(QFont::Bold));
}

TERVANI_TEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
