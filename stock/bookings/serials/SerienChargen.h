#pragma once
// Serial and batch numbers on the receipt and issue pages: the two lists
// (StringGridWESerienChargen, StringGridWASerienChargen of the main window;
// row 0 holds the titles, rows 1 to 100 are data lines), their set-up and
// emptying, the check of the receipt list before a receipt is booked, the
// test whether a number is in stock, and the first-in, first-out fill of the
// issue list from ZQuerySerienChargen. A data line whose number cell is
// empty is ignored everywhere.

#include <QString>

class QComboBox;
class QTableWidget;

namespace SerienChargenSpalte {
inline constexpr int Nummer = 0;
inline constexpr int Menge = 1;
inline constexpr int Haltbarkeit = 2; // receipt list only
} // namespace SerienChargenSpalte

// Data lines 1 to SerienChargenZeilen.
inline constexpr int SerienChargenZeilen = 100;

// Registers the set-up of the two lists with the settings start
// (USerienChargenGridEinrichtungAnmelden); the booking pages call it with
// their grids.
void SerienChargenAnmelden(QTableWidget* StringGridWESerienChargen, QTableWidget* StringGridWASerienChargen);

// Shows and sets up the receipt list: 3 columns (180, 80, 90 pixels), 101
// rows, always editable. True.
bool SerienChargen_WEGridEinrichten(QTableWidget* grid);
// Shows and sets up the issue list: 2 columns (180, 80), 101 rows; read-only
// when the numbers leave first in, first out. True.
bool SerienChargen_WAGridEinrichten(QTableWidget* grid, bool FifoAutomatisch);

// Empty every cell of the data lines; the titles stay.
void Wareneingang_SerienChargenLeeren(QTableWidget* grid);
void SerienChargen_WAGridLeeren(QTableWidget* grid);

// The text of a cell ("" when it has none).
QString USerienChargenZelle(const QTableWidget* grid, int zeile, int spalte);

// Data lines whose number cell equals the number exactly (case counts).
int Wareneingang_SerienChargeZaehlen(const QTableWidget* grid, const QString& nummer);

// Whether Seriennummern holds the number for the article (in stock). The
// first borrows ZQueryVar2, the second ZQueryVar4, so that a caller holding
// ZQueryVar2 can ask. Database errors reach the caller.
bool Wareneingang_SerienChargeVorhanden(const QString& artikelnummer, const QString& nummer);
bool Wareneingang_SerienChargeBekannt(const QString& artikelnummer, const QString& nummer);

// Checks the receipt list for a receipt of the article with the quantity
// text of EditWareneingangMenge. Each fault shows its message, selects the
// line and column and gives the list the focus; true: the receipt must not
// be booked (a fault, or a question answered No). Sum and quantity are
// compared rounded to 6 places.
bool Wareneingang_SerienChargenPruefen(QTableWidget* grid, const QString& artikelnummer, const QString& menge);

// The quantity to take from the current row of ZQuerySerienChargen: its
// MENGE, at most the rest.
double SerienChargen_Entnahmemenge(double rest);

// Fills the issue list first in, first out for the quantity text of
// EditWarenausgangMenge; selects in the location choice, when none is
// selected, the location of the first row taken that it lists. True when
// filled; else the list is empty and status tells why: 1 the quantity is no
// number, 2 the numbers do not cover it (or need more than 100 lines), 0 any
// other failure.
bool SerienChargen_InWarenausgangUebernehmen(QTableWidget* grid, const QString& menge, QComboBox* lagerortAuswahl,
                                             int& status);
