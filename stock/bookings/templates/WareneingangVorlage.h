#pragma once
// Storing the receipt page's input as a booking template of the current
// article (table Quikbuch, kind 'E').

#include "bookings/receipt/WareneingangSeite.h"

inline const QString VorlageTextSchonGespeichert = QStringLiteral("Diese Buchungsvorlage ist schon gespeichert..");

// Stores quantity, WeLager/WeLagerort (set by the input check), clerk and
// the ten remarks unless the same template exists (message 654, true). A
// failed insert is rolled back and shown with the database's text; false.
// LFD_NUMMER is the number of rows the template list holds + 1.
bool Wareneingang_VorlageSpeichern(const TWareneingangSeite& seite);
