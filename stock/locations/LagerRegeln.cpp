/*
 * Reacts to inserting, saving, cancelling, deleting and scrolling in the location list, and
 * refuses changes that would leave a location unnamed, duplicated or deleted while articles are
 * stored there. LagerRegelnAnmelden installs the rules object, after which the table events drive
 * it. The form is reached through TLagerSicht and looked up at each use, so the data checks also
 * work when no form is present. The key fields are open for editing from an insert until it is
 * saved or cancelled, and locked afterwards.
 */
#include "LagerRegeln.h"
#include "LagerSicht.h"

#include "datamodule/DataModuleMain.h"
#include "datamodule/DatenmodulRegelnHilfen.h"
#include "datamodule/Tabellenregeln.h"
#include "events/Ereignisse.h"
#include "routines/UtilityTabellen.h"

#include "dialogs/Dialogs.h"

#include <memory>

using namespace Regeln;

namespace {

const char* const HinweisLagernummer = "Sie können die Lagernummer eines gespeicherten Lagerortes nicht mehr ändern";
const char* const HinweisLagerort = "Sie können einen gespeicherten Lagerort nicht mehr ändern";

const char* const TextLagerortOhneName =
    "Ein Lagerort muss eine Bezeichnung haben - bitte geben Sie für diesen Lagerort eine noch nicht vorhandene "
    "Bezeichnung in das Feld \"Lagerort\" ein oder brechen Sie die Eingabe über den X-Symbolknopf ab";
const char* const TextLagerortVorhanden =
    "Ein Lagerort mit dieser Bezeichnung ist schon vorhanden - bitte ändern Sie die Bezeichnung (Feld \"Lagerort\") "
    "oder brechen Sie die Eingabe über den X-Symbolknopf ab";
const char* const TextLagerortBelegt = "An diesem Lagerort lagern Artikel - löschen ist somit nicht möglich";

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The result is null when no view is registered, so callers test it before use.
TLagerSicht* sicht() { return TEreignisse::instanz().sicht<TLagerSicht>(); }

// Refusal with the focus in the location name, which needs the correction.
[[noreturn]] void ablehnenMitFokus(const QString& meldungstext) {
    // The text is captured by value because the callback may run after this function has been
    // left. The warning comes first and the focus second, so the cursor is in the field once the
    // message is closed.
    Db::refuseOperation([meldungstext] {
        Dlg::showWarning(meldungstext);
        ohneFehler([] {
            if (auto* s = sicht()) s->fokusLagerort();
        });
    });
}

void schluesselSperren(bool nurLesen) {
    if (auto* s = sicht()) s->schluesselSperren(nurLesen, text(HinweisLagernummer), text(HinweisLagerort));
}

// A closed or empty list counts as not blocked, and "j" counts like "J".
bool gesperrt(const Db::Dataset& lager) {
    return lager.active() && !lager.isEmpty() &&
           lager.fieldByName(QStringLiteral("GESPERRT")).asString().toUpper() == QLatin1String("J");
}

class TLagerRegeln : public TLagerTabellenregeln {
public:
    void vorEinfuegen(Db::Dataset&) override {
        ohneFehler([] {
            if (auto* s = sicht()) {
                s->lagerorteSeiteZeigen();
                s->fokusLagerort();
            }
        });
    }

    void nachEinfuegen(Db::Dataset& DataSet) override {
        // The keys were locked by the last save or cancel, so they are opened before the form
        // presets the new row. The values set below come after that preset and therefore win for
        // these three fields.
        ohneFehler([] { schluesselSperren(false); });
        ohneFehler([] {
            if (auto* s = sicht()) s->neuenLagerortVorbelegen();
        });
        // The user picks the warehouse number from the list; until then it is 0.
        DataSet.fieldByName(QStringLiteral("LAGER")).setValue(0);
        DataSet.fieldByName(QStringLiteral("BLOCKLAGER")).setValue(QStringLiteral("N"));
        DataSet.fieldByName(QStringLiteral("GESPERRT")).setValue(QStringLiteral("N"));
        ohneFehler([] {
            if (auto* s = sicht()) s->fokusLagernummer();
        });
    }

    void vorSpeichern(Db::Dataset& DataSet) override {
        const QString lagerort = DataSet.fieldByName(QStringLiteral("LAGERORT")).asString();
        if (lagerort.isEmpty()) ablehnenMitFokus(text(TextLagerortOhneName));
        // "|" and "[" separate name, warehouse and stock in the location texts of the lists.
        if (!ULagerortnameErlaubt(lagerort)) ablehnen(meldung(302));
        // Checked on insert only: when an existing location is edited, its own row would be
        // counted and every save refused.
        if (DataSet.state() == Db::State::Insert && DataModMain_LagerortVorhanden())
            ablehnenMitFokus(text(TextLagerortVorhanden));
    }

    void nachSpeichern(Db::Dataset& DataSet) override {
        ohneFehler([&] {
            UNachschlagewertErgaenzen(*DataModuleMain->ZTblErfLagerorttyp, QStringLiteral("LAGERORTTYP"),
                                      DataSet.fieldByName(QStringLiteral("LAGERORTTYP")).asString());
        });
        ohneFehler([] { DataModuleMain->ZQueryMain->refresh(); });
        ohneFehler([] { schluesselSperren(true); });
        // The list is reread last, after the keys are locked again.
        ohneFehler([&] { DataSet.refresh(); });
    }

    void nachAbbruch(Db::Dataset&) override {
        // A cancelled insert had opened the key fields; the row shown next is a saved one.
        ohneFehler([] { schluesselSperren(true); });
    }

    void vorLoeschen(Db::Dataset& DataSet) override {
        // Asked of the table itself, whether or not the location form lists the
        // articles: a location that still holds a row of any article stays.
        TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
        q->setSql(QStringLiteral("SELECT Count(*) AS Anzahl FROM Lagerorte WHERE (LAGER = :P1) and (LAGERORT = :P2)"));
        q->setParam(QStringLiteral("P1"), DataSet.fieldByName(QStringLiteral("LAGER")).value());
        q->setParam(QStringLiteral("P2"), DataSet.fieldByName(QStringLiteral("LAGERORT")).asString());
        q->open();
        // A row in Lagerorte counts even if its stock is 0. Count(*) yields one row, so the number
        // decides, not whether the result is empty.
        const bool belegt = !q->isEmpty() && q->field(0)->asInteger() > 0;
        q->close();
        if (belegt) ablehnen(text(TextLagerortBelegt));
    }

    void nachBlaettern(Db::Dataset& DataSet) override {
        TLagerSicht* s = sicht();
        if (!s) return;
        ohneFehler([&] {
            // With the movement page showing, the rebuilt movement list brings
            // its sums; summing the old list first would be wasted.
            const bool bewegungen = s->warenbewegungenGezeigt();
            if (!bewegungen) emit TEreignisse::instanz().lagerortGewechselt();
            s->gesperrtAnzeigen(gesperrt(DataSet));
            // The status shows the position in the list, not the warehouse number: the third row
            // gives "Lagerort 3".
            s->statusSetzen(QStringLiteral("Lagerort ") + QString::number(DataSet.recNo()));
            if (bewegungen) emit TEreignisse::instanz().lagerortWarenbewegungenVeraltet();
        });
    }

    // The list of the location's articles changed.
    void datenGeaendert(Db::DataSource&, Db::Field*) override {
        TLagerSicht* s = sicht();
        if (!s) return;
        // The blocked state comes from the current row of the location list, not from the article
        // list that raised the event.
        ohneFehler([s] { s->artikelknoepfeFreigeben(!gesperrt(*DataModuleMain->ZQueryLager)); });
    }
};

} // namespace

// The registry owns the object; registering again replaces and destroys the previous one.
void LagerRegelnAnmelden() { UTabellenregeln().lager = std::make_unique<TLagerRegeln>(); }

bool DataModMain_LagerortVorhanden() {
    // The name alone is compared, without the warehouse: "A1" in warehouse 1 also rules out "A1"
    // in warehouse 2. The value is taken from the current row of ZQueryLager, so that row must be
    // the one being saved.
    return vorhanden(QStringLiteral("SELECT Count(Lagerort) AS Anzahl FROM Lager WHERE :P1 = Lagerort"),
                     DataModuleMain->ZQueryLager->fieldByName(QStringLiteral("LAGERORT")).asString());
}

bool ULagerortnameErlaubt(const QString& lagerort) {
    static const QString verboten = QStringLiteral("äöüÄÖÜß|[]");
    // One forbidden character is enough: "Regal|1" fails at "|", while "Regal-1" passes. An empty
    // name passes as well; vorSpeichern refuses it beforehand.
    for (const QChar c : lagerort)
        if (verboten.contains(c)) return false;
    return true;
}
