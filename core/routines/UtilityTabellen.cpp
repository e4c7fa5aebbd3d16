/*
 * Deletes rows, empties tables, counts article rows and reads article data through shared scratch
 * queries, and resets those queries. Names cannot be bound as parameters, so table names are
 * checked against the fixed lists here and column names against the connection's column set, while
 * values travel as :P1 to :P3. The statements borrow ZQueryVar1 or ZQueryVar2 through TAusleihe,
 * whose destructor calls UDatenmengeGrundstellung; results must therefore be copied out before a
 * function returns. Code that still reads one of these two queries must not call a function here
 * that borrows the same one.
 */
#include "UtilityTabellen.h"
#include "datamodule/DataModuleMain.h"
#include "datamodule/DatenmodulRegelnHilfen.h"
#include "UtilityZahlen.h"

#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"

namespace {

// The tables of the two databases as the statements write their names. The
// schema descriptions (schema/*.schema) define the same tables, and a test
// keeps the two alike; the settings tables are left out on purpose.
const char* const StockTabellen[] = {
    "Stammdaten", "Lager", "Lieferanten", "ZugLiefer", "Lagerorte",
    "Eingang", "Ausgang", "Umbuch", "Quikbuch", "Seriennummern",
    "Seriennummern_alt", "Bilder", "Dokumente", "Stckliste", "Inventur",
    "ARTIKELGRUPPEN", "ARTIKELMENGENEINHEITEN", "LAGERORTTYP", "WE_BEMERKUNGEN",
    "WA_BEMERKUNGEN", "WU_BEMERKUNGEN"};

const char* const PrivateTabellen[] = {"Suchbegriffe", "Feldpositionen", "WB_IMPORTPRV",
                                       "WB_WARENAUSGANGPRV", "WB_WARENEINGANGPRV", "Bestell"};

// The texts of the supplier pool, its only caller.
const char* const MeldungVerbindungBelegt =
    "Keine freie Verbindung zur Datenbank - der Lieferant konnte nicht aus dem Pool gelöscht werden";
const char* const MeldungNichtGeloescht = "Der Lieferant konnte nicht aus dem Pool gelöscht werden";
const char* const MeldungFehlerhafterParameter = "Fehlerhafter Parameter in Routine \"UDatensatzLoeschen\"";

// The reset shared by queries and tables. Closing comes first, so the link, connection, filter and
// sort change on a closed dataset. Each step is wrapped on its own, so one that fails does not
// keep the later ones from running.
void allgemeineGrundstellung(Db::SqlDataset* ds) {
    Regeln::ohneFehler([&] { ds->close(); });
    Regeln::ohneFehler([&] { ds->setMasterSource(nullptr); });
    Regeln::ohneFehler([&] { ds->setMasterFields(QString(), QString()); });
    Regeln::ohneFehler([&] { ds->setConnection(nullptr); });
    Regeln::ohneFehler([&] { ds->setFiltered(false); });
    Regeln::ohneFehler([&] { ds->setFilter({}); });
    Regeln::ohneFehler([&] { ds->setSortedFields(QString()); });
    ds->setReadOnly(false);
}

// The column of the table as the database names it, or empty.
QString bekannteSpalte(Db::Connection& con, const QString& tabelle, const QString& feld) {
    // tableColumns() holds upper-case names, so the search needs the same form: " Lagerort "
    // becomes LAGERORT. An empty field name is no column and comes back empty, which
    // loeschAnweisung turns into an exception.
    const QString gross = feld.trimmed().toUpper();
    return con.tableColumns(tabelle).contains(gross) ? gross : QString();
}

// Turns the text into a value of the type its letter names; the letter must be upper case. A text
// that does not convert throws, which takes UDatensatzLoeschen to its catch block before anything
// is executed.
QVariant parameterWert(const QString& wert, const QString& typ, bool* gesetzt) {
    *gesetzt = true;
    if (typ == QLatin1String("S")) return wert;
    if (typ == QLatin1String("I")) {
        bool ok = false;
        // Base 10 is fixed, so leading zeros change nothing: " 010 " gives 10. An empty text or
        // "4,5" leaves ok false and throws.
        const qint64 n = wert.trimmed().toLongLong(&ok, 10);
        if (!ok) throw Db::DatabaseError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(wert));
        return n;
    }
    if (typ == QLatin1String("F")) {
        const std::optional<double> d = UTextAlsZahl(wert);
        if (!d) throw Db::DatabaseError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(wert));
        return *d;
    }
    *gesetzt = false;
    Dlg::showError(QString::fromUtf8(MeldungFehlerhafterParameter));
    return {};
}

// Builds the DELETE for one to three key columns. Table Lagerorte with the fields Artikelnummer
// and Lager gives "DELETE FROM Lagerorte WHERE (ARTIKELNUMMER = :P1) and (LAGER = :P2)". At least
// one condition is required, because the count starts at 1 and an unknown first field throws; so
// the statement cannot lose its WHERE.
QString loeschAnweisung(Db::Connection& con, const QString& tabelle, const QString& feld1, const QString& feld2,
                        const QString& feld3) {
    // The fixed 1 selects the stock list, matching the ZConMain connection on which the caller
    // runs the statement.
    const QString tab = UBekannteTabelle(tabelle, 1);
    if (tab.isEmpty()) throw Db::DatabaseError(QStringLiteral("Unbekannte Tabelle: ") + tabelle);
    const bool nurFeld1 = feld2.isEmpty() && feld3.isEmpty();
    // A third field forces all three: with fields 1 and 3 given and field 2 empty the count is 3,
    // and the loop throws at the empty second name instead of leaving out a condition.
    const int anzahl = nurFeld1 ? 1 : (!feld3.isEmpty() ? 3 : 2);
    const QString felder[] = {feld1, feld2, feld3};
    QStringList bedingungen;
    for (int i = 0; i < anzahl; ++i) {
        const QString spalte = bekannteSpalte(con, tab, felder[i]);
        if (spalte.isEmpty()) throw Db::DatabaseError(QStringLiteral("Unbekanntes Feld: ") + felder[i]);
        // The placeholder number is the field's position, so :P1 to :P3 line up with the names
        // UDatensatzLoeschen binds.
        bedingungen << QStringLiteral("(%1 = :P%2)").arg(spalte).arg(i + 1);
    }
    return QStringLiteral("DELETE FROM ") + tab + QStringLiteral(" WHERE ") + bedingungen.join(QStringLiteral(" and "));
}

} // namespace

QStringList UBekannteTabellen(int datenbank) {
    QStringList namen;
    if (datenbank == 1)
        for (const char* t : StockTabellen) namen << QLatin1String(t);
    else
        for (const char* t : PrivateTabellen) namen << QLatin1String(t);
    return namen;
}

// Returns the spelling from the list and not the caller's text: " stammdaten " gives "Stammdaten".
// Callers put only this result into SQL, which also matters on servers where table names are
// case-sensitive.
QString UBekannteTabelle(const QString& name, int datenbank) {
    const QString gesucht = name.trimmed();
    for (const QString& t : UBekannteTabellen(datenbank))
        if (gesucht.compare(t, Qt::CaseInsensitive) == 0) return t;
    return {};
}

// Runs in the destructor of TAusleihe, possibly while an exception is already on its way; a second
// one leaving it would end the program.
void UDatenmengeGrundstellung(Db::Query* query) {
    if (!query) return;
    allgemeineGrundstellung(query);
    Regeln::ohneFehler([&] { query->clearSql(); });
    query->clearParams();
}

void UDatenmengeGrundstellung(Db::Table* table) {
    if (!table) return;
    allgemeineGrundstellung(table);
    Regeln::ohneFehler([&] { table->setTableName(QString()); });
    Regeln::ohneFehler([&] { table->setIndexFieldNames(QString()); });
}

// This reset and the four after it return true in every case; the result does not tell whether a
// single step failed.
bool UZQueryVar1Grundstellung() {
    UDatenmengeGrundstellung(DataModuleMain->ZQueryVar1);
    return true;
}
bool UZQueryVar2Grundstellung() {
    UDatenmengeGrundstellung(DataModuleMain->ZQueryVar2);
    return true;
}
bool UZQueryVar3Grundstellung() {
    UDatenmengeGrundstellung(DataModuleMain->ZQueryVar3);
    return true;
}
bool UZQueryVar4Grundstellung() {
    UDatenmengeGrundstellung(DataModuleMain->ZQueryVar4);
    return true;
}
bool UZTblVar1Grundstellung() {
    UDatenmengeGrundstellung(DataModuleMain->ZTblVar1);
    return true;
}

// Order matters here: busy check, loan, transaction, statement, values, execution, commit.
// Database errors thrown inside the try block end in one message and false; the only other way to
// false is the busy check.
bool UDatensatzLoeschen(const QString& tabelle, const QString& feld1, const QString& typ1, const QString& feld2,
                        const QString& typ2, const QString& feld3, const QString& typ3, const QString& wert1,
                        const QString& wert2, const QString& wert3) {
    Db::Query* q = DataModuleMain->ZQueryVar2;
    // Checked before the loan is taken. Once TAusleihe exists, even an early return would reset
    // the query and close the result another caller is still reading.
    if (q->active()) {
        Dlg::showError(QString::fromUtf8(MeldungVerbindungBelegt));
        return false;
    }
    Db::Connection& con = *DataModuleMain->ZConMain;
    // Stands outside the try block, so the query is reset only on return, after the transaction
    // has ended. The connection is set inside, where a database error still reaches the catch
    // block.
    TAusleihe<Db::Query> var2(q);
    try {
        // Local to the try block, so unwinding destroys it before the catch block runs and no row
        // lock waits for the user to close the message.
        Db::Transaktion t(con);
        var2->setConnection(&con);
        var2->clearSql();
        var2->setSql(loeschAnweisung(con, tabelle, feld1, feld2, feld3));
        bool gesetzt = false;
        QVariant v = parameterWert(wert1, typ1, &gesetzt);
        if (gesetzt) var2->setParam(QStringLiteral("P1"), v);
        if (!wert2.isEmpty()) {
            v = parameterWert(wert2, typ2, &gesetzt);
            if (gesetzt) var2->setParam(QStringLiteral("P2"), v);
        }
        if (!wert3.isEmpty()) {
            v = parameterWert(wert3, typ3, &gesetzt);
            if (gesetzt) var2->setParam(QStringLiteral("P3"), v);
        }
        // The number of deleted rows is not looked at, which is why a key without a match also
        // commits and returns true.
        var2->execSql();
        t.commit();
        return true;
    } catch (const Db::DatabaseError&) {
        // The unit is rolled back before the message shows.
        Dlg::showError(QString::fromUtf8(MeldungNichtGeloescht));
        return false;
    }
}

// Unlike UDatensatzLoeschen this has no busy check and closes whatever ZQueryVar2 has open, so
// callers must be done with it. It starts no transaction of its own either.
void UTabelleLeeren(const QString& tabelle, int datenbank) {
    const QString tab = UBekannteTabelle(tabelle, datenbank);
    TAusleihe<Db::Query> var2(DataModuleMain->ZQueryVar2,
                              datenbank == 1 ? DataModuleMain->ZConMain : DataModuleMain->ZConPrv);
    var2->close();
    var2->clearSql();
    if (tab.isEmpty()) throw Db::DatabaseError(QStringLiteral("Unbekannte Tabelle: ") + tabelle);
    var2->setSql(QStringLiteral("Delete FROM ") + tab);
    var2->execSql();
}

namespace {

// An aggregate without GROUP BY yields exactly one row, so the count can be read without testing
// for an empty result. The SQL passed in must name its count Anzahl and its placeholder :P1.
bool anzahlMindestensEins(Db::Connection* con, const QString& sql, const QString& artikelnummer) {
    TAusleihe<Db::Query> var2(DataModuleMain->ZQueryVar2, con);
    var2->setSql(sql);
    var2->setParam(QStringLiteral("P1"), artikelnummer);
    var2->open();
    return var2->fieldByName(QStringLiteral("ANZAHL")).asInteger() >= 1;
}

} // namespace

// Several rows with the same number also count as present, whereas UArtikeldatenLesen refuses
// them.
bool UArtikelVorhanden(const QString& artikelnummer) {
    return anzahlMindestensEins(
        DataModuleMain->ZConMain,
        QStringLiteral("SELECT Count(Artikelnummer) AS Anzahl FROM Stammdaten WHERE :P1 = Artikelnummer"),
        artikelnummer);
}

bool UBestellungVorhanden(const QString& artikelnummer) {
    return anzahlMindestensEins(
        DataModuleMain->ZConPrv,
        QStringLiteral("SELECT Count(Artikelnummer) AS Anzahl FROM Bestell WHERE :P1 = Artikelnummer"),
        artikelnummer);
}

bool UArtikeldatenLesen(const QString& artikelnummer, QString& bezeichnung1, QString& bezeichnung2,
                        QString& bezeichnung3, QString& gruppe, double& vkPreis, QString& mengeneinheit,
                        double& verpackungseinheit, double& vorgabeWaMenge, double& vorgabeWeMenge) {
    TAusleihe<Db::Query> var1(DataModuleMain->ZQueryVar1, DataModuleMain->ZConMain);
    var1->setSql(QStringLiteral(
        "SELECT ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3, GRUPPE, LAGERBESTAND, "
        "VK_EURO, LETZTER_WA, MENGENEINHEIT, VERPACKUNGSEINHEIT, VORGABE_WE_MENGE, VORGABE_WA_MENGE FROM Stammdaten "
        "WHERE ARTIKELNUMMER = :P1"));
    var1->setParam(QStringLiteral("P1"), artikelnummer);
    var1->open();
    // No row and duplicate rows are treated alike; returning here leaves the caller's variables as
    // they were.
    if (var1->recordCount() != 1) return false;
    auto text = [&](const char* f) { return var1->fieldByName(QLatin1String(f)).asString(); };
    auto zahl = [&](const char* f) { return var1->fieldByName(QLatin1String(f)).asFloat(); };
    bezeichnung1 = text("ARTIKELBEZEICHNUNG1");
    bezeichnung2 = text("ARTIKELBEZEICHNUNG2");
    bezeichnung3 = text("ARTIKELBEZEICHNUNG3");
    gruppe = text("GRUPPE");
    vkPreis = zahl("VK_EURO");
    mengeneinheit = text("MENGENEINHEIT");
    verpackungseinheit = zahl("VERPACKUNGSEINHEIT");
    // Fields are read by name, so it does no harm that the SELECT lists WE before WA while the
    // parameters have WA first. Keep the names when changing either order.
    vorgabeWaMenge = zahl("VORGABE_WA_MENGE");
    vorgabeWeMenge = zahl("VORGABE_WE_MENGE");
    return true;
}

// The flag is compared in the loop and not in the WHERE clause, so letter case counts whatever the
// collation: "j" is passed over. If several rows carry "J", the first one delivered wins, and the
// sort does not rank them among themselves.
bool UHauptlagerortLesen(const QString& artikelnummer, int& lager, QString& lagerort) {
    TAusleihe<Db::Query> var1(DataModuleMain->ZQueryVar1, DataModuleMain->ZConMain);
    var1->setSql(QStringLiteral(
        "SELECT LAGER, LAGERORT, HAUPTLAGERORT FROM Lagerorte WHERE :P1 = ARTIKELNUMMER ORDER BY HAUPTLAGERORT asc"));
    var1->setParam(QStringLiteral("P1"), artikelnummer);
    var1->open();
    for (var1->first(); !var1->eof(); var1->next()) {
        if (var1->fieldByName(QStringLiteral("HAUPTLAGERORT")).asString() != QLatin1String("J")) continue;
        lager = var1->fieldByName(QStringLiteral("LAGER")).asInteger();
        lagerort = var1->fieldByName(QStringLiteral("LAGERORT")).asString();
        return true;
    }
    return false;
}

bool UPostenOderAbbrechen(Db::Dataset& ds) {
    try {
        if (ds.post()) return true;
    } catch (...) {
        // An error from cancel() is dropped here, so that the throw below passes on the post
        // error, which is the one that explains the failure.
        Regeln::ohneFehler([&] { ds.cancel(); });
        throw;
    }
    ds.cancel();
    return false;
}

void UNachschlagewertErgaenzen(Db::Table& tabelle, const QString& spalte, const QString& wert) {
    if (!tabelle.active()) return;
    // Column widths count characters, not UTF-16 units.
    const int breite = tabelle.fieldByName(spalte).size();
    // Counted in code points: a character outside the basic plane takes two UTF-16 units but one
    // place in the column. A width of 0 or less sets no limit.
    if (breite > 0 && wert.toUcs4().size() > breite) return;
    if (tabelle.locate(spalte, wert)) return;
    if (!tabelle.append()) return;
    try {
        // The new row is already pending at this point; without the cancel a failed assignment
        // would leave the table in insert mode.
        tabelle.fieldByName(spalte).setValue(wert);
    } catch (...) {
        Regeln::ohneFehler([&] { tabelle.cancel(); });
        throw;
    }
    // The result is dropped on purpose of the flow: a value that a handler refuses is simply not
    // added, while a database error still reaches the caller.
    UPostenOderAbbrechen(tabelle);
}
