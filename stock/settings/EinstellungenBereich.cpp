/*
 * Hands over two start windows and two menu openers as functions to be called later, so no window
 * is built here. The factories drop the pointer that new returns: the settings form enters itself
 * in the global EinstellungenFormular, which the release and menu functions read.
 */
#include "EinstellungenBereich.h"

#include "EinstellungenFormular.h"
#include "ExportFormular.h"
#include "dialogs/Dialogs.h"
#include "events/Registrierung.h"

void EinstellungenBereichAnmelden() {
    TStartfenster fenster;
    fenster.name = QStringLiteral("EinstellungenFormular");
    fenster.platz = Startplatz::EinstellungenFormular;
    fenster.erzeugen = [](QWidget* hauptfenster) { new TEinstellungenFormular(hauptfenster); };
    fenster.freigeben = [] { delete EinstellungenFormular; };
    UStartfensterAnmelden(fenster);

    TStartfenster export_;
    export_.name = QStringLiteral("ExportFormular");
    export_.platz = Startplatz::ExportFormular;
    export_.erzeugen = [](QWidget* hauptfenster) { new TExportFormular(hauptfenster); };
    export_.freigeben = [] { delete ExportFormular; };
    UStartfensterAnmelden(export_);

    // The menu entries "Einstellungen" and "Datenexport".
    UMenueOeffnerAnmelden(QStringLiteral("Einstellungen1"), [] {
        // Read when the opener runs, so a form that is already gone is skipped.
        if (EinstellungenFormular) Dlg::execModal(*EinstellungenFormular);
    });
    UMenueOeffnerAnmelden(QStringLiteral("Datenexport1"), [] {
        if (ExportFormular) Dlg::execModal(*ExportFormular);
    });
}
