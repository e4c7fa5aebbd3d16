// Number, text and price routines: German number texts, rounding with ties
// away from zero on the binary value, pallets, second currency, blended
// price, drop-down searches and SQL texts.
#include "TestMain.h"

#include "routines/UtilityZahlen.h"
#include "events/Ereignisse.h"

#include <QComboBox>

namespace {

// Asks only whether the call would compile; nothing is evaluated, so the argument order is checked
// at build time and not by a test run.
template <typename A, typename B>
concept RundenAufrufbar = requires(A a, B b) { URunden(a, b); };

// Places first, value second: the swapped order does not compile.
static_assert(RundenAufrufbar<int, double>);
// An int as second argument still converts to double, so whole numbers may be passed as the value.
static_assert(RundenAufrufbar<int, int>);
// C++ would silently convert a double to int for the first parameter, so these two checks hold
// only while URunden itself refuses a double there. Without that refusal, URunden(2.675, 2) would
// compile and round 2 to 2 places.
static_assert(!RundenAufrufbar<double, int>);
static_assert(!RundenAufrufbar<double, double>);

// Sets a window's control text for the routines that read one.
using Anbieten = void (TEreignisse::*)(std::function<QString()>);
// Scope guard around one supplier in the TEreignisse singleton. The member function pointer
// selects which control is simulated, and the lambda holds its own copy of the text, so the
// caller's string need not outlive the constructor.
struct SteuerelementText {
    SteuerelementText(Anbieten anbieten, const QString& text) : m_anbieten(anbieten) {
        (TEreignisse::instanz().*m_anbieten)([text] { return text; });
    }
    // Passing nullptr installs an empty function and does not restore an earlier supplier. It also
    // runs when a failed QCOMPARE returns early from the test, so one row's text does not leak
    // into the next.
    ~SteuerelementText() { (TEreignisse::instanz().*m_anbieten)(nullptr); }
    Anbieten m_anbieten;
};

} // namespace

// Qt Test calls each private slot as a test, and a slot with the suffix _data first, to fill the
// table for the slot of the same name. The names must therefore stay paired. Because the class
// sits in a .cpp file with Q_OBJECT, the .moc include at the end is needed to link.
class TestUtilityZahlen : public QObject {
    Q_OBJECT
private slots:
    void rundenGanzzahl_data();
    void rundenGanzzahl();
    void runden_data();
    void runden();
    void istZahl_data();
    void istZahl();
    void mischpreis_data();
    void mischpreis();
    void palettenMitEinheit_data();
    void palettenMitEinheit();
    void palettenDesArtikels_data();
    void palettenDesArtikels();
    void zweitwaehrung_data();
    void zweitwaehrung();
    void comboSuchen();
    void textZwischenKlammern_data();
    void textZwischenKlammern();
    void orderByEntfernen_data();
    void orderByEntfernen();
    void kleineTextroutinen();
};

void TestUtilityZahlen::rundenGanzzahl_data() {
    QTest::addColumn<double>("wert");
    QTest::addColumn<double>("erwartet");
    QTest::newRow("0.5") << 0.5 << 1.0;
    QTest::newRow("-0.5") << -0.5 << -1.0;
    QTest::newRow("2.5") << 2.5 << 3.0;
    QTest::newRow("-2.5") << -2.5 << -3.0;
    QTest::newRow("2.4999") << 2.4999 << 2.0;
    QTest::newRow("-2.4999") << -2.4999 << -2.0;
    QTest::newRow("1.5 (not to even)") << 1.5 << 2.0;
    // The largest double below 0.5. Adding 0.5 to it gives exactly 1.0 in double arithmetic, so
    // rounding by floor(x + 0.5) would return 1 here.
    QTest::newRow("0.4999999999999999") << 0.49999999999999994 << 0.0;
    // -0.0 == 0.0 is true, so this row accepts a zero of either sign.
    QTest::newRow("-0.0") << -0.0 << 0.0;
}

void TestUtilityZahlen::rundenGanzzahl() {
    QFETCH(double, wert);
    QFETCH(double, erwartet);
    const double r = static_cast<double>(URundenGanzzahl(wert));
    // Plain == is deliberate: QCOMPARE compares doubles with a tolerance and would hide an error
    // in the last bits. 17 significant digits are enough to tell any two different doubles apart
    // in the failure message.
    QVERIFY2(r == erwartet, qPrintable(QString::number(r, 'g', 17)));
}

void TestUtilityZahlen::runden_data() {
    QTest::addColumn<int>("stellen");
    QTest::addColumn<double>("wert");
    QTest::addColumn<double>("erwartet");
    // What counts is the binary value: the doubles nearest to 1.005, 2.675
    // and 0.285 lie just below the decimal, the one nearest to 2.345 just
    // above it (2.34500000000000019...). 2.675 also tells extended from
    // double arithmetic: 2.675 * 100 rounds to exactly 267.5 in double.
    QTest::newRow("1.005 -> 1.00") << 2 << 1.005 << 1.00;
    QTest::newRow("2.675 -> 2.67") << 2 << 2.675 << 2.67;
    QTest::newRow("0.285 -> 0.28") << 2 << 0.285 << 0.28;
    QTest::newRow("-1.005 -> -1.00") << 2 << -1.005 << -1.00;
    QTest::newRow("2.345 -> 2.35") << 2 << 2.345 << 2.35;
    QTest::newRow("-2.345 -> -2.35") << 2 << -2.345 << -2.35;
    // Exact halves go away from zero.
    QTest::newRow("2.125 -> 2.13") << 2 << 2.125 << 2.13;
    // 2.125 is exactly representable (2 + 1/8), so scaling gives a true tie at 212.5. The sign
    // must not change the size of the result: -212.5 goes to -213, not to -212.
    QTest::newRow("-2.125 -> -2.13") << 2 << -2.125 << -2.13;
    QTest::newRow("0.125 -> 0.13") << 2 << 0.125 << 0.13;
    QTest::newRow("-0.5 at 0 places") << 0 << -0.5 << -1.0;
    QTest::newRow("7 at 0 places") << 0 << 7.0 << 7.0;
    QTest::newRow("19.5583 -> 19.56") << 2 << 19.5583 << 19.56;
    // Scaled by 1000 this is 1234.56, which rounds to 1235.
    QTest::newRow("3 places") << 3 << 1.23456 << 1.235;
    // The fraction .125 is exact, so this is a tie as well. The scaled value 12345678912.5 is
    // beyond the range of a 32-bit integer, so the rounding step needs a wider type.
    QTest::newRow("large") << 2 << 123456789.125 << 123456789.13;
}

void TestUtilityZahlen::runden() {
    QFETCH(int, stellen);
    QFETCH(double, wert);
    QFETCH(double, erwartet);
    const double r = URunden(stellen, wert);
    QVERIFY2(r == erwartet, qPrintable(QString::number(r, 'g', 17)));
}

void TestUtilityZahlen::istZahl_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("zahl");
    // Compared only in rows with zahl = true; the 0.0 in the refused rows is a filler.
    QTest::addColumn<double>("wert");
    QTest::newRow("decimal comma") << "1,5" << true << 1.5;
    QTest::newRow("whole number") << "1234" << true << 1234.0;
    QTest::newRow("negative") << "-0,5" << true << -0.5;
    QTest::newRow("blanks around") << " 12 " << true << 12.0;
    // Points are refused altogether, since "1.234" could mean 1234 in German notation or a
    // fraction in English notation.
    QTest::newRow("thousands point refused") << "1.234" << false << 0.0;
    QTest::newRow("thousands point and comma refused") << "1.234,5" << false << 0.0;
    QTest::newRow("decimal point refused") << "1.5" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("number with unit") << "12 kg" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
}

void TestUtilityZahlen::istZahl() {
    QFETCH(QString, text);
    QFETCH(bool, zahl);
    QFETCH(double, wert);
    QCOMPARE(UIstZahl(text), zahl);
    // Both routines must agree on what a number is: UTextAlsZahl is empty exactly where UIstZahl
    // says false.
    QCOMPARE(UTextAlsZahl(text).has_value(), zahl);
    // The comparison above has already left the test if the optional were empty here, so the
    // dereference is reached only with a value.
    if (zahl) QCOMPARE(*UTextAlsZahl(text), wert);
}

// Expected is the average weighted by quantity, (menge * preis + bestand * alterPreis) / (menge +
// bestand), rounded to 2 places. First row: (10 * 2.50 + 30 * 2.00) / 40 = 2.125, a tie that goes
// to 2.13. -1 means that no price can be formed.
void TestUtilityZahlen::mischpreis_data() {
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QString>("bestand");
    QTest::addColumn<QString>("alterPreis");
    QTest::addColumn<double>("erwartet");
    QTest::newRow("2.125 rounds up") << "10"
                                     << "2,50"
                                     << "30"
                                     << "2,00" << 2.13;
    // The new price may carry a decimal point, unlike the quantity, where a point leads to -1
    // further down.
    QTest::newRow("price typed with a point") << "10"
                                              << "2.50"
                                              << "30"
                                              << "2,00" << 2.13;
    // With stock taken as 0 the old price drops out: 10 * 3 / 10 = 3.00. Using -5 as it stands
    // would give (30 - 495) / 5 = -93.
    QTest::newRow("negative stock counts as 0") << "10"
                                                << "3"
                                                << "-5"
                                                << "99" << 3.00;
    QTest::newRow("stock not a number counts as 0") << "10"
                                                    << "3"
                                                    << "abc"
                                                    << "99" << 3.00;
    // The old stock still counts in the divisor, only its value is 0: (10 * 3 + 10 * 0) / 20 =
    // 1.50. A missing new price, by contrast, gives -1.
    QTest::newRow("old price not a number counts as 0") << "10"
                                                        << "3"
                                                        << "10"
                                                        << "" << 1.50;
    QTest::newRow("nothing received, nothing in stock") << "0"
                                                        << "3"
                                                        << "0"
                                                        << "5" << -1.0;
    // The sum is the divisor, so -10 + 10 = 0 must be caught although neither quantity is zero.
    QTest::newRow("quantity and stock cancel out") << "-10"
                                                   << "3"
                                                   << "10"
                                                   << "5" << -1.0;
    QTest::newRow("quantity not a number") << "x"
                                           << "3"
                                           << "10"
                                           << "5" << -1.0;
    QTest::newRow("quantity with thousands point") << "1.000"
                                                   << "3"
                                                   << "10"
                                                   << "5" << -1.0;
    QTest::newRow("price not a number") << "10"
                                        << ""
                                        << "10"
                                        << "5" << -1.0;
    // (1 * 0 + 3 * 1.01) / 4 = 0.7575. A new price of 0 is a valid number and lowers the average.
    QTest::newRow("only old stock has a price") << "1"
                                                << "0"
                                                << "3"
                                                << "1,01" << 0.76; // 0.7575
}

void TestUtilityZahlen::mischpreis() {
    QFETCH(QString, menge);
    QFETCH(QString, preis);
    QFETCH(QString, bestand);
    QFETCH(QString, alterPreis);
    QFETCH(double, erwartet);
    const double r = UMischpreisBerechnen(menge, preis, bestand, alterPreis);
    QVERIFY2(r == erwartet, qPrintable(QString::number(r, 'g', 17)));
}

// Quantity divided by unit, rounded up, so a started pallet counts in full: 9 / 4 = 2.25 gives 3.
// A unit of zero or less gives 0 instead of a division.
void TestUtilityZahlen::palettenMitEinheit_data() {
    QTest::addColumn<double>("menge");
    QTest::addColumn<double>("einheit");
    QTest::addColumn<int>("paletten");
    QTest::newRow("9 at 0") << 9.0 << 0.0 << 0;
    QTest::newRow("9 at -4") << 9.0 << -4.0 << 0;
    QTest::newRow("9 at 4") << 9.0 << 4.0 << 3;
    QTest::newRow("8 at 4") << 8.0 << 4.0 << 2;
    QTest::newRow("10 at 4") << 10.0 << 4.0 << 3;
    // Rounding up moves negative values towards zero: -2.5 becomes -2, not -3.
    QTest::newRow("-10 at 4") << -10.0 << 4.0 << -2;
    QTest::newRow("0 at 4") << 0.0 << 4.0 << 0;
    QTest::newRow("10 at 2.5") << 10.0 << 2.5 << 4;
}

void TestUtilityZahlen::palettenMitEinheit() {
    QFETCH(double, menge);
    QFETCH(double, einheit);
    QFETCH(int, paletten);
    QCOMPARE(UPalettenBerechnenMitEinheit(menge, einheit), paletten);
}

// Same arithmetic as palettenMitEinheit, but the unit arrives as control text in German notation.
// Empty or unreadable text acts like unit 0 and gives 0 pallets.
void TestUtilityZahlen::palettenDesArtikels_data() {
    QTest::addColumn<QString>("einheitText");
    QTest::addColumn<double>("menge");
    QTest::addColumn<int>("paletten");
    QTest::newRow("empty unit") << "" << 10.0 << 0;
    QTest::newRow("unit 4") << "4" << 10.0 << 3;
    QTest::newRow("unit 2,5") << "2,5" << 10.0 << 4;
    QTest::newRow("unit 0") << "0" << 10.0 << 0;
    QTest::newRow("unit not a number") << "vier" << 10.0 << 0;
    QTest::newRow("negative quantity") << "4" << -10.0 << -2;
}

void TestUtilityZahlen::palettenDesArtikels() {
    QFETCH(QString, einheitText);
    QFETCH(double, menge);
    QFETCH(int, paletten);
    // Must be a named variable: a temporary would be destroyed at the end of this statement and
    // the supplier would be gone before UPalettenBerechnen reads it.
    SteuerelementText edit(&TEreignisse::palettenEinheitTextAnbieten, einheitText);
    QCOMPARE(UPalettenBerechnen(menge), paletten);
}

// Amount times the factor from the control text, rounded to 2 places; -1 if the factor cannot be
// read. The DM row: 10 * 1.95583 = 19.5583 gives 19.56.
void TestUtilityZahlen::zweitwaehrung_data() {
    QTest::addColumn<QString>("faktorText");
    QTest::addColumn<double>("betrag");
    QTest::addColumn<double>("erwartet");
    QTest::newRow("empty factor") << "" << 10.0 << -1.0;
    // The decimal point makes the factor unreadable; the same digits with a comma work in the next
    // row.
    QTest::newRow("factor not a number") << "1.95583" << 10.0 << -1.0;
    QTest::newRow("DM") << "1,95583" << 10.0 << 19.56;
    // 0.5 * 0.25 = 0.125 is exact in binary, so this is a true tie.
    QTest::newRow("rounded half away from zero") << "0,5" << 0.25 << 0.13;
    QTest::newRow("negative amount") << "2" << -1.5 << -3.0;
}

void TestUtilityZahlen::zweitwaehrung() {
    QFETCH(QString, faktorText);
    QFETCH(double, betrag);
    QFETCH(double, erwartet);
    SteuerelementText edit(&TEreignisse::umrechnungsfaktorTextAnbieten, faktorText);
    const double r = UZweitwaehrungBerechnen(betrag);
    QVERIFY2(r == erwartet, qPrintable(QString::number(r, 'g', 17)));
}

void TestUtilityZahlen::comboSuchen() {
    QComboBox combo;
    combo.addItems({QStringLiteral("Müller [12]"), QStringLiteral("Meier [4711]"), QStringLiteral("Meier [47]")});
    QCOMPARE(UComboSchluesselSuchen(&combo, QStringLiteral("4711")), 1);
    QCOMPARE(UComboSchluesselSuchen(&combo, QStringLiteral("47")), 2); // the brackets make the key exact
    // A real hit on entry 0, with the same result as the missing key below, so a caller cannot
    // tell the two apart by the index.
    QCOMPARE(UComboSchluesselSuchen(&combo, QStringLiteral("12")), 0);
    QCOMPARE(UComboSchluesselSuchen(&combo, QStringLiteral("99")), 0); // no match looks like the first entry
    // Only the missing combo box gives -1 in the key search; an empty one gives 0 further down, an
    // index that has no entry.
    QCOMPARE(UComboSchluesselSuchen(nullptr, QStringLiteral("12")), -1);

    // A partial text is enough. Both Meier entries match and the lower index wins; the full text
    // in the next line reaches the second one.
    QCOMPARE(UComboEintragSuchen(&combo, QStringLiteral("Mei")), 1);
    QCOMPARE(UComboEintragSuchen(&combo, QStringLiteral("Meier [47]")), 2);
    // The search is case-sensitive, and unlike the key search it reports a miss as -1.
    QCOMPARE(UComboEintragSuchen(&combo, QStringLiteral("mei")), -1);
    QCOMPARE(UComboEintragSuchen(&combo, QStringLiteral("Schmidt")), -1);
    QCOMPARE(UComboEintragSuchen(nullptr, QStringLiteral("M")), -1);
    QComboBox leer;
    QCOMPARE(UComboSchluesselSuchen(&leer, QStringLiteral("1")), 0);
    QCOMPARE(UComboEintragSuchen(&leer, QString()), -1);
}

void TestUtilityZahlen::textZwischenKlammern_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("field caption") << "Artikelbezeichnung [ARTIKELBEZEICHNUNG1]"
                                   << "ARTIKELBEZEICHNUNG1";
    QTest::newRow("first pair") << "[a] und [b]"
                                << "a";
    QTest::newRow("no brackets") << "ohne"
                                 << "";
    QTest::newRow("only opening") << "Meier [4711"
                                  << "";
    // Both brackets are present but do not form a pair, because the closing one comes first.
    QTest::newRow("closing before opening") << "a]b[c"
                                            << "";
    QTest::newRow("empty brackets") << "x []"
                                    << "";
}

void TestUtilityZahlen::textZwischenKlammern() {
    QFETCH(QString, text);
    QFETCH(QString, erwartet);
    // Filled beforehand so that the rows expecting an empty text prove that the routine clears the
    // output and does not just leave it alone.
    QString ergebnis = QStringLiteral("alt");
    UTextZwischenKlammern(text, ergebnis);
    QCOMPARE(ergebnis, erwartet);
}

// The text is cut where the letters ORDER first occur, in upper or lower case, and the blank
// before them stays. Without a match the whole text is passed on.
void TestUtilityZahlen::orderByEntfernen_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("blank kept") << "SELECT * FROM Stammdaten ORDER BY Artikelnummer"
                                << "SELECT * FROM Stammdaten ";
    QTest::newRow("lower case") << "select * from Lager order by Lager"
                                << "select * from Lager ";
    QTest::newRow("no order") << "SELECT * FROM Lager"
                              << "SELECT * FROM Lager";
    // The match needs no word boundary and no BY after it: in BORDER it starts at index 8, so the
    // first 8 characters, "SELECT B", remain.
    QTest::newRow("earlier letters cut there") << "SELECT BORDER FROM T ORDER BY A"
                                               << "SELECT B";
    // In upper case ß becomes SS, one character longer. A position found in an uppercased copy
    // would cut one character too late in the original.
    QTest::newRow("position of the original text") << "SELECT 'ß' FROM T ORDER BY A"
                                                   << "SELECT 'ß' FROM T ";
}

void TestUtilityZahlen::orderByEntfernen() {
    QFETCH(QString, sql);
    QFETCH(QString, erwartet);
    QString ergebnis;
    UOrderByEntfernen(sql, ergebnis);
    QCOMPARE(ergebnis, erwartet);
}

void TestUtilityZahlen::kleineTextroutinen() {
    QString s;
    UPunktZuKomma(QStringLiteral("1.234.5"), s);
    QCOMPARE(s, QStringLiteral("1,234.5"));
    // s still holds the previous result, so this also shows that a text without a point is written
    // to the output unchanged. Only the first point was replaced above.
    UPunktZuKomma(QStringLiteral("12"), s);
    QCOMPARE(s, QStringLiteral("12"));

    // % and _ are the wildcards of SQL LIKE; either one alone is enough.
    QVERIFY(UPlatzhalterEnthalten(QStringLiteral("Schr%")));
    QVERIFY(UPlatzhalterEnthalten(QStringLiteral("M_ier")));
    QVERIFY(!UPlatzhalterEnthalten(QStringLiteral("Meier")));

    const QStringList monate = {"Januar", "Februar", "März", "April", "Mai", "Juni",
                                "Juli", "August", "September", "Oktober", "November", "Dezember"};
    // Months count from 1, the list from 0. That leaves 0 free as the result for an unknown name.
    for (int i = 0; i < monate.size(); ++i) QCOMPARE(UMonatsnummer(monate[i]), i + 1);
    // Names must match exactly: neither the spelling without umlaut nor a lower-case initial is
    // accepted.
    QCOMPARE(UMonatsnummer(QStringLiteral("Maerz")), 0);
    QCOMPARE(UMonatsnummer(QStringLiteral("januar")), 0);
    QCOMPARE(UMonatsnummer(QString()), 0);
}

TERVANI_TEST_MAIN(TestUtilityZahlen)
#include "tst_utilityzahlen.moc"
