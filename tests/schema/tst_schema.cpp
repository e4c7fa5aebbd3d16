// The schema scripts: a fresh installation has every table in the right
// database, the two settings rows, the keys and indexes the program relies
// on, and the program's own statements run against it unchanged. The MariaDB
// stock script must define the same tables and columns as the Firebird one.

#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/SchemaDescription.h"
#include "TestInstallation.h"
#include "TestMain.h"
#include "TestServers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

using namespace TervaniTest;

namespace {

// Tells which of the two databases a statement, table or column belongs to. QTest data columns
// carry it as an int, written with int(db) and turned back with Db(db), so the enum itself needs
// no metatype.
enum class Db { Stock,
                Private };

// The tables of one database, upper case, as its description defines them.
QStringList describedTables(Db db)
{
    // A failed parse is reported as a warning and does not stop the caller, which then gets
    // whatever tables the description holds at that point.
    DbAdmin::SchemaDescription d;
    QString error;
    if (!d.parse(schemaScript(db == Db::Stock ? QStringLiteral("stock.schema") : QStringLiteral("private.schema")), &error))
        qWarning() << "schema description:" << error;
    // Upper case matches the catalogue: Firebird stores unquoted table names in upper case, and
    // the tests compare these names with RDB$ values by plain string equality.
    QStringList names;
    for (const DbAdmin::SchemaTable& t : d.tables())
        names << t.name.toUpper();
    return names;
}

// The primary keys of a fresh installation: only where the program keeps a
// key unique. Every other table has none (journals take two bookings in one
// second, look-up and list tables repeat values, the settings tables hold
// one row).
QString expectedKey(const QString& table)
{
    // The value is the column list in key order, joined by a comma without spaces. The test builds
    // the same text from the index segments, so a changed column order in the schema fails just as
    // a missing column does.
    static const QMap<QString, QString> keys = {
        {QStringLiteral("STAMMDATEN"), QStringLiteral("ARTIKELNUMMER")},
        {QStringLiteral("LAGER"), QStringLiteral("LAGER,LAGERORT")},
        {QStringLiteral("LIEFERANTEN"), QStringLiteral("LIEFERANTENNUMMER")},
        {QStringLiteral("ZUGLIEFER"), QStringLiteral("ARTIKELNUMMER,LIEFERANTENNUMMER,NAME1")},
        {QStringLiteral("LAGERORTE"), QStringLiteral("ARTIKELNUMMER,LAGER,LAGERORT")},
        {QStringLiteral("SERIENNUMMERN"), QStringLiteral("ARTIKELNUMMER,SERIENCHARGENNUMMER")},
        {QStringLiteral("STCKLISTE"), QStringLiteral("FERTIGTEIL_ARTNUMMER,KOMP_ARTNUMMER")},
        {QStringLiteral("INVENTUR"), QStringLiteral("ARTIKELNUMMER,LAGER,LAGERORT")},
    };
    // A table that is not listed yields an empty string. That equals the joined list of a table
    // without key columns, so "no primary key" is checked too and not skipped.
    return keys.value(table);
}

// ---------------------------------------------------------------- sample data

const QString kArtikel = QStringLiteral("4711");
// The article numbers and the supplier name appear again as literals in kSeed. Both places must
// change together, or the joins below find no master record.
const QString kKomponente = QStringLiteral("0815");
const QString kLagerort = QStringLiteral("A-01");
const QString kLieferant = QStringLiteral("Muster GmbH");
const QString kUhrzeit = QStringLiteral("10:15:30");
// The date is stored at midnight, and the time of day travels separately as the text in kUhrzeit.
const QDateTime kDatum(QDate(2024, 3, 1), QTime(0, 0));

// A null that still has the type int, for binding an empty number column. The stock-taking issue
// below uses it for a booking without a warehouse.
QVariant nullInt() { return QVariant(QMetaType::fromType<int>()); }

// Parameters :P1 ... :Pn in order.
QVariantMap p(const QVariantList& values)
{
    // The number in the placeholder is the list position plus one: p({kArtikel, 1}) gives :P1 =
    // "4711" and :P2 = 1. The map sorts :P10 before :P2, which does no harm because runStatement
    // binds by name.
    QVariantMap map;
    for (int i = 0; i < values.size(); ++i)
        map.insert(QStringLiteral(":P%1").arg(i + 1), values.at(i));
    return map;
}

// Makes numbered sample texts, counting from 1: texts(10, "Bemerkung") gives "Bemerkung 1" to
// "Bemerkung 10". Different texts let a remark be told from its neighbour. The stem must hold no
// %1 or %2 itself, since the second arg() would replace it.
QVariantList texts(int count, const QString& stem)
{
    QVariantList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("%1 %2").arg(stem).arg(i);
    return list;
}

// One statement of the program with its sample values and the result it must give. Two tests use
// the list: one runs each entry on Firebird as its own data row, the other runs the suitable stock
// entries on MariaDB in one loop.
struct ProgrammAnweisung {
    // Serves as the data tag of the test row, so it should stay unique in the list. It holds
    // UTF-8, because some names contain umlauts.
    const char* name;
    Db db;
    QString sql;
    // The keys include the leading colon, exactly as the placeholder stands in the SQL text.
    QVariantMap params;
    int expectedRows;  // rows returned (SELECT) or affected (others); -1: not checked
    bool firebirdOnly; // Firebird syntax the MYSQL mode cannot take as it stands
};

// clang-format off
// The program's own statements, in an order in which each finds the rows
// the ones before it wrote.
QList<ProgrammAnweisung> programmAnweisungen()
{
    // Ten remarks for the tables with BEMERKUNG to BEMERKUNG10, and below the first four of them
    // for those with four remark columns. They are joined into the value lists, so their count
    // shifts every placeholder after them.
    const QVariantList bem10 = texts(10, QStringLiteral("Bemerkung"));
    const QVariantList bem4 = bem10.mid(0, 4);
    QList<ProgrammAnweisung> s;
    // This is the one row of Lager in the whole list. The location proposal further down groups by
    // warehouse and location and expects one row because of it.
    s << ProgrammAnweisung{"Lager anlegen", Db::Stock,
                       QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT, DATUM, GESPERRT) VALUES (:P1, :P2, :P3, :P4)"),
                       p({1, kLagerort, kDatum, QStringLiteral("N")}), 1, false};
    // Creates the stock row for 4711 at 1 / A-01 with a stock of 10. The next statement updates
    // exactly this row, and the later joins over Lagerorte expect to find no other.
    s << ProgrammAnweisung{"Lagerort des Artikels anlegen", Db::Stock,
                       QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, EINGANGSDATUM) "
                                      "VALUES (:P1, :P2, :P3, :P4, :P5)"),
                       p({kArtikel, 1, kLagerort, 10.0, kDatum}), 1, false};
    // The WHERE names the full primary key of Lagerorte, so one affected row is the most it can
    // give. The stock goes from 10 to 12, which is the total the receipt below writes to the
    // journal.
    s << ProgrammAnweisung{"Lagerortbestand nach Wareneingang", Db::Stock,
                       QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = :P4, EINGANGSDATUM = :P5 , VORLETZTES_EINGANGSDATUM = NULL "
                                      "WHERE (ARTIKELNUMMER = :P1) and (LAGER = :P2) and (LAGERORT = :P3)"),
                       p({kArtikel, 1, kLagerort, 12.0, kDatum}), 1, false};
    // The list has 9 values, then 10 remarks, then 5 more, which makes the 24 placeholders: the
    // remarks fill :P10 to :P19 and the supplier's number and name are :P23 and :P24. The supplier
    // search below looks for those last two.
    s << ProgrammAnweisung{"Wareneingang ins Journal", Db::Stock,
                       QStringLiteral("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, PALETTEN, LAGER, LAGERORT, "
                                      "AKTGESAMTLAGERBESTAND, SACHBEARBEITER, BEMERKUNG, BEMERKUNG2, BEMERKUNG3, BEMERKUNG4, BEMERKUNG5, "
                                      "BEMERKUNG6, BEMERKUNG7, BEMERKUNG8, BEMERKUNG9, BEMERKUNG10, KUNDENNUMMER, AUFTRAGSNUMMER, PREIS, "
                                      "LIEFERANTENNUMMER, LIEFERANTENNAME1) VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, "
                                      ":P11, :P12, :P13, :P14, :P15, :P16, :P17, :P18, :P19, :P20, :P21, :P22, :P23, :P24)"),
                       p(QVariantList{kArtikel, kDatum, kUhrzeit, 2.0, 0, 1, kLagerort, 12.0, QStringLiteral("Meier")} + bem10
                         + QVariantList{QString(), QStringLiteral("1"), 0.0, 1, kLieferant}),
                       1, false};
    // Eight values and ten remarks fill :P1 to :P18. The expiry date is passed as text, unlike the
    // receipt date, which is a QDateTime.
    s << ProgrammAnweisung{"Seriennummer beim Wareneingang", Db::Stock,
                       QStringLiteral("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, EINGANGSDATUM, E_UHRZEIT, MENGE, LAGER, "
                                      "LAGERORT, HALTBARKEITSDATUM, E_BEMERKUNG1, E_BEMERKUNG2, E_BEMERKUNG3, E_BEMERKUNG4, E_BEMERKUNG5,"
                                      "E_BEMERKUNG6, E_BEMERKUNG7, E_BEMERKUNG8, E_BEMERKUNG9, E_BEMERKUNG10) VALUES (:P1, :P2, :P3, :P4, "
                                      ":P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, :P16, :P17, :P18)"),
                       p(QVariantList{kArtikel, QStringLiteral("SN-1"), kDatum, kUhrzeit, 1.0, 1, kLagerort,
                                      QStringLiteral("31.12.2025")} + bem10),
                       1, false};
    // COUNT returns one row whatever it counts, so the expected 1 shows that the statement runs
    // with a placeholder on the left of the comparison. It does not check the number counted.
    s << ProgrammAnweisung{"Seriennummer vorhanden", Db::Stock,
                       QStringLiteral("SELECT Count(Artikelnummer) AS Anzahl FROM Seriennummern WHERE (:P1 = Artikelnummer) and "
                                      "(:P2 = Serienchargennummer)"),
                       p({kArtikel, QStringLiteral("SN-1")}), 1, false};
    // A stock-taking difference is booked as an issue without a location: the warehouse is a typed
    // null and the location an empty text, so the journal columns must accept both.
    s << ProgrammAnweisung{"Inventur als Warenausgang", Db::Stock,
                       QStringLiteral("INSERT INTO Ausgang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, PALETTEN, LAGER, LAGERORT, "
                                      "AKTGESAMTLAGERBESTAND, SACHBEARBEITER, BEMERKUNG, BEMERKUNG2, BEMERKUNG3, BEMERKUNG4) VALUES (:P1, "
                                      ":P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13)"),
                       p({kArtikel, kDatum, kUhrzeit, 1.0, 0, nullInt(), QString(), 11.0, QStringLiteral("Meier"),
                          QStringLiteral("Inventur"), QString(), QString(), QString()}),
                       1, false};
    // Nine values, four remarks and the order number make 14. The target 2 / B-01 has not been
    // created in Lager; the insert still works because the tables carry no foreign keys, which the
    // key test checks.
    s << ProgrammAnweisung{"Warenumbuchung ins Journal", Db::Stock,
                       QStringLiteral("INSERT INTO Umbuch (ARTIKELNUMMER, UMBUCHDATUM, UHRZEIT, MENGE, AUSGANGSLAGER, AUSGANGSLAGERORT, "
                                      "EINGANGSLAGER, EINGANGSLAGERORT, SACHBEARBEITER, BEMERKUNG, BEMERKUNG2, BEMERKUNG3, BEMERKUNG4, "
                                      "AUFTRAGSNUMMER) VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14)"),
                       p(QVariantList{kArtikel, kDatum, kUhrzeit, 1.0, 1, kLagerort, 2, QStringLiteral("B-01"),
                                      QStringLiteral("Meier")} + bem4 + QVariantList{QString()}),
                       1, false};
    // Seven values, ten remarks and the creation date make 18. The DELETE on Quikbuch further down
    // expects to remove exactly this row.
    s << ProgrammAnweisung{"Buchungsvorlage speichern", Db::Stock,
                       QStringLiteral("INSERT INTO Quikbuch (ARTIKELNUMMER, LFD_NUMMER, EINGANG_AUSGANG_UMBUCH, MENGE, EINGANGSLAGER, "
                                      "EINGANGSLAGERORT, SACHBEARBEITER, BEMERKUNG, BEMERKUNG2, BEMERKUNG3, BEMERKUNG4, BEMERKUNG5, "
                                      "BEMERKUNG6, BEMERKUNG7, BEMERKUNG8, BEMERKUNG9, BEMERKUNG10, ANLAGEDATUM) VALUES (:P1, :P2, :P3, "
                                      ":P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, :P16, :P17, :P18)"),
                       p(QVariantList{kArtikel, 1, QStringLiteral("E"), 2.0, 1, kLagerort, QStringLiteral("Meier")} + bem10
                         + QVariantList{kDatum}),
                       1, false};
    // Number 1 and the name must both equal the seeded supplier, because the query on the supplier
    // pool joins on the two columns together.
    s << ProgrammAnweisung{"Lieferant in den Pool", Db::Stock,
                       QStringLiteral("INSERT INTO ZugLiefer (ARTIKELNUMMER, LIEFERANTENNUMMER, NAME1) VALUES (:P1, :P2, :P3)"),
                       p({kArtikel, 1, kLieferant}), 1, false};
    // Nine values, four remarks and four closing values make 17. The component number 0815 has its
    // own master record in kSeed; without it the inner join in the component query would return
    // nothing.
    s << ProgrammAnweisung{"Stücklistenkomponente kopieren", Db::Stock,
                       QStringLiteral("INSERT INTO Stckliste (FERTIGTEIL_ARTNUMMER, KOMP_ARTNUMMER, KOMP_ARTBEZEICHNUNG1, "
                                      "KOMP_ARTBEZEICHNUNG2, KOMP_ARTBEZEICHNUNG3, KOMP_GRUPPE, KOMP_MENGE, KOMP_LAGER, KOMP_LAGERORT, "
                                      "KOMP_BEMERKUNG1, KOMP_BEMERKUNG2, KOMP_BEMERKUNG3, KOMP_BEMERKUNG4,DATUM, AENDERUNGSDATUM, AD_USER, "
                                      "AD_APLATZ) VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, "
                                      ":P16, :P17)"),
                       p(QVariantList{kArtikel, kKomponente, QStringLiteral("Schraube"), QString(), QString(),
                                      QStringLiteral("Kleinteile"), 4.0, 1, kLagerort} + bem4
                         + QVariantList{kDatum, kDatum, QString(), QString()}),
                       1, false};
    // Article, warehouse and location, the primary key of this table, are :P3 to :P5 here, after
    // the two quantities. The same key can be entered once.
    s << ProgrammAnweisung{"Inventurliste füllen", Db::Stock,
                       QStringLiteral("INSERT INTO Inventur (SOLLBESTAND, ISTBESTAND, ARTIKELNUMMER, LAGER, LAGERORT, ARTIKELBEZEICHNUNG1, "
                                      "ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3) VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8)"),
                       p({12.0, 12.0, kArtikel, 1, kLagerort, QStringLiteral("Fertigteil"), QString(), QString()}), 1, false};
    s << ProgrammAnweisung{"Bemerkung merken", Db::Stock,
                       QStringLiteral("INSERT INTO WE_BEMERKUNGEN (WELCHES_FELD, BEMERKUNG) VALUES(:P1, :P2)"),
                       p({QStringLiteral("B2"), QStringLiteral("Palette beschädigt")}), 1, false};
    // Sets the ordered quantity to 1, which the order proposals below add to the stock. The
    // placeholders stand in the order :P2, :P3, :P1, so this entry also relies on binding by name.
    s << ProgrammAnweisung{"Bestelldaten buchen", Db::Stock,
                       QStringLiteral("UPDATE Stammdaten SET Bestelldatum = :P2, BestellMenge = :P3 WHERE Artikelnummer = :P1"),
                       p({kArtikel, kDatum, 1.0}), 1, false};
    // "Descending" written out is Firebird syntax; MariaDB knows just the short DESC. That is why
    // this entry is marked as Firebird only and left out of the MariaDB run.
    s << ProgrammAnweisung{"Wareneingänge des Artikels", Db::Stock,
                       QStringLiteral("SELECT * FROM Eingang WHERE Artikelnummer = :Artikelnummer ORDER BY Lieferdatum Descending, "
                                      "Uhrzeit Descending"),
                       {{QStringLiteral(":Artikelnummer"), kArtikel}}, 1, true};
    s << ProgrammAnweisung{"Journal der Wareneingänge", Db::Stock,
                       QStringLiteral("SELECT * FROM Eingang Join Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer WHERE "
                                      "Eingang.Artikelnummer = :Artikelnummer ORDER BY Eingang.Artikelnummer, Eingang.Lieferdatum, "
                                      "Eingang.Uhrzeit"),
                       {{QStringLiteral(":Artikelnummer"), kArtikel}}, 1, false};
    // Has no WHERE, so it lists every stock row whose article has a master record. One row is
    // right as long as nothing earlier adds another location for 4711 or 0815.
    s << ProgrammAnweisung{"Artikel eines Lagerorts", Db::Stock,
                       QStringLiteral("SELECT Lagerorte.ARTIKELNUMMER, Lagerorte.LAGERORTBESTAND, Stammdaten.ARTIKELBEZEICHNUNG1, "
                                      "Stammdaten.ARTIKELBEZEICHNUNG2, Stammdaten.ARTIKELBEZEICHNUNG3, Stammdaten.GRUPPE, Stammdaten.EK_EURO, "
                                      "Stammdaten.VK_EURO, Stammdaten.VERPACKUNGSEINHEIT,  Lagerorte.LAGER, Lagerorte.LAGERORT, "
                                      "Lagerorte.LAGERORTBESCHREIBUNG, Lagerorte.GESPERRT FROM Lagerorte JOIN Stammdaten ON "
                                      "Stammdaten.ARTIKELNUMMER = Lagerorte.ARTIKELNUMMER ORDER BY Lagerorte.LAGER,Lagerorte.LAGERORT,"
                                      "Lagerorte.ARTIKELNUMMER"),
                       {}, 1, false};
    // Also without a filter: the one pool entry meets the one seeded supplier, and number and name
    // must both agree.
    s << ProgrammAnweisung{"Lieferantenpool des Artikels", Db::Stock,
                       QStringLiteral("SELECT * FROM Lieferanten JOIN ZugLiefer ON ZugLiefer.Lieferantennummer = "
                                      "Lieferanten.Lieferantennummer and ZugLiefer.Name1 = Lieferanten.Name1 ORDER BY Preis"),
                       {}, 1, false};
    // Prices and packing unit come from the component's master record, not from that of the
    // finished part. The inner join drops any component that has none.
    s << ProgrammAnweisung{"Komponenten des Fertigteils", Db::Stock,
                       QStringLiteral("SELECT S.Fertigteil_Artnummer, S.Komp_Artnummer, S.Komp_Artbezeichnung1, S.Komp_Artbezeichnung2, "
                                      "S.Komp_Artbezeichnung3, S.Komp_Gruppe, S.Komp_Lager, S.Komp_Lagerort, S.Komp_Menge, "
                                      "S.Komp_Bemerkung1, S.Komp_Bemerkung2, S.Komp_Bemerkung3, S.Komp_Bemerkung4, S.Datum, "
                                      "S.Aenderungsdatum, S.AD_User, S.AD_APlatz, A.Ek_Euro, A.Vk_Euro, A.Verpackungseinheit  FROM "
                                      "Stckliste S JOIN Stammdaten A ON S.Komp_Artnummer = A.Artikelnummer WHERE S.Fertigteil_Artnummer = "
                                      ":Artikelnummer ORDER BY S.Komp_Artnummer"),
                       {{QStringLiteral(":Artikelnummer"), kArtikel}}, 1, false};
    // Article 4711 is listed because its stock of 2 plus the 1 on order is 3, not above the
    // reorder level of 5. Article 0815 has a reorder level of 0 and drops out at the first
    // condition. Without Coalesce an empty ordered quantity would make the sum NULL and hide the
    // article.
    s << ProgrammAnweisung{"Bestellvorschläge nach Lieferant", Db::Stock,
                       QStringLiteral("SELECT * FROM Stammdaten WHERE (Bestellbestand > 0) and (Lagerbestand + Coalesce(Bestellmenge,0) "
                                      "<= Bestellbestand) ORDER BY Lieferant_Name1, Artikelnummer"),
                       {}, 1, false};
    // Finds the receipt booked above by supplier number and name together. The number alone would
    // not be enough to meet the condition.
    s << ProgrammAnweisung{"Lieferungen eines Lieferanten", Db::Stock,
                       QStringLiteral("SELECT U.ARTIKELNUMMER, U.LIEFERDATUM, U.UHRZEIT, U.LIEFERMENGE, U.LAGER, U.LAGERORT, "
                                      "U.SACHBEARBEITER, U.PREIS, U.BEMERKUNG, U.BEMERKUNG2, U.BEMERKUNG3, U.BEMERKUNG4, U.BEMERKUNG5, "
                                      "U.BEMERKUNG6, U.BEMERKUNG7, U.BEMERKUNG8, U.BEMERKUNG9, U.BEMERKUNG10, U.PALETTEN, "
                                      "U.AUFTRAGSNUMMER, U.LIEFERANTENNUMMER, U.LIEFERANTENNAME1, S.ARTIKELNUMMER as SARTNR, S.EK_EURO, "
                                      "S.VK_EURO, S.VERPACKUNGSEINHEIT FROM Eingang U JOIN Stammdaten S ON U.ARTIKELNUMMER = "
                                      "S.ARTIKELNUMMER WHERE (U.LIEFERANTENNUMMER = :LIEFERANTENNUMMER) and (U.LIEFERANTENNAME1 = :NAME1) "
                                      "ORDER BY SACHBEARBEITER desc, LIEFERDATUM desc, UHRZEIT desc"),
                       {{QStringLiteral(":LIEFERANTENNUMMER"), 1}, {QStringLiteral(":NAME1"), kLieferant}}, 1, false};
    // The outer join keeps locations that hold no article; for those Anzahl1 is 0, because COUNT
    // over a column skips nulls. Here the single location 1 / A-01 gives one group with Anzahl1 =
    // 1 and Anzahl = 12.
    s << ProgrammAnweisung{"Lagerortvorschlag AFZ", Db::Stock,
                       QStringLiteral("SELECT L.Lager, L.Lagerort, L.Lagerorttyp, L.Gesperrt, L.Bestand_Max, COUNT(La.Lagerort) AS "
                                      "Anzahl1, SUM(La.Lagerortbestand) AS Anzahl FROM Lager L  LEFT OUTER JOIN Lagerorte La ON (L.Lager = "
                                      "La.Lager) and (L.Lagerort = La.Lagerort) GROUP BY L.Lager, L.Lagerort, L.Lagerorttyp, L.Gesperrt, "
                                      "L.Bestand_Max"),
                       {}, 1, false};
    // UPPER turns the supplier number into text, so the order is that of text: 10 comes before 9.
    // The test checks that the server accepts this, not the order itself.
    s << ProgrammAnweisung{"Lieferanten sortieren", Db::Stock,
                       QStringLiteral("SELECT * FROM Lieferanten ORDER BY UPPER (LIEFERANTENNUMMER)"), {}, 1, false};
    // The single placeholder is :P6, so the map is written out; p() would have named it :P1. It
    // must come after the booking template has been saved, or no row is affected.
    s << ProgrammAnweisung{"Artikel löschen: Vorlagen", Db::Stock,
                       QStringLiteral("DELETE FROM Quikbuch WHERE (ARTIKELNUMMER = :P6)"),
                       {{QStringLiteral(":P6"), kArtikel}}, 1, false};
    // The first entry for the private database. All 23 values are given one by one, with empty
    // texts for the address parts of the supplier.
    s << ProgrammAnweisung{"Bestellung übernehmen", Db::Private,
                       QStringLiteral("INSERT INTO Bestell (Artikelnummer, Artikelbezeichnung1, Artikelbezeichnung2, "
                                      "Artikelbezeichnung3, Menge, Mengeneinheit, Preis, Preis_Euro, Rabatt, Lieferantennummer, "
                                      "Lieferantenname1, Lieferantenname2, Lieferantenname3, LieferantenStrasse, LieferantenPlz, "
                                      "LieferantenOrt, LieferantenLand, LieferantenFax1, LieferantenAnsprechpartner1, "
                                      "LieferantenEigene_Kdnr, Datum, Verpackungseinheit, Lieferantenartikelnummer) VALUES (:P1, :P2, :P3, "
                                      ":P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, :P16, :P17, :P18, :P19, :P20, "
                                      ":P21, :P22, :P23)"),
                       p({kArtikel, QStringLiteral("Fertigteil"), QString(), QString(), 3.0,
                          QStringLiteral("Stk"), 0.0, 2.5, 0, 1, kLieferant, QString(), QString(), QString(), QString(),
                          QString(), QString(), QString(), QString(), QString(), kDatum, 1.0, QStringLiteral("L-4711")}),
                       1, false};
    s << ProgrammAnweisung{"Bestellung vorhanden", Db::Private,
                       QStringLiteral("SELECT Count(Artikelnummer) AS Anzahl FROM Bestell WHERE :P1 = Artikelnummer"),
                       p({kArtikel}), 1, false};
    // No layout is stored in a fresh installation and nothing before this writes one, so zero rows
    // is the right result. The statement still proves that the table and both columns exist.
    s << ProgrammAnweisung{"Tabellenlayout laden", Db::Private,
                       QStringLiteral("SELECT * FROM Feldpositionen WHERE TabKz = :P1 ORDER BY Feldpos"),
                       p({QStringLiteral("Main")}), 0, false};
    // Also expects an empty table; the check is that all five sort columns exist.
    s << ProgrammAnweisung{"Scannerliste", Db::Private,
                       QStringLiteral("SELECT * FROM WB_IMPORTPRV ORDER BY EINGANG_AUSGANG_UMBUCH DESC, DATUM ASC, ARTIKELNUMMER ASC, "
                                      "LAGER ASC, LAGERORT ASC"),
                       {}, 0, false};
    return s;
}
// clang-format on

// Two articles and a supplier, as the master-data pages would have saved them.
const QStringList kSeed = {
    QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE, LAGERBESTAND, BESTELLBESTAND, EK_EURO, "
                   "VK_EURO, VERPACKUNGSEINHEIT, LIEFERANT_NAME1, LIEFERANT_NR) VALUES ('4711', 'Fertigteil', 'Baugruppen', 2, 5, "
                   "2.5, 4.0, 1, 'Muster GmbH', 1)"),
    QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE, LAGERBESTAND, BESTELLBESTAND, "
                   "VERPACKUNGSEINHEIT) VALUES ('0815', 'Schraube', 'Kleinteile', 100, 0, 1)"),
    QStringLiteral("INSERT INTO Lieferanten (LIEFERANTENNUMMER, NAME1) VALUES (1, 'Muster GmbH')"),
};

// ---------------------------------------------------------------- helpers

// Runs one statement; returns the rows returned or affected, -2 on an error.
int runStatement(QSqlDatabase& db, const QString& sql, const QVariantMap& params, QString* error)
{
    // Shared by the Firebird and the MariaDB tests. The text in error is set on failure and left
    // untouched on success, so a caller that reuses the variable must look at the return value
    // first.
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        *error = query.lastError().text();
        // -2 keeps a failed statement apart from the -1 that numRowsAffected() gives when the
        // driver cannot tell the number.
        return -2;
    }
    // Binding by name makes the order of the map irrelevant and lets a statement use its
    // placeholders in any order.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec()) {
        *error = query.lastError().text();
        return -2;
    }
    // Inserts, updates and deletes have no result set to walk through, so the driver's count is
    // used for them.
    if (!query.isSelect())
        return query.numRowsAffected();
    // The rows are counted by fetching them, because QSqlQuery::size() is -1 with drivers that do
    // not report the size of a result.
    int rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

// Returns the first value of each row as text. The names in Firebird's system tables can come
// padded with blanks, hence the trimming. A query that fails gives an empty list, the same as one
// without rows.
QStringList firstColumn(QSqlDatabase& db, const QString& sql)
{
    QStringList values;
    QSqlQuery query(db);
    if (query.exec(sql))
        while (query.next())
            values << query.value(0).toString().trimmed();
    return values;
}

// The two conditions leave out Firebird's own tables and any views, so the size of the list can be
// compared with the number of described tables.
QStringList userTables(QSqlDatabase& db)
{
    return firstColumn(db, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                          "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL"));
}

// Column name -> type text ("VARCHAR(30)", "DOUBLE", ...) per table, upper case.
using Columns = QMap<QString, QMap<QString, QString>>;

// Reads the columns of all user tables from the Firebird catalogue and puts each type into the
// wording that mariaDbColumns uses too. Only because of this common wording can the two results be
// compared as text.
Columns firebirdColumns(QSqlDatabase& db)
{
    // Maps Firebird's field type numbers to names. Every blob becomes TEXT, whatever its subtype.
    // VARCHAR, number 37, is missing here because its text also needs the width.
    static const QMap<int, QString> types = {{7, QStringLiteral("SMALLINT")}, {8, QStringLiteral("INTEGER")}, {27, QStringLiteral("DOUBLE")}, {35, QStringLiteral("TIMESTAMP")}, {261, QStringLiteral("TEXT")}};
    Columns columns;
    QSqlQuery query(db);
    // A column in RDB$RELATION_FIELDS names its type only through RDB$FIELD_SOURCE, so the join to
    // RDB$FIELDS is what brings type and length. RDB$CHARACTER_LENGTH counts characters; the byte
    // length would be four times as large under UTF8 and match no declared width.
    query.exec(QStringLiteral("SELECT rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH "
                              "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                              "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                              "WHERE r.RDB$SYSTEM_FLAG = 0"));
    while (query.next()) {
        const int type = query.value(2).toInt();
        // A type that is not in the map is shown by its number, for example TYPE16, so it turns up
        // as a difference in the comparison and is not lost.
        const QString text = type == 37 ? QStringLiteral("VARCHAR(%1)").arg(query.value(3).toInt())
                                        : types.value(type, QStringLiteral("TYPE%1").arg(type));
        // The first column of a table creates the inner map for it; later columns are added to the
        // same one.
        columns[query.value(0).toString().trimmed()][query.value(1).toString().trimmed()] = text;
    }
    return columns;
}

// The counterpart of firebirdColumns for MariaDB. The schema argument is the database name,
// without which the query would return the columns of every database the user can see.
Columns mariaDbColumns(QSqlDatabase& db, const QString& schema)
{
    // The left side is what INFORMATION_SCHEMA reports as DATA_TYPE, the right side the Firebird
    // wording. Thus a longtext column counts as equal to a Firebird blob, and a datetime to a
    // TIMESTAMP.
    static const QMap<QString, QString> types = {{QStringLiteral("smallint"), QStringLiteral("SMALLINT")},
                                                 {QStringLiteral("int"), QStringLiteral("INTEGER")},
                                                 {QStringLiteral("double"), QStringLiteral("DOUBLE")},
                                                 {QStringLiteral("datetime"), QStringLiteral("TIMESTAMP")},
                                                 {QStringLiteral("longtext"), QStringLiteral("TEXT")}};
    Columns columns;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH "
                                 "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = ?"));
    query.addBindValue(schema);
    query.exec();
    while (query.next()) {
        const QString type = query.value(2).toString().toLower();
        // An unmapped type keeps its own lower-case name, which cannot equal any of the upper-case
        // Firebird texts and so shows up as a difference.
        const QString text = type == QLatin1String("varchar") ? QStringLiteral("VARCHAR(%1)").arg(query.value(3).toInt())
                                                              : types.value(type, type);
        // Names are raised to upper case because MariaDB may report them as the script wrote them,
        // while the described tables are looked up in upper case.
        columns[query.value(0).toString().toUpper()][query.value(1).toString().toUpper()] = text;
    }
    return columns;
}

// "TABLE.COLUMN TYPE" for every column of the expected tables of one database.
QStringList describe(const Columns& columns, Db db)
{
    // The table order comes from the description and the column order from the sorted map. Both
    // servers therefore give their lines in the same order, however their catalogues return the
    // rows. Tables outside the description are left out.
    QStringList lines;
    for (const QString& table : describedTables(db)) {
        const QMap<QString, QString> tableColumns = columns.value(table);
        // A missing table gets a line of its own, so a failed comparison names the table and does
        // not merely show a shorter list.
        if (tableColumns.isEmpty())
            lines << QStringLiteral("%1 missing").arg(table);
        for (auto it = tableColumns.cbegin(); it != tableColumns.cend(); ++it)
            lines << QStringLiteral("%1.%2 %3").arg(table, it.key(), it.value());
    }
    return lines;
}

} // namespace

// All tests share one installation and its two open databases, and Qt Test runs the slots in the
// order declared here. Rows written by one test stay for the next: the fixed row counts in
// programmAnweisungenRun hold because the test with the extra stock rows comes after it. Move or
// insert a slot that writes data with this in mind.
class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void tablesLiveInTheirDatabaseWithTheirKey_data();
    void tablesLiveInTheirDatabaseWithTheirKey();
    void settingsRowsOfAFreshInstallation_data();
    void settingsRowsOfAFreshInstallation();
    void textColumnsAreUtf8();
    void lookupColumnsAreIndexed_data();
    void lookupColumnsAreIndexed();
    void programmAnweisungenRun_data();
    void programmAnweisungenRun();
    void journalsTakeRepeatedRowsStockRowsDoNot();
    void copiedTextsFitWhereTheyAreCopied_data();
    void copiedTextsFitWhereTheyAreCopied();
    void mariaDbStockMatchesFirebird();

private:
    // Returns a reference to the member, not a new handle, so no further QSqlDatabase copies are
    // left that could outlive cleanupTestCase.
    QSqlDatabase& database(Db db) { return db == Db::Stock ? m_stock : m_private; }
    QSqlDatabase open(const QString& path);

    // Owns the installation whose database files the two connections use, so it has to outlive
    // them.
    std::unique_ptr<TestInstallation> m_installation;
    // The names of all connections opened by the tests, including the MariaDB one.
    // QSqlDatabase::removeDatabase works by name, which is why handles alone would not do for the
    // cleanup.
    QStringList m_connections;
    QSqlDatabase m_stock;
    QSqlDatabase m_private;
};

// Opens a Firebird file under a connection name of its own, as Qt replaces an existing connection
// when a name is used twice. A failure is logged and the closed handle returned; initTestCase
// checks isOpen().
QSqlDatabase TestSchema::open(const QString& path)
{
    const QString name = uniqueTestName(QStringLiteral("schema"));
    // Noted before the attempt to open, so that the cleanup also removes a connection that could
    // not be opened.
    m_connections << name;
    QSqlDatabase db = DbAdmin::addFirebirdConnection(name, path, DbAdmin::firebirdUser(), DbAdmin::firebirdPassword());
    if (!db.open())
        qWarning() << "cannot open" << path << db.lastError().text();
    return db;
}

// Sets up what every test relies on. When a check fails here, Qt Test skips the test functions, so
// they need not ask again whether the databases are open.
void TestSchema::initTestCase()
{
    m_installation = std::make_unique<TestInstallation>();
    QVERIFY2(m_installation->isValid(), qPrintable(m_installation->errorString()));
    m_stock = open(m_installation->stockDbPath());
    m_private = open(m_installation->privateDbPath());
    QVERIFY(m_stock.isOpen() && m_private.isOpen());
    // The seed goes into the stock database alone. Each statement must insert exactly one row; the
    // joins in the program's statements count on it.
    for (const QString& sql : kSeed) {
        QString error;
        QVERIFY2(runStatement(m_stock, sql, {}, &error) == 1, qPrintable(error));
    }
}

// The order matters: first the handles held here, then the connections, and the installation at
// the very end, when nothing has its files open any more.
void TestSchema::cleanupTestCase()
{
    // Qt warns that a connection is still in use if removeDatabase is called while a handle
    // exists, so both members are replaced by empty ones first.
    m_stock = QSqlDatabase();
    m_private = QSqlDatabase();
    for (const QString& name : std::as_const(m_connections)) {
        // The false keeps database() from opening a closed connection again just to close it. The
        // temporary handle is gone at the end of this line, before the connection is removed.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    m_installation.reset();
}

// One row per described table of both databases. The tag is the table name itself, and the test
// reads it back from there, so the tag must not be decorated.
void TestSchema::tablesLiveInTheirDatabaseWithTheirKey_data()
{
    QTest::addColumn<int>("db");
    QTest::addColumn<QString>("primaryKey");
    for (Db db : {Db::Stock, Db::Private})
        for (const QString& table : describedTables(db))
            QTest::newRow(qPrintable(table)) << int(db) << expectedKey(table);
}

// Checks for one table that it exists in its own database and not in the other, and that its
// primary key is the expected one, column by column and in order.
void TestSchema::tablesLiveInTheirDatabaseWithTheirKey()
{
    QFETCH(int, db);
    QFETCH(QString, primaryKey);
    const QString table = QString::fromLatin1(QTest::currentDataTag());
    const Db home = Db(db);
    const Db other = home == Db::Stock ? Db::Private : Db::Stock;
    QVERIFY2(userTables(database(home)).contains(table), "missing in its database");
    QVERIFY2(!userTables(database(other)).contains(table), "also in the other database");
    // The names were checked one way, from the description to the database. Equal counts close the
    // other way: a table in the database that nobody described makes the numbers differ.
    QCOMPARE(userTables(database(home)).size(), describedTables(home).size()); // and nothing undescribed

    QSqlQuery query(database(home));
    // A key over several columns has one index segment for each. Sorted by position they give, for
    // LAGER, the text "LAGER,LAGERORT". A table without a primary key returns no row and gives the
    // empty text.
    query.prepare(QStringLiteral("SELECT s.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS rc JOIN RDB$INDEX_SEGMENTS s "
                                 "ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME WHERE rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                 "AND rc.RDB$RELATION_NAME = ? ORDER BY s.RDB$FIELD_POSITION"));
    query.addBindValue(table);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    QStringList key;
    while (query.next())
        key << query.value(0).toString().trimmed();
    QCOMPARE(key.join(QLatin1Char(',')), primaryKey);

    // No table may have further constraints, so the program's bookings cannot be refused for any
    // such reason. NOT NULL is also kept as a constraint in this system table, but it is not in
    // the list and so is allowed.
    QSqlQuery unique(database(home));
    unique.prepare(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = ? "
                                  "AND RDB$CONSTRAINT_TYPE IN ('UNIQUE', 'FOREIGN KEY', 'CHECK')"));
    unique.addBindValue(table);
    QVERIFY(unique.exec() && unique.next());
    QCOMPARE(unique.value(0).toInt(), 0);
}

void TestSchema::settingsRowsOfAFreshInstallation_data()
{
    QTest::addColumn<int>("db");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // Shortens the table below. The texts pass through fromLatin1, so tags, SQL and expected
    // values should stay plain ASCII.
    const auto row = [](const char* tag, Db db, const char* sql, const char* expected) {
        QTest::newRow(tag) << int(db) << QString::fromLatin1(sql) << QString::fromLatin1(expected);
    };
    row("ALSYSTEM one row", Db::Stock, "SELECT COUNT(*) FROM ALSYSTEM", "1");
    row("ALSYSTEMPRV one row", Db::Private, "SELECT COUNT(*) FROM ALSYSTEMPRV", "1");
    // The article counter gives 1 to the first article saved without number.
    row("article counter", Db::Stock, "SELECT ARTIKELNUMMER FROM ALSYSTEM", "0");
    row("receipts numbered", Db::Stock, "SELECT WENUMMER FROM ALSYSTEM", "0");
    // Empty counts would show message 753 at every start.
    row("visible issue remarks", Db::Stock, "SELECT WA_ANZ_SICHTB_BEMERKUNGSFELDER FROM ALSYSTEM", "5");
    row("picture counter", Db::Stock, "SELECT BILDVERWALTUNG_SORTZAHL FROM ALSYSTEM", "0");
    // An empty settings password unlocks the rights panel until one is set.
    row("no settings password", Db::Stock, "SELECT COUNT(*) FROM ALSYSTEM WHERE BEZEICHNUNG_P IS NULL", "1");
    row("customer module off", Db::Private, "SELECT KUNDEN_ZEIGEN FROM ALSYSTEMPRV", "N");
    // In SQL a NULL in any part makes the whole concatenation NULL, so "JJ" proves that both
    // columns are filled, not just one. The five questions in the last row work the same way.
    row("master data rights", Db::Private, "SELECT RIGHTS || WEWA_BUCHEN FROM ALSYSTEMPRV", "JJ");
    row("questions asked", Db::Private, "SELECT MELDUNG1 || MELDUNG2 || MELDUNG3 || MELDUNG4 || MELDUNG5 FROM ALSYSTEMPRV",
        "JJJJJ");
}

void TestSchema::settingsRowsOfAFreshInstallation()
{
    QFETCH(int, db);
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // Comparing with a list of one element checks the value and also that there is exactly one
    // row. Numbers arrive as text, so a counter of 0 is compared with "0".
    QCOMPARE(firstColumn(database(Db(db)), sql), QStringList{expected});
}

void TestSchema::textColumnsAreUtf8()
{
    // Text columns take the database's default character set; a database
    // made without UTF8 would turn umlauts into errors.
    const QString sql = QStringLiteral(
        "SELECT TRIM(rf.RDB$RELATION_NAME) || '.' || TRIM(rf.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS rf "
        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
        "WHERE r.RDB$SYSTEM_FLAG = 0 AND (f.RDB$FIELD_TYPE = 37 OR (f.RDB$FIELD_TYPE = 261 AND f.RDB$FIELD_SUB_TYPE = 1)) "
        "AND f.RDB$CHARACTER_SET_ID <> 4");
    // The query lists offenders as TABLE.COLUMN, so an empty list is the wanted result and a
    // failure names the columns. It looks at VARCHAR and text blobs; blobs of other subtypes have
    // no character set to check. Number 4 is UTF8 in Firebird.
    QCOMPARE(firstColumn(m_stock, sql), QStringList());
    QCOMPARE(firstColumn(m_private, sql), QStringList());
    QString error;
    // The catalogue says what is declared; writing umlauts and reading them back shows that the
    // connection carries them as well.
    QCOMPARE(runStatement(m_stock, QStringLiteral("INSERT INTO ARTIKELGRUPPEN (GRUPPE) VALUES (:P1)"),
                          p({QStringLiteral("Größen äöü ÄÖÜ ß")}), &error),
             1);
    // Reads the whole table, so this also shows that a fresh installation has no article groups of
    // its own.
    QCOMPARE(firstColumn(m_stock, QStringLiteral("SELECT GRUPPE FROM ARTIKELGRUPPEN")),
             QStringList{QStringLiteral("Größen äöü ÄÖÜ ß")});
}

void TestSchema::lookupColumnsAreIndexed_data()
{
    QTest::addColumn<int>("db");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // Every table that holds ARTIKELNUMMER, and the other look-up and join keys.
    for (Db db : {Db::Stock, Db::Private}) {
        // The tables are taken from the catalogue, not from a fixed list. A new table with an
        // ARTIKELNUMMER column is thus tested at once and needs an index that starts with it.
        const QStringList tables = firstColumn(
            database(db), QStringLiteral("SELECT rf.RDB$RELATION_NAME FROM RDB$RELATION_FIELDS rf JOIN RDB$RELATIONS r "
                                         "ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME WHERE r.RDB$SYSTEM_FLAG = 0 "
                                         "AND rf.RDB$FIELD_NAME = 'ARTIKELNUMMER'"));
        for (const QString& table : tables)
            if (table != QLatin1String("ALSYSTEM")) // there it is the one-row counter
                QTest::addRow("%s", qPrintable(table)) << int(db) << table << QStringLiteral("ARTIKELNUMMER");
    }
    // Tags of the form TABLE.COLUMN keep these rows apart from the ones above, whose tag is the
    // bare table name.
    const auto row = [](Db db, const char* table, const char* column) {
        QTest::addRow("%s.%s", table, column) << int(db) << QString::fromLatin1(table) << QString::fromLatin1(column);
    };
    // The primary key of LAGER is LAGER, LAGERORT. A search by location alone cannot use it,
    // because the location is its second part, so the column needs another index. The same holds
    // for LAGER in LAGERORTE.
    row(Db::Stock, "LAGER", "LAGERORT");
    row(Db::Stock, "LAGERORTE", "LAGER");
    row(Db::Stock, "LIEFERANTEN", "NAME1");
    row(Db::Stock, "ZUGLIEFER", "LIEFERANTENNUMMER");
    row(Db::Stock, "STAMMDATEN", "LIEFERANT_NAME1");
    // Here the primary key already serves, as it starts with this column; the component number in
    // the next row is its second part and needs an index of its own.
    row(Db::Stock, "STCKLISTE", "FERTIGTEIL_ARTNUMMER");
    row(Db::Stock, "STCKLISTE", "KOMP_ARTNUMMER");
    row(Db::Stock, "EINGANG", "LIEFERANTENNUMMER");
    row(Db::Stock, "UMBUCH", "AUSGANGSLAGER");
    row(Db::Stock, "UMBUCH", "EINGANGSLAGER");
    row(Db::Stock, "WE_BEMERKUNGEN", "WELCHES_FELD");
    row(Db::Private, "SUCHBEGRIFFE", "SUCHFELD");
    row(Db::Private, "FELDPOSITIONEN", "TABKZ");
}

void TestSchema::lookupColumnsAreIndexed()
{
    QFETCH(int, db);
    QFETCH(QString, table);
    QFETCH(QString, column);
    // An index whose first segment is the column serves the look-up.
    QSqlQuery query(database(Db(db)));
    // Positions count from 0, so this finds indexes that begin with the column. Those that
    // Firebird creates for a primary key are listed in RDB$INDICES too and count as well.
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = "
                                 "i.RDB$INDEX_NAME WHERE i.RDB$RELATION_NAME = ? AND s.RDB$FIELD_NAME = ? "
                                 "AND s.RDB$FIELD_POSITION = 0"));
    query.addBindValue(table);
    query.addBindValue(column);
    QVERIFY(query.exec() && query.next());
    QVERIFY2(query.value(0).toInt() > 0, "no index starts with this column");
}

void TestSchema::programmAnweisungenRun_data()
{
    // Only the position in the list is passed on, since ProgrammAnweisung is not registered as a
    // metatype. The test builds the list anew and takes the same position, so the list must come
    // out the same on every call.
    QTest::addColumn<int>("index");
    const QList<ProgrammAnweisung> statements = programmAnweisungen();
    for (int i = 0; i < statements.size(); ++i)
        QTest::newRow(statements.at(i).name) << i;
}

// Runs one statement per data row, in list order, with the rows of earlier statements still in the
// database. A single row started by its tag alone therefore lacks what the ones before it would
// have written.
void TestSchema::programmAnweisungenRun()
{
    QFETCH(int, index);
    const ProgrammAnweisung statement = programmAnweisungen().at(index);
    QString error;
    const int rows = runStatement(database(statement.db), statement.sql, statement.params, &error);
    // Checked before the row count, so that a failing statement shows the server's message and not
    // just a wrong number.
    QVERIFY2(rows != -2, qPrintable(error));
    if (statement.expectedRows >= 0)
        QCOMPARE(rows, statement.expectedRows);
}

// Uses an article number of its own, so these rows do not mix with those of 4711. It has no master
// record, which the tables accept because they have no foreign keys.
void TestSchema::journalsTakeRepeatedRowsStockRowsDoNot()
{
    // Two receipts of one article in the same second are both journalled.
    const QString receipt = QStringLiteral("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE) "
                                           "VALUES (:P1, :P2, :P3, :P4)");
    QString error;
    for (int i = 0; i < 2; ++i)
        QVERIFY2(runStatement(m_stock, receipt, p({QStringLiteral("DOPPELT"), kDatum, kUhrzeit, 1.0}), &error) == 1,
                 qPrintable(error));
    // An article has one stock row per location; the database refuses a second.
    const QString location = QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) "
                                            "VALUES (:P1, :P2, :P3, :P4)");
    QCOMPARE(runStatement(m_stock, location, p({QStringLiteral("DOPPELT"), 1, kLagerort, 1.0}), &error), 1);
    // The same statement with the same values has just succeeded, so the repeated key is what
    // makes it fail. Without the primary key on article, warehouse and location this would return
    // 1.
    QCOMPARE(runStatement(m_stock, location, p({QStringLiteral("DOPPELT"), 1, kLagerort, 1.0}), &error), -2);
    // The same location name in another warehouse is another stock row.
    QCOMPARE(runStatement(m_stock, location, p({QStringLiteral("DOPPELT"), 2, kLagerort, 1.0}), &error), 1);
}

void TestSchema::copiedTextsFitWhereTheyAreCopied_data()
{
    QTest::addColumn<int>("fromDb");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("toDb");
    QTest::addColumn<QString>("to");
    // A column is given as TABLE.COLUMN, which the test splits again at the dot. Source and target
    // carry their database separately, because some copies go from one to the other.
    const auto row = [](Db fromDb, const char* from, Db toDb, const char* to) {
        QTest::addRow("%s -> %s", from, to) << int(fromDb) << QString::fromLatin1(from) << int(toDb)
                                            << QString::fromLatin1(to);
    };
    // A booking or copy must not fail because its target column is narrower
    // than the column the value comes from.
    row(Db::Stock, "STAMMDATEN.LIEFERANT_NAME1", Db::Stock, "EINGANG.LIEFERANTENNAME1");
    row(Db::Stock, "STAMMDATEN.LIEFERANT_NAME1", Db::Private, "BESTELL.LIEFERANTENNAME1");
    row(Db::Stock, "STAMMDATEN.ARTIKELBEZEICHNUNG3", Db::Private, "BESTELL.ARTIKELBEZEICHNUNG3");
    row(Db::Private, "BESTELL.BESTELLNUMMER", Db::Stock, "STAMMDATEN.BESTELLNUMMER");
    row(Db::Stock, "LAGERORTE.LAGERORT", Db::Private, "WB_WARENAUSGANGPRV.LAGERORT");
    row(Db::Stock, "LAGERORTE.LAGERORT", Db::Private, "WB_WARENEINGANGPRV.LAGERORT");
    row(Db::Stock, "LAGERORTE.LAGERORT", Db::Private, "WB_IMPORTPRV.LAGERORT");
    row(Db::Stock, "LAGERORTE.LAGERORT", Db::Stock, "INVENTUR.LAGERORT");
    row(Db::Stock, "LAGERORTE.LAGERORT", Db::Stock, "SERIENNUMMERN.LAGERORT");
    row(Db::Stock, "STAMMDATEN.ARTIKELNUMMER", Db::Stock, "STCKLISTE.KOMP_ARTNUMMER");
    row(Db::Stock, "STAMMDATEN.ARTIKELBEZEICHNUNG1", Db::Stock, "INVENTUR.ARTIKELBEZEICHNUNG1");
    row(Db::Stock, "STAMMDATEN.GRUPPE", Db::Stock, "STCKLISTE.KOMP_GRUPPE");
    row(Db::Stock, "SERIENNUMMERN.E_UHRZEIT", Db::Stock, "SERIENNUMMERN_ALT.E_UHRZEIT");
}

void TestSchema::copiedTextsFitWhereTheyAreCopied()
{
    QFETCH(int, fromDb);
    QFETCH(QString, from);
    QFETCH(int, toDb);
    QFETCH(QString, to);
    // Looks up the declared type and cuts the number out of it: from "VARCHAR(30)" mid(8) leaves
    // "30)" and chopped(1) leaves 30. An unknown column gives an empty text and, like any other
    // type, ends as -1.
    const auto width = [this](Db db, const QString& column) {
        const QString type = firebirdColumns(database(db))
                                 .value(column.section(QLatin1Char('.'), 0, 0))
                                 .value(column.section(QLatin1Char('.'), 1));
        return type.startsWith(QLatin1String("VARCHAR(")) ? type.mid(8).chopped(1).toInt() : -1;
    };
    const int source = width(Db(fromDb), from);
    const int target = width(Db(toDb), to);
    // Needed before the comparison: two misspelt columns would both be -1, and -1 <= -1 would
    // pass.
    QVERIFY2(source > 0 && target > 0, "not a text column");
    QVERIFY2(source <= target, qPrintable(QStringLiteral("%1 > %2").arg(source).arg(target)));
}

// Builds the stock database on a MariaDB server from its own script, compares its structure with
// the Firebird one and then runs the seed and the program's statements there. It is one test
// function, so the first failed check ends it.
void TestSchema::mariaDbStockMatchesFirebird()
{
    TERVANI_MARIADB_SERVER(server);
    const QString script = schemaScript(QStringLiteral("mariadb/stock.sql"));
    QVERIFY(!script.isEmpty());
    // Made from the script under a name the class supplies, which is used for the connection and
    // the catalogue query below. It must stay alive until the connection is closed at the end.
    MariaDbServerDatabase created(server, script);
    QVERIFY2(created.isValid(), qPrintable(created.errorString()));

    const QString name = uniqueTestName(QStringLiteral("schema_mysql"));
    // Noted at once, because a failed check returns from the middle of the function;
    // cleanupTestCase then still removes the connection.
    m_connections << name;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setUserName(server.user);
    db.setPassword(server.password);
    db.setDatabaseName(created.name());
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));

    // Same tables, same columns, same types and text widths.
    QCOMPARE(describe(mariaDbColumns(db, created.name()), Db::Stock), describe(firebirdColumns(m_stock), Db::Stock));

    // Runs before the seed and shows that the script itself writes the settings row.
    QCOMPARE(firstColumn(db, QStringLiteral("SELECT COUNT(*) FROM ALSYSTEM")), QStringList{QStringLiteral("1")});
    // The same table is addressed in lower case here and in upper case above. Both work only if
    // the server ignores the case of table names, which the program's mixed spellings such as
    // Lagerorte and Stckliste need too.
    QCOMPARE(firstColumn(db, QStringLiteral("SELECT LAGERORTVORSCHLAG FROM alsystem")), QStringList{QStringLiteral("A")});

    // The program's SQL runs unchanged on the MariaDB stock database.
    QString error;
    // This database is new and has seen nothing of the Firebird run, so the articles and the
    // supplier must be inserted again before the statements.
    for (const QString& sql : kSeed)
        QVERIFY2(runStatement(db, sql, {}, &error) == 1, qPrintable(error));
    for (const ProgrammAnweisung& statement : programmAnweisungen()) {
        // The private database has no MariaDB counterpart in this test, and the Firebird-only
        // entries would fail on their syntax.
        if (statement.db != Db::Stock || statement.firebirdOnly)
            continue;
        const int rows = runStatement(db, statement.sql, statement.params, &error);
        // All statements run inside one test row, so the message must say which one failed. The
        // name is UTF-8, and fromUtf8 keeps its umlauts readable.
        QVERIFY2(rows != -2, qPrintable(QString::fromUtf8(statement.name) + QStringLiteral(": ") + error));
        if (statement.expectedRows >= 0)
            QVERIFY2(rows == statement.expectedRows, statement.name);
    }
    db.close();
}

TERVANI_TEST_MAIN(TestSchema)
#include "tst_schema.moc"
