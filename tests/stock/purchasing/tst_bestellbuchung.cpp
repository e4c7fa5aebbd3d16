// Copying proposals into the order list and booking the order list into the
// article master data, through the purchasing form, on each kind of stock
// database: the quantities, the supplier columns, the relative quantity on
// order, delivery dates and order numbers, articles missing from the main
// list or from Stammdaten, a failure midway, a lock held by another
// workstation, and two workstations booking one article at once.
#include "BackendZeilen.h"
#include "BestellFixture.h"
#include "TestMain.h"

#include "purchasing/BestellBuchung.h"
#include "purchasing/BestellwesenFormular.h"
#include "purchasing/Bestellwesen.h"
#include "routines/Meldungen.h"

#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"

#include <QAtomicInt>
#include <QThread>
#include <memory>

using namespace BestellFixture;
using TervaniTest::DataModuleWithDialogs;
using TervaniTest::meldung;

namespace {

QDateTime tag(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

} // namespace

class TestBestellbuchung : public QObject {
    Q_OBJECT

    DataModuleWithDialogs m_start;
    std::unique_ptr<TBestellwesenFormular> m_f;

    Dlg::ScriptedDialogs& dialoge() { return *m_start.dialoge; }
    Db::Query* vorschlaege() { return DataModuleMain->ZQueryBestellvorschlaege; }

    void alleArtikelZeigen() {
        m_f->RadioGrpBestellwesenSort->setItemIndex(BestellSortierung::Artikelnummer);
        m_f->RadioGrpBestellwesenSelektion->setItemIndex(BestellSelektion::AlleArtikel);
    }
    QVariant bestellt(const QString& artikel) {
        return prvWert(QStringLiteral("SELECT MIN(BESTELLT) FROM Bestell WHERE ARTIKELNUMMER = :P1"), {artikel});
    }
    // The order list as the form shows it, with the lines written by the test.
    void neuLesen() {
        DataModuleMain->ZQueryPrvBestell->close();
        DataModuleMain->ZQueryPrvBestell->open();
    }
    void buchen() {
        dialoge().answer(Dlg::Yes); // 157
        dialoge().answer(Dlg::No);  // 163
        m_f->SpeedBtnBestellungenBuchenClick();
    }

private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void initTestCase() { m_start.wiederverwenden = true; }

    void init() {
        QFETCH_GLOBAL(TervaniTest::Backend, backend);
        TERVANI_SERVER_FOR(backend, server);
        m_start.start(backend, server);
        if (QTest::currentTestFailed()) return;
        anlegen();
        DataModuleMain->ZQueryMain->refresh();
        m_f = std::make_unique<TBestellwesenFormular>();
        m_f->FormActivate();
    }
    void cleanup() {
        m_f.reset();
        bestellungenLeeren();
        m_start.finish();
    }

    // --- proposals and copying ---

    void vorschlaege_() {
        QCOMPARE(m_f->LblBestellvorschlaege->text(), QStringLiteral("Bestellvorschläge"));
        QStringList artikel;
        for (vorschlaege()->first(); !vorschlaege()->eof(); vorschlaege()->next())
            artikel << vorschlaege()->value("ARTIKELNUMMER").toString();
        // Sorted by supplier name: none first.
        QCOMPARE(artikel, (QStringList{"A3", "A1", "A2"}));
        alleArtikelZeigen();
        QCOMPARE(m_f->LblBestellvorschlaege->text(), QStringLiteral("Alle Artikel"));
        QCOMPARE(vorschlaege()->recordCount(), 4);
        QVERIFY(!m_f->SpeedBtnBestellvorschlaegeDrucken->isEnabled());
    }

    // Supplier found, named but unknown (number 0, silent), none (175, "Kein Lieferant").
    void kopieren() {
        alleArtikelZeigen();
        for (const char* a : {"A1", "A2"}) {
            QVERIFY(vorschlaege()->locate("ARTIKELNUMMER", QLatin1String(a)));
            m_f->SpeedBtnKopierenClick();
        }
        QVERIFY(dialoge().shown().isEmpty());
        QVERIFY(vorschlaege()->locate("ARTIKELNUMMER", QStringLiteral("A3")));
        m_f->SpeedBtnKopierenClick();
        QCOMPARE(dialoge().texts(), QStringList{meldung(159) + "A3\n" + meldung(175)});
        QCOMPARE(dialoge().shown()[0].kind, Dlg::Kind::Warning);
        QVERIFY(vorschlaege()->locate("ARTIKELNUMMER", QStringLiteral("A4")));
        m_f->SpeedBtnKopierenClick();

        const auto spalte = [](const char* name, const char* artikel) {
            return prvWert(QStringLiteral("SELECT %1 FROM Bestell WHERE ARTIKELNUMMER = :P1").arg(QLatin1String(name)),
                           {QLatin1String(artikel)});
        };
        QCOMPARE(spalte("MENGE", "A1").toDouble(), 15.0);
        QCOMPARE(spalte("LIEFERANTENNUMMER", "A1").toInt(), 1);
        QCOMPARE(spalte("LIEFERANTENNAME2", "A1").toString(), QStringLiteral("Werk Nord"));
        QCOMPARE(spalte("LIEFERANTENEIGENE_KDNR", "A1").toString(), QStringLiteral("K-77"));
        QCOMPARE(spalte("PREIS", "A1").toDouble(), 9.0);
        QCOMPARE(spalte("PREIS_EURO", "A1").toDouble(), 4.5);
        QCOMPARE(spalte("RABATT", "A1").toInt(), 3);
        QCOMPARE(spalte("LIEFERANTENARTIKELNUMMER", "A1").toString(), QStringLiteral("L-A1"));
        QCOMPARE(spalte("DATUM", "A1").toDateTime().date(), QDate::currentDate());
        QCOMPARE(spalte("MENGE", "A2").toDouble(), 10.0);
        QCOMPARE(spalte("LIEFERANTENNAME1", "A2").toString(), QStringLiteral("Unbekannt KG"));
        QCOMPARE(spalte("LIEFERANTENNUMMER", "A2").toInt(), 0);
        QVERIFY(spalte("LIEFERANTENORT", "A2").isNull());
        QCOMPARE(spalte("MENGE", "A3").toDouble(), 4.0);
        QCOMPARE(spalte("LIEFERANTENNAME1", "A3").toString(), QStringLiteral("Kein Lieferant"));
        // In "Alle Artikel" an article above its reorder level is copied as computed.
        QCOMPARE(spalte("MENGE", "A4").toDouble(), -45.0);
        QCOMPARE(spalte("LIEFERANTENNUMMER", "A4").toInt(), 2);
        // The order list stands on the line copied last.
        QCOMPARE(DataModuleMain->ZQueryPrvBestell->value("ARTIKELNUMMER").toString(), QStringLiteral("A4"));
    }

    void nichtZweimalKopieren() {
        QVERIFY(vorschlaege()->locate("ARTIKELNUMMER", QStringLiteral("A1")));
        m_f->SpeedBtnKopierenClick();
        m_f->SpeedBtnKopierenClick();
        QCOMPARE(dialoge().texts(), QStringList{meldung(155)});
        QCOMPARE(bestellzeilen(), 1);
    }

    // "&Alle bestellen" skips the articles already listed, silently, and stays on its row.
    void alleBestellen() {
        zeile("A1", 1);
        QVERIFY(vorschlaege()->locate("ARTIKELNUMMER", QStringLiteral("A2")));
        m_f->SpeedBtnAlleKopierenClick();
        QCOMPARE(dialoge().texts(), QStringList{meldung(159) + "A3\n" + meldung(175)});
        QCOMPARE(bestellzeilen(), 3);
        QCOMPARE(prvWert("SELECT MENGE FROM Bestell WHERE ARTIKELNUMMER = 'A1'").toDouble(), 1.0);
        QCOMPARE(vorschlaege()->value("ARTIKELNUMMER").toString(), QStringLiteral("A2"));
        QCOMPARE(DataModuleMain->ZQueryPrvBestell->recordCount(), 3);
    }

    void leereListen() {
        vorschlaege()->close();
        vorschlaege()->setSql("SELECT * FROM Stammdaten WHERE 1 = 0");
        vorschlaege()->open();
        m_f->SpeedBtnKopierenClick();
        m_f->SpeedBtnAlleKopierenClick();
        m_f->SpeedBtnBestellungenBuchenClick();
        m_f->SpeedBtnBestellvorschlagFindenClick();
        QCOMPARE(dialoge().texts(), (QStringList{meldung(151), meldung(151), meldung(152), meldung(152)}));
        // Closing with an empty order list asks nothing.
        m_f->BitBtnBestellwesenSchliessenClick();
        QCOMPARE(dialoge().shown().size(), 4);
    }

    // --- booking ---

    // Two lines of one article both count, relative to the stored 3; booking
    // the same list again adds them again.
    void buchenSummiert() {
        zeile("A1", 5);
        zeile("A1", 7);
        neuLesen();
        buchen();
        QCOMPARE(dialoge().texts(),
                 (QStringList{meldung(157), "2" + meldung(158), meldung(163)}));
        QCOMPARE(artikelWert("BESTELLMENGE", "A1").toDouble(), 15.0);
        QCOMPARE(artikelWert("BESTELLDATUM", "A1").toDateTime().date(), QDate::currentDate());
        QCOMPARE(prvWert("SELECT COUNT(*) FROM Bestell WHERE BESTELLT = 'T'").toInt(), 2);
        buchen();
        QCOMPARE(artikelWert("BESTELLMENGE", "A1").toDouble(), 27.0);
        QVERIFY(m_start.boxenInTransaktion.isEmpty());
    }

    void liefertermin_data() {
        QTest::addColumn<QString>("artikel");
        QTest::addColumn<QDate>("termin");
        QTest::addColumn<QDate>("erwartet");
        const QDate heute = QDate::currentDate();
        QTest::newRow("Termin der Zeile") << "A1" << QDate(2031, 5, 6) << QDate(2031, 5, 6);
        QTest::newRow("heute plus Lieferzeit") << "A1" << QDate() << heute.addDays(7);
        QTest::newRow("weder noch: bleibt") << "A3" << QDate() << QDate(2020, 1, 2);
    }
    void liefertermin() {
        QFETCH(QString, artikel);
        QFETCH(QDate, termin);
        QFETCH(QDate, erwartet);
        lager().execute("UPDATE Stammdaten SET LIEFERTERMIN = ?", {tag(QDate(2020, 1, 2))});
        zeile(artikel, 1, {}, 0, termin.isValid() ? QVariant(tag(termin)) : QVariant());
        const TBestellbuchung e = UBestellungenBuchen(lager(), prv(), UBestellzeilenLesen(prv()), QDate::currentDate());
        QCOMPARE(e.gebucht, 1);
        QCOMPARE(artikelWert("LIEFERTERMIN", artikel).toDateTime(), tag(erwartet));
    }

    // An article's order number is never overwritten; an empty one takes the line's.
    void bestellnummer() {
        lager().execute("UPDATE Stammdaten SET BESTELLNUMMER = 'ALT-1' WHERE ARTIKELNUMMER = 'A1'");
        zeile("A1", 1, {}, 0, {}, QStringLiteral("B-100"));
        zeile("A2", 1, {}, 0, {}, QStringLiteral("B-100"));
        zeile("A3", 1);
        const TBestellbuchung e = UBestellungenBuchen(lager(), prv(), UBestellzeilenLesen(prv()), QDate::currentDate());
        QCOMPARE(e.gebucht, 3);
        QCOMPARE(artikelWert("BESTELLNUMMER", "A1").toString(), QStringLiteral("ALT-1"));
        QCOMPARE(artikelWert("BESTELLNUMMER", "A2").toString(), QStringLiteral("B-100"));
        QVERIFY(artikelWert("BESTELLNUMMER", "A3").isNull());
    }

    // An article hidden from the main list by a filter is booked; one gone
    // from Stammdaten gets 160 after the commit and no mark.
    void gefiltertUndGeloescht() {
        Db::Query* haupt = DataModuleMain->ZQueryMain;
        haupt->close();
        haupt->setSql("SELECT * FROM Stammdaten WHERE ARTIKELNUMMER = 'A4'");
        haupt->open();
        zeile("A1", 5);
        zeile("X9", 2);
        neuLesen();
        buchen();
        QCOMPARE(dialoge().texts(), (QStringList{meldung(157), meldung(159) + "X9" + meldung(160), "1" + meldung(158),
                                                 meldung(163)}));
        QVERIFY(m_start.boxenInTransaktion.isEmpty());
        QCOMPARE(artikelWert("BESTELLMENGE", "A1").toDouble(), 8.0);
        QCOMPARE(bestellt("A1").toString(), QStringLiteral("T"));
        QVERIFY(bestellt("X9").isNull());
        // The main list keeps its statement and row.
        QCOMPARE(haupt->value("ARTIKELNUMMER").toString(), QStringLiteral("A4"));
    }

    // A line that fails (a quantity on order the database refuses) rolls back
    // every line: nothing updated, nothing marked; 161 and 162 after the rollback.
    void fehlerMittendrin() {
        lager().executeCommand("ALTER TABLE Stammdaten ADD CONSTRAINT CHK_BESTELL_TEST CHECK (BESTELLMENGE < 1000)");
        m_start.nachTest("ALTER TABLE Stammdaten DROP CONSTRAINT CHK_BESTELL_TEST");
        zeile("A1", 5);
        zeile("A2", 5000, QStringLiteral("Zeta"), 9);
        neuLesen();
        buchen();
        const QStringList texte = dialoge().texts();
        QVERIFY2(texte.size() == 4, qPrintable(texte.join("\n")));
        QVERIFY2(texte[1].startsWith(meldung(159) + "A2" + meldung(161)), qPrintable(texte[1]));
        QCOMPARE(texte[2], meldung(162));
        QCOMPARE(texte[3], meldung(163));
        QVERIFY(m_start.boxenInTransaktion.isEmpty());
        QCOMPARE(artikelWert("BESTELLMENGE", "A1").toDouble(), 3.0);
        QVERIFY(artikelWert("BESTELLDATUM", "A1").isNull());
        QCOMPARE(prvWert("SELECT COUNT(*) FROM Bestell WHERE BESTELLT IS NOT NULL").toInt(), 0);
    }

    // The marks cannot be written: the stock stays booked, the box after the
    // commit names the booked articles with the database's text.
    void markierungFehlgeschlagen() {
        prv().executeCommand("ALTER TABLE Bestell ADD CONSTRAINT CHK_MARKE_TEST CHECK (BESTELLT IS NULL OR BESTELLT <> 'T')");
        struct Aufraeumen {
            ~Aufraeumen() { prv().executeCommand("ALTER TABLE Bestell DROP CONSTRAINT CHK_MARKE_TEST"); }
        } aufraeumen;
        zeile("A1", 5);
        zeile("A2", 1);
        neuLesen();
        buchen();
        const QStringList texte = dialoge().texts();
        QVERIFY2(texte.size() == 4, qPrintable(texte.join("\n")));
        QVERIFY2(texte[1].startsWith(QStringLiteral("Gebucht, aber nicht als bestellt markiert: A1, A2\n")), qPrintable(texte[1]));
        QVERIFY(texte[1].size() > QStringLiteral("Gebucht, aber nicht als bestellt markiert: A1, A2\n").size());
        QCOMPARE(texte[2], "2" + meldung(158));
        QVERIFY(m_start.boxenInTransaktion.isEmpty());
        QCOMPARE(artikelWert("BESTELLMENGE", "A1").toDouble(), 8.0);
        QCOMPARE(prvWert("SELECT COUNT(*) FROM Bestell WHERE BESTELLT IS NOT NULL").toInt(), 0);
    }

    // While the 160 box is open another workstation books the same article
    // without waiting, and its order is kept.
    void zweiterArbeitsplatzWaehrendMeldung() {
        zeile("A1", 5);
        zeile("X9", 2);
        neuLesen();
        bool anderer = false;
        QString fehler;
        dialoge().onShown = [&](const Dlg::Shown& box) {
            if (!box.text.contains(meldung(160))) return;
            Db::Connection b;
            b.copySettings(lager());
            try {
                b.connect();
                Db::inTransaktion(b, [&] {
                    b.execute("UPDATE Stammdaten SET BESTELLMENGE = COALESCE(BESTELLMENGE, 0) + 1 WHERE ARTIKELNUMMER "
                              "= 'A1'");
                });
                anderer = true;
            } catch (const Db::DatabaseError& e) {
                fehler = e.message();
            }
            b.disconnect();
        };
        buchen();
        dialoge().onShown = nullptr;
        QVERIFY2(anderer, qPrintable(fehler));
        QCOMPARE(artikelWert("BESTELLMENGE", "A1").toDouble(), 9.0);
    }

    // A row another workstation keeps locked: the wait is bounded, the
    // booking rolls back and says so.
    void gesperrt() {
        zeile("A3", 1);
        zeile("A1", 5);
        Db::Connection b;
        b.copySettings(lager());
        b.connect();
        b.startTransaction();
        b.execute("UPDATE Stammdaten SET FREIFELD1 = 'x' WHERE ARTIKELNUMMER = 'A1'");
        QElapsedTimer uhr;
        uhr.start();
        const TBestellbuchung e = UBestellungenBuchen(lager(), prv(), UBestellzeilenLesen(prv()), QDate::currentDate());
        QVERIFY(uhr.elapsed() < 60000);
        b.rollback();
        b.disconnect();
        QCOMPARE(int(e.ausgang), int(TBestellbuchung::Ausgang::Gesperrt));
        QCOMPARE(e.fehlertext, Db::LockTimeoutMessage);
        QCOMPARE(e.gebucht, 0);
        QVERIFY(artikelWert("BESTELLMENGE", "A3").isNull());
        QCOMPARE(prvWert("SELECT COUNT(*) FROM Bestell WHERE BESTELLT IS NOT NULL").toInt(), 0);
    }

    // Two workstations book lines of one article at once: the quantity on
    // order is the sum of every line.
    void zweiArbeitsplaetze() {
        if (TervaniTest::zeilenBackend() == TervaniTest::Backend::Lokal)
            QSKIP("locks between workstations run on the Firebird server and MariaDB");
        constexpr int proArbeitsplatz = 20;
        QAtomicInt fehler;
        const auto arbeit = [&] {
            Db::Connection l, p;
            l.copySettings(lager());
            p.copySettings(prv());
            l.connect();
            p.connect();
            TBestellbuchungszeile z;
            z.artikelnummer = QStringLiteral("A1");
            z.menge = 1;
            for (int i = 0; i < proArbeitsplatz && !fehler.loadRelaxed(); ++i)
                for (int versuch = 0;; ++versuch) {
                    const TBestellbuchung e = UBestellungenBuchen(l, p, {z, z}, QDate::currentDate());
                    if (e.ausgang == TBestellbuchung::Ausgang::Gebucht) break;
                    if (e.ausgang != TBestellbuchung::Ausgang::Gesperrt || versuch == 20) {
                        qWarning("%s", qPrintable(e.fehlertext));
                        fehler.storeRelaxed(1);
                        break;
                    }
                }
            l.disconnect();
            p.disconnect();
        };
        std::unique_ptr<QThread> t1(QThread::create(arbeit)), t2(QThread::create(arbeit));
        t1->start();
        t2->start();
        QVERIFY(t1->wait(QDeadlineTimer(300000)));
        QVERIFY(t2->wait(QDeadlineTimer(300000)));
        QCOMPARE(fehler.loadRelaxed(), 0);
        QCOMPARE(artikelWert("BESTELLMENGE", "A1").toDouble(), 3.0 + 2 * 2 * proArbeitsplatz);
    }
};

TERVANI_TEST_MAIN(TestBestellbuchung)
#include "tst_bestellbuchung.moc"
