// The handlers of the settings form: save, the rights behind the settings
// password, the password change, the info-line colours, the reset of the
// grid layouts, the clerk list, the location definition and the designer.
#include "EinstellungenDesigner.h"
#include "EinstellungenFormular.h"

#include "datamodule/DataModuleMain.h"
#include "db/DbError.h"
#include "dialogs/Dialogs.h"
#include "events/Registrierung.h"
#include "routines/Einstellungen.h"
#include "routines/Einstellungswerte.h"
#include "routines/Feldpositionen.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityTabellen.h"
#include "text/WindowsColor.h"

#include <QShowEvent>

namespace {

// The ten workstation rights and module switches behind the settings password.
const char* const kRechte[] = {"RIGHTS", "WEWA_BUCHEN", "EK_ZEIGEN", "STATISTIK_ZEIGEN",
                               "BILD_ZEIGEN", "DOKUMENT_ZEIGEN", "MEMO_ZEIGEN", "BESTELLWESEN_ZEIGEN",
                               "KUNDEN_ZEIGEN", "SERCHARGE_ZEIGEN"};

// A Windows colour value (blue-green-red) of a colour.
qint64 windowsWert(const QColor& farbe) {
    // Red goes into the lowest byte, green into the second and blue into the third; alpha is
    // dropped. Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
    return qint64(farbe.red()) | (qint64(farbe.green()) << 8) | (qint64(farbe.blue()) << 16);
}

void beschriftungFaerben(QWidget* w, QPalette::ColorRole rolle, const QColor& farbe) {
    // Works on a copy of the widget's current palette, so setting one role keeps the colour chosen
    // earlier for the other one.
    QPalette pal = w->palette();
    pal.setColor(rolle, farbe);
    w->setPalette(pal);
    // A plain child widget does not paint its Window colour by itself; without this a new
    // background colour would stay invisible.
    w->setAutoFillBackground(true);
}

// Edit state (unless already editing), then post; a refused post is a failure.
void bearbeitenUndPosten(Db::Dataset& ds, const std::function<void()>& setzen = {}) {
    // Only a row in Browse is put into edit. A row that is already being edited keeps its pending
    // changes, and the post below writes them together with whatever setzen adds.
    if (ds.state() == Db::State::Browse && !ds.edit()) throw Db::DatabaseError(QStringLiteral("edit refused"));
    if (setzen) setzen();
    if (!ds.post()) throw Db::DatabaseError(QStringLiteral("post refused"));
}

std::optional<QString> passwortAbfragen() {
    // With no prompt installed the result is nullopt, the same as a cancelled prompt, so callers
    // need only one check. An empty entry is still a value and not a cancel.
    const PasswortAbfrage& abfrage = UPasswortAbfrage();
    return abfrage ? abfrage() : std::nullopt;
}

} // namespace

// Decided anew at each call, so designerLauf may be set or cleared at any time after construction;
// while it is null the shared report control is used.
TDesignerLauf& TEinstellungenFormular::lauf() { return designerLauf ? *designerLauf : UReportDesignerLauf(); }

void TEinstellungenFormular::verbinden() {
    auto knopf = [this](QPushButton* k, void (TEinstellungenFormular::*handler)()) {
        // The lambda drops the checked flag that clicked carries, because the handlers take no
        // argument. With this as context object the connection ends with the form.
        connect(k, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    knopf(SpeedBtnEinstellungenSpeichern, &TEinstellungenFormular::SpeedBtnEinstellungenSpeichernClick);
    knopf(BtnPassword, &TEinstellungenFormular::BtnPasswordClick);
    knopf(BtnNeuesPasswort, &TEinstellungenFormular::BtnNeuesPasswortClick);
    knopf(SpeedBtbInfozeileTextfarbeWaehlen, &TEinstellungenFormular::SpeedBtbInfozeileTextfarbeWaehlenClick);
    knopf(SpeedBtnInfozeileHintergrundfarbeWaehlen, &TEinstellungenFormular::SpeedBtnInfozeileHintergrundfarbeWaehlenClick);
    knopf(SpeedBtnTabAnsichtReset, &TEinstellungenFormular::SpeedBtnTabAnsichtResetClick);
    knopf(BitBtnSachbearbeiterDrucken, &TEinstellungenFormular::BitBtnSachbearbeiterDruckenClick);
    knopf(SpeedBtnLagerDefinition, &TEinstellungenFormular::SpeedBtnLagerDefinitionClick);
    knopf(SpeedBtnExportDesigner, &TEinstellungenFormular::SpeedBtnExportDesignerClick);
    knopf(SpeedBtnNachschlagetabelleLoeschen, &TEinstellungenFormular::SpeedBtnNachschlagetabelleLoeschenClick);
    // A change of the selected entry reopens ZQueryVar4 on the newly chosen look-up table.
    connect(RadioGrpWelcheTabelle, &Widgets::TDBRadioGroup::changed, this, [this] { RadioGrpWelcheTabelleClick(); });
}

void TEinstellungenFormular::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; only a showing by the program itself counts as an activation.
    if (!e->spontaneous()) FormActivate();
}

void TEinstellungenFormular::done(int ergebnis) {
    // QDialog ends in done() for accept, reject and the close button alike, so the closing work
    // hangs here. A bare hide() does not pass through it.
    FormClose();
    QDialog::done(ergebnis);
}

void TEinstellungenFormular::FormActivate() {
    // ZQueryVar4 is shared scratch space: a query that is still open, whoever opened it, is left
    // alone here.
    if (DataModuleMain && !DataModuleMain->ZQueryVar4->active()) RadioGrpWelcheTabelleClick();
}

void TEinstellungenFormular::FormClose() {
    InfozeileFarbenSetzen();
    if (DataModuleMain) UZQueryVar4Grundstellung();
}

// --- save ------------------------------------------------------------------------------

bool TEinstellungenFormular::rechteFreigegeben() const { return PanRechte->isEnabled(); }

// The rights in the row buffer go back to their stored values: a locked
// panel writes none of them, whatever set them meanwhile.
void TEinstellungenFormular::rechteZuruecksetzen() {
    Db::Dataset* prv = DataModuleMain->ZTblSystemPrv;
    // Outside Edit and Insert there is no changed row buffer, so nothing has to be put back.
    if (prv->state() != Db::State::Edit && prv->state() != Db::State::Insert) return;
    for (const char* spalte : kRechte) {
        Db::Field* f = prv->findField(QLatin1String(spalte));
        // Only fields that differ are written. If RIGHTS is stored as 0 and the buffer holds 1, it
        // returns to 0 and the following post leaves the stored right unchanged. A column the
        // table lacks is skipped.
        if (f && f->value() != f->oldValue()) f->setValue(f->oldValue());
    }
}

void TEinstellungenFormular::SpeedBtnEinstellungenSpeichernClick() {
    if (!DataModuleMain) return;
    try {
        // The steps run in this order, and the first failure skips all later ones and ends in the
        // single error box below.
        bearbeitenUndPosten(*DataModuleMain->ZTblSystem);
        Db::Dataset& prv = *DataModuleMain->ZTblSystemPrv;
        // Must come before the first post of this row, since that post writes whatever the buffer
        // holds, the rights included.
        if (!rechteFreigegeben()) rechteZuruecksetzen();
        bearbeitenUndPosten(prv);
        // The post before has ended the edit state, so this call opens a second edit for the
        // colours. They come from the two globals that the colour handlers set, not from a bound
        // control.
        bearbeitenUndPosten(prv, [&prv] {
            prv.fieldByName(QStringLiteral("FARBE_INFOZEILE_FONT")).setValue(FarbeInfozeileFont);
            prv.fieldByName(QStringLiteral("FARBE_INFOZEILE_HINTERGRUND")).setValue(FarbeInfozeileHintergrund);
        });
        Dlg::showInformation(QStringLiteral("Einstellungen gespeichert - bitte beenden Sie das Programm und starten es "
                                            "erneut, damit die Änderungen wirksam werden."));
    } catch (...) {
        Dlg::showError(QStringLiteral("Kann Einstellungen nicht speichern."));
    }
}

// --- rights and password -------------------------------------------------------------

void TEinstellungenFormular::rechteFreigeben(bool an) {
    PanRechte->setEnabled(an);
    // Qt keeps a child that was disabled explicitly disabled even when its parent is enabled, so
    // each box is switched along with the panel. A new right needs its box here and its column in
    // kRechte; without the latter, a locked save would not put it back.
    for (QCheckBox* box : {DBChkBoxSchreibrechte, DBChkBoxWEWARechte, DBChkBoxEKZeigen, DBChkBoxVKZeigen,
                           DBChkBoxBildRechte, DBChkBoxDokumentRechte, DBChkBoxArtikelmemoRechte,
                           DBChkBoxBestellwesenRechte, DBChkBoxKundenRechte, DBChkBoxSerienChargenRechte})
        box->setEnabled(an);
}

void TEinstellungenFormular::BtnPasswordClick() {
    // The enabled state of the panel is itself the lock flag; there is no second variable to keep
    // in step. Locking needs no password.
    if (rechteFreigegeben()) {
        rechteFreigeben(false);
        return;
    }
    // Any result other than Richtig leaves the panel locked, and this handler shows no message of
    // its own for it.
    if (UEinstellungsPasswortPruefen() == PasswortPruefung::Richtig) rechteFreigeben(true);
}

void TEinstellungenFormular::BtnNeuesPasswortClick() {
    const QString abgebrochen = QStringLiteral("Der Vorgang wurde abgebrochen.");
    Dlg::showInformation(QStringLiteral("Bitte geben Sie zunächst das bisherige Paßwort ein."));
    const std::optional<QString> bisher = passwortAbfragen();
    if (!bisher) {
        Dlg::showInformation(abgebrochen);
        return;
    }
    // The entry is checked against BEZEICHNUNG_P, the same column that the new password is written
    // to below, so the next change is checked against the value saved here.
    if (!UEinstellungsPasswortPasst(*bisher, USystemWert(QStringLiteral("BEZEICHNUNG_P")).toString())) {
        Dlg::showError(QStringLiteral("Das Paßwort ist leider falsch - der Vorgang wird abgebrochen."));
        return;
    }
    Dlg::showInformation(QStringLiteral("Bitte geben Sie jetzt das neue Paßwort ein."));
    const std::optional<QString> neu = passwortAbfragen();
    if (!neu) {
        Dlg::showInformation(abgebrochen);
        return;
    }
    // Only the protected form is kept; the entry itself goes nowhere.
    Db::Dataset& system = *DataModuleMain->ZTblSystem;
    bearbeitenUndPosten(system, [&] {
        system.fieldByName(QStringLiteral("BEZEICHNUNG_P")).setAsString(UEinstellungsPasswortSchuetzen(*neu));
    });
    Dlg::showInformation(QStringLiteral("Das neue Paßwort wurde gespeichert."));
}

// --- colours -----------------------------------------------------------------------------

void TEinstellungenFormular::SpeedBtbInfozeileTextfarbeWaehlenClick() {
    // The dialog starts from the colour the sample label shows now, so repeated choices build on
    // each other.
    const QColor farbe = Dlg::chooseColour(MusterLabelInfozeile->palette().color(QPalette::WindowText));
    // An invalid colour means the dialog was cancelled; the global and the sample both stay as
    // they were.
    if (!farbe.isValid()) return;
    // The choice reaches only the global and the sample label here; the stored settings row
    // changes when the settings are saved.
    FarbeInfozeileFont = windowsWert(farbe);
    beschriftungFaerben(MusterLabelInfozeile, QPalette::WindowText, farbe);
}

void TEinstellungenFormular::SpeedBtnInfozeileHintergrundfarbeWaehlenClick() {
    const QColor farbe = Dlg::chooseColour(MusterLabelInfozeile->palette().color(QPalette::Window));
    if (!farbe.isValid()) return;
    // The global takes the Windows byte order while the label takes the QColor itself; both must
    // be set together, or the sample would show something other than what is saved.
    FarbeInfozeileHintergrund = windowsWert(farbe);
    beschriftungFaerben(MusterLabelInfozeile, QPalette::Window, farbe);
}

// --- grid layouts, clerks, locations, designer ----------------------------------------------

void TEinstellungenFormular::SpeedBtnTabAnsichtResetClick() {
    if (!Dlg::askYesNo(UMeldungstext(Sprachnummer, 750))) return;
    // Only a reset that happened is reported and stops the layouts being saved again.
    try {
        // A false result ends quietly, a database error shows its own text; in both cases the flag
        // below stays unset.
        if (!UFeldpositionenSpeichern(QStringLiteral("Leeren"))) return;
    } catch (const Db::DatabaseError& e) {
        Dlg::showError(e.message());
        return;
    }
    TabellenansichtenZurueckgesetzt = true;
    Dlg::showInformation(UMeldungstext(Sprachnummer, 751));
}

void TEinstellungenFormular::BitBtnSachbearbeiterDruckenClick() {
    if (!DataModuleMain) return;
    const Db::Query* liste = DataModuleMain->ZQueryMain;
    // The report receives the statement and parameters of ZQueryMain, not its rows. The parameters
    // must go along, because the statement text alone does not carry their values.
    lauf().DruckenEinfach(QStringLiteral("Sachbearbeiter"), QStringLiteral("Sachbearbeiter.lst"), 0, 0,
                          QStringList{liste->sql()}, ParameterVon(*liste), QString(), false, false, QString(), 0);
}

void TEinstellungenFormular::SpeedBtnLagerDefinitionClick() {
    // The opener is looked up by the button's name at each click; if none is registered under it,
    // the click does nothing.
    if (const TMenueOeffner oeffnen = UMenueOeffner(QStringLiteral("SpeedBtnLagerDefinition"))) oeffnen();
}

// The index is passed on unchanged, and it is -1 while the combo box has no current entry. Going
// through lauf() lets a recorder in designerLauf take the designer calls as well.
void TEinstellungenFormular::SpeedBtnExportDesignerClick() { UDesignerStarten(CmbBoxDesigner->currentIndex(), lauf(), this); }
