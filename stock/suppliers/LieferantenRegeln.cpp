/*
 * Handles what happens to a supplier row as it is inserted, saved, cancelled or scrolled to.
 * LieferantenRegelnAnmelden puts one TLieferantenRegeln object into the shared rule table, and its
 * hooks are reached through that base type. Before a save, vorSpeichern checks the row and leaves
 * through ablehnenMitFokus at the first failed check; the counter in ALSYSTEM is dealt with only
 * after all checks have passed. The hooks reach the form through sicht() and do nothing to it
 * while there is none. Both duplicate checks read the current row of ZQueryLieferanten through
 * DataModuleMain, not the dataset handed to the hook.
 */
#include "LieferantenRegeln.h"
#include "LieferantenSicht.h"

#include "datamodule/DataModuleMain.h"
#include "datamodule/DatenmodulRegelnHilfen.h"
#include "datamodule/Tabellenregeln.h"
#include "events/Ereignisse.h"
#include "routines/Einstellungen.h"

#include "dialogs/Dialogs.h"

#include <cmath>
#include <memory>

using namespace Regeln;

namespace {

const char* const HinweisLieferantennummer =
    "Sie können die Lieferantennummer eines gespeicherten Lieferanten nicht mehr ändern";
const char* const TextLieferantOhneNummer =
    "Ein Lieferant muss eine Lieferantennummer haben - bitte geben Sie eine noch nicht vorhandene Lieferantennummer "
    "in das Feld \"Lieferantennummer\" ein oder brechen Sie die Eingabe über den X-Symbolknopf ab";
const char* const TextLieferantOhneName =
    "Ein Lieferant muss einen Namen haben - bitte geben Sie für diesen Lieferanten einen noch nicht vorhandenen "
    "Namen in das Feld \"Name1\" ein oder brechen Sie die Eingabe über den X-Symbolknopf ab";
const char* const TextLieferantennummerVorhanden =
    "Ein Lieferant mit dieser Lieferantennummer ist schon vorhanden - bitte ändern Sie die Lieferantennummer oder "
    "brechen Sie die Eingabe über den X-Symbolknopf ab";
const char* const TextLieferantenNameVorhanden =
    "Ein Lieferant mit diesem Namen ist schon vorhanden - bitte ändern Sie den Namen (Feld \"Name1\") oder brechen "
    "Sie die Eingabe über den X-Symbolknopf ab";

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// Looked up anew on each use, so no hook holds a form pointer from one event to the next. Callers
// must test for null.
TLieferantenSicht* sicht() { return TEreignisse::instanz().sicht<TLieferantenSicht>(); }

enum class Feld { Nummer,
                  Name1 };

// Refusal with the focus in the edit that needs the correction.
[[noreturn]] void ablehnenMitFokus(Feld feld, const QString& meldungstext) {
    // Both values are captured by copy: this function does not return, so references to its
    // parameters could dangle by the time the closure runs.
    Db::refuseOperation([feld, meldungstext] {
        Dlg::showWarning(meldungstext);
        // The focus comes after the message, because an open message box holds the focus itself.
        ohneFehler([feld] {
            if (auto* s = sicht()) feld == Feld::Nummer ? s->fokusLieferantennummer() : s->fokusName1();
        });
    });
}

void lieferantennummerSperren(bool nurLesen) {
    if (auto* s = sicht()) s->lieferantennummerSperren(nurLesen, text(HinweisLieferantennummer));
}

// The supplier counter: a number the user chose that is its next one moves
// it along; a counter that is empty or no whole number starts again at 0.
void lieferantenzaehlerNachziehen(Db::Connection& con, qint64 lieferantennummer) {
    Db::Query q;
    q.setConnection(&con);
    q.setSql(QStringLiteral("SELECT LIEFERANTENNUMMER FROM ALSYSTEM"));
    q.open();
    // Without a row in ALSYSTEM there is no counter to move, and the supplier is saved all the
    // same.
    if (q.isEmpty()) return;
    const Db::Field& zaehler = q.fieldByName(QStringLiteral("LIEFERANTENNUMMER"));
    // Null is ruled out before the value is read. 7.0 equals its floor and counts as whole; 7.5
    // does not, so the counter becomes 0 and the number being saved is not taken into it this
    // time.
    const bool ganzzahl = !zaehler.isNull() && std::floor(zaehler.asFloat()) == zaehler.asFloat();
    q.close();
    if (!ganzzahl) con.execute(QStringLiteral("UPDATE ALSYSTEM SET LIEFERANTENNUMMER = 0"));
    else UZaehlerNachziehen(con, Zaehler::Lieferantennummer, lieferantennummer);
}

class TLieferantenRegeln : public TLieferantenTabellenregeln {
public:
    // The page must come first: a control on a hidden tab page cannot take the focus.
    void vorEinfuegen(Db::Dataset&) override {
        ohneFehler([] {
            if (auto* s = sicht()) {
                s->lieferantenSeiteZeigen();
                s->fokusLieferantennummer();
            }
        });
    }

    // Opens the number for a new supplier; nachSpeichern or nachAbbruch locks it again.
    void nachEinfuegen(Db::Dataset&) override {
        ohneFehler([] { lieferantennummerSperren(false); });
    }

    // Inside the save's commit unit: the checks, then the counter step last,
    // so a refused save never touches the counter.
    void vorSpeichern(Db::Dataset& DataSet) override {
        const Db::Field& nummer = DataSet.fieldByName(QStringLiteral("LIEFERANTENNUMMER"));
        if (nummer.isNull() || nummer.asString().isEmpty())
            ablehnenMitFokus(Feld::Nummer, text(TextLieferantOhneNummer));
        if (DataSet.fieldByName(QStringLiteral("NAME1")).asString().isEmpty())
            ablehnenMitFokus(Feld::Name1, text(TextLieferantOhneName));
        // Only a new row is looked up: a stored one is already in Lieferanten and would find
        // itself. The missing values were refused above, so both lookups have something to search
        // for.
        if (DataSet.state() == Db::State::Insert) {
            if (DataModMain_LieferantennummerVorhanden())
                ablehnenMitFokus(Feld::Nummer, text(TextLieferantennummerVorhanden));
            if (DataModMain_LieferantenNameVorhanden())
                ablehnenMitFokus(Feld::Name1, text(TextLieferantenNameVorhanden));
        }
        Db::Connection& con = *DataModuleMain->ZConMain;
        // Runs for edited suppliers as well as new ones; the number alone decides whether the
        // counter moves.
        zaehlerSchrittOhneFehler(con, [&] { lieferantenzaehlerNachziehen(con, nummer.asInteger()); });
    }

    // The caller gets the database's error.
    Db::PostErrorAction speicherfehler(Db::Dataset&, const Db::DatabaseError&) override {
        return Db::PostErrorAction::Fail;
    }

    // Each step has its own ohneFehler, so that trouble in one does not keep the next from
    // running. The system data is read again because the save may have changed the counter.
    void nachSpeichern(Db::Dataset& DataSet) override {
        ohneFehler([] { USystemNeuLesen(); });
        ohneFehler([] { lieferantennummerSperren(true); });
        ohneFehler([&] { DataSet.refresh(); });
    }

    void nachAbbruch(Db::Dataset&) override {
        ohneFehler([] { lieferantennummerSperren(true); });
    }

    // Shows the row's position in the dataset, not its supplier number: the third row gives
    // "Lieferant 3" even if its number is 120.
    void nachBlaettern(Db::Dataset& DataSet) override {
        TLieferantenSicht* s = sicht();
        if (!s) return;
        ohneFehler([&] { s->statusSetzen(QStringLiteral("Lieferant ") + QString::number(DataSet.recNo())); });
    }
};

} // namespace

// Assigning to the unique_ptr destroys rules registered earlier, so a second call leaves one
// object, not two.
void LieferantenRegelnAnmelden() { UTabellenregeln().lieferanten = std::make_unique<TLieferantenRegeln>(); }

// Counts stored rows only. During an insert this runs before the row is written, so the new row
// does not count itself.
bool DataModMain_LieferantennummerVorhanden() {
    return vorhanden(
        QStringLiteral("SELECT Count(Lieferantennummer) AS Anzahl FROM Lieferanten WHERE :P1 = Lieferantennummer"),
        DataModuleMain->ZQueryLieferanten->fieldByName(QStringLiteral("LIEFERANTENNUMMER")).asInteger());
}

bool DataModMain_LieferantenNameVorhanden() {
    return vorhanden(QStringLiteral("SELECT Count(Name1) AS Anzahl FROM Lieferanten WHERE :P1 = Name1"),
                     DataModuleMain->ZQueryLieferanten->fieldByName(QStringLiteral("NAME1")).asString());
}
