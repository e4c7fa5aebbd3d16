#pragma once
// The routines of purchasing that run without a window: the proposal
// statements, the quantity to order, the supplier columns of an order line
// and the insert of one line into the order list (table Bestell of the
// private database). Statements come from the fixed texts here; every value
// is a bound parameter.

#include "db/Connection.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

namespace Db {
class Dataset;
}

// RadioGrpBestellwesenSelektion and RadioGrpBestellwesenSort.
namespace BestellSelektion {
inline constexpr int AlleArtikel = 0;
inline constexpr int Bestellvorschlaege = 1;
} // namespace BestellSelektion
namespace BestellSortierung {
inline constexpr int Artikelnummer = 0;
inline constexpr int Lieferant = 1;
inline constexpr int Artikelbezeichnung = 2;
inline constexpr int Gruppe = 3;
inline constexpr int Lagerbestand = 4;
} // namespace BestellSortierung

// The proposal statement of a selection and sort; std::nullopt outside them.
// A proposal is an article whose reorder level is above 0 and whose stock
// plus the quantity on order (empty as 0) is at or below it.
std::optional<QString> UBestellvorschlagSql(int selektion, int sortierung);

// The caption of LblBestellvorschlaege in a message language: German (0) or
// Spanish (1); other languages keep the German text.
QString UBestellvorschlaegeUeberschrift(int selektion, int sprache);

// The columns of a proposal row the quantity is computed from (empty: NULL).
struct TVorschlagswerte {
    std::optional<double> lagerbestand, bestellbestand, maximalbestand, bestellmenge, mindestbestellmenge;
};
TVorschlagswerte UVorschlagswerte(const Db::Dataset& vorschlaege);

// The quantity to order: up to the maximum stock when there is one above the
// reorder level, else up to the reorder level; less the quantity on order;
// at least the minimum order quantity. Written with two decimals in the
// German format; may be 0 or negative.
QString UBestellmenge(const TVorschlagswerte& w);
// The same for the current row of the proposal list.
void Bestellmenge_Berechnen(const Db::Dataset& vorschlaege, QString& menge);

// The supplier columns of an order line.
struct TLieferantendaten {
    int nummer = 0;
    QString name1, name2, name3, strasse, plz, ort, land, fax1, ansprechpartner1, eigeneKdnr;
};

// The supplier whose NAME1 is `name`: true when exactly one row has it, and
// only then are the columns filled; otherwise they stay empty and the number 0.
bool Lieferant_Lesen(Db::Connection& lager, const QString& name, TLieferantendaten& daten);

// Remembers the suppliers read during one run ("&Alle bestellen"), so a
// supplier of many articles is read once.
class TLieferantenSpeicher {
public:
    explicit TLieferantenSpeicher(Db::Connection& lager) : m_lager(lager) {}
    bool lesen(const QString& name, TLieferantendaten& daten);

private:
    Db::Connection& m_lager;
    QHash<QString, std::optional<TLieferantendaten>> m_gelesen;
};

inline const QString KeinLieferant = QStringLiteral("Kein Lieferant");

// One order line as the program writes it.
struct TBestellzeile {
    QString artikelnummer, bezeichnung1, bezeichnung2, bezeichnung3;
    QString menge; // as typed or computed, German format
    QString mengeneinheit;
    double preis = 0, preisEuro = 0; // EK_2W, EK_EURO
    int rabatt = 0;
    TLieferantendaten lieferant;
    QDate datum;
    QVariant verpackungseinheit;
    QString lieferantenartikelnummer;
};

// The article's columns of an order line from a Stammdaten row (the
// proposal list's current row or an article read by number): descriptions,
// unit, prices and discount (empty as 0), packing unit, the supplier's article
// number and LIEFERANT_NAME1 into the supplier name. Quantity, date and the
// other supplier columns are the caller's.
TBestellzeile UBestellzeileAusArtikel(const Db::Dataset& artikel);

// Inserts the line into Bestell on the private connection (inside whatever
// transaction is open). A quantity that is no number fails like the insert
// (Db::DatabaseError). The caller allows the insert (BestellungEinfuegenErlaubt).
void UBestellzeileEinfuegen(Db::Connection& prv, const TBestellzeile& zeile);

// The article numbers in the order list.
QSet<QString> UBestellteArtikel(Db::Connection& prv);

// The text of a catalogue message in the message language.
QString UBestellMeldung(int nummer);
// "Artikelnr.: <nummer>" + line break + message 175.
QString UOhneLieferantText(const QString& artikelnummer);

// Copies the current proposal row into the order list (the quantity
// computed, the supplier read by the article's LIEFERANT_NAME1) in one
// transaction of the private connection. An article without a supplier name
// gets "Kein Lieferant" after warning 175; a name that names no supplier row
// stays with number 0, silently. A failed insert is rolled back and warned
// with 154: false. Shows nothing while the transaction is open.
bool UBestellungUebernehmen(const Db::Dataset& vorschlaege, Db::Connection& lager, Db::Connection& prv,
                            const QDate& heute, TLieferantenSpeicher* lieferanten = nullptr);

// "&Alle bestellen": every proposal from the first whose article is not in
// the order list yet is copied; the list stays on the row it was on. The
// number of lines copied.
int UAlleBestellen(Db::Dataset& vorschlaege, Db::Connection& lager, Db::Connection& prv, const QDate& heute);

// Whether a search term converts to the type of the searched field: a whole
// number, a number in the German format, a date; every other type takes any term.
bool USuchbegriffPasst(const Db::Dataset& ds, const QString& feldname, const QString& begriff);
