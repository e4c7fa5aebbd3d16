/*
 * Opens a Qt connection to Firebird or MariaDB, runs statements on it and nests transactions by
 * counting. Only the outermost start and end reach the server; inner ones just move m_level, and a
 * Savepoint gives an inner unit its own point to undo to. Failures passed through error() are
 * sorted by native code, and one that costs the open transaction sets m_lost, after which the
 * outermost commit rolls back and throws. Registered datasets finish their cursors before a
 * regular end and are closed on disconnect, which also empties the name caches.
 */
#include "Connection.h"
#include "Dataset.h"
#include "FirebirdDriver.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Db {
namespace {
QAtomicInt g_connectionCounter;

// Firebird status codes (gds codes).
constexpr qint64 kFbDeadlock = 335544336;
constexpr qint64 kFbUpdateConflict = 335544451;
constexpr qint64 kFbLockTimeout = 335544510;
constexpr qint64 kFbConcurrentTransaction = 335544878;
constexpr qint64 kFbShutdown = 335544528;
constexpr qint64 kFbConnLost = 335544648;
constexpr qint64 kFbNetworkError = 335544721;
constexpr qint64 kFbNetReadError = 335544726;
constexpr qint64 kFbNetWriteError = 335544727;
constexpr qint64 kFbLostDbConnection = 335544741;
constexpr qint64 kFbAttShutdown = 335544856;
constexpr qint64 kFbAttShutKilled = 335545060;
// MariaDB error numbers.
constexpr qint64 kMyLockWaitTimeout = 1205;
constexpr qint64 kMyDeadlock = 1213;
constexpr qint64 kMyServerGone = 2006;
constexpr qint64 kMyLostConnection = 2013;
constexpr qint64 kMyServerLost = 2055;

constexpr int kConnectTimeoutSeconds = 10;
constexpr int kLockTimeoutSeconds = 5;

} // namespace

Connection::Connection(QObject* parent) : QObject(parent) {
    // Qt registers connections by name for the whole process, so each object needs its own. The
    // old counter value comes back, so the first name ends in 1.
    m_name = QStringLiteral("tervani-con-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1) + 1);
}

Connection::~Connection() {
    disconnect();
    for (Dataset* ds : m_datasets) ds->connectionGone();
    // The member's handle is let go first, because Qt expects no user of a connection when it is
    // removed.
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_name)) QSqlDatabase::removeDatabase(m_name);
}

// Only the beginning of the protocol counts, in any letter case, so a suffix after the name does
// no harm.
bool Connection::isFirebird() const { return protocol.startsWith(QStringLiteral("firebird"), Qt::CaseInsensitive); }
bool Connection::isMySql() const { return protocol.startsWith(QStringLiteral("mysql"), Qt::CaseInsensitive); }

QString Connection::scrub(QString text) const {
    // Only a password of some length, and only where it stands as a word of
    // its own: a short one would match inside ordinary words.
    constexpr int kMinLength = 4;
    if (password.size() < kMinLength) return text;
    const auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    qsizetype from = 0;
    while ((from = text.indexOf(password, from)) >= 0) {
        const qsizetype end = from + password.size();
        // The underscore counts as part of a word: for the password "test", the text 'test' in
        // quotes is masked while "test_1" stays as it is.
        const bool whole = (from == 0 || !wordChar(text[from - 1])) && (end >= text.size() || !wordChar(text[end]));
        if (whole) {
            text.replace(from, password.size(), QStringLiteral("*****"));
            // Continues behind the five asterisks, so the replacement is not searched again and
            // the loop ends even for a password made of asterisks.
            from += 5;
        } else {
            from = end;
        }
    }
    return text;
}

// The order of the tests decides when several codes arrive together. Firebird's lock time-out wins
// over a conflict, and a conflict over a lost connection.
ErrorKind Connection::classify(bool firebird, const QSqlError& error) {
    // Firebird: the driver gives every code of the status vector; a lock
    // time-out also carries the conflict codes, so it is looked for first.
    const QStringList parts = error.nativeErrorCode().split(u' ', Qt::SkipEmptyParts);
    QList<qint64> codes;
    // A part that is no number becomes 0, which matches none of the codes.
    for (const QString& p : parts) codes << p.toLongLong();
    const auto has = [&codes](std::initializer_list<qint64> list) {
        for (qint64 c : list)
            if (codes.contains(c)) return true;
        return false;
    };
    if (firebird) {
        if (has({kFbLockTimeout})) return ErrorKind::LockTimeout;
        if (has({kFbDeadlock, kFbUpdateConflict, kFbConcurrentTransaction})) return ErrorKind::Conflict;
        if (has({kFbNetworkError, kFbNetReadError, kFbNetWriteError, kFbLostDbConnection, kFbShutdown,
                 kFbAttShutdown, kFbConnLost, kFbAttShutKilled}))
            return ErrorKind::TransactionLost;
        return ErrorKind::General;
    }
    if (has({kMyLockWaitTimeout})) return ErrorKind::LockTimeout;
    if (has({kMyDeadlock})) return ErrorKind::Conflict;
    if (has({kMyServerGone, kMyLostConnection, kMyServerLost})) return ErrorKind::TransactionLost;
    return ErrorKind::General;
}

QString Connection::errorText(const QSqlError& error) const {
    if (classify(isFirebird(), error) == ErrorKind::LockTimeout) return LockTimeoutMessage;
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    // The server's text is preferred. The driver's goes in front only if it adds something: "A"
    // from the driver and "B" from the server give "A: B". Masking comes last so that it covers
    // both.
    if (text.isEmpty()) text = driver;
    else if (!driver.isEmpty() && !text.contains(driver)) text = driver + QStringLiteral(": ") + text;
    return scrub(text);
}

// Does more than build the exception: with a transaction open it may also mark it as lost.
// Statement failures must therefore pass through here, or a later commit would not know of the
// loss.
DatabaseError Connection::error(const QSqlError& err) {
    const ErrorKind kind = classify(isFirebird(), err);
    const QString text = errorText(err);
    // On Firebird the same two kinds leave m_lost unset and the transaction open, so the caller
    // can still decide how it ends.
    const bool serverEndsIt = isMySql() && (kind == ErrorKind::LockTimeout || kind == ErrorKind::Conflict);
    if (m_level > 0 && (kind == ErrorKind::TransactionLost || serverEndsIt)) loseTransaction();
    return DatabaseError(text, kind);
}

void Connection::loseTransaction() {
    // m_level stays as it is, because the callers further out will still make their own commit or
    // rollback calls and the count has to match them.
    m_lost = true;
    if (!isMySql()) return;
    // MariaDB undoes a deadlock's whole transaction but only the statement of
    // a lock wait timeout: undo the rest too, so no half of the unit is ever
    // committed, and hold whatever the caller still writes in a transaction
    // that its outermost end rolls back.
    m_db.rollback();
    m_db.transaction();
}

// Each call gives a new number, so nested savepoints do not share a name; on the server a repeated
// name would displace the earlier savepoint.
QString Connection::newSavepointName() { return QStringLiteral("TERVANI_SP%1").arg(++m_savepoints); }

void Connection::check(bool ok, const QSqlError& err) {
    if (!ok) throw error(err);
}

// Copies the login settings only. The open handle, the transaction level and the caches stay with
// each object, and this one still needs its own connect().
void Connection::copySettings(const Connection& other) {
    protocol = other.protocol;
    hostName = other.hostName;
    port = other.port;
    database = other.database;
    user = other.user;
    password = other.password;
}

void Connection::connect() {
    // Settings changed on an open connection have no effect until disconnect() and a new
    // connect().
    if (connected()) return;
    if (!isMySql() && !isFirebird()) throw DatabaseError(QStringLiteral("Unbekanntes Protokoll: ") + protocol);
    const QString mysqlDriver = QStringLiteral("QMYSQL");
    if (isMySql() && !QSqlDatabase::isDriverAvailable(mysqlDriver))
        throw DatabaseError(QStringLiteral("Datenbanktreiber %1 ist nicht verfügbar").arg(mysqlDriver));
    // disconnect() closes the database but leaves its name registered, so a second connect() first
    // has to clear the old entry.
    if (QSqlDatabase::contains(m_name)) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_db = isFirebird() ? QSqlDatabase::addDatabase(new FirebirdDriver, m_name)
                        : QSqlDatabase::addDatabase(mysqlDriver, m_name);
    m_db.setHostName(hostName);
    if (port > 0) m_db.setPort(port);
    m_db.setDatabaseName(database);
    m_db.setUserName(user);
    m_db.setPassword(password);
    // A bounded wait for the server's greeting; no read timeout (long
    // statements must finish) and no reconnect (a new session would lose the
    // transaction silently). The Firebird driver sets its own.
    if (isMySql())
        m_db.setConnectOptions(
            QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_RECONNECT=0").arg(kConnectTimeoutSeconds));
    if (!m_db.open()) {
        // The text must be taken before the handle is dropped, since the error belongs to it.
        // errorText() is enough here, as no transaction can be open yet.
        const QString text = errorText(m_db.lastError());
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DatabaseError(text);
    }
    m_level = 0;
    m_lost = false;
    if (isMySql()) setUpMySqlSession();
}

// These settings last for one session, so every connect() repeats them. If one fails, the
// connection is closed and the error thrown, so no half-configured session stays in use. READ
// COMMITTED lets each statement see rows committed since the transaction began.
void Connection::setUpMySqlSession() {
    const QStringList statements = {
        QStringLiteral("SET NAMES utf8mb4"),
        QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"),
        // A lock wait ends after a few seconds with the lock-timeout message.
        QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(kLockTimeoutSeconds),
    };
    for (const QString& sql : statements) {
        QSqlQuery q(m_db);
        if (!q.exec(sql)) {
            const QString text = errorText(q.lastError());
            disconnect();
            throw DatabaseError(text);
        }
    }
}

void Connection::disconnect() {
    if (!m_db.isValid()) return;
    try {
        if (m_level > 0) {
            // Setting the level to 1 makes rollback() take its outermost branch. At level 3 it
            // would only count down to 2 and the server would hear nothing.
            m_level = 1;
            rollback();
        }
    } catch (...) {
    }
    // Datasets close before the database does, while their statements still have a connection to
    // work with.
    for (Dataset* ds : m_datasets) ds->close();
    m_db.close();
    m_level = 0;
    // The next connect() may open another database, where the remembered keys and columns could be
    // wrong.
    m_keys.clear();
    m_columns.clear();
}

bool Connection::connected() const { return m_db.isValid() && m_db.isOpen(); }

// The first call begins the transaction on the server and raises the level from 0 to 1; a nested
// call only goes from 1 to 2. When the start fails, the level stays 0 and the caller has nothing
// to end.
void Connection::startTransaction() {
    if (!connected()) throw DatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    if (m_level == 0) {
        // The error is read only after the attempt: it must be this start's own.
        if (!m_db.transaction()) {
            const QSqlError err = m_db.lastError();
            const DatabaseError e = error(err);
            const QString failed = QStringLiteral("Die Transaktion konnte nicht gestartet werden");
            QString text = e.message();
            if (text.isEmpty()) text = failed;
            else if (!text.contains(failed)) text = failed + QStringLiteral(": ") + text;
            throw DatabaseError(text, e.kind());
        }
        ++m_generation;
        m_lost = false;
    }
    ++m_level;
}

void Connection::finishTransactionCursors() {
    for (Dataset* ds : m_datasets) ds->finishTransactionCursor();
}

void Connection::endTransaction() {
    m_level = 0;
    m_lost = false;
    // The number changes at the start and at the end of a transaction, so a remembered value shows
    // whether the same one is still running.
    ++m_generation;
}

void Connection::commit() {
    if (m_level == 0) throw DatabaseError(QStringLiteral("Keine Transaktion aktiv"));
    if (m_level > 1) {
        --m_level;
        return;
    }
    // The work before the loss is gone, so storing what came after it would keep half a unit.
    // Throwing tells the caller that nothing was saved.
    if (m_lost) {
        m_db.rollback();
        endTransaction();
        throw DatabaseError(TransactionLostMessage, ErrorKind::TransactionLost);
    }
    // Has to run before the commit, which can close the cursors that datasets are still reading
    // from.
    finishTransactionCursors();
    const bool ok = m_db.commit();
    if (!ok) {
        // Read before the rollback below, which may replace the connection's last error. The state
        // is also reset before the throw, so the connection can start a new transaction
        // afterwards.
        const QSqlError err = m_db.lastError();
        const DatabaseError e = error(err);
        m_db.rollback();
        endTransaction();
        throw e;
    }
    endTransaction();
}

void Connection::rollback() {
    if (m_level == 0) throw DatabaseError(QStringLiteral("Keine Transaktion aktiv"));
    // An inner rollback undoes nothing by itself: level 2 becomes 1 and the outermost end decides.
    // Use a Savepoint where an inner unit must be undone alone.
    if (m_level > 1) {
        --m_level;
        return;
    }
    if (!m_lost) finishTransactionCursors();
    // The state is reset before the server is asked, so the level is 0 even if the rollback fails,
    // and error() then finds no transaction to mark as lost.
    endTransaction();
    const bool ok = m_db.rollback();
    if (!ok) throw error(m_db.lastError());
}

QStringList Connection::primaryKey(const QString& table) {
    const QString key = table.toUpper();
    auto it = m_keys.constFind(key);
    if (it != m_keys.constEnd()) return *it;
    QStringList cols;
    // Firebird stores unquoted names in upper case, while MariaDB may tell table names apart by
    // case and gets the name as written. The cache key is upper case for both.
    const QSqlIndex idx = m_db.primaryIndex(isMySql() ? table : key);
    for (int i = 0; i < idx.count(); ++i) cols << idx.fieldName(i).toUpper();
    m_keys.insert(key, cols);
    return cols;
}

// Column names come back in upper case, which bekannteSpalte relies on. The result is remembered
// until disconnect(), an empty one included, so a table created or altered meanwhile keeps its old
// entry.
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

// Values are bound by position, so their order must follow the placeholders in the SQL. Qt reports
// -1 when the number of affected rows cannot be determined.
int Connection::execute(const QString& sql, const QVariantList& values) {
    if (!connected()) throw DatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    QSqlQuery q(m_db);
    if (!q.prepare(sql)) throw error(q.lastError());
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw error(q.lastError());
    return q.numRowsAffected();
}

// Sends the text directly, without preparing it or binding values; Savepoint uses it with names
// made by newSavepointName().
void Connection::executeCommand(const QString& sql) {
    if (!connected()) throw DatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    QSqlQuery q(m_db);
    if (!q.exec(sql)) throw error(q.lastError());
}

void Connection::registerDataset(Dataset* ds) {
    if (!m_datasets.contains(ds)) m_datasets.append(ds);
}

void Connection::unregisterDataset(Dataset* ds) { m_datasets.removeAll(ds); }

// --- Savepoint ---------------------------------------------------------------

Savepoint::Savepoint(Connection& con) : m_con(con) {
    // With no transaction open, the savepoint starts one and owns it, so release() really commits.
    // Inside an open one it only sets a mark, and the outer unit still decides about the whole.
    if (!con.inTransaction()) {
        con.startTransaction();
        m_own = true;
        return;
    }
    m_name = con.newSavepointName();
    con.executeCommand(QStringLiteral("SAVEPOINT ") + m_name);
}

// Leaving the scope without release() undoes the unit. Errors are swallowed because the destructor
// may run while another exception is being passed on.
Savepoint::~Savepoint() {
    if (m_done) return;
    try {
        rollback();
    } catch (...) {
    }
}

void Savepoint::release() {
    if (m_done) return;
    // Set before the command, so that a commit that throws is not followed by a second attempt to
    // end the unit in the destructor.
    m_done = true;
    if (m_own) m_con.commit();
    else if (!m_con.transactionLost()) m_con.executeCommand(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

void Savepoint::rollback() {
    if (m_done) return;
    m_done = true;
    if (m_own) m_con.rollback();
    // A lost transaction has no savepoints left; its outermost end decides.
    else if (!m_con.transactionLost()) m_con.executeCommand(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
}

} // namespace Db
