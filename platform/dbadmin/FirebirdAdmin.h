#pragma once
// Creating Firebird database files, locally (embedded engine) or on a server.

#include <QSqlDatabase>
#include <QString>

namespace DbAdmin {

// The Firebird user and password of this installation: ISC_USER (default
// "SYSDBA") and ISC_PASSWORD (default empty), as Firebird's own tools read them.
QString firebirdUser();
QString firebirdPassword();

// Creates a new database. pathOrHostPath is a file path (the embedded engine
// creates the file) or "host/port:path" / "host:path" (the server creates it).
// Page size 16384, default character set UTF8. The password never appears in
// *error.
bool createFirebirdDatabase(const QString& pathOrHostPath, const QString& user,
                            const QString& password, QString* error);

// Splits "host/port:path" or "host:path" into its parts; a plain path gives
// an empty host and port 0. A one-letter "host" is taken as a drive letter.
struct FirebirdLocation {
    QString host;
    int port = 0;
    QString path;
};
FirebirdLocation parseFirebirdLocation(const QString& pathOrHostPath);

// Adds (but does not open) a QIBASE connection named connectionName to the
// database with UTF8 as the connection character set.
QSqlDatabase addFirebirdConnection(const QString& connectionName, const QString& pathOrHostPath,
                                   const QString& user, const QString& password);

// Removes every occurrence of a secret from a text meant for a person.
QString withoutSecret(QString text, const QString& secret);

} // namespace DbAdmin
