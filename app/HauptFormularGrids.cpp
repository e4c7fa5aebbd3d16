// The main window's grids and article pages: colour rules, the question to
// store a grid's layout on a right click, and the page changes that load a
// layout or prepare a page.
#include "HauptFormular.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Feldpositionen.h"

#include <QEvent>
#include <QMouseEvent>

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
            if (zeitpunkt.isValid() && zeitpunkt == heute.startOfDay()) farbe = FarbeHeute;
        }
    }
    if (aktuelleZeile && !ausgewaehlt) farbe = FarbeAktuelleZeile;
    return farbe;
}

void THauptFormular::gridFarbenSetzen(Widgets::TDBGrid* grid, Db::DataSource* bewegungsquelle, const char* datumsfeld) {
    const QString feld = datumsfeld ? QString::fromLatin1(datumsfeld) : QString();
    grid->OnDrawCell = [grid, bewegungsquelle, feld](QPainter&, const QRect&, const Widgets::CellInfo& cell,
                                                     Widgets::CellStyle& style) {
        try {
            const bool bewegungen = bewegungsquelle && grid->dataSource() == bewegungsquelle;
            const QColor hervorhebung = grid->palette().color(QPalette::Highlight);
            const auto farbe = UZellfarbe(bewegungen, bewegungen ? cell.value(feld) : QVariant(), cell.currentRow,
                                          cell.selected, QDate::currentDate(), hervorhebung);
            if (farbe) style.background = *farbe;
        } catch (...) {
        }
    };
}

void THauptFormular::gridsVerbinden() {
    // A double click on the article list shows the article page; it opens
    // no cell editor in the grid it leaves.
    DBGridStammdaten->setEditTriggers(DBGridStammdaten->editTriggers() & ~QAbstractItemView::DoubleClicked);
    UFeldpositionenGridAnmelden(QStringLiteral("Main"), DBGridStammdaten);
    UFeldpositionenGridAnmelden(QStringLiteral("ZugLiefer"), DBGridLieferanten);
    UFeldpositionenGridAnmelden(QStringLiteral("WE"), DBGridWareneingaenge);
    UFeldpositionenGridAnmelden(QStringLiteral("WA"), DBGridWarenausgaenge);
    UFeldpositionenGridAnmelden(QStringLiteral("WU"), DBGridWarenumbuchungen);

    Db::DataSource* we = DataModuleMain ? DataModuleMain->DataSrcWareneingaenge : nullptr;
    Db::DataSource* wa = DataModuleMain ? DataModuleMain->DataSrcWarenausgaenge : nullptr;
    Db::DataSource* wu = DataModuleMain ? DataModuleMain->DataSrcWarenumbuchungen : nullptr;
    gridFarbenSetzen(DBGridStammdaten, nullptr, nullptr);
    gridFarbenSetzen(DBGridWareneingaenge, we, "LIEFERDATUM");
    gridFarbenSetzen(DBGridWarenausgaenge, wa, "LIEFERDATUM");
    gridFarbenSetzen(DBGridWarenumbuchungen, wu, "UMBUCHDATUM");

    verbinden(DBGridStammdaten, &Widgets::TDBGrid::rightClicked, &THauptFormular::DBGridStammdatenMouseDown);
    verbinden(DBGridWareneingaenge, &Widgets::TDBGrid::rightClicked, &THauptFormular::DBGridWareneingaengeMouseDown);
    verbinden(DBGridWarenausgaenge, &Widgets::TDBGrid::rightClicked, &THauptFormular::DBGridWarenausgaengeMouseDown);
    verbinden(DBGridWarenumbuchungen, &Widgets::TDBGrid::rightClicked, &THauptFormular::DBGridWarenumbuchungenMouseDown);
    verbinden(DBGridStammdaten, &QAbstractItemView::doubleClicked, &THauptFormular::DBGridStammdatenDblClick);

    verbinden(PageCtrlStammdaten, &QTabWidget::currentChanged, &THauptFormular::PageCtrlStammdatenChange);
    verbinden(PageCtrlArtikelWeitereSeiten, &QTabWidget::currentChanged, &THauptFormular::PageCtrlArtikelWeitereSeitenChange);
    TabSheetArtikelVorgaben->installEventFilter(this);
    verbinden(SpeedBtnVorgabeSpeichern, &QToolButton::clicked, &THauptFormular::SpeedBtnVorgabeSpeichernClick);
    verbinden(DBMemoArtikel, &Widgets::TDBMemo::changed, &THauptFormular::DBMemoArtikelChange);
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

void THauptFormular::PageCtrlStammdatenChange() {
    if (PageCtrlStammdaten->currentWidget() != TabSheetArtikelliste) return;
    layoutEinmalLaden(QStringLiteral("Main"), LayoutMainGeladen);
    RadioGrpStammdatenSuchmodus->setFocus();
}

void THauptFormular::PageCtrlArtikelWeitereSeitenChange() {
    QWidget* seite = PageCtrlArtikelWeitereSeiten->currentWidget();
    if (seite == TabSheetLieferanten) layoutEinmalLaden(QStringLiteral("ZugLiefer"), LayoutZugLieferGeladen);
    else if (seite == TabSheetStatistik) SpeedBtnStatistikBerechnen->click();
}

void THauptFormular::DBGridStammdatenDblClick() {
    PageCtrlStammdaten->setCurrentWidget(TabSheetArtikel);
    // The focus leaves the hidden grid for the page's first field in tab order.
    for (QWidget* w = TabSheetArtikel->nextInFocusChain(); w && w != TabSheetArtikel; w = w->nextInFocusChain()) {
        if (TabSheetArtikel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(TabSheetArtikel) &&
            w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void THauptFormular::TabSheetArtikelVorgabenShow() {
    DBEditVorgabeMengeWe->setFocus();
}

void THauptFormular::SpeedBtnVorgabeSpeichernClick() {
    Db::Dataset* artikel = DataModuleMain->ZQueryMain;
    if (artikel->state() == Db::State::Edit) artikel->post();
}

void THauptFormular::DBMemoArtikelChange() {
    const bool gefuellt = !DBMemoArtikel->toPlainText().isEmpty();
    QPalette pal = PanArtikelMemoLED->palette();
    pal.setColor(QPalette::Window, gefuellt ? QColor(Qt::red) : palette().color(QPalette::Button));
    PanArtikelMemoLED->setPalette(pal);
    PanArtikelMemoLED->setAutoFillBackground(true);
}

// --- right click: store the layout -------------------------------------------------------

void THauptFormular::DBGridStammdatenMouseDown() {
    UFeldpositionenSpeichernNachFrage(QStringLiteral("Main"));
}

// The receipt and issue grids offer it only while they show the movements.
void THauptFormular::DBGridWareneingaengeMouseDown() {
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
