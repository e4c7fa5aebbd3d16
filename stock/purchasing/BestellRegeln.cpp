/*
 * Hangs a handler into the shared table rules that refuses an insert into the order list, with an
 * explanatory message, unless BestellungEinfuegenErlaubt is set.
 */
#include "BestellRegeln.h"

#include "datamodule/Tabellenregeln.h"

#include "dialogs/Dialogs.h"

#include <memory>

bool BestellungEinfuegenErlaubt = false;

namespace {

const char* const TextBestellungEinfuegen =
    "Bestellung einfügen ist so nicht möglich - bitte kopieren Sie die Bestellungen mit der Bestellen-Taste aus der "
    "Vorschlagsliste";

class TBestellRegeln : public TDatenmengenRegeln {
public:
    void vorEinfuegen(Db::Dataset&) override {
        if (BestellungEinfuegenErlaubt) return;
        // The message is passed as a callback for refuseOperation, not shown directly at this
        // point.
        Db::refuseOperation([] { Dlg::showInformation(QString::fromUtf8(TextBestellungEinfuegen)); });
    }
};

} // namespace

void BestellRegelnAnmelden() { UTabellenregeln().bestellungen = std::make_unique<TBestellRegeln>(); }
