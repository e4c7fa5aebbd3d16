/*
 * Registers the two warehouse forms with the program start, which creates and frees them through
 * the stored callbacks, and ties a menu entry and a toolbar button to showing them modally.
 */
#include "LagerBereich.h"

#include "LagerDefinitionsFormular.h"
#include "LagerFormular.h"
#include "LagerRegeln.h"

#include "events/Registrierung.h"

#include "dialogs/Dialogs.h"

namespace {

template <class Fenster>
void fensterAnmelden(const QString& name, int platz, Fenster*& global) {
    TStartfenster fenster;
    fenster.name = name;
    fenster.platz = platz;
    // Captures the global pointer by reference, so the openers see the form once it exists.
    // Freeing resets it to null, which their checks rely on.
    fenster.erzeugen = [&global](QWidget* hauptfenster) { global = new Fenster(hauptfenster); };
    fenster.freigeben = [&global] {
        delete global;
        global = nullptr;
    };
    UStartfensterAnmelden(fenster);
}

} // namespace

void LagerBereichAnmelden() {
    LagerRegelnAnmelden();
    fensterAnmelden(QStringLiteral("LagerFormular"), Startplatz::LagerFormular, LagerFormular);
    fensterAnmelden(QStringLiteral("LagerDefinitionsFormular"), Startplatz::LagerDefinitionsFormular,
                    LagerDefinitionsFormular);
    // The menu entry "Lagerorte" and the toolbar button SpeedBtnLager.
    UMenueOeffnerAnmelden(QStringLiteral("Lagerorte1"), [] {
        if (LagerFormular) Dlg::execModal(*LagerFormular);
    });
    UMenueOeffnerAnmelden(QStringLiteral("SpeedBtnLagerDefinition"), [] {
        if (LagerDefinitionsFormular) Dlg::execModal(*LagerDefinitionsFormular);
    });
}
