// Rules of the storage locations and suppliers, and the insert guards of the
// lists that only their own windows fill.
#include "StartedDataModule.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "datamodule/DatenmodulRegeln.h"
#include "routines/Meldungen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

QString meldung(int nummer) {
    QString t;
    UMeldungstextHolen(SpracheDeutsch, nummer, t);
    return t;
}

const QString LagerortOhneName = QString::fromUtf8(
    "Ein Lagerort muss eine Bezeichnung haben - bitte geben Sie für diesen Lagerort eine noch nicht vorhandene "
    "Bezeichnung in das Feld \"Lagerort\" ein oder brechen Sie die Eingabe über den X-Symbolknopf ab");
const QString LagerortVorhanden = QString::fromUtf8(
    "Ein Lagerort mit dieser Bezeichnung ist schon vorhanden - bitte ändern Sie die Bezeichnung (Feld \"Lagerort\") "
    "oder brechen Sie die Eingabe über den X-Symbolknopf ab");
const QString LagerortBelegt = QString::fromUtf8("An diesem Lagerort lagern Artikel - löschen ist somit nicht möglich");
const QString LieferantOhneNummer = QString::fromUtf8(
    "Ein Lieferant muss eine Lieferantennummer haben - bitte geben Sie eine noch nicht vorhandene Lieferantennummer "
    "in das Feld \"Lieferantennummer\" ein oder brechen Sie die Eingabe über den X-Symbolknopf ab");
const QString LieferantOhneName = QString::fromUtf8(
    "Ein Lieferant muss einen Namen haben - bitte geben Sie für diesen Lieferanten einen noch nicht vorhandenen "
    "Namen in das Feld \"Name1\" ein oder brechen Sie die Eingabe über den X-Symbolknopf ab");
const QString LieferantennummerVorhanden = QString::fromUtf8(
    "Ein Lieferant mit dieser Lieferantennummer ist schon vorhanden - bitte ändern Sie die Lieferantennummer oder "
    "brechen Sie die Eingabe über den X-Symbolknopf ab");
const QString LieferantenNameVorhanden = QString::fromUtf8(
    "Ein Lieferant mit diesem Namen ist schon vorhanden - bitte ändern Sie den Namen (Feld \"Name1\") oder brechen "
    "Sie die Eingabe über den X-Symbolknopf ab");

Db::Connection& con() { return *DataModuleMain->ZConMain; }
Db::Query* lager() { return DataModuleMain->ZQueryLager; }
Db::Query* lieferanten() { return DataModuleMain->ZQueryLieferanten; }

QVariant wert(const QString& sql, const QVariantList& werte = {}) { return TervaniTest::ersterWert(con(), sql, werte); }

void lagerortAnlegen(int lagerNr, const QString& ort) {
    con().execute("INSERT INTO Lager (LAGER, LAGERORT) VALUES (?, ?)", {lagerNr, ort});
}

void lieferantAnlegen(int nummer, const QString& name) {
    con().execute("INSERT INTO Lieferanten (LIEFERANTENNUMMER, NAME1) VALUES (?, ?)", {nummer, name});
}

QVariant zaehlerstand() { return wert("SELECT LIEFERANTENNUMMER FROM ALSYSTEM"); }

// The controls of the location form that the rules change.
class LagerFormular : public QWidget {
public:
    LagerFormular() {
        setObjectName("LagerFormular");
        nummer = new QLineEdit(this);
        nummer->setObjectName("DBCmbBoxLagernummer");
        ort = new QLineEdit(this);
        ort->setObjectName("DBEditLagerort");
        status = new QLabel(this);
        status->setObjectName("PanStatus");
        gesperrtLabel = new QLabel(this);
        gesperrtLabel->setObjectName("LblLagerortGesperrt");
        abgang = new QPushButton(this);
        abgang->setObjectName("SpeedBtnZugArtikelWarenausgang");
        UFensterAnmelden(this);
    }
    QLineEdit* nummer;
    QLineEdit* ort;
    QLabel* status;
    QLabel* gesperrtLabel;
    QPushButton* abgang;
};

} // namespace

class TestLagerregeln : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void neuerLagerortOhneLagernummer();
    void lagerortnameAbgelehnt_data();
    void lagerortnameAbgelehnt();
    void geaenderterNameMitTrennzeichenAbgelehnt();
    void lagerorttypEinmalNachgetragen();
    void lagerorttypNichtNachgetragen_data();
    void lagerorttypNichtNachgetragen();
    void belegterLagerortNichtLoeschbar_data();
    void belegterLagerortNichtLoeschbar();
    void lagerFormularAnzeigen();

    void lieferantAbgelehnt_data();
    void lieferantAbgelehnt();
    void lieferantenzaehler_data();
    void lieferantenzaehler();
    void lieferantNurBeimEinfuegenGeprueft();

    void einfuegesperren_data();
    void einfuegesperren();
    void bestellungEinfuegenMitHinweis();
    void druckknoepfeDerBewegungslisten();

private:
    TervaniTest::DataModuleWithDialogs m_fix;
};

void TestLagerregeln::init() { m_fix.start(); }

void TestLagerregeln::cleanup() { m_fix.finish(); }

void TestLagerregeln::neuerLagerortOhneLagernummer() {
    QVERIFY(lager()->insert());
    lager()->fieldByName("LAGERORT").setValue("A-01");
    QVERIFY(lager()->post());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    QCOMPARE(wert("SELECT LAGER FROM Lager WHERE LAGERORT = 'A-01'").toInt(), 0);
    QCOMPARE(wert("SELECT GESPERRT FROM Lager WHERE LAGERORT = 'A-01'").toString(), QString("N"));
    QCOMPARE(wert("SELECT BLOCKLAGER FROM Lager WHERE LAGERORT = 'A-01'").toString(), QString("N"));
}

void TestLagerregeln::lagerortnameAbgelehnt_data() {
    QTest::addColumn<int>("lagerNr");
    QTest::addColumn<QString>("ort");
    QTest::addColumn<QString>("meldungstext");
    QTest::newRow("leer") << 1 << "" << LagerortOhneName;
    for (const char* ort : {"A|1", "A[1", "A]1", "Fach-Ä", "Fuß", "ü"})
        QTest::newRow(ort) << 1 << QString::fromUtf8(ort) << meldung(302);
    QTest::newRow("in anderem Lager vorhanden") << 2 << "A1" << LagerortVorhanden;
}

void TestLagerregeln::lagerortnameAbgelehnt() {
    QFETCH(int, lagerNr);
    QFETCH(QString, ort);
    QFETCH(QString, meldungstext);
    lagerortAnlegen(1, "A1");
    lager()->refresh();
    QVERIFY(lager()->insert());
    lager()->fieldByName("LAGER").setValue(lagerNr);
    lager()->fieldByName("LAGERORT").setValue(ort);
    QVERIFY(!lager()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldungstext});
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Warning);
    QCOMPARE(lager()->state(), Db::State::Insert);
    QCOMPARE(wert("SELECT COUNT(*) FROM Lager").toInt(), 1);
    QVERIFY(!ULagerortnameErlaubt(ort) || ort.isEmpty() || ort == "A1");
}

// The separators are refused wherever a name is written, also when a stored
// row is changed past the form's read-only edit.
void TestLagerregeln::geaenderterNameMitTrennzeichenAbgelehnt() {
    lagerortAnlegen(1, "A1");
    lager()->refresh();
    QVERIFY(lager()->edit());
    lager()->fieldByName("LAGERORT").setValue("A1 | 3");
    QVERIFY(!lager()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(302)});
    QVERIFY(ULagerortnameErlaubt("Regal-1/Boden:2,Fach 3"));
    lager()->cancel();
}

void TestLagerregeln::lagerorttypEinmalNachgetragen() {
    const auto speichern = [](const QString& ort, const QString& typ) {
        QVERIFY(lager()->insert());
        lager()->fieldByName("LAGERORT").setValue(ort);
        lager()->fieldByName("LAGERORTTYP").setValue(typ);
        QVERIFY(lager()->post());
    };
    speichern("A1", "Regal");
    speichern("A2", "Regal");
    QCOMPARE(wert("SELECT COUNT(*) FROM LAGERORTTYP WHERE LAGERORTTYP = 'Regal'").toInt(), 1);
    speichern("A3", "regal");
    QCOMPARE(wert("SELECT COUNT(*) FROM LAGERORTTYP WHERE LAGERORTTYP = 'regal'").toInt(), 1);
}

// LAGERORTTYP.LAGERORTTYP holds 20 characters, Lager.LAGERORTTYP 30.
void TestLagerregeln::lagerorttypNichtNachgetragen_data() {
    QTest::addColumn<QString>("typ");
    QTest::newRow("wider than the look-up column") << QString(25, QLatin1Char('T'));
    QTest::newRow("refused by the database") << QStringLiteral("Verboten");
}

void TestLagerregeln::lagerorttypNichtNachgetragen() {
    QFETCH(QString, typ);
    Db::Table* typen = DataModuleMain->ZTblErfLagerorttyp;
    typen->close();
    con().execute("ALTER TABLE LAGERORTTYP ADD CONSTRAINT TEST_VERBOTEN CHECK (LAGERORTTYP <> 'Verboten')");
    typen->open();
    const auto speichern = [](const QString& ort, const QString& t) {
        QVERIFY(lager()->insert());
        lager()->fieldByName("LAGER").setValue(1);
        lager()->fieldByName("LAGERORT").setValue(ort);
        lager()->fieldByName("LAGERORTTYP").setValue(t);
        QVERIFY(lager()->post());
    };
    speichern("A1", typ);
    // The location is stored with its type; the look-up list stays as it was.
    QCOMPARE(wert("SELECT LAGERORTTYP FROM Lager WHERE LAGERORT = 'A1'").toString(), typ);
    QCOMPARE(wert("SELECT COUNT(*) FROM LAGERORTTYP").toInt(), 0);
    QCOMPARE(typen->state(), Db::State::Browse);
    QCOMPARE(typen->recordCount(), 0);
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    // The next type is added as usual.
    speichern("A2", "Regal");
    QCOMPARE(wert("SELECT LAGERORTTYP FROM LAGERORTTYP").toString(), QString("Regal"));
    QCOMPARE(typen->state(), Db::State::Browse);
}

void TestLagerregeln::belegterLagerortNichtLoeschbar_data() {
    QTest::addColumn<bool>("artikellisteOffen");
    QTest::newRow("Artikelliste offen") << true;
    QTest::newRow("Artikelliste geschlossen") << false;
}

void TestLagerregeln::belegterLagerortNichtLoeschbar() {
    QFETCH(bool, artikellisteOffen);
    lagerortAnlegen(1, "A1");
    lagerortAnlegen(2, "A1x");
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER) VALUES ('P1')");
    // Stock 0 still holds the location.
    con().execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES ('P1', 1, 'A1', 0)");
    lager()->refresh();
    if (artikellisteOffen) QVERIFY(DataModuleMain->ZROQueryLagerortZugArtikel->open());
    QVERIFY(lager()->locate("LAGERORT", "A1"));
    QVERIFY(!lager()->deleteRecord());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{LagerortBelegt});
    QCOMPARE(wert("SELECT COUNT(*) FROM Lager WHERE LAGERORT = 'A1'").toInt(), 1);

    m_fix.dialoge->clear();
    QVERIFY(lager()->locate("LAGERORT", "A1x"));
    QVERIFY(lager()->deleteRecord());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    QCOMPARE(wert("SELECT COUNT(*) FROM Lager").toInt(), 1);
}

void TestLagerregeln::lagerFormularAnzeigen() {
    lagerortAnlegen(1, "A1");
    lagerortAnlegen(1, "A2");
    con().execute("UPDATE Lager SET GESPERRT = 'j' WHERE LAGERORT = 'A2'");
    LagerFormular f;
    int summen = 0;
    LagerFormular_SummenBerechnungSteuerung = [&] { ++summen; };
    lager()->refresh();
    QVERIFY(lager()->locate("LAGERORT", "A2"));
    LagerFormular_SummenBerechnungSteuerung = nullptr;
    QVERIFY(summen >= 1);
    QCOMPARE(f.status->text(), QString("Lagerort 2"));
    QCOMPARE(f.gesperrtLabel->palette().color(QPalette::Window), QColor(Qt::red));
    DataModuleMain->ZROQueryLagerortZugArtikel->open();
    QVERIFY(!f.abgang->isEnabled());
    QVERIFY(lager()->first());
    QVERIFY(f.gesperrtLabel->palette().color(QPalette::Window) != QColor(Qt::red));
    QVERIFY(f.abgang->isEnabled());

    QVERIFY(lager()->insert());
    QVERIFY(!f.ort->isReadOnly());
    QVERIFY(!f.nummer->isReadOnly());
    QVERIFY(f.ort->toolTip().isEmpty());
    lager()->fieldByName("LAGERORT").setValue("A3");
    QVERIFY(lager()->post());
    QVERIFY(f.ort->isReadOnly());
    QVERIFY(f.nummer->isReadOnly());
    QCOMPARE(f.ort->toolTip(), QString::fromUtf8("Sie können einen gespeicherten Lagerort nicht mehr ändern"));
    QCOMPARE(f.nummer->toolTip(),
             QString::fromUtf8("Sie können die Lagernummer eines gespeicherten Lagerortes nicht mehr ändern"));
}

void TestLagerregeln::lieferantAbgelehnt_data() {
    QTest::addColumn<QVariant>("nummer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meldungstext");
    QTest::newRow("ohne Nummer") << QVariant() << "Neu" << LieferantOhneNummer;
    QTest::newRow("ohne Name") << QVariant(5) << "" << LieferantOhneName;
    QTest::newRow("Nummer vorhanden") << QVariant(1) << "Neu" << LieferantennummerVorhanden;
    QTest::newRow("Name vorhanden") << QVariant(5) << "Alt" << LieferantenNameVorhanden;
}

void TestLagerregeln::lieferantAbgelehnt() {
    QFETCH(QVariant, nummer);
    QFETCH(QString, name);
    QFETCH(QString, meldungstext);
    lieferantAnlegen(1, "Alt");
    con().execute("UPDATE ALSYSTEM SET LIEFERANTENNUMMER = 0");
    lieferanten()->refresh();
    QVERIFY(lieferanten()->insert());
    lieferanten()->fieldByName("LIEFERANTENNUMMER").setValue(nummer);
    lieferanten()->fieldByName("NAME1").setValue(name);
    QVERIFY(!lieferanten()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldungstext});
    QCOMPARE(lieferanten()->state(), Db::State::Insert);
    QCOMPARE(wert("SELECT COUNT(*) FROM Lieferanten").toInt(), 1);
    // A refused save leaves the counter where it was, also for number 1.
    QCOMPARE(zaehlerstand().toInt(), 0);
}

void TestLagerregeln::lieferantenzaehler_data() {
    QTest::addColumn<QVariant>("vorher");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<int>("nachher");
    QTest::newRow("naechste Nummer") << QVariant(41) << 42 << 42;
    QTest::newRow("andere Nummer") << QVariant(41) << 50 << 41;
    QTest::newRow("leerer Zaehler") << QVariant() << 7 << 0;
    QTest::newRow("keine ganze Zahl") << QVariant(4.5) << 7 << 0;
}

void TestLagerregeln::lieferantenzaehler() {
    QFETCH(QVariant, vorher);
    QFETCH(int, nummer);
    QFETCH(int, nachher);
    con().execute("UPDATE ALSYSTEM SET LIEFERANTENNUMMER = ?", {vorher});
    QVERIFY(lieferanten()->insert());
    lieferanten()->fieldByName("LIEFERANTENNUMMER").setValue(nummer);
    lieferanten()->fieldByName("NAME1").setValue("Neu");
    QVERIFY(lieferanten()->post());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    QCOMPARE(zaehlerstand().toInt(), nachher);
    QVERIFY(!zaehlerstand().isNull());
    QCOMPARE(wert("SELECT NAME1 FROM Lieferanten WHERE LIEFERANTENNUMMER = :P1", {nummer}).toString(), QString("Neu"));
}

void TestLagerregeln::lieferantNurBeimEinfuegenGeprueft() {
    lieferantAnlegen(1, "Alt");
    QWidget f;
    f.setObjectName("LieferantenFormular");
    auto* nummer = new QLineEdit(&f);
    nummer->setObjectName("DBEditLieferantennummer");
    auto* status = new QLabel(&f);
    status->setObjectName("PanStatus");
    UFensterAnmelden(&f);
    lieferanten()->close();
    QVERIFY(lieferanten()->open());
    QCOMPARE(status->text(), QString("Lieferant 1"));
    QVERIFY(lieferanten()->edit());
    lieferanten()->fieldByName("ORT").setValue("Bonn");
    QVERIFY(lieferanten()->post());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    QVERIFY(nummer->isReadOnly());
    QCOMPARE(nummer->toolTip(),
             QString::fromUtf8("Sie können die Lieferantennummer eines gespeicherten Lieferanten nicht mehr ändern"));
    QVERIFY(lieferanten()->insert());
    QVERIFY(!nummer->isReadOnly());
    lieferanten()->cancel();
    QVERIFY(nummer->isReadOnly());
}

void TestLagerregeln::einfuegesperren_data() {
    QTest::addColumn<QString>("datenmenge");
    QTest::newRow("Bilder") << "ZQueryBilder";
    QTest::newRow("Dokumente") << "ZQueryDokumente";
    QTest::newRow("Scannerliste") << "ZQueryScannerImport";
    QTest::newRow("Inventur") << "ZQueryInventur";
}

void TestLagerregeln::einfuegesperren() {
    QFETCH(QString, datenmenge);
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER) VALUES ('A1')");
    DataModuleMain->ZQueryMain->refresh();
    Db::Dataset* ds = DataModuleMain->datenmenge(datenmenge);
    if (!ds->active()) QVERIFY(ds->open());
    const auto erlauben = [&](bool an) {
        if (datenmenge == "ZQueryBilder") BildEinfuegenGesperrt = an ? "N" : "J";
        else if (datenmenge == "ZQueryDokumente") DokumentEinfuegenGesperrt = an ? "N" : "J";
        else if (datenmenge == "ZQueryScannerImport") UScannerImportEinfuegenErlauben(an);
        else UInventurEinfuegenErlauben(an);
    };
    erlauben(false);
    QVERIFY(!ds->insert());
    QCOMPARE(ds->state(), Db::State::Browse);
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    erlauben(true);
    QVERIFY(ds->insert());
    QCOMPARE(ds->state(), Db::State::Insert);
    ds->cancel();
    erlauben(false);
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
}

void TestLagerregeln::bestellungEinfuegenMitHinweis() {
    Db::Query* q = DataModuleMain->ZQueryPrvBestell;
    QVERIFY(q->open());
    QVERIFY(!q->insert());
    QCOMPARE(m_fix.dialoge->texts(),
             QStringList{QString::fromUtf8("Bestellung einfügen ist so nicht möglich - bitte kopieren Sie die "
                                           "Bestellungen mit der Bestellen-Taste aus der Vorschlagsliste")});
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Information);
    BestellungEinfuegenErlaubt = true;
    QVERIFY(q->insert());
    BestellungEinfuegenErlaubt = false;
    q->cancel();
}

void TestLagerregeln::druckknoepfeDerBewegungslisten() {
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER) VALUES ('A1')");
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER) VALUES ('A2')");
    con().execute("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERMENGE) VALUES ('A1', 1)");
    con().execute("INSERT INTO Umbuch (ARTIKELNUMMER, MENGE) VALUES ('A2', 1)");
    QWidget f;
    f.setObjectName("HauptFormular");
    QList<QPushButton*> knoepfe;
    for (const char* n : {"SpeedBtnEingangDrucken", "SpeedBtnAusgangDrucken", "SpeedBtnUmbuchungDrucken"}) {
        knoepfe << new QPushButton(&f);
        knoepfe.last()->setObjectName(n);
    }
    // Not announced: the window is found by its object name.
    for (Db::Dataset* ds : {static_cast<Db::Dataset*>(DataModuleMain->ZQueryWareneingaenge),
                            static_cast<Db::Dataset*>(DataModuleMain->ZQueryWarenausgaenge),
                            static_cast<Db::Dataset*>(DataModuleMain->ZQueryWarenumbuchungen)})
        QVERIFY(ds->open());
    Db::Query* main = DataModuleMain->ZQueryMain;
    main->refresh();
    QVERIFY(main->locate("ARTIKELNUMMER", "A1"));
    QCOMPARE(QList<bool>({knoepfe[0]->isEnabled(), knoepfe[1]->isEnabled(), knoepfe[2]->isEnabled()}),
             QList<bool>({true, false, false}));
    QVERIFY(main->locate("ARTIKELNUMMER", "A2"));
    QCOMPARE(QList<bool>({knoepfe[0]->isEnabled(), knoepfe[1]->isEnabled(), knoepfe[2]->isEnabled()}),
             QList<bool>({false, false, true}));
}

TERVANI_TEST_MAIN(TestLagerregeln)
#include "tst_lagerregeln.moc"
