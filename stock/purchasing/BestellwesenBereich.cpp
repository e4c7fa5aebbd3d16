/*
 * Links purchasing to the rest of the program through callbacks that share the global pointer
 * BestellwesenFormular. The window callbacks create and release the form, and the menu opener
 * shows it modally or, while the pointer is null, does nothing.
 */
#include "BestellwesenBereich.h"

#include "BestellRegeln.h"
#include "BestellwesenFormular.h"

#include "events/Registrierung.h"

#include "dialogs/Dialogs.h"

void BestellwesenBereichAnmelden() {
    BestellRegelnAnmelden();
    TStartfenster fenster;
    fenster.name = QStringLiteral("BestellwesenFormular");
    fenster.optional = true;
    fenster.erzeugen = [](QWidget* hauptfenster) {
        // A second call keeps the existing form.
        if (!BestellwesenFormular) BestellwesenFormular = new TBestellwesenFormular(hauptfenster);
    };
    // Deleting a null pointer is harmless, so this also works when no form was created.
    fenster.freigeben = [] {
        delete BestellwesenFormular;
        BestellwesenFormular = nullptr;
    };
    UStartfensterAnmelden(fenster);
    UTabellenansichtAnmelden(
        {"Bestellvor", "DataModuleMain", "ZQueryBestellvorschlaege", "BestellwesenFormular.DBGridBestellvorschlaege", 165});
    UTabellenansichtAnmelden({"Bestell", "DataModuleMain", "ZQueryPrvBestell", "BestellwesenFormular.DBGridBestellungen", 164});
    UMenueOeffnerAnmelden(QStringLiteral("SpeedBtnBestellwesen"), [] {
        if (BestellwesenFormular) Dlg::execModal(*BestellwesenFormular);
    });
}
