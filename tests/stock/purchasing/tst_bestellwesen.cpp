// The proposal statements and the quantity to order, without a database.
#include "TestMain.h"

#include "purchasing/Bestellwesen.h"

#include "db/MemDataset.h"

#include <optional>

using Wert = std::optional<double>;
// Qt's data tables move cells around by meta type, so the optional has to be known there before
// addColumn<Wert> and QFETCH can use it.
Q_DECLARE_METATYPE(Wert)

class TestBestellwesen : public QObject {
    Q_OBJECT
private slots:
    void vorschlagSql() {
        const auto v = UBestellvorschlagSql(BestellSelektion::Bestellvorschlaege, BestellSortierung::Lieferant);
        // A reorder level of 0 keeps an article out of the proposals. Coalesce matters because a
        // NULL order quantity would make the whole sum NULL and drop the row. With stock 2,
        // ordered 3 and level 5 the row is taken, since 2 + 3 <= 5.
        QCOMPARE(*v, QStringLiteral("SELECT * FROM Stammdaten WHERE (Bestellbestand > 0) and (Lagerbestand + "
                                    "Coalesce(Bestellmenge,0) <= Bestellbestand) ORDER BY Lieferant_Name1, Artikelnummer"));
        QCOMPARE(*UBestellvorschlagSql(BestellSelektion::AlleArtikel, BestellSortierung::Lagerbestand),
                 QStringLiteral("SELECT * FROM Stammdaten ORDER BY Lagerbestand, Artikelnummer"));
        // An unknown selection or sort order gives an empty result instead of some default
        // statement, so a caller has to test it before dereferencing.
        QVERIFY(!UBestellvorschlagSql(2, 0));
        QVERIFY(!UBestellvorschlagSql(0, 5));
        // The second argument is the language: 1 gives the Spanish heading, 0 the German one.
        QCOMPARE(UBestellvorschlaegeUeberschrift(BestellSelektion::AlleArtikel, 1), QStringLiteral("Todos los artículos"));
        QCOMPARE(UBestellvorschlaegeUeberschrift(BestellSelektion::Bestellvorschlaege, 0), QStringLiteral("Bestellvorschläge"));
    }

    void bestellmenge_data() {
        QTest::addColumn<Wert>("bestand");
        QTest::addColumn<Wert>("meldebestand");
        QTest::addColumn<Wert>("maximal");
        QTest::addColumn<Wert>("bestellt");
        QTest::addColumn<Wert>("mindestens");
        QTest::addColumn<QString>("menge");
        // An empty optional means the value is not set, which differs from 0: without a maximum
        // the quantity fills up to the reorder level instead.
        const Wert n;
        // 20 - 2 - 3 = 15, already above the minimum of 10.
        QTest::newRow("bis zum Maximum, abzüglich bestellt") << Wert(2) << Wert(5) << Wert(20) << Wert(3) << Wert(10) << "15,00";
        // 5 - 2 = 3 is below the minimum order, so 10 results.
        QTest::newRow("Mindestbestellmenge hebt an") << Wert(2) << Wert(5) << n << n << Wert(10) << "10,00";
        QTest::newRow("Maximum gleich Meldebestand") << Wert(1) << Wert(5) << Wert(5) << n << n << "4,00";
        // 5 - 50 = -45: without a minimum order the negative result is passed through and not cut
        // to 0.
        QTest::newRow("über dem Meldebestand negativ") << Wert(50) << Wert(5) << n << n << n << "-45,00";
        QTest::newRow("negativ, von der Mindestmenge angehoben") << Wert(50) << Wert(5) << n << n << Wert(10) << "10,00";
        // 4 - 1.25 - 0.5 = 2.25, returned as text with a decimal comma and two places.
        QTest::newRow("Bruchteile") << Wert(1.25) << Wert(4) << n << Wert(0.5) << n << "2,25";
    }
    void bestellmenge() {
        QFETCH(Wert, bestand);
        QFETCH(Wert, meldebestand);
        QFETCH(Wert, maximal);
        QFETCH(Wert, bestellt);
        QFETCH(Wert, mindestens);
        QFETCH(QString, menge);
        // The braces fill the argument by position, so the order here must stay stock, reorder
        // level, maximum, ordered, minimum.
        QCOMPARE(UBestellmenge({bestand, meldebestand, maximal, bestellt, mindestens}), menge);
    }

    // A search term the chosen field's type cannot take is caught before the search.
    void suchbegriffPasst() {
        Db::MemDataset ds;
        const auto feld = [](const char* name, Db::FieldType typ) {
            Db::FieldDef d;
            d.name = QLatin1String(name);
            d.type = typ;
            return d;
        };
        // The check needs nothing but the field types, so the dataset is opened without a single
        // row.
        ds.setFieldDefs({feld("ARTIKELNUMMER", Db::FieldType::String), feld("LIEFERZEIT", Db::FieldType::Integer),
                         feld("LAGERBESTAND", Db::FieldType::Float), feld("LETZTER_WE", Db::FieldType::DateTime)});
        ds.open();
        // With no field chosen there is no type to violate, and any text passes.
        QVERIFY(USuchbegriffPasst(ds, QString(), QStringLiteral("x")));
        QVERIFY(USuchbegriffPasst(ds, QStringLiteral("ARTIKELNUMMER"), QStringLiteral("x")));
        QVERIFY(USuchbegriffPasst(ds, QStringLiteral("LIEFERZEIT"), QStringLiteral("7")));
        // The same "7,5" is refused for an integer field and accepted for a float field below.
        QVERIFY(!USuchbegriffPasst(ds, QStringLiteral("LIEFERZEIT"), QStringLiteral("7,5")));
        QVERIFY(USuchbegriffPasst(ds, QStringLiteral("LAGERBESTAND"), QStringLiteral("7,5")));
        QVERIFY(!USuchbegriffPasst(ds, QStringLiteral("LAGERBESTAND"), QStringLiteral("viel")));
        QVERIFY(USuchbegriffPasst(ds, QStringLiteral("LETZTER_WE"), QStringLiteral("01.02.2024")));
        QVERIFY(!USuchbegriffPasst(ds, QStringLiteral("LETZTER_WE"), QStringLiteral("x")));
    }
};

TERVANI_TEST_MAIN(TestBestellwesen)
#include "tst_bestellwesen.moc"
