#pragma once
// The rules of the article master table Stammdaten and of the lists on the
// article pages: numbering from the counter of ALSYSTEM, the characters and
// uniqueness of the article number, the look-up additions after a save, the
// delete with its dependent rows, the insert guards of the picture and
// document lists, and the displays of the main window (TArtikelSicht) that
// follow the current article.

#include <QString>

// Registers the article rules with the data module's handlers.
void ArtikelRegelnAnmelden();

// 'J' while the picture / document lists refuse inserts; the main window's
// store routines set 'N' only while they insert themselves. Initially "J".
extern QString BildEinfuegenGesperrt;
extern QString DokumentEinfuegenGesperrt;
// Path of a picture picked but not yet stored; emptied by the picture
// list's display rule.
extern QString NeuerBildpfad;

// True when the article number of ZQueryMain's current row already stands in
// Stammdaten.
bool DataModMain_ArtikelnummerVorhanden();

// The article's stock at its locations as texts in the German number format:
// the free stock (every warehouse but 99) and the stock in warehouse 99.
// Both are "n.v." when the locations cannot be read.
void UFreierLagerbestand(const QString& artikelnummer, QString& freierBestand, QString& bestandLager99);
