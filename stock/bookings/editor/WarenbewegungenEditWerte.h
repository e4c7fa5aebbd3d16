#pragma once
// The exchange between the movement line editor and its callers: the list
// mode, the control flags and the `Zw` exchange variables (all texts in the
// German number and short-date formats, empty text = no value), and the
// small interface through which a caller tells the editor what only it
// knows. A caller sets the flags, writes an existing line into the
// variables, supplies its interface, shows the editor modally and after OK
// reads the variables back and stores the line itself.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

// The kind of list: 0 scanner import, 1 goods-issue list, 2 goods-receipt
// list, 4 bill-of-materials component (the editor only). Written by the
// list openers and the bill-of-materials form; order positions leave it.
extern int ScannerImportModus;

// --- control flags ----------------------------------------------------------------
extern bool ZwNeuerEintrag;   // a new line: the editor fills its defaults
extern bool ZwAuftragsModus;  // the line is an order position
extern bool ZwNurArtikelwahl; // only pick an article (finished part)

// --- exchange variables ------------------------------------------------------------
extern QString ZwVorgang; // "A", "E", "S"
extern QString ZwDatum;
extern QString ZwArtikelnummer;
extern QString ZwLager;
extern QString ZwLagerort;
extern QString ZwLagerortbestand;
extern QString ZwMenge;
extern QString ZwPreis;
extern QString ZwSachbearbeiter;
extern QString ZwBemerkung1, ZwBemerkung2, ZwBemerkung3, ZwBemerkung4;
extern QString ZwArtikelbezeichnung1, ZwArtikelbezeichnung2, ZwArtikelbezeichnung3;
extern QString ZwVorgangsnummer;
extern QString ZwSerienChargennummer;
extern QString ZwHaltbarkeitsdatum;
extern QString ZwRabatt;
extern QString ZwMwstSatz;
extern QString ZwGewaehlteArtikelnummer;
extern QString ZwFertigteil;

// The four remark fields as one value, and setting them from one.
std::array<QString, 4> ZwBemerkungen();
void ZwBemerkungenSetzen(const std::array<QString, 4>& bemerkungen);

// Clears kind, date, article, location, quantity, price, number, serial,
// best-before and discount (not clerk, remarks, descriptions, location stock
// or VAT rate). True.
bool ZwFelderGrundstellung();

// --- the mode of one use -------------------------------------------------------------
enum class TEditorModus {
    Fertigteil, // ZwNurArtikelwahl: the table page alone
    Auftrag,    // ZwAuftragsModus: an order position
    Ausgang,    // ScannerImportModus 1
    Eingang,    // ScannerImportModus 2
    Komponente, // ScannerImportModus 4
    Andere,     // any other list mode
};
// Decided in this order: finished-part choice, order position, list mode.
TEditorModus UEditorModus(bool nurArtikelwahl, bool auftragsModus, int scannerImportModus);
// Of the flags as they stand.
TEditorModus UEditorModus();

// Order positions and issue lines take their price from the article, list
// their locations by stock and check serials by the issue rules.
inline bool UAusgangsseite(TEditorModus m) { return m == TEditorModus::Auftrag || m == TEditorModus::Ausgang; }

// --- what the caller supplies ----------------------------------------------------------
// The main article list's statement and its bound values.
struct TArtikellisteAbfrage {
    QString sql;
    QList<std::pair<QString, QVariant>> parameter;
};

class TEditorAufrufer {
public:
    virtual ~TEditorAufrufer() = default;
    // The clerks of the list form (its clerk drop-down).
    virtual QStringList sachbearbeiter() const { return {}; }
    // The order's general discount (the order form's discount edit).
    virtual QString auftragsRabatt() const { return {}; }
    // AKSystem's VAT rates; std::nullopt without the customer module.
    virtual std::optional<int> mwstNormal() const { return std::nullopt; }
    virtual std::optional<int> mwstErmaessigt() const { return std::nullopt; }
    // The finished part whose bill of materials is edited.
    virtual QString stuecklisteFertigteil() const { return {}; }
    // The main article list as it stands (its search or filter applies).
    virtual TArtikellisteAbfrage artikelliste() const;
    // Whether the main window's article filter is on, and switching it off
    // (the main window's "show all articles").
    virtual bool artikelfilterAn() const;
    virtual void artikelfilterAusschalten() const;
};

// The interface of the caller that shows the editor next; nullptr gives the
// default (main list from the data module, no clerks, no order values).
void UEditorAufruferSetzen(std::shared_ptr<const TEditorAufrufer> aufrufer);
const TEditorAufrufer& UEditorAufrufer();

// The main window's article filter, as the main window registers it; the
// default interface uses it.
struct TArtikelfilterSchalter {
    std::function<bool()> an;
    std::function<void()> ausschalten;
};
void UArtikelfilterSchalterAnmelden(TArtikelfilterSchalter schalter);
