/*
 * Ties the lifetime of the browser to callbacks that share one global pointer. Creation is skipped
 * when the window already exists, release sets the pointer back to null, and the menu opener does
 * nothing while it is null, as it is when the optional window was not created.
 */
#include "SerienChargenBereich.h"

#include "SerienChargenFormular.h"
#include "dialogs/Dialogs.h"
#include "events/Registrierung.h"

void SerienChargenBereichAnmelden() {
    TStartfenster fenster;
    fenster.name = QStringLiteral("SerienChargenFormular");
    fenster.optional = true;
    fenster.erzeugen = [](QWidget* hauptfenster) {
        if (!SerienChargenFormular) SerienChargenFormular = new TSerienChargenFormular(hauptfenster);
    };
    fenster.freigeben = [] {
        delete SerienChargenFormular;
        SerienChargenFormular = nullptr;
    };
    UStartfensterAnmelden(fenster);
    // 807 here and 808 below are also the message numbers with which the form asks whether to save
    // the layout.
    UTabellenansichtAnmelden({"AktSerChar", "DataModuleMain", "ZQuerySerienChargen", "SerienChargenFormular.DBGridSerienChargen", 807});
    UTabellenansichtAnmelden({"AltSerChar", "DataModuleMain", "ZQuerySerienChargen_alt", "SerienChargenFormular.DBGridSerienChargen", 808});
    UMenueOeffnerAnmelden(QStringLiteral("SerienChargennr1"), [] {
        if (SerienChargenFormular) Dlg::execModal(*SerienChargenFormular);
    });
}
