// The list form's booking run and the scanner file import, once per kind of
// stock database: empty lists, a faulty row stopping the run, booked rows
// left alone, the order of the kinds, a failing row beside booked ones, a
// mark that cannot be saved, a row held by another workstation; the record
// check of the file, numbers drawn per kind, a faulty line or a missing
// article writing nothing, the file's encoding and name, a missing file, and
// two imports at once drawing disjoint numbers.

#include "BackendZeilen.h"
#include "StartedDataModule.h"
#include "TestMain.h"

#include "bookings/editor/WarenbewegungenEditWerte.h"
#include "datamodule/DataModuleMain.h"
#include "lists/ScannerImport.h"
#include "lists/ScannerImportFormular.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"
#include "text/Windows1252.h"
#include "widgets/DBGrid.h"

#include <QFile>
#include <QThread>
#include <memory>

namespace {

const QDate Datum(2026, 3, 10);

Db::Connection& con() { return *DataModuleMain->ZConMain; }
Db::Connection& prv() { return *DataModuleMain->ZConPrv; }
QVariant wert(Db::Connection& c, const QString& sql) { return TervaniTest::ersterWert(c, sql); }
QVariant wert(const QString& sql) { return wert(con(), sql); }

QString text(int nummer) { return UMeldungstext(0, nummer); }
QString gebuchtText(int n) { return text(612) + QString::number(n) + text(613); }

double ortBestand(const QString& artikel, const QString& ort) {
    return wert(QStringLiteral("SELECT LAGERORTBESTAND FROM Lagerorte WHERE ARTIKELNUMMER = '%1' AND LAGERORT = '%2'")
                    .arg(artikel, ort))
        .toDouble();
}

struct TZeile {
    const char* art;
    const char* artikel;
    const char* ort;
    double menge;
    const char* gebucht = nullptr;
    const char* ziel = nullptr;
    const char* serie = nullptr;
};

void zeilenAnlegen(const QString& tabelle, const QVector<TZeile>& zeilen) {
    int zaehler = 0;
    for (const TZeile& z : zeilen)
        prv().execute(QStringLiteral("INSERT INTO %1 (EINGANG_AUSGANG_UMBUCH, DATUM, ARTIKELNUMMER, LAGER, LAGERORT, "
                                     "LAGER2, LAGERORT2, MENGE, SERIENCHARGENNUMMER, ZAEHLER, GEBUCHT) VALUES (?, ?, ?, "
                                     "1, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(tabelle),
                      {QString::fromLatin1(z.art), Datum.startOfDay(), QString::fromLatin1(z.artikel),
                       QString::fromLatin1(z.ort), z.ziel ? QVariant(1) : QVariant(QMetaType(QMetaType::Int)),
                       z.ziel ? QVariant(QString::fromLatin1(z.ziel)) : QVariant(QMetaType(QMetaType::QString)),
                       z.menge, z.serie ? QVariant(QString::fromLatin1(z.serie)) : QVariant(QMetaType(QMetaType::QString)),
                       ++zaehler,
                       z.gebucht ? QVariant(QString::fromLatin1(z.gebucht)) : QVariant(QMetaType(QMetaType::QString))});
}

// The marks of the list, in ZAEHLER order ("-" for an unbooked row).
QString marken(const QString& tabelle) {
    Db::Query q;
    q.setConnection(&prv());
    q.setSql(QStringLiteral("SELECT GEBUCHT FROM %1 ORDER BY ZAEHLER").arg(tabelle));
    q.open();
    QString s;
    for (q.first(); !q.eof(); q.next()) s += q.field(0)->isNull() ? QStringLiteral("-") : q.field(0)->asString();
    return s;
}

void dateiSchreiben(const QByteArray& inhalt, const QString& name = ScannerDateiName) {
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

} // namespace

class TestListenbuchung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup();

    void leereListe_data();
    void leereListe();
    void fehlerhafteZeileStopptDenLauf();
    void gebuchteZeilenBleiben();
    void reihenfolgeUndFehlschlag();
    void markierungScheitert();
    void gesperrteZeile();
    void satzPruefen_data();
    void satzPruefen();
    void importNummernUndWerte();
    void importFehler_data();
    void importFehler();
    void importKodierungUndName();
    void dateiFehlt();
    void zweiImporteZugleich();

private:
    void oeffnen(int modus);
    TervaniTest::DataModuleWithDialogs m_fix;
    std::unique_ptr<TScannerImportFormular> m_f;
    QStringList m_prvNachTest;
};

void TestListenbuchung::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    if (QTest::currentTestFailed()) return;
    for (const char* a : {"A1", "A2"})
        con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LAGERBESTAND, VORGABE_WE_MENGE) "
                      "VALUES (?, ?, 10, 4)",
                      {QString::fromLatin1(a), QStringLiteral("Bez ") + QString::fromLatin1(a)});
    for (const char* o : {"R1", "R2", "R3"})
        con().execute("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, ?)", {QString::fromLatin1(o)});
    con().execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('A1', 1, 'R1', 5)");
    con().execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('A1', 1, 'R2', 0)");
    con().execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('A2', 1, 'R1', 10)");
    con().execute("UPDATE ALSYSTEM SET WENUMMER = 100, WANUMMER = NULL, WUNUMMER = 5, SACHBEARBEITER1 = 'Meier'");
    DataModuleMain->ZTblSystem->refresh();
    for (const char* t : {"WB_WARENAUSGANGPRV", "WB_WARENEINGANGPRV", "WB_IMPORTPRV"})
        prv().execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    QFile::remove(ScannerDateiName);
    SerienChargenAktiv = false;
    KundenModulAktiv = false;
    LagerortFreigeben = QStringLiteral("N");
    WePreisModus = u'N';
    m_f = std::make_unique<TScannerImportFormular>();
}

void TestListenbuchung::cleanup() {
    if (m_f) m_f->FormClose();
    m_f.reset();
    for (const QString& sql : std::as_const(m_prvNachTest)) {
        try {
            prv().executeCommand(sql);
        } catch (...) {
        }
    }
    m_prvNachTest.clear();
    m_fix.finish();
}

void TestListenbuchung::oeffnen(int modus) {
    ScannerImportModus = modus;
    m_f->FormActivate();
}

// --- the booking run ------------------------------------------------------------------------

void TestListenbuchung::leereListe_data() {
    QTest::addColumn<int>("modus");
    QTest::addColumn<int>("nummer");
    QTest::newRow("Import") << 0 << 615;
    QTest::newRow("Ausgang") << 1 << 637;
    QTest::newRow("Eingang") << 2 << 638;
}

void TestListenbuchung::leereListe() {
    QFETCH(int, modus);
    QFETCH(int, nummer);
    oeffnen(modus);
    m_f->SpeedBtScannerDatenimportBuchen->click();
    QCOMPARE(m_fix.dialoge->texts(), QStringList{text(nummer)});
}

// A row of kind "X" after a good one: 604 on the kind column, the list on
// that row, nothing booked.
void TestListenbuchung::fehlerhafteZeileStopptDenLauf() {
    zeilenAnlegen("WB_IMPORTPRV", {{"E", "A1", "R1", 2}, {"X", "A1", "R1", 1}});
    oeffnen(0);
    m_fix.dialoge->answer(Dlg::Yes);
    m_f->SpeedBtScannerDatenimportBuchenClick();
    QCOMPARE(m_fix.dialoge->texts(), (QStringList{text(614), text(604)}));
    QCOMPARE(m_f->DBGridScannerImport->selectedField()->fieldName(), QStringLiteral("EINGANG_AUSGANG_UMBUCH"));
    QCOMPARE(DataModuleMain->ZQueryScannerImport->value("EINGANG_AUSGANG_UMBUCH").toString(), QStringLiteral("X"));
    QVERIFY(!DataModuleMain->ZQueryScannerImport->controlsDisabled());
    QCOMPARE(wert("SELECT COUNT(*) FROM Eingang").toInt(), 0);
    QCOMPARE(marken("WB_IMPORTPRV"), QStringLiteral("--"));
}

// Booked rows are neither checked nor booked again: a booked "ES" row whose
// number is in stock and a booked issue that emptied its location sit
// beside a new row, which alone is booked; a list of booked rows books 0.
void TestListenbuchung::gebuchteZeilenBleiben() {
    SerienChargenAktiv = true;
    con().execute("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE) VALUES ('A1', 'C1', 2)");
    zeilenAnlegen("WB_WARENEINGANGPRV", {{"ES", "A1", "R1", 2, "G", nullptr, "C1"},
                                         {"A", "A1", "R3", 5, "G"},
                                         {"E", "A2", "R1", 3}});
    oeffnen(2);
    m_fix.dialoge->answer(Dlg::Yes);
    m_f->SpeedBtScannerDatenimportBuchenClick();
    QCOMPARE(m_fix.dialoge->texts(), (QStringList{text(614), gebuchtText(1)}));
    QCOMPARE(marken("WB_WARENEINGANGPRV"), QStringLiteral("GGG"));
    QCOMPARE(ortBestand("A2", "R1"), 13.0);
    QCOMPARE(ortBestand("A1", "R1"), 5.0);
    QCOMPARE(m_f->AnzahlGebuchteZeilen, 1);

    m_fix.dialoge->clear();
    m_fix.dialoge->answer(Dlg::Yes);
    m_f->SpeedBtScannerDatenimportBuchenClick();
    QCOMPARE(m_fix.dialoge->texts(), (QStringList{text(614), gebuchtText(0)}));
    QCOMPARE(ortBestand("A2", "R1"), 13.0);
}

// The list's order is U, ES, E, AS, A: the transfer and the receipt fill R2
// before the issue takes from it, so no question comes up; an issue that
// would take R1 below 0 is refused (No to 606) and stays unbooked while the
// others are booked and marked.
void TestListenbuchung::reihenfolgeUndFehlschlag() {
    zeilenAnlegen("WB_IMPORTPRV", {{"A", "A1", "R2", 5},
                                   {"A", "A2", "R1", 11},
                                   {"E", "A1", "R2", 3},
                                   {"U", "A1", "R1", 2, nullptr, "R2"}});
    oeffnen(0);
    m_fix.dialoge->answer(Dlg::Yes); // 614
    m_fix.dialoge->answer(Dlg::No);  // 606 for A2
    m_f->SpeedBtScannerDatenimportBuchenClick();
    QCOMPARE(m_fix.dialoge->texts(),
             (QStringList{text(614), text(606) + QStringLiteral("\rA2,Bez A2,\r1,R1"), gebuchtText(3)}));
    QCOMPARE(marken("WB_IMPORTPRV"), QStringLiteral("G-GG"));
    QCOMPARE(ortBestand("A1", "R1"), 3.0);
    QCOMPARE(ortBestand("A1", "R2"), 0.0);
    QCOMPARE(ortBestand("A2", "R1"), 10.0);
    QCOMPARE(wert("SELECT AKTGESAMTLAGERBESTAND FROM Ausgang").toDouble(), 8.0);
    QCOMPARE(wert("SELECT LAGERBESTAND FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").toDouble(), 8.0);
    // The views are refreshed and the list back on its first row.
    QCOMPARE(DataModuleMain->ZQueryScannerImport->recNo(), 1);
}

// A booked row whose mark cannot be saved ends the run with an error naming
// it; the next row is not booked, and the booked one only once.
void TestListenbuchung::markierungScheitert() {
    zeilenAnlegen("WB_WARENEINGANGPRV", {{"E", "A1", "R1", 1}, {"E", "A2", "R1", 1}});
    oeffnen(2);
    prv().executeCommand("CREATE EXCEPTION E_MARKE 'Marke geht nicht'");
    prv().executeCommand("CREATE TRIGGER TR_MARKE FOR WB_WARENEINGANGPRV BEFORE UPDATE AS BEGIN EXCEPTION E_MARKE; END");
    m_prvNachTest << "DROP TRIGGER TR_MARKE"
                  << "DROP EXCEPTION E_MARKE";
    m_fix.dialoge->answer(Dlg::Yes);
    m_f->SpeedBtScannerDatenimportBuchenClick();
    const QStringList texte = m_fix.dialoge->texts();
    QCOMPARE(texte.size(), 3);
    QVERIFY2(texte[1].contains(QStringLiteral("des Artikels A1 (1/R1) wurde gebucht")), qPrintable(texte[1]));
    QCOMPARE(texte[2], gebuchtText(1));
    QCOMPARE(ortBestand("A1", "R1"), 6.0);
    QCOMPARE(ortBestand("A2", "R1"), 10.0);
    QCOMPARE(marken("WB_WARENEINGANGPRV"), QStringLiteral("--"));
    m_f->FormClose();
    for (const QString& sql : std::as_const(m_prvNachTest)) prv().executeCommand(sql);
    m_prvNachTest.clear();
}

// A location row held by another workstation past the bounded wait: the
// lock message for that row, which stays unbooked; the others are booked.
void TestListenbuchung::gesperrteZeile() {
    zeilenAnlegen("WB_WARENAUSGANGPRV", {{"A", "A1", "R1", 1}, {"A", "A2", "R1", 1}});
    oeffnen(1);
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    b.startTransaction();
    b.execute("UPDATE Lagerorte SET GESPERRT = 'N' WHERE ARTIKELNUMMER = 'A2'");
    m_fix.dialoge->answer(Dlg::Yes);
    m_f->SpeedBtScannerDatenimportBuchenClick();
    b.rollback();
    b.disconnect();
    QCOMPARE(m_fix.dialoge->texts(), (QStringList{text(614), Db::LockTimeoutMessage, gebuchtText(1)}));
    QCOMPARE(marken("WB_WARENAUSGANGPRV"), QStringLiteral("G-"));
    QCOMPARE(ortBestand("A1", "R1"), 4.0);
    QCOMPARE(ortBestand("A2", "R1"), 10.0);
}

// --- the scanner file -----------------------------------------------------------------------------

void TestListenbuchung::satzPruefen_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("grund");     // empty: fine
    QTest::addColumn<QStringList>("werte"); // art, lager, ort, artikel, menge, bemerkung, ziel, serie, preis
    QTest::newRow("E") << "1,A-01,4711,5,Palette 3,E"
                       << ""
                       << QStringList{"E", "1", "A-01", "4711", "5", "Palette 3", "", "", "0"};
    QTest::newRow("leeres Feld faellt weg") << "1,A-01,4711,,Palette 3,E"
                                            << "weniger als 6 Felder" << QStringList{};
    QTest::newRow("Anfuehrung") << "1,A-01,4711,5,\"Palette 3, oben\",A"
                                << ""
                                << QStringList{"A", "1", "A-01", "4711", "5", "\"Palette 3, oben\"", "", "", "0"};
    QTest::newRow("offene Anfuehrung") << "1,A-01,4711,5,'Palette 3, oben,A"
                                       << "weniger als 6 Felder" << QStringList{};
    QTest::newRow("U") << "2,B,4711,1, x ,U,3,C"
                       << "" << QStringList{"U", "2", "B", "4711", "1", "x", "3:C", "", "0"};
    QTest::newRow("ES") << "1,A,4711,2.5,r,ES,SN1, 12.2027 ,1.5"
                        << ""
                        << QStringList{"ES", "1", "A", "4711", "2.5", "r", "", "SN1|12.2027", "1,5"};
    QTest::newRow("AS") << "1,A,4711,1,r,AS,SN1,2,25"
                        << "Vorgang \"AS\" verlangt 8 Felder, die Zeile hat 9"
                        << QStringList{};
    QTest::newRow("AS Preis") << "1,A,4711,1,r,AS,SN1,2.25"
                              << ""
                              << QStringList{"AS", "1", "A", "4711", "1", "r", "", "SN1|", "2,25"};
    QTest::newRow("S") << "0,0,Meier,0,0,S,mehr"
                       << "" << QStringList{"S"};
    QTest::newRow("unbekannt") << "1,A,4711,1,r,X"
                               << "unbekannter Vorgang \"X\"" << QStringList{};
    QTest::newRow("klein") << "1,A,4711,1,r,e"
                           << "unbekannter Vorgang \"e\"" << QStringList{};
    QTest::newRow("E zu viele") << "1,A,4711,1,r,E,7"
                                << "Vorgang \"E\" verlangt 6 Felder, die Zeile hat 7"
                                << QStringList{};
    QTest::newRow("Lager") << "x,A,4711,1,r,E"
                           << "Lager \"x\" ist keine ganze Zahl" << QStringList{};
    QTest::newRow("Ziel") << "1,A,4711,1,r,U,y,B"
                          << "Eingangslager \"y\" ist keine ganze Zahl" << QStringList{};
    QTest::newRow("Preis") << "1,A,4711,1,r,AS,SN,abc"
                           << "Preis \"abc\" ist keine Zahl" << QStringList{};
}

void TestListenbuchung::satzPruefen() {
    QFETCH(QString, zeile);
    QFETCH(QString, grund);
    QFETCH(QStringList, werte);
    int anzahl = 0;
    m_f->FelderTrennen(zeile, 6, anzahl);
    QCOMPARE(anzahl, int(m_f->Felder.size()));
    TScannerSatz s;
    QCOMPARE(UScannerSatzPruefen(m_f->Felder, s), grund);
    if (!grund.isEmpty() || werte.size() < 2) return;
    QCOMPARE(QStringList({s.art, QString::number(s.lager), s.lagerort, s.artikelnummer, s.menge, s.bemerkung,
                          s.lagerort2.isEmpty() ? QString() : QString::number(s.lager2) + u':' + s.lagerort2,
                          s.serie.isEmpty() ? QString() : s.serie + u'|' + s.haltbarkeit, German::number(s.preis)}),
             werte);
}

// With the receipt counter at 100, three receipts get 101 to 103 (WENUMMER
// 103); issues, whose counter is empty, get 0 and leave it empty; the
// transfer gets 6. Clerk and customer of "S" and "K" lines apply to the
// records after them (a transfer never gets a customer) and stay for the
// next import; quantities follow the quantity rule.
void TestListenbuchung::importNummernUndWerte() {
    zeilenAnlegen("WB_IMPORTPRV", {{"E", "A1", "R1", 1}});
    dateiSchreiben("1,R1,A1,2.5,erste,E\r\n"
                   "\r\n"
                   "0,0,Meier,0,0,S\r\n"
                   "0,0,K7,0,0,K\r\n"
                   "1,R1,A1,0,vorgabe,E\r\n"
                   "1,R1,A2,0,ohne,A\r\n"
                   "1,R1,A1,x,text,E\r\n"
                   "1,R1,A1,0,um,U,1,R2\r\n");
    oeffnen(0);
    m_fix.dialoge->answer(Dlg::Yes); // 602
    m_fix.dialoge->answer(Dlg::No);  // 603: the old row stays
    m_f->SpeedBtnScannerDatenimportImportierenClick();
    QCOMPARE(m_fix.dialoge->texts(), (QStringList{text(602), text(603)}));
    Db::Query q;
    q.setConnection(&prv());
    q.setSql("SELECT ZAEHLER, EINGANG_AUSGANG_UMBUCH, EAU_NUMMER, MENGE, SACHBEARBEITER, KUNDENNUMMER, BEMERKUNG1, "
             "ARTIKELBEZEICHNUNG1, LAGER2, LAGERORT2 FROM WB_IMPORTPRV WHERE ZAEHLER > 1 ORDER BY ZAEHLER");
    q.open();
    QStringList zeilen;
    for (q.first(); !q.eof(); q.next()) {
        QStringList w;
        for (int i = 0; i < q.fieldCount(); ++i)
            w << (q.field(i)->isNull() ? QStringLiteral("NULL") : q.field(i)->asString());
        zeilen << w.join(u';');
    }
    QCOMPARE(zeilen, (QStringList{"2;E;101;2,5;NULL;NULL;erste;Bez A1;NULL;NULL",
                                  "3;E;102;4;Meier;K7;vorgabe;Bez A1;NULL;NULL",
                                  "4;A;0;0;Meier;K7;ohne;Bez A2;NULL;NULL",
                                  "5;E;103;0;Meier;K7;text;Bez A1;NULL;NULL",
                                  "6;U;6;NULL;Meier;NULL;um;Bez A1;1;R2"}));
    QCOMPARE(wert("SELECT WENUMMER FROM ALSYSTEM").toInt(), 103);
    QVERIFY(wert("SELECT WANUMMER FROM ALSYSTEM").isNull());
    QCOMPARE(wert("SELECT WUNUMMER FROM ALSYSTEM").toInt(), 6);
    QCOMPARE(DataModuleMain->ZQueryScannerImport->recordCount(), 6);
    QCOMPARE(wert(prv(), "SELECT DATUM FROM WB_IMPORTPRV WHERE ZAEHLER = 2").toDateTime().date(), QDate::currentDate());

    // The next import: Yes to 603 empties the list; clerk and customer stay.
    dateiSchreiben("1,R1,A1,1,neu,E\n");
    m_fix.dialoge->answer(Dlg::Yes);
    m_fix.dialoge->answer(Dlg::Yes);
    m_f->SpeedBtnScannerDatenimportImportierenClick();
    QCOMPARE(wert(prv(), "SELECT COUNT(*) FROM WB_IMPORTPRV").toInt(), 1);
    QCOMPARE(wert(prv(), "SELECT SACHBEARBEITER FROM WB_IMPORTPRV").toString(), QStringLiteral("Meier"));
    QCOMPARE(wert(prv(), "SELECT KUNDENNUMMER FROM WB_IMPORTPRV").toString(), QStringLiteral("K7"));
    QCOMPARE(wert(prv(), "SELECT ZAEHLER FROM WB_IMPORTPRV").toInt(), 1);
    QCOMPARE(wert(prv(), "SELECT EAU_NUMMER FROM WB_IMPORTPRV").toString(), QStringLiteral("104"));
}

void TestListenbuchung::importFehler_data() {
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QStringList>("texte"); // after 602 and 603
    const QByteArray gut = "1,R1,A1,1,a,E\n1,R1,A2,1,b,A\n0,0,Meier,0,0,S\n";
    QTest::newRow("Zeile 4") << gut + "1,R1,A1,1,c,E,zu viel\n1,R1,A1,1,d,E\n"
                             << QStringList{text(601) + QStringLiteral("\rZeile 4: Vorgang \"E\" verlangt 6 Felder, die "
                                                                       "Zeile hat 7")};
    QTest::newRow("Artikel zuletzt")
        << gut + "1,R1,A1,1,c,U,1,R2\n1,R1,ZZ,1,d,E"
        << QStringList{QStringLiteral("ZZ\r") + text(627),
                       text(601) + QStringLiteral("\rZeile 5: Artikel \"ZZ\" ist nicht in den Stammdaten gespeichert")};
}

// A faulty line or an article missing in the last line: its message, no row
// of the file, the old rows and every counter as they were, the clerk of
// the file's "S" line not taken over.
void TestListenbuchung::importFehler() {
    QFETCH(QByteArray, datei);
    QFETCH(QStringList, texte);
    zeilenAnlegen("WB_IMPORTPRV", {{"E", "A1", "R1", 1}});
    dateiSchreiben(datei);
    oeffnen(0);
    m_fix.dialoge->answer(Dlg::Yes);
    m_fix.dialoge->answer(Dlg::No);
    m_f->SpeedBtnScannerDatenimportImportierenClick();
    QCOMPARE(m_fix.dialoge->texts(), QStringList({text(602), text(603)}) + texte);
    QCOMPARE(wert(prv(), "SELECT COUNT(*) FROM WB_IMPORTPRV").toInt(), 1);
    QCOMPARE(wert("SELECT WENUMMER FROM ALSYSTEM").toInt(), 100);
    QCOMPARE(wert("SELECT WUNUMMER FROM ALSYSTEM").toInt(), 5);
    QCOMPARE(ScannerImportSachbearbeiter, QString());
}

// A Windows-1252 file found by its name in another case; its umlauts read.
void TestListenbuchung::importKodierungUndName() {
    dateiSchreiben(Windows1252::encode(QStringLiteral("1,R1,A1,1,Gebäude Süd,E\r\n")), QStringLiteral("WARBEW.TXT"));
    oeffnen(0);
    m_fix.dialoge->answer(Dlg::Yes);
    m_f->SpeedBtnScannerDatenimportImportierenClick();
    QCOMPARE(m_fix.dialoge->texts(), QStringList{text(602)});
    QCOMPARE(wert(prv(), "SELECT BEMERKUNG1 FROM WB_IMPORTPRV").toString(), QStringLiteral("Gebäude Süd"));
    QFile::remove(QStringLiteral("WARBEW.TXT"));
}

// No file: 600; the rows stay after No to 603 and are gone after Yes.
void TestListenbuchung::dateiFehlt() {
    zeilenAnlegen("WB_IMPORTPRV", {{"E", "A1", "R1", 1}});
    oeffnen(0);
    m_fix.dialoge->answer(Dlg::Yes);
    m_fix.dialoge->answer(Dlg::No);
    m_f->SpeedBtnScannerDatenimportImportierenClick();
    QCOMPARE(m_fix.dialoge->texts(), (QStringList{text(602), text(603), text(600)}));
    QCOMPARE(wert(prv(), "SELECT COUNT(*) FROM WB_IMPORTPRV").toInt(), 1);
    m_fix.dialoge->answer(Dlg::Yes);
    m_fix.dialoge->answer(Dlg::Yes);
    m_f->SpeedBtnScannerDatenimportImportierenClick();
    QCOMPARE(wert(prv(), "SELECT COUNT(*) FROM WB_IMPORTPRV").toInt(), 0);
    QCOMPARE(DataModuleMain->ZQueryScannerImport->recordCount(), 0);
    m_fix.dialoge->answer(Dlg::No);
    m_f->SpeedBtnScannerDatenimportImportierenClick(); // No to 602: nothing more
    QCOMPARE(m_fix.dialoge->texts().size(), 7);
}

// Two workstations import 40 receipts each at once: every number is given
// once, and the counter stands after all of them.
void TestListenbuchung::zweiImporteZugleich() {
    if (TervaniTest::zeilenBackend() == TervaniTest::Backend::Lokal)
        QSKIP("locks between workstations run on the Firebird server and MariaDB");
    QByteArray datei;
    for (int i = 0; i < 40; ++i) datei += "1,R1,A1,1,x,E\n";
    dateiSchreiben(datei);
    const QString pfad = QFileInfo(ScannerDateiName).absoluteFilePath();
    QAtomicInt gelungen;
    // Each workstation has its list of its own.
    const auto importieren = [&](const QString& tabelle) {
        Db::Connection lager, privat;
        lager.copySettings(con());
        privat.copySettings(prv());
        lager.connect();
        privat.connect();
        {
            TScannerImport import(lager, privat, tabelle);
            if (import.pruefen(pfad) && import.einfuegen(pfad, 0)) gelungen.fetchAndAddRelaxed(1);
        }
        lager.disconnect();
        privat.disconnect();
    };
    std::unique_ptr<QThread> t1(QThread::create(importieren, QStringLiteral("WB_IMPORTPRV")));
    std::unique_ptr<QThread> t2(QThread::create(importieren, QStringLiteral("WB_WARENEINGANGPRV")));
    t1->start();
    t2->start();
    QVERIFY(t1->wait(120000));
    QVERIFY(t2->wait(120000));
    QCOMPARE(gelungen.loadRelaxed(), 2);
    QSet<int> nummern;
    for (const char* t : {"WB_IMPORTPRV", "WB_WARENEINGANGPRV"}) {
        Db::Query q;
        q.setConnection(&prv());
        q.setSql(QStringLiteral("SELECT EAU_NUMMER FROM ") + QLatin1String(t));
        q.open();
        for (q.first(); !q.eof(); q.next()) nummern << q.field(0)->asString().toInt();
    }
    QCOMPARE(nummern.size(), 80);
    QCOMPARE(*std::min_element(nummern.begin(), nummern.end()), 101);
    QCOMPARE(*std::max_element(nummern.begin(), nummern.end()), 180);
    QCOMPARE(wert("SELECT WENUMMER FROM ALSYSTEM").toInt(), 180);
}

TERVANI_TEST_MAIN(TestListenbuchung)
#include "tst_listenbuchung.moc"
