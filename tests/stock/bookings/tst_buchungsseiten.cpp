// One wheel step on a booking quantity: up by one, down by one above 1, an
// empty field becomes 1, a text that is no German number stays as it is.
// The keys a price field takes, and the drawing of the location choices.

#include "TestMain.h"

#include "bookings/BuchungsSeitenSteuerung.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

class TestBuchungsseiten : public QObject {
    Q_OBJECT
private slots:
    void mengeSchritt_data();
    void mengeSchritt();
    void preistaste_data();
    void preistaste();
    void lagerortZeichnen();
};

void TestBuchungsseiten::preistaste_data() {
    QTest::addColumn<QString>("zeichen");
    QTest::addColumn<bool>("verworfen");
    QTest::newRow("Ziffer") << "7" << false;
    QTest::newRow("Komma") << "," << false;
    QTest::newRow("Rueckschritt") << "\b" << false;
    QTest::newRow("Punkt") << "." << true;
    QTest::newRow("Buchstabe") << "J" << true;
    QTest::newRow("Minus") << "-" << true;
    QTest::newRow("arabische Ziffer") << QString(QChar(0x0663)) << true;
    QTest::newRow("ohne Zeichen") << "" << false; // arrows, Shift: not a character key
}

void TestBuchungsseiten::preistaste() {
    QFETCH(QString, zeichen);
    QFETCH(bool, verworfen);
    QCOMPARE(UPreistasteVerwerfen(zeichen), verworfen);
}

// The first `eigene` entries on lime green, the others on the box's base colour.
void TestBuchungsseiten::lagerortZeichnen() {
    QComboBox box;
    box.addItems({"R1 | 1", "R2 | 1", "R3 | 1"});
    QPalette pal = box.palette();
    pal.setColor(QPalette::Base, Qt::white);
    box.setPalette(pal);
    QImage bild(40, 60, QImage::Format_RGB32);
    bild.fill(Qt::black);
    QPainter maler(&bild);
    for (int i = 0; i < 3; ++i) {
        QStyleOptionViewItem option;
        option.widget = &box;
        option.rect = QRect(0, i * 20, 40, 20);
        option.font = box.font();
        ULagerortEintragZeichnen(&maler, option, box.model()->index(i, 0), 2);
    }
    maler.end();
    QCOMPARE(bild.pixelColor(39, 5), QColor(0, 255, 0));
    QCOMPARE(bild.pixelColor(39, 25), QColor(0, 255, 0));
    QCOMPARE(bild.pixelColor(39, 45), QColor(Qt::white));
}

void TestBuchungsseiten::mengeSchritt_data() {
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<bool>("hoch");
    QTest::addColumn<QString>("nachher"); // null: the step has no effect
    QTest::newRow("leer hoch") << "" << true << "1";
    QTest::newRow("leer runter") << "" << false << "1";
    QTest::newRow("1 runter bleibt") << "1" << false << "1";
    QTest::newRow("0,5 runter bleibt") << "0,5" << false << "0,5";
    QTest::newRow("2,5 hoch") << "2,5" << true << "3,5";
    QTest::newRow("kein Zahlwert") << "abc" << true << QString();
    // German numbers have no thousands separators.
    QTest::newRow("Tausenderpunkt") << "1.000" << true << QString();
    QTest::newRow("Tausenderpunkt mit Komma") << "12.345,5" << false << QString();
    QTest::newRow("grosse Zahl") << "12345,5" << true << "12346,5";
}

void TestBuchungsseiten::mengeSchritt() {
    QFETCH(QString, vorher);
    QFETCH(bool, hoch);
    QFETCH(QString, nachher);
    const std::optional<QString> ergebnis = UMengeSchritt(vorher, hoch);
    QCOMPARE(ergebnis.has_value(), !nachher.isNull());
    if (ergebnis) QCOMPARE(*ergebnis, nachher);
}

TERVANI_TEST_MAIN(TestBuchungsseiten)
#include "tst_buchungsseiten.moc"
