#pragma once
// Running schema scripts: a text of SQL statements, each ended by ";".
//
// The terminator counts only outside string literals ('...'), quoted
// identifiers ("..." and `...`) and comments ("--" to the end of the line,
// "/* ... */"). Bodies of triggers and procedures change the terminator the
// way the database's own command-line tools do: "SET TERM ^ ;" (Firebird isql)
// or a line "DELIMITER //" (MariaDB client); these lines are not sent to the
// server. A COMMIT statement is not sent either: each statement is committed
// on its own.

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace DbAdmin {

struct SqlStatement {
    QString text; // without the terminator, comments kept, trimmed
    int line = 0; // 1-based line of the statement's first character
};

// Splits a script into statements. Text after the last terminator that is
// not only blanks and comments counts as a final statement.
QList<SqlStatement> splitSqlScript(const QString& scriptText);

// Runs the statements of a script in order on an open connection, stopping at
// the first error; *error then names the line, the statement and the
// database's message.
bool runSqlScript(QSqlDatabase& db, const QString& scriptText, QString* error);

} // namespace DbAdmin
