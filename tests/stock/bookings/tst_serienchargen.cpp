// Serial and batch numbers: the two lists of the booking pages, the check of
// the receipt list before a receipt, the stock test and the first-in,
// first-out fill of the issue list; on each kind of stock database.
#include "BackendZeilen.h"
#include "TestMain.h"

#include "bookings/serials/SerienChargen.h"
#include "datamodule/DataModuleMain.h"
#include "events/Registrierung.h"
#include "routines/UtilityTabellen.h"
#include "db/Transaktion.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

namespace {

// The texts are compared whole with what the dialogs show, so any change of wording in the module
// breaks the comparison. S1 and S2 are part of the texts and tie them to the rows of
// pruefen_data().
const QString Vorhanden = QStringLiteral(
    "Die Serien-/Chargennummer S1 ist schon vorhanden - bitte ändern Sie diese Nummer in der Tabelle");
const QString Mehrfach = QStringLiteral(
    "Die Serien-/Chargennummer S2 ist mehrfach vorhanden - bitte ändern Sie diese Nummer in der Tabelle");
const QString KeineZahl =
    QStringLiteral("Bitte geben Sie einen numerischen Wert im Serien-/Chargen Datenfeld \"Menge\" ein");
const QString NichtGroesserNull =
    QStringLiteral("Bitte geben Sie einen numerischen Wert größer 0 im Serien-/Chargen Datenfeld \"Menge\" ein");
const QString UngueltigesDatum =
    QStringLiteral("Bitte geben Sie ein gültiges Serien-/Chargen \"Haltbarkeitsdatum\" ein");
// This text and the next belong to questions: Yes lets the check pass (it returns false), No stops
// the receipt (it returns true). The texts above belong to faults with a plain Ok button.
const QString OhneNummern = QStringLiteral(
    "Sie haben keine (gültigen) Serien-/Chargennummern eingegeben - möchten Sie trotzdem buchen");
const QString SummeAbweichend = QStringLiteral(
    "Die Summe der Serien-/Chargen Mengen entspricht nicht der obigen Gesamtmenge - möchten Sie trotzdem buchen");

Db::Connection& con() { return *DataModuleMain->ZConMain; }

// Writes the row straight into the table, past the booking code, so a case can start from any
// stock. It needs no matching row in Stammdaten; pruefen() relies on that.
void serieAnlegen(const QString& artikel, const QString& nummer, double menge, const QDate& eingang,
                  const QString& uhrzeit = QStringLiteral("10:00:00"), int lager = 1,
                  const QString& lagerort = QStringLiteral("L1")) {
    // The date is stored at midnight and the time of day goes as text into a column of its own, so
    // two receipts of one day differ in E_UHRZEIT and not in EINGANGSDATUM.
    con().execute("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE, EINGANGSDATUM, E_UHRZEIT, "
                  "LAGER, LAGERORT) VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {artikel, nummer, menge, QDateTime(eingang, QTime(0, 0)), uhrzeit, lager, lagerort});
}

// Lines of "number;quantity;date".
void zeilenSetzen(QTableWidget& grid, const QStringList& zeilen) {
    // Row 0 holds the titles, so entry 0 goes to row 1. "S3;2;" splits into three cells with an
    // empty last one, while an empty entry sets a single empty cell and leaves a blank line
    // between others. The grid must already have its rows and columns.
    for (int z = 0; z < zeilen.size(); ++z) {
        const QStringList zellen = zeilen[z].split(QLatin1Char(';'));
        // The grid takes ownership of the new item and deletes the one it replaces.
        for (int s = 0; s < zellen.size(); ++s) grid.setItem(z + 1, s, new QTableWidgetItem(zellen[s]));
    }
}

// The reverse of zeilenSetzen(), except that blank lines are dropped and so gaps do not show. The
// separators follow the column count: a line of the three-column list reads "a;1;", one of the
// two-column list "C3;3".
QStringList datenzeilen(const QTableWidget& grid) {
    QStringList t;
    for (int z = 1; z < grid.rowCount(); ++z) {
        QStringList zellen;
        for (int s = 0; s < grid.columnCount(); ++s) zellen << USerienChargenZelle(&grid, z, s);
        if (!zellen.join(QString()).isEmpty()) t << zellen.join(QLatin1Char(';'));
    }
    return t;
}

} // namespace

// The private slots run once per stock database, and those with a _data() function once more per
// data row. The two grids live as long as the test object, so init() has to bring them back to a
// known state before each run.
class TestSerienChargen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup();

    void listenEinrichten();
    void pruefen_data();
    void pruefen();
    void ausgegebeneNummerWiederAngenommen();
    void bekanntLaesstZQueryVar2InRuhe();
    void fuellen_data();
    void fuellen();
    void fuellenUeberHundertZeilen();
    void gleicheNummerZwischenPruefungUndBuchung();

private:
    TervaniTest::DataModuleWithDialogs m_fix;
    QTableWidget m_we, m_wa;
};

// The grids are registered first, then set up, then emptied. Emptying is needed because the
// previous run leaves its lines in the same widgets.
void TestSerienChargen::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    // Has to be set before start(), which is called on the next line.
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    SerienChargenAnmelden(&m_we, &m_wa);
    USerienChargenGridEinrichtung().weGridEinrichten();
    // True selects first in, first out, where the user cannot type into the list.
    // listenEinrichten() switches this off, and the call here turns it on again for the next run.
    USerienChargenGridEinrichtung().waGridEinrichten(true);
    Wareneingang_SerienChargenLeeren(&m_we);
    SerienChargen_WAGridLeeren(&m_wa);
}

void TestSerienChargen::cleanup() { m_fix.finish(); }

void TestSerienChargen::listenEinrichten() {
    // A widget without a parent counts as hidden until something shows it, so this holds because
    // the calls in init() have made both grids visible.
    QVERIFY(!m_we.isHidden() && !m_wa.isHidden());
    // One title row and 100 lines for entries; fuellenUeberHundertZeilen() tests that limit.
    QCOMPARE(m_we.rowCount(), 101);
    QCOMPARE(m_we.columnCount(), 3);
    QCOMPARE(datenzeilen(m_we), QStringList());
    QCOMPARE(USerienChargenZelle(&m_we, 0, 0), QStringLiteral("Serien-/Chargennummer"));
    QCOMPARE(USerienChargenZelle(&m_we, 0, 1), QStringLiteral("Menge"));
    QCOMPARE(USerienChargenZelle(&m_we, 0, 2), QStringLiteral("Haltbarkeitsdatum"));
    QCOMPARE((QList<int>{m_we.columnWidth(0), m_we.columnWidth(1), m_we.columnWidth(2)}), (QList<int>{180, 80, 90}));
    QVERIFY(m_we.editTriggers() != QAbstractItemView::NoEditTriggers);
    // The titles are ordinary cells of row 0, not a header, so they have to be protected one by
    // one while the list itself stays editable.
    QVERIFY(!(m_we.item(0, 0)->flags() & Qt::ItemIsEditable));

    QCOMPARE(m_wa.rowCount(), 101);
    QCOMPARE(m_wa.columnCount(), 2);
    QCOMPARE((QList<int>{m_wa.columnWidth(0), m_wa.columnWidth(1)}), (QList<int>{180, 80}));
    QCOMPARE(m_wa.editTriggers(), QAbstractItemView::NoEditTriggers); // first in, first out
    SerienChargen_WAGridEinrichten(&m_wa, false);
    QVERIFY(m_wa.editTriggers() != QAbstractItemView::NoEditTriggers);

    // Emptying keeps the titles; counting compares exactly.
    zeilenSetzen(m_we, {"a;1;", "A;1;", "a;2;"});
    QCOMPARE(Wareneingang_SerienChargeZaehlen(&m_we, "a"), 2);
    QCOMPARE(Wareneingang_SerienChargeZaehlen(&m_we, "A"), 1);
    Wareneingang_SerienChargenLeeren(&m_we);
    QCOMPARE(datenzeilen(m_we), QStringList());
    QCOMPARE(USerienChargenZelle(&m_we, 0, 2), QStringLiteral("Haltbarkeitsdatum"));
}

// Columns 0, 1 and 2 are number, quantity and best-before date. An empty "meldung" stands for a
// check that shows no dialog at all, and "gesperrt" is the expected return value: true stops the
// receipt.
void TestSerienChargen::pruefen_data() {
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<int>("antwort"); // to the question, NoButton: none asked
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<bool>("gesperrt");
    QTest::addColumn<QPoint>("zelle"); // selected (row, column) after a fault
    const QPoint keine(-1, -1);
    // S1 is in stock for A1 (and S9 only for another article).
    QTest::newRow("im Bestand") << QStringList{"S9;1;", "S1;1;"} << "2" << int(Dlg::NoButton) << Vorhanden << true
                                << QPoint(2, 0);
    // S2 stands in rows 2 and 3, and the selection must land on row 2, the first of the pair, not
    // on the repeat.
    QTest::newRow("zweimal, erste gemeldet")
        << QStringList{"X;1;", "S2;1;", "S2;1;"} << "3" << int(Dlg::NoButton) << Mehrfach << true << QPoint(2, 0);
    // 0 is a number, so it gets the text about values greater than 0. Letters and an empty cell in
    // the next two rows fail earlier, as not numeric.
    QTest::newRow("Menge 0") << QStringList{"S3;0;"} << "1" << int(Dlg::NoButton) << NichtGroesserNull << true
                             << QPoint(1, 1);
    QTest::newRow("Menge Buchstaben") << QStringList{"S3;abc;"} << "1" << int(Dlg::NoButton) << KeineZahl << true
                                      << QPoint(1, 1);
    QTest::newRow("Menge leer") << QStringList{"S3;;"} << "1" << int(Dlg::NoButton) << KeineZahl << true
                                << QPoint(1, 1);
    // The form of the date is right but February has no 31st, so the check must look at the
    // calendar and not just at the pattern.
    QTest::newRow("Datum ungueltig") << QStringList{"S3;1;31.02.2025"} << "1" << int(Dlg::NoButton)
                                     << UngueltigesDatum << true << QPoint(1, 2);
    QTest::newRow("Summe 5 fuer 6, Ja") << QStringList{"S3;2;", "S4;3;"} << "6" << int(Dlg::Yes) << SummeAbweichend
                                        << false << keine;
    // A refused question is not a fault of one cell, so the receipt stops without a selected cell
    // to compare.
    QTest::newRow("Summe 5 fuer 6, Nein") << QStringList{"S3;2;", "S4;3;"} << "6" << int(Dlg::No) << SummeAbweichend
                                          << true << keine;
    // The quantities add up to 2 + 3 = 5, the same as the total, so the sum gives no reason to
    // ask; the missing numbers alone raise the question.
    QTest::newRow("nur Mengen, Ja") << QStringList{";2;", ";3;"} << "5" << int(Dlg::Yes) << OhneNummern << false
                                    << keine;
    QTest::newRow("nur Mengen, Nein") << QStringList{";2;"} << "2" << int(Dlg::No) << OhneNummern << true << keine;
    // The blank line in the middle neither ends the reading nor counts as a fault: 2 + 3 = 5 is
    // still found.
    QTest::newRow("Summe gleich") << QStringList{"S3;2;", "", "S4;3;"} << "5" << int(Dlg::NoButton) << QString()
                                  << false << keine;
    // 0,1 + 0,2 is not exactly 0,3 in binary.
    QTest::newRow("Summe gerundet gleich") << QStringList{"S3;0,1;", "S4;0,2;"} << "0,3" << int(Dlg::NoButton)
                                           << QString() << false << keine;
}

void TestSerienChargen::pruefen() {
    QFETCH(QStringList, zeilen);
    QFETCH(QString, menge);
    QFETCH(int, antwort);
    QFETCH(QString, meldung);
    QFETCH(bool, gesperrt);
    QFETCH(QPoint, zelle);
    serieAnlegen("A1", "S1", 1, QDate(2024, 1, 1));
    serieAnlegen("B", "S9", 1, QDate(2024, 1, 1));
    zeilenSetzen(m_we, zeilen);
    // The answer is queued beforehand because the question is asked and answered inside the check
    // call.
    if (antwort != Dlg::NoButton) m_fix.dialoge->answer(antwort);
    QCOMPARE(Wareneingang_SerienChargenPruefen(&m_we, "A1", menge), gesperrt);
    const QStringList texte = m_fix.dialoge->texts();
    // Comparing the whole list also proves that no second dialog follows the first.
    QCOMPARE(texte, meldung.isEmpty() ? QStringList() : QStringList{meldung});
    // The point carries the row in x and the column in y, the reverse of the usual screen sense.
    if (zelle != QPoint(-1, -1)) {
        QCOMPARE(m_we.currentRow(), zelle.x());
        QCOMPARE(m_we.currentColumn(), zelle.y());
        QCOMPARE(m_fix.dialoge->shown().last().buttons, int(Dlg::Ok));
        // A bad date, in column 2, comes as a warning; faults in number or quantity come as
        // errors.
        QCOMPARE(m_fix.dialoge->shown().last().kind, zelle.y() == 2 ? Dlg::Kind::Warning : Dlg::Kind::Error);
    }
}

void TestSerienChargen::ausgegebeneNummerWiederAngenommen() {
    serieAnlegen("A1", "S1", 1, QDate(2024, 1, 1));
    QVERIFY(Wareneingang_SerienChargeVorhanden("A1", "S1"));
    // Upper and lower case are different numbers on each database, whatever its own text
    // comparison does. The next line shows that a number belongs to its article: S1 of A1 does not
    // block S1 of B.
    QVERIFY(!Wareneingang_SerienChargeVorhanden("A1", "s1"));
    QVERIFY(!Wareneingang_SerienChargeVorhanden("B", "S1"));
    // Issued whole: the row is gone, the number may come in again.
    con().execute("DELETE FROM Seriennummern WHERE ARTIKELNUMMER = 'A1'");
    zeilenSetzen(m_we, {"S1;1;1.2.2025"});
    QVERIFY(!Wareneingang_SerienChargenPruefen(&m_we, "A1", "1"));
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    // The date in another accepted form is written back in the short format.
    QCOMPARE(USerienChargenZelle(&m_we, 1, 2), QStringLiteral("01.02.2025"));
}

// Wareneingang_SerienChargeBekannt() must leave a result set open that its caller is still reading
// from ZQueryVar2. If it ran its own statement there, the caller would lose its row in the middle
// of the work.
void TestSerienChargen::bekanntLaesstZQueryVar2InRuhe() {
    serieAnlegen("A1", "S1", 1, QDate(2024, 1, 1));
    TAusleihe<Db::Query> gehalten(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
    gehalten->setSql("SELECT ARTIKELNUMMER FROM Seriennummern");
    QVERIFY(gehalten->open());
    QVERIFY(Wareneingang_SerienChargeBekannt("A1", "S1"));
    QVERIFY(!Wareneingang_SerienChargeBekannt("A1", "S2"));
    QVERIFY(gehalten->active());
    QCOMPARE(gehalten->value("ARTIKELNUMMER").toString(), QStringLiteral("A1"));
    // The lookup also leaves ZQueryVar4 closed when it returns.
    QVERIFY(!DataModuleMain->ZQueryVar4->active());
}

// Status 0 goes with a return of true, 1 with a quantity that is no number and 2 with one that
// cannot be covered. "gewaehlt" is the entry for the location of the oldest batch, or -1 where the
// choice stays untouched.
void TestSerienChargen::fuellen_data() {
    QTest::addColumn<QString>("menge");
    QTest::addColumn<bool>("gefuellt");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<int>("gewaehlt"); // entry of the location choice
    // Batches C3 (3, older, at L1) and C4 (4, at L2); the choice lists L2 first.
    QTest::newRow("5 aus 3 und 4") << "5" << true << 0 << QStringList{"C3;3", "C4;2"} << 1;
    QTest::newRow("genau 7") << "7" << true << 0 << QStringList{"C3;3", "C4;4"} << 1;
    QTest::newRow("Teil der ersten") << "2,5" << true << 0 << QStringList{"C3;2,5"} << 1;
    // The stock is 3 + 4 = 7, so 8 is refused and no partial list stays behind, yet the location
    // of C3 is still chosen.
    QTest::newRow("8 zu viel") << "8" << false << 2 << QStringList() << 1;
    QTest::newRow("leer") << "" << false << 1 << QStringList() << -1;
    QTest::newRow("Buchstaben") << "x" << false << 1 << QStringList() << -1;
    // -1 passes as a number, so the call reports success with status 0, but there is nothing to
    // hand out: the list stays empty and no location is chosen.
    QTest::newRow("minus 1") << "-1" << true << 0 << QStringList() << -1;
}

void TestSerienChargen::fuellen() {
    QFETCH(QString, menge);
    QFETCH(bool, gefuellt);
    QFETCH(int, status);
    QFETCH(QStringList, zeilen);
    QFETCH(int, gewaehlt);
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1) VALUES ('A1', 'Artikel')");
    // C4 is inserted first and has the earlier time of day, but the later date. Neither insertion
    // order nor the time alone would therefore put C3 first; the date has to decide.
    serieAnlegen("A1", "C4", 4, QDate(2024, 3, 1), "08:00:00", 1, "L2");
    serieAnlegen("A1", "C3", 3, QDate(2024, 2, 1), "09:00:00", 1, "L1");
    // Older and larger than both batches of A1, so it would come first if the fill did not keep to
    // the article.
    serieAnlegen("B", "C1", 9, QDate(2023, 1, 1));
    // The fill gets no article as an argument. A1 is therefore made the current record of
    // ZQueryMain before ZQuerySerienChargen is opened again to read the new rows.
    Db::Query* artikel = DataModuleMain->ZQueryMain;
    artikel->close();
    QVERIFY(artikel->open());
    QVERIFY(artikel->locate("ARTIKELNUMMER", "A1"));
    DataModuleMain->ZQuerySerienChargen->close();
    QVERIFY(DataModuleMain->ZQuerySerienChargen->open());

    // A line left from an earlier fill; it must be gone in all rows of the table, also where the
    // fill is refused.
    zeilenSetzen(m_wa, {"alt;1"});
    QComboBox lagerorte;
    lagerorte.addItems({"L2 | 1 [Bstd.: 4]", "L1 | 1 [Bstd.: 3]"});
    lagerorte.setCurrentIndex(-1);
    // A value that is none of the expected codes, so a status that is not written shows up even
    // where 0 is expected.
    int st = -7;
    QCOMPARE(SerienChargen_InWarenausgangUebernehmen(&m_wa, menge, &lagerorte, st), gefuellt);
    QCOMPARE(st, status);
    QCOMPARE(datenzeilen(m_wa), zeilen);
    QCOMPARE(lagerorte.currentIndex(), gewaehlt);
}

void TestSerienChargen::fuellenUeberHundertZeilen() {
    // 101 numbers of 1 cannot fit the 100 lines: status 2, empty list.
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1) VALUES ('A1', 'Artikel')");
    // One transaction around all 101 inserts, N000 to N100, instead of one for each.
    Db::inTransaktion(con(), [] {
        for (int i = 0; i < 101; ++i)
            serieAnlegen("A1", QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')), 1, QDate(2024, 1, 1));
    });
    Db::Query* artikel = DataModuleMain->ZQueryMain;
    artikel->close();
    QVERIFY(artikel->open());
    QVERIFY(artikel->locate("ARTIKELNUMMER", "A1"));
    DataModuleMain->ZQuerySerienChargen->close();
    QVERIFY(DataModuleMain->ZQuerySerienChargen->open());
    int st = 0;
    // The location choice may be null; the list is filled all the same.
    QVERIFY(SerienChargen_InWarenausgangUebernehmen(&m_wa, "100", nullptr, st));
    QCOMPARE(datenzeilen(m_wa).size(), 100);
    // The stock of 101 would be enough, but the lines are not, and this gives the same status 2 as
    // too little stock. The 100 lines of the call before must be cleared too.
    QVERIFY(!SerienChargen_InWarenausgangUebernehmen(&m_wa, "101", nullptr, st));
    QCOMPARE(st, 2);
    QCOMPARE(datenzeilen(m_wa), QStringList());
}

void TestSerienChargen::gleicheNummerZwischenPruefungUndBuchung() {
    // The check passes; another workstation then receives the same number
    // before this receipt writes its rows.
    zeilenSetzen(m_we, {"S7;1;"});
    QVERIFY(!Wareneingang_SerienChargenPruefen(&m_we, "A1", "1"));
    Db::Connection andere;
    // A second connection with the same settings plays the other workstation, so its insert is
    // independent of the transaction opened on con() below.
    andere.copySettings(con());
    andere.connect();
    andere.execute("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE) VALUES ('A1', 'S7', 1)");
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LAGERBESTAND) VALUES ('A1', 'A', 0)");
    // The key of Seriennummern refuses the second row; the receipt's
    // transaction goes back whole.
    QVERIFY_THROWS_EXCEPTION(Db::DatabaseError, Db::inTransaktion(con(), [] {
                                 // The stock is raised before the insert that fails, so the
                                 // rollback has something to undo: 0 becomes 1 inside the
                                 // transaction and must read 0 afterwards.
                                 con().execute("UPDATE Stammdaten SET LAGERBESTAND = LAGERBESTAND + 1 "
                                               "WHERE ARTIKELNUMMER = 'A1'");
                                 serieAnlegen("A1", "S7", 1, QDate(2024, 1, 1));
                             }));
    QCOMPARE(TervaniTest::ersterWert(con(), "SELECT LAGERBESTAND FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").toDouble(),
             0.0);
    // The one row left is that of the other workstation.
    QCOMPARE(TervaniTest::ersterWert(con(), "SELECT COUNT(*) FROM Seriennummern").toInt(), 1);
    andere.disconnect();
}

TERVANI_TEST_MAIN(TestSerienChargen)
#include "tst_serienchargen.moc"
