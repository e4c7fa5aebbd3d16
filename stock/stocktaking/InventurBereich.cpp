/*
 * Hooks the stock-take into the program by registering its rules, its window with create and
 * delete steps, and a menu opener that shows this window modally.
 */
#include "InventurBereich.h"

#include "InventurFormular.h"
#include "InventurRegeln.h"
#include "dialogs/Dialogs.h"
#include "events/Registrierung.h"

void InventurBereichAnmelden() {
    InventurRegelnAnmelden();
    TStartfenster fenster;
    fenster.name = QStringLiteral("InventurFormular");
    fenster.platz = Startplatz::InventurFormular;
    fenster.erzeugen = [](QWidget* hauptfenster) { InventurFormular = new TInventurFormular(hauptfenster); };
    fenster.freigeben = [] {
        delete InventurFormular;
        // Reset after the delete because the menu opener tests this pointer before it uses the
        // window.
        InventurFormular = nullptr;
    };
    UStartfensterAnmelden(fenster);
    UMenueOeffnerAnmelden(QStringLiteral("Inventur1"), [] {
        if (InventurFormular) Dlg::execModal(*InventurFormular);
    });
}
