// The report callbacks and the step-by-step print loops of the report form
// over a fresh installation (embedded Firebird): page variables and line
// fields by project, labels, the journal report over three journals, the
// serial/batch list from the booking page's grid and the master/detail
// reports of articles with their locations.
#include "ReportTestUtil.h"
#include "TestDialogs.h"
#include "TestInstallation.h"
#include "TestMain.h"

#include "dbadmin/FirebirdAdmin.h"
#include "reports/ReportSteuerungLiLab.h"
#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/MemDataset.h"
#include "report/OutputService.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

using namespace Report;
using namespace ReportTest;

namespace {

// The settings form's clerk and lead-day edits.
class FakeEinstellungen : public TReportEinstellungenSicht {
public:
    // Clerk 1 has 35 characters, five more than the 30 that the page variable is expected to keep.
    // The other clerks carry their number, so that a mixed-up index shows.
    QString sachbearbeiterText(int k) const override { return k == 1 ? QString(35, QLatin1Char('S')) : QStringLiteral("Name%1").arg(k); }
    QString vorwarnzeitText() const override { return vorwarnzeit; }
    // Public, so that a test can put in a text that is not a number.
    QString vorwarnzeit = QStringLiteral("14");
};

// The receipt page's serial grid: 100 data rows "SN001" ...
class FakeGrid : public TSerienChargenGridSicht {
public:
    // The argument is ignored: whatever is asked for, the grid has the same rows.
    int serienChargenZeilen(int) const override { return zeilen; }
    // Data rows count from 1. Row 0 and rows past the end give an empty text, so a print loop that
    // runs too far adds no extra serial number that a test could mistake for a real one.
    QString serienChargenZelle(int, int datensatz, int spalte) const override {
        if (datensatz < 1 || datensatz > zeilen) return {};
        return spalte == 0 ? sn(datensatz) : spalte == 1 ? QStringLiteral("1")
                                                         : QString();
    }
    // Pads to three digits: 7 becomes SN007. Up to 999 rows all numbers are equally long, so none
    // is contained in another and counting substrings stays exact.
    static QString sn(int i) { return QStringLiteral("SN%1").arg(i, 3, 10, QLatin1Char('0')); }
    int zeilen = 100;
};

// Counts occurrences over all pages, several on one page included. The tests use it to show that a
// row is printed exactly once.
int vorkommen(const QStringList& texte, const QString& wort) {
    int n = 0;
    for (const QString& t : texte) n += int(t.count(wort));
    return n;
}

} // namespace

// Two ways of testing are mixed here. Some tests call a callback of the form directly and read the
// declared variables and fields from the list control; others run a whole print job and read the
// captured pages. The direct calls need the query positioned first, as no job does it for them.
// Several callbacks also work with globals such as StuecklisteMenge, EtikettenZaehler and
// MehrTabWelcheTabelle, which outlive a test and are set where they matter.
class TestReportVariablen : public QObject {
    Q_OBJECT

    std::unique_ptr<TervaniTest::TestInstallation> m_inst;
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<Db::Connection> m_main, m_prv;
    // Owns all queries, including those of the derived read-only type. m_daten only holds plain
    // pointers into it, so clearing this list invalidates m_daten.
    std::vector<std::unique_ptr<Db::Query>> m_queries;
    std::unique_ptr<Db::DataSource> m_src, m_detailSrc;
    std::unique_ptr<TReportSteuerungLiLab> m_form;
    std::unique_ptr<FileOutput> m_out;
    std::unique_ptr<Dlg::TestDialogs> m_dialoge;
    // Kept as a member and not as a local of init(), because two tests build a second form from
    // it, one of them after changing it.
    TReportSteuerungLiLab::Datenzugang m_daten;

    std::unique_ptr<Db::Connection> verbinden(const QString& pfad) {
        auto c = std::make_unique<Db::Connection>();
        c->database = pfad;
        c->user = DbAdmin::firebirdUser();
        c->password = DbAdmin::firebirdPassword();
        c->connect();
        return c;
    }
    // Creates a query on the stock connection and leaves it closed. The returned pointer does not
    // own the query; it stays valid while the list grows, since only the smart pointers move and
    // not the queries. Without SQL the query is left blank for the form to fill.
    template <class Q = Db::Query>
    Q* abfrage(const QString& sql = QString()) {
        auto q = std::make_unique<Q>();
        q->setConnection(m_main.get());
        if (!sql.isEmpty()) q->setSql(sql);
        Q* roh = q.get();
        m_queries.push_back(std::move(q));
        return roh;
    }
    // One entry for each page, not joined, because the page break tests have to know which page a
    // row stands on.
    QStringList seiten() const {
        QStringList alle;
        for (const auto& o : m_out->previews) alle << o.pageTexts;
        for (const auto& o : m_out->prints) alle << o.pageTexts;
        return alle;
    }
    void projekt(const QString& name, ProjectKind art, const QStringList& namen) {
        QString fehler;
        QVERIFY2(Project::plain(art, QStringLiteral("{Title}"), namen).save(QDir(m_inst->path()).filePath(name), &fehler),
                 qPrintable(fehler));
    }
    // Opens the print query on its first row, the state a callback finds during a job. Needed
    // wherever a callback is called directly.
    void druckquery(const QString& sql) {
        m_daten.ZROQueryDrucken->setSql(sql);
        m_daten.ZROQueryDrucken->open();
    }
    // At rest means closed, without SQL, parameters and master. The connection is not part of this
    // check.
    bool ruhig(Db::Query* q) const { return !q->active() && q->sql().isEmpty() && q->paramNames().isEmpty() && !q->masterSource(); }

private slots:
    // The queries are created before the form, which receives the finished set of pointers. Apart
    // from the print queries and ZQueryVar2 they carry the SQL the pages of the program would have
    // set.
    void init() {
        m_inst = std::make_unique<TervaniTest::TestInstallation>();
        QVERIFY2(m_inst->isValid(), qPrintable(m_inst->errorString()));
        m_cwd = std::make_unique<WorkingDirectory>(m_inst->path());
        m_main = verbinden(m_inst->stockDbPath());
        m_prv = verbinden(m_inst->privateDbPath());
        const QString artikel = "INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, EK_EURO, LAGERBESTAND, "
                                "VERPACKUNGSEINHEIT) VALUES (?, ?, ?, ?, ?)";
        // A1 has no packaging unit and A2 no purchase price, so that the defaults for NULL can be
        // seen in the variables.
        m_main->execute(artikel, {"A1", "Schraube", 2.5, 7.0, QVariant()});
        m_main->execute(artikel, {"A2", "Mutter", QVariant(), 4.0, 10.0});
        const QString ort = "INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES (?, ?, ?, ?)";
        // A1 has two locations and A2 one. The master/detail tests rely on this to see both
        // several details under one article and the change to the next.
        m_main->execute(ort, {"A1", 1, "R1", 12.5});
        m_main->execute(ort, {"A1", 2, "R2", 3.0});
        m_main->execute(ort, {"A2", 1, "R3", 4.0});
        // Read by the page variables of LagerWUA.lst, which take the current record of this table.
        m_main->execute("INSERT INTO Lager (LAGER, LAGERORT, LAGERORTBESCHREIBUNG, LAGERORTTYP) VALUES (3, 'R9', 'Hochregal', 'Palette')");

        m_daten.ZROQueryDrucken = abfrage<Db::ReadOnlyQuery>();
        m_daten.ZROQueryDruckenDetail = abfrage<Db::ReadOnlyQuery>();
        m_src = std::make_unique<Db::DataSource>(m_daten.ZROQueryDrucken);
        m_detailSrc = std::make_unique<Db::DataSource>(m_daten.ZROQueryDruckenDetail);
        m_daten.DataSrcRODrucken = m_src.get();
        m_daten.DataSrcRODruckenDetail = m_detailSrc.get();
        m_daten.ZConMain = m_main.get();
        m_daten.ZConPrv = m_prv.get();
        m_daten.ZQueryMain = abfrage("SELECT * FROM Stammdaten ORDER BY Artikelnummer");
        m_daten.ZQueryLager = abfrage("SELECT * FROM Lager ORDER BY Lager, Lagerort");
        m_daten.ZQueryLieferanten = abfrage("SELECT * FROM Lieferanten");
        m_daten.ZQueryZugLieferanten = abfrage("SELECT * FROM Lieferanten JOIN ZugLiefer ON ZugLiefer.Lieferantennummer = "
                                               "Lieferanten.Lieferantennummer ORDER BY Preis");
        // The link between article and supplier is set on the page's query. The detail query has
        // to take it over, as lieferantenVorbereiten() checks.
        m_daten.ZQueryZugLieferanten->setMasterFields("ARTIKELNUMMER", "ZugLiefer.ARTIKELNUMMER");
        m_daten.ZROQueryWarbewWareneingaenge = abfrage("SELECT * FROM Eingang ORDER BY UHRZEIT");
        m_daten.ZROQueryWarbewWarenausgaenge = abfrage("SELECT * FROM Ausgang");
        m_daten.ZROQueryWarbewWarenumbuchungen = abfrage("SELECT * FROM Umbuch");
        // A free query for lookups by the form. It starts blank, and fertigteil() expects it to be
        // blank again afterwards.
        m_daten.ZQueryVar2 = abfrage();
        m_form = std::make_unique<TReportSteuerungLiLab>(m_daten);
        m_out = std::make_unique<FileOutput>(QDir(m_inst->path()).filePath("out"));
        m_dialoge = std::make_unique<Dlg::TestDialogs>();
    }
    // The form goes first because it works with everything below it. The data sources are released
    // before the queries they refer to, the queries before the connections, and the installation
    // last.
    void cleanup() {
        m_dialoge.reset();
        m_out.reset();
        m_form.reset();
        m_src.reset();
        m_detailSrc.reset();
        m_queries.clear();
        m_prv.reset();
        m_main.reset();
        m_cwd.reset();
        m_inst.reset();
    }

    // The page variables by the exact project name; any other project gets none.
    void seitenvariablen_data() {
        // An empty map as expectation means that no variable at all may be declared, not merely
        // that nothing is compared.
        QTest::addColumn<QString>("projekt");
        QTest::addColumn<QString>("vorwarnzeit");
        QTest::addColumn<QVariantMap>("erwartet");
        // The 35 characters of the first clerk arrive cut to 30. Clerk 10 checks that two-digit
        // numbers are reached as well.
        QTest::newRow("Sachbearbeiter") << "Sachbearbeiter.lst"
                                        << "14"
                                        << QVariantMap{{"Sachbearbeiter1", QString(30, 'S')}, {"Sachbearbeiter10", "Name10"}};
        // Same letters in lower case, yet no variables: the project name is compared exactly here,
        // although the lookup of the file itself may ignore case.
        QTest::newRow("klein geschrieben") << "sachbearbeiter.lst"
                                           << "14" << QVariantMap{};
        QTest::newRow("andere") << "ART_UEBN.lst"
                                << "14" << QVariantMap{};
        QTest::newRow("Vorwarnzeit 14") << "SerChargeHaltbar.lst"
                                        << "14" << QVariantMap{{"Vorwarnzeit", "14"}};
        // A lead time that is not a number becomes 0 and raises no error.
        QTest::newRow("Vorwarnzeit x") << "SerChargeHaltbar.lst"
                                       << "x" << QVariantMap{{"Vorwarnzeit", "0"}};
        QTest::newRow("Lager") << "LagerWUA.lst"
                               << "14"
                               << QVariantMap{{"Lager", "3"}, {"Lagerort", "R9"}, {"Lagerorttyp", "Palette"}, {"Lagerortbeschreibung", "Hochregal"}};
    }
    void seitenvariablen() {
        QFETCH(QString, projekt);
        QFETCH(QString, vorwarnzeit);
        QFETCH(QVariantMap, erwartet);
        FakeEinstellungen einstellungen;
        einstellungen.vorwarnzeit = vorwarnzeit;
        TEreignisse::instanz().sichtAnmelden(&einstellungen);
        // The page variables of the location report read the current record, so this query has to
        // be open before the callback is called.
        m_daten.ZQueryLager->open();
        // The callback decides by this name alone. No project file is opened, and the names in the
        // table need not exist.
        m_form->DBL14_1->AutoDesignerFile = projekt;
        m_form->DBl14_1AutoDefineNewPage(*m_form->DBL14_1, false);
        // Compares two truth values: variables are declared exactly when the row expects some. The
        // loop below then checks only the names listed in the row.
        QCOMPARE(m_form->DBL14_1->variableNames().size() > 0, !erwartet.isEmpty());
        for (auto it = erwartet.begin(); it != erwartet.end(); ++it)
            QCOMPARE(m_form->DBL14_1->variable(it.key()), it.value().toString());
    }

    // The finished part of the bill of materials: from Stammdaten, or "Ohne" and defaults.
    void fertigteil_data() {
        QTest::addColumn<QString>("artikel");
        QTest::addColumn<QVariantMap>("erwartet");
        QTest::newRow("unbekannt") << "X9"
                                   << QVariantMap{{"F_Artikelnummer", "Ohne"}, {"F_EKEuro", "0"}, {"F_Lagerbestand", "0"}, {"F_Artikelbezeichnung1", ""}, {"F_Verpackungseinheit", "0"}, {"F_BenoetigteMenge", "5"}};
        // The numbers arrive as text with a decimal comma: 2.5 becomes "2,5". The selling price
        // was never set and gives 0. The packaging unit is NULL and gives 1, whereas the unknown
        // article above gets 0.
        QTest::newRow("A1") << "A1"
                            << QVariantMap{{"F_Artikelnummer", "A1"}, {"F_EKEuro", "2,5"}, {"F_VKEuro", "0"}, {"F_Lagerbestand", "7"}, {"F_Artikelbezeichnung1", "Schraube"}, {"F_Verpackungseinheit", "1"}};
    }
    void fertigteil() {
        QFETCH(QString, artikel);
        QFETCH(QVariantMap, erwartet);
        // A dataset in memory plays the list in which the finished part is selected. It only needs
        // the article number; all else has to be looked up.
        Db::MemDataset master;
        master.setFieldDefs({fieldDef("ARTIKELNUMMER", Db::FieldType::String, 30)});
        master.open();
        master.append();
        master.fieldByName("ARTIKELNUMMER").setValue(artikel);
        master.post();
        Db::DataSource quelle(&master);
        // The print query need not be open. The callback reaches the article number through its
        // master source.
        m_daten.ZROQueryDrucken->setMasterSource(&quelle);
        // The required quantity is no column of a table but a global text, which must show up as
        // F_BenoetigteMenge.
        StuecklisteMenge = "5";
        m_form->DBL14_1->AutoDesignerFile = "Stcklst.lst";
        m_form->DBl14_1AutoDefineNewPage(*m_form->DBL14_1, false);
        // The count is the same for a known and an unknown article, so a project can rely on all
        // names being declared.
        QCOMPARE(m_form->DBL14_1->variableNames().size(), 16);
        for (auto it = erwartet.begin(); it != erwartet.end(); ++it)
            QVERIFY2(m_form->DBL14_1->variable(it.key()) == it.value().toString(),
                     qPrintable(it.key() + ": " + m_form->DBL14_1->variable(it.key())));
        // The lookup query is shared, so it must be closed and without SQL after the callback.
        QVERIFY(!m_daten.ZQueryVar2->active() && m_daten.ZQueryVar2->sql().isEmpty());
        // The source is a local of this test. The print query has to let go of it before it goes
        // out of scope.
        m_daten.ZROQueryDrucken->setMasterSource(nullptr);
    }

    // The stock of a component at its location, 0 without a row there.
    void komponentenbestand() {
        // The second part of the union adds a component at location 5/R7, where Lagerorte has no
        // row. Sorted by article and store, the rows are A1/1, A1/2, A1/5 and A2/1.
        druckquery("SELECT ARTIKELNUMMER AS KOMP_ARTNUMMER, LAGER AS KOMP_LAGER, LAGERORT AS KOMP_LAGERORT FROM Lagerorte "
                   "UNION ALL SELECT 'A1', 5, 'R7' FROM RDB$DATABASE ORDER BY 1, 2");
        m_form->DBL14_1->AutoDesignerFile = "Stcklst.lst";
        QStringList bestaende;
        // Calls the line callback once for each row, as a job would, and collects the stock it
        // declares.
        for (; !m_daten.ZROQueryDrucken->eof(); m_daten.ZROQueryDrucken->next()) {
            m_form->DBL14_1AutoDefineNewLine(*m_form->DBL14_1, false);
            bestaende << m_form->DBL14_1->field("@Art_Lagerortbestand");
        }
        // The 0 stands between two rows that have stock. A callback that kept its last value when
        // nothing is found would give 3 in its place.
        QCOMPARE(bestaende, (QStringList{"12,5", "3", "0", "4"}));
    }

    // The customer of an issue only while the customer module's database is there.
    void kundenfelder() {
        // Descending order puts K1 first and the blank customer number second, so one step leads
        // from the known customer to the issue without one.
        druckquery("SELECT 'K1' AS KUNDENNUMMER FROM RDB$DATABASE UNION ALL SELECT '' FROM RDB$DATABASE ORDER BY 1 DESC");
        m_form->DBL14_1->AutoDesignerFile = "WarenagKd.lst";
        m_form->DBL14_1AutoDefineNewLine(*m_form->DBL14_1, false);
        // No customer connection has been set so far, and the callback then declares nothing at
        // all.
        QVERIFY(m_form->DBL14_1->fieldNames().isEmpty());

        // The private database serves as the customer database here, so the test gets along
        // without a third file.
        m_prv->executeCommand("CREATE TABLE Kunden (KDNR VARCHAR(30), NAME VARCHAR(50), NAME2 VARCHAR(50), NAME3 VARCHAR(50), "
                              "PLZ VARCHAR(10), ORT VARCHAR(50), STRASSE VARCHAR(50), FREIFELD1 VARCHAR(30), "
                              "FREIFELD2 VARCHAR(30), FREIFELD3 VARCHAR(30))");
        m_prv->execute("INSERT INTO Kunden (KDNR, NAME, ORT) VALUES ('K1', 'Müller GmbH', 'Ulm')");
        // The connection is given as a function, so the form can ask for it when it needs it.
        // Setting it in m_daten does not reach the form that already exists, hence the new one in
        // the next line.
        m_daten.ZConKundeMain = [this] { return m_prv.get(); };
        m_form = std::make_unique<TReportSteuerungLiLab>(m_daten);
        m_form->DBL14_1->AutoDesignerFile = "WarenagKd.lst";
        m_form->DBL14_1AutoDefineNewLine(*m_form->DBL14_1, false);
        QCOMPARE(m_form->DBL14_1->field("@Kundenname"), QStringLiteral("Müller GmbH"));
        QCOMPARE(m_form->DBL14_1->field("@Ort"), QStringLiteral("Ulm"));
        m_daten.ZROQueryDrucken->next();
        m_form->DBL14_1AutoDefineNewLine(*m_form->DBL14_1, false);
        // The second row has no customer number. The name shows a fixed text and the town is
        // empty, so nothing of customer K1 is carried over.
        QCOMPARE(m_form->DBL14_1->field("@Kundenname"), QStringLiteral("Ohne Kundenzuordnung"));
        QCOMPARE(m_form->DBL14_1->field("@Ort"), QString());
        QCOMPARE(m_form->DBL14_1->fieldNames().size(), 9);
    }

    // The label count: "024" gives 24 labels, "1" one, a blank count one, an empty query none.
    void etiketten_data() {
        // The rows cover a leading zero, a single label, a blank count and a query without
        // records, in which case the count must not matter.
        QTest::addColumn<QString>("anzahl");
        QTest::addColumn<QString>("bedingung");
        QTest::addColumn<int>("etiketten");
        QTest::newRow("024") << "024"
                             << "ARTIKELNUMMER = 'A1'" << 24;
        QTest::newRow("1") << "1"
                           << "ARTIKELNUMMER = 'A1'" << 1;
        QTest::newRow("leer") << ""
                              << "ARTIKELNUMMER = 'A1'" << 1;
        QTest::newRow("ohne Satz") << "024"
                                   << "1 = 0" << 0;
    }
    // Prints one article as many times as the count field says and compares both the printed text
    // and the global counter with the expectation.
    void etiketten() {
        QFETCH(QString, anzahl);
        QFETCH(QString, bedingung);
        QFETCH(int, etiketten);
        projekt("T.lbl", ProjectKind::Label, {"ARTIKELNUMMER"});
        druckquery("SELECT * FROM Stammdaten WHERE " + bedingung);
        m_form->MEditAnzahlEtiketten->setText(anzahl);
        // The counter is global and would go on from the previous data row.
        EtikettenZaehler = 0;
        // The job answers Ok for an empty query as well; no labels is not an error.
        QCOMPARE(m_form->L14_E->Print(0, ProjectLabel, "T.lbl", false, OptionPreview, 0, nullptr, "Etiketten", false, QString()), int(Ok));
        // The plain project writes the column name before the value. Searching for both together
        // counts labels and not other places where A1 may occur.
        QCOMPARE(vorkommen(seiten(), "ARTIKELNUMMER: A1"), etiketten);
        QCOMPARE(EtikettenZaehler, etiketten);
    }

    // The journal report: 2 receipts, no issue, 1 transfer; each journal gives at least one line.
    void journale() {
        // The issue journal is left empty on purpose, between two journals that have rows.
        m_main->execute("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERMENGE, UHRZEIT) VALUES ('A1', 5, '10:00')");
        m_main->execute("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERMENGE, UHRZEIT) VALUES ('A2', 6, '11:00')");
        m_main->execute("INSERT INTO Umbuch (ARTIKELNUMMER, MENGE, UHRZEIT) VALUES ('A1', 2, '12:00')");
        // Closing and opening puts each journal back on its first row. The two globals hold which
        // journal is being printed and whether it has just changed, so they must start over
        // together with the queries.
        auto oeffnen = [this] {
            for (Db::Query* j : {m_daten.ZROQueryWarbewWareneingaenge, m_daten.ZROQueryWarbewWarenausgaenge,
                                 m_daten.ZROQueryWarbewWarenumbuchungen}) {
                j->close();
                j->open();
            }
            MehrTabWelcheTabelle = "0";
            MehrTabTabellenwechsel = false;
        };
        oeffnen();
        QStringList tabellen, artikel;
        bool letzter = false;
        int prozent = 0, ergebnis = 0;
        // The limit of 10 ends the test if the callback never reports the last line; four lines
        // are expected.
        for (int i = 0; i < 10 && !letzter; ++i) {
            m_form->L14_MehrTabDefineFields(*m_form->L14_MehrTab, 10, false, prozent, letzter, ergebnis);
            tabellen << m_form->L14_MehrTab->field("F_WelcheTabelle");
            artikel << m_form->L14_MehrTab->field("ARTIKELNUMMER");
        }
        // Journal 0 gives its two receipts, journal 1 one line although it has no issue, journal 2
        // its transfer. The line for journal 1 has an empty article number, so A2 from the
        // receipts is not repeated.
        QCOMPARE(tabellen, (QStringList{"0", "0", "1", "2"}));
        QCOMPARE(artikel, (QStringList{"A1", "A2", "", "A1"}));

        // A new job of its own: the direct calls above left their heading declared.
        m_form = std::make_unique<TReportSteuerungLiLab>(m_daten);
        // The loop above has walked through all journals, so they must be rewound before the real
        // job starts.
        oeffnen();
        QCOMPARE(m_form->L14_MehrTab->Print(10, ProjectList, "Warbew.lst", false, OptionPreview, 0, nullptr, "Drucke in Vorschau",
                                            false, QString()),
                 int(Ok));
        // The heading of the issues has to appear although there is none, and before that of the
        // transfers.
        const QString alles = seiten().join('\n');
        QVERIFY2(alles.indexOf("Warenausgänge") >= 0 && alles.indexOf("Warenausgänge") < alles.indexOf("Warenumbuchungen"),
                 qPrintable(alles));
    }

    // In the designer no line is printed, but the names must be known. The callbacks are called
    // with the design flag set, on journals that are open and have no rows.
    void journalImDesigner() {
        bool letzter = false;
        int prozent = 0, ergebnis = 0;
        for (Db::Query* j : {m_daten.ZROQueryWarbewWareneingaenge, m_daten.ZROQueryWarbewWarenausgaenge,
                             m_daten.ZROQueryWarbewWarenumbuchungen})
            j->open();
        m_form->L14_MehrTabDefineVariables(*m_form->L14_MehrTab, 0, true, prozent, letzter, ergebnis);
        m_form->L14_MehrTabDefineFields(*m_form->L14_MehrTab, 0, true, prozent, letzter, ergebnis);
        QCOMPARE(m_form->L14_MehrTab->variable("WelcheTabelle"), QStringLiteral("Wareneingänge"));
        QCOMPARE(m_form->L14_MehrTab->field("F_WelcheTabelle"), QStringLiteral("0"));
        const QStringList felder = m_form->L14_MehrTab->fieldNames();
        // Journal 0 is the current one, yet UMBUCHDATUM is offered next to LIEFERMENGE. The
        // designer needs the fields of the later lines as well.
        QVERIFY(felder.contains("LIEFERMENGE") && felder.contains("UMBUCHDATUM"));
    }

    // The serial list passes every data row of the grid; a full page passes the row again on the next.
    void serienlisteAlleZeilen() {
        // The form finds the grid through the registration and not through an argument, so it has
        // to be registered before the report starts.
        FakeGrid grid;
        TEreignisse::instanz().sichtAnmelden(&grid);
        m_form->Report_Liste_Drucken(1, "EinzelWeSer.lst", true, 100);
        const QStringList texte = seiten();
        // The two checks on the page break below need a second page to mean anything.
        QVERIFY(texte.size() >= 2);
        // Exactly once rules out both faults a page break can cause: a row lost because it did not
        // fit, and a row printed on both pages.
        for (int i = 1; i <= 100; ++i) QCOMPARE(vorkommen(texte, FakeGrid::sn(i)), 1);
        // The number of rows on the first page is taken from its text, so the test does not depend
        // on font or paper size. The row after it is the one that did not fit and must open the
        // next page.
        const int proSeite = vorkommen({texte.first()}, "SN");
        QVERIFY(texte.at(1).contains(FakeGrid::sn(proSeite + 1)));
        QVERIFY(m_dialoge->texts().isEmpty());
    }

    // Pages 2 to 3 chosen: the expected total is two pages of lines; the loop ends past page 3.
    void serienlisteSeitenbereich() {
        FakeGrid grid;
        // The largest number that still fits the three digits of sn(), and more rows than three
        // pages can hold.
        grid.zeilen = 999;
        TEreignisse::instanz().sichtAnmelden(&grid);
        m_form->ChkDruckDialog->setChecked(true);
        // Takes the place of the user in the options dialog. Returning true confirms it; the range
        // chosen here has to reach the print loop.
        m_out->onPrintOptions = [](PrintSetup& s) {
            s.destination = Destination::Printer;
            s.firstPage = 2;
            s.lastPage = 3;
            return true;
        };
        m_form->Report_Liste_Drucken(1, "EinzelWeSer.lst", false, grid.zeilen);
        const int proSeite = m_form->L14_1->LlPrintGetItemsPerPage();
        // Makes sure that rows remain after page 3. Otherwise the loop might end because the grid
        // is used up and not because of the page range.
        QVERIFY(proSeite > 0 && 3 * proSeite < grid.zeilen);
        QCOMPARE(m_out->prints.size(), 1);
        QCOMPARE(m_out->prints.first().pageCount, 2);
        // Progress is measured against the two chosen pages and not the whole grid. If a page held
        // 20 rows, the first step would be 100 / (2 * 20) = 2 percent, the fraction being cut off.
        QCOMPARE(m_out->progressSteps.first(), qMakePair(QStringLiteral("Drucke auf Testdrucker"), 100 / (2 * proSeite)));
        const QStringList texte = m_out->prints.first().pageTexts;
        // Page 1 is not printed but its rows still count, so page 3 ends with row 3 * proSeite.
        // The row after it must not appear anywhere.
        QVERIFY(texte.last().contains(FakeGrid::sn(3 * proSeite)));
        QCOMPARE(vorkommen(texte, FakeGrid::sn(3 * proSeite + 1)), 0);
    }

    // Two ways for a job not to start: a project that does not exist gives one message, a
    // cancelled options dialog none.
    void serienlisteFehler() {
        m_form->Report_Liste_Drucken(1, "Fehlt.lst", true, 100);
        QCOMPARE(m_dialoge->texts(), QStringList{"Fehlerhafter Report"});
        // Clears the first message, so that the check after the cancelled dialog sees only what
        // came later.
        m_dialoge->clear();
        // A cancelled options dialog ends the job without a word.
        m_form->ChkDruckDialog->setChecked(true);
        m_out->onPrintOptions = [](PrintSetup&) { return false; };
        m_form->Report_Liste_Drucken(1, "EinzelWeSer.lst", true, 100);
        QVERIFY(m_dialoge->texts().isEmpty());
        QVERIFY(m_out->previews.isEmpty() && m_out->prints.isEmpty());
        // A job left open after the cancel would stand in the way of the next print, so it has to
        // be ended even though nothing was printed.
        QVERIFY(!m_form->L14_1->jobRunning());
    }

    // The issue is found by article, date and time together. The values become variables of the
    // list control, and the print query used for the lookup has to be closed again.
    void serienVariablen() {
        m_main->execute("INSERT INTO Ausgang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE) VALUES ('A2', ?, '09:30', 3)",
                        {QDateTime(QDate(2024, 5, 2), QTime(0, 0))});
        m_form->SerienChargenWA_Variable("A2", QDate(2024, 5, 2), "09:30");
        QCOMPARE(m_form->L14_1->variable("LIEFERMENGE"), QStringLiteral("3"));
        QCOMPARE(m_form->L14_1->variable("ARTIKELBEZEICHNUNG1"), QStringLiteral("Mutter"));
        QVERIFY(!m_daten.ZROQueryDrucken->active());
        // Without an article number the issue finds nothing: the names with empty values.
        m_form->SerienChargenWA_Variable(QString(), QDate(2024, 5, 2), "09:30");
        // The second call must overwrite the 3 of the first with an empty value. The name stays
        // declared, so a project that uses it still finds it.
        QVERIFY(m_form->L14_1->variableNames().contains("LIEFERMENGE"));
        QCOMPARE(m_form->L14_1->variable("LIEFERMENGE"), QString());
    }

    // The preparation opens both queries and sets the globals with the project file and the two
    // table names. MasterDetail_Felder() and the print run build on that, so it has to come first.
    void masterDetailFelderUndDruck() {
        QVERIFY(m_form->ArtikelLagerorte_Vorbereiten());
        QCOMPARE(ReportProjektDatei, QStringLiteral("Art_Lag.lst"));
        m_form->MasterDetail_Felder(MasterTabelle, DetailTabelle);
        // The table name is put before the column. Without it the two ARTIKELNUMMER columns of
        // article and location could not be told apart.
        QCOMPARE(m_form->L14_1->field("Art.ARTIKELNUMMER"), QStringLiteral("A1"));
        QCOMPARE(m_form->L14_1->field("LOrt.ARTIKELNUMMER"), QStringLiteral("A1"));
        QVERIFY(!m_form->L14_1->field("LOrt.LAGERORT").isEmpty());
        m_form->DruckenMasterDetailReport(true);
        QVERIFY(m_dialoge->texts().isEmpty());
        const QString alles = seiten().join('\n');
        // The order on paper is what matters: the article, its locations, then the next article.
        // R1 and R2 have to lie between Schraube and Mutter, and R3 after Mutter.
        QVERIFY2(alles.indexOf("Schraube") < alles.indexOf("R1") && alles.indexOf("R2") < alles.indexOf("Mutter") &&
                     alles.indexOf("Mutter") < alles.indexOf("R3"),
                 qPrintable(alles));
    }

    // A detail line may print its master's fields: each location line shows
    // the article it belongs to, also the first line after a change of article.
    void masterDetailZeilenMitArtikelfeldern() {
        // Replaces the project of the installation with one whose detail table also prints a field
        // of the article. The XML declaration has to be the very first text in the file, so the
        // literal starts with it directly.
        QFile datei(QDir(m_inst->path()).filePath("Art_Lag.lst"));
        QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<report kind="list" title="Artikel/Lagerorte" fontsize="8">
  <table name="Art"><column title="Nummer" field="Art.ARTIKELNUMMER" width="30"/></table>
  <table name="LOrt" parent="Art">
    <column title="Lagerort" field="LOrt.LAGERORT" width="30"/>
    <column title="Artikel" field="Art.ARTIKELBEZEICHNUNG1" width="50"/>
  </table>
</report>
)");
        // Closing writes out the buffer; before that the report might read an incomplete file.
        datei.close();
        QVERIFY(m_form->ArtikelLagerorte_Vorbereiten());
        m_form->DruckenMasterDetailReport(true);
        QVERIFY(m_dialoge->texts().isEmpty());
        const QStringList texte = seiten().join('\n').split('\n');
        // The columns of a line come out as separate lines of text, so the entry after a location
        // is the article name printed beside it. A location that is missing or last gives an empty
        // text and fails the comparison.
        const auto danach = [&](const QString& text) {
            const qsizetype i = texte.indexOf(text);
            return i >= 0 && i + 1 < texte.size() ? texte[i + 1] : QString();
        };
        QCOMPARE(danach("R1"), QStringLiteral("Schraube"));
        QCOMPARE(danach("R2"), QStringLiteral("Schraube"));
        // The critical line is the first location after the change of article: with fields
        // declared too late it would still show Schraube.
        QCOMPARE(danach("R3"), QStringLiteral("Mutter"));
    }

    // Without any article the job still runs through: one preview, no message, and the job is
    // closed at the end.
    void masterDetailOhneArtikel() {
        m_daten.ZQueryMain->setSql("SELECT * FROM Stammdaten WHERE 1 = 0");
        QVERIFY(m_form->ArtikelLagerorte_Vorbereiten());
        m_form->DruckenMasterDetailReport(true);
        QVERIFY(m_dialoge->texts().isEmpty());
        QCOMPARE(m_out->previews.size(), 1);
        QVERIFY(!m_form->L14_1->jobRunning());
    }

    void masterDetailAbgebrochen() {
        QVERIFY(m_form->ArtikelLagerorte_Vorbereiten());
        // Cancels at the first progress report. It is set after the preparation, so the queries
        // are open when the cancel comes and the job has really begun.
        m_out->cancelAtPercent = 0;
        m_form->DruckenMasterDetailReport(true);
        QCOMPARE(m_dialoge->texts(), QStringList{"Druckaufbereitung abgebrochen.."});
        QVERIFY(m_out->previews.isEmpty());
    }

    // A preparation that cannot open its query answers false and leaves both queries at rest.
    void masterDetailVorbereitungFehlgeschlagen() {
        // The master query takes over this SQL and cannot be opened, so the failure comes before
        // the detail query is involved.
        m_daten.ZQueryMain->setSql("SELECT * FROM Gibtsnicht");
        QVERIFY(!m_form->ArtikelLagerorte_Vorbereiten());
        QVERIFY(ruhig(m_daten.ZROQueryDrucken));
        m_daten.ZQueryMain->setSql("SELECT * FROM Stammdaten");
        // Now the master is valid and the detail fails. The master has been set up by then, so the
        // preparation has to put back both queries and not only the one that failed.
        m_daten.ZQueryZugLieferanten->setSql("SELECT * FROM Gibtsnicht");
        QVERIFY(!m_form->ArtikelLieferanten_Vorbereiten());
        QVERIFY(ruhig(m_daten.ZROQueryDrucken));
        QVERIFY(ruhig(m_daten.ZROQueryDruckenDetail));
    }

    // Checks only what the preparation sets up, without printing: the project file, the detail
    // table, and a detail query linked to the articles through the print query's data source.
    void lieferantenVorbereiten() {
        QVERIFY(m_form->ArtikelLieferanten_Vorbereiten());
        QCOMPARE(ReportProjektDatei, QStringLiteral("Art_Lief.lst"));
        QCOMPARE(DetailTabelle, QStringLiteral("Lief"));
        // This link was set in init() on the query of the supplier page. It has to be carried
        // over, as the detail query would otherwise not be limited to the current article.
        QCOMPARE(m_daten.ZROQueryDruckenDetail->linkedFields(), QStringList{"ZugLiefer.ARTIKELNUMMER"});
        QCOMPARE(m_daten.ZROQueryDruckenDetail->masterSource(), m_src.get());
        // No print run follows that would end the job, so the test resets both queries itself.
        m_form->ZROQueryDruckenGrundstellung();
        m_form->ZROQueryDruckenDetailGrundstellung();
    }
};

TERVANI_TEST_MAIN(TestReportVariablen)
#include "tst_reportvariablen.moc"
