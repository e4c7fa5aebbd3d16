// Creating Firebird databases with the embedded engine and on the test
// server, and running scripts in them.

#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/SqlScript.h"
#include "TestInstallation.h"
#include "TestMain.h"
#include "TestServers.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace TervaniTest;

namespace {

// Resolves the name in the test data's schema folder, not in the project's own, so the expected
// rows below are those of the test scripts.
QString testSchema(const QString& name)
{
    return schemaScript(name, QStringLiteral(TEST_DATA_DIR "/schema"));
}

// Opens a connection for the duration of a test and removes it afterwards.
class Connection {
public:
    // Does not report a failed open: a test must check isOpen() on db() before it relies on the
    // connection. The unique name lets two objects exist in one test, because Qt replaces a
    // connection registered again under the same name.
    Connection(const QString& pathOrHostPath, const QString& user, const QString& password)
        : m_name(uniqueTestName(QStringLiteral("conn")))
    {
        DbAdmin::addFirebirdConnection(m_name, pathOrHostPath, user, password).open();
    }
    // Qt wants no QSqlDatabase copy in use when a connection is removed. The tests declare their
    // copy after the Connection object, so it is destroyed first.
    ~Connection() { QSqlDatabase::removeDatabase(m_name); }
    // With false, the lookup does not try to open the connection again, so a failed open stays
    // visible in isOpen() and lastError().
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// Gives the first column of the first row. A failing statement and an empty result both give an
// invalid QVariant, which converts to 0 or an empty string.
QVariant singleValue(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

} // namespace

class TestFirebirdAdmin : public QObject {
    Q_OBJECT

private slots:
    void parsesLocations_data();
    void parsesLocations();
    void createsEmbeddedDatabaseAndRunsScript();
    void refusesExistingFile();
    void scriptStopsAtFirstError();
    void createsDatabaseOnServer();
    void serverErrorHidesPassword();
};

// Each row holds a location text and the three parts expected from it. An empty host means a local
// file, and port 0 means that the text names no port.
void TestFirebirdAdmin::parsesLocations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");

    QTest::newRow("plain path") << "/data/ZURAVUZA.GDB"
                                << "" << 0 << "/data/ZURAVUZA.GDB";
    QTest::newRow("host and port") << "127.0.0.1/33050:/srv/fb/a.fdb"
                                   << "127.0.0.1" << 33050 << "/srv/fb/a.fdb";
    // What follows the colon counts as the path even when it has no slash.
    QTest::newRow("host without port") << "lagerserver:zuravuza"
                                       << "lagerserver" << 0 << "zuravuza";
    // A single letter before the colon is a drive, not a host, so the whole text stays the path.
    QTest::newRow("drive letter") << "C:\\Morvel\\ZURAVUZA.GDB"
                                  << "" << 0 << "C:\\Morvel\\ZURAVUZA.GDB";
}

void TestFirebirdAdmin::parsesLocations()
{
    QFETCH(QString, text);
    const DbAdmin::FirebirdLocation location = DbAdmin::parseFirebirdLocation(text);
    // QTEST compares with the named column of the current data row.
    QTEST(location.host, "host");
    QTEST(location.port, "port");
    QTEST(location.path, "path");
}

void TestFirebirdAdmin::createsEmbeddedDatabaseAndRunsScript()
{
    QTemporaryDir dir;
    // The blank and the umlaut check that the path reaches the engine unharmed.
    const QString path = dir.filePath(QStringLiteral("Neu ä.GDB"));
    QString error;
    QVERIFY2(DbAdmin::createFirebirdDatabase(path, DbAdmin::firebirdUser(), DbAdmin::firebirdPassword(), &error),
             qPrintable(error));
    {
        // The inner block ends this connection before the file is opened again, so the later
        // checks read what was stored and not the state of the first connection.
        Connection connection(path, DbAdmin::firebirdUser(), DbAdmin::firebirdPassword());
        QSqlDatabase db = connection.db();
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        QVERIFY2(DbAdmin::runSqlScript(db, testSchema(QStringLiteral("stock.sql")), &error), qPrintable(error));
        db.close();
    }

    // Reopened, the database has the script's effects: the row with its
    // special characters, the trigger's default and the page size.
    Connection reopened(path, DbAdmin::firebirdUser(), DbAdmin::firebirdPassword());
    QSqlDatabase db = reopened.db();
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    // The value holds a semicolon and quotes: a script runner that cut at each semicolon would
    // break the statement in two.
    QCOMPARE(singleValue(db, QStringLiteral("SELECT ARTIKELBEZEICHNUNG1 FROM Stammdaten WHERE ARTIKELNUMMER = 'A-1'")).toString(),
             QStringLiteral("Schraube; M6 'verzinkt' Größe"));
    QCOMPARE(singleValue(db, QStringLiteral("SELECT LAGERBESTAND FROM Stammdaten")).toDouble(), 0.0);
    QCOMPARE(singleValue(db, QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")).toInt(), 16384);
    // The system column is padded with blanks, so without TRIM the comparison with "UTF8" would
    // fail.
    QCOMPARE(singleValue(db, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).toString(),
             QStringLiteral("UTF8"));
    db.close();
}

void TestFirebirdAdmin::refusesExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.GDB"));
    QString error;
    QVERIFY(DbAdmin::createFirebirdDatabase(path, DbAdmin::firebirdUser(), QString(), &error));
    const qint64 size = QFileInfo(path).size();
    QVERIFY(!DbAdmin::createFirebirdDatabase(path, DbAdmin::firebirdUser(), QString(), &error));
    QVERIFY(error.contains(path));
    // The unchanged size shows that the refused call did not write a new database over the first
    // one.
    QCOMPARE(QFileInfo(path).size(), size);
}

void TestFirebirdAdmin::scriptStopsAtFirstError()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("F.GDB"));
    QString error;
    QVERIFY(DbAdmin::createFirebirdDatabase(path, DbAdmin::firebirdUser(), QString(), &error));
    Connection connection(path, DbAdmin::firebirdUser(), QString());
    QSqlDatabase db = connection.db();
    QVERIFY(db.isOpen());

    const QString script = QStringLiteral("CREATE TABLE A (X INTEGER);\n"
                                          "INSERT INTO A VALUES (1);\n"
                                          "INSERT INTO NICHTDA VALUES (2);\n"
                                          "INSERT INTO A VALUES (3);\n");
    QVERIFY(!DbAdmin::runSqlScript(db, script, &error));
    QVERIFY2(error.contains(QLatin1String("INSERT INTO NICHTDA VALUES (2)")), qPrintable(error));
    QVERIFY2(error.contains(QLatin1String("Zeile 3")), qPrintable(error));
    QVERIFY2(error.contains(QLatin1String("NICHTDA"), Qt::CaseInsensitive), qPrintable(error));
    // LIST joins the values with commas. "1" shows that the insert before the error was kept and
    // the one after it never ran; a runner that carried on would give "1,3".
    QCOMPARE(singleValue(db, QStringLiteral("SELECT LIST(X) FROM A")).toString(), QStringLiteral("1"));
    db.close();
}

void TestFirebirdAdmin::createsDatabaseOnServer()
{
    TERVANI_FIREBIRD_SERVER(server);
    FirebirdServerDatabase database(server, testSchema(QStringLiteral("stock.sql")));
    QVERIFY2(database.isValid(), qPrintable(database.errorString()));
    QVERIFY(database.connectionPath().startsWith(QStringLiteral("%1/%2:").arg(server.host).arg(server.port)));

    // Through QIBASE with host and port, as the program connects to a server.
    Connection connection(database.connectionPath(), server.user, server.password);
    QSqlDatabase db = connection.db();
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    // Host and port must arrive as separate connection settings, which shows that the location was
    // taken apart.
    QCOMPARE(db.hostName(), server.host);
    QCOMPARE(db.port(), server.port);
    // Firebird leaves the remote address null for an embedded attachment, so a value here proves
    // that the connection went over the network.
    QVERIFY(!singleValue(db, QStringLiteral("SELECT MON$REMOTE_ADDRESS FROM MON$ATTACHMENTS "
                                            "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
                 .toString()
                 .isEmpty());
    QCOMPARE(singleValue(db, QStringLiteral("SELECT COUNT(*) FROM Stammdaten")).toInt(), 1);
    db.close();
}

void TestFirebirdAdmin::serverErrorHidesPassword()
{
    TERVANI_FIREBIRD_SERVER(server);
    // The unique text cannot turn up in the error message by chance, so finding it would mean that
    // the password was printed.
    const QString wrongPassword = QStringLiteral("Falsch-%1").arg(uniqueTestName(QStringLiteral("pw")));
    // A new file name in the server's data folder leaves the wrong password as the reason for the
    // refusal, not an existing file.
    const QString path = QStringLiteral("%1/%2:%3").arg(server.host).arg(server.port).arg(QDir(server.dataDir).filePath(uniqueTestName(QStringLiteral("x")) + ".fdb"));
    QString error;
    QVERIFY(!DbAdmin::createFirebirdDatabase(path, server.user, wrongPassword, &error));
    // Needed before the next check, which an empty message would pass without proving anything.
    QVERIFY(!error.isEmpty());
    QVERIFY2(!error.contains(wrongPassword), qPrintable(error));
}

TERVANI_TEST_MAIN(TestFirebirdAdmin)
#include "tst_firebirdadmin.moc"
