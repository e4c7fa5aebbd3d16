#pragma once
// A database schema described once, written as the SQL script of each
// engine. The description is a line format:
//
//   # note                       a note of the description only
//   -- comment                   a comment written into every script
//   firebird -- comment          a comment of the Firebird script only
//   mariadb -- comment           a comment of the MariaDB script only
//   (blank line)                 a blank line in every script
//   table NAME                   a table; its lines up to "end" are
//     COLUMN TYPE [required]       columns: text N, float, integer, smallint,
//     key COLUMN...                date, datetime, memo ("required": NOT
//   end                            NULL); the primary key (NOT NULL too)
//   index NAME TABLE COLUMN...   an index
//   descending index NAME ...    an index for lists ordered descending
//   row TABLE                    one row to insert; its lines up to "end"
//     COLUMN VALUE                 name a column and its SQL literal
//   end
//
// The scripts keep the order of the description.

#include <QList>
#include <QString>
#include <QStringList>

namespace DbAdmin {

enum class SqlDialect { Firebird,
                        MariaDb };

struct SchemaColumn {
    QString name;
    QString type;          // text, float, integer, smallint, date, datetime, memo
    int size = 0;          // of a text
    bool required = false; // NOT NULL outside the key
};

struct SchemaTable {
    QString name;
    QList<SchemaColumn> columns;
    QStringList key; // primary key columns, empty for none
};

class SchemaDescription {
public:
    // Reads the description; false with *error naming the line when it is
    // not well formed. A description that was not read is empty.
    bool parse(const QString& text, QString* error);
    bool readFile(const QString& path, QString* error);

    const QList<SchemaTable>& tables() const { return m_tables; }
    // The script of one engine, in the form schema/README.md describes.
    QString script(SqlDialect dialect) const;

private:
    struct Index {
        QString name, table;
        QStringList columns;
        bool absteigend = false;
    };
    static QString indexSql(const Index& index, SqlDialect dialect);
    struct Row {
        QString table;
        QStringList columns, values;
    };
    enum class Kind { Line,
                      Table,
                      Index,
                      Row };
    struct Item {
        Kind kind;
        int position;     // in m_tables, m_indexes or m_rows
        QString text;     // of a line
        int dialects = 3; // of a line: bit 0 Firebird, bit 1 MariaDB
    };

    bool parseLines(const QStringList& lines, QString* error);
    QString tableSql(const SchemaTable& t, SqlDialect dialect) const;

    QList<Item> m_items;
    QList<SchemaTable> m_tables;
    QList<Index> m_indexes;
    QList<Row> m_rows;
};

} // namespace DbAdmin
