// tervani_engine_probe DATABASE GROUP: a second program on a local database,
// for the engine tests. Sets the engine up as the program does, opens the
// database through the dataset layer, adds GROUP to ARTIKELGRUPPEN and says
// "geschrieben"; keeps the connection until its input closes, then says how
// many groups it reads ("gruppen N") and ends with 0. A failure prints
// "FEHLER: text" and ends with 1.

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/FirebirdEngine.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QTextStream>

#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    const QString engineError = Db::setUpFirebirdEngine();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 3) {
        out << "FEHLER: Aufruf: tervani_engine_probe DATENBANK GRUPPE" << Qt::endl;
        return 2;
    }
    if (!engineError.isEmpty()) out << "Hinweis: " << engineError << Qt::endl;
    try {
        Db::Connection con;
        con.protocol = QStringLiteral("firebird-2.1");
        con.database = QString::fromLocal8Bit(argv[1]);
        con.user = QStringLiteral("SYSDBA");
        con.connect();
        con.execute(QStringLiteral("INSERT INTO ARTIKELGRUPPEN (GRUPPE) VALUES (?)"), {QString::fromLocal8Bit(argv[2])});
        out << "geschrieben" << Qt::endl;
        for (std::string line; std::getline(std::cin, line);) {
        }
        Db::ReadOnlyQuery count;
        count.setConnection(&con);
        count.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM ARTIKELGRUPPEN"));
        count.open();
        out << "gruppen " << count.value(QStringLiteral("N")).toInt() << Qt::endl;
        count.close();
        con.disconnect();
    } catch (const Db::DatabaseError& e) {
        out << "FEHLER: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
