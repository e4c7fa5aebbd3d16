/*
 * Builds the datasets, data sources and two connections of the program from one declaration table,
 * and opens them at the start. The constructor creates and links everything without connecting;
 * DataModuleCreate then reads the start file, connects and opens the basic datasets in a fixed
 * order. Datasets and sources are kept in maps by name, and the member pointers are filled from
 * these maps, so a name has to be spelled alike in the table and in the lookup. A failed
 * connection ends the start, while a dataset that fails to open is only reported.
 */
#include "DataModuleMain.h"
#include "ArtikelSpalten.h"
#include "Startdatei.h"
#include "routines/UtilityDialoge.h"

#include "dialogs/Dialogs.h"

#include <QDir>
#include <memory>

// Set by DataModuleCreate from the working directory. UVerbindungsPlan appends "/Datenbk/" to it
// for the mode LOKAL/U.
QString Programmverzeichnis;
// The five lines of the start file as read, filled only after the file was read without error.
QString IniModus, IniDatenbank, IniBenutzer, IniPasswort, IniPort;

// Assigned by UProgrammAusfuehren, not by the constructor; FensterErzeugen takes the print queries
// and connections from it.
TDataModuleMain* DataModuleMain = nullptr;

namespace {

// Decides which class datenmengenAnlegen creates, and with it which of the lookups q, ro and t
// there finds the dataset.
enum class Art { Query,
                 ReadOnly,
                 Table };
// Main is the database chosen by the start file, Prv the private Firebird database.
enum class Con { Main,
                 Prv };

// One dataset of the module as its declaration says: kind, connection, SQL
// (or table), data source, master link and order.
struct Deklaration {
    // Key in m_datasets and object name at once. It has to be unique, as a second entry of the
    // same name would displace the first in the map.
    const char* name;
    Art art;
    Con con;
    // Empty for ZROQueryDrucken, ZROQueryDruckenDetail and ZROQueryLagerorteVar, which have no
    // fixed statement; drucken sets the text of the first one for each job.
    QString sql;              // SQL text, or the table name for a table
    const char* datenquelle;  // its data source, or nullptr
    const char* master;       // master data source, or nullptr
    const char* masterFelder; // "A;B": linked by fields; nullptr: by parameters
    const char* linkFelder;   // the dataset's own fields of the link (qualified where the SQL joins)
    // Read only for tables; a query carries its order in its SQL.
    const char* index;        // tables: the order of the rows
    // Used by ZQueryInventur alone, whose SQL has no ORDER BY.
    const char* sortierung;   // client-side sort
    // 50 for the three movement queries of an article, 100 for the three joined movement journals,
    // 0 for everything else.
    int fetchRows;
};

// Builds the table anew on each call; datenmengenAnlegen calls it twice, once to create the
// datasets and once to link them.
QList<Deklaration> deklarationen() {
    // %1 is the movement table and %2 the sort columns. Both are filled by one arg call, which
    // replaces every %1 at once: with "Eingang" the text begins "SELECT * FROM Eingang Join
    // Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer".
    const QString journal = QStringLiteral("SELECT * FROM %1 Join Stammdaten ON %1.Artikelnummer = Stammdaten.Artikelnummer "
                                           "WHERE %1.Artikelnummer = :Artikelnummer ORDER BY %2");
    // The entries are filled by position, in the order of the struct's fields, and several
    // neighbours have the same type. A value moved by one place would still compile, for example a
    // master source read as the dataset's own source.
    return {
        {"ZQueryMain", Art::Query, Con::Main,
         QStringLiteral("SELECT %1 FROM Stammdaten ORDER BY Artikelnummer").arg(UArtikelSpaltenText()),
         "DataSrcMain", nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"ZTblSystem", Art::Table, Con::Main, "ALSYSTEM", "DataSrcSystem", nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"ZTblSystemPrv", Art::Table, Con::Prv, "ALSYSTEMPRV", "DataSrcSystemPrv", nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"ZTblGruppe", Art::Table, Con::Main, "ARTIKELGRUPPEN", "DataSrcGruppe", nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"ZTblMengeneinheit", Art::Table, Con::Main, "ARTIKELMENGENEINHEITEN", "DataSrcMengeneinheit", nullptr, nullptr,
         nullptr, nullptr, nullptr, 0},
        {"ZTblErfLagerorttyp", Art::Table, Con::Main, "LAGERORTTYP", "DataSrcErfLagerorttyp", nullptr, nullptr, nullptr,
         nullptr, nullptr, 0},
        {"ZTblLagerorte", Art::Table, Con::Main, "LAGERORTE", "DataSrcLagerorte", "DataSrcMain", "ARTIKELNUMMER",
         "ARTIKELNUMMER", "LAGER Desc;LAGERORT Desc", nullptr, 0},
        {"ZQueryLager", Art::Query, Con::Main, "SELECT * FROM Lager ORDER BY Lager, Lagerort", "DataSrcLager", nullptr,
         nullptr, nullptr, nullptr, nullptr, 0},
        {"ZQueryLieferanten", Art::Query, Con::Main, "SELECT * FROM Lieferanten ORDER BY Lieferantennummer, Name1",
         "DataSrcLieferanten", nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"ZQueryZugLieferanten", Art::Query, Con::Main,
         "SELECT * FROM Lieferanten JOIN ZugLiefer ON ZugLiefer.Lieferantennummer = Lieferanten.Lieferantennummer and "
         "ZugLiefer.Name1 = Lieferanten.Name1 ORDER BY Preis",
         "DataSrcZugLieferanten", "DataSrcMain", "ARTIKELNUMMER", "ZugLiefer.ARTIKELNUMMER", nullptr, nullptr, 0},
        {"ZQueryQuickBuch", Art::Query, Con::Main, "SELECT * FROM Quikbuch ORDER BY Artikelnummer", "DataSrcQuickBuch",
         "DataSrcMain", "ARTIKELNUMMER", "ARTIKELNUMMER", nullptr, nullptr, 0},
        {"ZQueryBilder", Art::Query, Con::Main, "SELECT * FROM Bilder ORDER BY Sortierung", "DataSrcBilder",
         "DataSrcMain", "ARTIKELNUMMER", "ARTIKELNUMMER", nullptr, nullptr, 0},
        {"ZQueryDokumente", Art::Query, Con::Main, "SELECT * FROM Dokumente ORDER BY Sortierung", "DataSrcDokumente",
         "DataSrcMain", "ARTIKELNUMMER", "ARTIKELNUMMER", nullptr, nullptr, 0},
        {"ZQueryWareneingaenge", Art::Query, Con::Main,
         "SELECT * FROM Eingang WHERE Artikelnummer = :Artikelnummer ORDER BY Lieferdatum Descending, Uhrzeit Descending",
         "DataSrcWareneingaenge", "DataSrcMain", nullptr, nullptr, nullptr, nullptr, 50},
        {"ZQueryWarenausgaenge", Art::Query, Con::Main,
         "SELECT * FROM Ausgang WHERE Artikelnummer = :Artikelnummer ORDER BY Lieferdatum Descending, Uhrzeit Descending",
         "DataSrcWarenausgaenge", "DataSrcMain", nullptr, nullptr, nullptr, nullptr, 50},
        {"ZQueryWarenumbuchungen", Art::Query, Con::Main,
         "SELECT * FROM Umbuch WHERE Artikelnummer = :Artikelnummer ORDER BY Umbuchdatum Descending, Uhrzeit Descending",
         "DataSrcWarenumbuchungen", "DataSrcMain", nullptr, nullptr, nullptr, nullptr, 50},
        {"ZROQueryWarbewWareneingaenge", Art::ReadOnly, Con::Main,
         journal.arg(QStringLiteral("Eingang"), QStringLiteral("Eingang.Artikelnummer, Eingang.Lieferdatum, Eingang.Uhrzeit")),
         "DataSrcWarbewWareneingaenge", "DataSrcMain", nullptr, nullptr, nullptr, nullptr, 100},
        {"ZROQueryWarbewWarenausgaenge", Art::ReadOnly, Con::Main,
         journal.arg(QStringLiteral("AUSGANG"), QStringLiteral("AUSGANG.Artikelnummer, AUSGANG.Lieferdatum, AUSGANG.Uhrzeit")),
         "DataSrcWarbewWanreausgaenge", "DataSrcMain", nullptr, nullptr, nullptr, nullptr, 100},
        {"ZROQueryWarbewWarenumbuchungen", Art::ReadOnly, Con::Main,
         journal.arg(QStringLiteral("UMBUCH"), QStringLiteral("UMBUCH.Artikelnummer, UMBUCH.Umbuchdatum, UMBUCH.Uhrzeit")),
         "DataSrcWarbewWarenumbuchungen", "DataSrcMain", nullptr, nullptr, nullptr, nullptr, 100},
        {"ZROQueryLagerortZugArtikel", Art::ReadOnly, Con::Main,
         "SELECT Lagerorte.ARTIKELNUMMER, Lagerorte.LAGERORTBESTAND, Stammdaten.ARTIKELBEZEICHNUNG1, "
         "Stammdaten.ARTIKELBEZEICHNUNG2, Stammdaten.ARTIKELBEZEICHNUNG3, Stammdaten.GRUPPE, Stammdaten.EK_EURO, "
         "Stammdaten.VK_EURO, Stammdaten.VERPACKUNGSEINHEIT,  Lagerorte.LAGER, Lagerorte.LAGERORT, "
         "Lagerorte.LAGERORTBESCHREIBUNG, Lagerorte.GESPERRT FROM Lagerorte JOIN Stammdaten ON Stammdaten.ARTIKELNUMMER "
         "= Lagerorte.ARTIKELNUMMER ORDER BY Lagerorte.LAGER,Lagerorte.LAGERORT,Lagerorte.ARTIKELNUMMER",
         "DataSrcLagerortZUgArtikel", "DataSrcLager", "LAGER;LAGERORT", "Lagerorte.LAGER;Lagerorte.LAGERORT", nullptr,
         nullptr, 0},
        {"ZROQueryLieferantenZugArtikel", Art::ReadOnly, Con::Main,
         "SELECT S.Artikelnummer, S.Artikelbezeichnung1, S.Artikelbezeichnung2, S.Artikelbezeichnung3, S.Gruppe, "
         "S.Mengeneinheit, S.Lagerbestand, S.Bestellbestand, S.EK_Euro, S.Rabatt_Aufschlag, S.Artikelnr_Lieferant, "
         "S.Bestellnummer, S.Bestelldatum, S.Bestellmenge, S.Lieferzeit, S.Liefertermin, L.Lieferantennummer, L.Name1 "
         "FROM Lieferanten L JOIN Stammdaten S ON L.Name1 = S.Lieferant_Name1 ORDER BY S.Artikelnummer",
         "DataSrcLieferantenZugArtikel", "DataSrcLieferanten", "LIEFERANTENNUMMER;NAME1",
         "L.LIEFERANTENNUMMER;L.NAME1", nullptr, nullptr, 0},
        {"ZROQueryExport", Art::ReadOnly, Con::Main, "SELECT * FROM Stammdaten ORDER BY Artikelnummer", "DataSrcExport",
         nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"ZQueryInventur", Art::Query, Con::Main,
         "Select  Istbestand, Sollbestand, Artikelnummer, Lager, Lagerort, Artikelbezeichnung1, Artikelbezeichnung2, "
         "Artikelbezeichnung3, Sachbearbeiter, Bemerkung from Inventur",
         "DataSrcInventur", nullptr, nullptr, nullptr, nullptr, "ARTIKELNUMMER", 0},
        {"ZQueryScannerImport", Art::Query, Con::Prv,
         "SELECT * FROM WB_IMPORTPRV ORDER BY EINGANG_AUSGANG_UMBUCH DESC, DATUM ASC, ARTIKELNUMMER ASC, LAGER ASC, "
         "LAGERORT ASC",
         "DataSrcScannerImport", nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"ZQuerySerienChargen", Art::Query, Con::Main,
         "Select * From Seriennummern Order By Eingangsdatum asc, E_Uhrzeit asc, Serienchargennummer asc",
         "DataSrcSerienChargen", "DataSrcMain", "ARTIKELNUMMER", "ARTIKELNUMMER", nullptr, nullptr, 0},
        {"ZQuerySerienChargen_alt", Art::Query, Con::Main,
         "Select * From Seriennummern_alt Order By Ausgangsdatum desc, A_Uhrzeit desc, Serienchargennummer desc",
         "DataSrcSerienChargen_alt", "DataSrcMain", "ARTIKELNUMMER", "ARTIKELNUMMER", nullptr, nullptr, 0},
        {"ZQueryBestellvorschlaege", Art::Query, Con::Main,
         "SELECT * FROM Stammdaten WHERE (Bestellbestand > 0) and (Lagerbestand <= Bestellbestand) and (BestellDatum IS "
         "NULL) ORDER BY Artikelnummer",
         "DataSrcBestellvorschlaege", nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"ZQueryPrvBestell", Art::Query, Con::Prv, "SELECT * FROM Bestell ORDER BY Lieferantennummer", "DataSrcBestell",
         nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"ZQueryMainStckliste", Art::Query, Con::Main,
         "SELECT Artikelnummer, Artikelbezeichnung1, Artikelbezeichnung2, Artikelbezeichnung3, Gruppe, Lagerbestand  "
         "FROM Stammdaten ORDER BY Artikelnummer",
         "DataSrcMainStckliste", nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"ZQueryStckliste", Art::Query, Con::Main,
         "SELECT S.Fertigteil_Artnummer, S.Komp_Artnummer, S.Komp_Artbezeichnung1, S.Komp_Artbezeichnung2, "
         "S.Komp_Artbezeichnung3, S.Komp_Gruppe, S.Komp_Lager, S.Komp_Lagerort, S.Komp_Menge, S.Komp_Bemerkung1, "
         "S.Komp_Bemerkung2, S.Komp_Bemerkung3, S.Komp_Bemerkung4, S.Datum, S.Aenderungsdatum, S.AD_User, S.AD_APlatz, "
         "A.Ek_Euro, A.Vk_Euro, A.Verpackungseinheit  FROM Stckliste S JOIN Stammdaten A ON S.Komp_Artnummer = "
         "A.Artikelnummer WHERE S.Fertigteil_Artnummer = :Artikelnummer ORDER BY S.Komp_Artnummer",
         "DataSrcStckliste", "DataSrcMainStckliste", nullptr, nullptr, nullptr, nullptr, 0},
        {"ZTblStckliste", Art::Table, Con::Main, "Stckliste", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"ZROQueryDrucken", Art::ReadOnly, Con::Main, QString(), "DataSrcRODrucken", nullptr, nullptr, nullptr, nullptr,
         nullptr, 0},
        {"ZROQueryDruckenDetail", Art::ReadOnly, Con::Main, QString(), "DataSrcRODruckenDetail", "DataSrcRODrucken",
         nullptr, nullptr, nullptr, nullptr, 0},
        {"ZROQueryLagerorteVar", Art::ReadOnly, Con::Main, QString(), "DataSrcLagerorteVar", nullptr, nullptr, nullptr,
         nullptr, nullptr, 0},
    };
}

// Keyless tables that hold exactly one row: a save matches only the columns it writes.
const char* const EinzeiligeTabellen[] = {"ZTblSystem", "ZTblSystemPrv"};

// The datasets opened at the start, in this order. ZQueryMain stands before ZTblLagerorte,
// ZQueryZugLieferanten, ZQueryQuickBuch, ZQueryBilder and ZQueryDokumente, which all hang on
// DataSrcMain. Since opening stops at the first error, the position also decides what stays closed
// after one.
const char* const BasisReihenfolge[] = {
    "ZQueryMain", "ZTblSystem", "ZTblSystemPrv", "ZTblGruppe", "ZTblMengeneinheit",
    "ZTblErfLagerorttyp", "ZTblLagerorte", "ZQueryLager", "ZQueryLieferanten", "ZQueryZugLieferanten",
    "ZQueryQuickBuch", "ZQueryBilder", "ZQueryDokumente"};

} // namespace

// Needs no database: both connections stay unconnected here, so the module with all its datasets
// exists even if the start file is missing.
TDataModuleMain::TDataModuleMain(QObject* parent) : QObject(parent) {
    ZConMain = new Db::Connection(this);
    ZConPrv = new Db::Connection(this);
    // Declared settings of both connections; the start-up file fills the rest.
    for (Db::Connection* c : {ZConMain, ZConPrv}) {
        // Protocol and user are only starting values that verbindungenHerstellen overwrites from
        // the plan.
        c->protocol = QStringLiteral("firebird-2.1");
        c->user = QStringLiteral("SYSDBA");
        // The properties are not part of the plan and therefore stay in force for Firebird and
        // MySQL alike.
        c->properties = {QStringLiteral("codepage=ISO8859_1"), QStringLiteral("controls_cp=GET_ACP")};
    }
    // Only for the main connection. It has to follow the loop, because the assignment there would
    // replace the list.
    ZConMain->properties << QStringLiteral("AutoEncodeStrings=ON");
    datenmengenAnlegen();
}

// Disconnects first, while the connection objects still exist. The global is cleared only if it
// points to this instance.
TDataModuleMain::~TDataModuleMain() {
    DataModuleDestroy();
    if (DataModuleMain == this) DataModuleMain = nullptr;
}

// Works in passes: create every dataset with its source, mark the one-row tables, set the master
// links, add the free datasets, and finally fill the member pointers from the maps. A new dataset
// needs its entry in deklarationen() and, if it has a member pointer, a line in the lookups below.
void TDataModuleMain::datenmengenAnlegen() {
    for (const Deklaration& d : deklarationen()) {
        Db::Connection* con = d.con == Con::Main ? ZConMain : ZConPrv;
        Db::Dataset* ds = nullptr;
        // For a table the sql field holds the table name, so it goes to setTableName and not to
        // setSql.
        if (d.art == Art::Table) {
            auto* t = new Db::Table(this);
            t->setConnection(con);
            t->setTableName(d.sql);
            if (d.index) t->setIndexFieldNames(QLatin1String(d.index));
            ds = t;
        } else {
            // The two pointers of the conditional meet in their common base type, so connection
            // and SQL are set alike for both kinds. The real class is recovered later by the casts
            // in q and ro.
            auto* q = d.art == Art::ReadOnly ? new Db::ReadOnlyQuery(this) : new Db::Query(this);
            q->setConnection(con);
            q->setSql(d.sql);
            ds = q;
        }
        ds->setObjectName(QLatin1String(d.name));
        ds->setFetchRows(d.fetchRows);
        if (d.sortierung) ds->setSortedFields(QLatin1String(d.sortierung));
        m_datasets.insert(QLatin1String(d.name), ds);
        // ZTblStckliste is the one declared dataset without a data source.
        if (d.datenquelle) {
            auto* src = new Db::DataSource(ds, this);
            src->setObjectName(QLatin1String(d.datenquelle));
            m_sources.insert(QLatin1String(d.datenquelle), src);
        }
    }
    // The cast result is used without a test, so each name in this list has to belong to a
    // declared dataset of the kind Table.
    for (const char* n : EinzeiligeTabellen)
        qobject_cast<Db::Table*>(m_datasets.value(QLatin1String(n)))->setOneRowTable(true);
    // Master links once every data source exists.
    for (const Deklaration& d : deklarationen()) {
        if (!d.master) continue;
        Db::Dataset* ds = m_datasets.value(QLatin1String(d.name));
        // The master is looked up by the name of its data source, not of its dataset:
        // ZQueryStckliste follows DataSrcMainStckliste, the source over ZQueryMainStckliste.
        ds->setMasterSource(m_sources.value(QLatin1String(d.master)));
        // With field lists both sides are named: ZROQueryLagerortZugArtikel links LAGER;LAGERORT
        // of the master to Lagerorte.LAGER;Lagerorte.LAGERORT, qualified because its SQL joins two
        // tables. Without them the link rests on parameters, as with :Artikelnummer in
        // ZQueryWareneingaenge.
        if (d.masterFelder) ds->setMasterFields(QLatin1String(d.masterFelder), QLatin1String(d.linkFelder));
    }
    // ZQueryVar1 to ZQueryVar4 get neither connection nor SQL here; the code that uses one has to
    // set both. Being in the map, they are also found by datenmenge().
    for (int i = 1; i <= 4; ++i) {
        auto* q = new Db::Query(this);
        q->setObjectName(QStringLiteral("ZQueryVar%1").arg(i));
        m_datasets.insert(q->objectName(), q);
    }
    // Free like the four queries: no connection and no table name yet.
    ZTblVar1 = new Db::Table(this);
    ZTblVar1->setObjectName(QStringLiteral("ZTblVar1"));
    m_datasets.insert(QStringLiteral("ZTblVar1"), ZTblVar1);

    // The lookups yield null for an unknown name and also for a dataset of another class, so a
    // spelling mistake or the wrong lookup shows up only when the pointer is used.
    auto q = [this](const char* n) { return qobject_cast<Db::Query*>(m_datasets.value(QLatin1String(n))); };
    auto ro = [this](const char* n) { return qobject_cast<Db::ReadOnlyQuery*>(m_datasets.value(QLatin1String(n))); };
    auto t = [this](const char* n) { return qobject_cast<Db::Table*>(m_datasets.value(QLatin1String(n))); };
    // Sources all have one class, so here only an unknown name leads to null.
    auto s = [this](const char* n) { return m_sources.value(QLatin1String(n)); };
    ZQueryMain = q("ZQueryMain");
    ZTblSystem = t("ZTblSystem");
    ZTblSystemPrv = t("ZTblSystemPrv");
    ZTblGruppe = t("ZTblGruppe");
    ZTblMengeneinheit = t("ZTblMengeneinheit");
    ZTblErfLagerorttyp = t("ZTblErfLagerorttyp");
    ZTblLagerorte = t("ZTblLagerorte");
    ZQueryLager = q("ZQueryLager");
    ZQueryLieferanten = q("ZQueryLieferanten");
    ZQueryZugLieferanten = q("ZQueryZugLieferanten");
    ZQueryQuickBuch = q("ZQueryQuickBuch");
    ZQueryBilder = q("ZQueryBilder");
    ZQueryDokumente = q("ZQueryDokumente");
    ZQueryWareneingaenge = q("ZQueryWareneingaenge");
    ZQueryWarenausgaenge = q("ZQueryWarenausgaenge");
    ZQueryWarenumbuchungen = q("ZQueryWarenumbuchungen");
    ZROQueryWarbewWareneingaenge = ro("ZROQueryWarbewWareneingaenge");
    ZROQueryWarbewWarenausgaenge = ro("ZROQueryWarbewWarenausgaenge");
    ZROQueryWarbewWarenumbuchungen = ro("ZROQueryWarbewWarenumbuchungen");
    ZROQueryLagerortZugArtikel = ro("ZROQueryLagerortZugArtikel");
    ZROQueryLieferantenZugArtikel = ro("ZROQueryLieferantenZugArtikel");
    ZROQueryExport = ro("ZROQueryExport");
    ZQueryInventur = q("ZQueryInventur");
    ZQueryScannerImport = q("ZQueryScannerImport");
    ZQuerySerienChargen = q("ZQuerySerienChargen");
    ZQuerySerienChargen_alt = q("ZQuerySerienChargen_alt");
    ZQueryBestellvorschlaege = q("ZQueryBestellvorschlaege");
    ZQueryPrvBestell = q("ZQueryPrvBestell");
    ZQueryMainStckliste = q("ZQueryMainStckliste");
    ZQueryStckliste = q("ZQueryStckliste");
    ZTblStckliste = t("ZTblStckliste");
    ZROQueryDrucken = ro("ZROQueryDrucken");
    ZROQueryDruckenDetail = ro("ZROQueryDruckenDetail");
    ZROQueryLagerorteVar = ro("ZROQueryLagerorteVar");
    ZQueryVar1 = q("ZQueryVar1");
    ZQueryVar2 = q("ZQueryVar2");
    ZQueryVar3 = q("ZQueryVar3");
    ZQueryVar4 = q("ZQueryVar4");

    // Created by hand because ZQueryVar4 is not in the declaration table, whose loop makes the
    // other sources. It is the only one of the free datasets with a source.
    DataSrcVar4 = new Db::DataSource(ZQueryVar4, this);
    DataSrcVar4->setObjectName(QStringLiteral("DataSrcVar4"));
    m_sources.insert(QStringLiteral("DataSrcVar4"), DataSrcVar4);

    DataSrcMain = s("DataSrcMain");
    DataSrcSystem = s("DataSrcSystem");
    DataSrcSystemPrv = s("DataSrcSystemPrv");
    DataSrcGruppe = s("DataSrcGruppe");
    DataSrcMengeneinheit = s("DataSrcMengeneinheit");
    DataSrcErfLagerorttyp = s("DataSrcErfLagerorttyp");
    DataSrcLagerorte = s("DataSrcLagerorte");
    DataSrcLager = s("DataSrcLager");
    DataSrcLieferanten = s("DataSrcLieferanten");
    DataSrcZugLieferanten = s("DataSrcZugLieferanten");
    DataSrcQuickBuch = s("DataSrcQuickBuch");
    DataSrcBilder = s("DataSrcBilder");
    DataSrcDokumente = s("DataSrcDokumente");
    DataSrcWareneingaenge = s("DataSrcWareneingaenge");
    DataSrcWarenausgaenge = s("DataSrcWarenausgaenge");
    DataSrcWarenumbuchungen = s("DataSrcWarenumbuchungen");
    DataSrcWarbewWareneingaenge = s("DataSrcWarbewWareneingaenge");
    // The spelling is that of the declaration table, and the lookup needs it exactly; change it in
    // both places or the pointer becomes null.
    DataSrcWarbewWanreausgaenge = s("DataSrcWarbewWanreausgaenge");
    DataSrcWarbewWarenumbuchungen = s("DataSrcWarbewWarenumbuchungen");
    DataSrcLagerortZUgArtikel = s("DataSrcLagerortZUgArtikel");
    DataSrcLieferantenZugArtikel = s("DataSrcLieferantenZugArtikel");
    DataSrcExport = s("DataSrcExport");
    DataSrcInventur = s("DataSrcInventur");
    DataSrcScannerImport = s("DataSrcScannerImport");
    DataSrcSerienChargen = s("DataSrcSerienChargen");
    DataSrcSerienChargen_alt = s("DataSrcSerienChargen_alt");
    DataSrcBestellvorschlaege = s("DataSrcBestellvorschlaege");
    DataSrcBestell = s("DataSrcBestell");
    DataSrcMainStckliste = s("DataSrcMainStckliste");
    DataSrcStckliste = s("DataSrcStckliste");
    DataSrcRODrucken = s("DataSrcRODrucken");
    DataSrcRODruckenDetail = s("DataSrcRODruckenDetail");
    DataSrcLagerorteVar = s("DataSrcLagerorteVar");
    // These two calls come last, when both maps, the links and all member pointers are complete.
    felderDeklarieren();
    tabellenregelnVerbinden();
}

// Null for a name that is not in the map; upper and lower case count. The same holds for
// datenquelle below.
Db::Dataset* TDataModuleMain::datenmenge(const QString& name) const { return m_datasets.value(name); }
Db::DataSource* TDataModuleMain::datenquelle(const QString& name) const { return m_sources.value(name); }

// The result keeps the sequence of BasisReihenfolge, which basisDatenmengenOeffnen relies on. Each
// name there has to be declared, otherwise the list would contain a null pointer.
QList<Db::Dataset*> TDataModuleMain::basisDatenmengen() const {
    QList<Db::Dataset*> out;
    for (const char* n : BasisReihenfolge) out << m_datasets.value(QLatin1String(n));
    return out;
}

// Returns false only after an error box has been shown, so the caller need not report anything
// itself. Programmverzeichnis has to be set before, as the plan builds paths from it.
bool TDataModuleMain::verbindungenHerstellen() {
    const QString common = UGemeinsameDokumenteOrdner();
    StartDatei ini;
    switch (UStartDateiLesen(ini, common)) {
    case StartDateiFehler::NichtGefunden:
        Dlg::showError(QString::fromUtf8(MeldungStartdateiFehlt));
        return false;
    case StartDateiFehler::Lesefehler:
        Dlg::showError(QString::fromUtf8(MeldungStartdateiLesefehler));
        return false;
    case StartDateiFehler::Keiner: break;
    }
    // Reached only after a successful read; on the two failures above the globals keep their
    // earlier values.
    IniModus = ini.modus;
    IniDatenbank = ini.datenbank;
    IniBenutzer = ini.benutzer;
    IniPasswort = ini.passwort;
    IniPort = ini.port;

    const VerbindungsPlan plan = UVerbindungsPlan(ini, Programmverzeichnis, common);
    // Copies the six connection values and leaves the properties from the constructor untouched.
    // Fields that the plan does not set, such as the host name for LOKAL/U, go over with their
    // defaults, so nothing remains from an earlier setting.
    auto apply = [](Db::Connection* c, const VerbindungsWerte& w) {
        c->protocol = w.protocol;
        c->hostName = w.hostName;
        c->database = w.database;
        c->user = w.user;
        c->password = w.password;
        c->port = w.port;
    };
    // Both connections are set up before either is opened.
    apply(ZConPrv, plan.privat);
    apply(ZConMain, plan.main);
    bool verbunden = false;
    // Keeps the message beyond the block, so that the box appears only after the waiting window
    // has been destroyed at the end of the scope.
    QString fehler;
    {
        // A server may take a while to answer; the window goes before any box.
        std::unique_ptr<QWidget> warten(
            plan.ueberServer ? UWartefensterZeigen(QString::fromUtf8(MeldungVerbindungWirdHergestellt)) : nullptr);
        try {
            // Thrown inside the try so that an unusable port takes the same path as a refused
            // connection: one message, then false. No connection is attempted in that case.
            if (!plan.portOk) throw Db::DatabaseError(UPortFehler(IniPort));
            ZConMain->connect();
            // If this second connect fails, the main connection is already open; it is closed when
            // UProgrammAusfuehren deletes the module after the false result.
            ZConPrv->connect();
            verbunden = true;
        } catch (const Db::DatabaseError& e) {
            // The connections have already removed their passwords from the text.
            fehler = e.message();
            // The password line of the start file is included even where the plan does not use it,
            // as in the Firebird modes. Empty ones are skipped because replacing an empty string
            // would put the stars between all characters.
            for (const QString& secret : {IniPasswort, plan.main.password, plan.privat.password})
                if (!secret.isEmpty()) fehler.replace(secret, QStringLiteral("*****"));
        }
    }
    if (!verbunden) {
        Dlg::showError(QString::fromUtf8(MeldungKeineVerbindung) + fehler);
        return false;
    }
    return true;
}

// Has no result on purpose of the sequence: after an error the remaining datasets stay closed, yet
// DataModuleCreate still returns true and the windows are created.
void TDataModuleMain::basisDatenmengenOeffnen() {
    for (Db::Dataset* ds : basisDatenmengen()) {
        try {
            ds->open();
        } catch (const Db::DatabaseError& e) {
            // The rest stays closed; the start goes on with the next window.
            Dlg::showError(e.message());
            return;
        }
    }
}

// The program directory comes first because the connection plan needs it, and the connections come
// before the datasets that use them. False makes UProgrammAusfuehren delete the module and end
// with exit code 1.
bool TDataModuleMain::DataModuleCreate() {
    // This is the working directory at the start, not the place of the executable. The fallback
    // search for the start file uses the same directory.
    Programmverzeichnis = QDir::currentPath();
    Dlg::setProgramDirectory(Programmverzeichnis);
    if (!verbindungenHerstellen()) return false;
    basisDatenmengenOeffnen();
    return true;
}

// Each connection has its own try, so an error on the main one does not keep the private one from
// being disconnected. Everything is caught because the destructor calls this, and an exception
// leaving a destructor would end the program.
void TDataModuleMain::DataModuleDestroy() {
    for (Db::Connection* c : {ZConMain, ZConPrv}) {
        try {
            c->disconnect();
        } catch (...) {
        }
    }
}
