// Creating MariaDB databases on the test server.

#include "dbadmin/MariaDbAdmin.h"
#include "TestInstallation.h"
#include "TestMain.h"
#include "TestServers.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace TervaniTest;

namespace {

// Tests creating and dropping MariaDB databases against a real server, one fresh name per test so
// that runs do not collide. Most tests let a MariaDbServerDatabase fixture build the database from
// a schema script, then look at it through a separate QMYSQL connection. The others call the
// DbAdmin functions directly to check refusals, error texts and cleanup after a failed script.
// Every connection is opened and used in an inner block and removed by name after it, because Qt
// needs all handles and queries gone first.
QString testSchema()
{
    return schemaScript(QStringLiteral("mariadb/stock.sql"), QStringLiteral(TEST_DATA_DIR "/schema"));
}

// The result of open() is not returned. A caller that needs the reason for a failure asks isOpen()
// and lastError() on the handle. An empty database name connects without choosing a default
// database.
QSqlDatabase openMariaDb(const QString& connectionName, const ServerAccess& server, const QString& database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setUserName(server.user);
    db.setPassword(server.password);
    db.setDatabaseName(database);
    db.open();
    return db;
}

} // namespace

class TestMariaDbAdmin : public QObject {
    Q_OBJECT

private slots:
    void createsDatabaseAndRunsScript();
    void refusesExistingDatabaseAndBadNames();
    void wrongPasswordIsNotShown();
    void failingScriptLeavesNoDatabase();
    void fixedNameFixtureReplacesLeftover();
    void projectSchemaRuns();
};

void TestMariaDbAdmin::createsDatabaseAndRunsScript()
{
    TERVANI_MARIADB_SERVER(server);
    // Declared outside the block because the name is still needed once the fixture has been
    // destroyed.
    QString name;
    {
        MariaDbServerDatabase database(server, testSchema());
        QVERIFY2(database.isValid(), qPrintable(database.errorString()));
        name = database.name();

        const QString connection = uniqueTestName(QStringLiteral("conn"));
        {
            // Mixed-case table names work as written (lower_case_table_names=1).
            QSqlDatabase db = openMariaDb(connection, server, name);
            QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
            QSqlQuery query(db);
            // The same table is joined to itself under two spellings, STAMMDATEN and Stammdaten,
            // so the query works only if table names ignore case.
            QVERIFY2(query.exec(QStringLiteral("SELECT s.ARTIKELBEZEICHNUNG1, t.LAGERBESTAND FROM STAMMDATEN s "
                                               "JOIN Stammdaten t ON t.ARTIKELNUMMER = s.ARTIKELNUMMER")),
                     qPrintable(query.lastError().text()));
            QVERIFY(query.next());
            // The value holds a semicolon, single quotes and non-ASCII letters, so it arrives
            // intact only if the script was split outside strings and sent in the right encoding.
            QCOMPARE(query.value(0).toString(), QStringLiteral("Schraube; M6 'verzinkt' Größe"));
            QCOMPARE(query.value(1).toDouble(), 0.0);
            QVERIFY(query.exec(QStringLiteral("SELECT @@character_set_database")) && query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("utf8mb4"));
            db.close();
        }
        // Runs after the inner block, when db and query no longer exist. Removing a connection
        // still in use makes Qt warn and leaves the open query without a valid connection.
        QSqlDatabase::removeDatabase(connection);
    }

    // The fixture dropped its database.
    const QString connection = uniqueTestName(QStringLiteral("conn"));
    {
        // Connects without a database, since the one under test should be gone by now.
        QSqlDatabase db = openMariaDb(connection, server, QString());
        QSqlQuery query(db);
        // With lower_case_table_names=1 the server stores database names in lower case, so the
        // search uses that form.
        QVERIFY(query.exec(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(name.toLower())));
        QVERIFY(!query.next());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void TestMariaDbAdmin::refusesExistingDatabaseAndBadNames()
{
    TERVANI_MARIADB_SERVER(server);
    MariaDbServerDatabase database(server, testSchema());
    QVERIFY2(database.isValid(), qPrintable(database.errorString()));

    QString error;
    // The fixture's database still exists, and the upper-case spelling means the same database on
    // this server. Creation has to refuse it rather than run the script into it.
    QVERIFY(!DbAdmin::createMariaDbDatabase(server.mariaDb(), database.name().toUpper(), testSchema(), &error));
    QVERIFY2(error.contains(QLatin1String("schon vorhanden")), qPrintable(error));

    // A statement separator, a backtick that would end a quoted identifier, and no name at all.
    // Dropping must refuse them just as creating does, since the name becomes part of the SQL
    // text.
    for (const QString& bad : {QStringLiteral("x; DROP DATABASE mysql"), QStringLiteral("a`b"), QString()}) {
        QVERIFY(!DbAdmin::createMariaDbDatabase(server.mariaDb(), bad, QString(), &error));
        QVERIFY(!DbAdmin::dropMariaDbDatabase(server.mariaDb(), bad, &error));
    }
}

void TestMariaDbAdmin::wrongPasswordIsNotShown()
{
    TERVANI_MARIADB_SERVER(server);
    DbAdmin::MariaDbServer wrong = server.mariaDb();
    // The unique part makes the password distinctive, so finding it in the message could not be a
    // chance match with ordinary wording.
    wrong.password = QStringLiteral("Falsch-%1").arg(uniqueTestName(QStringLiteral("pw")));
    QString error;
    QVERIFY(!DbAdmin::createMariaDbDatabase(wrong, uniqueTestName(QStringLiteral("tervani_test")), testSchema(), &error));
    // Establishes that the login itself failed. Otherwise the next check could pass on an
    // unrelated message that had no reason to mention the password.
    QVERIFY2(error.contains(QLatin1String("Access denied"), Qt::CaseInsensitive), qPrintable(error));
    QVERIFY2(!error.contains(wrong.password), qPrintable(error));
}

void TestMariaDbAdmin::failingScriptLeavesNoDatabase()
{
    TERVANI_MARIADB_SERVER(server);
    const QString name = uniqueTestName(QStringLiteral("tervani_half"));
    QString error;
    // The first statement is valid and the second is misspelt, so the failure comes when the
    // database and table A already exist. MariaDB commits DDL at once, so a rollback could not
    // undo them and the database itself has to be dropped.
    QVERIFY(!DbAdmin::createMariaDbDatabase(server.mariaDb(), name,
                                            QStringLiteral("CREATE TABLE A (X INT);\nCREATE TABEL B (Y INT);\n"), &error));
    // The message must quote enough of the failing statement to find it in the script.
    QVERIFY2(error.contains(QLatin1String("TABEL")), qPrintable(error));
    // Nothing is left over: the same name can be created at once.
    QVERIFY2(DbAdmin::createMariaDbDatabase(server.mariaDb(), name, QStringLiteral("CREATE TABLE A (X INT)"), &error),
             qPrintable(error));
    // No fixture owns this database, so the test drops it itself.
    QVERIFY2(DbAdmin::dropMariaDbDatabase(server.mariaDb(), name, &error), qPrintable(error));
}

void TestMariaDbAdmin::fixedNameFixtureReplacesLeftover()
{
    TERVANI_MARIADB_SERVER(server);
    const QString name = uniqueTestName(QStringLiteral("tervani_fixed"));
    QString error;
    // Plays the leftover of an earlier run: a database under the fixed name with a table that the
    // test schema does not have.
    QVERIFY2(DbAdmin::createMariaDbDatabase(server.mariaDb(), name, QStringLiteral("CREATE TABLE Rest (X INT)"), &error),
             qPrintable(error));

    MariaDbServerDatabase database(server, testSchema(), name);
    QVERIFY2(database.isValid(), qPrintable(database.errorString()));
    QCOMPARE(database.name(), name);
    const QString connection = uniqueTestName(QStringLiteral("conn"));
    {
        QSqlDatabase db = openMariaDb(connection, server, name);
        QSqlQuery query(db);
        // The query must fail. If Rest could still be read, the fixture would have reused the old
        // database instead of replacing it.
        QVERIFY(!query.exec(QStringLiteral("SELECT * FROM Rest")));
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM Stammdaten")) && query.next());
        QCOMPARE(query.value(0).toInt(), 1);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void TestMariaDbAdmin::projectSchemaRuns()
{
    const QString script = schemaScript(QStringLiteral("mariadb/stock.sql"));
    // Checked before the server is asked for, so a missing script skips the test whether or not a
    // server is set up.
    if (script.isEmpty())
        QSKIP("schema/mariadb/stock.sql is not in the source tree yet");
    TERVANI_MARIADB_SERVER(server);
    MariaDbServerDatabase database(server, script);
    QVERIFY2(database.isValid(), qPrintable(database.errorString()));

    const QString connection = uniqueTestName(QStringLiteral("conn"));
    {
        QSqlDatabase db = openMariaDb(connection, server, database.name());
        QSqlQuery query(db);
        // The program's mixed-case table names reach the lower-case tables.
        QVERIFY2(query.exec(QStringLiteral("SELECT COUNT(*) FROM Stammdaten")), qPrintable(query.lastError().text()));
        // More than one table shows that the script ran on past Stammdaten.
        QVERIFY(db.tables().size() > 1);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

TERVANI_TEST_MAIN(TestMariaDbAdmin)
#include "tst_mariadbadmin.moc"
