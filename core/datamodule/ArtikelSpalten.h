#pragma once
// The article columns: the 62 columns of Stammdaten. Their one list is the
// field declaration of ZQueryMain (DataModuleMain_Felder.cpp), in the order
// that is the article grid's default column order; the select of ZQueryMain
// is built from it. The main window's base select of the article list is a
// fixed text of its own order and spelling; it names the same columns.

#include <QString>
#include <QStringList>

// The column names in their declared order.
QStringList UArtikelSpalten();
// The select list of ZQueryMain: the names joined by ", ".
QString UArtikelSpaltenText();

// The base select of the article list without ORDER BY (the main window's
// StammdatenGrundSelect), exactly as written, its blanks included.
extern const char* const StammdatenGrundSelectText;
