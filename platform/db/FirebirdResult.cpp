/*
 * Runs SQL statements for Qt's QSqlQuery through Firebird's isc_* C interface and turns the rows
 * into QVariants. A statement passes through prepare(), which describes its columns and parameters
 * and lays out the row buffer, then exec(), which binds the values and opens a cursor or takes a
 * single row, then fetchNext() and data(), which read that buffer. Work runs in the driver's
 * explicit transaction if there is one; otherwise a plain SELECT uses the driver's read
 * transaction, and other statements get a transaction of their own, held in m_own. That own
 * transaction is committed right after execution or, when a cursor is open, once closeCursor()
 * runs.
 */
#include "FirebirdResult.h"
#include "FirebirdDriver.h"

#include <QSqlField>
#include <cmath>
#include <cstring>

namespace Db {
namespace {

// Column slots to start with. A statement with more, say 40, makes describe() enlarge the area and
// ask the engine a second time.
constexpr int kInitialColumns = 32;
// Blob data moves in pieces of this size. A piece's length travels in an ISC_USHORT, so the value
// must stay below 65536.
constexpr int kBlobSegment = 32 * 1024;
// bindText() stores the length in a signed 16-bit sqllen, and the value has a two-byte prefix:
// 32765 + 2 = 32767, the largest ISC_SHORT.
constexpr int kMaxText = 32765;
constexpr int kCharsetNone = 0;
constexpr int kCharsetOctets = 1;
constexpr int kCharsetFss = 3;
constexpr int kCharsetUtf8 = 4;

// The lowest bit of sqltype only says whether the column may be null, so it is masked off before
// comparing with the SQL_ constants.
int baseType(const XSQLVAR& v) { return v.sqltype & ~1; }
// For text columns the low byte of the subtype is the character set; the byte above it holds the
// collation and must not take part in comparisons.
int charsetOf(const XSQLVAR& v) { return v.sqlsubtype & 0xff; }

// Rounds up to a multiple of 8, so that values of any column type start aligned in the shared row
// buffer: 5 becomes 8, 8 stays 8, 12 becomes 16.
size_t alignUp(size_t n) { return (n + 7) & ~size_t(7); }

// sqllen of a VARCHAR counts the text alone; its two-byte length prefix needs room on top.
size_t storageSize(const XSQLVAR& v) {
    return size_t(v.sqllen) + (baseType(v) == SQL_VARYING ? sizeof(ISC_USHORT) : 0);
}

// The Qt type a column is reported with. data() also uses it for typed nulls, so it has to agree
// with the types that data() and scaled() return for real values; change them together.
QMetaType metaTypeOf(const XSQLVAR& v, QSql::NumericalPrecisionPolicy policy) {
    const int t = baseType(v);
    // NUMERIC and DECIMAL arrive as integers with a negative scale, so the caller's precision
    // policy, not the storage type, decides what they become.
    const bool scaledNumber = v.sqlscale < 0 && (t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64);
    if (scaledNumber) {
        switch (policy) {
        case QSql::LowPrecisionInt32: return QMetaType(QMetaType::Int);
        case QSql::LowPrecisionInt64: return QMetaType(QMetaType::LongLong);
        case QSql::HighPrecision: return QMetaType(QMetaType::QString);
        default: return QMetaType(QMetaType::Double);
        }
    }
    switch (t) {
    case SQL_TEXT:
    case SQL_VARYING:
        return QMetaType(charsetOf(v) == kCharsetOctets ? QMetaType::QByteArray : QMetaType::QString);
    case SQL_SHORT:
    case SQL_LONG: return QMetaType(QMetaType::Int);
    case SQL_INT64: return QMetaType(QMetaType::LongLong);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QMetaType(QMetaType::Double);
    case SQL_TYPE_DATE: return QMetaType(QMetaType::QDate);
    case SQL_TYPE_TIME: return QMetaType(QMetaType::QTime);
    case SQL_TIMESTAMP: return QMetaType(QMetaType::QDateTime);
    case SQL_BOOLEAN: return QMetaType(QMetaType::Bool);
    case SQL_BLOB: return QMetaType(QMetaType::QByteArray);
    default: return QMetaType();
    }
}

// Text of a CHAR column: the engine pads it to its size in bytes; keep as
// many characters as the column holds.
QString fixedText(const char* data, int bytes, int charset) {
    QString s = QString::fromUtf8(data, bytes);
    const int perChar = charset == kCharsetUtf8 ? 4 : charset == kCharsetFss ? 3
                                                                             : 1;
    // sqllen counts bytes: a CHAR(3) in UTF-8 has 12, so "abc" comes with nine spaces after it,
    // and 12 / 4 = 3 cuts them off. Padding within the declared width stays, so "ab" is returned
    // with one trailing space.
    const int chars = bytes / perChar;
    if (perChar > 1 && s.size() > chars) s.truncate(chars);
    return s;
}

// Copies the bytes instead of casting the pointer, which keeps the read valid whatever the address
// and the buffer's declared type. T must be a plain type that can be copied bytewise.
template <class T>
T readAs(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Only these two types leave a cursor to fetch from. A statement of another type that still has
// output columns delivers its one row during execution.
bool isCursorType(int type) {
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

// A number a value stands for, if it is one (a text only when it reads as one).
bool asNumber(const QVariant& v, double* out, qint64* whole, bool* isWhole) {
    // On success *out is set in every case, but *whole counts only when *isWhole is true. The
    // integer is kept apart because a double cannot hold all 64-bit values exactly.
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        *whole = v.toLongLong();
        *out = double(*whole);
        *isWhole = true;
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        *out = v.toDouble();
        *isWhole = false;
        // Infinity and NaN have no integer or decimal form, so they are refused here and bindOne()
        // sends them as text.
        return std::isfinite(*out);
    case QMetaType::QString: {
        // Whole numbers are tried first to keep them exact: " 7 " gives the integer 7, "2.50"
        // gives the double 2.5, and "abc" is no number.
        const QString s = v.toString().trimmed();
        bool ok = false;
        *whole = s.toLongLong(&ok);
        if (ok) {
            *out = double(*whole);
            *isWhole = true;
            return true;
        }
        *out = s.toDouble(&ok);
        *isWhole = false;
        return ok && std::isfinite(*out);
    }
    default: return false;
    }
}

// The text form for parameters that have no direct binary binding. Dates and times use the ISO
// order of year, month and day, independent of the locale; byte arrays pass through unchanged.
QByteArray textOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QByteArray: return v.toByteArray();
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8();
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toUtf8();
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    case QMetaType::Double:
    // 17 significant digits are enough to get the identical double back from the text.
    case QMetaType::Float: return QByteArray::number(v.toDouble(), 'g', 17);
    default: return v.toString().toUtf8();
    }
}

} // namespace

FirebirdResult::FirebirdResult(FirebirdDriver* driver) : QSqlResult(driver), m_driver(driver) {
    driver->attach(this);
}

// The order matters: the cursor goes before the transaction it reads in, the statement after both,
// and the driver forgets this object last.
FirebirdResult::~FirebirdResult() {
    closeCursor();
    endOwnTransaction(false);
    freeStatement();
    if (m_driver) m_driver->detach(this);
}

QVariant FirebirdResult::handle() const { return QVariant::fromValue<quintptr>(quintptr(m_stmt)); }

// Records the engine's error and returns false, so that callers can leave with "return fail(...)".
// Without a driver the message is built from the status vector alone.
bool FirebirdResult::fail(const QString& context, Fb::Status& status) {
    setLastError(m_driver ? m_driver->statementError(context, status.get())
                          : Fb::makeError(context, status.get(), QSqlError::StatementError));
    return false;
}

bool FirebirdResult::failText(const QString& context, const QString& text) {
    setLastError(QSqlError(context, text, QSqlError::StatementError));
    return false;
}

// Drops the statement with its prepared form, unlike closeCursor(), which keeps it for another
// exec(). The handle is cleared even if the engine reports an error, so a second call does
// nothing.
void FirebirdResult::freeStatement() {
    if (!m_stmt) return;
    Fb::Status status;
    isc_dsql_free_statement(status.get(), &m_stmt, DSQL_drop);
    m_stmt = 0;
}

// Must run while the connection is still up, because the handles released here belong to it.
// Afterwards m_driver is null: prepare() and exec() then fail with an error text, and the
// destructor no longer detaches.
void FirebirdResult::connectionCloses() {
    closeCursor();
    endOwnTransaction(false);
    freeStatement();
    setActive(false);
    m_driver = nullptr;
}

// A cursor cannot outlive its transaction. One that reads under a different handle is left open.
void FirebirdResult::transactionEnds(isc_tr_handle tr) {
    if (m_cursorOpen && m_cursorTr == tr) closeCursor();
}

// Ends the cursor but leaves the statement prepared. The flag is cleared first, so a repeated call
// returns at once, and the own transaction is committed only after the cursor is closed.
void FirebirdResult::closeCursor() {
    if (!m_cursorOpen) return;
    m_cursorOpen = false;
    m_cursorTr = 0;
    Fb::Status status;
    isc_dsql_free_statement(status.get(), &m_stmt, DSQL_close);
    endOwnTransaction(true);
}

// Commits or rolls back m_own and does nothing when there is none. A failed commit is followed by
// a rollback and gives false with the last error set; a requested rollback returns true whatever
// the engine answers.
bool FirebirdResult::endOwnTransaction(bool commit) {
    if (!m_own) return true;
    Fb::Status status;
    if (commit && !isc_commit_transaction(status.get(), &m_own)) return true;
    const QSqlError error = Fb::makeError(QStringLiteral("Die Transaktion konnte nicht abgeschlossen werden"),
                                          status.get(), QSqlError::TransactionError);
    // A separate status keeps the rollback from mixing its result with that of the commit.
    Fb::Status ignored;
    if (m_own) isc_rollback_transaction(ignored.get(), &m_own);
    m_own = 0;
    if (commit) setLastError(error);
    return !commit;
}

void FirebirdResult::detachFromResultSet() {
    closeCursor();
    m_singleton = false;
}

bool FirebirdResult::reset(const QString& query) {
    return prepare(query) && exec();
}

// Leaves the object inactive, with no row and no bound buffers; exec() must follow. An earlier
// statement handle is reused, so one object can prepare different texts one after the other.
bool FirebirdResult::prepare(const QString& query) {
    closeCursor();
    endOwnTransaction(false);
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    m_singleton = false;
    m_rowsAffected = -1;
    m_record = QSqlRecord();
    if (!m_driver || !m_driver->isOpen()) return failText(QStringLiteral("Keine Verbindung zur Datenbank"), {});
    Fb::Status status;
    // The engine needs a transaction even to prepare. The explicit or the read transaction serves
    // for that; an own one is started only in exec(), when the statement type is known.
    isc_tr_handle* tr = m_driver->explicitTransaction();
    if (!tr && !(tr = m_driver->readTransaction(status)))
        return fail(QStringLiteral("Die Transaktion konnte nicht gestartet werden"), status);
    if (!m_stmt && isc_dsql_allocate_statement(status.get(), m_driver->database(), &m_stmt))
        return fail(QStringLiteral("Die Anweisung konnte nicht angelegt werden"), status);
    m_out.resize(kInitialColumns);
    const QByteArray sql = query.toUtf8();
    if (isc_dsql_prepare(status.get(), tr, &m_stmt, 0, sql.constData(), SQL_DIALECT_V6, m_out.get()))
        return fail(QStringLiteral("Die Anweisung konnte nicht vorbereitet werden"), status);
    if (!describe(tr, status)) return fail(QStringLiteral("Die Anweisung konnte nicht beschrieben werden"), status);
    setUpOutput();
    // A statement with output columns counts as a select even without a cursor, so that Qt lets
    // the caller step to its single row.
    setSelect(isCursorType(m_type) || m_out.count() > 0);
    return true;
}

bool FirebirdResult::describe(isc_tr_handle*, Fb::Status& status) {
    // The engine reports the real number of columns even when the area was too small for them, in
    // which case the descriptions are incomplete until they are requested again with enough slots.
    if (m_out.count() > m_out->sqln) {
        const int n = m_out.count();
        m_out.resize(n);
        if (isc_dsql_describe(status.get(), &m_stmt, SQLDA_VERSION1, m_out.get())) return false;
    }
    m_in.resize(kInitialColumns);
    if (isc_dsql_describe_bind(status.get(), &m_stmt, SQLDA_VERSION1, m_in.get())) return false;
    if (m_in.count() > m_in->sqln) {
        const int n = m_in.count();
        m_in.resize(n);
        if (isc_dsql_describe_bind(status.get(), &m_stmt, SQLDA_VERSION1, m_in.get())) return false;
    }
    const int n = m_in.count();
    // bindOne() overwrites type, length and scale to suit the value at hand. This copy of the
    // engine's own description lets the next execution start from the declared types again.
    m_describedType.resize(n);
    m_describedLength.resize(n);
    m_describedScale.resize(n);
    m_describedSubType.resize(n);
    for (int i = 0; i < n; ++i) {
        const XSQLVAR& v = m_in.var(i);
        m_describedType[i] = v.sqltype;
        m_describedLength[i] = v.sqllen;
        m_describedScale[i] = v.sqlscale;
        m_describedSubType[i] = v.sqlsubtype;
    }
    const char items[] = {isc_info_sql_stmt_type};
    char buffer[16] = {};
    if (isc_dsql_sql_info(status.get(), &m_stmt, sizeof items, items, sizeof buffer, buffer)) return false;
    m_type = 0;
    if (buffer[0] == isc_info_sql_stmt_type) {
        // The reply is one byte for the item, two for the length and then the value, hence the
        // offsets 1 and 3.
        const int len = isc_vax_integer(buffer + 1, 2);
        m_type = isc_vax_integer(buffer + 3, short(len));
    }
    return true;
}

// Lays all columns of a row out in one buffer and points the descriptors into it. A VARCHAR of 10
// bytes needs 12 with its prefix and takes 16. The sizes are summed first because m_outData and
// m_outNull must not be reallocated once the pointers are set.
void FirebirdResult::setUpOutput() {
    const int n = m_out.count();
    size_t total = 0;
    for (int i = 0; i < n; ++i) total += alignUp(storageSize(m_out.var(i)));
    m_outData.assign(total, 0);
    m_outNull.assign(size_t(n), 0);
    size_t offset = 0;
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = m_out.var(i);
        v.sqldata = m_outData.data() + offset;
        v.sqlind = &m_outNull[size_t(i)];
        offset += alignUp(storageSize(v));
        QSqlField f(QString::fromUtf8(v.aliasname, v.aliasname_length),
                    metaTypeOf(v, numericalPrecisionPolicy()), QString::fromUtf8(v.relname, v.relname_length));
        f.setLength(baseType(v) == SQL_BLOB ? -1 : v.sqllen);
        f.setPrecision(-v.sqlscale);
        // A set lowest bit means that the column accepts null.
        f.setRequired(!(v.sqltype & 1));
        f.setSqlType(v.sqltype);
        m_record.append(f);
    }
}

// Gives parameter i a zeroed buffer of its own, so filling one slot does not move another. The
// minimum of 8 bytes yields a usable pointer even for a size of zero. The memory has to last until
// the statement has executed.
char* FirebirdResult::inputSlot(int i, size_t size) {
    std::vector<char>& slot = m_inData[size_t(i)];
    slot.assign(qMax<size_t>(size, 8), 0);
    return slot.data();
}

// Rebinds the parameter as VARCHAR, whatever its declared type. var must be an element of m_in,
// since its slot number is found from its address; "abc" takes 5 bytes there, two of them the
// length. The caller checks the size against kMaxText.
void FirebirdResult::bindText(XSQLVAR& var, const QByteArray& bytes, int charset) {
    var.sqltype = SQL_VARYING | 1;
    var.sqllen = ISC_SHORT(bytes.size());
    var.sqlscale = 0;
    var.sqlsubtype = ISC_SHORT(charset);
    char* p = inputSlot(int(&var - &m_in.var(0)), sizeof(ISC_USHORT) + size_t(bytes.size()));
    const ISC_USHORT len = ISC_USHORT(bytes.size());
    std::memcpy(p, &len, sizeof len);
    std::memcpy(p + sizeof len, bytes.constData(), size_t(bytes.size()));
    var.sqldata = p;
}

// Surplus values are ignored; too few are an error. tr must be the transaction the statement will
// run in, because blob parameters are written under it here, before execution.
bool FirebirdResult::bindParameters(isc_tr_handle* tr) {
    const int n = m_in.count();
    const QList<QVariant>& values = boundValues();
    if (values.size() < n)
        return failText(QStringLiteral("Die Anweisung konnte nicht ausgeführt werden"),
                        QStringLiteral("Es fehlen Parameterwerte (%1 von %2)").arg(values.size()).arg(n));
    m_inData.assign(size_t(n), {});
    m_inNull.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        if (!bindOne(i, values[i], tr)) return false;
    return true;
}

bool FirebirdResult::bindOne(int i, const QVariant& value, isc_tr_handle* tr) {
    XSQLVAR& var = m_in.var(i);
    // The null bit is added even for columns that refuse null, so that the engine looks at the
    // indicator and reports a null itself.
    var.sqltype = ISC_SHORT(m_describedType[size_t(i)] | 1);
    var.sqllen = m_describedLength[size_t(i)];
    var.sqlscale = m_describedScale[size_t(i)];
    var.sqlsubtype = m_describedSubType[size_t(i)];
    var.sqlind = &m_inNull[size_t(i)];
    const int type = baseType(var);
    // The declared type stays in place for a null; the indicator -1 makes the engine ignore the
    // zeroed data.
    if (value.isNull() || !value.isValid()) {
        m_inNull[size_t(i)] = -1;
        var.sqldata = inputSlot(i, storageSize(var));
        return true;
    }
    double number = 0;
    qint64 whole = 0;
    bool isWhole = false;
    // A case returns once it has stored the value in binary form. A break means that the value
    // does not fit the type and goes on as text below.
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        if (!asNumber(value, &number, &whole, &isWhole)) break;
        qint64 stored = whole;
        // The column's scale stays in the descriptor, so the value is stored in its smallest unit:
        // with scale -2, 12.34 becomes 1234 and 5 becomes 500. With scale 0 a whole number skips
        // the double and stays exact, while 2.5 is rounded to 3.
        if (var.sqlscale < 0 || !isWhole) stored = std::llround(number * std::pow(10.0, -var.sqlscale));
        // Sent as 64 bits for the smaller integer types too, leaving the range check to the engine
        // instead of cutting the value off here.
        var.sqltype = SQL_INT64 | 1;
        var.sqllen = sizeof(ISC_INT64);
        std::memcpy(var.sqldata = inputSlot(i, sizeof stored), &stored, sizeof stored);
        return true;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        if (!asNumber(value, &number, &whole, &isWhole)) break;
        var.sqltype = SQL_DOUBLE | 1;
        var.sqllen = sizeof(double);
        var.sqlscale = 0;
        std::memcpy(var.sqldata = inputSlot(i, sizeof number), &number, sizeof number);
        return true;
    }
    case SQL_TYPE_DATE: {
        if (value.typeId() != QMetaType::QDate && value.typeId() != QMetaType::QDateTime) break;
        const QDate d = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        const ISC_DATE v = Fb::toIscDate(d);
        std::memcpy(var.sqldata = inputSlot(i, sizeof v), &v, sizeof v);
        return true;
    }
    case SQL_TYPE_TIME: {
        if (value.typeId() != QMetaType::QTime && value.typeId() != QMetaType::QDateTime) break;
        const QTime t = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
        const ISC_TIME v = Fb::toIscTime(t);
        std::memcpy(var.sqldata = inputSlot(i, sizeof v), &v, sizeof v);
        return true;
    }
    case SQL_TIMESTAMP: {
        if (value.typeId() != QMetaType::QDateTime && value.typeId() != QMetaType::QDate) break;
        const QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                                : value.toDateTime();
        ISC_TIMESTAMP v;
        v.timestamp_date = Fb::toIscDate(dt.date());
        v.timestamp_time = Fb::toIscTime(dt.time());
        std::memcpy(var.sqldata = inputSlot(i, sizeof v), &v, sizeof v);
        return true;
    }
    case SQL_BOOLEAN: {
        // A text goes to the engine as it is, since a word such as "true" is valid for a boolean
        // but is not a number.
        if (value.typeId() == QMetaType::QString || !asNumber(value, &number, &whole, &isWhole)) break;
        const FB_BOOLEAN v = number != 0 ? FB_TRUE : FB_FALSE;
        std::memcpy(var.sqldata = inputSlot(i, sizeof v), &v, sizeof v);
        return true;
    }
    case SQL_BLOB: {
        const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : textOf(value);
        // The parameter itself is only the blob's id; the content is stored first.
        ISC_QUAD id{};
        if (!writeBlob(tr, bytes, &id)) return false;
        std::memcpy(var.sqldata = inputSlot(i, sizeof id), &id, sizeof id);
        return true;
    }
    case SQL_NULL:
        var.sqldata = inputSlot(i, 8);
        return true;
    default: break;
    }
    // Any other value goes as text; the engine converts it or names the fault.
    const QByteArray bytes = textOf(value);
    if (bytes.size() > kMaxText)
        return failText(QStringLiteral("Die Anweisung konnte nicht ausgeführt werden"),
                        QStringLiteral("Der Text ist zu lang (%1 Bytes)").arg(bytes.size()));
    // Binary columns take the bytes without conversion. For the rest the text is declared as
    // UTF-8, the encoding textOf() produces for strings, and the engine converts it to the
    // column's own character set.
    const int described = (type == SQL_TEXT || type == SQL_VARYING) ? charsetOf(var) : kCharsetNone;
    bindText(var, bytes, described == kCharsetOctets ? kCharsetOctets : kCharsetUtf8);
    return true;
}

bool FirebirdResult::writeBlob(isc_tr_handle* tr, const QByteArray& bytes, ISC_QUAD* id) {
    Fb::Status status;
    isc_blob_handle blob = 0;
    if (isc_create_blob2(status.get(), m_driver->database(), tr, &blob, id, 0, nullptr))
        return fail(QStringLiteral("Der Blob konnte nicht angelegt werden"), status);
    // 70000 bytes go out as 32768, 32768 and 4464. Empty content skips the loop and gives an empty
    // blob, not a null.
    for (qsizetype at = 0; at < bytes.size(); at += kBlobSegment) {
        const auto len = ISC_USHORT(qMin<qsizetype>(kBlobSegment, bytes.size() - at));
        if (isc_put_segment(status.get(), &blob, len, bytes.constData() + at)) {
            Fb::Status ignored;
            // An unfinished blob is cancelled rather than closed, which discards what was written
            // so far.
            isc_cancel_blob(ignored.get(), &blob);
            return fail(QStringLiteral("Der Blob konnte nicht geschrieben werden"), status);
        }
    }
    if (isc_close_blob(status.get(), &blob)) return fail(QStringLiteral("Der Blob konnte nicht geschrieben werden"), status);
    return true;
}

QVariant FirebirdResult::readBlob(const ISC_QUAD& quad) {
    Fb::Status status;
    // A blob id is read under the transaction its row came from, if a cursor is open. A single row
    // has none, so the explicit or the read transaction is used.
    isc_tr_handle* tr = m_cursorTr ? &m_cursorTr : m_driver->explicitTransaction();
    if (!tr) tr = m_driver->readTransaction(status);
    ISC_QUAD id = quad;
    isc_blob_handle blob = 0;
    if (!tr || isc_open_blob2(status.get(), m_driver->database(), tr, &blob, &id, 0, nullptr)) {
        fail(QStringLiteral("Der Blob konnte nicht gelesen werden"), status);
        return {};
    }
    QByteArray bytes;
    char buffer[kBlobSegment];
    for (;;) {
        ISC_USHORT got = 0;
        const ISC_STATUS rc = isc_get_segment(status.get(), &blob, &got, sizeof buffer, buffer);
        // isc_segment only says that the segment was larger than the buffer; the bytes received
        // are good and the rest follows with the next call.
        if (rc != 0 && rc != isc_segment) break;
        bytes.append(buffer, got);
    }
    // The end of the blob also arrives as an error code and is the normal way out. After a real
    // error the part already read is thrown away and an invalid QVariant returned.
    const bool broken = status.vector[1] != 0 && status.vector[1] != isc_segstr_eof && status.vector[1] != isc_segment;
    if (broken) fail(QStringLiteral("Der Blob konnte nicht gelesen werden"), status);
    Fb::Status ignored;
    isc_close_blob(ignored.get(), &blob);
    return broken ? QVariant() : QVariant(bytes);
}

// Can be called repeatedly after one prepare(). Whatever the previous run left open is ended
// first.
bool FirebirdResult::exec() {
    closeCursor();
    endOwnTransaction(false);
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    m_singleton = false;
    m_singletonRead = false;
    m_rowsAffected = -1;
    if (!m_driver || !m_driver->isOpen() || !m_stmt)
        return failText(QStringLiteral("Die Anweisung konnte nicht ausgeführt werden"),
                        QStringLiteral("Keine vorbereitete Anweisung"));
    Fb::Status status;
    const bool cursor = isCursorType(m_type);
    isc_tr_handle* tr = m_driver->explicitTransaction();
    // SELECT ... FOR UPDATE is not covered here: it gets an own transaction, which stays open
    // until its cursor closes.
    if (!tr && m_type == isc_info_sql_stmt_select) {
        tr = m_driver->readTransaction(status);
    } else if (!tr) {
        if (!m_driver->startTransaction(&m_own, false, status))
            return fail(QStringLiteral("Die Transaktion konnte nicht gestartet werden"), status);
        tr = &m_own;
    }
    if (!tr) return fail(QStringLiteral("Die Transaktion konnte nicht gestartet werden"), status);
    if (!bindParameters(tr)) {
        endOwnTransaction(false);
        return false;
    }
    XSQLDA* in = m_in.count() > 0 ? m_in.get() : nullptr;
    ISC_STATUS rc = 0;
    if (cursor || m_out.count() == 0) {
        rc = isc_dsql_execute(status.get(), tr, &m_stmt, SQLDA_VERSION1, in);
    } else {
        // Writes the single row straight into the output buffer during execution, so fetchNext()
        // has nothing left to ask the engine for.
        rc = isc_dsql_execute2(status.get(), tr, &m_stmt, SQLDA_VERSION1, in, m_out.get());
        m_singleton = true;
    }
    if (rc) {
        m_singleton = false;
        endOwnTransaction(false);
        return fail(QStringLiteral("Die Anweisung konnte nicht ausgeführt werden"), status);
    }
    if (cursor) {
        m_cursorOpen = true;
        m_cursorTr = *tr;
    } else {
        m_rowsAffected = rowsAffected();
        // The change counts as executed only once its commit has succeeded, so a failed commit
        // makes exec() fail as well.
        if (!endOwnTransaction(true)) return false;
    }
    setActive(true);
    return true;
}

int FirebirdResult::rowsAffected() {
    const char items[] = {isc_info_sql_records};
    char buffer[64] = {};
    Fb::Status status;
    if (isc_dsql_sql_info(status.get(), &m_stmt, sizeof items, items, sizeof buffer, buffer)) return -1;
    if (buffer[0] != isc_info_sql_records) return 0;
    int count = 0;
    // Skips the item byte and two length bytes of the outer block. Inside it come entries of the
    // same form; inserts, updates and deletes are added up, so 2 inserted and 3 updated rows give
    // 5, while rows merely read are passed over.
    const char* p = buffer + 3;
    const char* end = buffer + sizeof buffer;
    while (p < end && *p != isc_info_end) {
        const char item = *p++;
        const short len = short(isc_vax_integer(p, 2));
        p += 2;
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count ||
            item == isc_info_req_delete_count)
            count += isc_vax_integer(p, len);
        p += len;
    }
    return count;
}

bool FirebirdResult::fetchNext() {
    // The row is already in the buffer; the flag lets it be delivered once per execution.
    if (m_singleton) {
        if (m_singletonRead) return false;
        m_singletonRead = true;
        setAt(0);
        return true;
    }
    if (!m_cursorOpen) return false;
    Fb::Status status;
    // Overwrites the row buffer, so data() and isNull() refer to the latest row only.
    const ISC_STATUS rc = isc_dsql_fetch(status.get(), &m_stmt, SQLDA_VERSION1, m_out.get());
    // 100 is the code for "no more rows". Closing here commits an own transaction at once instead
    // of waiting for the query object to go.
    if (rc == 100) {
        closeCursor();
        return false;
    }
    if (rc) {
        fail(QStringLiteral("Die Zeile konnte nicht gelesen werden"), status);
        closeCursor();
        return false;
    }
    setAt(at() < 0 ? 0 : at() + 1);
    return true;
}

bool FirebirdResult::fetchFirst() {
    if (at() == QSql::BeforeFirstRow) return fetchNext();
    return at() == 0;
}

bool FirebirdResult::fetchLast() { return false; } // forward only

// Moves forward by fetching and discarding the rows between. A position behind the current row is
// refused, as the cursor cannot go back.
bool FirebirdResult::fetch(int i) {
    if (i == at()) return true;
    if (i < at() && at() >= 0) return false;
    while (at() < i || at() == QSql::BeforeFirstRow)
        if (!fetchNext()) return false;
    return at() == i;
}

bool FirebirdResult::isNull(int i) {
    if (i < 0 || i >= m_out.count()) return true;
    return m_outNull[size_t(i)] == -1;
}

QVariant FirebirdResult::scaled(qint64 value, int scale) const {
    if (scale >= 0) return value;
    switch (numericalPrecisionPolicy()) {
    case QSql::HighPrecision: {
        const bool negative = value < 0;
        // Padding to one digit more than the scale guarantees a digit before the point: -5 with
        // scale -2 becomes "005", then "0.05", then "-0.05". No double is involved, so all digits
        // survive.
        QString digits = QString::number(negative ? -value : value).rightJustified(-scale + 1, u'0');
        digits.insert(digits.size() + scale, u'.');
        return negative ? QStringLiteral("-") + digits : digits;
    }
    case QSql::LowPrecisionInt32: return int(std::llround(double(value) / std::pow(10.0, -scale)));
    case QSql::LowPrecisionInt64: return qint64(std::llround(double(value) / std::pow(10.0, -scale)));
    default: return double(value) / std::pow(10.0, -scale);
    }
}

QVariant FirebirdResult::data(int i) {
    if (i < 0 || i >= m_out.count()) return {};
    const XSQLVAR& v = m_out.var(i);
    // A null keeps its column type, so callers can still tell a null number from a null text.
    if (m_outNull[size_t(i)] == -1) return QVariant(metaTypeOf(v, numericalPrecisionPolicy()));
    const char* p = v.sqldata;
    switch (baseType(v)) {
    case SQL_VARYING: {
        const auto len = readAs<ISC_USHORT>(p);
        if (charsetOf(v) == kCharsetOctets) return QByteArray(p + 2, len);
        return QString::fromUtf8(p + 2, len);
    }
    case SQL_TEXT:
        if (charsetOf(v) == kCharsetOctets) return QByteArray(p, v.sqllen);
        return fixedText(p, v.sqllen, charsetOf(v));
    case SQL_SHORT: return v.sqlscale < 0 ? scaled(readAs<ISC_SHORT>(p), v.sqlscale) : QVariant(int(readAs<ISC_SHORT>(p)));
    case SQL_LONG: return v.sqlscale < 0 ? scaled(readAs<ISC_LONG>(p), v.sqlscale) : QVariant(int(readAs<ISC_LONG>(p)));
    case SQL_INT64: return scaled(readAs<ISC_INT64>(p), v.sqlscale);
    case SQL_FLOAT: return double(readAs<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return readAs<double>(p);
    case SQL_TYPE_DATE: return Fb::fromIscDate(readAs<ISC_DATE>(p));
    case SQL_TYPE_TIME: return Fb::fromIscTime(readAs<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = readAs<ISC_TIMESTAMP>(p);
        return QDateTime(Fb::fromIscDate(ts.timestamp_date), Fb::fromIscTime(ts.timestamp_time));
    }
    case SQL_BOOLEAN: return readAs<FB_BOOLEAN>(p) != FB_FALSE;
    // The row holds only the id, so the content is fetched anew with each call of data() for this
    // column.
    case SQL_BLOB: return readBlob(readAs<ISC_QUAD>(p));
    default: return {};
    }
}

} // namespace Db
