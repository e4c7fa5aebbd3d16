/*
 * Runs the supplier form on the shared queries of the data module, with the supplier list as the
 * master of the deliveries. Showing the form opens or refreshes the queries, and done releases the
 * article and delivery queries again while the list stays open. Sorting, lifting a filter and
 * recovering from a failed filter all go through LieferantenSortieren, which rebuilds the list
 * without a filter. Whether a filter is active is kept in the text of PanFilter alone, so that
 * text must change together with the list's SQL.
 */
#include "LieferantenFormular.h"

#include "LieferantenAbfragen.h"

#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "routines/Formularhilfen.h"
#include "routines/GridSuche.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityDialoge.h"
#include "routines/UtilityTabellen.h"

#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "widgets/BindForm.h"

#include <QFocusEvent>
#include <QMenu>
#include <QShowEvent>
#include <QSignalBlocker>
#include <utility>

// Assigned by the create callback once the constructor has returned, so it does not yet point to
// the form while the constructor runs.
TLieferantenFormular* LieferantenFormular = nullptr;

namespace {

using Nav = Widgets::TDBNavigator;

const QColor Rot(255, 0, 0);
// Stands at index 0 in search mode. suchen recognises it by that position, not by its text.
const QString AlleDatenfelder = QStringLiteral("< Alle Datenfelder >");

Db::Query* liste() { return DataModuleMain->ZQueryLieferanten; }
Db::ReadOnlyQuery* zugArtikel() { return DataModuleMain->ZROQueryLieferantenZugArtikel; }
// LieferungenLaden sets this query up anew on each load, and FormClose puts it back to rest.
Db::Query* lieferungen() { return DataModuleMain->ZQueryVar4; }

void markieren(QLabel* label, bool an) {
    QFont f = label->font();
    f.setBold(an);
    f.setUnderline(an);
    label->setFont(f);
}

// The deliveries query back to its rest state, without the grid's columns.
void lieferungenFreigeben() {
    UZQueryVar4Grundstellung();
    lieferungen()->setFieldDefs({});
}

} // namespace

// The order matters: setupUi creates the controls that bindForm connects to data, and FormCreate
// ticks menu entries that menueAnlegen must have made. verbinden comes after FormCreate so that
// the initial settings do not trigger the handlers wired there. The form announces itself last,
// when it is ready for callers.
TLieferantenFormular::TLieferantenFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    Widgets::bindForm(this, [](const QString& name) { return DataModuleMain->datenquelle(name); });
    menueAnlegen();
    gridsEinrichten();
    FormCreate();
    verbinden();
    TEreignisse::instanz().sichtAnmelden(this);
}

TLieferantenFormular::~TLieferantenFormular() {
    TEreignisse::instanz().sichtAbmelden(this);
    // The comparison keeps the pointer intact if it already refers to another form.
    if (::LieferantenFormular == this) ::LieferantenFormular = nullptr;
}

// --- creation, showing, closing ---------------------------------------------------------------

void TLieferantenFormular::menueAnlegen() {
    SortierMenue = new QMenu(this);
    // Takes the pointer member by reference, so the new action lands in the member itself. The
    // menu owns the actions and the form owns the menu.
    const auto eintrag = [this](QAction*& a, const char* name, const char* text) {
        a = SortierMenue->addAction(QLatin1String(text));
        a->setObjectName(QLatin1String(name));
        // Qt toggles a clicked entry by itself, so choosing the current sort again would untick
        // it; sortierMarkeSetzen puts the ticks right after a successful sort.
        a->setCheckable(true);
    };
    eintrag(Lieferantennummer1, "Lieferantennummer1", "Lieferantennummer");
    eintrag(Name1, "Name1", "Name1");
    eintrag(Name2, "Name2", "Name2");
    eintrag(Name3, "Name3", "Name3");
    eintrag(Ort, "Ort", "Ort");
    eintrag(Freifeld1, "Freifeld1", "Freifeld1");
}

void TLieferantenFormular::gridsEinrichten() {
    for (Widgets::TDBGrid* g : {DBGridLieferanten, DBGridLieferantenArtikel, DBGridLieferantenLieferungen}) {
        g->setReadOnly(true);
        g->OnDrawCell = UAktuelleZeileHimmelblau;
    }
}

void TLieferantenFormular::FormCreate() {
    // The order is fixed by the switch in SpeedBtnLieferantenDruckenClick; the entry added further
    // down becomes index 3, the deliveries.
    CmbBoxLieferantenReport->addItems({QStringLiteral("Akt. Lieferant m. Artikel"),
                                       QStringLiteral("Alle Lieferanten m. Artikeln"),
                                       QStringLiteral("Lieferantenübersicht")});
    CmbBoxLieferantenReport->setCurrentIndex(0);
    CmbBoxLieferantenLieferungenSortierung->addItems(ULieferungenSortierungen());
    CmbBoxLieferantenLieferungenSortierung->setCurrentIndex(0);
    CmbBoxLieferantenReport->addItem(QStringLiteral("Lieferungen dieses Lieferanten"));
    // The search fields come from the fields of the open list. With a closed list the combo box
    // stays empty until a change of search mode finds the list open.
    if (liste()->active()) {
        suchfelderFuellen(true);
        SpeedBtnLieferantenArtikelZuordnen->setEnabled(!liste()->readOnly());
    }
    RadioGrpLieferantenSuchmodus->setItemIndex(LieferantenSuchmodus::Suchen);
    SpeedBtnLieferantenSuchen->setEnabled(false);
    // Matches the initial value of LieferantenSortierfeld, so mark and remembered column agree
    // from the start.
    sortierMarkeSetzen(QStringLiteral("LIEFERANTENNUMMER"));
    PageCtrlLieferanten->setCurrentWidget(TabSheetLieferanten);
    PageCtrlLieferantenArtikel->setCurrentWidget(TabSheetLieferantenArtikel);
    for (QWidget* w : {static_cast<QWidget*>(LblLieferantenLieferungenSortierung),
                       static_cast<QWidget*>(CmbBoxLieferantenLieferungenSortierung)})
        w->setVisible(false);
    DBNavLieferanten->setVisibleButtons(Nav::kAllButtons & ~Nav::bit(Nav::Edit));
    // 253 is the one question before a delete.
    DBNavLieferanten->setConfirmDelete(false);
    // Locked until the supplier rules release it through lieferantennummerSperren.
    DBEditLieferantennummer->setReadOnly(true);
    PanFilter->installEventFilter(this);
    DBEditLieferantennummer->installEventFilter(this);
    PanLieferantenAllesZeigen->setAutoFillBackground(true);
    // Taken after the start pages are set, since the page change handler compares the next page
    // with this one.
    m_tabellarischVorher = PageCtrlLieferanten->currentIndex();
    m_artikelseiteVorher = PageCtrlLieferantenArtikel->currentIndex();
}

void TLieferantenFormular::verbinden() {
    // Turns a handler without parameters into a slot that runs inside Dlg::guarded. Qt drops
    // surplus signal arguments, so the same wrapper also fits signals that carry an index, a text
    // or a state.
    auto mit = [this](void (TLieferantenFormular::*handler)()) {
        return [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); };
    };
    using F = TLieferantenFormular;
    DBNavLieferanten->BeforeAction = [this](Nav::Button b) { DBNavLieferantenBeforeAction(b); };
    connect(SpeedBtnLieferantSuchen, &QToolButton::clicked, this, mit(&F::SpeedBtnLieferantSuchenClick));
    connect(SpeedBtnLieferantenSortierung, &QToolButton::clicked, this, mit(&F::SpeedBtnLieferantenSortierungClick));
    connect(Lieferantennummer1, &QAction::triggered, this, mit(&F::Lieferantennummer1Click));
    connect(Name1, &QAction::triggered, this, mit(&F::Name1Click));
    connect(Name2, &QAction::triggered, this, mit(&F::Name2Click));
    connect(Name3, &QAction::triggered, this, mit(&F::Name3Click));
    connect(Ort, &QAction::triggered, this, mit(&F::OrtClick));
    connect(Freifeld1, &QAction::triggered, this, mit(&F::Freifeld1Click));
    connect(SpeedBtnLieferantenDrucken, &QPushButton::clicked, this, mit(&F::SpeedBtnLieferantenDruckenClick));
    connect(SpeedBtnLieferantenArtikelZuordnen, &QPushButton::clicked, this,
            mit(&F::SpeedBtnLieferantenArtikelZuordnenClick));
    connect(BitBtnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    // Qt reports the new page but not the one left, hence the remembered index. If the grid page
    // has index 1, a change from 1 to 0 runs the leave handler and one from 0 to 1 the enter
    // handler.
    connect(PageCtrlLieferanten, &QTabWidget::currentChanged, this, [this](int neu) {
        const int tabellarisch = PageCtrlLieferanten->indexOf(TabSheetLieferantenTabellarisch);
        const int vorher = std::exchange(m_tabellarischVorher, neu);
        if (vorher == tabellarisch && neu != tabellarisch) Dlg::guarded([this] { TabSheetLieferantenTabellarischExit(); });
        if (neu == tabellarisch) Dlg::guarded([this] { TabSheetLieferantenTabellarischEnter(); });
    });
    connect(PageCtrlLieferantenArtikel, &QTabWidget::currentChanged, this, mit(&F::PageCtrlLieferantenArtikelChange));
    connect(DBGridLieferanten, &QAbstractItemView::doubleClicked, this, mit(&F::DBGridLieferantenDblClick));
    connect(RadioGrpLieferantenSuchmodus, &Widgets::TDBRadioGroup::changed, this,
            mit(&F::RadioGrpLieferantenSuchmodusClick));
    connect(CmbBoxLieferantenSuchen, &QComboBox::currentIndexChanged, this, mit(&F::CmbBoxLieferantenSuchenChange));
    connect(EditLieferantenSuchbegriff, &QLineEdit::textChanged, this, mit(&F::EditLieferantenSuchbegriffChange));
    connect(EditLieferantenSuchbegriff, &QLineEdit::returnPressed, this, [this] {
        // The button is disabled for an empty term, so Return does not start a search without one.
        if (SpeedBtnLieferantenSuchen->isEnabled()) SpeedBtnLieferantenSuchen->click();
    });
    connect(SpeedBtnLieferantenSuchen, &QPushButton::clicked, this, mit(&F::SpeedBtnLieferantenSuchenClick));
    connect(SpeedBtnLieferantenAllesZeigen, &QPushButton::clicked, this, mit(&F::SpeedBtnLieferantenAllesZeigenClick));
    connect(SpeedBtnArtikelZeigen, &QPushButton::clicked, this, mit(&F::SpeedBtnArtikelZeigenClick));
    connect(SpeedBtnLieferantenLieferungenSortierung, &QPushButton::clicked, this,
            mit(&F::SpeedBtnLieferantenLieferungenSortierungClick));
    connect(ChkBoxLieferantenLieferungenNurMarkiertenArtikelZeigen, &QCheckBox::toggled, this,
            mit(&F::ChkBoxLieferantenLieferungenNurMarkiertenArtikelZeigenClick));
    connect(CmbBoxLieferantenLieferungenSortierung, &QComboBox::currentIndexChanged, this,
            mit(&F::CmbBoxLieferantenLieferungenSortierungChange));
}

void TLieferantenFormular::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; they must not reload the data or move the form.
    if (e->spontaneous()) return;
    // The form's own half size is taken off the centre of the main window. With that centre at
    // (800, 500) and a form of 600 x 400, whose rect centre is (299, 199), it moves to (501, 301).
    if (parentWidget()) move(parentWidget()->window()->frameGeometry().center() - rect().center());
    Dlg::guarded([this] { FormShow(); });
}

// In Qt accept, reject and closing a visible dialog all lead here, so one place is enough to
// release the queries.
void TLieferantenFormular::done(int ergebnis) {
    Dlg::guarded([this] { FormClose(); });
    QDialog::done(ergebnis);
}

bool TLieferantenFormular::eventFilter(QObject* objekt, QEvent* e) {
    if (objekt == PanFilter && e->type() == QEvent::MouseButtonPress) {
        Dlg::guarded([this] { PanFilterClick(); });
        // The click on the filter panel is used up here, while the focus event below is passed on
        // because the edit field still has to handle it.
        return true;
    }
    if (objekt == DBEditLieferantennummer && e->type() == QEvent::FocusOut)
        Dlg::guarded([this] { DBEditLieferantennummerExit(); });
    return QDialog::eventFilter(objekt, e);
}

// Runs on each showing, not once per form: the same form object is opened again and again from the
// menu.
void TLieferantenFormular::FormShow() {
    ZugLieferGeaendert = false;
    liste()->disableControls();
    zugArtikel()->disableControls();
    // Gives the controls back on leaving, also when a query throws; otherwise the grids would stay
    // frozen. The two calls come in the reverse order of the disabling.
    struct Frei {
        ~Frei() {
            zugArtikel()->enableControls();
            liste()->enableControls();
        }
    } frei;
    // Open before LieferungenLaden, which may take the article number of the current row from it.
    zugArtikel()->open();
    // Refreshed rather than given new SQL, so the sort and filter of the last showing remain.
    liste()->refresh();
    LieferungenLaden();
    if (PageCtrlLieferanten->currentWidget() == TabSheetLieferanten) DBEditLieferantennummer->setFocus();
    else EditLieferantenSuchbegriff->setFocus();
}

void TLieferantenFormular::FormClose() {
    // The supplier list is not closed here. The deliveries are closed before their setup is taken
    // away.
    lieferungen()->close();
    lieferungenFreigeben();
    zugArtikel()->close();
    ZugLieferantenAktualisieren();
}

// --- the view of the supplier rules --------------------------------------------------------------

void TLieferantenFormular::lieferantenSeiteZeigen() { PageCtrlLieferanten->setCurrentWidget(TabSheetLieferanten); }
void TLieferantenFormular::fokusLieferantennummer() { DBEditLieferantennummer->setFocus(); }
void TLieferantenFormular::fokusName1() { DBEditLieferantName1->setFocus(); }

void TLieferantenFormular::lieferantennummerSperren(bool nurLesen, const QString& hinweis) {
    DBEditLieferantennummer->setReadOnly(nurLesen);
    // The tooltip gives the reason for the lock and disappears with it.
    DBEditLieferantennummer->setToolTip(nurLesen ? hinweis : QString());
}

void TLieferantenFormular::statusSetzen(const QString& text) { PanStatus->setText(text); }

// --- editing -----------------------------------------------------------------------------------------

void TLieferantenFormular::DBNavLieferantenBeforeAction(Nav::Button knopf) {
    // The other navigator buttons go on to their normal action.
    if (knopf != Nav::Delete) return;
    if (Dlg::showMessage(Dlg::Kind::Confirmation, UMeldungstext(Sprachnummer, 253), Dlg::Yes | Dlg::No) == Dlg::Yes)
        Dlg::guarded([] { liste()->deleteRecord(); });
    // Reached after Yes and No alike. The record has been deleted above or is to stay, so the
    // navigator's own delete must not follow.
    Db::abortOperation();
}

// An empty number while a supplier is entered: the counter's next number.
void TLieferantenFormular::DBEditLieferantennummerExit() {
    Db::Query* q = liste();
    // While merely browsing, leaving the field must not write to the record.
    if (q->state() != Db::State::Insert && q->state() != Db::State::Edit) return;
    // A number entered by the user is kept.
    if (!DBEditLieferantennummer->text().isEmpty()) return;
    Db::Query zaehler;
    zaehler.setConnection(DataModuleMain->ZConMain);
    zaehler.setSql(QStringLiteral("SELECT LIEFERANTENNUMMER FROM ALSYSTEM"));
    zaehler.open();
    // A counter of 41 gives 42, and a table without a row gives 1. The counter is read here but
    // not advanced.
    const int naechste = zaehler.isEmpty() ? 1 : zaehler.field(0)->asInteger() + 1;
    q->fieldByName(QStringLiteral("LIEFERANTENNUMMER")).setValue(naechste);
}

void TLieferantenFormular::DBGridLieferantenDblClick() { PageCtrlLieferanten->setCurrentWidget(TabSheetLieferanten); }

void TLieferantenFormular::TabSheetLieferantenTabellarischEnter() {
    // The grid page is for finding a supplier, so inserting, deleting and posting are not offered
    // there; the leave handler brings those buttons back.
    DBNavLieferanten->setVisibleButtons(Nav::bit(Nav::First) | Nav::bit(Nav::Prior) | Nav::bit(Nav::Next) |
                                        Nav::bit(Nav::Last) | Nav::bit(Nav::Refresh));
    EditLieferantenSuchbegriff->setFocus();
}

void TLieferantenFormular::TabSheetLieferantenTabellarischExit() {
    DBNavLieferanten->setVisibleButtons(Nav::kAllButtons & ~Nav::bit(Nav::Edit));
    // Clearing a term also fires textChanged, which disables the search button and marks the next
    // search as new.
    EditLieferantenSuchbegriff->clear();
}

void TLieferantenFormular::SpeedBtnLieferantSuchenClick() {
    PageCtrlLieferanten->setCurrentWidget(TabSheetLieferantenTabellarisch);
    // Needed in addition to the page's enter handler, which does not run when the grid page is
    // already in front.
    EditLieferantenSuchbegriff->setFocus();
}

// --- sorting ---------------------------------------------------------------------------------------

void TLieferantenFormular::SpeedBtnLieferantenSortierungClick() {
    SortierMenue->popup(SpeedBtnLieferantenSortierung->mapToGlobal(SpeedBtnLieferantenSortierung->rect().center()));
}

// Marks the sorted column in bold and underlined on its label and with a tick in the menu, and
// unmarks the others. The comparison is case sensitive, so the column must be spelled as in
// ULieferantenSortierspalten.
void TLieferantenFormular::sortierMarkeSetzen(const QString& spalte) {
    // Paired by index with ULieferantenSortierspalten: the order must be the same, and a further
    // column there needs a further pair here.
    const std::pair<QLabel*, QAction*> marken[] = {{LblLieferantennummer, Lieferantennummer1}, {LblName1, Name1}, {LblName2, Name2}, {LblName3, Name3}, {LblOrt, Ort}, {LblFreifeld1, Freifeld1}};
    const QStringList spalten = ULieferantenSortierspalten();
    for (int i = 0; i < spalten.size(); ++i) {
        const bool an = spalten[i] == spalte;
        markieren(marken[i].first, an);
        marken[i].second->setChecked(an);
    }
}

// Reloads the list sorted by the column and without a filter, and returns to the supplier that was
// current. With the column already in use it therefore serves as "show all".
void TLieferantenFormular::LieferantenSortieren(const QString& spalte) {
    const std::optional<QString> sql = ULieferantenSortierSql(spalte);
    // A column without SQL leaves list, filter and marks untouched.
    if (!sql) return;
    Db::Query* q = liste();
    // Read before the query is closed, because the current row is lost then. An empty list gives a
    // null value and no repositioning.
    const QVariant nummer = UDatenmengeLeer(q) ? QVariant() : q->value(QStringLiteral("LIEFERANTENNUMMER"));
    q->disableControls();
    struct Frei {
        Db::Query* q;
        ~Frei() { q->enableControls(); }
    } frei{q};
    // The new SQL carries no filter, so the filter display has to go with the old one.
    filterMarkenSetzen(false);
    q->close();
    q->setSql(*sql);
    // Removes the P1 that a filter may have left behind.
    q->clearParams();
    q->open();
    if (!nummer.isNull()) q->locate(QStringLiteral("LIEFERANTENNUMMER"), nummer);
    // Remembered after the query has opened, so a failed sort does not replace the last working
    // column.
    LieferantenSortierfeld = spalte.toUpper();
    sortierMarkeSetzen(LieferantenSortierfeld);
}

// --- searching and filtering ----------------------------------------------------------------------------

QStringList TLieferantenFormular::suchfelder() const {
    QStringList felder;
    for (int i = 0; i < liste()->fieldCount(); ++i)
        if (liste()->field(i)->visible()) felder << liste()->field(i)->fieldName();
    return felder;
}

void TLieferantenFormular::suchfelderFuellen(bool alleDatenfelder) {
    // Clearing and refilling would change the index and run CmbBoxLieferantenSuchenChange for each
    // step.
    const QSignalBlocker sperre(CmbBoxLieferantenSuchen);
    CmbBoxLieferantenSuchen->clear();
    // A filter needs one definite column, so the entry for all fields is left out in the filter
    // modes.
    if (alleDatenfelder) CmbBoxLieferantenSuchen->addItem(AlleDatenfelder);
    CmbBoxLieferantenSuchen->addItems(suchfelder());
    CmbBoxLieferantenSuchen->setCurrentIndex(0);
}

void TLieferantenFormular::CmbBoxLieferantenSuchenChange() {
    // A changed field, term or mode makes the next click a new search instead of a continuation.
    LieferantenSucheNeu = true;
    SpeedBtnLieferantenSuchen->setText(QStringLiteral("Suchen"));
}

void TLieferantenFormular::EditLieferantenSuchbegriffChange() {
    SpeedBtnLieferantenSuchen->setEnabled(!EditLieferantenSuchbegriff->text().isEmpty());
    CmbBoxLieferantenSuchenChange();
}

void TLieferantenFormular::RadioGrpLieferantenSuchmodusClick() {
    // Called directly because the refill below blocks the combo box's signals.
    CmbBoxLieferantenSuchenChange();
    if (liste()->active()) suchfelderFuellen(RadioGrpLieferantenSuchmodus->itemIndex() == LieferantenSuchmodus::Suchen);
}

void TLieferantenFormular::filterMarkenSetzen(bool aktiv) {
    // This text is the state that filterAktiv reads: clearing it means "no filter" for suchen and
    // PanFilterClick.
    PanFilter->setText(aktiv ? QStringLiteral("Filter aktiv") : QString());
    UFlaecheFaerben(PanLieferantenAllesZeigen, aktiv ? Rot : QColor());
}

void TLieferantenFormular::SpeedBtnLieferantenAllesZeigenClick() { LieferantenSortieren(LieferantenSortierfeld); }

void TLieferantenFormular::PanFilterClick() {
    if (filterAktiv()) SpeedBtnLieferantenAllesZeigenClick();
}

void TLieferantenFormular::SpeedBtnLieferantenSuchenClick() {
    const int modus = RadioGrpLieferantenSuchmodus->itemIndex();
    if (modus == LieferantenSuchmodus::Suchen) return suchen();
    filterSetzen(modus);
}

// Looks for the term in the list without narrowing it. Repeated clicks go on from hit to hit until
// nothing more is found.
void TLieferantenFormular::suchen() {
    const QString begriff = EditLieferantenSuchbegriff->text();
    // An empty field name stands for all fields. Index 0 is the entry for all fields, and -1 means
    // that nothing is selected.
    const QString feld = CmbBoxLieferantenSuchen->currentIndex() <= 0 ? QString() : CmbBoxLieferantenSuchen->currentText();
    if (!feld.isEmpty() && !suchfelder().contains(feld)) return;
    Db::Query* q = liste();
    // For a single field the term must convert to the field's data type. If it does not, the user
    // is told, the full list is reloaded and the focus returns to the term.
    if (const Db::Field* f = feld.isEmpty() ? nullptr : q->findField(feld); f && !ULieferantenFilterWert(f->dataType(), begriff)) {
        Dlg::showError(UKonvertierungsText(begriff));
        SpeedBtnLieferantenAllesZeigenClick();
        EditLieferantenSuchbegriff->setFocus();
        return;
    }
    // The search is meant to cover all suppliers, so a filter is lifted first; this also puts back
    // the full list's SQL.
    if (filterAktiv()) SpeedBtnLieferantenAllesZeigenClick();
    q->disableControls();
    bool treffer = false;
    try {
        treffer = UDatensatzSuchen(q, DBGridLieferanten, begriff, feld, LieferantenSucheNeu, true);
    } catch (...) {
        q->enableControls();
        throw;
    }
    q->enableControls();
    // After a hit the next click continues and the button reads "Weiter"; after a miss it starts
    // anew.
    LieferantenSucheNeu = !treffer;
    SpeedBtnLieferantenSuchen->setText(treffer ? QStringLiteral("Weiter") : QStringLiteral("Suchen"));
    if (!treffer) Dlg::showInformation(UMeldungstext(Sprachnummer, 575));
}

// "Filter/Exakt" and "Filter/Teilstring": the field is one of the list's
// visible fields and the term a bound parameter.
void TLieferantenFormular::filterSetzen(int modus) {
    const QString feld = CmbBoxLieferantenSuchen->currentText();
    const QString begriff = EditLieferantenSuchbegriff->text();
    const std::optional<QString> sql = ULieferantenFilterSql(modus, feld, suchfelder(), LieferantenSortierfeld);
    // No SQL for this mode and field, for instance with an empty combo box selection, means that
    // the list stays as it is.
    if (!sql) return;
    Db::Query* q = liste();
    // For the substring filter: the term "holz" becomes "%holz%". The exact filter replaces this
    // value below.
    QVariant p1 = QStringLiteral("%") + begriff + QStringLiteral("%");
    if (modus == LieferantenSuchmodus::FilterExakt) {
        // Converted while the old query is still open, since the data type comes from its field.
        const std::optional<QVariant> wert = ULieferantenFilterWert(q->fieldByName(feld).dataType(), begriff);
        if (!wert) {
            Dlg::showError(UKonvertierungsText(begriff));
            SpeedBtnLieferantenAllesZeigenClick();
            EditLieferantenSuchbegriff->setFocus();
            return;
        }
        p1 = *wert;
    }
    try {
        q->close();
        q->setSql(*sql);
        q->clearParams();
        // The conversion can succeed with an invalid QVariant; in that case P1 is not set.
        if (p1.isValid()) q->setParam(QStringLiteral("P1"), p1);
        q->open();
    } catch (const Db::DatabaseError&) {
        // The list is closed or holds the failed SQL at this point; sorting again by the
        // remembered column restores a usable list.
        SpeedBtnLieferantenAllesZeigenClick();
        return;
    }
    // Set after the query has opened, so the panel does not report a filter that failed.
    filterMarkenSetzen(true);
    if (!q->isEmpty()) return;
    Dlg::showInformation(ULieferantNichtGefundenText(begriff, feld));
    // An empty result is not left standing: the full list returns and the filter marks are cleared
    // again.
    SpeedBtnLieferantenAllesZeigenClick();
}

// --- the supplier pool of the current article -----------------------------------------------------------

bool TLieferantenFormular::ZugLieferZaehlen(int& anzahl) {
    Db::Query* artikel = DataModuleMain->ZQueryMain;
    // The leading :: selects the free function of the same name. Supplier number and name are
    // passed together as the identity; failures arrive as exceptions, and the return value is true
    // in each case that returns.
    anzahl = ::ZugLieferZaehlen(*DataModuleMain->ZConMain, artikel->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString(),
                                liste()->fieldByName(QStringLiteral("LIEFERANTENNUMMER")).asInteger(),
                                liste()->fieldByName(QStringLiteral("NAME1")).asString());
    return true;
}

bool TLieferantenFormular::ZugLieferEinfuegen() {
    ::ZugLieferEinfuegen(*DataModuleMain->ZConMain,
                         DataModuleMain->ZQueryMain->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString(),
                         liste()->fieldByName(QStringLiteral("LIEFERANTENNUMMER")).asInteger(),
                         liste()->fieldByName(QStringLiteral("NAME1")).asString());
    return true;
}

// The database's text when the count or the insert fails.
void TLieferantenFormular::SpeedBtnLieferantenArtikelZuordnenClick() {
    // The assignment needs a current supplier and a current article; both helpers read their
    // fields without checking.
    if (UDatenmengeLeer(liste()) || UDatenmengeLeer(DataModuleMain->ZQueryMain)) return;
    if (Dlg::showMessage(Dlg::Kind::Confirmation,
                         QStringLiteral("Möchten Sie diesen Lieferanten dem Lieferantenpool des aktuellen Artikel "
                                        "hinzufügen"),
                         Dlg::Yes | Dlg::No) != Dlg::Yes)
        return;
    try {
        int anzahl = 0;
        ZugLieferZaehlen(anzahl);
        // The supplier is already in this article's pool, so no second entry is made.
        if (anzahl != 0) {
            UMeldungAnzeigen(Dlg::Kind::Information, 151, Sprachnummer);
            return;
        }
        ZugLieferEinfuegen();
    } catch (const Db::DatabaseError& e) {
        Dlg::showError(e.message());
        return;
    }
    // Set after a successful insert. It lets the refresh below through and a further one in
    // FormClose; FormShow resets it.
    ZugLieferGeaendert = true;
    ZugLieferantenAktualisieren();
}

void TLieferantenFormular::ZugLieferantenAktualisieren() {
    if (!ZugLieferGeaendert) return;
    Db::Query* pool = DataModuleMain->ZQueryZugLieferanten;
    // A pool that is not open is left closed.
    if (pool->active()) pool->refresh();
}

// --- articles and deliveries ------------------------------------------------------------------------------

void TLieferantenFormular::SpeedBtnArtikelZeigenClick() {
    if (UDatenmengeLeer(zugArtikel())) {
        UMeldungAnzeigen(Dlg::Kind::Information, 150, Sprachnummer);
        return;
    }
    // The number is read before close, because closing runs FormClose and that closes the article
    // query.
    DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"),
                                       zugArtikel()->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString());
    close();
}

void TLieferantenFormular::PageCtrlLieferantenArtikelChange() {
    // Loads again on each turn to the page, so a restriction to the marked article uses the
    // article current at that moment.
    if (PageCtrlLieferantenArtikel->currentWidget() == TabSheetLieferantenLieferungen) LieferungenLaden();
}

void TLieferantenFormular::SpeedBtnLieferantenLieferungenSortierungClick() {
    const bool zeigen = SpeedBtnLieferantenLieferungenSortierung->isChecked();
    LblLieferantenLieferungenSortierung->setVisible(zeigen);
    CmbBoxLieferantenLieferungenSortierung->setVisible(zeigen);
}

// Follows the current supplier through the master source; a failure leaves
// the grid empty without a message.
void TLieferantenFormular::LieferungenLaden() {
    const bool nurMarkierter = ChkBoxLieferantenLieferungenNurMarkiertenArtikelZeigen->isChecked();
    const std::optional<QString> sql = ULieferungenSql(nurMarkierter, CmbBoxLieferantenLieferungenSortierung->currentIndex());
    Db::Query* q = lieferungen();
    try {
        // Joins the catch below, so a missing sort also leaves the query in its rest state.
        if (!sql) throw Db::DatabaseError(QStringLiteral("Keine Sortierung"));
        q->close();
        q->setConnection(DataModuleMain->ZConMain);
        q->setSql(*sql);
        q->clearParams();
        // The column definitions belong to the setup before opening; lieferungenFreigeben takes
        // them away again.
        q->setFieldDefs(ULieferungenSpalten());
        if (nurMarkierter)
            q->setParam(QStringLiteral("P1"),
                        UDatenmengeLeer(zugArtikel()) ? QString() : zugArtikel()->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString());
        // Linked before opening, so the first result already belongs to the current supplier.
        q->setMasterSource(DataModuleMain->DataSrcLieferanten);
        q->open();
    } catch (const Db::DatabaseError&) {
        lieferungenFreigeben();
    }
}
