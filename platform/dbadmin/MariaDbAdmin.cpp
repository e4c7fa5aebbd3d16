/*
 * Creates and drops databases on a MariaDB server over short-lived Qt SQL connections. Creation
 * uses two of them in turn: the first names no database, looks for the name and creates it, and
 * the second opens the new database and runs the script there. Failures are reported through the
 * return value and *error, which the connection helper passes through withoutSecret.
 */
#include "MariaDbAdmin.h"

#include "FirebirdAdmin.h"
#include "SqlScript.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace DbAdmin {

namespace {

// The name is put into CREATE and DROP as bare text, since SQL cannot bind an identifier. One
// leading character plus up to 63 more gives 64, MariaDB's limit for a database name.
bool isPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return plain.match(name).hasMatch();
}

QString uniqueConnectionName()
{
    // Qt keeps connections by name, and adding a name again replaces the older connection. The
    // atomic counter gives parallel calls different names.
    static QAtomicInt counter;
    return QStringLiteral("tervani_dbadmin_mariadb_%1").arg(counter.fetchAndAddRelaxed(1));
}

// Runs work on a connection to the server (database may be empty) and
// removes the connection afterwards.
template <typename Work>
bool withConnection(const MariaDbServer& server, const QString& database, QString* error, Work work)
{
    const QString name = uniqueConnectionName();
    bool ok = false;
    {
        // The handle lives in this inner block because Qt wants the handles and queries of a
        // connection gone before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.user);
        db.setPassword(server.password);
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"));
        if (!db.open()) {
            if (error)
                *error = QStringLiteral("Keine Verbindung zum MariaDB-Server %1:%2: %3")
                             .arg(server.host)
                             .arg(server.port)
                             .arg(db.lastError().text());
        } else {
            ok = work(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok && error)
        *error = withoutSecret(*error, server.password);
    return ok;
}

bool execute(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(sql, query.lastError().text());
    return false;
}

// The return value tells whether the query worked; *exists is set only then. Both sides are
// lowered, so "zuravuza" on the server counts as "Zuravuza".
bool databaseExists(QSqlDatabase& db, const QString& name, bool* exists, QString* error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE LOWER(SCHEMA_NAME) = LOWER(?)"));
    query.addBindValue(name);
    if (!query.exec() || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    *exists = query.value(0).toInt() > 0;
    return true;
}

} // namespace

bool createMariaDbDatabase(const MariaDbServer& server, const QString& databaseName,
                           const QString& scriptText, QString* error)
{
    if (!isPlainName(databaseName)) {
        if (error)
            *error = QStringLiteral("Ungültiger Datenbankname: %1").arg(databaseName);
        return false;
    }
    const bool created = withConnection(server, QString(), error, [&](QSqlDatabase& db) {
        bool exists = false;
        if (!databaseExists(db, databaseName, &exists, error))
            return false;
        if (exists) {
            if (error)
                *error = QStringLiteral("Die Datenbank %1 ist auf dem Server schon vorhanden").arg(databaseName);
            return false;
        }
        return execute(db, QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(databaseName), error);
    });
    // Leaving here keeps the drop below away from a database this call did not create, such as one
    // found by the check.
    if (!created)
        return false;
    const bool filled = withConnection(server, databaseName, error, [&](QSqlDatabase& db) {
        return runSqlScript(db, scriptText, error);
    });
    if (!filled) {
        // A half-made database would refuse the next attempt.
        QString ignored;
        // The drop writes to its own string so that *error keeps the script's failure.
        dropMariaDbDatabase(server, databaseName, &ignored);
    }
    return filled;
}

bool dropMariaDbDatabase(const MariaDbServer& server, const QString& databaseName, QString* error)
{
    if (!isPlainName(databaseName)) {
        if (error)
            *error = QStringLiteral("Ungültiger Datenbankname: %1").arg(databaseName);
        return false;
    }
    return withConnection(server, QString(), error, [&](QSqlDatabase& db) {
        return execute(db, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(databaseName), error);
    });
}

} // namespace DbAdmin
