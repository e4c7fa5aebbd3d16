#pragma once
// Moving the stock of one location: back to each article's main location as
// automatic transfers, or into the goods-issue list. The transfer and the
// list fill belong to the booking side; they reach this area through the two
// registrations below, so the location form runs without them (and tests
// give stand-ins).

#include "db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// --- the automatic transfer (Warenumbuchung_Autobuchung) ------------------------

// One automatic transfer: the whole value set comes as arguments.
struct TAutobuchung {
    QString artikelnummer;
    int ausgangslager = 0;
    QString ausgangslagerort;
    int eingangslager = 0;
    QString eingangslagerort;
    double menge = 0;
    QString sachbearbeiter;
    std::array<QString, 4> bemerkungen;
    QDate datum;
    // The emptied source row stays with stock 0 instead of being freed.
    bool ausgangslagerortBehalten = true;
};

// What the transfer hands back. It shows no box: the texts it would show
// (605, 607) come back in `text` for the caller to show once its
// transaction is over.
struct TAutobuchungErgebnis {
    bool gebucht = false;
    QString text;
};

// Books one transfer on the connection, inside the caller's open transaction
// (its writes belong to that transaction). Errors that decide about the whole
// transaction (a lock wait, a conflict, a lost transaction) are thrown.
using TWarenumbuchungAutobuchung = std::function<TAutobuchungErgebnis(Db::Connection&, const TAutobuchung&)>;

// The booking side registers the transfer at start; an empty function takes
// the registration back.
void UWarenumbuchungAutobuchungAnmelden(TWarenumbuchungAutobuchung autobuchung);
const TWarenumbuchungAutobuchung& UWarenumbuchungAutobuchung();

// --- the goods-issue list (TScannerImportFormular) -----------------------------

// The list side's part of "Warenausgang ": `einlesen` puts the list form into
// goods-issue mode (ScannerImportModus 1) and fills the goods-issue list from
// the current location (AlleArtikeleinesLagerortesAlsWAEinlesen): false on
// failure. `zeigen` shows the list form modally.
struct TLagerortWarenausgangListe {
    std::function<bool()> einlesen;
    std::function<void()> zeigen;
};
void ULagerortWarenausgangListeAnmelden(TLagerortWarenausgangListe liste);
const TLagerortWarenausgangListe& ULagerortWarenausgangListe();

// --- the runs ------------------------------------------------------------------------

// The outcome of one run back to the main locations.
struct THauptlagerortLauf {
    bool festgeschrieben = false; // the run's transaction was committed
    int umgebucht = 0;            // articles transferred
    QStringList texte;            // handed back by the transfers, and the lock message
};

// Transfers the whole stock of every listed article at the location (L, O)
// to the article's main location, in one transaction on `con`. An article
// without a main location, or whose main location is (L, O), stays. Each
// article is one nested unit: it locks its row at (L, O), transfers the stock
// read there (clerk "Unbekannt", first remark "Autobuchung", `datum`, the
// source row kept) and is rolled back alone when the transfer fails; the run
// goes on with the next one. Never throws; nothing is shown.
THauptlagerortLauf ULagerortZuHauptlagerortenBuchen(Db::Connection& con, int lager, const QString& lagerort,
                                                    const QStringList& artikelnummern, const QDate& datum);

// LeereLagerortzeilenLoeschen: deletes the rows of Lagerorte with stock 0 at
// the location unless `lagerortFreigeben` is 'N'; its own transaction. False
// when the delete failed (nothing shown).
bool ULeereLagerortzeilenLoeschen(Db::Connection& con, int lager, const QString& lagerort,
                                  const QString& lagerortFreigeben);
