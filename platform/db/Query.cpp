/*
 * Runs SELECT texts with named parameters as datasets and writes edited rows back as INSERT,
 * UPDATE and DELETE. SqlDataset holds the shared path: a subclass supplies the text through
 * selectText, doOpen adds the master link, turns names into positions, prepares or reuses m_query
 * and describes the columns, and doFetch then moves rows into the buffer. The column types and
 * large-object marks recorded at open steer how rows are decoded and which columns a save may
 * compare. Saves build their own statements and throw when an UPDATE or DELETE affects no row.
 */
#include "Query.h"
#include "DataSource.h"
#include "SqlText.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <cmath>

namespace Db {
namespace {

constexpr int kFirebirdShort = 500;
constexpr int kMySqlTiny = 1;
constexpr int kMySqlShort = 2;

// MariaDB's character types (VARCHAR, VAR_STRING, STRING).
constexpr int kMySqlVarchar = 15;
constexpr int kMySqlVarString = 253;
constexpr int kMySqlString = 254;

// A character column in a binary collation, which QMYSQL hands over as bytes.
bool mySqlBinaryText(const QSqlField& f, bool firebird) {
    return !firebird && f.metaType().id() == QMetaType::QByteArray &&
           (f.typeID() == kMySqlVarchar || f.typeID() == kMySqlVarString || f.typeID() == kMySqlString);
}

// The binary-collation test comes first, since such a column arrives as QByteArray and would
// otherwise become a Blob.
FieldType typeOf(const QSqlField& f, bool firebird) {
    if (mySqlBinaryText(f, firebird)) return FieldType::String;
    switch (f.metaType().id()) {
    case QMetaType::QString: return FieldType::String;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort: {
        // Bit 0 of a Firebird type code marks a nullable column, so 500 and 501 both give 500
        // here. MariaDB codes are compared unmasked.
        const int t = f.typeID() & ~1;
        if (firebird ? t == kFirebirdShort : (f.typeID() == kMySqlShort || f.typeID() == kMySqlTiny))
            return FieldType::SmallInt;
        return FieldType::Integer;
    }
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float: return FieldType::Float;
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QTime: return FieldType::Time;
    case QMetaType::QDateTime: return FieldType::DateTime;
    // The schema keeps no binary data: every blob is a text memo.
    case QMetaType::QByteArray: return firebird ? FieldType::Memo : FieldType::Blob;
    default: return FieldType::Unknown;
    }
}

// Firebird's blob type and MariaDB's blob/text types (TINY, MEDIUM, LONG, plain).
constexpr int kFirebirdBlob = 520;
constexpr int kMySqlTinyBlob = 249;
constexpr int kMySqlBlob = 252;

// Marks the columns a save leaves out of its comparison. A MariaDB long text can arrive as
// QString, where typeOf says String, so the type code has to tell it apart. On Firebird 520 and
// its nullable form 521 count alike.
bool largeObject(const QSqlField& f, bool firebird) {
    if (mySqlBinaryText(f, firebird)) return false;
    if (f.metaType().id() == QMetaType::QByteArray) return true;
    if (firebird) return (f.typeID() & ~1) == kFirebirdBlob;
    return f.typeID() >= kMySqlTinyBlob && f.typeID() <= kMySqlBlob;
}

// A double read from the server and bound again is the same number on both
// servers; the narrow band only absorbs a conversion on the way (a value that
// went through text), far below any difference a user enters.
constexpr double kFloatMatchBand = 1e-12;

// "NAME IS NULL", or a comparison with the original value bound.
QString matchCondition(const QString& name, FieldType type, const QVariant& original, QVariantList& binds) {
    // In SQL a comparison with NULL is never true, so "= ?" would miss the row. This case binds
    // nothing.
    if (original.isNull()) return name + QStringLiteral(" IS NULL");
    if (type == FieldType::Float) {
        // For 1000 the band is 1e-9, so the condition accepts 999.999999999 to 1000.000000001; for
        // 0 both ends are 0. The absolute value keeps the lower end first for negative numbers, as
        // BETWEEN needs. When an end is not finite, the plain comparison below takes over.
        const double v = original.toDouble();
        const double band = std::abs(v) * kFloatMatchBand;
        if (std::isfinite(v - band) && std::isfinite(v + band)) {
            binds << QVariant(v - band) << QVariant(v + band);
            return name + QStringLiteral(" BETWEEN ? AND ?");
        }
    }
    binds << original;
    return name + QStringLiteral(" = ?");
}

const char* const kChangedMeanwhile = "Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht";

QString placeholders(int n) {
    QStringList q;
    for (int i = 0; i < n; ++i) q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

} // namespace

SqlDataset::SqlDataset(QObject* parent) : Dataset(parent) {}

// Unregistering keeps the connection from holding on to a destroyed dataset. After connectionGone
// m_con is null and there is nothing to undo.
SqlDataset::~SqlDataset() {
    if (m_con) m_con->unregisterDataset(this);
}

void SqlDataset::setConnection(Connection* con) {
    // Setting the same connection again leaves an open dataset open.
    if (con == m_con) return;
    // close() runs while the old connection and its query are still in place. The query belongs to
    // the old session, so it is dropped before the new connection is taken.
    close();
    if (m_con) m_con->unregisterDataset(this);
    m_query.reset();
    m_con = con;
    if (m_con) m_con->registerDataset(this);
}

// Gives a connected Connection or throws, so callers need no check of their own. keyFields tests
// m_con itself, because without a connection it answers with an empty list.
Connection& SqlDataset::con() const {
    if (!m_con) throw DatabaseError(QStringLiteral("Keine Datenbankverbindung zugewiesen"));
    if (!m_con->connected()) throw DatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    return *m_con;
}

// Drops the query and the pointer without unregisterDataset, unlike setConnection. From then on
// con() throws until another connection is set.
void SqlDataset::connectionGone() {
    m_query.reset();
    m_con = nullptr;
}

QString SqlDataset::updateTable() const {
    return m_updateTable.isEmpty() ? SqlText::firstTable(selectText()) : m_updateTable;
}

// The fallback for a name without an explicit value: the master's value of that name. given stays
// false even when the master supplies one.
QVariant SqlDataset::paramValue(const QString& name, bool* given) const {
    *given = false;
    return masterValue(name);
}

// Linked fields A and B add the condition "A = :TERVANI_LINK0 AND B = :TERVANI_LINK1". The number
// is the index into linkedFields, which bindAndExec reads back to find the master field.
QString SqlDataset::linkedSelect(const QString& sql) const {
    if (!masterSource() || linkedFields().isEmpty()) return sql;
    QStringList parts;
    for (int i = 0; i < linkedFields().size(); ++i) {
        const QString col = linkedFields()[i];
        // The name goes into the statement text as it stands, so only an identifier is accepted.
        if (!SqlText::isIdentifier(col)) throw DatabaseError(QStringLiteral("Ungültiger Feldname: ") + col);
        parts << QStringLiteral("%1 = :TERVANI_LINK%2").arg(col).arg(i);
    }
    return SqlText::addCondition(sql, parts.join(QStringLiteral(" AND ")));
}

// Collects the master values this dataset's rows depend on. With linked fields it pairs them with
// masterFields by index and uses the linked field's own name where masterFields is shorter, as
// bindAndExec does. Without them it takes the current value of each named parameter, which
// includes values set explicitly on a Query.
QVector<QVariant> SqlDataset::masterLinkValues() const {
    QVector<QVariant> v;
    if (!masterSource()) return v;
    if (!linkedFields().isEmpty()) {
        for (int i = 0; i < linkedFields().size(); ++i) v << masterValue(masterFields().value(i, linkedFields()[i]));
        return v;
    }
    for (const QString& n : SqlText::parameterNames(selectText())) {
        bool given = false;
        v << paramValue(n, &given);
    }
    return v;
}

// names[i] belongs to the i-th question mark, so binding goes by position and a name used twice is
// simply bound twice. Two prefixes are reserved for generated conditions; other names go to
// paramValue, where a subclass can answer first.
void SqlDataset::bindAndExec(QSqlQuery& q, const QStringList& names, const QVariantList& keyValues) {
    for (int i = 0; i < names.size(); ++i) {
        const QString& n = names[i];
        // The digits after the prefix index keyValues: TERVANI_KEY1 takes its second entry. An
        // index out of range binds an invalid QVariant.
        if (n.startsWith(QStringLiteral("TERVANI_KEY"), Qt::CaseInsensitive)) {
            q.bindValue(i, keyValues.value(n.mid(11).toInt()));
        } else if (n.startsWith(QStringLiteral("TERVANI_LINK"), Qt::CaseInsensitive)) {
            const int k = n.mid(12).toInt();
            q.bindValue(i, masterValue(masterFields().value(k, linkedFields().value(k))));
        } else {
            bool given = false;
            q.bindValue(i, paramValue(n, &given));
        }
    }
    if (!q.exec()) throw con().error(q.lastError());
}

void SqlDataset::doOpen() {
    Connection& c = con();
    // The link condition is added while parameters still have names. toPositional runs last, since
    // it fixes which name belongs to which question mark.
    QString text = linkedSelect(selectText());
    if (c.isMySql()) text = SqlText::forMySql(text);
    const SqlText::Positional pos = SqlText::toPositional(text);
    if (pos.sql.trimmed().isEmpty()) throw DatabaseError(QStringLiteral("Keine SQL-Anweisung"));
    // The same statement text on the same session runs the prepared
    // statement again (a detail re-read for every master row, a list
    // following another location): both drivers execute it in the
    // transaction open at that moment (or a fresh read), so it reads what a
    // new one would.
    const bool reuse = m_query && m_preparedSql == pos.sql && m_query->driver() &&
                       m_query->driver() == c.database_().driver();
    // A changed text or another driver object needs a new statement. m_preparedSql is set only
    // after prepare succeeded, so it describes a usable m_query.
    if (!reuse) {
        m_query = std::make_unique<QSqlQuery>(c.database_());
        m_query->setForwardOnly(true);
        m_preparedSql.clear();
        if (!m_query->prepare(pos.sql)) {
            // The error text is taken before the reset destroys the query that holds it.
            const QString err = c.errorText(m_query->lastError());
            m_query.reset();
            throw DatabaseError(err);
        }
        m_preparedSql = pos.sql;
        m_preparedNames = pos.names;
    }
    try {
        bindAndExec(*m_query, m_preparedNames);
    } catch (...) {
        // A statement that failed is prepared afresh next time.
        m_query.reset();
        m_preparedSql.clear();
        throw;
    }
    // Remembered for finishTransactionCursor, which has to know whether this cursor depends on the
    // open transaction.
    m_cursorInTransaction = c.inTransaction();
    const QSqlRecord rec = m_query->record();
    QVector<FieldDef> cols;
    m_columnTypes.clear();
    m_largeObject = QVector<bool>(rec.count(), false);
    QSet<QString> names;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        FieldDef d;
        d.name = f.name().toUpper();
        // A join may return a name twice: the later column becomes NAME_1, NAME_2, ...
        for (int k = 1; names.contains(d.name); ++k) d.name = f.name().toUpper() + QStringLiteral("_%1").arg(k);
        // Generated names are recorded too, so they cannot collide with a later column: ID, ID,
        // ID_1 becomes ID, ID_1, ID_1_1.
        names.insert(d.name);
        d.type = typeOf(f, c.isFirebird());
        // Both servers report character columns in bytes of UTF-8 (four per character).
        d.size = d.type == FieldType::String ? int(f.length()) / 4 : 0;
        m_largeObject[i] = largeObject(f, c.isFirebird());
        cols << d;
    }
    setupFields(cols);
    m_columnTypes.resize(cols.size());
    // readRow looks types up by result column, so each field's type is stored under column() and
    // not under its position i. The types come from the fields as setupFields left them.
    for (int i = 0; i < fieldCount(); ++i) m_columnTypes[field(i)->column()] = field(i)->dataType();
    // A statement that returns no result set leaves nothing to fetch.
    m_hasMore = m_query->isActive() && m_query->isSelect();
}

// finish() releases the cursor but keeps the statement prepared, which lets the next doOpen run it
// again.
void SqlDataset::doClose() {
    if (m_query) m_query->finish();
    m_hasMore = false;
}

// True means there may be more rows, because a full batch returns without looking ahead. With 100
// rows and maxRows 100 the first call returns true, and the second appends nothing and returns
// false.
bool SqlDataset::doFetch(int maxRows) {
    if (!m_hasMore || !m_query) return false;
    for (int k = 0; k < maxRows; ++k) {
        if (!m_query->next()) {
            // The error is read before finish(), which resets it. It tells a failed fetch from the
            // normal end of the rows, as next() returns false for both.
            const QSqlError err = m_query->lastError();
            m_hasMore = false;
            m_query->finish();
            if (err.isValid() && err.type() != QSqlError::NoError)
                throw DatabaseError(m_con ? m_con->errorText(err) : err.text());
            return false;
        }
        appendRow(readRow(*m_query));
    }
    return true;
}

// Decodes bytes in Memo and String columns as UTF-8 and turns a null byte array into a plain NULL;
// Blob columns stay bytes. It relies on m_columnTypes from doOpen, so the query must deliver the
// same columns in the same order.
QVector<QVariant> SqlDataset::readRow(QSqlQuery& q) const {
    const int n = columnCount();
    QVector<QVariant> values(n);
    for (int i = 0; i < n; ++i) {
        QVariant v = q.value(i);
        if ((m_columnTypes[i] == FieldType::Memo || m_columnTypes[i] == FieldType::String) &&
            v.typeId() == QMetaType::QByteArray)
            v = v.isNull() ? QVariant() : QVariant(QString::fromUtf8(v.toByteArray()));
        values[i] = std::move(v);
    }
    return values;
}

// Re-reads only the current row by adding its key to the dataset's own SELECT, so joins and the
// master link still apply. A key of A and B adds "A = :TERVANI_KEY0 AND B = :TERVANI_KEY1",
// numbered as keyValues fills. Without a key, an open dataset or a row it falls back to a full
// refresh.
bool SqlDataset::refreshRecord() {
    const QStringList keys = keyFields();
    if (!active() || keys.isEmpty() || isEmpty()) return refresh();
    if (!checkBrowseMode()) return false;
    Connection& c = con();
    QStringList parts;
    QVariantList keyValues;
    for (const QString& k : keys) {
        parts << k + QStringLiteral(" = :TERVANI_KEY%1").arg(keyValues.size());
        keyValues << fieldByName(k).value();
    }
    QString text = SqlText::addCondition(linkedSelect(selectText()), parts.join(QStringLiteral(" AND ")));
    if (c.isMySql()) text = SqlText::forMySql(text);
    const SqlText::Positional pos = SqlText::toPositional(text);
    QSqlQuery q(c.database_());
    q.setForwardOnly(true);
    if (!q.prepare(pos.sql)) return refresh(); // a statement the condition does not fit
    bindAndExec(q, pos.names, keyValues);
    // readRow decodes by the columns found at open, so a different count calls for a full refresh.
    if (q.record().count() != columnCount()) return refresh();
    // When no row comes back, the current row no longer belongs to the result and leaves the
    // buffer.
    if (q.next()) replaceCurrentRow(readRow(q));
    else dropCurrentRow();
    return true;
}

// Reads the remaining rows into the buffer while the transaction still exists. A cursor opened
// outside a transaction is left to go on in batches.
void SqlDataset::finishTransactionCursor() {
    if (m_hasMore && m_cursorInTransaction) fetchAll();
}

// Returns the whole key or nothing. With a key of A and B and a SELECT that reads only A, matching
// on A could hit several rows, so the result is empty and saves treat the table as keyless.
QStringList SqlDataset::keyFields() const {
    if (!m_con || !m_con->connected()) return {};
    const QString table = updateTable();
    if (table.isEmpty() || !SqlText::isIdentifier(table)) return {};
    const QStringList key = m_con->primaryKey(table);
    for (const QString& k : key)
        if (!findField(k)) return {};
    return key;
}

// Both tests are needed: a long text may have the field type String, and then only m_largeObject
// shows that it must not be compared.
bool SqlDataset::matchable(const Field* f) const {
    if (f->stamp() || f->dataType() == FieldType::Memo || f->dataType() == FieldType::Blob) return false;
    return !m_largeObject.value(f->column(), false);
}

// The values in original are indexed by result column. findField cannot return null here, because
// keyFields has checked every key name. Each value joins binds in the order of its question mark.
QString SqlDataset::keyCondition(const QStringList& key, const QVector<QVariant>& original, QVariantList& binds) const {
    QStringList parts;
    for (const QString& k : key) {
        const QVariant& v = original[findField(k)->column()];
        if (v.isNull()) parts << k + QStringLiteral(" IS NULL");
        else {
            parts << k + QStringLiteral(" = ?");
            binds << v;
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

QString SqlDataset::allOriginalsCondition(const QVector<QVariant>& original, QVariantList& binds, const QString& table) {
    // Without a key the row is the one that still holds every original value.
    const QSet<QString> cols = con().tableColumns(table);
    QStringList parts;
    for (int i = 0; i < fieldCount(); ++i) {
        Field* f = field(i);
        const QString name = f->fieldName().toUpper();
        // Skips columns that are not in the update table, such as those of a joined one, and a
        // field that is not the one found under its name.
        if (!cols.contains(name) || findField(name) != f || !matchable(f)) continue;
        parts << matchCondition(name, f->dataType(), original[f->column()], binds);
    }
    return parts.join(QStringLiteral(" AND "));
}

// binds already holds the SET values, and the condition's values are appended behind them. The
// result may be empty for a one-row table when none of the written columns can be compared;
// doUpdate decides whether that is allowed.
QString SqlDataset::updateCondition(const QVector<QVariant>& original, const QVector<Field*>& written,
                                    QVariantList& binds, const QString& table) {
    const QStringList key = keyFields();
    if (key.isEmpty() && !m_oneRowTable) return allOriginalsCondition(original, binds, table);
    QStringList parts;
    if (!key.isEmpty()) parts << keyCondition(key, original, binds);
    for (Field* f : written) {
        const QString name = f->fieldName().toUpper();
        // A changed key column is already compared through the key condition.
        if (matchable(f) && !key.contains(name))
            parts << matchCondition(name, f->dataType(), original[f->column()], binds);
    }
    return parts.join(QStringLiteral(" AND "));
}

QString SqlDataset::oneRowOnly() const {
    // Without a key two rows may hold the same values: change only one of them.
    if (!keyFields().isEmpty()) return {};
    return m_con && m_con->isMySql() ? QStringLiteral(" LIMIT 1") : QStringLiteral(" ROWS 1");
}

// Only assigned columns are named, so the database fills the others with their defaults. Naming
// them with NULL would override those defaults.
void SqlDataset::doInsert(const QVector<QVariant>& values, const QVector<bool>& assigned) {
    const QString table = updateTable();
    if (!SqlText::isIdentifier(table)) throw DatabaseError(QStringLiteral("Keine Tabelle zum Speichern"));
    const QSet<QString> cols = con().tableColumns(table);
    QStringList names;
    QVariantList binds;
    for (int i = 0; i < fieldCount(); ++i) {
        Field* f = field(i);
        const QString name = f->fieldName().toUpper();
        if (!assigned[f->column()] || !cols.contains(name) || findField(name) != f) continue;
        names << name;
        binds << values[f->column()];
    }
    if (names.isEmpty()) throw DatabaseError(QStringLiteral("Der Datensatz enthält keine Werte"));
    con().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, names.join(QStringLiteral(", ")), placeholders(names.size())),
                  binds);
}

// Changing NAME from A to B in the row with key ID 7 gives "UPDATE T SET NAME = ? WHERE ID = ? AND
// NAME = ?" with B, 7, A. No affected row means that the key or a compared value no longer
// matches, and the save is refused.
void SqlDataset::doUpdate(const QVector<QVariant>& original, const QVector<QVariant>& values,
                          const QVector<bool>& changed) {
    const QString table = updateTable();
    if (!SqlText::isIdentifier(table)) throw DatabaseError(QStringLiteral("Keine Tabelle zum Speichern"));
    const QSet<QString> cols = con().tableColumns(table);
    QStringList sets;
    QVariantList binds;
    QVector<Field*> written;
    for (int i = 0; i < fieldCount(); ++i) {
        Field* f = field(i);
        const QString name = f->fieldName().toUpper();
        if (!changed[f->column()] || !cols.contains(name) || findField(name) != f) continue;
        sets << name + QStringLiteral(" = ?");
        binds << values[f->column()];
        written << f;
    }
    // Changes only in columns outside the update table need no statement and are no error.
    if (sets.isEmpty()) return;
    const QString where = updateCondition(original, written, binds, table);
    // Only the one row of a keyless one-row table may be written without a condition.
    if (where.isEmpty() && !(m_oneRowTable && keyFields().isEmpty()))
        throw DatabaseError(QStringLiteral("Der Datensatz kann nicht eindeutig bestimmt werden"));
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", ")));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    sql += oneRowOnly();
    if (con().execute(sql, binds) == 0) throw DatabaseError(QString::fromUtf8(kChangedMeanwhile));
}

// With a key, the key alone finds the row; the other columns are not compared. Without one all
// comparable originals are used, also for a one-row table, and an empty condition is refused so
// that no DELETE runs without a WHERE.
void SqlDataset::doDelete(const QVector<QVariant>& original) {
    const QString table = updateTable();
    if (!SqlText::isIdentifier(table)) throw DatabaseError(QStringLiteral("Keine Tabelle zum Löschen"));
    QVariantList binds;
    const QStringList key = keyFields();
    const QString where =
        key.isEmpty() ? allOriginalsCondition(original, binds, table) : keyCondition(key, original, binds);
    if (where.isEmpty()) throw DatabaseError(QStringLiteral("Der Datensatz kann nicht eindeutig bestimmt werden"));
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where) + oneRowOnly();
    if (con().execute(sql, binds) == 0) throw DatabaseError(QString::fromUtf8(kChangedMeanwhile));
}

// --- Query --------------------------------------------------------------------

void Query::setSql(const QString& sql) {
    close();
    m_sql = sql;
}

void Query::addSql(const QString& line) {
    close();
    // The line break keeps the last word of one line from running into the first of the next.
    if (!m_sql.isEmpty() && !m_sql.endsWith(u'\n')) m_sql += u'\n';
    m_sql += line;
}

// Names are stored in upper case, so :p1 and :P1 share one value. An open query keeps its rows;
// the new value counts at the next open or execSql.
void Query::setParam(const QString& name, const QVariant& value) { m_params.insert(name.toUpper(), value); }
QVariant Query::param(const QString& name) const { return m_params.value(name.toUpper()); }
bool Query::hasParam(const QString& name) const { return m_params.contains(name.toUpper()); }
QStringList Query::paramNames() const { return SqlText::parameterNames(m_sql); }

// A parameter set explicitly wins over the master, even when its value is NULL. clearParams
// therefore hands the names back to the master.
QVariant Query::paramValue(const QString& name, bool* given) const {
    auto it = m_params.constFind(name.toUpper());
    if (it != m_params.constEnd()) {
        *given = true;
        return *it;
    }
    return SqlDataset::paramValue(name, given);
}

// Uses a query of its own, so m_query and the rows of an open dataset stay untouched. Parameters
// are resolved as in doOpen, including the fallback to the master, but no link condition is added.
int Query::execSql() {
    Connection& c = con();
    const SqlText::Positional pos = SqlText::toPositional(m_sql);
    QSqlQuery q(c.database_());
    if (!q.prepare(pos.sql)) throw DatabaseError(c.errorText(q.lastError()));
    bindAndExec(q, pos.names);
    m_rowsAffected = q.numRowsAffected();
    return m_rowsAffected;
}

// --- Table --------------------------------------------------------------------

void Table::setTableName(const QString& table) {
    close();
    m_table = table;
}

void Table::setIndexFieldNames(const QString& fields) {
    // The order is part of the SELECT text, so an open table has to be read again.
    m_index = fields;
    if (active()) refresh();
}

// For table T and index "A;B Desc" the text is "SELECT * FROM T ORDER BY A, B DESC". Table and
// field names go into it as they stand, so each must be an identifier; empty parts between
// semicolons are skipped.
QString Table::selectText() const {
    if (!SqlText::isIdentifier(m_table)) throw DatabaseError(QStringLiteral("Ungültiger Tabellenname: ") + m_table);
    QString sql = QStringLiteral("SELECT * FROM ") + m_table;
    QStringList order;
    for (const QString& part : m_index.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = part.trimmed().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty() || !SqlText::isIdentifier(words.first()))
            throw DatabaseError(QStringLiteral("Ungültiger Feldname: ") + part);
        // Only a last word beginning with desc, in either case, turns the order round; other extra
        // words are ignored.
        const bool desc = words.size() > 1 && words.last().startsWith(QStringLiteral("desc"), Qt::CaseInsensitive);
        order << words.first() + (desc ? QStringLiteral(" DESC") : QString());
    }
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

} // namespace Db
