// The report runner over the real stock and private databases (embedded
// Firebird): argument mapping, the rest state of the report query, sort,
// parameters from a master data source, filter and the choice of database.
#include "ReportTestUtil.h"
#include "TestInstallation.h"
#include "TestMain.h"

#include "FirebirdAdmin.h"
#include "Replilab.h"
#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/MemDataset.h"
#include "dialogs/Dialogs.h"
#include "report/OutputService.h"

using namespace Report;
using namespace ReportTest;

// QtTest calls init() and cleanup() around each test function and, for the data-driven ones,
// around each row. Every row therefore starts with its own installation, three articles and empty
// output records, which is why the tests can compare the number of previews and prints with fixed
// values.
class ReplilabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TervaniTest::TestInstallation> m_inst;
    std::unique_ptr<WorkingDirectory> m_cwd;
    // m_main is opened on the stock database and m_prv on the private one. Both queries start on
    // m_main, and the rest state checked below requires that they end there too.
    std::unique_ptr<Db::Connection> m_main, m_prv;
    std::unique_ptr<Db::ReadOnlyQuery> m_query, m_detail;
    std::unique_ptr<Db::DataSource> m_src, m_detailSrc;
    std::unique_ptr<TReportSteuerungLiLab> m_form;
    std::unique_ptr<FileOutput> m_out;
    std::unique_ptr<Dlg::ScriptedDialogs> m_dialogs;

    // Opens one database file with the credentials from DbAdmin and passes ownership to the
    // caller. The path alone decides whether the result serves as m_main or m_prv.
    std::unique_ptr<Db::Connection> connect(const QString& path)
    {
        auto c = std::make_unique<Db::Connection>();
        c->database = path;
        c->user = DbAdmin::firebirdUser();
        c->password = DbAdmin::firebirdPassword();
        c->connect();
        return c;
    }

    // Saves a report project into the installation folder with the title as variable text and the
    // columns ARTIKELNUMMER and GRUPPE. SQL written for a printed report should deliver both
    // names, if need be through an alias.
    void project(const QString& name, ProjectKind kind)
    {
        Project p = Project::plain(kind, QStringLiteral("{Title}"), {QStringLiteral("ARTIKELNUMMER"), QStringLiteral("GRUPPE")});
        QString error;
        QVERIFY2(p.save(QDir(m_inst->path()).filePath(name), &error), qPrintable(error));
    }

    // Collects the page texts of the whole test, previews first and then prints, whatever order
    // the calls had. After a second report in the same test the text still contains the first one,
    // so such tests read previews[1] instead.
    QString printed() const
    {
        QStringList all;
        for (const auto& o : m_out->previews) all << o.pageTexts;
        for (const auto& o : m_out->prints) all << o.pageTexts;
        return all.join('\n');
    }

    // Checks that the report query is closed, back on the stock connection and free of SQL,
    // parameters, master link, filter and sort. It has to hold after failed calls as well as
    // successful ones, because the next report reuses the same query object and would inherit
    // whatever is left.
    void verifyRestState()
    {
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

    // The report calls take their SQL as a list of lines, so a literal is cut at each newline;
    // text without one becomes a list with a single entry.
    QStringList sql(const char* text) const { return QString::fromUtf8(text).split('\n'); }

private slots:
    void init()
    {
        m_inst = std::make_unique<TervaniTest::TestInstallation>();
        QVERIFY2(m_inst->isValid(), qPrintable(m_inst->errorString()));
        m_cwd = std::make_unique<WorkingDirectory>(m_inst->path());
        m_main = connect(m_inst->stockDbPath());
        m_prv = connect(m_inst->privateDbPath());
        // The groups are spread so that results can be told apart: G1 holds A1 and A3, G2 holds
        // only A2. The numbers are two characters long and start with A, which
        // sortFilterAndEmptyResult() relies on to find them in the printed text.
        m_main->execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE) VALUES (?, ?, ?)"),
                        {QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("G1")});
        m_main->execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE) VALUES (?, ?, ?)"),
                        {QStringLiteral("A2"), QStringLiteral("Mutter"), QStringLiteral("G2")});
        m_main->execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE) VALUES (?, ?, ?)"),
                        {QStringLiteral("A3"), QStringLiteral("Scheibe"), QStringLiteral("G1")});
        // PRIVAT9 is inserted only here, so finding it in a printout shows that the report read
        // the private database.
        m_prv->execute(QStringLiteral("INSERT INTO WB_IMPORTPRV (ARTIKELNUMMER, ZAEHLER) VALUES (?, ?)"), {QStringLiteral("PRIVAT9"), 1});
        m_query = std::make_unique<Db::ReadOnlyQuery>();
        m_detail = std::make_unique<Db::ReadOnlyQuery>();
        m_query->setConnection(m_main.get());
        m_detail->setConnection(m_main.get());
        m_src = std::make_unique<Db::DataSource>(m_query.get());
        m_detailSrc = std::make_unique<Db::DataSource>(m_detail.get());
        // The form receives raw pointers while the fixture keeps ownership. Queries, sources and
        // connections must therefore outlive the form.
        m_form = std::make_unique<TReportSteuerungLiLab>(TReportSteuerungLiLab::Datenzugang{
            m_query.get(), m_detail.get(), m_src.get(), m_detailSrc.get(), m_main.get(), m_prv.get()});
        m_out = std::make_unique<FileOutput>(QDir(m_inst->path()).filePath(QStringLiteral("out")));
        m_dialogs = std::make_unique<Dlg::ScriptedDialogs>();
        // The three projects share the base name T and differ in extension and kind, so each test
        // selects its kind through the file name it passes.
        project(QStringLiteral("T.lst"), ProjectKind::List);
        project(QStringLiteral("T.crd"), ProjectKind::Card);
        project(QStringLiteral("T.lbl"), ProjectKind::Label);
    }
    void cleanup()
    {
        // Applies to every test: a dialog the test did not expect fails it here, even if the test
        // body never looks at m_dialogs.
        QVERIFY2(m_dialogs->unexpected().isEmpty(), qPrintable(m_dialogs->unexpected().join('\n')));
        m_dialogs.reset();
        m_out.reset();
        // The form goes before the queries and sources it points to, the queries before their
        // connections, and the working directory before the installation whose path it was given.
        // Keep this order when adding members.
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

    void argumentsChooseKindOutputAndDialog_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("ausgabe");
        QTest::addColumn<bool>("optionen");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("printer");
        // The rows pin down the number mapping: typ 0 is a list, 1 a card, and both 2 and 5 a
        // label. For ausgabe, 0 means preview, while 1 and 7 both lead to the printer.
        QTest::newRow("list preview") << 0 << 0 << false << "T.lst" << int(DbListLabel::ptListProject) << false;
        QTest::newRow("card printer") << 1 << 1 << false << "T.crd" << int(DbListLabel::ptCardProject) << true;
        QTest::newRow("label 2, printer 7") << 2 << 7 << true << "T.lbl" << int(DbListLabel::ptLabelProject) << true;
        QTest::newRow("label 5, preview") << 5 << 0 << true << "T.lbl" << int(DbListLabel::ptLabelProject) << false;
    }
    void argumentsChooseKindOutputAndDialog()
    {
        QFETCH(int, typ);
        QFETCH(int, ausgabe);
        QFETCH(bool, optionen);
        QFETCH(QString, report);
        QFETCH(int, kind);
        QFETCH(bool, printer);
        // After the SQL lines come the parameters, the sort, the designer flag, the print options
        // flag, the filter and the number that selects the connection. The two flags are adjacent
        // bools, so swapping them would still compile.
        m_form->DruckenEinfach(QStringLiteral("Artikelübersicht"), report, typ, ausgabe,
                               sql("SELECT * FROM Stammdaten\nORDER BY ARTIKELNUMMER"), {}, QString(), false, optionen,
                               QString(), 0);
        QCOMPARE(int(m_form->DBL14_1->AutoProjectType), kind);
        QCOMPARE(m_form->DBL14_1->AutoDestination, printer ? DbListLabel::adPrinter : DbListLabel::adPreview);
        QCOMPARE(m_form->DBL14_1->AutoShowPrintOptions, optionen);
        QCOMPARE(m_form->DBL14_1->AutoDesignerFile, report);
        QCOMPARE(m_out->prints.size(), printer ? 1 : 0);
        QCOMPARE(m_out->previews.size(), printer ? 0 : 1);
        QCOMPARE(m_out->optionTexts.size(), optionen ? 1 : 0);
        const QString text = printed();
        for (const char* a : {"A1", "A2", "A3"}) QVERIFY2(text.contains(QLatin1String(a)), qPrintable(text));
        // A card project puts each record on its own page, so the three articles give three pages.
        if (kind == DbListLabel::ptCardProject) QCOMPARE(m_out->prints[0].pageCount, 3);
        QVERIFY(m_dialogs->shown().isEmpty());
        verifyRestState();
    }

    void designerGetsTitleAndColumnsButPrintsNothing()
    {
        // The name is passed as t.CRD although the project was saved as T.crd. The check on
        // projectPath below expects the spelling used on disk, so the lookup must ignore case and
        // return the real name.
        m_form->DruckenEinfach(QStringLiteral("Einzelwareneingang"), QStringLiteral("t.CRD"), 1, 1,
                               sql("SELECT * FROM Stammdaten"), {}, QString(), true, false, QString(), 0);
        QCOMPARE(m_out->designs.size(), 1);
        QCOMPARE(m_out->designs[0].title, QStringLiteral("Einzelwareneingang"));
        QCOMPARE(m_out->designs[0].kind, ProjectKind::Card);
        QCOMPARE(QFileInfo(m_out->designs[0].projectPath).fileName(), QStringLiteral("T.crd"));
        // ARTIKELBEZEICHNUNG1 is not a column of the saved project, so it can only have come from
        // the fields of the query.
        QVERIFY(m_out->designs[0].fields.contains(QStringLiteral("ARTIKELBEZEICHNUNG1")));
        QVERIFY(m_out->previews.isEmpty() && m_out->prints.isEmpty());
        // Destination and options are set also for the designer.
        QCOMPARE(m_form->DBL14_1->AutoDestination, DbListLabel::adPrinter);
        verifyRestState();
    }

    void connectionOtherThanZeroIsThePrivateDatabase()
    {
        // The value 3 stands for any number other than zero. ZAEHLER is renamed to GRUPPE because
        // the project prints a column of that name.
        m_form->DruckenEinfach(QStringLiteral("Datenimport"), QStringLiteral("T.lst"), 0, 0,
                               sql("SELECT ARTIKELNUMMER, ZAEHLER AS GRUPPE FROM WB_IMPORTPRV"), {}, QString(), false,
                               false, QString(), 3);
        QVERIFY(printed().contains(QStringLiteral("PRIVAT9")));
        verifyRestState();
        m_form->DruckenEinfach(QStringLiteral("Artikel"), QStringLiteral("T.lst"), 0, 0,
                               sql("SELECT ARTIKELNUMMER, GRUPPE FROM Stammdaten"), {}, QString(), false, false,
                               QString(), 0);
        // The second call passes 0 and must find A2, which was inserted only into the stock
        // database. This shows that the private connection of the first call does not stick.
        QVERIFY(m_out->previews[1].pageTexts.join('\n').contains(QStringLiteral("A2")));
    }

    void failingCallLeavesTheRestStateAndTheNextCallWorks()
    {
        // A stale sort from an earlier user must not survive the reset either.
        m_query->setSortedFields(QStringLiteral("GRUPPE Desc"));
        m_query->setParam(QStringLiteral("ALT"), 1);
        bool thrown = false;
        // The table does not exist, so the SQL itself fails. The call also selects the private
        // database with 1, so the rest state afterwards proves that the connection is switched
        // back even when an exception leaves the call.
        try {
            m_form->DruckenEinfach(QStringLiteral("X"), QStringLiteral("T.lst"), 0, 0, sql("SELECT * FROM GIBTESNICHT"),
                                   {}, QString(), false, false, QString(), 1);
        } catch (const Db::DatabaseError&) {
            thrown = true;
        }
        QVERIFY(thrown);
        verifyRestState();
        QVERIFY(m_out->previews.isEmpty());

        thrown = false;
        // Here the SQL is valid and the filter breaks off after the equals sign, so the error
        // comes from another stage than before. The same cleanup has to happen there.
        try {
            m_form->DruckenEinfach(QStringLiteral("X"), QStringLiteral("T.lst"), 0, 0, sql("SELECT * FROM Stammdaten"),
                                   {}, QString(), false, false, QStringLiteral("ARTIKELNUMMER = "), 0);
        } catch (const Db::DatabaseError&) {
            thrown = true;
        }
        QVERIFY(thrown);
        verifyRestState();

        m_form->DruckenEinfach(QStringLiteral("X"), QStringLiteral("T.lst"), 0, 0,
                               sql("SELECT * FROM Stammdaten WHERE ARTIKELNUMMER = :P1"), {{QStringLiteral("P1"), QStringLiteral("A3")}},
                               QString(), false, false, QString(), 0);
        const QString text = printed();
        QVERIFY(text.contains(QStringLiteral("A3")));
        // printed() covers all calls of this test, so the absence of A1 shows two things: the
        // parameter limited the result to A3, and the failed filter call left no unfiltered
        // preview behind.
        QVERIFY(!text.contains(QStringLiteral("A1")));
        verifyRestState();
    }

    void missingProjectIsReportedByTheKitAndResets()
    {
        // The answer must be queued before the call because the message appears while the call
        // runs. Unlike bad SQL or a bad filter, a missing project does not reach the caller as a
        // DatabaseError.
        m_dialogs->answer(Dlg::Ok);
        m_form->DruckenEinfach(QStringLiteral("X"), QStringLiteral("Fehlt.lst"), 0, 0, sql("SELECT * FROM Stammdaten"), {},
                               QString(), false, false, QString(), 0);
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown()[0].kind, Dlg::Kind::Error);
        QVERIFY(m_dialogs->shown()[0].text.contains(QStringLiteral("Fehlt.lst")));
        verifyRestState();
    }

    void sortFilterAndEmptyResult_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("order of the SQL") << QString() << QString() << QStringList{"A1", "A2", "A3"};
        // Descending by group puts A2 from G2 first; within G1 the descending number then gives A3
        // before A1. The SQL itself orders by ARTIKELNUMMER, so the result shows that the sort
        // argument overrides it.
        QTest::newRow("two columns descending") << "GRUPPE Desc,ARTIKELNUMMER Desc" << QString() << QStringList{"A2", "A3", "A1"};
        // No article belongs to G9, so only the left side of the or can match, leaving A2.
        QTest::newRow("filter") << QString() << "(ARTIKELNUMMER =  'A2') or (GRUPPE = 'G9')" << QStringList{"A2"};
        // An empty result is no error: the test still expects one preview and no dialog.
        QTest::newRow("no rows") << QString() << "GRUPPE = 'G9'" << QStringList{};
    }
    void sortFilterAndEmptyResult()
    {
        QFETCH(QString, sort);
        QFETCH(QString, filter);
        QFETCH(QStringList, order);
        m_form->DruckenEinfach(QStringLiteral("Liste"), QStringLiteral("T.lst"), 0, 0,
                               sql("SELECT ARTIKELNUMMER, GRUPPE FROM Stammdaten ORDER BY ARTIKELNUMMER"), {}, sort, false,
                               false, filter, 0);
        QCOMPARE(m_out->previews.size(), 1);
        const QString text = printed();
        QStringList found;
        // Keeps only lines of exactly two characters starting with A, in printed order. This drops
        // the title, the column names and group values such as G1, so the comparison checks both
        // the selection and the sequence.
        for (const QString& line : text.split('\n'))
            if (line.startsWith(QLatin1Char('A')) && line.size() == 2) found << line;
        QCOMPARE(found, order);
        QVERIFY(m_dialogs->shown().isEmpty());
        verifyRestState();
    }

    void parametersComeFromTheMasterRecord()
    {
        Db::MemDataset master;
        master.setFieldDefs({fieldDef(QStringLiteral("GRUPPE"), Db::FieldType::String, 30)});
        master.open();
        for (const char* g : {"G1", "G2"}) {
            master.append();
            master.fieldByName(QStringLiteral("GRUPPE")).setValue(QString::fromLatin1(g));
            master.post();
        }
        // Places the master on G2, whose only article is A2. With nullptr for the parameter list,
        // :GRUPPE can be filled only from the field of the same name in the current master record.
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
        // Moving to G1 matters for the second report: A3 belongs to G1, so a value kept from the
        // previous run would combine G2 with A3 and find nothing.
        master.first();
        m_form->DruckenEinfachMitDataSource(QStringLiteral("Gruppe"), QStringLiteral("T.lst"), 0, 0,
                                            sql("SELECT ARTIKELNUMMER, GRUPPE FROM Stammdaten WHERE GRUPPE = :GRUPPE AND ARTIKELNUMMER = :NR"),
                                            &params, &masterSrc, QString(), false, false, QString(), 0);
        text = m_out->previews[1].pageTexts.join('\n');
        QVERIFY(text.contains(QStringLiteral("A3")));
        QVERIFY(!text.contains(QStringLiteral("A1")));
        // master and masterSrc are locals that end with this test, so the report query must no
        // longer refer to them. The check on masterSource() covers that.
        verifyRestState();
    }

    void detailResetClearsItsMasterLink()
    {
        // Puts the detail query on the private connection and links it to the report query's
        // source, so each property checked below has really changed before the reset. The query is
        // never opened, and the reset is called directly rather than through a report.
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

    void filterExpressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("matching");
        // The field name is written in mixed case and the equals sign is followed by two blanks;
        // the expression must accept both.
        QTest::newRow("equal") << "(Artikelnummer =  'A1')" << QStringList{"A1"};
        // not binds tighter than and, and and tighter than or. A1 passes the left side, A3 is in
        // G1 but excluded by the not, and A2 comes in through the right side.
        QTest::newRow("and/or") << "GRUPPE = 'G1' and not (ARTIKELNUMMER = 'A3') or ARTIKELNUMMER = 'A2'" << QStringList{"A1", "A2"};
        QTest::newRow("compare") << "ARTIKELNUMMER >= 'A2'" << QStringList{"A2", "A3"};
        // A doubled quote inside a literal stands for one quote character. No article has that
        // name, so all three pass, provided the literal is read to its proper end.
        QTest::newRow("quote") << "ARTIKELBEZEICHNUNG1 <> 'O''Neil'" << QStringList{"A1", "A2", "A3"};
    }
    void filterExpressions()
    {
        QFETCH(QString, expression);
        QFETCH(QStringList, matching);
        m_query->setSql(QStringLiteral("SELECT * FROM Stammdaten ORDER BY ARTIKELNUMMER"));
        m_query->open();
        // Bypasses the report call and sets the converted expression on the open query, so a wrong
        // result points to the filter and not to printing. The loop below then sees only the rows
        // that pass.
        m_query->setFilter(FilterAusAusdruck(expression));
        m_query->setFiltered(true);
        QStringList found;
        for (m_query->first(); !m_query->eof(); m_query->next()) found << m_query->value(QStringLiteral("ARTIKELNUMMER")).toString();
        QCOMPARE(found, matching);
        // The test opened and filtered the query itself, so it also returns it to the rest state
        // itself.
        m_form->ZROQueryDruckenGrundstellung();
        // In turn: a name without a comparison, an unclosed literal, an unclosed parenthesis, an
        // unknown operator and an and without a right side. Each must throw during conversion,
        // before a filter is set on any query.
        for (const char* bad : {"A1", "ARTIKELNUMMER = 'A1", "(GRUPPE = 'G1'", "GRUPPE ~ 'x'", "GRUPPE = 'G1' and"})
            QVERIFY_THROWS_EXCEPTION(Db::DatabaseError, FilterAusAusdruck(QLatin1String(bad)));
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the generated moc code has to be included
// here, after the full class definition.
TERVANI_TEST_MAIN(ReplilabTest)
#include "tst_replilab.moc"
