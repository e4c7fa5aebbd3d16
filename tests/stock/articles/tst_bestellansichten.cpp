// The order monitoring views of the article list on the main window, on
// every kind of stock database: which articles each view lists, their order,
// the filter marks, the empty view and a failing one, and the purchasing
// button. Fixture: an article due yesterday, one due today, one ordered
// without delivery date, one with a delivery date but no order, one not
// ordered.

#include "StartedDataModule.h"
#include "TestMain.h"

#include "HauptFormular.h"
#include "Programm.h"
#include "datamodule/DataModuleMain.h"
#include "events/Registrierung.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"

#include <QtTest>
#include <memory>

using namespace TervaniTest;

using TervaniTest::meldung;

namespace {

Db::Query* liste() { return DataModuleMain->ZQueryMain; }

QStringList nummern() {
    QStringList n;
    for (bool ok = liste()->first(); ok && !liste()->eof(); liste()->next())
        n << liste()->value(QStringLiteral("ARTIKELNUMMER")).toString();
    liste()->first();
    return n;
}

void artikelAnlegen() {
    const QDateTime heute = QDate::currentDate().startOfDay();
    const QVariant keins;
    const struct {
        const char* nummer;
        double bestand;
        QVariant bestellt, liefertermin;
    } artikel[] = {
        {"B1", 30, heute.addDays(-10), heute.addDays(-1)},
        {"B2", 10, heute.addDays(-3), heute},
        {"B3", 20, heute.addDays(-1), keins},
        {"B4", 5, keins, heute.addDays(-1)},
        {"B5", 1, keins, keins},
    };
    for (const auto& a : artikel)
        DataModuleMain->ZConMain->execute(
            QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND, BESTELLDATUM, LIEFERTERMIN) VALUES "
                           "(:P1, :P2, :P3, :P4)"),
            {QLatin1String(a.nummer), a.bestand, a.bestellt, a.liefertermin});
}

} // namespace

class TestBestellansichten : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { backendZeilen(); }
    void init();
    void cleanup();

    void ansichten_data();
    void ansichten();
    void ansichtFolgtDerSortierung();
    void ohneBestellungen();
    void fehlerZeigtAlles();
    void bestellwesenKnopf();

private:
    bool gefiltert() const {
        return m_w->Suchfilteraus1->isEnabled() && m_w->PanFilter->text() == QStringLiteral("Filter aktiv") &&
               m_w->PanStammdatenAllesZeigen->palette().color(QPalette::Window) == QColor(Qt::red);
    }
    bool ungefiltert() const {
        return !m_w->Suchfilteraus1->isEnabled() && m_w->PanFilter->text().isEmpty() &&
               m_w->PanStammdatenAllesZeigen->palette().color(QPalette::Window) != QColor(Qt::red);
    }

    DataModuleWithDialogs m_fix;
    std::unique_ptr<THauptFormular> m_w;
};

void TestBestellansichten::init() {
    QFETCH_GLOBAL(Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    SortierFeld = QStringLiteral("ARTIKELNUMMER");
    artikelAnlegen();
    liste()->refresh();
    UBereicheAnmelden();
    m_w = std::make_unique<THauptFormular>();
    m_w->show();
}

void TestBestellansichten::cleanup() {
    m_w.reset();
    m_fix.finish();
}

void TestBestellansichten::ansichten_data() {
    QTest::addColumn<QString>("eintrag");
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("alle") << "AlleBestellungen1" << QStringList{"B1", "B2", "B3"};
    QTest::newRow("fällig") << "FlligeBestellungen1" << QStringList{"B1"};
    QTest::newRow("heute") << "HeuteLiefertermin1" << QStringList{"B2"};
}

// Each menu entry lists exactly its articles, the first one current, with
// the filter marks; "Filter ausschalten" brings the whole list back.
void TestBestellansichten::ansichten() {
    QFETCH(QString, eintrag);
    QFETCH(QStringList, erwartet);
    QVERIFY(liste()->locate(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("B5")));
    m_w->findChild<QAction*>(eintrag)->trigger();
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(901)});
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Information);
    QCOMPARE(liste()->value(QStringLiteral("ARTIKELNUMMER")).toString(), erwartet.first());
    QCOMPARE(nummern(), erwartet);
    QVERIFY(gefiltert());
    QVERIFY(!liste()->controlsDisabled());

    m_w->Suchfilteraus1->trigger();
    QCOMPARE(nummern().size(), 5);
    QVERIFY(ungefiltert());
}

// After a sort by stock the views are ordered by stock, without NULLS.
void TestBestellansichten::ansichtFolgtDerSortierung() {
    m_w->Lagerbestand1Click();
    QCOMPARE(SortierFeld, QStringLiteral("LAGERBESTAND"));
    m_w->AlleBestellungen1Click();
    QCOMPARE(nummern(), (QStringList{"B2", "B3", "B1"}));
    QVERIFY(liste()->sql().endsWith(QStringLiteral("ORDER BY LAGERBESTAND")));
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(901)});
}

// No ordered article: every view shows 900 and leaves the whole list
// without marks.
void TestBestellansichten::ohneBestellungen() {
    DataModuleMain->ZConMain->execute(QStringLiteral("UPDATE Stammdaten SET BESTELLDATUM = NULL"));
    m_w->AlleBestellungen1Click();
    m_w->FlligeBestellungen1Click();
    m_w->HeuteLiefertermin1Click();
    QCOMPARE(m_fix.dialoge->texts(), (QStringList{meldung(900), meldung(900), meldung(900)}));
    QCOMPARE(nummern().size(), 5);
    QVERIFY(ungefiltert());
}

// A statement the database refuses: 902, the whole list, no marks.
void TestBestellansichten::fehlerZeigtAlles() {
    m_w->AlleBestellungen1Click();
    QVERIFY(gefiltert());
    m_fix.dialoge->clear();
    m_w->BestellfilterAktivieren(QStringLiteral("SELECT * FROM Stammdaten WHERE GIBTESNICHT IS NOT NULL ORDER BY "
                                                "ARTIKELNUMMER"),
                                 false);
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(902)});
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Error);
    QCOMPARE(nummern().size(), 5);
    QVERIFY(ungefiltert());
    QVERIFY(!liste()->controlsDisabled());
}

// The purchasing button opens only what the purchasing area registered.
void TestBestellansichten::bestellwesenKnopf() {
    // Without the purchasing area's opener the button stays disabled.
    UMenueOeffnerAnmelden(QStringLiteral("SpeedBtnBestellwesen"), {});
    m_w = std::make_unique<THauptFormular>();
    QVERIFY(!m_w->SpeedBtnBestellwesen->isEnabled());
    m_w->SpeedBtnBestellwesenClick();
    int geoeffnet = 0;
    UMenueOeffnerAnmelden(QStringLiteral("SpeedBtnBestellwesen"), [&geoeffnet] { ++geoeffnet; });
    m_w = std::make_unique<THauptFormular>();
    m_w->show();
    QVERIFY(m_w->SpeedBtnBestellwesen->isEnabled());
    m_w->SpeedBtnBestellwesen->click();
    QCOMPARE(geoeffnet, 1);
    UMenueOeffnerAnmelden(QStringLiteral("SpeedBtnBestellwesen"), {});
}

TERVANI_TEST_MAIN(TestBestellansichten)
#include "tst_bestellansichten.moc"
