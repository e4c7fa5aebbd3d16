/*
 * Builds the SQL texts, grid columns and messages for the supplier list and its deliveries, and
 * counts and adds the rows that tie an article to a supplier. The builders only return text,
 * leaving the caller to bind the named parameters and run it. Column names cannot be bound, so
 * they are checked against fixed or supplied lists before being joined into a statement, and a
 * failed check yields std::nullopt instead of SQL. The sort list, the range check and the ORDER BY
 * choice for deliveries share one numbering and must change together.
 */
#include "LieferantenAbfragen.h"

#include "db/Query.h"
#include "routines/GridSuche.h"
#include "db/Transaktion.h"
#include "text/GermanFormat.h"

namespace {

const char* const Sortierspalten[] = {"LIEFERANTENNUMMER", "NAME1", "NAME2", "NAME3", "ORT", "FREIFELD1"};

// Returns the table's own spelling and not the caller's text: "name1" gives "NAME1", "PLZ" gives
// nothing. Only these six literals can therefore reach an ORDER BY.
std::optional<QString> sortierspalte(const QString& spalte) {
    for (const char* s : Sortierspalten)
        if (spalte.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return QLatin1String(s);
    return std::nullopt;
}

// The trailing blank is needed because the WHERE clause is appended directly. The inner join drops
// deliveries whose article has no master row, and SARTNR keeps the second article number apart
// from the first.
const QString LieferungenSelect = QStringLiteral(
    "SELECT U.ARTIKELNUMMER, U.LIEFERDATUM, U.UHRZEIT, U.LIEFERMENGE, U.LAGER, U.LAGERORT, U.SACHBEARBEITER, U.PREIS, "
    "U.BEMERKUNG, U.BEMERKUNG2, U.BEMERKUNG3, U.BEMERKUNG4, U.BEMERKUNG5, U.BEMERKUNG6, U.BEMERKUNG7, U.BEMERKUNG8, "
    "U.BEMERKUNG9, U.BEMERKUNG10, U.PALETTEN, U.AUFTRAGSNUMMER, U.LIEFERANTENNUMMER, U.LIEFERANTENNAME1, "
    "S.ARTIKELNUMMER as SARTNR, S.EK_EURO, S.VK_EURO, S.VERPACKUNGSEINHEIT FROM Eingang U JOIN Stammdaten S ON "
    "U.ARTIKELNUMMER = S.ARTIKELNUMMER ");

QString lieferungenOrder(int sortierung) {
    switch (sortierung) {
    case 0: return QStringLiteral("ORDER BY U.ARTIKELNUMMER desc, U.LIEFERDATUM desc, U.UHRZEIT desc");
    case 1: return QStringLiteral("ORDER BY U.LIEFERDATUM desc, U.UHRZEIT desc, U.ARTIKELNUMMER desc");
    case 2: return QStringLiteral("ORDER BY SACHBEARBEITER desc, LIEFERDATUM desc, UHRZEIT desc");
    case 3: return QStringLiteral("ORDER BY BEMERKUNG desc, LIEFERDATUM desc, UHRZEIT desc");
    case 13: return QStringLiteral("ORDER BY LAGER desc, LAGERORT desc, LIEFERDATUM desc, UHRZEIT desc");
    // Entries 4 to 12 are the numbered remarks: 4 gives BEMERKUNG2 and 12 gives BEMERKUNG10. The
    // function relies on ULieferungenSql having limited the number to 0 to 13, since any other
    // would name a column that is not selected.
    default:
        return QStringLiteral("ORDER BY BEMERKUNG%1 desc, LIEFERDATUM desc, UHRZEIT desc").arg(sortierung - 2);
    }
}

} // namespace

QStringList ULieferantenSortierspalten() {
    QStringList s;
    for (const char* c : Sortierspalten) s << QLatin1String(c);
    return s;
}

// UPPER makes the order ignore letter case, but it also compares numbers as text, so supplier 10
// comes before supplier 9.
std::optional<QString> ULieferantenSortierSql(const QString& spalte) {
    const std::optional<QString> s = sortierspalte(spalte);
    if (!s) return std::nullopt;
    return QStringLiteral("SELECT * FROM Lieferanten ORDER BY UPPER (") + *s + QStringLiteral(")");
}

std::optional<QString> ULieferantenFilterSql(int modus, const QString& feld, const QStringList& felder,
                                             const QString& sortierfeld) {
    const std::optional<QString> sortierung = sortierspalte(sortierfeld);
    // `feld` goes into the statement exactly as given, so this membership test is what limits it
    // to real columns. It must stay ahead of the string building.
    if (!felder.contains(feld) || !sortierung) return std::nullopt;
    const QString order = QStringLiteral(" ORDER BY UPPER (") + *sortierung + QStringLiteral(")");
    switch (modus) {
    case LieferantenSuchmodus::FilterExakt:
        return QStringLiteral("SELECT * from Lieferanten WHERE ") + feld + QStringLiteral(" = :P1") + order;
    case LieferantenSuchmodus::FilterTeilstring:
        // No wildcards are added here: the caller has to put % around the term in P1, otherwise
        // LIKE matches only the whole text.
        return QStringLiteral("SELECT * from Lieferanten WHERE UPPER (") + feld + QStringLiteral(") LIKE UPPER(:P1)") +
               order;
    // Plain searching (mode 0) has no statement of its own and ends here, as does any unknown
    // mode.
    default: return std::nullopt;
    }
}

std::optional<QVariant> ULieferantenFilterWert(Db::FieldType typ, const QString& begriff) {
    return UFilterbegriffWert(typ, begriff);
}

QString ULieferantNichtGefundenText(const QString& begriff, const QString& feld) {
    return QStringLiteral("Der Wert \"") + begriff + QStringLiteral("\" wurde in dem Feld ") + feld +
           QStringLiteral(" nicht gefunden");
}

QString UKonvertierungsText(const QString& begriff) {
    return QStringLiteral("Der Wert \"") + begriff +
           QStringLiteral("\" konnte nicht entsprechend dem zu durchsuchenden Feld (z. B. Datum, numerisch) "
                          "konvertiert werden. Bitte überprüfen und ändern Sie Ihren Suchbegriff..");
}

// An entry's position is the sort number for ULieferungenSql. Four fixed entries, nine numbered
// remarks at 4 to 12 and the location entry at 13 make fourteen; inserting one in between would
// shift the later orders.
QStringList ULieferungenSortierungen() {
    QStringList s{QStringLiteral("Artikelnummer"), QStringLiteral("Datum, Uhrzeit"), QStringLiteral("Sachbearbeiter"),
                  QStringLiteral("Bemerkung")};
    for (int i = 2; i <= 10; ++i) s << QStringLiteral("Bemerkung%1").arg(i);
    s << QStringLiteral("Lager,Lagerort");
    return s;
}

std::optional<QString> ULieferungenSql(bool nurMarkierterArtikel, int sortierung) {
    // Has to come before lieferungenOrder, whose default branch would build a remark column from
    // any number.
    if (sortierung < 0 || sortierung > 13) return std::nullopt;
    QString bedingung = QStringLiteral(
        "WHERE (U.LIEFERANTENNUMMER = :LIEFERANTENNUMMER) and (U.LIEFERANTENNAME1 = :NAME1) ");
    // The longer condition replaces the first one and repeats its supplier part. :P1 exists only
    // in this variant, so the caller may bind it only when one article was asked for.
    if (nurMarkierterArtikel)
        bedingung = QStringLiteral("WHERE (U.LIEFERANTENNUMMER = :LIEFERANTENNUMMER) and (U.LIEFERANTENNAME1 = :NAME1) "
                                   "and (U.ARTIKELNUMMER = :P1) ");
    return LieferungenSelect + bedingung + lieferungenOrder(sortierung);
}

// Types as the database gives them; labels, widths and formats as the grid shows them.
QVector<Db::FieldDef> ULieferungenSpalten() {
    // An empty label hides the column while its field stays in the list. Width 0 is passed on as
    // it is, and without a format displayFormat keeps its default.
    const auto f = [](const QString& name, const QString& label, int breite = 0, const char* format = nullptr) {
        Db::FieldDef d;
        d.name = name;
        d.label = label;
        d.displayWidth = breite;
        if (format) d.displayFormat = QLatin1String(format);
        d.visible = !label.isEmpty();
        return d;
    };
    const char* geld = "#########0.00";
    QVector<Db::FieldDef> s{f(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("Artikelnummer")),
                            f(QStringLiteral("LIEFERDATUM"), QStringLiteral("Datum"), 10),
                            f(QStringLiteral("UHRZEIT"), QStringLiteral("Uhrzeit"), 10),
                            f(QStringLiteral("LIEFERMENGE"), QStringLiteral("Menge")),
                            f(QStringLiteral("LAGER"), QStringLiteral("Lager")),
                            f(QStringLiteral("LAGERORT"), QStringLiteral("Lagerort")),
                            f(QStringLiteral("SACHBEARBEITER"), QStringLiteral("Sachbearbeiter")),
                            f(QStringLiteral("PREIS"), QStringLiteral("Preis"), 0, geld),
                            f(QStringLiteral("BEMERKUNG"), QStringLiteral("Bemerkung"))};
    // Follows the statement's order, where the nine numbered remarks come straight after
    // BEMERKUNG.
    for (int i = 2; i <= 10; ++i)
        s << f(QStringLiteral("BEMERKUNG%1").arg(i), QStringLiteral("Bemerkung%1").arg(i));
    // Columns given {} as label are carried along unseen, so code can still read values such as
    // the supplier number from the current row.
    s << f(QStringLiteral("PALETTEN"), {}) << f(QStringLiteral("AUFTRAGSNUMMER"), QStringLiteral("Auftragsnr./Warbew.Nr."))
      << f(QStringLiteral("LIEFERANTENNUMMER"), {}) << f(QStringLiteral("LIEFERANTENNAME1"), {})
      << f(QStringLiteral("SARTNR"), {}) << f(QStringLiteral("EK_EURO"), QStringLiteral("EK/Preis"), 0, geld)
      << f(QStringLiteral("VK_EURO"), QStringLiteral("VK/Preis"), 0, geld) << f(QStringLiteral("VERPACKUNGSEINHEIT"), {});
    return s;
}

// Number and name must both match, so the same number under another name is not counted. Count
// returns a row even when nothing matches, so the field can be read without an emptiness test and
// gives 0.
int ZugLieferZaehlen(Db::Connection& con, const QString& artikelnummer, int lieferantennummer, const QString& name1) {
    Db::Query q;
    q.setConnection(&con);
    q.setSql(QStringLiteral("SELECT Count(Artikelnummer) AS Anzahl FROM ZugLiefer WHERE :P1 = Artikelnummer AND :P2 = "
                            "Lieferantennummer AND :P3 = Name1"));
    q.setParam(QStringLiteral("P1"), artikelnummer);
    q.setParam(QStringLiteral("P2"), lieferantennummer);
    q.setParam(QStringLiteral("P3"), name1);
    q.open();
    return q.fieldByName(QStringLiteral("Anzahl")).asInteger();
}

// Does not look for an existing row; a caller that wants to avoid a second one asks
// ZugLieferZaehlen first with the same three values. The values fill the question marks by
// position, so their order must match the column list.
void ZugLieferEinfuegen(Db::Connection& con, const QString& artikelnummer, int lieferantennummer, const QString& name1) {
    Db::inTransaktion(con, [&] {
        con.execute(QStringLiteral("INSERT INTO ZugLiefer (ARTIKELNUMMER, LIEFERANTENNUMMER, NAME1) VALUES (?, ?, ?)"),
                    {artikelnummer, lieferantennummer, name1});
    });
}
