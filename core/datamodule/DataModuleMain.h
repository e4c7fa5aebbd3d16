#pragma once
// The main data module: the two connections of the warehouse side, every
// shared dataset and data source, and the scratch datasets that all windows
// borrow. Created first at start; lives until the program ends.

#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/MemDataset.h"
#include "db/Query.h"

#include <QObject>
#include <QString>

// Start-up values, written once at start.
extern QString Programmverzeichnis;
extern QString IniModus, IniDatenbank, IniBenutzer, IniPasswort, IniPort;

class TDataModuleMain : public QObject {
    Q_OBJECT
public:
    explicit TDataModuleMain(QObject* parent = nullptr);
    ~TDataModuleMain() override;

    // The create handler: reads the start-up file, connects, opens the base
    // datasets. False when the program has to end (the message was shown).
    bool DataModuleCreate();
    void DataModuleDestroy();

    // The base datasets in the order the start opens them.
    QList<Db::Dataset*> basisDatenmengen() const;
    // Every dataset of the module by its name (for declarations kept as data).
    Db::Dataset* datenmenge(const QString& name) const;
    Db::DataSource* datenquelle(const QString& name) const;

    Db::Connection* ZConMain;
    Db::Connection* ZConPrv;

    Db::Query* ZQueryMain;
    Db::Table* ZTblSystem;
    Db::Table* ZTblSystemPrv;
    Db::Table* ZTblGruppe;
    Db::Table* ZTblMengeneinheit;
    Db::Table* ZTblErfLagerorttyp;
    Db::Table* ZTblLagerorte;
    Db::Query* ZQueryLager;
    Db::Query* ZQueryLieferanten;
    Db::Query* ZQueryZugLieferanten;
    Db::Query* ZQueryQuickBuch;
    Db::Query* ZQueryBilder;
    Db::Query* ZQueryDokumente;
    Db::Query* ZQueryWareneingaenge;
    Db::Query* ZQueryWarenausgaenge;
    Db::Query* ZQueryWarenumbuchungen;
    Db::ReadOnlyQuery* ZROQueryWarbewWareneingaenge;
    Db::ReadOnlyQuery* ZROQueryWarbewWarenausgaenge;
    Db::ReadOnlyQuery* ZROQueryWarbewWarenumbuchungen;
    Db::ReadOnlyQuery* ZROQueryLagerortZugArtikel;
    Db::ReadOnlyQuery* ZROQueryLieferantenZugArtikel;
    Db::ReadOnlyQuery* ZROQueryExport;
    Db::Query* ZQueryInventur;
    Db::Query* ZQueryScannerImport;
    Db::Query* ZQuerySerienChargen;
    Db::Query* ZQuerySerienChargen_alt;
    Db::Query* ZQueryBestellvorschlaege;
    Db::Query* ZQueryPrvBestell;
    Db::Query* ZQueryMainStckliste;
    Db::Query* ZQueryStckliste;
    Db::Table* ZTblStckliste;
    Db::ReadOnlyQuery* ZROQueryDrucken;
    Db::ReadOnlyQuery* ZROQueryDruckenDetail;
    Db::ReadOnlyQuery* ZROQueryLagerorteVar;

    // Scratch datasets: no connection and no SQL until borrowed.
    Db::Query* ZQueryVar1;
    Db::Query* ZQueryVar2;
    Db::Query* ZQueryVar3;
    Db::Query* ZQueryVar4;
    Db::Table* ZTblVar1;

    Db::DataSource* DataSrcMain;
    Db::DataSource* DataSrcSystem;
    Db::DataSource* DataSrcSystemPrv;
    Db::DataSource* DataSrcGruppe;
    Db::DataSource* DataSrcMengeneinheit;
    Db::DataSource* DataSrcErfLagerorttyp;
    Db::DataSource* DataSrcLagerorte;
    Db::DataSource* DataSrcLager;
    Db::DataSource* DataSrcLieferanten;
    Db::DataSource* DataSrcZugLieferanten;
    Db::DataSource* DataSrcQuickBuch;
    Db::DataSource* DataSrcBilder;
    Db::DataSource* DataSrcDokumente;
    Db::DataSource* DataSrcWareneingaenge;
    Db::DataSource* DataSrcWarenausgaenge;
    Db::DataSource* DataSrcWarenumbuchungen;
    Db::DataSource* DataSrcWarbewWareneingaenge;
    Db::DataSource* DataSrcWarbewWanreausgaenge;
    Db::DataSource* DataSrcWarbewWarenumbuchungen;
    Db::DataSource* DataSrcLagerortZUgArtikel;
    Db::DataSource* DataSrcLieferantenZugArtikel;
    Db::DataSource* DataSrcExport;
    Db::DataSource* DataSrcInventur;
    Db::DataSource* DataSrcScannerImport;
    Db::DataSource* DataSrcSerienChargen;
    Db::DataSource* DataSrcSerienChargen_alt;
    Db::DataSource* DataSrcBestellvorschlaege;
    Db::DataSource* DataSrcBestell;
    Db::DataSource* DataSrcMainStckliste;
    Db::DataSource* DataSrcStckliste;
    Db::DataSource* DataSrcRODrucken;
    Db::DataSource* DataSrcRODruckenDetail;
    Db::DataSource* DataSrcLagerorteVar;
    Db::DataSource* DataSrcVar4;

    // --- event handlers of the shared datasets (see DataModuleMain_Regeln.cpp):
    // each calls the rules its area registered (Tabellenregeln.h) ---
    void ZQueryMainBeforeInsert(Db::Dataset& DataSet);
    void ZQueryMainNewRecord(Db::Dataset& DataSet);
    void ZQueryMainAfterInsert(Db::Dataset& DataSet);
    void ZQueryMainBeforePost(Db::Dataset& DataSet);
    Db::PostErrorAction ZQueryMainPostError(Db::Dataset& DataSet, const Db::DatabaseError& E);
    void ZQueryMainAfterPost(Db::Dataset& DataSet);
    void ZQueryMainAfterCancel(Db::Dataset& DataSet);
    void ZQueryMainBeforeDelete(Db::Dataset& DataSet);
    Db::PostErrorAction ZQueryMainDeleteError(Db::Dataset& DataSet, const Db::DatabaseError& E);
    void ZQueryMainAfterDelete(Db::Dataset& DataSet);
    void ZQueryMainAfterScroll(Db::Dataset& DataSet);
    void DataSrcMainDataChange(Db::DataSource& Sender, Db::Field* Field);
    // Binds the handlers to their datasets and data sources; the article,
    // location and supplier lists post and delete as one commit unit.
    void tabellenregelnVerbinden();

    void ZQueryLagerBeforeInsert(Db::Dataset& DataSet);
    void ZQueryLagerAfterInsert(Db::Dataset& DataSet);
    void ZQueryLagerBeforePost(Db::Dataset& DataSet);
    void ZQueryLagerAfterPost(Db::Dataset& DataSet);
    void ZQueryLagerAfterCancel(Db::Dataset& DataSet);
    void ZQueryLagerBeforeDelete(Db::Dataset& DataSet);
    void ZQueryLagerAfterScroll(Db::Dataset& DataSet);
    void DataSrcLagerortZUgArtikelDataChange(Db::DataSource& Sender, Db::Field* Field);
    void ZQueryLieferantenBeforeInsert(Db::Dataset& DataSet);
    void ZQueryLieferantenAfterInsert(Db::Dataset& DataSet);
    void ZQueryLieferantenBeforePost(Db::Dataset& DataSet);
    Db::PostErrorAction ZQueryLieferantenPostError(Db::Dataset& DataSet, const Db::DatabaseError& E);
    void ZQueryLieferantenAfterPost(Db::Dataset& DataSet);
    void ZQueryLieferantenAfterCancel(Db::Dataset& DataSet);
    void ZQueryLieferantenAfterScroll(Db::Dataset& DataSet);
    void ZQueryBilderBeforeInsert(Db::Dataset& DataSet);
    void ZQueryBilderAfterScroll(Db::Dataset& DataSet);
    void DataSrcBilderDataChange(Db::DataSource& Sender, Db::Field* Field);
    void ZQueryDokumenteBeforeInsert(Db::Dataset& DataSet);
    void ZQueryScannerImportBeforeInsert(Db::Dataset& DataSet);
    void ZQueryInventurBeforeInsert(Db::Dataset& DataSet);
    void ZQueryPrvBestellBeforeInsert(Db::Dataset& DataSet);
    void DataSrcWareneingaengeDataChange(Db::DataSource& Sender, Db::Field* Field);
    void DataSrcWarenausgaengeDataChange(Db::DataSource& Sender, Db::Field* Field);
    void DataSrcWarenumbuchungenDataChange(Db::DataSource& Sender, Db::Field* Field);
    void ZQueryMainStcklisteAfterScroll(Db::Dataset& DataSet);

    // --- declared fields of the shared datasets (see DataModuleMain_Felder.cpp) ---
    // The declared fields of every dataset that declares any, by dataset name.
    static const QVector<QPair<QString, QVector<Db::FieldDef>>>& felddeklarationen();
    // Gives each dataset its declarations (before it is first opened).
    void felderDeklarieren();

private:
    bool verbindungenHerstellen();
    void basisDatenmengenOeffnen();
    void datenmengenAnlegen();

    QHash<QString, Db::Dataset*> m_datasets;
    QHash<QString, Db::DataSource*> m_sources;
};

extern TDataModuleMain* DataModuleMain;
