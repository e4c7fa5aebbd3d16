// The report runner over the real stock and private databases (embedded
// Firebird): argument mapping, the rest state of the report query, sort,
// parameters from a master data source, filter and the choice of database.
#include "ReportTestUtil.h"
#include "TestInstallation.h"
#include "TestMain.h"

#include "dbadmin/FirebirdAdmin.h"
#include "reports/ReportSteuerungLiLab.h"
#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/MemDataset.h"
#include "dialogs/Dialogs.h"
#include "report/OutputService.h"

using namespace Report;
using namespace ReportTest;

// Each test drives the report form against a fresh installation and then reads what the FileOutput
// captured instead of a real printer. The report query is shared by all callers of the form, so
// nearly every test ends with verifyRestState(): a run, whether it succeeds, fails or opens the
// designer, has to hand the query back unused. Qt Test calls init() and cleanup() around each test
// function and each data row, so rows cannot influence one another.
class ReplilabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TervaniTest::TestInstallation> m_inst;
    // The tests pass bare project names such as "T.lst", while project() saves the files under the
    // installation path. The working directory is therefore set to that path for the whole test.
    std::unique_ptr<WorkingDirectory> m_cwd;
    // m_main is the stock database and the home connection of both queries, m_prv the private one.
    // The queries are given plain pointers to these objects, so the connections have to outlive
    // them.
    std::unique_ptr<Db::Connection> m_main, m_prv;
    std::unique_ptr<Db::ReadOnlyQuery> m_query, m_detail;
    std::unique_ptr<Db::DataSource> m_src, m_detailSrc;
    std::unique_ptr<TReportSteuerungLiLab> m_form;
    std::unique_ptr<FileOutput> m_out;
    std::unique_ptr<Dlg::ScriptedDialogs> m_dialogs;

    // Returns an open connection that the caller owns. It logs in with the credentials of the
    // embedded Firebird administration, so the same helper serves both database files.
    std::unique_ptr<Db::Connection> connect(const QString& path) {
        auto c = std::make_unique<Db::Connection>();
        c->database = path;
        c->user = DbAdmin::firebirdUser();
        c->password = DbAdmin::firebirdPassword();
        c->connect();
        return c;
    }

    // Saves a minimal project with a title and the columns ARTIKELNUMMER and GRUPPE. A query
    // printed with it should deliver both names, which is why some tests alias another column to
    // GRUPPE. A failing QVERIFY2 returns from this helper only; init() would go on, with the test
    // already marked as failed.
    void project(const QString& name, ProjectKind kind) {
        Project p = Project::plain(kind, QStringLiteral("{Title}"), {QStringLiteral("ARTIKELNUMMER"), QStringLiteral("GRUPPE")});
        QString error;
        QVERIFY2(p.save(QDir(m_inst->path()).filePath(name), &error), qPrintable(error));
    }

    // Joins the pages of all runs of the current test, previews first and prints after them,
    // whatever the order of the calls. A test that makes a second call and must not see the pages
    // of the first one reads m_out->previews[1] instead.
    QString printed() const {
        QStringList all;
        for (const auto& o : m_out->previews) all << o.pageTexts;
        for (const auto& o : m_out->prints) all << o.pageTexts;
        return all.join('\n');
    }

    // The contract of the runner: after a call the query is closed, back on the stock connection
    // even if the private one was used, and has no SQL, parameters, master link, filter or sort
    // left. A leftover of any of these would change the next report. A failing check returns from
    // this helper only, so the calling test still runs its remaining lines.
    void verifyRestState() {
        Db::ReadOnlyQuery& q = *m_query;
        QVERIFY(!q.active());
        QCOMPARE(q.connection(), m_main.get());
        QVERIFY(q.sql().isEmpty());
        QVERIFY(q.paramNames().isEmpty());
        QVERIFY(!q.masterSource());
        QVERIFY(q.masterFields().isEmpty());
        QVERIFY(q.linkedFields().isEmpty());
        QVERIFY(!q.filtered());
        QVERIFY(q.filterText.isEmpty());
        QVERIFY(q.sortedFields().isEmpty());
    }

    // The runner takes its SQL as a list of lines. Splitting at the line feed lets a test write
    // the statement as one literal; a text without a line feed gives a list with one entry.
    QStringList sql(const char* text) const { return QString::fromUtf8(text).split('\n'); }

private slots:
    // The order follows the dependencies: installation, working directory, connections, rows,
    // queries, data sources, then the form that is given pointers to them. The projects come last
    // because they only need the installation path.
    void init() {
        m_inst = std::make_unique<TervaniTest::TestInstallation>();
        QVERIFY2(m_inst->isValid(), qPrintable(m_inst->errorString()));
        m_cwd = std::make_unique<WorkingDirectory>(m_inst->path());
        m_main = connect(m_inst->stockDbPath());
        m_prv = connect(m_inst->privateDbPath());
        // A1 was created on New Year's Eve, A2 on New Year's Day, A3 has no date;
        // the minimum stock is 0, NULL and 5.
        const QString insert = QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE, "
                                              "ARTIKEL_ANGELEGT, MINDESTBESTAND, LIEFERZEIT) VALUES (?, ?, ?, ?, ?, ?)");
        // 23:59 lies one minute before the year changes, so a filter on 01.01.2024 must drop A1
        // and one on 31.12.2023 12:00 must keep it. The two zeros are real values and are there to
        // be told apart from the NULLs of A2.
        m_main->execute(insert, {QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("G1"),
                                 QDateTime(QDate(2023, 12, 31), QTime(23, 59)), 0.0, 0});
        // Midnight sits exactly on the boundary: A2 has to pass ">= '01.01.2024'" and fail "<
        // '1.1.2024'". Minimum stock and delivery time stay NULL for the cases in which a
        // comparison is unknown.
        m_main->execute(insert, {QStringLiteral("A2"), QStringLiteral("Mutter"), QStringLiteral("G2"),
                                 QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QVariant(), QVariant()});
        // A3 shares group G1 with A1, so a sort by group alone leaves their order open and a
        // second sort column has something to decide.
        m_main->execute(insert, {QStringLiteral("A3"), QStringLiteral("Scheibe"), QStringLiteral("G1"), QVariant(), 5.0, 14});
        // The article number PRIVAT9 is inserted into the private database only. Finding it on a
        // page therefore proves which connection the report used.
        m_prv->execute(QStringLiteral("INSERT INTO WB_IMPORTPRV (ARTIKELNUMMER, ZAEHLER) VALUES (?, ?)"), {QStringLiteral("PRIVAT9"), 1});
        m_query = std::make_unique<Db::ReadOnlyQuery>();
        m_detail = std::make_unique<Db::ReadOnlyQuery>();
        // Both queries start on the stock connection, which is also the one verifyRestState()
        // expects after each run.
        m_query->setConnection(m_main.get());
        m_detail->setConnection(m_main.get());
        m_src = std::make_unique<Db::DataSource>(m_query.get());
        m_detailSrc = std::make_unique<Db::DataSource>(m_detail.get());
        // The form is given plain pointers; the fixture stays the owner. That is why cleanup()
        // destroys the form before the queries, data sources and connections named here.
        TReportSteuerungLiLab::Datenzugang daten;
        daten.ZROQueryDrucken = m_query.get();
        daten.ZROQueryDruckenDetail = m_detail.get();
        daten.DataSrcRODrucken = m_src.get();
        daten.DataSrcRODruckenDetail = m_detailSrc.get();
        daten.ZConMain = m_main.get();
        daten.ZConPrv = m_prv.get();
        m_form = std::make_unique<TReportSteuerungLiLab>(daten);
        m_out = std::make_unique<FileOutput>(QDir(m_inst->path()).filePath(QStringLiteral("out")));
        m_dialogs = std::make_unique<Dlg::ScriptedDialogs>();
        project(QStringLiteral("T.lst"), ProjectKind::List);
        project(QStringLiteral("T.crd"), ProjectKind::Card);
        project(QStringLiteral("T.lbl"), ProjectKind::Label);
    }
    // Dialogs that no test announced are reported first, while the scripted dialogs still exist.
    // The teardown then goes from user to used: the form before its queries, the queries before
    // their connections, and the working directory before the installation it points into.
    void cleanup() {
        QVERIFY2(m_dialogs->unexpected().isEmpty(), qPrintable(m_dialogs->unexpected().join('\n')));
        m_dialogs.reset();
        m_out.reset();
        m_form.reset();
        m_query.reset();
        m_detail.reset();
        m_src.reset();
        m_detailSrc.reset();
        m_prv.reset();
        m_main.reset();
        m_cwd.reset();
        m_inst.reset();
    }

    // The rows show that the mapping is wider than one number for each result: typ 2 and typ 5
    // both mean a label project, and ausgabe 7 goes to the printer just like 1, while 0 is the
    // preview. The options dialog is an argument of its own and appears once with each
    // destination.
    void argumentsChooseKindOutputAndDialog_data() {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("ausgabe");
        QTest::addColumn<bool>("optionen");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("printer");
        QTest::newRow("list preview") << 0 << 0 << false << "T.lst" << int(DbListLabel::ptListProject) << false;
        QTest::newRow("card printer") << 1 << 1 << false << "T.crd" << int(DbListLabel::ptCardProject) << true;
        QTest::newRow("label 2, printer 7") << 2 << 7 << true << "T.lbl" << int(DbListLabel::ptLabelProject) << true;
        QTest::newRow("label 5, preview") << 5 << 0 << true << "T.lbl" << int(DbListLabel::ptLabelProject) << false;
    }
    // Checks the mapping twice: on the automatic properties of the list control, and on what
    // really arrived at the output. The second part would catch a property that is set correctly
    // but not obeyed.
    void argumentsChooseKindOutputAndDialog() {
        QFETCH(int, typ);
        QFETCH(int, ausgabe);
        QFETCH(bool, optionen);
        QFETCH(QString, report);
        QFETCH(int, kind);
        QFETCH(bool, printer);
        m_form->DruckenEinfach(QStringLiteral("Artikelübersicht"), report, typ, ausgabe,
                               sql("SELECT * FROM Stammdaten\nORDER BY ARTIKELNUMMER"), {}, QString(), false, optionen,
                               QString(), 0);
        QCOMPARE(int(m_form->DBL14_1->AutoProjectType), kind);
        QCOMPARE(m_form->DBL14_1->AutoDestination, printer ? DbListLabel::adPrinter : DbListLabel::adPreview);
        QCOMPARE(m_form->DBL14_1->AutoShowPrintOptions, optionen);
        QCOMPARE(m_form->DBL14_1->AutoDesignerFile, report);
        // Exactly one of the two lists may be filled. The run must not preview and print at the
        // same time.
        QCOMPARE(m_out->prints.size(), printer ? 1 : 0);
        QCOMPARE(m_out->previews.size(), printer ? 0 : 1);
        QCOMPARE(m_out->optionTexts.size(), optionen ? 1 : 0);
        const QString text = printed();
        for (const char* a : {"A1", "A2", "A3"}) QVERIFY2(text.contains(QLatin1String(a)), qPrintable(text));
        // A card project puts one record on a page, so the three articles of the fixture give
        // three pages.
        if (kind == DbListLabel::ptCardProject) QCOMPARE(m_out->prints[0].pageCount, 3);
        QVERIFY(m_dialogs->shown().isEmpty());
        verifyRestState();
    }

    // The eighth argument asks for the designer. It wins over the printer destination in the
    // fourth: the captured design has to be there while previews and prints stay empty.
    void designerGetsTitleAndColumnsButPrintsNothing() {
        // The name is written "t.CRD" although the file was saved as "T.crd". The project path
        // checked below carries the spelling on disk, so the lookup must ignore case.
        m_form->DruckenEinfach(QStringLiteral("Einzelwareneingang"), QStringLiteral("t.CRD"), 1, 1,
                               sql("SELECT * FROM Stammdaten"), {}, QString(), true, false, QString(), 0);
        QCOMPARE(m_out->designs.size(), 1);
        QCOMPARE(m_out->designs[0].title, QStringLiteral("Einzelwareneingang"));
        QCOMPARE(m_out->designs[0].kind, ProjectKind::Card);
        QCOMPARE(QFileInfo(m_out->designs[0].projectPath).fileName(), QStringLiteral("T.crd"));
        // ARTIKELBEZEICHNUNG1 is not a column of the saved project. It can only come from the
        // query, so the designer is offered the columns of the result and not just those already
        // in use.
        QVERIFY(m_out->designs[0].fields.contains(QStringLiteral("ARTIKELBEZEICHNUNG1")));
        QVERIFY(m_out->previews.isEmpty() && m_out->prints.isEmpty());
        // Destination and options are set also for the designer.
        QCOMPARE(m_form->DBL14_1->AutoDestination, DbListLabel::adPrinter);
        verifyRestState();
    }

    // The last argument selects the connection. 3 is used here instead of 1 to show that the rule
    // is "not zero", and the second call with 0 shows that the choice does not stick.
    void connectionOtherThanZeroIsThePrivateDatabase() {
        // ZAEHLER is renamed to GRUPPE because the project prints a column of that name and the
        // private table has none.
        m_form->DruckenEinfach(QStringLiteral("Datenimport"), QStringLiteral("T.lst"), 0, 0,
                               sql("SELECT ARTIKELNUMMER, ZAEHLER AS GRUPPE FROM WB_IMPORTPRV"), {}, QString(), false,
                               false, QString(), 3);
        QVERIFY(printed().contains(QStringLiteral("PRIVAT9")));
        verifyRestState();
        m_form->DruckenEinfach(QStringLiteral("Artikel"), QStringLiteral("T.lst"), 0, 0,
                               sql("SELECT ARTIKELNUMMER, GRUPPE FROM Stammdaten"), {}, QString(), false, false,
                               QString(), 0);
        // The pages of the second run are read on their own. printed() would also return the text
        // of the first.
        QVERIFY(m_out->previews[1].pageTexts.join('\n').contains(QStringLiteral("A2")));
    }

    // Two failures at different stages, each followed by the rest state check, and then a normal
    // call on the same form. The first fails on its SQL, the second on its filter, with SQL that
    // is valid.
    void failingCallLeavesTheRestStateAndTheNextCallWorks() {
        // A stale sort from an earlier user must not survive the reset either.
        m_query->setSortedFields(QStringLiteral("GRUPPE Desc"));
        // The query also gets a parameter that no later statement uses, so the reset has to clear
        // the parameter list as well as the sort.
        m_query->setParam(QStringLiteral("ALT"), 1);
        bool thrown = false;
        try {
            // The call runs on the private connection. The reset after the error therefore has to
            // restore the stock connection too, not only clear the SQL.
            m_form->DruckenEinfach(QStringLiteral("X"), QStringLiteral("T.lst"), 0, 0, sql("SELECT * FROM GIBTESNICHT"),
                                   {}, QString(), false, false, QString(), 1);
        } catch (const Db::DatabaseError&) {
            thrown = true;
        }
        QVERIFY(thrown);
        verifyRestState();
        QVERIFY(m_out->previews.isEmpty());

        thrown = false;
        try {
            // The comparison has no right-hand side, so the filter text cannot be read. The error
            // has to reach the caller, and nothing of the half-prepared query may stay behind.
            m_form->DruckenEinfach(QStringLiteral("X"), QStringLiteral("T.lst"), 0, 0, sql("SELECT * FROM Stammdaten"),
                                   {}, QString(), false, false, QStringLiteral("ARTIKELNUMMER = "), 0);
        } catch (const Db::DatabaseError&) {
            thrown = true;
        }
        QVERIFY(thrown);
        verifyRestState();

        // Neither failed call left a preview, so printed() contains this run alone. A3 without A1
        // shows that the parameter took effect and that no earlier filter is still active.
        m_form->DruckenEinfach(QStringLiteral("X"), QStringLiteral("T.lst"), 0, 0,
                               sql("SELECT * FROM Stammdaten WHERE ARTIKELNUMMER = :P1"), {{QStringLiteral("P1"), QStringLiteral("A3")}},
                               QString(), false, false, QString(), 0);
        const QString text = printed();
        QVERIFY(text.contains(QStringLiteral("A3")));
        QVERIFY(!text.contains(QStringLiteral("A1")));
        verifyRestState();
    }

    // Unlike a database error, a missing project does not end in an exception here: the call
    // returns after an error dialog that names the file, and the query must still be reset.
    void missingProjectIsReportedByTheKitAndResets() {
        // The answer has to be queued before the call, because the dialog is answered while
        // DruckenEinfach() is running.
        m_dialogs->answer(Dlg::Ok);
        m_form->DruckenEinfach(QStringLiteral("X"), QStringLiteral("Fehlt.lst"), 0, 0, sql("SELECT * FROM Stammdaten"), {},
                               QString(), false, false, QString(), 0);
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown()[0].kind, Dlg::Kind::Error);
        QVERIFY(m_dialogs->shown()[0].text.contains(QStringLiteral("Fehlt.lst")));
        verifyRestState();
    }

    // Each row gives a sort text, a filter text and the article numbers expected in the order of
    // printing.
    void sortFilterAndEmptyResult_data() {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("order of the SQL") << QString() << QString() << QStringList{"A1", "A2", "A3"};
        // The group decides first, so A2 from G2 leads. A1 and A3 share G1, and the descending
        // article number puts A3 before A1. Ignoring the second column or its direction would give
        // A2, A1, A3.
        QTest::newRow("two columns descending") << "GRUPPE Desc,ARTIKELNUMMER Desc" << QString() << QStringList{"A2", "A3", "A1"};
        QTest::newRow("filter") << QString() << "(ARTIKELNUMMER =  'A2') or (GRUPPE = 'G9')" << QStringList{"A2"};
        QTest::newRow("no rows") << QString() << "GRUPPE = 'G9'" << QStringList{};
        // Compared as German text, "31.12.2023" would be greater than "01.01.2024" and A1 would
        // slip in. Only a comparison as dates leaves A2 alone; A3 has no date and drops out.
        QTest::newRow("dates as dates") << QString() << "ARTIKEL_ANGELEGT >= '01.01.2024'" << QStringList{"A2"};
    }
    // The SQL has an order of its own, so the row without a sort text shows that order untouched
    // and the sorted row shows that the sort argument overrides it.
    void sortFilterAndEmptyResult() {
        QFETCH(QString, sort);
        QFETCH(QString, filter);
        QFETCH(QStringList, order);
        m_form->DruckenEinfach(QStringLiteral("Liste"), QStringLiteral("T.lst"), 0, 0,
                               sql("SELECT ARTIKELNUMMER, GRUPPE, ARTIKEL_ANGELEGT FROM Stammdaten ORDER BY ARTIKELNUMMER"), {}, sort, false,
                               false, filter, 0);
        // An empty result is still a report: the row without matches also expects one preview and
        // no message.
        QCOMPARE(m_out->previews.size(), 1);
        const QString text = printed();
        QStringList found;
        // Article numbers are two characters long and start with A. The length check keeps out
        // headings such as ARTIKELNUMMER, which start with the same letter.
        for (const QString& line : text.split('\n'))
            if (line.startsWith(QLatin1Char('A')) && line.size() == 2) found << line;
        QCOMPARE(found, order);
        QVERIFY(m_dialogs->shown().isEmpty());
        verifyRestState();
    }

    // Parameters that are not given are filled from the current record of the master source,
    // matched by field name. The test moves the master between two calls to show that the record
    // is read at the time of each call.
    void parametersComeFromTheMasterRecord() {
        Db::MemDataset master;
        master.setFieldDefs({fieldDef(QStringLiteral("GRUPPE"), Db::FieldType::String, 30)});
        master.open();
        for (const char* g : {"G1", "G2"}) {
            master.append();
            master.fieldByName(QStringLiteral("GRUPPE")).setValue(QString::fromLatin1(g));
            master.post();
        }
        // Makes G2 the current record, so the first report must hold A2 only.
        master.last();
        Db::DataSource masterSrc(&master);
        m_form->DruckenEinfachMitDataSource(QStringLiteral("Gruppe"), QStringLiteral("T.lst"), 0, 0,
                                            sql("SELECT ARTIKELNUMMER, GRUPPE FROM Stammdaten WHERE GRUPPE = :GRUPPE"),
                                            nullptr, &masterSrc, QString(), false, false, QString(), 0);
        QString text = printed();
        QVERIFY(text.contains(QStringLiteral("A2")));
        QVERIFY(!text.contains(QStringLiteral("A1")));
        verifyRestState();

        // Given parameters take precedence; the rest comes from the master.
        const Parameterliste params{{QStringLiteral("NR"), QStringLiteral("A3")}};
        // Back to G1, which on its own would select A1 and A3. The given NR reduces that to A3, so
        // the check needs both sources: G1 from the master and A3 from the list.
        master.first();
        m_form->DruckenEinfachMitDataSource(QStringLiteral("Gruppe"), QStringLiteral("T.lst"), 0, 0,
                                            sql("SELECT ARTIKELNUMMER, GRUPPE FROM Stammdaten WHERE GRUPPE = :GRUPPE AND ARTIKELNUMMER = :NR"),
                                            &params, &masterSrc, QString(), false, false, QString(), 0);
        text = m_out->previews[1].pageTexts.join('\n');
        QVERIFY(text.contains(QStringLiteral("A3")));
        QVERIFY(!text.contains(QStringLiteral("A1")));
        verifyRestState();
    }

    // The detail query has a reset of its own. It is first put on the private connection with SQL
    // and a master link, so each of the checks below would fail if the reset did nothing.
    void detailResetClearsItsMasterLink() {
        m_detail->setConnection(m_prv.get());
        m_detail->setSql(QStringLiteral("Select * from Lagerorte Order by Artikelnummer"));
        m_detail->setMasterSource(m_src.get());
        m_detail->setMasterFields(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("ARTIKELNUMMER"));
        m_form->ZROQueryDruckenDetailGrundstellung();
        QVERIFY(!m_detail->active());
        QCOMPARE(m_detail->connection(), m_main.get());
        QVERIFY(m_detail->sql().isEmpty());
        QVERIFY(!m_detail->masterSource());
        QVERIFY(m_detail->masterFields().isEmpty());
    }

    // Filters over the fixture's rows as the database returns them (text,
    // double, integer, timestamp and date columns, NULLs among them). One
    // table of cases over one installation.
    void filterExpressions() {
        // 50,000 terms that match nothing and one at the end that matches A3. The filter must get
        // through the whole chain to find the row, and a chain of "or" must not count as nesting.
        QStringList chain(50000, QStringLiteral("ARTIKELNUMMER = 'X'"));
        chain << QStringLiteral("ARTIKELNUMMER = 'A3'");
        // A worked case for three-valued logic is "not (MINDESTBESTAND = 1 and GRUPPE = 'G2')": A1
        // and A3 make the bracket false, so they stay; for A2 it is NULL = 1 and true, hence
        // unknown, and "not" leaves it unknown, so the row goes. The second case fixes the
        // precedence: "not" binds before "and", "and" before "or", so A2 comes in although it is
        // not in G1. An unreadable date such as 'morgen' matches nothing and raises no error.
        const QList<QPair<QString, QStringList>> cases = {
            {"(Artikelnummer =  'A1')", {"A1"}},
            {"GRUPPE = 'G1' and not (ARTIKELNUMMER = 'A3') or ARTIKELNUMMER = 'A2'", {"A1", "A2"}},
            {"ARTIKELNUMMER >= 'A2'", {"A2", "A3"}},
            {"ARTIKELBEZEICHNUNG1 <> 'O''Neil'", {"A1", "A2", "A3"}},
            // dates as dates, German or ISO, with or without a time
            {"ARTIKEL_ANGELEGT >= '01.01.2024'", {"A2"}},
            {"ARTIKEL_ANGELEGT < '1.1.2024'", {"A1"}},
            {"ARTIKEL_ANGELEGT > '31.12.2023 12:00'", {"A1", "A2"}},
            {"ARTIKEL_ANGELEGT = '2024-01-01'", {"A2"}},
            {"TAG = '31.12.2023'", {"A1"}},
            {"TAG <= '2024-01-01'", {"A1", "A2"}},
            {"TAG = 'morgen'", {}},
            // NULL compares as unknown, and unknown keeps no row
            {"MINDESTBESTAND = 0", {"A1"}},
            {"MINDESTBESTAND <> 0", {"A3"}},
            {"not (MINDESTBESTAND = 0)", {"A3"}},
            {"MINDESTBESTAND = 0 or ARTIKEL_ANGELEGT IS NULL", {"A1", "A3"}},
            {"not (MINDESTBESTAND = 1 and GRUPPE = 'G2')", {"A1", "A3"}},
            {"LIEFERZEIT < 1", {"A1"}},
            {"MINDESTBESTAND > 4,5", {"A3"}},
            {"LIEFERZEIT = '14'", {"A3"}},
            {"MINDESTBESTAND IS NULL", {"A2"}},
            {"ARTIKEL_ANGELEGT is not null", {"A1", "A2"}},
            // LIKE: % and _, everything else literally, case-sensitive as on the server
            {"ARTIKELBEZEICHNUNG1 LIKE 'Sch%'", {"A1", "A3"}},
            {"ARTIKELBEZEICHNUNG1 like 'M_tter'", {"A2"}},
            {"ARTIKELBEZEICHNUNG1 LIKE 'Sch.ibe'", {}},
            {"ARTIKELBEZEICHNUNG1 LIKE 'sch%'", {}},
            {"ARTIKELBEZEICHNUNG1 NOT LIKE '%e'", {"A2"}},
            {"LIEFERZEIT NOT LIKE '1%'", {"A1"}},
            // the deepest nesting allowed, and a long chain that does not nest
            {QString(100, '(') + "ARTIKELNUMMER = 'A1'" + QString(100, ')'), {"A1"}},
            {chain.join(QStringLiteral(" or ")), {"A3"}},
        };
        // TAG is the same moment cut down to a DATE. It lets A1 equal '31.12.2023', which its
        // timestamp of 23:59 does not.
        m_query->setSql(QStringLiteral("SELECT ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE, ARTIKEL_ANGELEGT, MINDESTBESTAND, "
                                       "LIEFERZEIT, CAST(ARTIKEL_ANGELEGT AS DATE) AS TAG FROM Stammdaten ORDER BY ARTIKELNUMMER"));
        // The query is opened once and stays open for the whole table of cases. The filters work
        // on the fetched rows, so each case costs no new statement.
        m_query->open();
        for (const auto& [expression, matching] : cases) {
            m_query->setFilter(FilterAusAusdruck(expression));
            m_query->setFiltered(true);
            QStringList found;
            // Starts from first() each time, because the previous case left the query at its end.
            for (m_query->first(); !m_query->eof(); m_query->next()) found << m_query->value(QStringLiteral("ARTIKELNUMMER")).toString();
            // Only the start of the expression goes into the message; the long chain would
            // otherwise fill the log with more than a million characters.
            QVERIFY2(found == matching, qPrintable(expression.left(80) + ": " + found.join(',')));
            m_query->setFiltered(false);
        }
        m_form->ZROQueryDruckenGrundstellung();
    }

    // Texts the filter cannot read, among them nesting beyond 100 levels (a
    // parser recursing once a level overflows the stack long before 15,000).
    // Through the runner each is an error of the call, which resets as always.
    void unreadableFilters() {
        QStringList cases;
        for (const char* bad : {"A1", "ARTIKELNUMMER = 'A1", "(GRUPPE = 'G1'", "GRUPPE ~ 'x'", "GRUPPE = 'G1' and",
                                "GRUPPE = NULL", "GRUPPE IS 'G1'", "GRUPPE IS NOT", "GRUPPE NOT = 'G1'", "GRUPPE LIKE 5"})
            cases << QString::fromLatin1(bad);
        // One level more than the deepest nesting that filterExpressions() accepts, so the two
        // tests together pin the limit at exactly 100.
        cases << QString(101, '(') + "GRUPPE = 'G1'" + QString(101, ')');
        cases << QString(15000, '(') + "GRUPPE = 'G1'" + QString(15000, ')');
        cases << QString(15000, '(');
        // Repeated "not" nests without any bracket and has to fall under the same limit.
        cases << QStringList(15000, QStringLiteral("not")).join(' ') + " GRUPPE = 'G1'";
        for (const QString& expression : cases) {
            const QString name = expression.left(40);
            // The direct call comes first, because only here can the wording of the message be
            // checked. The run through the form below shows that the same text also stops a
            // report.
            try {
                FilterAusAusdruck(expression);
                QFAIL(qPrintable("accepted: " + name));
            } catch (const Db::DatabaseError& e) {
                QVERIFY2(e.message().startsWith(QStringLiteral("Ungültiger Filterausdruck: ")), qPrintable(e.message()));
                // Some of the expressions are tens of thousands of characters long. The message
                // must quote a shortened text to stay presentable in a dialog.
                QVERIFY2(e.message().size() < 300, qPrintable(name));
            }
            bool thrown = false;
            try {
                m_form->DruckenEinfach(QStringLiteral("X"), QStringLiteral("T.lst"), 0, 0, sql("SELECT * FROM Stammdaten"),
                                       {}, QString(), false, false, expression, 0);
            } catch (const Db::DatabaseError&) {
                thrown = true;
            }
            QVERIFY2(thrown, qPrintable(name));
            QVERIFY(m_out->previews.isEmpty());
            verifyRestState();
        }
    }

    // A named parameter of the SQL without a value is an error of the call:
    // nothing is printed and the query is at rest. A value given as NULL is a value.
    void missingParameterIsAnError_data() {
        // The last column names the parameter that must be reported; an empty text means the call
        // has to succeed.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<bool>("withMaster");
        QTest::addColumn<QString>("missing");
        QTest::newRow("none given") << "ARTIKELNUMMER = :NR" << QStringList{} << false << "NR";
        QTest::newRow("another name given") << "ARTIKELNUMMER = :NR" << QStringList{"NUMMER"} << false << "NR";
        // The value is given as "nr" and the SQL asks for :NR. Only GRUPPE is expected as missing,
        // so parameter names are matched without regard to case.
        QTest::newRow("second of two") << "ARTIKELNUMMER = :NR OR GRUPPE = :GRUPPE" << QStringList{"nr"} << false << "GRUPPE";
        // The master record has a GRUPPE field but none called NR, so having a master source is
        // not enough by itself.
        QTest::newRow("master lacks the field") << "ARTIKELNUMMER = :NR" << QStringList{} << true << "NR";
        QTest::newRow("given as NULL") << "ARTIKELNUMMER = :NR" << QStringList{"NR"} << false << "";
        QTest::newRow("from the master") << "GRUPPE = :GRUPPE" << QStringList{} << true << "";
    }
    void missingParameterIsAnError() {
        QFETCH(QString, where);
        QFETCH(QStringList, given);
        QFETCH(bool, withMaster);
        QFETCH(QString, missing);
        Parameterliste params;
        // Each given value is NULL. This is how the rows separate "given as NULL" from "not
        // given".
        for (const QString& name : given) params << qMakePair(name, QVariant());
        Db::MemDataset master;
        master.setFieldDefs({fieldDef(QStringLiteral("GRUPPE"), Db::FieldType::String, 30)});
        master.open();
        master.append();
        master.fieldByName(QStringLiteral("GRUPPE")).setValue(QStringLiteral("G2"));
        master.post();
        Db::DataSource masterSrc(&master);
        // The condition is appended as a second line of the statement, after the line that ends in
        // WHERE.
        const QStringList text = sql("SELECT ARTIKELNUMMER, GRUPPE FROM Stammdaten WHERE ") << where;
        // Both entry points are covered: the one with a master source takes the parameter list by
        // pointer, the other by reference.
        auto call = [&] {
            if (withMaster)
                m_form->DruckenEinfachMitDataSource(QStringLiteral("X"), QStringLiteral("T.lst"), 0, 0, text, &params,
                                                    &masterSrc, QString(), false, false, QString(), 0);
            else
                m_form->DruckenEinfach(QStringLiteral("X"), QStringLiteral("T.lst"), 0, 0, text, params, QString(),
                                       false, false, QString(), 0);
        };
        if (missing.isEmpty()) {
            call();
            // With NR as NULL the comparison holds for no row, yet the report is made, just as for
            // any other empty result.
            QCOMPARE(m_out->previews.size(), 1);
        } else {
            try {
                call();
                QFAIL("no error");
            } catch (const Db::DatabaseError& e) {
                // The name is looked for together with its quotation marks, so that NR cannot be
                // found by chance inside another word of the message.
                QVERIFY2(e.message().contains(QLatin1Char('"') + missing + QLatin1Char('"')), qPrintable(e.message()));
            }
            QVERIFY(m_out->previews.isEmpty());
        }
        QVERIFY(m_dialogs->shown().isEmpty());
        verifyRestState();
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the .moc file has to be included after it;
// without that line the program does not link.
TERVANI_TEST_MAIN(ReplilabTest)
#include "tst_reportsteuerung.moc"
