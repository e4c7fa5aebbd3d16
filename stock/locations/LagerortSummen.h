#pragma once
// The sums of the location form's status line: the articles stored at the
// location and the movements listed for it.

#include <QString>

namespace Db {
class Dataset;
}

// "Summen: Lagerortbestände: …" over the rows of the location's article list
// (LAGERORTBESTAND, VERPACKUNGSEINHEIT, EK_EURO, VK_EURO); the prices are per
// packing unit when it is above 1. The list stands on its first row
// afterwards; its controls are disabled meanwhile.
QString UZugeordneteArtikelSummen(Db::Dataset& artikel);

// "Summen: Eingänge: …" and the three other kinds over the movement list of
// one location (kind 0 to 3, see UWarenbewegungenAbfrage); empty for any
// other kind.
QString UWarenbewegungenSummen(Db::Dataset& bewegungen, int art);
