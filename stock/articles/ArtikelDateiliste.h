#pragma once
// What the picture list (table Bilder) and the document list (table
// Dokumente) of an article share: one row per attached file with its path,
// a remark, the date of attachment and a sort number drawn from a counter of
// ALSYSTEM. The files stay where they are; no routine here deletes one.
// ArtikelBilder.h and ArtikelDokumente.h name the routines per list.
//
// Every value in the statements is a bound parameter; table and column names
// come from the two descriptions below only.

#include "routines/Einstellungen.h"
#include "dialogs/Dialogs.h"

#include <QString>
#include <QVariant>

namespace Db {
class Dataset;
class Query;
} // namespace Db

// One of the two lists.
struct TDateiliste {
    const char* tabelle;     // "Bilder" / "Dokumente"
    const char* pfadspalte;  // "BILDPFAD" / "DOKUMENTENPFAD"
    Zaehler zaehler;         // the counter of the sort numbers
    QString* einfuegeSperre; // BildEinfuegenGesperrt / DokumentEinfuegenGesperrt
    int meldungZuLang;       // 27 / 42, warning
    int meldungDoppelt;      // 18 warning / 40 information
    bool doppeltAlsWarnung;
    int meldungSpeicherfehler; // 18 / 37, error
    int meldungTausch;         // 23 / 41, error
    int meldungLoeschfrage;    // 10 / 36
    int meldungLoeschenLeer;   // 21 / 35
    Db::Query* (*liste)();     // DataModuleMain's ZQueryBilder / ZQueryDokumente
};
extern const TDateiliste Bildliste;
extern const TDateiliste Dokumentliste;

// The longest path and remark the tables hold; a file name longer than the
// remark is cut to it.
inline constexpr int MaxPfadlaenge = 255;
inline constexpr int MaxBemerkungslaenge = 100;

// One row of a list as it was read: the values that find it again.
struct TDateizeile {
    QVariant artikelnummer, sortierung, bemerkung, pfad;
};
TDateizeile UDateizeileLesen(const TDateiliste& art, const Db::Dataset& liste);

// The remark of a new row: the text after the path's last "/" (a ":"
// belongs to the name).
QString UDateinameVonPfad(const QString& pfad);

// Shows message `nummer` of the catalogue in the current language.
void UKatalogMeldung(int nummer, Dlg::Kind art);

// Stores the path for the current article of the article list: refused with
// a message when it is longer than 255 characters or the article has it
// already (checked before the transaction). Then one transaction draws the
// sort number from the counter (the counter raised in the database) and
// inserts the row; a failure rolls back only that transaction, and the
// message follows the rollback. The list's insert guard stands at 'N'
// meanwhile and at 'J' on every way out. True when stored; the list is
// re-read.
bool UDateipfadSpeichern(const TDateiliste& art, const QString& pfad);

// Moves the list's current row one place: "Anfang" up, "Ende" down (24, 25
// at the ends), by exchanging the sort numbers with the neighbour. True when
// moved; the list is re-read and the moved row stays current.
bool UDateiVerschieben(const TDateiliste& art, const QString& richtung, Db::Dataset* liste);

// Exchanges the sort numbers of `verschoben` and of the list's current row
// (the neighbour) in one transaction. Each row is found by article number,
// remark (NULL-safe) and path as read; unless each UPDATE changes exactly
// one row (the neighbour was changed meanwhile) everything is rolled back
// with message 23 / 41. True when exchanged.
bool UDateiSortierungTauschen(const TDateiliste& art, const TDateizeile& verschoben, Db::Dataset* liste);

// Deletes the current row after the question (10 / 36); an empty list gives
// 21 / 35. The file stays; errors are swallowed.
void UDateizeileLoeschen(const TDateiliste& art, Db::Dataset* liste);

// Saves a pending edit of the grid and re-reads the list; on an error the
// edit is cancelled. No message.
void UDateilisteSpeichern(Db::Dataset* liste);
