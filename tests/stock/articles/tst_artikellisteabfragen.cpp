// The statements of the article list as built without a window: the sort
// statement on both databases, the filter's exact texts for one to three
// conditions with and without substring filtering and NOT, the typing of
// the terms, the wildcard rule, and the refusal of identifiers that are not
// of the fixed lists.

#include "TestMain.h"

#include "articles/ArtikellisteAbfragen.h"
#include "datamodule/ArtikelSpalten.h"

#include <QtTest>

namespace {

// Sets name and type and nothing else; a case that depends on another member of the declaration
// has to set that itself.
Db::FieldDef def(const char* name, Db::FieldType typ) {
    Db::FieldDef d;
    d.name = QLatin1String(name);
    d.type = typ;
    return d;
}

// The article list's declarations that the cases use.
QVector<Db::FieldDef> felder() {
    using T = Db::FieldType;
    // LAGERORT has to stay out of this list, because unbrauchbareBezeichner uses it as the sort
    // field that is refused.
    return {def("ARTIKELNUMMER", T::String), def("ARTIKELBEZEICHNUNG1", T::String), def("GRUPPE", T::String),
            def("LIEFERANT_NAME1", T::String), def("EK_EURO", T::Float), def("LAGERBESTAND", T::Float),
            def("LIEFERZEIT", T::Integer), def("VORLAGE_TERMIN", T::DateTime), def("MEMO", T::Memo)};
}

// All three conditions are filled whatever k is; k only sets the two switches. filter(1, ...) thus
// carries a complete second and third condition that must not show up in the statement, and
// filter(2, ...) a third one. The three operators and the two links differ, so that a mix-up
// between conditions shows in the text.
TFilterdaten filter(int k, bool teilstring, bool nicht) {
    TFilterdaten f;
    f.Teilstring = teilstring;
    f.Nicht = nicht;
    f.Filter2Aktiv = k >= 2;
    f.Filter3Aktiv = k >= 3;
    f.Feld1 = QStringLiteral("ARTIKELNUMMER");
    f.Feld2 = QStringLiteral("GRUPPE");
    f.Feld3 = QStringLiteral("LIEFERANT_NAME1");
    f.Operator1 = QStringLiteral("=");
    f.Operator2 = QStringLiteral(">=");
    f.Operator3 = QStringLiteral("<>");
    f.Begriff1 = QStringLiteral("A1");
    f.Begriff2 = QStringLiteral("B");
    f.Begriff3 = QStringLiteral("C");
    f.Verknuepfung1 = QStringLiteral("and");
    f.Verknuepfung2 = QStringLiteral("or");
    return f;
}

} // namespace

// Lets a TFilterdaten travel in a QVariant, which the test data column "f" of
// unbrauchbareBezeichner needs. The macro specialises a Qt template and therefore stands outside
// the unnamed namespace.
Q_DECLARE_METATYPE(TFilterdaten)

class TestArtikellisteAbfragen : public QObject {
    Q_OBJECT
private slots:
    void sortierung();
    void sortierschluesselSindArtikelspalten();
    // Qt Test calls the slot with the suffix _data first and then runs the slot of the same name
    // once for each row it added.
    void filtertexte_data();
    void filtertexte();
    void ordnungNachTypDesSortierfelds();
    void typisierteBegriffe_data();
    void typisierteBegriffe();
    void platzhalterregel();
    void unbrauchbareBezeichner_data();
    void unbrauchbareBezeichner();
    void haltbarkeit();
};

// With the flag false the statement gets NULLS FIRST, which Firebird knows; with true it is left
// out, as MySQL has no such clause. The column goes into the text as the caller spelled it, and
// "Lieferant_Name1" passes the column check in mixed case.
void TestArtikellisteAbfragen::sortierung() {
    const QString grund = QStringLiteral("Select Artikelnummer  from Stammdaten ");
    QCOMPARE(UStammdatenSortierSql(grund, QStringLiteral("LAGERBESTAND"), false),
             QStringLiteral("Select Artikelnummer  from Stammdaten ORDER BY LAGERBESTAND NULLS FIRST"));
    QCOMPARE(UStammdatenSortierSql(grund, QStringLiteral("Lieferant_Name1"), true),
             QStringLiteral("Select Artikelnummer  from Stammdaten ORDER BY Lieferant_Name1"));
    // Only a column of Stammdaten becomes part of a statement.
    for (const char* fremd : {"LAGERORT", "ARTIKELNUMMER; DROP TABLE Stammdaten", "", "1"})
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 UStammdatenSortierSql(grund, QLatin1String(fremd), false));
}

// The set drops duplicates, so a key listed twice in place of another brings the count below 12.
// Each key must be an article column, because UStammdatenSortierSql throws for one that is not.
void TestArtikellisteAbfragen::sortierschluesselSindArtikelspalten() {
    QSet<QString> spalten;
    for (const TSortierschluessel& s : Sortierschluessel) {
        QVERIFY2(UIstArtikelSpalte(QLatin1String(s.spalte)), s.spalte);
        spalten.insert(QLatin1String(s.spalte));
    }
    QCOMPARE(spalten.size(), 12);
    // Positions count from 0 and are fixed here: a key inserted ahead of this one moves it from 11
    // to 12 and fails the test. -1 means not found, as for MEMO, which is a field of the list but
    // no sort key.
    QCOMPARE(USortierschluesselIndex(QStringLiteral("lieferant_name1")), 11);
    QCOMPARE(USortierschluesselIndex(QStringLiteral("MEMO")), -1);
}

void TestArtikellisteAbfragen::filtertexte_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("teilstring");
    QTest::addColumn<bool>("nicht");
    QTest::addColumn<QString>("sql");
    // The sort field of these rows is a text field, hence UPPER; ordnungNachTypDesSortierfelds
    // covers the other types.
    const QString ende = QStringLiteral(" ORDER BY UPPER (ARTIKELNUMMER)");
    const QString s = QStringLiteral("SELECT * from Stammdaten WHERE ");
    QTest::newRow("1") << 1 << false << false << s + " ((ARTIKELNUMMER=:P1))" + ende;
    QTest::newRow("1 NOT") << 1 << false << true << s + "NOT ((ARTIKELNUMMER=:P1))" + ende;
    QTest::newRow("2") << 2 << false << false << s + " ((ARTIKELNUMMER=:P1) and (GRUPPE>=:P2))" + ende;
    // The conditions are joined without further brackets, so SQL binds "and" before "or": (1 and
    // 2) or 3. The outer pair of brackets makes NOT apply to the whole and not just to the first
    // condition.
    QTest::newRow("3 NOT") << 3 << false << true
                           << s + "NOT ((ARTIKELNUMMER=:P1) and (GRUPPE>=:P2) or (LIEFERANT_NAME1<>:P3))" + ende;
    // A single substring condition has one pair of brackets, where the exact comparison above has
    // two; from two conditions on both forms have the outer pair.
    QTest::newRow("1 Teilstring") << 1 << true << false << s + " (UPPER (ARTIKELNUMMER) LIKE UPPER(:P1))" + ende;
    QTest::newRow("2 Teilstring NOT")
        << 2 << true << true
        << s + "NOT ((UPPER (ARTIKELNUMMER) LIKE UPPER(:P1)) and (UPPER (GRUPPE) LIKE UPPER(:P2)))" + ende;
    QTest::newRow("3 Teilstring") << 3 << true << false
                                  << s + " ((UPPER (ARTIKELNUMMER) LIKE UPPER(:P1)) and (UPPER (GRUPPE) LIKE "
                                         "UPPER(:P2)) or (UPPER (LIEFERANT_NAME1) LIKE UPPER(:P3)))" +
                                         ende;
}

// The texts as written, the double blank after WHERE without NOT included;
// the statement binds exactly the k parameters.
void TestArtikellisteAbfragen::filtertexte() {
    QFETCH(int, k);
    QFETCH(bool, teilstring);
    QFETCH(bool, nicht);
    QFETCH(QString, sql);
    const auto abfrage = UFilterAbfrage(filter(k, teilstring, nicht), QStringLiteral("ARTIKELNUMMER"), felder(), false);
    // The result is empty when an identifier is refused. QVERIFY leaves the function in that case,
    // so the accesses below do not touch an empty result.
    QVERIFY(abfrage);
    QCOMPARE(abfrage->sql, sql);
    QCOMPARE(abfrage->parameter.size(), k);
    // The list counts from 0 and the names from 1: entry 0 is "P1", which belongs to :P1 in the
    // text.
    for (int i = 0; i < k; ++i) QCOMPARE(abfrage->parameter[i].first, QStringLiteral("P%1").arg(i + 1));
}

// Firebird would order UPPER of 100 before 20: a number or date key orders
// by its value.
void TestArtikellisteAbfragen::ordnungNachTypDesSortierfelds() {
    // Reads the result without checking it, so it may only be called with a sort field that
    // felder() declares.
    const auto sql = [](const char* sortierFeld) {
        return UFilterAbfrage(filter(1, false, false), QLatin1String(sortierFeld), felder(), false)->sql;
    };
    // Comparing the end is enough to rule out the other form, since " ORDER BY UPPER (EK_EURO)"
    // would end in a bracket.
    QVERIFY(sql("EK_EURO").endsWith(QStringLiteral(" ORDER BY EK_EURO")));
    QVERIFY(sql("VORLAGE_TERMIN").endsWith(QStringLiteral(" ORDER BY VORLAGE_TERMIN")));
    QVERIFY(sql("LIEFERANT_NAME1").endsWith(QStringLiteral(" ORDER BY UPPER (LIEFERANT_NAME1)")));
}

void TestArtikellisteAbfragen::typisierteBegriffe_data() {
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("begriff");
    QTest::addColumn<QVariant>("wert"); // invalid: conversion failure
    // The same input as in the next row: for a text field "12,5" stays text, for a float field it
    // becomes the number 12.5.
    QTest::newRow("Text") << "ARTIKELBEZEICHNUNG1"
                          << "12,5" << QVariant(QStringLiteral("12,5"));
    QTest::newRow("Fliesskomma") << "EK_EURO"
                                 << "12,5" << QVariant(12.5);
    // Only the comma is a decimal separator. "1.234" is refused and read neither as 1.234 nor as
    // 1234.
    QTest::newRow("Fliesskomma mit Punkt") << "EK_EURO"
                                           << "1.234" << QVariant();
    QTest::newRow("Fliesskomma Text") << "EK_EURO"
                                      << "abc" << QVariant();
    QTest::newRow("Ganzzahl") << "LIEFERZEIT"
                              << "14" << QVariant(qint64(14));
    QTest::newRow("Ganzzahl mit Komma") << "LIEFERZEIT"
                                        << "1,5" << QVariant();
    // Day, month and year with dots give midnight of that day; the ISO spelling in the next row is
    // refused.
    QTest::newRow("Datum um 0 Uhr") << "VORLAGE_TERMIN"
                                    << "01.03.2024" << QVariant(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    QTest::newRow("kein Datum") << "VORLAGE_TERMIN"
                                << "2024-03-01" << QVariant();
}

void TestArtikellisteAbfragen::typisierteBegriffe() {
    QFETCH(QString, feld);
    QFETCH(QString, begriff);
    QFETCH(QVariant, wert);
    TFilterdaten f = filter(1, false, false);
    f.Feld1 = feld;
    f.Begriff1 = begriff;
    // A term that does not fit its field's type throws, whereas a refused identifier gives an
    // empty result. The return keeps such a row from reaching the second call, where the exception
    // would not be caught.
    if (!wert.isValid()) {
        QVERIFY_THROWS_EXCEPTION(TFilterwertFehler,
                                 UFilterAbfrage(f, QStringLiteral("ARTIKELNUMMER"), felder(), false));
        return;
    }
    const auto abfrage = UFilterAbfrage(f, QStringLiteral("ARTIKELNUMMER"), felder(), false);
    QVERIFY(abfrage);
    QCOMPARE(abfrage->parameter[0].second, wert);
}

// With substring filtering: every term is text; a wildcard in one of the
// terms passes all of them unchanged, else each is wrapped in "%".
void TestArtikellisteAbfragen::platzhalterregel() {
    // The second condition is put on EK_EURO, a float field, on purpose: its term must come back
    // as text and not as a number.
    const auto werte = [](const QString& b1, const QString& b2) {
        TFilterdaten f = filter(2, true, false);
        f.Feld2 = QStringLiteral("EK_EURO");
        f.Begriff1 = b1;
        f.Begriff2 = b2;
        const auto abfrage = UFilterAbfrage(f, QStringLiteral("ARTIKELNUMMER"), felder(), false);
        QStringList w;
        for (const auto& p : abfrage->parameter) w << p.second.toString();
        return w;
    };
    QCOMPARE(werte(QStringLiteral("schr"), QStringLiteral("12,5")), (QStringList{"%schr%", "%12,5%"}));
    // The "%" in the first term also keeps "alpha" unwrapped, so that condition now matches the
    // whole value instead of a part of it.
    QCOMPARE(werte(QStringLiteral("Schr%"), QStringLiteral("alpha")), (QStringList{"Schr%", "alpha"}));
    // The underscore counts as a wildcard too, and it takes effect from the second term as well as
    // from the first.
    QCOMPARE(werte(QStringLiteral("a"), QStringLiteral("B_1")), (QStringList{"a", "B_1"}));
}

void TestArtikellisteAbfragen::unbrauchbareBezeichner_data() {
    QTest::addColumn<TFilterdaten>("f");
    QTest::addColumn<QString>("sortierFeld");
    QTest::addColumn<bool>("gebaut");

    // One variable serves all rows: the stream stores a copy, and the next case starts again from
    // filter(). A field missing in this reset would carry over into later rows.
    TFilterdaten f = filter(1, false, false);
    f.Feld1.clear(); // a field without selection
    QTest::newRow("Feld 1 ohne Auswahl") << f << "ARTIKELNUMMER" << false;
    f = filter(1, false, false);
    // Begins with a valid field name, but the text has to be a field of the list as a whole.
    f.Feld1 = QStringLiteral("ARTIKELNUMMER=ARTIKELNUMMER OR 1");
    QTest::newRow("Feld kein Feld der Liste") << f << "ARTIKELNUMMER" << false;
    f = filter(1, false, false);
    f.Operator1 = QStringLiteral("LIKE");
    QTest::newRow("Operator LIKE") << f << "ARTIKELNUMMER" << false;
    // Keeps the operator LIKE of the row before. With substring filtering the statement brings its
    // own LIKE and the chosen operator is not used, so it does not lead to a refusal.
    f.Teilstring = true;
    QTest::newRow("Operator LIKE mit Teilstring") << f << "ARTIKELNUMMER" << true;
    f = filter(2, false, false);
    f.Verknuepfung1 = QStringLiteral("xor");
    QTest::newRow("Verknuepfung 1 unbekannt") << f << "ARTIKELNUMMER" << false;
    f = filter(2, false, false);
    // With two conditions only the first link is used, the one between 1 and 2. Unusable values in
    // the unused members must not stop the statement.
    f.Verknuepfung2.clear();
    f.Feld3.clear();
    f.Operator3 = QStringLiteral("?");
    QTest::newRow("ungenutzte Verknuepfung 2, Feld 3") << f << "ARTIKELNUMMER" << true;
    f = filter(1, false, false);
    f.Filter3Aktiv = true; // a third condition without the second is not used
    f.Feld3.clear();
    QTest::newRow("Bedingung 3 ohne 2") << f << "ARTIKELNUMMER" << true;
    QTest::newRow("Sortierfeld fremd") << filter(1, false, false) << "LAGERORT" << false;
}

void TestArtikellisteAbfragen::unbrauchbareBezeichner() {
    QFETCH(TFilterdaten, f);
    QFETCH(QString, sortierFeld);
    QFETCH(bool, gebaut);
    // Only whether a statement was built is compared; a refusal must come as an empty result, as
    // an exception would fail the row.
    QCOMPARE(UFilterAbfrage(f, sortierFeld, felder(), false).has_value(), gebaut);
}

// The key date is the given day plus the number of days, at midnight. 2024 is a leap year: 28
// February plus 3 runs over the 29th and 1 March to 2 March.
void TestArtikellisteAbfragen::haltbarkeit() {
    QCOMPARE(UHaltbarkeitStichtag(QDate(2024, 2, 28), 0), QDateTime(QDate(2024, 2, 28), QTime(0, 0)));
    QCOMPARE(UHaltbarkeitStichtag(QDate(2024, 2, 28), 3), QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
}

TERVANI_TEST_MAIN(TestArtikellisteAbfragen)
#include "tst_artikellisteabfragen.moc"
