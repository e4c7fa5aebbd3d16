#pragma once
// The movement lists of the private database (scanner import, goods-issue
// list, goods-receipt list) and the routines of their form that run without
// it: the mode's set-up, the exchange of a row with the movement line
// editor, the customer and clerk lists, the painting rule, and the fill of
// the goods-issue list with every article of one location.

#include "db/Dataset.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

// --- modes -------------------------------------------------------------------------------
struct TListenModus {
    QString tabelle; // WB_IMPORTPRV, WB_WARENAUSGANGPRV, WB_WARENEINGANGPRV
    QString titel;
    bool zielZeigen = false;        // LAGER2, LAGERORT2
    bool kundeZeigen = false;       // KUNDENNUMMER
    bool serieZeigen = false;       // SERIENCHARGENNUMMER (with serial numbers on)
    bool haltbarkeitZeigen = false; // HALTBARKEITSDATUM (with serial numbers on)
    bool editorKnoepfe = false;     // insert and edit through the line editor (else post and cancel)
    bool importZeigen = false;
    bool gridEditierbar = false;
    bool einfuegenErlaubt = false; // EinfuegenErlaubt
};
// Mode 0 scanner import, 1 goods-issue list, 2 goods-receipt list (any other
// value counts as 2).
TListenModus UListenModus(int modus, bool serienChargenAktiv);
// The list's statement: every row of the mode's table, kinds descending.
QString UListenSql(const QString& tabelle);

// --- customer and clerk lists ------------------------------------------------------------
inline const QString KeineKundenzuordnung = QStringLiteral("Keine Kundenzuordnung");
// The text between the first "[" and the first "]"; empty for "Keine
// Kundenzuordnung" or when a bracket is missing.
void KundennummerExtrahieren(const QString& eintrag, QString& nummer);
// The customer drop-down's entries: "Keine Kundenzuordnung", then one per
// customer (none until the customer module exists).
QStringList KundenlisteFuellen();
// The entry holding the key; the first ("Keine Kundenzuordnung") when none does.
int UKundeWaehlen(const QStringList& eintraege, const QString& kundennummer);
// The non-empty clerks SACHBEARBEITER1 to SACHBEARBEITER10 of ALSYSTEM, in order.
QStringList USachbearbeiterliste();

// --- exchange with the line editor ---------------------------------------------------------
// The current row into the exchange variables (every column; EAU_NUMMER into
// ZwVorgangsnummer).
void UListenzeileInEditor(const Db::Dataset& liste);
// Writes the exchange variables into the current row (neu: a new row,
// numbered after the highest ZAEHLER of the table), the descriptions read
// from Stammdaten, and saves it. False when the save failed: its row is
// discarded and the database's text shown.
bool EditorwerteUebernehmen(Db::Dataset& liste, const QString& tabelle, bool neu);

// --- painting ------------------------------------------------------------------------------
// The background of a list cell: lime for a booked row ("G", any case), sky
// blue for the current unbooked row; invalid (the grid's own colours) for a
// selected cell and every other cell.
QColor UListenZellfarbe(const QString& gebucht, bool aktuelleZeile, bool ausgewaehlt);

// --- the issue list from a location --------------------------------------------------------
struct TLagerortArtikel {
    QString artikelnummer;
    int lager = 0;
    QString lagerort;
    double bestand = 0;
    QString gesperrt;
};
// Refills WB_WARENAUSGANGPRV with the unlocked rows: every article is checked
// first (a missing one: the list emptied, then its number and message 627); then
// the list is emptied and the rows inserted in one private transaction, the
// block of issue numbers is drawn last in a short stock transaction (an
// empty counter numbers nothing: EAU_NUMMER "0"), and the list commits. Any
// later failure leaves the list empty and WANUMMER unchanged, after one
// error box. True when filled.
bool UArtikelAlsWAEinlesen(const QVector<TLagerortArtikel>& zeilen);
// The same over the location form's article list (ZROQueryLagerortZugArtikel
// of the data module, its rows of the current location).
bool AlleArtikeleinesLagerortesAlsWAEinlesen();

// Sets ScannerImportModus and shows the list form modally.
void UScannerImportFormularZeigen(int modus);
