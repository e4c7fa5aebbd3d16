// Rules of the storage locations (Lager) and suppliers (Lieferanten), kept in
// the events of ZQueryLager and ZQueryLieferanten, and the smaller events of
// the other datasets: the insert guards of the lists that only their own
// windows fill, the picture display and the print buttons of the journals.
#include "DataModuleMain.h"
#include "DatenmodulRegeln.h"
#include "DatenmodulRegelnHilfen.h"
#include "routines/Einstellungen.h"
#include "routines/UtilityDialoge.h"
#include "routines/UtilityTabellen.h"

#include "dialogs/Dialogs.h"
#include "widgets/DBControls.h"

#include <QApplication>
#include <QComboBox>

#include <cmath>

using namespace Regeln;

namespace {

// The Hinweis texts travel with the lock state of the key fields, the Text constants further down
// explain a refusal. They contain umlauts stored as UTF-8, so they have to pass through text() on
// their way to a QString.
const char* const HinweisLagernummer = "Sie können die Lagernummer eines gespeicherten Lagerortes nicht mehr ändern";
const char* const HinweisLagerort = "Sie können einen gespeicherten Lagerort nicht mehr ändern";
const char* const HinweisLieferantennummer =
    "Sie können die Lieferantennummer eines gespeicherten Lieferanten nicht mehr ändern";

const char* const TextLagerortOhneName =
    "Ein Lagerort muss eine Bezeichnung haben - bitte geben Sie für diesen Lagerort eine noch nicht vorhandene "
    "Bezeichnung in das Feld \"Lagerort\" ein oder brechen Sie die Eingabe über den X-Symbolknopf ab";
const char* const TextLagerortVorhanden =
    "Ein Lagerort mit dieser Bezeichnung ist schon vorhanden - bitte ändern Sie die Bezeichnung (Feld \"Lagerort\") "
    "oder brechen Sie die Eingabe über den X-Symbolknopf ab";
const char* const TextLagerortBelegt = "An diesem Lagerort lagern Artikel - löschen ist somit nicht möglich";
const char* const TextLieferantOhneNummer =
    "Ein Lieferant muss eine Lieferantennummer haben - bitte geben Sie eine noch nicht vorhandene Lieferantennummer "
    "in das Feld \"Lieferantennummer\" ein oder brechen Sie die Eingabe über den X-Symbolknopf ab";
const char* const TextLieferantOhneName =
    "Ein Lieferant muss einen Namen haben - bitte geben Sie für diesen Lieferanten einen noch nicht vorhandenen "
    "Namen in das Feld \"Name1\" ein oder brechen Sie die Eingabe über den X-Symbolknopf ab";
const char* const TextLieferantennummerVorhanden =
    "Ein Lieferant mit dieser Lieferantennummer ist schon vorhanden - bitte ändern Sie die Lieferantennummer oder "
    "brechen Sie die Eingabe über den X-Symbolknopf ab";
const char* const TextLieferantenNameVorhanden =
    "Ein Lieferant mit diesem Namen ist schon vorhanden - bitte ändern Sie den Namen (Feld \"Name1\") oder brechen "
    "Sie die Eingabe über den X-Symbolknopf ab";
const char* const TextBestellungEinfuegen =
    "Bestellung einfügen ist so nicht möglich - bitte kopieren Sie die Bestellungen mit der Bestellen-Taste aus der "
    "Vorschlagsliste";

// The save of a supplier with its counter step runs as one block.
Sicherung lieferantSpeichern;

// A Latin-1 conversion would turn the two UTF-8 bytes of "ä" (C3 A4) into the two characters "Ã¤",
// which is why the messages don't use QLatin1String as the plain ASCII names do.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// Refusal with focus to the control that needs the correction.
[[noreturn]] void ablehnenMitFokus(const char* fenster, const char* steuerelementName, const QString& meldungstext) {
    // The message comes first, so that the cursor is put into the faulty field after the user has
    // read the reason. The focus step runs inside ohneFehler, the abort stands outside it.
    Dlg::showWarning(meldungstext);
    ohneFehler([&] { fokus(fenster, steuerelementName); });
    // Callers go straight on to their next check without a return or an else, so this call must
    // not come back.
    Db::abortOperation();
}

// Warehouse number and location name form the key together, so they are locked and unlocked as a
// pair. The rows in Lagerorte repeat both values (see ZQueryLagerBeforeDelete); changing them on a
// saved location would leave those rows under the old key.
void lagerSchluesselSperren(bool nurLesen) {
    schluesselSperren(LagerFormular, "DBCmbBoxLagernummer", nurLesen, text(HinweisLagernummer));
    schluesselSperren(LagerFormular, "DBEditLagerort", nurLesen, text(HinweisLagerort));
}

// Unlocked after an insert, locked again after the save or the cancel, like the location keys.
void lieferantennummerSperren(bool nurLesen) {
    schluesselSperren(LieferantenFormular, "DBEditLieferantennummer", nurLesen, text(HinweisLieferantennummer));
}

// The field is read after the tests for an open and filled dataset. "J" and "j" both count as
// blocked; an empty list or another value counts as free.
bool gesperrt(const Db::Dataset& lager) {
    return lager.active() && !lager.isEmpty() &&
           lager.fieldByName(QStringLiteral("GESPERRT")).asString().toUpper() == QLatin1String("J");
}

// The supplier counter: a number the user chose that is its next one moves
// it along; a counter that is empty or no whole number starts again at 0.
void lieferantenzaehlerNachziehen(Db::Connection& con, qint64 lieferantennummer) {
    // A query of its own on the connection passed in, so the counter is read within the same block
    // that saves the supplier.
    Db::Query q;
    q.setConnection(&con);
    q.setSql(QStringLiteral("SELECT LIEFERANTENNUMMER FROM ALSYSTEM"));
    q.open();
    // Without a row in ALSYSTEM there is no counter to move.
    if (q.isEmpty()) return;
    const Db::Field& zaehler = q.fieldByName(QStringLiteral("LIEFERANTENNUMMER"));
    // Evaluated before close() because zaehler refers to a field of the open query. Example: 41.0
    // equals its floor and is whole, 41.5 has the floor 41 and is not.
    const bool ganzzahl = !zaehler.isNull() && std::floor(zaehler.asFloat()) == zaehler.asFloat();
    q.close();
    // After a reset the number just chosen is not taken over: with 41.5 in the table and supplier
    // 70 being saved, the counter ends at 0.
    if (!ganzzahl) con.execute(QStringLiteral("UPDATE ALSYSTEM SET LIEFERANTENNUMMER = 0"));
    else UZaehlerNachziehen(con, Zaehler::Lieferantennummer, lieferantennummer);
}

// A journal can be printed when its source has a dataset that is open and holds at least one row.
// The pointer is tested first, as a source may have no dataset attached.
void druckknopfSetzen(const char* knopf, Db::DataSource& quelle) {
    if (!UAngemeldetesFenster(QLatin1String(Hauptfenster))) return;
    Db::Dataset* ds = quelle.dataSet();
    freigeben(Hauptfenster, knopf, ds && ds->active() && !ds->isEmpty());
}

// Picture, caption and remembered path are emptied together, so none of them still belongs to the
// previous picture. If ImgBild is missing or of another class, the cast gives null and the other
// two are emptied all the same.
void bildanzeigeLeeren() {
    if (auto* bild = qobject_cast<Widgets::TImage*>(steuerelement(Hauptfenster, "ImgBild"))) bild->clear();
    textSetzen(Hauptfenster, "PanBild", QString());
    NeuerBildpfad.clear();
}

} // namespace

// --- routines -------------------------------------------------------------------

bool DataModMain_LagerortVorhanden() {
    // Just the name is compared, not the warehouse: "A1" in warehouse 1 also counts when "A1" is
    // entered for warehouse 2. The name comes from the current record of ZQueryLager, and a saved
    // record would find itself, so the question makes sense only during an insert.
    return vorhanden(QStringLiteral("SELECT Count(Lagerort) AS Anzahl FROM Lager WHERE :P1 = Lagerort"),
                     DataModuleMain->ZQueryLager->fieldByName(QStringLiteral("LAGERORT")).asString());
}

bool DataModMain_LieferantennummerVorhanden() {
    // Takes the number from the current record of ZQueryLieferanten; as with the locations, a
    // saved supplier would find its own row.
    return vorhanden(
        QStringLiteral("SELECT Count(Lieferantennummer) AS Anzahl FROM Lieferanten WHERE :P1 = Lieferantennummer"),
        DataModuleMain->ZQueryLieferanten->fieldByName(QStringLiteral("LIEFERANTENNUMMER")).asInteger());
}

bool DataModMain_LieferantenNameVorhanden() {
    return vorhanden(QStringLiteral("SELECT Count(Name1) AS Anzahl FROM Lieferanten WHERE :P1 = Name1"),
                     DataModuleMain->ZQueryLieferanten->fieldByName(QStringLiteral("NAME1")).asString());
}

// --- locations ----------------------------------------------------------------------

void TDataModuleMain::ZQueryLagerBeforeInsert(Db::Dataset&) {
    // Brings the page with the entry fields up before the insert starts. The focus set here is
    // provisional: ZQueryLagerAfterInsert moves it on to the warehouse number.
    ohneFehler([] {
        seiteZeigen(LagerFormular, "PageCtrlLagerorte", "TabSheetLagerorte");
        fokus(LagerFormular, "DBEditLagerort");
    });
}

void TDataModuleMain::ZQueryLagerAfterInsert(Db::Dataset& DataSet) {
    // A previous save or cancel has left the key fields locked; a new location needs both of them
    // open.
    ohneFehler([] { lagerSchluesselSperren(false); });
    ohneFehler([] {
        // Index 0 preselects the first warehouse, -1 stands for no selection when the list is
        // empty. This changes the display, while the field itself gets its 0 below.
        if (auto* liste = qobject_cast<QComboBox*>(steuerelement(LagerFormular, "DBCmbBoxLagernummer")))
            liste->setCurrentIndex(liste->count() > 0 ? 0 : -1);
        // The boxes are reached through the Qt property name, so their widget class need not be
        // known here.
        for (const char* name : {"DBChkBoxBlocklager", "DBChkBoxGesperrt"})
            if (QWidget* box = steuerelement(LagerFormular, name)) box->setProperty("checked", false);
    });
    // The user picks the warehouse number from the list; until then it is 0.
    DataSet.fieldByName(QStringLiteral("LAGER")).setValue(0);
    // Matches the cleared check boxes above, and with "N" gesperrt() reports the new location as
    // free.
    DataSet.fieldByName(QStringLiteral("BLOCKLAGER")).setValue(QStringLiteral("N"));
    DataSet.fieldByName(QStringLiteral("GESPERRT")).setValue(QStringLiteral("N"));
    ohneFehler([] { fokus(LagerFormular, "DBCmbBoxLagernummer"); });
}

void TDataModuleMain::ZQueryLagerBeforePost(Db::Dataset& DataSet) {
    const QString lagerort = DataSet.fieldByName(QStringLiteral("LAGERORT")).asString();
    // The checks run from the cheapest to the one that queries the database, and the first that
    // fails ends the save.
    if (lagerort.isEmpty()) ablehnenMitFokus(LagerFormular, "DBEditLagerort", text(TextLagerortOhneName));
    // "|" and "[" separate name, warehouse and stock in the location texts of the lists.
    if (!ULagerortnameErlaubt(lagerort)) ablehnen(meldung(302));
    // Asked for new records only: on an edit the count would include the location's own row, and
    // no change to it could be saved.
    if (DataSet.state() == Db::State::Insert && DataModMain_LagerortVorhanden())
        ablehnenMitFokus(LagerFormular, "DBEditLagerort", text(TextLagerortVorhanden));
}

void TDataModuleMain::ZQueryLagerAfterPost(Db::Dataset& DataSet) {
    // Hands the location type of the saved record to the lookup table, before the refresh at the
    // end reads the dataset again.
    ohneFehler([&] {
        UNachschlagewertErgaenzen(*ZTblErfLagerorttyp, QStringLiteral("LAGERORTTYP"),
                                  DataSet.fieldByName(QStringLiteral("LAGERORTTYP")).asString());
    });
    // The article query is read again too, so that it doesn't go on showing the state before this
    // save.
    ohneFehler([this] { ZQueryMain->refresh(); });
    // From here on the location counts as saved, and its key must stay as it is.
    ohneFehler([] { lagerSchluesselSperren(true); });
    ohneFehler([&] { DataSet.refresh(); });
}

void TDataModuleMain::ZQueryLagerAfterCancel(Db::Dataset&) {
    // A cancelled insert leaves the key fields open while the cursor is back on a saved location.
    // After a cancelled edit they are locked already, and the call changes nothing.
    ohneFehler([] { lagerSchluesselSperren(true); });
}

void TDataModuleMain::ZQueryLagerBeforeDelete(Db::Dataset& DataSet) {
    // Asked of the table itself, whether or not the location form lists the
    // articles: a location that still holds a row of any article stays.
    TAusleihe<Db::Query> q(ZQueryVar2, ZConMain);
    // Both key parts are compared, so articles at "A1" in warehouse 2 don't keep "A1" in warehouse
    // 1 from being deleted.
    q->setSql(QStringLiteral("SELECT Count(*) AS Anzahl FROM Lagerorte WHERE (LAGER = :P1) and (LAGERORT = :P2)"));
    q->setParam(QStringLiteral("P1"), DataSet.fieldByName(QStringLiteral("LAGER")).value());
    q->setParam(QStringLiteral("P2"), DataSet.fieldByName(QStringLiteral("LAGERORT")).asString());
    q->open();
    // The count is copied into belegt before the query is closed, and the query is closed before a
    // refusal leaves the handler.
    const bool belegt = !q->isEmpty() && q->field(0)->asInteger() > 0;
    q->close();
    if (belegt) ablehnen(text(TextLagerortBelegt));
}

void TDataModuleMain::ZQueryLagerAfterScroll(Db::Dataset& DataSet) {
    // The dataset can scroll while its window isn't registered; then there is no display to bring
    // up to date.
    if (!UAngemeldetesFenster(QLatin1String(LagerFormular))) return;
    ohneFehler([&] {
        // The form supplies this hook; it may be unset and is tested before the call.
        if (LagerFormular_SummenBerechnungSteuerung) LagerFormular_SummenBerechnungSteuerung();
        // The colour is set in both cases, because the label would otherwise keep the red of a
        // blocked location after scrolling to a free one.
        if (QWidget* lbl = steuerelement(LagerFormular, "LblLagerortGesperrt"))
            farbenSetzen(lbl, gesperrt(DataSet) ? QColor(Qt::red) : QApplication::palette().color(QPalette::Button));
        textSetzen(LagerFormular, "PanStatus", QStringLiteral("Lagerort ") + QString::number(DataSet.recNo()));
        // The stock movements are rebuilt only while their page is showing, which spares the work
        // when the user scrolls through locations on another page.
        if (seiteGezeigt(LagerFormular, "PageCtrlLagerorteVar", "TabSheetLagerorteWarenbewegungen") &&
            LagerFormular_WarenbewegungenNeuAufbauen)
            LagerFormular_WarenbewegungenNeuAufbauen();
    });
}

void TDataModuleMain::DataSrcLagerortZUgArtikelDataChange(Db::DataSource&, Db::Field*) {
    if (!UAngemeldetesFenster(QLatin1String(LagerFormular))) return;
    ohneFehler([this] {
        // The event comes from the article list of the location, but the answer depends on the
        // location itself: a blocked one allows neither of the two actions.
        const bool frei = !gesperrt(*ZQueryLager);
        freigeben(LagerFormular, "SpeedBtnZugArtikelWarenausgang", frei);
        freigeben(LagerFormular, "SpeedBtnZugArtikelHauptLagerort", frei);
    });
}

// --- suppliers ----------------------------------------------------------------------

void TDataModuleMain::ZQueryLieferantenBeforeInsert(Db::Dataset&) {
    ohneFehler([] {
        seiteZeigen(LieferantenFormular, "PageCtrlLieferanten", "TabSheetLieferanten");
        fokus(LieferantenFormular, "DBEditLieferantennummer");
    });
}

void TDataModuleMain::ZQueryLieferantenAfterInsert(Db::Dataset&) {
    // Counterpart of the lock set after a save or a cancel; without it the number of a new
    // supplier could not be typed in.
    ohneFehler([] { lieferantennummerSperren(false); });
}

void TDataModuleMain::ZQueryLieferantenBeforePost(Db::Dataset& DataSet) {
    const Db::Field& nummer = DataSet.fieldByName(QStringLiteral("LIEFERANTENNUMMER"));
    // Null and empty text both mean a missing number. A 0 has the text "0" and passes.
    if (nummer.isNull() || nummer.asString().isEmpty())
        ablehnenMitFokus(LieferantenFormular, "DBEditLieferantennummer", text(TextLieferantOhneNummer));
    if (DataSet.fieldByName(QStringLiteral("NAME1")).asString().isEmpty())
        ablehnenMitFokus(LieferantenFormular, "DBEditLieferantName1", text(TextLieferantOhneName));
    // As with the locations, an edited supplier would find its own row. Number and name are asked
    // separately, so that the focus goes to the field that has to change.
    if (DataSet.state() == Db::State::Insert) {
        if (DataModMain_LieferantennummerVorhanden())
            ablehnenMitFokus(LieferantenFormular, "DBEditLieferantennummer", text(TextLieferantennummerVorhanden));
        if (DataModMain_LieferantenNameVorhanden())
            ablehnenMitFokus(LieferantenFormular, "DBEditLieferantName1", text(TextLieferantenNameVorhanden));
    }
    // The counter moves last, inside this save, after every check: a refused
    // save never touches it, and no message box waits while the row is locked.
    lieferantSpeichern.beginnen(*ZConMain);
    // If the counter step throws, the block is discarded and the exception passed on, which stops
    // the save. Otherwise the block stays open beyond this handler: AfterPost confirms it,
    // PostError or AfterCancel discards it.
    try {
        zaehlerSchrittOhneFehler(*ZConMain, [&] { lieferantenzaehlerNachziehen(*ZConMain, nummer.asInteger()); });
    } catch (...) {
        lieferantSpeichern.verwerfen();
        throw;
    }
}

Db::PostErrorAction TDataModuleMain::ZQueryLieferantenPostError(Db::Dataset&, const Db::DatabaseError&) {
    // The database refused the record, so the counter step made in the same block must go as well.
    lieferantSpeichern.verwerfen();
    return Db::PostErrorAction::Fail; // the caller gets the database's error as before
}

void TDataModuleMain::ZQueryLieferantenAfterPost(Db::Dataset& DataSet) {
    // An error while confirming is shown and not passed on, so the steps below still run.
    try {
        lieferantSpeichern.bestaetigen();
    } catch (const Db::DatabaseError& e) {
        Dlg::showError(QStringLiteral("Datenbankfehler:") + e.message());
    }
    // Comes after the confirmation, because the counter in ALSYSTEM may have moved with this save.
    ohneFehler([] { USystemNeuLesen(); });
    ohneFehler([] { lieferantennummerSperren(true); });
    ohneFehler([&] { DataSet.refresh(); });
}

void TDataModuleMain::ZQueryLieferantenAfterCancel(Db::Dataset&) {
    // Also runs when the user cancels before any save was tried, so verwerfen() must cope with no
    // block being open.
    lieferantSpeichern.verwerfen();
    ohneFehler([] { lieferantennummerSperren(true); });
}

void TDataModuleMain::ZQueryLieferantenAfterScroll(Db::Dataset& DataSet) {
    if (!UAngemeldetesFenster(QLatin1String(LieferantenFormular))) return;
    ohneFehler([&] {
        textSetzen(LieferantenFormular, "PanStatus", QStringLiteral("Lieferant ") + QString::number(DataSet.recNo()));
    });
}

// --- insert guards ----------------------------------------------------------------------

void TDataModuleMain::ZQueryBilderBeforeInsert(Db::Dataset&) {
    // Refuses without a message. The same flag steers DataSrcBilderDataChange, which leaves the
    // display alone while inserting is allowed.
    if (BildEinfuegenGesperrt == QLatin1String("J")) Db::abortOperation();
}

void TDataModuleMain::ZQueryBilderAfterScroll(Db::Dataset&) {}

void TDataModuleMain::ZQueryDokumenteBeforeInsert(Db::Dataset&) {
    if (DokumentEinfuegenGesperrt == QLatin1String("J")) Db::abortOperation();
}

void TDataModuleMain::ZQueryScannerImportBeforeInsert(Db::Dataset&) {
    if (!scannerImportEinfuegenErlaubt()) Db::abortOperation();
}

void TDataModuleMain::ZQueryInventurBeforeInsert(Db::Dataset&) {
    if (!inventurEinfuegenErlaubt()) Db::abortOperation();
}

void TDataModuleMain::ZQueryPrvBestellBeforeInsert(Db::Dataset&) {
    // Code that copies orders into this list has to set the flag beforehand. Unlike the other
    // guards, this one tells the user which way to take instead.
    if (BestellungEinfuegenErlaubt) return;
    Dlg::showInformation(text(TextBestellungEinfuegen));
    Db::abortOperation();
}

// --- displays -------------------------------------------------------------------------

void TDataModuleMain::DataSrcBilderDataChange(Db::DataSource&, Db::Field*) {
    // While the flag is not "J", pictures may be inserted, and the display must not be changed by
    // the events this causes.
    if (BildEinfuegenGesperrt != QLatin1String("J") || !UAngemeldetesFenster(QLatin1String(Hauptfenster))) return;
    try {
        // The conditions are ordered so that the path is read only from an open, filled dataset.
        // Only a successful load keeps the display.
        if (seiteGezeigt(Hauptfenster, "PageCtrlStammdaten", "TabSheetBild") && ZQueryBilder->active() &&
            !ZQueryBilder->isEmpty() && UBildLaden(ZQueryBilder->fieldByName(QStringLiteral("BILDPFAD")).asString()))
            return;
    } catch (...) {
    }
    // Reached when the page is hidden, the list closed or empty, the load unsuccessful or an
    // exception caught above, so the picture of another record doesn't stay visible.
    ohneFehler(bildanzeigeLeeren);
}

void TDataModuleMain::DataSrcWareneingaengeDataChange(Db::DataSource& Sender, Db::Field*) {
    // The sender carries the journal's own dataset, so the three journal handlers differ just in
    // the name of the button.
    ohneFehler([&] { druckknopfSetzen("SpeedBtnEingangDrucken", Sender); });
}

void TDataModuleMain::DataSrcWarenausgaengeDataChange(Db::DataSource& Sender, Db::Field*) {
    ohneFehler([&] { druckknopfSetzen("SpeedBtnAusgangDrucken", Sender); });
}

void TDataModuleMain::DataSrcWarenumbuchungenDataChange(Db::DataSource& Sender, Db::Field*) {
    ohneFehler([&] { druckknopfSetzen("SpeedBtnUmbuchungDrucken", Sender); });
}

void TDataModuleMain::ZQueryMainStcklisteAfterScroll(Db::Dataset&) {
    ohneFehler([] {
        if (StuecklistenFormular_ArtikelLabelBeschriften) StuecklistenFormular_ArtikelLabelBeschriften();
    });
}
