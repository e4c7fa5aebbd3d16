// Memory of the article list: how much resident memory the dataset layer
// takes for the program's article list, against the values it holds.
//
// Runs against the Firebird server of scripts/test-servers (environment of
// "scripts/test-servers env"), so the database engine lives in the server's
// process, not in this one. The list is opened in a child process of its own
// (nothing of the fill is left in its heap). Prints one line:
//   memory_list rss_mb=<x> values_mb=<y> ratio=<x/y> bytes_per_row=<z>
// rss_mb: growth of resident memory from just before the open to after
// reading every row and sorting on the client (the peak, where the kernel lets
// it be reset; otherwise the resident size at the end). values_mb: the
// non-NULL cells at 8 bytes per number or date and 2 bytes per text character.
//
//   bench_db_memory [articles]     (default 100000)

#include "datamodule/DataModuleMain.h"
#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/SqlScript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>

namespace {

// In the measuring child this exit status reaches the parent, which returns it as its own.
void fail(const QString& what) {
    std::fprintf(stderr, "bench_db_memory: %s\n", qPrintable(what));
    std::exit(1);
}

// dataDir must name the same folder for the server and for this process: the server creates the
// database file there, and main removes it through the local file system.
struct Server {
    QString host;
    int port = 0;
    QString password;
    QString dataDir;
};

// An unset port reads as empty text, which toInt rejects through ok. An empty password is let
// through, and a missing data folder falls back to the temporary one.
Server serverFromEnvironment() {
    Server s;
    s.host = qEnvironmentVariable("TERVANI_TEST_FB_HOST");
    bool ok = false;
    s.port = qEnvironmentVariable("TERVANI_TEST_FB_PORT").toInt(&ok);
    if (s.host.isEmpty() || !ok)
        fail(QStringLiteral("TERVANI_TEST_FB_HOST/_PORT not set: start a server with scripts/test-servers start "
                            "and export what scripts/test-servers env prints"));
    s.password = qEnvironmentVariable("TERVANI_TEST_FB_PASSWORD");
    s.dataDir = qEnvironmentVariable("TERVANI_TEST_FB_DATADIR");
    if (s.dataDir.isEmpty()) s.dataDir = QDir::tempPath();
    return s;
}

// The SELECT of the program's article list.
QString articleSelect() {
    // Constructing the module is enough to get the SQL; it is never started here. The text is
    // returned by value, so it outlives the module.
    TDataModuleMain module;
    return module.ZQueryMain->sql();
}

// --- realistic article values ---------------------------------------------

enum class Kind { Text,
                  Double,
                  Integer,
                  Timestamp };

// The lengths matter for text alone, and value() ignores them for the article number and the
// postal code, which have a fixed form.
struct Column {
    const char* name;
    Kind kind;
    int minLen = 0; // text: length range of the generated values
    int maxLen = 0;
};

// Every column of the article list, in the SELECT's order.
const Column kColumns[] = {
    {"ARTIKELNUMMER", Kind::Text, 8, 8},
    {"ARTIKELBEZEICHNUNG1", Kind::Text, 25, 60},
    {"ARTIKELBEZEICHNUNG2", Kind::Text, 15, 45},
    {"ARTIKELBEZEICHNUNG3", Kind::Text, 8, 30},
    {"GRUPPE", Kind::Text, 6, 18},
    {"MENGENEINHEIT", Kind::Text, 2, 8},
    {"EK_EURO", Kind::Double},
    {"VK_EURO", Kind::Double},
    {"EK_2W", Kind::Double},
    {"VK_2W", Kind::Double},
    {"LAGERBESTAND", Kind::Double},
    {"MINDESTBESTAND", Kind::Double},
    {"BESTELLBESTAND", Kind::Double},
    {"MAXIMALBESTAND", Kind::Double},
    {"RESERVIERTERBESTAND", Kind::Double},
    {"LETZTER_WE", Kind::Timestamp},
    {"LETZTER_WA", Kind::Timestamp},
    {"LETZTE_UMB", Kind::Timestamp},
    {"BESTELLNUMMER", Kind::Text, 8, 16},
    {"BESTELLDATUM", Kind::Timestamp},
    {"BESTELLMENGE", Kind::Double},
    {"LIEFERZEIT", Kind::Integer},
    {"LIEFERTERMIN", Kind::Timestamp},
    {"RABATT_AUFSCHLAG", Kind::Integer},
    {"ERFORD_LAGER", Kind::Text, 1, 12},
    {"ERFORD_LAGERORTTYP", Kind::Text, 4, 16},
    {"VERPACKUNGSEINHEIT", Kind::Double},
    {"LIEFERANT_NAME1", Kind::Text, 12, 28},
    {"LIEFERANT_NAME2", Kind::Text, 8, 25},
    {"LIEFERANT_NAME3", Kind::Text, 5, 20},
    {"ARTIKELNR_LIEFERANT", Kind::Text, 6, 16},
    {"MINDESTBESTELLMENGE", Kind::Double},
    {"ARTIKEL_ANGELEGT", Kind::Timestamp},
    {"ARTIKEL_GEAENDERT", Kind::Timestamp},
    {"FREIFELD1", Kind::Text, 4, 20},
    {"FREIFELD2", Kind::Text, 4, 20},
    {"FREIFELD3", Kind::Text, 4, 20},
    {"FREIFELD4", Kind::Text, 4, 20},
    {"FREIFELD5", Kind::Text, 4, 20},
    {"FREIFELD6", Kind::Text, 8, 35},
    {"FREIFELD7", Kind::Text, 8, 35},
    {"FREIFELD8", Kind::Text, 8, 35},
    {"FREIFELD9", Kind::Text, 8, 35},
    {"FREIFELD10", Kind::Text, 8, 35},
    {"VORGABE_WE_MENGE", Kind::Double},
    {"VORGABE_WA_MENGE", Kind::Double},
    {"VORGABE_WA_MINDESTMENGE", Kind::Double},
    {"VORLAGE_TERMIN", Kind::Timestamp},
    {"VORLAGE_GRUND", Kind::Text, 12, 40},
    {"LAGERBESTAND_PALETTEN", Kind::Double},
    {"VERPACKUNGSEINHEIT_PALETTEN", Kind::Double},
    {"LAENGE_MM", Kind::Integer},
    {"BREITE_MM", Kind::Integer},
    {"HOEHE_MM", Kind::Integer},
    {"GEWICHT_KG", Kind::Double},
    {"MEMO", Kind::Text, 40, 300},
    {"HALTBARKEIT_TAGE", Kind::Integer},
    {"LIEFERANT_STRASSE", Kind::Text, 12, 28},
    {"LIEFERANT_PLZ", Kind::Text, 5, 5},
    {"LIEFERANT_ORT", Kind::Text, 4, 22},
    {"LIEFERANT_LAND", Kind::Text, 6, 14},
    {"LIEFERANT_NR", Kind::Integer},
};

const char* const kWords[] = {
    "Schraube",
    "Mutter",
    "Scheibe",
    "verzinkt",
    "Edelstahl",
    "Kabel",
    "Stecker",
    "Gehäuse",
    "Dichtung",
    "Halter",
    "Winkel",
    "Flansch",
    "Rohr",
    "Schlauch",
    "Ventil",
    "Lager",
    "Welle",
    "Feder",
    "Kupplung",
    "Filter",
    "Platte",
    "Profil",
    "Deckel",
    "Griff",
    "Schalter",
    "Sensor",
    "Motor",
    "schwarz",
    "weiß",
    "blau",
    "M8",
    "DIN",
    "912",
    "ISO",
    "4017",
    "groß",
    "klein",
    "Satz",
    "Packung",
    "Rolle",
    "Meter",
    "Muster",
    "Ersatz",
    "Bügel",
    "Öse",
};

QString text(QRandomGenerator& rng, int minLen, int maxLen) {
    // The upper bound of bounded() is exclusive, hence the + 1: 25 to 60 can yield both 25 and 60.
    const int len = minLen + int(rng.bounded(maxLen - minLen + 1));
    QString s;
    // The last append starts at len - 1 characters at most and adds a blank and a word of up to
    // nine letters, so the reserve of 12 avoids reallocation.
    s.reserve(len + 12);
    while (s.size() < len) {
        if (!s.isEmpty()) s += QLatin1Char(' ');
        s += QString::fromUtf8(kWords[rng.bounded(int(std::size(kWords)))]);
    }
    // Cuts the last word to hit the length exactly: for 10, "Kabel Motor" becomes "Kabel Moto".
    s.truncate(len);
    return s.trimmed().isEmpty() ? QStringLiteral("x").repeated(len) : s;
}

// Yields a non-NULL value for each column, so every cell of the list counts in valueBytes(). The
// row number enters the article number alone; the rest comes from the generator.
QVariant value(const Column& c, int row, QRandomGenerator& rng) {
    switch (c.kind) {
    case Kind::Text:
        // Derived from the row and so unique: row 42 gives A0000042, eight characters as the
        // column table says.
        if (qstrcmp(c.name, "ARTIKELNUMMER") == 0) return QStringLiteral("A%1").arg(row, 7, 10, QLatin1Char('0'));
        // Starts at 1000 and pads to five digits, so codes with a leading zero occur: 1000 becomes
        // 01000.
        if (qstrcmp(c.name, "LIEFERANT_PLZ") == 0) return QStringLiteral("%1").arg(rng.bounded(1000, 99999), 5, 10, QLatin1Char('0'));
        return text(rng, c.minLen, c.maxLen);
    case Kind::Double:
        // Whole hundredths from 0.00 to 999.99: 12345 gives 123.45.
        return double(rng.bounded(100000)) / 100.0;
    case Kind::Integer:
        return int(rng.bounded(1, 2000));
    case Kind::Timestamp:
        return QDateTime(QDate(2015, 1, 1).addDays(rng.bounded(4000)), QTime(0, 0).addSecs(rng.bounded(86400)));
    }
    return {};
}

void fill(const QString& connectionPath, const Server& server, const QString& select, int articles) {
    // Takes what stands between the first "SELECT " and the next " FROM": "SELECT A, B FROM T"
    // gives "A, B". The match depends on case, and the split below needs exactly a comma and one
    // blank.
    const QString columns = select.section(QStringLiteral("SELECT "), 1).section(QStringLiteral(" FROM"), 0, 0);
    const QStringList names = columns.split(QStringLiteral(", "));
    // The count is checked first, since the loop below indexes kColumns by the position in the
    // SELECT. Names and order must agree as well, because the values are bound by position.
    if (names.size() != int(std::size(kColumns))) fail(QStringLiteral("the article list has %1 columns").arg(names.size()));
    for (int i = 0; i < names.size(); ++i)
        if (names[i] != QLatin1String(kColumns[i].name)) fail(QStringLiteral("unknown article column ") + names[i]);

    QFile script(QStringLiteral(TERVANI_SOURCE_DIR "/schema/stock.sql"));
    if (!script.open(QIODevice::ReadOnly)) fail(script.fileName() + QStringLiteral(" not readable"));
    const QString connection = QStringLiteral("fill");
    {
        // The inner block ends the life of the query and the handle, so nothing holds the
        // connection when removeDatabase runs.
        QSqlDatabase db = DbAdmin::addFirebirdConnection(connection, connectionPath, DbAdmin::firebirdUser(),
                                                         server.password);
        if (!db.open()) fail(db.lastError().text());
        QString error;
        // The tables must exist before the insert can be prepared, so the schema script comes
        // ahead of the transaction.
        if (!DbAdmin::runSqlScript(db, QString::fromUtf8(script.readAll()), &error)) fail(error);
        db.transaction();
        QSqlQuery a(db);
        QStringList marks;
        for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        // The column text of the SELECT serves unchanged as the insert list, with one question
        // mark per name.
        if (!a.prepare(QStringLiteral("INSERT INTO Stammdaten (%1) VALUES (%2)").arg(columns, marks.join(QLatin1Char(',')))))
            fail(a.lastError().text());
        // A fixed seed gives the same values in every run, so memory figures of different runs can
        // be compared.
        QRandomGenerator rng(4711);
        for (int row = 0; row < articles; ++row) {
            for (const Column& c : kColumns) a.addBindValue(value(c, row, rng));
            if (!a.exec()) fail(a.lastError().text());
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// --- measuring -------------------------------------------------------------

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"), -1 where unknown.
long statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    // The colon is part of the prefix, so a longer name starting with the key does not match. From
    // "VmRSS: 123456 kB" the part behind it is trimmed and its first word, 123456, is returned.
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Resets the peak resident size to the current one, where the kernel allows it.
bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // QFile buffers the write, so a refusal by the kernel shows up only at the flush; its result
    // therefore counts too.
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1 && f.flush();
}

// Strings count two bytes per UTF-16 unit, so an eight-character number is 16 bytes; other types
// count 8. Object headers and spare capacity are left out, which is why the ratio shows the
// overhead of the layer.
double valueBytes(const Db::Dataset& ds) {
    double bytes = 0;
    for (int p = 0; p < ds.bufferedCount(); ++p)
        for (int c = 0; c < ds.fieldCount(); ++c) {
            const QVariant v = ds.valueAt(p, c);
            if (v.isNull()) continue;
            bytes += v.typeId() == QMetaType::QString ? 2.0 * v.toString().size() : 8.0;
        }
    return bytes;
}

int measure(const QString& connectionPath, const Server& server) {
    // The data module needed for the SQL is built and destroyed before the baseline is read, so it
    // does not count as growth.
    const QString select = articleSelect();
    const DbAdmin::FirebirdLocation where = DbAdmin::parseFirebirdLocation(connectionPath);
    Db::Connection con;
    con.hostName = where.host;
    con.port = where.port;
    con.database = where.path;
    con.user = DbAdmin::firebirdUser();
    con.password = server.password;
    // Connecting before the baseline keeps the memory of the client library and the session out of
    // the result.
    con.connect();
    Db::Query q;
    q.setConnection(&con);
    q.setSql(select);

    // The order matters: reset the peak, read the baseline, then open. A reset after the open
    // would lose the peak reached while reading.
    const bool peak = resetPeak();
    const long before = statusKb("VmRSS");
    q.open();
    q.last();
    q.setSortedFields(QStringLiteral("ARTIKELBEZEICHNUNG1"));
    // Without a reset the peak could still stem from the start of the process, so the current size
    // is taken instead.
    const long after = statusKb(peak ? "VmHWM" : "VmRSS");
    if (before < 0 || after < 0) fail(QStringLiteral("no /proc/self/status"));

    const int rows = q.bufferedCount();
    const double rssBytes = double(after - before) * 1024.0;
    // Counted after the second memory reading, so the temporary values made here cannot raise it.
    const double values = valueBytes(q);
    const double mb = 1024.0 * 1024.0;
    std::printf("memory_list rss_mb=%.1f values_mb=%.1f ratio=%.2f bytes_per_row=%.0f\n", rssBytes / mb, values / mb,
                values > 0 ? rssBytes / values : 0.0, rows > 0 ? rssBytes / rows : 0.0);
    std::fflush(stdout);
    // Notes go to stderr, which leaves the single result line alone on stdout.
    if (!peak) std::fprintf(stderr, "bench_db_memory: peak not resettable here, resident size at the end taken\n");
    std::fprintf(stderr, "bench_db_memory: %d rows, %d columns\n", rows, q.fieldCount());
    // The query uses the connection through a pointer, so it is closed first.
    q.close();
    con.disconnect();
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime"); // as the program does
    QApplication app(argc, argv);
    // Read in the parent and again in the child, which inherits the environment; the password thus
    // stays off the command line.
    const Server server = serverFromEnvironment();
    const QStringList args = app.arguments();
    try {
        // value(1) gives an empty string when the argument is missing, so a plain call falls
        // through to the parent's path.
        if (args.value(1) == QLatin1String("--measure")) return measure(args.value(2), server);
    } catch (const Db::DatabaseError& e) {
        fail(e.message());
    }

    const int articles = args.size() > 1 ? args[1].toInt() : 100000;
    // Text that is not a number converts to 0 and is rejected here together with negative counts.
    if (articles <= 0) fail(QStringLiteral("usage: bench_db_memory [articles]"));
    // The process id in the name keeps benchmarks running at the same time from using one file.
    const QString file = QDir(server.dataDir)
                             .filePath(QStringLiteral("bench_memory_%1.fdb").arg(QCoreApplication::applicationPid()));
    const QString path = QStringLiteral("%1/%2:%3").arg(server.host).arg(server.port).arg(file);
    QString error;
    if (!DbAdmin::createFirebirdDatabase(path, DbAdmin::firebirdUser(), server.password, &error)) fail(error);
    // Filling happens in the parent, and the child started below measures with a fresh heap.
    fill(path, server, articleSelect(), articles);

    QProcess child;
    // The child writes straight to this process's stdout and stderr, so its result line needs no
    // copying.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), path});
    // -1 waits without limit; the default of 30 seconds could end the wait while the child is
    // still measuring.
    child.waitForFinished(-1);
    // Removed only after the child has ended and its connection is gone.
    QFile::remove(file);
    // The exit code means something only after a normal exit, so a crashed child is reported as 1.
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
}
