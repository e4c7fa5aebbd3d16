#include "Connection.h"
#include "Dataset.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Db {
namespace {
QAtomicInt g_connectionCounter;
}

Connection::Connection(QObject* parent) : QObject(parent) {
    m_name = QStringLiteral("tervani-con-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1) + 1);
}

Connection::~Connection() {
    disconnect();
    for (Dataset* ds : m_datasets) ds->connectionGone();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_name)) QSqlDatabase::removeDatabase(m_name);
}

bool Connection::isFirebird() const { return protocol.startsWith(QStringLiteral("firebird"), Qt::CaseInsensitive); }
bool Connection::isMySql() const { return protocol.startsWith(QStringLiteral("mysql"), Qt::CaseInsensitive); }

QString Connection::scrub(QString text) const {
    if (!password.isEmpty()) text.replace(password, QStringLiteral("*****"));
    return text;
}

QString Connection::errorText(const QSqlError& error) const {
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty()) text = driver;
    else if (!driver.isEmpty() && !text.contains(driver)) text = driver + QStringLiteral(": ") + text;
    return scrub(text);
}

void Connection::check(bool ok, const QSqlError& err) {
    if (!ok) throw DatabaseError(errorText(err));
}

void Connection::copySettings(const Connection& other) {
    protocol = other.protocol;
    hostName = other.hostName;
    port = other.port;
    database = other.database;
    user = other.user;
    password = other.password;
}

void Connection::connect() {
    if (connected()) return;
    const QString driver = isMySql() ? QStringLiteral("QMYSQL") : QStringLiteral("QIBASE");
    if (!isMySql() && !isFirebird()) throw DatabaseError(QStringLiteral("Unbekanntes Protokoll: ") + protocol);
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw DatabaseError(QStringLiteral("Datenbanktreiber %1 ist nicht verfügbar").arg(driver));
    if (QSqlDatabase::contains(m_name)) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_db = QSqlDatabase::addDatabase(driver, m_name);
    m_db.setHostName(hostName);
    if (port > 0) m_db.setPort(port);
    m_db.setDatabaseName(database);
    m_db.setUserName(user);
    m_db.setPassword(password);
    if (isFirebird()) m_db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!m_db.open()) {
        const QString text = errorText(m_db.lastError());
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DatabaseError(text);
    }
    if (isMySql()) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("SET NAMES utf8mb4"));
        q.exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    }
    m_level = 0;
}

void Connection::disconnect() {
    if (!m_db.isValid()) return;
    try {
        if (m_level > 0) { m_level = 1; rollback(); }
    } catch (...) {
    }
    for (Dataset* ds : m_datasets) ds->close();
    m_db.close();
    m_level = 0;
    m_keys.clear();
    m_columns.clear();
}

bool Connection::connected() const { return m_db.isValid() && m_db.isOpen(); }

void Connection::startTransaction() {
    if (!connected()) throw DatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    if (m_level == 0) {
        check(m_db.transaction(), m_db.lastError());
        ++m_generation;
    }
    ++m_level;
}

void Connection::finishTransactionCursors() {
    for (Dataset* ds : m_datasets) ds->finishTransactionCursor();
}

void Connection::commit() {
    if (m_level == 0) throw DatabaseError(QStringLiteral("Keine Transaktion aktiv"));
    if (m_level > 1) { --m_level; return; }
    finishTransactionCursors();
    ++m_generation;
    const bool ok = m_db.commit();
    if (!ok) {
        const QSqlError err = m_db.lastError();
        m_db.rollback();
        m_level = 0;
        throw DatabaseError(errorText(err));
    }
    m_level = 0;
}

void Connection::rollback() {
    if (m_level == 0) throw DatabaseError(QStringLiteral("Keine Transaktion aktiv"));
    if (m_level > 1) { --m_level; return; }
    finishTransactionCursors();
    ++m_generation;
    m_level = 0;
    check(m_db.rollback(), m_db.lastError());
}

QStringList Connection::primaryKey(const QString& table) {
    const QString key = table.toUpper();
    auto it = m_keys.constFind(key);
    if (it != m_keys.constEnd()) return *it;
    QStringList cols;
    const QSqlIndex idx = m_db.primaryIndex(isMySql() ? table : key);
    for (int i = 0; i < idx.count(); ++i) cols << idx.fieldName(i).toUpper();
    m_keys.insert(key, cols);
    return cols;
}

QSet<QString> Connection::tableColumns(const QString& table) {
    const QString key = table.toUpper();
    auto it = m_columns.constFind(key);
    if (it != m_columns.constEnd()) return *it;
    QSet<QString> cols;
    const QSqlRecord rec = m_db.record(isMySql() ? table : key);
    for (int i = 0; i < rec.count(); ++i) cols.insert(rec.fieldName(i).toUpper());
    m_columns.insert(key, cols);
    return cols;
}

int Connection::execute(const QString& sql, const QVariantList& values) {
    if (!connected()) throw DatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    QSqlQuery q(m_db);
    if (!q.prepare(sql)) throw DatabaseError(errorText(q.lastError()));
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw DatabaseError(errorText(q.lastError()));
    return q.numRowsAffected();
}

void Connection::executeCommand(const QString& sql) {
    if (!connected()) throw DatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    QSqlQuery q(m_db);
    if (!q.exec(sql)) throw DatabaseError(errorText(q.lastError()));
}

void Connection::registerDataset(Dataset* ds) {
    if (!m_datasets.contains(ds)) m_datasets.append(ds);
}

void Connection::unregisterDataset(Dataset* ds) { m_datasets.removeAll(ds); }

// --- Savepoint ---------------------------------------------------------------

Savepoint::Savepoint(Connection& con) : m_con(con) {
    if (!con.inTransaction()) {
        con.startTransaction();
        m_own = true;
        return;
    }
    static int counter = 0;
    m_name = QStringLiteral("TERVANI_SP%1").arg(++counter);
    con.executeCommand(QStringLiteral("SAVEPOINT ") + m_name);
}

Savepoint::~Savepoint() {
    if (m_done) return;
    try {
        rollback();
    } catch (...) {
    }
}

void Savepoint::release() {
    if (m_done) return;
    m_done = true;
    if (m_own) m_con.commit();
    else m_con.executeCommand(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

void Savepoint::rollback() {
    if (m_done) return;
    m_done = true;
    if (m_own) m_con.rollback();
    else m_con.executeCommand(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
}

} // namespace Db
