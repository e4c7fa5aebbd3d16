#pragma once
// The booking of one goods issue: the input record the issue page (and the
// list rows and orders) fill, the transaction with its steps, the issue
// number and the unit's state.
//
// Warenausgang_Durchfuehren asks the location's questions first, on the row
// read without lock (the stock going below 0; reaching exactly 0 in mode
// 'F'), then runs one short transaction (Warenausgang_Transaktion) that locks
// and re-reads the article and the location, re-checks what every answer
// relied on (the location below 0 only after a Yes, the same 0/not-0 outcome
// in mode 'F', the total below 0 only after a Yes), and writes master data,
// location, issue number, journal row and serial numbers, all relative to
// the stored values. A changed answer rolls back and asks once more; a lock
// wait that ran out rolls back and shows the lock message after the rollback.

#include "bookings/engine/BuchungsEngine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// State of the issue unit: the location chosen by the input check (or a row
// booking), the location's stock before the last booking attempt, and the
// date and time texts of the last written issue, which the slip reads.
extern QString WaLager, WaLagerort;
extern double WaLagerortbestand;
extern QString WaDatum, WaUhrzeit;

// One line of the serial grid, as typed.
struct TWarenausgangSerie {
    QString nummer;
    QString menge;
};

// Everything one issue books.
struct TWarenausgangDaten {
    QString artikelnummer;
    QString menge; // as typed (without a pallet part); a text that is no number fails the master-data step
    QString preis; // as typed (a first '.' counts as the decimal comma); 0 when empty or no number
    QDate datum;
    QString lager; // warehouse number as text (WaLager)
    QString lagerort;
    QString sachbearbeiter;
    std::array<QString, 10> bemerkungen;
    QString kundennummer;
    QString nummer;               // the issue number text of the page, empty: none
    QString vorgeschlageneNummer; // what the page proposed (Warenausgang_NaechsteNummer)
    QList<TWarenausgangSerie> serienChargen;

    // The settings in force.
    QString lagerortFreigeben = QStringLiteral("J");
    bool serienChargenAktiv = false;

    // The answers the booking relies on, given before the transaction:
    // Yes to "Bestand für diesen Artikel sinkt unter Null - trotzden buchen?"
    bool gesamtUnterNull = false;
    // Yes to "Der Lagerortbestand sinkt unter 0 ..."
    bool lagerortUnterNull = false;
    // Mode 'F': the answer to "... sinkt auf Null - Lagerort freigeben?" when
    // it was asked; empty when the location did not reach exactly 0.
    std::optional<bool> freigeben;
};

// The settings of the run and the page's number proposal.
TWarenausgangDaten Warenausgang_Vorgaben();

struct TWarenausgangErgebnis : TBuchungsergebnis {
    QString nummer;  // the number the journal row carries
    QString datum;   // "dd.MM.yyyy"
    QString uhrzeit; // "HH:mm:ss"
    double neuerBestand = 0;
};

// The working values of one run of the transaction.
struct TWarenausgangWerte {
    TArtikelZeile artikel;
    double menge = 0;
    double neuerBestand = 0;
    double lagerortbestand = 0; // before the booking
    QString gespeichertesDatum; // the location's AUSGANGSDATUM as "dd.MM.yyyy", or empty
    TDatumsmodus datumsmodus = TDatumsmodus::Leer;
    QString nummer, datum, uhrzeit;
};

// The step texts of the transaction and the flow's texts.
inline const QString WaTextArtikelnummerwechsel =
    QStringLiteral("Artikelnummerwechsel - bitte suchen Sie in den Stammdaten die gewünschte Artikelnummer und buchen "
                   "Sie erneut");
inline const QString WaTextStammdaten = QStringLiteral("Fehler beim Buchen der Stammdaten");
inline const QString WaTextLagerorte = QStringLiteral("Fehler beim Buchen der Lagerorte");
inline const QString WaTextBewegungen = QStringLiteral("Fehler beim Buchen der Warenbewegungen");
inline const QString WaTextSerienChargen = QStringLiteral("Fehler beim Buchen der Serien-/Chargennummern");
inline const QString WaTextUnterNull =
    QStringLiteral("Der Lagerortbestand sinkt unter 0 - möchten Sie den Warenausgang trotzdem buchen");
inline const QString WaTextNullFrage =
    QStringLiteral("Lagerortbestand für diesen Artikel sinkt auf Null - Lagerort freigeben?");
inline const QString WaTextGesamtUnterNull =
    QStringLiteral("Bestand für diesen Artikel sinkt unter Null - trotzden buchen?");

// The steps, in their order inside the transaction. Each reports a failure
// through its result; errors that decide about the whole transaction (a lock
// wait, a conflict, a changed answer) pass through.
bool Warenausgang_StammdatenBuchen(Db::Connection& con, const TWarenausgangDaten& d, TWarenausgangWerte& w);
// The location row of the issue, under lock inside a transaction: its stock
// and its issue date as text ("dd.MM.yyyy"); false when the article has no
// row there (an issue never creates one).
bool Warenausgang_LagerortbestandLesen(Db::Connection& con, const TWarenausgangDaten& d, double& bestand,
                                       QString& datumText);
bool Warenausgang_LagerorteBuchen(Db::Connection& con, const TWarenausgangDaten& d, TWarenausgangWerte& w);
bool Warenausgang_WarenbewegungBuchen(Db::Connection& con, const TWarenausgangDaten& d, TWarenausgangWerte& w);
// Each filled line consumes its quantity of the number; false when a number
// is gone or no longer covers its line (nothing of the issue stays).
bool Warenausgang_SerienChargenBuchen(Db::Connection& con, const TWarenausgangDaten& d,
                                      const TWarenausgangWerte& w);

// The next issue number: WANUMMER of the settings row plus 1; empty when the
// counter is empty (issues are not numbered).
void Warenausgang_NaechsteNummer(QString& Nummer);
// Inside the transaction, after the article and location writes: the number
// the journal row carries (UBuchungsnummerZiehen on WANUMMER).
QString Warenausgang_NummerErhoehen(Db::Connection& con, const TWarenausgangDaten& d);

// The transaction alone: no question, no window, no global state; runs on the
// given connection (which has no transaction open). Never raises.
TWarenausgangErgebnis Warenausgang_Transaktion(Db::Connection& con, const TWarenausgangDaten& d);

// The issue on the stock connection ZConMain: the location's questions
// before the transaction, the transaction (asked again once when an answer
// became stale), the lock message after a rollback, WaDatum and WaUhrzeit,
// the settings row re-read and the views refreshed. True when committed.
// BestandZuKlein: the user refused to let the location's stock go below 0
// (WaLagerortbestand then holds the stock just read); nothing was written.
bool Warenausgang_Durchfuehren(TWarenausgangDaten& d, bool& BestandZuKlein);
