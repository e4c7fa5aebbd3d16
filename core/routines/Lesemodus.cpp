/*
 * Switches the article master data between reading and editing and re-reads the list on request. A
 * switch sets the shared flag, then the panel and buttons through the main window's view, and
 * finally reopens the three master datasets. Both public operations turn exceptions into a false
 * result, so callers must look at the return value.
 */
#include "Lesemodus.h"
#include "datamodule/DataModuleMain.h"

#include "dialogs/Dialogs.h"

#include <QVariant>

bool StammdatenLesemodus = false;
bool StammdatenAendernGesperrt = false;

namespace {

const char* const TextKeinRecht = "Sie haben nicht das Recht, die Stammdaten zu ändern";

TLesemodusSicht* hauptfenster() { return TEreignisse::instanz().sicht<TLesemodusSicht>(); }

// The panel shows the mode as its caption on a coloured background.
void modusAnzeigen(bool lesen) {
    if (auto* s = hauptfenster())
        s->modusAnzeigen(lesen ? QStringLiteral("Lesen") : QStringLiteral("Ändern"),
                         lesen ? QColor(0, 128, 0) : QColor(255, 0, 0), QStringLiteral("Lagerdaten ändern ein/aus"));
}

void knoepfeFreigeben(bool an) {
    if (auto* s = hauptfenster()) s->schreibschutzKnoepfeFreigeben(an);
}

// Read-only state on or off; each dataset is reopened and so stands on its
// first row.
void datenmengenUmschalten(bool nurLesen) {
    for (Db::Dataset* ds : {static_cast<Db::Dataset*>(DataModuleMain->ZQueryMain),
                            static_cast<Db::Dataset*>(DataModuleMain->ZQueryLieferanten),
                            static_cast<Db::Dataset*>(DataModuleMain->ZQueryLager)}) {
        // The order matters: the new setting is in place before the dataset is opened again.
        ds->setReadOnly(nurLesen);
        ds->close();
        ds->open();
    }
}

bool artikeldatenSichtbar() {
    const TLesemodusSicht* s = hauptfenster();
    return s && s->istAktivesFormular() && s->stammdatenseiteGezeigt() && !s->bildseiteGezeigt() &&
           !s->statistikseiteGezeigt();
}

void artikellisteNeuLesen() {
    Db::Query* q = DataModuleMain->ZQueryMain;
    // Every disableControls needs its enableControls, hence the call on both the error path and
    // the normal one.
    q->disableControls();
    try {
        // Record number and article number are taken before the refresh, because afterwards the
        // cursor may stand elsewhere. An empty list gives a null number, and then no repositioning
        // is tried.
        const int satz = q->recNo();
        const QVariant nummer = q->isEmpty() ? QVariant() : q->value(QStringLiteral("ARTIKELNUMMER"));
        q->refresh();
        // Stay on the article the user looked at: a booking must never
        // silently move to its neighbour.
        if (!nummer.isNull() && !(!q->isEmpty() && q->value(QStringLiteral("ARTIKELNUMMER")) == nummer) &&
            !q->locate(QStringLiteral("ARTIKELNUMMER"), nummer))
            q->setRecNo(satz);
    } catch (...) {
        q->enableControls();
        throw;
    }
    q->enableControls();
}

void neuLesenWennBereit(Db::Dataset* ds) {
    // A dataset in any other state, such as one being edited, is left as it is.
    if (ds->state() == Db::State::Browse) ds->refresh();
}

} // namespace

QString UStammdatenKeinRechtText() { return QString::fromUtf8(TextKeinRecht); }

bool UStammdatenAendernPruefen() {
    // Asks only for the workstation's right; the current read or edit mode plays no part.
    if (!StammdatenAendernGesperrt) return true;
    Dlg::showInformation(UStammdatenKeinRechtText());
    return false;
}

bool USchreibschutzSetzen(int modus) {
    const bool lesen = modus == 1;
    if (!lesen && StammdatenAendernGesperrt) {
        Dlg::showInformation(QString::fromUtf8(TextKeinRecht));
        // A refusal also returns true, since false is reserved for errors. Callers who need the
        // mode actually in force must read StammdatenLesemodus.
        return true;
    }
    try {
        StammdatenLesemodus = lesen;
        modusAnzeigen(lesen);
        knoepfeFreigeben(!lesen);
        datenmengenUmschalten(lesen);
        return true;
    } catch (...) {
        // Steps already done are not rolled back, so flag and panel may show the new mode while
        // some datasets have not switched.
        return false;
    }
}

bool UDatenAktualisieren() {
    // Skipping the refresh counts as success, so a periodic caller does not mistake it for an
    // error.
    if (!artikeldatenSichtbar() || DataModuleMain->ZQueryMain->state() != Db::State::Browse) return true;
    try {
        // The list comes first; an exception at any point leaves the datasets after it
        // unrefreshed.
        artikellisteNeuLesen();
        neuLesenWennBereit(DataModuleMain->ZTblLagerorte);
        neuLesenWennBereit(DataModuleMain->ZQueryZugLieferanten);
        neuLesenWennBereit(DataModuleMain->ZQueryWareneingaenge);
        neuLesenWennBereit(DataModuleMain->ZQueryWarenausgaenge);
        neuLesenWennBereit(DataModuleMain->ZQueryWarenumbuchungen);
        neuLesenWennBereit(DataModuleMain->ZQueryBilder);
        neuLesenWennBereit(DataModuleMain->ZQueryDokumente);
        neuLesenWennBereit(DataModuleMain->ZQuerySerienChargen);
        return true;
    } catch (...) {
        return false;
    }
}
