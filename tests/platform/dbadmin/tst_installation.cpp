// Installation folders: the library function, the test template copies and
// the installation tool.

#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/Installation.h"
#include "TestInstallation.h"
#include "TestMain.h"
#include "TestServers.h"

#include <QDirIterator>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

using namespace TervaniTest;

namespace {

const QString kData = QStringLiteral(TEST_DATA_DIR);

// The schema folder comes first, then the reports folder; the tests that need no reports pass an
// empty second value.
DbAdmin::InstallationSources testSources()
{
    return {kData + QStringLiteral("/schema"), kData + QStringLiteral("/reports")};
}

// A file that is missing or cannot be opened reads as empty, the same as a file without content.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs one query on a database file and returns the first column of the
// first row (or the error text prefixed by "ERROR:").
QString queryFile(const QString& path, const QString& sql, const QVariant& bind = QVariant())
{
    // Each call registers its own connection, so calls for different files never share one.
    const QString name = uniqueTestName(QStringLiteral("conn"));
    // Declared outside the block, because the block must end before the connection is removed and
    // the result has to outlive it.
    QString result;
    {
        QSqlDatabase db = DbAdmin::addFirebirdConnection(name, path, DbAdmin::firebirdUser(), DbAdmin::firebirdPassword());
        if (!db.open()) {
            result = QStringLiteral("ERROR:") + db.lastError().text();
        } else {
            // One transaction, committed: "... RETURNING" statements change data.
            db.transaction();
            QSqlQuery query(db);
            query.prepare(sql);
            // The default, an invalid QVariant, means that the statement has no placeholder to
            // fill.
            if (bind.isValid())
                query.addBindValue(bind);
            if (!query.exec())
                result = QStringLiteral("ERROR:") + query.lastError().text();
            else if (query.next())
                result = query.value(0).toString();
            // Ends the result set before the commit, so the statement no longer holds a cursor in
            // the transaction.
            query.finish();
            db.commit();
            db.close();
        }
    }
    // Only here are db and query gone; removing the connection while they exist makes Qt warn that
    // it is still in use.
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Every file and folder under a folder (relative path) with the bytes of each
// file: what a refused or undone run must leave as it was.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // The map is sorted by path, so two snapshots compare equal whatever order the file system
    // lists the entries in.
    QMap<QString, QByteArray> out;
    // Hidden and system entries count too, so a leftover of that kind also shows up as a
    // difference.
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        // Folders get a fixed marker in place of bytes, so even an empty folder that was left
        // behind changes the snapshot.
        out.insert(name, info.isDir() ? QByteArray("<folder>") : fileBytes(info.filePath()));
    }
    return out;
}

// Makes missing parent folders first, so "Datenbk/ZURAVUZA.GDB" can be written into an empty
// folder.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // On failure QVERIFY marks the test as failed but returns only from this helper; the calling
    // test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Makes a folder read-only for as long as it lives: no entry can be added.
// Root ignores the permission bits, so there the folder is made immutable.
class ReadOnlyFolder {
public:
    // Takes the write permission away first and tries the immutable flag only if a file can still
    // be created. Neither has to work, so a test must ask readOnly() before it relies on the
    // folder. Subfolders keep their own permissions and stay writable.
    explicit ReadOnlyFolder(const QString& path) : m_path(path)
    {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
        if (!readOnly())
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    // Without this the temporary folder around it could not be deleted at the end of the test.
    ~ReadOnlyFolder() { writable(); }
    void writable()
    {
        // The flag has to go first, because the permissions of an immutable folder cannot be
        // changed.
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        // Makes a second call skip chattr, such as the destructor's after an explicit call.
        m_immutable = false;
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Tries to create a file instead of reading the permission bits, which say nothing about what
    // root may do.
    bool readOnly() const
    {
        QFile probe(m_path + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        // The probe must not stay, or it would appear in a later snapshot of the folder.
        probe.remove();
        return false;
    }

private:
    QString m_path;
    // True only if chattr succeeded, so the flag is taken off only where it was set.
    bool m_immutable = false;
};

// A server nobody listens on: a run that reaches it fails.
DbAdmin::MariaDbServer nowhere(const QString& password = QStringLiteral("pw"))
{
    // Host, port, user and password. Port 1 on the local machine is expected to have no listener.
    return {QStringLiteral("127.0.0.1"), 1, QStringLiteral("lager"), password};
}

// The exit code stays -1 unless the tool ended normally, so a crash matches none of the codes 0, 1
// and 2 that the tests expect.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

// Runs the tool to its end and collects what it printed. Tests that need a password or another
// documents folder pass an environment of their own.
ToolRun runTool(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Error output is merged in, so the message checks need not know which stream the tool wrote
    // to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(TERVANI_INSTALL_TOOL), arguments);
    // Waits up to two minutes, in place of the 30 seconds that Qt waits by default.
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// Holds the lock of the program's own database name for this test and drops
// a database of that name, so the tool can make it; the fixture drops the
// tool's database afterwards. nullptr with *error set on failure.
std::unique_ptr<MariaDbServerDatabase> zuravuzaFreigeben(const ServerAccess& server, QString* error)
{
    // The fixture is made first and the database dropped after it, so the drop happens while the
    // name's lock is held. The caller must keep the returned pointer until its test ends.
    auto zuravuza = std::make_unique<MariaDbServerDatabase>(server, QString(), QStringLiteral("Zuravuza"));
    if (!zuravuza->isValid()) {
        *error = zuravuza->errorString();
        return nullptr;
    }
    // On failure the fixture is destroyed on return, and the caller gets nullptr with the reason
    // in *error.
    if (!DbAdmin::dropMariaDbDatabase(server.mariaDb(), QStringLiteral("Zuravuza"), error)) return nullptr;
    return zuravuza;
}

} // namespace

// The tests call the library functions directly and also run the tool as a separate process. Each
// works in temporary folders of its own; those that make the database Zuravuza on the server take
// its lock through zuravuzaFreigeben().
class TestInstallationFolder : public QObject {
    Q_OBJECT

private slots:
    void localInstallationHasEverything();
    void refusesExistingDatabasesAndMissingSchema();
    void testInstallationsAreIndependentCopies();
    void toolCreatesLocalInstallation();
    void toolCreatesMySqlInstallation();
    void projectSchemaInstalls();
    void refusesAFolderThatHoldsAnInstallation_data();
    void refusesAFolderThatHoldsAnInstallation();
    void neverReplacesAReportProject();
    void lineBreakInThePasswordIsRefused_data();
    void lineBreakInThePasswordIsRefused();
    void failedCopyRemovesWhatTheRunCreated();
    void failedMySqlRunCanBeRepeated();
};

void TestInstallationFolder::localInstallationHasEverything()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Lager"));
    QString error;
    QVERIFY2(DbAdmin::createLocalInstallation(folder, testSources(), &error), qPrintable(error));

    // The start-up file has five lines ending in CR LF. A local installation fills only the first;
    // the other four are those that hold host, user, password and port in the MYSQL form.
    QCOMPARE(fileBytes(folder + QStringLiteral("/Quopiini.txt")), QByteArray("LOKAL/U\r\n\r\n\r\n\r\n\r\n"));
    QCOMPARE(queryFile(folder + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), QStringLiteral("SELECT COUNT(*) FROM Stammdaten")),
             QStringLiteral("1"));
    // The umlaut shows that the text kept its encoding from the schema script into the database
    // and back.
    QCOMPARE(queryFile(folder + QStringLiteral("/Datenbk/QUOPIPRV.GDB"), QStringLiteral("SELECT SACHBEARBEITER FROM ALSYSTEMPRV")),
             QStringLiteral("Müller"));
    for (const QString& name : {QStringLiteral("Artikel.lst"), QStringLiteral("Etikett.lbl")})
        QCOMPARE(fileBytes(folder + QLatin1Char('/') + name), fileBytes(kData + QStringLiteral("/reports/") + name));
    // The help file lies beside the reports folder in the test data.
    QCOMPARE(fileBytes(folder + QStringLiteral("/Hilfe.rtf")), fileBytes(kData + QStringLiteral("/Hilfe.rtf")));
}

void TestInstallationFolder::refusesExistingDatabasesAndMissingSchema()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    QString error;
    QVERIFY2(DbAdmin::createLocalInstallation(folder, testSources(), &error), qPrintable(error));
    const QString stock = folder + QStringLiteral("/Datenbk/ZURAVUZA.GDB");
    // The added row marks this database: it now holds two rows, while a newly made one holds one.
    QCOMPARE(queryFile(stock, QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER) VALUES ('B-2') RETURNING ARTIKELNUMMER")),
             QStringLiteral("B-2"));

    QVERIFY(!DbAdmin::createLocalInstallation(folder, testSources(), &error));
    QVERIFY2(error.contains(QLatin1String("ZURAVUZA.GDB")), qPrintable(error));
    // Still two rows, so the refused run neither replaced the database nor ran the script in it
    // again.
    QCOMPARE(queryFile(stock, QStringLiteral("SELECT COUNT(*) FROM Stammdaten")), QStringLiteral("2"));

    // Only the private database left: still refused, the file kept.
    QFile::remove(stock);
    QVERIFY(!DbAdmin::createLocalInstallation(folder, testSources(), &error));
    QVERIFY2(error.contains(QLatin1String("QUOPIPRV.GDB")), qPrintable(error));
    // The refusal came before the missing stock database was made anew.
    QVERIFY(!QFileInfo::exists(stock));

    // A schema that fails leaves no half-made database behind.
    QTemporaryDir other;
    QTemporaryDir badSchema;
    // The stock script is a good one, so the run can fail only at private.sql.
    QFile::copy(kData + QStringLiteral("/schema/stock.sql"), badSchema.filePath(QStringLiteral("stock.sql")));
    QFile bad(badSchema.filePath(QStringLiteral("private.sql")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The first statement is valid and the second is misspelt on purpose, so the script fails when
    // a table already exists.
    bad.write("CREATE TABLE A (X INTEGER);\nCREATE TABEL B (Y INTEGER);\n");
    bad.close();
    QVERIFY(!DbAdmin::createLocalInstallation(other.path(), {badSchema.path(), QString()}, &error));
    QVERIFY2(error.contains(QLatin1String("CREATE TABEL B")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("Datenbk/ZURAVUZA.GDB"))));
    QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("Datenbk/QUOPIPRV.GDB"))));
    QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("Quopiini.txt"))));
    QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("Datenbk")))); // the folder it made

    // The folder is empty after the undone run, so as a schema folder it lacks stock.sql, and the
    // error has to name that file.
    QVERIFY(!DbAdmin::createLocalInstallation(other.path(), {other.path(), QString()}, &error));
    QVERIFY2(error.contains(QLatin1String("stock.sql")), qPrintable(error));
}

void TestInstallationFolder::testInstallationsAreIndependentCopies()
{
    const DbAdmin::InstallationSources sources = testSources();
    TestInstallation first(sources.schemaDir, sources.reportsDir);
    TestInstallation second(sources.schemaDir, sources.reportsDir);
    QVERIFY2(first.isValid(), qPrintable(first.errorString()));
    QVERIFY2(second.isValid(), qPrintable(second.errorString()));
    QVERIFY(first.path() != second.path());
    QVERIFY(QFileInfo::exists(first.startupFilePath()));
    QVERIFY(QFileInfo::exists(first.privateDbPath()));
    QVERIFY(QFileInfo::exists(first.path() + QStringLiteral("/Artikel.lst")));

    // RETURNING gives back the number of the deleted row, and queryFile() commits, so the deletion
    // is really in the first copy when the next lines count.
    QCOMPARE(queryFile(first.stockDbPath(), QStringLiteral("DELETE FROM Stammdaten RETURNING ARTIKELNUMMER")),
             QStringLiteral("A-1"));
    QCOMPARE(queryFile(first.stockDbPath(), QStringLiteral("SELECT COUNT(*) FROM Stammdaten")), QStringLiteral("0"));
    QCOMPARE(queryFile(second.stockDbPath(), QStringLiteral("SELECT COUNT(*) FROM Stammdaten")), QStringLiteral("1"));

    // Both came from one template, which no test changes.
    QString error;
    // An empty return value means failure, with the reason in error.
    const QString templateFolder = templateInstallation(sources.schemaDir, sources.reportsDir, &error);
    QVERIFY2(!templateFolder.isEmpty(), qPrintable(error));
    QVERIFY(templateFolder.startsWith(buildDir()));
    // One row is left here although the first copy lost its row, so the copies do not share the
    // template's database file.
    QCOMPARE(queryFile(templateFolder + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), QStringLiteral("SELECT COUNT(*) FROM Stammdaten")),
             QStringLiteral("1"));
}

void TestInstallationFolder::toolCreatesLocalInstallation()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("neu"));
    // The target folder is the argument without an option; both source folders are named so that
    // the tool uses the test data.
    const QStringList arguments{folder, QStringLiteral("--schema-dir"), testSources().schemaDir,
                                QStringLiteral("--reports-dir"), testSources().reportsDir};
    const ToolRun first = runTool(arguments);
    QVERIFY2(first.exitCode == 0, qPrintable(first.output));
    QCOMPARE(fileBytes(folder + QStringLiteral("/Quopiini.txt")), QByteArray("LOKAL/U\r\n\r\n\r\n\r\n\r\n"));
    QCOMPARE(queryFile(folder + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), QStringLiteral("SELECT COUNT(*) FROM Stammdaten")),
             QStringLiteral("1"));

    const ToolRun again = runTool(arguments);
    // Exit code 1 means that the run was refused or failed, and 2 below means that the call itself
    // lacked the folder.
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.output.contains(QLatin1String("schon vorhanden")), qPrintable(again.output));

    QCOMPARE(runTool({}).exitCode, 2);
    // Asking for a server with nothing but its host ends with 1, not with the code for a wrong
    // call.
    QCOMPARE(runTool({folder, QStringLiteral("--mysql-host"), QStringLiteral("127.0.0.1")}).exitCode, 1);
}

void TestInstallationFolder::toolCreatesMySqlInstallation()
{
    TERVANI_MARIADB_SERVER(server);
    // The tool makes the program's own database name; the fixture holds the
    // name's lock for this test and drops the database afterwards.
    QString error;
    // Held until the end of the test: the tool runs below make and look for the database under
    // this name.
    const std::unique_ptr<MariaDbServerDatabase> zuravuza = zuravuzaFreigeben(server, &error);
    QVERIFY2(zuravuza, qPrintable(error));

    QTemporaryDir dir;
    QTemporaryDir common;
    const QString folder = dir.filePath(QStringLiteral("mysql"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password reaches the tool through the environment; it does not appear in the argument
    // list below.
    environment.insert(QStringLiteral("TERVANI_MYSQL_PASSWORD"), server.password);
    // Sends the private database into a temporary folder instead of the machine's shared
    // documents.
    environment.insert(QStringLiteral("TERVANI_COMMON_DOCUMENTS"), common.path());
    const QStringList arguments{folder,
                                QStringLiteral("--schema-dir"), testSources().schemaDir,
                                QStringLiteral("--reports-dir"), testSources().reportsDir,
                                QStringLiteral("--mysql-host"), server.host,
                                QStringLiteral("--mysql-port"), QString::number(server.port),
                                QStringLiteral("--mysql-user"), server.user};
    const ToolRun run = runTool(arguments, environment);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));

    const QString startupFile = folder + QStringLiteral("/Quopiini.txt");
    // The first call fills host, user and password together, the second puts the port into the
    // marker left over. The result is the line MYSQL and then one line for each of the four
    // values.
    const QByteArray expected = QStringLiteral("MYSQL\r\n%1\r\n%2\r\n%3\r\n%4\r\n")
                                    .arg(server.host, server.user, server.password)
                                    .arg(server.port)
                                    .toUtf8();
    QCOMPARE(fileBytes(startupFile), expected);
    // The file holds the password, so only its owner may read and write it. Qt also reports the
    // current user's rights, which are masked out here; a right for group or others would still
    // make the comparison fail.
    QCOMPARE(QFile::permissions(startupFile) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(queryFile(common.filePath(QStringLiteral("Morvel/Datenbk/QUOPIPRV.GDB")),
                       QStringLiteral("SELECT COUNT(*) FROM ALSYSTEMPRV")),
             QStringLiteral("1"));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Artikel.lst")));

    // A second run into the same folder is refused for its start-up file;
    // into another folder, for the stock database the server has now.
    const ToolRun again = runTool(arguments, environment);
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.output.contains(QLatin1String("Quopiini.txt")), qPrintable(again.output));
    // Only the first argument, the folder, changes, so the start-up file of the first run cannot
    // be what stops this one.
    QStringList elsewhere = arguments;
    elsewhere[0] = dir.filePath(QStringLiteral("anderswo"));
    const ToolRun other = runTool(elsewhere, environment);
    QCOMPARE(other.exitCode, 1);
    QVERIFY2(other.output.contains(QLatin1String("Zuravuza")), qPrintable(other.output));
    // The refused run did not even make its target folder.
    QVERIFY(!QFileInfo::exists(elsewhere[0]));
    for (const ToolRun& run : {again, other}) {
        // Every text contains the empty string, so the check would fail for a server without a
        // password.
        if (!server.password.isEmpty())
            QVERIFY(!run.output.contains(server.password));
    }
}

// Unlike the other tests, this one installs the project's own schema, so it checks only that
// tables exist and expects no particular rows.
void TestInstallationFolder::projectSchemaInstalls()
{
    if (!QFileInfo::exists(schemaDir() + QStringLiteral("/stock.sql")))
        QSKIP("schema/stock.sql is not in the source tree yet");
    TestInstallation installation;
    QVERIFY2(installation.isValid(), qPrintable(installation.errorString()));
    // System flag 0 leaves out Firebird's own system tables, which even an empty database has.
    const QString countTables = QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0");
    // An "ERROR:" text converts to 0, so a failed query fails this check too.
    QVERIFY(queryFile(installation.stockDbPath(), countTables).toInt() > 0);
    QVERIFY(queryFile(installation.privateDbPath(), countTables).toInt() > 0);
}

// Two modes with four entries each give eight rows, named for example "local, QUOPIINI.TXT". The
// odd spellings check that an existing file is found whatever its case, even where the file system
// tells cases apart.
void TestInstallationFolder::refusesAFolderThatHoldsAnInstallation_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("mysql");
    for (const bool mysql : {false, true}) {
        const char* mode = mysql ? "MYSQL" : "local";
        for (const char* entry : {"Quopiini.txt", "QUOPIINI.TXT", "Datenbk/ZURAVUZA.GDB", "Datenbk/quopiprv.gdb"})
            QTest::addRow("%s, %s", mode, entry) << QString::fromLatin1(entry) << mysql;
    }
}

// Refused before anything is made: the folder stays as it was, the server
// is not even asked (nothing listens at the address given).
void TestInstallationFolder::refusesAFolderThatHoldsAnInstallation()
{
    QFETCH(QString, entry);
    QFETCH(bool, mysql);
    QTemporaryDir dir;
    QTemporaryDir common;
    // The content is neither a database nor a valid start-up file, so the refusal has to go by the
    // name alone.
    writeBytes(dir.filePath(entry), "bisherige Installation");
    writeBytes(dir.filePath(QStringLiteral("Artikel.lst")), "eigene Fassung");
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    QString error;
    // Both modes must refuse alike. With nowhere() as the server, a run that tried to connect
    // first would report a connection error instead.
    const bool ok = mysql ? DbAdmin::createMySqlInstallation(dir.path(), common.path(), nowhere(), testSources(), &error)
                          : DbAdmin::createLocalInstallation(dir.path(), testSources(), &error);
    QVERIFY(!ok);
    // The message must name the file as it is spelt on disk: for "Datenbk/quopiprv.gdb" the part
    // after the last slash is "quopiprv.gdb".
    QVERIFY2(error.contains(QLatin1String("schon vorhanden")) && error.contains(entry.section(u'/', -1)),
             qPrintable(error));
    QCOMPARE(snapshot(dir.path()), before);
    QVERIFY(snapshot(common.path()).isEmpty());
}

void TestInstallationFolder::neverReplacesAReportProject()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("Artikel.lst")), "eigene Fassung");
    // Spelt differently from Etikett.lbl in the test data, so a plain check for the exact name
    // would miss it on a file system that tells cases apart.
    writeBytes(dir.filePath(QStringLiteral("etikett.LBL")), "eigenes Etikett");
    writeBytes(dir.filePath(QStringLiteral("Hilfe.rtf")), "eigene Hilfe");
    QString error;
    // Existing report files do not stop the run, unlike a start-up file or a database: they are
    // kept and the rest is installed.
    QVERIFY2(DbAdmin::createLocalInstallation(dir.path(), testSources(), &error), qPrintable(error));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("Artikel.lst"))), QByteArray("eigene Fassung"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("etikett.LBL"))), QByteArray("eigenes Etikett"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("Hilfe.rtf"))), QByteArray("eigene Hilfe"));
    // No second spelling beside the user's own: it would be found first.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Etikett.lbl"))));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("Quopiini.txt"))));
}

// The password is one line of the start-up file. With "geheim\nMYSQL" the file would read MYSQL,
// host, user, geheim, MYSQL, port, so the fifth line would no longer be the port.
void TestInstallationFolder::lineBreakInThePasswordIsRefused_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("LF") << QStringLiteral("geheim\nMYSQL");
    QTest::newRow("CR") << QStringLiteral("geheim\r");
    QTest::newRow("CRLF") << QStringLiteral("\r\ngeheim");
}

void TestInstallationFolder::lineBreakInThePasswordIsRefused()
{
    QFETCH(QString, password);
    QTemporaryDir dir;
    QTemporaryDir common;
    const QString folder = dir.filePath(QStringLiteral("mysql"));
    QString error;
    // Nothing answers at this address, so an error about the line break shows that the password is
    // checked before the server is contacted.
    QVERIFY(!DbAdmin::createMySqlInstallation(folder, common.path(), nowhere(password), testSources(), &error));
    QVERIFY2(error.contains(QLatin1String("Zeilenumbruch")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(snapshot(common.path()).isEmpty());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TERVANI_MYSQL_PASSWORD"), password);
    environment.insert(QStringLiteral("TERVANI_COMMON_DOCUMENTS"), common.path());
    // The same refusal through the tool, with the password from the environment. The first call
    // made no folder, so the run starts from the same state.
    const ToolRun run = runTool({folder, QStringLiteral("--schema-dir"), testSources().schemaDir,
                                 QStringLiteral("--mysql-host"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("--mysql-port"), QStringLiteral("1"),
                                 QStringLiteral("--mysql-user"), QStringLiteral("lager")},
                                environment);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(QLatin1String("Zeilenumbruch")), qPrintable(run.output));
    QVERIFY(!QFileInfo::exists(folder));
}

// An installation folder whose entries cannot be added to, with an empty
// "Datenbk" folder beside the user's own files: the databases are made, then
// copying the report projects fails halfway through the run.
void TestInstallationFolder::failedCopyRemovesWhatTheRunCreated()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("vorhanden"));
    // Has to exist beforehand, as it could not be added to the read-only folder later. It stays
    // writable itself, which lets the databases be made.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/Datenbk")));
    // Already present and therefore not copied, so the first copy that fails is Etikett.lbl, the
    // name expected in the error.
    writeBytes(folder + QStringLiteral("/Artikel.lst"), "eigene Fassung");
    writeBytes(folder + QStringLiteral("/Notiz.txt"), "bleibt");
    const QMap<QString, QByteArray> before = snapshot(folder);

    QString error;
    {
        // The block limits the read-only state to the failing run; at its end the destructor makes
        // the folder writable for the repeat.
        ReadOnlyFolder readOnly(folder);
        if (!readOnly.readOnly())
            QSKIP("no folder can be made read-only here");
        QVERIFY(!DbAdmin::createLocalInstallation(folder, testSources(), &error));
        QVERIFY2(error.contains(QLatin1String("Etikett.lbl")), qPrintable(error));
    }
    // The empty "Datenbk" folder is part of the snapshot, so the run must remove its databases but
    // keep the folder that it did not make.
    QCOMPARE(snapshot(folder), before);

    // Writable again, the same run succeeds.
    QVERIFY2(DbAdmin::createLocalInstallation(folder, testSources(), &error), qPrintable(error));
    QCOMPARE(queryFile(folder + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), QStringLiteral("SELECT COUNT(*) FROM Stammdaten")),
             QStringLiteral("1"));
    QCOMPARE(fileBytes(folder + QStringLiteral("/Artikel.lst")), QByteArray("eigene Fassung"));
}

// The same halfway failure after the server's database and the private
// database were made: both go again, and the folders the run made too.
void TestInstallationFolder::failedMySqlRunCanBeRepeated()
{
    TERVANI_MARIADB_SERVER(server);
    QString error;
    // The lock has to last for both runs, since the second makes the database again under the same
    // name.
    const std::unique_ptr<MariaDbServerDatabase> zuravuza = zuravuzaFreigeben(server, &error);
    QVERIFY2(zuravuza, qPrintable(error));

    QTemporaryDir dir;
    QTemporaryDir common;
    const QString folder = dir.filePath(QStringLiteral("mysql"));
    // Made beforehand so that it can be set read-only. It is empty, so here the copying already
    // fails at Artikel.lst.
    QVERIFY(QDir().mkpath(folder));
    {
        ReadOnlyFolder readOnly(folder);
        if (!readOnly.readOnly())
            QSKIP("no folder can be made read-only here");
        QVERIFY(!DbAdmin::createMySqlInstallation(folder, common.path(), server.mariaDb(), testSources(), &error));
        QVERIFY2(error.contains(QLatin1String("Artikel.lst")), qPrintable(error));
    }
    // The folder itself was there before the run and must stay, with nothing in it.
    QVERIFY(snapshot(folder).isEmpty());
    QVERIFY(snapshot(common.path()).isEmpty()); // the private database and its folders are gone

    // The server's database went too, or this run would be refused.
    QVERIFY2(DbAdmin::createMySqlInstallation(folder, common.path(), server.mariaDb(), testSources(), &error),
             qPrintable(error));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Quopiini.txt")));
    QVERIFY(QFileInfo::exists(common.filePath(QStringLiteral("Morvel/Datenbk/QUOPIPRV.GDB"))));
}

TERVANI_TEST_MAIN(TestInstallationFolder)
#include "tst_installation.moc"
