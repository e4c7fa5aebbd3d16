#pragma once
// The filter statements of the serial and batch number browser, built only
// from fixed parts: the table of the view, a field of the view's visible
// fields, one of the six operators and the view's sort order. The term is
// never part of the text; it travels as the parameter P1.

#include "db/Field.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

enum class TSerienSuchmodus { Suchen,
                              FilterExakt,
                              FilterTeilstring };

// "=", ">", "<", ">=", "<=", "<>".
const QStringList& USerienOperatoren();

// The sort orders the filter statements use in the current and the issued view.
QString USerienSortierung(bool aktuelleTabelle);

// The filter statement, or std::nullopt when the field is not one of
// `sichtbareFelder` (compared exactly), the operator not one of the six, or
// the mode no filter.
std::optional<QString> USerienFilterSql(bool aktuelleTabelle, TSerienSuchmodus modus, const QString& feld,
                                        const QString& op, const QStringList& sichtbareFelder, const QString& sortierung);

// The value of P1 for the term: text as it is; a date-time, float or integer
// field converts the term (German format); other types give NULL. Teilstring
// wraps the term in '%'. std::nullopt: the term does not convert.
std::optional<QVariant> USerienFilterWert(Db::FieldType typ, TSerienSuchmodus modus, const QString& begriff);
