// The designer list of the settings form with a recording report control:
// what each of the 29 entries hands over (way, project, title, statement,
// sort, options, connection, kind), the journal entries' master link, the
// label entry, and the entries of windows reached through their views.
#include "StartedDataModule.h"
#include "TestDialogs.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "locations/LagerSicht.h"
#include "purchasing/BestellwesenSicht.h"
#include "routines/Einstellungswerte.h"
#include "settings/EinstellungenDesigner.h"
#include "settings/EinstellungenFormular.h"
#include "suppliers/LieferantenDruckSicht.h"

#include <QDate>

using namespace TervaniTest;

namespace {

// One record for each call of the two print methods, so a test can compare arguments after
// UDesignerStarten has returned. The defaults of -1 for typ and con keep a field that was not
// filled from passing as 0, which is a value many entries really send.
struct Aufruf {
    QString art; // "einfach", "master", "layout", "mehrtab", ...
    QString titel, projekt, sql, sortierung;
    int typ = -1, con = -1;
    bool designer = false, optionen = false;
    QStringList parameter;
    Db::DataSource* master = nullptr;
    bool ohneParameter = false;
    // The report query as the call found it.
    Db::DataSource* berichtMaster = nullptr;
};

// Two logs are kept apart: aufrufe takes the calls that run a report with a statement, schritte
// takes the calls that only prepare variables or open a layout. A test can therefore prove that an
// entry took one way by checking that the other log stayed empty. Entries are appended in call
// order and nothing is printed or shown.
class Recorder : public TDesignerLauf {
public:
    QVector<Aufruf> aufrufe;
    QStringList schritte;

    void DruckenEinfach(const QString& name, const QString& report, int typ, int ziel, const QStringList& sql,
                        const Parameterliste& params, const QString& sort, bool designer, bool optionen,
                        const QString& filter, int con) override {
        Aufruf a = basis("einfach", name, report, typ, ziel, sql, sort, designer, optionen, filter, con);
        // Each parameter is flattened to name=value, so a list compares as plain strings. A
        // parameter without a value still leaves its name: entry 2 gives "Artikelnummer=", which
        // differs from a call without parameters.
        for (const auto& p : params) a.parameter << p.first + "=" + p.second.toString();
        aufrufe << a;
    }
    void DruckenEinfachMitDataSource(const QString& name, const QString& report, int typ, int ziel,
                                     const QStringList& sql, const Parameterliste* params, Db::DataSource* master,
                                     const QString& sort, bool designer, bool optionen, const QString& filter,
                                     int con) override {
        Aufruf a = basis("master", name, report, typ, ziel, sql, sort, designer, optionen, filter, con);
        // Only the address of the master source is stored, enough to compare it with a data module
        // member. The parameter list arrives as a pointer here, so null is recorded in its own
        // flag instead of being mixed up with an empty list.
        a.master = master;
        a.ohneParameter = params == nullptr;
        aufrufe << a;
    }
    void SerienChargenWE_Felder(int n) override { schritte << QStringLiteral("WE_Felder %1").arg(n); }
    void SerienChargenWA_Felder(int n) override { schritte << QStringLiteral("WA_Felder %1").arg(n); }
    // The text is quoted in the log so that an empty one stays visible as ''. The date is written
    // with a fixed pattern, which keeps the expected strings independent of the locale.
    void SerienChargenWE_Variable(const QString& a, const QDate& d, const QString& z) override {
        schritte << QStringLiteral("WE_Variable '%1' %2 %3").arg(a, d.toString("dd.MM.yyyy"), z);
    }
    void SerienChargenWA_Variable(const QString& a, const QDate& d, const QString& z) override {
        schritte << QStringLiteral("WA_Variable '%1' %2 %3").arg(a, d.toString("dd.MM.yyyy"), z);
    }
    // This method has no arguments, so the log records the shared state it would work on at this
    // very moment: whether the report query is open and where the label counter stands. Reading
    // them after the entry has finished would be too late, because the query is closed again by
    // then.
    void Etiketten_Variable() override {
        schritte << QStringLiteral("Etiketten_Variable %1 %2")
                        .arg(DataModuleMain->ZROQueryDrucken->active())
                        .arg(EtikettenZaehler);
    }
    void etikettenAnzahlSetzen(const QString& n) override { schritte << "Anzahl " + n; }
    // The parent is logged as 1 or 0 only, since its address differs from run to run. The return
    // value 0 is the same for each call, so the tests cover the way in and not the reaction to a
    // failed designer.
    int LlDefineLayout(QWidget* parent, const QString& title, int type, const QString& project) override {
        schritte << QStringLiteral("LlDefineLayout %1 %2 %3 %4").arg(parent != nullptr).arg(title).arg(type).arg(project);
        return 0;
    }
    // Seven values go into one line in the order of the parameters, with booleans as 1 or 0.
    // "MehrTab 0 1 Warenbewegungen 2 Warbew.lst 0 0" thus reads as user 0, parent given, title,
    // type 2, project, no select and no create.
    int MehrTabDesign(int user, QWidget* parent, const QString& title, int type, const QString& project, bool select,
                      bool create) override {
        schritte << QStringLiteral("MehrTab %1 %2 %3 %4 %5 %6 %7")
                        .arg(user)
                        .arg(parent != nullptr)
                        .arg(title)
                        .arg(type)
                        .arg(project)
                        .arg(select)
                        .arg(create);
        return 0;
    }

private:
    // Fills the fields that both print methods share; the callers add parameters or master source
    // afterwards. It has to run inside the recorded call, because it also looks at the state of
    // the report query.
    static Aufruf basis(const char* art, const QString& name, const QString& report, int typ, int ziel,
                        const QStringList& sql, const QString& sort, bool designer, bool optionen,
                        const QString& filter, int con) {
        Aufruf a;
        a.art = QLatin1String(art);
        a.titel = name;
        a.projekt = report;
        a.typ = typ;
        a.sql = sql.join('\n');
        a.sortierung = sort;
        // Three conditions are folded into one flag: designer requested, ziel 0 and no filter. A
        // single check for true covers them together, while false does not tell which of them was
        // missing.
        a.designer = designer && ziel == 0 && filter.isEmpty();
        a.optionen = optionen;
        a.con = con;
        // The master link exists only while the entry is working, and the tests expect it gone
        // after the return. That is why it is copied during the call.
        a.berichtMaster = DataModuleMain->ZROQueryDrucken->masterSource();
        return a;
    }
};

// These three fakes stand in for the windows of other areas. Each records just the arguments of
// its one print method, so a test sees both that the view was reached and with which flags.
struct FakeBestellwesen : TBestellwesenSicht {
    QList<int> aufrufe;
    void Bestellungen_Drucken_Steuerung(int d) override { aufrufe << d; }
};
struct FakeLieferanten : TLieferantenDruckSicht {
    QStringList aufrufe;
    // The flags are written as 1 or 0 in parameter order, so "0 1" means alle false and designer
    // true.
    void DruckenSteuerung(bool alle, bool designer) override { aufrufe << QStringLiteral("%1 %2").arg(alle).arg(designer); }
};
struct FakeLager : TLagerDruckSicht {
    QList<bool> aufrufe;
    void DruckenSteuerung(bool designer) override { aufrufe << designer; }
};

// True when the shared report query carries nothing over to its next user: closed, no statement,
// no master link, no parameters, and back on the main connection. The last point matters for
// entries that run with con 1, which must not leave another connection behind.
bool inRuhe(const Db::ReadOnlyQuery* q) {
    return !q->active() && q->sql().isEmpty() && !q->masterSource() && q->masterFields().isEmpty() &&
           q->paramNames().isEmpty() && q->connection() == DataModuleMain->ZConMain;
}

// Entry 0 is expected to send this bare statement, although init gives ZQueryMain one with a WHERE
// clause. The parameters of ZQueryMain are still handed over with it, as parameter() checks.
const char* kStammSql = "SELECT * FROM Stammdaten";

} // namespace

class TestDesignerstart : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedDataModule> m_dm;
    // Declared after the data module, so that even without cleanup the dialogs are destroyed
    // first.
    std::unique_ptr<Dlg::TestDialogs> m_dialoge;
    Recorder m_recorder;

    QString sqlVon(const char* ds) const {
        // The result of the cast is used directly, so the name has to be that of an existing
        // dataset of type Db::Query. A misspelt name in the table would crash here instead of
        // failing a comparison.
        return dynamic_cast<Db::Query*>(DataModuleMain->datenmenge(QLatin1String(ds)))->sql();
    }

private slots:
    // Qt Test calls this before each test function and before each row of runner, so entries
    // cannot influence each other through datasets. The recorder is a plain member and lives on,
    // which is why it is replaced as well.
    void init() {
        m_dm = std::make_unique<StartedDataModule>();
        QVERIFY2(m_dm->isValid(), qPrintable(m_dm->errorString()));
        m_dialoge = std::make_unique<Dlg::TestDialogs>();
        m_recorder = Recorder();
        // Switched on so that an entry able to ask for print options does so and the optionen
        // column has something to tell apart. The opposite setting is checked at the end of
        // runner.
        DruckdialogZeigen = true;
        // Sorts and parameters that tell the datasets apart.
        DataModuleMain->ZQueryWarenausgaenge->setSortedFields(QStringLiteral("LIEFERDATUM"));
        DataModuleMain->ZQueryInventur->setSortedFields(QStringLiteral("LAGERORT"));
        DataModuleMain->ZROQueryWarbewWareneingaenge->setSortedFields(QStringLiteral("UHRZEIT Desc"));
        DataModuleMain->ZQueryMain->setSql(QStringLiteral("SELECT * FROM Stammdaten WHERE GRUPPE = :P1"));
        // The value turns up again as "P1=Schrauben" wherever an entry passes on the parameters of
        // ZQueryMain.
        DataModuleMain->ZQueryMain->setParam(QStringLiteral("P1"), QStringLiteral("Schrauben"));
    }
    void cleanup() {
        // The switch is global and would outlive this test object's data module, so it is put
        // back. The dialogs go before the data module, the reverse of their creation.
        DruckdialogZeigen = false;
        m_dialoge.reset();
        m_dm.reset();
    }

    // The runner entries: what the report control receives.
    void runner_data() {
        QTest::addColumn<int>("eintrag");
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("projekt");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("sql"); // "@name": the statement of that dataset
        QTest::addColumn<QString>("sortierung");
        QTest::addColumn<bool>("optionen");
        QTest::addColumn<int>("con");
        QTest::addColumn<bool>("journal");
        // The order of the arguments is the order of the columns above, and the stream in the body
        // must keep it. Con and journal come last with defaults because most rows use 0 and false.
        // The const char pointers are stored as QString from UTF-8, which fits the QString columns
        // and keeps the umlauts.
        auto zeile = [](int n, const char* art, const char* projekt, const char* titel, int typ, const char* sql,
                        const char* sort, bool optionen, int con = 0, bool journal = false) {
            QTest::addRow("%d %s", n, projekt) << n << art << projekt << titel << typ << sql << sort << optionen << con
                                               << journal;
        };
        const char* ausgang = "SELECT * FROM Ausgang JOIN Stammdaten ON Ausgang.Artikelnummer = "
                              "Stammdaten.Artikelnummer ORDER BY Ausgang.Artikelnummer";
        const char* inventur = "Select  Istbestand, Sollbestand, Artikelnummer, Lager, Lagerort, Artikelbezeichnung1, "
                               "Artikelbezeichnung2, Artikelbezeichnung3, Sachbearbeiter, Bemerkung from Inventur";
        zeile(0, "einfach", "ART_HALTBAR.lst", "Artikel-Haltbarkeitsüberwachung", 0, kStammSql, "", false);
        // LIEFERDATUM is the sort that init gave to ZQueryWarenausgaenge. The statement has its
        // own ORDER BY, so the expected sort is an additional argument and not part of the text.
        zeile(2, "einfach", "EinzelWa.crd", "Einzelwarenausgang", 1, ausgang, "LIEFERDATUM", false);
        zeile(4, "einfach", "EinzelWe.crd", "Einzelwareneingang", 1,
              "SELECT * FROM Eingang JOIN Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer ORDER BY "
              "Eingang.Artikelnummer",
              "", false);
        zeile(6, "einfach", "EinzelWu.crd", "Einzelwarenumbuchung", 1,
              "SELECT * FROM Umbuch JOIN Stammdaten ON Umbuch.Artikelnummer = Stammdaten.Artikelnummer ORDER BY "
              "Umbuch.Artikelnummer",
              "", false);
        // The three inventory lists differ in their project only. Statement, title and sort are
        // the same, with LAGERORT taken from the sort set in init.
        zeile(7, "einfach", "Inv_Zae.lst", "Inventur", 0, inventur, "LAGERORT", true);
        zeile(8, "einfach", "Inventur.lst", "Inventur", 0, inventur, "LAGERORT", true);
        zeile(9, "einfach", "Inv_Dif.lst", "Inventur", 0, inventur, "LAGERORT", true);
        // "@LiefLief" is no dataset name but a marker that runner handles separately by looking
        // for one clause of the statement.
        zeile(12, "master", "LiefLief.lst", "Artikel-Lieferungen", 0, "@LiefLief", "", true);
        zeile(13, "einfach", "Sachbearbeiter.lst", "Sachbearbeiter", 0, "@ZQueryMain", "", false);
        zeile(14, "einfach", "SerChargeNeu.lst", "Serien-/Chargennummern", 0, "@ZQuerySerienChargen", "", true);
        zeile(15, "einfach", "SerChargeAlt.lst", "Alte Serien-/Chargennummern", 0, "@ZQuerySerienChargen_alt", "", true);
        zeile(16, "einfach", "SerChargeHaltbar.lst", "Serien-/Chargenhaltbarkeit", 0, "@ZQuerySerienChargen", "", true);
        zeile(18, "einfach", "Warenag.lst", "Warenausgaenge", 0, "@ZROQueryWarbewWarenausgaenge", "", true, 0, true);
        // This entry brings a sort of its own. Entry 18 uses the same dataset and expects none,
        // because init sets no sort on it.
        zeile(19, "einfach", "WarenagS.lst", "Warenausgaenge", 0, "@ZROQueryWarbewWarenausgaenge",
              "BEMERKUNG Desc,ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc", true, 0, true);
        zeile(20, "einfach", "WarenagKd.lst", "Warenausgaenge", 0,
              "SELECT * FROM Ausgang JOIN Stammdaten ON Ausgang.ARTIKELNUMMER = Stammdaten.ARTIKELNUMMER ORDER BY "
              "Ausgang.KUNDENNUMMER, Ausgang.ARTIKELNUMMER, Ausgang.LIEFERDATUM, Ausgang.UHRZEIT",
              "", true, 0, true);
        zeile(21, "einfach", "Wareneg.lst", "Wareneingaenge", 0, "@ZROQueryWarbewWareneingaenge", "UHRZEIT Desc", true,
              0, true);
        zeile(22, "einfach", "WarenegS.lst", "Wareneingaenge", 0, "@ZROQueryWarbewWareneingaenge", "UHRZEIT Desc", true,
              0, true);
        // Entries 21 and 22 take over "UHRZEIT Desc" from the dataset, while this one replaces it
        // with the supplier columns.
        zeile(23, "einfach", "WarenegL.lst", "Wareneingaenge", 0, "@ZROQueryWarbewWareneingaenge",
              "LIEFERANTENNUMMER Desc,LIEFERANTENNAME1 Desc", true, 0, true);
        zeile(24, "einfach", "Warenub.lst", "Warenumbuchungen", 0, "@ZROQueryWarbewWarenumbuchungen", "", true, 0, true);
        // The last three rows are the ones with con 1; the others rely on the default 0.
        zeile(26, "einfach", "WaWeImport.lst", "Datenimport", 0, "@ZQueryScannerImport", "", true, 1);
        zeile(27, "einfach", "WaListe.lst", "Warenausgänge", 0, "@ZQueryScannerImport", "", true, 1);
        zeile(28, "einfach", "WeListe.lst", "Wareneingänge", 0, "@ZQueryScannerImport", "", true, 1);
    }
    void runner() {
        QFETCH(int, eintrag);
        QFETCH(QString, sql);
        QFETCH(bool, optionen);
        QFETCH(bool, journal);
        UDesignerStarten(eintrag, m_recorder, nullptr);
        // A failed comparison leaves the function, so the access to the first element below cannot
        // run on an empty list.
        QCOMPARE(m_recorder.aufrufe.size(), 1);
        const Aufruf& a = m_recorder.aufrufe[0];
        QTEST(a.art, "art");
        QTEST(a.projekt, "projekt");
        QTEST(a.titel, "titel");
        QTEST(a.typ, "typ");
        // The marker also begins with @, so it has to be tested before the general case. There the
        // @ is cut off and the rest looked up: "@ZQueryMain" is compared with the statement
        // ZQueryMain holds now. Any other text is the expected statement itself.
        if (sql == "@LiefLief") QVERIFY(a.sql.contains("WHERE (U.LIEFERANTENNUMMER = :LIEFERANTENNUMMER)"));
        else if (sql.startsWith('@')) QCOMPARE(a.sql, sqlVon(qPrintable(sql.mid(1))));
        else QCOMPARE(a.sql, sql);
        QTEST(a.sortierung, "sortierung");
        QTEST(a.con, "con");
        QVERIFY(a.designer);
        QCOMPARE(a.optionen, optionen);
        // The journal entries: the report query carries the journal's master link while the runner works.
        QCOMPARE(a.berichtMaster, journal ? DataModuleMain->DataSrcMain : nullptr);
        // Checked after the return and for each entry, since the report query is shared and the
        // next run must find it empty.
        QVERIFY(inRuhe(DataModuleMain->ZROQueryDrucken));
        // Without DruckdialogZeigen no entry asks for the print options.
        DruckdialogZeigen = false;
        // The recorder is not cleared in between, so this second call is found at index 1.
        UDesignerStarten(eintrag, m_recorder, nullptr);
        QVERIFY(!m_recorder.aufrufe[1].optionen);
    }

    // Parameters: of the article list, of the booking page's list, none
    // with a master source.
    void parameter() {
        UDesignerStarten(0, m_recorder, nullptr);
        QCOMPARE(m_recorder.aufrufe[0].parameter, QStringList{"P1=Schrauben"});
        UDesignerStarten(12, m_recorder, nullptr);
        QVERIFY(m_recorder.aufrufe[1].ohneParameter);
        QCOMPARE(m_recorder.aufrufe[1].master, DataModuleMain->DataSrcLieferanten);
        // The sample booking has no article chosen, so the parameter is handed over by name with
        // an empty value.
        UDesignerStarten(2, m_recorder, nullptr);
        QCOMPARE(m_recorder.aufrufe[2].parameter, QStringList{"Artikelnummer="});
    }

    // The serial-numbered slips: fields and variables for a sample booking, then the layout designer.
    void layout() {
        // A real widget is passed so that the log shows parent 1; the other tests pass null.
        QWidget fenster;
        UDesignerStarten(3, m_recorder, &fenster);
        UDesignerStarten(5, m_recorder, &fenster);
        // The lists are compared as a whole, so the order counts too: fields, then variables, then
        // the designer. The receipt entry must not repeat the issue's calls, which the WA and WE
        // prefixes make visible.
        QCOMPARE(m_recorder.schritte,
                 (QStringList{"WA_Felder 1", "WA_Variable '' 01.01.2013 12:00", "LlDefineLayout 1 Title 32770 EinzelWaSer.lst",
                              "WE_Felder 1", "WE_Variable '' 01.01.2013 12:00", "LlDefineLayout 1 Title 32770 EinzelWeSer.lst"}));
        QVERIFY(m_recorder.aufrufe.isEmpty());
        m_recorder.schritte.clear();
        UDesignerStarten(25, m_recorder, &fenster);
        QCOMPARE(m_recorder.schritte, QStringList{"MehrTab 0 1 Warenbewegungen 2 Warbew.lst 0 0"});
    }

    // The labels: count 1, counter 0, the open serial query as variables,
    // and the query at rest afterwards; a query that fails stops silently.
    void etiketten() {
        // A leftover value other than 0 proves that the entry itself resets the counter: the log
        // below must show 0, not 7.
        EtikettenZaehler = 7;
        UDesignerStarten(17, m_recorder, nullptr);
        // The first 1 of Etiketten_Variable says that the query was open when the variables were
        // set. The 0 after LlDefineLayout is the null parent.
        QCOMPARE(m_recorder.schritte, (QStringList{"Anzahl 1", "Etiketten_Variable 1 0", "LlDefineLayout 0 Etiketten 1 EtikettS.lbl"}));
        QVERIFY(inRuhe(DataModuleMain->ZROQueryDrucken));

        m_recorder.schritte.clear();
        // The table does not exist, so opening fails. "Anzahl 1" is logged all the same, which
        // shows that the count is set before the query is opened and that nothing follows the
        // failure.
        DataModuleMain->ZQuerySerienChargen->setSql(QStringLiteral("SELECT * FROM GibtEsNicht"));
        UDesignerStarten(17, m_recorder, nullptr);
        QCOMPARE(m_recorder.schritte, QStringList{"Anzahl 1"});
        QVERIFY(m_dialoge->shown().isEmpty());
        QVERIFY(inRuhe(DataModuleMain->ZROQueryDrucken));
    }

    // Windows of other areas: through their views only, nothing without them.
    void eigentuemer() {
        // 1, 10 and 11 belong to windows that have no view registered yet; -1 and 29 lie just
        // outside the valid entries 0 to 28. All five must pass without a trace.
        for (int e : {1, 10, 11, -1, 29}) UDesignerStarten(e, m_recorder, nullptr);
        QVERIFY(m_recorder.aufrufe.isEmpty() && m_recorder.schritte.isEmpty());
        FakeBestellwesen bestell;
        FakeLieferanten lieferanten;
        FakeLager lager;
        TEreignisse& ereignisse = TEreignisse::instanz();
        for (TSicht* s : std::initializer_list<TSicht*>{&bestell, &lieferanten, &lager}) ereignisse.sichtAnmelden(s);
        for (int e : {1, 10, 11}) UDesignerStarten(e, m_recorder, nullptr);
        // The views are local objects registered by address. They are signed off before the
        // comparisons, because a failing QCOMPARE returns at once and would skip a later sign-off.
        for (TSicht* s : std::initializer_list<TSicht*>{&bestell, &lieferanten, &lager}) ereignisse.sichtAbmelden(s);
        QCOMPARE(bestell.aufrufe, QList<int>{1});
        QCOMPARE(lieferanten.aufrufe, QStringList{"0 1"});
        QCOMPARE(lager.aufrufe, QList<bool>{true});
    }

    // The form's buttons: the chosen entry, and the clerk list as the form's
    // article list reads it, in the preview.
    void formular() {
        TEinstellungenFormular form;
        // The form prints through this pointer, so both clicks below end in the recorder.
        form.designerLauf = &m_recorder;
        form.CmbBoxDesigner->setCurrentIndex(13);
        form.SpeedBtnExportDesigner->click();
        form.BitBtnSachbearbeiterDrucken->click();
        QCOMPARE(m_recorder.aufrufe.size(), 2);
        const Aufruf& druck = m_recorder.aufrufe[1];
        QCOMPARE(druck.projekt, QStringLiteral("Sachbearbeiter.lst"));
        QCOMPARE(druck.sql, DataModuleMain->ZQueryMain->sql());
        QCOMPARE(druck.parameter, QStringList{"P1=Schrauben"});
        // The options stay off although init switched DruckdialogZeigen on: the clerk list does
        // not ask.
        QVERIFY(!druck.designer && !druck.optionen);
        QCOMPARE(druck.con, 0);
    }
};

TERVANI_TEST_MAIN(TestDesignerstart)
#include "tst_designerstart.moc"
