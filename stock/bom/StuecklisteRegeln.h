#pragma once
// Keeping bills of materials without a window: saving one component line,
// copying a whole list to another finished part, and the sums of a list.

#include "StuecklistenEditor.h"
#include "db/Connection.h"

#include <QString>

namespace Db {
class Dataset;
}

// The finished part whose list the form shows (the editor leaves it out of
// its component choice).
extern QString StuecklisteFertigteil;

// Writes the line as a component of the finished part: the row of that pair
// is changed, or a new one inserted; created and changed dates become today,
// descriptions and group are copied from the component's article when it
// exists. One transaction; false, with nothing written, on any failure (a
// quantity or warehouse that is not a number, the finished part itself as
// its component, a database error).
bool UKomponenteSpeichern(Db::Connection& con, const QString& fertigteil, const TKomponentenzeile& zeile);

// Whether the finished part's list holds the article as a component.
bool UStuecklisteEnthaelt(Db::Connection& con, const QString& fertigteil, const QString& komponente);
// Whether the finished part has components.
bool UStuecklisteVorhanden(Db::Connection& con, const QString& fertigteil);

// Copies every component row of the source to the target in one transaction
// (dates today, AD_USER and AD_APLATZ empty); false, with nothing copied, on
// any failure.
bool UStuecklisteKopieren(Db::Connection& con, const QString& quelle, const QString& ziel);

// The sum text over the rows of a component list (ZQueryStckliste): quantity,
// sales price (per packaging unit when the unit is above 1) and, once, the
// warning for components without a sales price. The dataset goes back to its
// first row. A failure gives the fixed error text.
QString UStuecklisteSummentext(Db::Dataset& komponenten);
