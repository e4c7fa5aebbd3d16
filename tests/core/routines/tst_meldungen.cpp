// The message catalogue: look-up rules at the edges, completeness against
// the generated sums, and exact texts where copying is easy to get wrong.

#include "routines/Meldungen.h"

#include <QSet>
#include <QtTest>

#include "TestMain.h"

namespace {

// Marker put into the text before a look-up. The leading control character keeps it apart from the
// catalogue texts, so finding it afterwards means the look-up left the text alone. The escape ends
// after 01 because "v" is no hex digit.
const QString kUnveraendert = QStringLiteral("\x01vorher");
// Stands in for a Spanish text on some numbers, the longer hint below on others. Both are compared
// in full, so the tests also tell which of the two a number has.
const QString kKurzerHinweis = QStringLiteral("Diese Meldung wurde noch nicht übersetzt");
// The doubled word belongs to the expected text. Changing it here alone makes the rows with the
// long hint fail.
const QString kLangerHinweis = QStringLiteral("Diese Meldung wurde noch nicht nicht übersetzt");

// 32-bit FNV-1a. The running value is passed in and returned, so many texts can be chained into
// one sum, and their order affects the result. The unsigned type makes the multiplication wrap
// modulo 2^32.
quint32 Fnv1a(const QByteArray& daten, quint32 h) {
    for (const char c : daten) {
        // The cast keeps bytes from 0x80 up, such as those of UTF-8 umlauts, from being
        // sign-extended where char is signed. Otherwise the sum would depend on the platform.
        h ^= uchar(c);
        h *= 0x01000193u;
    }
    return h;
}

// Numbers with a Spanish text of their own.
QSet<int> SpanischeNummern() {
    QSet<int> s;
    // Both ends of a range are included. The lengths 20 + 3 + 3 + 10 + 2 + 2 + 3 + 2 + 1 give the
    // 46 numbers that spanischeTexteUndHinweise expects.
    const QList<QPair<int, int>> bereiche = {
        {1, 20},
        {50, 52},
        {70, 72},
        {100, 109},
        {150, 151},
        {200, 201},
        {250, 252},
        {300, 301},
        {614, 614},
    };
    for (const auto& [von, bis] : bereiche)
        for (int n = von; n <= bis; ++n)
            s.insert(n);
    return s;
}

// Finds the existing numbers by trying every one from -10 to 2000 in German and keeping those
// whose text was replaced. A number outside this span would go unnoticed. The result is in
// ascending order, which the chained checksums rely on.
QList<int> KatalogNummern() {
    QList<int> nummern;
    for (int n = -10; n <= 2000; ++n) {
        // Set again for each number, since a hit on the previous one would otherwise look like a
        // hit here.
        QString text = kUnveraendert;
        UMeldungstextHolen(SpracheDeutsch, n, text);
        if (text != kUnveraendert)
            nummern.append(n);
    }
    return nummern;
}

// Returns the marker on a miss, where UMeldungstext returns an empty string. A missing entry thus
// stays distinguishable from an empty one.
QString Text(int sprache, int nummer) {
    QString text = kUnveraendert;
    UMeldungstextHolen(sprache, nummer, text);
    return text;
}

} // namespace

// The tests cover the catalogue in layers. nummernJeBlock fixes which numbers exist, the two
// checksum tests cover the content of the German texts and of the foreign ones, and the
// data-driven tests pin single texts, so that a failure there shows the exact difference.
class TestMeldungen : public QObject {
    Q_OBJECT

private slots:
    void kanten_data();
    void kanten();
    void leererTextBleibtLeer();
    void textAlsWert_data();
    void textAlsWert();
    void nummernJeBlock();
    void deutscheTexteVollstaendig();
    void spanischeTexteUndHinweise();
    void exakteTexte_data();
    void exakteTexte();
};

void TestMeldungen::kanten_data() {
    QTest::addColumn<int>("sprache");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("erwartet");

    const QString u = kUnveraendert;
    for (int sprache : {0, 1, 2}) {
        // Numbers without an entry, several of them right beside a block: 28 follows 1-27, 149
        // comes before 150, 254 follows 253 and 1607 follows 1606. With three languages this makes
        // 21 rows, each expecting the marker back.
        for (int nummer : {0, -1, 28, 149, 254, 1607, 99999}) {
            QTest::addRow("fehlt %d/%d", sprache, nummer) << sprache << nummer << u;
        }
    }
    QTest::newRow("deutsch 1401") << 0 << 1401 << "Verbindung zur Datenbank ausgelastet (ZQueryVar1 nicht frei)";
    QTest::newRow("deutsch 1") << 0 << 1 << "Möchten Sie das Programm beenden";
    QTest::newRow("deutsch 1606") << 0 << 1606 << "Dieser Filter kann nicht gespeichert werden";
    // The blanks at both ends are part of the text and must come back untrimmed.
    QTest::newRow("deutsch 103 Randblanks") << 0 << 103 << " Artikel/Lagerorte bearbeitet - ";

    // 614 is the one number in the block 600-643 with a Spanish text of its own.
    QTest::newRow("spanisch 614") << 1 << 614 << "Desea registrar los Movimientos";
    QTest::newRow("spanisch 20") << 1 << 20 << "La exportación de datos al fichero de \"Export.dbf\" ha sido realizada correctamente";
    QTest::newRow("spanisch 301 fremder Text")
        << 1 << 301 << "Rogamos modifiquen el nº de almacén o la descripción del lugar de almacenamiento  - ya existe un lugar de almacenamiento con ésta descripción";
    // Numbers that exist in German but have no Spanish text yield a hint instead of staying
    // unchanged. These take the short one.
    for (int nummer : {21, 27, 35, 42, 253, 1500, 1503, 1600, 1603, 1606})
        QTest::addRow("spanisch kurzer Hinweis %d", nummer) << 1 << nummer << kKurzerHinweis;
    // These take the long hint. Which hint applies does not follow from the size of the number:
    // 202 and 302 have the long one, while 253 between them has the short one.
    for (int nummer : {73, 79, 152, 175, 202, 302, 615, 1307, 1352, 1401})
        QTest::addRow("spanisch langer Hinweis %d", nummer) << 1 << nummer << kLangerHinweis;

    QTest::newRow("englisch 1") << 2 << 1 << "Would you like to quit the program";
    QTest::newRow("englisch 2") << 2 << 2 << "Would you post the goods receipt";
    // English has no hint for an untranslated number. The text stays as it was, even for 614,
    // which has both a German and a Spanish text.
    for (int nummer : {3, 21, 614, 1606})
        QTest::addRow("englisch ohne Text %d", nummer) << 2 << nummer << u;

    // Language values on both sides of the known 0 to 2. Number 1 has a text in all three
    // languages, so a miss here can only come from the language.
    for (int sprache : {3, 4, -1, 100})
        QTest::addRow("sprache %d", sprache) << sprache << 1 << u;
}

void TestMeldungen::kanten() {
    QFETCH(int, sprache);
    QFETCH(int, nummer);
    QFETCH(QString, erwartet);
    QCOMPARE(Text(sprache, nummer), erwartet);
}

void TestMeldungen::leererTextBleibtLeer() {
    QString text;
    // Number 3 has a German text but no English one. An empty string must stay empty, with no
    // fallback to German and no hint.
    UMeldungstextHolen(SpracheEnglisch, 3, text);
    QVERIFY(text.isEmpty());
    // A hit replaces the whole previous content, it never appends.
    text = QStringLiteral("alter Inhalt ");
    UMeldungstextHolen(SpracheDeutsch, 790, text);
    QCOMPARE(text, QStringLiteral("Falsches Paßwort"));
}

// The returning form: the catalogue text, or empty where the look-up finds none.
void TestMeldungen::textAlsWert_data() {
    QTest::addColumn<int>("sprache");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("erwartet");

    // The casts make the streamed values match the int columns, because QTest checks the type of
    // each value against its column.
    QTest::newRow("deutsch 790") << int(SpracheDeutsch) << 790 << "Falsches Paßwort";
    QTest::newRow("spanisch 614") << int(SpracheSpanisch) << 614 << "Desea registrar los Movimientos";
    // The same kind of miss for which Text() returns the marker; the returning form has no
    // previous content to keep and gives an empty string.
    QTest::newRow("unbekannte Nummer") << int(SpracheDeutsch) << 28 << QString();
    QTest::newRow("englisch ohne Text") << int(SpracheEnglisch) << 3 << QString();
    QTest::newRow("unbekannte Sprache") << 3 << 1 << QString();
}

void TestMeldungen::textAlsWert() {
    QFETCH(int, sprache);
    QFETCH(int, nummer);
    QFETCH(QString, erwartet);
    QCOMPARE(UMeldungstext(sprache, nummer), erwartet);
}

// The catalogue's blocks by module: first and last number and how many
// numbers each holds.
void TestMeldungen::nummernJeBlock() {
    struct Block {
        int von;
        int bis;
        int anzahl;
    };
    // In each row the count equals bis - von + 1, so the blocks have no gaps inside. For example,
    // 600-643 holds 44 numbers. An entry added to the catalogue needs its block adjusted here and
    // the total of 300 below.
    const QList<Block> bloecke = {
        {1, 27, 27},
        {35, 42, 8},
        {50, 52, 3},
        {70, 79, 10},
        {100, 109, 10},
        {150, 175, 26},
        {200, 222, 23},
        {250, 253, 4},
        {300, 318, 19},
        {350, 363, 14},
        {400, 405, 6},
        {450, 456, 7},
        {500, 500, 1},
        {550, 551, 2},
        {575, 575, 1},
        {600, 643, 44},
        {650, 655, 6},
        {700, 702, 3},
        {750, 753, 4},
        {790, 790, 1},
        {800, 809, 10},
        {850, 850, 1},
        {900, 902, 3},
        {1000, 1002, 3},
        {1100, 1132, 33},
        {1200, 1206, 7},
        {1300, 1307, 8},
        {1350, 1352, 3},
        {1400, 1401, 2},
        {1500, 1503, 4},
        {1600, 1606, 7},
    };
    const QList<int> nummern = KatalogNummern();
    int summe = 0;
    for (const Block& b : bloecke) {
        const auto imBlock = std::count_if(nummern.cbegin(), nummern.cend(),
                                           [&b](int n) { return n >= b.von && n <= b.bis; });
        // Names the block on failure, which the totals at the end could not do.
        QVERIFY2(imBlock == b.anzahl, qPrintable(QStringLiteral("Block %1-%2").arg(b.von).arg(b.bis)));
        summe += b.anzahl;
    }
    // The first total checks this table itself. The second checks the catalogue: if it holds more
    // than the blocks add up to, some number lies outside them.
    QCOMPARE(summe, 300);
    QCOMPARE(nummern.size(), 300);
}

void TestMeldungen::deutscheTexteVollstaendig() {
    // The usual 32-bit FNV-1a start value. The sum is only comparable with the generated one if
    // both start from the same value.
    quint32 summe = 0x811C9DC5u;
    const QList<int> nummern = KatalogNummern();
    for (int n : nummern) {
        const QString text = Text(SpracheDeutsch, n);
        // Trimmed for this check only, so that a text made of nothing but blanks counts as
        // missing. The sum below takes the text with its blanks.
        QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QString::number(n)));
        // Line breaks within the texts are \r. A \n would also blur the sum, where it marks the
        // end of an entry.
        QVERIFY2(!text.contains(QLatin1Char('\n')), qPrintable(QString::number(n)));
        // Number 790, for instance, goes in as "790|Falsches Paßwort" plus \n, in UTF-8. Including
        // the number means that two swapped texts change the sum. The text is inserted last, so a
        // percent sign in it is not taken for a placeholder.
        summe = Fnv1a(QStringLiteral("%1|%2\n").arg(n).arg(text).toUtf8(), summe);
    }
    QCOMPARE(nummern.size(), meldungen_detail::kMeldungenAnzahl);
    // Any changed character shows up here, but without telling which number it belongs to.
    QCOMPARE(summe, meldungen_detail::kDeutschPruefsumme);
}

void TestMeldungen::spanischeTexteUndHinweise() {
    const QSet<int> spanisch = SpanischeNummern();
    QCOMPARE(spanisch.size(), 46);
    QCOMPARE(meldungen_detail::kSpanischAnzahl, 46);
    QCOMPARE(meldungen_detail::kEnglischAnzahl, 2);

    quint32 summe = 0x811C9DC5u;
    int hinweise = 0;
    for (int n : KatalogNummern()) {
        const QString text = Text(SpracheSpanisch, n);
        const bool hinweis = text == kKurzerHinweis || text == kLangerHinweis;
        // Exactly one of the two must be true. This fails for a hint on a number listed as Spanish
        // and for an own text on a number that is not listed. It also fails when an unlisted
        // number leaves the marker in place.
        QVERIFY2(hinweis != spanisch.contains(n), qPrintable(QString::number(n)));
        // Hints are counted and kept out of the sum, which covers real translations only.
        if (hinweis)
            ++hinweise;
        else
            summe = Fnv1a(QStringLiteral("1|%1|%2\n").arg(n).arg(text).toUtf8(), summe);
    }
    // The two English texts follow after all Spanish ones in the same chain, told apart by the
    // leading 2 instead of 1. Another order would give a different sum.
    for (int n : {1, 2})
        summe = Fnv1a(QStringLiteral("2|%1|%2\n").arg(n).arg(Text(SpracheEnglisch, n)).toUtf8(), summe);
    // What remains of the 300 numbers after the 46 with Spanish text.
    QCOMPARE(hinweise, 254);
    QCOMPARE(summe, meldungen_detail::kFremdsprachenPruefsumme);
}

// The expected texts are compared character for character, including spelling, blanks and
// punctuation, so a tidied-up text counts as an error. QTest converts the plain literals from
// UTF-8 for the QString column.
void TestMeldungen::exakteTexte_data() {
    QTest::addColumn<int>("sprache");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("erwartet");

    // The paragraph break is two carriage returns without a line feed, and the quotation marks
    // around the button names belong to the text.
    QTest::newRow("16 Anführungszeichen, \\r\\r") << 0 << 16
                                                  << "Sie haben zu diesem Artikel noch kein Bild gespeichert, das gezeigt werden könnte..\r\rTIP: Ordnen Sie diesem Artikel über den \"Bild neu\"-Knopf erst ein Bild zu und speichern Sie anschließend den Pfad mit dem \"Bildpfad in Datenbank\"-Knopf, danach können Sie das Bild jederzeit über diesen Knopf anzeigen.";
    QTest::newRow("17") << 0 << 17
                        << "Das gewünschte Bild konnte nicht geladen werden\r\rTIP: überprüfen Sie, ob das Bild gelöscht wurde oder der Bildpfad sich geändert hat.";
    // Two blanks stand before the hyphen. Collapsing repeated blanks would break this text.
    QTest::newRow("18 spanisch Doppelblank") << 1 << 18
                                             << "Fallos al guardar las informaciones de imágenes  - seguramente la imagen ya estará asignada al artículo";
    QTest::newRow("104 Randblank") << 0 << 104 << " Artikel/Lagerorte Korrektur gebucht";
    QTest::newRow("103 spanisch") << 1 << 103 << " Artículos/Lugar de almacenamiento han sido tramitados  - en ";
    QTest::newRow("105 spanisch Anführung am Ende") << 1 << 105
                                                    << "Se han introducido nuevos datos de inventarios - introducir a continuación el recuento en la columna de existencia \"Stock real\"";
    QTest::newRow("106") << 0 << 106 << "Tabelle \"Inventur.txt\" nicht gefunden...";
    QTest::newRow("109") << 0 << 109 << " Es befinden sich keine Artikel in der Inventurliste..";
    // Ends in a blank after the colon, which trimming would remove.
    QTest::newRow("150 Endblank") << 0 << 150 << "Dieser Artikel befindet sich schon in der Bestelldatei - Artikelnr.: ";
    QTest::newRow("159") << 0 << 159 << "Artikelnr.: ";
    QTest::newRow("161 zwei Blanks vorn") << 0 << 161
                                          << "  Fehler beim buchen der Bestelldaten - bitte tragen Sie die Bestelldaten per Hand nach";
    QTest::newRow("175") << 0 << 175
                         << "hat keinen zugeordneten Lieferanten, es wurde als Lieferantenname1 die Bezeichnung \"Kein Lieferant\" zugeordnet\r\rTIP: ordnen Sie dem Artikel in den Stammdaten einen Lieferanten zu (mittels \"Lieferantenpool\")";
    // Umlauts, a vertical bar and brackets in one text, with double blanks around the list of
    // characters.
    QTest::newRow("302 Umlaute, Doppelblanks") << 0 << 302
                                               << "Folgende Umlaute/Sonderzeichen:  Ä Ö Ü ä ö ü ß | [ ]  sind in der Lagerortbezeichnung nicht erlaubt - bitte entfernen Sie die Umlaute, um den Lagerort zu speichern oder brechen Sie die Eingabe des neuen Lagerortes ab, indem Sie auf den X-Symbolknopf klicken\r\rHINWEIS: Ersetzen Sie die Umlaute, wenn unbedingt nötig, durch die Kombinationen \"ae\", \"oe\", \"ue\" oder \"ss\"";
    QTest::newRow("315 Anführung am Ende") << 0 << 315
                                           << "Der gewünschte Warenbew.-Report kann nicht gedruckt werden, wenn die entsprechende Tabelle nicht aktiv ist\r\rTIP - klicken Sie auf den Karteikartenreiter \"Warenbewegungen\" und aktivieren dann die gewüschte Warenbewegungsart(Eingang, Ausgang, Umbuch(Eingang) oder Umbuch(Ausgang)\"";
    // One of its line breaks is a single \r followed by a blank, the others a plain \r\r. Both
    // forms must be kept as they are.
    QTest::newRow("550 \\r mit Blank") << 0 << 550
                                       << "Sie haben keine Artikelnummer vergeben und vom System konnte keine Artikelnummer vergeben werden, da keine Startnummer im Einstellungen-Formular gespeichert ist.\r Bitte vergeben Sie jetzt selbst eine Artikelnummer oder brechen Sie die Eingabe über den X-Symbolknopf ab.\r\rTIP: vergeben Sie im Einstellungen-Formular (Menü <Optionen> <Einstellungen> Seite \"Allgemeine Vorgaben\" - Feld \"Letzte Artikelnummer\") eine Startnummer für die automatische Artikelnummernvergabe, wenn Sie selbst keine vergeben möchten (..und vergessen Sie dort nicht zu speichern).";
    // 612 ends with a blank and 613 starts with one, so a value placed between them is set off on
    // both sides. Losing either blank would run the words together.
    QTest::newRow("612") << 0 << 612 << "Es wurden ";
    QTest::newRow("613") << 0 << 613 << " Warenbewegungen gebucht\rAlle gebuchten Warenbewegungen wurden grün hinterlegt";
    QTest::newRow("635") << 0 << 635
                         << "Bitte wählen Sie einen Lagerort\r\rHINWEIS: sollte z.B. bei einem Warenausgang kein Lagerort wählbar sein, hat der Artikel evtl. noch keinen Lagerbestand.\rBuchen Sie also zunächst einen Wareneingang für diesen Artikel, damit der Artikel einen Lagerbestand bekommt\rOder der einzige Lagerort dieses Artikels ist gesperrt - der entsprechende Lagerort müsste also zunächst entsperrt werden.";
    QTest::newRow("639") << 0 << 639 << "Die auszubuchende Menge darf nicht größer sein als die vorhandene Serien-/Chargenmenge von ";
    QTest::newRow("642") << 0 << 642
                         << " Sie haben keine Serien-/Chargennummer eingegeben/gewählt - möchten Sie jetzt noch eine Serien-/Chargennummer eingeben/wählen";
    QTest::newRow("790") << 0 << 790 << "Falsches Paßwort";
    // Here the \r stands within the sentence, after a blank, and not at the end of a paragraph.
    QTest::newRow("1109 \\r mitten im Satz") << 0 << 1109
                                             << "Es ist keine Auftragssnummer in den Kunden-Einstellungen gespeichert\r\rTIP: bitte speichern Sie zunächst eine gültige Auftragsnummer im Kunden-Formular unter \rdem Menü <Optionen> <Einstellungen> <Auftrag> -> Letzte Auftragsnummer";
    // The two adjacent literals join into one, so the expected text ends in two question marks.
    QTest::newRow("1121 Fragezeichen") << 0 << 1121 << "ACHTUNG - der Auftrag hat keine Auftragspositionen mehr?"
                                                       "?";
    QTest::newRow("1123") << 0 << 1123 << "ACHTUNG - Fehler in der Routine \"Auftrag_AuftragsPositionStornieren\"";
    QTest::newRow("1305") << 0 << 1305 << "Der erste Lagerort lautet: ";
    // Together with 1307 this forms one sentence around a value, again with the blanks kept at the
    // inner ends.
    QTest::newRow("1306") << 0 << 1306 << "Möchten Sie jetzt insgesamt ";
    QTest::newRow("1307") << 0 << 1307 << " Lagerorte nach diesem Schema erstellen";
}

// Uses the same look-up as kanten, so a missing number shows up as the marker and not as an empty
// text.
void TestMeldungen::exakteTexte() {
    QFETCH(int, sprache);
    QFETCH(int, nummer);
    QFETCH(QString, erwartet);
    QCOMPARE(Text(sprache, nummer), erwartet);
}

TERVANI_TEST_MAIN(TestMeldungen)
#include "tst_meldungen.moc"
