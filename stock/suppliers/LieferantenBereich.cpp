/*
 * Registers the supplier form's create and release callbacks for the start, and a menu opener that
 * does nothing while the form does not exist.
 */
#include "LieferantenBereich.h"

#include "LieferantenFormular.h"
#include "LieferantenRegeln.h"

#include "events/Registrierung.h"

#include "dialogs/Dialogs.h"

void LieferantenBereichAnmelden() {
    LieferantenRegelnAnmelden();
    TStartfenster fenster;
    fenster.name = QStringLiteral("LieferantenFormular");
    fenster.platz = Startplatz::LieferantenFormular;
    fenster.erzeugen = [](QWidget* hauptfenster) { LieferantenFormular = new TLieferantenFormular(hauptfenster); };
    fenster.freigeben = [] {
        delete LieferantenFormular;
        // Null again, so that the opener's check does not let a deleted form through.
        LieferantenFormular = nullptr;
    };
    UStartfensterAnmelden(fenster);
    UMenueOeffnerAnmelden(QStringLiteral("Lieferanten1"), [] {
        if (LieferantenFormular) Dlg::execModal(*LieferantenFormular);
    });
}
