#pragma once
// The values of the main window that the windows of every area read: the
// message language, the article list's select and sort key, the date of the
// start, the last article filter and which grid layouts are loaded. The main
// window sets them; this header holds no window.
// (LagerortTrenner and LagerortBestandMarke stand in UtilityListen.h,
// StammdatenLesemodus in Lesemodus.h.)

#include <QString>
#include <QtGlobal>
#include <array>

// Message language of the catalogue: 0 (German), never changed.
extern int Sprachnummer;
// Customer master data locked.
extern bool KundenAendernGesperrt;
// SELECT of the article list without ORDER BY, ending in "from Stammdaten ".
extern QString StammdatenGrundSelect;
// SELECTs of the serial and batch browser.
extern QString SerienChargenSelect;
extern QString SerienChargenAltSelect;
// The date the main window was created.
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
    QString Feld1, Feld2, Feld3;             // up to 50 characters
    QString Operator1, Operator2, Operator3; // up to 5
    QString Begriff1, Begriff2, Begriff3;    // up to 100
    QString Verknuepfung1, Verknuepfung2;    // up to 5
};
extern TFilterdaten Filterdaten;

// A grid layout has been loaded once since the program started.
extern bool LayoutMainGeladen, LayoutWEGeladen, LayoutWAGeladen, LayoutWUGeladen, LayoutZugLieferGeladen;

// The number of the article's own locations at the head of the receipt
// location choice and of the transfer target list (drawn on lime).
extern int AnzahlZugLagerorteWE;
extern int AnzahlZugLagerorteWU;
