#include "SerienChargenFilter.h"

#include "text/GermanFormat.h"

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
        return QStringLiteral("SELECT * from ") + tabelle + QStringLiteral(" WHERE ") + feld + op + QStringLiteral(":P1") + ende;
    case TSerienSuchmodus::FilterTeilstring:
        return QStringLiteral("SELECT * from ") + tabelle + QStringLiteral(" WHERE UPPER (") + feld +
               QStringLiteral(") LIKE UPPER(:P1)") + ende;
    case TSerienSuchmodus::Suchen: break;
    }
    return std::nullopt;
}

std::optional<QVariant> USerienFilterWert(Db::FieldType typ, TSerienSuchmodus modus, const QString& begriff) {
    if (modus == TSerienSuchmodus::FilterTeilstring) return QVariant(QLatin1Char('%') + begriff + QLatin1Char('%'));
    switch (typ) {
    case Db::FieldType::String:
    case Db::FieldType::Memo: return QVariant(begriff);
    case Db::FieldType::Date:
    case Db::FieldType::DateTime: {
        const QDate d = German::toDate(begriff.trimmed());
        if (!d.isValid()) return std::nullopt;
        return QVariant(QDateTime(d, QTime(0, 0)));
    }
    case Db::FieldType::Float: {
        const std::optional<double> z = German::toNumber(begriff);
        if (!z) return std::nullopt;
        return QVariant(*z);
    }
    case Db::FieldType::SmallInt:
    case Db::FieldType::Integer:
    case Db::FieldType::LargeInt: {
        const std::optional<qint64> n = German::toInteger(begriff);
        if (!n) return std::nullopt;
        return QVariant(*n);
    }
    default: return QVariant();
    }
}
