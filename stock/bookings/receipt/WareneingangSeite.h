#pragma once
// The receipt page's routines: preset, clear, check and book the page, and
// print the slip of one receipt. They work on the page's controls, which the
// booking pages' controller hands in; the transaction itself is
// Wareneingang_Durchfuehren (WareneingangBuchung.h).

#include "WareneingangBuchung.h"

#include <QDate>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QTableWidget;

// The controls of the receipt page the routines read and write.
struct TWareneingangFelder : TWareneingangSeite {
    QComboBox* CmbBoxWareneingangLagerort = nullptr;
    QCheckBox* ChkBoxWareneingangDrucken = nullptr;
};

// The texts of the receipt flow.
inline const QString WeTextKeineRechte = QStringLiteral("Sie haben keine WE/WA Buchungsrechte");
inline const QString WeTextBuchenFrage = QStringLiteral("Möchten Sie den Wareneingang buchen");
inline const QString WeTextLagerortWaehlen = QStringLiteral("Bitte wählen Sie einen Lagerort");
inline const QString WeTextPalettenGroesser0 =
    QStringLiteral("Bitte geben Sie einen numerischen Wert größer 0 im Datenfeld Menge für die Paletten ein");
inline const QString WeTextPalettenNumerisch =
    QStringLiteral("Bitte geben Sie einen numerischen Wert im Datenfeld Menge für die Paletten ein");
inline const QString WeTextMengeGroesser0 =
    QStringLiteral("Bitte geben Sie einen numerischen Wert größer 0 im Datenfeld Menge ein");
inline const QString WeTextMengeNumerisch = QStringLiteral("Bitte geben Sie einen numerischen Wert im Datenfeld Menge ein");
inline const QString WeTextMaximalbestand =
    QStringLiteral("Die Wareneingangsmenge überschreitet den maximalen Lagerortbestand - bitte wählen Sie einen anderen "
                   "Lagerort oder ändern Sie die Menge");
inline const QString WeTextNochEiner =
    QStringLiteral("Wareneingang gebucht..\rmöchten Sie einen weiteren Wareneingang für diesen Artikel eingeben");

// Presets number (while the receipt counter is not empty), date, quantity
// ("1" in mode 'AF1', else the open order quantity, else the default receipt
// quantity above 0) and clerk (first entry). A failing step is skipped. True.
bool Wareneingang_Vorbelegen(const TWareneingangFelder& f);

// Empties the page: date today, quantity, number, price, clerk, remarks and
// customer empty, no location selected, the serial lines emptied (with serial
// numbers on). The location list stays.
void Wareneingang_FelderLeeren(const TWareneingangFelder& f);

// Checks the page (flag 0 for a booking, 1 for storing a template, which
// leaves out the location's maximum stock and the customer) and sets WeLager
// and WeLagerort. The first fault shows its message and focuses its control:
// true. A quantity with pallets ("12/3") is cut back to the quantity.
bool Wareneingang_EingabePruefen(const TWareneingangFelder& f, int flag);

// The whole "Buchen" flow: right, question, checks, the transaction, its
// outcome message, remark histories, slip, clearing, and the question for a
// further receipt, whose Yes runs seiteVorbereiten (the page's preparation).
void Wareneingang_Buchen(const TWareneingangFelder& f, const std::function<void()>& seiteVorbereiten);

// The slip of one receipt: "EinzelWeSer.lst" through the serial grid with
// serial numbers on, else the card "EinzelWe.crd". Message 400 and false on
// a failure.
bool Wareneingang_Drucken(QTableWidget* StringGridWESerienChargen, const QString& artikelnummer,
                          const QString& uhrzeit, const QDate& datum);

// Writes the serial numbers of one receipt into the grid from line 1:
// number, quantity, shelf life as a short date. True.
bool Wareneingang_SerienChargenLaden(QTableWidget* StringGridWESerienChargen, const QString& artikelnummer,
                                     const QString& uhrzeit, const QDate& datum);

// Whether a customer number names a customer; the customer module registers
// its check. Without one, a filled customer field is refused (the field is
// shown only with that module).
void UKKundeVorhandenAnmelden(std::function<bool(const QString&)> pruefung);
bool UKKundeVorhanden(const QString& kundennummer);

// --- the report form's print loops -----------------------------------------------
// The parts of the report form the booking pages print through. The report
// area registers them; without a registration the serial slip fails (message
// 400) and the label count and the bill-of-materials quantity are not passed.
struct TBuchungsDruckwege {
    // DruckFensterHandle := parent; SerienChargenWE_Variable(article, date,
    // time); Report_Liste_Drucken(1, "EinzelWeSer.lst", preview, lines) over
    // the receipt's serial grid.
    std::function<void(QWidget* parent, const QString& artikelnummer, const QDate& datum, const QString& uhrzeit,
                       int zeilen)>
        serienChargenWeListe;
    // The report form's MEditAnzahlEtiketten := text.
    std::function<void(const QString& anzahl)> etikettenAnzahlSetzen;
    // EtikettenZaehler := 0.
    std::function<void()> etikettenZaehlerZuruecksetzen;
    // StuecklisteMenge := text.
    std::function<void(const QString& menge)> stuecklisteMengeSetzen;
};
void UBuchungsDruckwegeAnmelden(TBuchungsDruckwege wege);
const TBuchungsDruckwege& UBuchungsDruckwege();
