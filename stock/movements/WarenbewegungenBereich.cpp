/*
 * Registers how the journal window is created, released and opened, and under which keys its three
 * grids are known. All of it hangs on the global pointer WarenbewegungenFormular: erzeugen sets
 * it, freigeben clears it, and the button's opener does nothing while it is null.
 */
#include "WarenbewegungenBereich.h"

#include "WarenbewegungenFormular.h"
#include "dialogs/Dialogs.h"
#include "events/Registrierung.h"
#include "report/ListLabel.h"
#include "reports/ReportSteuerungLiLab.h"

void WarenbewegungenBereichAnmelden() {
    TStartfenster fenster;
    fenster.name = QStringLiteral("WarenbewegungenFormular");
    fenster.platz = Startplatz::WarenbewegungenFormular;
    fenster.erzeugen = [](QWidget* hauptfenster) {
        WarenbewegungenFormular = new TWarenbewegungenFormular(hauptfenster);
        // The journal report starts at the receipts' list with no heading of
        // an earlier job left over.
        WarenbewegungenFormular->MehrTabStart = [] {
            MehrTabWelcheTabelle = QStringLiteral("0");
            MehrTabTabellenwechsel = false;
            if (ReportSteuerungLiLab) ReportSteuerungLiLab->L14_MehrTab->LlDefineVariableStart();
        };
    };
    // Has to run while hauptfenster still exists: Qt deletes child widgets with their parent, and
    // the global pointer would then be left pointing at a deleted window.
    fenster.freigeben = [] {
        delete WarenbewegungenFormular;
        WarenbewegungenFormular = nullptr;
    };
    UStartfensterAnmelden(fenster);

    // The keys repeat those in kWarbewTabKz, which the form uses for its grids, so a key has to
    // change in both places.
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
