/*
 * Builds the statement and the parameter value for the two filter modes of the browser. Field and
 * operator become part of the SQL text, so USerienFilterSql checks them against lists first, while
 * the search term goes through USerienFilterWert and is bound as P1. The caller needs a result
 * from both functions before it may run the statement.
 */
#include "SerienChargenFilter.h"

#include "routines/GridSuche.h"

const QStringList& USerienOperatoren() {
    static const QStringList ops{QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"),
                                 QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};
    return ops;
}

QString USerienSortierung(bool aktuelleTabelle) {
    return aktuelleTabelle ? QStringLiteral("Eingangsdatum desc, E_Uhrzeit desc, Serienchargennummer desc")
                           : QStringLiteral("Ausgangsdatum desc, A_Uhrzeit desc, Serienchargennummer desc");
}

std::optional<QString> USerienFilterSql(bool aktuelleTabelle, TSerienSuchmodus modus, const QString& feld,
                                        const QString& op, const QStringList& sichtbareFelder, const QString& sortierung) {
    if (!sichtbareFelder.contains(feld)) return std::nullopt;
    const QString tabelle = aktuelleTabelle ? QStringLiteral("Seriennummern") : QStringLiteral("Seriennummern_alt");
    const QString ende = QStringLiteral(" ORDER BY ") + sortierung;
    switch (modus) {
    case TSerienSuchmodus::FilterExakt:
        if (!USerienOperatoren().contains(op)) return std::nullopt;
        // For Serienchargennummer, ">=" and the current table this starts with "SELECT * from
        // Seriennummern WHERE Serienchargennummer>=:P1 ORDER BY".
        return QStringLiteral("SELECT * from ") + tabelle + QStringLiteral(" WHERE ") + feld + op + QStringLiteral(":P1") + ende;
    case TSerienSuchmodus::FilterTeilstring:
        return QStringLiteral("SELECT * from ") + tabelle + QStringLiteral(" WHERE UPPER (") + feld +
               QStringLiteral(") LIKE UPPER(:P1)") + ende;
    case TSerienSuchmodus::Suchen: break;
    }
    return std::nullopt;
}

std::optional<QVariant> USerienFilterWert(Db::FieldType typ, TSerienSuchmodus modus, const QString& begriff) {
    // The term 12 becomes %12% whatever the field type, so a substring filter has no conversion
    // that can fail.
    if (modus == TSerienSuchmodus::FilterTeilstring) return QVariant(QLatin1Char('%') + begriff + QLatin1Char('%'));
    return UFilterbegriffWert(typ, begriff);
}
