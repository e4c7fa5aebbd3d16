#pragma once
// The goods issue of one list row (kinds "A" and "AS"): its check and its
// booking. The booking runs the engine's writers with the row's values: the
// article found by the row's number, its own pallet unit, the row's date,
// quantity, location, number and price, the clerk, four remarks and the
// customer of the row or the list form, at most one serial number; a
// location reaching exactly 0 is freed without a question unless
// LagerortFreigeben is 'N'. The question 606 (the location below 0) is asked
// before the transaction on the stock read without a lock; the transaction
// re-reads it under lock and books only while the answer still holds, else
// it rolls back and the question is asked once more.

#include "bookings/receipt/Listenzeile.h"

// Checks the row (date, warehouse, location, quantity, article, location in
// Lager and not locked, the article's row there and not locked for issues,
// and with serial numbers on its number and quantity). Empties WaLager and
// WaLagerort first. On the first fault it shows the message (616 a warning,
// the others errors), points the grid at the column and returns false.
bool Warenausgang_ZeilePruefen(const TListenzeile& zeile, const TZeilenpruefung& pruefung);

// Everything one row issue books.
struct TWarenausgangZeile {
    TListenzeile zeile;
    TZeilenvorgaben vorgaben;
    QString kundennummer; // Vorgabekundennummer: the customer chosen on the list form
    QString lagerortFreigeben = QStringLiteral("J");
    bool serienChargenAktiv = false;
    // Yes to 606: the location may go below 0.
    bool unterNullErlaubt = false;
};
TWarenausgangZeile Warenausgang_ZeileDaten(const TListenzeile& zeile, const TZeilenvorgaben& vorgaben,
                                           const QString& Vorgabekundennummer);

struct TWarenausgangZeilenwerte {
    TArtikelZeile artikel; // as locked
    double menge = 0;
    double neuerBestand = 0;
    QString datum, uhrzeit;
    QString meldung;
};

// The steps, in their order inside the transaction (see the receipt row).
bool Warenausgang_ZeileStammdatenBuchen(Db::Connection& con, const TWarenausgangZeile& d, TWarenausgangZeilenwerte& w);
// The row's location row, under lock inside a transaction: its stock and
// issue date ("dd.MM.yyyy", empty when none); false when there is none.
bool Warenausgang_ZeileLagerortbestandLesen(Db::Connection& con, const TWarenausgangZeile& d, double& bestand,
                                            QString& datumText);
bool Warenausgang_ZeileLagerorteBuchen(Db::Connection& con, const TWarenausgangZeile& d, TWarenausgangZeilenwerte& w);
bool Warenausgang_ZeileWarenbewegungBuchen(Db::Connection& con, const TWarenausgangZeile& d,
                                           TWarenausgangZeilenwerte& w);
bool Warenausgang_ZeileSerienChargenBuchen(Db::Connection& con, const TWarenausgangZeile& d,
                                           const TWarenausgangZeilenwerte& w);

// The transaction alone (shows nothing, never raises). AntwortVeraltet: the
// location went below 0 under lock without a Yes to 606; nothing written.
TZeilenErgebnis Warenausgang_ZeileTransaktion(Db::Connection& con, const TWarenausgangZeile& d);

// Before the transaction: asks 606 when the location, read without a lock,
// goes below 0 and nobody agreed yet. False when the answer was No.
bool Warenausgang_ZeileFragen(Db::Connection& con, TWarenausgangZeile& d, const TZeilenartikel& artikel);

// The row's issue on ZConMain: 605 when the article is not stored (no
// transaction), the question, the transaction (asked once more when the
// stock changed meanwhile; a second change leaves the row unbooked), then the
// lock message or the step's text after a rollback. BestandZuKlein: No to
// 606, nothing written. Sets WaLager, WaLagerort and, after the commit,
// WaDatum and WaUhrzeit. True when committed.
bool Warenausgang_ZeileDurchfuehren(const TListenzeile& zeile, const TZeilenvorgaben& vorgaben,
                                    const QString& Vorgabekundennummer, bool& BestandZuKlein);
