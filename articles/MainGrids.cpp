// The main window's grids and article pages: colour rules, the question to
// store a grid's layout on a right click, and the page changes that load a
// layout or prepare a page.
#include "Main.h"

#include "DataModMain.h"
#include "Feldpositionen.h"

#include <QEvent>
#include <QMouseEvent>

// The rules run from weak to strong and a later one overwrites an earlier one. An empty result
// means the cell keeps the background it already has. Example: in a movement grid, the unselected
// current row with a booking of today first gets FarbeHeute and then ends as FarbeAktuelleZeile. A
// selected cell gets the highlight colour in a movement grid and no colour elsewhere.
std::optional<QColor> UZellfarbe(bool bewegungsgrid, const QVariant& buchungsdatum, bool aktuelleZeile,
                                 bool ausgewaehlt, const QDate& heute, const QColor& hervorhebung) {
    std::optional<QColor> farbe;
    if (bewegungsgrid) {
        if (ausgewaehlt) {
            farbe = hervorhebung;
        } else if (!buchungsdatum.isNull()) {
            // Only a booking stored at midnight of today counts.
            const QDateTime zeitpunkt = buchungsdatum.metaType().id() == QMetaType::QDate
                                            ? buchungsdatum.toDate().startOfDay()
                                            : buchungsdatum.toDateTime();
            // The validity test keeps out values that cannot be converted to a date and time. A
            // booking at 00:00 today matches, one at 08:30 today does not.
            if (zeitpunkt.isValid() && zeitpunkt == heute.startOfDay()) farbe = FarbeHeute;
        }
    }
    // This stands outside the movement branch, so it applies to every grid and has to come last to
    // win over FarbeHeute.
    if (aktuelleZeile && !ausgewaehlt) farbe = FarbeAktuelleZeile;
    return farbe;
}

// Installs the paint handler of one grid. The handler keeps the two pointers, so the data source
// has to live as long as the grid can still paint; the field name is copied into a QString.
// Passing nullptr for source and field leaves only the current row rule.
void THauptFormular::gridFarbenSetzen(Widgets::TDBGrid* grid, Db::DataSource* bewegungsquelle, const char* datumsfeld) {
    const QString feld = datumsfeld ? QString::fromLatin1(datumsfeld) : QString();
    grid->OnDrawCell = [grid, bewegungsquelle, feld](QPainter&, const QRect&, const Widgets::CellInfo& cell,
                                                     Widgets::CellStyle& style) {
        // An exception while a value is read must not escape into painting; the cell is then drawn
        // with the style it came with.
        try {
            // Compared anew for each cell because a grid may be switched to another data source;
            // the date colours stop as soon as it no longer shows its movements.
            const bool bewegungen = bewegungsquelle && grid->dataSource() == bewegungsquelle;
            const QColor hervorhebung = grid->palette().color(QPalette::Highlight);
            // The date field is asked for only while the movement source is attached, since
            // another source need not have that field.
            const auto farbe = UZellfarbe(bewegungen, bewegungen ? cell.value(feld) : QVariant(), cell.currentRow,
                                          cell.selected, QDate::currentDate(), hervorhebung);
            if (farbe) style.background = *farbe;
        } catch (...) {
        }
    };
}

// Meant to run once, after the grids and pages exist: a second call would connect each signal
// again and run its handlers twice. The keys registered here are the ones the load and save calls
// below use, so a changed key has to change in both places.
void THauptFormular::gridsVerbinden() {
    UFeldpositionenGridAnmelden(QStringLiteral("Main"), DBGridStammdaten);
    UFeldpositionenGridAnmelden(QStringLiteral("ZugLiefer"), DBGridLieferanten);
    UFeldpositionenGridAnmelden(QStringLiteral("WE"), DBGridWareneingaenge);
    UFeldpositionenGridAnmelden(QStringLiteral("WA"), DBGridWarenausgaenge);
    UFeldpositionenGridAnmelden(QStringLiteral("WU"), DBGridWarenumbuchungen);

    // Without a data module the sources stay null, and the grids then get no date colours instead
    // of failing here.
    Db::DataSource* we = DataModuleMain ? DataModuleMain->DataSrcWareneingaenge : nullptr;
    Db::DataSource* wa = DataModuleMain ? DataModuleMain->DataSrcWarenausgaenge : nullptr;
    Db::DataSource* wu = DataModuleMain ? DataModuleMain->DataSrcWarenumbuchungen : nullptr;
    gridFarbenSetzen(DBGridStammdaten, nullptr, nullptr);
    gridFarbenSetzen(DBGridWareneingaenge, we, "LIEFERDATUM");
    gridFarbenSetzen(DBGridWarenausgaenge, wa, "LIEFERDATUM");
    gridFarbenSetzen(DBGridWarenumbuchungen, wu, "UMBUCHDATUM");

    connect(DBGridStammdaten, &Widgets::TDBGrid::rightClicked, this, &THauptFormular::DBGridStammdatenMouseDown);
    connect(DBGridWareneingaenge, &Widgets::TDBGrid::rightClicked, this, &THauptFormular::DBGridWareneingaengeMouseDown);
    connect(DBGridWarenausgaenge, &Widgets::TDBGrid::rightClicked, this, &THauptFormular::DBGridWarenausgaengeMouseDown);
    connect(DBGridWarenumbuchungen, &Widgets::TDBGrid::rightClicked, this,
            &THauptFormular::DBGridWarenumbuchungenMouseDown);
    connect(DBGridStammdaten, &QAbstractItemView::doubleClicked, this, &THauptFormular::DBGridStammdatenDblClick);

    connect(PageCtrlStammdaten, &QTabWidget::currentChanged, this, &THauptFormular::PageCtrlStammdatenChange);
    connect(PageCtrlArtikelWeitereSeiten, &QTabWidget::currentChanged, this,
            &THauptFormular::PageCtrlArtikelWeitereSeitenChange);
    TabSheetArtikelVorgaben->installEventFilter(this);
    connect(SpeedBtnVorgabeSpeichern, &QToolButton::clicked, this, &THauptFormular::SpeedBtnVorgabeSpeichernClick);
    connect(DBMemoArtikel, &Widgets::TDBMemo::changed, this, &THauptFormular::DBMemoArtikelChange);
}

// --- page changes ------------------------------------------------------------------------

namespace {

// Loads a layout once per run; a failed load leaves the flag unset so the
// next page change tries again.
void layoutEinmalLaden(const QString& tabKz, bool& geladen) {
    if (geladen) return;
    geladen = UFeldpositionenLaden(tabKz);
}

} // namespace

// Runs on each page change but acts only for the article list. The focus moves to the search mode
// on each visit, even when the layout is already loaded.
void THauptFormular::PageCtrlStammdatenChange() {
    if (PageCtrlStammdaten->currentWidget() != TabSheetArtikelliste) return;
    layoutEinmalLaden(QStringLiteral("Main"), LayoutMainGeladen);
    RadioGrpStammdatenSuchmodus->setFocus();
}

// The supplier layout is loaded once, but the statistics are calculated again on each visit. Going
// through click() runs whatever is connected to the button, and does nothing while the button is
// disabled.
void THauptFormular::PageCtrlArtikelWeitereSeitenChange() {
    QWidget* seite = PageCtrlArtikelWeitereSeiten->currentWidget();
    if (seite == TabSheetLieferanten) layoutEinmalLaden(QStringLiteral("ZugLiefer"), LayoutZugLieferGeladen);
    else if (seite == TabSheetStatistik) SpeedBtnStatistikBerechnen->click();
}

// Switching the page also triggers PageCtrlStammdatenChange, which returns at once because the new
// page is not the list.
void THauptFormular::DBGridStammdatenDblClick() {
    PageCtrlStammdaten->setCurrentWidget(TabSheetArtikel);
}

void THauptFormular::TabSheetArtikelVorgabenShow() {
    DBEditVorgabeMengeWe->setFocus();
}

// Posts only a record in the Edit state; in other states the click has no effect. DataModuleMain
// has to be set.
void THauptFormular::SpeedBtnVorgabeSpeichernClick() {
    Db::Dataset* artikel = DataModuleMain->ZQueryMain;
    if (artikel->state() == Db::State::Edit) artikel->post();
}

// The panel turns red as soon as the memo holds any character, even a single space, and returns to
// the form's own button colour when it is empty.
void THauptFormular::DBMemoArtikelChange() {
    const bool gefuellt = !DBMemoArtikel->toPlainText().isEmpty();
    QPalette pal = PanArtikelMemoLED->palette();
    pal.setColor(QPalette::Window, gefuellt ? QColor(Qt::red) : palette().color(QPalette::Button));
    PanArtikelMemoLED->setPalette(pal);
    // Without this a plain panel need not paint its Window colour, and the change would stay
    // invisible.
    PanArtikelMemoLED->setAutoFillBackground(true);
}

// --- right click: store the layout -------------------------------------------------------

void THauptFormular::DBGridStammdatenMouseDown() {
    UFeldpositionenSpeichernNachFrage(QStringLiteral("Main"));
}

// The receipt and issue grids offer it only while they show the movements.
void THauptFormular::DBGridWareneingaengeMouseDown() {
    // Other views of this grid end here, so their columns are not stored under the key of the
    // movements.
    if (RadioGrpWETabellenansichtUmschalter->itemIndex() != 0) return;
    UFeldpositionenSpeichernNachFrage(QStringLiteral("WE"));
}

void THauptFormular::DBGridWarenausgaengeMouseDown() {
    if (RadioGrpWATabellenansichtUmschalter->itemIndex() != 0) return;
    UFeldpositionenSpeichernNachFrage(QStringLiteral("WA"));
}

void THauptFormular::DBGridWarenumbuchungenMouseDown() {
    UFeldpositionenSpeichernNachFrage(QStringLiteral("WU"));
}
