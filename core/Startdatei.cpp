/*
 * Finds and reads the start file and derives from it how the program reaches its main and its
 * private database. The shared documents folder is determined first, the file is then looked for
 * there and in the working directory, split into five lines and turned into a VerbindungsPlan.
 * Nothing here connects or shows a message: errors go back to the caller as an enum value or
 * through portOk.
 */
#include "Startdatei.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

const char* const MeldungStartdateiFehlt =
    "Quopiini.txt - Datei wurde nicht gefunden - Programm kannn nicht gestartet werden";
const char* const MeldungStartdateiLesefehler =
    "Fehler beim Lesen der Datei Quopiini.txt - Programm kannn nicht gestartet werden";
const char* const MeldungKeineVerbindung = "Keine Verbindung zur Datenbank, Fehlercode: ";

namespace {

// An empty ISC_USER counts as not set.
QString firebirdUser() {
    const QString u = qEnvironmentVariable("ISC_USER");
    return u.isEmpty() ? QStringLiteral("SYSDBA") : u;
}

QString firebirdPassword() { return qEnvironmentVariable("ISC_PASSWORD"); }

// UTF-8 is tried first because text in a one-byte code page rarely passes as valid UTF-8: a lone
// 0xFC for "ü" is an error there and leads on to windows-1252. Latin-1 is the last resort where Qt
// has no such converter.
QString decodeText(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid()) return cp1252.decode(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

// Knows only the shared documents folder and returns an empty string for any other id, or if the
// folder does not exist and may not or cannot be created.
QString USystemOrdner(QWidget*, int folderId) {
    if ((folderId & ~CSIDL_FLAG_CREATE) != CSIDL_COMMON_DOCUMENTS) return {};
    QString path = qEnvironmentVariable("TERVANI_COMMON_DOCUMENTS");
    if (path.isEmpty()) path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty()) return {};
    if ((folderId & CSIDL_FLAG_CREATE) && !QDir().mkpath(path)) return {};
    if (!QDir(path).exists()) return {};
    return QDir::cleanPath(path);
}

// The result always ends in a slash, since callers append relative paths directly. If no folder is
// found it is "/".
QString UGemeinsameDokumenteOrdner() {
    QString path = USystemOrdner(nullptr, CSIDL_COMMON_DOCUMENTS | CSIDL_FLAG_CREATE);
    if (path.isEmpty()) return QStringLiteral("/");
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

// Missing lines become empty strings, because value() tolerates an index past the end. Only the
// line end is removed, blanks stay.
StartDatei UStartDateiZerlegen(const QByteArray& content) {
    const QString text = decodeText(content);
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    StartDatei d;
    d.modus = lines.value(0);
    d.datenbank = lines.value(1);
    d.benutzer = lines.value(2);
    d.passwort = lines.value(3);
    d.port = lines.value(4);
    return d;
}

// Any failure to open the first file leads to the second, which is relative to the working
// directory. out is written only on success.
StartDateiFehler UStartDateiLesen(StartDatei& out, const QString& commonFolder) {
    QFile file(commonFolder + QStringLiteral("Morvel/Quopiini.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        file.setFileName(QStringLiteral("Quopiini.txt"));
        if (!file.open(QIODevice::ReadOnly)) return StartDateiFehler::NichtGefunden;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) return StartDateiFehler::Lesefehler;
    out = UStartDateiZerlegen(content);
    return StartDateiFehler::Keiner;
}

VerbindungsPlan UVerbindungsPlan(const StartDatei& ini, const QString& programDir, const QString& commonFolder) {
    VerbindungsPlan plan;
    const QString modus = ini.modus.toUpper();
    const QString commonDb = commonFolder + QStringLiteral("Morvel/Datenbk/");
    const QString localDb = programDir + QStringLiteral("/Datenbk/");

    VerbindungsWerte& p = plan.privat;
    p.protocol = QStringLiteral("firebird-2.1");
    p.user = firebirdUser();
    p.password = firebirdPassword();
    // The private database is a Firebird file in every mode; only LOKAL/U puts it below the
    // program directory.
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
        bool ok = false;
        // toInt gives 0 for text that is no number; portOk carries the failure to the code that
        // connects.
        m.port = ini.port.toInt(&ok);
        plan.portOk = ok;
    } else {
        // Any other first line names the Firebird server.
        m.protocol = QStringLiteral("firebird-2.1");
        // Taken from ini.modus, not from the upper-case copy, so the host name keeps its spelling.
        m.hostName = ini.modus;
        m.database = ini.datenbank;
        m.user = firebirdUser();
        m.password = firebirdPassword();
    }
    return plan;
}
