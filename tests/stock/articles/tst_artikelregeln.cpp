// Rules of the article master table: numbering from the counter, refused
// numbers, look-up additions, the delete with its dependent rows as one
// block, the free stock and the displays of the main window.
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
#include <QTabWidget>
#include <memory>

namespace {

QString meldung(int nummer) {
    QString t;
    UMeldungstextHolen(SpracheDeutsch, nummer, t);
    return t;
}

const char* const BestandWarnung =
    "Dieser Artikel hat noch einen Lagerbestand - löschen ist nicht möglich..\n"
    "Bitte buchen Sie erst über einen oder mehrere Warenausgänge den Lagerbestand aus, bevor Sie den Artikel löschen";

// The tables whose rows of an article go with it, and those that keep them.
const QStringList Abhaengige = {"Lagerorte", "ZugLiefer", "Eingang", "Ausgang", "Umbuch", "Quikbuch", "Bilder", "Dokumente"};
const QStringList Bleibende = {"Seriennummern", "Seriennummern_alt"};

Db::Connection& con() { return *DataModuleMain->ZConMain; }
Db::Query* artikel() { return DataModuleMain->ZQueryMain; }

QVariant wert(const QString& sql, const QVariantList& werte = {}) { return TervaniTest::ersterWert(con(), sql, werte); }

QVariant zaehler() { return wert("SELECT ARTIKELNUMMER FROM ALSYSTEM"); }
void zaehlerSetzen(const QVariant& v) { con().execute("UPDATE ALSYSTEM SET ARTIKELNUMMER = ?", {v}); }
int anzahl(const QString& tabelle, const QString& nummer) {
    return wert(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ARTIKELNUMMER = :P1").arg(tabelle), {nummer}).toInt();
}

void artikelAnlegen(const QString& nummer, double bestand) {
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND) VALUES (?, ?)", {nummer, bestand});
}

// One row of the article in every table that holds article numbers.
void zeilenAnlegen(const QString& n) {
    con().execute("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES (?, 1, 'R1', 0)", {n});
    con().execute("INSERT INTO ZugLiefer (ARTIKELNUMMER, LIEFERANTENNUMMER, NAME1) VALUES (?, 1, 'L')", {n});
    for (const char* t : {"Eingang", "Ausgang"})
        con().execute(QStringLiteral("INSERT INTO %1 (ARTIKELNUMMER, LIEFERMENGE) VALUES (?, 1)").arg(QLatin1String(t)), {n});
    con().execute("INSERT INTO Umbuch (ARTIKELNUMMER, MENGE) VALUES (?, 1)", {n});
    con().execute("INSERT INTO Quikbuch (ARTIKELNUMMER, MENGE) VALUES (?, 1)", {n});
    con().execute("INSERT INTO Bilder (ARTIKELNUMMER, BILDPFAD) VALUES (?, 'a.jpg')", {n});
    con().execute("INSERT INTO Dokumente (ARTIKELNUMMER, DOKUMENTENPFAD) VALUES (?, 'a.pdf')", {n});
    con().execute("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE) VALUES (?, 'S1', 1)", {n});
    con().execute("INSERT INTO Seriennummern_alt (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE) VALUES (?, 'S0', 1)", {n});
    con().execute("INSERT INTO Stckliste (FERTIGTEIL_ARTNUMMER, KOMP_ARTNUMMER) VALUES (?, 'K')", {n});
}

QString zeilenbild(const QString& n) {
    QStringList teile;
    for (const QString& t : Abhaengige + Bleibende) teile << QStringLiteral("%1=%2").arg(t).arg(anzahl(t, n));
    teile << QStringLiteral("Stckliste=%1")
                 .arg(wert("SELECT COUNT(*) FROM Stckliste WHERE FERTIGTEIL_ARTNUMMER = :P1", {n}).toInt());
    return teile.join(' ');
}

// The controls of the main window that the article rules change.
class Hauptfenster : public QWidget {
public:
    Hauptfenster() {
        setObjectName("HauptFormular");
        for (const char* n : {"DBEditArtikelnr", "DBEditMenge", "DBEditArtikelbez", "DBEditArtikelbez2", "DBEditArtikelbez3"})
            edit(n);
        for (const char* n : {"DBTextLagerbestandKopf", "LblLagerorteTitel", "PanStatus", "ChartArtikelStatistik"}) {
            auto* l = new QLabel(this);
            l->setObjectName(n);
        }
        kopieren = new QPushButton(this);
        kopieren->setObjectName("SpeedBtnKopieren");
        weitere = new QTabWidget(this);
        weitere->setObjectName("PageCtrlArtikelWeitereSeiten");
        for (const char* n : {"TabSheetLagerorte", "TabSheetStatistik"}) {
            auto* w = new QWidget;
            w->setObjectName(n);
            weitere->addTab(w, n);
        }
        UFensterAnmelden(this);
    }
    QLineEdit* edit(const char* n) {
        if (auto* e = findChild<QLineEdit*>(n)) return e;
        auto* e = new QLineEdit(this);
        e->setObjectName(n);
        return e;
    }
    QLabel* label(const char* n) { return findChild<QLabel*>(n); }
    QPushButton* kopieren;
    QTabWidget* weitere;
};

} // namespace

class TestArtikelregeln : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nummerierung_data();
    void nummerierung();
    void ohneZaehlerMeldung550EinmalUndBleibtImEinfuegen();
    void umlautAbgelehntUeAngenommen();
    void doppelteNummerNurBeimEinfuegen();
    void abgelehntesSpeichernGibtNummerZurueck();
    void datenbankfehlerBeimSpeichern();
    void neuerArtikelVorbelegung();

    void loeschenMitBestandAbgelehnt();
    void loeschenNimmtAbhaengigeZeilenMit();
    void fehlerBeimLoeschenLaesstAllesStehen_data();
    void fehlerBeimLoeschenLaesstAllesStehen();

    void gruppeEinmalJeSchreibweise();
    void abgelehnterNachschlagewert_data();
    void abgelehnterNachschlagewert();
    void freierLagerbestandOhneLager99();

    void hauptfensterArtikelnummerUndStatus();
    void bestandsfarben_data();
    void bestandsfarben();
    void infozeileInSystemfarben();

private:
    TervaniTest::DataModuleWithDialogs m_fix;
};

void TestArtikelregeln::init() { m_fix.start(); }

void TestArtikelregeln::cleanup() { m_fix.finish(); }

void TestArtikelregeln::nummerierung_data() {
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<int>("zaehlerDanach");
    QTest::newRow("leer: vom Zaehler") << "" << "42" << 42;
    QTest::newRow("naechste Nummer getippt") << "42" << "42" << 42;
    QTest::newRow("andere Nummer") << "77" << "77" << 41;
    QTest::newRow("fuehrende Null") << "042" << "042" << 41;
    QTest::newRow("Text") << "AB-1" << "AB-1" << 41;
}

void TestArtikelregeln::nummerierung() {
    QFETCH(QString, eingabe);
    QFETCH(QString, nummer);
    QFETCH(int, zaehlerDanach);
    zaehlerSetzen(41);
    QVERIFY(artikel()->insert());
    if (!eingabe.isEmpty()) artikel()->fieldByName("ARTIKELNUMMER").setValue(eingabe);
    artikel()->fieldByName("ARTIKELBEZEICHNUNG1").setValue("Neu");
    QVERIFY(artikel()->post());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    QCOMPARE(artikel()->fieldByName("ARTIKELNUMMER").asString(), nummer);
    QCOMPARE(anzahl("Stammdaten", nummer), 1);
    QCOMPARE(zaehler().toInt(), zaehlerDanach);
    // The settings table shows the counter as stored.
    QCOMPARE(DataModuleMain->ZTblSystem->fieldByName("ARTIKELNUMMER").asInteger(), zaehlerDanach);
}

void TestArtikelregeln::ohneZaehlerMeldung550EinmalUndBleibtImEinfuegen() {
    zaehlerSetzen(QVariant());
    QVERIFY(artikel()->insert());
    QVERIFY(!artikel()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(550)});
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Warning);
    QCOMPARE(artikel()->state(), Db::State::Insert);
    QVERIFY(zaehler().isNull());
    QCOMPARE(wert("SELECT COUNT(*) FROM Stammdaten").toInt(), 0);
}

void TestArtikelregeln::umlautAbgelehntUeAngenommen() {
    QVERIFY(artikel()->insert());
    artikel()->fieldByName("ARTIKELNUMMER").setValue(QString::fromUtf8("Bürste-1"));
    QVERIFY(!artikel()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(551)});
    QCOMPARE(artikel()->state(), Db::State::Insert);
    for (const char* n : {"Maß", "ÄRMEL"}) {
        artikel()->fieldByName("ARTIKELNUMMER").setValue(QString::fromUtf8(n));
        QVERIFY(!artikel()->post());
    }
    QCOMPARE(m_fix.dialoge->shown().size(), 3);
    artikel()->fieldByName("ARTIKELNUMMER").setValue("Buerste-1");
    QVERIFY(artikel()->post());
    QCOMPARE(anzahl("Stammdaten", "Buerste-1"), 1);
}

void TestArtikelregeln::doppelteNummerNurBeimEinfuegen() {
    artikelAnlegen("A1", 0);
    artikel()->refresh();
    QVERIFY(artikel()->insert());
    artikel()->fieldByName("ARTIKELNUMMER").setValue("A1");
    QVERIFY(!artikel()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(9)});
    QCOMPARE(artikel()->state(), Db::State::Insert);
    QVERIFY(artikel()->cancel());

    m_fix.dialoge->clear();
    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A1"));
    QVERIFY(artikel()->edit());
    artikel()->fieldByName("ARTIKELBEZEICHNUNG1").setValue("geändert");
    QVERIFY(artikel()->post());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    QCOMPARE(wert("SELECT ARTIKEL_GEAENDERT FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").toDate(), QDate::currentDate());
}

// A typed number in use is refused before the counter is touched.
void TestArtikelregeln::abgelehntesSpeichernGibtNummerZurueck() {
    zaehlerSetzen(41);
    artikelAnlegen("42", 0); // typed in by hand earlier
    artikel()->refresh();
    QVERIFY(artikel()->insert());
    artikel()->fieldByName("ARTIKELNUMMER").setValue("42");
    QVERIFY(!artikel()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(9)});
    QCOMPARE(zaehler().toInt(), 41);
    QVERIFY(!con().inTransaction());
    QVERIFY(artikel()->cancel());
}

void TestArtikelregeln::datenbankfehlerBeimSpeichern() {
    zaehlerSetzen(41);
    QVERIFY(artikel()->insert());
    artikel()->fieldByName("ARTIKELBEZEICHNUNG1").setValue(QString(150, 'x')); // longer than the column
    QVERIFY(!artikel()->post());
    QCOMPARE(m_fix.dialoge->shown().size(), 1);
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Error);
    QVERIFY(m_fix.dialoge->texts().first().startsWith("Datenbankfehler:"));
    QVERIFY(m_fix.dialoge->texts().first().size() > QString("Datenbankfehler:").size());
    QCOMPARE(artikel()->state(), Db::State::Insert);
    QCOMPARE(zaehler().toInt(), 41);
    QCOMPARE(wert("SELECT COUNT(*) FROM Stammdaten").toInt(), 0);

    // Corrected, the same row is stored under the number it kept.
    artikel()->fieldByName("ARTIKELBEZEICHNUNG1").setValue("kurz");
    QVERIFY(artikel()->post());
    QCOMPARE(anzahl("Stammdaten", "42"), 1);
    QCOMPARE(zaehler().toInt(), 42);
}

void TestArtikelregeln::neuerArtikelVorbelegung() {
    QVERIFY(artikel()->insert());
    QCOMPARE(artikel()->fieldByName("ARTIKEL_ANGELEGT").asDateTime(), QDate::currentDate().startOfDay());
    for (const char* f : {"LAGERBESTAND", "MINDESTBESTAND", "BESTELLBESTAND", "MAXIMALBESTAND", "RABATT_AUFSCHLAG",
                          "MINDESTBESTELLMENGE"}) {
        QVERIFY2(!artikel()->fieldByName(f).isNull(), f);
        QCOMPARE(artikel()->fieldByName(f).asFloat(), 0.0);
    }
    QCOMPARE(artikel()->fieldByName("VERPACKUNGSEINHEIT").asFloat(), 1.0);
    QVERIFY(artikel()->fieldByName("EK_EURO").isNull());
    artikel()->cancel();
}

void TestArtikelregeln::loeschenMitBestandAbgelehnt() {
    artikelAnlegen("A1", 0.5);
    zeilenAnlegen("A1");
    artikel()->refresh();
    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A1"));
    const QString vorher = zeilenbild("A1");
    QVERIFY(!artikel()->deleteRecord());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{QString::fromUtf8(BestandWarnung)});
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Warning);
    QCOMPARE(anzahl("Stammdaten", "A1"), 1);
    QCOMPARE(zeilenbild("A1"), vorher);
}

void TestArtikelregeln::loeschenNimmtAbhaengigeZeilenMit() {
    artikelAnlegen("A1", -3);
    artikelAnlegen("A2", 0);
    zeilenAnlegen("A1");
    zeilenAnlegen("A2");
    artikel()->refresh();
    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A1"));
    const QString andere = zeilenbild("A2");
    QVERIFY(artikel()->deleteRecord());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    QCOMPARE(anzahl("Stammdaten", "A1"), 0);
    for (const QString& t : Abhaengige) QCOMPARE(anzahl(t, "A1"), 0);
    for (const QString& t : Bleibende) QCOMPARE(anzahl(t, "A1"), 1);
    QCOMPARE(wert("SELECT COUNT(*) FROM Stckliste WHERE FERTIGTEIL_ARTNUMMER = 'A1'").toInt(), 1);
    QCOMPARE(zeilenbild("A2"), andere);
    QCOMPARE(artikel()->fieldByName("ARTIKELNUMMER").asString(), QString("A2"));
}

void TestArtikelregeln::fehlerBeimLoeschenLaesstAllesStehen_data() {
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("meldungAnfang");
    // A dependent delete fails, or the delete of the article row itself.
    QTest::newRow("Dokumente") << "Dokumente" << "Detailtabellen des Artikels konnten nicht gelöscht werden";
    QTest::newRow("Stammdaten") << "Stammdaten" << "Datenbankfehler:";
}

void TestArtikelregeln::fehlerBeimLoeschenLaesstAllesStehen() {
    QFETCH(QString, tabelle);
    QFETCH(QString, meldungAnfang);
    artikelAnlegen("A1", 0);
    zeilenAnlegen("A1");
    con().executeCommand("CREATE EXCEPTION LOESCHEN_GESPERRT 'Loeschen gesperrt'");
    con().executeCommand(QStringLiteral("CREATE TRIGGER T_LOESCHEN_GESPERRT FOR %1 BEFORE DELETE AS "
                                        "BEGIN EXCEPTION LOESCHEN_GESPERRT; END")
                             .arg(tabelle));
    artikel()->refresh();
    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A1"));
    const QString vorher = zeilenbild("A1");
    QVERIFY(!artikel()->deleteRecord());
    QCOMPARE(m_fix.dialoge->shown().size(), 1);
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Error);
    QVERIFY2(m_fix.dialoge->texts().first().startsWith(meldungAnfang), qPrintable(m_fix.dialoge->texts().first()));
    QVERIFY(!con().inTransaction());
    QCOMPARE(anzahl("Stammdaten", "A1"), 1);
    QCOMPARE(zeilenbild("A1"), vorher);
    QCOMPARE(artikel()->fieldByName("ARTIKELNUMMER").asString(), QString("A1"));
    QCOMPARE(artikel()->state(), Db::State::Browse);
}

void TestArtikelregeln::gruppeEinmalJeSchreibweise() {
    const auto speichern = [](const QString& nummer, const QString& gruppe) {
        QVERIFY(artikel()->insert());
        artikel()->fieldByName("ARTIKELNUMMER").setValue(nummer);
        artikel()->fieldByName("GRUPPE").setValue(gruppe);
        artikel()->fieldByName("MENGENEINHEIT").setValue("Stk");
        QVERIFY(artikel()->post());
    };
    const auto gruppen = [](const QString& g) {
        return wert("SELECT COUNT(*) FROM ARTIKELGRUPPEN WHERE GRUPPE = :P1", {g}).toInt();
    };
    speichern("A1", "Schrauben");
    speichern("A2", "Schrauben");
    QCOMPARE(gruppen("Schrauben"), 1);
    speichern("A3", "schrauben");
    QCOMPARE(gruppen("schrauben"), 1);
    QCOMPARE(wert("SELECT COUNT(*) FROM ARTIKELGRUPPEN").toInt(), 2);
    QCOMPARE(wert("SELECT COUNT(*) FROM ARTIKELMENGENEINHEITEN WHERE MENGENEINHEIT = 'Stk'").toInt(), 1);
    speichern("A4", "");
    QCOMPARE(wert("SELECT COUNT(*) FROM ARTIKELGRUPPEN").toInt(), 2);
}

// The database refuses a group or unit (a rule of the test): the article is
// stored all the same, the look-up table is left at rest and takes the next value.
void TestArtikelregeln::abgelehnterNachschlagewert_data() {
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("spalte");
    QTest::newRow("group") << "ARTIKELGRUPPEN" << "GRUPPE";
    QTest::newRow("unit") << "ARTIKELMENGENEINHEITEN" << "MENGENEINHEIT";
}

void TestArtikelregeln::abgelehnterNachschlagewert() {
    QFETCH(QString, tabelle);
    QFETCH(QString, spalte);
    Db::Table* nachschlag = spalte == "GRUPPE" ? DataModuleMain->ZTblGruppe : DataModuleMain->ZTblMengeneinheit;
    nachschlag->close();
    con().execute(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT TEST_VERBOTEN CHECK (%2 <> 'Verboten')").arg(tabelle, spalte));
    nachschlag->open();
    const auto speichern = [&](const QString& nummer, const QString& wert) {
        QVERIFY(artikel()->insert());
        artikel()->fieldByName("ARTIKELNUMMER").setValue(nummer);
        artikel()->fieldByName(spalte).setValue(wert);
        QVERIFY(artikel()->post());
    };
    speichern("A1", "Verboten");
    QCOMPARE(wert(QStringLiteral("SELECT %1 FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").arg(spalte)).toString(),
             QString("Verboten"));
    QCOMPARE(nachschlag->state(), Db::State::Browse);
    QCOMPARE(nachschlag->recordCount(), 0);
    QCOMPARE(artikel()->state(), Db::State::Browse);
    speichern("A2", "Kiste");
    QCOMPARE(wert(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabelle)).toInt(), 1);
    QCOMPARE(nachschlag->state(), Db::State::Browse);
}

void TestArtikelregeln::freierLagerbestandOhneLager99() {
    artikelAnlegen("A1", 14);
    const QString ort = "INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES (?, ?, ?, ?)";
    con().execute(ort, {"A1", 1, "R1", 7.5});
    con().execute(ort, {"A1", 1, "R2", 2.5});
    con().execute(ort, {"A1", 99, "Q1", 4});
    con().execute(ort, {"A2", 1, "R1", 100});
    QString frei, lager99;
    // A routine that has borrowed the scratch query keeps it.
    DataModuleMain->ZQueryVar3->setConnection(&con());
    DataModuleMain->ZQueryVar3->setSql("SELECT * FROM Lager");
    UFreierLagerbestand("A1", frei, lager99);
    QCOMPARE(DataModuleMain->ZQueryVar3->sql(), QString("SELECT * FROM Lager"));
    DataModuleMain->ZQueryVar3->setSql(QString());
    DataModuleMain->ZQueryVar3->setConnection(nullptr);
    QCOMPARE(frei, QString("10"));
    QCOMPARE(lager99, QString("4"));
    UFreierLagerbestand("gibt es nicht", frei, lager99);
    QCOMPARE(frei, QString("0"));
    QCOMPARE(lager99, QString("0"));
    con().execute("UPDATE Lagerorte SET LAGERORTBESTAND = 0.25 WHERE LAGERORT = 'R2'");
    UFreierLagerbestand("A1", frei, lager99);
    QCOMPARE(frei, QString("7,75"));

    // The main window's caption over the location list follows the article.
    Hauptfenster f;
    artikel()->refresh();
    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A1"));
    QCOMPARE(f.label("LblLagerorteTitel")->text(), QString("Artikel-Lagerorte (Freier Lagerbestand: 7,75)"));
}

void TestArtikelregeln::hauptfensterArtikelnummerUndStatus() {
    artikelAnlegen("A1", 0);
    artikelAnlegen("A2", 0);
    Hauptfenster f;
    artikel()->refresh();
    QLineEdit* nummer = f.edit("DBEditArtikelnr");
    QVERIFY(artikel()->insert());
    QVERIFY(!nummer->isReadOnly());
    QVERIFY(nummer->toolTip().isEmpty());
    QVERIFY(!f.kopieren->isEnabled());
    artikel()->fieldByName("ARTIKELNUMMER").setValue("A3");
    QVERIFY(artikel()->post());
    QVERIFY(nummer->isReadOnly());
    QCOMPARE(nummer->toolTip(), QString("Sie können die Artikelnummer eines gespeicherten Artikels nicht mehr ändern"));
    QVERIFY(f.kopieren->isEnabled());

    QVERIFY(artikel()->insert());
    QVERIFY(artikel()->cancel());
    QVERIFY(nummer->isReadOnly());
    QVERIFY(f.kopieren->isEnabled());

    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A2"));
    QCOMPARE(f.label("PanStatus")->text(), QString("Artikel 2"));
    QVERIFY(!f.label("ChartArtikelStatistik")->isVisibleTo(&f));

    // With the statistics page showing, the statistics follow the article.
    int berechnet = 0;
    Hauptfenster_StatistikBerechnen = [&] { ++berechnet; };
    f.weitere->setCurrentIndex(1);
    QVERIFY(artikel()->first());
    Hauptfenster_StatistikBerechnen = nullptr;
    QCOMPARE(berechnet, 1);
    QCOMPARE(f.label("PanStatus")->text(), QString("Artikel 1"));

    artikel()->fieldByName("ARTIKELBEZEICHNUNG1"); // exists
    QVERIFY(artikel()->edit());
    artikel()->fieldByName("ARTIKELBEZEICHNUNG2").setValue("eine lange Bezeichnung");
    QCOMPARE(f.edit("DBEditArtikelbez2")->toolTip(), QString("eine lange Bezeichnung"));
    artikel()->cancel();
}

void TestArtikelregeln::bestandsfarben_data() {
    QTest::addColumn<QVariant>("bestand");
    QTest::addColumn<QVariant>("mindest");
    QTest::addColumn<QColor>("farbe");
    const QColor himmelblau(0xA6, 0xCA, 0xF0);
    QTest::newRow("unter Mindestbestand") << QVariant(2.0) << QVariant(5.0) << QColor(Qt::yellow);
    QTest::newRow("negativ") << QVariant(-1.0) << QVariant(0.0) << QColor(Qt::red);
    QTest::newRow("negativ ohne Mindestbestand") << QVariant(-1.0) << QVariant() << QColor(Qt::red);
    QTest::newRow("gleich Mindestbestand") << QVariant(5.0) << QVariant(5.0) << himmelblau;
    QTest::newRow("ohne Mindestbestand") << QVariant(2.0) << QVariant() << himmelblau;
    QTest::newRow("ohne Bestand") << QVariant() << QVariant(5.0) << himmelblau;
}

void TestArtikelregeln::bestandsfarben() {
    QFETCH(QVariant, bestand);
    QFETCH(QVariant, mindest);
    QFETCH(QColor, farbe);
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND, MINDESTBESTAND) VALUES ('A1', ?, ?)",
                  {bestand, mindest});
    // The stored info-line colours: light yellow on black.
    DataModuleMain->ZConPrv->execute("UPDATE ALSYSTEMPRV SET FARBE_INFOZEILE_HINTERGRUND = ?, FARBE_INFOZEILE_FONT = 0",
                                     {0xE1FFFF});
    DataModuleMain->ZTblSystemPrv->refresh();
    Hauptfenster f;
    artikel()->refresh();
    const QPalette menge = f.edit("DBEditMenge")->palette();
    const QPalette kopf = f.label("DBTextLagerbestandKopf")->palette();
    QCOMPARE(menge.color(QPalette::Base), farbe);
    const bool normal = farbe != QColor(Qt::red) && farbe != QColor(Qt::yellow);
    QCOMPARE(kopf.color(QPalette::Window), normal ? QColor(0xFF, 0xFF, 0xE1) : farbe);
    QCOMPARE(kopf.color(QPalette::WindowText), QColor(Qt::black));
}

// The info line stored in Windows system colours (the info background and
// text) shows them in the palette's tool-tip colours, not near black.
void TestArtikelregeln::infozeileInSystemfarben() {
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND) VALUES ('A1', 3)");
    DataModuleMain->ZConPrv->execute("UPDATE ALSYSTEMPRV SET FARBE_INFOZEILE_HINTERGRUND = ?, FARBE_INFOZEILE_FONT = ?",
                                     {-16777192, -16777193});
    DataModuleMain->ZTblSystemPrv->refresh();
    Hauptfenster f;
    artikel()->refresh();
    const QPalette kopf = f.label("DBTextLagerbestandKopf")->palette();
    QCOMPARE(kopf.color(QPalette::Window), QApplication::palette().color(QPalette::ToolTipBase));
    QCOMPARE(kopf.color(QPalette::WindowText), QApplication::palette().color(QPalette::ToolTipText));
}

TERVANI_TEST_MAIN(TestArtikelregeln)
#include "tst_artikelregeln.moc"
