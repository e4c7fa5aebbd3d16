#pragma once
// A main data module started on a fresh test installation, as the program
// start leaves it, in one of the three kinds of stock database: the local
// file ("LOKAL/U", the default), a database on the Firebird server of the
// test run, or "Zuravuza" on its MariaDB server. In the server modes the
// private database lies in the common documents folder, which points into the
// installation while the object lives. The rules of every area are
// registered as the program's start registers them. Header-only.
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
#include "articles/ArtikelRegeln.h"
#include "datamodule/DataModuleMain.h"
#include "lists/ListenRegeln.h"
#include "locations/LagerRegeln.h"
#include "purchasing/BestellRegeln.h"
#include "routines/Meldungen.h"
#include "stocktaking/InventurRegeln.h"
#include "suppliers/LieferantenRegeln.h"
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
        : m_oldDir(QDir::currentPath()), m_backend(backend) {
        if (!m_installation.isValid()) {
            m_error = m_installation.errorString();
            return;
        }
        if (backend != Backend::Lokal && !prepareServer(backend, server)) return;
        QDir::setCurrent(m_installation.path());
        starten();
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
    Backend backend() const { return m_backend; }

    // A new data module on the same databases, as a new start of the program.
    bool neuStarten() {
        delete DataModuleMain;
        DataModuleMain = nullptr;
        starten();
        return isValid();
    }
    const TestInstallation& installation() const { return m_installation; }
    QString path() const { return m_installation.path(); }
    // The folder the common documents variable names while the object lives.
    QString commonFolder() const { return m_installation.path() + QStringLiteral("/gemeinsam"); }

    // The rules of every area, as the program's start registers them.
    static void regelnAnmelden() {
        ArtikelRegelnAnmelden();
        LagerRegelnAnmelden();
        LieferantenRegelnAnmelden();
        BestellRegelnAnmelden();
        ListenRegelnAnmelden();
        InventurRegelnAnmelden();
    }

private:
    void starten() {
        Dlg::ScriptedDialogs dialogs;
        regelnAnmelden();
        DataModuleMain = new TDataModuleMain;
        // A server start shows its wait window while it connects; any other box is a failure.
        const bool gestartet = DataModuleMain->DataModuleCreate();
        QStringList boxen;
        for (const Dlg::Shown& box : dialogs.shown())
            if (box.kind != Dlg::Kind::Wait) boxen << box.text;
        if (!gestartet || !boxen.isEmpty()) m_error = QStringLiteral("start failed: ") + boxen.join(QStringLiteral(" | "));
    }

    bool prepareServer(Backend backend, const ServerAccess& server) {
        QStringList lines;
        if (backend == Backend::FirebirdServer) {
            m_fb = std::make_unique<FirebirdServerDatabase>(server, schemaScript(QStringLiteral("stock.sql")));
            if (!m_fb->isValid()) {
                m_error = m_fb->errorString();
                return false;
            }
            m_password.emplace("ISC_PASSWORD", server.password.toUtf8());
            lines << QStringLiteral("%1/%2").arg(server.host).arg(server.port) << m_fb->filePath();
        } else {
            m_my = std::make_unique<MariaDbServerDatabase>(server, schemaScript(QStringLiteral("mariadb/stock.sql")),
                                                           QStringLiteral("Zuravuza"));
            if (!m_my->isValid()) {
                m_error = m_my->errorString();
                return false;
            }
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
    Backend m_backend;
    TestInstallation m_installation;
    std::unique_ptr<FirebirdServerDatabase> m_fb;
    std::unique_ptr<MariaDbServerDatabase> m_my;
    std::optional<ScopedEnv> m_password;
    std::optional<ScopedEnv> m_common;
    QString m_error;
};

// A catalogue text in German.
inline QString meldung(int nummer) { return UMeldungstext(SpracheDeutsch, nummer); }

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
// fails the test on a box nobody expected, a box shown while the main
// connection held a transaction, or a transaction left open.
//
// With `wiederverwenden`, the databases of a backend serve every test
// function of the process (a server database takes seconds to make): finish()
// empties the tables the rules write, puts back the counters and colours of
// the settings rows, runs the statements given to nachTest (undoing a test's
// triggers and constraints; errors ignored), and the next start() starts a
// new data module on them.
struct DataModuleWithDialogs {
    std::unique_ptr<StartedDataModule> dm;
    std::unique_ptr<Dlg::ScriptedDialogs> dialoge;
    QStringList boxenInTransaktion;
    bool wiederverwenden = false;

    void start(Backend backend = Backend::Lokal, const ServerAccess& server = {}) {
        if (wiederverwenden && dm && dm->backend() == backend && dm->isValid()) {
            QVERIFY2(dm->neuStarten(), qPrintable(dm->errorString()));
        } else {
            dm.reset();
            dm = std::make_unique<StartedDataModule>(backend, server);
            QVERIFY2(dm->isValid(), qPrintable(dm->errorString()));
            if (wiederverwenden) grundstandMerken();
        }
        dialoge = std::make_unique<Dlg::ScriptedDialogs>();
        boxenInTransaktion.clear();
        dialoge->onShown = [this](const Dlg::Shown& box) {
            if (DataModuleMain && DataModuleMain->ZConMain->inTransaction()) boxenInTransaktion << box.text;
        };
    }
    void finish() {
        const QStringList unexpected = dialoge ? dialoge->unexpected() : QStringList();
        const bool openTransaction = DataModuleMain && DataModuleMain->ZConMain->inTransaction();
        dialoge.reset();
        if (wiederverwenden && dm && DataModuleMain) grundstandHerstellen();
        else dm.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
        QVERIFY2(boxenInTransaktion.isEmpty(),
                 qPrintable(QStringLiteral("shown inside a transaction: ") + boxenInTransaktion.join(QLatin1Char('\n'))));
        QVERIFY(!openTransaction);
    }
    // A statement that undoes what the running test changed in the schema.
    void nachTest(const QString& sql) { m_nachTest << sql; }

private:
    // The tables the rules tests write.
    static QStringList tabellen() {
        return {"Stammdaten", "Lagerorte", "ZugLiefer", "Eingang", "Ausgang", "Umbuch", "Quikbuch", "Bilder",
                "Dokumente", "Seriennummern", "Seriennummern_alt", "Stckliste", "ARTIKELGRUPPEN",
                "ARTIKELMENGENEINHEITEN", "Lager", "LAGERORTTYP", "Lieferanten"};
    }
    void grundstandMerken() {
        Db::Connection& con = *DataModuleMain->ZConMain;
        m_zaehler = {ersterWertVon(con, "SELECT ARTIKELNUMMER FROM ALSYSTEM"),
                     ersterWertVon(con, "SELECT LIEFERANTENNUMMER FROM ALSYSTEM")};
        Db::Connection& prv = *DataModuleMain->ZConPrv;
        m_farben = {ersterWertVon(prv, "SELECT FARBE_INFOZEILE_HINTERGRUND FROM ALSYSTEMPRV"),
                    ersterWertVon(prv, "SELECT FARBE_INFOZEILE_FONT FROM ALSYSTEMPRV")};
    }
    void grundstandHerstellen() {
        // On connections of their own, once the data module has closed its
        // datasets: Firebird refuses to drop what an open statement uses.
        Db::Connection con, prv;
        con.copySettings(*DataModuleMain->ZConMain);
        prv.copySettings(*DataModuleMain->ZConPrv);
        delete DataModuleMain;
        DataModuleMain = nullptr;
        const auto still = [](auto arbeit) {
            try {
                arbeit();
            } catch (...) {
            }
        };
        still([&] { con.connect(); });
        still([&] { prv.connect(); });
        for (const QString& sql : std::as_const(m_nachTest)) still([&] { con.executeCommand(sql); });
        m_nachTest.clear();
        for (const QString& t : tabellen()) still([&] { con.execute(QStringLiteral("DELETE FROM ") + t); });
        still([&] { con.execute("UPDATE ALSYSTEM SET ARTIKELNUMMER = ?, LIEFERANTENNUMMER = ?", m_zaehler); });
        still([&] {
            prv.execute("UPDATE ALSYSTEMPRV SET FARBE_INFOZEILE_HINTERGRUND = ?, FARBE_INFOZEILE_FONT = ?", m_farben);
        });
    }
    static QVariant ersterWertVon(Db::Connection& con, const char* sql) {
        Db::Query q;
        q.setConnection(&con);
        q.setSql(QLatin1String(sql));
        q.open();
        return q.isEmpty() ? QVariant() : q.field(0)->value();
    }

    QVariantList m_zaehler, m_farben;
    QStringList m_nachTest;
};

// initTestCase_data() rows, one per kind of stock database, with the column
// "backend"; a test function reads it with QFETCH_GLOBAL and skips a server
// row without its server (TERVANI_SERVER_FOR). TERVANI_BACKEND, when set,
// keeps the one row of that name (CTest runs each backend as a test of its own).
inline void backendZeilen() {
    QTest::addColumn<Backend>("backend");
    const QString nur = qEnvironmentVariable("TERVANI_BACKEND");
    const std::pair<const char*, Backend> zeilen[] = {
        {"LOKAL/U", Backend::Lokal}, {"Firebird-Server", Backend::FirebirdServer}, {"MYSQL", Backend::MariaDb}};
    for (const auto& [name, backend] : zeilen)
        if (nur.isEmpty() || nur == QLatin1String(name)) QTest::newRow(name) << backend;
}

} // namespace TervaniTest
