// The location chart: the routines that fill its four series (colour rule,
// order of the bars, clearing) and the painted chart (overlap in drawing
// order, arrows, mapping of a mouse height to a row, clicks on bars).
#include "TestMain.h"

#include "datamodule/DatenmodulRegelnHilfen.h"
#include "routines/LagerortChart.h"
#include "routines/UtilityGrafik.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QSignalSpy>

namespace {

using Hinzufuegen = void (*)(const QString&, int, double, double);

// The four routines share one signature, which lets the tests loop over series numbers. Any number
// other than 1 to 3 gives the routine of series 4.
Hinzufuegen routine(int serie) {
    switch (serie) {
    case 1: return UGrafikSerie1Hinzufuegen;
    case 2: return UGrafikSerie2Hinzufuegen;
    case 3: return UGrafikSerie3Hinzufuegen;
    default: return UGrafikSerie4Hinzufuegen;
    }
}

// Lists the labels in the order the series stores its bars, so a comparison checks the sorting as
// well as the contents.
QStringList beschriftungen(const TLagerortChartSerie& s) {
    QStringList l;
    for (const TGrafikBalken& b : s.balken()) l << b.beschriftung;
    return l;
}

} // namespace

// The adding and clearing routines take no model argument; they work on the one registered with
// UGrafikModellAnmelden. Each test therefore calls the free routines and reads the result from
// m_modell, or hands that model to a chart and checks its pixels and signals.
class TestLagerortChart : public QObject {
    Q_OBJECT
    TLagerortChartModell* m_modell = nullptr;

private slots:
    // A new model for each test function and each data row, so that bar counts start at zero.
    void init() {
        m_modell = new TLagerortChartModell(this);
        UGrafikModellAnmelden(m_modell);
    }
    // Unregister before deleting, or the routines would be left with a pointer to a destroyed
    // model. Deleting the model also takes it out of its parent's child list, so the test object
    // does not delete it again.
    void cleanup() {
        UGrafikModellAnmelden(nullptr);
        delete m_modell;
    }

    // Windows colour values: blue-green-red, or a system colour (top bit set,
    // COLOR_* index in the low byte) in the palette role that stands for it.
    void windowsFarben_data() {
        QTest::addColumn<qint64>("wert");
        QTest::addColumn<QColor>("farbe");
        // The expected colours come from the running application's palette, so the rows hold under
        // whatever theme the platform supplies.
        const QPalette pal = QApplication::palette();
        const auto rolle = [&](QPalette::ColorRole r, QPalette::ColorGroup g = QPalette::Active) {
            return pal.color(g, r);
        };
        // The lowest byte is red: 0xE1FFFF splits into blue E1, green FF and red FF.
        QTest::newRow("blue-green-red") << qint64(0xE1FFFF) << QColor(0xFF, 0xFF, 0xE1);
        QTest::newRow("black") << qint64(0) << QColor(Qt::black);
        QTest::newRow("chart blue") << qint64(GrafikBlau) << QColor(Qt::blue);
        // -16777192 is 0xFF000018 as a 32-bit value, so its low byte gives index 24. The next two
        // rows reach the same index from the positive number and from 0x80000018.
        QTest::newRow("info background") << qint64(-16777192) << rolle(QPalette::ToolTipBase);
        QTest::newRow("info background, unsigned") << qint64(0xFF000018) << rolle(QPalette::ToolTipBase);
        QTest::newRow("info background, older form") << qint64(-2147483624) << rolle(QPalette::ToolTipBase);
        QTest::newRow("info text") << qint64(-16777193) << rolle(QPalette::ToolTipText);
        QTest::newRow("window") << qint64(-16777211) << rolle(QPalette::Base);
        QTest::newRow("window text") << qint64(-16777208) << rolle(QPalette::Text);
        QTest::newRow("button face") << qint64(-16777201) << rolle(QPalette::Button);
        QTest::newRow("button text") << qint64(-16777198) << rolle(QPalette::ButtonText);
        QTest::newRow("highlight") << qint64(-16777203) << rolle(QPalette::Highlight);
        QTest::newRow("highlight text") << qint64(-16777202) << rolle(QPalette::HighlightedText);
        // The one row that needs the disabled colour group; the others read the active one.
        QTest::newRow("grey text") << qint64(-16777199) << rolle(QPalette::Text, QPalette::Disabled);
        QTest::newRow("button shadow") << qint64(-16777200) << rolle(QPalette::Dark);
        QTest::newRow("3D dark shadow") << qint64(-16777195) << rolle(QPalette::Shadow);
        QTest::newRow("hot light") << qint64(-16777190) << rolle(QPalette::Link);
        QTest::newRow("menu bar, the last index") << qint64(-16777186) << rolle(QPalette::Window);
        // A gap inside the table gives an invalid colour, not black; so does index 31 below, one
        // past the last index 30.
        QTest::newRow("unassigned index 25") << qint64(-16777191) << QColor();
        QTest::newRow("index past the table") << qint64(-16777185) << QColor();
    }
    void windowsFarben() {
        QFETCH(qint64, wert);
        QFETCH(QColor, farbe);
        QCOMPARE(Regeln::windowsFarbe(wert), farbe);
        // The cast keeps the low 32 bits, so 0xFF000018 given as a positive number and -16777192
        // reach the chart's function as the same int.
        QCOMPARE(UFarbeAusWindows(int(quint32(wert))), farbe); // the chart converts the same way
    }

    void farbregel_data() {
        QTest::addColumn<int>("serie");
        QTest::addColumn<int>("farbe");
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("erwartet");
        // Series 1 and 4 keep green whatever the value. Any other colour is replaced: yellow when
        // the value is exactly 0, blue otherwise. So red with 5 turns blue, yellow with 3 turns
        // blue, and 0.001 or -2 does not count as empty.
        for (int s : {1, 4}) {
            const QByteArray n = "Series" + QByteArray::number(s);
            QTest::newRow(n + " green, 0") << s << GrafikGruen << 0.0 << GrafikGruen;
            QTest::newRow(n + " green, 7") << s << GrafikGruen << 7.0 << GrafikGruen;
            QTest::newRow(n + " red, 0") << s << GrafikRot << 0.0 << GrafikGelb;
            QTest::newRow(n + " red, 5") << s << GrafikRot << 5.0 << GrafikBlau;
            QTest::newRow(n + " blue, 0") << s << GrafikBlau << 0.0 << GrafikGelb;
            QTest::newRow(n + " blue, tiny") << s << GrafikBlau << 0.001 << GrafikBlau;
            QTest::newRow(n + " blue, negative") << s << GrafikBlau << -2.0 << GrafikBlau;
            QTest::newRow(n + " yellow, 3") << s << GrafikGelb << 3.0 << GrafikBlau;
        }
        // Series 2 and 3 store the colour as given; a red 0 stays red here, where series 1 would
        // make it yellow.
        QTest::newRow("Series2 red, 0") << 2 << GrafikRot << 0.0 << GrafikRot;
        QTest::newRow("Series2 red, 80") << 2 << GrafikRot << 80.0 << GrafikRot;
        QTest::newRow("Series2 green") << 2 << GrafikGruen << 1.0 << GrafikGruen;
        QTest::newRow("Series3 blue, 0") << 3 << GrafikBlau << 0.0 << GrafikBlau;
        QTest::newRow("Series3 light cyan") << 3 << GrafikHellcyan << 4.0 << GrafikHellcyan;
    }
    void farbregel() {
        QFETCH(int, serie);
        QFETCH(int, farbe);
        QFETCH(double, wert);
        QFETCH(int, erwartet);
        routine(serie)(QStringLiteral("A-01 | 3"), farbe, wert, 0);
        const TLagerortChartSerie& s = m_modell->serie(serie);
        QCOMPARE(s.anzahl(), 1);
        QCOMPARE(s.balken(0).farbe, erwartet);
        QCOMPARE(s.balken(0).wert, wert);
        QCOMPARE(s.balken(0).beschriftung, QStringLiteral("A-01 | 3"));
        // The bar must land in its own series only, so the other three are checked to be empty.
        for (int andere = 1; andere <= 4; ++andere)
            if (andere != serie) QCOMPARE(m_modell->serie(andere).anzahl(), 0);
    }

    // Bars arrive at positions 2, 0, 1, 1 and are stored by position. Bars with equal positions
    // keep the order they were added in, so B stays ahead of B2.
    void balkenNachPositionGeordnet() {
        UGrafikSerie1Hinzufuegen("C", GrafikGruen, 1, 2);
        UGrafikSerie1Hinzufuegen("A", GrafikGruen, 1, 0);
        UGrafikSerie1Hinzufuegen("B", GrafikGruen, 1, 1);
        UGrafikSerie1Hinzufuegen("B2", GrafikGruen, 1, 1);
        QCOMPARE(beschriftungen(m_modell->serie(1)), (QStringList{"A", "B", "B2", "C"}));
        // Four bars but three rows, since B and B2 share position 1.
        QCOMPARE(m_modell->zeilen(), 3);
    }

    void loeschenTrenntSerie4() {
        QSignalSpy geaendert(m_modell, &TLagerortChartModell::geaendert);
        for (int s = 1; s <= 4; ++s) routine(s)("X", GrafikBlau, 1, 0);
        // One change signal for each bar added.
        QCOMPARE(geaendert.count(), 4);
        QVERIFY(UGrafikSerienLoeschen());
        for (int s : {1, 2, 3}) QCOMPARE(m_modell->serie(s).anzahl(), 0);
        QCOMPARE(m_modell->serie(4).anzahl(), 1);
        // Series 1 to 3 are filled again so that the second half can show that clearing series 4
        // leaves them alone.
        for (int s = 1; s <= 3; ++s) routine(s)("X", GrafikBlau, 1, 0);
        QVERIFY(UGrafikSerie4Loeschen());
        QCOMPARE(m_modell->serie(4).anzahl(), 0);
        for (int s : {1, 2, 3}) QCOMPARE(m_modell->serie(s).anzahl(), 1);
    }

    // With no model registered the clearing routines still report success and adding does nothing.
    // The model itself still exists, so its count shows that nothing reached it.
    void ohneChartGeschiehtNichts() {
        UGrafikModellAnmelden(nullptr);
        QVERIFY(UGrafikSerienLoeschen());
        QVERIFY(UGrafikSerie4Loeschen());
        UGrafikSerie1Hinzufuegen("X", GrafikGruen, 1, 0);
        QCOMPARE(m_modell->serie(1).anzahl(), 0);
    }

    void zeichenfolgeUndUeberdeckung() {
        // Row 0: the article's green 4 over the location's total 10 (Series3)
        // and the red arrow of the maximum 12. Row 1: an empty target location.
        UGrafikSerie2Hinzufuegen("A-01 | 1", GrafikRot, 12, 0);
        UGrafikSerie3Hinzufuegen("A-01 | 1", GrafikBlau, 10, 0);
        UGrafikSerie1Hinzufuegen("A-01 | 1", GrafikGruen, 4, 0);
        UGrafikSerie1Hinzufuegen("B-02 | 1", GrafikBlau, 0, 1);
        m_modell->serieAktivieren(4, false);

        TLagerortChart chart;
        chart.resize(600, 300);
        chart.setModell(m_modell);
        const QImage bild = chart.grab().toImage();
        int y0 = -1, y1 = -1;
        // Finds the first height from the top that maps to each row; -1 means the row was not
        // found. Taking the positions from the chart keeps the test free of its margins and row
        // height.
        for (int y = 0; y < chart.height(); ++y) {
            if (y0 < 0 && chart.positionBeiHoehe(y) == 0) y0 = y;
            if (y1 < 0 && chart.positionBeiHoehe(y) == 1) y1 = y;
        }
        QVERIFY(y0 >= 0 && y1 > y0);
        const int hoehe = y1 - y0; // one row; its middle is the bars' middle

        // Sample along row 0 from the left: green (Series1 drawn last), then
        // blue (Series3 beyond the article's stock), then the red arrow.
        QStringList folge;
        // The bars start at the same axis and overlap instead of stacking: green covers 0 to 4,
        // blue shows from 4 to 10, and the arrow for 12 lies beyond. Were series 3 painted over
        // series 1, the green would vanish from the sequence.
        const int y = y0 + hoehe / 2;
        for (int x = 0; x < chart.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            QString name;
            if (c == UFarbeAusWindows(GrafikGruen)) name = "gruen";
            else if (c == UFarbeAusWindows(GrafikBlau)) name = "blau";
            else if (c == UFarbeAusWindows(GrafikRot)) name = "rot";
            // Runs of one colour collapse into a single entry, and pixels of any other shade, such
            // as blended edges, are skipped. A colour that came back after another would be listed
            // again and fail the comparison.
            if (!name.isEmpty() && (folge.isEmpty() || folge.last() != name)) folge << name;
        }
        QCOMPARE(folge, (QStringList{"gruen", "blau", "rot"}));

        // The new, empty location shows no visible bar but carries its label;
        // its colour is yellow.
        QCOMPARE(m_modell->serie(1).balken(1).farbe, GrafikGelb);
        QCOMPARE(m_modell->zeilenbeschriftung(1), QStringLiteral("B-02 | 1"));
    }

    void klickAufBalkenUndHoehe() {
        // Bar i has the value i + 1, so row 3 holds a bar of length 4, short beside the later
        // ones.
        for (int i = 0; i < 20; ++i)
            UGrafikSerie1Hinzufuegen(QStringLiteral("L%1 | 1").arg(i), GrafikBlau, i + 1, i);
        TLagerortChart chart;
        chart.resize(600, 400);
        chart.setModell(m_modell);
        chart.setBalkenProSeite(15);

        // The first heights of rows 3 and 4 enclose row 3, so their mean lies inside it.
        int y3 = -1, y4 = -1;
        for (int y = 0; y < chart.height(); ++y) {
            if (y3 < 0 && chart.positionBeiHoehe(y) == 3) y3 = y;
            if (y4 < 0 && chart.positionBeiHoehe(y) == 4) y4 = y;
        }
        QVERIFY(y3 > 0 && y4 > y3);
        // Above the first row the index is negative.
        QVERIFY(chart.positionBeiHoehe(0) < 0);

        QSignalSpy gedrueckt(&chart, &TLagerortChart::mausGedrueckt);
        QSignalSpy geklickt(&chart, &TLagerortChart::balkenGeklickt);
        // Beside the short bar of row 3, far right: a row, no bar.
        const int zeilenMitte = (y3 + y4) / 2;
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(chart.width() - 60, zeilenMitte));
        QCOMPARE(gedrueckt.count(), 1);
        // The second argument of mausGedrueckt is the row, which is reported even where no bar was
        // hit.
        QCOMPARE(gedrueckt.at(0).at(1).toInt(), 3);
        QCOMPARE(geklickt.count(), 0);
        // On the bar near the axis: Series1, bar 3.
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(170, zeilenMitte));
        QCOMPARE(geklickt.count(), 1);
        // The first click left this spy empty, so entry 0 belongs to the second click. Its
        // arguments are the series, counted from 1, and the bar's index, counted from 0.
        QCOMPARE(geklickt.at(0).at(0).toInt(), 1);
        QCOMPARE(geklickt.at(0).at(1).toInt(), 3);

        // Scrolled by a page part, the same height names a later row.
        chart.setErsteZeile(4);
        // The height that named row 3 now names 4 + 3 = 7, as rows are counted from the first
        // visible one.
        QCOMPARE(chart.positionBeiHoehe(zeilenMitte), 7);
        // With 20 rows and 15 to a page, the last page starts at row 20 - 15 = 5, and larger
        // values are cut back to that.
        chart.setErsteZeile(100); // no further than the last page
        QCOMPARE(chart.ersteZeile(), 5);
    }
};

TERVANI_TEST_MAIN(TestLagerortChart)
#include "tst_lagerortchart.moc"
