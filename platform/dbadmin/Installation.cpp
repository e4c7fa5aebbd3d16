/*
 * Sets up a new installation in a folder, either with two local Firebird databases or with the
 * stock database on a MariaDB server and a local private one. Both ways follow the same order:
 * refuse an existing installation, read the schema scripts, create folders and databases, copy the
 * report and help files, and write the start-up file last. A CreatedItems object records each
 * thing made and removes it again on an early return, until keep() is called at the end. Errors
 * travel as a false result with a text in *error.
 */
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

// Returns false so that a caller can report and leave in one statement; error may be null.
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

    // Qt knows connections by name across the process, and adding one under a used name replaces
    // the old one. The atomic counter gives each call its own name.
    static QAtomicInt counter;
    const QString name = QStringLiteral("tervani_dbadmin_local_%1").arg(counter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        // The inner block ends the life of db before removeDatabase runs; Qt would otherwise find
        // the connection still in use.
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
    // Covers both a failed open and a failed script. The password is masked in the message, and
    // the half-built file is deleted here because callers register it only after success.
    if (!ok) {
        if (error)
            *error = withoutSecret(*error, password);
        QFile::remove(path);
    }
    return ok;
}

// What one run has created, removed again unless the run completes, so that
// a failed run can simply be repeated. Only what the run made is touched:
// folders are removed only when empty.
class CreatedItems {
public:
    // Runs on every way out of the installation functions, so their early returns need no cleanup
    // of their own.
    ~CreatedItems()
    {
        if (!m_kept)
            undo();
    }
    void keep() { m_kept = true; }
    void file(const QString& path) { m_files << path; }
    void mariaDbDatabase(const MariaDbServer& server, const QString& name)
    {
        m_server = server;
        m_mariaDbDatabase = name;
    }

    // Makes the folder with its missing parents and remembers each one made.
    bool makeFolder(const QString& path, QString* error)
    {
        // Collected before mkpath, since afterwards nothing would be missing. With only /a
        // present, the path /a/b/c gives /a/b and then /a/b/c, parents first.
        QStringList missing;
        for (QString p = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(p);
             p = QFileInfo(p).path())
            missing.prepend(p);
        if (!QDir().mkpath(path))
            return fail(error, QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(path));
        m_folders << missing;
        return true;
    }

private:
    // Files go before folders because rmdir removes only empty ones. The folder list is walked
    // backwards so that a child goes before its parent.
    void undo()
    {
        for (auto it = m_files.crbegin(); it != m_files.crend(); ++it)
            QFile::remove(*it);
        if (!m_mariaDbDatabase.isEmpty()) {
            // A failed drop is not reported: the caller already holds the error that ended the
            // run.
            QString ignored;
            dropMariaDbDatabase(m_server, m_mariaDbDatabase, &ignored);
        }
        for (auto it = m_folders.crbegin(); it != m_folders.crend(); ++it)
            QDir().rmdir(*it);
    }

    QStringList m_files;
    QStringList m_folders;
    MariaDbServer m_server;
    // Empty as long as this run has created no server database; undo then drops nothing.
    QString m_mariaDbDatabase;
    bool m_kept = false;
};

bool writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions,
               CreatedItems& created, QString* error)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no partial file under the final name. The permissions are set before the commit, so
    // the file appears there with its rights already in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.setPermissions(permissions) || !file.commit())
        return fail(error, QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(path, file.errorString()));
    created.file(path);
    return true;
}

// The name of an entry of the folder equal to `name` in any letter case, or
// an empty string. The program finds its files in any letter case too.
QString entryInAnyCase(const QString& folder, const QString& name)
{
    // Hidden and system entries count too, so that a name taken by one of them is noticed. A
    // folder that does not exist gives an empty list and so no match.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

// Copies a file unless the target (in any letter case) is already there: a
// user's own version of a report project is never replaced.
bool copyKeeping(const QString& from, const QString& folder, const QString& name, CreatedItems& created,
                 QString* error)
{
    // Counts as success but is not registered, so undo leaves the user's file alone.
    if (!entryInAnyCase(folder, name).isEmpty())
        return true;
    const QString to = QDir(folder).filePath(name);
    if (!QFile::copy(from, to)) {
        // Clears what a broken copy may have left; the target is not registered yet, so undo would
        // miss it.
        QFile::remove(to);
        return fail(error, QStringLiteral("Die Datei %1 kann nicht nach %2 kopiert werden").arg(from, to));
    }
    created.file(to);
    return true;
}

// Every file of the reports folder and the help file. The help file may lie
// in the reports folder or beside it; without one the installation simply
// has none yet.
bool copyProgramFiles(const QString& folder, const QString& reportsDir, CreatedItems& created, QString* error)
{
    // Without a reports folder there is nothing to copy, and the installation still succeeds. The
    // help file beside it is then not looked for either.
    if (reportsDir.isEmpty() || !QDir(reportsDir).exists())
        return true;
    const QFileInfoList files = QDir(reportsDir).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!copyKeeping(file.absoluteFilePath(), folder, file.fileName(), created, error))
            return false;
    }
    // Comes after the loop, so a help file inside the reports folder wins: copyKeeping finds it in
    // the target and skips this one.
    const QString besideReports = QDir(reportsDir).filePath(QStringLiteral("../") + QLatin1String(kHelpFileName));
    if (QFileInfo::exists(besideReports))
        return copyKeeping(besideReports, folder, QLatin1String(kHelpFileName), created, error);
    return true;
}

// A folder that already holds an installation (a start-up file or a
// database, in any letter case) is refused as it is.
bool refuseExistingInstallation(const QString& folder, QString* error)
{
    // Only looks and changes nothing, so it can run before the first folder is made. Either
    // database file alone is enough to refuse.
    const QString databaseFolder = QDir(folder).filePath(QLatin1String(kDatabaseFolder));
    for (const char* name : {kStockDatabaseFile, kPrivateDatabaseFile}) {
        const QString database = entryInAnyCase(databaseFolder, QLatin1String(name));
        if (!database.isEmpty())
            return fail(error, QStringLiteral("Die Datenbank %1 ist schon vorhanden und wird nicht überschrieben")
                                   .arg(QDir(databaseFolder).filePath(database)));
    }
    const QString startupFile = entryInAnyCase(folder, QLatin1String(kStartupFileName));
    if (!startupFile.isEmpty())
        return fail(error, QStringLiteral("Die Startdatei %1 ist schon vorhanden und wird nicht überschrieben")
                               .arg(QDir(folder).filePath(startupFile)));
    return true;
}

// Each value fills one line of the start-up file.
bool refuseLineBreaks(const MariaDbServer& server, QString* error)
{
    // A break inside a value would push the later values down a line: a password "a\nb" would put
    // b on the fifth line, where the port belongs.
    const auto hasBreak = [](const QString& s) { return s.contains(u'\n') || s.contains(u'\r'); };
    if (hasBreak(server.password))
        return fail(error, QStringLiteral("Das Passwort darf keinen Zeilenumbruch enthalten"));
    if (hasBreak(server.host) || hasBreak(server.user))
        return fail(error, QStringLiteral("Server und Benutzer dürfen keinen Zeilenumbruch enthalten"));
    return true;
}

} // namespace

QByteArray startupFileContent(const QStringList& lines)
{
    QByteArray content;
    // Writes exactly five lines: value(i) gives an empty string past the end of the list, and
    // further entries are dropped. The single entry LOKAL/U thus yields that line and four empty
    // ones.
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
    if (!refuseExistingInstallation(folder, error))
        return false;

    QString stockScript, privateScript;
    const QDir schema(sources.schemaDir);
    // Both scripts are read before anything is created, so an unreadable one leaves the disk
    // untouched.
    if (!readText(schema.filePath(QStringLiteral("stock.sql")), &stockScript, error) || !readText(schema.filePath(QStringLiteral("private.sql")), &privateScript, error))
        return false;

    CreatedItems created;
    // createLocalDatabase deletes its own file when the script fails, so the path is registered
    // only once it has succeeded.
    if (!created.makeFolder(databaseFolder, error) || !createLocalDatabase(stockPath, stockScript, error))
        return false;
    created.file(stockPath);
    if (!createLocalDatabase(privatePath, privateScript, error))
        return false;
    created.file(privatePath);
    // The start-up file comes last, so it exists only after everything else has worked. It holds
    // no password here and may be read by group and others.
    if (!copyProgramFiles(folder, sources.reportsDir, created, error) || !writeFile(QDir(folder).filePath(QLatin1String(kStartupFileName)),
                                                                                    startupFileContent({QStringLiteral("LOKAL/U")}),
                                                                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
                                                                                    created, error))
        return false;
    // From here on the destructor removes nothing; any new step that can fail belongs above this
    // line.
    created.keep();
    return true;
}

bool createMySqlInstallation(const QString& folder, const QString& commonFolder, const MariaDbServer& server,
                             const InstallationSources& sources, QString* error)
{
    // The values are checked first, since they reach the start-up file only at the very end, after
    // the databases are made.
    if (!refuseLineBreaks(server, error) || !refuseExistingInstallation(folder, error))
        return false;
    QString stockScript, privateScript;
    const QDir schema(sources.schemaDir);
    if (!readText(schema.filePath(QStringLiteral("mariadb/stock.sql")), &stockScript, error) || !readText(schema.filePath(QStringLiteral("private.sql")), &privateScript, error))
        return false;

    // The private database lies under the common folder, not in the installation folder, so
    // refuseExistingInstallation does not look at it there.
    const QString privateFolder =
        QDir(commonFolder).filePath(QStringLiteral("Morvel/") + QLatin1String(kDatabaseFolder));
    const QString privatePath = QDir(privateFolder).filePath(QLatin1String(kPrivateDatabaseFile));
    CreatedItems created;
    if (!created.makeFolder(folder, error) || !created.makeFolder(privateFolder, error) || !createMariaDbDatabase(server, QLatin1String(kMariaDbStockDatabase), stockScript, error))
        return false;
    // Registered only after success, so undo does not drop a server database that this run failed
    // to create.
    created.mariaDbDatabase(server, QLatin1String(kMariaDbStockDatabase));
    // A private database already in the common folder is used as it is. It is not registered, so a
    // later failure does not delete it.
    if (!QFileInfo::exists(privatePath)) {
        if (!createLocalDatabase(privatePath, privateScript, error))
            return false;
        created.file(privatePath);
    }

    // The order is fixed by line: mode, host, user, password, port. These are the five lines
    // startupFileContent writes.
    const QStringList lines{QStringLiteral("MYSQL"), server.host, server.user, server.password,
                            QString::number(server.port)};
    // The fourth line holds the password in plain text, so only the owner may read or write this
    // file, unlike the one of a local installation.
    if (!copyProgramFiles(folder, sources.reportsDir, created, error) || !writeFile(QDir(folder).filePath(QLatin1String(kStartupFileName)), startupFileContent(lines),
                                                                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner, created, error))
        return false;
    created.keep();
    return true;
}

} // namespace DbAdmin
