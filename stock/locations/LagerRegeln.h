#pragma once
// The rules of the storage locations (table Lager, dataset ZQueryLager): a
// location has a name that no other location has and that the lists can
// separate, keeps its key once stored, and cannot be deleted while articles
// lie there. The location form (TLagerSicht) follows the current location.

#include <QString>

// Registers the location rules with the data module's handlers.
void LagerRegelnAnmelden();

// True when the location name of ZQueryLager's current row already stands in Lager.
bool DataModMain_LagerortVorhanden();

// Whether a location name may be stored: no umlauts, no ß, and none of the
// separators "|", "[" and "]" that the location texts of the lists use.
// Every routine that writes a location name into Lager tests it with this.
bool ULagerortnameErlaubt(const QString& lagerort);
