#pragma once
// The goods receipt of one list row (kinds "E" and "ES"): its check and its
// booking. The booking runs the engine's writers with the row's values: the
// article found by the row's number, the date, quantity, location and price
// of the row, the clerk, four remarks and the customer of the row or the
// list form; a location reaching exactly 0 is freed without a question
// unless LagerortFreigeben is 'N'; no bill of materials, no counter, no
// refresh of the views (the list's run refreshes them once).

#include "Listenzeile.h"

// Checks the row (date, warehouse, location, quantity, article, location in
// Lager and not locked, and with serial numbers on its number and
// best-before date). Empties WeLager and WeLagerort first. On the first
// fault it shows the message (617 a warning, the others errors), points the
// grid at the column and returns false; true when the row can be booked.
bool Wareneingang_ZeilePruefen(const TListenzeile& zeile, const TZeilenpruefung& pruefung);

// Everything one row receipt books.
struct TWareneingangZeile {
    TListenzeile zeile;
    TZeilenvorgaben vorgaben;
    QString kundennummer; // the customer chosen on the list form
    // The settings in force.
    QChar preisModus = u'N';
    QString lagerortFreigeben = QStringLiteral("J");
    bool serienChargenAktiv = false;
};
// The row with the settings of the run.
TWareneingangZeile Wareneingang_ZeileDaten(const TListenzeile& zeile, const TZeilenvorgaben& vorgaben,
                                           const QString& kundennummer);

// The working values of one run of the transaction.
struct TWareneingangZeilenwerte {
    TArtikelZeile artikel; // as locked
    double menge = 0;
    double neuerBestand = 0;
    QString datum, uhrzeit;
    QString meldung; // the failed step's text to show, if it has one
};

// The steps, in their order inside the transaction; each reports a failure
// through its result (the master-data and journal steps with their text in
// w.meldung); errors that decide about the whole transaction pass through.
bool Wareneingang_ZeileStammdatenBuchen(Db::Connection& con, const TWareneingangZeile& d, TWareneingangZeilenwerte& w);
// The row's location row (under lock inside a transaction): its stock and
// receipt date ("dd.MM.yyyy", empty when none); false when there is none.
bool Wareneingang_ZeileLagerortLesen(Db::Connection& con, const TWareneingangZeile& d, double& bestand,
                                     QString& datumText);
bool Wareneingang_ZeileLagerortBuchen(Db::Connection& con, const TWareneingangZeile& d, TWareneingangZeilenwerte& w);
bool Wareneingang_ZeileBewegungSchreiben(Db::Connection& con, const TWareneingangZeile& d,
                                         TWareneingangZeilenwerte& w);
bool Wareneingang_ZeileSerienChargeSchreiben(Db::Connection& con, const TWareneingangZeile& d,
                                             const TWareneingangZeilenwerte& w);

// The transaction alone on any connection without an open transaction:
// shows nothing, never raises.
TZeilenErgebnis Wareneingang_ZeileTransaktion(Db::Connection& con, const TWareneingangZeile& d);

// The row's receipt on ZConMain: 605 when the article is not stored (no
// transaction), then the transaction; after a rollback the lock message or
// the step's text. Sets WeLager, WeLagerort and, after the commit, WeDatum
// and WeUhrzeit. True when committed.
bool Wareneingang_ZeileBuchen(const TListenzeile& zeile, const TZeilenvorgaben& vorgaben, const QString& Kundennummer);
