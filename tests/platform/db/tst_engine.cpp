// The embedded engine shared by several programs and users, and the end of the
// program on SIGTERM and SIGINT. Each side runs as a process of its own.
#include "TestInstallation.h"
#include "TestMain.h"

#include "db/Connection.h"
#include "db/FirebirdEngine.h"
#include "db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using TervaniTest::TestInstallation;

namespace {

// Generous bounds for a process to reach a point; never a measured time.
constexpr int kWartenMs = 120000;

// A probe or the program as a separate process, read line by line.
struct Prozess {
    QProcess p;
    QString ausgabe;

    explicit Prozess(const QString& folder = QString()) {
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    }
    ~Prozess() {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(kWartenMs);
        }
    }
    // Waits until the output holds `text`; false when the process ended or
    // the bound passed first.
    bool warteAuf(const QString& text) {
        for (;;) {
            ausgabe += QString::fromLocal8Bit(p.readAll());
            if (ausgabe.contains(text)) return true;
            if (p.state() == QProcess::NotRunning || !p.waitForReadyRead(kWartenMs)) {
                ausgabe += QString::fromLocal8Bit(p.readAll());
                return ausgabe.contains(text);
            }
        }
    }
    // Closes the input (the probe's cue to finish) and waits for the end.
    bool beenden() {
        p.closeWriteChannel();
        const bool ok = p.waitForFinished(kWartenMs);
        ausgabe += QString::fromLocal8Bit(p.readAll());
        return ok && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

Db::Connection* verbinden(const QString& database, QObject* parent) {
    auto* con = new Db::Connection(parent);
    con->protocol = QStringLiteral("firebird-2.1");
    con->database = database;
    con->user = QStringLiteral("SYSDBA");
    con->connect();
    return con;
}

QVariant lesen(Db::Connection* con, const QString& sql) {
    Db::ReadOnlyQuery q;
    q.setConnection(con);
    q.setSql(sql);
    q.open();
    const QVariant v = q.field(0)->value();
    q.close();
    return v;
}

int gruppen(Db::Connection* con) {
    return lesen(con, QStringLiteral("SELECT COUNT(*) FROM ARTIKELGRUPPEN")).toInt();
}

// Holds the stock database of the installation open in a QProcess's
// /proc/<pid>/fd, i.e. the program has connected.
bool haeltOffen(qint64 pid, const QString& datei) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    const QString ziel = QFileInfo(datei).canonicalFilePath();
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == ziel) return true;
    return false;
}

} // namespace

class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void zweiProgrammeSchreibenInEineDatenbank();
    void sperrdateienSindFuerJedenBenutzerOffen();
    void einBenutzerOhneRootRechte();
    void signalBeendetWieEnde_data();
    void signalBeendetWieEnde();
    void programmEndetAufSigterm();
};

// This process and two probes hold one local database open at the same time
// and each writes to it; each sees the others' rows.
void TestEngine::zweiProgrammeSchreibenInEineDatenbank() {
    TestInstallation installation;
    QVERIFY2(installation.isValid(), qPrintable(installation.errorString()));
    QObject besitzer;
    Db::Connection* con = verbinden(installation.stockDbPath(), &besitzer);
    con->execute(QStringLiteral("INSERT INTO ARTIKELGRUPPEN (GRUPPE) VALUES ('Test')"));

    Prozess a, b;
    a.p.start(QStringLiteral(TERVANI_ENGINE_PROBE), {installation.stockDbPath(), QStringLiteral("A")});
    QVERIFY2(a.warteAuf(QStringLiteral("geschrieben")), qPrintable(a.ausgabe));
    b.p.start(QStringLiteral(TERVANI_ENGINE_PROBE), {installation.stockDbPath(), QStringLiteral("B")});
    QVERIFY2(b.warteAuf(QStringLiteral("geschrieben")), qPrintable(b.ausgabe));

    QCOMPARE(gruppen(con), 3);
    con->execute(QStringLiteral("INSERT INTO ARTIKELGRUPPEN (GRUPPE) VALUES ('Test 2')"));
    QVERIFY2(a.beenden(), qPrintable(a.ausgabe));
    QVERIFY2(a.ausgabe.contains(QStringLiteral("gruppen 4")), qPrintable(a.ausgabe));
    QVERIFY2(b.beenden(), qPrintable(b.ausgabe));
    QVERIFY2(b.ausgabe.contains(QStringLiteral("gruppen 4")), qPrintable(b.ausgabe));
    con->disconnect();
}

// The engine narrows its lock files to owner and group; the program's
// configuration opens them to every user, so a second user can join.
void TestEngine::sperrdateienSindFuerJedenBenutzerOffen() {
    TestInstallation installation;
    QVERIFY2(installation.isValid(), qPrintable(installation.errorString()));
    QObject besitzer;
    Db::Connection* con = verbinden(installation.stockDbPath(), &besitzer);
    QCOMPARE(gruppen(con), 0);

    const QString ordner = Db::firebirdLockFolder();
    QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), ordner);
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(ordner).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_mode & 01777, mode_t(01777));
    QStringList eng;
    const QFileInfoList dateien = QDir(ordner).entryInfoList(QDir::Files | QDir::Hidden);
    QVERIFY(!dateien.isEmpty());
    for (const QFileInfo& datei : dateien) {
        if (::lstat(QFile::encodeName(datei.filePath()).constData(), &st) != 0) continue; // gone meanwhile
        const mode_t gruppe = (st.st_mode & 0060) >> 3;
        if ((st.st_mode & gruppe) != gruppe) eng << datei.fileName();
    }
    QVERIFY2(eng.isEmpty(), qPrintable(eng.join(QLatin1Char(' '))));

    QFile conf(qEnvironmentVariable("FIREBIRD") + QStringLiteral("/firebird.conf"));
    QVERIFY(conf.open(QIODevice::ReadOnly));
    QVERIFY(conf.readAll().contains(QByteArray("ServerMode = ") + Db::kFirebirdServerMode));
    con->disconnect();
}

// The user nobody, with no home and no group in common with this process,
// writes to an installation of its own while this process (root) holds it
// open: the lock files that root made are open to it.
void TestEngine::einBenutzerOhneRootRechte() {
    if (::geteuid() != 0) QSKIP("only root can start a probe as the user nobody");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) QSKIP("setpriv (util-linux) is not installed");

    TestInstallation installation;
    QVERIFY2(installation.isValid(), qPrintable(installation.errorString()));
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    // The probe and the databases in a folder that nobody may write.
    const QString probe = ordner.filePath(QStringLiteral("probe"));
    const QString db = ordner.filePath(QStringLiteral("ZURAVUZA.GDB"));
    QVERIFY(QFile::copy(QStringLiteral(TERVANI_ENGINE_PROBE), probe));
    QVERIFY(QFile::copy(installation.stockDbPath(), db));
    QVERIFY(QFile::setPermissions(probe, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(ordner.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther));
    for (const QString& pfad : {ordner.path(), db})
        QCOMPARE(::chown(QFile::encodeName(pfad).constData(), 65534, 65534), 0);

    QObject besitzer;
    Db::Connection* con = verbinden(db, &besitzer);
    con->execute(QStringLiteral("INSERT INTO ARTIKELGRUPPEN (GRUPPE) VALUES ('root')"));

    Prozess nobody;
    // A sanitizer build names its leak suppressions by a path in the source
    // tree, which nobody may not reach: the probe gets a copy beside itself.
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    const QString lsan = umgebung.value(QStringLiteral("LSAN_OPTIONS"));
    static const QRegularExpression unterdrueckungen(QStringLiteral("suppressions=([^:]+)"));
    if (const QRegularExpressionMatch m = unterdrueckungen.match(lsan); m.hasMatch()) {
        const QString kopie = ordner.filePath(QStringLiteral("lsan.supp"));
        QVERIFY(QFile::copy(m.captured(1), kopie));
        QVERIFY(QFile::setPermissions(kopie, QFile::ReadOwner | QFile::ReadOther));
        umgebung.insert(QStringLiteral("LSAN_OPTIONS"), QString(lsan).replace(m.captured(1), kopie));
    }
    nobody.p.setProcessEnvironment(umgebung);
    nobody.p.start(setpriv, {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                             QStringLiteral("--clear-groups"), QStringLiteral("--"), probe, db, QStringLiteral("nobody")});
    QVERIFY2(nobody.warteAuf(QStringLiteral("geschrieben")), qPrintable(nobody.ausgabe));
    QCOMPARE(gruppen(con), 2);
    QVERIFY2(nobody.beenden(), qPrintable(nobody.ausgabe));
    QVERIFY2(nobody.ausgabe.contains(QStringLiteral("gruppen 2")), qPrintable(nobody.ausgabe));
    con->disconnect();
}

void TestEngine::signalBeendetWieEnde_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// The program with an unsaved change of an article gets the signal: it ends
// with 0 and without a box, the engine still serves it while it closes, the
// change is not stored, and the database opens again.
void TestEngine::signalBeendetWieEnde() {
    QFETCH(int, signal);
    TestInstallation installation;
    QVERIFY2(installation.isValid(), qPrintable(installation.errorString()));
    {
        QObject besitzer;
        Db::Connection* con = verbinden(installation.stockDbPath(), &besitzer);
        con->execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1) VALUES ('1', 'Schraube')"));
        con->disconnect();
    }
    Prozess programm(installation.path());
    programm.p.start(QStringLiteral(TERVANI_SIGNAL_PROBE), {});
    QVERIFY2(programm.warteAuf(QStringLiteral("bereit")), qPrintable(programm.ausgabe));
    QCOMPARE(::kill(pid_t(programm.p.processId()), signal), 0);
    QVERIFY2(programm.p.waitForFinished(kWartenMs), qPrintable(programm.ausgabe));
    programm.ausgabe += QString::fromLocal8Bit(programm.p.readAll());
    QCOMPARE(programm.p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programm.p.exitCode(), 0);
    QVERIFY2(programm.ausgabe.contains(QStringLiteral("ende 0")), qPrintable(programm.ausgabe));
    QVERIFY2(!programm.ausgabe.contains(QStringLiteral("DIALOG:")), qPrintable(programm.ausgabe));
    QVERIFY2(programm.ausgabe.contains(QStringLiteral("datenbank erreichbar")), qPrintable(programm.ausgabe));

    QObject besitzer;
    Db::Connection* con = verbinden(installation.stockDbPath(), &besitzer);
    QCOMPARE(lesen(con, QStringLiteral("SELECT ARTIKELBEZEICHNUNG1 FROM Stammdaten WHERE ARTIKELNUMMER = '1'")).toString(),
             QStringLiteral("Schraube"));
    con->disconnect();
}

// The program itself: started on a fresh installation, it ends with 0 on
// SIGTERM once it has connected.
void TestEngine::programmEndetAufSigterm() {
    TestInstallation installation;
    QVERIFY2(installation.isValid(), qPrintable(installation.errorString()));
    Prozess programm(installation.path());
    programm.p.start(QStringLiteral(TERVANI_PROGRAM), {});
    QVERIFY2(programm.p.waitForStarted(kWartenMs), qPrintable(programm.p.errorString()));
    const qint64 pid = programm.p.processId();
    // Connected means the signal handling is in place (it comes first).
    bool verbunden = false;
    for (int i = 0; i < kWartenMs / 50 && !verbunden && programm.p.state() == QProcess::Running; ++i) {
        verbunden = haeltOffen(pid, installation.privateDbPath());
        if (!verbunden) programm.p.waitForFinished(50);
    }
    QVERIFY2(verbunden, qPrintable(QString::fromLocal8Bit(programm.p.readAll())));
    QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
    QVERIFY(programm.p.waitForFinished(kWartenMs));
    QCOMPARE(programm.p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programm.p.exitCode(), 0);
}

TERVANI_TEST_MAIN(TestEngine)
#include "tst_engine.moc"
