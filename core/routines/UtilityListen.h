#pragma once
// Look-up lists and histories: the search-term histories of the article,
// customer and order searches (table Suchbegriffe of the private database),
// the group and unit drop-downs, the remark histories of receipts, issues and
// transfers (WE_/WA_/WU_BEMERKUNGEN of the stock database) and the text form
// of a location entry ("A-01 | 3 [Bstd.: 12]").
//
// The drop-downs belong to windows that are created later than this unit;
// each window announces its lists by control name with UListeAnmelden, and
// the routines that work on a window's control find it
// there. A list that is not announced is left alone.

#include <QString>
#include <QStringList>

class QComboBox;

// Separator between location name and warehouse number, and the marker from
// which a location entry carries its stock.
inline const QString LagerortTrenner = QStringLiteral(" | ");
inline const QString LagerortBestandMarke = QStringLiteral(" [");

// --- drop-downs of the windows ----------------------------------------------
// Orders the entries of a sorted drop-down: German collation, without regard
// to letter case ("aussen, Boden, regal, Überlager, Zwischenlager").
void UListeSortieren(QStringList& werte);

// A window announces a list under its control name ("CmbBoxStammdatenSuchbegriff",
// "DBCmbBoxGruppe", "CmbBoxWarenumbuchungBemerkungen2", ...); nullptr removes it.
// The announcement ends by itself when the control is destroyed.
void UListeAnmelden(const QString& steuerelement, QComboBox* box);
QComboBox* UAngemeldeteListe(const QString& steuerelement);

// --- search-term histories ----------------------------------------------------
// Moves the box's text to the top of its list (the stored spelling is kept
// and selected) or inserts it there. False only without a box.
bool USuchbegriffMerken(QComboBox* box);
// Fills the list of a key ("Main", "Kunde", "Auftrag"; "TabSuch" and
// "WarenbewegungenEdit" show the terms of "Main") in stored order. An
// unknown key or a list not announced changes nothing. True.
bool USuchbegriffeLaden(const QString& schluessel);
// Replaces the key's rows by the first 20 entries of its list, all or
// nothing. Other keys only have their rows deleted. False on an error, or
// when the key's list is not announced (the stored rows then stay).
bool USuchbegriffeSpeichern(const QString& schluessel);
// Deletes the key's rows (errors reach the caller).
void USuchbegriffeLoeschen(const QString& schluessel);

// --- groups and units -----------------------------------------------------------
// Refill a list (sorted, one empty entry first) from ARTIKELGRUPPEN /
// ARTIKELMENGENEINHEITEN; the versions without argument fill the main
// window's DBCmbBoxGruppe / DBCmbBoxMengeneinheiten. On an error the list is
// left empty.
void UGruppenLaden(QComboBox* box);
void UMengeneinheitenLaden(QComboBox* box);
void UGruppenLaden();
void UMengeneinheitenLaden();

// --- remark histories -------------------------------------------------------------
// Refills the box (sorted, one empty entry first) with the remarks of one
// field ("B1" to "B5") of a remark table. Only "WE_BEMERKUNGEN",
// "WA_BEMERKUNGEN" and "WU_BEMERKUNGEN" are read; any other name, like a
// database error, leaves the list empty.
void UBemerkungenLaden(QComboBox* box, const QString& tabelle, const QString& feld);
// Add each non-empty remark that its table does not yet hold under its field
// "B1" to "B5". Errors reach the caller (Db::DatabaseError).
void UWEBemerkungenSpeichern(const QString& t1, const QString& t2, const QString& t3, const QString& t4,
                             const QString& t5);
void UWABemerkungenSpeichern(const QString& t1, const QString& t2, const QString& t3, const QString& t4,
                             const QString& t5);
void UWUBemerkungenSpeichern(const QString& t1, const QString& t2, const QString& t3, const QString& t4,
                             const QString& t5);
// The transfer remarks as the main window's boxes CmbBoxWarenumbuchungBemerkungen
// to CmbBoxWarenumbuchungBemerkungen5 hold them.
void UWUBemerkungenSpeichern();

// --- location entries -------------------------------------------------------------
// "A-01 | 3" and "A-01 | 3 [Bstd.: 12]".
void ULagerortText(const QString& lager, const QString& lagerort, QString& text);
void ULagerortTextMitBestand(const QString& lager, const QString& lagerort, const QString& bestand, QString& text);
// Splits an entry (its stock part ignored) into warehouse and location; false
// with both outs emptied when the text holds no separator.
bool ULagerortTextZerlegen(const QString& text, QString& lager, QString& lagerort);
