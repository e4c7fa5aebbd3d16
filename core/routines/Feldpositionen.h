#pragma once
// Stored grid layouts: the order of a grid's columns (the field order of its
// dataset) and their widths, kept per workstation in the table Feldpositionen
// of the private database under a fixed grid key.
//
// The keys and what they stand for are fixed below. Most grids live on
// windows that are built later than this unit; such a window registers its
// grid under its key when it builds it (UFeldpositionenGridAnmelden), and a
// data module other than DataModuleMain registers its dataset the same way.
// Until both are there, a load of the key changes nothing and a save of it
// leaves its stored rows alone.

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

// One grid key with the dataset whose fields it orders, the grid whose
// columns take the widths, and the question asked before saving.
struct TTabellenansicht {
    const char* tabKz;
    const char* datenmodul;   // "DataModuleMain" or "DataModuleKunden"
    const char* datenmenge;
    const char* grid;         // owning window and grid, as "Formular.Grid"
    int frage;                // catalogue number of the question
};

// The seventeen keys, in the order of the program's windows.
const QVector<TTabellenansicht>& UTabellenansichten();
// The entry of a key (compared exactly), or nullptr.
const TTabellenansicht* UTabellenansicht(const QString& tabKz);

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
