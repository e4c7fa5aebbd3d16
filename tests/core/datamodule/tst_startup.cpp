// Program start: the start-up file, the connection modes, the failure
// messages and the opening of the base datasets.
#include "StartedDataModule.h"
#include "TestMain.h"
#include "TestServers.h"

#include "datamodule/DataModuleMain.h"
#include "Programm.h"
#include "datamodule/Startdatei.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWidget>

#include <sys/stat.h>

using TervaniTest::StartedDataModule;

namespace {

// QVERIFY leaves only this helper when opening fails; the test is then marked as failed, but its
// caller carries on. The content is flushed when f is destroyed, so the file is complete on
// return.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Scripted dialogs that also note whether the wait window was still on
// screen when a box came.
class WatchingDialogs : public Dlg::ScriptedDialogs {
public:
    // Stays true once set, so one box over a visible wait window is enough, whatever boxes follow.
    bool waitWindowUnderABox = false;
    // The look at the screen comes before the scripted answer, while the situation the user would
    // see is still in place.
    Dlg::Answer ask(const Dlg::Shown& box) override {
        if (waitWindowVisible()) waitWindowUnderABox = true;
        return ScriptedDialogs::ask(box);
    }
    // Static, because startIn and the MariaDB test also ask after the start has ended. It goes by
    // the object name of the top-level widgets, and a window that exists but is hidden does not
    // count.
    static bool waitWindowVisible() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Wartefenster" && w->isVisible()) return true;
        return false;
    }
};

// Runs the data module's create handler in a folder; returns the boxes shown.
struct StartAttempt {
    // The result of DataModuleCreate. It can be true although a box was shown, as when a base
    // dataset fails to open.
    bool ok = false;
    QStringList boxes;       // message boxes
    QStringList waitWindows; // texts of the wait windows
    bool waitWindowUnderABox = false;
    // Whether the wait window was still visible after DataModuleCreate had returned.
    bool waitWindowLeft = false;
};
// The start takes the current directory as program directory, so it is switched for the attempt
// and put back afterwards. prepare runs between construction and DataModuleCreate, the point at
// which a test can still change a dataset's SQL.
StartAttempt startIn(const QString& folder, const std::function<void(TDataModuleMain&)>& prepare = {}) {
    const QString old = QDir::currentPath();
    QDir::setCurrent(folder);
    // Has to exist before the start: it records and answers the boxes that would otherwise wait
    // for a user.
    WatchingDialogs dialogs;
    StartAttempt a;
    DataModuleMain = new TDataModuleMain;
    if (prepare) prepare(*DataModuleMain);
    a.ok = DataModuleMain->DataModuleCreate();
    // Wait windows and message boxes arrive in one list. Sorting them apart lets a test expect
    // exactly one message even when a wait window came first.
    for (const Dlg::Shown& box : dialogs.shown())
        (box.kind == Dlg::Kind::Wait ? a.waitWindows : a.boxes) << box.text;
    a.waitWindowUnderABox = dialogs.waitWindowUnderABox;
    // Asked before the data module is deleted, so the answer is the state that DataModuleCreate
    // itself left behind.
    a.waitWindowLeft = WatchingDialogs::waitWindowVisible();
    delete DataModuleMain;
    // Leaves no dangling global pointer behind for the next test.
    DataModuleMain = nullptr;
    QDir::setCurrent(old);
    return a;
}

// Puts an entry of a kind into a folder: "file:<text>", "fifo", "folder",
// "zero" (a link to /dev/zero), "dangling" (a link to nothing), "big" (a
// start-up file followed by 1 MiB), "unreadable" (a link to a regular file
// whose reading fails).
void makeEntry(const QString& folder, const QString& name, const QString& kind) {
    QDir().mkpath(folder);
    const QString path = folder + "/" + name;
    // mkfifo is a system call wrapper and needs the path as bytes in the file system's encoding.
    const QByteArray native = QFile::encodeName(path);
    if (kind.startsWith("file:")) {
        writeFile(path, kind.mid(5).toUtf8());
    } else if (kind == "fifo") {
        // Opening a FIFO for reading blocks until a writer comes, and none does here. Code that
        // opened it like a normal file would hang the test.
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "zero") {
        // Reading /dev/zero never reaches an end, so a reader without a check of the file type or
        // a limit would not finish.
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link(folder + "/gibt-es-nicht", path));
    } else if (kind == "big") {
        // The first line is a valid mode, so nothing but the size can get the file refused: 9
        // bytes of text and 1048576 blanks.
        writeFile(path, "LOKAL/U\r\n" + QByteArray(1 << 20, ' '));
    } else if (kind == "unreadable") {
        // Reading the process's memory at offset 0 fails with an I/O error.
        QVERIFY(QFile::link("/proc/self/mem", path));
    } else {
        QFAIL(qPrintable("unknown kind " + kind));
    }
}

} // namespace

// Working directory, environment, DataModuleMain and the common folder belong to the whole
// process, so what one test leaves there can reach the next. Tests that change them mostly undo it
// themselves; start-up files in the common folder are left to cleanup().
class StartupTest : public QObject {
    Q_OBJECT
    QString common() const { return UGemeinsameDokumenteOrdner(); }

private slots:
    void cleanup() {
        // Every spelling and kind of start-up file a test left in the common folder.
        QDir morvel(common() + "Morvel");
        // QDir::System is needed to list FIFOs and dangling links; without it those entries would
        // stay. QTest calls cleanup after each test function and data row, and a leftover here
        // would be found before the next test's file in the current directory.
        for (const QFileInfo& e : morvel.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (e.fileName().compare("Quopiini.txt", Qt::CaseInsensitive) != 0) continue;
            // isDir() follows links, hence the second condition: a link to a folder is removed as
            // a link, and the folder it points to keeps its contents.
            if (e.isDir() && !e.isSymLink()) QDir(e.filePath()).removeRecursively();
            else QFile::remove(e.filePath());
        }
    }

    void modeTable_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("database"); // "<P>" program dir, "<C>" common folder
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("privat");
        QTest::addColumn<bool>("portOk");
        // Local mode puts both databases below the program folder and leaves host and port empty.
        // The blank lines after the mode have no effect.
        QTest::newRow("LOKAL/U") << QByteArray("LOKAL/U\r\n\r\n\r\n\r\n\r\n") << "firebird-2.1"
                                 << ""
                                 << "<P>/Datenbk/ZURAVUZA.GDB"
                                 << "SYSDBA"
                                 << "" << 0
                                 << "<P>/Datenbk/QUOPIPRV.GDB" << true;
        // The mode word is accepted in any case. "<C>" is followed directly by Morvel because the
        // common folder ends in a slash, while the program folder does not.
        QTest::newRow("lokal/c lower case") << QByteArray("lokal/c\n") << "firebird-2.1"
                                            << ""
                                            << "<C>Morvel/Datenbk/ZURAVUZA.GDB"
                                            << "SYSDBA"
                                            << "" << 0
                                            << "<C>Morvel/Datenbk/QUOPIPRV.GDB" << true;
        QTest::newRow("two lines, local") << QByteArray("LOKAL/U\r\nirrelevant") << "firebird-2.1"
                                          << ""
                                          << "<P>/Datenbk/ZURAVUZA.GDB"
                                          << "SYSDBA"
                                          << "" << 0
                                          << "<P>/Datenbk/QUOPIPRV.GDB" << true;
        // Here the lines mean mode, host, user, password and port. The database name is fixed and
        // not read from the file, and the private database stays a Firebird file in the common
        // folder.
        QTest::newRow("mysql lower case") << QByteArray("mysql\r\ndbhost\r\nlager\r\ngeheim\r\n3307\r\n") << "mysql-5"
                                          << "dbhost"
                                          << "Zuravuza"
                                          << "lager"
                                          << "geheim" << 3307
                                          << "<C>Morvel/Datenbk/QUOPIPRV.GDB" << true;
        // An unusable port does not empty the plan: host, user and password are still filled in,
        // port is 0, and portOk tells the caller to refuse.
        QTest::newRow("MYSQL, port not a number") << QByteArray("MYSQL\ndbhost\nlager\ngeheim\nx33\n") << "mysql-5"
                                                  << "dbhost"
                                                  << "Zuravuza"
                                                  << "lager"
                                                  << "geheim" << 0
                                                  << "<C>Morvel/Datenbk/QUOPIPRV.GDB" << false;
        // A missing port line counts as a bad port; no default port is put in its place.
        QTest::newRow("MYSQL, no port") << QByteArray("MYSQL\ndbhost\nlager\ngeheim\n") << "mysql-5"
                                        << "dbhost"
                                        << "Zuravuza"
                                        << "lager"
                                        << "geheim" << 0
                                        << "<C>Morvel/Datenbk/QUOPIPRV.GDB" << false;
        // The leading blank keeps the line from matching the mode word. It is then taken as a
        // Firebird host name, blank included, and the second line becomes the database path.
        QTest::newRow("' MYSQL' is a server name") << QByteArray(" MYSQL\n/data/lager.gdb\n") << "firebird-2.1"
                                                   << " MYSQL"
                                                   << "/data/lager.gdb"
                                                   << "SYSDBA"
                                                   << "" << 0
                                                   << "<C>Morvel/Datenbk/QUOPIPRV.GDB" << true;
        // With a Firebird server only the first two lines count. x, y and 1 turn up nowhere in the
        // plan: the user is SYSDBA, the password empty and the port 0, with portOk still true.
        QTest::newRow("Firebird server") << QByteArray("lagerserver\r\n/srv/ZURAVUZA.GDB\r\nx\r\ny\r\n1\r\n")
                                         << "firebird-2.1"
                                         << "lagerserver"
                                         << "/srv/ZURAVUZA.GDB"
                                         << "SYSDBA"
                                         << ""
                                         << 0 << "<C>Morvel/Datenbk/QUOPIPRV.GDB" << true;
        QTest::newRow("empty first line") << QByteArray("\r\n/srv/Z.GDB\r\n") << "firebird-2.1"
                                          << ""
                                          << "/srv/Z.GDB"
                                          << "SYSDBA"
                                          << "" << 0
                                          << "<C>Morvel/Datenbk/QUOPIPRV.GDB" << true;
    }
    void modeTable() {
        QFETCH(QByteArray, file);
        QFETCH(QString, protocol);
        QFETCH(QString, host);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, port);
        QFETCH(QString, privat);
        QFETCH(bool, portOk);
        // The expected SYSDBA and empty password hold only while these variables are unset, so
        // values from the caller's environment must not get in.
        qunsetenv("ISC_USER");
        qunsetenv("ISC_PASSWORD");
        const QString prog = "/prog", commonFolder = "/common/";
        // Turns the placeholders of the table into the folders passed to UVerbindungsPlan:
        // "<C>Morvel/Datenbk/QUOPIPRV.GDB" becomes "/common/Morvel/Datenbk/QUOPIPRV.GDB".
        auto expand = [&](QString s) { return s.replace("<P>", prog).replace("<C>", commonFolder); };
        const VerbindungsPlan plan = UVerbindungsPlan(UStartDateiZerlegen(file), prog, commonFolder);
        QCOMPARE(plan.main.protocol, protocol);
        QCOMPARE(plan.main.hostName, host);
        QCOMPARE(plan.main.database, expand(database));
        QCOMPARE(plan.main.user, user);
        QCOMPARE(plan.main.password, password);
        QCOMPARE(plan.main.port, port);
        QCOMPARE(plan.privat.database, expand(privat));
        QCOMPARE(plan.privat.protocol, QString("firebird-2.1"));
        QCOMPARE(plan.privat.hostName, QString());
        QCOMPARE(plan.portOk, portOk);
    }

    void firebirdCredentialsComeFromTheEnvironment() {
        qputenv("ISC_USER", "LAGERWART");
        qputenv("ISC_PASSWORD", "fb-geheim");
        const VerbindungsPlan plan = UVerbindungsPlan(UStartDateiZerlegen("server\n/db.gdb\n"), "/p", "/c/");
        // Unset before the checks, because a failing QCOMPARE returns at once and would leave the
        // variables set for the following tests.
        qunsetenv("ISC_USER");
        qunsetenv("ISC_PASSWORD");
        QCOMPARE(plan.main.user, QString("LAGERWART"));
        QCOMPARE(plan.main.password, QString("fb-geheim"));
        QCOMPARE(plan.privat.user, QString("LAGERWART"));
    }

    void linesAreReadAsTheyStand() {
        // The line ends are mixed on purpose: \r\n and a bare \n both end a line, and neither
        // remains in the value. Blanks around the mode do remain, which is why " MYSQL" is no mode
        // word.
        const StartDatei d = UStartDateiZerlegen(QByteArray("  LOKAL/U \r\nb\nc\r\nd\r\ne\r\nf\r\n"));
        QCOMPARE(d.modus, QString("  LOKAL/U "));
        QCOMPARE(d.datenbank, QString("b"));
        QCOMPARE(d.port, QString("e"));
        // Windows-1252 bytes of an older file
        QCOMPARE(UStartDateiZerlegen(QByteArray("MYSQL\nh\nm\xfcller\n")).benutzer, QString::fromUtf8("müller"));
        // The same name as UTF-8, where ü takes the two bytes c3 bc instead of the single fc. Both
        // encodings have to give the same text.
        QCOMPARE(UStartDateiZerlegen(QByteArray("MYSQL\nh\nm\xc3\xbcller\n")).benutzer, QString::fromUtf8("müller"));
    }

    // Goes from no file, to one in the current directory, to one in the common folder as well. The
    // last step proves the order, since the LOKAL/U file is still there when LOKAL/C is returned.
    void commonFolderIsSearchedFirst() {
        QTemporaryDir cwd;
        const QString old = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        StartDatei d;
        QCOMPARE(UStartDateiLesen(d, common()), StartDateiFehler::NichtGefunden);
        writeFile(cwd.filePath("Quopiini.txt"), "LOKAL/U\r\n");
        QCOMPARE(UStartDateiLesen(d, common()), StartDateiFehler::Keiner);
        QCOMPARE(d.modus, QString("LOKAL/U"));
        writeFile(common() + "Morvel/Quopiini.txt", "LOKAL/C\r\n");
        QCOMPARE(UStartDateiLesen(d, common()), StartDateiFehler::Keiner);
        QCOMPARE(d.modus, QString("LOKAL/C"));
        QDir::setCurrent(old);
        // Paths are built as common() + "Morvel" without a separator, so the trailing slash is
        // part of the contract.
        QVERIFY(common().endsWith('/'));
    }

    void failureMessages() {
        // One folder serves all the cases; each rewrites the same Quopiini.txt, so an attempt sees
        // only the content written just before it.
        QTemporaryDir empty;
        StartAttempt a = startIn(empty.path());
        QVERIFY(!a.ok);
        QCOMPARE(a.boxes, QStringList{"Quopiini.txt - Datei wurde nicht gefunden - Programm kannn nicht gestartet werden"});

        // A start-up file but no databases beside it.
        writeFile(empty.filePath("Quopiini.txt"), "LOKAL/U\r\n");
        a = startIn(empty.path());
        QVERIFY(!a.ok);
        QCOMPARE(a.boxes.size(), 1);
        QVERIFY2(a.boxes[0].startsWith("Keine Verbindung zur Datenbank, Fehlercode: "), qPrintable(a.boxes[0]));
        // Something must follow the fixed prefix, so that the user is told a reason and not just
        // that the connection failed.
        QVERIFY(a.boxes[0].size() > QString("Keine Verbindung zur Datenbank, Fehlercode: ").size());

        // An empty first line: a Firebird server without a name.
        writeFile(empty.filePath("Quopiini.txt"), "\r\n\r\n");
        a = startIn(empty.path());
        QVERIFY(!a.ok);
        // value(0) gives an empty string when no box came, so the check fails cleanly where an
        // index into an empty list would abort.
        QVERIFY(a.boxes.value(0).startsWith("Keine Verbindung zur Datenbank, Fehlercode: "));

        // A start-up file far too big to be one.
        writeFile(empty.filePath("Quopiini.txt"), "LOKAL/U\r\n" + QByteArray(100000, 'x'));
        a = startIn(empty.path());
        QVERIFY(!a.ok);
        // A file that exists but is too big is a read error and not a missing file, and the user
        // gets a different message for it.
        QCOMPARE(a.boxes, QStringList{"Fehler beim Lesen der Datei Quopiini.txt - Programm kannn nicht gestartet werden"});

        // MYSQL with a port that is not a number.
        writeFile(empty.filePath("Quopiini.txt"), "MYSQL\r\n127.0.0.1\r\nu\r\npw\r\nabc\r\n");
        a = startIn(empty.path());
        QVERIFY(!a.ok);
        QVERIFY(a.boxes.value(0).startsWith("Keine Verbindung zur Datenbank, Fehlercode: "));
    }

    // Each row: entries in the common folder's Morvel folder and in the
    // current directory ("name=kind;..."), and what reading gives.
    void startupFilePlaces_data() {
        QTest::addColumn<QString>("inCommon");
        QTest::addColumn<QString>("inCurrent");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("modus");
        // The results travel through the table as int, which QTest can store and print without the
        // enum being registered as a meta type.
        const int found = int(StartDateiFehler::Keiner), missing = int(StartDateiFehler::NichtGefunden),
                  readError = int(StartDateiFehler::Lesefehler);
        // The place outranks the spelling: a differently cased name in the common folder beats the
        // exact name in the current directory.
        QTest::newRow("other case in common before exact in current")
            << "quopiini.txt=file:COMMON"
            << "Quopiini.txt=file:CURRENT" << found << "COMMON";
        // The exact name stands in the middle of the list, so neither the first nor the last entry
        // created could win by accident.
        QTest::newRow("exact before other cases in one place")
            << "QUOPIINI.TXT=file:UPPER;Quopiini.txt=file:EXACT;quopiini.txt=file:LOWER"
            << "" << found << "EXACT";
        QTest::newRow("other case in current") << ""
                                               << "QUOPIINI.TXT=file:UPPER" << found << "UPPER";
        QTest::newRow("FIFO passed over") << "Quopiini.txt=fifo"
                                          << "Quopiini.txt=file:CURRENT" << found
                                          << "CURRENT";
        // An entry that is no regular file counts as absent, so the result is NichtGefunden and
        // not a read error.
        QTest::newRow("only a FIFO") << ""
                                     << "Quopiini.txt=fifo" << missing << "";
        QTest::newRow("link to /dev/zero passed over")
            << "Quopiini.txt=zero"
            << "Quopiini.txt=file:CURRENT" << found << "CURRENT";
        QTest::newRow("folder passed over") << "Quopiini.txt=folder"
                                            << "Quopiini.txt=file:CURRENT" << found
                                            << "CURRENT";
        QTest::newRow("dangling link passed over")
            << "Quopiini.txt=dangling"
            << "Quopiini.txt=file:CURRENT" << found << "CURRENT";
        // An unusable exact name does not end the search in its folder; another spelling there is
        // still taken before the current directory gets its turn.
        QTest::newRow("FIFO, then another case in the same place")
            << "Quopiini.txt=fifo;QUOPIINI.txt=file:VARIANT"
            << "Quopiini.txt=file:CURRENT" << found << "VARIANT";
        QTest::newRow("none of them usable") << "Quopiini.txt=zero;quopiini.txt=folder"
                                             << "QUOPIINI.TXT=fifo"
                                             << missing << "";
        // Unlike the FIFO and the folder, a regular file that is too big ends the search. The good
        // file in the current directory is not used in its stead, so the fault shows.
        QTest::newRow("too big") << "Quopiini.txt=big"
                                 << "Quopiini.txt=file:CURRENT" << readError << "";
        // Seen by its type this is a regular file, so it is chosen, and the failure comes only
        // with the reading. That too is final and does not lead on to the current directory.
        QTest::newRow("reading fails") << "Quopiini.txt=unreadable"
                                       << "Quopiini.txt=file:CURRENT" << readError
                                       << "";
        // "LIMIT\r\n" has 7 bytes, so the filler brings the file to exactly
        // StartDateiHoechstgroesse. It is still accepted: the limit itself is an allowed size.
        QTest::newRow("at the size limit")
            << ""
            << "Quopiini.txt=file:LIMIT\r\n" + QString(StartDateiHoechstgroesse - 7, u'x') << found << "LIMIT";
    }
    void startupFilePlaces() {
        QFETCH(QString, inCommon);
        QFETCH(QString, inCurrent);
        QFETCH(int, result);
        QFETCH(QString, modus);
        QTemporaryDir cwd;
        const QString old = QDir::currentPath();
        for (const auto& [folder, entries] : {std::pair{common() + "Morvel", inCommon}, std::pair{cwd.path(), inCurrent}})
            for (const QString& entry : entries.split(';', Qt::SkipEmptyParts)) {
                // section('=', 1) keeps everything after the first equals sign, so
                // "Quopiini.txt=file:EXACT" splits into the name and the kind "file:EXACT".
                makeEntry(folder, entry.section('=', 0, 0), entry.section('=', 1));
                // A failed check in makeEntry leaves only makeEntry, so the loop has to ask before
                // it goes on with an incomplete setup.
                if (QTest::currentTestFailed()) return;
            }
        QDir::setCurrent(cwd.path());
        StartDatei d;
        const StartDateiFehler r = UStartDateiLesen(d, common());
        // Restored before the comparisons, which return from the test when they fail.
        QDir::setCurrent(old);
        QCOMPARE(int(r), result);
        // modus is compared only after a successful read; the other rows leave the column empty
        // because there is no mode to expect.
        if (r == StartDateiFehler::Keiner) QCOMPARE(d.modus, modus);
    }

    void portLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("usable");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("65535") << "65535" << true;
        QTest::newRow("3306") << "3306" << true;
        // 0 and 65536 are the nearest values outside the allowed 1 to 65535, whose two ends stand
        // above as usable.
        QTest::newRow("0") << "0" << false;
        QTest::newRow("65536") << "65536" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("not a number") << "33o6" << false;
        QTest::newRow("empty") << "" << false;
        // Too large for an int, so it must be refused as a failed conversion and not wrap round to
        // some number in the range.
        QTest::newRow("beyond int") << "99999999999" << false;
    }
    void portLine() {
        QFETCH(QString, line);
        QFETCH(bool, usable);
        // UPortFehler returns the reason as text, empty when the port is usable. The plan must
        // come to the same verdict and carry port 0 for a refused line.
        QCOMPARE(UPortFehler(line).isEmpty(), usable);
        const VerbindungsPlan plan =
            UVerbindungsPlan(UStartDateiZerlegen(("MYSQL\nhost\nu\npw\n" + line + "\n").toUtf8()), "/p", "/c/");
        QCOMPARE(plan.portOk, usable);
        QCOMPARE(plan.main.port, usable ? line.toInt() : 0);
    }

    void portOutsideTheRangeIsRefusedAtStart() {
        QTemporaryDir dir;
        for (const char* port : {"0", "65536"}) {
            writeFile(dir.filePath("Quopiini.txt"), QByteArray("MYSQL\r\n127.0.0.1\r\nu\r\npw\r\n") + port + "\r\n");
            const StartAttempt a = startIn(dir.path());
            QVERIFY(!a.ok);
            QCOMPARE(a.boxes.size(), 1);
            // The reason names the value as written and the allowed range, which shows that the
            // port check refused it and not a failed attempt to connect.
            QCOMPARE(a.boxes[0], QString("Keine Verbindung zur Datenbank, Fehlercode: Der Port %1 liegt nicht zwischen 1 und 65535").arg(port));
        }
    }

    // The wait window is up while a server is asked and gone before the
    // connection message; the local modes open files and show none.
    void waitWindowWhileConnectingToAServer_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("waitWindow");
        // Nothing listens on port 1 of the loopback address; PORT is a server
        // that takes the connection and never answers.
        QTest::newRow("MYSQL") << QByteArray("MYSQL\r\n127.0.0.1\r\nlager\r\npw\r\n1\r\n") << true;
        QTest::newRow("Firebird server") << QByteArray("127.0.0.1/1\r\n/srv/ZURAVUZA.GDB\r\n") << true;
        // Here the connection itself succeeds and only the answer is missing. The test can end
        // only if the start gives up waiting on its own.
        QTest::newRow("MYSQL, silent server") << QByteArray("MYSQL\r\n127.0.0.1\r\nlager\r\npw\r\nPORT\r\n") << true;
        QTest::newRow("Firebird server, silent") << QByteArray("127.0.0.1/PORT\r\n/srv/ZURAVUZA.GDB\r\n") << true;
        QTest::newRow("LOKAL/U without databases") << QByteArray("LOKAL/U\r\n") << false;
    }
    void waitWindowWhileConnectingToAServer() {
        QFETCH(QByteArray, file);
        QFETCH(bool, waitWindow);
        QTcpServer stumm; // the kernel completes the connection; nobody ever answers
        QVERIFY(stumm.listen(QHostAddress::LocalHost));
        // Puts in the port that the system chose for the silent server; rows without the word PORT
        // stay as they are.
        file.replace("PORT", QByteArray::number(stumm.serverPort()));
        QTemporaryDir dir;
        writeFile(dir.filePath("Quopiini.txt"), file);
        const StartAttempt a = startIn(dir.path());
        QVERIFY(!a.ok);
        QCOMPARE(a.waitWindows, waitWindow ? QStringList{"Verbindung zur Datenbank wird hergestellt.."} : QStringList());
        QCOMPARE(a.boxes.size(), 1);
        QVERIFY2(a.boxes[0].startsWith("Keine Verbindung zur Datenbank, Fehlercode: "), qPrintable(a.boxes[0]));
        // The window has to be gone before the message appears, not merely by the end of the
        // start, which the next check covers.
        QVERIFY(!a.waitWindowUnderABox);
        QVERIFY(!a.waitWindowLeft);
    }

    void passwordNeverShown() {
        QTemporaryDir dir;
        // Nothing listens on port 1; the server's error must not carry the password.
        writeFile(dir.filePath("Quopiini.txt"), "MYSQL\r\n127.0.0.1\r\nlager\r\nSehrGeheim42\r\n1\r\n");
        const StartAttempt a = startIn(dir.path());
        QVERIFY(!a.ok);
        QCOMPARE(a.boxes.size(), 1);
        QVERIFY(!a.boxes[0].contains("SehrGeheim42"));
    }

    void startOpensTheBaseDatasets() {
        TervaniTest::TestInstallation inst;
        QVERIFY2(inst.isValid(), qPrintable(inst.errorString()));
        QDir::setCurrent(inst.path());
        { // two articles, one with a location
            // A start of its own in an inner scope: its connections are gone before the start
            // under test, which therefore has to read the articles from the database again.
            TDataModuleMain seed;
            Dlg::ScriptedDialogs d;
            QVERIFY(seed.DataModuleCreate());
            seed.ZConMain->execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1) VALUES ('100', 'Zweiter')");
            // Inserted after '100' although it sorts before it. The later check for 099 as first
            // row therefore proves an order by article number and not by insertion.
            seed.ZConMain->execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1) VALUES ('099', 'Erster')");
            seed.ZConMain->execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('099', 1, 'R1', 5)");
        }
        Dlg::ScriptedDialogs dialogs;
        DataModuleMain = new TDataModuleMain;
        QVERIFY(DataModuleMain->DataModuleCreate());
        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(Programmverzeichnis, QDir::currentPath());
        QCOMPARE(IniModus, QString("LOKAL/U"));
        QVERIFY(DataModuleMain->ZConMain->connected());
        QVERIFY(DataModuleMain->ZConPrv->connected());
        for (Db::Dataset* ds : DataModuleMain->basisDatenmengen()) QVERIFY2(ds->active(), qPrintable(ds->objectName()));
        QCOMPARE(DataModuleMain->basisDatenmengen().size(), 13);
        QCOMPARE(DataModuleMain->ZQueryMain->value("ARTIKELNUMMER").toString(), QString("099"));
        // The one location belongs to 099, the current article. Moving on to 100, which has none,
        // must empty this table further down, so it follows the main query's row.
        QCOMPARE(DataModuleMain->ZTblLagerorte->recordCount(), 1);
        QCOMPARE(DataModuleMain->ZTblSystem->recordCount(), 1);
        QCOMPARE(DataModuleMain->ZTblSystemPrv->recordCount(), 1);
        // These are not base datasets and stay closed until something opens them.
        for (Db::Dataset* ds : {static_cast<Db::Dataset*>(DataModuleMain->ZQueryVar1), static_cast<Db::Dataset*>(DataModuleMain->ZTblVar1),
                                static_cast<Db::Dataset*>(DataModuleMain->ZQueryWareneingaenge)})
            QVERIFY(!ds->active());
        DataModuleMain->ZQueryMain->next();
        QVERIFY(DataModuleMain->ZTblLagerorte->isEmpty());
        // Every declared dataset runs against the real schema.
        for (const char* name : {"ZQueryWareneingaenge", "ZQueryWarenausgaenge", "ZQueryWarenumbuchungen",
                                 "ZROQueryWarbewWareneingaenge", "ZROQueryWarbewWarenausgaenge",
                                 "ZROQueryWarbewWarenumbuchungen", "ZROQueryLagerortZugArtikel",
                                 "ZROQueryLieferantenZugArtikel", "ZROQueryExport", "ZQueryInventur",
                                 "ZQueryScannerImport", "ZQuerySerienChargen", "ZQuerySerienChargen_alt",
                                 "ZQueryBestellvorschlaege", "ZQueryPrvBestell", "ZQueryMainStckliste",
                                 "ZQueryStckliste", "ZTblStckliste"}) {
            Db::Dataset* ds = DataModuleMain->datenmenge(name);
            QVERIFY2(ds, name);
            // open() reports bad SQL by an exception. Catching it here adds the dataset's name to
            // the failure, which would otherwise not tell which one of the list it was.
            try {
                QVERIFY2(ds->open(), name);
            } catch (const Db::DatabaseError& e) {
                QFAIL(qPrintable(QString(name) + ": " + e.message()));
            }
        }
        delete DataModuleMain;
        DataModuleMain = nullptr;
    }

    void emptyArticleTableStillOpensEverything() {
        StartedDataModule dm;
        QVERIFY2(dm.isValid(), qPrintable(dm.errorString()));
        // Without an article there is no current row for the dependent tables to follow; they must
        // open all the same and simply be empty.
        for (Db::Dataset* ds : DataModuleMain->basisDatenmengen()) QVERIFY(ds->active());
        QVERIFY(DataModuleMain->ZQueryMain->isEmpty());
        QVERIFY(DataModuleMain->ZTblLagerorte->isEmpty());
        QVERIFY(DataModuleMain->ZQueryBilder->isEmpty());
    }

    void aFailingBaseDatasetLeavesTheRestClosed() {
        TervaniTest::TestInstallation inst;
        QVERIFY(inst.isValid());
        // Points one base dataset at a table that does not exist, before DataModuleCreate opens
        // them.
        const StartAttempt a = startIn(inst.path(), [](TDataModuleMain& dm) {
            dm.ZQueryLager->setSql("SELECT * FROM GIBTESNICHT");
        });
        QVERIFY(a.ok); // the start goes on
        QCOMPARE(a.boxes.size(), 1);
        // Compared without regard to case, since the server may write the table name differently
        // in its message.
        QVERIFY(a.boxes[0].contains("GIBTESNICHT", Qt::CaseInsensitive));

        QDir::setCurrent(inst.path());
        Dlg::ScriptedDialogs dialogs;
        // A second start is needed because startIn deletes its data module before it returns, and
        // here the datasets are looked at afterwards.
        TDataModuleMain dm;
        dm.ZQueryLager->setSql("SELECT * FROM GIBTESNICHT");
        QVERIFY(dm.DataModuleCreate());
        const QList<Db::Dataset*> base = dm.basisDatenmengen();
        // The datasets are opened in the order of this list and the first failure stops it:
        // indexes 0 to 6 are open, and from 7 on they are closed.
        for (int i = 0; i < base.size(); ++i)
            QCOMPARE(base[i]->active(), i < 7); // ZQueryMain .. ZTblLagerorte open
    }

    void programDirectoryIsTheWorkingDirectory() {
        TervaniTest::TestInstallation inst;
        QVERIFY(inst.isValid());
        const QString old = QDir::currentPath();
        QDir::setCurrent(inst.path());
        Dlg::ScriptedDialogs dialogs;
        TDataModuleMain dm;
        QVERIFY(dm.DataModuleCreate());
        QCOMPARE(Programmverzeichnis, inst.path());
        // The database path is built from the working directory at the start and does not depend
        // on where the executable lies.
        QCOMPARE(dm.ZConMain->database, inst.path() + "/Datenbk/ZURAVUZA.GDB");
        QDir::setCurrent(old);
    }

    void applicationTitle() {
        // Without this precondition the comparisons below could pass although
        // UAnwendungVorbereiten had set nothing.
        QVERIFY(QApplication::applicationName() != "MORVEL Lager 2"); // the test main has not named it
        UAnwendungVorbereiten(*qApp);
        QCOMPARE(QApplication::applicationName(), QString("MORVEL Lager 2"));
        QCOMPARE(QApplication::applicationDisplayName(), QString("MORVEL Lager 2"));
        QCOMPARE(QLocale().toString(12.5), QString("12,5"));
        // UAnwendungVorbereiten also touched the default locale, which holds for the whole
        // process, so the one used by the tests is set again.
        TervaniTest::setGermanLocale();
    }

    void mysqlModeAgainstTheServer() {
        TERVANI_MARIADB_SERVER(my);
        TervaniTest::TestInstallation inst;
        QVERIFY(inst.isValid());
        TervaniTest::MariaDbServerDatabase db(my, TervaniTest::schemaScript("mariadb/stock.sql"), "Zuravuza");
        QVERIFY2(db.isValid(), qPrintable(db.errorString()));
        // The private database lives under the common folder in this mode.
        QDir().mkpath(common() + "Morvel/Datenbk");
        // QFile::copy does not overwrite, so a database left by an earlier run has to go first or
        // the copy fails.
        QFile::remove(common() + "Morvel/Datenbk/QUOPIPRV.GDB");
        QVERIFY(QFile::copy(inst.privateDbPath(), common() + "Morvel/Datenbk/QUOPIPRV.GDB"));
        writeFile(inst.path() + "/Quopiini.txt",
                  QString("mysql\r\n%1\r\n%2\r\n%3\r\n%4\r\n").arg(my.host, my.user, my.password).arg(my.port).toUtf8());
        QDir::setCurrent(inst.path());
        Dlg::ScriptedDialogs dialogs;
        TDataModuleMain dm;
        QVERIFY2(dm.DataModuleCreate(), qPrintable(dialogs.texts().join("|")));
        // texts() holds wait windows and message boxes alike, so a single entry here also means
        // that no error message came.
        QCOMPARE(dialogs.texts(), QStringList{"Verbindung zur Datenbank wird hergestellt.."}); // the wait window only
        QCOMPARE(dialogs.shown().at(0).kind, Dlg::Kind::Wait);
        QVERIFY(!WatchingDialogs::waitWindowVisible());
        QVERIFY(dm.ZConMain->isMySql());
        for (Db::Dataset* ds : dm.basisDatenmengen()) QVERIFY2(ds->active(), qPrintable(ds->objectName()));
        QVERIFY(dm.ZQueryWareneingaenge->open()); // "Descending" works on MariaDB too
        // cleanup() removes only the start-up file, so the copied database has to be taken away
        // here.
        QFile::remove(common() + "Morvel/Datenbk/QUOPIPRV.GDB");
    }

    void firebirdServerMode() {
        TERVANI_FIREBIRD_SERVER(fb);
        TervaniTest::TestInstallation inst;
        QVERIFY(inst.isValid());
        TervaniTest::FirebirdServerDatabase db(fb, TervaniTest::schemaScript("stock.sql"));
        QVERIFY2(db.isValid(), qPrintable(db.errorString()));
        QDir().mkpath(common() + "Morvel/Datenbk");
        QFile::remove(common() + "Morvel/Datenbk/QUOPIPRV.GDB");
        QVERIFY(QFile::copy(inst.privateDbPath(), common() + "Morvel/Datenbk/QUOPIPRV.GDB"));
        writeFile(inst.path() + "/Quopiini.txt", QString("%1/%2\r\n%3\r\n").arg(fb.host).arg(fb.port).arg(db.filePath()).toUtf8());
        // The start-up file has no line for Firebird credentials in this mode; they reach the
        // connection through these two variables.
        qputenv("ISC_USER", fb.user.toUtf8());
        qputenv("ISC_PASSWORD", fb.password.toUtf8());
        QDir::setCurrent(inst.path());
        Dlg::ScriptedDialogs dialogs;
        {
            // The inner scope closes this data module before the second start, while dialogs
            // outlives both and goes on collecting. That is why the later checks look at the last
            // text.
            TDataModuleMain dm;
            const bool ok = dm.DataModuleCreate();
            QVERIFY2(ok, qPrintable(dialogs.texts().join("|")));
            // A host name shows that the database was reached through the server and not opened as
            // a local file.
            QVERIFY(!dm.ZConMain->hostName.isEmpty());
            for (Db::Dataset* ds : dm.basisDatenmengen()) QVERIFY2(ds->active(), qPrintable(ds->objectName()));
        }
        // A wrong password fails with the connection message, and the password is not in it.
        qputenv("ISC_PASSWORD", "FalschesPasswort99");
        {
            TDataModuleMain dm;
            QVERIFY(!dm.DataModuleCreate());
            QVERIFY(dialogs.texts().last().startsWith("Keine Verbindung zur Datenbank, Fehlercode: "));
            QVERIFY(!dialogs.texts().last().contains("FalschesPasswort99"));
        }
        qunsetenv("ISC_USER");
        qunsetenv("ISC_PASSWORD");
        QFile::remove(common() + "Morvel/Datenbk/QUOPIPRV.GDB");
    }
};

TERVANI_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
