/*
 * Opens the report designer for one row of a fixed table. UDesignerStarten takes the row by its
 * position and follows its weg: a runner row is resolved into statement, parameters and sort from
 * the datasets it names, a layout row declares its variables and fields before the designer opens,
 * and an owner row hands over to the view of another area. Report calls pass through the
 * TDesignerLauf given by the caller. The runner and label paths share ZROQueryDrucken of
 * DataModuleMain; a local guard object puts it back at rest when they leave.
 */
#include "EinstellungenDesigner.h"

#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "locations/LagerSicht.h"
#include "purchasing/BestellwesenSicht.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Einstellungswerte.h"
#include "suppliers/LieferantenDruckSicht.h"

#include <QDate>
#include <QLineEdit>

namespace {

using W = TDesignerWeg;

// Names, not pointers: the table needs no data module while it is built, and datenmenge looks a
// name up when its entry runs, so the dataset's statement of that moment counts.
const char* const kWaJournal = "ZROQueryWarbewWarenausgaenge";
const char* const kWeJournal = "ZROQueryWarbewWareneingaenge";
const char* const kWuJournal = "ZROQueryWarbewWarenumbuchungen";
const char* const kInventurSql =
    "Select  Istbestand, Sollbestand, Artikelnummer, Lager, Lagerort, Artikelbezeichnung1, Artikelbezeichnung2, "
    "Artikelbezeichnung3, Sachbearbeiter, Bemerkung from Inventur";
// LIEFERANTENNUMMER and NAME1 are not passed by runner, which hands over a null parameter list
// here; they come from the current row of the master source. The second article number gets the
// alias SARTNR, so that the two joined columns keep different names.
const char* const kLieferungenSql =
    "SELECT U.ARTIKELNUMMER, U.LIEFERDATUM, U.UHRZEIT, U.LIEFERMENGE, U.LAGER, U.LAGERORT, U.SACHBEARBEITER, U.PREIS, "
    "U.BEMERKUNG, U.BEMERKUNG2, U.BEMERKUNG3, U.BEMERKUNG4, U.BEMERKUNG5, U.BEMERKUNG6, U.BEMERKUNG7, U.BEMERKUNG8, "
    "U.BEMERKUNG9, U.BEMERKUNG10, U.PALETTEN, U.AUFTRAGSNUMMER, U.LIEFERANTENNUMMER, U.LIEFERANTENNAME1, "
    "S.ARTIKELNUMMER as SARTNR, S.EK_EURO, S.VK_EURO, S.VERPACKUNGSEINHEIT FROM Eingang U JOIN Stammdaten S ON "
    "U.ARTIKELNUMMER = S.ARTIKELNUMMER WHERE (U.LIEFERANTENNUMMER = :LIEFERANTENNUMMER) and (U.LIEFERANTENNAME1 = "
    ":NAME1) ORDER BY U.LIEFERDATUM desc, U.UHRZEIT desc, U.ARTIKELNUMMER desc";

// A runner entry over one dataset: its statement, parameters and sort.
constexpr TDesignerEintrag ueber(const char* eintrag, const char* projekt, const char* titel, const char* ds,
                                 bool optionen, int con = 0) {
    // The values are positional and must follow the member order of TDesignerEintrag. Many members
    // are const char*, so a member inserted in the middle would shift the texts into wrong slots
    // and could still compile. Here ds fills sqlVon, parameterVon and sortVon.
    return {eintrag, W::Runner, projekt, titel, 0, nullptr, ds, ds, nullptr, ds, optionen, con, nullptr, nullptr};
}
// A journal entry: the journal's statement and parameters, a sort of its own or the journal's.
constexpr TDesignerEintrag journal(const char* eintrag, const char* projekt, const char* titel, const char* ds,
                                   const char* sortierung = nullptr) {
    // One of the two sort slots stays null: with a sortierung of its own the entry drops the
    // journal's sort, without one ds takes the sortVon slot. The later ds is the journal member,
    // which makes runner copy the master link.
    return {eintrag, W::Runner, projekt, titel, 0, nullptr, ds, ds, sortierung, sortierung ? nullptr : ds, true, 0,
            ds, nullptr};
}
// A card of one movement: a fixed join, parameters and sort of the booking page's list.
constexpr TDesignerEintrag karte(const char* eintrag, const char* projekt, const char* titel, const char* sql,
                                 const char* ds) {
    return {eintrag, W::Runner, projekt, titel, 1, sql, nullptr, ds, nullptr, ds, false, 0, nullptr, nullptr};
}
constexpr TDesignerEintrag inventur(const char* eintrag, const char* projekt) {
    return {eintrag, W::Runner, projekt, "Inventur", 0, kInventurSql, nullptr, "ZQueryInventur", nullptr,
            "ZQueryInventur", true, 0, nullptr, nullptr};
}
constexpr TDesignerEintrag liste(const char* eintrag, const char* projekt, const char* titel) {
    return {eintrag, W::Runner, projekt, titel, 0, nullptr, "ZQueryScannerImport", "ZQueryScannerImport", nullptr,
            nullptr, true, 1, nullptr, nullptr};
}
constexpr TDesignerEintrag anders(const char* eintrag, W weg, const char* projekt, const char* titel, int typ = 0) {
    return {eintrag, weg, projekt, titel, typ, nullptr, nullptr, nullptr, nullptr, nullptr, false, 0, nullptr, nullptr};
}

Db::Dataset* datenmenge(const char* name) {
    return name && DataModuleMain ? DataModuleMain->datenmenge(QLatin1String(name)) : nullptr;
}
// A dataset that is not a Db::Query becomes null in the cast and gives neither statement nor
// parameters; its sort is still found, because sortierungVon works on Db::Dataset.
Db::Query* abfrage(const char* name) { return dynamic_cast<Db::Query*>(datenmenge(name)); }

QStringList sqlVon(const TDesignerEintrag& e) {
    if (e.sql) return {QString::fromUtf8(e.sql)};
    const Db::Query* q = abfrage(e.sqlVon);
    return q ? QStringList{q->sql()} : QStringList{};
}

Parameterliste parameterVon(const TDesignerEintrag& e) {
    const Db::Query* q = abfrage(e.parameterVon);
    return q ? ParameterVon(*q) : Parameterliste{};
}

QString sortierungVon(const TDesignerEintrag& e) {
    if (e.sortierung) return QString::fromUtf8(e.sortierung);
    const Db::Dataset* ds = datenmenge(e.sortVon);
    return ds ? ds->sortedFields() : QString();
}

// The report query back at rest: closed, on the stock connection, without
// statement, parameters, master link, filter or sort.
void berichtsabfrageGrundstellung() {
    if (DataModuleMain) TReportSteuerungLiLab::grundstellung(DataModuleMain->ZROQueryDrucken, DataModuleMain->ZConMain);
}

// The reset sits in the destructor, so it runs on a normal end of the scope, an early return and
// an exception from the report call alike.
struct Grundstellung {
    ~Grundstellung() { berichtsabfrageGrundstellung(); }
};

// The journal's master source and fields become the report query's.
void journalVerknuepfen(const char* name) {
    const Db::Dataset* j = datenmenge(name);
    if (!j || !DataModuleMain) return;
    Db::ReadOnlyQuery* q = DataModuleMain->ZROQueryDrucken;
    q->setMasterSource(j->masterSource());
    // The journal holds its fields as lists, the query takes them as one text joined by
    // semicolons: the fields A and B arrive as A;B.
    q->setMasterFields(j->masterFields().join(QLatin1Char(';')), j->linkedFields().join(QLatin1Char(';')));
}

void runner(const TDesignerEintrag& e, TDesignerLauf& lauf) {
    const bool optionen = e.optionen && DruckdialogZeigen;
    const QString titel = QString::fromUtf8(e.titel), projekt = QString::fromUtf8(e.projekt);
    // Declared before the master link is set, so that the link is undone too. The reset follows
    // directly after the report call returns, when rest goes out of scope.
    Grundstellung rest;
    if (e.journal) journalVerknuepfen(e.journal);
    if (e.weg == W::RunnerMitMaster) {
        Db::DataSource* master = DataModuleMain ? DataModuleMain->datenquelle(QLatin1String(e.master)) : nullptr;
        lauf.DruckenEinfachMitDataSource(titel, projekt, e.projektTyp, 0, sqlVon(e), nullptr, master, sortierungVon(e),
                                         true, optionen, QString(), e.con);
        return;
    }
    lauf.DruckenEinfach(titel, projekt, e.projektTyp, 0, sqlVon(e), parameterVon(e), sortierungVon(e), true, optionen,
                        QString(), e.con);
}

// The fields and variables of one serial-numbered slip, for sample values
// that find no booking, then the layout designer.
void serienChargenLayout(const TDesignerEintrag& e, bool ausgang, TDesignerLauf& lauf, QWidget* fenster) {
    const QDate datum(2013, 1, 1);
    // The fields and variables are declared before LlDefineLayout, because the designer can offer
    // just what the job knows by then.
    if (ausgang) {
        lauf.SerienChargenWA_Felder(1);
        lauf.SerienChargenWA_Variable(QString(), datum, QStringLiteral("12:00"));
    } else {
        lauf.SerienChargenWE_Felder(1);
        lauf.SerienChargenWE_Variable(QString(), datum, QStringLiteral("12:00"));
    }
    lauf.LlDefineLayout(fenster, QString::fromUtf8(e.titel), Report::ProjectList | Report::ProjectFixedName,
                        QString::fromUtf8(e.projekt));
}

// The serial-number labels: the current serial numbers' first row as the
// label variables. A query that cannot be opened ends it without a message.
void etikettenLayout(const TDesignerEintrag& e, TDesignerLauf& lauf, QWidget* fenster) {
    if (!DataModuleMain) return;
    lauf.etikettenAnzahlSetzen(QStringLiteral("1"));
    Grundstellung rest;
    Db::ReadOnlyQuery* q = DataModuleMain->ZROQueryDrucken;
    try {
        // Statement and values are copied from ZQuerySerienChargen, whose own cursor and filter
        // stay untouched. The order counts: the parameters belong to the statement, so it is set
        // first, and both must stand before open.
        const Db::Query* quelle = DataModuleMain->ZQuerySerienChargen;
        q->setConnection(DataModuleMain->ZConMain);
        q->setSql(quelle->sql());
        for (const auto& p : ParameterVon(*quelle)) q->setParam(p.first, p.second);
        q->open();
    } catch (...) {
        // The return still destroys rest, so a query left half set up is reset as well.
        return;
    }
    // The counter is global, so it is set back before the label variables are filled; a value from
    // an earlier run would otherwise carry over.
    EtikettenZaehler = 0;
    lauf.Etiketten_Variable();
    // rest is still alive here, so the query stays open with its row until LlDefineLayout returns
    // and is reset after that.
    lauf.LlDefineLayout(fenster, QString::fromUtf8(e.titel), Report::ProjectLabel, QString::fromUtf8(e.projekt));
}

void eigentuemer(int nummer) {
    // The number is the position in DesignerEintraege: 1 is the orders entry, 10 the locations
    // with their articles, 11 the suppliers with their articles. Moving a row in the table means
    // changing these cases too.
    const TEreignisse& ereignisse = TEreignisse::instanz();
    switch (nummer) {
    case 1:
        if (auto* s = ereignisse.sicht<TBestellwesenSicht>()) s->Bestellungen_Drucken_Steuerung(1);
        break;
    case 10:
        if (auto* s = ereignisse.sicht<TLagerDruckSicht>()) s->DruckenSteuerung(true);
        break;
    case 11:
        if (auto* s = ereignisse.sicht<TLieferantenDruckSicht>()) s->DruckenSteuerung(false, true);
        break;
    default: break;
    }
}

// The report control's operations on ReportSteuerungLiLab.
class TReportDesignerLauf : public TDesignerLauf {
public:
    // The pointer is tested in each operation at the moment of the call, not once when this object
    // is made, because the object can outlive the report control and may be there before it.
    void DruckenEinfach(const QString& a, const QString& b, int c, int d, const QStringList& e, const Parameterliste& f,
                        const QString& g, bool h, bool i, const QString& j, int k) override {
        if (ReportSteuerungLiLab) ReportSteuerungLiLab->DruckenEinfach(a, b, c, d, e, f, g, h, i, j, k);
    }
    void DruckenEinfachMitDataSource(const QString& a, const QString& b, int c, int d, const QStringList& e,
                                     const Parameterliste* f, Db::DataSource* g, const QString& h, bool i, bool j,
                                     const QString& k, int l) override {
        if (ReportSteuerungLiLab) ReportSteuerungLiLab->DruckenEinfachMitDataSource(a, b, c, d, e, f, g, h, i, j, k, l);
    }
    void SerienChargenWE_Felder(int n) override {
        if (ReportSteuerungLiLab) ReportSteuerungLiLab->SerienChargenWE_Felder(n);
    }
    void SerienChargenWA_Felder(int n) override {
        if (ReportSteuerungLiLab) ReportSteuerungLiLab->SerienChargenWA_Felder(n);
    }
    void SerienChargenWE_Variable(const QString& a, const QDate& d, const QString& z) override {
        if (ReportSteuerungLiLab) ReportSteuerungLiLab->SerienChargenWE_Variable(a, d, z);
    }
    void SerienChargenWA_Variable(const QString& a, const QDate& d, const QString& z) override {
        if (ReportSteuerungLiLab) ReportSteuerungLiLab->SerienChargenWA_Variable(a, d, z);
    }
    void Etiketten_Variable() override {
        if (ReportSteuerungLiLab) ReportSteuerungLiLab->Etiketten_Variable();
    }
    void etikettenAnzahlSetzen(const QString& anzahl) override {
        if (ReportSteuerungLiLab) ReportSteuerungLiLab->MEditAnzahlEtiketten->setText(anzahl);
    }
    int LlDefineLayout(QWidget* parent, const QString& title, int type, const QString& project) override {
        return ReportSteuerungLiLab ? ReportSteuerungLiLab->L14_1->LlDefineLayout(parent, title, type, project)
                                    : Report::NoJob;
    }
    int MehrTabDesign(int user, QWidget* parent, const QString& title, int type, const QString& project, bool select,
                      bool create) override {
        return ReportSteuerungLiLab
                   ? ReportSteuerungLiLab->L14_MehrTab->Design(user, parent, title, type, project, select, create)
                   : Report::NoJob;
    }
};

} // namespace

// The position of a row is its number for UDesignerStarten, and 1, 3, 10 and 11 are tested there
// or in eigentuemer as numbers, so rows cannot be moved freely. A row more than 29 does not
// compile, but one fewer does: the last row would then have null texts and the first enum value,
// Runner.
const std::array<TDesignerEintrag, 29> DesignerEintraege{{
    {"Artikelhaltbarkeit", W::Runner, "ART_HALTBAR.lst", "Artikel-Haltbarkeitsüberwachung", 0,
     "SELECT * FROM Stammdaten", nullptr, "ZQueryMain", nullptr, nullptr, false, 0, nullptr, nullptr},
    anders("Bestellwesen/Bestellungen", W::Eigentuemer, "Bestell.lst", "Title"),
    karte("Einzelwarenausgang", "EinzelWa.crd", "Einzelwarenausgang",
          "SELECT * FROM Ausgang JOIN Stammdaten ON Ausgang.Artikelnummer = Stammdaten.Artikelnummer ORDER BY "
          "Ausgang.Artikelnummer",
          "ZQueryWarenausgaenge"),
    anders("Einzelwarenausgang/Ser.Chargennr.", W::Layout, "EinzelWaSer.lst", "Title"),
    karte("Einzelwareneingang", "EinzelWe.crd", "Einzelwareneingang",
          "SELECT * FROM Eingang JOIN Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer ORDER BY "
          "Eingang.Artikelnummer",
          "ZQueryWareneingaenge"),
    anders("Einzelwareneingang/Ser.Chargennr.", W::Layout, "EinzelWeSer.lst", "Title"),
    karte("Einzelwarenumbuchung", "EinzelWu.crd", "Einzelwarenumbuchung",
          "SELECT * FROM Umbuch JOIN Stammdaten ON Umbuch.Artikelnummer = Stammdaten.Artikelnummer ORDER BY "
          "Umbuch.Artikelnummer",
          "ZQueryWarenumbuchungen"),
    inventur("Inventur/Inventur Zählliste", "Inv_Zae.lst"),
    inventur("Inventur/Inventurtabelle", "Inventur.lst"),
    inventur("Inventur/Inventutabelle(Differenzreport)", "Inv_Dif.lst"),
    anders("Lager/Lagerorte-Artikel", W::Eigentuemer, "Lag_Art.lst", "Lagerorte/Artikel"),
    anders("Lieferanten/Lieferanten-Artikel", W::Eigentuemer, "Lief_Art.lst", "Lieferanten/Artikel"),
    {"Lieferanten/Lieferungen d. Lieferanten", W::RunnerMitMaster, "LiefLief.lst", "Artikel-Lieferungen", 0,
     kLieferungenSql, nullptr, nullptr, nullptr, nullptr, true, 0, nullptr, "DataSrcLieferanten"},
    {"Sachbearbeiter", W::Runner, "Sachbearbeiter.lst", "Sachbearbeiter", 0, nullptr, "ZQueryMain", "ZQueryMain",
     nullptr, nullptr, false, 0, nullptr, nullptr},
    ueber("Serien-/Chargennummern/aktuelle", "SerChargeNeu.lst", "Serien-/Chargennummern", "ZQuerySerienChargen", true),
    ueber("Serien-/Chargennummern/ausgebuchte", "SerChargeAlt.lst", "Alte Serien-/Chargennummern",
          "ZQuerySerienChargen_alt", true),
    ueber("Serien-/Chargennummernhaltbarkeit", "SerChargeHaltbar.lst", "Serien-/Chargenhaltbarkeit",
          "ZQuerySerienChargen", true),
    anders("Serien-/Chargennummern Etiketten", W::Layout, "EtikettS.lbl", "Etiketten", 2),
    journal("Warenbew./Warenausgang", "Warenag.lst", "Warenausgaenge", kWaJournal),
    journal("Warenbew./Warenausgang: gruppiert nach Bemerkung1", "WarenagS.lst", "Warenausgaenge", kWaJournal,
            "BEMERKUNG Desc,ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc"),
    {"Warenbew./Warenausgang: Artikel -> Welche Kunden", W::Runner, "WarenagKd.lst", "Warenausgaenge", 0,
     "SELECT * FROM Ausgang JOIN Stammdaten ON Ausgang.ARTIKELNUMMER = Stammdaten.ARTIKELNUMMER ORDER BY "
     "Ausgang.KUNDENNUMMER, Ausgang.ARTIKELNUMMER, Ausgang.LIEFERDATUM, Ausgang.UHRZEIT",
     nullptr, kWaJournal, nullptr, nullptr, true, 0, kWaJournal, nullptr},
    journal("Warenbew./Wareneingang", "Wareneg.lst", "Wareneingaenge", kWeJournal),
    journal("Warenbew./Wareneingang: gruppiert nach Bemerkung1", "WarenegS.lst", "Wareneingaenge", kWeJournal),
    journal("Warenbew./Wareneingang: gruppiert nach Lieferanten", "WarenegL.lst", "Wareneingaenge", kWeJournal,
            "LIEFERANTENNUMMER Desc,LIEFERANTENNAME1 Desc"),
    journal("Warenbew./Warenumbuchung", "Warenub.lst", "Warenumbuchungen", kWuJournal),
    anders("Warenbew./Warenbewegungen", W::MehrTab, "Warbew.lst", "Warenbewegungen"),
    liste("Warenbew./Datenimport-Scanner", "WaWeImport.lst", "Datenimport"),
    liste("Warenbew./Warenausgang/Liste", "WaListe.lst", "Warenausgänge"),
    liste("Warenbew./Wareneingang/Liste", "WeListe.lst", "Wareneingänge"),
}};

TDesignerLauf& UReportDesignerLauf() {
    // One object without data of its own, built at the first call and kept to the end of the
    // program, so the reference stays valid between calls.
    static TReportDesignerLauf lauf;
    return lauf;
}

void UDesignerStarten(int eintrag, TDesignerLauf& lauf, QWidget* fenster) {
    // The check comes before the cast: -1, as a combo box gives without a choice, would become a
    // huge index as size_t.
    if (eintrag < 0 || eintrag >= int(DesignerEintraege.size())) return;
    const TDesignerEintrag& e = DesignerEintraege[size_t(eintrag)];
    switch (e.weg) {
    case W::Runner:
    case W::RunnerMitMaster: runner(e, lauf); break;
    case W::Layout:
        // Three rows are W::Layout. Position 17 has projektTyp 2 and goes to the labels; of the
        // other two, 3 is the goods issue slip and 5 the goods receipt slip, so the comparison
        // with 3 tells them apart.
        if (e.projektTyp == 2) etikettenLayout(e, lauf, fenster);
        else serienChargenLayout(e, eintrag == 3, lauf, fenster);
        break;
    case W::Eigentuemer: eigentuemer(eintrag); break;
    case W::MehrTab:
        // The 0 is the user data; the two false values stand for fileSelect and allowCreate, so
        // the project name of the row is used without choosing or creating a file.
        lauf.MehrTabDesign(0, fenster, QString::fromUtf8(e.titel), Report::ProjectList, QString::fromUtf8(e.projekt),
                           false, false);
        break;
    }
}
