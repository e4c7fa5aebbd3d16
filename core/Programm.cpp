#include "Programm.h"
#include "DataModMain.h"

#include <QApplication>
#include <QLocale>

void UAnwendungVorbereiten(QApplication& app) {
    app.setApplicationName(QStringLiteral("MORVEL Lager 2"));
    app.setApplicationDisplayName(QStringLiteral("MORVEL Lager 2"));
    // Numbers and dates as text are German whatever the machine says.
    QLocale german(QLocale::German, QLocale::Germany);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(german);
}

int UProgrammAusfuehren(QApplication& app) {
    DataModuleMain = new TDataModuleMain(&app);
    if (!DataModuleMain->DataModuleCreate()) {
        // The start-up failure has been shown; no window is created.
        delete DataModuleMain;
        return 1;
    }
    // The windows follow here in their order, the main window first. Without
    // a main window there is no message loop to run.
    delete DataModuleMain;
    return 0;
}
