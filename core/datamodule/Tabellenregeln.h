#pragma once
// The rules of the shared datasets, kept by the area that owns each dataset's
// window. The data module's event handlers call the rules object that the
// area registered at start (ArtikelRegelnAnmelden() and the like, called by
// the program's start); while a family has none, its handlers do nothing.
//
// Posts and deletes of the article, location and supplier lists run as one
// commit unit (Db::Dataset::setUnitConnection): vorSpeichern/vorLoeschen
// (checks, the number draw, the dependent writes) run inside it with the
// row's own write and refuse by throwing (Regeln::ablehnen,
// Db::abortOperation, a database error); speicherfehler/loeschfehler see an
// error after the unit was rolled back; nachSpeichern/nachLoeschen run after
// the commit and do the display work (look-up additions, re-reads).

#include "db/Dataset.h"
#include "db/DataSource.h"

#include <memory>

// The rules of one dataset with its own window. Every step is optional.
class TDatenmengenRegeln {
public:
    virtual ~TDatenmengenRegeln() = default;

    virtual void vorEinfuegen(Db::Dataset&) {}
    virtual void neuerSatz(Db::Dataset&) {}
    virtual void nachEinfuegen(Db::Dataset&) {}
    virtual void vorSpeichern(Db::Dataset&) {}
    virtual Db::PostErrorAction speicherfehler(Db::Dataset&, const Db::DatabaseError&) {
        return Db::PostErrorAction::Fail;
    }
    virtual void nachSpeichern(Db::Dataset&) {}
    virtual void nachAbbruch(Db::Dataset&) {}
    virtual void vorLoeschen(Db::Dataset&) {}
    virtual Db::PostErrorAction loeschfehler(Db::Dataset&, const Db::DatabaseError&) {
        return Db::PostErrorAction::Fail;
    }
    virtual void nachLoeschen(Db::Dataset&) {}
    virtual void nachBlaettern(Db::Dataset&) {}
    // The data source of the dataset (or of the list that follows it) changed.
    virtual void datenGeaendert(Db::DataSource&, Db::Field*) {}
};

// The article list (ZQueryMain) and the lists on the article pages: the
// pictures and documents of the current article and its movement journals.
class TArtikelTabellenregeln : public TDatenmengenRegeln {
public:
    virtual void bilderVorEinfuegen(Db::Dataset&) {}
    virtual void bilderDatenGeaendert(Db::DataSource&, Db::Field*) {}
    virtual void dokumenteVorEinfuegen(Db::Dataset&) {}
    enum class Bewegungsliste { Wareneingaenge,
                                Warenausgaenge,
                                Warenumbuchungen };
    virtual void bewegungslisteGeaendert(Bewegungsliste, Db::DataSource&) {}
};

// The storage locations (ZQueryLager); datenGeaendert follows the list of the
// location's articles (DataSrcLagerortZUgArtikel).
class TLagerTabellenregeln : public TDatenmengenRegeln {};

// The suppliers (ZQueryLieferanten).
class TLieferantenTabellenregeln : public TDatenmengenRegeln {};

// The registered rules objects; the areas fill their slot at start.
struct TTabellenregeln {
    std::unique_ptr<TArtikelTabellenregeln> artikel;
    std::unique_ptr<TLagerTabellenregeln> lager;
    std::unique_ptr<TLieferantenTabellenregeln> lieferanten;
    // The lists that only their own windows fill: the scanner import and
    // picking lists, the stock-taking list, the order list.
    std::unique_ptr<TDatenmengenRegeln> scannerImport;
    std::unique_ptr<TDatenmengenRegeln> inventur;
    std::unique_ptr<TDatenmengenRegeln> bestellungen;
};

TTabellenregeln& UTabellenregeln();
