#pragma once
// Creating the MariaDB databases of the "MYSQL" mode.

#include <QString>

namespace DbAdmin {

struct MariaDbServer {
    QString host;
    int port = 3306;
    QString user;
    QString password;
};

// The stock database of the "MYSQL" mode.
inline constexpr char kMariaDbStockDatabase[] = "Zuravuza";

// Creates the database (utf8mb4) and runs the script in it; drops it again
// when the script fails. Refuses a name that is not a plain identifier and a
// database that already exists. The password never appears in *error.
bool createMariaDbDatabase(const MariaDbServer& server, const QString& databaseName,
                           const QString& scriptText, QString* error);

// Drops the database if it exists.
bool dropMariaDbDatabase(const MariaDbServer& server, const QString& databaseName, QString* error);

} // namespace DbAdmin
