#pragma once
// The rules of the movement line editor over a plain line value, reached by
// tests without a screen: defaults, the price rule, the input check (the
// first fault: its message and field), the export into the exchange
// variables, the three lists (receipt proposals, issue locations, serial
// numbers), the article list of the five sorts, and the issue or receipt
// number that OK uses up.

#include "WarenbewegungenEditWerte.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The line as the dialog's controls hold it.
struct TEditorZeile {
    QString vorgang;         // "A", "E", "S"
    QDate datum;             // date picker
    QString artikelEintrag;  // the chosen article entry; empty: none
    QString lagerortEintrag; // the chosen location entry; empty: none
    QString menge;
    QString preis;
    bool preisAn = true; // the price edit is enabled
    QString sachbearbeiter;
    std::array<QString, 4> bemerkungen;
    std::array<QString, 3> bezeichnungen;
    QString vorgangsnummer;
    // Receipt line: the typed serial; otherwise the chosen serial entry.
    QString serie;
    std::optional<QDate> haltbarkeit; // the best-before box is ticked
    QString rabatt;
    bool mwstNormal = true; // VAT group "Normal", else "Ermäßigt"
};

// The key of an article, serial or customer entry: the text between its
// first "[" and first "]".
QString UEintragSchluessel(const QString& eintrag);
// The first entry that contains "[" key "]"; -1 when none does (an entry is
// chosen by key only when it is listed).
int UEintragNachSchluessel(const QStringList& eintraege, const QString& schluessel);

// --- defaults ---------------------------------------------------------------------------
// Kind "A" in the issue list, else "E"; today; quantity "0" with serial
// numbers on, else "1"; price "0,00"; everything else empty.
TEditorZeile NeueWarenbewegungVorbelegen(TEditorModus modus);
// Kind "A", quantity and price as above, VAT "Normal", the order's discount.
TEditorZeile NeueAuftragspositionVorbelegen(const TEditorAufrufer& aufrufer);

// --- price rule ------------------------------------------------------------------------------
// The first "." becomes ","; a text that converts is written back with two
// decimals ("1,5" → "1,50"): true. Otherwise it stays as it was: false.
bool PreisFormatieren(QString& preis);

// --- input check -------------------------------------------------------------------------------
enum class TEditorFeld { Vorgang,
                         Artikel,
                         Lagerort,
                         Menge,
                         Preis,
                         Rabatt,
                         Serie };
struct TEingabeFehler {
    TEditorFeld feld = TEditorFeld::Artikel;
    QString text;        // empty: nothing to show (the user chose to go back to the field)
    bool fehler = false; // an error box, else a warning
};
// The checks of OK in their order; the first fault ends them. The price is
// normalised in the line. With serial numbers on, an empty serial asks 642
// (Yes: the fault on the serial field, without text). Stock look-ups read
// the stock database.
std::optional<TEingabeFehler> EditEingabePruefen(TEditorZeile& zeile, TEditorModus modus,
                                                 const TEditorAufrufer& aufrufer = UEditorAufrufer());
// Shows the fault's text (when it has one).
void UEingabeFehlerZeigen(const TEingabeFehler& fehler);

// --- export -------------------------------------------------------------------------------------
// Copies the line into the exchange variables; false when the location entry
// does not split into warehouse and location (the variables after the
// location stay as they were).
bool EditDatenExport(const TEditorZeile& zeile, TEditorModus modus, const TEditorAufrufer& aufrufer = UEditorAufrufer());

// --- lists --------------------------------------------------------------------------------------
struct TEditorListe {
    QStringList eintraege;
    int auswahl = -1; // entry to select, -1: none
};
// The receipt proposals for the article by LagerortvorschlagModus (the
// receipt page's rules), entries "location | warehouse".
TEditorListe EingangLagerortVorschlag(const QString& artikelnummer);
// The article's issue locations, oldest receipt first: rows not locked whose
// location exists unlocked; entries with their stock. ZwLagerortbestand gets
// the stock of the row at ZwLager/ZwLagerort (empty when none).
TEditorListe AusgangLagerorteLesen(const QString& artikelnummer);
// An empty first entry, then one per serial of the article in first-in,
// first-out order: "serial / receipt date / quantity / best-before[serial]".
QStringList SerienChargenlisteFuellen(const QString& artikelnummer);
// The stored quantity of a serial of the article; std::nullopt when it has none.
std::optional<double> USerienChargenmenge(const QString& artikelnummer, const QString& nummer);

// The article drop-down of a sort (0 "Artikelnummer": the main list's rows;
// 1 to 4 every article), the finished part left out.
QStringList ArtikellisteFuellen(int sortierung, const QString& fertigteil,
                                const TEditorAufrufer& aufrufer = UEditorAufrufer());

// --- issue and receipt numbers -------------------------------------------------------------------
// The number proposed for a new issue or receipt line: its counter + 1 as
// stored now; empty when the counter is empty or the mode numbers nothing.
QString UEditorNummerVorschlag(TEditorModus modus);
struct TEditorNummer {
    bool ok = true;
    QString nummer; // the number the line takes
    QString fehler; // the database's text when !ok
};
// At OK: a kept proposal is drawn now in the database (the counter moves to
// it); when another workstation took it meanwhile, the counter's next
// number is drawn instead. A typed or empty number leaves the counter.
TEditorNummer UEditorNummerZiehen(TEditorModus modus, const QString& nummer, const QString& vorschlag);
