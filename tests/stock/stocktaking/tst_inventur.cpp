// The stock-take over a started data module, once per backend: the fill, the
// check before the booking, the booking's location, master and journal
// writes, its failures, and a second workstation booking meanwhile. Then the
// window: the count typed in the grid, the check's one box, the clerk field.
#include "TestMain.h"
#include "BackendZeilen.h"
#include "StartedDataModule.h"

#include "stocktaking/InventurBuchung.h"
#include "stocktaking/InventurFormular.h"
#include "db/DbError.h"
#include "text/GermanFormat.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"

#include <QSqlQuery>

using TervaniTest::meldung;

namespace {

const QDate kTag(2024, 3, 5);

Db::Connection& con() { return *DataModuleMain->ZConMain; }

QVariant wert(const QString& sql, const QVariantList& werte = {}) {
    QSqlQuery q(con().database_());
    q.prepare(sql);
    for (const QVariant& w : werte) q.addBindValue(w);
    if (!q.exec() || !q.next()) return {};
    return q.value(0);
}

int anzahl(const QString& tabelle) { return wert(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle).toInt(); }

double bestand(const char* artikel) {
    return wert(QStringLiteral("SELECT LAGERBESTAND FROM Stammdaten WHERE ARTIKELNUMMER = ?"), {QString::fromLatin1(artikel)}).toDouble();
}

// NULL when the row is gone.
QVariant ortBestand(const char* artikel, int lager, const char* ort) {
    return wert(QStringLiteral("SELECT LAGERORTBESTAND FROM Lagerorte WHERE ARTIKELNUMMER = ? AND LAGER = ? AND LAGERORT = ?"),
                {QString::fromLatin1(artikel), lager, QString::fromLatin1(ort)});
}

void zaehlen(const char* artikel, int lager, const char* ort, const QVariant& ist) {
    con().execute(QStringLiteral("UPDATE Inventur SET ISTBESTAND = ? WHERE ARTIKELNUMMER = ? AND LAGER = ? AND LAGERORT = ?"),
                  {ist, QString::fromLatin1(artikel), lager, QString::fromLatin1(ort)});
}

TInventurErgebnis buchen(bool freigeben = false, Db::Connection* c = nullptr) {
    Db::Connection& verbindung = c ? *c : con();
    const TInventurPruefung p = UInventurPruefen(verbindung, German::date(kTag));
    if (!p.inOrdnung()) qWarning() << p.probleme;
    TInventurVorgaben v;
    v.datum = p.datum;
    v.uhrzeit = QTime(10, 0);
    v.sachbearbeiter = QStringLiteral("Meier");
    v.bemerkung = QStringLiteral("Inventur");
    v.freigebenBeiNull = freigeben;
    return UInventurBuchen(verbindung, p, v);
}

} // namespace

// The fixture: three articles at two locations; A1 15 (10 + 5) with 4 per
// pallet, A2 7 at one location, A3 1 (4 and a book stock of -3).
class TestInventur : public QObject {
    Q_OBJECT

    TervaniTest::DataModuleWithDialogs m_fix;

private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init() {
        QFETCH_GLOBAL(TervaniTest::Backend, backend);
        TERVANI_SERVER_FOR(backend, server);
        m_fix.wiederverwenden = true;
        m_fix.start(backend, server);
        if (QTest::currentTestFailed()) return;
        con().execute(QStringLiteral("DELETE FROM Inventur"));
        const QList<QVariantList> artikel{{"A1", "Schraube", 15.0, 4.0}, {"A2", "Mutter", 7.0, 0.0}, {"A3", "Scheibe", 1.0, 0.0}};
        for (const QVariantList& a : artikel)
            con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LAGERBESTAND, "
                                         "VERPACKUNGSEINHEIT_PALETTEN) VALUES (?, ?, ?, ?)"),
                          a);
        const QList<QVariantList> orte{{"A1", 1, "R1", 10.0}, {"A1", 2, "R2", 5.0}, {"A2", 1, "R1", 7.0}, {"A3", 1, "R1", 4.0}, {"A3", 2, "R2", -3.0}, {"X9", 1, "R1", 2.0}};
        for (const QVariantList& o : orte)
            con().execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, "
                                         "EINGANGSDATUM) VALUES (?, ?, ?, ?, ?)"),
                          o + QVariantList{QDateTime(QDate(2024, 1, 2), QTime(0, 0))});
        UInventurEinlesen(con());
    }
    void cleanup() {
        if (DataModuleMain) con().execute(QStringLiteral("DELETE FROM Inventur"));
        m_fix.finish();
    }

    // One row per location of an existing article, expected = counted = book stock.
    void fuellen() {
        QCOMPARE(anzahl(QStringLiteral("Inventur")), 5);
        QCOMPARE(wert(QStringLiteral("SELECT COUNT(*) FROM Inventur WHERE ARTIKELNUMMER = 'X9'")).toInt(), 0);
        QCOMPARE(wert(QStringLiteral("SELECT SOLLBESTAND FROM Inventur WHERE ARTIKELNUMMER = 'A3' AND LAGER = 2")).toDouble(), -3.0);
        QCOMPARE(wert(QStringLiteral("SELECT ISTBESTAND FROM Inventur WHERE ARTIKELNUMMER = 'A3' AND LAGER = 2")).toDouble(), -3.0);
        QCOMPARE(wert(QStringLiteral("SELECT ARTIKELBEZEICHNUNG1 FROM Inventur WHERE ARTIKELNUMMER = 'A2'")).toString(), QStringLiteral("Mutter"));
    }

    // A row that cannot go into the list fails the fill: the old list stays whole.
    void fuellenScheitertGanz() {
        zaehlen("A1", 1, "R1", 99.0);
        con().executeCommand(QStringLiteral("ALTER TABLE Inventur ADD CONSTRAINT CHK_INV_FILL CHECK (SOLLBESTAND < 100)"));
        m_fix.nachTest(QStringLiteral("ALTER TABLE Inventur DROP CONSTRAINT CHK_INV_FILL"));
        con().execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('A2', 3, 'R9', 500)"));
        QVERIFY_THROWS_EXCEPTION(Db::DatabaseError, UInventurEinlesen(con()));
        QCOMPARE(anzahl(QStringLiteral("Inventur")), 5);
        QCOMPARE(wert(QStringLiteral("SELECT ISTBESTAND FROM Inventur WHERE ARTIKELNUMMER = 'A1' AND LAGER = 1")).toDouble(), 99.0);
    }

    // Nothing counted differently and every total equal to its locations
    // (also A3 with a location at -3): 5 rows, 0 corrections, nothing written.
    void unveraendert() {
        const TInventurErgebnis e = buchen();
        QVERIFY2(e.buchung.gebucht(), qPrintable(e.buchung.text));
        QCOMPARE(UInventurErgebnistext(e), QStringLiteral("5 Artikel/Lagerorte bearbeitet - 0 Artikel/Lagerorte Korrektur gebucht"));
        QCOMPARE(anzahl(QStringLiteral("Eingang")) + anzahl(QStringLiteral("Ausgang")), 0);
        QCOMPARE(ortBestand("A3", 2, "R2").toDouble(), -3.0);
        QCOMPARE(bestand("A1"), 15.0);
    }

    // Counts against the book: the locations, the total and its one journal row.
    void abweichungen_data() {
        QTest::addColumn<QList<QVariantList>>("zaehlungen"); // article, warehouse, location, count
        QTest::addColumn<QString>("freigeben");
        QTest::addColumn<QString>("artikel");
        QTest::addColumn<double>("gesamt");
        QTest::addColumn<QVariantList>("orte"); // stock at 1/R1 and 2/R2 (NULL: no row)
        QTest::addColumn<QString>("journal");   // "", "Eingang" or "Ausgang"
        QTest::addColumn<double>("menge");
        using L = QList<QVariantList>;
        QTest::newRow("mehr") << L{{"A1", 1, "R1", 12.0}} << "N"
                              << "A1" << 17.0 << QVariantList{12.0, 5.0} << "Eingang" << 2.0;
        QTest::newRow("weniger") << L{{"A1", 2, "R2", 1.0}} << "N"
                                 << "A1" << 11.0 << QVariantList{10.0, 1.0} << "Ausgang" << 4.0;
        QTest::newRow("getauscht") << L{{"A1", 1, "R1", 5.0}, {"A1", 2, "R2", 10.0}} << "N"
                                   << "A1" << 15.0
                                   << QVariantList{5.0, 10.0} << "" << 0.0;
        QTest::newRow("0 J") << L{{"A2", 1, "R1", 0.0}} << "J"
                             << "A2" << 0.0 << QVariantList{QVariant(), QVariant()} << "Ausgang" << 7.0;
        QTest::newRow("0 N") << L{{"A2", 1, "R1", 0.0}} << "N"
                             << "A2" << 0.0 << QVariantList{0.0, QVariant()} << "Ausgang" << 7.0;
        QTest::newRow("0 F") << L{{"A2", 1, "R1", 0.0}} << "F"
                             << "A2" << 0.0 << QVariantList{0.0, QVariant()} << "Ausgang" << 7.0;
    }
    void abweichungen() {
        QFETCH(QList<QVariantList>, zaehlungen);
        QFETCH(QString, freigeben);
        QFETCH(QString, artikel);
        QFETCH(double, gesamt);
        QFETCH(QVariantList, orte);
        QFETCH(QString, journal);
        QFETCH(double, menge);
        for (const QVariantList& z : zaehlungen)
            zaehlen(z[0].toString().toLatin1().constData(), z[1].toInt(), z[2].toString().toLatin1().constData(), z[3]);
        const TInventurErgebnis e = buchen(freigeben == QLatin1String("J"));
        QVERIFY2(e.buchung.gebucht(), qPrintable(e.buchung.text));
        QCOMPARE(e.korrekturen, int(zaehlungen.size()));
        const QByteArray a = artikel.toLatin1();
        QCOMPARE(bestand(a.constData()), gesamt);
        QCOMPARE(ortBestand(a.constData(), 1, "R1").isNull(), orte[0].isNull());
        if (!orte[0].isNull()) QCOMPARE(ortBestand(a.constData(), 1, "R1").toDouble(), orte[0].toDouble());
        if (!orte[1].isNull()) QCOMPARE(ortBestand(a.constData(), 2, "R2").toDouble(), orte[1].toDouble());
        QCOMPARE(anzahl(QStringLiteral("Eingang")), journal == QLatin1String("Eingang") ? 1 : 0);
        QCOMPARE(anzahl(QStringLiteral("Ausgang")), journal == QLatin1String("Ausgang") ? 1 : 0);
        if (journal.isEmpty()) return;
        const QString sql = QStringLiteral("SELECT %1 FROM ") + journal;
        QCOMPARE(wert(sql.arg(QStringLiteral("LIEFERMENGE"))).toDouble(), menge);
        QCOMPARE(wert(sql.arg(QStringLiteral("AKTGESAMTLAGERBESTAND"))).toDouble(), gesamt);
        QVERIFY(wert(sql.arg(QStringLiteral("LAGER"))).isNull());
        QCOMPARE(wert(sql.arg(QStringLiteral("LAGERORT"))).toString(), QString());
        QCOMPARE(wert(sql.arg(QStringLiteral("SACHBEARBEITER"))).toString(), QStringLiteral("Meier"));
        QCOMPARE(wert(sql.arg(QStringLiteral("LIEFERDATUM"))).toDateTime().date(), kTag);
        QCOMPARE(wert(sql.arg(QStringLiteral("PALETTEN"))).toInt(), 0);
        // The location rows keep their dates.
        if (!orte[1].isNull())
            QCOMPARE(wert(QStringLiteral("SELECT EINGANGSDATUM FROM Lagerorte WHERE ARTIKELNUMMER = ? AND LAGER = 2"), {artikel})
                         .toDateTime()
                         .date(),
                     QDate(2024, 1, 2));
    }

    // The master stock off its locations, no count changed: set, no journal.
    void stammdatenNeben() {
        con().execute(QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = 9 WHERE ARTIKELNUMMER = 'A2'"));
        const TInventurErgebnis e = buchen();
        QVERIFY(e.buchung.gebucht());
        QCOMPARE(e.korrekturen, 0);
        QCOMPARE(bestand("A2"), 7.0);
        QCOMPARE(anzahl(QStringLiteral("Eingang")) + anzahl(QStringLiteral("Ausgang")), 0);
    }

    // Pallets by the article's own unit: A1 17 at 4 per pallet is 5.
    void paletten() {
        zaehlen("A1", 1, "R1", 12.0);
        QVERIFY(buchen().buchung.gebucht());
        QCOMPARE(wert(QStringLiteral("SELECT LAGERBESTAND_PALETTEN FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'")).toInt(), 5);
    }

    // A receipt booked after the fill on an unchanged row stays; the journal
    // holds only the counted difference.
    void eingangNachDemFuellen() {
        con().execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = 10 WHERE ARTIKELNUMMER = 'A1' AND LAGER = 2"));
        con().execute(QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = 20 WHERE ARTIKELNUMMER = 'A1'"));
        zaehlen("A1", 1, "R1", 12.0);
        QVERIFY(buchen().buchung.gebucht());
        QCOMPARE(ortBestand("A1", 2, "R2").toDouble(), 10.0);
        QCOMPARE(bestand("A1"), 22.0);
        QCOMPARE(wert(QStringLiteral("SELECT LIEFERMENGE FROM Eingang")).toDouble(), 2.0);
    }

    void zweimalGebucht() {
        zaehlen("A1", 1, "R1", 12.0);
        QVERIFY(buchen().buchung.gebucht());
        const TInventurErgebnis e = buchen();
        QVERIFY(e.buchung.gebucht());
        QCOMPARE(e.korrekturen, 1);
        QCOMPARE(anzahl(QStringLiteral("Eingang")), 1);
        QCOMPARE(bestand("A1"), 17.0);
    }

    // The check names every faulty row and the date, once each; an untouched
    // row at -3 passes.
    void pruefung() {
        zaehlen("A1", 1, "R1", QVariant());
        zaehlen("A2", 1, "R1", -1.0);
        const TInventurPruefung p = UInventurPruefen(con(), QStringLiteral("31.02.2024"));
        QCOMPARE(p.probleme.size(), 3);
        QVERIFY(p.probleme[0].startsWith(QStringLiteral("A1, 1 / R1")));
        QVERIFY(p.probleme[1].startsWith(QStringLiteral("A2, 1 / R1")));
        QVERIFY(p.probleme[2].contains(QStringLiteral("31.02.2024")));
        QVERIFY(UInventurProblemtext(p.probleme)
                    .startsWith(QStringLiteral("Die Inventur wurde nicht gebucht - bitte korrigieren Sie diese Zeilen:\n")));
        // Rows of an article deleted since the fill are left out.
        con().execute(QStringLiteral("DELETE FROM Stammdaten WHERE ARTIKELNUMMER = 'A2'"));
        QCOMPARE(UInventurPruefen(con(), QStringLiteral("05.03.2024")).zeilen.size(), 4);
    }

    // A failing journal write undoes the location and master writes; the
    // step's text comes back for the box after the rollback.
    void journalScheitert() {
        con().executeCommand(QStringLiteral("ALTER TABLE Eingang ADD CONSTRAINT CHK_INV_TEST CHECK (LIEFERMENGE < 0)"));
        m_fix.nachTest(QStringLiteral("ALTER TABLE Eingang DROP CONSTRAINT CHK_INV_TEST"));
        zaehlen("A1", 1, "R1", 12.0);
        const TInventurErgebnis e = buchen();
        QVERIFY(!e.buchung.gebucht());
        QCOMPARE(e.buchung.text, QStringLiteral("Fehler beim schreiben in eine Warenbewegungsdatei"));
        QCOMPARE(ortBestand("A1", 1, "R1").toDouble(), 10.0);
        QCOMPARE(bestand("A1"), 15.0);
        QVERIFY(!con().inTransaction());
    }

    // Another workstation holds a listed article (a receipt not yet
    // committed): the booking waits its bound, writes nothing and says so;
    // after that receipt's commit it books on top of it.
    void zweiterArbeitsplatz() {
        if (TervaniTest::zeilenBackend() == TervaniTest::Backend::Lokal)
            QSKIP("locks between workstations run on the Firebird server and MariaDB");
        Db::Connection b;
        b.copySettings(con());
        b.connect();
        b.startTransaction();
        b.execute(QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = LAGERBESTAND + 1 WHERE ARTIKELNUMMER = 'A1'"));
        b.execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = LAGERORTBESTAND + 1 WHERE ARTIKELNUMMER = 'A1' AND LAGER = 1"));
        zaehlen("A1", 2, "R2", 6.0);
        const TInventurErgebnis gesperrt = buchen();
        QCOMPARE(gesperrt.buchung.ausgang, TBuchungsausgang::Gesperrt);
        QCOMPARE(gesperrt.buchung.text, Db::LockTimeoutMessage);
        b.commit();
        b.disconnect();
        QCOMPARE(ortBestand("A1", 2, "R2").toDouble(), 5.0);
        const TInventurErgebnis e = buchen();
        QVERIFY2(e.buchung.gebucht(), qPrintable(e.buchung.text));
        QCOMPARE(bestand("A1"), 17.0); // 11 + 6: the receipt is kept
        QCOMPARE(wert(QStringLiteral("SELECT LIEFERMENGE FROM Eingang")).toDouble(), 1.0);
    }

    // --- the window -------------------------------------------------------------------

    // Empty and -1 counts and a bad date: one box that names all three, nothing written.
    void fensterEinKasten() {
        TInventurFormular f;
        f.FormActivate();
        zaehlen("A1", 1, "R1", QVariant());
        zaehlen("A2", 1, "R1", -1.0);
        DataModuleMain->ZQueryInventur->refresh();
        f.TMskEditDatum->setText(QStringLiteral("31.02.2024"));
        m_fix.dialoge->answer(Dlg::Yes);
        f.SpeedBtnInventurBuchenClick();
        QCOMPARE(m_fix.dialoge->texts().size(), 2);
        const QString kasten = m_fix.dialoge->texts().last();
        QCOMPARE(kasten.count(u'\n'), 3);
        QVERIFY(kasten.contains(QStringLiteral("A1, 1 / R1")) && kasten.contains(QStringLiteral("A2, 1 / R1")));
        QCOMPARE(bestand("A2"), 7.0);
        QCOMPARE(ortBestand("A2", 1, "R1").toDouble(), 7.0);
        f.FormClose();
    }

    // A count typed in the grid: a number is taken, text refused with a box
    // and the old count kept; no row can be inserted; the clerk takes 30 characters.
    void fensterEingaben() {
        TInventurFormular f;
        f.FormActivate();
        Db::Query* q = DataModuleMain->ZQueryInventur;
        QVERIFY(q->locate(QStringList{"ARTIKELNUMMER", "LAGER"}, QVariantList{"A1", 1}));
        const int spalte = f.DBGridInventur->columnOfField(QStringLiteral("ISTBESTAND"));
        const QModelIndex zelle = f.DBGridInventur->model()->index(q->currentPosition(), spalte);
        QVERIFY(!f.DBGridInventur->model()->setData(zelle, QStringLiteral("abc"), Qt::EditRole));
        QCOMPARE(m_fix.dialoge->shown().size(), 1);
        QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Error);
        QVERIFY(f.DBGridInventur->model()->setData(zelle, QStringLiteral("12,5"), Qt::EditRole));
        QVERIFY(q->post());
        QCOMPARE(wert(QStringLiteral("SELECT ISTBESTAND FROM Inventur WHERE ARTIKELNUMMER = 'A1' AND LAGER = 1")).toDouble(), 12.5);
        QVERIFY(!q->insert());
        QCOMPARE(q->state(), Db::State::Browse);
        f.TEditSachbearbeiter->setText(QString(40, u'x'));
        QCOMPARE(f.TEditSachbearbeiter->text().size(), 30);
        f.FormClose();
    }

    // The booking through the window: 102, then the report of rows and corrections.
    void fensterBucht() {
        TInventurFormular f;
        f.FormActivate();
        zaehlen("A1", 1, "R1", 12.0);
        DataModuleMain->ZQueryInventur->refresh();
        m_fix.dialoge->answer(Dlg::Yes);
        f.SpeedBtnInventurBuchenClick();
        QCOMPARE(m_fix.dialoge->texts(),
                 (QStringList{meldung(102), QStringLiteral("5 Artikel/Lagerorte bearbeitet - 1 Artikel/Lagerorte Korrektur gebucht")}));
        QCOMPARE(bestand("A1"), 17.0);
        QCOMPARE(f.RadioGrpInventurSort->itemIndex(), 0);
        f.FormClose();
    }
};

TERVANI_TEST_MAIN(TestInventur)
#include "tst_inventur.moc"
