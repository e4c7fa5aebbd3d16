/*
 * Drives the window that shows storage locations as a single record and as a table, with the
 * articles and goods movements of the current location. The data lives in the datasets of
 * DataModuleMain, which the form opens, filters and closes, while the location rules reach it as a
 * view registered with TEreignisse. Search and filter share one input row: searching moves through
 * the full list, whereas filtering replaces the SQL of the list until it is switched off. The text
 * of PanFilter records whether a filter is active. Page changes and the signals of the rules lead
 * to the sums shown in PanMessages.
 */
#include "LagerFormular.h"

#include "LagerortAbfragen.h"
#include "LagerortSummen.h"

#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "routines/Formularhilfen.h"
#include "routines/GridSuche.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityDialoge.h"

#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "widgets/BindForm.h"

#include <QDate>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QSignalBlocker>
#include <utility>

// Null until a form is assigned; the constructor does not set it.
TLagerFormular* LagerFormular = nullptr;

namespace {

using Nav = Widgets::TDBNavigator;

const QColor Rot(255, 0, 0);

// Stands at index 0 of the field box in search mode, where the search takes index 0 as no
// particular field.
const QString AlleDatenfelder = QStringLiteral("< Alle Datenfelder >");

// Both datasets are looked up at each call and belong to the data module, so DataModuleMain has to
// exist before this form is built.
Db::Query* lager() { return DataModuleMain->ZQueryLager; }
Db::ReadOnlyQuery* zugArtikel() { return DataModuleMain->ZROQueryLagerortZugArtikel; }

} // namespace

// FormCreate() sets its defaults before verbinden() connects the signals, so they start no search
// or query. Registering as a view comes last, when the rules can call into a finished form.
TLagerFormular::TLagerFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    Widgets::bindForm(this, [](const QString& name) { return DataModuleMain->datenquelle(name); });
    Berichtsausgabe = [this](const TLagerortDruck& d) { standardBericht(d); };
    gridsEinrichten();
    FormCreate();
    verbinden();
    TEreignisse::instanz().sichtAnmelden(this);
}

// Without this the event hub would go on calling a form that no longer exists.
TLagerFormular::~TLagerFormular() { TEreignisse::instanz().sichtAbmelden(this); }

// --- creation, showing, closing --------------------------------------------------------

void TLagerFormular::FormCreate() {
    CmbBoxLagerorteReport->addItems(ULagerBerichtEintraege());
    CmbBoxLagerorteReport->setCurrentIndex(0);
    CmbBoxLagerortWarenbewSortierung->addItems(UWarenbewegungenSortierungen());
    CmbBoxLagerortWarenbewSortierung->setCurrentIndex(1);
    // The field names come from the open list; while it is closed the box stays empty until the
    // search mode is next chosen.
    if (lager()->active()) suchfelderFuellen(true);
    RadioGrpLagerorteSuchmodus->setItemIndex(LagerSuchmodus::Suchen);
    // The years run on past 2030 to this year, which is preselected.
    CmbBoxLagerortWarenbewJahr->addItems(UWarenbewegungenJahre(QDate::currentDate().year()));
    // findText() gives -1 when the year is not listed, which leaves the box without a selection.
    CmbBoxLagerortWarenbewJahr->setCurrentIndex(CmbBoxLagerortWarenbewJahr->findText(AktJahrText));
    CmbBoxLagerortWarenbewMonat->addItems(UWarenbewegungenMonate());
    // The month number serves directly as the index, so month 5 selects entry 5; a value above 12
    // falls back to entry 0.
    CmbBoxLagerortWarenbewMonat->setCurrentIndex(AktMonat <= 12 ? AktMonat : 0);
    RadioGrpLagerortWelcheWarenbewegungen->setItemIndex(0);
    ChkBoxNurMarkiertenArtikelZeigen->setChecked(false);
    PageCtrlLagerorte->setCurrentWidget(TabSheetLagerorte);
    PageCtrlLagerorteVar->setCurrentWidget(TabSheetLagerorteArtikel);
    // Added behind the entries of ULagerBerichtEintraege(), so their indexes stay as they are.
    CmbBoxLagerorteReport->addItem(QStringLiteral("Lagerort/Warenbewegungen"));
    for (QWidget* w : {static_cast<QWidget*>(LblJahr), static_cast<QWidget*>(CmbBoxLagerortWarenbewJahr),
                       static_cast<QWidget*>(LblMonat), static_cast<QWidget*>(CmbBoxLagerortWarenbewMonat),
                       static_cast<QWidget*>(LblSortierung), static_cast<QWidget*>(CmbBoxLagerortWarenbewSortierung)})
        w->setVisible(false);
    DBChkBoxBlocklager->setVisible(false);
    // The navigator offers no Edit button; TabSheetLagerorteTabellarischExit() restores this same
    // set.
    DBNavLagerorte->setVisibleButtons(Nav::kAllButtons & ~Nav::bit(Nav::Edit));
    DBCmbBoxLagernummer->setStyle(Widgets::TDBComboBox::DropDownList);
    QStringList nummern;
    for (int n = 1; n <= 99; ++n) nummern << QString::number(n);
    DBCmbBoxLagernummer->setItems(nummern);
    // Number and location name form the key of a location, so they start out locked and change
    // only through schluesselSperren().
    DBCmbBoxLagernummer->setReadOnly(true);
    DBEditLagerort->setReadOnly(true);
    DBCmbBoxErfLagerorttyp->setSorted(true);
    // Mouse presses on the panel are caught in eventFilter(), which treats them as a click on the
    // filter mark.
    PanFilter->installEventFilter(this);
    // Read after the start page is set, so that the first page change knows which page is being
    // left.
    m_tabellarischVorher = PageCtrlLagerorte->currentIndex();
}

void TLagerFormular::gridsEinrichten() {
    DBGridLagerorte->setReadOnly(true);
    DBGridLagerorte->OnDrawCell = UAktuelleZeileHimmelblau;
    DBGridLagerortWarenbewegungen->setReadOnly(true);
    DBGridLagerortWarenbewegungen->OnDrawCell = UAktuelleZeileHimmelblau;
    DBGridzugeordneteArtikel->setReadOnly(true);
    // Rows locked for goods issue at this location red; the current row sky blue.
    DBGridzugeordneteArtikel->OnDrawCell = [this](QPainter&, const QRect&, const Widgets::CellInfo& zelle,
                                                  Widgets::CellStyle& stil) {
        // The order decides the colour: a selected cell keeps the highlight even in a locked row,
        // and a locked row stays red even when it is the current one.
        if (zelle.selected) {
            stil.background = palette().color(QPalette::Highlight);
            return;
        }
        if (zelle.value(QStringLiteral("GESPERRT")).toString() == QLatin1String("J")) {
            stil.background = Rot;
            return;
        }
        if (zelle.currentRow) stil.background = UFarbeAktuelleZeile();
    };
}

void TLagerFormular::verbinden() {
    auto mit = [this](void (TLagerFormular::*handler)()) {
        return [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); };
    };
    using F = TLagerFormular;
    // Not wrapped in Dlg::guarded, unlike the slots, because the abort at the end of the handler
    // has to reach the navigator.
    DBNavLagerorte->BeforeAction = [this](Nav::Button b) { DBNavLagerorteBeforeAction(b); };
    connect(SpeedBtnLagerortSuchen, &QToolButton::clicked, this, mit(&F::SpeedBtnLagerortSuchenClick));
    connect(SpeedBtnGrafik, &QToolButton::clicked, this, mit(&F::SpeedBtnGrafikClick));
    connect(SpeedBtnLagerorteDrucken, &QPushButton::clicked, this, mit(&F::SpeedBtnLagerorteDruckenClick));
    connect(BitBtnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    // The signal names only the new page, so the previous index is kept in a member and swapped
    // here. Going from the table page to the record page gives the old index in vorher and runs
    // the leaving step; the opposite way runs the entering step. A change between two other pages
    // runs neither.
    connect(PageCtrlLagerorte, &QTabWidget::currentChanged, this, [this](int neu) {
        const int tabellarisch = PageCtrlLagerorte->indexOf(TabSheetLagerorteTabellarisch);
        const int vorher = std::exchange(m_tabellarischVorher, neu);
        if (vorher == tabellarisch && neu != tabellarisch) Dlg::guarded([this] { TabSheetLagerorteTabellarischExit(); });
        if (neu == tabellarisch) Dlg::guarded([this] { TabSheetLagerorteTabellarischEnter(); });
    });
    connect(DBGridLagerorte, &QAbstractItemView::doubleClicked, this, mit(&F::DBGridLagerorteDblClick));
    connect(RadioGrpLagerorteSuchmodus, &Widgets::TDBRadioGroup::changed, this, mit(&F::RadioGrpLagerorteSuchmodusClick));
    connect(CmbBoxLagerorteSuchen, &QComboBox::currentIndexChanged, this, mit(&F::CmbBoxLagerorteSuchenChange));
    connect(EditLagerorteSuchbegriff, &QLineEdit::textChanged, this, mit(&F::EditLagerorteSuchbegriffChange));
    // click() does nothing on a disabled button, so Enter with an empty search term starts no
    // search.
    connect(EditLagerorteSuchbegriff, &QLineEdit::returnPressed, SpeedBtnLagerorteSuchen, &QPushButton::click);
    connect(SpeedBtnLagerorteSuchen, &QPushButton::clicked, this, mit(&F::SpeedBtnLagerorteSuchenClick));
    connect(SpeedBtnLagerorteAllesZeigen, &QPushButton::clicked, this, mit(&F::SpeedBtnLagerorteAllesZeigenClick));
    connect(DBCmbBoxErfLagerorttyp, &Widgets::TDBComboBox::dropDown, this, mit(&F::DBCmbBoxErfLagerorttypDropDown));
    connect(SpeedBtnArtikelZeigen, &QToolButton::clicked, this, mit(&F::SpeedBtnArtikelZeigenClick));
    connect(PageCtrlLagerorteVar, &QTabWidget::currentChanged, this, mit(&F::PageCtrlLagerorteVarChange));
    connect(SpeedBtnZugArtikelHauptLagerort, &QToolButton::clicked, this, mit(&F::SpeedBtnZugArtikelHauptLagerortClick));
    connect(SpeedBtnZugArtikelWarenausgang, &QToolButton::clicked, this, mit(&F::SpeedBtnZugArtikelWarenausgangClick));
    connect(RadioGrpLagerortWelcheWarenbewegungen, &Widgets::TDBRadioGroup::changed, this,
            mit(&F::RadioGrpLagerortWelcheWarenbewegungenClick));
    connect(ChkBoxNurMarkiertenArtikelZeigen, &QCheckBox::toggled, this, mit(&F::ChkBoxNurMarkiertenArtikelZeigenClick));
    connect(CmbBoxLagerortWarenbewJahr, &QComboBox::currentIndexChanged, this, mit(&F::CmbBoxLagerortWarenbewJahrChange));
    connect(CmbBoxLagerortWarenbewMonat, &QComboBox::currentIndexChanged, this,
            mit(&F::CmbBoxLagerortWarenbewMonatChange));
    connect(CmbBoxLagerortWarenbewSortierung, &QComboBox::currentIndexChanged, this,
            mit(&F::CmbBoxLagerortWarenbewSortierungChange));
    connect(SpeedBtnLagerortWarbewFilter, &QToolButton::clicked, this, mit(&F::SpeedBtnLagerortWarbewFilterClick));
    connect(SpeedBtnLagerortWarbewSortierung, &QToolButton::clicked, this,
            mit(&F::SpeedBtnLagerortWarbewSortierungClick));
    // The location rules' change signals.
    TEreignisse& e = TEreignisse::instanz();
    // A new current location has its own articles and movements, so the sums are worked out again.
    connect(&e, &TEreignisse::lagerortGewechselt, this, mit(&F::SummenBerechnungSteuerung));
    connect(&e, &TEreignisse::lagerortWarenbewegungenVeraltet, this, mit(&F::RadioGrpLagerortWelcheWarenbewegungenClick));
}

void TLagerFormular::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; the data is not reloaded for those.
    if (e->spontaneous()) return;
    // Centres the form over the parent's window. With that centre at (960, 540) and a form of 800
    // × 600, whose own centre is (399, 299), the corner goes to (561, 241).
    if (parentWidget()) move(parentWidget()->window()->frameGeometry().center() - rect().center());
    Dlg::guarded([this] { FormShow(); });
}

// The close button, Escape and close() all end here through reject(), so FormClose() runs
// whichever way the visible dialog is left.
void TLagerFormular::done(int ergebnis) {
    Dlg::guarded([this] { FormClose(); });
    QDialog::done(ergebnis);
}

void TLagerFormular::FormShow() {
    // FormClose() closes this query, so it has to be opened again at each showing. The refresh
    // brings in locations that changed while the form was hidden.
    zugArtikel()->open();
    lager()->refresh();
    if (PageCtrlLagerorte->currentWidget() == TabSheetLagerorte) DBEditLagerort->setFocus();
    else EditLagerorteSuchbegriff->setFocus();
}

void TLagerFormular::FormClose() {
    // Locations may have been added, locked or freed: the booking page showing
    // refills its location proposals.
    Dlg::guarded([] { emit TEreignisse::instanz().lagerorteBearbeitet(); });
    // The signal above has its own guard, so the query is closed even if a receiver throws.
    zugArtikel()->close();
}

// --- the view of the location rules ---------------------------------------------------

void TLagerFormular::lagerorteSeiteZeigen() { PageCtrlLagerorte->setCurrentWidget(TabSheetLagerorte); }
void TLagerFormular::fokusLagerort() { DBEditLagerort->setFocus(); }
void TLagerFormular::fokusLagernummer() { DBCmbBoxLagernummer->setFocus(); }

// Both key fields switch together. The hints tell the user why a field is locked and disappear
// once it can be edited.
void TLagerFormular::schluesselSperren(bool nurLesen, const QString& hinweisNummer, const QString& hinweisOrt) {
    DBCmbBoxLagernummer->setReadOnly(nurLesen);
    DBEditLagerort->setReadOnly(nurLesen);
    DBCmbBoxLagernummer->setToolTip(nurLesen ? hinweisNummer : QString());
    DBEditLagerort->setToolTip(nurLesen ? hinweisOrt : QString());
}

void TLagerFormular::neuenLagerortVorbelegen() {
    // Keeps the number box from signalling while index 0, warehouse 1, is preset. The two check
    // boxes below are not blocked.
    const QSignalBlocker sperre(DBCmbBoxLagernummer);
    DBCmbBoxLagernummer->setCurrentIndex(0);
    DBChkBoxGesperrt->setChecked(false);
    DBChkBoxBlocklager->setChecked(false);
}

// An invalid QColor is passed when the location is not locked, so the label asks for no colour of
// its own.
void TLagerFormular::gesperrtAnzeigen(bool gesperrt) { UFlaecheFaerben(LblLagerortGesperrt, gesperrt ? Rot : QColor()); }
void TLagerFormular::statusSetzen(const QString& text) { PanStatus->setText(text); }
// Tells the location rules whether the movements are on screen; the page change below asks the
// same question before loading them.
bool TLagerFormular::warenbewegungenGezeigt() const {
    return PageCtrlLagerorteVar->currentWidget() == TabSheetLagerorteWarenbewegungen;
}

void TLagerFormular::artikelknoepfeFreigeben(bool an) {
    SpeedBtnZugArtikelWarenausgang->setEnabled(an);
    SpeedBtnZugArtikelHauptLagerort->setEnabled(an);
}

// --- navigator and pages -------------------------------------------------------------------

void TLagerFormular::DBNavLagerorteBeforeAction(Nav::Button knopf) {
    // Other buttons keep the navigator's own behaviour.
    if (knopf != Nav::Delete) return;
    if (Dlg::showMessage(Dlg::Kind::Confirmation, UMeldungstext(Sprachnummer, 318), Dlg::Yes | Dlg::No) != Dlg::No)
        Dlg::guarded([] { lager()->deleteRecord(); });
    // Reached after a refusal and after a deletion alike, because the record has already been
    // deleted here and the navigator must not carry out its own delete as well. The guard around
    // the deletion means a database error does not skip this line.
    Db::abortOperation();
}

void TLagerFormular::TabSheetLagerorteTabellarischEnter() {
    // The table page allows only moving and refreshing; inserting and deleting belong to the
    // record page.
    DBNavLagerorte->setVisibleButtons(Nav::bit(Nav::First) | Nav::bit(Nav::Prior) | Nav::bit(Nav::Next) |
                                      Nav::bit(Nav::Last) | Nav::bit(Nav::Refresh));
    // The filters for free and locked locations disable the search field, so it cannot take the
    // focus then.
    if (EditLagerorteSuchbegriff->isEnabled()) EditLagerorteSuchbegriff->setFocus();
}

void TLagerFormular::TabSheetLagerorteTabellarischExit() {
    DBNavLagerorte->setVisibleButtons(Nav::kAllButtons & ~Nav::bit(Nav::Edit));
    // Clearing existing text also runs the change handler, so a later search starts at the top
    // again.
    EditLagerorteSuchbegriff->clear();
}

void TLagerFormular::SpeedBtnLagerortSuchenClick() {
    // The page change runs TabSheetLagerorteTabellarischEnter() through currentChanged before the
    // focus is set here.
    PageCtrlLagerorte->setCurrentWidget(TabSheetLagerorteTabellarisch);
    EditLagerorteSuchbegriff->setFocus();
}

void TLagerFormular::DBGridLagerorteDblClick() { PageCtrlLagerorte->setCurrentWidget(TabSheetLagerorte); }

void TLagerFormular::PageCtrlLagerorteVarChange() {
    // The movements are loaded before the sums, which are calculated from them.
    if (warenbewegungenGezeigt()) WarenbewegungenAnzeigen();
    SummenBerechnungSteuerung();
}

bool TLagerFormular::eventFilter(QObject* objekt, QEvent* e) {
    if (objekt == PanFilter && e->type() == QEvent::MouseButtonPress) {
        Dlg::guarded([this] { PanFilterClick(); });
        // The press is used up here; other events go on to the base class.
        return true;
    }
    return QDialog::eventFilter(objekt, e);
}

// --- search and filter -------------------------------------------------------------------

QStringList TLagerFormular::suchfelder() const {
    QStringList felder;
    for (int i = 0; i < lager()->fieldCount(); ++i) {
        const Db::Field* f = lager()->field(i);
        if (f->visible()) felder << f->fieldName().toUpper();
    }
    return felder;
}

// The panel text is the only record of an active filter. It is set in filterMarkenSetzen() and
// cleared in SpeedBtnLagerorteAllesZeigenClick(), so other text must not be put there.
bool TLagerFormular::filterAktiv() const { return !PanFilter->text().isEmpty(); }

void TLagerFormular::suchfelderFuellen(bool alleDatenfelder) {
    // Clearing and refilling move the current index; without the blocker each move would count as
    // the user choosing another field.
    const QSignalBlocker sperre(CmbBoxLagerorteSuchen);
    CmbBoxLagerorteSuchen->clear();
    if (alleDatenfelder) CmbBoxLagerorteSuchen->addItem(AlleDatenfelder);
    CmbBoxLagerorteSuchen->addItems(suchfelder());
    CmbBoxLagerorteSuchen->setCurrentIndex(0);
}

void TLagerFormular::RadioGrpLagerorteSuchmodusClick() {
    const int modus = RadioGrpLagerorteSuchmodus->itemIndex();
    // Searching, the exact filter and the substring filter need a term; the filters for free and
    // locked locations do not.
    const bool mitBegriff = modus <= LagerSuchmodus::FilterTeilstring;
    if (mitBegriff) {
        LagerortSucheVonAnfang = true;
        SpeedBtnLagerorteSuchen->setText(QStringLiteral("Suchen"));
    }
    CmbBoxLagerorteSuchen->setEnabled(mitBegriff);
    EditLagerorteSuchbegriff->setEnabled(mitBegriff);
    // A mode without a term can start at once, the others only when the field holds text.
    SpeedBtnLagerorteSuchen->setEnabled(!mitBegriff || !EditLagerorteSuchbegriff->text().isEmpty());
    // Only the search can cover all fields; a filter compares one column, so the collective entry
    // is left out there.
    if (lager()->active()) suchfelderFuellen(modus == LagerSuchmodus::Suchen);
}

void TLagerFormular::CmbBoxLagerorteSuchenChange() {
    // Another field or term makes the last hit meaningless, so the next search begins at the top
    // and the button stops offering to continue.
    LagerortSucheVonAnfang = true;
    SpeedBtnLagerorteSuchen->setText(QStringLiteral("Suchen"));
}

void TLagerFormular::EditLagerorteSuchbegriffChange() {
    SpeedBtnLagerorteSuchen->setEnabled(!EditLagerorteSuchbegriff->text().isEmpty());
    CmbBoxLagerorteSuchenChange();
}

void TLagerFormular::SpeedBtnLagerorteSuchenClick() {
    const int modus = RadioGrpLagerorteSuchmodus->itemIndex();
    if (modus != LagerSuchmodus::Suchen) return filterSetzen(modus);
    Db::Query* q = lager();
    // A search has to cover the whole list, so an active filter is removed first.
    if (filterAktiv()) SpeedBtnLagerorteAllesZeigenClick();
    const QString feld = CmbBoxLagerorteSuchen->currentIndex() <= 0 ? QString() : CmbBoxLagerorteSuchen->currentText();
    // The bound controls stay still while the search moves through the records. They are released
    // in the catch branch too, since otherwise they would remain frozen after an error.
    q->disableControls();
    bool treffer = false;
    try {
        treffer = UDatensatzSuchen(q, DBGridLagerorte, EditLagerorteSuchbegriff->text(), feld, LagerortSucheVonAnfang,
                                   true);
    } catch (...) {
        q->enableControls();
        throw;
    }
    q->enableControls();
    // After a hit the next click continues from there, and the caption says so; after a miss it
    // starts again at the first record.
    LagerortSucheVonAnfang = !treffer;
    SpeedBtnLagerorteSuchen->setText(treffer ? QStringLiteral("Weiter") : QStringLiteral("Suchen"));
    if (!treffer) Dlg::showInformation(UMeldungstext(Sprachnummer, 575));
}

// Modes 1 to 4. The field of modes 1 and 2 is one of the list's
// declared-visible fields, or nothing runs.
void TLagerFormular::filterSetzen(int modus) {
    const QString feld = CmbBoxLagerorteSuchen->currentText();
    const QString begriff = EditLagerorteSuchbegriff->text();
    // Only the field name goes into the statement, and only if it is among the visible fields; the
    // term itself is passed as parameter P1.
    const std::optional<QString> sql = ULagerFilterSql(modus, feld, suchfelder());
    if (!sql) return;
    QVariant p1;
    if (modus == LagerSuchmodus::FilterExakt) {
        const Db::Field* f = lager()->findField(feld);
        // The exact filter compares in the type of the column, so a date field needs a term that
        // can be read as a date. If the conversion fails, the user is told and the full list
        // returns.
        const std::optional<QVariant> wert = ULagerFilterWert(f ? f->dataType() : Db::FieldType::Unknown, begriff);
        if (!wert) {
            Dlg::showError(QStringLiteral("Der Wert \"") + begriff +
                           QStringLiteral("\" konnte nicht entsprechend dem zu durchsuchenden Feld (z. B. Datum, "
                                          "numerisch) konvertiert werden. Bitte überprüfen und ändern Sie Ihren "
                                          "Suchbegriff.."));
            return filterAusMitFokus();
        }
        p1 = *wert;
    } else if (modus == LagerSuchmodus::FilterTeilstring) {
        // The term A1 becomes %A1% and matches wherever it occurs in the value.
        p1 = QStringLiteral("%") + begriff + QStringLiteral("%");
    }
    Db::Query* q = lager();
    try {
        // The list is closed before its statement changes, and old parameters are cleared so that
        // no P1 is left over from an earlier filter.
        q->close();
        q->setSql(*sql);
        q->clearParams();
        // Modes without a term leave p1 invalid, and their statement gets no parameter.
        if (p1.isValid()) q->setParam(QStringLiteral("P1"), p1);
        q->open();
    } catch (...) {
        // The database refused the statement: the full list again, silently.
        SpeedBtnLagerorteAllesZeigenClick();
        return;
    }
    // The marks are set only after the query has opened, so a refused statement never shows an
    // active filter.
    filterMarkenSetzen();
    // The list is read first: the sums that its first row brings would replace the note.
    if (!q->isEmpty()) {
        if (modus >= LagerSuchmodus::FreieLagerorte) {
            PanMessages->setText((modus == LagerSuchmodus::FreieLagerorte ? QStringLiteral("Nur freie Lagerorte zeigen")
                                                                          : QStringLiteral("Nur gesperrte Lagerorte zeigen")) +
                                 QStringLiteral(" - klicken Sie auf den \"Filter aus\"-Knopf, um den Filter auszuschalten"));
        }
        return;
    }
    // An empty result is reported first and then undone by loading the full list. Only the modes
    // with a term can name the value and the field.
    if (modus <= LagerSuchmodus::FilterTeilstring)
        Dlg::showInformation(QStringLiteral("Der Wert \"") + begriff + QStringLiteral("\" wurde in dem Feld ") + feld +
                             QStringLiteral(" nicht gefunden"));
    else
        Dlg::showInformation(
            QStringLiteral("Der Filter liefert kein Ergebnis - der Filter wird sofort wieder ausgeschaltet"));
    // Also removes the marks set above, so the form does not stay on an empty filtered list.
    SpeedBtnLagerorteAllesZeigenClick();
}

void TLagerFormular::filterMarkenSetzen() {
    PanFilter->setText(QStringLiteral("Filter aktiv"));
    UFlaecheFaerben(PanLagerorteAllesZeigen, Rot);
}

// Used when the term could not be converted, so the user can correct it straight away.
void TLagerFormular::filterAusMitFokus() {
    SpeedBtnLagerorteAllesZeigenClick();
    EditLagerorteSuchbegriff->setFocus();
}

void TLagerFormular::SpeedBtnLagerorteAllesZeigenClick() {
    Db::Query* q = lager();
    QVariantList position;
    // The key of the current record is kept as values, because closing the query loses the
    // position. Number and location name together identify the row.
    if (!UDatenmengeLeer(q)) position = {q->value(QStringLiteral("LAGER")), q->value(QStringLiteral("LAGERORT"))};
    q->close();
    // Replaces a filter's statement by that of the full list; its parameters go as well.
    q->setSql(LagerListeSql);
    q->clearParams();
    q->open();
    // If the remembered location is no longer in the list, the first record becomes current.
    if (!position.isEmpty() && !q->locate({QStringLiteral("LAGER"), QStringLiteral("LAGERORT")}, position)) q->first();
    PanFilter->clear();
    UFlaecheFaerben(PanLagerorteAllesZeigen, QColor());
    PanMessages->clear();
}

void TLagerFormular::PanFilterClick() {
    // Without a filter a click does nothing, which saves a reload of the list.
    if (filterAktiv()) SpeedBtnLagerorteAllesZeigenClick();
}

// --- location types, the article list, sums ----------------------------------------------

void TLagerFormular::DBCmbBoxErfLagerorttypDropDown() {
    Db::Table* typen = DataModuleMain->ZTblErfLagerorttyp;
    QStringList eintraege;
    // The entries are read again at each opening of the list, so new location types appear without
    // restarting the form. A closed table gives an empty list, and an open one is left standing
    // behind its last row.
    if (typen->active())
        for (typen->first(); !typen->eof(); typen->next())
            eintraege << typen->fieldByName(QStringLiteral("LAGERORTTYP")).asString();
    DBCmbBoxErfLagerorttyp->setSorted(true);
    DBCmbBoxErfLagerorttyp->setItems(eintraege);
}

void TLagerFormular::SpeedBtnArtikelZeigenClick() {
    if (UDatenmengeLeer(zugArtikel())) {
        UMeldungAnzeigen(Dlg::Kind::Information, 100, Sprachnummer);
        return;
    }
    // The article number is read before close(), because closing the form also closes the query it
    // comes from.
    DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"),
                                       zugArtikel()->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString());
    close();
}

QString TLagerFormular::ZugeordneteArtikelSummen() { return UZugeordneteArtikelSummen(*zugArtikel()); }

// Chooses the sums by the visible page, so it runs on a page change as well as on a change of
// location. A closed query gives an empty text, so no sums of an earlier location remain on
// display.
void TLagerFormular::SummenBerechnungSteuerung() {
    if (PageCtrlLagerorteVar->currentWidget() != TabSheetLagerorteArtikel) {
        PanMessages->setText(DataModuleMain->ZROQueryLagerorteVar->active() ? WarenbewegungenSummen() : QString());
        return;
    }
    PanMessages->setText(zugArtikel()->active() ? ZugeordneteArtikelSummen() : QString());
}
