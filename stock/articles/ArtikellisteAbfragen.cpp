/*
 * Turns a sort key, a filter record or a key date into SQL text and typed values, without running
 * any statement. Names cannot be bound as parameters, so each column goes through
 * UIstArtikelSpalte() before it is joined into the text. UFilterAbfrage() first checks columns,
 * operators, links and sort key, and gives up with std::nullopt before any text exists; only then
 * does it write the conditions and collect their values as P1 to P3. A term that does not fit its
 * field is the one case there that leaves as an exception, so callers can report it separately.
 */
#include "ArtikellisteAbfragen.h"

#include "datamodule/ArtikelSpalten.h"
#include "routines/UtilityZahlen.h"
#include "text/GermanFormat.h"

// The row number is what USortierschluesselIndex() returns, so moving or inserting a row shifts
// the index of all rows behind it.
const std::array<TSortierschluessel, 12> Sortierschluessel{{
    {"Artikelnummer1", "Artikelnummer", "ARTIKELNUMMER", "LblArtikelnummer"},
    {"Artikelbezeichnung1", "Artikelbezeichnung", "ARTIKELBEZEICHNUNG1", "LblArtikelbezeichnung"},
    {"Artikelbezeichnung21", "Artikelbezeichnung2", "ARTIKELBEZEICHNUNG2", "LblArtikelbezeichnung2"},
    {"Artikelbezeichnung31", "Artikelbezeichnung3", "ARTIKELBEZEICHNUNG3", "LblArtikelbezeichnung3"},
    {"Artikelgruppe1", "Artikelgruppe", "GRUPPE", "LblGruppe"},
    {"Freifeld11", "Freifeld1", "FREIFELD1", "LblFreifeld1"},
    {"Freifeld21", "Freifeld2", "FREIFELD2", "LblFreifeld2"},
    {"Lagerbestand1", "Lagerbestand", "LAGERBESTAND", "LblLagerbestand"},
    {"Bestellbestand1", "Bestellbestand", "BESTELLBESTAND", "LblBestellbestand"},
    {"EKPreisEuro1", "EK Preis / Euro", "EK_EURO", "LblEKPreisEuro"},
    {"VKPreisEuro1", "VK Preis / Euro", "VK_EURO", "LblVKPreisEuro"},
    {"LieferantName1", "Lieferant/Name1", "LIEFERANT_NAME1", "LblLieferantName"},
}};

// The column decides, not the menu text: "ek_euro" gives 9, while "EK Preis / Euro" gives -1.
int USortierschluesselIndex(const QString& spalte) {
    for (int i = 0; i < int(Sortierschluessel.size()); ++i)
        if (spalte.compare(QLatin1String(Sortierschluessel[i].spalte), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool UIstArtikelSpalte(const QString& spalte) {
    // Fetched on the first call and kept for the life of the program.
    static const QStringList spalten = UArtikelSpalten();
    return spalten.contains(spalte, Qt::CaseInsensitive);
}

QString UStammdatenSortierSql(const QString& grundSelect, const QString& spalte, bool mysql) {
    // Must come before the text is joined: an ORDER BY column cannot be a bound parameter, so this
    // check is what keeps foreign text out of the statement.
    if (!UIstArtikelSpalte(spalte))
        throw std::invalid_argument("Kein Sortierfeld der Artikelliste: " + spalte.toStdString());
    // No blank is put in front of ORDER BY; grundSelect has to end with a blank or line break.
    QString sql = grundSelect + QStringLiteral("ORDER BY ") + spalte;
    if (!mysql) sql += QStringLiteral(" NULLS FIRST");
    return sql;
}

// --- filter ---------------------------------------------------------------------------

namespace {

// Null when the name is empty, is no article column or is absent from the given definitions. The
// pointer refers into felder and is valid only as long as that vector is unchanged. Callers write
// the definition's own name into the SQL, not the spelling from the record.
const Db::FieldDef* feldVon(const QVector<Db::FieldDef>& felder, const QString& name) {
    if (name.isEmpty() || !UIstArtikelSpalte(name)) return nullptr;
    for (const Db::FieldDef& f : felder)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// Compares exactly, so an operator with a blank beside it is refused.
bool istOperator(const QString& op) {
    static const QStringList ops{QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"),
                                 QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};
    return ops.contains(op);
}

// The link as the statement writes it; empty when it is none of the two.
QString verknuepfung(const QString& text) {
    // Returns the constant from this list, not the text passed in: "AND" becomes "and".
    for (const char* v : {"and", "or"})
        if (text.compare(QLatin1String(v), Qt::CaseInsensitive) == 0) return QLatin1String(v);
    return {};
}

// A term as the parameter of its field's type.
QVariant typisiert(const Db::FieldDef& feld, const QString& begriff) {
    switch (feld.type) {
    case Db::FieldType::String: return begriff;
    case Db::FieldType::Date:
    case Db::FieldType::DateTime: {
        const QDate tag = German::toDate(begriff.trimmed());
        if (!tag.isValid()) throw TFilterwertFehler(begriff);
        // The day stands for its first moment. For a field that also holds a time, an entry at
        // 14:30 that day is therefore matched neither by "=" nor by "<=".
        return QDateTime(tag, QTime(0, 0));
    }
    case Db::FieldType::Float: {
        const auto zahl = German::toNumber(begriff);
        // Tests whether a number was read, not its value, so a term of 0 is accepted.
        if (!zahl) throw TFilterwertFehler(begriff);
        return *zahl;
    }
    case Db::FieldType::SmallInt:
    case Db::FieldType::Integer:
    case Db::FieldType::LargeInt: {
        const auto zahl = German::toInteger(begriff);
        if (!zahl) throw TFilterwertFehler(begriff);
        return *zahl;
    }
    // A comparison with a missing value is true for no row in SQL, and NOT does not change that.
    default: return QVariant();
    }
}

struct Bedingung {
    const Db::FieldDef* feld;
    QString op;
    QString begriff;
};

} // namespace

std::optional<TFilterAbfrage> UFilterAbfrage(const TFilterdaten& filter, const QString& sortierFeld,
                                             const QVector<Db::FieldDef>& felder, bool mysql) {
    Q_UNUSED(mysql); // the filter's text is the same on both databases
    // The third condition counts only together with the second: with Filter2Aktiv off, k is 1 even
    // if Filter3Aktiv is set.
    const int k = filter.Filter2Aktiv ? (filter.Filter3Aktiv ? 3 : 2) : 1;
    const QString felderText[] = {filter.Feld1, filter.Feld2, filter.Feld3};
    const QString ops[] = {filter.Operator1, filter.Operator2, filter.Operator3};
    const QString begriffe[] = {filter.Begriff1, filter.Begriff2, filter.Begriff3};

    QVector<Bedingung> bedingungen;
    for (int i = 0; i < k; ++i) {
        const Db::FieldDef* feld = feldVon(felder, felderText[i]);
        if (!feld) return std::nullopt;
        if (!filter.Teilstring && !istOperator(ops[i])) return std::nullopt;
        bedingungen.append({feld, ops[i], begriffe[i]});
    }
    QStringList links;
    // k conditions need k - 1 links, so a single condition skips the loop and its links are not
    // checked.
    for (int i = 0; i + 1 < k; ++i) {
        links << verknuepfung(i == 0 ? filter.Verknuepfung1 : filter.Verknuepfung2);
        if (links.last().isEmpty()) return std::nullopt;
    }
    const Db::FieldDef* sortierung = feldVon(felder, sortierFeld);
    if (!sortierung) return std::nullopt;

    TFilterAbfrage abfrage;
    // One wildcard switches all terms. "Schr%" and "M8" are both passed as typed, so the second
    // field must equal M8 as a whole; with "Schr" and "M8" they become "%Schr%" and "%M8%".
    const bool platzhalter = filter.Teilstring && std::any_of(bedingungen.begin(), bedingungen.end(), [](const Bedingung& b) {
                                 return UPlatzhalterEnthalten(b.begriff);
                             });
    QStringList teile;
    for (int i = 0; i < k; ++i) {
        const Bedingung& b = bedingungen[i];
        const QString p = QStringLiteral("P%1").arg(i + 1);
        if (filter.Teilstring) {
            teile << QStringLiteral("UPPER (") + b.feld->name + QStringLiteral(") LIKE UPPER(:") + p + u')';
            abfrage.parameter.append({p, platzhalter ? b.begriff : u'%' + b.begriff + u'%'});
        } else {
            teile << b.feld->name + b.op + u':' + p;
            abfrage.parameter.append({p, typisiert(*b.feld, b.begriff)});
        }
    }
    // One condition with substring filtering stands in one pair of
    // brackets; every other form puts each condition in its own.
    QString bedingung;
    if (k == 1 && filter.Teilstring) {
        bedingung = u'(' + teile[0] + u')';
    } else {
        bedingung = QStringLiteral("((") + teile[0] + u')';
        // The conditions are strung together without further grouping, so SQL's precedence
        // applies: "((A) or (B) and (C))" means A, or B together with C.
        for (int i = 1; i < k; ++i) bedingung += u' ' + links[i - 1] + QStringLiteral(" (") + teile[i] + u')';
        bedingung += u')';
    }
    const QString ordnung =
        sortierung->type == Db::FieldType::String ? QStringLiteral("UPPER (") + sortierung->name + u')' : sortierung->name;
    // The outer brackets make NOT cover all conditions, not just the first. Two conditions without
    // substring filtering give, for example, "WHERE NOT ((GRUPPE=:P1) and (LAGERBESTAND>:P2))
    // ORDER BY LAGERBESTAND" when the sort column is numeric.
    abfrage.sql = QStringLiteral("SELECT * from Stammdaten WHERE ") + (filter.Nicht ? QStringLiteral("NOT") : QString()) +
                  u' ' + bedingung + QStringLiteral(" ORDER BY ") + ordnung;
    return abfrage;
}

// The 10th of March with 14 lead days gives the 24th at 00:00.
QDateTime UHaltbarkeitStichtag(const QDate& stichtag, int vorlaufTage) {
    return QDateTime(stichtag.addDays(vorlaufTage), QTime(0, 0));
}
