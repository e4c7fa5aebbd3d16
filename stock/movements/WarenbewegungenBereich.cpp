#include "WarenbewegungenBereich.h"

#include "WarenbewegungenFormular.h"
#include "dialogs/Dialogs.h"
#include "events/Registrierung.h"

void WarenbewegungenBereichAnmelden() {
    TStartfenster fenster;
    fenster.name = QStringLiteral("WarenbewegungenFormular");
    fenster.platz = Startplatz::WarenbewegungenFormular;
    fenster.erzeugen = [](QWidget* hauptfenster) { WarenbewegungenFormular = new TWarenbewegungenFormular(hauptfenster); };
    fenster.freigeben = [] {
        delete WarenbewegungenFormular;
        WarenbewegungenFormular = nullptr;
    };
    UStartfensterAnmelden(fenster);

    static const TTabellenansicht ansichten[] = {
        {"WarbewWE", "DataModuleMain", "ZROQueryWarbewWareneingaenge", "WarenbewegungenFormular.DBGridWareneingaenge", 217},
        {"WarbewWA", "DataModuleMain", "ZROQueryWarbewWarenausgaenge", "WarenbewegungenFormular.DBGridWarenausgaenge", 218},
        {"WarbewWU", "DataModuleMain", "ZROQueryWarbewWarenumbuchungen", "WarenbewegungenFormular.DBGridWarenumbuchungen", 219},
    };
    for (const TTabellenansicht& a : ansichten) UTabellenansichtAnmelden(a);

    UMenueOeffnerAnmelden(QStringLiteral("SpeedBtnWarenbewegungen"), [] {
        if (WarenbewegungenFormular) Dlg::execModal(*WarenbewegungenFormular);
    });
}
