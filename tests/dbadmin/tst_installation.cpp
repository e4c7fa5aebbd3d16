// Installation folders: the library function, the test template copies and
// the installation tool.

#include "FirebirdAdmin.h"
#include "Installation.h"
#include "TestInstallation.h"
#include "TestMain.h"
#include "TestServers.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

using namespace TervaniTest;

namespace {

// The build must define TEST_DATA_DIR as a string literal. The schema and reports folders lie
// below it and Hilfe.rtf directly in it.
const QString kData = QStringLiteral(TEST_DATA_DIR);

// Fills the struct by position: the schema folder first, then the reports folder. Swapped, the
// library would look for stock.sql among the reports.
DbAdmin::InstallationSources testSources()
{
    return {kData + QStringLiteral("/schema"), kData + QStringLiteral("/reports")};
}

// A file that can't be opened reads as an empty array, so a missing file fails a comparison with
// expected text instead of stopping the helper.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // Opened without the Text flag, so that CRLF line ends arrive as stored and can be compared
    // byte by byte.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs one query on a database file and returns the first column of the
// first row (or the error text prefixed by "ERROR:").
QString queryFile(const QString& path, const QString& sql, const QVariant& bind = QVariant())
{
    // Qt keeps connections in a registry by name, so each call takes a fresh name and can't
    // replace a connection that is still in use.
    const QString name = uniqueTestName(QStringLiteral("conn"));
    // Declared outside the block, since the text must outlive the connection and the query.
    QString result;
    {
        QSqlDatabase db = DbAdmin::addFirebirdConnection(name, path, DbAdmin::firebirdUser(), DbAdmin::firebirdPassword());
        if (!db.open()) {
            result = QStringLiteral("ERROR:") + db.lastError().text();
        } else {
            // One transaction, committed: "... RETURNING" statements change data.
            db.transaction();
            // The query lives in the same block as db: both must be gone before removeDatabase,
            // which otherwise finds the connection still in use.
            QSqlQuery query(db);
            query.prepare(sql);
            // An invalid QVariant, the default, means the statement has no placeholder. A null
            // value of a known type is valid and is bound.
            if (bind.isValid())
                query.addBindValue(bind);
            if (!query.exec())
                result = QStringLiteral("ERROR:") + query.lastError().text();
            else if (query.next())
                result = query.value(0).toString();
            // Releases the result before the commit, because with some drivers a commit fails
            // while a SELECT is still active.
            query.finish();
            db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Exit code and merged output of one tool run; -1 differs from the codes 0, 1 and 2 that the tests
// expect.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

// Runs the tool to its end and collects its output. Tests that need extra variables pass their own
// environment; the others inherit that of the test process.
ToolRun runTool(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Error messages may go to either channel; merged, they are found in output in both cases.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(TERVANI_INSTALL_TOOL), arguments);
    // Waits up to two minutes, as creating databases can take longer than Qt's default of 30
    // seconds.
    process.waitForFinished(120000);
    // An exit code has a meaning only after a normal exit, so a crash becomes -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

} // namespace

// The slots share no fields: each sets up its own temporary folders or installations, so they can
// run singly and in any order.
class TestInstallationFolder : public QObject {
    Q_OBJECT

private slots:
    void localInstallationHasEverything();
    void refusesExistingDatabasesAndMissingSchema();
    void testInstallationsAreIndependentCopies();
    void toolCreatesLocalInstallation();
    void toolCreatesMySqlInstallation();
    void projectSchemaInstalls();
};

// Creates an installation through the library and checks its parts: startup file, both databases,
// report files and help file.
void TestInstallationFolder::localInstallationHasEverything()
{
    QTemporaryDir dir;
    // This folder does not exist yet, so the library has to create it too.
    const QString folder = dir.filePath(QStringLiteral("Lager"));
    QString error;
    QVERIFY2(DbAdmin::createLocalInstallation(folder, testSources(), &error), qPrintable(error));

    // Five lines, each ended by CRLF: the mode, then the four that a MySQL installation fills with
    // host, user, password and port.
    QCOMPARE(fileBytes(folder + QStringLiteral("/Quopiini.txt")), QByteArray("LOKAL/U\r\n\r\n\r\n\r\n\r\n"));
    QCOMPARE(queryFile(folder + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), QStringLiteral("SELECT COUNT(*) FROM Stammdaten")),
             QStringLiteral("1"));
    // The umlaut shows that the text keeps its character set from the schema script through the
    // database to Qt.
    QCOMPARE(queryFile(folder + QStringLiteral("/Datenbk/QUOPIPRV.GDB"), QStringLiteral("SELECT SACHBEARBEITER FROM ALSYSTEMPRV")),
             QStringLiteral("Müller"));
    for (const QString& name : {QStringLiteral("Artikel.lst"), QStringLiteral("Etikett.lbl")})
        QCOMPARE(fileBytes(folder + QLatin1Char('/') + name), fileBytes(kData + QStringLiteral("/reports/") + name));
    // The help file lies beside the reports folder in the test data.
    QCOMPARE(fileBytes(folder + QStringLiteral("/Hilfe.rtf")), fileBytes(kData + QStringLiteral("/Hilfe.rtf")));
}

// Checks that a refused or failed creation changes nothing: existing databases keep their rows,
// and a failure midway leaves no files.
void TestInstallationFolder::refusesExistingDatabasesAndMissingSchema()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    QString error;
    QVERIFY2(DbAdmin::createLocalInstallation(folder, testSources(), &error), qPrintable(error));
    const QString stock = folder + QStringLiteral("/Datenbk/ZURAVUZA.GDB");
    // Marks the database with a second row. Had the next call created it anew, the count below
    // would be 1 instead of 2.
    QCOMPARE(queryFile(stock, QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER) VALUES ('B-2') RETURNING ARTIKELNUMMER")),
             QStringLiteral("B-2"));

    QVERIFY(!DbAdmin::createLocalInstallation(folder, testSources(), &error));
    QVERIFY2(error.contains(QLatin1String("ZURAVUZA.GDB")), qPrintable(error));
    QCOMPARE(queryFile(stock, QStringLiteral("SELECT COUNT(*) FROM Stammdaten")), QStringLiteral("2"));

    // Only the private database left: still refused, the file kept.
    QFile::remove(stock);
    QVERIFY(!DbAdmin::createLocalInstallation(folder, testSources(), &error));
    QVERIFY2(error.contains(QLatin1String("QUOPIPRV.GDB")), qPrintable(error));
    // The refusal over the private database must come before a new stock database is made.
    QVERIFY(!QFileInfo::exists(stock));

    // A schema that fails leaves no half-made database behind.
    QTemporaryDir other;
    QTemporaryDir badSchema;
    // The stock script is a good one and the first private statement works, so the failure comes
    // after part of the work is done.
    QFile::copy(kData + QStringLiteral("/schema/stock.sql"), badSchema.filePath(QStringLiteral("stock.sql")));
    QFile bad(badSchema.filePath(QStringLiteral("private.sql")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("CREATE TABLE A (X INTEGER);\nCREATE TABEL B (Y INTEGER);\n");
    // Closing flushes the script to disk before the library reads it.
    bad.close();
    QVERIFY(!DbAdmin::createLocalInstallation(other.path(), {badSchema.path(), QString()}, &error));
    QVERIFY2(error.contains(QLatin1String("CREATE TABEL B")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("Datenbk/ZURAVUZA.GDB"))));
    QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("Datenbk/QUOPIPRV.GDB"))));
    QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("Quopiini.txt"))));

    // This folder exists but holds no scripts, so the error has to name the missing stock.sql.
    QVERIFY(!DbAdmin::createLocalInstallation(other.path(), {other.path(), QString()}, &error));
    QVERIFY2(error.contains(QLatin1String("stock.sql")), qPrintable(error));
}

// Changes one copy and checks that neither the second copy nor the template they came from is
// affected.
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

    // The returned A-1 also proves that the copy began with the schema's article.
    QCOMPARE(queryFile(first.stockDbPath(), QStringLiteral("DELETE FROM Stammdaten RETURNING ARTIKELNUMMER")),
             QStringLiteral("A-1"));
    QCOMPARE(queryFile(first.stockDbPath(), QStringLiteral("SELECT COUNT(*) FROM Stammdaten")), QStringLiteral("0"));
    QCOMPARE(queryFile(second.stockDbPath(), QStringLiteral("SELECT COUNT(*) FROM Stammdaten")), QStringLiteral("1"));

    // Both came from one template, which no test changes.
    QString error;
    // The same source folders as above, so this asks for the template behind both copies; an empty
    // path means failure.
    const QString templateFolder = templateInstallation(sources.schemaDir, sources.reportsDir, &error);
    QVERIFY2(!templateFolder.isEmpty(), qPrintable(error));
    QVERIFY(templateFolder.startsWith(buildDir()));
    QCOMPARE(queryFile(templateFolder + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), QStringLiteral("SELECT COUNT(*) FROM Stammdaten")),
             QStringLiteral("1"));
}

// Runs the tool twice with the same arguments: the first run creates the installation, the second
// must refuse it with exit code 1.
void TestInstallationFolder::toolCreatesLocalInstallation()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("neu"));
    const QStringList arguments{folder, QStringLiteral("--schema-dir"), testSources().schemaDir,
                                QStringLiteral("--reports-dir"), testSources().reportsDir};
    const ToolRun first = runTool(arguments);
    QVERIFY2(first.exitCode == 0, qPrintable(first.output));
    QCOMPARE(fileBytes(folder + QStringLiteral("/Quopiini.txt")), QByteArray("LOKAL/U\r\n\r\n\r\n\r\n\r\n"));
    QCOMPARE(queryFile(folder + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), QStringLiteral("SELECT COUNT(*) FROM Stammdaten")),
             QStringLiteral("1"));

    const ToolRun again = runTool(arguments);
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.output.contains(QLatin1String("schon vorhanden")), qPrintable(again.output));

    // Wrong usage ends with 2, which keeps it apart from a failed installation, which ends with 1.
    QCOMPARE(runTool({}).exitCode, 2);
    QCOMPARE(runTool({folder, QStringLiteral("--mysql-host"), QStringLiteral("127.0.0.1")}).exitCode, 1);
}

void TestInstallationFolder::toolCreatesMySqlInstallation()
{
    TERVANI_MARIADB_SERVER(server);
    // The tool makes the program's own database name; the fixture holds the
    // name's lock for this test and drops the database afterwards.
    MariaDbServerDatabase zuravuza(server, QString(), QStringLiteral("Zuravuza"));
    QVERIFY2(zuravuza.isValid(), qPrintable(zuravuza.errorString()));
    QString error;
    // The tool refuses an existing stock database, so the one the fixture made has to go first.
    QVERIFY2(DbAdmin::dropMariaDbDatabase(server.mariaDb(), QStringLiteral("Zuravuza"), &error), qPrintable(error));

    QTemporaryDir dir;
    QTemporaryDir common;
    const QString folder = dir.filePath(QStringLiteral("mysql"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password travels in the environment; the argument list below carries only host, port and
    // user.
    environment.insert(QStringLiteral("TERVANI_MYSQL_PASSWORD"), server.password);
    // Leads the shared private database into a temporary folder, where it is looked up below under
    // Morvel/Datenbk.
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
    // The three texts are filled in one pass; the port then takes the lowest marker left, %4.
    const QByteArray expected = QStringLiteral("MYSQL\r\n%1\r\n%2\r\n%3\r\n%4\r\n")
                                    .arg(server.host, server.user, server.password).arg(server.port).toUtf8();
    QCOMPARE(fileBytes(startupFile), expected);
    // Qt reports the current user's rights besides the owner's. With those masked out, any group
    // or other right fails the comparison.
    QCOMPARE(QFile::permissions(startupFile) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(queryFile(common.filePath(QStringLiteral("Morvel/Datenbk/QUOPIPRV.GDB")),
                       QStringLiteral("SELECT COUNT(*) FROM ALSYSTEMPRV")),
             QStringLiteral("1"));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Artikel.lst")));

    // The stock database exists now: a second run refuses and keeps it.
    const ToolRun again = runTool(arguments, environment);
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.output.contains(QLatin1String("Zuravuza")), qPrintable(again.output));
    // Every string contains the empty string, so the check makes sense only with a password set.
    if (!server.password.isEmpty())
        QVERIFY(!again.output.contains(server.password));
}

void TestInstallationFolder::projectSchemaInstalls()
{
    if (!QFileInfo::exists(schemaDir() + QStringLiteral("/stock.sql")))
        QSKIP("schema/stock.sql is not in the source tree yet");
    TestInstallation installation;
    QVERIFY2(installation.isValid(), qPrintable(installation.errorString()));
    // System flag 0 picks the relations the schema defined. An "ERROR:" text converts to 0, so a
    // failed query fails the test too.
    const QString countTables = QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0");
    QVERIFY(queryFile(installation.stockDbPath(), countTables).toInt() > 0);
    QVERIFY(queryFile(installation.privateDbPath(), countTables).toInt() > 0);
}

// The test class is declared in this source file, so its moc output has to be included after it.
TERVANI_TEST_MAIN(TestInstallationFolder)
#include "tst_installation.moc"
