#pragma once
// The settings tables: the shared row of ALSYSTEM (stock database) and the
// workstation's row of ALSYSTEMPRV (private database), held open by the main
// data module as ZTblSystem and ZTblSystemPrv, and the three look-up tables
// ZTblGruppe, ZTblMengeneinheit and ZTblErfLagerorttyp.
//
// This unit holds the rules every reader of these tables shares: when a flag
// counts as set, how a running number is given out, and how the settings
// password is stored and checked.

#include "db/Connection.h"
#include "events/Registrierung.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// --- flags --------------------------------------------------------------------

// A flag column counts as set only when it holds exactly the value named
// ('J' unless another letter is asked for): "j", " J" and NULL are not set.
bool UFlagGesetzt(const QVariant& wert, QStringView gesetztWert = u"J");

// A column of the one settings row; a null value when the table is closed,
// has no row or no such column.
QVariant USystemWert(const QString& spalte);
QVariant USystemPrvWert(const QString& spalte);
// The flag rule above applied to a column of ALSYSTEM or ALSYSTEMPRV.
bool USystemFlag(const QString& spalte, QStringView gesetztWert = u"J");
bool USystemPrvFlag(const QString& spalte, QStringView gesetztWert = u"J");

// --- running numbers ------------------------------------------------------------

// The counters of ALSYSTEM. Each holds the last number given out.
enum class Zaehler {
    Artikelnummer,     // ARTIKELNUMMER
    Lieferantennummer, // LIEFERANTENNUMMER
    Wareneingang,      // WENUMMER
    Warenausgang,      // WANUMMER
    Warenumbuchung,    // WUNUMMER
    BildSortzahl,      // BILDVERWALTUNG_SORTZAHL
    DokumentSortzahl,  // DOKUMENTENVERWALTUNG_SORTZAHL
};

QString UZaehlerSpalte(Zaehler zaehler);

// Gives out the next number of a counter: the counter is raised by 1 in the
// database and the new value returned. Call it on the stock connection inside
// the transaction that stores the number: the row stays locked until that
// transaction ends, so a second workstation waits or fails instead of getting
// the same number, and a rollback gives the number back. Outside a
// transaction the step commits on its own.
// std::nullopt when the counter is empty (that kind is not numbered) or the
// settings row is missing. Database errors are thrown (Db::DatabaseError).
std::optional<qint64> UZaehlerWeiterzaehlen(Db::Connection& con, Zaehler zaehler);
// The block form for rows numbered together: raises the counter by `anzahl`
// in one statement and returns the last number of the block, which holds
// last - anzahl + 1 ... last. Same transaction rule and results.
std::optional<qint64> UZaehlerWeiterzaehlen(Db::Connection& con, Zaehler zaehler, qint64 anzahl);

// For a number the user chose himself: when it is the counter's next number
// (counter + 1), the counter advances to it, in the same statement that
// tests it. An empty receipt, issue or transfer counter takes a used number
// 1: typing 1 switches that numbering on. True when the counter moved. Same
// transaction rule as above.
bool UZaehlerNachziehen(Db::Connection& con, Zaehler zaehler, qint64 benutzteNummer);

// The whole number a stored counter stands for: rounded to the nearest whole
// number, halves to the even neighbour (42.5 gives 42, 43.5 gives 44).
qint64 UZaehlerGerundet(double wert);

// Draws the next number of a counter that numbers rows of a table: the
// counter's row is locked, the number after the rounded counter is taken, a
// number that is already in use (`vergeben`) is passed over, and the counter
// is set to the number taken. Call it inside the transaction that stores the
// number, as its last step before the row is written and committed.
struct GezogeneNummer {
    enum class Ergebnis { Gezogen,
                          ZaehlerLeer,
                          KeineFreieNummer } ergebnis = Ergebnis::ZaehlerLeer;
    qint64 nummer = 0;
};
GezogeneNummer UZaehlerZiehen(Db::Connection& con, Zaehler zaehler, const std::function<bool(qint64)>& vergeben);

// As UZaehlerNachziehen, but compares with the rounded counter (a counter of
// 41.4 takes a typed 42). True when the counter moved.
bool UZaehlerGerundetNachziehen(Db::Connection& con, Zaehler zaehler, qint64 benutzteNummer);

// The counter's value as it is stored now, read without a lock; std::nullopt
// when it is empty or the settings row is missing.
std::optional<double> UZaehlerstand(Db::Connection& con, Zaehler zaehler);

// Re-reads ZTblSystem after a committed counter change, so that the settings
// form shows the current numbers; nothing happens while the row is edited.
bool USystemNeuLesen();

// --- settings password (ALSYSTEM.BEZEICHNUNG_P) -----------------------------------

// Upper case for the letters a to z only; umlauts, ß and every other
// character stay as they are.
QString UPasswortGrossschreiben(const QString& text);

// The value to store in BEZEICHNUNG_P for a password the user entered.
QString UEinstellungsPasswortSchuetzen(const QString& eingabe);

// Whether an entry matches the stored settings password, without regard to
// the case of a to z. Accepts the protected form and plain values of older
// data; an empty stored password matches an empty entry.
bool UEinstellungsPasswortPasst(const QString& eingabe, const QString& gespeichert);

enum class PasswortPruefung { Abgebrochen,
                              Richtig,
                              Falsch };

// The settings password check of the rights panel and the serial-number
// browser: asks through the dialog (by default the program's registered
// prompt), compares with BEZEICHNUNG_P as stored now, and shows message 790
// as an error box when the entry is wrong. A cancelled dialog, or no prompt,
// ends the check without a message.
PasswortPruefung UEinstellungsPasswortPruefen(const PasswortAbfrage& passwortDialog = UPasswortAbfrage());
