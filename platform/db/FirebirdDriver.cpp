/*
 * Connects Qt SQL to Firebird and answers its questions about tables, columns and keys from the
 * system tables. The driver holds the connection handle and up to two lasting transactions, the
 * caller's explicit one and a shared read-only one; a handle of 0 means there is none. Results
 * register with the driver, so that it can notify them before their transaction or the connection
 * ends. Failed calls become a QSqlError, with an extra lookup on the server where a lock wait that
 * ran out has to be told from an update conflict. The catalogue queries run through ordinary
 * results of this same driver.
 */
#include "FirebirdDriver.h"
#include "FirebirdResult.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Db {
namespace {

// Column types as the system table RDB$FIELDS names them.
enum SystemFieldType {
    kSmallInt = 7,
    kInteger = 8,
    kFloat = 10,
    kDate = 12,
    kTime = 13,
    kChar = 14,
    kBigInt = 16,
    kBoolean = 23,
    kDouble = 27,
    kTimestamp = 35,
    kVarchar = 37,
    kBlob = 261,
};

QMetaType metaTypeOfSystemField(int type, int scale) {
    // Decimal columns are stored as whole numbers with a negative scale: type 8 with scale -2
    // holds 12.34 as 1234. They must be reported as Double, or the column would look like an
    // integer.
    if (scale < 0 && (type == kSmallInt || type == kInteger || type == kBigInt)) return QMetaType(QMetaType::Double);
    switch (type) {
    case kSmallInt:
    case kInteger: return QMetaType(QMetaType::Int);
    case kBigInt: return QMetaType(QMetaType::LongLong);
    case kFloat:
    case kDouble: return QMetaType(QMetaType::Double);
    case kDate: return QMetaType(QMetaType::QDate);
    case kTime: return QMetaType(QMetaType::QTime);
    case kTimestamp: return QMetaType(QMetaType::QDateTime);
    case kChar:
    case kVarchar: return QMetaType(QMetaType::QString);
    case kBoolean: return QMetaType(QMetaType::Bool);
    case kBlob: return QMetaType(QMetaType::QByteArray);
    // An unlisted type gives an invalid meta type; the column still appears in record().
    default: return QMetaType();
    }
}

// The number of the concurrent transaction an update conflict names, or 0.
qint64 concurrentTransaction(const ISC_STATUS* status) {
    for (int i = 0; status[i] != isc_arg_end && i < ISC_STATUS_LENGTH - 2;) {
        const ISC_STATUS type = status[i];
        // The transaction number is the argument right after this code and comes in one of three
        // shapes: a number, a terminated string or a counted string. With a number, the entries
        // "code, concurrent transaction, number, 1234" give 1234.
        if (type == isc_arg_gds && status[i + 1] == isc_concurrent_transaction) {
            const ISC_STATUS argType = status[i + 2];
            if (argType == isc_arg_number) return qint64(status[i + 3]);
            if (argType == isc_arg_string) return QByteArray(reinterpret_cast<const char*>(status[i + 3])).toLongLong();
            if (argType == isc_arg_cstring)
                return QByteArray(reinterpret_cast<const char*>(status[i + 4]), int(status[i + 3])).toLongLong();
            return 0;
        }
        i += type == isc_arg_cstring ? 3 : 2;
    }
    return 0;
}

} // namespace

FirebirdDriver::FirebirdDriver(QObject* parent) : QSqlDriver(parent) {}

FirebirdDriver::~FirebirdDriver() { close(); }

// Features not listed are reported as absent, among them the query size and the last insert id, so
// callers must not count on either.
bool FirebirdDriver::hasFeature(DriverFeature feature) const {
    switch (feature) {
    case Transactions:
    case PreparedQueries:
    case PositionalPlaceholders:
    case Unicode:
    case BLOB:
    case LowPrecisionNumbers:
    case FinishQuery: return true;
    default: return false;
    }
}

// Host "server", port 3050 and path "/data/a.fdb" give "server/3050:/data/a.fdb". A port of 0 or
// below counts as not set and is left out.
QString FirebirdDriver::connectionString(const QString& host, int port, const QString& path) {
    if (host.isEmpty()) return path;
    if (port > 0) return QStringLiteral("%1/%2:%3").arg(host).arg(port).arg(path);
    return host + u':' + path;
}

bool FirebirdDriver::open(const QString& db, const QString& user, const QString& password, const QString& host,
                          int port, const QString&) {
    if (isOpen()) close();
    // The name is encoded as UTF-8 because the attach parameters declare the file name to be
    // UTF-8.
    const QByteArray name = connectionString(host, port, db).toUtf8();
    const QByteArray dpb = Fb::attachParameters(user, password);
    Fb::Status status;
    if (isc_attach_database(status.get(), 0, name.constData(), &m_db, short(dpb.size()), dpb.constData())) {
        setLastError(Fb::makeError(QStringLiteral("Die Datenbank konnte nicht geöffnet werden"), status.get(),
                                   QSqlError::ConnectionError));
        setOpenError(true);
        // Keeps close() and the destructor from detaching a connection that never came about.
        m_db = 0;
        return false;
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

// The order matters: results let go first, then the transactions end, then the database is
// detached, which Firebird refuses while transactions are open. An open explicit transaction is
// rolled back, so uncommitted work is lost. Errors are ignored and the handles zeroed regardless,
// which makes a second call do nothing.
void FirebirdDriver::close() {
    if (!m_db) return;
    // Looping over a copy keeps the iteration valid if a result calls detach() while it is being
    // notified.
    const QSet<FirebirdResult*> results = m_results;
    for (FirebirdResult* r : results) r->connectionCloses();
    m_results.clear();
    Fb::Status status;
    if (m_explicit) isc_rollback_transaction(status.get(), &m_explicit);
    if (m_read) isc_commit_transaction(status.get(), &m_read);
    m_explicit = 0;
    m_read = 0;
    isc_detach_database(status.get(), &m_db);
    m_db = 0;
    setOpen(false);
    setOpenError(false);
}

QSqlResult* FirebirdDriver::createResult() const {
    // Results are handed out by a const driver but register with it.
    return new FirebirdResult(const_cast<FirebirdDriver*>(this));
}

QVariant FirebirdDriver::handle() const { return QVariant::fromValue<quintptr>(quintptr(m_db)); }

// On failure the handle is 0 again, so callers can go on reading 0 as "no transaction", and the
// reason is left in status for them to report.
bool FirebirdDriver::startTransaction(isc_tr_handle* tr, bool readOnly, Fb::Status& status) {
    const QByteArray tpb = Fb::transactionParameters(readOnly);
    *tr = 0;
    if (isc_start_transaction(status.get(), tr, 1, &m_db, ISC_USHORT(tpb.size()), tpb.constData())) {
        *tr = 0;
        return false;
    }
    return true;
}

isc_tr_handle* FirebirdDriver::readTransaction(Fb::Status& status) {
    // After a failed start m_read is still 0, so the next call tries again. Once started, the
    // transaction is kept until close().
    if (!m_read && !startTransaction(&m_read, true, status)) return nullptr;
    return &m_read;
}

// Passes the ending transaction to each registered result. The copy serves the same purpose as in
// close().
void FirebirdDriver::closeCursorsOf(isc_tr_handle tr) {
    const QSet<FirebirdResult*> results = m_results;
    for (FirebirdResult* r : results) r->transactionEnds(tr);
}

bool FirebirdDriver::beginTransaction() {
    if (!isOpen()) return false;
    // There is one explicit transaction per connection; a nested start is refused and leaves the
    // open one as it was.
    if (m_explicit) {
        setLastError(QSqlError(QStringLiteral("Die Transaktion konnte nicht gestartet werden"),
                               QStringLiteral("Es ist bereits eine Transaktion offen"), QSqlError::TransactionError));
        return false;
    }
    Fb::Status status;
    if (!startTransaction(&m_explicit, false, status)) {
        setLastError(Fb::makeError(QStringLiteral("Die Transaktion konnte nicht gestartet werden"), status.get(),
                                   QSqlError::TransactionError));
        return false;
    }
    return true;
}

bool FirebirdDriver::commitTransaction() {
    if (!m_explicit) return false;
    // The cursors are closed before the commit is tried, so they are gone even if it then fails.
    closeCursorsOf(m_explicit);
    Fb::Status status;
    if (isc_commit_transaction(status.get(), &m_explicit)) {
        // The transaction stays open: the caller rolls it back.
        setLastError(Fb::makeError(QStringLiteral("Die Transaktion konnte nicht abgeschlossen werden"), status.get(),
                                   QSqlError::TransactionError));
        return false;
    }
    // From here on explicitTransaction() returns null again, and a new transaction can begin.
    m_explicit = 0;
    return true;
}

bool FirebirdDriver::rollbackTransaction() {
    if (!m_explicit) return false;
    closeCursorsOf(m_explicit);
    Fb::Status status;
    // The outcome is kept first because the handle is cleared either way; the connection can then
    // begin a new transaction even after an error.
    const bool failed = isc_rollback_transaction(status.get(), &m_explicit);
    // A transaction the rollback could not reach (a lost connection) is gone anyway.
    m_explicit = 0;
    if (failed) {
        setLastError(Fb::makeError(QStringLiteral("Die Transaktion konnte nicht zurückgesetzt werden"), status.get(),
                                   QSqlError::TransactionError));
        return false;
    }
    return true;
}

QSqlError FirebirdDriver::statementError(const QString& context, const ISC_STATUS* status) {
    QSqlError error = Fb::makeError(context, status, QSqlError::StatementError);
    const qint64 holder = concurrentTransaction(status);
    // An error that names no transaction gives 0 and costs no extra query. If the named one still
    // runs, the lock time-out code goes in front and the original codes follow it, so code that
    // looks for those still finds them.
    if (holder > 0 && isRunning(holder))
        error = QSqlError(error.driverText(), error.databaseText(), error.type(),
                          QString::number(isc_lock_timeout) + u' ' + error.nativeErrorCode());
    return error;
}

bool FirebirdDriver::isRunning(qint64 transaction) {
    // In a transaction of its own: the monitoring tables are a snapshot
    // taken once per transaction. Every workstation connects as the same
    // user, so the other one's transactions are visible here.
    Fb::Status status;
    isc_tr_handle probe = 0;
    // If the check itself fails, the answer is false and the error stays the plain conflict the
    // library reported.
    if (!startTransaction(&probe, true, status)) return false;
    Fb::Sqlda out;
    XSQLVAR& v = out.var(0);
    // The statement is executed without being described first, so the single output column has to
    // be set up by hand.
    out->sqld = 1;
    ISC_INT64 count = 0;
    ISC_SHORT null = 0;
    // The low bit of the type marks the column as nullable, which makes the library fill the
    // indicator; -1 there means null. The variables receive the result directly and must live
    // until the call returns.
    v.sqltype = SQL_INT64 | 1;
    v.sqllen = sizeof count;
    v.sqldata = reinterpret_cast<char*>(&count);
    v.sqlind = &null;
    const QByteArray sql =
        QByteArrayLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = ") +
        QByteArray::number(transaction);
    const bool ok = !isc_dsql_exec_immed2(status.get(), &m_db, &probe, 0, sql.constData(), SQL_DIALECT_V6, nullptr,
                                          out.get());
    // The commit only ends the probe, so its own outcome does not change the answer.
    Fb::Status ignored;
    isc_commit_transaction(ignored.get(), &probe);
    return ok && null != -1 && count > 0;
}

// Firebird stores unquoted names in upper case, so kunde is looked up as KUNDE, while "Kunde" in
// quotes loses the quotes and keeps its case.
QString FirebirdDriver::tableName(const QString& table) const {
    if (isIdentifierEscaped(table, TableName)) return stripDelimiters(table, TableName);
    return table.toUpper();
}

QStringList FirebirdDriver::tables(QSql::TableType type) const {
    QStringList conditions;
    // A stored view definition is what tells a view from a table. Each requested kind adds one
    // condition, and they are joined with OR, so tables and views can be asked for together.
    if (type & QSql::Tables) conditions << QStringLiteral("(COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL)");
    if (type & QSql::Views) conditions << QStringLiteral("(COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NOT NULL)");
    if (type & QSql::SystemTables) conditions << QStringLiteral("(COALESCE(RDB$SYSTEM_FLAG, 0) <> 0)");
    QStringList names;
    // A request for none of these kinds ends here; otherwise the query would have an empty WHERE
    // clause.
    if (conditions.isEmpty() || !isOpen()) return names;
    // The query takes ownership of the result and deletes it.
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    // System names are padded with blanks, hence the TRIM; without it they would not compare equal
    // to plain names.
    if (!q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE ") +
                conditions.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY 1")))
        return names;
    while (q.next()) names << q.value(0).toString();
    return names;
}

QSqlRecord FirebirdDriver::record(const QString& table) const {
    QSqlRecord rec;
    if (!isOpen()) return rec;
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    // A column can be declared NOT NULL itself or take it from its domain, so the column's flag is
    // tried first, then the domain's, then 0.
    q.prepare(QStringLiteral(
        "SELECT TRIM(r.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, COALESCE(f.RDB$FIELD_SCALE, 0), f.RDB$FIELD_LENGTH, "
        "COALESCE(r.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0), f.RDB$FIELD_PRECISION "
        "FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
        "WHERE r.RDB$RELATION_NAME = ? ORDER BY r.RDB$FIELD_POSITION"));
    q.addBindValue(tableName(table));
    // A failed query gives an empty record, which looks the same as an unknown table.
    if (!q.exec()) return rec;
    while (q.next()) {
        const int type = q.value(1).toInt();
        const int scale = q.value(2).toInt();
        QSqlField f(q.value(0).toString(), metaTypeOfSystemField(type, scale), tableName(table));
        // A blob has no fixed size, and -1 is Qt's sign for an unknown length.
        f.setLength(type == kBlob ? -1 : q.value(3).toInt());
        // With a negative scale the precision is the number of decimal places: scale -2 gives 2.
        // Otherwise it is the precision from the system table.
        f.setPrecision(scale < 0 ? -scale : q.value(5).toInt());
        f.setRequired(q.value(4).toInt() != 0);
        // This is the number from the system table, as in SystemFieldType, and not the SQL_ type
        // code of the C API.
        f.setSqlType(type);
        rec.append(f);
    }
    return rec;
}

QSqlIndex FirebirdDriver::primaryIndex(const QString& table) const {
    QSqlIndex index;
    if (!isOpen()) return index;
    // Read before the key query so that the key columns carry their full type information.
    const QSqlRecord columns = record(table);
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT TRIM(s.RDB$FIELD_NAME), TRIM(c.RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS c "
        "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
        "WHERE c.RDB$RELATION_NAME = ? AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY s.RDB$FIELD_POSITION"));
    q.addBindValue(tableName(table));
    if (!q.exec()) return index;
    // Rows come in the order of the key's segments, which may differ from the column order of the
    // table. The index name is the same in each row.
    while (q.next()) {
        index.setName(q.value(1).toString());
        const QString column = q.value(0).toString();
        // A column the record lacks, for instance because reading it failed, still enters the key
        // by name, without a type.
        index.append(columns.contains(column) ? columns.field(column) : QSqlField(column));
    }
    index.setCursorName(tableName(table));
    return index;
}

// Builds SQL literals in fixed forms that do not depend on the locale. The bytes 0A FF become
// x'0aff'. Numbers and text go to the base class, which doubles quotes inside text.
QString FirebirdDriver::formatValue(const QSqlField& field, bool trimStrings) const {
    const QVariant v = field.value();
    if (field.isNull() || !v.isValid()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return u'\'' + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + u'\'';
    case QMetaType::QDate: return u'\'' + v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
    case QMetaType::QTime: return u'\'' + v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")) + u'\'';
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QByteArray: return QStringLiteral("x'") + QString::fromLatin1(v.toByteArray().toHex()) + u'\'';
    default: return QSqlDriver::formatValue(field, trimStrings);
    }
}

QString FirebirdDriver::escapeIdentifier(const QString& identifier, IdentifierType) const {
    // A name already in quotes is not quoted twice. The size check is for a lone quote character,
    // which both starts and ends with a quote but is not a quoted name.
    if (identifier.startsWith(u'"') && identifier.endsWith(u'"') && identifier.size() > 1) return identifier;
    QString id = identifier;
    // Inner quotes are doubled, so a"b becomes "a""b". Quoting also makes the name case-sensitive:
    // kunde in quotes no longer means KUNDE.
    id.replace(u'"', QStringLiteral("\"\""));
    return u'"' + id + u'"';
}

} // namespace Db
