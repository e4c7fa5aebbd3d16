// One wheel step on a booking quantity: up by one, down by one above 1, an
// empty field becomes 1, a text that is no German number stays as it is.

#include "TestMain.h"

#include "bookings/BuchungsSeitenSteuerung.h"

class TestBuchungsseiten : public QObject {
    Q_OBJECT
private slots:
    void mengeSchritt_data();
    void mengeSchritt();
};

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
