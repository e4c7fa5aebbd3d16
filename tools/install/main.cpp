// tervani-install: creates a fresh installation folder.
//
//   tervani-install <folder>
//       local installation ("LOKAL/U"): databases under <folder>/Datenbk
//   tervani-install <folder> --mysql-host H [--mysql-port P] --mysql-user U
//       "MYSQL" installation: stock database "Zuravuza" on the server; the
//       password comes from the environment variable TERVANI_MYSQL_PASSWORD,
//       never from the command line, where every user of the machine sees it.
//
// A folder that already holds a start-up file or databases is refused; report
// projects already there are kept; a failed run removes what it created.

#include "dbadmin/Installation.h"
#include "db/FirebirdEngine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// The same folder the program looks in: TERVANI_COMMON_DOCUMENTS, else the
// user's documents folder.
QString commonDocumentsFolder()
{
    const QString configured = qEnvironmentVariable("TERVANI_COMMON_DOCUMENTS");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

int report(bool ok, const QString& folder, const QString& error)
{
    if (ok) {
        QTextStream(stdout) << "Installation angelegt: " << QDir(folder).absolutePath() << Qt::endl;
        return 0;
    }
    QTextStream(stderr) << "tervani-install: " << error << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // Databases are created by the embedded engine as the program runs it.
    if (const QString engineError = Db::setUpFirebirdEngine(); !engineError.isEmpty())
        QTextStream(stderr) << "tervani-install: Firebird: " << engineError << Qt::endl;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tervani-install"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Legt einen neuen Installationsordner von Tervani an."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Installationsordner"));
    const QCommandLineOption schemaDir(QStringLiteral("schema-dir"), QStringLiteral("Ordner der Schema-Skripte"),
                                       QStringLiteral("dir"), QStringLiteral(TERVANI_DEFAULT_SCHEMA_DIR));
    const QCommandLineOption reportsDir(QStringLiteral("reports-dir"), QStringLiteral("Ordner der Reportprojekte"),
                                        QStringLiteral("dir"), QStringLiteral(TERVANI_DEFAULT_REPORTS_DIR));
    const QCommandLineOption mysqlHost(QStringLiteral("mysql-host"), QStringLiteral("MariaDB-Server"), QStringLiteral("host"));
    const QCommandLineOption mysqlPort(QStringLiteral("mysql-port"), QStringLiteral("Port des MariaDB-Servers"),
                                       QStringLiteral("port"), QStringLiteral("3306"));
    const QCommandLineOption mysqlUser(QStringLiteral("mysql-user"), QStringLiteral("MariaDB-Benutzer"), QStringLiteral("user"));
    parser.addOptions({schemaDir, reportsDir, mysqlHost, mysqlPort, mysqlUser});
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        parser.showHelp(2);
    const QString folder = positional.first();
    const DbAdmin::InstallationSources sources{parser.value(schemaDir), parser.value(reportsDir)};

    QString error;
    if (!parser.isSet(mysqlHost) && !parser.isSet(mysqlUser))
        return report(DbAdmin::createLocalInstallation(folder, sources, &error), folder, error);

    bool portOk = false;
    DbAdmin::MariaDbServer server;
    server.host = parser.value(mysqlHost);
    server.port = parser.value(mysqlPort).toInt(&portOk);
    server.user = parser.value(mysqlUser);
    server.password = qEnvironmentVariable("TERVANI_MYSQL_PASSWORD");
    if (server.host.isEmpty() || server.user.isEmpty() || !portOk || server.port <= 0 || server.port > 65535)
        return report(false, folder, QStringLiteral("--mysql-host, --mysql-user und eine gültige --mysql-port sind nötig"));
    return report(DbAdmin::createMySqlInstallation(folder, commonDocumentsFolder(), server, sources, &error),
                  folder, error);
}
