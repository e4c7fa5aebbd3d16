#pragma once
// Number, text and price routines shared by every window: numbers typed as
// text, rounding, pallets, prices in the second currency, the blended
// purchase price after a receipt, look-ups in drop-downs whose entries carry
// a key in brackets, and SQL texts.
//
// Numbers as text are German whatever the machine says: decimal comma, no
// thousands separators, so "1.234" is not a number.

#include <QLocale>
#include <QString>
#include <concepts>
#include <optional>

class QComboBox;

// The text as a number in the program's one German format
// (text/GermanFormat.h); std::nullopt when it is none.
std::optional<double> UTextAlsZahl(const QString& text);

void UPunktZuKomma(const QString& text, QString& ergebnis);
bool UPlatzhalterEnthalten(const QString& suchbegriff);
int UMonatsnummer(const QString& monatsname);
bool UIstZahl(const QString& text);

// Rounding of every price and quantity: ties away from zero on the binary
// value, computed in extended precision (long double, the 80-bit format).
// URunden scales by 10^stellen first, which is exact there, so what counts is
// where the stored binary value lies: 1.005 and 2.675 lie just below their
// decimal and give 1.00 and 2.67; 2.345 lies just above and gives 2.35;
// 2.125 is exact and gives 2.13.
long double URundenGanzzahl(long double wert);
double URunden(int stellen, long double wert);
// Guards against the swapped order URunden(wert, stellen).
template <std::floating_point F, typename T>
double URunden(F, T) = delete;

// Pallets for a quantity of the current article (its pallet unit as the
// article page shows it); 0 when that unit is empty, not a number or 0.
int UPalettenBerechnen(double menge);
// Pallets for a quantity at the given units per pallet, rounded up; 0 when
// the unit is 0 or below.
int UPalettenBerechnenMitEinheit(double menge, double einheitenProPalette);

// The amount in the second currency (factor of the settings), to two
// places; -1 when the factor is empty or not a number.
double UZweitwaehrungBerechnen(double betragEuro);

// The blended purchase price after receiving a quantity at a price into an
// article with the old stock at the old purchase price; -1 when quantity or
// price is no number or quantity and stock add up to 0.
double UMischpreisBerechnen(const QString& menge, const QString& preis, const QString& alterBestand,
                            const QString& alterPreis);

int UComboSchluesselSuchen(const QComboBox* combo, const QString& schluessel);
int UComboEintragSuchen(const QComboBox* combo, const QString& text);
void UTextZwischenKlammern(const QString& text, QString& ergebnis);
void UOrderByEntfernen(const QString& sql, QString& ergebnis);

// Where the routines above read a control of a window (the main window's
// pallet-unit edit, the settings form's conversion-factor edit), they ask
// TEreignisse for the text; without a provider they read the fields the
// edits show (VERPACKUNGSEINHEIT_PALETTEN of the current article,
// EURO_UMRECHNUNGSFAKTOR of ALSYSTEM).
