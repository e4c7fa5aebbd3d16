// The location form's statements, sums and the location-name generator,
// without a database.
#include "TestMain.h"

#include "locations/LagerDefinition.h"
#include "locations/LagerortAbfragen.h"
#include "locations/LagerortSummen.h"

#include "db/MemDataset.h"

#include <array>
#include <memory>

// Checks the functions behind the location form by their results: filter and chart statements,
// goods-movement statements and columns, report choice, sum texts and the location-name generator.
// Statements are compared as text and are not run. The sums work on in-memory datasets that
// zeilen() fills, the generator on definitions that definition() builds. The slots share no state
// beyond the constant column list, so each one can run alone or in any order.
Q_DECLARE_METATYPE(QList<QList<double>>)
using Ebenen = std::array<int, 3>;
// The alias is needed because the comma in std::array<int, 3> would split the type into two macro
// arguments, here and in QFETCH. It names the same type, so a column added as std::array<int, 3>
// can be fetched as Ebenen.
Q_DECLARE_METATYPE(Ebenen)

namespace {

// The columns the filter may name. DATUM must stay out of this list, because filterSql() uses it
// as a column that is not declared visible.
const QStringList Sichtbar{"LAGER", "LAGERORT", "LAGERORTBESCHREIBUNG", "LAGERORTBESCHREIBUNG2",
                           "LAGERORTTYP", "BESTAND_MAX", "GESPERRT", "FREIFELD1",
                           "FREIFELD2", "FREIFELD3", "FREIFELD4"};

// Sets only name and type; the other members of the definition keep their defaults.
Db::FieldDef feld(const char* name, Db::FieldType typ) {
    Db::FieldDef d;
    d.name = QLatin1String(name);
    d.type = typ;
    return d;
}

// Rows of (quantity, packing unit, EK, VK, price) under the given column names.
std::unique_ptr<Db::MemDataset> zeilen(const char* mengenfeld, const QList<QList<double>>& werte) {
    auto ds = std::make_unique<Db::MemDataset>();
    // Only the first column's name varies, because stock lists and movement lists name their
    // quantity differently. A sum function that looks for another name does not find its column,
    // which summenFehler() uses.
    ds->setFieldDefs({feld(mengenfeld, Db::FieldType::Float), feld("VERPACKUNGSEINHEIT", Db::FieldType::Float),
                      feld("EK_EURO", Db::FieldType::Float), feld("VK_EURO", Db::FieldType::Float),
                      feld("PREIS", Db::FieldType::Float)});
    ds->open();
    for (const QList<double>& z : werte) {
        ds->append();
        // A row may be shorter than the five columns: artikelSummen_data() gives four values and
        // leaves PREIS unset. A row must not be longer, since the index goes straight to field(i).
        for (int i = 0; i < z.size(); ++i) ds->field(i)->setValue(z[i]);
        ds->post();
    }
    return ds;
}

// The two arrays run in the order Regal, Boden, Fach: anzahl is how many numbers a level gets,
// start its first number. t1 and t2 are the separators between the levels.
TLagerDefinition definition(std::array<int, 3> anzahl, std::array<int, 3> start, QString t1 = "-", QString t2 = "-") {
    TLagerDefinition d;
    d.anzahl = anzahl;
    d.start = start;
    d.name = {QStringLiteral("Regal"), QStringLiteral("Boden"), QStringLiteral("Fach")};
    d.trenner1 = t1;
    d.trenner2 = t2;
    return d;
}

} // namespace

// Qt Test runs a slot once for each row that its namesake ending in _data has added. Columns are
// fetched by name, so the name and type in addColumn and QFETCH have to agree.
class TestLagerortAbfragen : public QObject {
    Q_OBJECT
private slots:
    // Modes 1 and 2 take only a declared-visible field; 3 and 4 are fixed.
    void filterSql() {
        // The field name becomes part of the statement text, while the search term stays outside
        // as :P1. That is why the name has to come from the list of visible columns.
        QCOMPARE(*ULagerFilterSql(1, "LAGER", Sichtbar), QStringLiteral("SELECT * from Lager WHERE LAGER = :P1"));
        // The statement holds no wildcards: whatever LIKE should match around the term has to be
        // in the value bound to P1. UPPER on both sides makes the match ignore case.
        QCOMPARE(*ULagerFilterSql(2, "LAGERORT", Sichtbar),
                 QStringLiteral("SELECT * from Lager WHERE UPPER (LAGERORT) LIKE UPPER(:P1)"));
        // The field argument has no influence in modes 3 and 4: neither an unknown name nor a null
        // string prevents the fixed statement.
        QCOMPARE(*ULagerFilterSql(3, "egal", Sichtbar), FreieLagerorteSql);
        QCOMPARE(*ULagerFilterSql(4, QString(), Sichtbar), GesperrteLagerorteSql);
        // None of these equals a list entry: an undeclared column, a column name with more SQL
        // behind it, a lower-case spelling and a caption. The look-up therefore has to compare the
        // whole name and its case.
        for (const QString& fremd : {QStringLiteral("DATUM"), QStringLiteral("LAGER; DROP TABLE Lager"),
                                     QStringLiteral("lager"), QStringLiteral("< Alle Datenfelder >")}) {
            QVERIFY2(!ULagerFilterSql(1, fremd, Sichtbar), qPrintable(fremd));
            QVERIFY2(!ULagerFilterSql(2, fremd, Sichtbar), qPrintable(fremd));
        }
        // 0 and 5 lie directly outside the modes 1 to 4 and give no statement, even with a
        // permitted field.
        QVERIFY(!ULagerFilterSql(0, "LAGER", Sichtbar));
        QVERIFY(!ULagerFilterSql(5, "LAGER", Sichtbar));
    }

    void filterWert_data() {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("begriff");
        QTest::addColumn<QVariant>("erwartet"); // invalid: no conversion
        QTest::newRow("text") << int(Db::FieldType::String) << "x" << QVariant("x");
        QTest::newRow("ganz") << int(Db::FieldType::Integer) << "3" << QVariant(qint64(3));
        QTest::newRow("ganz x") << int(Db::FieldType::Integer) << "x" << QVariant();
        // A fraction in an integer field is refused, not cut down to 1.
        QTest::newRow("ganz 1,5") << int(Db::FieldType::Integer) << "1,5" << QVariant();
        // The term is read with a decimal comma, so "12,5" becomes 12.5.
        QTest::newRow("zahl") << int(Db::FieldType::Float) << "12,5" << QVariant(12.5);
        // An empty term is no number and must not turn into a search for 0.
        QTest::newRow("zahl leer") << int(Db::FieldType::Float) << "" << QVariant();
        // Dates are read as day.month.year, and the value is midnight of that day.
        QTest::newRow("datum") << int(Db::FieldType::DateTime) << "03.02.2024"
                               << QVariant(QDateTime(QDate(2024, 2, 3), QTime(0, 0)));
        // 31 February is refused and does not roll over into March.
        QTest::newRow("datum x") << int(Db::FieldType::DateTime) << "31.02.2024" << QVariant();
    }
    void filterWert() {
        QFETCH(int, typ);
        QFETCH(QString, begriff);
        QFETCH(QVariant, erwartet);
        const std::optional<QVariant> w = ULagerFilterWert(Db::FieldType(typ), begriff);
        // The presence of a result is checked first, since a failed conversion returns an empty
        // optional. That differs from the Blob case below, where the optional holds a value and
        // this value is an invalid QVariant.
        QCOMPARE(w.has_value(), erwartet.isValid());
        if (w) QCOMPARE(*w, erwartet);
        // A type that takes no value leaves P1 unset.
        QCOMPARE(*ULagerFilterWert(Db::FieldType::Blob, "x"), QVariant());
    }

    // Only the free and the locked filter carry over into the chart.
    void chartAbfrage_data() {
        QTest::addColumn<bool>("filter");
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("bedingung");
        QTest::addColumn<QString>("titel");
        const QString alle = "Alle 7 Lagerorte (Blau=Gesamtlagerortbestand / Rot=max. Lagerortbestand)";
        // Mode 3 would select the free locations, but with the filter switched off it must not
        // count.
        QTest::newRow("ohne Filter") << false << 3 << "" << alle;
        // A substring filter does not narrow the chart, so statement and title are those for all
        // locations.
        QTest::newRow("Teilstring") << true << 2 << "" << alle;
        // The blank at the end of the condition is needed, because GROUP BY follows it directly.
        // The NULL test works through the outer join: a location without a row in Lagerorte is
        // kept, with La.Lagerort empty.
        QTest::newRow("frei") << true << 3 << "WHERE (La.Lagerort is NULL) and (L.Gesperrt <> 'J') "
                              << "Alle 7 freien Lagerorte (Blau=Gesamtlagerortbestand / Rot=max. Lagerortbestand)";
        QTest::newRow("gesperrt") << true << 4 << "WHERE L.Gesperrt = 'J' "
                                  << "Alle 7 gesperrten Lagerorte (Blau=Gesamtlagerortbestand / Rot=max. Lagerortbestand)";
    }
    void chartAbfrage() {
        QFETCH(bool, filter);
        QFETCH(int, modus);
        QFETCH(QString, bedingung);
        QFETCH(QString, titel);
        const TLagerChartAbfrage a = ULagerChartAbfrage(filter, modus);
        // The whole text is compared, including the two blanks before LEFT. The condition must sit
        // between the join and GROUP BY; an empty one leaves the rest unchanged.
        QCOMPARE(a.sql, QStringLiteral("SELECT L.Lager, L.Lagerort, L.Lagerorttyp, L.Gesperrt, L.Bestand_Max, "
                                       "Sum(La.Lagerortbestand) AS Anzahl FROM Lager L  LEFT OUTER JOIN Lagerorte La ON "
                                       "(L.Lager = La.Lager) and (L.Lagerort = La.Lagerort) ") +
                            bedingung +
                            QStringLiteral("GROUP BY L.Lager, L.Lagerort, L.Lagerorttyp, L.Gesperrt, L.Bestand_Max "
                                           "ORDER BY L.Lager Asc, L.Lagerort Asc"));
        // The title is completed only when the number of locations is passed in, here 7 as in the
        // expected texts.
        QCOMPARE(a.titel(7), titel);
    }

    // Kind × check box × time filter × month × sort: the statement's pieces.
    void warenbewegungen_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("artikel");
        QTest::addColumn<bool>("zeit");
        QTest::addColumn<int>("monat");
        QTest::addColumn<int>("sortierung");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<bool>("zurueck");
        // Month 3 is given but the time filter is off, so neither year nor month may appear in the
        // WHERE clause.
        QTest::newRow("Eingang schlicht") << 0 << false << false << 3 << 1
                                          << "WHERE (U.LAGER = :P1 and U.LAGERORT = :P2) "
                                          << "ORDER BY U.LIEFERDATUM desc, U.UHRZEIT desc, U.ARTIKELNUMMER desc" << false;
        // All conditions together show the parameter numbers: P1 and P2 for the location, P3
        // article, P4 year, P5 month.
        QTest::newRow("Ausgang Artikel Jahr Monat")
            << 1 << true << true << 3 << 0
            << "WHERE (U.LAGER = :P1 and U.LAGERORT = :P2) and U.ARTIKELNUMMER = :P3 and Extract(YEAR From "
               "U.LIEFERDATUM) = :P4 and Extract(MONTH From U.LIEFERDATUM) = :P5 "
            << "ORDER BY U.ARTIKELNUMMER desc, U.LIEFERDATUM desc, U.UHRZEIT desc" << false;
        // Month 0 means the whole year. P4 follows P2 here without a P3: the numbers belong to
        // their conditions and do not close up when one is left out.
        QTest::newRow("Eingang Jahr ohne Monat")
            << 0 << false << true << 0 << 2
            << "WHERE (U.LAGER = :P1 and U.LAGERORT = :P2) and Extract(YEAR From U.LIEFERDATUM) = :P4 "
            << "ORDER BY U.SACHBEARBEITER desc, U.LIEFERDATUM desc, U.UHRZEIT desc" << false;
        // For transfers the location and date columns have other names, and kind 2 filters on the
        // receiving side. Sort value 12 is BEMERKUNG10, the entry that warenbewegungenAusserhalb()
        // finds at index 12 of the sort list.
        QTest::newRow("Umbuch ein Bemerkung10")
            << 2 << false << true << 12 << 12
            << "WHERE (U.EINGANGSLAGER = :P1 and U.EINGANGSLAGERORT = :P2) and Extract(YEAR From U.UMBUCHDATUM) = :P4 "
               "and Extract(MONTH From U.UMBUCHDATUM) = :P5 "
            << "ORDER BY U.BEMERKUNG10 desc, U.UMBUCHDATUM desc, U.UHRZEIT desc" << false;
        QTest::newRow("Umbuch aus Bemerkung") << 3 << true << false << 5 << 3
                                              << "WHERE (U.AUSGANGSLAGER = :P1 and U.AUSGANGSLAGERORT = :P2) and "
                                                 "U.ARTIKELNUMMER = :P3 "
                                              << "ORDER BY U.BEMERKUNG desc, U.UMBUCHDATUM desc, U.UHRZEIT desc" << false;
        // Sorting by location uses the opposite side. The location's own side is fixed by the
        // WHERE clause, so it is equal in all rows and would give no order. Kind 3 below mirrors
        // this.
        QTest::newRow("Umbuch ein nach Lagerort")
            << 2 << false << false << 0 << 13 << "WHERE (U.EINGANGSLAGER = :P1 and U.EINGANGSLAGERORT = :P2) "
            << "ORDER BY U.AUSGANGSLAGER desc, U.AUSGANGSLAGERORT desc, U.UMBUCHDATUM desc, U.UHRZEIT desc" << false;
        QTest::newRow("Umbuch aus nach Lagerort")
            << 3 << false << false << 0 << 13 << "WHERE (U.AUSGANGSLAGER = :P1 and U.AUSGANGSLAGERORT = :P2) "
            << "ORDER BY U.EINGANGSLAGER desc, U.EINGANGSLAGERORT desc, U.UMBUCHDATUM desc, U.UHRZEIT desc" << false;
        // Receipts have no opposite location, so sort value 13 falls back to the date order of
        // value 1, and the result reports this in sortierungZurueckgesetzt.
        QTest::newRow("Eingang nach Lagerort: Datum")
            << 0 << false << false << 0 << 13 << "WHERE (U.LAGER = :P1 and U.LAGERORT = :P2) "
            << "ORDER BY U.LIEFERDATUM desc, U.UHRZEIT desc, U.ARTIKELNUMMER desc" << true;
    }
    void warenbewegungen() {
        QFETCH(int, art);
        QFETCH(bool, artikel);
        QFETCH(bool, zeit);
        QFETCH(int, monat);
        QFETCH(int, sortierung);
        QFETCH(QString, where);
        QFETCH(QString, orderBy);
        QFETCH(bool, zurueck);
        const std::optional<TWarenbewegungenAbfrage> a = UWarenbewegungenAbfrage(art, artikel, zeit, monat, sortierung);
        QVERIFY(a);
        // Kinds 0 and 1 read their own tables; 2 and 3 share Umbuch and differ only in the side
        // they filter on.
        const QString from = art <= 1 ? (art == 0 ? "FROM Eingang U JOIN" : "FROM Ausgang U JOIN") : "FROM Umbuch U JOIN";
        QVERIFY2(a->sql.contains(from), qPrintable(a->sql));
        // endsWith() ties the WHERE clause to the end of the join and lets nothing follow the
        // ORDER BY.
        QVERIFY2(a->sql.endsWith("S.ARTIKELNUMMER " + where + orderBy), qPrintable(a->sql));
        QCOMPARE(a->artikel, artikel);
        QCOMPARE(a->jahr, zeit);
        // The flags have to agree with the placeholders in the text: P5 exists only with the time
        // filter on and a month above 0. Twelve with the filter off would still give false.
        QCOMPARE(a->monat, zeit && monat > 0);
        QCOMPARE(a->sortierungZurueckgesetzt, zurueck);
        // Prices belong to receipts and issues only, the customer number to transfers only.
        QCOMPARE(a->sql.contains("U.PREIS"), art <= 1);
        QCOMPARE(a->sql.contains("U.KUNDENNUMMER"), art >= 2);
    }

    // The declared columns follow the SELECT, so the list keeps its column order.
    void warenbewegungenSpalten() {
        for (int art = 0; art <= 3; ++art) {
            const QString sql = UWarenbewegungenAbfrage(art, false, false, 0, 1)->sql;
            QStringList imSelect;
            // Cuts out the column list: mid() skips the 7 characters of "SELECT ", and the length
            // is shortened by the same 7 because indexOf() counts from the start. The split needs
            // ", " between columns and nowhere inside an expression.
            for (QString teil : sql.mid(7, sql.indexOf(" FROM ") - 7).split(", ")) {
                // An alias is the name the dataset sees, so it replaces the expression before it.
                // Without an alias the next line drops the table prefix: "U.PREIS" becomes
                // "PREIS".
                if (teil.contains(" as ")) teil = teil.section(" as ", 1);
                imSelect << teil.section('.', -1);
            }
            QStringList deklariert;
            const QVector<Db::FieldDef> spalten = *UWarenbewegungenSpalten(art);
            for (const Db::FieldDef& d : spalten) deklariert << d.name;
            // Comparing the lists as a whole catches a missing column and also two that changed
            // places.
            QCOMPARE(deklariert, imSelect);
        }
        const QVector<Db::FieldDef> umbuchEin = *UWarenbewegungenSpalten(2);
        // A name that is not in the list gives false as well, the same as a hidden column.
        const auto sichtbar = [&](const char* name) {
            for (const Db::FieldDef& d : umbuchEin)
                if (d.name == QLatin1String(name)) return d.visible;
            return false;
        };
        // For incoming transfers the receiving location is the one chosen in the form and the same
        // in every row, so it is hidden; the sending location is shown.
        QVERIFY(!sichtbar("EINGANGSLAGERORT"));
        QVERIFY(sichtbar("AUSGANGSLAGERORT"));
        QVERIFY(!sichtbar("VERPACKUNGSEINHEIT"));
        QVERIFY(!UWarenbewegungenSpalten(4));
    }

    void warenbewegungenAusserhalb() {
        // Kinds run from 0 to 3 and sort values from 0 to 13; the values just outside give an
        // empty optional, not a default statement.
        QVERIFY(!UWarenbewegungenAbfrage(4, false, false, 0, 1));
        QVERIFY(!UWarenbewegungenAbfrage(-1, false, false, 0, 1));
        QVERIFY(!UWarenbewegungenAbfrage(0, false, false, 0, 14));
        QCOMPARE(UWarenbewegungenSortierungen().size(), 14);
        QCOMPARE(UWarenbewegungenSortierungen()[12], QStringLiteral("Bemerkung10"));
        // Thirteen entries leave room for one before the twelve months, in line with month 0
        // meaning no month filter.
        QCOMPARE(UWarenbewegungenMonate().size(), 13);
    }

    // After 2030 the years run on to this one.
    void jahre() {
        QCOMPARE(UWarenbewegungenJahre(2024).first(), QStringLiteral("2000"));
        QCOMPARE(UWarenbewegungenJahre(2024).last(), QStringLiteral("2030"));
        QCOMPARE(UWarenbewegungenJahre(2033).last(), QStringLiteral("2033"));
        // Both ends count: 2000 to 2033 are 34 entries.
        QCOMPARE(UWarenbewegungenJahre(2033).size(), 34);
    }

    void berichte_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("projekt");
        QTest::addColumn<int>("daten");
        // The enum travels as int, so the column needs no metatype of its own; berichte() casts
        // its side the same way.
        QTest::newRow("0") << 0 << 0 << "Lagerorte/Artikel"
                           << "Lag_Art.lst" << int(TBerichtsdaten::MasterDetail);
        QTest::newRow("1") << 1 << 0 << "Lagerorte"
                           << "Lager.lst" << int(TBerichtsdaten::LagerListe);
        QTest::newRow("2") << 2 << 0 << "Lagerorte/Artikel"
                           << "LagArt.lst" << int(TBerichtsdaten::ZugeordneteArtikel);
        QTest::newRow("3") << 3 << 0 << "Lagerorte-Frei"
                           << "Lag_FreiK.lst" << int(TBerichtsdaten::FreieLagerorte);
        QTest::newRow("4") << 4 << 0 << "Lagerorte-Frei"
                           << "Lag_FreiL.lst" << int(TBerichtsdaten::FreieLagerorte);
        QTest::newRow("5") << 5 << 0 << "Lagerorte-Gesperrt"
                           << "Lag_Gesperrt.lst"
                           << int(TBerichtsdaten::GesperrteLagerorte);
        // At index 6 the movement kind chooses title and project. Both transfer kinds share the
        // title but have separate project files.
        QTest::newRow("6 WE") << 6 << 0 << "Lagerort/WE"
                              << "LagerWE.lst" << int(TBerichtsdaten::Warenbewegungen);
        QTest::newRow("6 WA") << 6 << 1 << "Lagerort/WA"
                              << "LagerWA.lst" << int(TBerichtsdaten::Warenbewegungen);
        QTest::newRow("6 WUE") << 6 << 2 << "Lagerort/WU"
                               << "LagerWUE.lst" << int(TBerichtsdaten::Warenbewegungen);
        QTest::newRow("6 WUA") << 6 << 3 << "Lagerort/WU"
                               << "LagerWUA.lst" << int(TBerichtsdaten::Warenbewegungen);
    }
    void berichte() {
        QFETCH(int, index);
        QFETCH(int, art);
        QFETCH(QString, titel);
        QFETCH(QString, projekt);
        QFETCH(int, daten);
        const std::optional<TLagerBericht> b = ULagerBericht(index, art);
        QVERIFY(b);
        QCOMPARE(b->titel, titel);
        QCOMPARE(b->projekt, projekt);
        QCOMPARE(int(b->daten), daten);
        // 7 is one past the last report and gives none.
        QVERIFY(!ULagerBericht(7, 0));
    }

    // --- sums ---

    void artikelSummen_data() {
        QTest::addColumn<QList<QList<double>>>("werte"); // stock, VE, EK, VK
        QTest::addColumn<QString>("text");
        // The prices are per packing unit: 20 / 10 = 2 units, which gives 2 × 5 = 10,00 and 2 × 8
        // = 16,00. The stock itself is summed undivided.
        QTest::newRow("VE 10") << QList<QList<double>>{{20, 10, 5, 8}}
                               << "Summen: Lagerortbestände: 20 /  EK/Euro: 10,00 € /  VK/Euro: 16,00 €";
        // A packing unit of 0 counts as 1, so nothing is divided by zero: EK is 2 × 1.5 + 3 × 1 =
        // 6,00 and VK 2 × 2 + 3 × 1 = 7,00.
        QTest::newRow("VE 1 und leer") << QList<QList<double>>{{2, 1, 1.5, 2}, {3, 0, 1, 1}}
                                       << "Summen: Lagerortbestände: 5 /  EK/Euro: 6,00 € /  VK/Euro: 7,00 €";
        // Two rows without EK give the note only once. It ends in a blank of its own, hence the
        // two blanks before the next slash.
        QTest::newRow("zwei ohne EK") << QList<QList<double>>{{1, 0, 0, 2}, {2.5, 0, 0, 2}}
                                      << "Summen: Lagerortbestände: 3,5 /  EK/Euro: 0,00 € (Fehlende EK)  /  VK/Euro: "
                                         "7,00 €";
        QTest::newRow("ohne VK") << QList<QList<double>>{{1, 0, 1, 0}}
                                 << "Summen: Lagerortbestände: 1 /  EK/Euro: 1,00 € /  VK/Euro: 0,00 € (Fehlende VK) ";
        // With no rows the sums are 0 and no note about missing prices appears.
        QTest::newRow("leer") << QList<QList<double>>{}
                              << "Summen: Lagerortbestände: 0 /  EK/Euro: 0,00 € /  VK/Euro: 0,00 €";
    }
    void artikelSummen() {
        QFETCH(QList<QList<double>>, werte);
        QFETCH(QString, text);
        auto ds = zeilen("LAGERORTBESTAND", werte);
        // Starts from the last row, so that the check for record 1 below shows that the sum
        // function moved the cursor and did not merely find it there.
        if (!werte.isEmpty()) ds->last();
        QCOMPARE(UZugeordneteArtikelSummen(*ds), text);
        // Summing must leave the bound controls enabled, otherwise the list in the form would stop
        // following the dataset.
        QVERIFY(!ds->controlsDisabled());
        if (!werte.isEmpty()) QCOMPARE(ds->recNo(), 1);
    }

    void bewegungsSummen_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<QList<QList<double>>>("werte"); // quantity, VE, EK, VK, price
        QTest::addColumn<QString>("text");
        // 20 / 10 = 2 packing units, so price 3 gives 6,00, EK 1 gives 2,00 and VK 2 gives 4,00.
        QTest::newRow("Eingang VE 10") << 0 << QList<QList<double>>{{20, 10, 1, 2, 3}}
                                       << "Summen: Eingänge: 20 /  Preis: 6,00 € /  EK/Euro: 2,00 € /  VK/Euro: 4,00 €";
        QTest::newRow("Ausgang ohne Preis")
            << 1 << QList<QList<double>>{{1, 0, 1, 1, 0}, {2, 0, 1, 1, 0}}
            << "Summen: Ausgänge: 3 /  Preis: 0,00 € (Fehl. Preis)  /  EK/Euro: 3,00 € /  VK/Euro: 3,00 €";
        // Transfers have no price part, so the missing price gives no note either. EK is 4 / 2 × 1
        // = 2,00.
        QTest::newRow("Umbuch ein") << 2 << QList<QList<double>>{{4, 2, 1, 0, 0}}
                                    << "Summen: Umbuch.(Eingang): 4 /  EK/Euro: 2,00 € /  VK/Euro: 0,00 € (Fehlende VK) ";
        QTest::newRow("Umbuch aus") << 3 << QList<QList<double>>{{1.5, 0, 2, 2, 0}}
                                    << "Summen: Umbuch.(Ausgang): 1,5 /  EK/Euro: 3,00 € /  VK/Euro: 3,00 €";
    }
    void bewegungsSummen() {
        QFETCH(int, art);
        QFETCH(QList<QList<double>>, werte);
        QFETCH(QString, text);
        auto ds = zeilen(art <= 1 ? "LIEFERMENGE" : "MENGE", werte);
        QCOMPARE(UWarenbewegungenSummen(*ds, art), text);
        // An unknown kind gives an empty text, not the error text, although the dataset is the
        // same.
        QCOMPARE(UWarenbewegungenSummen(*ds, 4), QString());
    }

    // A list whose columns do not fit gives the fixed error texts.
    void summenFehler() {
        // The quantity column is MENGE, while the article sums look for LAGERORTBESTAND and the
        // receipts for LIEFERMENGE.
        auto ds = zeilen("MENGE", {{1, 1, 1, 1, 1}});
        QCOMPARE(UZugeordneteArtikelSummen(*ds), QStringLiteral("Zugeordnete Artikel - Fehler bei der Berechnung der Summen"));
        QCOMPARE(UWarenbewegungenSummen(*ds, 0), QStringLiteral("Warenbewegungen - Fehler bei der Berechnung der Summen"));
        // The failing way out has to enable the controls again too.
        QVERIFY(!ds->controlsDisabled());
    }

    // --- the name generator ---

    void namen_data() {
        QTest::addColumn<std::array<int, 3>>("anzahl");
        QTest::addColumn<std::array<int, 3>>("start");
        QTest::addColumn<QString>("trenner2");
        QTest::addColumn<QStringList>("erwartet");
        QStringList zwoelf;
        // The loops set the expected order: the last level runs fastest, so Regal1-Boden1-Fach3 is
        // followed by Regal1-Boden2-Fach1.
        for (int r = 1; r <= 2; ++r)
            for (int b = 1; b <= 2; ++b)
                for (int f = 1; f <= 3; ++f) zwoelf << QStringLiteral("Regal%1-Boden%2-Fach%3").arg(r).arg(b).arg(f);
        QTest::newRow("2x2x3") << std::array<int, 3>{2, 2, 3} << std::array<int, 3>{1, 1, 1} << "-" << zwoelf;
        QStringList ohneBoden;
        for (int r = 1; r <= 3; ++r)
            for (int f = 1; f <= 4; ++f) ohneBoden << QStringLiteral("Regal%1/Fach%2").arg(r).arg(f);
        // A count of 0 leaves the middle level out together with the first separator. What remains
        // is joined by the second one, which is "/" here to tell it from the "-" that namen()
        // passes as the first.
        QTest::newRow("3x0x4") << std::array<int, 3>{3, 0, 4} << std::array<int, 3>{1, 1, 1} << "/" << ohneBoden;
        // The start values 7 belong to levels that are left out and have no effect. Counting from
        // 0, three names end at Regal2.
        QTest::newRow("eine Ebene ab 0") << std::array<int, 3>{3, 0, 0} << std::array<int, 3>{0, 7, 7} << "-"
                                         << QStringList{"Regal0", "Regal1", "Regal2"};
        // Numbers are written in full without padding or grouping, also where the digits grow from
        // 9 to 10.
        QTest::newRow("Start 1000000") << std::array<int, 3>{1, 2, 0} << std::array<int, 3>{1000000, 9, 0} << "-"
                                       << QStringList{"Regal1000000-Boden9", "Regal1000000-Boden10"};
        // Without a first level there are no names at all, whatever the other two counts say.
        QTest::newRow("keine") << std::array<int, 3>{0, 2, 3} << std::array<int, 3>{1, 1, 1} << "-" << QStringList{};
    }
    void namen() {
        QFETCH(Ebenen, anzahl);
        QFETCH(Ebenen, start);
        QFETCH(QString, trenner2);
        QFETCH(QStringList, erwartet);
        const TLagerDefinition d = definition(anzahl, start, "-", trenner2);
        QCOMPARE(ULagerortnamen(d), erwartet);
        // The count is worked out separately and has to match the list: 2 × 2 × 3 = 12, and 3 × 4
        // = 12 when the middle level is left out, not 0.
        QCOMPARE(ULagerortAnzahl(d), qint64(erwartet.size()));
    }

    void namensregeln() {
        // 50 characters are the longest name allowed and 51 fail. One bad name decides the result
        // for the whole list.
        QCOMPARE(ULagerortnamenPruefen({"Regal1", QString(50, 'x')}), TNamensfehler::Keiner);
        QCOMPARE(ULagerortnamenPruefen({"Regal1", QString(51, 'x')}), TNamensfehler::ZuLang);
        QCOMPARE(ULagerortnamenPruefen({"Regal1", "Reg[1"}), TNamensfehler::Unerlaubt);
        // Letters outside plain ASCII such as ö are refused, just like the bracket above.
        QCOMPARE(ULagerortnamenPruefen({QString::fromUtf8("Böden1")}), TNamensfehler::Unerlaubt);
    }
};

TERVANI_TEST_MAIN(TestLagerortAbfragen)
#include "tst_lagerortabfragen.moc"
