// The month walk of the issue statistics and the calculations of the article
// page, without a database: month counting across gaps and years, the key
// figures and their zero divisors, delivery dates, prices in two currencies,
// the proposed number, the location grid's colours and the pool conditions.

#include "TestMain.h"

#include "articles/ArtikelSeite.h"
#include "articles/Statistik.h"

#include <QtTest>

using Zeilen = QVector<TAusgangszeile>;
// The test columns carry the row lists as meta types, so this declaration stands at global scope,
// ahead of the first addColumn and QFETCH that use the alias.
Q_DECLARE_METATYPE(Zeilen)

namespace {

// All rows fall on the 15th, so two rows of one month share a date and only their order in the
// list tells which is the last.
TAusgangszeile z(int jahr, int monat, double menge, double bestand) { return {QDate(jahr, monat, 15), menge, bestand}; }

} // namespace

class TestStatistik : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs each _data slot first and then the slot of the same name once per row; the slots
    // without a partner run once.
    void monatsweg_data();
    void monatsweg();
    void punkte();
    void kennzahlen_data();
    void kennzahlen();
    void titel();
    void liefertermin_data();
    void liefertermin();
    void preise_data();
    void preise();
    void artikelnummer();
    void zellfarbe();
    void poolbedingungen_data();
    void poolbedingungen();
};

// Counted months and the stock each one ends with.
void TestStatistik::monatsweg_data() {
    QTest::addColumn<Zeilen>("zeilen");
    // The three lists run in parallel, with one entry per month the walk is expected to count.
    QTest::addColumn<QStringList>("monate");
    QTest::addColumn<QList<double>>("mengen");
    QTest::addColumn<QList<double>>("bestaende");
    QTest::newRow("keine Ausgänge") << Zeilen{} << QStringList{} << QList<double>{} << QList<double>{};
    // Rows of one month are added up, 2 + 3 = 5, while the stock is taken from the later row and
    // not summed.
    QTest::newRow("ein Monat") << Zeilen{z(2021, 3, 2, 8), z(2021, 3, 3, 5)} << QStringList{"3/2021"}
                               << QList<double>{5} << QList<double>{5};
    // February has no row but is still counted: quantity 0, and the stock of 6 is carried over
    // from January.
    QTest::newRow("Jan und Mär") << Zeilen{z(2021, 1, 4, 6), z(2021, 3, 1, 5)}
                                 << QStringList{"1/2021", "2/2021", "3/2021"} << QList<double>{4, 0, 1}
                                 << QList<double>{6, 6, 5};
    QTest::newRow("Dez und Jan") << Zeilen{z(2020, 12, 1, 9), z(2021, 1, 1, 8)} << QStringList{"12/2020", "1/2021"}
                                 << QList<double>{1, 1} << QList<double>{9, 8};
    // February sums to 3 - 3 = 0 and, as the last month, is left out although it has rows. A month
    // of 0 between two others stays, as in the case of January and March.
    QTest::newRow("letzter Monat 0") << Zeilen{z(2021, 1, 4, 6), z(2021, 2, 3, 3), z(2021, 2, -3, 6)}
                                     << QStringList{"1/2021"} << QList<double>{4} << QList<double>{6};
    // More than a year lies between the two rows, so comparing month numbers alone (3 and 4) would
    // make them neighbours. March to December gives 10 months and January to April 4, together 14.
    Zeilen weit{z(2020, 3, 1, 10), z(2021, 4, 1, 9)};
    QStringList vierzehn;
    for (int m = 3; m <= 12; ++m) vierzehn << QStringLiteral("%1/2020").arg(m);
    for (int m = 1; m <= 4; ++m) vierzehn << QStringLiteral("%1/2021").arg(m);
    // Only the first and the last month have issues. The stock of 10 holds for 13 months, until
    // the last row brings it to 9.
    QList<double> mengen(14, 0), bestaende(14, 10);
    mengen.first() = mengen.last() = 1;
    bestaende.last() = 9;
    QTest::newRow("Mär bis Apr Folgejahr") << weit << vierzehn << mengen << bestaende;
}

void TestStatistik::monatsweg() {
    QFETCH(Zeilen, zeilen);
    QFETCH(QStringList, monate);
    QFETCH(QList<double>, mengen);
    QFETCH(QList<double>, bestaende);
    const TStatistikErgebnis e = UStatistikAuswerten(zeilen);
    QStringList gezaehlt;
    QList<double> m, b;
    for (const TStatistikPunkt& p : e.punkte) {
        gezaehlt << p.beschriftung;
        m << p.menge;
        b << p.bestand;
        // The label was appended just before, so the size is the number of the current point: 1
        // for the first, 2 for the second.
        QCOMPARE(p.x, gezaehlt.size());
    }
    QCOMPARE(gezaehlt, monate);
    QCOMPARE(m, mengen);
    QCOMPARE(b, bestaende);
}

// The points run on from 1 whatever the gaps; a month's stock is that of its last row.
void TestStatistik::punkte() {
    const TStatistikErgebnis e = UStatistikAuswerten({z(2022, 11, 1, 20), z(2022, 11, 2, 18), z(2023, 1, 5, 13)});
    QCOMPARE(e.punkte.size(), 3);
    QCOMPARE(e.punkte[1].x, 2);
    // December has no row of its own; its label and its stock of 18, from the second November row,
    // come from filling the gap.
    QCOMPARE(e.punkte[1].beschriftung, QStringLiteral("12/2022"));
    QCOMPARE(e.punkte[1].bestand, 18.0);
    QCOMPARE(e.monate, 3.0);
}

void TestStatistik::kennzahlen_data() {
    QTest::addColumn<Zeilen>("zeilen");
    QTest::addColumn<QList<double>>("erwartet"); // months, average stock, turnover, days
    Zeilen zwoelf;
    // 12 months, 10 issued each, month-end stock 30 each: turnover 120/30 = 4, 360/4 = 90 days.
    for (int m = 1; m <= 12; ++m) zwoelf << z(2021, m, 10, 30);
    QTest::newRow("12 Monate Umschlag 4") << zwoelf << QList<double>{12, 30, 4, 90};
    // One month makes a point in the walk but no key figures: even the month count is expected to
    // be 0.
    QTest::newRow("ein Monat") << Zeilen{z(2021, 5, 3, 7)} << QList<double>{0, 0, 0, 0};
    QTest::newRow("keine") << Zeilen{} << QList<double>{0, 0, 0, 0};
    // Always issued down to 0: the average stock is 0, which C++ would divide into infinity.
    QTest::newRow("Durchschnitt 0") << Zeilen{z(2021, 1, 5, 0), z(2021, 2, 5, 0)} << QList<double>{0, 0, 0, 0};
    // 0.001 issued against an average of 1000: the turnover rounds to 0.
    QTest::newRow("Umschlag 0") << Zeilen{z(2021, 1, 0.001, 1000), z(2021, 2, 0.001, 1000)}
                                << QList<double>{0, 0, 0, 0};
    // Stock 3 and 4: average 3.5, 10 issued: turnover 2.86, 60 / 2.86 = 20.98 -> 21.
    QTest::newRow("gerundet") << Zeilen{z(2021, 1, 4, 3), z(2021, 2, 6, 4)} << QList<double>{2, 3.5, 2.86, 21};
}

void TestStatistik::kennzahlen() {
    QFETCH(Zeilen, zeilen);
    QFETCH(QList<double>, erwartet);
    const TStatistikErgebnis e = UStatistikAuswerten(zeilen);
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE((QList<double>{e.monate, e.durchschnittsbestand, e.umschlag, e.lagertage}), erwartet);
    for (double v : {e.monate, e.durchschnittsbestand, e.umschlag, e.lagertage}) QVERIFY(std::isfinite(v));
}

void TestStatistik::titel() {
    // The result is filled by hand, so the wording is checked apart from the calculation. Decimals
    // appear with a comma and without trailing zeros: 3.5 becomes 3,5 and 2 stays 2.
    TStatistikErgebnis e;
    e.monate = 2;
    e.durchschnittsbestand = 3.5;
    e.umschlag = 2.86;
    e.lagertage = 21;
    QCOMPARE(UStatistikTitel(e),
             QStringLiteral("Warenausgänge (Rot) und Lagerbstände (Gelb) / Monat (Periode: 2 Mon. / Durschn. "
                            "Lagerbestand: 3,5 / Lagerumschlagshäufigkeit: 2,86 / Durchn. Lagerdauer: 21 Tage)"));
}

void TestStatistik::liefertermin_data() {
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("tage");
    QTest::addColumn<QString>("termin"); // empty: nothing changes
    // 2024 has a 29 February, so two days lead to 1 March; in a common year they would lead to 2
    // March.
    QTest::newRow("Schaltjahr") << "28.02.2024"
                                << "2"
                                << "01.03.2024";
    // Zero days is a valid entry and returns the date itself, unlike an empty entry.
    QTest::newRow("0 Tage") << "31.12.2023"
                            << "0"
                            << "31.12.2023";
    // Days must be whole; a fraction is refused and not rounded.
    QTest::newRow("Komma") << "28.02.2024"
                           << "2,5"
                           << "";
    QTest::newRow("keine Zahl") << "28.02.2024"
                                << "zwei"
                                << "";
    // A day the calendar lacks is refused and not carried over into March.
    QTest::newRow("kein Datum") << "30.02.2024"
                                << "2"
                                << "";
    QTest::newRow("leeres Datum") << ""
                                  << "2"
                                  << "";
    QTest::newRow("leere Tage") << "28.02.2024"
                                << ""
                                << "";
}

void TestStatistik::liefertermin() {
    QFETCH(QString, datum);
    QFETCH(QString, tage);
    QFETCH(QString, termin);
    const std::optional<QString> t = ULieferterminText(datum, tage);
    // No result and an empty text compare alike here, which is why an empty expected value can
    // stand for "nothing changes".
    QCOMPARE(t.value_or(QString()), termin);
}

void TestStatistik::preise_data() {
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QString>("faktor");
    QTest::addColumn<bool>("teilen");
    QTest::addColumn<QVariant>("ergebnis"); // invalid: nothing
    QTest::newRow("10 x 1,5") << "10"
                              << "1,5" << false << QVariant(15.0);
    QTest::newRow("15 / 1,5") << "15"
                              << "1,5" << true << QVariant(10.0);
    // 3 x 0,333 = 0.999, which rounds to 1.00 at two decimals; the division below gives 3.003 and
    // so 3.00.
    QTest::newRow("3 x 0,333") << "3"
                               << "0,333" << false << QVariant(1.0);
    QTest::newRow("1 / 0,333") << "1"
                               << "0,333" << true << QVariant(3.0);
    // Rounding half to even would give 0.12 here; the expected 0.13 pins halves to round away from
    // zero.
    QTest::newRow("Halbe weg von 0") << "0,125"
                                     << "1" << false << QVariant(0.13);
    // A factor of 0 is a valid multiplier with the result 0, but as a divisor, in the next case,
    // it gives no result.
    QTest::newRow("x 0") << "12"
                         << "0" << false << QVariant(0.0);
    QTest::newRow("/ 0") << "12"
                         << "0" << true << QVariant();
    // A missing factor is treated neither as 0 nor as 1: there is no result.
    QTest::newRow("ohne Faktor") << "12"
                                 << "" << false << QVariant();
    QTest::newRow("leerer Preis") << ""
                                  << "1,5" << false << QVariant();
    QTest::newRow("kein Preis") << "abc"
                                << "1,5" << false << QVariant();
}

void TestStatistik::preise() {
    QFETCH(QString, preis);
    QFETCH(QString, faktor);
    QFETCH(bool, teilen);
    QFETCH(QVariant, ergebnis);
    const std::optional<double> r = UPreisUmrechnen(preis, faktor, teilen);
    // Presence is compared first, because an invalid variant also converts to 0 and would look
    // like the genuine 0 of "x 0". The value is read only if there is one.
    QCOMPARE(r.has_value(), ergebnis.isValid());
    if (r) QCOMPARE(*r, ergebnis.toDouble());
}

void TestStatistik::artikelnummer() {
    QCOMPARE(UArtikelnummerVorschlag("41").value_or(QString()), QStringLiteral("42"));
    // An empty or non-numeric number yields no proposal; the digits within A41 are not counted up.
    QVERIFY(!UArtikelnummerVorschlag(""));
    QVERIFY(!UArtikelnummerVorschlag("A41"));
}

// A selected cell keeps the caption colour, also in a locked row; warehouse
// 99 is yellow even when locked.
void TestStatistik::zellfarbe() {
    const QColor titel(Qt::darkBlue);
    // The checks show the order of precedence: selection, then warehouse 99, then the mark "J".
    // The fallback is an invalid colour, so a missing result cannot pass for an expected one.
    QCOMPARE(ULagerortZellfarbe(true, 1, "J", titel).value_or(QColor()), titel);
    QCOMPARE(ULagerortZellfarbe(true, 99, "J", titel).value_or(QColor()), titel);
    QCOMPARE(ULagerortZellfarbe(false, 99, "J", titel).value_or(QColor()), QColor(Qt::yellow));
    QCOMPARE(ULagerortZellfarbe(false, 1, "J", titel).value_or(QColor()), QColor(Qt::red));
    QVERIFY(!ULagerortZellfarbe(false, 1, "N", titel));
    // Null values for warehouse and mark count as neither 99 nor "J", so the cell gets no colour.
    QVERIFY(!ULagerortZellfarbe(false, QVariant(), QVariant(), titel));
}

void TestStatistik::poolbedingungen_data() {
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QVariant>("wert"); // invalid: message 79
    // A price comes back as text with a decimal comma and exactly two places: 7,456 becomes 7,46,
    // and 12 is padded to 12,00.
    QTest::newRow("Preis") << "PREIS"
                           << "7,456" << QVariant(QStringLiteral("7,46"));
    QTest::newRow("Preis ganz") << "PREIS"
                                << "12" << QVariant(QStringLiteral("12,00"));
    QTest::newRow("Preis abc") << "PREIS"
                               << "abc" << QVariant();
    // Delivery days come back as a whole number, with 2,5 rounded up to 3; the order quantity
    // below keeps its fraction.
    QTest::newRow("Lieferzeit") << "LIEFERZEITTAGE"
                                << "2,5" << QVariant(3.0);
    QTest::newRow("Menge") << "MINDESTBESTELLMENGE"
                           << "0,5" << QVariant(0.5);
    QTest::newRow("Menge abc") << "MINDESTBESTELLMENGE"
                               << "abc" << QVariant();
    // A text column is not parsed as a number, and the apostrophe comes back unchanged.
    QTest::newRow("Artikelnummer") << "LIEFERANTENARTIKELNUMMER"
                                   << "X'1" << QVariant(QStringLiteral("X'1"));
}

void TestStatistik::poolbedingungen() {
    QFETCH(QString, spalte);
    QFETCH(QString, eingabe);
    QFETCH(QVariant, wert);
    QVERIFY(UZugLieferSpalteErlaubt(spalte));
    const std::optional<QVariant> w = UZugLieferWert(spalte, eingabe);
    QCOMPARE(w.has_value(), wert.isValid());
    if (w) QCOMPARE(*w, wert);
    // The column name must match as a whole: the second text begins with the permitted PREIS and
    // is still refused, which a comparison of the beginning alone would miss.
    QVERIFY(!UZugLieferSpalteErlaubt("NAME1"));
    QVERIFY(!UZugLieferSpalteErlaubt("PREIS = 1, NAME1"));
}

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after the
// class, as the next line does.
TERVANI_TEST_MAIN(TestStatistik)
#include "tst_statistik.moc"
