#pragma once
// The article pages of the main window: the master data pages with the
// article list, the further pages (locations, suppliers, defaults,
// statistics), the memo indicator, the grid colour rule, the sorting of the
// article list, its search bar (search, filter, shelf-life check) and the
// filtered state. The controller holds the pages' handlers and drives the
// controls it is given; the main window forwards its handlers here.

#include "db/Dataset.h"
#include "dialogs/ErrorDisplay.h"
#include "events/Ereignisse.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QVariant>
#include <array>
#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class QWidget;
namespace Db {
class DataSource;
class Dataset;
} // namespace Db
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

    // The list page's search bar, the filter marks and the sort key captions.
    QTabWidget* PageCtrlMain = nullptr;
    QWidget* TabSheetStammdaten = nullptr;
    QComboBox* CmbBoxStammdatenSuchen = nullptr;
    QComboBox* CmbBoxStammdatenSuchbegriff = nullptr;
    QWidget* LblStammdatenSuchenOperator = nullptr;
    QComboBox* CmbBoxStammdatenSuchenOperator = nullptr;
    QToolButton* SpeedBtnStammdatenSuchen = nullptr;
    QToolButton* SpeedBtnStammdatenAllesZeigen = nullptr;
    QWidget* PanStammdatenAllesZeigen = nullptr;
    QDateEdit* DateTimePckVorlagedatum = nullptr;
    QToolButton* SpeedBtnStammdatenWiedervorlage = nullptr;
    QToolButton* SpeedBtnStammdatenArtikelhaltbarkeitDrucken = nullptr;
    QLabel* PanFilter = nullptr;
    QAction* Suchfilteraus1 = nullptr;
    QToolButton* SpeedBtnSortierung = nullptr;
    // The captions of the twelve sort keys, in the order of Sortierschluessel
    // (ArtikellisteAbfragen.h).
    std::array<QLabel*, 12> Sortierbeschriftungen{};
};

// The article list as code outside the main window drives it: the openers of
// the search and sort entries, the settings at start (the search bar rebuilt
// from the list's visible fields). The controller announces it while it lives.
class TArtikellistenSicht : public virtual TSicht {
public:
    virtual void RadioGrpStammdatenSuchmodusClick() = 0;
    virtual void SpeedBtnSuchenClick() = 0;
    virtual void SpeedBtnSortierungClick() = 0;
    // The list is filtered ("Filter ausschalten" enabled).
    virtual bool filterAktiv() const = 0;
    // "F&ilter aus": the whole list in the current order.
    virtual void SpeedBtnStammdatenAllesZeigenClick() = 0;
};

class TArtikelSeitenSteuerung : public QObject, public TArtikellistenSicht {
    Q_OBJECT
public:
    // Builds the sort menu, registers the grids under their layout keys, sets
    // their colours and connects the pages' controls to the handlers.
    explicit TArtikelSeitenSteuerung(const TArtikelSeiten& seiten, QObject* parent = nullptr);
    ~TArtikelSeitenSteuerung() override;

    void PageCtrlStammdatenChange();
    void PageCtrlArtikelWeitereSeitenChange();
    void DBGridStammdatenDblClick();
    void TabSheetArtikelVorgabenShow();
    void SpeedBtnVorgabeSpeichernClick();
    void DBMemoArtikelChange();
    void DBGridStammdatenMouseDown();

    // --- sorting (ArtikelSortierung.cpp) -----------------------------------------------
    // Reloads the whole, unfiltered list ordered by the column (NULLs first),
    // keeps the current article and marks the key; true. Errors go on to the
    // caller, the list's controls enabled again.
    bool StammdatenSortieren(const QString& spalte);
    void LabelGrundstellung();
    void PopUpMenueGrundstellung();
    void SpeedBtnSortierungClick() override;
    void Sortierung1Click();
    void Artikelnummer1Click();
    void Artikelbezeichnung1Click();
    void Artikelbezeichnung21Click();
    void Artikelbezeichnung31Click();
    void Artikelgruppe1Click();
    void LieferantName1Click();
    void Lagerbestand1Click();
    void Bestellbestand1Click();
    void EKPreisEuro1Click();
    void VKPreisEuro1Click();
    void Freifeld11Click();
    void Freifeld21Click();

    // --- search bar (ArtikelSuche.cpp) ---------------------------------------------------
    void RadioGrpStammdatenSuchmodusClick() override;
    void SpeedBtnStammdatenSuchenClick();
    void CmbBoxStammdatenSuchbegriffChange();
    void CmbBoxStammdatenSuchenChange();
    // Enter: clicks the start button when it is enabled; the key is dropped.
    void CmbBoxStammdatenSuchbegriffKeyPress();
    // Enter in the grid: the same in search mode; the key is dropped.
    void DBGridStammdatenKeyPress();
    void SpeedBtnSuchenClick() override;
    void TabSheetArtikellisteEnter();
    void TabSheetArtikellisteExit();
    // "F&ilter aus": the whole list in the current order; failures ignored.
    void SpeedBtnStammdatenAllesZeigenClick() override;
    bool filterAktiv() const override;
    void SpeedBtnStammdatenWiedervorlageClick();
    void SpeedBtnStammdatenArtikelhaltbarkeitDruckenClick();

    // The list counts as filtered: "Filter aktiv" in PanFilter, the panel
    // behind "F&ilter aus" red, "Filter ausschalten" enabled. The shelf-life
    // print is enabled only for the shelf-life list, so it never prints
    // another list under that title.
    void FilterMarkenSetzen(bool haltbarkeitsliste = false);
    // The list is unfiltered: PanFilter empty, the panel in the button face
    // colour, "Filter ausschalten" and the shelf-life print disabled.
    void FilterMarkenLoeschen();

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
    void verbinden(Sender* sender, Signal signal, void (TArtikelSeitenSteuerung::*handler)()) {
        connect(sender, signal, this, [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); });
    }
    void sortiermenueAnlegen();
    void gridsVerbinden();
    void suchleisteVerbinden();
    void listenseiteGewechselt();
    bool enterTaste(QObject* watched, QEvent* event);
    bool suchmodus() const;
    // The search mode's work inside the frame; the filter mode's work, false
    // when the dialog was not confirmed.
    void suchen();
    bool filtern();
    // Puts a statement with its parameters into the article list and opens it.
    void listeOeffnen(const QString& sql, const QList<QPair<QString, QVariant>>& parameter);

    TArtikelSeiten m_s;
    QMenu* m_sortierung = nullptr;
    QAction* m_artikelnummer1 = nullptr;
    bool m_listenseiteGezeigt = false;
};

// The article list's controls are disabled while the object lives (no
// repainting while its rows are replaced), also when an error leaves.
class TAnzeigeSperre {
public:
    explicit TAnzeigeSperre(Db::Dataset* ds) : m_ds(ds) { m_ds->disableControls(); }
    ~TAnzeigeSperre() { m_ds->enableControls(); }
    TAnzeigeSperre(const TAnzeigeSperre&) = delete;
    TAnzeigeSperre& operator=(const TAnzeigeSperre&) = delete;

private:
    Db::Dataset* m_ds;
};

// Registers the article pages' grid layout keys ("Main", "ZugLiefer") and
// the openers of the search and sort entries ("Suchen1", "Artikelsortierung1");
// app/ calls it at start.
void ArtikelSeitenAnmelden();
