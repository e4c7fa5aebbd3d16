// The reversal of the last receipt or issue, once per kind of stock
// database: which movement is the latest, what the reversal writes back
// (dates, stock, a freed location inserted again, a location kept at 0), the
// flow's questions and messages, twin rows, and what another workstation
// changes between the questions and the transaction.

#include "BackendZeilen.h"
#include "Bestandsabfragen.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "movements/Storno.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"

#include <QThread>
#include <memory>

using TervaniTest::meldung;

using namespace TervaniTest::Bestand;

namespace {

const QDate Tag(2026, 3, 10);

QVariant ortWert(const char* spalte) {
    return wert(QStringLiteral("SELECT %1 FROM Lagerorte WHERE ARTIKELNUMMER = 'A1' AND LAGER = 1 AND LAGERORT = 'R1'")
                    .arg(QLatin1String(spalte)));
}

QVariant tag(int versatz) { return Tag.addDays(versatz).startOfDay(); }

// One journal row of A1 at R1: "E" or "A", days from Tag, time, quantity, total after.
void bewegung(const char* art, int versatz, const char* zeit, double menge, double gesamt) {
    con().execute(QStringLiteral("INSERT INTO %1 (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, LAGERORT, "
                                 "AKTGESAMTLAGERBESTAND) VALUES ('A1', ?, ?, ?, 1, 'R1', ?)")
                      .arg(*art == 'E' ? QStringLiteral("Eingang") : QStringLiteral("Ausgang")),
                  {tag(versatz), QLatin1String(zeit), menge, gesamt});
}

void ort(double bestand, const QVariant& eingang = QVariant(), const QVariant& vorletzterEingang = QVariant()) {
    con().execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, "
                                 "EINGANGSDATUM, VORLETZTES_EINGANGSDATUM) VALUES ('A1', 1, 'R1', ?, ?, ?)"),
                  {bestand, eingang, vorletzterEingang});
}

void artikelBestand(double bestand) {
    con().execute(QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = ? WHERE ARTIKELNUMMER = 'A1'"), {bestand});
}

// Everything a reversal may write, as one comparable list.
QStringList stand() {
    QStringList s;
    for (const char* spalte : {"LAGERBESTAND", "LAGERBESTAND_PALETTEN", "LETZTER_WE", "LETZTER_WA"})
        s << artikelWert(spalte).toString();
    for (const char* spalte : {"LAGERORTBESTAND", "EINGANGSDATUM", "VORLETZTES_EINGANGSDATUM", "AUSGANGSDATUM"})
        s << ortWert(spalte).toString();
    s << QString::number(anzahl(QStringLiteral("Lagerorte"))) << QString::number(anzahl(QStringLiteral("Eingang")))
      << QString::number(anzahl(QStringLiteral("Ausgang")));
    return s;
}

// The journal window as the reversal sees it.
struct Sicht : TStornoSicht {
    bool aktuell = true, filter = false, ersteSortierung = true;
    int filterAus = 0, sortiert = 0, nachher = 0;
    bool aktuellerArtikelGewaehlt() const override { return aktuell; }
    bool zeitfilterAktiv() const override { return filter; }
    void zeitfilterAusschalten() override {
        filter = false;
        ++filterAus;
    }
    bool ersteSortierungGewaehlt() const override { return ersteSortierung; }
    void ersteSortierungWaehlen() override {
        ersteSortierung = true;
        ++sortiert;
    }
    QString artikelnummer() const override { return QStringLiteral("A1"); }
    void nachStorno() override { ++nachher; }
};

} // namespace

class TestStorno : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup() { m_fix.finish(); }

    void waehlen_data();
    void waehlen();
    void eingaengeNacheinander();
    void ausgangFreigegeben();
    void eingangAufNullBehalten();
    void nullFrage_data();
    void nullFrage();
    void lagerortFehlt();
    void ablauf_data();
    void ablauf();
    void zwillinge();
    void buchungNachDerFrage();
    void ortNachDerFreigabefrage();
    void zweiGleichzeitig();

private:
    // 201 and the built question answered Yes, then the flow.
    bool stornieren(Sicht& sicht, QList<int> weitereAntworten = {});

    TervaniTest::DataModuleWithDialogs m_fix;
};

void TestStorno::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    if (QTest::currentTestFailed()) return;
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND, LETZTER_WE, LETZTER_WA, "
                                 "VERPACKUNGSEINHEIT_PALETTEN) VALUES ('A1', 0, ?, ?, 4)"),
                  {tag(0), tag(0)});
    DataModuleMain->ZQueryMain->refresh();
    LagerortFreigeben = QStringLiteral("J");
}

bool TestStorno::stornieren(Sicht& sicht, QList<int> weitereAntworten) {
    m_fix.dialoge->answer(Dlg::Yes); // 201
    m_fix.dialoge->answer(Dlg::Yes); // the built question
    for (int a : weitereAntworten) m_fix.dialoge->answer(a);
    return Warenbewegung_Stornieren(sicht);
}

void TestStorno::waehlen_data() {
    QTest::addColumn<QStringList>("bewegungen"); // "E|days|time"
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("uhrzeit");
    QTest::newRow("gleiche Zeit: Ausgang") << QStringList{"E|0|10:00:00", "A|0|10:00:00"} << "Warenausgang"
                                           << "10:00:00";
    QTest::newRow("09:05 und 10:00") << QStringList{"E|0|10:00:00", "E|0|09:05:00"} << "Wareneingang"
                                     << "10:00:00";
    QTest::newRow("Zeit als Uhrzeit") << QStringList{"E|0|9:05:00", "A|0|10:00:00"} << "Warenausgang"
                                      << "10:00:00";
    QTest::newRow("spaeteres Datum") << QStringList{"E|1|08:00:00", "A|0|23:00:00"} << "Wareneingang"
                                     << "08:00:00";
    QTest::newRow("nur Ausgang") << QStringList{"A|-3|12:00:00"} << "Warenausgang"
                                 << "12:00:00";
    QTest::newRow("keine") << QStringList{} << ""
                           << "";
}

// The latest movement: the later date, on one date the later time of day, on
// equal times the issue.
void TestStorno::waehlen() {
    QFETCH(QStringList, bewegungen);
    QFETCH(QString, art);
    QFETCH(QString, uhrzeit);
    double gesamt = 0;
    for (const QString& b : bewegungen) {
        const QStringList t = b.split(u'|');
        bewegung(qPrintable(t[0]), t[1].toInt(), qPrintable(t[2]), 1, ++gesamt);
    }
    const std::optional<TStornoSatz> s = UStornoBewegungWaehlen(con(), QStringLiteral("A1"));
    QCOMPARE(s.has_value(), !art.isEmpty());
    if (!s) return;
    QCOMPARE(s->art, art);
    QCOMPARE(s->uhrzeit, uhrzeit);
}

// Three receipts at one location, the last two on one day. The first
// reversal takes the latest: LETZTER_WE is that day (the previous receipt),
// the location's receipt date goes back to its previous one. The second
// takes the location's date to NULL, the third finds no previous receipt and
// frees the emptied location. One journal row goes each time; the built
// question and message name the movement.
void TestStorno::eingaengeNacheinander() {
    bewegung("E", -5, "08:00:00", 2, 2);
    bewegung("E", 0, "08:00:00", 3, 5);
    bewegung("E", 0, "09:00:00", 4, 9);
    artikelBestand(9);
    ort(9, tag(0), tag(-5));
    Sicht sicht;

    QVERIFY(stornieren(sicht));
    QCOMPARE(m_fix.dialoge->texts(),
             (QStringList{meldung(201),
                          "Möchten Sie den letzten Wareneingang vom 10.03.2026 mit einer Liefermenge von 4 wirklich "
                          "stornieren (löschen)",
                          "Der letzte Wareneingang vom 10.03.2026 mit einer Liefermenge von 4 wurde gelöscht und der "
                          "Lagerbestand des Artikels entsprechend korrigiert"}));
    QCOMPARE(sicht.nachher, 1);
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 5.0);
    QCOMPARE(artikelWert("LAGERBESTAND_PALETTEN").toInt(), 2);
    QCOMPARE(datumVon(artikelWert("LETZTER_WE")), Tag);
    QCOMPARE(datumVon(artikelWert("LETZTER_WA")), Tag);
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 5.0);
    QCOMPARE(datumVon(ortWert("EINGANGSDATUM")), Tag.addDays(-5));
    QVERIFY(ortWert("VORLETZTES_EINGANGSDATUM").isNull());
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 2);

    QVERIFY(stornieren(sicht));
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 2.0);
    QCOMPARE(datumVon(artikelWert("LETZTER_WE")), Tag.addDays(-5));
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 2.0);
    QVERIFY(ortWert("EINGANGSDATUM").isNull());
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 1);

    QVERIFY(stornieren(sicht));
    QVERIFY(artikelWert("LETZTER_WE").isNull());
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 0.0);
    QCOMPARE(anzahl(QStringLiteral("Lagerorte")), 0);
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 0);
}

// An issue that had emptied its location, which was then freed: the row comes
// back holding only article, warehouse, location and the quantity.
void TestStorno::ausgangFreigegeben() {
    bewegung("A", 0, "10:00:00", 5, 0);
    Sicht sicht;
    QVERIFY(stornieren(sicht));
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 5.0);
    QVERIFY(artikelWert("LETZTER_WA").isNull());
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 5.0);
    for (const char* spalte : {"EINGANGSDATUM", "AUSGANGSDATUM", "UMBUCHUNGSDATUM", "VORLETZTES_AUSGANGSDATUM",
                               "GESPERRT", "HAUPTLAGERORT"})
        QVERIFY2(ortWert(spalte).isNull(), spalte);
    QCOMPARE(anzahl(QStringLiteral("Ausgang")), 0);
}

// 'N': a receipt reversal that takes the location to 0 keeps the row with its
// receipt date taken back.
void TestStorno::eingangAufNullBehalten() {
    LagerortFreigeben = QStringLiteral("N");
    bewegung("E", 0, "10:00:00", 5, 5);
    artikelBestand(5);
    ort(5, tag(0), tag(-3));
    Sicht sicht;
    QVERIFY(stornieren(sicht));
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 0.0);
    QCOMPARE(datumVon(ortWert("EINGANGSDATUM")), Tag.addDays(-3));
}

void TestStorno::nullFrage_data() {
    QTest::addColumn<int>("antwort");
    QTest::newRow("Ja") << int(Dlg::Yes);
    QTest::newRow("Nein") << int(Dlg::No);
}

// 'F': the freeing question is asked before the transaction (no box while a
// row is locked); Yes frees the location, No keeps it at 0.
void TestStorno::nullFrage() {
    QFETCH(int, antwort);
    LagerortFreigeben = QStringLiteral("F");
    bewegung("E", 0, "10:00:00", 5, 5);
    artikelBestand(5);
    ort(5, tag(0));
    Sicht sicht;
    QVERIFY(stornieren(sicht, {antwort}));
    QVERIFY(m_fix.dialoge->texts().contains(
        QStringLiteral("Lagerortbestand für diesen Artikel sinkt auf Null - Lagerort freigeben?")));
    QCOMPARE(anzahl(QStringLiteral("Lagerorte")), antwort == Dlg::Yes ? 0 : 1);
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 0.0);
}

// The location row of a reversed receipt is gone (freed by a later
// transfer): rollback, 210, nothing changed.
void TestStorno::lagerortFehlt() {
    bewegung("E", 0, "10:00:00", 5, 5);
    artikelBestand(5);
    const QStringList vorher = stand();
    Sicht sicht;
    QVERIFY(!stornieren(sicht));
    QCOMPARE(stand(), vorher);
    QCOMPARE(m_fix.dialoge->texts().last(), meldung(210));
    QCOMPARE(m_fix.dialoge->shown().last().kind, Dlg::Kind::Error);
}

void TestStorno::ablauf_data() {
    QTest::addColumn<bool>("aktuell");
    QTest::addColumn<bool>("filter");
    QTest::addColumn<bool>("sortierung"); // the first sort chosen
    QTest::addColumn<bool>("bewegungen");
    QTest::addColumn<QList<int>>("antworten");
    QTest::addColumn<QList<int>>("meldungen"); // catalogue numbers shown, 0: the built question / text
    QTest::addColumn<bool>("gebucht");
    const int J = Dlg::Yes, N = Dlg::No;
    QTest::newRow("201 Nein") << true << false << true << true << QList<int>{N} << QList<int>{201} << false;
    QTest::newRow("Alle") << false << true << false << true << QList<int>{J} << QList<int>{201, 206} << false;
    QTest::newRow("keine Bewegungen") << true << false << true << false << QList<int>{J} << QList<int>{201, 208}
                                      << false;
    QTest::newRow("209") << true << false << true << true << QList<int>{J, N} << QList<int>{201, 0, 209} << false;
    QTest::newRow("Filter und Sortierung") << true << true << false << true << QList<int>{J, J}
                                           << QList<int>{201, 207, 0, 0} << true;
}

// The flow's guards and questions, and what they leave.
void TestStorno::ablauf() {
    QFETCH(bool, aktuell);
    QFETCH(bool, filter);
    QFETCH(bool, sortierung);
    QFETCH(bool, bewegungen);
    QFETCH(QList<int>, antworten);
    QFETCH(QList<int>, meldungen);
    QFETCH(bool, gebucht);
    if (bewegungen) bewegung("A", 0, "10:00:00", 5, -5);
    artikelBestand(bewegungen ? -5 : 0);
    ort(bewegungen ? -5 : 0);
    const QStringList vorher = stand();
    Sicht sicht;
    sicht.aktuell = aktuell;
    sicht.filter = filter;
    sicht.ersteSortierung = sortierung;
    for (int a : antworten) m_fix.dialoge->answer(a);
    QCOMPARE(Warenbewegung_Stornieren(sicht), gebucht);
    const QStringList texte = m_fix.dialoge->texts();
    QCOMPARE(texte.size(), meldungen.size());
    for (int i = 0; i < meldungen.size(); ++i)
        if (meldungen[i]) QCOMPARE(texte[i], meldung(meldungen[i]));
    QCOMPARE(sicht.filterAus, filter && aktuell ? 1 : 0);
    QCOMPARE(sicht.sortiert, !sortierung && aktuell ? 1 : 0);
    if (!gebucht) QCOMPARE(stand(), vorher);
    else QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 0.0);
}

// Two rows that agree in all four identifying values: one goes, the stock is
// corrected once, and LETZTER_WE is the twin's date.
void TestStorno::zwillinge() {
    bewegung("E", 0, "10:00:00", 5, 10);
    bewegung("E", 0, "10:00:00", 5, 10);
    artikelBestand(10);
    ort(10, tag(0));
    Sicht sicht;
    QVERIFY(stornieren(sicht));
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 1);
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 5.0);
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 5.0);
    QCOMPARE(datumVon(artikelWert("LETZTER_WE")), Tag);
}

// Another workstation books a receipt while the built question is open: the
// confirmed movement is no longer the latest; 210 and nothing of the
// reversal written.
void TestStorno::buchungNachDerFrage() {
    bewegung("E", 0, "10:00:00", 5, 5);
    artikelBestand(5);
    ort(5, tag(0));
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    const auto alt = m_fix.dialoge->onShown;
    m_fix.dialoge->onShown = [&](const Dlg::Shown& box) {
        alt(box);
        if (!box.text.startsWith(QStringLiteral("Möchten Sie den letzten"))) return;
        b.execute(QStringLiteral("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, "
                                 "LAGERORT, AKTGESAMTLAGERBESTAND) VALUES ('A1', ?, '11:00:00', 1, 1, 'R1', 6)"),
                  {tag(0)});
        b.execute(QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = 6 WHERE ARTIKELNUMMER = 'A1'"));
        b.execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = 6 WHERE ARTIKELNUMMER = 'A1'"));
    };
    Sicht sicht;
    const bool gebucht = stornieren(sicht);
    m_fix.dialoge->onShown = alt;
    b.disconnect();
    QVERIFY(!gebucht);
    QCOMPARE(m_fix.dialoge->texts().last(), meldung(210));
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 2);
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 6.0);
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 6.0);
}

// 'F': another workstation changes the location's stock after the freeing
// question was answered, so it no longer reaches 0: 210, nothing changed.
void TestStorno::ortNachDerFreigabefrage() {
    LagerortFreigeben = QStringLiteral("F");
    bewegung("E", 0, "10:00:00", 5, 5);
    artikelBestand(5);
    ort(5, tag(0));
    Db::Connection b;
    b.copySettings(con());
    b.connect();
    const auto alt = m_fix.dialoge->onShown;
    m_fix.dialoge->onShown = [&](const Dlg::Shown& box) {
        alt(box);
        if (box.text.startsWith(QStringLiteral("Lagerortbestand")))
            b.execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = 7 WHERE ARTIKELNUMMER = 'A1'"));
    };
    Sicht sicht;
    const bool gebucht = stornieren(sicht, {Dlg::Yes});
    m_fix.dialoge->onShown = alt;
    b.disconnect();
    QVERIFY(!gebucht);
    QCOMPARE(m_fix.dialoge->texts().last(), meldung(210));
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 7.0);
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 5.0);
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 1);
}

// Two workstations reverse the same movement at once: one succeeds, the
// other finds it no longer the latest; the stock is corrected once.
void TestStorno::zweiGleichzeitig() {
    if (TervaniTest::zeilenBackend() == TervaniTest::Backend::Lokal)
        QSKIP("locks between workstations run on the Firebird server and MariaDB");
    bewegung("E", -1, "10:00:00", 3, 3);
    bewegung("E", 0, "10:00:00", 5, 8);
    artikelBestand(8);
    ort(8, tag(0), tag(-1));
    const std::optional<TStornoSatz> s = UStornoBewegungWaehlen(con(), QStringLiteral("A1"));
    QVERIFY(s);
    QAtomicInt gebucht, gescheitert;
    Db::Connection& haupt = con();
    const auto arbeit = [&] {
        Db::Connection c;
        c.copySettings(haupt);
        c.connect();
        TStornoAntworten a;
        (WareneingangStornieren(c, *s, a).gebucht() ? gebucht : gescheitert).fetchAndAddRelaxed(1);
        c.disconnect();
    };
    std::unique_ptr<QThread> t1(QThread::create(arbeit)), t2(QThread::create(arbeit));
    t1->start();
    t2->start();
    QVERIFY(t1->wait(QDeadlineTimer(120000)));
    QVERIFY(t2->wait(QDeadlineTimer(120000)));
    QCOMPARE(gebucht.loadRelaxed(), 1);
    QCOMPARE(gescheitert.loadRelaxed(), 1);
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 1);
    QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 3.0);
    QCOMPARE(ortWert("LAGERORTBESTAND").toDouble(), 3.0);
}

TERVANI_TEST_MAIN(TestStorno)
#include "tst_storno.moc"
