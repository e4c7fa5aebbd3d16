#pragma once
// The stock-take without a window: filling the work list from the current
// locations, checking it before a booking, and booking the counted
// quantities.
//
// The booking checks every row first, with no transaction open, and books
// nothing while a row is faulty. Then one transaction locks the listed
// articles, sets each location that was counted differently to its count,
// and moves each article's total to the sum of its location stocks as they
// now stand; the change is journalled as one receipt (more) or one issue
// (less) when a location of the article was corrected. The total is re-read
// under lock, so a booking another workstation made since the fill is kept.

#include "bookings/engine/BuchungsEngine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

// Empties the work list and fills it with one row per location row of an
// existing article, the book quantity as both the expected and the counted
// quantity. One transaction: a failure keeps the old list whole and throws.
void UInventurEinlesen(Db::Connection& con);

// One row of the work list as the booking reads it.
struct TInventurZeile {
    QString artikelnummer;
    int lager = 0;
    QString lagerort;
    QVariant ist; // NULL: nothing counted
    double soll = 0;
    bool differiert() const { return ist.toDouble() != soll; }
};

struct TInventurPruefung {
    QList<TInventurZeile> zeilen; // the rows of existing articles, by article number
    QStringList probleme;         // one line per fault, in list order
    QDate datum;
    bool inOrdnung() const { return probleme.isEmpty(); }
};

// Reads the list and checks it: a row without a counted quantity, a count
// below 0 that differs from the book quantity, and once a date text that is
// not a date. Rows of articles that no longer exist are left out.
TInventurPruefung UInventurPruefen(Db::Connection& con, const QString& datumText);

// The box that names the faulty rows.
QString UInventurProblemtext(const QStringList& probleme);

struct TInventurVorgaben {
    QDate datum;
    QTime uhrzeit;
    QString sachbearbeiter;
    QString bemerkung;
    bool freigebenBeiNull = false; // LagerortFreigeben 'J'
};

struct TInventurErgebnis {
    TBuchungsergebnis buchung;
    int zeilen = 0;      // rows booked
    int korrekturen = 0; // of those, rows counted differently
};

// Books the checked rows in one transaction (see above). Never throws; the
// result carries the failed step's text or the lock message.
TInventurErgebnis UInventurBuchen(Db::Connection& con, const TInventurPruefung& pruefung, const TInventurVorgaben& v);

// The report after a booking: "12 Artikel/Lagerorte bearbeitet - 3 Artikel/Lagerorte Korrektur gebucht".
QString UInventurErgebnistext(const TInventurErgebnis& e);
