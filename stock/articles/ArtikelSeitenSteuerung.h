#pragma once
// The article pages of the main window: the master data pages with the
// article list, the further pages (locations, suppliers, defaults,
// statistics), the memo indicator, the grid colour rule and the pop-up menu
// of the sort keys. The controller holds the pages' handlers and drives the
// controls it is given; the main window forwards its handlers here.

#include <QColor>
#include <QDate>
#include <QObject>
#include <QVariant>
#include <optional>

class QAction;
class QMenu;
class QTabWidget;
class QToolButton;
class QWidget;
namespace Db {
class DataSource;
}
namespace Widgets {
class TDBGrid;
class TDBMemo;
class TDBRadioGroup;
} // namespace Widgets

// --- colour rules of the grids ----------------------------------------------------

inline const QColor FarbeHeute(0, 255, 0);             // lime: a booking of today
inline const QColor FarbeAktuelleZeile(166, 202, 240); // sky blue: the current record

// What a cell of one of the four article/movement grids is painted with
// before it is drawn; std::nullopt leaves the grid's own colours.
//   bewegungsgrid: the grid is one of the three movement grids and shows its
//   movement data source (not the serial numbers);
//   buchungsdatum: LIEFERDATUM (transfers: UMBUCHDATUM) of the cell's row;
//   hervorhebung: the system highlight colour.
std::optional<QColor> UZellfarbe(bool bewegungsgrid, const QVariant& buchungsdatum, bool aktuelleZeile,
                                 bool ausgewaehlt, const QDate& heute, const QColor& hervorhebung);

// Paints the grid's cells by UZellfarbe. A movement grid names its movement
// data source and the date field of its rows; the article list passes
// nullptr for both.
void UGridFarbenSetzen(Widgets::TDBGrid* grid, Db::DataSource* bewegungsquelle, const char* datumsfeld);

// --- the controller ------------------------------------------------------------------

// The controls of the article pages the controller drives.
struct TArtikelSeiten {
    QWidget* fenster = nullptr; // the window: parent of the sort menu, its palette
    QTabWidget* PageCtrlStammdaten = nullptr;
    QWidget* TabSheetArtikel = nullptr;
    QWidget* TabSheetArtikelliste = nullptr;
    QTabWidget* PageCtrlArtikelWeitereSeiten = nullptr;
    QWidget* TabSheetLieferanten = nullptr;
    QWidget* TabSheetStatistik = nullptr;
    QWidget* TabSheetArtikelVorgaben = nullptr;
    QToolButton* SpeedBtnStatistikBerechnen = nullptr;
    Widgets::TDBGrid* DBGridStammdaten = nullptr;
    Widgets::TDBGrid* DBGridLieferanten = nullptr;
    Widgets::TDBRadioGroup* RadioGrpStammdatenSuchmodus = nullptr;
    QWidget* DBEditVorgabeMengeWe = nullptr;
    QToolButton* SpeedBtnVorgabeSpeichern = nullptr;
    Widgets::TDBMemo* DBMemoArtikel = nullptr;
    QWidget* PanArtikelMemoLED = nullptr;
};

class TArtikelSeitenSteuerung : public QObject {
    Q_OBJECT
public:
    // Builds the sort menu, registers the grids under their layout keys, sets
    // their colours and connects the pages' controls to the handlers.
    explicit TArtikelSeitenSteuerung(const TArtikelSeiten& seiten, QObject* parent = nullptr);

    void PageCtrlStammdatenChange();
    void PageCtrlArtikelWeitereSeitenChange();
    void DBGridStammdatenDblClick();
    void TabSheetArtikelVorgabenShow();
    void SpeedBtnVorgabeSpeichernClick();
    void DBMemoArtikelChange();
    void DBGridStammdatenMouseDown();

    // The pop-up menu of the article sort keys; its entries are the sort keys.
    QMenu* PopupMenuSortierung() const { return m_sortierung; }
    QAction* Artikelnummer1() const { return m_artikelnummer1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Connects a signal to a handler. The handler may run outside any event
    // (a signal emitted by code), so an error it lets escape goes to the
    // general error display right here.
    template <class Sender, class Signal>
    void verbinden(Sender* sender, Signal signal, void (TArtikelSeitenSteuerung::*handler)());
    void sortiermenueAnlegen();
    void gridsVerbinden();

    TArtikelSeiten m_s;
    QMenu* m_sortierung = nullptr;
    QAction* m_artikelnummer1 = nullptr;
};

// Registers the article pages' grid layout keys ("Main", "ZugLiefer"); app/
// calls it at start.
void ArtikelSeitenAnmelden();
