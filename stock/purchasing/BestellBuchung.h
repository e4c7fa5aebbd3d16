#pragma once
// Booking the order list into the article master data, without a window.
//
// One transaction on the stock connection books every line from the first:
// the order date, the quantity on order raised relative to the stored value
// (so two lines of one article both count and another workstation's order
// is kept), the delivery date (the line's, else today plus the article's
// delivery time) and the line's order number where the article has none.
// A line whose article is not in Stammdaten is left out. The lines booked are
// then marked BESTELLT in one transaction of the private connection, after
// the stock commit, so a rolled-back booking marks nothing. Nothing is shown.

#include "db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVector>

// One line of the order list as the booking reads it.
struct TBestellbuchungszeile {
    QString artikelnummer;
    double menge = 0;
    QDateTime termin; // invalid: none
    QString bestellnummer;
};

// The lines of the order list in its order (by supplier number, as the grid shows it).
QVector<TBestellbuchungszeile> UBestellzeilenLesen(Db::Connection& prv);

struct TBestellbuchung {
    enum class Ausgang {
        Gebucht,  // committed (lines not found left out)
        Fehler,   // a line failed: rolled back
        Gesperrt, // a lock wait ran out: rolled back
    };
    Ausgang ausgang = Ausgang::Gebucht;
    int gebucht = 0;               // lines booked (0 after a rollback)
    QStringList nichtGefunden;     // article numbers of lines left out, in line order
    QString fehlerArtikel;         // the line that failed
    QString fehlertext;            // its database text, or the lock message
    QStringList unmarkiert;        // booked lines whose mark could not be written
    QString markierungsfehlertext; // the private database's text for that
};

// Books the lines on `lager` (no transaction open) and marks the booked ones
// in Bestell on `prv`.
TBestellbuchung UBestellungenBuchen(Db::Connection& lager, Db::Connection& prv,
                                    const QVector<TBestellbuchungszeile>& zeilen, const QDate& heute);
