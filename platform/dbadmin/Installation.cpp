#include "Installation.h"

#include "FirebirdAdmin.h"
#include "SqlScript.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>

namespace DbAdmin {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

bool readText(const QString& path, QString* text, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(path, file.errorString()));
    *text = QString::fromUtf8(file.readAll());
    return true;
}

// Creates a Firebird database file with the embedded engine and runs the
// schema script in it.
bool createLocalDatabase(const QString& path, const QString& scriptText, QString* error)
{
    const QString user = firebirdUser();
    const QString password = firebirdPassword();
    if (!createFirebirdDatabase(path, user, password, error))
        return false;

    static QAtomicInt counter;
    const QString name = QStringLiteral("tervani_dbadmin_local_%1").arg(counter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase db = addFirebirdConnection(name, path, user, password);
        if (!db.open()) {
            fail(error, QStringLiteral("Die Datenbank %1 lässt sich nicht öffnen: %2").arg(path, db.lastError().text()));
        } else {
            QString scriptError;
            ok = runSqlScript(db, scriptText, &scriptError);
            if (!ok)
                fail(error, QStringLiteral("%1: %2").arg(path, scriptError));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok) {
        if (error)
            *error = withoutSecret(*error, password);
        QFile::remove(path);
    }
    return ok;
}

bool writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions,
               QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
        || !file.setPermissions(permissions) || !file.commit())
        return fail(error, QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(path, file.errorString()));
    return true;
}

bool copyReplacing(const QString& from, const QString& to, QString* error)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return fail(error, QStringLiteral("Die Datei %1 kann nicht nach %2 kopiert werden").arg(from, to));
    return true;
}

// Every file of the reports folder and the help file. The help file may lie
// in the reports folder or beside it; without one the installation simply
// has none yet.
bool copyProgramFiles(const QString& folder, const QString& reportsDir, QString* error)
{
    const QDir reports(reportsDir);
    if (!reportsDir.isEmpty() && reports.exists()) {
        const QFileInfoList files = reports.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& file : files) {
            if (!copyReplacing(file.absoluteFilePath(), QDir(folder).filePath(file.fileName()), error))
                return false;
        }
    }
    const QString help = QDir(folder).filePath(QLatin1String(kHelpFileName));
    const QString besideReports = QDir(reportsDir).filePath(QStringLiteral("../") + QLatin1String(kHelpFileName));
    if (!QFileInfo::exists(help) && !reportsDir.isEmpty() && QFileInfo::exists(besideReports))
        return copyReplacing(besideReports, help, error);
    return true;
}

bool makeFolder(const QString& path, QString* error)
{
    if (!QDir().mkpath(path))
        return fail(error, QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(path));
    return true;
}

} // namespace

QByteArray startupFileContent(const QStringList& lines)
{
    QByteArray content;
    for (int i = 0; i < 5; ++i) {
        content += lines.value(i).toUtf8();
        content += "\r\n";
    }
    return content;
}

bool createLocalInstallation(const QString& folder, const InstallationSources& sources, QString* error)
{
    const QString databaseFolder = QDir(folder).filePath(QLatin1String(kDatabaseFolder));
    const QString stockPath = QDir(databaseFolder).filePath(QLatin1String(kStockDatabaseFile));
    const QString privatePath = QDir(databaseFolder).filePath(QLatin1String(kPrivateDatabaseFile));
    for (const QString& path : {stockPath, privatePath}) {
        if (QFileInfo::exists(path))
            return fail(error, QStringLiteral("Die Datenbank %1 ist schon vorhanden und wird nicht überschrieben").arg(path));
    }

    QString stockScript, privateScript;
    const QDir schema(sources.schemaDir);
    if (!readText(schema.filePath(QStringLiteral("stock.sql")), &stockScript, error)
        || !readText(schema.filePath(QStringLiteral("private.sql")), &privateScript, error)
        || !makeFolder(databaseFolder, error))
        return false;

    if (!createLocalDatabase(stockPath, stockScript, error))
        return false;
    if (!createLocalDatabase(privatePath, privateScript, error)) {
        QFile::remove(stockPath);
        return false;
    }
    return copyProgramFiles(folder, sources.reportsDir, error)
        && writeFile(QDir(folder).filePath(QLatin1String(kStartupFileName)),
                     startupFileContent({QStringLiteral("LOKAL/U")}),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
                     error);
}

bool createMySqlInstallation(const QString& folder, const QString& commonFolder, const MariaDbServer& server,
                             const InstallationSources& sources, QString* error)
{
    QString stockScript, privateScript;
    const QDir schema(sources.schemaDir);
    if (!readText(schema.filePath(QStringLiteral("mariadb/stock.sql")), &stockScript, error)
        || !readText(schema.filePath(QStringLiteral("private.sql")), &privateScript, error))
        return false;

    const QString privateFolder =
        QDir(commonFolder).filePath(QStringLiteral("Morvel/") + QLatin1String(kDatabaseFolder));
    const QString privatePath = QDir(privateFolder).filePath(QLatin1String(kPrivateDatabaseFile));
    if (!makeFolder(folder, error) || !makeFolder(privateFolder, error)
        || !createMariaDbDatabase(server, QLatin1String(kMariaDbStockDatabase), stockScript, error))
        return false;
    if (!QFileInfo::exists(privatePath) && !createLocalDatabase(privatePath, privateScript, error))
        return false;

    const QStringList lines{QStringLiteral("MYSQL"), server.host, server.user, server.password,
                            QString::number(server.port)};
    return copyProgramFiles(folder, sources.reportsDir, error)
        && writeFile(QDir(folder).filePath(QLatin1String(kStartupFileName)), startupFileContent(lines),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner, error);
}

} // namespace DbAdmin
