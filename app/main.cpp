// Program entry: the program takes no command line.
#include "Programm.h"
#include "HauptFormular.h"
#include "db/FirebirdEngine.h"
#include "dialogs/ErrorDisplay.h"

#include <QFile>

int main(int argc, char* argv[]) {
    // Before anything uses the Firebird client library or starts a thread.
    if (const QString fehler = Db::setUpFirebirdEngine(); !fehler.isEmpty()) qWarning("Firebird: %s", qPrintable(fehler));
    // With TZ unset the C library re-reads /etc/localtime for every date
    // converted, which slows reading long lists of dates considerably.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    // Errors that escape a handler are shown; the program carries on.
    Dlg::Application app(argc, argv);
    UAnwendungVorbereiten(app);
    return UProgrammAusfuehren(app, THauptFormularErzeugen);
}
