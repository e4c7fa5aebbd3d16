/*
 * Runs the bill-of-materials window over two queries of the data module, one for the finished
 * parts and one for the components of a part. Showing the window opens both, hiding it closes
 * them. Each move in the finished-part list runs ArtikelLabel_Beschriften, which sets
 * StuecklisteFertigteil, and the editor calls, the save and the paste all take their finished part
 * from there. Changes to components never go through the grid: the navigator's buttons are
 * diverted to the line editor or to a DELETE, and the component query is read again afterwards.
 */
#include "StuecklistenFormular.h"

#include "StuecklisteRegeln.h"
#include "StuecklistenEditor.h"
#include "datamodule/DataModuleMain.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "events/Ereignisse.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"

#include <QShowEvent>

TStuecklistenFormular* StuecklistenFormular = nullptr;

namespace {

QString meldung(int nummer) { return UMeldungstext(0, nummer); }

Db::Query* fertigteile() { return DataModuleMain->ZQueryMainStckliste; }
Db::Query* komponenten() { return DataModuleMain->ZQueryStckliste; }
Db::Connection& con() { return *DataModuleMain->ZConMain; }

QString text(const Db::Dataset& ds, const char* feld) { return ds.fieldByName(QString::fromLatin1(feld)).asString(); }

} // namespace

TStuecklistenFormular::TStuecklistenFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    FormCreate();
}

// Called by the constructor after setupUi, as it needs the widgets. It must run only once per
// window, since a second run would connect every button twice.
void TStuecklistenFormular::FormCreate() {
    setMinimumSize(1000, 700);
    CmbBoxStuecklisteReport->setCurrentIndex(0);
    StuecklisteKopiervorlage.clear();
    using N = Widgets::TDBNavigator;
    DBNavStammdaten->setDataSource(DataModuleMain->DataSrcMainStckliste);
    DBNavStammdaten->setVisibleButtons(N::bit(N::First) | N::bit(N::Prior) | N::bit(N::Next) | N::bit(N::Last));
    DBNavStckliste->setDataSource(DataModuleMain->DataSrcStckliste);
    DBNavStckliste->setVisibleButtons(N::bit(N::First) | N::bit(N::Prior) | N::bit(N::Next) | N::bit(N::Last) |
                                      N::bit(N::Insert) | N::bit(N::Delete) | N::bit(N::Edit) | N::bit(N::Refresh));
    // The navigator's own question is switched off because komponenteLoeschen asks with its own
    // message.
    DBNavStckliste->setConfirmDelete(false);
    DBGridStckliste->setDataSource(DataModuleMain->DataSrcStckliste);
    DBGridStckliste->setReadOnly(true);
    // Both navigators share the handler. The one for the finished parts shows only the four moves,
    // so for it the handler does no more than clear the message panel.
    const auto aktion = [this](N::Button b) { DBNavStcklisteBeforeAction(b); };
    DBNavStammdaten->BeforeAction = aktion;
    DBNavStckliste->BeforeAction = aktion;

    // Turns a handler into a slot that runs inside Dlg::guarded, so that an exception does not
    // leave the slot into Qt's event loop.
    auto mit = [this](void (TStuecklistenFormular::*h)()) {
        return [this, h] { Dlg::guarded([this, h] { (this->*h)(); }); };
    };
    using F = TStuecklistenFormular;
    connect(&TEreignisse::instanz(), &TEreignisse::stuecklistenArtikelGewechselt, this, mit(&F::ArtikelLabel_Beschriften));
    connect(SpeedBtnStcklisteSuchen, &QPushButton::clicked, this, mit(&F::SpeedBtnStcklisteSuchenClick));
    connect(SpeedBtnStuecklisteKopieren, &QPushButton::clicked, this, mit(&F::SpeedBtnStuecklisteKopierenClick));
    connect(SpeedBtnStuecklisteEinfuegen, &QPushButton::clicked, this, mit(&F::SpeedBtnStuecklisteEinfuegenClick));
    connect(SpeedBtnStuecklisteSummieren, &QPushButton::clicked, this, mit(&F::SpeedBtnStuecklisteSummierenClick));
    connect(SpeedBtnStuecklisteDrucken, &QPushButton::clicked, this, mit(&F::SpeedBtnStuecklisteDruckenClick));
    connect(BitBtnStuecklisteSchliessen, &QPushButton::clicked, this, &QDialog::accept);
}

void TStuecklistenFormular::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. They are left out so that the queries are not opened and positioned anew each
    // time.
    if (!e->spontaneous()) Dlg::guarded([this] { FormActivate(); });
}

void TStuecklistenFormular::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) Dlg::guarded([this] { FormClose(); });
}

// Opens the finished parts first and moves to the article of the main list, so the components are
// opened with the finished part already chosen. If the positioning fails, the window still opens
// and the list stays where it is.
void TStuecklistenFormular::FormActivate() {
    Db::Query* f = fertigteile();
    if (!f->active()) f->open();
    try {
        Db::Query* artikel = DataModuleMain->ZQueryMain;
        if (artikel->active() && !artikel->isEmpty())
            f->locate(QStringLiteral("Artikelnummer"), artikel->fieldByName(QStringLiteral("ARTIKELNUMMER")).value());
    } catch (...) {
    }
    if (!komponenten()->active()) komponenten()->open();
    ArtikelLabel_Beschriften();
    PanMessages->clear();
}

void TStuecklistenFormular::FormClose() {
    komponenten()->close();
    fertigteile()->close();
}

void TStuecklistenFormular::ArtikelLabel_Beschriften() {
    Db::Query* f = fertigteile();
    // Without a row the finished part is emptied as well, so no later action works with the part
    // shown before.
    if (!f->active() || f->isEmpty()) {
        StuecklisteFertigteil.clear();
        for (QLabel* l : {LblArtikelnummer, LblArtikelgruppe, LblArtikelbezeichnung1, LblArtikelbezeichnung2,
                          LblArtikelbezeichnung3, LblLagerbestand})
            l->clear();
        return;
    }
    StuecklisteFertigteil = text(*f, "ARTIKELNUMMER");
    LblArtikelnummer->setText(StuecklisteFertigteil);
    LblArtikelgruppe->setText(text(*f, "GRUPPE"));
    LblArtikelbezeichnung1->setText(text(*f, "ARTIKELBEZEICHNUNG1"));
    LblArtikelbezeichnung2->setText(text(*f, "ARTIKELBEZEICHNUNG2"));
    LblArtikelbezeichnung3->setText(text(*f, "ARTIKELBEZEICHNUNG3"));
    LblLagerbestand->setText(text(*f, "LAGERBESTAND"));
}

void TStuecklistenFormular::SpeedBtnStcklisteSuchenClick() {
    const TStuecklistenEditor& editor = UStuecklistenEditor();
    if (!editor) return;
    TKomponentenzeile zeile;
    editor(TEditorAufruf::Fertigteilwahl, StuecklisteFertigteil, zeile);
    // The dialog's answer is not looked at: the editor hands back the last article picked whatever
    // the result, and an empty number means that none was picked.
    if (!zeile.artikelnummer.isEmpty()) fertigteile()->locate(QStringLiteral("Artikelnummer"), zeile.artikelnummer);
}

void TStuecklistenFormular::DBNavStcklisteBeforeAction(Widgets::TDBNavigator::Button button) {
    PanMessages->clear();
    using N = Widgets::TDBNavigator;
    switch (button) {
    case N::Insert: Dlg::guarded([this] { komponenteNeu(); }); break;
    case N::Edit: Dlg::guarded([this] { komponenteAendern(); }); break;
    case N::Delete: Dlg::guarded([this] { komponenteLoeschen(); }); break;
    default: return;
    }
    // Reached only after insert, edit and delete, to stop the navigator's own action on the query.
    // Moves and refresh have returned before it, and the navigator carries them out itself.
    Db::abortOperation();
}

void TStuecklistenFormular::komponenteNeu() {
    const TStuecklistenEditor& editor = UStuecklistenEditor();
    if (!editor) return;
    TKomponentenzeile zeile;
    // A new component is saved on Ok alone, while komponenteAendern saves on each answer except
    // Abbrechen.
    if (editor(TEditorAufruf::NeueKomponente, StuecklisteFertigteil, zeile) != TEditorAntwort::Ok) return;
    KomponenteSpeichern(zeile);
}

void TStuecklistenFormular::komponenteAendern() {
    const TStuecklistenEditor& editor = UStuecklistenEditor();
    Db::Query* k = komponenten();
    if (!editor || !k->active() || k->isEmpty() || text(*k, "KOMP_ARTNUMMER").isEmpty()) return;
    TKomponentenzeile zeile;
    KomponenteLaden(zeile);
    if (editor(TEditorAufruf::KomponenteAendern, StuecklisteFertigteil, zeile) == TEditorAntwort::Abbrechen) return;
    KomponenteSpeichern(zeile);
}

void TStuecklistenFormular::komponenteLoeschen() {
    Db::Query* k = komponenten();
    if (!k->active() || k->isEmpty()) return;
    // Both keys come from the component row itself and not from StuecklisteFertigteil, so the
    // DELETE names exactly the row marked when the button was pressed.
    const QString fertigteil = text(*k, "FERTIGTEIL_ARTNUMMER"), komponente = text(*k, "KOMP_ARTNUMMER");
    if (UStuecklisteEnthaelt(con(), fertigteil, komponente) && Dlg::askYesNo(meldung(1500)))
        con().execute(QStringLiteral("DELETE FROM Stckliste WHERE FERTIGTEIL_ARTNUMMER = ? AND KOMP_ARTNUMMER = ?"),
                      {fertigteil, komponente});
    // Also read again when the user declines or the row is already gone from the table, so the
    // grid shows the current state.
    komponentenNeuLesen();
}

bool TStuecklistenFormular::KomponenteLaden(TKomponentenzeile& zeile) {
    try {
        const Db::Query& k = *komponenten();
        zeile.vorgang = QStringLiteral("S");
        zeile.artikelnummer = text(k, "KOMP_ARTNUMMER");
        zeile.lager = text(k, "KOMP_LAGER");
        zeile.lagerort = text(k, "KOMP_LAGERORT");
        zeile.menge = text(k, "KOMP_MENGE");
        // The array counts from 0 and the columns from 1: i = 0 reads KOMP_ARTBEZEICHNUNG1. There
        // are three descriptions but four remarks, hence the two different limits.
        for (int i = 0; i < 3; ++i) zeile.bezeichnungen[size_t(i)] = k.fieldByName(QStringLiteral("KOMP_ARTBEZEICHNUNG%1").arg(i + 1)).asString();
        for (int i = 0; i < 4; ++i) zeile.bemerkungen[size_t(i)] = k.fieldByName(QStringLiteral("KOMP_BEMERKUNG%1").arg(i + 1)).asString();
        return true;
    } catch (const Db::DatabaseError&) {
        return false;
    }
}

// The editor refuses the finished part as its own component; the save checks
// it again, as the line may come from elsewhere.
bool TStuecklistenFormular::KomponenteSpeichern(const TKomponentenzeile& zeile) {
    if (zeile.artikelnummer == StuecklisteFertigteil) {
        Dlg::showWarning(meldung(643));
        return false;
    }
    const bool ok = UKomponenteSpeichern(con(), StuecklisteFertigteil, zeile);
    komponentenNeuLesen();
    return ok;
}

// An error while reading again is held back, since the save or delete before it has already been
// carried out.
void TStuecklistenFormular::komponentenNeuLesen() {
    try {
        if (komponenten()->active()) komponenten()->refresh();
    } catch (...) {
    }
}

// The source is kept as an article number, not as a copy of its lines, so a paste takes the list
// as it stands at that moment.
void TStuecklistenFormular::SpeedBtnStuecklisteKopierenClick() {
    StuecklisteKopiervorlage = LblArtikelnummer->text();
    LblStuecklisteKopierenArtikelnummer->setText(StuecklisteKopiervorlage);
    SpeedBtnStuecklisteEinfuegen->setEnabled(true);
}

// The target is checked before the user is asked: it must not have a list yet, and the source list
// must not contain it. If the source holds B and C, pasting it to B ends with message 643.
void TStuecklistenFormular::SpeedBtnStuecklisteEinfuegenClick() {
    const QString ziel = StuecklisteFertigteil;
    if (UStuecklisteVorhanden(con(), ziel)) {
        Dlg::showError(meldung(1503));
        return;
    }
    // A list that holds the target would make it its own component.
    if (UStuecklisteEnthaelt(con(), StuecklisteKopiervorlage, ziel)) {
        Dlg::showError(meldung(643));
        return;
    }
    if (!Dlg::askYesNo(meldung(1501))) return;
    if (!UStuecklisteKopieren(con(), StuecklisteKopiervorlage, ziel)) Dlg::showError(meldung(1502));
    komponentenNeuLesen();
}

void TStuecklistenFormular::StuecklisteMengeundPreisBerechnen(QString& text) {
    Db::Query* k = komponenten();
    text = k->active() ? UStuecklisteSummentext(*k) : QStringLiteral("Stückliste - Fehler bei der Berechnung der Summen");
}

void TStuecklistenFormular::SpeedBtnStuecklisteSummierenClick() {
    QString summen;
    StuecklisteMengeundPreisBerechnen(summen);
    PanMessages->setText(summen);
}

void TStuecklistenFormular::SpeedBtnStuecklisteDruckenClick() {
    if (CmbBoxStuecklisteReport->currentIndex() != 0 || !ReportSteuerungLiLab) return;
    // The print from this window is for a quantity of 1; the receipt page sets its own quantity
    // before it prints the same list.
    StuecklisteMenge = QStringLiteral("1");
    Db::Query* k = komponenten();
    const Parameterliste parameter = ParameterVon(*k);
    ReportSteuerungLiLab->DruckenEinfachMitDataSource(QStringLiteral("Stueckliste"), QStringLiteral("Stcklst.lst"), 0, 0,
                                                      {k->sql()}, &parameter, DataModuleMain->DataSrcMainStckliste,
                                                      QString(), false, DruckdialogZeigen, QString(), 0);
}
