#pragma once
// Reversal of the last goods receipt or goods issue of an article (the
// journal's "Stornieren"): the later of the article's latest receipt and
// latest issue is taken back. The article total and the location's stock are
// corrected by the movement's quantity (written relative to the stored
// values), the last-movement dates are set back and the movement's row is
// deleted. Transfers play no part.
//
// The questions come first: the built confirmation and, in mode 'F', whether
// a location that reaches 0 is freed (from the location row read without
// lock). The transaction then locks the article row, reads the latest receipt
// and issue and the previous date again and goes on only when the confirmed
// movement is still the latest and the location's 0/not-0 outcome is the one
// answered; anything changed rolls back. Of rows that agree in all four
// identifying values exactly one is deleted.

#include "bookings/engine/BuchungsEngine.h"

#include <QDate>
#include <QString>
#include <optional>

inline const QString StornoArtEingang = QStringLiteral("Wareneingang");
inline const QString StornoArtAusgang = QStringLiteral("Warenausgang");

// The reversal record: the movement chosen for reversal.
struct TStornoSatz {
    QString art; // StornoArtEingang or StornoArtAusgang
    double menge = 0;
    QDate datum;
    QString datumText; // "dd.MM.yyyy"
    QString uhrzeit;
    double gesamtNachBuchung = 0; // AKTGESAMTLAGERBESTAND
    QDate vorletztesDatum;        // the date of the movement of that kind before it; invalid: none
    QString artikelnummer;
    int lager = 0;
    QString lagerort;

    bool eingang() const { return art == StornoArtEingang; }
    bool operator==(const TStornoSatz&) const = default;
};

// The article's latest movement of a kind ('A' issue, any other kind
// receipt), by date and, on one date, by time, with the date of the one
// before it; std::nullopt when the article has none.
std::optional<TStornoSatz> LetzteWarenbewegungLesen(Db::Connection& con, QChar art, const QString& artikelnummer);

// The movement a reversal takes back: the later of the latest receipt and
// the latest issue; on one date the later time of day, on equal times the
// issue. std::nullopt when the article has neither.
std::optional<TStornoSatz> UStornoBewegungWaehlen(Db::Connection& con, const QString& artikelnummer);

// The article's row at the movement's location: its stock and the
// VORLETZTES_EINGANGSDATUM (receipt) or VORLETZTES_AUSGANGSDATUM (issue);
// under lock when asked (inside a transaction). False when there is none.
bool WareneingangStornoLagerortLesen(Db::Connection& con, const QString& artikelnummer, int lager,
                                     const QString& lagerort, double& bestand, QDate& vorletztesDatum,
                                     bool sperren = false);
bool WarenausgangStornoLagerortLesen(Db::Connection& con, const QString& artikelnummer, int lager,
                                     const QString& lagerort, double& bestand, QDate& vorletztesDatum,
                                     bool sperren = false);

// What the reversal asked before its transaction.
struct TStornoAntworten {
    QString lagerortFreigeben = QStringLiteral("J"); // the setting in force
    // Mode 'F': the answer to the freeing question when it was asked (the
    // location reached exactly 0 when read before); empty when not asked.
    std::optional<bool> freigeben;
};

// One transaction each on a connection without an open one; committed or
// rolled back, never raises. A failed step gives its catalogue text
// (211 to 213, 214 to 216); a confirmed movement that is no longer the
// latest, or a changed 0/not-0 outcome, gives the location step's text.
TBuchungsergebnis WareneingangStornieren(Db::Connection& con, const TStornoSatz& s, const TStornoAntworten& a);
TBuchungsergebnis WarenausgangStornieren(Db::Connection& con, const TStornoSatz& s, const TStornoAntworten& a);

// The steps, inside that transaction; each true on success, false on any
// failure (a lock wait or conflict passes through to the frame).
bool WareneingangStammdatenStornieren(Db::Connection& con, const TArtikelZeile& gesperrt, const TStornoSatz& s);
bool WareneingangLagerortStornieren(Db::Connection& con, const TStornoSatz& s, const TStornoAntworten& a);
bool WareneingangStornoLoeschen(Db::Connection& con, const TStornoSatz& s);
bool WarenausgangStammdatenStornieren(Db::Connection& con, const TArtikelZeile& gesperrt, const TStornoSatz& s);
bool WarenausgangLagerortStornieren(Db::Connection& con, const TStornoSatz& s, const TStornoAntworten& a);
bool WarenausgangStornoLoeschen(Db::Connection& con, const TStornoSatz& s);

// The built texts of the flow.
QString UStornoFrage(const TStornoSatz& s);   // "Möchten Sie den letzten … wirklich stornieren (löschen)"
QString UStornoMeldung(const TStornoSatz& s); // "Der letzte … wurde gelöscht und der Lagerbestand …"

// What the reversal needs of the journal window.
class TStornoSicht {
public:
    virtual ~TStornoSicht() = default;
    // "Welche(n) Artikel zeigen .." stands on "Aktuellen Artikel".
    virtual bool aktuellerArtikelGewaehlt() const = 0;
    virtual bool zeitfilterAktiv() const = 0;
    // Sets the time filter to "Aus"; the views are read again without a time limit.
    virtual void zeitfilterAusschalten() = 0;
    virtual bool ersteSortierungGewaehlt() const = 0;
    // Selects and applies the first sort, "Artikelnummer, Datum".
    virtual void ersteSortierungWaehlen() = 0;
    // The current article's number.
    virtual QString artikelnummer() const = 0;
    // After the transaction, committed or not: the views and the article
    // header are read again.
    virtual void nachStorno() = 0;
};

// The flow of the journal's "Stornieren" on the stock connection ZConMain:
// 201, 206, 207 (the filter is switched off), the first sort, 208, the built
// question (No: 209), the freeing question in mode 'F', the transaction, the
// data module's views re-read, the built success text or 210. True when the
// movement was reversed.
bool Warenbewegung_Stornieren(TStornoSicht& sicht);
