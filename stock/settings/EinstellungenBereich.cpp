#include "EinstellungenBereich.h"

#include "EinstellungenFormular.h"
#include "events/Registrierung.h"

void EinstellungenBereichAnmelden() {
    TStartfenster fenster;
    fenster.name = QStringLiteral("EinstellungenFormular");
    fenster.platz = Startplatz::EinstellungenFormular;
    fenster.erzeugen = [](QWidget* hauptfenster) { new TEinstellungenFormular(hauptfenster); };
    fenster.freigeben = [] { delete EinstellungenFormular; };
    UStartfensterAnmelden(fenster);
}
