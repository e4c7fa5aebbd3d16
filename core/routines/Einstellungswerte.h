#pragma once
// The settings the program applies once at start (the settings form's create
// handler sets them from ALSYSTEM and ALSYSTEMPRV); the booking, article and
// report routines read them during the run. Each holds its initial value
// until the start sets it.

#include <QChar>
#include <QString>

// The customer module's data module and windows exist.
extern bool KundenModulAktiv;
// Serial and batch numbers are handled in bookings, reversals and orders.
extern bool SerienChargenAktiv;
// The receipt, issue and transfer pages accept bookings.
extern bool WeWaBuchenErlaubt;
// Which locations are proposed ('A', 'AF', 'AF1', 'E', 'EF').
extern QString LagerortvorschlagModus;
// Booking quantities are fixed to 1 (proposal mode 'AF1').
extern bool MaxMengeEinsProLagerort;
// What happens to a location's stock row at zero stock ('J', 'N', 'F').
extern QString LagerortFreigeben;
// The location proposals also fill the location chart.
extern bool WarenbewegungenGrafisch;
// 'F': serial numbers leave first in, first out at a goods issue.
extern QString WarenausgangManuellFifoLifo;
// After each booking the user is asked whether to print the slip.
extern bool DruckenNachfragen;
// The print-options dialog is shown before printing.
extern bool DruckdialogZeigen;
// Remark look-up mode of the movement line editor ('G', 'N', 'O').
extern QString NachschlagefelderModus;
// How a goods receipt's price is used: 'J', 'M' or 'N'.
extern QChar WePreisModus;
// Lead days of the shelf-life check.
extern int HaltbarkeitVorlaufTage;
// Info-line colours as stored (Windows colour values).
extern qint64 FarbeInfozeileFont, FarbeInfozeileHintergrund;
// The five follow-up questions of the bookings are asked.
extern bool FrageNochEinWareneingang, FrageNochEinWarenausgang, FrageNochEineWarenumbuchung,
    FrageWareneingangOhneKunde, FrageWarenausgangOhneKunde;
