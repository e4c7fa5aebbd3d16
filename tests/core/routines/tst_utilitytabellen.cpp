// Scratch datasets and the generic table routines: every routine returns the
// scratch dataset it borrowed to its rest state, on success and on error; the
// keyed delete removes exactly the matching rows and takes only known names.
// Runs on the local file, the Firebird server and MariaDB.
#include "BackendZeilen.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "routines/UtilityTabellen.h"
#include "db/Query.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"

#include <functional>
#include <memory>

namespace {

// Why a dataset is not at rest, or empty when it is.
QString nichtInRuhe(Db::SqlDataset* ds) {
    // Collects every reason instead of stopping at the first, so a failed comparison with the
    // empty string shows the full state, for example "open, connection, sql". The dataset must not
    // be null.
    QStringList grund;
    if (ds->active()) grund << "open";
    if (ds->connection()) grund << "connection";
    if (ds->masterSource()) grund << "master source";
    if (!ds->masterFields().isEmpty() || !ds->linkedFields().isEmpty()) grund << "link fields";
    if (!ds->sortedFields().isEmpty()) grund << "sort";
    if (ds->filtered()) grund << "filter";
    // Queries and tables each have properties of their own. The cast gives null for the other
    // kind, so only the matching block runs.
    if (auto* q = qobject_cast<Db::Query*>(ds)) {
        if (!q->sql().isEmpty()) grund << "sql";
        if (!q->paramNames().isEmpty()) grund << "params";
    }
    if (auto* t = qobject_cast<Db::Table*>(ds)) {
        if (!t->tableName().isEmpty()) grund << "table name";
        if (!t->indexFieldNames().isEmpty()) grund << "index";
    }
    return grund.join(", ");
}

// Returns each row as its fields joined by '|', for example "A1|1|Meier"; a COUNT(*) comes back as
// the text "4". It uses a query of its own, so checking the database does not disturb the borrowed
// dataset under test.
QStringList zeilen(Db::Connection& con, const QString& sql) {
    Db::Query q;
    q.setConnection(&con);
    q.setSql(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList felder;
        for (int i = 0; i < q.fieldCount(); ++i) felder << q.field(i)->asString();
        out << felder.join('|');
    }
    return out;
}

using Routine = std::function<void()>;

} // namespace

// The tests start from the rows that init() writes: two articles and four supplier links. Starting
// a data module for every single row is avoided where rows leave this stock unchanged, so m_dm can
// outlive one row.
class TestUtilityTabellen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup();
    // cleanup() may keep the module after the last row of a sharing function, so it has to be
    // dropped here at the latest.
    void cleanupTestCase() { m_dm.reset(); }

    void grundstellung_data();
    void grundstellung();
    void ausleiheGibtAuchNachFehlerZurueck();

    void datensatzLoeschenEntferntGenauDieTreffer();
    void datensatzLoeschenUnbekannterTyp();
    void datensatzLoeschenFehler_data();
    void datensatzLoeschenFehler();
    void datensatzLoeschenWennVar2Belegt();
    void datensatzLoeschenInDerEinheitDesAufrufers();

    void tabelleLeeren();
    void vorhanden();
    void artikeldatenLesen();
    void hauptlagerortLesen();
    void routinenInRuheNachFehler_data();
    void routinenInRuheNachFehler();

    void nachschlagewertErgaenzen_data();
    void nachschlagewertErgaenzen();
    void abgelehnterPostWirdVerworfen();

private:
    std::unique_ptr<TervaniTest::StartedDataModule> m_dm;
    QString m_startFuer; // function and backend of m_dm's start
    // Looked up at each call instead of being stored, because a new start replaces the data
    // module. Use it only while m_dm is started.
    Db::Connection* main() const { return DataModuleMain->ZConMain; }
};

namespace {

// The rows of these functions change nothing the next row relies on: the
// rows of one backend share one start.
bool zeilenTeilenDenStart() {
    // The functions are matched by name, so a renamed slot has to be renamed here. Before adding
    // one, make sure its rows leave the four rows of ZugLiefer as they are, since the rows after
    // it count them.
    static const QStringList funktionen{"grundstellung", "datensatzLoeschenFehler", "routinenInRuheNachFehler"};
    return funktionen.contains(QLatin1String(QTest::currentTestFunction()));
}

} // namespace

// Keeps the running module only if there is one, the function may share it and the key of function
// and backend is unchanged. Otherwise it starts again and writes the basic rows anew.
void TestUtilityTabellen::init() {
    const QString start = QLatin1String(QTest::currentTestFunction()) + QLatin1Char('/') +
                          QString::number(int(TervaniTest::zeilenBackend()));
    if (m_dm && zeilenTeilenDenStart() && start == m_startFuer) return;
    // The old module goes first, so that two of them are not alive at once.
    m_dm.reset();
    m_startFuer = start;
    TERVANI_DATENMODUL_DER_ZEILE(m_dm);
    // A1 has its number columns filled and A2 has nothing but its number, so the reading tests
    // find both filled and empty columns.
    main()->execute(QStringLiteral(
        "INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, GRUPPE, VK_EURO, "
        "MENGENEINHEIT, VERPACKUNGSEINHEIT, VORGABE_WE_MENGE, VORGABE_WA_MENGE) VALUES "
        "('A1', 'Schraube', 'M4', 'Kleinteile', 0.25, 'Stück', 100, 50, 5)"));
    main()->execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER) VALUES ('A2')"));
    // The four links overlap on purpose: A1 with supplier 1 occurs under two names, and "Meier"
    // occurs three times. No two of the three columns single out the row A1, 1, Meier; it takes
    // all three.
    const QString zug = QStringLiteral("INSERT INTO ZugLiefer (ARTIKELNUMMER, LIEFERANTENNUMMER, NAME1) VALUES (?, ?, ?)");
    main()->execute(zug, {"A1", 1, "Meier"});
    main()->execute(zug, {"A1", 1, "Müller"});
    main()->execute(zug, {"A1", 2, "Meier"});
    main()->execute(zug, {"A2", 1, "Meier"});
}

// After a failure the module is dropped even for sharing functions, since a row that stopped
// halfway may have left datasets open or data changed.
void TestUtilityTabellen::cleanup() {
    if (!zeilenTeilenDenStart() || QTest::currentTestFailed()) m_dm.reset();
}

void TestUtilityTabellen::grundstellung_data() {
    QTest::addColumn<QString>("name");
    // Picks the matching routine in the test, because each scratch dataset has a reset routine of
    // its own; 0 stands for ZTblVar1.
    QTest::addColumn<int>("nummer");
    QTest::newRow("ZQueryVar1") << "ZQueryVar1" << 1;
    QTest::newRow("ZQueryVar2") << "ZQueryVar2" << 2;
    QTest::newRow("ZQueryVar3") << "ZQueryVar3" << 3;
    QTest::newRow("ZQueryVar4") << "ZQueryVar4" << 4;
    QTest::newRow("ZTblVar1") << "ZTblVar1" << 0;
}

void TestUtilityTabellen::grundstellung() {
    QFETCH(QString, name);
    QFETCH(int, nummer);
    // The dataset is found by its name. An unknown name or another type ends in a null pointer and
    // stops the test at the next line.
    auto* ds = qobject_cast<Db::SqlDataset*>(DataModuleMain->datenmenge(name));
    QVERIFY(ds);
    QCOMPARE(nichtInRuhe(ds), QString()); // as the start leaves it

    // Borrowed as a detail of the article list, sorted and filtered, open.
    ds->setConnection(main());
    if (auto* q = qobject_cast<Db::Query*>(ds)) {
        q->setSql(QStringLiteral("SELECT * FROM ZugLiefer WHERE ARTIKELNUMMER = :ARTIKELNUMMER"));
        // The statement has no parameter of this name. It checks that the reset also clears
        // parameters that were added by hand.
        q->setParam(QStringLiteral("EXTRA"), 1);
    } else {
        auto* t = qobject_cast<Db::Table*>(ds);
        t->setTableName(QStringLiteral("ZugLiefer"));
        t->setIndexFieldNames(QStringLiteral("NAME1"));
        t->setMasterFields(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("ARTIKELNUMMER"));
    }
    ds->setMasterSource(DataModuleMain->DataSrcMain);
    QVERIFY(ds->open());
    ds->setSortedFields(QStringLiteral("NAME1"));
    // The filter lets every row through; what matters is that a filter is set and switched on when
    // the reset comes.
    ds->setFilter([](const Db::RecordView&) { return true; });
    ds->setFiltered(true);
    QVERIFY(ds->edit()); // even a pending edit does not keep it busy

    // Only the routine that belongs to this row's dataset is called; any number other than 1 to 4
    // means the table.
    const bool ergebnis = nummer == 1   ? UZQueryVar1Grundstellung()
                          : nummer == 2 ? UZQueryVar2Grundstellung()
                          : nummer == 3 ? UZQueryVar3Grundstellung()
                          : nummer == 4 ? UZQueryVar4Grundstellung()
                                        : UZTblVar1Grundstellung();
    QVERIFY(ergebnis);
    QCOMPARE(nichtInRuhe(ds), QString());
    // The reset gives up the pending edit without losing or adding a row.
    QCOMPARE(zeilen(*main(), "SELECT COUNT(*) FROM ZugLiefer"), QStringList{"4"});
}

// The loan is returned by the destructor of TAusleihe. It runs while the exception leaves the try
// block, so the dataset is already at rest when the handler is entered.
void TestUtilityTabellen::ausleiheGibtAuchNachFehlerZurueck() {
    bool geworfen = false;
    try {
        TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar3, main());
        // The table does not exist, so the failure comes from open(), after connection and
        // statement have been set and there is something to clean up.
        q->setSql(QStringLiteral("SELECT * FROM GibtEsNicht"));
        q->open();
    } catch (const Db::DatabaseError&) {
        geworfen = true;
    }
    QVERIFY(geworfen);
    QCOMPARE(nichtInRuhe(DataModuleMain->ZQueryVar3), QString());
}

void TestUtilityTabellen::datensatzLoeschenEntferntGenauDieTreffer() {
    // No answer is queued, as none of these deletes may ask or report anything; the end of the
    // test checks that.
    Dlg::ScriptedDialogs dialoge;
    const QString alle = QStringLiteral("SELECT ARTIKELNUMMER, LIEFERANTENNUMMER, NAME1 FROM ZugLiefer "
                                        "ORDER BY ARTIKELNUMMER, LIEFERANTENNUMMER, NAME1");
    // Three keys: text, integer, text.
    QVERIFY(UDatensatzLoeschen("ZugLiefer", "ARTIKELNUMMER", "S", "LIEFERANTENNUMMER", "I", "NAME1", "S", "A1", "1",
                               "Meier"));
    // Each surviving row agrees with the deleted one in two of the three columns, or differs only
    // in the name, so a key left out of the condition would have removed more.
    QCOMPARE(zeilen(*main(), alle), (QStringList{"A1|1|Müller", "A1|2|Meier", "A2|1|Meier"}));
    // Two keys.
    QVERIFY(UDatensatzLoeschen("ZugLiefer", "ARTIKELNUMMER", "S", "LIEFERANTENNUMMER", "I", "", "", "A1", "2", ""));
    // An empty field name leaves the third key out of the condition instead of comparing with an
    // empty value.
    QCOMPARE(zeilen(*main(), alle), (QStringList{"A1|1|Müller", "A2|1|Meier"}));
    // Nothing matches: still a success.
    QVERIFY(UDatensatzLoeschen("ZugLiefer", "ARTIKELNUMMER", "S", "LIEFERANTENNUMMER", "I", "NAME1", "S", "A2", "1",
                               "Müller"));
    // One key; names in any letter case.
    QVERIFY(UDatensatzLoeschen("zugliefer", "artikelnummer", "S", "", "", "", "", "A2", "", ""));
    QCOMPARE(zeilen(*main(), alle), (QStringList{"A1|1|Müller"}));

    QVERIFY(dialoge.shown().isEmpty());
    // ZQueryVar2 is the dataset this routine borrows. It is at rest again and no transaction is
    // left open after four calls.
    QCOMPARE(nichtInRuhe(DataModuleMain->ZQueryVar2), QString());
    QVERIFY(!main()->inTransaction());
}

// "X" is none of the known type letters. The routine reports that and still returns true, so a
// true result does not mean that rows were removed. With a proper integer key the same call would
// have deleted the two rows of A1 and supplier 1.
void TestUtilityTabellen::datensatzLoeschenUnbekannterTyp() {
    Dlg::ScriptedDialogs dialoge;
    dialoge.answer(Dlg::Ok);
    // The parameter stays unset (NULL): the statement runs and matches nothing.
    QVERIFY(UDatensatzLoeschen("ZugLiefer", "ARTIKELNUMMER", "S", "LIEFERANTENNUMMER", "X", "", "", "A1", "1", ""));
    QCOMPARE(dialoge.texts(), QStringList{"Fehlerhafter Parameter in Routine \"UDatensatzLoeschen\""});
    QCOMPARE(dialoge.shown()[0].kind, Dlg::Kind::Error);
    QCOMPARE(zeilen(*main(), "SELECT COUNT(*) FROM ZugLiefer"), QStringList{"4"});
    QCOMPARE(nichtInRuhe(DataModuleMain->ZQueryVar2), QString());
}

void TestUtilityTabellen::datensatzLoeschenFehler_data() {
    QTest::addColumn<QStringList>("args"); // table, f1, t1, f2, t2, f3, t3, v1, v2, v3
    // The value has to fit the type letter: "1,5" cannot be read as an integer, and the call fails
    // before anything is deleted.
    QTest::newRow("integer that is none") << QStringList{"ZugLiefer", "ARTIKELNUMMER", "S", "LIEFERANTENNUMMER", "I",
                                                         "", "", "A1", "1,5", ""};
    // "1.5" with a decimal point is not accepted as a number for type F.
    QTest::newRow("float that is none") << QStringList{"ZugLiefer", "LIEFERANTENNUMMER", "F", "", "", "", "", "1.5",
                                                       "", ""};
    QTest::newRow("table not of the program")
        << QStringList{"ZugLiefer WHERE 1=1 --", "ARTIKELNUMMER", "S", "", "", "", "", "A1", "", ""};
    // The table does exist and holds one row, but it is not among those this routine may delete
    // from. The test counts that row afterwards.
    QTest::newRow("settings table") << QStringList{"ALSYSTEM", "WENUMMER", "I", "", "", "", "", "0", "", ""};
    QTest::newRow("column not of the table")
        << QStringList{"ZugLiefer", "ARTIKELNUMMER = ARTIKELNUMMER OR 1", "S", "", "", "", "", "1", "", ""};
    // A gap in the keys is refused, not skipped. Ignoring it would delete by A1 and Meier alone,
    // which matches two rows.
    QTest::newRow("key 3 without key 2")
        << QStringList{"ZugLiefer", "ARTIKELNUMMER", "S", "", "", "NAME1", "S", "A1", "", "Meier"};
}

void TestUtilityTabellen::datensatzLoeschenFehler() {
    QFETCH(QStringList, args);
    Dlg::ScriptedDialogs dialoge;
    dialoge.answer(Dlg::Ok);
    // The arguments go through in the order of the list: table, three pairs of field and type,
    // then the three values.
    QVERIFY(!UDatensatzLoeschen(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7], args[8],
                                args[9]));
    // Whatever the cause, the user sees the same message exactly once; the cases differ only in
    // where the call stops.
    QCOMPARE(dialoge.texts(), QStringList{"Der Lieferant konnte nicht aus dem Pool gelöscht werden"});
    QCOMPARE(dialoge.shown()[0].kind, Dlg::Kind::Error);
    QCOMPARE(zeilen(*main(), "SELECT COUNT(*) FROM ZugLiefer"), QStringList{"4"});
    QCOMPARE(zeilen(*main(), "SELECT COUNT(*) FROM ALSYSTEM"), QStringList{"1"});
    QCOMPARE(nichtInRuhe(DataModuleMain->ZQueryVar2), QString());
    QVERIFY(!main()->inTransaction());
}

// Opening ZQueryVar2 by hand plays another routine that is still using it. The delete must neither
// wait for it nor take it over, and reports the lack of a free connection with a message different
// from that of a failed delete.
void TestUtilityTabellen::datensatzLoeschenWennVar2Belegt() {
    Db::Query* var2 = DataModuleMain->ZQueryVar2;
    var2->setConnection(main());
    var2->setSql(QStringLiteral("SELECT * FROM Stammdaten"));
    QVERIFY(var2->open());
    Dlg::ScriptedDialogs dialoge;
    dialoge.answer(Dlg::Ok);
    QVERIFY(!UDatensatzLoeschen("ZugLiefer", "ARTIKELNUMMER", "S", "", "", "", "", "A1", "", ""));
    QCOMPARE(dialoge.texts(),
             QStringList{"Keine freie Verbindung zur Datenbank - der Lieferant konnte nicht aus dem Pool gelöscht werden"});
    QCOMPARE(zeilen(*main(), "SELECT COUNT(*) FROM ZugLiefer"), QStringList{"4"});
    // The other borrower keeps its query.
    QVERIFY(var2->active());
    QCOMPARE(var2->sql(), QStringLiteral("SELECT * FROM Stammdaten"));
    QVERIFY(!main()->inTransaction());
}

// Inside the caller's unit a refused delete leaves that unit open and its
// writes in place; the caller's commit keeps them with the later delete.
void TestUtilityTabellen::datensatzLoeschenInDerEinheitDesAufrufers() {
    // One answer is enough, because of the two deletes below only the refused one opens a dialog.
    Dlg::ScriptedDialogs dialoge;
    dialoge.answer(Dlg::Ok);
    {
        // The block ends the life of the transaction object before the results are checked, so the
        // checks read the committed state.
        Db::Transaktion aufrufer(*main());
        main()->execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER) VALUES ('A3')"));
        QVERIFY(!UDatensatzLoeschen("ZugLiefer", "ARTIKELNUMMER = ARTIKELNUMMER OR 1", "S", "", "", "", "", "1", "", ""));
        // Level 1 is the caller's own unit: whatever the refused delete opened is closed again,
        // and the caller's unit was not ended along with it.
        QCOMPARE(main()->transactionLevel(), 1);
        QVERIFY(UDatensatzLoeschen("ZugLiefer", "ARTIKELNUMMER", "S", "", "", "", "", "A2", "", ""));
        aufrufer.commit();
    }
    QCOMPARE(dialoge.texts(), QStringList{"Der Lieferant konnte nicht aus dem Pool gelöscht werden"});
    QCOMPARE(zeilen(*main(), "SELECT COUNT(*) FROM Stammdaten WHERE ARTIKELNUMMER = 'A3'"), QStringList{"1"});
    QCOMPARE(zeilen(*main(), "SELECT ARTIKELNUMMER FROM ZugLiefer WHERE ARTIKELNUMMER = 'A2'"), QStringList());
    // Four links at the start less the one of A2. The refused call, whose condition would have
    // matched every row, removed nothing.
    QCOMPARE(zeilen(*main(), "SELECT COUNT(*) FROM ZugLiefer"), QStringList{"3"});
}

void TestUtilityTabellen::tabelleLeeren() {
    // Both tables get a row first, so that a count of 0 afterwards is the work of the routine.
    main()->execute(QStringLiteral("INSERT INTO WE_BEMERKUNGEN (WELCHES_FELD, BEMERKUNG) VALUES ('B1', 'x')"));
    DataModuleMain->ZConPrv->execute(
        QStringLiteral("INSERT INTO Suchbegriffe (SUCHFELD, SUCHBEGRIFF) VALUES ('Main', 'Schraube')"));

    // The second argument chooses the database: 1 is the main one, 0 the private one.
    UTabelleLeeren(QStringLiteral("WE_BEMERKUNGEN"), 1);
    QCOMPARE(zeilen(*main(), "SELECT COUNT(*) FROM WE_BEMERKUNGEN"), QStringList{"0"});
    QCOMPARE(nichtInRuhe(DataModuleMain->ZQueryVar2), QString());

    UTabelleLeeren(QStringLiteral("Suchbegriffe"), 0);
    QCOMPARE(zeilen(*DataModuleMain->ZConPrv, "SELECT COUNT(*) FROM Suchbegriffe"), QStringList{"0"});

    // A name the program does not know, or a table of the other database.
    for (const auto& [name, db] : {std::pair{QStringLiteral("Stammdaten; DELETE FROM Lager"), 1},
                                   std::pair{QStringLiteral("ALSYSTEMPRV"), 0},
                                   std::pair{QStringLiteral("Suchbegriffe"), 1}}) {
        // Here a refusal is an exception and not a dialog. "Suchbegriffe" is a permitted name with
        // 0, as shown above, but not with 1, so name and database are checked together.
        QVERIFY_THROWS_EXCEPTION(Db::DatabaseError, UTabelleLeeren(name, db));
        QCOMPARE(nichtInRuhe(DataModuleMain->ZQueryVar2), QString());
    }
    // Both articles and the settings row are still there, so none of the refused names had an
    // effect.
    QCOMPARE(zeilen(*main(), "SELECT COUNT(*) FROM Stammdaten"), QStringList{"2"});
    QCOMPARE(zeilen(*DataModuleMain->ZConPrv, "SELECT COUNT(*) FROM ALSYSTEMPRV"), QStringList{"1"});
}

void TestUtilityTabellen::vorhanden() {
    // Orders are kept in the private database, unlike the articles, so the two routines use
    // different connections but the same scratch query.
    DataModuleMain->ZConPrv->execute(QStringLiteral("INSERT INTO Bestell (ARTIKELNUMMER) VALUES ('A2')"));
    QVERIFY(UArtikelVorhanden(QStringLiteral("A1")));
    // Article numbers are compared with their letter case on every backend: "a1" is not "A1".
    QVERIFY(!UArtikelVorhanden(QStringLiteral("a1")));
    QVERIFY(!UArtikelVorhanden(QStringLiteral("A3")));
    QVERIFY(UBestellungVorhanden(QStringLiteral("A2")));
    QVERIFY(!UBestellungVorhanden(QStringLiteral("A1")));
    QCOMPARE(nichtInRuhe(DataModuleMain->ZQueryVar2), QString());
}

void TestUtilityTabellen::artikeldatenLesen() {
    // Filled with values that cannot come from the table, so the comparisons show that every
    // output is written, including b3, which has to become empty.
    QString b1 = "alt", b2 = "alt", b3 = "alt", gruppe = "alt", me = "alt";
    double vk = -1, ve = -1, wa = -1, we = -1;
    QVERIFY(UArtikeldatenLesen(QStringLiteral("A1"), b1, b2, b3, gruppe, vk, me, ve, wa, we));
    QCOMPARE((QStringList{b1, b2, b3, gruppe, me}), (QStringList{"Schraube", "M4", "", "Kleinteile", "Stück"}));
    QCOMPARE(vk, 0.25);
    QCOMPARE(ve, 100.0);
    QCOMPARE(wa, 5.0);  // default issue quantity before
    QCOMPARE(we, 50.0); // the default receipt quantity
    QCOMPARE(nichtInRuhe(DataModuleMain->ZQueryVar1), QString());

    // Empty number columns give 0.
    QVERIFY(UArtikeldatenLesen(QStringLiteral("A2"), b1, b2, b3, gruppe, vk, me, ve, wa, we));
    // The numbers left from A1 have to be overwritten with 0; otherwise the values of the previous
    // article would remain.
    QCOMPARE((QList<double>{vk, ve, wa, we}), (QList<double>{0, 0, 0, 0}));
    QCOMPARE(b1, QString());

    // Unknown article: false, the outs stay as they were.
    b1 = "alt";
    vk = 7;
    // No row was found, so nothing is assigned. A caller that ignores the false result goes on
    // with its old values.
    QVERIFY(!UArtikeldatenLesen(QStringLiteral("A9"), b1, b2, b3, gruppe, vk, me, ve, wa, we));
    QCOMPARE(b1, QStringLiteral("alt"));
    QCOMPARE(vk, 7.0);
    QCOMPARE(nichtInRuhe(DataModuleMain->ZQueryVar1), QString());
}

void TestUtilityTabellen::hauptlagerortLesen() {
    const QString ort = QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, HAUPTLAGERORT) VALUES (?, ?, ?, ?)");
    // Article A1 has one location each with "N", an empty flag and "J", so only warehouse 3 with
    // R3 may be found. It is written last, which means that taking the first row would give R1.
    main()->execute(ort, {"A1", 1, "R1", "N"});
    main()->execute(ort, {"A1", 2, "R2", QVariant()});
    main()->execute(ort, {"A1", 3, "R3", "J"});
    main()->execute(ort, {"A2", 1, "R4", "N"});
    main()->execute(ort, {"A2", 1, "R5", QVariant()});
    // All three locations of A2 lack the capital "J"; the small letter is there to show that the
    // flag is compared exactly.
    main()->execute(ort, {"A2", 1, "R6", "j"});

    int lager = -1;
    QString lagerort = QStringLiteral("alt");
    QVERIFY(UHauptlagerortLesen(QStringLiteral("A1"), lager, lagerort));
    QCOMPARE(lager, 3);
    QCOMPARE(lagerort, QStringLiteral("R3"));
    QCOMPARE(nichtInRuhe(DataModuleMain->ZQueryVar1), QString());

    lager = -1;
    lagerort = QStringLiteral("alt");
    QVERIFY(!UHauptlagerortLesen(QStringLiteral("A2"), lager, lagerort)); // 'N', empty and 'j' are no main location
    QVERIFY(!UHauptlagerortLesen(QStringLiteral("A9"), lager, lagerort));
    // Neither failed search touches the outputs, so the start values are still there after both.
    QCOMPARE(lager, -1);
    QCOMPARE(lagerort, QStringLiteral("alt"));
    QCOMPARE(nichtInRuhe(DataModuleMain->ZQueryVar1), QString());
}

void TestUtilityTabellen::routinenInRuheNachFehler_data() {
    QTest::addColumn<Routine>("routine");
    QTest::addColumn<QString>("datenmenge");
    QTest::addColumn<bool>("privat");
    // The lambdas capture these by value and are mutable. References would dangle, because this
    // function has returned by the time the test calls the routine.
    QString s;
    double d = 0;
    int i = 0;
    // The last two columns name the scratch dataset the routine borrows and tell whether it works
    // on the private connection. Both have to match the routine, or the test would cut the wrong
    // connection or look at the wrong dataset.
    QTest::newRow("UArtikelVorhanden") << Routine([] { UArtikelVorhanden("A1"); }) << "ZQueryVar2" << false;
    QTest::newRow("UBestellungVorhanden") << Routine([] { UBestellungVorhanden("A1"); }) << "ZQueryVar2" << true;
    // One variable may serve as several outputs here, since only the exception matters and the
    // values are not looked at.
    QTest::newRow("UArtikeldatenLesen") << Routine([=]() mutable { UArtikeldatenLesen("A1", s, s, s, s, d, s, d, d, d); })
                                        << "ZQueryVar1" << false;
    QTest::newRow("UHauptlagerortLesen") << Routine([=]() mutable { UHauptlagerortLesen("A1", i, s); }) << "ZQueryVar1"
                                         << false;
    QTest::newRow("UTabelleLeeren") << Routine([] { UTabelleLeeren("Bestell", 0); }) << "ZQueryVar2" << true;
}

void TestUtilityTabellen::routinenInRuheNachFehler() {
    QFETCH(Routine, routine);
    QFETCH(QString, datenmenge);
    QFETCH(bool, privat);
    // The database is gone: the error reaches the caller, the dataset is released.
    (privat ? DataModuleMain->ZConPrv : main())->disconnect();
    // The error must not be swallowed or turned into a result such as "not found"; the caller has
    // to be able to tell the two apart.
    QVERIFY_THROWS_EXCEPTION(Db::DatabaseError, routine());
    QCOMPARE(nichtInRuhe(qobject_cast<Db::SqlDataset*>(DataModuleMain->datenmenge(datenmenge))), QString());
}

// ARTIKELMENGENEINHEITEN.MENGENEINHEIT holds 20 characters; the database
// refuses "Verboten" (a rule of the test).
void TestUtilityTabellen::nachschlagewertErgaenzen_data() {
    // werte are offered one after the other, gespeichert is what the table holds at the end, and
    // fehler tells whether one of the calls threw.
    QTest::addColumn<QStringList>("werte");
    QTest::addColumn<QStringList>("gespeichert");
    QTest::addColumn<bool>("fehler");
    const QString umlaute(20, QChar(u'Ü'));
    const QString zuBreit = QString(21, QLatin1Char('x'));
    QTest::newRow("new value") << QStringList{"Stk"} << QStringList{"Stk"} << false;
    // The second "Stk" is skipped as already present, while "stk" counts as a new value because
    // the comparison respects case.
    QTest::newRow("same spelling once, other spelling again")
        << QStringList{"Stk", "Stk", "stk"} << QStringList{"Stk", "stk"} << false;
    // 20 umlauts are 40 bytes in UTF-8 and still fit, so the width must not be measured in bytes.
    QTest::newRow("width counted in characters") << QStringList{umlaute} << QStringList{umlaute} << false;
    // One character too many: the value is left out without an error, unlike the refusal by the
    // database in the last row, which throws.
    QTest::newRow("wider than the column, next one added")
        << QStringList{zuBreit, "Stk"} << QStringList{"Stk"} << false;
    QTest::newRow("refused by the database, next one added")
        << QStringList{"Verboten", "Stk"} << QStringList{"Stk"} << true;
}

void TestUtilityTabellen::nachschlagewertErgaenzen() {
    QFETCH(QStringList, werte);
    QFETCH(QStringList, gespeichert);
    QFETCH(bool, fehler);
    Db::Table* t = DataModuleMain->ZTblMengeneinheit;
    // Closed while the table is altered and opened again afterwards. The constraint can be added
    // in each row because this function does not share its start, so it does not meet one of the
    // same name.
    t->close();
    main()->execute(QStringLiteral(
        "ALTER TABLE ARTIKELMENGENEINHEITEN ADD CONSTRAINT TEST_VERBOTEN CHECK (MENGENEINHEIT <> 'Verboten')"));
    t->open();
    bool geworfen = false;
    for (const QString& w : werte) {
        // The handler sits inside the loop, so an error with one value does not keep the next one
        // from being tried.
        try {
            UNachschlagewertErgaenzen(*t, QStringLiteral("MENGENEINHEIT"), w);
        } catch (const Db::DatabaseError&) {
            geworfen = true;
        }
        // Checked after every value, failed ones included: an insert left pending would get in the
        // way of the next one.
        QCOMPARE(t->state(), Db::State::Browse);
    }
    QCOMPARE(geworfen, fehler);
    QStringList zeilenErwartet = gespeichert;
    // The values are listed in the order they were offered, but the query below returns them
    // sorted.
    zeilenErwartet.sort();
    QCOMPARE(zeilen(*main(), "SELECT MENGENEINHEIT FROM ARTIKELMENGENEINHEITEN ORDER BY 1"), zeilenErwartet);
    // The table's own rows show what is stored: no row of a failed insert stays.
    QCOMPARE(t->recordCount(), gespeichert.size());
}

void TestUtilityTabellen::abgelehnterPostWirdVerworfen() {
    Db::Table* t = DataModuleMain->ZTblMengeneinheit;
    // The hook stops the post the way an event handler of the program could. Such an abort is
    // silent: the routine does not throw, and it has to give up the appended row by itself.
    t->BeforePost = [](Db::Dataset&) { Db::abortOperation(); };
    UNachschlagewertErgaenzen(*t, QStringLiteral("MENGENEINHEIT"), QStringLiteral("Stk"));
    QCOMPARE(t->state(), Db::State::Browse);
    QCOMPARE(t->recordCount(), 0);
    // The hook has to go before the second half, which shows the other outcome: an accepted post
    // returns true and the row is stored.
    t->BeforePost = nullptr;
    QVERIFY(t->append());
    t->fieldByName(QStringLiteral("MENGENEINHEIT")).setValue(QStringLiteral("Kiste"));
    QVERIFY(UPostenOderAbbrechen(*t));
    QCOMPARE(zeilen(*main(), "SELECT MENGENEINHEIT FROM ARTIKELMENGENEINHEITEN"), QStringList{"Kiste"});
}

// The .moc file included below is generated from this source, which both defines the Q_OBJECT
// class and implements its slots.
TERVANI_TEST_MAIN(TestUtilityTabellen)
#include "tst_utilitytabellen.moc"
