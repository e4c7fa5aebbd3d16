// The article pages: grid colours, the question to store a grid's layout on
// a right click, the page changes that load a layout or prepare a page, the
// memo indicator and the sort menu.
#include "ArtikelSeitenSteuerung.h"

#include "ArtikellisteAbfragen.h"
#include "datamodule/DataModuleMain.h"
#include "events/Registrierung.h"
#include "routines/Feldpositionen.h"
#include "routines/HauptfensterWerte.h"
#include "dialogs/ErrorDisplay.h"
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"

#include <QActionGroup>
#include <QDateTime>
#include <QEvent>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

// Colours grid cells and drives the article pages' reactions to page changes, clicks and typing.
// UZellfarbe decides a colour from plain values, and UGridFarbenSetzen hooks it into a grid's
// drawing. ArtikelSeitenAnmelden registers the layouts and menu openers, while the
// TArtikelSeitenSteuerung constructor builds the sort menu, connects the controls and registers
// the object as a view until its destructor removes it. The keys "Main" and "ZugLiefer" link
// registering, loading and storing a layout, so they have to be spelled alike in each place.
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
            // A plain date was turned into its midnight above, so both kinds of value compare
            // alike. With today at 3 May, 3 May 00:00 is coloured and 3 May 08:15 is not.
            if (zeitpunkt.isValid() && zeitpunkt == heute.startOfDay()) farbe = FarbeHeute;
        }
    }
    // This test comes last and so replaces the colour for today in the current row. A selected
    // cell is left out: it keeps the highlight in a movement grid and has no colour of its own in
    // other grids.
    if (aktuelleZeile && !ausgewaehlt) farbe = FarbeAktuelleZeile;
    return farbe;
}

// Installs the drawing hook, which holds the bare pointers to grid and source, so the source must
// stay alive as long as the grid draws. A null bewegungsquelle switches the movement colours off
// and leaves only the one for the current row.
void UGridFarbenSetzen(Widgets::TDBGrid* grid, Db::DataSource* bewegungsquelle, const char* datumsfeld) {
    // Copied into a QString that the hook captures by value, so the text passed in need not
    // outlive this call.
    const QString feld = datumsfeld ? QString::fromLatin1(datumsfeld) : QString();
    grid->OnDrawCell = [grid, bewegungsquelle, feld](QPainter&, const QRect&, const Widgets::CellInfo& cell,
                                                     Widgets::CellStyle& style) {
        try {
            // Compared at each drawing, not once at set-up, so a grid whose data source is
            // switched changes its colouring with it.
            const bool bewegungen = bewegungsquelle && grid->dataSource() == bewegungsquelle;
            const QColor hervorhebung = grid->palette().color(QPalette::Highlight);
            const auto farbe = UZellfarbe(bewegungen, bewegungen ? cell.value(feld) : QVariant(), cell.currentRow,
                                          cell.selected, QDate::currentDate(), hervorhebung);
            // Without a colour the style stays as the grid prepared it. An exception on the way
            // ends the same way, because it must not escape into Qt's painting.
            if (farbe) style.background = *farbe;
        } catch (...) {
        }
    };
}

void ArtikelSeitenAnmelden() {
    // The first text is the key by which the layout is later loaded, stored and tied to its grid.
    UTabellenansichtAnmelden({"Main", "DataModuleMain", "ZQueryMain", "HauptFormular.DBGridStammdaten", 850});
    UTabellenansichtAnmelden(
        {"ZugLiefer", "DataModuleMain", "ZQueryZugLieferanten", "HauptFormular.DBGridLieferanten", 73});
    // The view is looked up when the menu entry is used, not now. The opener can thus be
    // registered before the window exists and does nothing while no view is there.
    UMenueOeffnerAnmelden(QStringLiteral("Suchen1"), [] {
        if (auto* liste = TEreignisse::instanz().sicht<TArtikellistenSicht>()) liste->SpeedBtnSuchenClick();
    });
    UMenueOeffnerAnmelden(QStringLiteral("Artikelsortierung1"), [] {
        if (auto* liste = TEreignisse::instanz().sicht<TArtikellistenSicht>()) liste->SpeedBtnSortierungClick();
    });
}

TArtikelSeitenSteuerung::TArtikelSeitenSteuerung(const TArtikelSeiten& seiten, QObject* parent)
    : QObject(parent), m_s(seiten) {
    sortiermenueAnlegen();
    gridsVerbinden();
    suchleisteVerbinden();
    // Comes last, so that whoever looks up the view finds the menu and the connections in place.
    TEreignisse::instanz().sichtAnmelden(this);
}

// Without this a later look-up could return a pointer to the destroyed object.
TArtikelSeitenSteuerung::~TArtikelSeitenSteuerung() { TEreignisse::instanz().sichtAbmelden(this); }

// The sort keys of the article list, each entry sorting by its column. At
// most one entry is checked; a sort by another column checks none.
void TArtikelSeitenSteuerung::sortiermenueAnlegen() {
    // Runs parallel to Sortierschluessel: entry i of the menu calls handler[i]. A new sort key
    // needs its handler at the same index, otherwise entries sort by the wrong column or the loop
    // reads past the end.
    static void (TArtikelSeitenSteuerung::*const handler[])() = {
        &TArtikelSeitenSteuerung::Artikelnummer1Click, &TArtikelSeitenSteuerung::Artikelbezeichnung1Click,
        &TArtikelSeitenSteuerung::Artikelbezeichnung21Click, &TArtikelSeitenSteuerung::Artikelbezeichnung31Click,
        &TArtikelSeitenSteuerung::Artikelgruppe1Click, &TArtikelSeitenSteuerung::Freifeld11Click,
        &TArtikelSeitenSteuerung::Freifeld21Click, &TArtikelSeitenSteuerung::Lagerbestand1Click,
        &TArtikelSeitenSteuerung::Bestellbestand1Click, &TArtikelSeitenSteuerung::EKPreisEuro1Click,
        &TArtikelSeitenSteuerung::VKPreisEuro1Click, &TArtikelSeitenSteuerung::LieferantName1Click};
    m_sortierung = new QMenu(m_s.fenster);
    m_sortierung->setObjectName(QStringLiteral("PopupMenuSortierung"));
    auto* gruppe = new QActionGroup(m_sortierung);
    // Plain exclusive mode would not let the user clear the last check mark, but a sort by a
    // column outside the menu needs a state with none.
    gruppe->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (std::size_t i = 0; i < Sortierschluessel.size(); ++i) {
        QAction* a = m_sortierung->addAction(QString::fromUtf8(Sortierschluessel[i].text));
        // The object name is what the findChild call after the loop searches for.
        a->setObjectName(QLatin1String(Sortierschluessel[i].eintrag));
        a->setCheckable(true);
        gruppe->addAction(a);
        verbinden(a, &QAction::triggered, handler[i]);
    }
    m_artikelnummer1 = m_sortierung->findChild<QAction*>(QStringLiteral("Artikelnummer1"));
}

void TArtikelSeitenSteuerung::gridsVerbinden() {
    // A double click on the article list shows the article page; it opens
    // no cell editor in the grid it leaves.
    m_s.DBGridStammdaten->setEditTriggers(m_s.DBGridStammdaten->editTriggers() & ~QAbstractItemView::DoubleClicked);
    UFeldpositionenGridAnmelden(QStringLiteral("Main"), m_s.DBGridStammdaten);
    UFeldpositionenGridAnmelden(QStringLiteral("ZugLiefer"), m_s.DBGridLieferanten);
    // The article list has no movement source, so it gets just the colour of the current row.
    UGridFarbenSetzen(m_s.DBGridStammdaten, nullptr, nullptr);

    verbinden(m_s.DBGridStammdaten, &Widgets::TDBGrid::rightClicked, &TArtikelSeitenSteuerung::DBGridStammdatenMouseDown);
    verbinden(m_s.DBGridStammdaten, &QAbstractItemView::doubleClicked, &TArtikelSeitenSteuerung::DBGridStammdatenDblClick);

    // Qt calls slots in the order of their connection. On a change of this tab,
    // PageCtrlStammdatenChange therefore loads the layout and sets the focus before
    // listenseiteGewechselt runs.
    verbinden(m_s.PageCtrlStammdaten, &QTabWidget::currentChanged, &TArtikelSeitenSteuerung::PageCtrlStammdatenChange);
    verbinden(m_s.PageCtrlStammdaten, &QTabWidget::currentChanged, &TArtikelSeitenSteuerung::listenseiteGewechselt);
    verbinden(m_s.PageCtrlMain, &QTabWidget::currentChanged, &TArtikelSeitenSteuerung::listenseiteGewechselt);
    verbinden(m_s.PageCtrlArtikelWeitereSeiten, &QTabWidget::currentChanged,
              &TArtikelSeitenSteuerung::PageCtrlArtikelWeitereSeitenChange);
    // QWidget has no signal for being shown, so the page's Show event is caught in eventFilter.
    m_s.TabSheetArtikelVorgaben->installEventFilter(this);
    verbinden(m_s.SpeedBtnVorgabeSpeichern, &QToolButton::clicked, &TArtikelSeitenSteuerung::SpeedBtnVorgabeSpeichernClick);
    verbinden(m_s.DBMemoArtikel, &Widgets::TDBMemo::changed, &TArtikelSeitenSteuerung::DBMemoArtikelChange);
}

bool TArtikelSeitenSteuerung::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched == m_s.TabSheetArtikelVorgaben)
        Dlg::guarded([this] { TabSheetArtikelVorgabenShow(); });
    // The Show event is not consumed above, so the page still receives it; only a key that
    // enterTaste has dealt with stops here.
    if (enterTaste(watched, event)) return true;
    return QObject::eventFilter(watched, event);
}

// --- page changes ------------------------------------------------------------------------

namespace {

// Loads a layout once per run; a failed load leaves the flag unset so the
// next page change tries again.
void layoutEinmalLaden(const QString& tabKz, bool& geladen) {
    if (geladen) return;
    // The flag is the caller's, one for each layout, so the two grids load independently of each
    // other.
    geladen = UFeldpositionenLaden(tabKz);
}

} // namespace

void TArtikelSeitenSteuerung::PageCtrlStammdatenChange() {
    if (m_s.PageCtrlStammdaten->currentWidget() != m_s.TabSheetArtikelliste) return;
    layoutEinmalLaden(QStringLiteral("Main"), LayoutMainGeladen);
    // Set on each change to the list page, not just on the first one that loads the layout.
    m_s.RadioGrpStammdatenSuchmodus->setFocus();
}

void TArtikelSeitenSteuerung::PageCtrlArtikelWeitereSeitenChange() {
    QWidget* seite = m_s.PageCtrlArtikelWeitereSeiten->currentWidget();
    // The statistics are computed through the button's click(), so the page change takes the same
    // path as the user, and nothing happens while the button is disabled.
    if (seite == m_s.TabSheetLieferanten) layoutEinmalLaden(QStringLiteral("ZugLiefer"), LayoutZugLieferGeladen);
    else if (seite == m_s.TabSheetStatistik) m_s.SpeedBtnStatistikBerechnen->click();
}

void TArtikelSeitenSteuerung::DBGridStammdatenDblClick() {
    QWidget* artikel = m_s.TabSheetArtikel;
    // The page is switched first, so that its fields can take the focus.
    m_s.PageCtrlStammdaten->setCurrentWidget(artikel);
    // The focus leaves the hidden grid for the page's first field in tab order.
    for (QWidget* w = artikel->nextInFocusChain(); w && w != artikel; w = w->nextInFocusChain()) {
        // The focus chain is a ring through the whole window, so widgets outside the page are
        // skipped and the loop ends when it is back at the page. isVisibleTo leaves out fields on
        // hidden inner pages, and the TabFocus test those reachable by mouse alone.
        if (artikel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(artikel) &&
            w->isEnabled()) {
            // With the tab reason a line edit selects its content, as if the user had tabbed into
            // it.
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TArtikelSeitenSteuerung::TabSheetArtikelVorgabenShow() {
    m_s.DBEditVorgabeMengeWe->setFocus();
}

void TArtikelSeitenSteuerung::SpeedBtnVorgabeSpeichernClick() {
    Db::Dataset* artikel = DataModuleMain->ZQueryMain;
    // Posts only changes to an existing article. A new one in Insert is left for the regular save,
    // and in Browse there is nothing to post.
    if (artikel->state() == Db::State::Edit) artikel->post();
}

void TArtikelSeitenSteuerung::DBMemoArtikelChange() {
    // Any character counts as content, including a blank or a line break.
    const bool gefuellt = !m_s.DBMemoArtikel->toPlainText().isEmpty();
    QPalette pal = m_s.PanArtikelMemoLED->palette();
    // The idle colour is taken from the window's palette, so the indicator blends in with the
    // current style.
    pal.setColor(QPalette::Window, gefuellt ? QColor(Qt::red) : m_s.fenster->palette().color(QPalette::Button));
    m_s.PanArtikelMemoLED->setPalette(pal);
    // Without this a child widget does not fill its background, and the colour set above might not
    // be seen.
    m_s.PanArtikelMemoLED->setAutoFillBackground(true);
}

// --- right click: store the layout -------------------------------------------------------

void TArtikelSeitenSteuerung::DBGridStammdatenMouseDown() {
    // Uses the same key under which gridsVerbinden registered this grid, so the question concerns
    // the layout of the article list.
    UFeldpositionenSpeichernNachFrage(QStringLiteral("Main"));
}
