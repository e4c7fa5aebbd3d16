#pragma once
// Datasets over SQL: Query (SQL text with named parameters ":P1"),
// ReadOnlyQuery, and Table (all rows of one table).
//
// Posting writes only the columns the user changed. The row is found by the
// table's primary key and must still hold the original values of those
// columns, so a save never writes back a value another workstation changed
// meanwhile: changes to different columns of one row merge, the same column
// changed twice refuses the later save. A keyless one-row table (the settings
// row) is matched on those original values alone; any other keyless table
// finds its row by all original values, one row at most. Stamp columns and
// large objects (memos) are never matched.

#include "Connection.h"
#include "Dataset.h"

#include <QSqlQuery>
#include <memory>

namespace Db {

class SqlDataset : public Dataset {
    Q_OBJECT
public:
    explicit SqlDataset(QObject* parent = nullptr);
    ~SqlDataset() override;

    Connection* connection() const { return m_con; }
    void setConnection(Connection* con);

    // The table that posts write to; by default the first table after FROM.
    void setUpdateTable(const QString& table) { m_updateTable = table; }
    QString updateTable() const;

    // The update table holds exactly one row and has no key (the settings
    // tables): a post matches only the original values of the columns it writes.
    void setOneRowTable(bool on) { m_oneRowTable = on; }
    bool oneRowTable() const { return m_oneRowTable; }

    bool refreshRecord() override;
    void finishTransactionCursor() override;
    void connectionGone() override;

protected:
    // The complete SELECT text to run (with named parameters).
    virtual QString selectText() const = 0;
    virtual QVariant paramValue(const QString& name, bool* given) const;

    void doOpen() override;
    void doClose() override;
    bool doFetch(int maxRows) override;
    bool doHasMore() const override { return m_hasMore; }
    void doInsert(const QVector<QVariant>& values, const QVector<bool>& assigned) override;
    void doUpdate(const QVector<QVariant>& original, const QVector<QVariant>& values,
                  const QVector<bool>& changed) override;
    void doDelete(const QVector<QVariant>& original) override;
    QStringList keyFields() const override;
    bool linkInQuery() const override { return true; }
    QVector<QVariant> masterLinkValues() const override;

    Connection& con() const;
    QString linkedSelect(const QString& sql) const;
    void bindAndExec(QSqlQuery& q, const QStringList& names, const QVariantList& keyValues = {});
    QString oneRowOnly() const;
    QVector<QVariant> readRow(QSqlQuery& q) const;
    QString keyCondition(const QStringList& key, const QVector<QVariant>& original, QVariantList& binds) const;
    QString allOriginalsCondition(const QVector<QVariant>& original, QVariantList& binds, const QString& table);
    QString updateCondition(const QVector<QVariant>& original, const QVector<Field*>& written, QVariantList& binds,
                            const QString& table);
    bool matchable(const Field* f) const;

    Connection* m_con = nullptr;
    QString m_updateTable;
    std::unique_ptr<QSqlQuery> m_query;
    QString m_preparedSql; // the positional text m_query is prepared with
    QStringList m_preparedNames;
    bool m_hasMore = false;
    bool m_cursorInTransaction = false;
    QVector<FieldType> m_columnTypes;
    QVector<bool> m_largeObject; // per column: a blob or long text, never matched
    bool m_oneRowTable = false;
};

class Query : public SqlDataset {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr) : SqlDataset(parent) {}

    QString sql() const { return m_sql; }
    void setSql(const QString& sql);  // closes the query
    void addSql(const QString& line); // appends a line
    void clearSql() { setSql(QString()); }

    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    bool hasParam(const QString& name) const;
    QStringList paramNames() const;
    void clearParams() { m_params.clear(); }

    // Runs a statement that returns no rows; returns the rows affected.
    int execSql();
    int rowsAffected() const { return m_rowsAffected; }

protected:
    QString selectText() const override { return m_sql; }
    QVariant paramValue(const QString& name, bool* given) const override;

private:
    QString m_sql;
    QHash<QString, QVariant> m_params; // upper-case name → value
    int m_rowsAffected = 0;
};

class ReadOnlyQuery : public Query {
    Q_OBJECT
public:
    explicit ReadOnlyQuery(QObject* parent = nullptr) : Query(parent) { setReadOnly(true); }
};

class Table : public SqlDataset {
    Q_OBJECT
public:
    explicit Table(QObject* parent = nullptr) : SqlDataset(parent) {}
    QString tableName() const { return m_table; }
    void setTableName(const QString& table); // closes the table
    // "A;B" or "A Desc;B Desc": the order the rows are read in.
    void setIndexFieldNames(const QString& fields);
    QString indexFieldNames() const { return m_index; }

protected:
    QString selectText() const override;

private:
    QString m_table;
    QString m_index;
};

} // namespace Db
