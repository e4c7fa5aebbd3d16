// The goods receipt transaction on the data module's stock connection, once
// per kind of stock database: what each table gets, the date modes, freeing a
// location at 0, the open order, the purchase price, the receipt number,
// all-or-nothing under an injected failure, the article-change check, a
// locked article, a question answered while another workstation books, and
// two threads booking one article at once.

#include "BackendZeilen.h"
#include "Bestandsabfragen.h"
#include "TestMain.h"

#include "bookings/receipt/WareneingangBuchung.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QThread>
#include <memory>

using namespace TervaniTest::Bestand;

namespace {

const QDate Datum(2026, 3, 10);
// The ß is one character but two bytes in UTF-8, so a column or a cut that counts bytes would
// shorten this name and fail the comparison in neuerLagerort.
const QString Lieferant30 = QStringLiteral("Lieferant mit dreißig Zeichen!"); // 30 characters
// Callers append one letter to reach the full 30 characters: eingang() adds Y, neuerLagerort adds
// Z.
const QString Bearbeiter30 = QStringLiteral("Sachbearbeiterin Mustermann-X"); // 29, +1 below

// The column name goes into the statement as text because SQL cannot bind identifiers; warehouse
// and location are bound as values. The article is fixed to A1.
QVariant ortWert(const char* spalte, int lager = 1, const QString& ort = QStringLiteral("R1")) {
    return wert(QStringLiteral("SELECT %1 FROM Lagerorte WHERE ARTIKELNUMMER = 'A1' AND LAGER = ? AND LAGERORT = ?")
                    .arg(QLatin1String(spalte)),
                {lager, ort});
}

// A complete receipt that books as it stands; each test changes just the fields it is about. Mode
// N leaves the purchase price alone and no receipt number is set. The remarks count from 0, so
// index 9 ends up in the column BEMERKUNG10.
TWareneingangDaten eingang(const QString& menge = QStringLiteral("5")) {
    TWareneingangDaten d;
    d.artikelnummer = QStringLiteral("A1");
    d.menge = menge;
    d.datum = Datum;
    d.lager = QStringLiteral("1");
    d.lagerort = QStringLiteral("R1");
    d.sachbearbeiter = Bearbeiter30 + u'Y';
    d.bemerkungen[0] = QStringLiteral("Bemerkung 1");
    d.bemerkungen[9] = QStringLiteral("Bemerkung 10");
    d.kundennummer = QStringLiteral("K7");
    d.preisModus = u'N';
    d.lagerortFreigeben = QStringLiteral("J");
    return d;
}

// Writes the location row alone and leaves LAGERBESTAND of the article at its own value. The total
// and the location therefore need not agree in these tests, and the two are checked separately.
// Without a date the location counts as never supplied.
void ortAnlegen(double bestand, const QVariant& eingangsdatum = QVariant()) {
    con().execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, "
                                 "EINGANGSDATUM) VALUES ('A1', 1, 'R1', ?, ?)"),
                  {bestand, eingangsdatum});
}

// Everything a receipt of A1 may write, as one comparable list.
QStringList stand() {
    // All values are turned into strings in a fixed order, so two snapshots can be compared with
    // one QCOMPARE. The location values come from warehouse 1, location R1 only, so a test that
    // books elsewhere cannot use this list as it is.
    QStringList s;
    for (const char* spalte : {"LAGERBESTAND", "LAGERBESTAND_PALETTEN", "LETZTER_WE", "BESTELLMENGE", "BESTELLNUMMER",
                               "EK_EURO", "EK_2W"})
        s << artikelWert(spalte).toString();
    s << QString::number(anzahl(QStringLiteral("Lagerorte"))) << ortWert("LAGERORTBESTAND").toString()
      << ortWert("EINGANGSDATUM").toString() << QString::number(anzahl(QStringLiteral("Eingang")))
      << QString::number(anzahl(QStringLiteral("Seriennummern")))
      << wert(QStringLiteral("SELECT WENUMMER FROM ALSYSTEM")).toString();
    return s;
}

// The refresh brings the loaded settings row in line with the table after the direct UPDATE. The
// nummer test leaves it out on purpose when it plays the other workstation, so that the page's
// proposal is out of date.
void zaehlerSetzen(const QVariant& wenummer) {
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET WENUMMER = ?"), {wenummer});
    DataModuleMain->ZTblSystem->refresh();
}

} // namespace

class TestWareneingangBuchung : public QObject {
    Q_OBJECT
private slots:
    // Global data rows: Qt Test runs every test function once per row, and init fetches the row
    // with QFETCH_GLOBAL.
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup();

    void neuerLagerort();
    void datumsmodi_data();
    void datumsmodi();
    void nullBestand_data();
    void nullBestand();
    void bestellung_data();
    void bestellung();
    void preis_data();
    void preis();
    void nummer_data();
    void nummer();
    void allesOderNichts_data();
    void allesOderNichts();
    void artikelnummerwechsel();
    void gesperrterArtikel();
    void frageWaehrendAndererBucht();
    void zweiThreads();

private:
    // Chooses the trigger syntax in fehlerAusloesen; the other kinds of database take the Firebird
    // form.
    bool mariaDb() const { return TervaniTest::zeilenBackend() == TervaniTest::Backend::MariaDb; }
    void fehlerAusloesen(const QString& tabelle, const QString& ereignis);
    // Books through the flow, which tells with message 1350 that the article has no components.
    bool buchen(TWareneingangDaten d);

    TervaniTest::DataModuleWithDialogs m_fix;
};

// Qt Test calls this before every test function and again before every data row, so each row
// starts from the same two articles, an empty purchase factor and the receipt counter at 0. The
// expected numbers in the tests are worked out from these values.
void TestWareneingangBuchung::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    // A failing check inside start() returns only from start(), so the failure has to be asked for
    // here before the connection is used.
    if (QTest::currentTestFailed()) return;
    // A second article makes it a real check that the list stays on A1 after a booking. A0 is also
    // the component in the parts list case of allesOderNichts.
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND, EK_EURO, LIEFERANT_NR, "
                                 "LIEFERANT_NAME1, VERPACKUNGSEINHEIT_PALETTEN) VALUES ('A0', 1, 1, 1, 'X', 1)"));
    // Stock 10, purchase price 2, supplier 7 and 4 per pallet: the totals, mixed prices and pallet
    // counts expected below start from here.
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND, EK_EURO, LIEFERANT_NR, "
                                 "LIEFERANT_NAME1, VERPACKUNGSEINHEIT_PALETTEN) VALUES ('A1', 10, 2, 7, ?, 4)"),
                  {Lieferant30});
    // The counter at 0 lets zweiThreads expect exactly the numbers 1 to 100.
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET WENUMMER = 0, EURO_UMRECHNUNGSFAKTOR = NULL"));
    DataModuleMain->ZTblSystem->refresh();
    DataModuleMain->ZQueryMain->refresh();
    QVERIFY(DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("A1")));
    // Both are globals that a successful booking fills. Left over from an earlier test they would
    // break the check in allesOderNichts that a failed booking sets no date.
    WeDatum.clear();
    WeUhrzeit.clear();
}

void TestWareneingangBuchung::cleanup() { m_fix.finish(); }

// The data is taken by value, so the caller's copy stays as it was and can be compared with the
// journal afterwards. Tests that expect a failure, or that look at the dialogs themselves, call
// Wareneingang_Durchfuehren directly.
bool TestWareneingangBuchung::buchen(TWareneingangDaten d) {
    const bool ok = Wareneingang_Durchfuehren(d);
    // QFAIL contains a plain return and does not compile in a function returning bool. qFail marks
    // the test as failed and runs on, so the caller still gets the result of the booking.
    if (!m_fix.dialoge->texts().contains(QStringLiteral("Dieser Artikel besitzt keine Stückliste, es wird ein normaler "
                                                        "Warneingang gebucht")))
        QTest::qFail("message 1350 not shown", __FILE__, __LINE__);
    return ok;
}

// Makes the database itself refuse one kind of write on one table, so the booking fails in the
// middle of its work at a chosen step. The trigger fires per row: an UPDATE that matches no row
// raises nothing, so the test must have created the row first.
void TestWareneingangBuchung::fehlerAusloesen(const QString& tabelle, const QString& ereignis) {
    if (mariaDb()) {
        con().executeCommand(QStringLiteral("CREATE TRIGGER TR_TESTFEHLER BEFORE %1 ON %2 FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Testfehler'")
                                 .arg(ereignis, tabelle));
        m_fix.nachTest(QStringLiteral("DROP TRIGGER TR_TESTFEHLER"));
        return;
    }
    // Firebird raises a named exception, which has to exist before the trigger that uses it can be
    // created.
    con().executeCommand(QStringLiteral("CREATE EXCEPTION E_TESTFEHLER 'Testfehler'"));
    con().executeCommand(QStringLiteral("CREATE TRIGGER TR_TESTFEHLER FOR %2 BEFORE %1 AS BEGIN EXCEPTION E_TESTFEHLER; END")
                             .arg(ereignis, tabelle));
    // The trigger is named before the exception because Firebird refuses to drop an exception that
    // a trigger still depends on.
    m_fix.nachTest(QStringLiteral("DROP TRIGGER TR_TESTFEHLER"));
    m_fix.nachTest(QStringLiteral("DROP EXCEPTION E_TESTFEHLER"));
}

// A new location: the row with the quantity and the receipt date; the total
// and its pallets; the journal row with the total after the booking and the
// supplier and clerk of 30 characters whole. The list stays on the article
// and shows the new total.
void TestWareneingangBuchung::neuerLagerort() {
    Db::Query* liste = DataModuleMain->ZQueryMain;
    const int zeile = liste->recNo();
    TWareneingangDaten d = eingang(QStringLiteral("3"));
    d.sachbearbeiter = Bearbeiter30 + u'Z';
    QVERIFY(buchen(d));

    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 3.0);
    QCOMPARE(datumVon(ortWert("EINGANGSDATUM")), Datum);
    // There was no earlier receipt at this location, so there is no date to move here.
    QVERIFY(ortWert("VORLETZTES_EINGANGSDATUM").isNull());
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 13.0);
    QCOMPARE(artikelWert("LAGERBESTAND_PALETTEN").toInt(), 4); // 13 / 4 rounded up
    QCOMPARE(datumVon(artikelWert("LETZTER_WE")), Datum);

    QCOMPARE(anzahl(QStringLiteral("Eingang")), 1);
    // The indexes below follow the order of this column list; a new column belongs at the end.
    const auto e = UErsteZeile(con(), QStringLiteral("SELECT AKTGESAMTLAGERBESTAND, LIEFERANTENNUMMER, "
                                                     "LIEFERANTENNAME1, SACHBEARBEITER, LIEFERMENGE, LAGER, LAGERORT, "
                                                     "UHRZEIT, LIEFERDATUM, BEMERKUNG10, KUNDENNUMMER, PREIS, "
                                                     "AUFTRAGSNUMMER, PALETTEN FROM Eingang"));
    QVERIFY(e);
    QCOMPARE(e->at(0).toDouble(), 13.0);
    QCOMPARE(e->at(1).toInt(), 7);
    QCOMPARE(e->at(2).toString(), Lieferant30);
    QCOMPARE(e->at(3).toString(), d.sachbearbeiter);
    QCOMPARE(e->at(4).toDouble(), 3.0);
    QCOMPARE(e->at(5).toInt(), 1);
    QCOMPARE(e->at(6).toString(), QStringLiteral("R1"));
    // The time comes from the clock during the booking, so only its form can be checked here. That
    // WeUhrzeit holds the same text is checked further down.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(e->at(7).toString()).hasMatch());
    QCOMPARE(datumVon(e->at(8)), Datum);
    QCOMPARE(e->at(9).toString(), QStringLiteral("Bemerkung 10"));
    QCOMPARE(e->at(10).toString(), QStringLiteral("K7"));
    // Mode N writes 0 as the journal price.
    QCOMPARE(e->at(11).toDouble(), 0.0);
    QCOMPARE(e->at(12).toString(), QString());
    QCOMPARE(e->at(13).toInt(), 0);
    QCOMPARE(WeDatum, QStringLiteral("10.03.2026"));
    QCOMPARE(WeUhrzeit, e->at(7).toString());

    QCOMPARE(liste->recNo(), zeile);
    QCOMPARE(liste->value(QStringLiteral("ARTIKELNUMMER")).toString(), QStringLiteral("A1"));
    QCOMPARE(liste->value(QStringLiteral("LAGERBESTAND")).toDouble(), 13.0);
    // The one dialog is message 1350, which buchen has already required; a question or an error
    // box would make it two.
    QCOMPARE(m_fix.dialoge->shown().size(), 1);
}

void TestWareneingangBuchung::datumsmodi_data() {
    QTest::addColumn<QDate>("gespeichert"); // location's EINGANGSDATUM and the article's LETZTER_WE
    QTest::addColumn<QDate>("eingang");
    QTest::addColumn<QDate>("vorletztes");
    const QDate unberuehrt(2000, 1, 1); // VORLETZTES_EINGANGSDATUM before the receipt
    // Without a stored date the receipt date is taken. The empty old date still moves on and
    // replaces the 1 January 2000 set by the test, so the column ends up null.
    QTest::newRow("leer") << QDate() << Datum << QDate();
    // 5 March is stored and the receipt is of 10 March: the location gets 10 March and the 5th
    // moves to VORLETZTES_EINGANGSDATUM.
    QTest::newRow("frueher") << Datum.addDays(-5) << Datum << Datum.addDays(-5);
    // With the same or a later stored date neither column changes. In the later case 12 March
    // stays although the goods came on the 10th.
    QTest::newRow("gleich") << Datum << Datum << unberuehrt;
    QTest::newRow("spaeter") << Datum.addDays(2) << Datum.addDays(2) << unberuehrt;
}

// The location's date modes; LETZTER_WE moves only to a later date.
void TestWareneingangBuchung::datumsmodi() {
    QFETCH(QDate, gespeichert);
    QFETCH(QDate, eingang);
    QFETCH(QDate, vorletztes);
    // An invalid QDate is written as null, not as a date.
    const QVariant alt = gespeichert.isValid() ? QVariant(gespeichert.startOfDay()) : QVariant();
    ortAnlegen(2, alt);
    con().execute(QStringLiteral("UPDATE Lagerorte SET VORLETZTES_EINGANGSDATUM = ?"),
                  {QDate(2000, 1, 1).startOfDay()});
    con().execute(QStringLiteral("UPDATE Stammdaten SET LETZTER_WE = ? WHERE ARTIKELNUMMER = 'A1'"), {alt});
    // The fetched variable eingang hides the helper of the same name, hence the leading colons.
    QVERIFY(buchen(::eingang()));
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 7.0);
    QCOMPARE(datumVon(ortWert("EINGANGSDATUM")), eingang);
    QCOMPARE(datumVon(ortWert("VORLETZTES_EINGANGSDATUM")), vorletztes);
    QCOMPARE(datumVon(artikelWert("LETZTER_WE")), eingang);
}

void TestWareneingangBuchung::nullBestand_data() {
    QTest::addColumn<QString>("freigeben");
    QTest::addColumn<int>("antwort"); // the answer to the question, 0: none asked
    QTest::addColumn<bool>("geloescht");
    QTest::newRow("J") << "J" << 0 << true;
    QTest::newRow("N") << "N" << 0 << false;
    QTest::newRow("F Ja") << "F" << int(Dlg::Yes) << true;
    QTest::newRow("F Nein") << "F" << int(Dlg::No) << false;
    // Anything other than J or F behaves like N: the row stays with 0 and no question is asked.
    QTest::newRow("leer") << "" << 0 << false;
    QTest::newRow("anderer Wert") << "X" << 0 << false;
}

// Stock -5, receipt of 5: the row is freed or stays with 0; the stock change
// is never lost.
void TestWareneingangBuchung::nullBestand() {
    QFETCH(QString, freigeben);
    QFETCH(int, antwort);
    QFETCH(bool, geloescht);
    ortAnlegen(-5, Datum.addDays(-1).startOfDay());
    // The answer has to be queued before the booking, because the dialog opens inside that call.
    if (antwort) m_fix.dialoge->answer(antwort);
    TWareneingangDaten d = eingang(QStringLiteral("5"));
    d.lagerortFreigeben = freigeben;
    QVERIFY(buchen(d));
    QCOMPARE(anzahl(QStringLiteral("Lagerorte")), geloescht ? 0 : 1);
    if (!geloescht) {
        QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 0.0);
        QCOMPARE(datumVon(ortWert("EINGANGSDATUM")), Datum);
    }
    // The article goes from 10 to 15 although the location only went from -5 to 0: the quantity is
    // added to the article's own total, which is not summed up from the locations.
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 15.0);
    const QStringList texte = m_fix.dialoge->texts();
    QCOMPARE(texte.contains(WeTextNullFrage), antwort != 0);
}

void TestWareneingangBuchung::bestellung_data() {
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QVariant>("rest"); // null: the order is fulfilled and its data cleared
    // 10 ordered and 4 received leave 6 open, so the order number and the delivery date stay.
    QTest::newRow("4 von 10") << "4" << QVariant(6.0);
    QTest::newRow("10 von 10") << "10" << QVariant();
    // More than was ordered also fulfils the order; no rest of -2 is kept.
    QTest::newRow("12 von 10") << "12" << QVariant();
}

void TestWareneingangBuchung::bestellung() {
    QFETCH(QString, menge);
    QFETCH(QVariant, rest);
    con().execute(QStringLiteral("UPDATE Stammdaten SET BESTELLMENGE = 10, BESTELLDATUM = ?, LIEFERTERMIN = ?, "
                                 "BESTELLNUMMER = 'B-1' WHERE ARTIKELNUMMER = 'A1'"),
                  {Datum.addDays(-9).startOfDay(), Datum.addDays(2).startOfDay()});
    QVERIFY(buchen(eingang(menge)));
    if (rest.isNull()) {
        for (const char* spalte : {"BESTELLMENGE", "BESTELLDATUM", "LIEFERTERMIN", "BESTELLNUMMER"})
            QVERIFY2(artikelWert(spalte).isNull(), spalte);
    } else {
        QCOMPARE(artikelWert("BESTELLMENGE").toDouble(), rest.toDouble());
        QCOMPARE(artikelWert("BESTELLNUMMER").toString(), QStringLiteral("B-1"));
        QCOMPARE(datumVon(artikelWert("LIEFERTERMIN")), Datum.addDays(2));
    }
}

void TestWareneingangBuchung::preis_data() {
    QTest::addColumn<QChar>("modus");
    QTest::addColumn<double>("bestand");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QVariant>("faktor");
    QTest::addColumn<double>("ek");
    QTest::addColumn<QVariant>("ek2w");
    QTest::addColumn<double>("journalpreis");
    // The old stock and the receipt are weighted by quantity: (10 * 2.00 + 5 * 2.60) / 15 = 33 /
    // 15 = 2.20. The journal keeps the receipt's own price of 2.60.
    QTest::newRow("M gemischt") << QChar(u'M') << 10.0 << "2,60" << QVariant() << 2.20 << QVariant() << 2.60;
    // With a negative stock there is nothing to weigh, so the receipt's price is taken as it is;
    // the formula would give (-6 + 13) / 2 = 3.50. The row also shows that a decimal point is read
    // like a comma.
    QTest::newRow("M Bestand negativ") << QChar(u'M') << -3.0 << "2.60" << QVariant() << 2.60 << QVariant() << 2.60;
    QTest::newRow("J ohne Faktor") << QChar(u'J') << 10.0 << "2,60" << QVariant() << 2.60 << QVariant() << 2.60;
    // The second currency is the new price times the factor, rounded to two places: 2.60 * 1.95583
    // = 5.085, stored as 5.09. Without a factor EK_2W stays null.
    QTest::newRow("J mit Faktor") << QChar(u'J') << 10.0 << "2,60" << QVariant(1.95583) << 2.60 << QVariant(5.09)
                                  << 2.60;
    // The typed 9,99 is ignored: the article keeps 2.00 and the journal gets 0.
    QTest::newRow("N") << QChar(u'N') << 10.0 << "9,99" << QVariant() << 2.00 << QVariant() << 0.0;
}

void TestWareneingangBuchung::preis() {
    QFETCH(QChar, modus);
    QFETCH(double, bestand);
    QFETCH(QString, preis);
    QFETCH(QVariant, faktor);
    QFETCH(double, ek);
    QFETCH(QVariant, ek2w);
    QFETCH(double, journalpreis);
    con().execute(QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = ? WHERE ARTIKELNUMMER = 'A1'"), {bestand});
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET EURO_UMRECHNUNGSFAKTOR = ?"), {faktor});
    DataModuleMain->ZTblSystem->refresh();
    TWareneingangDaten d = eingang(QStringLiteral("5"));
    d.preisModus = modus;
    d.preis = preis;
    QVERIFY(buchen(d));
    QCOMPARE(artikelWert("EK_EURO").toDouble(), ek);
    // Null is compared first, because a null read as a number would pass for 0.
    QCOMPARE(artikelWert("EK_2W").isNull(), ek2w.isNull());
    if (!ek2w.isNull()) QCOMPARE(artikelWert("EK_2W").toDouble(), ek2w.toDouble());
    QCOMPARE(wert(QStringLiteral("SELECT PREIS FROM Eingang")).toDouble(), journalpreis);
}

void TestWareneingangBuchung::nummer_data() {
    QTest::addColumn<QVariant>("zaehler");
    QTest::addColumn<QString>("nummer");        // the page's number
    QTest::addColumn<QVariant>("andererPlatz"); // the counter another workstation left meanwhile
    QTest::addColumn<QString>("zeile");         // the journal row's number
    QTest::addColumn<QVariant>("danach");
    // The counter holds the last number given out. It moves on when the proposal is accepted; a
    // number typed by hand or left empty, as in the next two rows, leaves it at 1000.
    QTest::newRow("Vorschlag") << QVariant(1000) << "1001" << QVariant() << "1001" << QVariant(1001);
    QTest::newRow("getippt") << QVariant(1000) << "2000" << QVariant() << "2000" << QVariant(1000);
    QTest::newRow("ohne Nummer") << QVariant(1000) << "" << QVariant() << "" << QVariant(1000);
    // The page still proposes 1001 while the counter already stands there, so the booking takes
    // the next free number, 1002, for the journal and the counter.
    QTest::newRow("Vorschlag vergeben") << QVariant(1000) << "1001" << QVariant(1001) << "1002" << QVariant(1002);
    // An empty counter gives no proposal. Typing 1 starts the counting; any other number, like the
    // 5 in the next row, leaves the counter empty.
    QTest::newRow("leer, 1 getippt") << QVariant() << "1" << QVariant() << "1" << QVariant(1);
    QTest::newRow("leer, 5 getippt") << QVariant() << "5" << QVariant() << "5" << QVariant();
}

void TestWareneingangBuchung::nummer() {
    QFETCH(QVariant, zaehler);
    QFETCH(QString, nummer);
    QFETCH(QVariant, andererPlatz);
    QFETCH(QString, zeile);
    QFETCH(QVariant, danach);
    zaehlerSetzen(zaehler);
    TWareneingangDaten d = eingang();
    // The proposal is read before the other workstation moves the counter below. The other way
    // round the case of a number already taken would not arise.
    Wareneingang_NaechsteNummer(d.vorgeschlageneNummer);
    QCOMPARE(d.vorgeschlageneNummer, zaehler.isNull() ? QString() : QString::number(zaehler.toInt() + 1));
    d.nummer = nummer;
    if (!andererPlatz.isNull()) con().execute(QStringLiteral("UPDATE ALSYSTEM SET WENUMMER = ?"), {andererPlatz});
    QVERIFY(buchen(d));
    QCOMPARE(wert(QStringLiteral("SELECT AUFTRAGSNUMMER FROM Eingang")).toString(), zeile);
    const QVariant stand = wert(QStringLiteral("SELECT WENUMMER FROM ALSYSTEM"));
    QCOMPARE(stand.isNull(), danach.isNull());
    if (!danach.isNull()) QCOMPARE(stand.toInt(), danach.toInt());
    // The settings row was read again: the next proposal follows the counter.
    QString naechste;
    Wareneingang_NaechsteNummer(naechste);
    QCOMPARE(naechste, danach.isNull() ? QString() : QString::number(danach.toInt() + 1));
}

void TestWareneingangBuchung::allesOderNichts_data() {
    QTest::addColumn<QString>("tabelle"); // a trigger raising on this table; empty: none
    QTest::addColumn<QString>("ereignis");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<bool>("komponente");
    QTest::newRow("Stammdaten") << "Stammdaten"
                                << "UPDATE"
                                << "5"
                                << "1,5" << false;
    QTest::newRow("Lagerorte") << "Lagerorte"
                               << "UPDATE"
                               << "5"
                               << "1,5" << false;
    QTest::newRow("Zaehler") << "ALSYSTEM"
                             << "UPDATE"
                             << "5"
                             << "1,5" << false;
    QTest::newRow("Eingang") << "Eingang"
                             << "INSERT"
                             << "5"
                             << "1,5" << false;
    QTest::newRow("Seriennummern") << "Seriennummern"
                                   << "INSERT"
                                   << "5"
                                   << "1,5" << false;
    QTest::newRow("Stueckliste") << ""
                                 << ""
                                 << "5"
                                 << "1,5" << true;
    QTest::newRow("Menge keine Zahl") << ""
                                      << ""
                                      << "5x"
                                      << "1,5" << false;
    QTest::newRow("Preis keine Zahl") << ""
                                      << ""
                                      << "5"
                                      << "1,5x" << false;
}

// A failure at any step leaves every table and the counter as they were.
void TestWareneingangBuchung::allesOderNichts() {
    QFETCH(QString, tabelle);
    QFETCH(QString, ereignis);
    QFETCH(QString, menge);
    QFETCH(QString, preis);
    QFETCH(bool, komponente);
    // The location must exist already, so that the booking updates it and the UPDATE trigger on
    // Lagerorte has a row to fire on.
    ortAnlegen(4, Datum.addDays(-3).startOfDay());
    zaehlerSetzen(1000);
    // An open order gives the booking one more thing to change, which stand() would show if it
    // were not rolled back.
    con().execute(QStringLiteral("UPDATE Stammdaten SET BESTELLMENGE = 10, BESTELLNUMMER = 'B-1' WHERE "
                                 "ARTIKELNUMMER = 'A1'"));
    if (komponente) {
        con().execute(QStringLiteral("INSERT INTO Stckliste (FERTIGTEIL_ARTNUMMER, KOMP_ARTNUMMER, KOMP_MENGE) "
                                     "VALUES ('A1', 'A0', 1)"));
        m_fix.dialoge->answer(Dlg::Yes); // book the components: the row without a location cancels
    }
    if (!tabelle.isEmpty()) fehlerAusloesen(tabelle, ereignis);
    const QStringList vorher = stand();

    TWareneingangDaten d = eingang(menge);
    // Mode M makes the price part of the booking, so the price that is not a number can stop it.
    d.preisModus = u'M';
    d.preis = preis;
    // Without a serial number nothing would be inserted into Seriennummern and its trigger would
    // not fire.
    d.serienChargenAktiv = true;
    d.serienChargen = {{QStringLiteral("SN-1"), QStringLiteral("5"), QString()}};
    Wareneingang_NaechsteNummer(d.vorgeschlageneNummer);
    // Taking the proposal makes the booking write the counter, which the ALSYSTEM trigger needs.
    d.nummer = d.vorgeschlageneNummer;
    QVERIFY(!Wareneingang_Durchfuehren(d));
    QCOMPARE(stand(), vorher);
    QVERIFY(WeDatum.isEmpty());
    // No step's text is shown: the page shows its own message.
    for (const QString& text : m_fix.dialoge->texts()) QVERIFY2(!text.startsWith(QStringLiteral("Fehler")), qPrintable(text));
}

// Another workstation renamed or deleted the article after the page read it.
void TestWareneingangBuchung::artikelnummerwechsel() {
    // A second connection plays the other workstation. The transaction is called directly, without
    // the flow and its dialogs, so its result and text can be checked.
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    b.execute(QStringLiteral("UPDATE Stammdaten SET ARTIKELNUMMER = 'A1-NEU' WHERE ARTIKELNUMMER = 'A1'"));
    TWareneingangErgebnis e = Wareneingang_Transaktion(con(), eingang());
    QCOMPARE(int(e.ausgang), int(TBuchungsausgang::Fehler));
    QCOMPARE(e.text, WeTextArtikelnummerwechsel);
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 0);
    QCOMPARE(anzahl(QStringLiteral("Lagerorte")), 0);
    QCOMPARE(wert(QStringLiteral("SELECT LAGERBESTAND FROM Stammdaten WHERE ARTIKELNUMMER = 'A1-NEU'")).toDouble(), 10.0);

    // A deleted article gives the same text as a renamed one: in both cases no row A1 is found any
    // more.
    b.execute(QStringLiteral("DELETE FROM Stammdaten WHERE ARTIKELNUMMER = 'A1-NEU'"));
    e = Wareneingang_Transaktion(con(), eingang());
    QCOMPARE(e.text, WeTextArtikelnummerwechsel);
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 0);
    QCOMPARE(anzahl(QStringLiteral("Lagerorte")), 0);
    b.disconnect();
}

// The article row held by another workstation past the bounded wait: the
// lock message after the rollback, nothing written.
void TestWareneingangBuchung::gesperrterArtikel() {
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    b.startTransaction();
    // The open transaction keeps the row locked until the rollback below. The column is not part
    // of stand(), so this change cannot disturb the comparison. Both sides run in one thread, so
    // the booking must give up waiting by itself or the test would hang.
    b.execute(QStringLiteral("UPDATE Stammdaten SET MINDESTBESTAND = 1 WHERE ARTIKELNUMMER = 'A1'"));
    const QStringList vorher = stand();
    TWareneingangDaten d = eingang();
    QVERIFY(!Wareneingang_Durchfuehren(d));
    b.rollback();
    QCOMPARE(stand(), vorher);
    QCOMPARE(m_fix.dialoge->texts().last(), Db::LockTimeoutMessage);
    QCOMPARE(m_fix.dialoge->shown().last().kind, Dlg::Kind::Error);
    b.disconnect();
}

// Mode 'F': while this workstation's question is open, another books 1 into
// the same location, so the location no longer reaches 0. The transaction
// sees it under lock, rolls back, and the flow asks again on fresh values
// (no question now) and books: nothing lost, no box inside a transaction.
void TestWareneingangBuchung::frageWaehrendAndererBucht() {
    ortAnlegen(-5, Datum.addDays(-1).startOfDay());
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    // The fixture's own handler is kept and called first, so recording and answering the boxes go
    // on as usual.
    const auto alt = m_fix.dialoge->onShown;
    bool gebuchtVonB = false;
    m_fix.dialoge->onShown = [&](const Dlg::Shown& box) {
        alt(box);
        if (box.text != WeTextNullFrage || gebuchtVonB) return;
        TWareneingangDaten andere = eingang(QStringLiteral("1"));
        andere.lagerortFreigeben = QStringLiteral("N");
        // This books while the first booking waits for its answer. If that one already held the
        // row locks, this booking would not succeed and the check of gebuchtVonB below would fail.
        gebuchtVonB = Wareneingang_Transaktion(b, andere).gebucht();
    };
    m_fix.dialoge->answer(Dlg::Yes);
    TWareneingangDaten d = eingang(QStringLiteral("5"));
    d.lagerortFreigeben = QStringLiteral("F");
    QVERIFY(Wareneingang_Durchfuehren(d));
    // The lambda refers to local variables of this test, while the fixture lives on; it must not
    // stay installed.
    m_fix.dialoge->onShown = alt;
    QVERIFY(gebuchtVonB);
    // The second round finds -5 + 1 = -4 and reaches 1 with the receipt of 5, so there is nothing
    // to ask.
    QCOMPARE(m_fix.dialoge->texts().count(WeTextNullFrage), 1);
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 1.0);
    // 10 + 1 + 5: both receipts are in the total.
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 16.0);
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 2);
    b.disconnect();
}

// Two threads with connections of their own book 50 receipts of 1 each into
// one article and a new location; attempts that met the other's lock are
// booked again. Nothing is lost and every total and number occurs once.
void TestWareneingangBuchung::zweiThreads() {
    if (TervaniTest::zeilenBackend() == TervaniTest::Backend::Lokal)
        QSKIP("locks between workstations run on the Firebird server and MariaDB");
    constexpr int proThread = 50;
    QAtomicInt fehler, wiederholt;
    Db::Connection& haupt = con();
    const auto arbeit = [&] {
        Db::Connection c;
        c.copySettings(haupt);
        c.connect();
        // The shared flag also stops the other thread once one has given up.
        for (int i = 0; i < proThread && !fehler.loadRelaxed(); ++i)
            for (int versuch = 0;; ++versuch) {
                // The data is built anew for each attempt, because the counter may have moved
                // since the last one and the proposal has to be read again.
                TWareneingangDaten d = eingang(QStringLiteral("1"));
                d.lager = QStringLiteral("2");
                d.lagerort = QStringLiteral("NEU");
                // The counter is read outside the booking's transaction, so both threads can
                // propose the same number; the transaction then has to give one of them the next.
                if (const std::optional<double> z = UZaehlerstand(c, Zaehler::Wareneingang))
                    d.nummer = d.vorgeschlageneNummer = QString::number(qRound64(*z) + 1);
                const TWareneingangErgebnis e = Wareneingang_Transaktion(c, d);
                if (e.gebucht()) break;
                wiederholt.fetchAndAddRelaxed(1);
                // Only a lock is worth another attempt; any other outcome ends the thread, as does
                // the 21st attempt in a row. The failure goes through the atomic flag so that the
                // main thread reports it.
                if (e.ausgang != TBuchungsausgang::Gesperrt || versuch == 20) {
                    qWarning("%s", qPrintable(e.text));
                    fehler.storeRelaxed(1);
                    break;
                }
            }
        c.disconnect();
    };
    std::unique_ptr<QThread> t1(QThread::create(arbeit)), t2(QThread::create(arbeit));
    t1->start();
    t2->start();
    // Up to five minutes for each thread; the totals below may be read only after both have ended.
    QVERIFY(t1->wait(QDeadlineTimer(300000)));
    QVERIFY(t2->wait(QDeadlineTimer(300000)));
    QCOMPARE(fehler.loadRelaxed(), 0);
    qInfo("attempts booked again: %d", wiederholt.loadRelaxed());

    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 110.0);
    QCOMPARE(ortWert("LAGERORTBESTAND", 2, QStringLiteral("NEU")).toDouble(), 100.0);
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 2 * proThread);
    // Each journal row holds the total after its own booking. From a stock of 10, 100 receipts of
    // 1 give the totals 11 to 110; 100 different values between these limits mean that no booking
    // worked on an outdated total.
    QCOMPARE(wert(QStringLiteral("SELECT COUNT(DISTINCT AKTGESAMTLAGERBESTAND) FROM Eingang")).toInt(), 100);
    QCOMPARE(wert(QStringLiteral("SELECT MIN(AKTGESAMTLAGERBESTAND) FROM Eingang")).toDouble(), 11.0);
    QCOMPARE(wert(QStringLiteral("SELECT MAX(AKTGESAMTLAGERBESTAND) FROM Eingang")).toDouble(), 110.0);
    QCOMPARE(wert(QStringLiteral("SELECT COUNT(DISTINCT AUFTRAGSNUMMER) FROM Eingang")).toInt(), 100);
    // The counter started at 0, so 100 different numbers and a final 100 show that every number
    // was used once and none was skipped.
    QCOMPARE(wert(QStringLiteral("SELECT WENUMMER FROM ALSYSTEM")).toInt(), 100);
}

TERVANI_TEST_MAIN(TestWareneingangBuchung)
#include "tst_wareneingangbuchung.moc"
