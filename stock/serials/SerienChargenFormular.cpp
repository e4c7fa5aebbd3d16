/*
 * Runs the dialog that browses, searches, filters, edits and prints the current and the issued
 * serial and batch numbers. It works on two queries of the main data module: FormActivate installs
 * write guards and opens them, and FormClose takes the guards off and gives the current query its
 * former statement back. The view button selects which query feeds grid and navigator, and
 * SerienAktuelleTabelle carries that choice to search, filter and print. A filter replaces the SQL
 * of the shown query; SpeedBtnSerienChargenFilterAusClick puts the unfiltered statements back into
 * both.
 */
#include "SerienChargenFormular.h"

#include "datamodule/DataModuleMain.h"
#include "db/SqlText.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "events/Ereignisse.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Einstellungen.h"
#include "routines/Einstellungswerte.h"
#include "routines/Feldpositionen.h"
#include "routines/GridSuche.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "text/WindowsColor.h"

#include <QMouseEvent>
#include <QShowEvent>

// Null while no window exists; the callbacks in SerienChargenBereich.cpp set and clear it.
TSerienChargenFormular* SerienChargenFormular = nullptr;

namespace {

// Entry of the field list that stands for no particular field; the search click turns it into an
// empty field name.
const QString kAlleFelder = QStringLiteral("< Alle Datenfelder >");
const QString kFilterAktiv = QStringLiteral("Filter aktiv");

Db::Query* aktuelle() { return DataModuleMain->ZQuerySerienChargen; }
Db::Query* alte() { return DataModuleMain->ZQuerySerienChargen_alt; }

// The unfiltered statement of a view (the main window's texts).
QString ungefiltert(bool aktuell) {
    const QString& text = aktuell ? SerienChargenSelect : SerienChargenAltSelect;
    // A text set by the main window wins. Without one, the current view falls back to "Select *
    // From Seriennummern Order By Eingangsdatum desc, E_Uhrzeit desc, Serienchargennummer desc".
    if (!text.isEmpty()) return text;
    return (aktuell ? QStringLiteral("Select * From Seriennummern Order By ")
                    : QStringLiteral("Select * From Seriennummern_alt Order By ")) +
           USerienSortierung(aktuell);
}

// The field's visibility, kept in the declarations so that it survives a new statement.
void feldSichtbar(Db::Dataset* ds, const QString& name, bool sichtbar) {
    QVector<Db::FieldDef> defs = ds->fieldDefs();
    for (Db::FieldDef& d : defs)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) d.visible = sichtbar;
    ds->setFieldDefs(defs);
    // The declaration alone does not reach a field object that already exists, so that one is
    // switched too; it may be missing while the dataset is closed.
    if (Db::Field* f = ds->findField(name)) f->setVisible(sichtbar);
}

// Sets the label and the button text role together, so one call suits different kinds of widgets.
// Without hintergrund the background roles and the auto fill flag stay as they are.
void farbe(QWidget* w, const QColor& schrift, const std::optional<QColor>& hintergrund = std::nullopt) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, schrift);
    p.setColor(QPalette::ButtonText, schrift);
    if (hintergrund) {
        p.setColor(QPalette::Window, *hintergrund);
        p.setColor(QPalette::Button, *hintergrund);
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

} // namespace

TSerienChargenFormular::TSerienChargenFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    FormCreate();
}

// Called once by the constructor. The controls get their start values before the signals are
// connected further down, so presetting the search mode or clearing the term runs no handler.
void TSerienChargenFormular::FormCreate() {
    setMinimumSize(1000, 700);
    SerienAlleArtikel = SerienAktuelleTabelle = true;
    SpeedBtnSerienChargenTabellenansicht->setChecked(true);
    CmbBoxSerienChargenSuchenOperator->setCurrentIndex(0);
    RadioGrpSerienChargenSuchmodus->setItemIndex(0);
    CmbBoxSerienChargenReport->setCurrentIndex(0);
    SerienSortierung = USerienSortierung(true);
    CmbBoxSerienChargenSuchbegriff->clear();
    PanSerienChargenSuchleiste->hide();
    // FormClose puts this statement back, so it has to be read before a filter or its reset
    // replaces the SQL of the query.
    m_datenmodulSql = aktuelle()->sql();
    // One grid serves both views and is therefore registered under both layout keys; the view
    // click later loads the key that fits the view.
    UFeldpositionenGridAnmelden(QStringLiteral("AktSerChar"), DBGridSerienChargen);
    UFeldpositionenGridAnmelden(QStringLiteral("AltSerChar"), DBGridSerienChargen);
    BearbeitungsmodusSetzen(false);
    PanSerienChargenFilter->installEventFilter(this);

    // Makes a slot out of a member function so that the handler runs inside Dlg::guarded. The slot
    // takes no arguments, so values such as the checked state or the new text are dropped and the
    // handlers read the controls themselves.
    auto mit = [this](void (TSerienChargenFormular::*h)()) {
        return [this, h] { Dlg::guarded([this, h] { (this->*h)(); }); };
    };
    using F = TSerienChargenFormular;
    connect(SpeedBtnSerienChargenTabellenansicht, &QPushButton::clicked, this, mit(&F::SpeedBtnSerienChargenTabellenansichtClick));
    connect(SpeedBtnSerienChargenAktArt, &QPushButton::clicked, this, mit(&F::SpeedBtnSerienChargenAktArtClick));
    connect(SpeedBtnSerieChargeSuchen, &QPushButton::clicked, this, mit(&F::SpeedBtnSerieChargeSuchenClick));
    connect(RadioGrpSerienChargenSuchmodus, &Widgets::TDBRadioGroup::changed, this, mit(&F::RadioGrpSerienChargenSuchmodusClick));
    connect(CmbBoxSerienChargenSuchbegriff, &QComboBox::editTextChanged, this, mit(&F::CmbBoxSerienChargenSuchbegriffChange));
    connect(CmbBoxSerienChargenSuchen, &QComboBox::currentIndexChanged, this, mit(&F::CmbBoxSerienChargenSuchenChange));
    connect(SpeedBtnserienChargenSuchen, &QPushButton::clicked, this, mit(&F::SpeedBtnserienChargenSuchenClick));
    connect(SpeedBtnSerienChargenFilterAus, &QPushButton::clicked, this, mit(&F::SpeedBtnSerienChargenFilterAusClick));
    connect(DBGridSerienChargen, &Widgets::TDBGrid::rightClicked, this, mit(&F::DBGridSerienChargenMouseDown));
    connect(SpeedBtnAendern, &QPushButton::clicked, this, mit(&F::SpeedBtnAendernClick));
    connect(SpeedBtnSerienChargenDrucken, &QPushButton::clicked, this, mit(&F::SpeedBtnSerienChargenDruckenClick));
    connect(BitBtnSerienChargenSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    connect(&TEreignisse::instanz(), &TEreignisse::infozeilenfarbenGesetzt, this, [this] { farbenSetzen(); });
}

// Spontaneous events come from the window system, for example when a minimized window is restored.
// Passing them on would run FormActivate a second time without a FormClose between, and
// schreibschutzSetzen would then save its own guards as the handlers to restore.
void TSerienChargenFormular::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) Dlg::guarded([this] { FormActivate(); });
}

void TSerienChargenFormular::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) Dlg::guarded([this] { FormClose(); });
}

// Gives the filter panel a click: a released mouse button on it counts, whichever button it is.
// Returning true ends the event here, so the panel itself does not process it.
bool TSerienChargenFormular::eventFilter(QObject* o, QEvent* e) {
    if (o == PanSerienChargenFilter && e->type() == QEvent::MouseButtonRelease) {
        Dlg::guarded([this] { PanSerienChargenFilterClick(); });
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// --- the shared datasets --------------------------------------------------------------

// While the browser is shown: no row is ever inserted through its views, and
// edits and deletes run only in the edit mode. Checked where the write runs,
// not only by the grid's state.
void TSerienChargenFormular::schreibschutzSetzen(bool an) {
    Db::Dataset* ds[2] = {aktuelle(), alte()};
    for (int i = 0; i < 2; ++i) {
        if (!an) {
            ds[i]->BeforeInsert = m_alt[i].vorEinfuegen;
            ds[i]->BeforeEdit = m_alt[i].vorBearbeiten;
            ds[i]->BeforeDelete = m_alt[i].vorLoeschen;
            continue;
        }
        // The handlers of the data module are kept here until the guards come off. Calls with true
        // and false have to alternate, because a second true would overwrite the saved handlers
        // with the guards.
        m_alt[i] = {ds[i]->BeforeInsert, ds[i]->BeforeEdit, ds[i]->BeforeDelete};
        ds[i]->BeforeInsert = [](Db::Dataset&) { Db::abortOperation(); };
        // m_bearbeiten is read when the write is attempted, so changing the mode takes effect
        // without installing the handlers again. While the guards are on, the saved handlers are
        // not called.
        const auto nurBeimBearbeiten = [this](Db::Dataset&) {
            if (!m_bearbeiten) Db::abortOperation();
        };
        ds[i]->BeforeEdit = nurBeimBearbeiten;
        ds[i]->BeforeDelete = nurBeimBearbeiten;
    }
}

void TSerienChargenFormular::FormActivate() {
    // The order matters: the guards are in place before the queries open, and the queries are open
    // before SuchfelderFuellen, which returns at once for a closed dataset. ArtikelbezugSetzen
    // likewise reopens only what was open. The view click near the end then sets the data source,
    // loads the layout and refills the field list with the visibility that applies by then.
    schreibschutzSetzen(true);
    if (!alte()->active()) alte()->open();
    if (!aktuelle()->active()) aktuelle()->open();
    SuchfelderFuellen(AktuelleTabelle());
    ArtikelbezugSetzen(!SerienAlleArtikel);
    ArtikelanzeigeSetzen(!SerienAlleArtikel);
    SpeedBtnSerienChargenTabellenansichtClick();
    farbenSetzen();
}

void TSerienChargenFormular::FormClose() {
    alte()->close();
    // Links both queries to the current article again, whichever mode the user left. The issued
    // query was closed just before, so it stays closed; the current one is reopened at the end of
    // this method.
    ArtikelbezugSetzen(true);
    Db::Query* q = aktuelle();
    q->close();
    q->setSql(m_datenmodulSql);
    // Drops the P1 that a filter may have left, since the restored statement is not the one it was
    // set for.
    q->clearParams();
    PanSerienChargenFilter->clear();
    PanSerienChargenFilterAus->setAutoFillBackground(false);
    schreibschutzSetzen(false);
    q->open();
}

// Asks the button, not SerienAktuelleTabelle, so the answer already fits the new view while the
// view click is still at work.
Db::Dataset* TSerienChargenFormular::AktuelleTabelle() const {
    return SpeedBtnSerienChargenTabellenansicht->isChecked() ? static_cast<Db::Dataset*>(aktuelle()) : alte();
}

// With setzen both queries follow the article of DataSrcMain as detail datasets over
// ARTIKELNUMMER; without it they show the rows of all articles. The link is changed while a
// dataset is closed, and only one that was open before is opened again. The article number column
// is hidden in the linked mode, where it would hold the same value in each row.
void TSerienChargenFormular::ArtikelbezugSetzen(bool setzen) {
    for (Db::Dataset* ds : {static_cast<Db::Dataset*>(aktuelle()), static_cast<Db::Dataset*>(alte())}) {
        const bool aktiv = ds->active();
        ds->close();
        ds->setMasterSource(setzen ? DataModuleMain->DataSrcMain : nullptr);
        ds->setMasterFields(setzen ? QStringLiteral("ARTIKELNUMMER") : QString(), setzen ? QStringLiteral("ARTIKELNUMMER") : QString());
        feldSichtbar(ds, QStringLiteral("ARTIKELNUMMER"), !setzen);
        if (aktiv) ds->open();
    }
}

void TSerienChargenFormular::TabellenbezeichnungSetzen() {
    // Both flags have to be up to date before the call. With SerienAktuelleTabelle false and
    // SerienAlleArtikel true the label reads "Ausgebuchte Serien/Chargennummern (alle Artikel)" in
    // red.
    const QString art = SerienAlleArtikel ? QStringLiteral(" (alle Artikel)") : QStringLiteral(" (aktueller Artikel)");
    LblSerienChargenTabellenbezeichnung->setText(
        (SerienAktuelleTabelle ? QStringLiteral("Aktuelle Serien/Chargennummern") : QStringLiteral("Ausgebuchte Serien/Chargennummern")) + art);
    farbe(LblSerienChargenTabellenbezeichnung, SerienAktuelleTabelle ? palette().color(QPalette::WindowText) : QColor(Qt::red));
}

void TSerienChargenFormular::ArtikelanzeigeSetzen(bool zeigen) {
    QLabel* werte[] = {LblArtikelnummer, LblArtikelgruppe, LblArtikelbezeichnung1, LblArtikelbezeichnung2,
                       LblArtikelbezeichnung3, LblLagerbestand};
    for (QLabel* l : werte) l->setVisible(zeigen);
    for (QLabel* l : {LblArtikelnummerTitel, LblArtikelgruppeTitel, LblArtikelbezeichnungTitel, LblLagerbestandTitel})
        l->setVisible(zeigen);
    if (!zeigen) return;
    const Db::Query* a = DataModuleMain->ZQueryMain;
    // Paired by index with werte above, so both lists need the same order and length. The texts
    // are copied at the time of the call, and a closed or empty article query leaves the labels
    // blank.
    const char* felder[] = {"ARTIKELNUMMER", "GRUPPE", "ARTIKELBEZEICHNUNG1", "ARTIKELBEZEICHNUNG2",
                            "ARTIKELBEZEICHNUNG3", "LAGERBESTAND"};
    for (int i = 0; i < 6; ++i)
        werte[i]->setText(a->active() && !a->isEmpty() ? a->fieldByName(QString::fromLatin1(felder[i])).asString() : QString());
}

void TSerienChargenFormular::farbenSetzen() {
    // As long as the pair is empty, the two colour settings apply. In the pair, first is the
    // background and second the font colour.
    const auto paar = TEreignisse::instanz().infozeilenfarben();
    const QColor schrift = paar ? paar->second : windowsColor(FarbeInfozeileFont);
    const QColor grund = paar ? paar->first : windowsColor(FarbeInfozeileHintergrund);
    for (QLabel* l : {LblArtikelnummer, LblArtikelgruppe, LblArtikelbezeichnung1, LblArtikelbezeichnung2,
                      LblArtikelbezeichnung3, LblLagerbestand})
        farbe(l, schrift, grund);
}

void TSerienChargenFormular::SuchfelderFuellen(Db::Dataset* ds) {
    if (!ds || !ds->active()) return;
    // Clearing and refilling would otherwise emit currentIndexChanged and run
    // CmbBoxSerienChargenSuchenChange while the list is half built.
    const QSignalBlocker still(CmbBoxSerienChargenSuchen);
    CmbBoxSerienChargenSuchen->clear();
    // A filter needs one column for its WHERE clause, so the entry for all fields is offered in
    // search mode only.
    if (suchmodus() == TSerienSuchmodus::Suchen) CmbBoxSerienChargenSuchen->addItem(kAlleFelder);
    for (int i = 0; i < ds->fieldCount(); ++i)
        if (ds->field(i)->visible()) CmbBoxSerienChargenSuchen->addItem(ds->field(i)->fieldName());
    CmbBoxSerienChargenSuchen->setCurrentIndex(0);
}

// --- view, article mode, search bar --------------------------------------------------

void TSerienChargenFormular::SpeedBtnSerienChargenTabellenansichtClick() {
    // Set first, because the data source, the label, the sort order and the layout key below all
    // follow from it.
    SerienAktuelleTabelle = SpeedBtnSerienChargenTabellenansicht->isChecked();
    Db::Dataset* ds = AktuelleTabelle();
    ds->disableControls();
    Db::DataSource* quelle = SerienAktuelleTabelle ? DataModuleMain->DataSrcSerienChargen : DataModuleMain->DataSrcSerienChargen_alt;
    DBGridSerienChargen->setDataSource(quelle);
    DBNavSerienChargen->setDataSource(quelle);
    TabellenbezeichnungSetzen();
    SerienSortierung = USerienSortierung(SerienAktuelleTabelle);
    UFeldpositionenLaden(SerienAktuelleTabelle ? QStringLiteral("AktSerChar") : QStringLiteral("AltSerChar"));
    ds->enableControls();
    // A filter does not carry over to the other view. The reset treats both queries, so it also
    // reaches the view just left, although SerienAktuelleTabelle already names the new one.
    if (filterAktiv()) SpeedBtnSerienChargenFilterAusClick();
    CmbBoxSerienChargenSuchbegriff->setEditText(QString());
    // Called directly because setEditText emits no signal when the text was already empty, and the
    // button and the search start have to be reset in that case too.
    CmbBoxSerienChargenSuchbegriffChange();
    SuchfelderFuellen(ds);
}

void TSerienChargenFormular::SpeedBtnSerienChargenAktArtClick() {
    // A pressed button means the current article only, hence the negation. The SQL is left alone,
    // as the restriction comes from the master link and not from the statement.
    SerienAlleArtikel = !SpeedBtnSerienChargenAktArt->isChecked();
    ArtikelbezugSetzen(!SerienAlleArtikel);
    TabellenbezeichnungSetzen();
    ArtikelanzeigeSetzen(!SerienAlleArtikel);
}

void TSerienChargenFormular::SpeedBtnSerieChargeSuchenClick() {
    const bool zeigen = SpeedBtnSerieChargeSuchen->isChecked();
    PanSerienChargenSuchleiste->setVisible(zeigen);
    // Brings the operator box, the labels and the field list in line with the chosen mode before
    // the bar is used. Hiding the bar leaves an active filter in force.
    if (zeigen) RadioGrpSerienChargenSuchmodusClick();
}

TSerienSuchmodus TSerienChargenFormular::suchmodus() const {
    // The radio items have to stand in the order of the enum: 0 searches, 1 filters exactly, 2
    // filters by substring. With nothing selected the index is -1, which qBound turns into 0.
    return TSerienSuchmodus(qBound(0, RadioGrpSerienChargenSuchmodus->itemIndex(), 2));
}

void TSerienChargenFormular::RadioGrpSerienChargenSuchmodusClick() {
    const bool exakt = suchmodus() == TSerienSuchmodus::FilterExakt;
    CmbBoxSerienChargenSuchenOperator->setVisible(exakt);
    LblOperator->setVisible(exakt);
    LblGleich->setVisible(!exakt);
    // Refilled because the entry for all fields comes and goes with the mode; the choice falls
    // back to the first entry.
    SuchfelderFuellen(AktuelleTabelle());
}

void TSerienChargenFormular::CmbBoxSerienChargenSuchbegriffChange() {
    // An empty term can neither be searched nor filtered, since the button is disabled for it. Any
    // change of the term also ends a running search: the next click starts from the beginning, and
    // the caption returns from "Weiter" to "Suchen".
    SpeedBtnserienChargenSuchen->setEnabled(!CmbBoxSerienChargenSuchbegriff->currentText().isEmpty());
    SerienSucheVonAnfang = true;
    SpeedBtnserienChargenSuchen->setText(QStringLiteral("Suchen"));
}

void TSerienChargenFormular::CmbBoxSerienChargenSuchenChange() {
    SerienSucheVonAnfang = true;
    SpeedBtnserienChargenSuchen->setText(QStringLiteral("Suchen"));
}

// --- search and filter ------------------------------------------------------------------

void TSerienChargenFormular::SpeedBtnserienChargenSuchenClick() {
    const QString begriff = CmbBoxSerienChargenSuchbegriff->currentText();
    QString feld = CmbBoxSerienChargenSuchen->currentText();
    if (feld == kAlleFelder) feld.clear();
    Db::Query* ds = SerienAktuelleTabelle ? aktuelle() : alte();
    if (suchmodus() == TSerienSuchmodus::Suchen) {
        // A search is meant to cover the whole view, so a filter still in force is removed first.
        if (filterAktiv()) SpeedBtnSerienChargenFilterAusClick();
        suchen(ds, begriff, feld);
    } else {
        filtern(ds, begriff, feld);
    }
}

void TSerienChargenFormular::suchen(Db::Dataset* ds, const QString& begriff, const QString& feld) {
    ds->disableControls();
    bool gefunden = false;
    // The controls have to be enabled again even when the search throws, or the grid would stay
    // frozen; the exception then goes on to the caller.
    try {
        gefunden = UDatensatzSuchen(ds, DBGridSerienChargen, begriff, feld, SerienSucheVonAnfang, true);
    } catch (...) {
        ds->enableControls();
        throw;
    }
    ds->enableControls();
    // After a hit the next click passes false and continues, with the button reading "Weiter";
    // after a miss it starts from the beginning again.
    SerienSucheVonAnfang = !gefunden;
    SpeedBtnserienChargenSuchen->setText(gefunden ? QStringLiteral("Weiter") : QStringLiteral("Suchen"));
    if (!gefunden) {
        Dlg::showInformation(UMeldungstext(0, 575));
        return;
    }
    CmbBoxSerienChargenSuchbegriff->addItem(begriff);
}

// The statement comes from the view's table, a visible field, one of the six
// operators and the view's sort order; the term is only ever P1.
void TSerienChargenFormular::filtern(Db::Query* ds, const QString& begriff, const QString& feld) {
    // Taken from the query at the time of the click and not from the combo box, so a field hidden
    // in the meantime is refused by USerienFilterSql.
    QStringList sichtbar;
    for (int i = 0; i < ds->fieldCount(); ++i)
        if (ds->field(i)->visible()) sichtbar << ds->field(i)->fieldName();
    const TSerienSuchmodus modus = suchmodus();
    const std::optional<QString> sql = USerienFilterSql(SerienAktuelleTabelle, modus, feld,
                                                        CmbBoxSerienChargenSuchenOperator->currentText(), sichtbar,
                                                        SerienSortierung);
    const Db::Field* f = ds->findField(feld);
    // Without a statement or a field the click has no effect, and a filter already in force stays.
    if (!sql || !f) return;
    const std::optional<QVariant> wert = USerienFilterWert(f->dataType(), modus, begriff);
    // An example is the term abc for an integer field. The query has not been touched yet, but a
    // filter from an earlier click is removed here as well, so the message leaves the user with
    // all rows.
    if (!wert) {
        Dlg::showError(QStringLiteral("Der Wert \"") + begriff +
                       QStringLiteral("\" konnte nicht entsprechend dem zu durchsuchenden Feld (z. B. Datum, numerisch) "
                                      "konvertiert werden. Bitte überprüfen und ändern Sie Ihren Suchbegriff.."));
        SpeedBtnSerienChargenFilterAusClick();
        CmbBoxSerienChargenSuchbegriff->setFocus();
        return;
    }
    ds->disableControls();
    bool leer = true;
    try {
        // The statement is exchanged while the query is closed, and P1 has to have its value
        // before the query opens.
        ds->close();
        ds->setSql(*sql);
        ds->setParam(QStringLiteral("P1"), *wert);
        ds->open();
        leer = ds->isEmpty();
        // Set after the open, so a statement that fails leaves no filter mark behind.
        PanSerienChargenFilter->setText(kFilterAktiv);
        PanSerienChargenFilterAus->setAutoFillBackground(true);
        farbe(PanSerienChargenFilterAus, palette().color(QPalette::WindowText), QColor(Qt::red));
    } catch (const Db::DatabaseError&) {
        ds->enableControls();
        SpeedBtnSerienChargenFilterAusClick();
        return;
    }
    ds->enableControls();
    if (leer) {
        // Reset before the message appears, because its text says that all records are shown
        // again.
        SpeedBtnSerienChargenFilterAusClick();
        Dlg::showInformation(QStringLiteral("Die Filterung in dem Feld ") + feld + QStringLiteral(" lieferte kein Ergebnis") +
                             QStringLiteral("\nEs werden wieder alle Serien-/Chargendatensätze angezeigt"));
        return;
    }
    CmbBoxSerienChargenSuchbegriff->addItem(begriff);
}

void TSerienChargenFormular::SpeedBtnSerienChargenFilterAusClick() {
    for (Db::Query* ds : {aktuelle(), alte()}) {
        // Guarded separately for each query, so a failure in one neither keeps the other from
        // being reset nor stops the filter marks below from being cleared.
        try {
            const bool aktuell = ds == aktuelle();
            // Remembers the selected number so that the cursor can return to it after the
            // reopening. It stays null for a closed or empty query, and the locate is then
            // skipped.
            const QVariant nummer = ds->active() && !ds->isEmpty()
                                        ? ds->fieldByName(QStringLiteral("SERIENCHARGENNUMMER")).value()
                                        : QVariant();
            ds->close();
            ds->setSql(ungefiltert(aktuell));
            ds->clearParams();
            ds->open();
            if (!nummer.isNull()) ds->locate(QStringLiteral("SERIENCHARGENNUMMER"), nummer);
        } catch (...) {
        }
    }
    PanSerienChargenFilter->clear();
    PanSerienChargenFilterAus->setAutoFillBackground(false);
    // Takes the palette of the form again, which undoes the red that filtern gave the panel.
    PanSerienChargenFilterAus->setPalette(palette());
}

void TSerienChargenFormular::PanSerienChargenFilterClick() {
    if (filterAktiv()) SpeedBtnSerienChargenFilterAusClick();
}

void TSerienChargenFormular::DBGridSerienChargenMouseDown() {
    // No layout is saved while this flag is set. Otherwise the current view asks with message 807
    // and saves under AktSerChar, the issued one with 808 under AltSerChar.
    if (TabellenansichtenZurueckgesetzt) return;
    if (Dlg::askYesNo(UMeldungstext(0, SerienAktuelleTabelle ? 807 : 808)))
        UFeldpositionenSpeichern(SerienAktuelleTabelle ? QStringLiteral("AktSerChar") : QStringLiteral("AltSerChar"));
}

// --- edit mode, printing -------------------------------------------------------------------

void TSerienChargenFormular::SpeedBtnAendernClick() {
    // Leaving the edit mode takes no password, entering it does. The click has already toggled the
    // button, so its state is set explicitly: any result other than Richtig lets it spring back.
    if (m_bearbeiten) {
        BearbeitungsmodusSetzen(false);
        SpeedBtnAendern->setChecked(false);
        return;
    }
    const bool richtig = UEinstellungsPasswortPruefen() == PasswortPruefung::Richtig;
    if (richtig) BearbeitungsmodusSetzen(true);
    SpeedBtnAendern->setChecked(richtig);
}

void TSerienChargenFormular::BearbeitungsmodusSetzen(bool bearbeiten) {
    // This is the flag the guards from schreibschutzSetzen check; the read-only grid and the
    // reduced navigator below only mirror it on screen.
    m_bearbeiten = bearbeiten;
    // A row still being edited in either view is given up, because Post and Cancel disappear from
    // the navigator below.
    if (!bearbeiten)
        for (Db::Dataset* ds : {static_cast<Db::Dataset*>(aktuelle()), static_cast<Db::Dataset*>(alte())})
            if (ds->state() == Db::State::Edit) ds->cancel();
    DBGridSerienChargen->setReadOnly(!bearbeiten);
    using N = Widgets::TDBNavigator;
    // Insert is missing from both sets of buttons, in line with the BeforeInsert guard that
    // refuses new rows in either mode.
    int knoepfe = N::bit(N::First) | N::bit(N::Prior) | N::bit(N::Next) | N::bit(N::Last) | N::bit(N::Refresh);
    if (bearbeiten) knoepfe |= N::bit(N::Delete) | N::bit(N::Post) | N::bit(N::Cancel);
    DBNavSerienChargen->setVisibleButtons(knoepfe);
    PanSerienChargenEdit->setText(bearbeiten ? QStringLiteral("Ändern") : QStringLiteral("Lesen"));
    farbe(PanSerienChargenEdit, Qt::black, bearbeiten ? QColor(Qt::red) : QColor(Qt::green));
}

void TSerienChargenFormular::SpeedBtnSerienChargenDruckenClick() {
    const bool haltbarkeit = CmbBoxSerienChargenReport->currentIndex() == 1;
    if (haltbarkeit && !SerienAktuelleTabelle) {
        Dlg::showWarning(QStringLiteral("Die Serien-/Chargenhaltbarkeitsüberwachung steht für bereits ausgebuchte "
                                        "Serien-/Chargennummern nicht zur Verfügung"));
        return;
    }
    if (!ReportSteuerungLiLab) return;
    Db::Query* ds = SerienAktuelleTabelle ? aktuelle() : alte();
    // Statement and parameters are taken as they stand, so an active filter and its P1 also apply
    // to the printout.
    QString sql = ds->sql();
    Parameterliste parameter = ParameterVon(*ds);
    // The current-article mode prints the rows the grid shows.
    if (!SerienAlleArtikel && DataModuleMain->ZQueryMain->active() && !DataModuleMain->ZQueryMain->isEmpty()) {
        // The grid is narrowed by the master link, which does not appear in the SQL text, so the
        // printout needs the article as a condition of its own. It goes into the copy; the query
        // behind the grid keeps its statement.
        sql = Db::SqlText::addCondition(sql, QStringLiteral("ARTIKELNUMMER = :P_ARTIKEL"));
        parameter.append({QStringLiteral("P_ARTIKEL"), DataModuleMain->ZQueryMain->fieldByName(QStringLiteral("ARTIKELNUMMER")).value()});
    }
    // The shelf life report is tested first here and for the project file below; it can only occur
    // in the current view, as the issued one returned above.
    const QString titel = haltbarkeit             ? QStringLiteral("Serien-/Chargenhaltbarkeit")
                          : SerienAktuelleTabelle ? QStringLiteral("Serien-/Chargennummern")
                                                  : QStringLiteral("Alte Serien-/Chargennummern");
    const QString projekt = haltbarkeit             ? QStringLiteral("SerChargeHaltbar.lst")
                            : SerienAktuelleTabelle ? QStringLiteral("SerChargeNeu.lst")
                                                    : QStringLiteral("SerChargeAlt.lst");
    ReportSteuerungLiLab->DruckenEinfach(titel, projekt, 0, 0, QStringList{sql}, parameter, ds->sortedFields(), false,
                                         DruckdialogZeigen, QString(), 0);
}
