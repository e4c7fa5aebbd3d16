#pragma once
// A database connection: Firebird (embedded or server) through the layer's
// own driver (FirebirdDriver.h), or MariaDB through QMYSQL. Transactions nest by count: only the outermost
// commit or rollback ends the transaction. Outside a transaction every
// statement commits on its own.

#include "DbError.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlIndex>
#include <QStringList>

namespace Db {

class Dataset;

class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    // "firebird-2.1" (or any "firebird…") or "mysql-5" (any "mysql…").
    QString protocol = QStringLiteral("firebird-2.1");
    QString hostName;
    int port = 0;
    QString database;
    QString user;
    QString password;
    QStringList properties; // kept for the record; the drivers take what they need

    // Takes protocol, host, port, database, user and password of another connection.
    void copySettings(const Connection& other);

    void connect();    // throws DatabaseError
    void disconnect(); // never throws
    bool connected() const;

    bool isFirebird() const;
    bool isMySql() const;

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_level > 0; }
    int transactionLevel() const { return m_level; }
    // Changes whenever an outermost transaction starts or ends.
    int transactionGeneration() const { return m_generation; }

    QSqlDatabase database_() const { return m_db; }

    // Removes the password where a driver echoed it as a whole word (a
    // connection string); short passwords are left alone, they would garble
    // the text and reveal themselves.
    QString scrub(QString text) const;
    // The message of a Qt SQL error, scrubbed; the fixed text for a lock wait
    // that ran out.
    QString errorText(const class QSqlError& error) const;
    // The exception for a failed statement: message and kind. An error that
    // ends the whole transaction on the server marks the open transaction
    // lost (MariaDB's lock wait timeout and deadlock are rolled back here in
    // full, as the server undoes a deadlock anyway); its outermost commit
    // then throws.
    DatabaseError error(const class QSqlError& error);
    static ErrorKind classify(bool firebird, const class QSqlError& error);
    bool transactionLost() const { return m_lost; }
    // A savepoint name not used before in this connection.
    QString newSavepointName();

    // Primary key columns (upper case) of a table, empty when it has none.
    QStringList primaryKey(const QString& table);
    // Column names (upper case) of a table.
    QSet<QString> tableColumns(const QString& table);

    // Runs one statement with positional values; returns rows affected.
    int execute(const QString& sql, const QVariantList& values = {});
    // Runs a statement that has neither parameters nor a row count (DDL, savepoints).
    void executeCommand(const QString& sql);

    // Dataset bookkeeping: cursors opened inside a transaction are read to
    // their end before the transaction ends, because the server closes them.
    void registerDataset(Dataset* ds);
    void unregisterDataset(Dataset* ds);

private:
    void finishTransactionCursors();
    void check(bool ok, const QSqlError& err);
    void loseTransaction();
    void setUpMySqlSession();
    void endTransaction();

    QSqlDatabase m_db;
    QString m_name;
    int m_level = 0;
    int m_generation = 0;
    int m_savepoints = 0;
    bool m_lost = false;
    QHash<QString, QStringList> m_keys;
    QHash<QString, QSet<QString>> m_columns;
    QList<Dataset*> m_datasets;
};

// An all-or-nothing block inside whatever transaction is open: a savepoint,
// or a transaction of its own when none is open. Rolls back unless released.
class Savepoint {
public:
    explicit Savepoint(Connection& con);
    ~Savepoint();
    void release();
    void rollback();

private:
    Connection& m_con;
    QString m_name;
    bool m_own = false;
    bool m_done = false;
};

} // namespace Db
