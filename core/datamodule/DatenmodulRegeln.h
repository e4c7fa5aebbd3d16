#pragma once
// What the table rules of the main data module (DataModMain_Artikel.cpp,
// DataModMain_Lager.cpp) share with the windows they serve.
//
// The rules change controls of windows that are built after the data module:
// the main window, the location form and the supplier form, known by their
// object names "HauptFormular", "LagerFormular", "LieferantenFormular". A
// window may announce itself (UFensterAnmelden(this)); otherwise it is looked
// for among the top-level windows by that name. Its controls are found by
// their object names. While a window does not exist, the rules leave it
// alone, so they work without any window.
//
// The routines of other windows that a rule calls are hooks the window sets
// when it is built; an empty hook is skipped.

#include <QColor>
#include <QString>
#include <functional>

class QWidget;

// --- windows ----------------------------------------------------------------------
// Announces a window under its object name; the announcement ends by itself
// when the window is destroyed. nullptr does nothing.
void UFensterAnmelden(QWidget* fenster);
// The window of that name (announced, or found among the top-level
// windows), or nullptr.
QWidget* UAngemeldetesFenster(const QString& name);

// --- routines of other windows ------------------------------------------------------
// TLagerFormular::SummenBerechnungSteuerung
extern std::function<void()> LagerFormular_SummenBerechnungSteuerung;
// TLagerFormular::RadioGrpLagerortWelcheWarenbewegungenClick
extern std::function<void()> LagerFormular_WarenbewegungenNeuAufbauen;
// TStuecklistenFormular::ArtikelLabel_Beschriften
extern std::function<void()> StuecklistenFormular_ArtikelLabelBeschriften;
// THauptFormular::SpeedBtnStatistikBerechnenClick
extern std::function<void()> Hauptfenster_StatistikBerechnen;
// The workstation's info-line colours (FarbeInfozeileHintergrund,
// FarbeInfozeileFont as the settings start left them). Until the settings
// set this hook, the colours stored in ALSYSTEMPRV are used.
extern std::function<void(QColor& hintergrund, QColor& schrift)> InfozeileFarbenHolen;

// --- insert guards ----------------------------------------------------------------
// 'J' while the picture / document lists refuse inserts; the main window's
// store routines set 'N' only while they insert themselves. Initially "J".
extern QString BildEinfuegenGesperrt;
extern QString DokumentEinfuegenGesperrt;
// Path of a picture picked but not yet stored; emptied by the picture
// list's display rule.
extern QString NeuerBildpfad;
// True only while the purchasing form itself writes order lines.
extern bool BestellungEinfuegenErlaubt;
// TScannerImportFormular::EinfuegenErlaubt (true in the two list modes,
// false in scanner-import mode) and TInventurFormular::F_EinfuegenOk (false
// from the form's creation on). The forms call these setters; both start false.
void UScannerImportEinfuegenErlauben(bool erlaubt);
void UInventurEinfuegenErlauben(bool erlaubt);

// --- routines of the rules ------------------------------------------------------------
// True when the article number of ZQueryMain's current row already stands in
// Stammdaten.
bool DataModMain_ArtikelnummerVorhanden();
// True when the location name / supplier number / supplier Name1 of the
// current row of ZQueryLager / ZQueryLieferanten already stands in its table.
bool DataModMain_LagerortVorhanden();
bool DataModMain_LieferantennummerVorhanden();
bool DataModMain_LieferantenNameVorhanden();

// The article's stock at its locations as texts in the German number format:
// the free stock (every warehouse but 99) and the stock in warehouse 99.
// Both are "n.v." when the locations cannot be read.
void UFreierLagerbestand(const QString& artikelnummer, QString& freierBestand, QString& bestandLager99);

// Whether a location name may be stored: no umlauts, no ß, and none of the
// separators "|", "[" and "]" that the location texts of the lists use.
// Every routine that writes a location name into Lager tests it with this.
bool ULagerortnameErlaubt(const QString& lagerort);
