/*
 * Moves grid layouts between the screen and the private database. Windows and data modules
 * register their grid or dataset under a key; load and save look both up again on each call, so
 * neither holds on to a window. All SQL runs through the one shared query ZQueryVar1, which is why
 * load and save first test that it is free and set it up anew for each statement. A save wraps the
 * delete in its own transaction, and the right-click handler puts a question in front of the save.
 */
#include "Feldpositionen.h"

#include "datamodule/DataModuleMain.h"
#include "Meldungen.h"
#include "UtilityTabellen.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"
#include "widgets/DBGrid.h"

#include <QHash>
#include <QPointer>

bool TabellenansichtenZurueckgesetzt = false;

namespace {

const char* const Hauptmodul = "DataModuleMain";
const QString Leeren = QStringLiteral("Leeren");

constexpr int MeldungNichtGeloescht = 1400;
constexpr int MeldungVar1Belegt = 1401;

// The QPointer entries turn null when their grid is destroyed, so a look-up after a window has
// closed gives nullptr instead of a dangling pointer.
QHash<QString, QPointer<Widgets::TDBGrid>>& angemeldeteGrids() {
    static QHash<QString, QPointer<Widgets::TDBGrid>> grids;
    return grids;
}

QHash<QString, QPointer<Db::Dataset>>& angemeldeteDatenmengen() {
    static QHash<QString, QPointer<Db::Dataset>> datenmengen;
    return datenmengen;
}

void warnung(int nummer) {
    Dlg::showMessage(Dlg::Kind::Warning, UMeldungstext(SpracheDeutsch, nummer), Dlg::Ok);
}

// ZQueryVar1 is shared by many routines; a busy one is never waited for.
bool var1Frei() {
    if (!DataModuleMain->ZQueryVar1->active()) return true;
    warnung(MeldungVar1Belegt);
    return false;
}

// Closes whatever the query held and replaces connection and SQL; binding P1 and opening or
// executing are left to the caller. It does not test whether the query is in use.
Db::Query* var1MitSql(const QString& sql) {
    Db::Query* q = DataModuleMain->ZQueryVar1;
    q->close();
    q->setConnection(DataModuleMain->ZConPrv);
    q->setSql(sql);
    return q;
}

// The first data column of the grid that shows the field (exact name), or -1.
int spalteDesFeldes(const Widgets::TDBGrid* grid, const QString& feldname) {
    for (int c = 0; c < grid->columnCount(); ++c)
        if (const Db::Field* f = grid->columnField(c); f && f->fieldName() == feldname) return c;
    return -1;
}

// The first field of the dataset with the name (exact), or nullptr.
Db::Field* feldNamens(const Db::Dataset* ds, const QString& feldname) {
    for (int i = 0; i < ds->fieldCount(); ++i)
        if (ds->field(i)->fieldName() == feldname) return ds->field(i);
    return nullptr;
}

struct Ansicht {
    Db::Dataset* datenmenge = nullptr;
    Widgets::TDBGrid* grid = nullptr;
    bool vorhanden() const { return datenmenge && grid; }
};

Ansicht ansichtZu(const QString& tabKz) {
    return {UFeldpositionenDatenmenge(tabKz), UFeldpositionenGrid(tabKz)};
}

// Needs the rows in ascending Feldpos, as the load's ORDER BY delivers them: fields are placed
// from the front. With fields A, B, C and stored positions C=0, A=1, B=2, C goes to the front
// first, then A and B follow behind it. Stored names the dataset no longer has are passed over.
void layoutAnwenden(Db::Query* zeilen, const Ansicht& a) {
    for (zeilen->first(); !zeilen->eof(); zeilen->next()) {
        const QString feldname = zeilen->fieldByName(QStringLiteral("Feldname")).asString();
        if (Db::Field* f = feldNamens(a.datenmenge, feldname))
            f->setIndex(zeilen->fieldByName(QStringLiteral("Feldpos")).asInteger());
        // Looked up after the field got its new index, since that move may change which column
        // shows it.
        const int spalte = spalteDesFeldes(a.grid, feldname);
        if (spalte >= 0) a.grid->setColumnWidth(spalte, zeilen->fieldByName(QStringLiteral("Feldbreite")).asInteger());
    }
}

// Appends one row per dataset field, so `ziel` must already be open on a result with these four
// columns.
void layoutSchreiben(Db::Query* ziel, const QString& tabKz, const Ansicht& a) {
    for (int i = 0; i < a.datenmenge->fieldCount(); ++i) {
        const Db::Field* f = a.datenmenge->field(i);
        const int spalte = spalteDesFeldes(a.grid, f->fieldName());
        ziel->append();
        ziel->fieldByName(QStringLiteral("TabKz")).setValue(tabKz);
        ziel->fieldByName(QStringLiteral("Feldname")).setValue(f->fieldName());
        // A field that no column shows is stored with width 0, so that its position is kept too.
        ziel->fieldByName(QStringLiteral("Feldbreite")).setValue(spalte >= 0 ? a.grid->columnWidth(spalte) : 0);
        ziel->fieldByName(QStringLiteral("Feldpos")).setValue(f->index());
        ziel->post();
    }
}

} // namespace

// Kept whether the key is registered yet or not; it is looked up by key.
void UFeldpositionenGridAnmelden(const QString& tabKz, Widgets::TDBGrid* grid) {
    angemeldeteGrids().insert(tabKz, grid);
}

void UFeldpositionenDatenmengeAnmelden(const QString& tabKz, Db::Dataset* datenmenge) {
    const TTabellenansicht* a = UTabellenansicht(tabKz);
    // Unlike a grid, a dataset is kept only if its key is already registered; an earlier call is
    // dropped without notice.
    if (a && qstrcmp(a->datenmodul, Hauptmodul) != 0) angemeldeteDatenmengen().insert(tabKz, datenmenge);
}

Db::Dataset* UFeldpositionenDatenmenge(const QString& tabKz) {
    const TTabellenansicht* a = UTabellenansicht(tabKz);
    if (!a) return nullptr;
    if (qstrcmp(a->datenmodul, Hauptmodul) == 0)
        return DataModuleMain ? DataModuleMain->datenmenge(QLatin1String(a->datenmenge)) : nullptr;
    return angemeldeteDatenmengen().value(tabKz).data();
}

Widgets::TDBGrid* UFeldpositionenGrid(const QString& tabKz) {
    return UTabellenansicht(tabKz) ? angemeldeteGrids().value(tabKz).data() : nullptr;
}

bool UFeldpositionenLaden(const QString& tabKz) {
    if (!var1Frei()) return false;
    TAusleihe<Db::Query> q(var1MitSql(QStringLiteral("SELECT * FROM Feldpositionen WHERE TabKz = :P1 ORDER BY Feldpos")));
    q->setParam(QStringLiteral("P1"), tabKz);
    q->open();
    const Ansicht a = ansichtZu(tabKz);
    if (a.vorhanden()) layoutAnwenden(q.get(), a);
    return true;
}

bool UFeldpositionenLoeschen(const QString& tabKz) {
    try {
        // Inside a caller's unit a failure undoes only this delete.
        Db::Transaktion t(*DataModuleMain->ZConPrv);
        // This reuses ZQueryVar1 without testing it, so a caller must have made sure it is free,
        // as the save does.
        Db::Query* q = var1MitSql(QStringLiteral("DELETE FROM Feldpositionen WHERE TabKz = :P1"));
        q->setParam(QStringLiteral("P1"), tabKz);
        q->execSql();
        t.commit();
        return true;
    } catch (const Db::DatabaseError&) {
        return false;
    }
}

bool UFeldpositionenSpeichern(const QString& tabKz) {
    if (!var1Frei()) return false;
    const Ansicht a = ansichtZu(tabKz);
    // A known key whose window is not built yet has no layout on screen:
    // its stored layout stays untouched.
    if (UTabellenansicht(tabKz) && !a.vorhanden()) return true;

    // Deleting the old rows and writing the new ones succeed or fail together.
    Db::Transaktion block(*DataModuleMain->ZConPrv);
    if (!UFeldpositionenLoeschen(tabKz)) {
        // The transaction ends before the message appears, so it is not held open while the box
        // waits for the user.
        block.rollback();
        DataModuleMain->ZQueryVar1->close();
        warnung(MeldungNichtGeloescht);
        return false;
    }
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar1);
    // Works only while "Leeren" is not a registered key: registered without a grid, it would have
    // returned above and deleted nothing.
    if (tabKz == Leeren) {
        var1MitSql(QStringLiteral("DELETE FROM FELDPOSITIONEN"))->execSql();
    } else if (a.vorhanden()) {
        // The delete above ran in the same transaction, so this opens without old rows and serves
        // as the target for the appends. `q` is the same ZQueryVar1 that is set up here.
        var1MitSql(QStringLiteral("SELECT TabKz, Feldname, Feldbreite, Feldpos FROM Feldpositionen WHERE TabKz = :P1"));
        q->setParam(QStringLiteral("P1"), tabKz);
        q->open();
        layoutSchreiben(q.get(), tabKz, a);
        q->close();
    }
    // An unregistered key other than "Leeren" arrives here with its stored rows deleted and none
    // written.
    block.commit();
    return true;
}

bool UFeldpositionenSpeichernNachFrage(const QString& tabKz) {
    const TTabellenansicht* a = UTabellenansicht(tabKz);
    if (!a || TabellenansichtenZurueckgesetzt) return false;
    if (!Dlg::askYesNo(UMeldungstext(SpracheDeutsch, a->frage))) return false;
    return UFeldpositionenSpeichern(tabKz);
}
