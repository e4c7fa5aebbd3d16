#pragma once
// Small parsing helpers over SQL text: named parameters, the first table of a
// SELECT and the place where a master-detail condition goes. They skip string
// literals, quoted identifiers and comments, and look only at the top level
// (outside parentheses).

#include <QString>
#include <QStringList>

namespace Db::SqlText {

struct Positional {
    QString sql;       // the text with every ":Name" replaced by "?"
    QStringList names; // parameter names in order of appearance (repeats kept)
};

// Replaces named parameters ":Name" by positional markers.
Positional toPositional(const QString& sql);

// Distinct parameter names in order of first appearance.
QStringList parameterNames(const QString& sql);

// The first table named after the top-level FROM, or empty.
QString firstTable(const QString& sql);

// Adds "(condition)" to the top-level WHERE of a SELECT, or inserts a WHERE
// before GROUP BY / HAVING / ORDER BY / ROWS / LIMIT / PLAN / UNION.
QString addCondition(const QString& sql, const QString& condition);

// True when the text is a plain SQL identifier (letters, digits, "_", "$",
// optionally qualified by one "."): the only form of identifier the layer
// ever pastes into a statement.
bool isIdentifier(const QString& name);

// MariaDB knows only ASC/DESC: the long forms "Ascending" and "Descending"
// that Firebird accepts become the short ones.
QString forMySql(const QString& sql);

} // namespace Db::SqlText
