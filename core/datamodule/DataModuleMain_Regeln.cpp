// The event handlers of the shared datasets. Each calls the rules object that
// the area owning the dataset's window registered (Tabellenregeln.h); the
// bill-of-materials list only announces its current article.
#include "DataModuleMain.h"
#include "Tabellenregeln.h"
#include "events/Ereignisse.h"

#include <functional>

namespace {

// These accessors ask the registry at every event and keep nothing, so an area may register its
// rules after the events were bound. The result is null as long as no rules are registered. The
// registry stays the owner: the pointer is meant for the one call and must not be deleted or
// stored.
TArtikelTabellenregeln* artikel() { return UTabellenregeln().artikel.get(); }
TLagerTabellenregeln* lager() { return UTabellenregeln().lager.get(); }
TLieferantenTabellenregeln* lieferanten() { return UTabellenregeln().lieferanten.get(); }

// Those lists take rows only from their own windows: without the rules of
// their area, every insert is refused.
void einfuegenPruefen(TDatenmengenRegeln* regeln, Db::Dataset& ds) {
    // The call below uses the pointer without another test, so abortOperation() must not return.
    // This is stricter than the handlers for articles, locations and suppliers, where missing
    // rules let the operation continue.
    if (!regeln) Db::abortOperation();
    regeln->vorEinfuegen(ds);
}

} // namespace

// --- articles ---------------------------------------------------------------------

void TDataModuleMain::ZQueryMainBeforeInsert(Db::Dataset& DataSet) {
    // The handler returns nothing, so a rule that refuses the insert has to throw; the exception
    // passes through here uncaught.
    if (auto* r = artikel()) r->vorEinfuegen(DataSet);
}

void TDataModuleMain::ZQueryMainNewRecord(Db::Dataset& DataSet) {
    if (auto* r = artikel()) r->neuerSatz(DataSet);
}

void TDataModuleMain::ZQueryMainAfterInsert(Db::Dataset& DataSet) {
    if (auto* r = artikel()) r->nachEinfuegen(DataSet);
}

void TDataModuleMain::ZQueryMainBeforePost(Db::Dataset& DataSet) {
    // Same way of refusing as for the insert. Without article rules the record goes to the
    // database with no check from here.
    if (auto* r = artikel()) r->vorSpeichern(DataSet);
}

Db::PostErrorAction TDataModuleMain::ZQueryMainPostError(Db::Dataset& DataSet, const Db::DatabaseError& E) {
    auto* r = artikel();
    // This event needs an answer even without rules. Fail is the neutral one: the error is
    // reported as a failure and not treated as handled.
    return r ? r->speicherfehler(DataSet, E) : Db::PostErrorAction::Fail;
}

void TDataModuleMain::ZQueryMainAfterPost(Db::Dataset& DataSet) {
    if (auto* r = artikel()) r->nachSpeichern(DataSet);
}

void TDataModuleMain::ZQueryMainAfterCancel(Db::Dataset& DataSet) {
    if (auto* r = artikel()) r->nachAbbruch(DataSet);
}

void TDataModuleMain::ZQueryMainBeforeDelete(Db::Dataset& DataSet) {
    // A delete can be stopped here by an exception from the rule; nachLoeschen can merely react to
    // one that has happened.
    if (auto* r = artikel()) r->vorLoeschen(DataSet);
}

Db::PostErrorAction TDataModuleMain::ZQueryMainDeleteError(Db::Dataset& DataSet, const Db::DatabaseError& E) {
    auto* r = artikel();
    // Same default as for a failed save.
    return r ? r->loeschfehler(DataSet, E) : Db::PostErrorAction::Fail;
}

void TDataModuleMain::ZQueryMainAfterDelete(Db::Dataset& DataSet) {
    if (auto* r = artikel()) r->nachLoeschen(DataSet);
}

void TDataModuleMain::ZQueryMainAfterScroll(Db::Dataset& DataSet) {
    if (auto* r = artikel()) r->nachBlaettern(DataSet);
}

void TDataModuleMain::DataSrcMainDataChange(Db::DataSource& Sender, Db::Field* Field) {
    if (auto* r = artikel()) r->datenGeaendert(Sender, Field);
}

void TDataModuleMain::ZQueryBilderBeforeInsert(Db::Dataset& DataSet) {
    // Pictures and documents are guarded by the article rules and not by rules of their own. They
    // don't go through einfuegenPruefen, so with no article rules registered their inserts are not
    // refused here.
    if (auto* r = artikel()) r->bilderVorEinfuegen(DataSet);
}

// Moving through the pictures needs no action of its own; the display is driven by the change
// event of the data source below.
void TDataModuleMain::ZQueryBilderAfterScroll(Db::Dataset&) {}

void TDataModuleMain::DataSrcBilderDataChange(Db::DataSource& Sender, Db::Field* Field) {
    if (auto* r = artikel()) r->bilderDatenGeaendert(Sender, Field);
}

void TDataModuleMain::ZQueryDokumenteBeforeInsert(Db::Dataset& DataSet) {
    if (auto* r = artikel()) r->dokumenteVorEinfuegen(DataSet);
}

void TDataModuleMain::DataSrcWareneingaengeDataChange(Db::DataSource& Sender, Db::Field*) {
    // The three movement journals share one rule method. The enum value says which journal changed
    // and the sender gives access to its data; the changed field is of no use to the rule and is
    // dropped.
    if (auto* r = artikel()) r->bewegungslisteGeaendert(TArtikelTabellenregeln::Bewegungsliste::Wareneingaenge, Sender);
}

void TDataModuleMain::DataSrcWarenausgaengeDataChange(Db::DataSource& Sender, Db::Field*) {
    if (auto* r = artikel()) r->bewegungslisteGeaendert(TArtikelTabellenregeln::Bewegungsliste::Warenausgaenge, Sender);
}

void TDataModuleMain::DataSrcWarenumbuchungenDataChange(Db::DataSource& Sender, Db::Field*) {
    if (auto* r = artikel())
        r->bewegungslisteGeaendert(TArtikelTabellenregeln::Bewegungsliste::Warenumbuchungen, Sender);
}

// --- storage locations ------------------------------------------------------------

void TDataModuleMain::ZQueryLagerBeforeInsert(Db::Dataset& DataSet) {
    // The location handlers follow the pattern of the articles: with rules registered the event is
    // handed on unchanged, without them it has no effect.
    if (auto* r = lager()) r->vorEinfuegen(DataSet);
}

void TDataModuleMain::ZQueryLagerAfterInsert(Db::Dataset& DataSet) {
    if (auto* r = lager()) r->nachEinfuegen(DataSet);
}

void TDataModuleMain::ZQueryLagerBeforePost(Db::Dataset& DataSet) {
    if (auto* r = lager()) r->vorSpeichern(DataSet);
}

void TDataModuleMain::ZQueryLagerAfterPost(Db::Dataset& DataSet) {
    if (auto* r = lager()) r->nachSpeichern(DataSet);
}

void TDataModuleMain::ZQueryLagerAfterCancel(Db::Dataset& DataSet) {
    if (auto* r = lager()) r->nachAbbruch(DataSet);
}

void TDataModuleMain::ZQueryLagerBeforeDelete(Db::Dataset& DataSet) {
    // The decision whether a location may go lies wholly with the rule, which refuses by throwing.
    if (auto* r = lager()) r->vorLoeschen(DataSet);
}

void TDataModuleMain::ZQueryLagerAfterScroll(Db::Dataset& DataSet) {
    if (auto* r = lager()) r->nachBlaettern(DataSet);
}

void TDataModuleMain::DataSrcLagerortZUgArtikelDataChange(Db::DataSource& Sender, Db::Field* Field) {
    // Although the source delivers articles, its changes go to the location rules, since the list
    // belongs to the location.
    if (auto* r = lager()) r->datenGeaendert(Sender, Field);
}

// --- suppliers ----------------------------------------------------------------------

void TDataModuleMain::ZQueryLieferantenBeforeInsert(Db::Dataset& DataSet) {
    if (auto* r = lieferanten()) r->vorEinfuegen(DataSet);
}

void TDataModuleMain::ZQueryLieferantenAfterInsert(Db::Dataset& DataSet) {
    if (auto* r = lieferanten()) r->nachEinfuegen(DataSet);
}

void TDataModuleMain::ZQueryLieferantenBeforePost(Db::Dataset& DataSet) {
    // What vorSpeichern begins may be ended along three ways: nachSpeichern, speicherfehler or
    // nachAbbruch. Rules that hold something open across the save have to release it in all three.
    if (auto* r = lieferanten()) r->vorSpeichern(DataSet);
}

Db::PostErrorAction TDataModuleMain::ZQueryLieferantenPostError(Db::Dataset& DataSet, const Db::DatabaseError& E) {
    auto* r = lieferanten();
    // Without rules the database error stands, as with the articles.
    return r ? r->speicherfehler(DataSet, E) : Db::PostErrorAction::Fail;
}

void TDataModuleMain::ZQueryLieferantenAfterPost(Db::Dataset& DataSet) {
    if (auto* r = lieferanten()) r->nachSpeichern(DataSet);
}

void TDataModuleMain::ZQueryLieferantenAfterCancel(Db::Dataset& DataSet) {
    if (auto* r = lieferanten()) r->nachAbbruch(DataSet);
}

void TDataModuleMain::ZQueryLieferantenAfterScroll(Db::Dataset& DataSet) {
    if (auto* r = lieferanten()) r->nachBlaettern(DataSet);
}

// --- lists that only their own windows fill -------------------------------------------

void TDataModuleMain::ZQueryScannerImportBeforeInsert(Db::Dataset& DataSet) {
    // Scanner import, stock-taking and orders each have their own entry in the registry, so
    // registering one of them doesn't open the other two lists for inserts.
    einfuegenPruefen(UTabellenregeln().scannerImport.get(), DataSet);
}

void TDataModuleMain::ZQueryInventurBeforeInsert(Db::Dataset& DataSet) {
    einfuegenPruefen(UTabellenregeln().inventur.get(), DataSet);
}

void TDataModuleMain::ZQueryPrvBestellBeforeInsert(Db::Dataset& DataSet) {
    einfuegenPruefen(UTabellenregeln().bestellungen.get(), DataSet);
}

void TDataModuleMain::ZQueryMainStcklisteAfterScroll(Db::Dataset&) {
    // The signal carries no article; a receiver has to read the current record itself. With no
    // receiver connected the emit does nothing, so no test for an open window is needed.
    emit TEreignisse::instanz().stuecklistenArtikelGewechselt();
}

// --- binding ----------------------------------------------------------------------

void TDataModuleMain::tabellenregelnVerbinden() {
    using std::bind_front;
    using T = TDataModuleMain;
    // The datasets and sources must exist before this runs, as they are used without a null test.
    // Each binding stores the plain this pointer, so no event may fire after the data module is
    // gone. Calling it again simply assigns the same handlers anew.
    Db::Query* m = ZQueryMain;
    // Articles, locations and suppliers are given the main connection as unit connection here; the
    // smaller lists below are not.
    m->setUnitConnection(ZConMain);
    m->BeforeInsert = bind_front(&T::ZQueryMainBeforeInsert, this);
    m->OnNewRecord = bind_front(&T::ZQueryMainNewRecord, this);
    m->AfterInsert = bind_front(&T::ZQueryMainAfterInsert, this);
    m->BeforePost = bind_front(&T::ZQueryMainBeforePost, this);
    m->OnPostError = bind_front(&T::ZQueryMainPostError, this);
    m->AfterPost = bind_front(&T::ZQueryMainAfterPost, this);
    m->AfterCancel = bind_front(&T::ZQueryMainAfterCancel, this);
    m->BeforeDelete = bind_front(&T::ZQueryMainBeforeDelete, this);
    m->OnDeleteError = bind_front(&T::ZQueryMainDeleteError, this);
    m->AfterDelete = bind_front(&T::ZQueryMainAfterDelete, this);
    m->AfterScroll = bind_front(&T::ZQueryMainAfterScroll, this);
    DataSrcMain->OnDataChange = bind_front(&T::DataSrcMainDataChange, this);

    // Locations have no handlers for post or delete errors, so none are bound. A handler added to
    // this class stays without effect until it gets its line here.
    Db::Query* l = ZQueryLager;
    l->setUnitConnection(ZConMain);
    l->BeforeInsert = bind_front(&T::ZQueryLagerBeforeInsert, this);
    l->AfterInsert = bind_front(&T::ZQueryLagerAfterInsert, this);
    l->BeforePost = bind_front(&T::ZQueryLagerBeforePost, this);
    l->AfterPost = bind_front(&T::ZQueryLagerAfterPost, this);
    l->AfterCancel = bind_front(&T::ZQueryLagerAfterCancel, this);
    l->BeforeDelete = bind_front(&T::ZQueryLagerBeforeDelete, this);
    l->AfterScroll = bind_front(&T::ZQueryLagerAfterScroll, this);
    DataSrcLagerortZUgArtikel->OnDataChange = bind_front(&T::DataSrcLagerortZUgArtikelDataChange, this);

    // Here the post error is bound as well, because the supplier rules must learn of a save the
    // database refused.
    Db::Query* s = ZQueryLieferanten;
    s->setUnitConnection(ZConMain);
    s->BeforeInsert = bind_front(&T::ZQueryLieferantenBeforeInsert, this);
    s->AfterInsert = bind_front(&T::ZQueryLieferantenAfterInsert, this);
    s->BeforePost = bind_front(&T::ZQueryLieferantenBeforePost, this);
    s->OnPostError = bind_front(&T::ZQueryLieferantenPostError, this);
    s->AfterPost = bind_front(&T::ZQueryLieferantenAfterPost, this);
    s->AfterCancel = bind_front(&T::ZQueryLieferantenAfterCancel, this);
    s->AfterScroll = bind_front(&T::ZQueryLieferantenAfterScroll, this);

    // These lists need few events: mostly the insert guard, and for the pictures also the change
    // event that keeps the display in step.
    ZQueryBilder->BeforeInsert = bind_front(&T::ZQueryBilderBeforeInsert, this);
    ZQueryBilder->AfterScroll = bind_front(&T::ZQueryBilderAfterScroll, this);
    DataSrcBilder->OnDataChange = bind_front(&T::DataSrcBilderDataChange, this);
    ZQueryDokumente->BeforeInsert = bind_front(&T::ZQueryDokumenteBeforeInsert, this);
    ZQueryScannerImport->BeforeInsert = bind_front(&T::ZQueryScannerImportBeforeInsert, this);
    ZQueryInventur->BeforeInsert = bind_front(&T::ZQueryInventurBeforeInsert, this);
    ZQueryPrvBestell->BeforeInsert = bind_front(&T::ZQueryPrvBestellBeforeInsert, this);
    // Bound to the data sources and not to the queries, so that the handler receives the source,
    // through which the rule reaches the journal's dataset.
    DataSrcWareneingaenge->OnDataChange = bind_front(&T::DataSrcWareneingaengeDataChange, this);
    DataSrcWarenausgaenge->OnDataChange = bind_front(&T::DataSrcWarenausgaengeDataChange, this);
    DataSrcWarenumbuchungen->OnDataChange = bind_front(&T::DataSrcWarenumbuchungenDataChange, this);
    ZQueryMainStckliste->AfterScroll = bind_front(&T::ZQueryMainStcklisteAfterScroll, this);
}
