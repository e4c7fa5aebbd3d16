/*
 * Defines the start settings as plain globals: code that runs before the settings form's create
 * handler has filled them sees the five follow-up questions on, every other switch off, and all
 * mode texts empty.
 */
#include "Einstellungswerte.h"

bool KundenModulAktiv = false;
bool SerienChargenAktiv = false;
bool WeWaBuchenErlaubt = false;
QString LagerortvorschlagModus;
bool MaxMengeEinsProLagerort = false;
QString LagerortFreigeben;
bool WarenbewegungenGrafisch = false;
QString WarenausgangManuellFifoLifo;
bool DruckenNachfragen = false;
bool DruckdialogZeigen = false;
QString NachschlagefelderModus;
QChar WePreisModus = QLatin1Char('N');
int HaltbarkeitVorlaufTage = 0;
qint64 FarbeInfozeileFont = 0, FarbeInfozeileHintergrund = 0;
bool FrageNochEinWareneingang = true, FrageNochEinWarenausgang = true, FrageNochEineWarenumbuchung = true,
     FrageWareneingangOhneKunde = true, FrageWarenausgangOhneKunde = true;
