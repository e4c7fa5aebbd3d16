// Stored grid layouts: a save and a load give back the field order and the
// column widths exactly; partial, stale and out-of-range rows; the reset;
// the refusal while the scratch query is busy; a failed save keeps the old
// layout whole. The article list comes from each kind of stock database
// (local file, Firebird server, MariaDB); the layouts live in the private one.
#include "BackendZeilen.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Feldpositionen.h"
#include "routines/Meldungen.h"
#include "db/Query.h"
#include "db/Transaktion.h"
#include "TestDialogs.h"
#include "widgets/DBGrid.h"

#include <memory>

using TervaniTest::meldung;

namespace {

QStringList feldnamen(const Db::Dataset* ds) {
    QStringList namen;
    for (int i = 0; i < ds->fieldCount(); ++i) namen << ds->field(i)->fieldName();
    return namen;
}

} // namespace

class TestFeldpositionen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void initTestCase();
    void init();
    void cleanup();

    void speichernUndLadenStelltLayoutWiederHer();
    void ladenMitTeilweisenUndFremdenZeilen();
    void ladenOhneZeilenAendertNichts();
    void leerenLeertDieTabelle();
    void unbekannterSchluessel();
    void belegteHilfsabfrage();
    void fehlerBeimSchreibenBehaeltAltesLayout();
    void fehlerInDerEinheitDesAufrufers();
    void fehlerBeimLoeschenMeldet1400();
    void speichernNachFrage();

private:
    // Rows of Feldpositionen as "TABKZ|FELDNAME|FELDBREITE|FELDPOS", sorted.
    QStringList gespeichert(const QString& tabKz = QString());
    void zeileEinfuegen(const QString& tabKz, const QString& feldname, int breite, int pos);
    void sqlPrv(const QString& sql) { DataModuleMain->ZConPrv->executeCommand(sql); }
    bool var1InRuhe() const;
    // The i-th visible field of the article list.
    QString sichtbar(int i) const { return m_grid->columnField(i)->fieldName(); }

    std::unique_ptr<TervaniTest::StartedDataModule> m_dm;
    std::unique_ptr<Widgets::TDBGrid> m_grid;
    Db::Dataset* m_main = nullptr;
};

// The keys the tests use, registered as their areas register them at start:
// the article list, and a grid of a window that is not built here.
void TestFeldpositionen::initTestCase() {
    UTabellenansichtAnmelden({"Main", "DataModuleMain", "ZQueryMain", "HauptFormular.DBGridStammdaten", 850});
    UTabellenansichtAnmelden({"Kunden", "DataModuleKunden", "ZQueryKunden", "KundenFormular.DBGridStammdaten", 1001});
}

void TestFeldpositionen::init() {
    // The layouts themselves live in the private database; the stock
    // database gives only the list's fields.
    TERVANI_NUR_PRIVATE_DATENBANK((QStringList{"ladenOhneZeilenAendertNichts", "leerenLeertDieTabelle",
                                               "unbekannterSchluessel", "belegteHilfsabfrage",
                                               "fehlerBeimSchreibenBehaeltAltesLayout", "fehlerInDerEinheitDesAufrufers",
                                               "fehlerBeimLoeschenMeldet1400", "speichernNachFrage"}));
    TERVANI_DATENMODUL_DER_ZEILE(m_dm);
    m_main = DataModuleMain->ZQueryMain;
    m_grid = std::make_unique<Widgets::TDBGrid>();
    m_grid->setDataSource(DataModuleMain->DataSrcMain);
    UFeldpositionenGridAnmelden(QStringLiteral("Main"), m_grid.get());
    QVERIFY(m_main->active());
    QVERIFY(m_grid->columnCount() >= 8);
    TabellenansichtenZurueckgesetzt = false;
}

void TestFeldpositionen::cleanup() {
    m_grid.reset();
    m_dm.reset();
}

QStringList TestFeldpositionen::gespeichert(const QString& tabKz) {
    Db::Query q;
    q.setConnection(DataModuleMain->ZConPrv);
    q.setSql(tabKz.isNull() ? QStringLiteral("SELECT TABKZ, FELDNAME, FELDBREITE, FELDPOS FROM Feldpositionen")
                            : QStringLiteral("SELECT TABKZ, FELDNAME, FELDBREITE, FELDPOS FROM Feldpositionen "
                                             "WHERE TABKZ = :K"));
    if (!tabKz.isNull()) q.setParam(QStringLiteral("K"), tabKz);
    q.open();
    QStringList zeilen;
    for (q.first(); !q.eof(); q.next())
        zeilen << QStringList{q.field(0)->asString(), q.field(1)->asString(), q.field(2)->asString(),
                              q.field(3)->asString()}
                      .join('|');
    zeilen.sort();
    return zeilen;
}

void TestFeldpositionen::zeileEinfuegen(const QString& tabKz, const QString& feldname, int breite, int pos) {
    DataModuleMain->ZConPrv->execute(
        QStringLiteral("INSERT INTO Feldpositionen (TABKZ, FELDNAME, FELDBREITE, FELDPOS) VALUES (?, ?, ?, ?)"),
        {tabKz, feldname, breite, pos});
}

bool TestFeldpositionen::var1InRuhe() const {
    const Db::Query* q = DataModuleMain->ZQueryVar1;
    return !q->active() && !q->connection() && q->sql().isEmpty() && q->paramNames().isEmpty();
}

// Shuffled order and own widths come back exactly, also after the layout on
// screen was changed again; every field gets a row, shown or not.
void TestFeldpositionen::speichernUndLadenStelltLayoutWiederHer() {
    Dlg::TestDialogs dialogs;
    const int n = m_main->fieldCount();
    m_main->field(0)->setIndex(n - 1);
    m_main->field(n / 2)->setIndex(1);
    m_main->field(3)->setIndex(0);
    m_main->findField(sichtbar(2))->setVisible(false);
    for (int c = 0; c < m_grid->columnCount(); ++c) m_grid->setColumnWidth(c, 40 + 7 * c);
    const QStringList reihenfolge = feldnamen(m_main);
    QHash<QString, int> breiten;
    for (int c = 0; c < m_grid->columnCount(); ++c) breiten.insert(sichtbar(c), m_grid->columnWidth(c));

    QVERIFY(UFeldpositionenSpeichern(QStringLiteral("Main")));
    QVERIFY(var1InRuhe());
    const QStringList zeilen = gespeichert(QStringLiteral("Main"));
    QCOMPARE(zeilen.size(), n);
    for (int i = 0; i < n; ++i) {
        const QString name = reihenfolge[i];
        const QString erwartet = QStringLiteral("Main|%1|%2|%3").arg(name).arg(breiten.value(name, 0)).arg(i);
        QVERIFY2(zeilen.contains(erwartet), qPrintable(erwartet));
    }

    // Rearranged again on screen; the load puts the stored layout back.
    m_main->findField(sichtbar(2))->setVisible(true);
    m_main->field(n - 1)->setIndex(0);
    m_main->field(1)->setIndex(n - 2);
    for (int c = 0; c < m_grid->columnCount(); ++c) m_grid->setColumnWidth(c, 100);
    m_main->findField(reihenfolge[n - 1])->setVisible(true);

    QVERIFY(UFeldpositionenLaden(QStringLiteral("Main")));
    QVERIFY(var1InRuhe());
    QCOMPARE(feldnamen(m_main), reihenfolge);
    for (int c = 0; c < m_grid->columnCount(); ++c)
        QCOMPARE(m_grid->columnWidth(c), breiten.value(sichtbar(c), 0)); // not shown when saved: width 0
    QVERIFY(dialogs.shown().isEmpty());
}

// Rows apply in ascending position: a stale field name is skipped, a
// position past the end moves to the end, a negative one to the front, the
// fields without a row keep the order the moves leave them.
void TestFeldpositionen::ladenMitTeilweisenUndFremdenZeilen() {
    Dlg::TestDialogs dialogs;
    QStringList vorher = feldnamen(m_main);
    const QString a = vorher[1], b = vorher[4], c = vorher[2], d = vorher[6];
    zeileEinfuegen("Main", d, 33, -5);
    zeileEinfuegen("Main", b, 44, 0);
    zeileEinfuegen("Main", "GIBT_ES_NICHT", 55, 1);
    zeileEinfuegen("Main", c, 0, 2);
    zeileEinfuegen("Main", a, 66, 9999);
    zeileEinfuegen("WE", vorher[0], 77, 5); // another key

    QVERIFY(UFeldpositionenLaden(QStringLiteral("Main")));

    // d to the front, b to the front, c to place 2, a to the end.
    QStringList erwartet = vorher;
    for (const QString& x : {a, b, c, d}) erwartet.removeOne(x);
    erwartet.prepend(d);
    erwartet.prepend(b);
    erwartet.insert(2, c);
    erwartet.append(a);
    QCOMPARE(feldnamen(m_main), erwartet);
    const QHash<QString, int> breiten{{a, 66}, {b, 44}, {c, 0}, {d, 33}};
    for (auto it = breiten.begin(); it != breiten.end(); ++it)
        if (m_grid->columnOfField(it.key()) >= 0) QCOMPARE(m_grid->columnWidth(m_grid->columnOfField(it.key())), it.value());
    QVERIFY(var1InRuhe());
}

void TestFeldpositionen::ladenOhneZeilenAendertNichts() {
    Dlg::TestDialogs dialogs;
    const QStringList vorher = feldnamen(m_main);
    zeileEinfuegen("Fremd", vorher[0], 10, 5);
    for (const char* key : {"Main", "Fremd", "Leeren"}) {
        QVERIFY(UFeldpositionenLaden(QString::fromLatin1(key)));
        QCOMPARE(feldnamen(m_main), vorher);
    }
    // A key of a window that is not built yet is served like an unknown key.
    QVERIFY(!UFeldpositionenGrid(QStringLiteral("Kunden")));
    QVERIFY(UFeldpositionenLaden(QStringLiteral("Kunden")));
}

void TestFeldpositionen::leerenLeertDieTabelle() {
    Dlg::TestDialogs dialogs;
    QVERIFY(UFeldpositionenSpeichern(QStringLiteral("Main")));
    zeileEinfuegen("WE", "ARTIKELNUMMER", 10, 0);
    zeileEinfuegen("Leeren", "ARTIKELNUMMER", 10, 0);
    QVERIFY(!gespeichert().isEmpty());
    QVERIFY(UFeldpositionenSpeichern(QStringLiteral("Leeren")));
    QCOMPARE(gespeichert(), QStringList());
    QVERIFY(var1InRuhe());
}

// A key outside the table: its rows are deleted, nothing is written. A key of
// the table whose window is not there yet keeps its rows.
void TestFeldpositionen::unbekannterSchluessel() {
    Dlg::TestDialogs dialogs;
    zeileEinfuegen("main", "ARTIKELNUMMER", 10, 0); // keys are case-sensitive
    zeileEinfuegen("Kunden", "NAME1", 10, 0);
    QVERIFY(UFeldpositionenSpeichern(QStringLiteral("main")));
    QCOMPARE(gespeichert(QStringLiteral("main")), QStringList());
    QVERIFY(UFeldpositionenSpeichern(QStringLiteral("Kunden")));
    QCOMPARE(gespeichert(QStringLiteral("Kunden")).size(), 1);
    QCOMPARE(gespeichert(QStringLiteral("Main")), QStringList());
}

void TestFeldpositionen::belegteHilfsabfrage() {
    zeileEinfuegen("Main", feldnamen(m_main)[0], 12, 3);
    const QStringList tabelle = gespeichert();
    const QStringList reihenfolge = feldnamen(m_main);
    const int breite = m_grid->columnWidth(0);
    Db::Query* var1 = DataModuleMain->ZQueryVar1;
    const QString sql = QStringLiteral("SELECT * FROM Suchbegriffe");
    var1->setConnection(DataModuleMain->ZConPrv);
    var1->setSql(sql);
    var1->open();

    for (auto routine : {&UFeldpositionenLaden, &UFeldpositionenSpeichern}) {
        for (const char* key : {"Main", "Leeren"}) {
            Dlg::TestDialogs dialogs;
            QVERIFY(!routine(QString::fromLatin1(key)));
            QCOMPARE(dialogs.shown().size(), 1);
            QCOMPARE(dialogs.shown()[0].kind, Dlg::Kind::Warning);
            QCOMPARE(dialogs.shown()[0].text, meldung(1401));
            QCOMPARE(dialogs.shown()[0].buttons, int(Dlg::Ok));
        }
    }
    QCOMPARE(gespeichert(), tabelle);
    QCOMPARE(feldnamen(m_main), reihenfolge);
    QCOMPARE(m_grid->columnWidth(0), breite);
    QVERIFY(var1->active());
    QCOMPARE(var1->sql(), sql);
    QCOMPARE(var1->connection(), DataModuleMain->ZConPrv);
    var1->close();
}

// Deleting the old rows and writing the new ones is one transaction: an
// error in the middle of writing leaves the old layout as it was.
void TestFeldpositionen::fehlerBeimSchreibenBehaeltAltesLayout() {
    Dlg::TestDialogs dialogs;
    m_main->field(0)->setIndex(5);
    QVERIFY(UFeldpositionenSpeichern(QStringLiteral("Main")));
    const QStringList alt = gespeichert(QStringLiteral("Main"));
    sqlPrv("CREATE EXCEPTION TEST_FEHLER 'Schreibfehler im Test'");
    sqlPrv("CREATE TRIGGER TEST_FP_EINFUEGEN FOR FELDPOSITIONEN BEFORE INSERT AS "
           "BEGIN IF (NEW.FELDPOS = 3) THEN EXCEPTION TEST_FEHLER; END");

    m_main->field(0)->setIndex(7);
    m_grid->setColumnWidth(0, 123);
    bool geworfen = false;
    try {
        UFeldpositionenSpeichern(QStringLiteral("Main"));
    } catch (const Db::DatabaseError& e) {
        geworfen = true;
        QVERIFY2(e.message().contains("Schreibfehler im Test"), qPrintable(e.message()));
    }
    QVERIFY(geworfen);
    QVERIFY(!DataModuleMain->ZConPrv->inTransaction());
    QVERIFY(var1InRuhe());
    QCOMPARE(gespeichert(QStringLiteral("Main")), alt);
}

// Inside the caller's unit a failed save undoes only its own delete and
// writes; the caller commits what it wrote itself.
void TestFeldpositionen::fehlerInDerEinheitDesAufrufers() {
    Dlg::TestDialogs dialogs;
    m_main->field(0)->setIndex(5);
    QVERIFY(UFeldpositionenSpeichern(QStringLiteral("Main")));
    const QStringList alt = gespeichert(QStringLiteral("Main"));
    sqlPrv("CREATE EXCEPTION TEST_FEHLER 'Schreibfehler im Test'");
    sqlPrv("CREATE TRIGGER TEST_FP_EINFUEGEN FOR FELDPOSITIONEN BEFORE INSERT AS "
           "BEGIN IF (NEW.FELDPOS = 3) THEN EXCEPTION TEST_FEHLER; END");

    m_main->field(0)->setIndex(7);
    {
        Db::Transaktion aufrufer(*DataModuleMain->ZConPrv);
        zeileEinfuegen("WE", "ARTIKELNUMMER", 10, 0);
        QVERIFY_THROWS_EXCEPTION(Db::DatabaseError, UFeldpositionenSpeichern(QStringLiteral("Main")));
        QCOMPARE(DataModuleMain->ZConPrv->transactionLevel(), 1);
        aufrufer.commit();
    }
    QVERIFY(!DataModuleMain->ZConPrv->inTransaction());
    QVERIFY(var1InRuhe());
    QCOMPARE(gespeichert(QStringLiteral("Main")), alt);
    QCOMPARE(gespeichert(QStringLiteral("WE")), QStringList{"WE|ARTIKELNUMMER|10|0"});
}

void TestFeldpositionen::fehlerBeimLoeschenMeldet1400() {
    m_main->field(0)->setIndex(5);
    {
        Dlg::TestDialogs dialogs;
        QVERIFY(UFeldpositionenSpeichern(QStringLiteral("Main")));
    }
    const QStringList alt = gespeichert();
    sqlPrv("CREATE EXCEPTION TEST_FEHLER 'Loeschfehler im Test'");
    sqlPrv("CREATE TRIGGER TEST_FP_LOESCHEN FOR FELDPOSITIONEN BEFORE DELETE AS "
           "BEGIN EXCEPTION TEST_FEHLER; END");

    QVERIFY(!UFeldpositionenLoeschen(QStringLiteral("Main")));
    QVERIFY(!DataModuleMain->ZConPrv->inTransaction());
    m_main->field(0)->setIndex(7);
    {
        Dlg::TestDialogs dialogs;
        QVERIFY(!UFeldpositionenSpeichern(QStringLiteral("Main")));
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown()[0].kind, Dlg::Kind::Warning);
        QCOMPARE(dialogs.shown()[0].text, meldung(1400));
        QVERIFY(!DataModuleMain->ZQueryVar1->active());
    }
    QVERIFY(!DataModuleMain->ZConPrv->inTransaction());
    QCOMPARE(gespeichert(), alt);

    // The reset deletes no rows of its own key first; its delete of every
    // row fails and the error goes on, rolled back.
    Dlg::TestDialogs dialogs;
    QVERIFY_THROWS_EXCEPTION(Db::DatabaseError, UFeldpositionenSpeichern(QStringLiteral("Leeren")));
    QVERIFY(!DataModuleMain->ZConPrv->inTransaction());
    QVERIFY(var1InRuhe());
    QCOMPARE(gespeichert(), alt);
}

// The right click: the key's question first; nothing after a reset.
void TestFeldpositionen::speichernNachFrage() {
    QCOMPARE(UTabellenansicht(QStringLiteral("Main"))->frage, 850);
    {
        Dlg::TestDialogs dialogs;
        dialogs.answer(Dlg::No);
        QVERIFY(!UFeldpositionenSpeichernNachFrage(QStringLiteral("Main")));
        QCOMPARE(dialogs.shown()[0].text, meldung(850));
        QCOMPARE(gespeichert(), QStringList());
    }
    {
        Dlg::TestDialogs dialogs;
        dialogs.answer(Dlg::Yes);
        QVERIFY(UFeldpositionenSpeichernNachFrage(QStringLiteral("Main")));
        QCOMPARE(gespeichert().size(), m_main->fieldCount());
    }
    {
        Dlg::TestDialogs dialogs;
        TabellenansichtenZurueckgesetzt = true;
        QVERIFY(!UFeldpositionenSpeichernNachFrage(QStringLiteral("Main")));
        QVERIFY(dialogs.shown().isEmpty());
        TabellenansichtenZurueckgesetzt = false;
    }
}

TERVANI_TEST_MAIN(TestFeldpositionen)
#include "tst_feldpositionen.moc"
