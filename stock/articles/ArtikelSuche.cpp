// The search bar of the article list: the search through the list, the
// filter (its dialog and statement), "F&ilter aus", the shelf-life check
// with its print, and the marks of the filtered state.
#include "ArtikelSeitenSteuerung.h"

#include "ArtikellisteAbfragen.h"
#include "articles/filter/FilterFormular.h"
#include "datamodule/DataModuleMain.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Einstellungswerte.h"
#include "routines/GridSuche.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityListen.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Has to stay the first entry of the field combo: suchen() recognises the search through all
// fields by index 0, not by this text. A column name in front of it would be taken for "all
// fields".
const QString kAlleFelder = QStringLiteral("< Alle Datenfelder >");
const QString kKonvertierung = QStringLiteral(
    "Ein Filterwert konnte nicht entsprechend dem zu durchsuchenden Feld (z. B. Datum, numerisch) konvertiert "
    "werden. Bitte überprüfen und ändern Sie Ihre Filterung..");
const QString kFilterLeer =
    QStringLiteral("Die Stammdaten-Filterung lieferte kein Ergebnis\rEs werden wieder alle Stammdatensätze angezeigt");
const QString kHaltbarkeitLeer = QStringLiteral(
    "Es wurden kein Artikel ermittelt, die Ihre Haltbarkeit überschritten haben\rEs werden wieder alle "
    "Stammdatensätze angezeigt");

// A filter whose statement cannot be built: the frame shows all articles
// without a message.
struct FilterUnbrauchbar {};

// A plain child widget does not paint its Window colour by itself. Without autoFillBackground the
// new palette would be set, but the panel could keep showing its parent's background.
void panelFarbe(QWidget* panel, const QColor& farbe) {
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, farbe);
    panel->setPalette(pal);
    panel->setAutoFillBackground(true);
}

} // namespace

void TArtikelSeitenSteuerung::suchleisteVerbinden() {
    verbinden(m_s.RadioGrpStammdatenSuchmodus, &Widgets::TDBRadioGroup::changed,
              &TArtikelSeitenSteuerung::RadioGrpStammdatenSuchmodusClick);
    verbinden(m_s.SpeedBtnStammdatenSuchen, &QToolButton::clicked, &TArtikelSeitenSteuerung::SpeedBtnStammdatenSuchenClick);
    verbinden(m_s.CmbBoxStammdatenSuchbegriff, &QComboBox::editTextChanged,
              &TArtikelSeitenSteuerung::CmbBoxStammdatenSuchbegriffChange);
    // activated() fires for a choice made by the user, not for an index set in code, so filling
    // the combo does not restart a running search.
    verbinden(m_s.CmbBoxStammdatenSuchen, &QComboBox::activated, &TArtikelSeitenSteuerung::CmbBoxStammdatenSuchenChange);
    verbinden(m_s.SpeedBtnStammdatenAllesZeigen, &QToolButton::clicked,
              &TArtikelSeitenSteuerung::SpeedBtnStammdatenAllesZeigenClick);
    // The menu action and the button share one handler. The action's enabled state also serves as
    // the memory of whether the list is filtered, see filterAktiv().
    verbinden(m_s.Suchfilteraus1, &QAction::triggered, &TArtikelSeitenSteuerung::SpeedBtnStammdatenAllesZeigenClick);
    verbinden(m_s.SpeedBtnStammdatenWiedervorlage, &QToolButton::clicked,
              &TArtikelSeitenSteuerung::SpeedBtnStammdatenWiedervorlageClick);
    verbinden(m_s.SpeedBtnStammdatenArtikelhaltbarkeitDrucken, &QToolButton::clicked,
              &TArtikelSeitenSteuerung::SpeedBtnStammdatenArtikelhaltbarkeitDruckenClick);
    // Enter starts the search; the combo does not take the term into its list.
    m_s.CmbBoxStammdatenSuchbegriff->setInsertPolicy(QComboBox::NoInsert);
    // lineEdit() is null as long as the combo is not editable; then there is no line edit to watch
    // for Enter.
    if (QLineEdit* edit = m_s.CmbBoxStammdatenSuchbegriff->lineEdit()) edit->installEventFilter(this);
    m_s.DBGridStammdaten->installEventFilter(this);
    // Takes the page shown now as the starting state without running the enter or leave handler.
    // listenseiteGewechselt() reacts only to a difference from this value.
    m_listenseiteGezeigt = m_s.PageCtrlMain->currentWidget() == m_s.TabSheetStammdaten &&
                           m_s.PageCtrlStammdaten->currentWidget() == m_s.TabSheetArtikelliste;
}

// Returns true once Enter was pressed in the term field or the grid, even if the handler then did
// nothing because the start button was disabled. Both the main key (Key_Return) and the keypad key
// (Key_Enter) count.
bool TArtikelSeitenSteuerung::enterTaste(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int taste = static_cast<QKeyEvent*>(event)->key();
    if (taste != Qt::Key_Return && taste != Qt::Key_Enter) return false;
    if (watched == m_s.CmbBoxStammdatenSuchbegriff->lineEdit()) {
        Dlg::guarded([this] { CmbBoxStammdatenSuchbegriffKeyPress(); });
        return true;
    }
    if (watched == m_s.DBGridStammdaten) {
        Dlg::guarded([this] { DBGridStammdatenKeyPress(); });
        return true;
    }
    return false;
}

// Index 1 alone means filtering; every other index counts as searching.
bool TArtikelSeitenSteuerung::suchmodus() const { return m_s.RadioGrpStammdatenSuchmodus->itemIndex() != 1; }

// --- mode switch and the bar's controls ---------------------------------------------------

void TArtikelSeitenSteuerung::RadioGrpStammdatenSuchmodusClick() {
    // From the first switch on, the operator choice gives way to its caption.
    m_s.CmbBoxStammdatenSuchenOperator->setVisible(false);
    m_s.LblStammdatenSuchenOperator->setVisible(true);
    QToolButton* start = m_s.SpeedBtnStammdatenSuchen;
    // In filter mode the conditions come from the dialog, not from the bar. The button is
    // therefore enabled whatever the term is, while field and term are locked.
    if (!suchmodus()) {
        start->setEnabled(true);
        start->setText(QStringLiteral("&Filter"));
        m_s.CmbBoxStammdatenSuchen->setEnabled(false);
        m_s.CmbBoxStammdatenSuchbegriff->setEnabled(false);
        return;
    }
    m_s.CmbBoxStammdatenSuchen->setEnabled(true);
    m_s.CmbBoxStammdatenSuchbegriff->setEnabled(true);
    // Only the disabling is needed here: filter mode left the button enabled, and with a term
    // present it may stay so.
    if (m_s.CmbBoxStammdatenSuchbegriff->currentText().isEmpty()) start->setEnabled(false);
    start->setText(QStringLiteral("&Suchen"));
    Db::Dataset* liste = DataModuleMain ? DataModuleMain->ZQueryMain : nullptr;
    // Without an open list there are no fields to offer, and the combo keeps the entries it had.
    if (!liste || !liste->active()) return;
    QStringList namen;
    for (int i = 0; i < liste->fieldCount(); ++i)
        if (liste->field(i)->visible()) namen << liste->field(i)->fieldName().toUpper();
    UListeSortieren(namen);
    // Clearing and refilling moves the current index; the blocker hides these intermediate states
    // from whoever listens to the combo.
    const QSignalBlocker still(m_s.CmbBoxStammdatenSuchen);
    m_s.CmbBoxStammdatenSuchen->clear();
    m_s.CmbBoxStammdatenSuchen->addItem(kAlleFelder);
    m_s.CmbBoxStammdatenSuchen->addItems(namen);
    // Each refill ends at the search through all fields, so a column chosen earlier is not kept
    // over a mode switch.
    m_s.CmbBoxStammdatenSuchen->setCurrentIndex(0);
}

// A changed term makes the old hit position meaningless. The next click therefore starts at the
// top, and a "&Weiter" left by suchen() turns back into "&Suchen".
void TArtikelSeitenSteuerung::CmbBoxStammdatenSuchbegriffChange() {
    m_s.SpeedBtnStammdatenSuchen->setEnabled(!m_s.CmbBoxStammdatenSuchbegriff->currentText().isEmpty());
    SucheVonAnfang = true;
    m_s.SpeedBtnStammdatenSuchen->setText(QStringLiteral("&Suchen"));
}

// Another field restarts the search just as another term does. The button's enabled state is left
// alone, since it depends on the term and not on the field.
void TArtikelSeitenSteuerung::CmbBoxStammdatenSuchenChange() {
    SucheVonAnfang = true;
    m_s.SpeedBtnStammdatenSuchen->setText(QStringLiteral("&Suchen"));
}

// Goes through click() so that Enter takes the same path as the mouse, including the check that a
// term is present.
void TArtikelSeitenSteuerung::CmbBoxStammdatenSuchbegriffKeyPress() {
    if (m_s.SpeedBtnStammdatenSuchen->isEnabled()) m_s.SpeedBtnStammdatenSuchen->click();
}

void TArtikelSeitenSteuerung::DBGridStammdatenKeyPress() {
    // Enter in the grid is meant to search on from hit to hit. Without the mode check the same
    // button would open the filter dialog from there.
    if (m_s.SpeedBtnStammdatenSuchen->isEnabled() && suchmodus()) m_s.SpeedBtnStammdatenSuchen->click();
}

void TArtikelSeitenSteuerung::SpeedBtnSuchenClick() {
    m_s.PageCtrlMain->setCurrentWidget(m_s.TabSheetStammdaten);
    m_s.PageCtrlStammdaten->setCurrentWidget(m_s.TabSheetArtikelliste);
    // Set explicitly for the case that the list page was already showing: then
    // listenseiteGewechselt() sees no difference and TabSheetArtikellisteEnter() does not run.
    m_s.CmbBoxStammdatenSuchbegriff->setFocus();
}

// The list page counts as entered when it becomes the page shown, and as
// left when another page (of either page control) takes its place.
void TArtikelSeitenSteuerung::listenseiteGewechselt() {
    const bool gezeigt = m_s.PageCtrlMain->currentWidget() == m_s.TabSheetStammdaten &&
                         m_s.PageCtrlStammdaten->currentWidget() == m_s.TabSheetArtikelliste;
    // Drops changes that do not concern the list page. When a jump first switches the outer
    // control to Stammdaten while another inner page is current, the state is still false and
    // nothing happens; the inner switch then makes it true and the enter handler runs once.
    if (gezeigt == m_listenseiteGezeigt) return;
    m_listenseiteGezeigt = gezeigt;
    gezeigt ? TabSheetArtikellisteEnter() : TabSheetArtikellisteExit();
}

void TArtikelSeitenSteuerung::TabSheetArtikellisteEnter() { m_s.CmbBoxStammdatenSuchbegriff->setFocus(); }

// The term is emptied without the change handler, as a typed change would
// run it; in search mode the bar then waits for a new term.
void TArtikelSeitenSteuerung::TabSheetArtikellisteExit() {
    {
        const QSignalBlocker still(m_s.CmbBoxStammdatenSuchbegriff);
        m_s.CmbBoxStammdatenSuchbegriff->setEditText(QString());
    }
    // In filter mode the button must stay enabled with its "&Filter" caption, so the reset below
    // is for search mode alone.
    if (!suchmodus()) return;
    m_s.SpeedBtnStammdatenSuchen->setEnabled(false);
    m_s.SpeedBtnStammdatenSuchen->setText(QStringLiteral("&Suchen"));
    SucheVonAnfang = true;
}

// --- search and filter -----------------------------------------------------------------------

void TArtikelSeitenSteuerung::SpeedBtnStammdatenSuchenClick() {
    Db::Dataset* liste = DataModuleMain->ZQueryMain;
    const bool suche = suchmodus();
    // Read before USuchbegriffMerken() works on the combo, so that the message further down names
    // the term that was really searched.
    const QString begriff = m_s.CmbBoxStammdatenSuchbegriff->currentText();
    // Declared outside the try, so it still exists while the catch blocks reload the list and ends
    // when the function returns.
    TAnzeigeSperre sperre(liste);
    try {
        if (suche) {
            suchen();
            // If storing the term changed the edit text, CmbBoxStammdatenSuchbegriffChange() would
            // run and undo the "&Weiter" state that suchen() has just set.
            const QSignalBlocker still(m_s.CmbBoxStammdatenSuchbegriff);
            USuchbegriffMerken(m_s.CmbBoxStammdatenSuchbegriff);
        } else if (!filtern()) {
            // The dialog was cancelled or does not exist: the list, its marks and its statement
            // stay as they were.
            return;
        }
        // Beyond this line the list has no rows. For a filter that means no article matched, so
        // all articles are requested again before the message says so.
        if (!liste->isEmpty()) return;
        SpeedBtnStammdatenAllesZeigenClick();
        Dlg::showInformation(suche ? QStringLiteral("Der Wert \"") + begriff + QStringLiteral("\" wurde in dem Feld ") +
                                         m_s.CmbBoxStammdatenSuchen->currentText() + QStringLiteral(" nicht gefunden")
                                   : kFilterLeer);
    } catch (const TFilterwertFehler&) {
        Dlg::showError(kKonvertierung);
        SpeedBtnStammdatenAllesZeigenClick();
    } catch (...) {
        // FilterUnbrauchbar ends here, and so does a failure while opening the query.
        // listeOeffnen() may have closed the list by then, which is why it is loaded again.
        SpeedBtnStammdatenAllesZeigenClick();
    }
}

void TArtikelSeitenSteuerung::suchen() {
    // A search is meant to run through all articles, so an active filter or shelf-life list is
    // lifted first.
    if (m_s.Suchfilteraus1->isEnabled()) SpeedBtnStammdatenAllesZeigenClick();
    // Index 0 (all fields) and -1 (nothing chosen) both pass an empty field name; from 1 on the
    // entry is itself the column name in upper case.
    const QString feld =
        m_s.CmbBoxStammdatenSuchen->currentIndex() > 0 ? m_s.CmbBoxStammdatenSuchen->currentText() : QString();
    // SucheVonAnfang carries the position logic from click to click. A hit clears it and the
    // button reads "&Weiter", so the next click continues; a miss sets it again, and the click
    // after that starts at the top.
    if (UDatensatzSuchen(DataModuleMain->ZQueryMain, m_s.DBGridStammdaten, m_s.CmbBoxStammdatenSuchbegriff->currentText(),
                         feld, SucheVonAnfang, true)) {
        SucheVonAnfang = false;
        m_s.SpeedBtnStammdatenSuchen->setText(QStringLiteral("&Weiter"));
        return;
    }
    SucheVonAnfang = true;
    m_s.SpeedBtnStammdatenSuchen->setText(QStringLiteral("&Suchen"));
    Dlg::showInformation(UMeldungstext(Sprachnummer, 575));
}

// False stands only for a dialog that is missing or was not accepted. An unusable record or a term
// that cannot be converted leaves as an exception, which SpeedBtnStammdatenSuchenClick() tells
// apart.
bool TArtikelSeitenSteuerung::filtern() {
    if (!FilterFormular || FilterFormular->Ausfuehren() != QDialog::Accepted) return false;
    Db::Query* liste = DataModuleMain->ZQueryMain;
    const bool mysql = liste->connection() && liste->connection()->isMySql();
    // Built before listeOeffnen() closes the list, so a refused filter has not yet changed
    // anything in it.
    const auto abfrage = UFilterAbfrage(Filterdaten, SortierFeld, liste->fieldDefs(), mysql);
    if (!abfrage) throw FilterUnbrauchbar{};
    listeOeffnen(abfrage->sql, abfrage->parameter);
    // Comes after the opening, so a statement that fails leaves no filter marks behind. An empty
    // result does get them for a moment, until the caller reloads the full list.
    FilterMarkenSetzen();
    if (m_s.DBGridStammdaten->isVisible() && m_s.DBGridStammdaten->isEnabled()) m_s.DBGridStammdaten->setFocus();
    return true;
}

// Shared by filter and shelf-life check. The old parameters are cleared before the new ones are
// set: a filter with three conditions uses P1 to P3, the shelf-life check P1 alone, and leftovers
// must not stay with the new statement. An exception from open() goes to the caller with the new
// text already in place.
void TArtikelSeitenSteuerung::listeOeffnen(const QString& sql, const QList<QPair<QString, QVariant>>& parameter) {
    Db::Query* liste = DataModuleMain->ZQueryMain;
    liste->close();
    liste->setSql(sql);
    liste->clearParams();
    for (const auto& [name, wert] : parameter) liste->setParam(name, wert);
    liste->open();
}

// --- filtered state ---------------------------------------------------------------------------

void TArtikelSeitenSteuerung::FilterMarkenSetzen(bool haltbarkeitsliste) {
    m_s.PanFilter->setText(QStringLiteral("Filter aktiv"));
    panelFarbe(m_s.PanStammdatenAllesZeigen, Qt::red);
    // More than a menu detail: filterAktiv() and suchen() read this enabled state to learn whether
    // the list is filtered.
    m_s.Suchfilteraus1->setEnabled(true);
    // The print repeats the list's current statement under a shelf-life title, so it is offered
    // only when the caller says this is the shelf-life list.
    m_s.SpeedBtnStammdatenArtikelhaltbarkeitDrucken->setEnabled(haltbarkeitsliste);
}

bool TArtikelSeitenSteuerung::filterAktiv() const { return m_s.Suchfilteraus1 && m_s.Suchfilteraus1->isEnabled(); }

void TArtikelSeitenSteuerung::FilterMarkenLoeschen() {
    m_s.PanFilter->setText(QString());
    // The colour is taken from the window's palette instead of a fixed value, so the panel fits
    // the current style again.
    panelFarbe(m_s.PanStammdatenAllesZeigen, m_s.fenster->palette().color(QPalette::Button));
    m_s.Suchfilteraus1->setEnabled(false);
    m_s.SpeedBtnStammdatenArtikelhaltbarkeitDrucken->setEnabled(false);
}

// Swallows every exception of the reload, because it is also called inside the catch blocks of
// SpeedBtnStammdatenSuchenClick(), from where a new one would escape the click handler. Callers
// therefore cannot tell from it whether the reload worked.
void TArtikelSeitenSteuerung::SpeedBtnStammdatenAllesZeigenClick() {
    try {
        StammdatenSortieren(SortierFeld);
    } catch (...) {
    }
}

// --- shelf-life check --------------------------------------------------------------------------

void TArtikelSeitenSteuerung::SpeedBtnStammdatenWiedervorlageClick() {
    Db::Query* liste = DataModuleMain->ZQueryMain;
    TAnzeigeSperre sperre(liste);
    listeOeffnen(HaltbarkeitSql, {{QStringLiteral("P1"), UHaltbarkeitStichtag(m_s.DateTimePckVorlagedatum->date(),
                                                                              HaltbarkeitVorlaufTage)}});
    if (liste->isEmpty()) {
        SpeedBtnStammdatenAllesZeigenClick();
        Dlg::showInformation(kHaltbarkeitLeer);
        return;
    }
    FilterMarkenSetzen(true);
}

void TArtikelSeitenSteuerung::SpeedBtnStammdatenArtikelhaltbarkeitDruckenClick() {
    if (!ReportSteuerungLiLab) return;
    Db::Query* liste = DataModuleMain->ZQueryMain;
    // Passes on statement and parameters as they stand in the list instead of rebuilding them from
    // the date control, which may have been changed since the check. The print thus selects by the
    // same key date as the list on screen.
    ReportSteuerungLiLab->DruckenEinfach(QStringLiteral("Artikel-Haltbarkeitsüberwachung"), QStringLiteral("ART_HALTBAR.lst"),
                                         0, 0, QStringList{liste->sql()}, ParameterVon(*liste), QString(), false,
                                         DruckdialogZeigen, QString(), 0);
}
