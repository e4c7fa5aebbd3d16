#pragma once
// The booking of one stock transfer: the input record the transfer page (and
// the list rows and the automatic transfer) fill, the transaction with its
// steps, the transfer number and the unit's state.
//
// Warenumbuchung_Durchfuehren asks the questions of mode 'F' first, on the
// rows read without lock (the target rising to exactly 0, the source sinking
// to exactly 0), then runs one short transaction
// (Warenumbuchung_Transaktion): it locks the article row, then both location
// rows in one fixed order (warehouse, then location), re-checks what the
// answers relied on, and writes in this order: the article's last transfer
// date, the target, the source, the transfer number and the journal row. The
// stocks are written relative to the stored values; the total stock is not
// touched; a source below 0 is written as it is.

#include "bookings/engine/BuchungsEngine.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

// State of the transfer unit: the source and target chosen by the input
// check (or a row booking) and the date and time texts of the last written
// transfer, which the slip reads.
extern QString WuAusgangslager, WuAusgangslagerort, WuEingangslager, WuEingangslagerort;
extern QString WuDatum, WuUhrzeit;

// Everything one transfer books.
struct TWarenumbuchungDaten {
    QString artikelnummer;
    QString menge; // as typed; a text that is no number fails the target step
    QDate datum;
    QString ausgangslager; // warehouse numbers as text (WuAusgangslager, WuEingangslager)
    QString ausgangslagerort;
    QString eingangslager;
    QString eingangslagerort;
    QString sachbearbeiter;
    std::array<QString, 10> bemerkungen;
    QString nummer;               // the transfer number text of the page, empty: none
    QString vorgeschlageneNummer; // what the page proposed (Warenumbuchung_NaechsteNummer)

    // The setting in force.
    QString lagerortFreigeben = QStringLiteral("J");

    // Mode 'F': the answers to "... steigt auf Null" (target) and "... sinkt
    // auf Null" (source) "- Lagerort freigeben?" when they were asked.
    std::optional<bool> zielFreigeben, quelleFreigeben;
};

// The settings of the run and the page's number proposal.
TWarenumbuchungDaten Warenumbuchung_Vorgaben();

struct TWarenumbuchungErgebnis : TBuchungsergebnis {
    QString nummer;  // the number the journal row carries
    QString datum;   // "dd.MM.yyyy"
    QString uhrzeit; // "HH:mm:ss"
};

// The working values of one run of the transaction.
struct TWarenumbuchungWerte {
    TArtikelZeile artikel;
    double menge = 0;
    QString nummer, datum, uhrzeit;
};

inline const QString WuTextArtikelnummerwechsel =
    QStringLiteral("Artikelnummerwechsel - bitte suchen Sie in den Stammdaten die gewünschte Artikelnummer und buchen "
                   "Sie erneut");
inline const QString WuTextStammdaten = QStringLiteral("Fehler beim Buchen der Stammdaten");
inline const QString WuTextEingangslagerort = QStringLiteral("Fehler beim Buchen des Eingangslagerort");
inline const QString WuTextAusgangslagerort = QStringLiteral("Fehler beim Buchen des Ausgangslagerort");
inline const QString WuTextBewegungen = QStringLiteral("Fehler beim Buchen der Warenbewegungen");
inline const QString WuTextZielNull =
    QStringLiteral("Lagerortbestand für diesen Artikel steigt auf Null - Lagerort freigeben?");
inline const QString WuTextQuelleNull =
    QStringLiteral("Lagerortbestand für diesen Artikel sinkt auf Null - Lagerort freigeben?");

// The steps, in their order inside the transaction. Each reports a failure
// through its result; errors that decide about the whole transaction (a lock
// wait, a conflict, a changed answer) pass through.
bool Warenumbuchung_StammdatenBuchen(Db::Connection& con, const TWarenumbuchungDaten& d, TWarenumbuchungWerte& w);
bool Warenumbuchung_EingangslagerortBuchen(Db::Connection& con, const TWarenumbuchungDaten& d,
                                           TWarenumbuchungWerte& w);
bool Warenumbuchung_AusgangslagerortBuchen(Db::Connection& con, const TWarenumbuchungDaten& d,
                                           TWarenumbuchungWerte& w);
// The target / source row (under lock inside a transaction): its stock and
// its last transfer date as text ("dd.MM.yyyy", empty when none); false when
// the article has no row there.
bool Warenumbuchung_EingangslagerortLesen(Db::Connection& con, const TWarenumbuchungDaten& d, double& bestand,
                                          QString& datumText);
bool Warenumbuchung_AusgangslagerortLesen(Db::Connection& con, const TWarenumbuchungDaten& d, double& bestand,
                                          QString& datumText);
bool Warenumbuchung_WarenbewegungSchreiben(Db::Connection& con, const TWarenumbuchungDaten& d,
                                           TWarenumbuchungWerte& w);

// The next transfer number: WUNUMMER of the settings row, rounded, plus 1;
// empty when the counter is empty (transfers are not numbered).
void Warenumbuchung_NaechsteNummer(QString& Nummer);
// Inside the transaction, after the location writes: the number the journal
// row carries (UBuchungsnummerZiehen on WUNUMMER).
QString Warenumbuchung_NummerErhoehen(Db::Connection& con, const TWarenumbuchungDaten& d);

// The transaction alone: no question, no window, no global state; runs on the
// given connection (which has no transaction open). Never raises.
TWarenumbuchungErgebnis Warenumbuchung_Transaktion(Db::Connection& con, const TWarenumbuchungDaten& d);

// The transfer on the stock connection ZConMain: the questions of mode 'F'
// before the transaction, the transaction (asked again once when an answer
// became stale), the lock message after a rollback, WuDatum and WuUhrzeit,
// the settings row re-read after a commit, and the views refreshed (the
// article's row, its location rows, the transfer journal). True when
// committed.
bool Warenumbuchung_Durchfuehren(TWarenumbuchungDaten& d);
