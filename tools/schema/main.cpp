// tervani-schema: writes the SQL scripts of schema/ from their descriptions.
//
//   tervani-schema <schema folder>
//
// stock.schema gives stock.sql (Firebird) and mariadb/stock.sql (MariaDB);
// private.schema gives private.sql (Firebird; the private database is always
// a local file). The scripts are committed; tests/schema checks that they
// equal what this tool writes, so run it after changing a description.

#include "dbadmin/SchemaDescription.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTextStream>

namespace {

bool write(const QString& path, const QString& text, QTextStream& err) {
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0 && f.commit()) return true;
    err << path << " cannot be written\n";
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (app.arguments().size() != 2) {
        err << "usage: tervani-schema <schema folder>\n";
        return 2;
    }
    const QDir dir(app.arguments().at(1));
    using DbAdmin::SqlDialect;
    struct Output {
        const char* description;
        const char* script;
        SqlDialect dialect;
    };
    const Output outputs[] = {{"stock.schema", "stock.sql", SqlDialect::Firebird},
                              {"stock.schema", "mariadb/stock.sql", SqlDialect::MariaDb},
                              {"private.schema", "private.sql", SqlDialect::Firebird}};
    for (const Output& o : outputs) {
        DbAdmin::SchemaDescription d;
        QString error;
        if (!d.readFile(dir.filePath(QLatin1String(o.description)), &error)) {
            err << o.description << ": " << error << "\n";
            return 1;
        }
        if (!write(dir.filePath(QLatin1String(o.script)), d.script(o.dialect), err)) return 1;
    }
    return 0;
}
