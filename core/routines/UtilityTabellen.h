#pragma once
// Scratch datasets and generic table routines.
//
// The main data module lends the scratch datasets ZQueryVar1..ZQueryVar4 and
// ZTblVar1 to every window. A borrower gives one a connection, SQL and
// parameters, uses it and returns it to its rest state: closed, no
// connection, no master link, no SQL (no table name), no parameters, no
// client-side sort or filter. TAusleihe does the return on every path:
//
//   TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar3, DataModuleMain->ZConMain);
//   q->setSql(...); q->setParam("P1", nummer); q->open(); ...
//   // back in its rest state here, also after an exception
//
// Table and column names in the statements of this unit come only from the
// program's own lists; every value is a bound parameter.

#include "db/Connection.h"
#include "db/Query.h"

#include <QString>
#include <QStringList>

bool UZQueryVar1Grundstellung();
bool UZQueryVar2Grundstellung();
bool UZQueryVar3Grundstellung();
bool UZQueryVar4Grundstellung();
bool UZTblVar1Grundstellung();

// The rest state for any query or table; never throws.
void UDatenmengeGrundstellung(Db::Query* query);
void UDatenmengeGrundstellung(Db::Table* table);

template <class D>
class TAusleihe {
public:
    explicit TAusleihe(D* datenmenge, Db::Connection* con = nullptr) : m_ds(datenmenge) {
        if (con) m_ds->setConnection(con);
    }
    ~TAusleihe() { UDatenmengeGrundstellung(m_ds); }
    TAusleihe(const TAusleihe&) = delete;
    TAusleihe& operator=(const TAusleihe&) = delete;

    D* operator->() const { return m_ds; }
    D& operator*() const { return *m_ds; }
    D* get() const { return m_ds; }

private:
    D* m_ds;
};

// Deletes the rows of a stock-database table that match one to three key
// values, in a transaction on ZConMain, through ZQueryVar2. Type letters:
// "S" text, "I" integer, "F" number in the German format. Key field 1 alone,
// 1 and 2, or all three (when key field 3 is given). Value 2 and 3 are bound
// only when not empty. True when deleted or nothing matched; false (after a
// message) while ZQueryVar2 is busy, for a table or column the program does
// not know, or on a database or conversion error.
bool UDatensatzLoeschen(const QString& tabelle, const QString& feld1, const QString& typ1, const QString& feld2,
                        const QString& typ2, const QString& feld3, const QString& typ3, const QString& wert1,
                        const QString& wert2, const QString& wert3);

// Deletes every row of a table: datenbank 1 the stock database, any other
// value the private database. Errors, also an unknown table, are thrown
// (Db::DatabaseError); ZQueryVar2 is released either way.
void UTabelleLeeren(const QString& tabelle, int datenbank);

// Whether Stammdaten (stock) / Bestell (private) holds the article number.
bool UArtikelVorhanden(const QString& artikelnummer);
bool UBestellungVorhanden(const QString& artikelnummer);

// The booking data of an article; true when exactly one row was found, and
// only then are the outs written. Empty number columns give 0.
bool UArtikeldatenLesen(const QString& artikelnummer, QString& bezeichnung1, QString& bezeichnung2,
                        QString& bezeichnung3, QString& gruppe, double& vkPreis, QString& mengeneinheit,
                        double& verpackungseinheit, double& vorgabeWaMenge, double& vorgabeWeMenge);

// The article's main location (HAUPTLAGERORT exactly 'J'); true when it has
// one, and only then are the outs written.
bool UHauptlagerortLesen(const QString& artikelnummer, int& lager, QString& lagerort);

// The program's own table names as the statements write them, or an empty
// string for a name that is none of them (compared without letter case).
// datenbank 1: stock database, any other value: private database. The two
// settings tables are not on the lists: their one row is never deleted.
QString UBekannteTabelle(const QString& name, int datenbank);
// Those names: datenbank 1 the stock database, any other the private one.
QStringList UBekannteTabellen(int datenbank);

// Posts the pending edit or insert of a dataset. A post that a handler
// refuses is cancelled (false); one that the database rejects is cancelled
// and its error thrown on. Either way the dataset is back in Browse, so a
// failed post never blocks the next edit of the same dataset.
bool UPostenOderAbbrechen(Db::Dataset& ds);

// Adds a value to a look-up table (one text column) unless a row holds it in
// exactly this spelling. A value wider than the column is not added: the
// table could not store it. Errors are thrown; the table stays in Browse.
void UNachschlagewertErgaenzen(Db::Table& tabelle, const QString& spalte, const QString& wert);
