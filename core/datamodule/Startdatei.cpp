/*
 * Finds and reads the start-up file and turns its lines into the settings for two database
 * connections. UStartDateiLesen tries the candidate paths in order and hands the bytes to
 * UStartDateiZerlegen; UVerbindungsPlan then picks protocol, host, path and login from the first
 * line. Nothing here opens a connection: the caller gets a plan and has to check portOk before
 * using it.
 */
#include "Startdatei.h"

#include "text/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const MeldungStartdateiFehlt =
    "Quopiini.txt - Datei wurde nicht gefunden - Programm kannn nicht gestartet werden";
const char* const MeldungStartdateiLesefehler =
    "Fehler beim Lesen der Datei Quopiini.txt - Programm kannn nicht gestartet werden";
const char* const MeldungKeineVerbindung = "Keine Verbindung zur Datenbank, Fehlercode: ";
const char* const MeldungVerbindungWirdHergestellt = "Verbindung zur Datenbank wird hergestellt..";

namespace {

QString firebirdUser() {
    // An unset variable and an empty one look the same here; both lead to the default user.
    const QString u = qEnvironmentVariable("ISC_USER");
    return u.isEmpty() ? QStringLiteral("SYSDBA") : u;
}

QString firebirdPassword() { return qEnvironmentVariable("ISC_PASSWORD"); }

} // namespace

QString USystemOrdner(QWidget*, int folderId) {
    // The create flag is masked out before the comparison, so 0x802e and 0x002e both pass; any
    // other folder gives an empty string.
    if ((folderId & ~CSIDL_FLAG_CREATE) != CSIDL_COMMON_DOCUMENTS) return {};
    QString path = qEnvironmentVariable("TERVANI_COMMON_DOCUMENTS");
    if (path.isEmpty()) path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty()) return {};
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // ends here.
    if ((folderId & CSIDL_FLAG_CREATE) && !QDir().mkpath(path)) return {};
    if (!QDir(path).exists()) return {};
    return QDir::cleanPath(path);
}

QString UGemeinsameDokumenteOrdner() {
    QString path = USystemOrdner(nullptr, CSIDL_COMMON_DOCUMENTS | CSIDL_FLAG_CREATE);
    if (path.isEmpty()) return QStringLiteral("/");
    // cleanPath has removed a trailing slash except for the root "/", so the test avoids "//".
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

StartDatei UStartDateiZerlegen(const QByteArray& content) {
    const QString text = Windows1252::decodeTextFile(content);
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    StartDatei d;
    // value() gives an empty string for a line that does not exist, so a short file is no error.
    // "MYSQL" and "db1" alone fill modus and datenbank and leave the other three empty; lines
    // after the fifth are ignored.
    d.modus = lines.value(0);
    d.datenbank = lines.value(1);
    d.benutzer = lines.value(2);
    d.passwort = lines.value(3);
    d.port = lines.value(4);
    return d;
}

namespace {

const QString StartDateiName = QStringLiteral("Quopiini.txt");

// The start-up file's spellings in one folder: the exact name first, then
// every other letter case in name order.
QStringList startDateiKandidaten(const QDir& folder) {
    // The exact name is listed without checking that it exists; opening it decides.
    QStringList out{folder.filePath(StartDateiName)};
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries)
        if (e != StartDateiName && e.compare(StartDateiName, Qt::CaseInsensitive) == 0) out << folder.filePath(e);
    return out;
}

// Opens a regular file for reading; -1 for anything else. O_NONBLOCK keeps a
// FIFO from blocking the start; the type is checked on the open descriptor.
int regulaereDateiOeffnen(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the whole file, at most StartDateiHoechstgroesse bytes.
bool allesLesen(int fd, QByteArray& out) {
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, n);
        // Tested after each block of up to 1024 bytes, so exactly 4096 bytes pass, 4097 fail, and
        // the buffer never grows beyond 5120.
        if (out.size() > StartDateiHoechstgroesse) return false;
    }
}

} // namespace

StartDateiFehler UStartDateiLesen(StartDatei& out, const QString& commonFolder) {
    // "Morvel" is appended directly, so commonFolder must end with "/", as
    // UGemeinsameDokumenteOrdner returns it.
    for (const QDir& folder : {QDir(commonFolder + QStringLiteral("Morvel")), QDir::current()}) {
        for (const QString& path : startDateiKandidaten(folder)) {
            const int fd = regulaereDateiOeffnen(path);
            if (fd < 0) continue;
            QByteArray content;
            const bool ok = allesLesen(fd, content);
            ::close(fd);
            // The first file that opens settles the search: a read error does not fall back to the
            // next candidate. out is changed only on success.
            if (!ok) return StartDateiFehler::Lesefehler;
            out = UStartDateiZerlegen(content);
            return StartDateiFehler::Keiner;
        }
    }
    return StartDateiFehler::NichtGefunden;
}

// "3306" gives an empty string, "70000" the range message, and an empty or non-numeric line the
// integer message.
QString UPortFehler(const QString& portZeile) {
    bool ok = false;
    const int port = portZeile.toInt(&ok);
    if (!ok) return QStringLiteral("'%1' ist kein gültiger Integerwert").arg(portZeile);
    if (port < 1 || port > 65535) return QStringLiteral("Der Port %1 liegt nicht zwischen 1 und 65535").arg(port);
    return {};
}

VerbindungsPlan UVerbindungsPlan(const StartDatei& ini, const QString& programDir, const QString& commonFolder) {
    VerbindungsPlan plan;
    // Only this copy is upper-cased, so "lokal/u" selects the mode while a server name keeps its
    // spelling.
    const QString modus = ini.modus.toUpper();
    const QString commonDb = commonFolder + QStringLiteral("Morvel/Datenbk/");
    const QString localDb = programDir + QStringLiteral("/Datenbk/");

    VerbindungsWerte& p = plan.privat;
    p.protocol = QStringLiteral("firebird-2.1");
    p.user = firebirdUser();
    p.password = firebirdPassword();
    // Only LOKAL/U keeps the private database beside the program; every other mode, server modes
    // included, uses the common folder.
    p.database = (modus == QLatin1String("LOKAL/U") ? localDb : commonDb) + QStringLiteral("QUOPIPRV.GDB");

    VerbindungsWerte& m = plan.main;
    if (modus == QLatin1String("LOKAL/U") || modus == QLatin1String("LOKAL/C")) {
        m.protocol = QStringLiteral("firebird-2.1");
        m.database = (modus == QLatin1String("LOKAL/U") ? localDb : commonDb) + QStringLiteral("ZURAVUZA.GDB");
        m.user = firebirdUser();
        m.password = firebirdPassword();
    } else if (modus == QLatin1String("MYSQL")) {
        m.protocol = QStringLiteral("mysql-5");
        m.hostName = ini.datenbank;
        m.database = QStringLiteral("Zuravuza");
        m.user = ini.benutzer;
        m.password = ini.passwort;
        plan.ueberServer = true;
        plan.portOk = UPortFehler(ini.port).isEmpty();
        // With a refused port line the port stays 0 and portOk tells the caller why.
        if (plan.portOk) m.port = ini.port.toInt();
    } else {
        // Any other first line names the Firebird server.
        plan.ueberServer = true;
        m.protocol = QStringLiteral("firebird-2.1");
        // Here the first line is the host and the second the database on it; lines three to five
        // are not used, as the login comes from the environment.
        m.hostName = ini.modus;
        m.database = ini.datenbank;
        m.user = firebirdUser();
        m.password = firebirdPassword();
    }
    return plan;
}
