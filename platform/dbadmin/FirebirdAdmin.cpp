/*
 * Creates Firebird databases through the client API and registers Qt connections to them. Creation
 * passes the whole location to the engine inside a CREATE DATABASE statement, while
 * addFirebirdConnection first splits it, because Qt takes host, port and path separately. User and
 * password come from the caller; error texts pass through withoutSecret before they are returned.
 */
#include "FirebirdAdmin.h"

#include <ibase.h>

#include <QByteArray>
#include <QRegularExpression>

namespace DbAdmin {

namespace {

// Doubles embedded quotes so that the value stays one SQL literal: O'Neil becomes 'O''Neil'.
QString quoted(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString statusText(const ISC_STATUS* status)
{
    QStringList lines;
    const ISC_STATUS* cursor = status;
    char buffer[1024];
    // Each call writes one message and moves the cursor on; 0 means the status vector is used up.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << QString::fromUtf8(buffer);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString firebirdUser()
{
    const QString user = qEnvironmentVariable("ISC_USER");
    return user.isEmpty() ? QStringLiteral("SYSDBA") : user;
}

QString firebirdPassword()
{
    return qEnvironmentVariable("ISC_PASSWORD");
}

QString withoutSecret(QString text, const QString& secret)
{
    // An empty search text would match at every position and scatter asterisks through the whole
    // message.
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("****"));
    return text;
}

FirebirdLocation parseFirebirdLocation(const QString& pathOrHostPath)
{
    FirebirdLocation location;
    // Covers no colon (-1), a leading colon (0) and a drive letter (1).
    const qsizetype colon = pathOrHostPath.indexOf(QLatin1Char(':'));
    // "C:\..." is a local Windows path, not a host named C.
    if (colon <= 1) {
        location.path = pathOrHostPath;
        return location;
    }
    QString server = pathOrHostPath.left(colon);
    location.path = pathOrHostPath.mid(colon + 1);
    // "srv/3051:/data/a.fdb" gives host srv, port 3051 and path /data/a.fdb. A port that is not a
    // number becomes 0.
    const qsizetype slash = server.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        location.port = server.mid(slash + 1).toInt();
        server.truncate(slash);
    }
    location.host = server;
    return location;
}

bool createFirebirdDatabase(const QString& pathOrHostPath, const QString& user,
                            const QString& password, QString* error)
{
    QString sql = QStringLiteral("CREATE DATABASE %1 USER %2").arg(quoted(pathOrHostPath), quoted(user));
    if (!password.isEmpty())
        sql += QStringLiteral(" PASSWORD %1").arg(quoted(password));
    sql += QStringLiteral(" PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8");
    const QByteArray statement = sql.toUtf8();

    ISC_STATUS_ARRAY status{};
    // Both handles start at zero, as no database is attached yet; a successful CREATE DATABASE
    // fills in the first.
    isc_db_handle database = 0;
    isc_tr_handle transaction = 0;
    isc_dsql_execute_immediate(status, &database, &transaction,
                               static_cast<unsigned short>(statement.size()), statement.constData(),
                               SQL_DIALECT_V6, nullptr);
    // A leading 1 with a nonzero code after it marks an error; a vector holding only warnings does
    // not count as failure.
    if (status[0] == 1 && status[1] != 0) {
        if (error)
            *error = withoutSecret(QStringLiteral("Datenbank %1 konnte nicht angelegt werden: %2")
                                       .arg(pathOrHostPath, statusText(status)),
                                   password);
        return false;
    }
    // Creating the database also attached to it. The attachment is released here, and the outcome
    // of the detach does not change the result.
    ISC_STATUS_ARRAY detachStatus{};
    isc_detach_database(detachStatus, &database);
    return true;
}

QSqlDatabase addFirebirdConnection(const QString& connectionName, const QString& pathOrHostPath,
                                   const QString& user, const QString& password)
{
    const FirebirdLocation location = parseFirebirdLocation(pathOrHostPath);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    db.setHostName(location.host);
    // Port 0 means none was given, which leaves the driver's default in force.
    if (location.port > 0)
        db.setPort(location.port);
    db.setDatabaseName(location.path);
    db.setUserName(user);
    db.setPassword(password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    return db;
}

} // namespace DbAdmin
