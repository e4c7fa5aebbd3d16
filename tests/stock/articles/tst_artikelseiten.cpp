// The grid colour rule of the article pages and the movement grids: today's
// bookings in lime, the current record in sky blue, a selected cell of a
// movement grid in the highlight colour.

#include "TestMain.h"

#include "articles/ArtikelSeitenSteuerung.h"

#include <QDateTime>

// Runs UZellfarbe through a table of cases, each row giving the grid type, the date, the current
// and selected flags and the colour expected. The data slot fills the table and the test slot of
// the same stem runs once per row. Rows that meet several conditions at once fix the precedence
// between the colours.
class TestArtikelseiten : public QObject {
    Q_OBJECT
private slots:
    void zellfarbe_data();
    void zellfarbe();
};

void TestArtikelseiten::zellfarbe_data() {
    QTest::addColumn<bool>("bewegungen");
    QTest::addColumn<QVariant>("datum");
    QTest::addColumn<bool>("aktuell");
    QTest::addColumn<bool>("ausgewaehlt");
    QTest::addColumn<QColor>("farbe"); // invalid: the grid's own colours

    const QDate heute = QDate::currentDate();
    const QColor keine;
    const QColor markierung(Qt::darkBlue);
    // The rule looks at the time as well: today at 0:00 or as a plain date is coloured, today at
    // 10:30 is not.
    const QVariant mitternacht = QDateTime(heute, QTime(0, 0));
    QTest::newRow("heute") << true << mitternacht << false << false << FarbeHeute;
    QTest::newRow("heute als Datum") << true << QVariant(heute) << false << false << FarbeHeute;
    QTest::newRow("heute mit Uhrzeit") << true << QVariant(QDateTime(heute, QTime(10, 30))) << false << false << keine;
    QTest::newRow("gestern") << true << QVariant(QDateTime(heute.addDays(-1), QTime(0, 0))) << false << false << keine;
    QTest::newRow("ohne Datum") << true << QVariant() << false << false << keine;
    // The current record wins over today's date, and the next row shows a selected cell winning
    // over both.
    QTest::newRow("heute aktuelle Zeile") << true << mitternacht << true << false << FarbeAktuelleZeile;
    QTest::newRow("ausgewaehlte Zelle") << true << mitternacht << true << true << markierung;
    QTest::newRow("Seriennummern heute") << false << mitternacht << false << false << keine;
    QTest::newRow("Seriennummern aktuelle Zeile") << false << mitternacht << true << false << FarbeAktuelleZeile;
    // Outside the movement grids a selected cell keeps the grid's own colours, even in the current
    // record.
    QTest::newRow("Stammdaten ausgewaehlt") << false << QVariant() << true << true << keine;
    QTest::newRow("Stammdaten andere Zeile") << false << QVariant() << false << false << keine;
}

void TestArtikelseiten::zellfarbe() {
    QFETCH(bool, bewegungen);
    QFETCH(QVariant, datum);
    QFETCH(bool, aktuell);
    QFETCH(bool, ausgewaehlt);
    QFETCH(QColor, farbe);
    const auto ergebnis = UZellfarbe(bewegungen, datum, aktuell, ausgewaehlt, QDate::currentDate(), QColor(Qt::darkBlue));
    // An invalid expected colour stands for an empty result, so the value is read only when there
    // is one.
    QCOMPARE(ergebnis.has_value(), farbe.isValid());
    if (ergebnis) QCOMPARE(*ergebnis, farbe);
}

TERVANI_TEST_MAIN(TestArtikelseiten)
#include "tst_artikelseiten.moc"
