#pragma once
// The rules of the suppliers (table Lieferanten, dataset ZQueryLieferanten):
// a supplier has a number and a name that no other supplier has, keeps its
// number once stored, and a number that is the counter's next one moves the
// counter along. The supplier form (TLieferantenSicht) follows the current
// supplier.

// Registers the supplier rules with the data module's handlers.
void LieferantenRegelnAnmelden();

// True when the supplier number / Name1 of ZQueryLieferanten's current row
// already stands in Lieferanten.
bool DataModMain_LieferantennummerVorhanden();
bool DataModMain_LieferantenNameVorhanden();
