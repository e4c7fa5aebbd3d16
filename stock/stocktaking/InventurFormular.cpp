/*
 * Runs the stock-take dialog on one query of the data module, which the grid, the booking and the
 * reports share. Showing the window opens that query and hiding it closes it, then refreshes the
 * article, location and journal lists that a booking may have changed. Filling and booking go
 * through functions on the same connection, so edits in the grid must be posted before these run.
 * Enter posts a count and steps down a row, whether it comes from the cell editor or from the grid
 * itself.
 */
#include "InventurFormular.h"

#include "InventurBuchung.h"
#include "InventurRegeln.h"
#include "datamodule/DataModuleMain.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"
#include "text/GermanFormat.h"

#include <QAbstractItemDelegate>
#include <QDate>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTime>

TInventurFormular* InventurFormular = nullptr;

namespace {

QString meldung(int nummer) { return UMeldungstext(0, nummer); }

Db::Query* liste() { return DataModuleMain->ZQueryInventur; }

// Swallows every error, so one list that fails to refresh does not keep FormClose from refreshing
// the next. Null and closed datasets are skipped.
void stillAktualisieren(Db::Dataset* ds) {
    try {
        if (ds && ds->active()) ds->refresh();
    } catch (...) {
    }
}

} // namespace

// Choice 0 and any unknown number fall to the default, the order by article number that the
// booking also switches to.
QString UInventurSortierung(int wahl) {
    switch (wahl) {
    case 1:
        return QStringLiteral("ARTIKELBEZEICHNUNG1 Asc, ARTIKELBEZEICHNUNG2 Asc, ARTIKELBEZEICHNUNG3 Asc, LAGER Asc, "
                              "LAGERORT Asc");
    case 2: return QStringLiteral("LAGER Asc, LAGERORT Asc, ARTIKELNUMMER Asc");
    case 3: return QStringLiteral("LAGERORT Asc, LAGER Asc, ARTIKELNUMMER Asc");
    default: return QStringLiteral("ARTIKELNUMMER Asc, LAGER Asc, LAGERORT Asc");
    }
}

TInventurFormular::TInventurFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    FormCreate();
}

void TInventurFormular::FormCreate() {
    setMinimumSize(825, 700);
    RadioGrpInventurSort->setItemIndex(0);
    CmbBoxInventurReport->setCurrentIndex(0);
    // The insert guard is closed before the grid gets its data source, so an append started from
    // the grid is aborted from the beginning.
    F_EinfuegenOk = false;
    UInventurEinfuegenErlauben(F_EinfuegenOk);
    DBGridInventur->setDataSource(DataModuleMain->DataSrcInventur);
    DBNavInventur->setDataSource(DataModuleMain->DataSrcInventur);
    using N = Widgets::TDBNavigator;
    // Only moving, posting and cancelling are offered; rows cannot be added or deleted from the
    // navigator.
    DBNavInventur->setVisibleButtons(N::bit(N::First) | N::bit(N::Prior) | N::bit(N::Next) | N::bit(N::Last) |
                                     N::bit(N::Post) | N::bit(N::Cancel));
    DBGridInventur->installEventFilter(this);

    // Turns a member function into a slot that runs inside Dlg::guarded. Both lambdas capture by
    // value, because the slots fire long after this local helper is gone.
    auto mit = [this](void (TInventurFormular::*h)()) { return [this, h] { Dlg::guarded([this, h] { (this->*h)(); }); }; };
    using F = TInventurFormular;
    connect(RadioGrpInventurSort, &Widgets::TDBRadioGroup::changed, this, mit(&F::RadioGrpInventurSortClick));
    connect(DBGridInventur, &Widgets::TDBGrid::selectedIndexChanged, this, mit(&F::DBGridInventurColEnter));
    connect(SpeedBtnZugLieferantenNeu, &QPushButton::clicked, this, mit(&F::SpeedBtnZugLieferantenNeuClick));
    connect(SpeedBtnInventurBuchen, &QPushButton::clicked, this, mit(&F::SpeedBtnInventurBuchenClick));
    connect(SpeedBtnInventurDrucken, &QPushButton::clicked, this, mit(&F::SpeedBtnInventurDruckenClick));
    connect(BitBtnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    // Enter in the count's editor takes the count and moves to the next row.
    connect(DBGridInventur->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Qt's standard delegates send this hint for Enter, but EditNextItem for Tab and
                // RevertModelCache for Escape, so those two do not step down here.
                if (hint == QAbstractItemDelegate::SubmitModelCache) zeileTiefer();
            });
}

void TInventurFormular::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, such as restoring a minimised window.
    // Without this test a restore would overwrite the date and remark already typed.
    if (!e->spontaneous()) Dlg::guarded([this] { FormActivate(); });
}

void TInventurFormular::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // Minimising must not close the list in the middle of a count, so only a hide by the program
    // counts as closing.
    if (!e->spontaneous()) Dlg::guarded([this] { FormClose(); });
}

// Catches Enter while no cell editor is open; an open editor receives its own keys and reports
// through closeEditor. Returning true ends the key here, so it cannot reach the dialog and press
// its default button.
bool TInventurFormular::eventFilter(QObject* o, QEvent* e) {
    if (o == DBGridInventur && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            Dlg::guarded([this] { zeileTiefer(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Posts before moving. If the post throws, next() is not reached and the cursor stays on the row
// with the rejected count.
void TInventurFormular::zeileTiefer() {
    Db::Query* q = liste();
    if (!q->active()) return;
    if (q->state() == Db::State::Edit) q->post();
    q->next();
}

void TInventurFormular::FormActivate() {
    TMskEditDatum->setText(German::date(QDate::currentDate()));
    TEditBemerkung->setText(QStringLiteral("Inventur"));
    if (!liste()->active()) liste()->open();
    DBGridInventurColEnter();
}

// The work list is closed first; the four lists refreshed after it show article totals, locations,
// receipts and issues.
void TInventurFormular::FormClose() {
    liste()->close();
    stillAktualisieren(DataModuleMain->ZQueryMain);
    stillAktualisieren(DataModuleMain->ZTblLagerorte);
    stillAktualisieren(DataModuleMain->ZQueryWareneingaenge);
    stillAktualisieren(DataModuleMain->ZQueryWarenausgaenge);
}

// Makes the grid writable only while the cursor is in the counted quantity. With no selected
// field, or on LAGER for example, it is read-only; the upper-casing accepts any spelling of the
// field name.
void TInventurFormular::DBGridInventurColEnter() {
    const Db::Field* f = DBGridInventur->selectedField();
    DBGridInventur->setReadOnly(!f || f->fieldName().toUpper() != QLatin1String("ISTBESTAND"));
}

void TInventurFormular::RadioGrpInventurSortClick() {
    liste()->setSortedFields(UInventurSortierung(RadioGrpInventurSort->itemIndex()));
}

// The fill replaces the list in one transaction: a failure keeps the old
// list whole and is shown after the rollback.
void TInventurFormular::InventurdatenEinlesen() {
    TMskEditDatum->setText(German::date(QDate::currentDate()));
    TEditBemerkung->setText(QStringLiteral("Inventur"));
    DBGridInventurColEnter();
    Db::Query* q = liste();
    if (!q->active()) q->open();
    // An empty list is filled without asking. Otherwise both questions need a yes, and a no to the
    // first skips the second.
    if (!q->isEmpty() && (!Dlg::askYesNo(meldung(100)) || !Dlg::askYesNo(meldung(101)))) return;
    q->close();
    bool gelesen = false;
    try {
        UInventurEinlesen(*DataModuleMain->ZConMain);
        gelesen = true;
    } catch (const Db::DatabaseError&) {
    }
    // Reopened after success and failure alike, showing the new rows or the kept old ones before
    // the message appears.
    q->open();
    RadioGrpInventurSortClick();
    DBGridInventur->setFocus();
    gelesen ? Dlg::showInformation(meldung(105)) : Dlg::showError(meldung(107));
}

void TInventurFormular::SpeedBtnInventurBuchenClick() {
    Db::Query* q = liste();
    try {
        // UInventurPruefen gets only the connection, so a count still in the edit buffer has to be
        // posted or the check would read the row's previous value.
        if (q->state() == Db::State::Edit) q->post();
    } catch (...) {
    }
    Db::Query* artikelliste = DataModuleMain->ZQueryMain;
    // Remembered now because the refresh after the booking can move the article list's cursor;
    // empty when there is no current article.
    const QString artikel = artikelliste->active() && !artikelliste->isEmpty()
                                ? artikelliste->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString()
                                : QString();
    if (!q->active() || q->isEmpty()) {
        Dlg::showError(meldung(109));
        return;
    }
    if (!Dlg::askYesNo(meldung(102))) return;
    // The list goes back to article number order, the order in which the check reports its faults.
    RadioGrpInventurSort->setItemIndex(0);
    RadioGrpInventurSortClick();
    Db::Connection& con = *DataModuleMain->ZConMain;
    // The checked rows are handed on to the booking as they are, so it books what was checked
    // here. A fault ends the click before anything is written.
    const TInventurPruefung pruefung = UInventurPruefen(con, TMskEditDatum->text());
    if (!pruefung.inOrdnung()) {
        Dlg::showError(UInventurProblemtext(pruefung.probleme));
        return;
    }
    TInventurVorgaben v;
    v.datum = pruefung.datum;
    v.uhrzeit = QTime::currentTime();
    v.sachbearbeiter = TEditSachbearbeiter->text();
    v.bemerkung = TEditBemerkung->text();
    v.freigebenBeiNull = LagerortFreigeben == QLatin1String("J");
    const TInventurErgebnis e = UInventurBuchen(con, pruefung, v);
    // Done before the result is looked at, so the article list is refreshed after a failed booking
    // too.
    artikellisteZurueck(artikel);
    if (!e.buchung.gebucht()) {
        Dlg::showError(e.buchung.text);
        return;
    }
    Dlg::showInformation(UInventurErgebnistext(e));
}

// Refreshes the article list and returns to the remembered article. Errors are swallowed so that
// they cannot hide the booking's own message. The return for a closed query comes before
// disableControls, and enableControls runs after the catch, so the two calls stay paired.
void TInventurFormular::artikellisteZurueck(const QString& artikelnummer) {
    Db::Query* a = DataModuleMain->ZQueryMain;
    try {
        if (!a->active()) return;
        a->disableControls();
        a->refresh();
        if (!artikelnummer.isEmpty()) a->locate(QStringLiteral("ARTIKELNUMMER"), artikelnummer);
    } catch (...) {
    }
    a->enableControls();
}

void TInventurFormular::SpeedBtnInventurDruckenClick() {
    static const char* const projekte[] = {"Inv_Zae.lst", "Inventur.lst", "Inv_Dif.lst"};
    // The combo box gives -1 when nothing is chosen, which becomes 0 and prints Inv_Zae.lst.
    const int wahl = qBound(0, CmbBoxInventurReport->currentIndex(), 2);
    if (!ReportSteuerungLiLab) return;
    Db::Query* q = liste();
    // The report gets the list's own statement, parameters and sort, so it follows the order
    // chosen on screen.
    ReportSteuerungLiLab->DruckenEinfach(QStringLiteral("Inventur"), QString::fromLatin1(projekte[wahl]), 0, 0,
                                         QStringList{q->sql()}, ParameterVon(*q), q->sortedFields(), false,
                                         DruckdialogZeigen, QString(), 0);
}
