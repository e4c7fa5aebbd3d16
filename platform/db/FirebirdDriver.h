#pragma once
// The layer's Firebird driver, written against the client library's C API,
// registered with Qt SQL as a driver object so that the layer keeps using
// QSqlDatabase and QSqlQuery.
//
// A database name without a host opens the file through the embedded engine;
// with a host it is "host[/port]:path" on a server. The connection uses the
// character set UTF8 and gives up connecting after a few seconds.
//
// Transactions are read committed (record version) and wait for a row lock a
// few seconds at most, then fail with the lock time-out code. Outside an
// explicit transaction a writing statement runs in a short transaction of the
// same kind that is committed right after it; reads and statement
// preparation share one read-only read committed transaction of the
// connection, which holds no locks. Cursors of a transaction are closed when
// it ends.
//
// An error's native code lists every error code of the library's status
// vector (blank separated, main code first); its text is the library's.

#include "FirebirdApi.h"

#include <QSet>
#include <QSqlDriver>

namespace Db {

class FirebirdResult;

class FirebirdDriver : public QSqlDriver {
    Q_OBJECT
public:
    explicit FirebirdDriver(QObject* parent = nullptr);
    ~FirebirdDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& options) override;
    void close() override;
    QSqlResult* createResult() const override;

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    QStringList tables(QSql::TableType type) const override;
    QSqlIndex primaryIndex(const QString& table) const override;
    QSqlRecord record(const QString& table) const override;
    QString formatValue(const QSqlField& field, bool trimStrings = false) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    QVariant handle() const override;

    // "host/port:path", "host:path" or the path alone.
    static QString connectionString(const QString& host, int port, const QString& path);

    // For the results of this driver.
    isc_db_handle* database() { return &m_db; }
    // The explicit transaction, or null outside one.
    isc_tr_handle* explicitTransaction() { return m_explicit ? &m_explicit : nullptr; }
    // The shared read-only transaction, started when first needed.
    isc_tr_handle* readTransaction(Fb::Status& status);
    bool startTransaction(isc_tr_handle* tr, bool readOnly, Fb::Status& status);
    // The error of a failed statement. Firebird 3 reports a row lock wait
    // that ran out exactly like an update conflict (deadlock, update
    // conflict, concurrent transaction N); the two differ in whether N is
    // still running, and a wait that ran out gets the lock time-out code
    // in front.
    QSqlError statementError(const QString& context, const ISC_STATUS* status);
    void attach(FirebirdResult* result) { m_results.insert(result); }
    void detach(FirebirdResult* result) { m_results.remove(result); }

private:
    void closeCursorsOf(isc_tr_handle tr);
    QString tableName(const QString& table) const;
    bool isRunning(qint64 transaction);

    isc_db_handle m_db = 0;
    isc_tr_handle m_explicit = 0;
    isc_tr_handle m_read = 0;
    QSet<FirebirdResult*> m_results;
};

} // namespace Db
