#pragma once
// Creating a fresh installation folder: the folder the program runs in, with
// the start-up file "Quopiini.txt", the databases under "Datenbk", the report
// projects and the help file "Hilfe.rtf".

#include "MariaDbAdmin.h"

#include <QString>
#include <QStringList>

namespace DbAdmin {

inline constexpr char kStartupFileName[] = "Quopiini.txt";
inline constexpr char kDatabaseFolder[] = "Datenbk";
inline constexpr char kStockDatabaseFile[] = "ZURAVUZA.GDB";
inline constexpr char kPrivateDatabaseFile[] = "QUOPIPRV.GDB";
inline constexpr char kHelpFileName[] = "Hilfe.rtf";

// Where the installation's files come from.
struct InstallationSources {
    QString schemaDir;  // stock.sql, private.sql and mariadb/stock.sql
    QString reportsDir; // every file in it is copied; may be missing
};

// The start-up file's bytes: exactly five lines, each ended by CRLF.
QByteArray startupFileContent(const QStringList& lines);

// Both installations refuse a folder that already holds a start-up file or a
// database under "Datenbk" (in any letter case), never replace a report
// project or help file that is already there, and remove everything the run
// created when it fails, so the run can be repeated.

// "LOKAL/U" installation: folder/Datenbk/ZURAVUZA.GDB and QUOPIPRV.GDB made
// from the schema with the embedded engine (user and password from
// firebirdUser()/firebirdPassword()), the start-up file, the report projects
// and the help file.
bool createLocalInstallation(const QString& folder, const InstallationSources& sources, QString* error);

// "MYSQL" installation: the stock database "Zuravuza" on the server from
// schema/mariadb/stock.sql, the workstation's private database under
// commonFolder/Morvel/Datenbk (kept when it is already there), and in folder
// the start-up file naming the server (readable by the owner only, since it
// carries the password), the report projects and the help file. Refuses when
// the server already has the stock database, and a host, user or password
// with a line break (each fills one line of the start-up file).
bool createMySqlInstallation(const QString& folder, const QString& commonFolder, const MariaDbServer& server,
                             const InstallationSources& sources, QString* error);

} // namespace DbAdmin
