#pragma once
// A main data module started on a fresh test installation, as the program
// start leaves it, in one of the three kinds of stock database: the local
// file ("LOKAL/U", the default), a database on the Firebird server of the
// test run, or "Zuravuza" on its MariaDB server. In the server modes the
// private database lies in the common documents folder, which points into the
// installation while the object lives. Header-only: tests that use it link
// tervani_core.
//
//   TervaniTest::StartedDataModule dm;
//   QVERIFY2(dm.isValid(), qPrintable(dm.errorString()));
//   DataModuleMain->ZQueryMain ...
//
//   TERVANI_FIREBIRD_SERVER(fb);
//   TervaniTest::StartedDataModule dm(TervaniTest::Backend::FirebirdServer, fb);

#include "TestInstallation.h"
#include "TestDatenbank.h"
#include "TestServers.h"
#include "datamodule/DataModuleMain.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>
#include <optional>

namespace TervaniTest {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() { m_had ? qputenv(m_name, m_old) : qunsetenv(m_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

class StartedDataModule {
public:
    explicit StartedDataModule(Backend backend = Backend::Lokal, const ServerAccess& server = {})
        : m_oldDir(QDir::currentPath()) {
        if (!m_installation.isValid()) { m_error = m_installation.errorString(); return; }
        if (backend != Backend::Lokal && !prepareServer(backend, server)) return;
        QDir::setCurrent(m_installation.path());
        Dlg::ScriptedDialogs dialogs;
        DataModuleMain = new TDataModuleMain;
        // A server start shows its wait window while it connects; any other box is a failure.
        const bool gestartet = DataModuleMain->DataModuleCreate();
        QStringList boxen;
        for (const Dlg::Shown& box : dialogs.shown())
            if (box.kind != Dlg::Kind::Wait) boxen << box.text;
        if (!gestartet || !boxen.isEmpty()) m_error = QStringLiteral("start failed: ") + boxen.join(QStringLiteral(" | "));
    }
    ~StartedDataModule() {
        delete DataModuleMain;
        DataModuleMain = nullptr;
        QDir::setCurrent(m_oldDir);
    }
    StartedDataModule(const StartedDataModule&) = delete;
    StartedDataModule& operator=(const StartedDataModule&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    const TestInstallation& installation() const { return m_installation; }
    QString path() const { return m_installation.path(); }
    // The folder the common documents variable names while the object lives.
    QString commonFolder() const { return m_installation.path() + QStringLiteral("/gemeinsam"); }

private:
    bool prepareServer(Backend backend, const ServerAccess& server) {
        QStringList lines;
        if (backend == Backend::FirebirdServer) {
            m_fb = std::make_unique<FirebirdServerDatabase>(server, schemaScript(QStringLiteral("stock.sql")));
            if (!m_fb->isValid()) { m_error = m_fb->errorString(); return false; }
            m_password.emplace("ISC_PASSWORD", server.password.toUtf8());
            lines << QStringLiteral("%1/%2").arg(server.host).arg(server.port) << m_fb->filePath();
        } else {
            m_my = std::make_unique<MariaDbServerDatabase>(server, schemaScript(QStringLiteral("mariadb/stock.sql")),
                                                          QStringLiteral("Zuravuza"));
            if (!m_my->isValid()) { m_error = m_my->errorString(); return false; }
            lines << QStringLiteral("MYSQL") << server.host << server.user << server.password
                  << QString::number(server.port);
        }
        while (lines.size() < 5) lines << QString();
        QFile ini(m_installation.startupFilePath());
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            ini.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n") < 0) {
            m_error = QStringLiteral("start-up file not written");
            return false;
        }
        ini.close();
        const QString datenbk = commonFolder() + QStringLiteral("/Morvel/Datenbk");
        if (!QDir().mkpath(datenbk) ||
            !QFile::copy(m_installation.privateDbPath(), datenbk + QStringLiteral("/QUOPIPRV.GDB"))) {
            m_error = QStringLiteral("private database not copied");
            return false;
        }
        m_common.emplace("TERVANI_COMMON_DOCUMENTS", commonFolder().toUtf8());
        return true;
    }

    QString m_oldDir;
    TestInstallation m_installation;
    std::unique_ptr<FirebirdServerDatabase> m_fb;
    std::unique_ptr<MariaDbServerDatabase> m_my;
    std::optional<ScopedEnv> m_password;
    std::optional<ScopedEnv> m_common;
    QString m_error;
};

// The first column of the first row of a query (NULL when it has none); the
// values go to the parameters :P1, :P2, ... in order.
inline QVariant ersterWert(Db::Connection& con, const QString& sql, const QVariantList& werte = {}) {
    Db::Query q;
    q.setConnection(&con);
    q.setSql(sql);
    for (int i = 0; i < werte.size(); ++i) q.setParam(QStringLiteral("P%1").arg(i + 1), werte[i]);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0)->value();
}

// A started data module and scripted dialogs for one test function. finish()
// fails the test on a box nobody expected or a transaction left open.
struct DataModuleWithDialogs {
    std::unique_ptr<StartedDataModule> dm;
    std::unique_ptr<Dlg::ScriptedDialogs> dialoge;

    void start(Backend backend = Backend::Lokal, const ServerAccess& server = {}) {
        dm = std::make_unique<StartedDataModule>(backend, server);
        QVERIFY2(dm->isValid(), qPrintable(dm->errorString()));
        dialoge = std::make_unique<Dlg::ScriptedDialogs>();
    }
    void finish() {
        const QStringList unexpected = dialoge ? dialoge->unexpected() : QStringList();
        const bool openTransaction = DataModuleMain && DataModuleMain->ZConMain->inTransaction();
        dialoge.reset();
        dm.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
        QVERIFY(!openTransaction);
    }
};

} // namespace TervaniTest
