#pragma once
// Stored grid layouts: the order of a grid's columns (the field order of its
// dataset) and their widths, kept per workstation in the table Feldpositionen
// of the private database under a fixed grid key.
//
// The areas register their keys at start (UTabellenansichtAnmelden in
// events/Registrierung.h); a key that is not registered is unknown here. A
// window registers its grid under its key when it builds it
// (UFeldpositionenGridAnmelden), and a data module other than DataModuleMain
// registers its dataset the same way. Until both are there, a load of a
// registered key changes nothing and a save of it leaves its stored rows
// alone.

#include "events/Registrierung.h"

#include <QString>
#include <QVector>

namespace Db {
class Dataset;
}
namespace Widgets {
class TDBGrid;
}

// Set by the settings form after it reset every stored layout: until the
// next start no grid offers to save its layout, so the old layouts still on
// screen cannot be written back. False at every start.
extern bool TabellenansichtenZurueckgesetzt;

// A window registers the grid of its key when it builds it. The grid is
// forgotten when it is destroyed. "AktSerChar" and "AltSerChar" share a grid.
void UFeldpositionenGridAnmelden(const QString& tabKz, Widgets::TDBGrid* grid);
// A data module other than DataModuleMain registers the dataset of its key.
// Datasets of DataModuleMain are taken from it by name; registering one of
// its keys is ignored.
void UFeldpositionenDatenmengeAnmelden(const QString& tabKz, Db::Dataset* datenmenge);
// The dataset and grid of a key as they are now (nullptr when not there).
Db::Dataset* UFeldpositionenDatenmenge(const QString& tabKz);
Widgets::TDBGrid* UFeldpositionenGrid(const QString& tabKz);

// Restores the stored layout of the key. False (after message 1401) when the
// scratch query ZQueryVar1 is in use; true otherwise, also for a key without
// rows or outside the table. Database errors are thrown.
bool UFeldpositionenLaden(const QString& tabKz);

// Stores the layout of the key in place of its old one; with "Leeren" deletes
// every stored layout. Deleting the old rows and writing the new ones is one
// transaction: on any failure the old layout stays whole. False (after
// message 1401 or 1400) when ZQueryVar1 is in use or the old rows could not
// be deleted; other database errors are thrown.
bool UFeldpositionenSpeichern(const QString& tabKz);

// Deletes the stored rows of the key in a transaction of ZConPrv through
// ZQueryVar1, which stays set up for the caller. False (rolled back, no
// message) on a database error.
bool UFeldpositionenLoeschen(const QString& tabKz);

// The right click on a grid: unless the layouts were reset in this run, asks
// the key's question and on Yes stores the layout. True when it was stored.
bool UFeldpositionenSpeichernNachFrage(const QString& tabKz);
