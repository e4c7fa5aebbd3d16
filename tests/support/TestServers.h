#pragma once
// The Firebird and MariaDB servers of the test run (scripts/test-servers).
//
// They are found through the environment that "scripts/test-servers env"
// prints. Without it a server test skips; with TERVANI_REQUIRE_SERVERS=1 (CI)
// it fails instead:
//
//   TERVANI_FIREBIRD_SERVER(fb);      // declares ServerAccess fb or skips
//   FirebirdServerDatabase db(fb, schemaScript("stock.sql"));
//   QVERIFY2(db.isValid(), qPrintable(db.errorString()));

#include "dbadmin/MariaDbAdmin.h"

#include <QLockFile>
#include <QString>
#include <QtTest>
#include <memory>
#include <optional>

namespace TervaniTest {

struct ServerAccess {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString dataDir; // Firebird only: the folder in which the server makes test databases

    DbAdmin::MariaDbServer mariaDb() const { return {host, port, user, password}; }
};

class TestServers {
public:
    // TERVANI_TEST_FB_HOST/_PORT/_PASSWORD (user from ISC_USER, default SYSDBA).
    static std::optional<ServerAccess> firebird(QString* whyNot);
    // TERVANI_TEST_MYSQL_HOST/_PORT/_USER/_PASSWORD.
    static std::optional<ServerAccess> mariadb(QString* whyNot);
    // TERVANI_REQUIRE_SERVERS=1: a missing server is a failure.
    static bool required();
};

// A new database file on the Firebird server, made for one test and removed
// afterwards. connectionPath() is "host/port:file" as the program writes it.
class FirebirdServerDatabase {
public:
    FirebirdServerDatabase(const ServerAccess& server, const QString& scriptText);
    ~FirebirdServerDatabase();
    FirebirdServerDatabase(const FirebirdServerDatabase&) = delete;
    FirebirdServerDatabase& operator=(const FirebirdServerDatabase&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    QString filePath() const { return m_filePath; }
    QString connectionPath() const;

private:
    ServerAccess m_server;
    QString m_filePath;
    QString m_error;
};

// A new database on the MariaDB server, made for one test and dropped
// afterwards. Without a name it gets a unique one. With a fixed name (the
// program's own "Zuravuza") the fixture holds a lock so that parallel tests
// take turns, and drops a leftover database of that name first.
class MariaDbServerDatabase {
public:
    MariaDbServerDatabase(const ServerAccess& server, const QString& scriptText, const QString& name = QString());
    ~MariaDbServerDatabase();
    MariaDbServerDatabase(const MariaDbServerDatabase&) = delete;
    MariaDbServerDatabase& operator=(const MariaDbServerDatabase&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    QString name() const { return m_name; }

private:
    ServerAccess m_server;
    QString m_name;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    bool m_dropOnExit = false;
};

// A name no other test process uses: prefix, process id, counter, random.
QString uniqueTestName(const QString& prefix);

} // namespace TervaniTest

#define TERVANI_TEST_SERVER_(access, getter)                                                    \
    QString access##WhyNot;                                                                     \
    const std::optional<TervaniTest::ServerAccess> access##Found =                              \
        TervaniTest::TestServers::getter(&access##WhyNot);                                      \
    if (!access##Found) {                                                                       \
        if (TervaniTest::TestServers::required())                                               \
            QFAIL(qPrintable(access##WhyNot + QStringLiteral(" (TERVANI_REQUIRE_SERVERS=1)"))); \
        QSKIP(qPrintable(access##WhyNot));                                                      \
    }                                                                                           \
    const TervaniTest::ServerAccess access = *access##Found

#define TERVANI_FIREBIRD_SERVER(access) TERVANI_TEST_SERVER_(access, firebird)
#define TERVANI_MARIADB_SERVER(access) TERVANI_TEST_SERVER_(access, mariadb)
