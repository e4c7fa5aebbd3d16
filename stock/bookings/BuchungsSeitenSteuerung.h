#pragma once
// The three booking pages of the main window (receipt, issue, transfer):
// the mouse wheel on their quantity fields, the colouring of a quantity above
// the stock, and their movement grids (colours, stored layouts). The
// controller holds the pages' handlers and drives the controls it is given;
// the main window forwards its handlers here.

#include "bookings/chart/GrafikSicht.h"

#include <QObject>
#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class QWidget;
namespace Widgets {
class TDBGrid;
class TDBRadioGroup;
} // namespace Widgets

// One wheel step on a quantity text: up raises it by 1, down lowers a
// quantity above 1 by 1; an empty text becomes "1" either way. std::nullopt
// when the text is not a number (the step then has no effect).
std::optional<QString> UMengeSchritt(const QString& menge, bool hoch);

// The controls of the booking pages the controller drives.
struct TBuchungsSeiten {
    QWidget* fenster = nullptr; // the window: its palette
    QTabWidget* PageCtrlMain = nullptr;
    QWidget* TabSheetWareneingang = nullptr;
    QWidget* TabSheetWarenausgang = nullptr;
    QWidget* TabSheetWarenumbuchung = nullptr;
    QLineEdit* EditWareneingangMenge = nullptr;
    QLineEdit* EditWarenausgangMenge = nullptr;
    QLineEdit* EditWarenumbuchungMenge = nullptr;
    Widgets::TDBGrid* DBGridWareneingaenge = nullptr;
    Widgets::TDBGrid* DBGridWarenausgaenge = nullptr;
    Widgets::TDBGrid* DBGridWarenumbuchungen = nullptr;
    Widgets::TDBRadioGroup* RadioGrpWETabellenansichtUmschalter = nullptr;
    Widgets::TDBRadioGroup* RadioGrpWATabellenansichtUmschalter = nullptr;
    QComboBox* CmbBoxWareneingangLagerort = nullptr;
    QComboBox* CmbBoxWarenausgangLagerort = nullptr;
    QComboBox* CmbBoxWarenumbuchungLagerortAusgang = nullptr;
    QComboBox* CmbBoxWarenumbuchungLagerortEingang = nullptr;
    QTableWidget* StringGridWESerienChargen = nullptr;
    QTableWidget* StringGridWASerienChargen = nullptr;
};

class TBuchungsSeitenSteuerung : public QObject, public TGrafikSeitenSicht {
    Q_OBJECT
public:
    // Registers the movement grids under their layout keys, sets their
    // colours and connects their right click; registers the set-up of the
    // serial grids and offers the location chart the pages' controls.
    explicit TBuchungsSeitenSteuerung(const TBuchungsSeiten& seiten, QObject* parent = nullptr);

    TGrafikSeitenfelder grafikSeitenfelder() const override;

    // The receipt page's location proposals for the current article.
    void Wareneingang_LagerortVorschlag();

    // One wheel step; false when the step had no effect.
    bool FormMouseWheelUp();
    bool FormMouseWheelDown();
    void MengeErhoehen();
    void MengeVerringern();
    // The quantity field of the booking page shown, when it has the focus.
    QLineEdit* MausradMengenfeld() const;

    void DBGridWareneingaengeMouseDown();
    void DBGridWarenausgaengeMouseDown();
    void DBGridWarenumbuchungenMouseDown();

private:
    // Connects a signal to a handler. The handler may run outside any event
    // (a signal emitted by code), so an error it lets escape goes to the
    // general error display right here.
    template <class Sender, class Signal>
    void verbinden(Sender* sender, Signal signal, void (TBuchungsSeitenSteuerung::*handler)());
    void gridsVerbinden();
    void mengeFaerben(QLineEdit* feld, bool rot);
    double artikelLagerbestand() const;

    TBuchungsSeiten m_s;
};

// Registers the booking pages' grid layout keys ("WE", "WA", "WU"); app/
// calls it at start.
void BuchungsSeitenAnmelden();
