#pragma once
// The location chart window as its openers see it (the booking pages, the
// location form), and the booking page controls it reads on show and writes
// on OK, which the booking pages offer as a view.

#include "events/Ereignisse.h"

#include <QString>
#include <array>

class QComboBox;
class QLineEdit;

// The location picked with OK in the chart opened as "Lagerübersicht"
// (location text as ULagerortText builds it); the location form reads it.
extern QString GrafikLagerort;

// How an opener shows the chart.
struct TGrafikOeffnung {
    // "Wareneingang", "Warenausgang", "Warenumbuchung/Ausgangslagerort",
    // "Warenumbuchung/Eingangslagerort" or "Lagerübersicht": where OK hands
    // the pick back.
    QString caption;
    bool mengeZeigen = true;                             // LblGrafikMenge, EditGrafikMenge, UpDownGrafikMenge
    bool lagerortZeigen = true;                          // LblGrafikLagerortUeberschrift, LblGrafikLagerort
    std::array<bool, 4> serien{true, true, true, false}; // Series1 to Series4 active
};

class TGrafikSicht : public TSicht {
public:
    // Shows the chart modally as asked; the window's result code.
    virtual int grafikZeigen(const TGrafikOeffnung& oeffnung) = 0;
};

// The booking page controls of the caption table.
struct TGrafikSeitenfelder {
    QComboBox* CmbBoxWareneingangLagerort = nullptr;
    QLineEdit* EditWareneingangMenge = nullptr;
    QComboBox* CmbBoxWarenausgangLagerort = nullptr;
    QLineEdit* EditWarenausgangMenge = nullptr;
    QComboBox* CmbBoxWarenumbuchungLagerortAusgang = nullptr;
    QComboBox* CmbBoxWarenumbuchungLagerortEingang = nullptr;
    QLineEdit* EditWarenumbuchungMenge = nullptr;
};

class TGrafikSeitenSicht : public TSicht {
public:
    virtual TGrafikSeitenfelder grafikSeitenfelder() const = 0;
};
