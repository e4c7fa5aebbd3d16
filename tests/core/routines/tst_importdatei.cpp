// Import files: the line splitter shared by the scanner and order imports,
// finding the file without regard to case, and reading it line by line in
// UTF-8 or Windows-1252.
#include "TestMain.h"

#include "routines/Importdatei.h"

#include <QTemporaryDir>

namespace {

// Writes a fixture file, replacing what it held; QFile flushes and closes as it leaves scope, so
// the bytes are on disk before the caller reads them. A failing QVERIFY returns only from this
// helper: the test is marked failed, but the calling test runs on.
void schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// Reads a file to its end through one reader. An empty line is a filled optional holding "", so it
// does not end the loop; only an empty optional does. QVERIFY cannot be used in a function that
// returns a value, so a failed open gives a marker text that shows up in the caller's comparison.
QStringList alleZeilen(const QString& pfad) {
    TImportdateiLeser leser;
    if (!leser.oeffnen(pfad)) return {QStringLiteral("<nicht geöffnet>")};
    QStringList zeilen;
    while (auto z = leser.naechsteZeile()) zeilen << *z;
    return zeilen;
}

} // namespace

class TestImportdatei : public QObject {
    Q_OBJECT
private slots:
    void felderTrennen_data() {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QStringList>("felder");
        QTest::newRow("plain") << "1,A,100,12,x,B" << QStringList{"1", "A", "100", "12", "x", "B"};
        QTest::newRow("empty fields dropped")
            << "1,,A,100,,12,x,B," << QStringList{"1", "A", "100", "12", "x", "B"};
        QTest::newRow("leading commas") << ",,1,A" << QStringList{"1", "A"};
        // Nothing is trimmed: the last field is two blanks, which is not empty and so stays.
        QTest::newRow("blanks kept") << " 1 , A ,  " << QStringList{" 1 ", " A ", "  "};
        QTest::newRow("double quotes keep commas and stay")
            << "1,\"Regal, oben\",100" << QStringList{"1", "\"Regal, oben\"", "100"};
        QTest::newRow("single quotes") << "1,'a,b',2" << QStringList{"1", "'a,b'", "2"};
        QTest::newRow("other quote inside quotes")
            << "\"it's, here\",x" << QStringList{"\"it's, here\"", "x"};
        // A quote protects commas even when it opens in the middle of a field.
        QTest::newRow("quotes inside a field") << "ab\"c,d\"e,f" << QStringList{"ab\"c,d\"e", "f"};
        // The quotes belong to the field's text, so this field is two characters long and is not
        // dropped as empty.
        QTest::newRow("empty quotes are a field") << "1,\"\",2" << QStringList{"1", "\"\"", "2"};
        QTest::newRow("unbalanced quote runs to the end")
            << "1,\"A,100,12,x,B" << QStringList{"1", "\"A,100,12,x,B"};
        QTest::newRow("empty line") << "" << QStringList{};
        QTest::newRow("only commas") << ",,," << QStringList{};
    }
    void felderTrennen() {
        QFETCH(QString, zeile);
        QFETCH(QStringList, felder);
        QCOMPARE(UFelderTrennen(zeile), felder);
    }

    // The exact spelling wins over one that differs only in case. Both files have to exist side by
    // side for that, which needs a file system that tells case apart.
    void findetDieDateiExaktDannOhneGrossKlein() {
        QTemporaryDir dir;
        QVERIFY(UImportdateiFinden(dir.path(), "Warbew.txt").isEmpty());
        schreiben(dir.filePath("WARBEW.TXT"), "x");
        QCOMPARE(UImportdateiFinden(dir.path(), "Warbew.txt"), dir.filePath("WARBEW.TXT"));
        schreiben(dir.filePath("Warbew.txt"), "y");
        QCOMPARE(UImportdateiFinden(dir.path(), "Warbew.txt"), dir.filePath("Warbew.txt"));
        QDir(dir.path()).mkdir("bestell.txt");
        QVERIFY(UImportdateiFinden(dir.path(), "Bestell.txt").isEmpty()); // a folder is no file
    }

    // In the late-line row the first line, C3 BC, would be ü in UTF-8. The lone FC more than 70000
    // bytes further on turns it into two Windows-1252 characters.
    void liestZeilenInIhrerKodierung_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QStringList>("zeilen");
        // The blank line is kept, while the final CRLF adds no empty line after "x".
        QTest::newRow("utf-8 with CRLF") << QByteArray("M\xC3\xBCller,1\r\n\r\nx\r\n")
                                         << QStringList{"Müller,1", "", "x"};
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBFS\n") << QStringList{"S"};
        // The blank after \x80 also ends the hex escape; without it the 5 would be read as part of
        // the escape.
        QTest::newRow("windows-1252 umlaut and euro")
            << QByteArray("M\xFCller\n\x80 5") << QStringList{"Müller", "€ 5"};
        // One invalid byte late in the file decides for the whole file.
        QTest::newRow("1252 decided by a late line")
            << QByteArray("\xC3\xBC\n" + QByteArray(70000, 'a') + "\n\xFC")
            << QStringList{"Ã¼", QString(70000, 'a'), "ü"};
        QTest::newRow("no line end at the end") << QByteArray("a\nb") << QStringList{"a", "b"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    void liestZeilenInIhrerKodierung() {
        QFETCH(QByteArray, inhalt);
        QFETCH(QStringList, zeilen);
        QTemporaryDir dir;
        schreiben(dir.filePath("f.txt"), inhalt);
        QCOMPARE(alleZeilen(dir.filePath("f.txt")), zeilen);
    }

    // One reader goes through both cases, so a failed open must leave it usable for the next one.
    void zaehltZeilenUndMeldetFehlendeDatei() {
        QTemporaryDir dir;
        TImportdateiLeser leser;
        QVERIFY(!leser.oeffnen(dir.filePath("fehlt.txt")));
        QVERIFY(!leser.naechsteZeile());
        schreiben(dir.filePath("f.txt"), "a\n\nc\n");
        QVERIFY(leser.oeffnen(dir.filePath("f.txt")));
        leser.naechsteZeile();
        leser.naechsteZeile();
        QCOMPARE(*leser.naechsteZeile(), QStringLiteral("c"));
        QCOMPARE(leser.zeilennummer(), 3);
        QVERIFY(!leser.naechsteZeile());
    }
};

TERVANI_TEST_MAIN(TestImportdatei)
#include "tst_importdatei.moc"
