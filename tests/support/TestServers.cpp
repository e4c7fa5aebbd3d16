/*
 * Finds the test servers through environment variables and makes throwaway databases on them.
 * TestServers turns host, port and credentials into a ServerAccess; a fixture's constructor
 * creates a database with it and its destructor removes that database. On Firebird the first
 * database made from a script is also copied aside, and later ones in the same process start as
 * file copies, which works when the test process reaches the data folder under the server's path.
 * MariaDB databases with a fixed name take turns through a lock file below buildDir.
 */
#include "TestServers.h"

#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/SqlScript.h"
#include "TestInstallation.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlError>

namespace TervaniTest {

namespace {

// A port that is unset or not a number counts as a missing server, just like an empty host. whyNot
// is written only in that case.
std::optional<ServerAccess> serverFromEnvironment(const char* hostVar, const char* portVar, QString* whyNot) {
    ServerAccess access;
    access.host = qEnvironmentVariable(hostVar);
    bool portOk = false;
    access.port = qEnvironmentVariable(portVar).toInt(&portOk);
    if (access.host.isEmpty() || !portOk) {
        *whyNot = QStringLiteral("%1/%2 not set: no test server (start one with scripts/test-servers start)")
                      .arg(QLatin1String(hostVar), QLatin1String(portVar));
        return std::nullopt;
    }
    return access;
}

} // namespace

// The process id separates parallel processes, the counter separates calls within one, and the
// random number helps against leftovers of an earlier process with the same id. An example is
// "test_4711_0_52817".
QString uniqueTestName(const QString& prefix) {
    static QAtomicInt counter;
    return QStringLiteral("%1_%2_%3_%4")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1))
        .arg(QRandomGenerator::global()->bounded(1000000));
}

std::optional<ServerAccess> TestServers::firebird(QString* whyNot) {
    std::optional<ServerAccess> access =
        serverFromEnvironment("TERVANI_TEST_FB_HOST", "TERVANI_TEST_FB_PORT", whyNot);
    if (!access)
        return access;
    access->user = DbAdmin::firebirdUser();
    access->password = qEnvironmentVariable("TERVANI_TEST_FB_PASSWORD");
    access->dataDir = qEnvironmentVariable("TERVANI_TEST_FB_DATADIR");
    if (access->dataDir.isEmpty())
        access->dataDir = QDir::tempPath();
    return access;
}

std::optional<ServerAccess> TestServers::mariadb(QString* whyNot) {
    std::optional<ServerAccess> access =
        serverFromEnvironment("TERVANI_TEST_MYSQL_HOST", "TERVANI_TEST_MYSQL_PORT", whyNot);
    if (!access)
        return access;
    access->user = qEnvironmentVariable("TERVANI_TEST_MYSQL_USER");
    access->password = qEnvironmentVariable("TERVANI_TEST_MYSQL_PASSWORD");
    return access;
}

bool TestServers::required() {
    // Only the exact value "1" counts; "true" or "yes" leave the servers optional.
    return qEnvironmentVariable("TERVANI_REQUIRE_SERVERS") == QLatin1String("1");
}

namespace {

// Database files this process made from a script on the Firebird server, by
// data folder and script; a further database of the same script is a copy
// (schema scripts on the server take seconds, a copy a few milliseconds).
// The server has closed a file once its last attachment ended.
class FirebirdVorlagen {
public:
    // Runs at normal process exit, since the one instance is a function's static object.
    ~FirebirdVorlagen() {
        for (const QString& file : std::as_const(m_files))
            QFile::remove(file);
    }
    QString find(const QString& dataDir, const QString& script) const { return m_files.value(key(dataDir, script)); }
    void add(const QString& dataDir, const QString& script, const QString& file) {
        m_files.insert(key(dataDir, script), file);
    }

private:
    // The zero character marks where the folder ends, so two different pairs do not run together
    // into one key.
    static QString key(const QString& dataDir, const QString& script) { return dataDir + QChar(0) + script; }
    QHash<QString, QString> m_files;
};

FirebirdVorlagen& firebirdVorlagen() {
    static FirebirdVorlagen vorlagen;
    return vorlagen;
}

} // namespace

FirebirdServerDatabase::FirebirdServerDatabase(const ServerAccess& server, const QString& scriptText)
    : m_server(server), m_filePath(QDir(server.dataDir).filePath(uniqueTestName(QStringLiteral("test")) + QStringLiteral(".fdb"))) {
    const QString vorlage = firebirdVorlagen().find(server.dataDir, scriptText);
    // A failed copy is no error: the constructor goes on and builds the database from the script.
    if (!vorlage.isEmpty() && QFile::copy(vorlage, m_filePath))
        return;
    if (!DbAdmin::createFirebirdDatabase(connectionPath(), server.user, server.password, &m_error)) {
        // An empty path tells the destructor that there is no file to remove.
        m_filePath.clear();
        return;
    }
    const QString connection = uniqueTestName(QStringLiteral("fixture"));
    {
        // The handle lives in its own block because removeDatabase needs all QSqlDatabase copies
        // of the connection gone; otherwise Qt warns that it is still in use.
        QSqlDatabase db = DbAdmin::addFirebirdConnection(connection, connectionPath(), server.user, server.password);
        if (!db.open()) {
            m_error = db.lastError().text();
        } else {
            DbAdmin::runSqlScript(db, scriptText, &m_error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    m_error = DbAdmin::withoutSecret(m_error, server.password);
    if (!m_error.isEmpty())
        return;
    const QString kopie = QDir(server.dataDir).filePath(uniqueTestName(QStringLiteral("vorlage")) + QStringLiteral(".fdb"));
    // Copied before the test gets the database, so the template holds only what the script made.
    // If the copy fails, the next fixture runs the script again.
    if (QFile::copy(m_filePath, kopie))
        firebirdVorlagen().add(server.dataDir, scriptText, kopie);
}

FirebirdServerDatabase::~FirebirdServerDatabase() {
    if (!m_filePath.isEmpty())
        QFile::remove(m_filePath);
}

QString FirebirdServerDatabase::connectionPath() const {
    return QStringLiteral("%1/%2:%3").arg(m_server.host).arg(m_server.port).arg(m_filePath);
}

MariaDbServerDatabase::MariaDbServerDatabase(const ServerAccess& server, const QString& scriptText,
                                             const QString& name)
    : m_server(server), m_name(name.isEmpty() ? uniqueTestName(QStringLiteral("tervani_test")) : name) {
    if (!name.isEmpty()) {
        const QString locks = QDir(buildDir()).filePath(QStringLiteral("test-locks"));
        QDir().mkpath(locks);
        // The lower-case name makes "Zuravuza" and "zuravuza" share one lock. As a member, the
        // lock is held as long as the fixture lives.
        m_lock = std::make_unique<QLockFile>(
            QDir(locks).filePath(QStringLiteral("mariadb-%1.lock").arg(name.toLower())));
        m_lock->setStaleLockTime(0);
        if (!m_lock->lock()) {
            m_error = QStringLiteral("Die Sperre für die Datenbank %1 lässt sich nicht setzen").arg(name);
            return;
        }
        // Returning here or above leaves m_dropOnExit false, so the destructor drops nothing.
        if (!DbAdmin::dropMariaDbDatabase(server.mariaDb(), m_name, &m_error))
            return;
    }
    // Dropped with the fixture even when the script failed half-way.
    m_dropOnExit = true;
    DbAdmin::createMariaDbDatabase(server.mariaDb(), m_name, scriptText, &m_error);
}

MariaDbServerDatabase::~MariaDbServerDatabase() {
    if (m_dropOnExit) {
        QString ignored;
        // Members are destroyed after this body, so the lock is released only once the database
        // has been dropped.
        DbAdmin::dropMariaDbDatabase(m_server.mariaDb(), m_name, &ignored);
    }
}

} // namespace TervaniTest
