#pragma once
// The stock transfer of one list row (kind "U") and the automatic transfer
// whose values all come as arguments (the location form's move back to the
// main locations). Both run the engine's writers in the transfer's order:
// the article's last transfer date, the target, the source, the Umbuch row
// with remarks 1 to 4 and the row's number; both keep the previous transfer
// date of a location (VORLETZTES_UMBUCHUNGSDATUM) and free a location that
// reaches exactly 0 without a question unless LagerortFreigeben is 'N'.

#include "bookings/receipt/Listenzeile.h"
#include "locations/LagerortBestaende.h"

// Checks the row (date, quantity, source, target, source and target
// different, both in Lager and not locked, the article's row at the source
// and not locked for issues). On the first fault it shows the message (617 a
// warning, the others errors), points the grid at the column and returns
// false.
bool Warenumbuchung_ZeilePruefen(const TListenzeile& zeile, const TZeilenpruefung& pruefung);

// Everything one row transfer books.
struct TWarenumbuchungZeile {
    TListenzeile zeile;
    TZeilenvorgaben vorgaben;
    QString lagerortFreigeben = QStringLiteral("J");
    bool unterNullErlaubt = false; // Yes to 606 for the source
};
TWarenumbuchungZeile Warenumbuchung_ZeileDaten(const TListenzeile& zeile, const TZeilenvorgaben& vorgaben);

struct TWarenumbuchungZeilenwerte {
    TArtikelZeile artikel; // as locked
    double menge = 0;
    QString datum, uhrzeit;
    QString meldung;
};

// The steps, in their order inside the transaction.
bool Warenumbuchung_ZeileStammdatenBuchen(Db::Connection& con, const TWarenumbuchungZeile& d,
                                          TWarenumbuchungZeilenwerte& w);
// The target / source row (under lock inside a transaction): its stock and
// transfer date ("dd.MM.yyyy", empty when none); false when there is none.
bool Warenumbuchung_ZeileEingangslagerortLesen(Db::Connection& con, const TWarenumbuchungZeile& d, double& bestand,
                                               QString& datumText);
bool Warenumbuchung_ZeileAusgangslagerortLesen(Db::Connection& con, const TWarenumbuchungZeile& d, double& bestand,
                                               QString& datumText);
bool Warenumbuchung_ZeileEingangslagerortBuchen(Db::Connection& con, const TWarenumbuchungZeile& d,
                                                TWarenumbuchungZeilenwerte& w);
bool Warenumbuchung_ZeileAusgangslagerortBuchen(Db::Connection& con, const TWarenumbuchungZeile& d,
                                                TWarenumbuchungZeilenwerte& w);
bool Warenumbuchung_ZeileWarenbewegungSchreiben(Db::Connection& con, const TWarenumbuchungZeile& d,
                                                TWarenumbuchungZeilenwerte& w);

// The transaction alone (shows nothing, never raises). AntwortVeraltet: the
// source went below 0 under lock without a Yes to 606; nothing written.
TZeilenErgebnis Warenumbuchung_ZeileTransaktion(Db::Connection& con, const TWarenumbuchungZeile& d);

// The row's transfer on ZConMain: 605 when the article is not stored (no
// transaction), question 606 before the transaction (asked once more when
// the source changed meanwhile), the transaction, then the lock message or
// 607 after a rollback. Abgelehnt: No to 606, nothing written. Sets the four
// Wu location values and, after the commit, WuDatum and WuUhrzeit. True when
// committed.
bool Warenumbuchung_ZeileBuchen(const TListenzeile& zeile, const TZeilenvorgaben& vorgaben, bool& Abgelehnt);

// One automatic transfer of the arguments, all or nothing by itself: inside
// an open transaction of the caller it is a nested unit (a savepoint) and
// shows nothing; its text (605, 607 with article and source) comes back for
// the caller to show after its commit. Without an open transaction it is a
// transaction of its own and shows that text itself. A source below 0 fails
// silently; an emptied source stays at 0 when `ausgangslagerortBehalten`,
// else it is freed unless LagerortFreigeben is 'N'. Errors that decide about
// the caller's whole transaction (a lock wait, a conflict, a lost
// transaction) are thrown inside one.
TAutobuchungErgebnis Warenumbuchung_Autobuchung(Db::Connection& con, const TAutobuchung& buchung);

// Registers the automatic transfer with the location form
// (UWarenumbuchungAutobuchungAnmelden).
void WarenumbuchungAutobuchungAnmelden();
