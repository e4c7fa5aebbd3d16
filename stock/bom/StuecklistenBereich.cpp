/*
 * Hooks the bill-of-materials window into the program start, registers its line editor and
 * connects the menu entry that shows the window modally.
 */
#include "StuecklistenBereich.h"

#include "StuecklistenEditorAnbindung.h"
#include "StuecklistenFormular.h"
#include "dialogs/Dialogs.h"
#include "events/Registrierung.h"

void StuecklistenBereichAnmelden() {
    TStartfenster fenster;
    fenster.name = QStringLiteral("StuecklistenFormular");
    fenster.platz = Startplatz::StuecklistenFormular;
    fenster.erzeugen = [](QWidget* hauptfenster) { StuecklistenFormular = new TStuecklistenFormular(hauptfenster); };
    fenster.freigeben = [] {
        delete StuecklistenFormular;
        StuecklistenFormular = nullptr;
    };
    UStartfensterAnmelden(fenster);
    UStuecklistenEditorMitZeileneditorAnmelden();
    UMenueOeffnerAnmelden(QStringLiteral("Stcklistenverwaltung1"), [] {
        // Tested at each call, as the window exists only between erzeugen and freigeben.
        if (StuecklistenFormular) Dlg::execModal(*StuecklistenFormular);
    });
}
