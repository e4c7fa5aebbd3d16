#pragma once
// The statements of the movement journal as data: ten variants for each of
// the three journals (one article or all, by time filter), the fifteen sort
// orders, and what one read of a view needs (statement, parameters, whether
// the article comes from the article list). No window and no database here.
//
// The chosen sort order goes into the statement in place of its ORDER BY, so
// a view is read in portions in that order; its columns come only from the
// fixed list below, qualified by the journal's table, and every value is a
// bound parameter.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

// The three journals in the order every handler reads them.
enum class Journal { Eingang = 0,
                     Ausgang = 1,
                     Umbuch = 2 };
inline constexpr std::array<Journal, 3> AlleJournale{Journal::Eingang, Journal::Ausgang, Journal::Umbuch};

// Items of "Welche(n) Artikel zeigen ..".
enum class ArtikelWahl { Alle = 0,
                         Aktueller = 1,
                         Anderer = 2 };
// Items of "Zeit-Filter ..".
enum class Zeitfilter { Aus = 0,
                        Zeitraum = 1,
                        Jahr = 2,
                        Monat = 3,
                        Tag = 4,
                        Heute = 5 };

// The table name of a journal ("Eingang", "Ausgang", "Umbuch").
QString JournalTabelle(Journal j);

// The thirty statements, built once from the ten of Eingang: index
// [journal][variant], variant 0 to 9 in the order one article/all articles ×
// all time, month, year, day, range.
using WarbewStatements = std::array<std::array<QString, 10>, 3>;
WarbewStatements WarbewStatementsBilden();
// The variant of an article choice and a time filter ("Heute" reads as a day).
int WarbewVariante(ArtikelWahl wahl, Zeitfilter filter);

// The fifteen entries of "Sortieren nach ..".
const QStringList& WarbewSortierEintraege();
// The client-side sort text of an entry as the journal lists it
// ("ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc"); empty out of range.
QString WarbewSortierung(Journal j, int eintrag);
// The statement with the ORDER BY of the sort entry, its columns qualified
// by the journal's table.
QString WarbewSortiert(const QString& statement, Journal j, int eintrag);

// What the time filter's controls hold.
struct TWarbewZeit {
    QDate von, bis, heute;
    QString jahrText;  // the selected year; empty when none
    QString monatName; // "Januar" to "Dezember"
};

// One read of a view: the statement and its bound parameters; `artikelAusListe`:
// :Artikelnummer comes from the article list's current row.
struct TWarbewLesen {
    QString sql;
    QList<QPair<QString, QVariant>> parameter;
    bool artikelAusListe = false;
};

// The read of one journal; std::nullopt when the year text is no number.
std::optional<TWarbewLesen> WarbewLesen(const WarbewStatements& statements, Journal j, ArtikelWahl wahl,
                                        Zeitfilter filter, const TWarbewZeit& zeit, int sortierung);

// The years of the year list: 1990 to the given year.
QStringList WarbewJahre(int bisJahr);

// The report "Warenausgänge: Artikel -> Welche Kunden": its own statement,
// with or without the article; it ignores the time filter.
QString WarbewKundenStatement(bool einArtikel);
