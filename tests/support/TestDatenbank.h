#pragma once
// A fresh database of a test's own schema on one of the three kinds of
// database the program runs on, and how a connection of the layer reaches
// it. Header-only.
//
//   TERVANI_SERVER_FOR(backend, server);          // skips when the run has none
//   TervaniTest::TestDatenbank db(backend, server, firebirdScript, mariaDbScript);
//   QVERIFY2(db.isValid(), qPrintable(db.errorString()));
//   Db::Connection c;
//   db.configure(c);

#include "TestServers.h"
#include "db/Connection.h"
#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/SqlScript.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <memory>

namespace TervaniTest {

enum class Backend { Lokal,
                     FirebirdServer,
                     MariaDb };

class TestDatenbank {
public:
    TestDatenbank(Backend backend, const ServerAccess& server, const QString& firebirdScript,
                  const QString& mariaDbScript)
        : m_backend(backend), m_server(server) {
        switch (backend) {
        case Backend::Lokal: createLocal(firebirdScript); break;
        case Backend::FirebirdServer:
            m_fb = std::make_unique<FirebirdServerDatabase>(server, firebirdScript);
            m_error = m_fb->errorString();
            break;
        case Backend::MariaDb:
            m_my = std::make_unique<MariaDbServerDatabase>(server, mariaDbScript);
            m_error = m_my->errorString();
            break;
        }
    }
    TestDatenbank(const TestDatenbank&) = delete;
    TestDatenbank& operator=(const TestDatenbank&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    void configure(Db::Connection& c) const {
        c.protocol = m_backend == Backend::MariaDb ? QStringLiteral("mysql-5") : QStringLiteral("firebird-2.1");
        if (m_backend == Backend::Lokal) {
            c.database = localPath();
            c.user = DbAdmin::firebirdUser();
            c.password = DbAdmin::firebirdPassword();
            return;
        }
        c.hostName = m_server.host;
        c.port = m_server.port;
        c.database = m_backend == Backend::MariaDb ? m_my->name() : m_fb->filePath();
        c.user = m_server.user;
        c.password = m_server.password;
    }

private:
    QString localPath() const { return m_dir.filePath(QStringLiteral("TEST.GDB")); }

    void createLocal(const QString& script) {
        if (!DbAdmin::createFirebirdDatabase(localPath(), DbAdmin::firebirdUser(), DbAdmin::firebirdPassword(),
                                             &m_error))
            return;
        const QString name = uniqueTestName(QStringLiteral("schema"));
        {
            QSqlDatabase db =
                DbAdmin::addFirebirdConnection(name, localPath(), DbAdmin::firebirdUser(), DbAdmin::firebirdPassword());
            if (!db.open()) m_error = db.lastError().text();
            else if (!DbAdmin::runSqlScript(db, script, &m_error) && m_error.isEmpty())
                m_error = QStringLiteral("schema script failed");
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    Backend m_backend;
    ServerAccess m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<FirebirdServerDatabase> m_fb;
    std::unique_ptr<MariaDbServerDatabase> m_my;
    QString m_error;
};

} // namespace TervaniTest

// Declares `access`, the server of the backend (empty for the local file);
// without that server the test skips, or fails when servers are required.
#define TERVANI_SERVER_FOR(backend, access)                  \
    TervaniTest::ServerAccess access;                        \
    if ((backend) == TervaniTest::Backend::FirebirdServer) { \
        TERVANI_FIREBIRD_SERVER(access##Fb_);                \
        access = access##Fb_;                                \
    } else if ((backend) == TervaniTest::Backend::MariaDb) { \
        TERVANI_MARIADB_SERVER(access##My_);                 \
        access = access##My_;                                \
    }
