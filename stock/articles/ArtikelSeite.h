#pragma once
// The article page of the main window and its further pages "Lagerorte",
// "Lieferantenpool" and "Statistik": copying an article, the look-up
// drop-downs, the calculations on leaving a field (delivery date, proposed
// number, prices in two currencies), the navigator's delete question and
// page reset, the article's locations (lock, main location, into the goods
// issue, show, print), its supplier pool and the monthly issue statistics.
// The calculations and the database changes are routines that tests reach
// without a screen; TArtikelSeite holds the handlers and drives the controls
// it is given. The main window forwards its handlers here.

#include "Statistik.h"
#include "dialogs/ErrorDisplay.h"
#include "events/Ereignisse.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;
class QChart;
class QChartView;
class QLineSeries;
class QAreaSeries;
namespace Widgets {
class TDBComboBox;
class TDBEdit;
class TDBGrid;
class TDBNavigator;
} // namespace Widgets

// --- calculations (no window, no database) --------------------------------------------

// The expected delivery date: order date (dd.mm.yyyy) plus whole days, as
// date text; nothing when either text is empty or does not convert.
std::optional<QString> ULieferterminText(const QString& bestelltAm, const QString& lieferzeitTage);
// A price converted with the second currency's factor text: multiplied, or
// divided (teilen), rounded to two places (halves away from zero). Nothing
// when a text is empty or no number, or the division is by 0.
std::optional<double> UPreisUmrechnen(const QString& preis, const QString& faktor, bool teilen);
// The article number proposed from the settings counter: counter + 1;
// nothing when the counter is empty or no whole number.
std::optional<QString> UArtikelnummerVorschlag(const QString& zaehler);
// The colour a cell of the location grid is painted with: a selected cell the
// caption colour, warehouse 99 yellow, a locked row red; nothing: the grid's own.
std::optional<QColor> ULagerortZellfarbe(bool ausgewaehlt, const QVariant& lager, const QVariant& gesperrt,
                                         const QColor& beschriftungsfarbe);

// The conversion factor of the second currency as the settings form shows
// it; without the form, the field of ALSYSTEM.
QString UUmrechnungsfaktorText();

// The columns of the article copied into a new one, in their order.
extern const char* const KopierteArtikelfelder[18];

// --- the article's locations ------------------------------------------------------------

// Clears HAUPTLAGERORT of every location row of the article, in one commit
// unit on ZConMain (a savepoint inside an open transaction) through
// ZQueryVar2; false on any error, rolled back. An update conflict inside an
// open transaction goes on to it, so the whole unit can run again.
bool HauptlagerortZuruecksetzen(const QString& artikelnummer);
// Makes the location the article's one main location: the clearing and the
// new mark in one transaction, so a failure keeps the old main location and
// two workstations marking at once leave exactly one. False on failure.
bool UHauptlagerortSetzen(const QString& artikelnummer, int lager, const QString& lagerort);

// --- the supplier pool ------------------------------------------------------------------

// The pool columns a condition may be stored in.
bool UZugLieferSpalteErlaubt(const QString& spalte);
// The value of a condition typed into the input box, as it is stored; nothing
// when the input is not a number where the column needs one.
//   PREIS: "#########0.00" text; LIEFERZEITTAGE: rounded to a whole number;
//   MINDESTBESTELLMENGE: the number; LIEFERANTENARTIKELNUMMER: as typed.
std::optional<QVariant> UZugLieferWert(const QString& spalte, const QString& eingabe);

// The pool entry that becomes the article's current supplier.
struct TPooleintrag {
    QString name1, name2, name3, strasse, plz, ort, land;
    QVariant lieferantennummer;
    QString preis; // text as the pool stores it; empty: no price
    QVariant lieferzeittage, mindestbestellmenge;
    QString lieferantenartikelnummer;
};
// Writes the entry into the article (one UPDATE of Stammdaten by its number)
// on the connection's open transaction; false on any error (nothing shown).
bool UAktuellenLieferantenSchreiben(const QString& artikelnummer, const TPooleintrag& eintrag);

// --- the controller -----------------------------------------------------------------------

// The main window as the article page needs it beyond the controls it hands over.
class TArtikelSeitenSicht : public virtual TSicht {
public:
    // PageCtrlMainChange of the booking pages, as a page change by the user runs it.
    virtual void buchungsseiteVorbereiten() = 0;
    // The goods-issue page shown and prepared for the current article, as a
    // user's page change does (also when it is shown already).
    virtual void warenausgangsseiteZeigen() = 0;
    // The report control form with the report chosen, modal.
    virtual void reportformularZeigen(int bericht) = 0;
};

struct TArtikelSeiteSteuerelemente {
    QWidget* fenster = nullptr;
    Widgets::TDBNavigator* DBNavMain = nullptr;
    QToolButton* SpeedBtnKopieren = nullptr;
    QTimer* Timer1 = nullptr;
    Widgets::TDBEdit* DBEditArtikelnr = nullptr;
    Widgets::TDBEdit* DBEditBestelltAm = nullptr;
    Widgets::TDBEdit* DBEditLieferZeit = nullptr;
    Widgets::TDBEdit* DBEditEKEuro = nullptr;
    Widgets::TDBEdit* DBEditEK = nullptr;
    Widgets::TDBEdit* DBEditVKEuro = nullptr;
    Widgets::TDBEdit* DBEditVK = nullptr;
    Widgets::TDBComboBox* DBCmbBoxGruppe = nullptr;
    Widgets::TDBComboBox* DBCmbBoxMengeneinheiten = nullptr;
    QTabWidget* PageCtrlMain = nullptr;
    QWidget* TabSheetWareneingang = nullptr;
    QWidget* TabSheetWarenausgang = nullptr;
    QWidget* TabSheetWarenumbuchung = nullptr;
    QLineEdit* EditWarenausgangMenge = nullptr;
    QComboBox* CmbBoxWarenausgangLagerort = nullptr;
    // locations
    Widgets::TDBGrid* DBGridLagerorte = nullptr;
    QToolButton* SpeedBtnZugLagerorteSperren = nullptr;
    QToolButton* SpeedBtnHauptLagerort = nullptr;
    QToolButton* SpeedBtnZugLagerorteWarenausgang = nullptr;
    QToolButton* SpeedBtnZugLagerorteZeigen = nullptr;
    QToolButton* SpeedBtnZugLagerorteDrucken = nullptr;
    QToolButton* SpeedBtnLager = nullptr;
    // supplier pool
    Widgets::TDBGrid* DBGridLieferanten = nullptr;
    QToolButton* SpeedBtnZugLieferantenAktuellerLieferant = nullptr;
    QToolButton* SpeedBtnZugLieferantenNeu = nullptr;
    QToolButton* SpeedBtnZugLieferantenSpeichern = nullptr;
    QToolButton* SpeedBtnZugLieferantenLoeschen = nullptr;
    QToolButton* SpeedBtnZugLieferantenDrucken = nullptr;
    QToolButton* SpeedBtnLieferanten = nullptr;
    // statistics
    QWidget* ChartArtikelStatistik = nullptr; // the chart's place on the page
    QToolButton* SpeedBtnStatistikBerechnen = nullptr;
    QToolButton* SpeedBtnStatistikDrucken = nullptr;
    QToolButton* SpeedBtnStatistikGrafikKopieren = nullptr;
    QToolButton* SpeedBtnStatistikNaechsteSeite = nullptr;
    QToolButton* SpeedBtnStatistikVorherigeSeite = nullptr;
};

class TArtikelSeite : public QObject {
    Q_OBJECT
public:
    // Connects the controls to the handlers and builds the statistics chart
    // inside its place.
    explicit TArtikelSeite(const TArtikelSeiteSteuerelemente& s, QObject* parent = nullptr);
    ~TArtikelSeite() override;

    // --- the article page (ArtikelSeite.cpp) ---------------------------------------------
    void SpeedBtnKopierenClick();
    void DBCmbBoxGruppeDropDown();
    void DBCmbBoxMengeneinheitenDropDown();
    void DBEditBestelltAmExit();
    void DBEditLieferZeitExit();
    void DBEditArtikelnrExit();
    void DBEditEKEuroExit();
    void DBEditEKExit();
    void DBEditVKEuroExit();
    void DBEditVKExit();
    // Delete: message 26, then the article's own delete; the navigator's
    // action is always refused (Db::Abort), so it neither asks nor deletes.
    void DBNavMainBeforeAction(int knopf);
    void DBNavMainClick(int knopf);
    void Timer1Timer();

    // --- statistics (ArtikelStatistikSeite.cpp) -------------------------------------------
    void SpeedBtnStatistikBerechnenClick();
    void SpeedBtnStatistikNaechsteSeiteClick();
    void SpeedBtnStatistikVorherigeSeiteClick();
    void SpeedBtnStatistikDruckenClick();
    void SpeedBtnStatistikGrafikKopierenClick();
    void EditWarenausgangMengeDblClick();
    // The last computation, its title, the first point shown.
    const TStatistikErgebnis& statistik() const { return m_statistik; }
    QString statistikTitel() const;
    int statistikErsterPunkt() const { return m_ersterPunkt; }
    QChart* chart() const { return m_chart; }
    static constexpr int PunkteJeSeite = 24;

    // --- locations (ArtikelLagerorte.cpp) -------------------------------------------------
    void SpeedBtnZugLagerorteSperrenClick();
    void SpeedBtnHauptLagerortClick();
    void SpeedBtnZugLagerorteWarenausgangClick();
    void SpeedBtnZugLagerorteZeigenClick();
    void SpeedBtnZugLagerorteDruckenClick();

    // --- supplier pool (ArtikelLieferanten.cpp) -------------------------------------------
    void SpeedBtnZugLieferantenAktuellerLieferantClick();
    void SpeedBtnZugLieferantenNeuClick();
    void SpeedBtnZugLieferantenSpeichernClick();
    void SpeedBtnZugLieferantenLoeschenClick();
    void SpeedBtnZugLieferantenDruckenClick();
    void DBGridLieferantenMouseDown();
    bool AktuellenLieferantenUebernehmen();
    // Stores one condition of the marked pool entry; a column outside the
    // four conditions stores nothing. Always true.
    bool ZugLieferFeldSpeichern(const QString& wert, const QString& spalte, bool alsZahl);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Sender, class Signal>
    void verbinden(Sender* sender, Signal signal, void (TArtikelSeite::*handler)()) {
        connect(sender, signal, this, [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); });
    }
    void seiteVerbinden();
    void lagerorteVerbinden();
    void lieferantenVerbinden();
    void statistikAnlegen();
    void statistikZeigen();
    void statistikSeiteZeichnen();
    void preisUmrechnen(Widgets::TDBEdit* edit, const char* ziel, bool teilen);
    void lieferterminBerechnen();
    static TArtikelSeitenSicht* sicht();

    TArtikelSeiteSteuerelemente m_s;
    QChart* m_chart = nullptr;
    QChartView* m_chartView = nullptr;
    TStatistikErgebnis m_statistik;
    QString m_titel;
    int m_ersterPunkt = 0;
};

// A message of the catalogue in the program's language.
QString UKatalogtext(int nummer);
