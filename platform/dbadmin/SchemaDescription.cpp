/*
 * Turns a line-based schema description into the SQL script of one engine. Parsing files tables,
 * indexes and rows into separate lists and adds to an item list, in source order, the kind and
 * list position of each. Writing a script walks that item list and looks the entries up, which is
 * why the order of the description survives. Engine differences are settled while writing, so one
 * parsed description can serve both dialects.
 */
#include "SchemaDescription.h"

#include <QFile>
#include <QRegularExpression>

namespace DbAdmin {
namespace {

const QStringList kTypes = {QStringLiteral("text"), QStringLiteral("float"), QStringLiteral("integer"),
                            QStringLiteral("smallint"), QStringLiteral("date"), QStringLiteral("datetime"),
                            QStringLiteral("memo")};

bool isIdentifier(const QString& word)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(word).hasMatch();
}

// Expects a type the parser has accepted: whatever matches none of the tests, in practice "memo",
// gets the large text type of the last line. A new type needs an entry in kTypes and a test here.
QString columnType(const SchemaColumn& c, SqlDialect dialect)
{
    const bool fb = dialect == SqlDialect::Firebird;
    if (c.type == QLatin1String("text")) return QStringLiteral("VARCHAR(%1)").arg(c.size);
    if (c.type == QLatin1String("float")) return fb ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("DOUBLE");
    if (c.type == QLatin1String("integer")) return fb ? QStringLiteral("INTEGER") : QStringLiteral("INT");
    if (c.type == QLatin1String("smallint")) return QStringLiteral("SMALLINT");
    if (c.type == QLatin1String("date")) return QStringLiteral("DATE");
    if (c.type == QLatin1String("datetime")) return fb ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
    return fb ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("LONGTEXT");
}

// Returns a null string, so the parser's "return !fail(...).isNull()" stores the message and
// yields false in one statement.
QString fail(QString* error, int line, const QString& what)
{
    if (error) *error = QStringLiteral("line %1: %2").arg(line).arg(what);
    return {};
}

} // namespace

bool SchemaDescription::readFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("%1 cannot be read").arg(path);
        return false;
    }
    return parse(QString::fromUtf8(f.readAll()), error);
}

bool SchemaDescription::parse(const QString& text, QString* error)
{
    *this = SchemaDescription();
    QStringList lines = text.split(u'\n');
    // A text ending in a line break splits into one empty piece too many. Left in, it would become
    // an extra blank line in the script.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (parseLines(lines, error)) return true;
    *this = SchemaDescription();
    return false;
}

bool SchemaDescription::parseLines(const QStringList& lines, QString* error)
{
    enum class Block { None,
                       Table,
                       Row } block = Block::None;
    // Holds the tables seen so far, so an index or row has to come after its table.
    QStringList names; // tables, to check indexes and rows against
    for (int n = 0; n < lines.size(); ++n) {
        // Inside a table or row block each line must be an entry or "end". Notes, comments and
        // blank lines are accepted only between blocks.
        const QString line = lines[n];
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        const int lineNo = n + 1;
        if (block == Block::Table) {
            SchemaTable& t = m_tables.last();
            if (w == QStringList{QStringLiteral("end")}) {
                if (t.columns.isEmpty()) return !fail(error, lineNo, QStringLiteral("table without columns")).isNull();
                block = Block::None;
            } else if (w.size() >= 2 && w[0] == QLatin1String("key")) {
                // Key columns are looked up among those already read, so the key line follows its
                // columns. A later key line replaces an earlier one. This branch comes before the
                // column branch, so "key" cannot serve as a column name.
                for (const QString& k : w.mid(1)) {
                    const bool known = std::any_of(t.columns.begin(), t.columns.end(),
                                                   [&](const SchemaColumn& c) { return c.name == k; });
                    if (!known) return !fail(error, lineNo, QStringLiteral("key column %1 unknown").arg(k)).isNull();
                }
                t.key = w.mid(1);
            } else if (w.size() >= 2 && isIdentifier(w[0]) && kTypes.contains(w[1])) {
                QStringList rest = w.mid(2);
                // For "NAME text 20 required" the rest is "20" and "required"; the last word sets
                // the flag and is removed, leaving "20" as the size. Other types must have nothing
                // left, so "float 5" is refused.
                SchemaColumn c{w[0], w[1], 0, !rest.isEmpty() && rest.last() == QLatin1String("required")};
                if (c.required) rest.removeLast();
                bool ok = rest.isEmpty();
                if (c.type == QLatin1String("text")) {
                    // A missing size becomes 0 and fails the test below, as do a negative size and
                    // one that is not a number.
                    c.size = rest.size() == 1 ? rest[0].toInt(&ok) : 0;
                    ok = ok && c.size > 0;
                }
                if (!ok) return !fail(error, lineNo, QStringLiteral("column %1 not well formed").arg(w[0])).isNull();
                t.columns << c;
            } else {
                return !fail(error, lineNo, QStringLiteral("column or \"end\" expected")).isNull();
            }
            continue;
        }
        if (block == Block::Row) {
            Row& r = m_rows.last();
            if (w == QStringList{QStringLiteral("end")}) {
                block = Block::None;
            } else if (w.size() >= 2 && isIdentifier(w[0])) {
                r.columns << w[0];
                // The value is cut from the line rather than joined from the words, because
                // splitting drops repeated blanks. "NAME 'a  b'" keeps both blanks in the literal.
                r.values << line.trimmed().mid(w[0].size()).trimmed();
            } else {
                return !fail(error, lineNo, QStringLiteral("column value or \"end\" expected")).isNull();
            }
            continue;
        }
        int dialects = 3;
        QString rest = line;
        // The cut removes the engine's name and the blank after it, so the rest begins with "--"
        // and passes the comment test below.
        if (line.startsWith(QLatin1String("firebird --"))) dialects = 1, rest = line.mid(9);
        else if (line.startsWith(QLatin1String("mariadb --"))) dialects = 2, rest = line.mid(8);
        if (line.startsWith(u'#')) continue;
        if (rest.isEmpty() || rest.startsWith(QLatin1String("--"))) {
            m_items << Item{Kind::Line, 0, rest, dialects};
        } else if (w.size() == 2 && w[0] == QLatin1String("table") && isIdentifier(w[1])) {
            // Unquoted table names ignore case in Firebird, so "Kunde" and "KUNDE" would clash
            // there. References from indexes and rows must match the spelling exactly.
            if (names.contains(w[1], Qt::CaseInsensitive))
                return !fail(error, lineNo, QStringLiteral("table %1 twice").arg(w[1])).isNull();
            names << w[1];
            // The position is the list's size before the append on the next line, so the item has
            // to be added first.
            m_items << Item{Kind::Table, int(m_tables.size()), {}, 3};
            m_tables << SchemaTable{w[1], {}, {}};
            block = Block::Table;
        } else if (const bool absteigend = w.size() >= 5 && w[0] == QLatin1String("descending");
                   w.size() >= 4 + absteigend && w[absteigend] == QLatin1String("index") && isIdentifier(w[1 + absteigend])) {
            // Dropping the leading "descending" lets both forms share positions: word 1 is the
            // index, word 2 the table, and the columns start at 3. The flag counts as 0 or 1 in
            // the tests above, so the minimum is four words, or five with "descending".
            const QStringList iw = w.mid(absteigend);
            if (!names.contains(iw[2])) return !fail(error, lineNo, QStringLiteral("table %1 unknown").arg(iw[2])).isNull();
            m_items << Item{Kind::Index, int(m_indexes.size()), {}, 3};
            m_indexes << Index{iw[1], iw[2], iw.mid(3), absteigend};
        } else if (w.size() == 2 && w[0] == QLatin1String("row")) {
            if (!names.contains(w[1])) return !fail(error, lineNo, QStringLiteral("table %1 unknown").arg(w[1])).isNull();
            m_items << Item{Kind::Row, int(m_rows.size()), {}, 3};
            m_rows << Row{w[1], {}, {}};
            block = Block::Row;
        } else {
            return !fail(error, lineNo, QStringLiteral("not understood: %1").arg(line)).isNull();
        }
    }
    if (block != Block::None) return !fail(error, int(lines.size()), QStringLiteral("\"end\" missing")).isNull();
    return true;
}

QString SchemaDescription::tableSql(const SchemaTable& t, SqlDialect dialect) const
{
    QStringList parts;
    // Key columns get NOT NULL even without "required", since a primary key cannot hold nulls.
    for (const SchemaColumn& c : t.columns)
        parts << QStringLiteral("  %1 %2%3").arg(c.name, columnType(c, dialect), c.required || t.key.contains(c.name) ? QStringLiteral(" NOT NULL") : QString());
    if (!t.key.isEmpty()) {
        const QString key = t.key.join(QStringLiteral(", "));
        // Firebird's constraint gets a name built from the table, for example PK_KUNDE for
        // "Kunde". In MariaDB a primary key is always called PRIMARY, so none is given.
        parts << (dialect == SqlDialect::Firebird
                      ? QStringLiteral("  CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(t.name.toUpper(), key)
                      : QStringLiteral("  PRIMARY KEY (%1)").arg(key));
    }
    const QString tail = dialect == SqlDialect::Firebird
                             ? QStringLiteral(");")
                             : QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;");
    return QStringLiteral("CREATE TABLE %1 (\n").arg(t.name) + parts.join(QStringLiteral(",\n")) + u'\n' + tail;
}

// Firebird walks an index in one direction only, so a list ordered
// descending needs a descending index; MariaDB marks each column.
QString SchemaDescription::indexSql(const Index& index, SqlDialect dialect)
{
    // The separator puts DESC after each column but the last, which gets it from the final format
    // string: A and B become "A DESC, B DESC".
    const QString spalten = index.columns.join(index.absteigend && dialect == SqlDialect::MariaDb ? QStringLiteral(" DESC, ") : QStringLiteral(", "));
    if (!index.absteigend) return QStringLiteral("CREATE INDEX %1 ON %2 (%3);").arg(index.name, index.table, spalten);
    if (dialect == SqlDialect::Firebird)
        return QStringLiteral("CREATE DESCENDING INDEX %1 ON %2 (%3);").arg(index.name, index.table, spalten);
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3 DESC);").arg(index.name, index.table, spalten);
}

QString SchemaDescription::script(SqlDialect dialect) const
{
    // Matches the mask stored by the parser: 1 for Firebird, 2 for MariaDB, 3 for both.
    const int bit = dialect == SqlDialect::Firebird ? 1 : 2;
    QStringList out;
    for (const Item& item : m_items) {
        switch (item.kind) {
        case Kind::Line:
            if (item.dialects & bit) out << item.text;
            break;
        case Kind::Table:
            out << tableSql(m_tables[item.position], dialect);
            break;
        case Kind::Index: {
            out << indexSql(m_indexes[item.position], dialect);
            break;
        }
        case Kind::Row: {
            const Row& r = m_rows[item.position];
            // The three-argument form of arg replaces the placeholders in one pass, so a literal
            // containing "%1" stays as written. Chained calls would replace it.
            out << QStringLiteral("INSERT INTO %1 (%2)\n  VALUES (%3);")
                       .arg(r.table, r.columns.join(QStringLiteral(", ")), r.values.join(QStringLiteral(", ")));
            break;
        }
        }
    }
    return out.join(u'\n') + u'\n';
}

} // namespace DbAdmin
