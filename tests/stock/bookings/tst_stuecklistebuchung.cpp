// The bill of materials of a goods receipt, once per kind of stock database:
// the component issues a received finished part books, the check codes, the
// overbooking question, No to the booking question, all-or-nothing under a
// failing component step, and a component stock taken by another
// workstation between the check and the transaction.

#include "BackendZeilen.h"
#include "Bestandsabfragen.h"
#include "TestMain.h"

#include "bookings/bom/Stueckliste.h"
#include "bookings/receipt/WareneingangBuchung.h"
#include "datamodule/DataModuleMain.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "routines/Meldungen.h"

using TervaniTest::meldung;

using namespace TervaniTest::Bestand;

namespace {

// Thirty days before it, 8 February 2026, is the old issue date that ort() gives each location.
const QDate Datum(2026, 3, 10); // the receipt's date; the components carry today's

// A null value becomes 0.0, so a missing article and an empty stock look alike here.
double bestand(const char* artikel) {
    return wert(QStringLiteral("SELECT LAGERBESTAND FROM Stammdaten WHERE ARTIKELNUMMER = ?"), {QLatin1String(artikel)})
        .toDouble();
}

// Returns the variant and not a number because callers must tell a deleted location row (null)
// from one that is still there with stock 0.
QVariant ortbestand(const char* artikel, const char* ort = "K") {
    return wert(QStringLiteral("SELECT LAGERORTBESTAND FROM Lagerorte WHERE ARTIKELNUMMER = ? AND LAGER = 1 AND "
                               "LAGERORT = ?"),
                {QLatin1String(artikel), QLatin1String(ort)});
}

// Four units make a pallet for each article, which is what the pallet figure in
// komponentenGebucht() rests on. Without a price VK_EURO stays null.
void artikel(const char* nummer, double lagerbestand, const QVariant& vk = QVariant()) {
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND, VK_EURO, "
                                 "VERPACKUNGSEINHEIT_PALETTEN) VALUES (?, ?, ?, 4)"),
                  {QLatin1String(nummer), lagerbestand, vk});
}

// The location stock is written apart from LAGERBESTAND and need not agree with it: K1 starts with
// 20 in all but 10 at its location, so the tests can see which of the two a step uses.
void ort(const char* artikel, const char* lagerort, double bestand, const QVariant& gesperrt = QVariant()) {
    con().execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, GESPERRT, "
                                 "AUSGANGSDATUM) VALUES (?, 1, ?, ?, ?, ?)"),
                  {QLatin1String(artikel), QLatin1String(lagerort), bestand, gesperrt, Datum.addDays(-30).startOfDay()});
}

// The parent is always finished part F, and "menge" is the amount for one piece of it. The
// variants let a case leave warehouse, location or amount null.
void komponente(const char* artikel, const QVariant& lager, const QVariant& lagerort, const QVariant& menge,
                const QString& bemerkung = QString()) {
    con().execute(QStringLiteral("INSERT INTO Stckliste (FERTIGTEIL_ARTNUMMER, KOMP_ARTNUMMER, KOMP_LAGER, "
                                 "KOMP_LAGERORT, KOMP_MENGE, KOMP_BEMERKUNG1) VALUES ('F', ?, ?, ?, ?, ?)"),
                  {QLatin1String(artikel), lager, lagerort, menge, bemerkung});
}

// Everything a receipt with components may write, as one comparable list.
QStringList stand() {
    // The number of location rows and the receipt counter are included, so a freed location or a
    // used-up receipt number shows as a difference too. A deleted location appears as an empty
    // text, a stock of zero as "0".
    QStringList s;
    for (const char* a : {"F", "K1", "K2"}) s << QString::number(bestand(a));
    s << QString::number(anzahl(QStringLiteral("Lagerorte"))) << ortbestand("K1").toString()
      << ortbestand("K2").toString() << QString::number(anzahl(QStringLiteral("Eingang")))
      << QString::number(anzahl(QStringLiteral("Ausgang"))) << wert(QStringLiteral("SELECT WENUMMER FROM ALSYSTEM")).toString();
    return s;
}

} // namespace

class TestStuecklisteBuchung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup() { m_fix.finish(); }

    void komponentenGebucht();
    void lagerortGeleert_data();
    void lagerortGeleert();
    void ueberbucht_data();
    void ueberbucht();
    void pruefcodes_data();
    void pruefcodes();
    void ohneStueckliste();
    void fehlerInKomponente_data();
    void fehlerInKomponente();
    void bestandVonAnderemGenommen_data();
    void bestandVonAnderemGenommen();

private:
    bool mariaDb() const { return TervaniTest::zeilenBackend() == TervaniTest::Backend::MariaDb; }
    void fehlerAusloesen(const QString& tabelle, const QString& ereignis);
    TWareneingangDaten eingang(const QString& menge = QStringLiteral("3")) const;

    TervaniTest::DataModuleWithDialogs m_fix;
};

// Lays down the same starting stock for each run. Tests that need other figures change them with
// an UPDATE before they call the booking.
void TestStuecklisteBuchung::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    // A failed check inside start() returns from start() alone, so without this line the inserts
    // below would run on a fixture that did not come up.
    if (QTest::currentTestFailed()) return;
    artikel("F", 0);
    artikel("K1", 20, 2.5);
    artikel("K2", 8);
    // Z is known as a location of warehouse 1 but gets no row in Lagerorte. That gap is what the
    // case with code 9 needs.
    for (const char* o : {"F", "K", "Z"})
        con().execute(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, ?)"), {QLatin1String(o)});
    ort("K1", "K", 10);
    ort("K2", "K", 8);
    // The next receipt is then suggested as 101, and its component issues carry "101S".
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET WENUMMER = 100"));
    // The rows above were written past the data module, so its tables are read again to see the
    // new counter and articles.
    DataModuleMain->ZTblSystem->refresh();
    DataModuleMain->ZQueryMain->refresh();
}

// Builds a complete receipt into location F, away from the components at K. The defaults supply
// the suggested number, so this has to be called after init() has set the counter, and again for
// each further receipt.
TWareneingangDaten TestStuecklisteBuchung::eingang(const QString& menge) const {
    TWareneingangDaten d = Wareneingang_Vorgaben();
    d.artikelnummer = QStringLiteral("F");
    d.menge = menge;
    d.datum = Datum;
    d.lager = QStringLiteral("1");
    d.lagerort = QStringLiteral("F");
    d.sachbearbeiter = QStringLiteral("Meier");
    d.bemerkungen = {QStringLiteral("WE 1"), QStringLiteral("WE 2"), QStringLiteral("WE 3"), QStringLiteral("WE 4"),
                     QStringLiteral("WE 5")};
    d.kundennummer = QStringLiteral("K-9");
    d.nummer = d.vorgeschlageneNummer; // 101
    d.lagerortFreigeben = QStringLiteral("J");
    return d;
}

// Makes the given event on the given table fail inside the database, so the error arises in the
// middle of the real booking. The two branches exist because MariaDB raises an error with SIGNAL
// and the other database with a named exception.
void TestStuecklisteBuchung::fehlerAusloesen(const QString& tabelle, const QString& ereignis) {
    if (mariaDb()) {
        con().executeCommand(QStringLiteral("CREATE TRIGGER TR_TESTFEHLER BEFORE %1 ON %2 FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Testfehler'")
                                 .arg(ereignis, tabelle));
        // The fixture is reused between runs, so a trigger left behind would make later bookings
        // fail. The removal is handed over here at once and does not depend on how the test ends.
        m_fix.nachTest(QStringLiteral("DROP TRIGGER TR_TESTFEHLER"));
        return;
    }
    // The exception has to exist before the trigger that raises it can be created.
    con().executeCommand(QStringLiteral("CREATE EXCEPTION E_TESTFEHLER 'Testfehler'"));
    // The place markers are numbered, so the table (%2) may stand before the event (%1) although
    // the arguments come in the other order.
    con().executeCommand(
        QStringLiteral("CREATE TRIGGER TR_TESTFEHLER FOR %2 BEFORE %1 AS BEGIN EXCEPTION E_TESTFEHLER; END")
            .arg(ereignis, tabelle));
    // The trigger uses the exception, so it is listed for removal ahead of it.
    m_fix.nachTest(QStringLiteral("DROP TRIGGER TR_TESTFEHLER"));
    m_fix.nachTest(QStringLiteral("DROP EXCEPTION E_TESTFEHLER"));
}

// A receipt of 3 finished parts whose bill lists 2 of K1 and 1 of K2: the
// issues of 6 and 3 with today's date, the receipt's number + "S", clerk and
// customer; the component's own remark or the receipt's; the stocks lowered
// and LETZTER_WA / AUSGANGSDATUM moved to today; PREIS the component's VK.
void TestStuecklisteBuchung::komponentenGebucht() {
    komponente("K1", 1, "K", 2);
    komponente("K2", 1, "K", 1, QStringLiteral("eigene"));
    m_fix.dialoge->answer(Dlg::Yes); // 1351
    TWareneingangDaten d = eingang();
    QVERIFY(Wareneingang_Durchfuehren(d));
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(1351)});

    const QDate heute = QDate::currentDate();
    const auto k1 = UErsteZeile(con(), QStringLiteral("SELECT LIEFERMENGE, AUFTRAGSNUMMER, SACHBEARBEITER, KUNDENNUMMER, "
                                                      "LIEFERDATUM, BEMERKUNG, BEMERKUNG4, PREIS, AKTGESAMTLAGERBESTAND, "
                                                      "LAGER, LAGERORT, PALETTEN FROM Ausgang WHERE ARTIKELNUMMER = 'K1'"));
    QVERIFY(k1);
    // 3 finished parts times 2 pieces each.
    QCOMPARE(k1->at(0).toDouble(), 6.0);
    QCOMPARE(k1->at(1).toString(), QStringLiteral("101S"));
    QCOMPARE(k1->at(2).toString(), QStringLiteral("Meier"));
    QCOMPARE(k1->at(3).toString(), QStringLiteral("K-9"));
    // The issue carries the current day and not the receipt's own date, Datum.
    QCOMPARE(k1->at(4).toDateTime().date(), heute);
    QCOMPARE(k1->at(5).toString(), QStringLiteral("WE 1"));
    QCOMPARE(k1->at(6).toString(), QStringLiteral("WE 4"));
    QCOMPARE(k1->at(7).toDouble(), 2.5);
    // The total stock of the article after the issue, 20 - 6 = 14, not the 4 left at the location.
    QCOMPARE(k1->at(8).toDouble(), 14.0);
    QCOMPARE(k1->at(9).toInt(), 1);
    QCOMPARE(k1->at(10).toString(), QStringLiteral("K"));
    QCOMPARE(k1->at(11).toInt(), 0);
    QCOMPARE(wert(QStringLiteral("SELECT BEMERKUNG FROM Ausgang WHERE ARTIKELNUMMER = 'K2'")).toString(),
             QStringLiteral("eigene"));
    // The component's own remark replaces the first remark line alone; the second still comes from
    // the receipt.
    QCOMPARE(wert(QStringLiteral("SELECT BEMERKUNG2 FROM Ausgang WHERE ARTIKELNUMMER = 'K2'")).toString(),
             QStringLiteral("WE 2"));
    // K2 has no sales price, which reads as 0 here.
    QCOMPARE(wert(QStringLiteral("SELECT PREIS FROM Ausgang WHERE ARTIKELNUMMER = 'K2'")).toDouble(), 0.0);

    QCOMPARE(bestand("K1"), 14.0);
    // 14 pieces at 4 to a pallet are 3.5 pallets, kept as 4.
    QCOMPARE(wert(QStringLiteral("SELECT LAGERBESTAND_PALETTEN FROM Stammdaten WHERE ARTIKELNUMMER = 'K1'")).toInt(), 4);
    QCOMPARE(wert(QStringLiteral("SELECT LETZTER_WA FROM Stammdaten WHERE ARTIKELNUMMER = 'K1'")).toDateTime().date(),
             heute);
    QCOMPARE(ortbestand("K1").toDouble(), 4.0);
    QCOMPARE(wert(QStringLiteral("SELECT AUSGANGSDATUM FROM Lagerorte WHERE ARTIKELNUMMER = 'K1'")).toDateTime().date(),
             heute);
    // The former issue date moves into the column for the last but one when today's date takes its
    // place.
    QCOMPARE(wert(QStringLiteral("SELECT VORLETZTES_AUSGANGSDATUM FROM Lagerorte WHERE ARTIKELNUMMER = 'K1'"))
                 .toDateTime()
                 .date(),
             Datum.addDays(-30));
    QCOMPARE(ortbestand("K2").toDouble(), 5.0);
    QCOMPARE(bestand("F"), 3.0);
    // The receipt itself keeps the plain number; the "S" marks its component issues.
    QCOMPARE(wert(QStringLiteral("SELECT AUFTRAGSNUMMER FROM Eingang")).toString(), QStringLiteral("101"));
}

void TestStuecklisteBuchung::lagerortGeleert_data() {
    QTest::addColumn<QString>("freigeben");
    QTest::addColumn<bool>("geloescht");
    QTest::newRow("J") << "J" << true;
    // Mode 'F' can ask before it frees a location, as bestandVonAnderemGenommen() shows for the
    // finished part. For a component it frees the row straight away.
    QTest::newRow("F frei ohne Frage") << "F" << true;
    QTest::newRow("N") << "N" << false;
}

// A component issue that empties its location frees the row unless the
// setting is 'N', without a question.
void TestStuecklisteBuchung::lagerortGeleert() {
    QFETCH(QString, freigeben);
    QFETCH(bool, geloescht);
    komponente("K2", 1, "K", 2); // 3 x 2 = 6 of 8
    // The location is set to exactly the 6 needed and ends at 0, while the article stock goes from
    // 8 to 2. So the location's own stock decides whether its row is freed.
    con().execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = 6 WHERE ARTIKELNUMMER = 'K2'"));
    m_fix.dialoge->answer(Dlg::Yes);
    TWareneingangDaten d = eingang();
    d.lagerortFreigeben = freigeben;
    QVERIFY(Wareneingang_Durchfuehren(d));
    // Null means that the row is gone; with 'N' it stays with stock 0.
    QCOMPARE(ortbestand("K2").isNull(), geloescht);
    if (!geloescht) QCOMPARE(ortbestand("K2").toDouble(), 0.0);
    QCOMPARE(bestand("K2"), 2.0);
}

void TestStuecklisteBuchung::ueberbucht_data() {
    QTest::addColumn<int>("antwort");
    QTest::newRow("Ja") << int(Dlg::Yes);
    QTest::newRow("Nein") << int(Dlg::No);
}

// Location stock 5 while the receipt needs 6: question 1352 before the
// transaction; Yes books and leaves -1, No cancels the whole receipt.
void TestStuecklisteBuchung::ueberbucht() {
    QFETCH(int, antwort);
    komponente("K1", 1, "K", 2);
    // The article still has 20 in total, so the question depends on the stock of the location: 5 -
    // 6 = -1.
    con().execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = 5 WHERE ARTIKELNUMMER = 'K1'"));
    // Taken after the UPDATE, so that the comparison shows what the receipt changed and not the
    // preparation.
    const QStringList vorher = stand();
    m_fix.dialoge->answer(Dlg::Yes); // 1351
    m_fix.dialoge->answer(antwort);  // 1352
    TWareneingangDaten d = eingang();
    QCOMPARE(Wareneingang_Durchfuehren(d), antwort == Dlg::Yes);
    QCOMPARE(m_fix.dialoge->texts(), (QStringList{meldung(1351), meldung(1352)}));
    if (antwort == Dlg::Yes) {
        QCOMPARE(ortbestand("K1").toDouble(), -1.0);
        QCOMPARE(bestand("F"), 3.0);
    } else {
        // After No the receipt number is unused as well, since stand() includes the counter.
        QCOMPARE(stand(), vorher);
    }
}

// Each row breaks one thing about the component and leaves the rest valid, so the code can be
// traced to that single cause.
void TestStuecklisteBuchung::pruefcodes_data() {
    QTest::addColumn<QString>("komponente");
    QTest::addColumn<QVariant>("lager");
    QTest::addColumn<QVariant>("lagerort");
    QTest::addColumn<QVariant>("menge");
    QTest::addColumn<QString>("vorher"); // a statement that sets the case up
    QTest::addColumn<int>("code");
    const QVariant leer;
    QTest::newRow("1 ohne Lager") << "K1" << leer << QVariant("K") << QVariant(1.0) << "" << 1;
    // An empty text, not null, counts as no location.
    QTest::newRow("3 ohne Lagerort") << "K1" << QVariant(1) << QVariant("") << QVariant(1.0) << "" << 3;
    // An amount of 0 and a missing amount have codes of their own, 4 and 5.
    QTest::newRow("4 Menge 0") << "K1" << QVariant(1) << QVariant("K") << QVariant(0.0) << "" << 4;
    QTest::newRow("5 ohne Menge") << "K1" << QVariant(1) << QVariant("K") << leer << "" << 5;
    QTest::newRow("6 unbekannt") << "K9" << QVariant(1) << QVariant("K") << QVariant(1.0) << "" << 6;
    // X is unknown in Lager and gives 7. Z, further down, is known there but holds no stock row
    // for K1, which gives 9.
    QTest::newRow("7 kein Lager") << "K1" << QVariant(1) << QVariant("X") << QVariant(1.0) << "" << 7;
    // The lower case 'j' must block just as the capital 'J' in the case with code 10 does.
    QTest::newRow("8 Lager gesperrt") << "K1" << QVariant(1) << QVariant("K") << QVariant(1.0)
                                      << "UPDATE Lager SET GESPERRT = 'j' WHERE LAGERORT = 'K'" << 8;
    QTest::newRow("9 kein Lagerort") << "K1" << QVariant(1) << QVariant("Z") << QVariant(1.0) << "" << 9;
    QTest::newRow("10 Lagerort gesperrt") << "K1" << QVariant(1) << QVariant("K") << QVariant(1.0)
                                          << "UPDATE Lagerorte SET GESPERRT = 'J' WHERE ARTIKELNUMMER = 'K1'" << 10;
}

// A faulty component row cancels the whole receipt before its transaction,
// without a message of its own; nothing stays. The first faulty row in the
// order of the component numbers gives the code (K0 passes, K1 fails).
void TestStuecklisteBuchung::pruefcodes() {
    // This local hides the function of the same name, so the call that adds K0 needs the leading
    // "::".
    QFETCH(QString, komponente);
    QFETCH(QVariant, lager);
    QFETCH(QVariant, lagerort);
    QFETCH(QVariant, menge);
    QFETCH(QString, vorher);
    QFETCH(int, code);
    // K0 is a faultless component that sorts before K1 and K9, so the check has to go past a good
    // row before it meets the bad one.
    artikel("K0", 5);
    ort("K0", "K", 5);
    ::komponente("K0", 1, "K", 1);
    con().execute(QStringLiteral("INSERT INTO Stckliste (FERTIGTEIL_ARTNUMMER, KOMP_ARTNUMMER, KOMP_LAGER, "
                                 "KOMP_LAGERORT, KOMP_MENGE) VALUES ('F', ?, ?, ?, ?)"),
                  {komponente, lager, lagerort, menge});
    if (!vorher.isEmpty()) con().execute(vorher);
    // Reading and checking are called directly first because the booking does not show the code.
    // The 3 is the number of finished parts, the same as in eingang().
    const QList<TStuecklisteKomponente> liste = UStuecklisteKomponentenLesen(con(), QStringLiteral("F"));
    QCOMPARE(liste.size(), 2);
    QCOMPARE(UStuecklistePruefen(con(), liste, 3), code);

    const QStringList vorherStand = stand();
    m_fix.dialoge->answer(Dlg::Yes);
    TWareneingangDaten d = eingang();
    QVERIFY(!Wareneingang_Durchfuehren(d));
    QCOMPARE(stand(), vorherStand);
    // The question about booking the components is the one dialog shown; the refusal itself is
    // reported through the return value.
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(1351)});
}

// No to 1351: the receipt is booked alone. An article without components
// tells so with 1350 and is booked alone.
void TestStuecklisteBuchung::ohneStueckliste() {
    komponente("K1", 1, "K", 2);
    m_fix.dialoge->answer(Dlg::No);
    TWareneingangDaten d = eingang();
    QVERIFY(Wareneingang_Durchfuehren(d));
    QCOMPARE(anzahl(QStringLiteral("Ausgang")), 0);
    QCOMPARE(bestand("F"), 3.0);
    QCOMPARE(ortbestand("K1").toDouble(), 10.0);

    // Takes the bill away, so the second receipt of F meets an article without components.
    con().execute(QStringLiteral("DELETE FROM Stckliste"));
    // Built anew, so that the number is suggested again after the first receipt.
    d = eingang();
    // No answer is queued: 1350 tells something and asks nothing.
    QVERIFY(Wareneingang_Durchfuehren(d));
    QCOMPARE(m_fix.dialoge->texts().last(), meldung(1350));
    QCOMPARE(anzahl(QStringLiteral("Ausgang")), 0);
    QCOMPARE(bestand("F"), 6.0);
}

// The codes name the booking step that failed. They are a different series from those in
// pruefcodes(), where 1 and 5 stand for missing entries in the bill.
void TestStuecklisteBuchung::fehlerInKomponente_data() {
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("ereignis");
    QTest::addColumn<int>("code");
    QTest::newRow("Lagerort") << "Lagerorte"
                              << "DELETE" << 1;
    QTest::newRow("Warenbewegung") << "Ausgang"
                                   << "INSERT" << 5;
}

// A component step that fails with a database error: the receipt, the
// components booked before it and the counter are rolled back; the module's
// code is shown after the rollback.
void TestStuecklisteBuchung::fehlerInKomponente() {
    QFETCH(QString, tabelle);
    QFETCH(QString, ereignis);
    QFETCH(int, code);
    // K1 keeps 10 - 6 = 4 at its location, so its row is not deleted. With the DELETE trigger the
    // error therefore comes at K2, after K1 has been booked, and the rollback must undo K1 as
    // well. With the INSERT trigger the first issue already fails.
    komponente("K1", 1, "K", 2);
    komponente("K2", 1, "K", 1); // empties K2's location: 3 of 3
    con().execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = 3 WHERE ARTIKELNUMMER = 'K2'"));
    fehlerAusloesen(tabelle, ereignis);
    // Taken once the stock and the trigger are in place, so whatever differs later comes from the
    // failed receipt.
    const QStringList vorher = stand();
    m_fix.dialoge->answer(Dlg::Yes);
    TWareneingangDaten d = eingang();
    QVERIFY(!Wareneingang_Durchfuehren(d));
    QCOMPARE(stand(), vorher);
    QCOMPARE(m_fix.dialoge->texts().last(), StuecklisteFehlerText + QString::number(code));
    QCOMPARE(m_fix.dialoge->shown().last().kind, Dlg::Kind::Error);
}

void TestStuecklisteBuchung::bestandVonAnderemGenommen_data() {
    QTest::addColumn<int>("antwort"); // to 1352, asked when the flow asks again
    QTest::newRow("Nein") << int(Dlg::No);
    QTest::newRow("Ja") << int(Dlg::Yes);
}

// After the check passed, another workstation takes 5 of K1's 10 while this
// one answers the freeing question of mode 'F' (the finished part's location
// reaches 0). Under lock the component now goes below 0: rollback, the flow
// checks again and asks 1352 once; No leaves nothing, Yes books to -1.
void TestStuecklisteBuchung::bestandVonAnderemGenommen() {
    komponente("K1", 1, "K", 2);
    // A negative stock of 3 is filled up to exactly 0 by the receipt of 3, and this brings up the
    // freeing question in mode 'F'. The question is the moment at which the other workstation can
    // step in.
    ort("F", "F", -3);
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    // The handler already in place is kept and called first by the new one, so the fixture goes on
    // seeing each dialog.
    const auto alt = m_fix.dialoge->onShown;
    int genommen = 0;
    m_fix.dialoge->onShown = [&](const Dlg::Shown& box) {
        alt(box);
        // The counter rises when the freeing question appears and at no other dialog. The first
        // time it is still 0 and the stock is taken; when the question comes back after the second
        // check, the handler leaves the stock alone.
        if (box.text != WeTextNullFrage || genommen++) return;
        // Leaves 5 of the 10, so the 6 pieces needed lead to -1.
        b.execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = LAGERORTBESTAND - 5 WHERE ARTIKELNUMMER = 'K1'"));
    };
    QFETCH(int, antwort);
    m_fix.dialoge->answer(Dlg::Yes);                          // 1351
    m_fix.dialoge->answer(Dlg::Yes);                          // free F's location
    m_fix.dialoge->answer(antwort);                           // 1352
    // After Yes the flow goes through the freeing question once more, so a fourth answer is
    // needed; after No it ends before that.
    if (antwort == Dlg::Yes) m_fix.dialoge->answer(Dlg::Yes); // the freeing question again
    TWareneingangDaten d = eingang();
    d.lagerortFreigeben = QStringLiteral("F");
    // The result is kept and compared further down, because a failing QCOMPARE returns at once and
    // would skip the clearing up.
    const bool gebucht = Wareneingang_Durchfuehren(d);
    // The handler refers to local variables of this test and must not outlive it, so the old one
    // goes back before the first comparison.
    m_fix.dialoge->onShown = alt;
    b.disconnect();
    QCOMPARE(gebucht, antwort == Dlg::Yes);
    QCOMPARE(m_fix.dialoge->texts().count(meldung(1352)), 1);
    if (antwort == Dlg::No) {
        // The 5 taken by the other workstation stay taken: the rollback covers the receipt's own
        // changes alone.
        QCOMPARE(ortbestand("K1").toDouble(), 5.0);
        QCOMPARE(ortbestand("F", "F").toDouble(), -3.0);
        QCOMPARE(bestand("F"), 0.0);
        QCOMPARE(anzahl(QStringLiteral("Eingang")) + anzahl(QStringLiteral("Ausgang")), 0);
    } else {
        QCOMPARE(ortbestand("K1").toDouble(), -1.0);
        // -3 + 3 = 0, and the Yes to the freeing question removes the row, hence null instead of
        // 0.
        QCOMPARE(ortbestand("F", "F"), QVariant());
        QCOMPARE(bestand("F"), 3.0);
    }
}

TERVANI_TEST_MAIN(TestStuecklisteBuchung)
#include "tst_stuecklistebuchung.moc"
