#pragma once
// The booking run of a movement list: every row not yet booked is checked
// first (the first faulty row ends the run before anything is booked), then
// each is booked as a receipt, issue or transfer in a transaction of its own
// and marked "G". Rows marked "G" are neither checked nor booked again.

#include "bookings/receipt/Listenzeile.h"
#include "db/Dataset.h"

// What the run needs of the list form.
class TListenbuchungSicht {
public:
    virtual ~TListenbuchungSicht() = default;
    // Points the grid at the column of a field.
    virtual void TabellenSpalteEinstellen(const QString& feldname) = 0;
    // The panel's clerk and remarks.
    virtual TZeilenvorgaben vorgaben() const = 0;
    // The customer chosen on the form (empty without the customer module).
    virtual QString kundennummer() const = 0;
};

// The current row of the list as its checks and bookings read it.
TListenzeile UListenzeileLesen(const Db::Dataset& liste);

// Checks every row not marked "G" from the first, with the list's grid
// updates suspended and the look-ups prepared once: by kind ("E", "ES",
// "A", "AS", "U"; any other shows 604 on the kind column). The first faulty
// row ends the pass and stays current; true when every row passed.
bool AlleZeilenPruefen(Db::Dataset& liste, TListenbuchungSicht& sicht);

// Books every row not marked "G" from the first and marks a booked row "G";
// a row whose booking fails stays unmarked and the run goes on. A booked
// row whose mark cannot be saved ends the run with an error naming it in
// `fehler` (so that it is never booked twice), as does an unexpected error.
// Returns the number of rows booked.
int AlleZeilenBuchen(Db::Dataset& liste, TListenbuchungSicht& sicht, QString& fehler);

// SpeedBtScannerDatenimportBuchenClick without the form: a row being edited
// is saved, an empty list is told by mode (615, 637, 638), 614 is asked,
// the rows are checked and booked, the list and the data module's views are
// refreshed, and 612/613 tell how many rows were booked. Returns that number.
int UListeBuchen(Db::Dataset& liste, int modus, TListenbuchungSicht& sicht);
