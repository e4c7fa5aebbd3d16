#pragma once
// The main window: the article master data of the current row of the article
// list on its pages, the three booking pages, the toolbar and menus that open
// every other window, and the globals of the window's unit that the other
// subsystems read.
//
// The window's code is split by area: Main.cpp (creation, show, close and
// the globals), MainMenu.cpp (menus, toolbar and the windows they open),
// MainGrids.cpp (grid colours, right click, page changes), MainMenge.cpp
// (the mouse wheel on the booking quantities).

#include "ui_HauptFormular.h"
#include "articles/ArtikelSicht.h"
#include "dialogs/ErrorDisplay.h"
#include "routines/Lesemodus.h"

#include <QColor>
#include <QDateTime>
#include <QMainWindow>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class QMenu;
class QTimer;

// --- globals of the window's unit ----------------------------------------------
// (LagerortTrenner and LagerortBestandMarke stand in UtilityListen.h,
// StammdatenLesemodus in Lesemodus.h.)

// Message language of the catalogue: 0 (German), never changed.
extern int Sprachnummer;
// Customer master data locked.
extern bool KundenAendernGesperrt;
// SELECT of the article list without ORDER BY, ending in "from Stammdaten ".
extern QString StammdatenGrundSelect;
// SELECTs of the serial and batch browser.
extern QString SerienChargenSelect;
extern QString SerienChargenAltSelect;
// The date the window was created.
extern quint16 AktJahr, AktMonat, AktTag;
extern QString AktJahrText, AktMonatName;
// Month names and the first and last days of the months ("01.03", "31.03"),
// indexed 1 to 12 (index 0 is empty).
extern const std::array<QString, 13> MonatsNamen;
extern const std::array<QString, 13> MonatsErsterTag;
extern const std::array<QString, 13> MonatsLetzterTag;
// Sort key of the article list (upper-case column name).
extern QString SortierFeld;
// The next article search starts at the first row.
extern bool SucheVonAnfang;

// The last confirmed article filter; texts are cut to their lengths when the
// record is filled.
struct TFilterdaten {
    bool Teilstring = false;
    bool Nicht = false;
    bool Filter2Aktiv = false;
    bool Filter3Aktiv = false;
    QString Feld1, Feld2, Feld3;                    // up to 50 characters
    QString Operator1, Operator2, Operator3;        // up to 5
    QString Begriff1, Begriff2, Begriff3;           // up to 100
    QString Verknuepfung1, Verknuepfung2;           // up to 5
};
extern TFilterdaten Filterdaten;

// A grid layout has been loaded once since the program started.
extern bool LayoutMainGeladen, LayoutWEGeladen, LayoutWAGeladen, LayoutWUGeladen, LayoutZugLieferGeladen;

// --- colour rules of the grids ----------------------------------------------------

inline const QColor FarbeHeute(0, 255, 0);              // lime: a booking of today
inline const QColor FarbeAktuelleZeile(166, 202, 240);  // sky blue: the current record

// What a cell of one of the four article/movement grids is painted with
// before it is drawn; std::nullopt leaves the grid's own colours.
//   bewegungsgrid: the grid is one of the three movement grids and shows its
//   movement data source (not the serial numbers);
//   buchungsdatum: LIEFERDATUM (transfers: UMBUCHDATUM) of the cell's row;
//   hervorhebung: the system highlight colour.
std::optional<QColor> UZellfarbe(bool bewegungsgrid, const QVariant& buchungsdatum, bool aktuelleZeile,
                                 bool ausgewaehlt, const QDate& heute, const QColor& hervorhebung);

// --- the booking quantity under the mouse wheel -------------------------------------

// One wheel step on a quantity text: up raises it by 1, down lowers a
// quantity above 1 by 1; an empty text becomes "1" either way. std::nullopt
// when the text is not a number (the step then has no effect).
std::optional<QString> UMengeSchritt(const QString& menge, bool hoch);

class THauptFormular : public QMainWindow,
                       public Ui::HauptFormular,
                       public TArtikelSicht,
                       public TLesemodusSicht {
    Q_OBJECT
public:
    explicit THauptFormular(QWidget* parent = nullptr);
    ~THauptFormular() override;

    // --- the window --------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormClose();
    void SpeedBtnProgrammendeClick();
    // Refills the location-type choice of the article page.
    void DBCmbBoxLagerorttypDropDown();

    // --- menus and toolbar (MainMenu.cpp) ---------------------------------------------
    void Bearbeiten1Click();
    void BearbeitenMenueAktualisieren();
    void Ausschneiden1Click();
    void Kopieren1Click();
    void Einfuegen1Click();
    void SpeedBtnSchreibschutzClick();
    void Report1Click();
    void ErsteSchritte1Click();
    void Kalender1Click();
    void Handbuch1Click();
    void Info1Click();
    // The file name of the manual in the working directory.
    static QString HandbuchDatei();

    // --- pages and grids (MainGrids.cpp) ------------------------------------------------
    void PageCtrlStammdatenChange();
    void PageCtrlArtikelWeitereSeitenChange();
    void DBGridStammdatenDblClick();
    void TabSheetArtikelVorgabenShow();
    void SpeedBtnVorgabeSpeichernClick();
    void DBMemoArtikelChange();
    void DBGridStammdatenMouseDown();
    void DBGridWareneingaengeMouseDown();
    void DBGridWarenausgaengeMouseDown();
    void DBGridWarenumbuchungenMouseDown();

    // --- booking quantities (MainMenge.cpp) ---------------------------------------------
    // One wheel step; false when the step had no effect.
    bool FormMouseWheelUp();
    bool FormMouseWheelDown();
    void MengeErhoehen();
    void MengeVerringern();
    // The quantity field of the booking page shown, when it has the focus.
    QLineEdit* MausradMengenfeld() const;

    // The pop-up menu of the article sort keys; its entries are the sort keys.
    QMenu* PopupMenuSortierung = nullptr;
    QAction* Artikelnummer1 = nullptr;
    // Re-reads the article data every minute while it runs; off at start.
    QTimer* Timer1 = nullptr;

    // --- the views the rules drive (HauptFormularSichten.cpp) ------------------------------
    void artikelseiteZeigen() override;
    void artikelnummerSperren(bool nurLesen, const QString& hinweis) override;
    void statusSetzen(const QString& text) override;
    bool statistikseiteGezeigt() const override;
    void statistikVerbergen(bool auchSeitenknoepfe) override;
    void bezeichnungenHinweisen(const QString& b1, const QString& b2, const QString& b3) override;
    void bestandsfarbenSetzen(const QColor& menge, const QColor& kopf, const QColor& kopfSchrift) override;
    void lagerorteTitelSetzen(const QString& text) override;
    bool bildseiteGezeigt() const override;
    bool bildLaden(const QString& pfad) override;
    void bildLeeren() override;
    void druckknopfFreigeben(Druckknopf knopf, bool an) override;
    void modusAnzeigen(const QString& text, const QColor& farbe, const QString& hinweis) override;
    void schreibschutzKnoepfeFreigeben(bool an) override;
    bool istAktivesFormular() const override;
    bool stammdatenseiteGezeigt() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Connects a signal to a handler of the window. The handler may run
    // outside any event (a signal emitted by code), so an error it lets
    // escape goes to the general error display right here.
    template <class Sender, class Signal>
    void verbinden(Sender* sender, Signal signal, void (THauptFormular::*handler)()) {
        connect(sender, signal, this, [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); });
    }
    void steuerelementeEinrichten();
    void datenquellenBinden();
    void listenAnmelden();
    void menueVerbinden();
    void offeneZieleSperren();
    void gridsVerbinden();
    void sortiermenueAnlegen();
    void gridFarbenSetzen(Widgets::TDBGrid* grid, Db::DataSource* bewegungsquelle, const char* datumsfeld);
    void mengeFaerben(QLineEdit* feld, bool rot);
    double artikelLagerbestand() const;

    bool m_gezeigt = false;
};

extern THauptFormular* HauptFormular;

// Creates the main window (FormCreate runs inside); the program's start
// passes this to UProgrammAusfuehren.
QWidget* THauptFormularErzeugen();
