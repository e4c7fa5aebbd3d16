// The location proposals of a receipt: the choice over rows (modes, filters,
// own locations first, selection, chart bars) without a database, and the
// receipt page's proposal on each kind of stock database (the statements,
// locks left empty, rows kept at stock 0, the chart model).
#include "BackendZeilen.h"
#include "TestMain.h"

#include "bookings/receipt/Lagerortvorschlag.h"
#include "bookings/receipt/WareneingangVorschlag.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "routines/HauptfensterWerte.h"
#include "routines/LagerortChart.h"
#include "routines/UtilityGrafik.h"

#include <QComboBox>

Q_DECLARE_METATYPE(TVorschlagEingabe)

namespace {

// A location of the statement: warehouse, name, type, lock, maximum, number
// of rows there, stock there.
TVorschlagLagerort ort(const char* lager, const char* name, const char* typ, const char* gesperrt, double max = 0,
                       qint64 anzahl1 = 0, double anzahl = 0) {
    return {QString::fromLatin1(lager), QString::fromLatin1(name), QString::fromLatin1(typ),
            QString::fromLatin1(gesperrt), max, anzahl1, anzahl};
}

// The article lies at L1 (warehouse 1); B lies at K2.
QVector<TVorschlagLagerort> zeilen() {
    return {ort("1", "L1", "", "N", 0, 1, 5), ort("1", "L2", "", ""), ort("1", "L3", "", "J"),
            ort("2", "K3", "K", "N"), ort("3", "K1", "K", "N", 10), ort("3", "K2", "K", "N", 0, 1, 7),
            ort("3", "X1", "X", "N")};
}

TVorschlagEingabe eingabe(const QString& modus, const QString& lager = {}, const QString& typ = {},
                          QVector<TEigenerLagerort> eigene = {{"1", "L1", 5}}) {
    TVorschlagEingabe e;
    e.modus = UVorschlagModus(modus);
    e.erfordLager = lager;
    e.erfordTyp = typ;
    e.eigene = std::move(eigene);
    e.zeilen = zeilen();
    return e;
}

QString balkenText(const QVector<TVorschlagBalken>& balken) {
    QStringList t;
    for (const TVorschlagBalken& b : balken)
        t << QStringLiteral("%1:%2:%3:%4:%5").arg(b.serie).arg(b.position).arg(b.beschriftung).arg(b.wert).arg(b.farbe, 6, 16, QLatin1Char('0'));
    return t.join(QLatin1Char(' '));
}

} // namespace

class TestLagerortvorschlag : public QObject {
    Q_OBJECT
private slots:
    // --- the choice over rows -------------------------------------------------------
    void auswahl_data();
    void auswahl();
    void balken();
    void ohneGrafikKeineBalkenUndKurzeStatements();

    // --- the receipt page on the database --------------------------------------------
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void seite_data();
    void seite();
    void seiteMitGrafik();
    void seiteOhneGrafikLaesstDieGrafik();
    void cleanup();

private:
    void datenbankStarten();
    TervaniTest::DataModuleWithDialogs m_fix;
    bool m_gestartet = false;
};

void TestLagerortvorschlag::auswahl_data() {
    QTest::addColumn<TVorschlagEingabe>("e");
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<int>("eigene");
    QTest::addColumn<int>("gewaehlt");
    const QStringList alle{"L1 | 1", "L2 | 1", "L3 | 1", "K3 | 2", "K1 | 3", "K2 | 3", "X1 | 3"};
    // 'A' lists every location; its own first, and with one own row the first entry is chosen.
    QTest::newRow("A") << eingabe("A") << alle << 1 << 0;
    QTest::newRow("unbekannter Modus wie A") << eingabe("XY", "3", "K") << alle << 1 << 0;
    // The own location is occupied, so 'AF' does not offer it; the one entry left is chosen.
    QTest::newRow("AF ohne Typ") << eingabe("AF") << QStringList{"L2 | 1"} << 0 << 0;
    QTest::newRow("AF1 ohne Typ") << eingabe("AF1") << QStringList{"L2 | 1"} << 0 << 0;
    QTest::newRow("AFZ ohne Typ") << eingabe("AFZ") << QStringList{"L1 | 1", "L2 | 1"} << 1 << 0;
    QTest::newRow("AST ohne Typ") << eingabe("AST") << QStringList{"L1 | 1", "L2 | 1"} << 1 << 0;
    // Warehouse 3, type K: free or not in 'AST', free only in 'AFZ' and 'AF'.
    QTest::newRow("AST Lager 3 Typ K") << eingabe("AST", "3", "K") << QStringList{"L1 | 1", "K1 | 3", "K2 | 3"} << 1
                                       << 0;
    QTest::newRow("AFZ Lager 3 Typ K") << eingabe("AFZ", "3", "K") << QStringList{"L1 | 1", "K1 | 3"} << 1 << 0;
    QTest::newRow("AF Typ K jedes Lager") << eingabe("AF", "", "K") << QStringList{"K3 | 2", "K1 | 3"} << 0 << -1;
    // Two own rows: nothing is chosen among several entries.
    QTest::newRow("zwei eigene") << eingabe("A", {}, {}, {{"1", "L1", 5}, {"3", "X1", 1}})
                                 << QStringList{"L1 | 1", "X1 | 3", "L2 | 1", "L3 | 1", "K3 | 2", "K1 | 3", "K2 | 3"}
                                 << 2 << -1;
    // The one own row lies at a locked location: 'AST' leaves it out, and
    // the first of the other entries is not chosen for it.
    QTest::newRow("eigener gesperrt")
        << eingabe("AST", {}, {}, {{"1", "L3", 2}}) << QStringList{"L1 | 1", "L2 | 1"} << 0 << -1;
    // An own row whose location is not in Lager: listed by 'A', left out by 'AFZ'.
    QTest::newRow("A eigener ohne Lagerort") << eingabe("A", "3", "K", {{"9", "Z9", 1}})
                                             << (QStringList{"Z9 | 9"} + alle) << 1 << 0;
    QTest::newRow("AFZ eigener ohne Lagerort")
        << eingabe("AFZ", "3", "K", {{"9", "Z9", 1}}) << QStringList{"K1 | 3"} << 0 << 0;
}

void TestLagerortvorschlag::auswahl() {
    QFETCH(TVorschlagEingabe, e);
    QFETCH(QStringList, eintraege);
    QFETCH(int, eigene);
    QFETCH(int, gewaehlt);
    const TVorschlag v = ULagerortVorschlagBerechnen(e);
    QCOMPARE(v.eintraege, eintraege);
    QCOMPARE(v.anzahlEigene, eigene);
    QCOMPARE(v.auswahl, gewaehlt);
    QVERIFY(v.balken.isEmpty());
}

void TestLagerortvorschlag::balken() {
    // 'A': the own location L1 (own stock 2,6; 5 in all, maximum 20) and
    // the others after it.
    TVorschlagEingabe e = eingabe("A", {}, {}, {{"1", "L1", 2.6}});
    e.zeilen = {ort("1", "L1", "", "N", 20, 2, 5), ort("1", "L2", "", ""), ort("3", "K1", "K", "N", 10, 1, 4.4)};
    e.grafik = true;
    const TVorschlag v = ULagerortVorschlagBerechnen(e);
    // Green own stock as a whole number; beside it the maximum (series 2) and
    // the stock of all articles (series 3); proposed rows on series 1 in blue
    // (the chart draws a 0 yellow) with their maximum on series 2.
    QCOMPARE(balkenText(v.balken), QStringLiteral("1:0:L1 | 1:3:008000 2:0:L1 | 1:20:0000ff 3:0:L1 | 1:5:ff0000 "
                                                  "1:1:L2 | 1:0:ff0000 1:2:K1 | 3:4:ff0000 2:2:K1 | 3:10:0000ff"));

    // 'AFZ': a locked own location is not listed and gets no bars.
    e = eingabe("AFZ", {}, {}, {{"1", "L3", 1}, {"1", "L1", 5}});
    e.grafik = true;
    const TVorschlag w = ULagerortVorschlagBerechnen(e);
    QCOMPARE(w.eintraege, (QStringList{"L1 | 1", "L2 | 1"}));
    QCOMPARE(balkenText(w.balken), QStringLiteral("1:0:L1 | 1:5:008000 3:0:L1 | 1:5:ff0000 1:1:L2 | 1:0:ff0000"));
}

void TestLagerortvorschlag::ohneGrafikKeineBalkenUndKurzeStatements() {
    for (const char* modus : {"A", "AST"}) {
        const QString sql = UVorschlagSql(UVorschlagModus(QString::fromLatin1(modus)), false);
        QVERIFY2(!sql.contains(QLatin1String("Bestand_Max")) && !sql.contains(QLatin1String("Anzahl")), modus);
        QVERIFY2(UVorschlagSql(UVorschlagModus(QString::fromLatin1(modus)), true).contains(QLatin1String("Bestand_Max")),
                 modus);
    }
}

// --- the receipt page on the database ------------------------------------------------------

void TestLagerortvorschlag::datenbankStarten() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    m_gestartet = true;
    Db::Connection& con = *DataModuleMain->ZConMain;
    const auto lagerort = [&con](int lager, const char* name, const QVariant& typ, const QVariant& gesperrt,
                                 const QVariant& max) {
        con.execute("INSERT INTO Lager (LAGER, LAGERORT, LAGERORTTYP, GESPERRT, BESTAND_MAX) VALUES (?, ?, ?, ?, ?)",
                    {lager, QString::fromLatin1(name), typ, gesperrt, max});
    };
    const QVariant leer;
    lagerort(1, "L1", leer, "N", 20);
    lagerort(1, "L2", leer, leer, leer); // lock never set
    lagerort(1, "L3", leer, "J", leer);
    lagerort(3, "K1", "K", "N", 10);
    lagerort(3, "K2", "K", leer, leer);
    lagerort(2, "K3", "K", "N", leer);
    lagerort(3, "X1", "X", "N", leer);
    con.execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ERFORD_LAGER, ERFORD_LAGERORTTYP) "
                "VALUES ('A1', 'Artikel', ?, ?)",
                {leer, leer});
    con.execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ERFORD_LAGER, ERFORD_LAGERORTTYP) "
                "VALUES ('A3', 'Artikel', '3', 'K')");
    con.execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1) VALUES ('B', 'Anderer')");
    con.execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('A1', 1, 'L1', 5)");
    con.execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('A3', 1, 'L1', 2)");
    // Kept at stock 0: K2 is not free.
    con.execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('B', 3, 'K2', 0)");
    Db::Query* artikel = DataModuleMain->ZQueryMain;
    artikel->close();
    QVERIFY(artikel->open());
}

void TestLagerortvorschlag::cleanup() {
    if (m_gestartet) m_fix.finish();
    m_gestartet = false;
    UGrafikModellAnmelden(nullptr);
    LagerortvorschlagModus = QStringLiteral("A");
    WarenbewegungenGrafisch = false;
}

void TestLagerortvorschlag::seite_data() {
    QTest::addColumn<QString>("artikel");
    QTest::addColumn<QString>("modus");
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<int>("eigene");
    // L2 has an empty lock and is offered in every mode; K2 is kept at stock 0
    // by another article and so not free.
    QTest::newRow("A") << "A1"
                       << "A" << QStringList{"L1 | 1", "L2 | 1", "L3 | 1", "K3 | 2", "K1 | 3", "K2 | 3", "X1 | 3"}
                       << 1;
    QTest::newRow("AST") << "A1"
                         << "AST" << QStringList{"L1 | 1", "L2 | 1"} << 1;
    QTest::newRow("AF") << "A1"
                        << "AF" << QStringList{"L2 | 1"} << 0;
    QTest::newRow("AF1") << "A1"
                         << "AF1" << QStringList{"L2 | 1"} << 0;
    QTest::newRow("AFZ") << "A1"
                         << "AFZ" << QStringList{"L1 | 1", "L2 | 1"} << 1;
    QTest::newRow("AST Lager 3 Typ K") << "A3"
                                       << "AST" << QStringList{"L1 | 1", "K1 | 3", "K2 | 3"} << 1;
    QTest::newRow("AF Lager 3 Typ K") << "A3"
                                      << "AF" << QStringList{"K1 | 3"} << 0;
    QTest::newRow("AFZ Lager 3 Typ K") << "A3"
                                       << "AFZ" << QStringList{"L1 | 1", "K1 | 3"} << 1;
}

void TestLagerortvorschlag::seite() {
    QFETCH(QString, artikel);
    QFETCH(QString, modus);
    QFETCH(QStringList, eintraege);
    QFETCH(int, eigene);
    datenbankStarten();
    if (!m_gestartet) return; // no server: skipped
    QVERIFY(DataModuleMain->ZQueryMain->locate("ARTIKELNUMMER", artikel));
    LagerortvorschlagModus = modus;
    WarenbewegungenGrafisch = false;
    QComboBox auswahl;
    auswahl.addItems({"alt"});
    AnzahlZugLagerorteWE = 99;
    Wareneingang_LagerortVorschlag(&auswahl);
    QStringList gelesen;
    for (int i = 0; i < auswahl.count(); ++i) gelesen << auswahl.itemText(i);
    QCOMPARE(gelesen, eintraege);
    QCOMPARE(AnzahlZugLagerorteWE, eigene);
    QCOMPARE(auswahl.currentIndex(), 0); // one own row, or one entry
    QCOMPARE(m_fix.dialoge->shown().last().kind, Dlg::Kind::Wait);
    QCOMPARE(m_fix.dialoge->shown().last().text, QStringLiteral("Geeignete Lagerorte werden eingelesen.."));
    QVERIFY(!DataModuleMain->ZQueryVar2->active());
}

void TestLagerortvorschlag::seiteMitGrafik() {
    datenbankStarten();
    if (!m_gestartet) return; // no server: skipped
    TLagerortChartModell modell;
    UGrafikModellAnmelden(&modell);
    modell.titel.clear();
    modell.serie(4).hinzufuegen(1, 0, "bleibt", GrafikGruen);
    QVERIFY(DataModuleMain->ZQueryMain->locate("ARTIKELNUMMER", "A3"));
    LagerortvorschlagModus = QStringLiteral("AST");
    WarenbewegungenGrafisch = true;
    QComboBox auswahl;
    Wareneingang_LagerortVorschlag(&auswahl);
    QCOMPARE(modell.titel, QStringLiteral("Lagerorte (Grün=Lagerortbestand dieses Artikels / "
                                          "Blau=Gesamtlagerortbestand / Rot=max. Lagerortbestand)"));
    QVERIFY(!modell.serie(1).wertAnzeigen());
    // L1 (own 2, all 7, maximum 20), K1 (empty, maximum 10), K2 (kept at 0).
    const auto serie = [&modell](int n) {
        QStringList t;
        for (const TGrafikBalken& b : modell.serie(n).balken())
            t << QStringLiteral("%1:%2:%3:%4").arg(qRound(b.position)).arg(b.beschriftung).arg(b.wert).arg(b.farbe, 6, 16, QLatin1Char('0'));
        return t.join(QLatin1Char(' '));
    };
    QCOMPARE(serie(1), QStringLiteral("0:L1 | 1:2:008000 1:K1 | 3:0:00ffff 2:K2 | 3:0:00ffff"));
    QCOMPARE(serie(2), QStringLiteral("0:L1 | 1:20:0000ff 1:K1 | 3:10:0000ff"));
    QCOMPARE(serie(3), QStringLiteral("0:L1 | 1:7:ff0000"));
    QCOMPARE(serie(4), QStringLiteral("0:bleibt:1:008000"));
}

void TestLagerortvorschlag::seiteOhneGrafikLaesstDieGrafik() {
    datenbankStarten();
    if (!m_gestartet) return; // no server: skipped
    TLagerortChartModell modell;
    UGrafikModellAnmelden(&modell);
    modell.titel = QStringLiteral("vorher");
    modell.serie(1).hinzufuegen(3, 0, "vorher", GrafikGruen);
    QVERIFY(DataModuleMain->ZQueryMain->locate("ARTIKELNUMMER", "A1"));
    WarenbewegungenGrafisch = false;
    QComboBox auswahl;
    Wareneingang_LagerortVorschlag(&auswahl);
    QCOMPARE(auswahl.count(), 7);
    QCOMPARE(modell.serie(1).anzahl(), 1);
    QCOMPARE(modell.titel, QStringLiteral("vorher"));
}

TERVANI_TEST_MAIN(TestLagerortvorschlag)
#include "tst_lagerortvorschlag.moc"
