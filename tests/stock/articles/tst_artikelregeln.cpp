// Rules of the article master table: numbering from the counter, refused
// numbers, look-up additions, the delete with its dependent rows as one
// unit, the free stock and the displays of the main window, driven through a
// fake view; on each kind of stock database.
#include "StartedDataModule.h"
#include "TestMain.h"

#include "articles/ArtikelRegeln.h"
#include "articles/ArtikelSicht.h"
#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "routines/Meldungen.h"
#include "db/Query.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QPalette>
#include <array>
#include <memory>
#include <optional>

using TervaniTest::meldung;

namespace {

// Compared with the shown text character by character, the two dots and the line break included.
// It holds an umlaut and is therefore read with fromUtf8.
const char* const BestandWarnung =
    "Dieser Artikel hat noch einen Lagerbestand - löschen ist nicht möglich..\n"
    "Bitte buchen Sie erst über einen oder mehrere Warenausgänge den Lagerbestand aus, bevor Sie den Artikel löschen";

// The tables whose rows of an article go with it, and those that keep them.
const QStringList Abhaengige = {"Lagerorte", "ZugLiefer", "Eingang", "Ausgang", "Umbuch", "Quikbuch", "Bilder", "Dokumente"};
// Stckliste keeps its rows too but cannot stand here: its article column is FERTIGTEIL_ARTNUMMER,
// and anzahl() asks for ARTIKELNUMMER. zeilenbild() counts it separately.
const QStringList Bleibende = {"Seriennummern", "Seriennummern_alt"};

// Looks the connection up at each call instead of keeping it, as init() starts the data module
// again for each test. It must not be called before that start.
Db::Connection& con() { return *DataModuleMain->ZConMain; }
Db::Query* artikel() { return DataModuleMain->ZQueryMain; }

// Reads on the main connection itself, so it also sees what an open transaction on it has not
// committed yet; speichernInAeussererTransaktion relies on that.
QVariant wert(const QString& sql, const QVariantList& werte = {}) { return TervaniTest::ersterWert(con(), sql, werte); }

// The counter holds the last number given out: with 41 stored, the next article gets 42. Null
// means that there is no counter.
QVariant zaehler() { return wert("SELECT ARTIKELNUMMER FROM ALSYSTEM"); }
void zaehlerSetzen(const QVariant& v) { con().execute("UPDATE ALSYSTEM SET ARTIKELNUMMER = ?", {v}); }
// The table name is put into the text because SQL takes no parameter in that place; the article
// number is bound.
int anzahl(const QString& tabelle, const QString& nummer) {
    return wert(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ARTIKELNUMMER = :P1").arg(tabelle), {nummer}).toInt();
}

// Writes straight to the table, past the article dataset and its rules: no numbering, no check, no
// message. The dataset does not show the row until the test calls refresh().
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
    // The article stands here as the finished part; this row has to outlive its deletion.
    con().execute("INSERT INTO Stckliste (FERTIGTEIL_ARTNUMMER, KOMP_ARTNUMMER) VALUES (?, 'K')", {n});
}

// Gives one text such as "Lagerorte=1 ZugLiefer=1 ... Stckliste=1", so that a single comparison
// before and after covers all the tables and a failure names the one that differs. It counts rows
// and would not notice a changed value.
QString zeilenbild(const QString& n) {
    QStringList teile;
    for (const QString& t : Abhaengige + Bleibende) teile << QStringLiteral("%1=%2").arg(t).arg(anzahl(t, n));
    teile << QStringLiteral("Stckliste=%1")
                 .arg(wert("SELECT COUNT(*) FROM Stckliste WHERE FERTIGTEIL_ARTNUMMER = :P1", {n}).toInt());
    return teile.join(' ');
}

bool mysql() { return DataModuleMain->ZConMain->isMySql(); }

// The article pages as the rules see them: what they were told, and the
// pages a test says are showing.
class FakeArtikelSicht : public TArtikelSicht {
public:
    // Registers itself on construction. A test therefore creates it before the refresh or move
    // whose calls it wants to record; what happened earlier is not in it.
    FakeArtikelSicht() { TEreignisse::instanz().sichtAnmelden(this); }

    void artikelseiteZeigen() override { ++artikelseiteGezeigt; }
    // One flag stands for both: a locked number goes with copying allowed, an open number with
    // copying barred.
    void artikelnummerSperren(bool an, const QString& h) override {
        nummerNurLesen = an;
        nummerHinweis = h;
        kopierenAn = an;
    }
    void statusSetzen(const QString& t) override { status = t; }
    bool statistikseiteGezeigt() const override { return statistikseite; }
    // Both flags only ever go to true here. A test that wants to see whether a later move hides
    // the page sets statistikVerborgen back itself.
    void statistikVerbergen(bool auchSeitenknoepfe) override {
        statistikVerborgen = true;
        seitenknoepfeVerborgen = seitenknoepfeVerborgen || auchSeitenknoepfe;
    }
    void bezeichnungenHinweisen(const QString& b1, const QString& b2, const QString& b3) override {
        hinweise = {b1, b2, b3};
    }
    void bestandsfarbenSetzen(const QColor& m, const QColor& k, const QColor& ks) override {
        menge = m;
        kopf = k;
        kopfSchrift = ks;
    }
    void lagerorteTitelSetzen(const QString& t) override { lagerorteTitel = t; }
    bool bildseiteGezeigt() const override { return bildseite; }
    // Records the path even when bildLaedt says that the file cannot be shown. In that case the
    // path is followed by "leer", which is why the tests look at the last entry.
    bool bildLaden(const QString& pfad) override {
        bildanzeige << pfad;
        return bildLaedt;
    }
    void bildLeeren() override { bildanzeige << "leer"; }
    // The enum value is the index into an array of three; a fourth button needs a larger array.
    void druckknopfFreigeben(Druckknopf k, bool an) override { druckknoepfe[int(k)] = an; }

    int artikelseiteGezeigt = 0;
    // Starts locked, so the first insert of a test has to change it, and a missing call shows.
    bool nummerNurLesen = true;
    QString nummerHinweis;
    bool kopierenAn = true;
    QString status;
    bool statistikseite = false;
    bool statistikVerborgen = false;
    bool seitenknoepfeVerborgen = false;
    QStringList hinweise;
    QColor menge, kopf, kopfSchrift;
    QString lagerorteTitel;
    bool bildseite = false;
    bool bildLaedt = true;
    QStringList bildanzeige; // the paths loaded and "leer", in order
    // An empty entry means that the rules never said anything about that button, which differs
    // from switching it off.
    std::array<std::optional<bool>, 3> druckknoepfe;
};

} // namespace

class TestArtikelregeln : public QObject {
    Q_OBJECT
private slots:
    // Global data: the whole set of tests runs once for each database row, and init() fetches the
    // current one.
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    // Qt Test calls init() before and cleanup() after each test function, and with data for each
    // row, so every row begins with a started data module.
    void init();
    void cleanup();

    void nummerierung_data();
    void nummerierung();
    void ohneZaehlerMeldung550EinmalUndBleibtImEinfuegen();
    void umlautAbgelehntUeAngenommen();
    void doppelteNummerNurBeimEinfuegen();
    void abgelehntesSpeichernGibtNummerZurueck();
    void datenbankfehlerBeimSpeichern();
    void speichernInAeussererTransaktion();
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
    void bildanzeige();
    void druckknoepfeDerBewegungslisten();
    void einfuegesperrenDerArtikelseiten_data();
    void einfuegesperrenDerArtikelseiten();

private:
    // A member and not a local of init(), because the tests read its dialogs and cleanup()
    // finishes it.
    TervaniTest::DataModuleWithDialogs m_fix;
};

void TestArtikelregeln::init() {
    QFETCH_GLOBAL(TervaniTest::Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
}

void TestArtikelregeln::cleanup() { m_fix.finish(); }

// The counter stands at 41 before each row, so 42 afterwards means that the save used a number up,
// and 41 that the counter was left alone.
void TestArtikelregeln::nummerierung_data() {
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<int>("zaehlerDanach");
    QTest::newRow("leer: vom Zaehler") << ""
                                       << "42" << 42;
    // Typing exactly the number that is due counts as taking it; otherwise the counter would offer
    // 42 again for the next article.
    QTest::newRow("naechste Nummer getippt") << "42"
                                             << "42" << 42;
    // A higher number typed by hand does not pull the counter along.
    QTest::newRow("andere Nummer") << "77"
                                   << "77" << 41;
    // The comparison goes by the text: "042" has the value 42 but is not the number the counter
    // would give, so it is stored as typed.
    QTest::newRow("fuehrende Null") << "042"
                                    << "042" << 41;
    QTest::newRow("Text") << "AB-1"
                          << "AB-1" << 41;
}

void TestArtikelregeln::nummerierung() {
    QFETCH(QString, eingabe);
    QFETCH(QString, nummer);
    QFETCH(int, zaehlerDanach);
    zaehlerSetzen(41);
    QVERIFY(artikel()->insert());
    // For the empty case the field is not touched at all, as when nobody typed a number.
    if (!eingabe.isEmpty()) artikel()->fieldByName("ARTIKELNUMMER").setValue(eingabe);
    artikel()->fieldByName("ARTIKELBEZEICHNUNG1").setValue("Neu");
    QVERIFY(artikel()->post());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    // The number is given during post(), and the dataset must show it afterwards without being
    // read again.
    QCOMPARE(artikel()->fieldByName("ARTIKELNUMMER").asString(), nummer);
    QCOMPARE(anzahl("Stammdaten", nummer), 1);
    QCOMPARE(zaehler().toInt(), zaehlerDanach);
    // The settings table shows the counter as stored.
    QCOMPARE(DataModuleMain->ZTblSystem->fieldByName("ARTIKELNUMMER").asInteger(), zaehlerDanach);
}

// Without a counter there is no number to give. The save is refused before anything is written,
// and comparing the whole list of texts makes sure that the message comes once.
void TestArtikelregeln::ohneZaehlerMeldung550EinmalUndBleibtImEinfuegen() {
    zaehlerSetzen(QVariant());
    QVERIFY(artikel()->insert());
    QVERIFY(!artikel()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(550)});
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Warning);
    // The row stays in insert state, so the input is kept and can be completed and posted again.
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
    // Sharp s and capital umlauts are refused like the small ones. The loop can go on with the
    // same row because a refused post leaves it in insert state.
    for (const char* n : {"Maß", "ÄRMEL"}) {
        artikel()->fieldByName("ARTIKELNUMMER").setValue(QString::fromUtf8(n));
        QVERIFY(!artikel()->post());
    }
    // One message for each refused attempt: "Bürste-1" and the two of the loop.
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
    // The refused row is still being inserted and has to be given up before the dataset can move
    // to another article.
    QVERIFY(artikel()->cancel());

    m_fix.dialoge->clear();
    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A1"));
    // The article keeps its number A1, which is in the table as its own. A duplicate check that
    // ran here too would refuse every change to a stored article.
    QVERIFY(artikel()->edit());
    artikel()->fieldByName("ARTIKELBEZEICHNUNG1").setValue("geändert");
    QVERIFY(artikel()->post());
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    // The save of a change also stamps the article with the current date.
    QCOMPARE(wert("SELECT ARTIKEL_GEAENDERT FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").toDate(), QDate::currentDate());
}

// A typed number in use is refused before the counter is touched.
void TestArtikelregeln::abgelehntesSpeichernGibtNummerZurueck() {
    // 42 is both the next number due and already taken, so this is the case in which a save could
    // move the counter and then fail.
    zaehlerSetzen(41);
    artikelAnlegen("42", 0); // typed in by hand earlier
    artikel()->refresh();
    QVERIFY(artikel()->insert());
    artikel()->fieldByName("ARTIKELNUMMER").setValue("42");
    QVERIFY(!artikel()->post());
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(9)});
    QCOMPARE(zaehler().toInt(), 41);
    // The refused save must not leave a transaction open on the connection.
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
    // The fixed beginning is checked, and then that something follows it; the wording of the rest
    // depends on the database.
    QVERIFY(m_fix.dialoge->texts().first().startsWith("Datenbankfehler:"));
    QVERIFY(m_fix.dialoge->texts().first().size() > QString("Datenbankfehler:").size());
    QCOMPARE(artikel()->state(), Db::State::Insert);
    // This time the database refuses the row, after a number was given for it. The counter has to
    // be back at 41, or 42 would be lost.
    QCOMPARE(zaehler().toInt(), 41);
    QCOMPARE(wert("SELECT COUNT(*) FROM Stammdaten").toInt(), 0);

    // Corrected, the same row is stored under the number it kept.
    artikel()->fieldByName("ARTIKELBEZEICHNUNG1").setValue("kurz");
    // The row still carries 42 and the counter is at 41, so this is the case of the next number
    // typed: the save takes it and moves the counter to 42.
    QVERIFY(artikel()->post());
    QCOMPARE(anzahl("Stammdaten", "42"), 1);
    QCOMPARE(zaehler().toInt(), 42);
}

// Inside a caller's transaction the save is a savepoint: a refused save
// undoes only its own writes, and the caller's rollback undoes a stored one.
void TestArtikelregeln::speichernInAeussererTransaktion() {
    // Same start as in abgelehntesSpeichernGibtNummerZurueck: the counter would give 42, and 42
    // exists.
    zaehlerSetzen(41);
    artikelAnlegen("42", 0);
    artikel()->refresh();
    {
        Db::Transaktion aussen(con());
        // A write of the caller's own, made before the saves. It must survive the refused save and
        // vanish with the caller's rollback.
        con().execute("INSERT INTO ARTIKELGRUPPEN (GRUPPE) VALUES ('vom Aufrufer')");
        QVERIFY(artikel()->insert());
        artikel()->fieldByName("ARTIKELNUMMER").setValue("42");
        QVERIFY(!artikel()->post()); // refused: the number is taken
        // Refusing the save must undo its own savepoint and not end the transaction it runs in.
        QVERIFY(con().inTransaction());
        QVERIFY(artikel()->cancel());
        QVERIFY(artikel()->insert());
        QVERIFY(artikel()->post()); // from the counter: 42 is taken, so 43
        QCOMPARE(artikel()->fieldByName("ARTIKELNUMMER").asString(), QString("43"));
        QCOMPARE(zaehler().toInt(), 43);
        QCOMPARE(wert("SELECT COUNT(*) FROM ARTIKELGRUPPEN WHERE GRUPPE = 'vom Aufrufer'").toInt(), 1);
        // Ends the outer transaction before the checks below, which need to see the tables as they
        // are without it.
        aussen.rollback();
    }
    // Only the typed 42 gave a message; passing over the taken number on the way from the counter
    // is silent.
    QCOMPARE(m_fix.dialoge->texts(), QStringList{meldung(9)});
    QCOMPARE(anzahl("Stammdaten", "43"), 0);
    // Down from 43: the counter is written in the same transaction as the article, so the rollback
    // takes both back.
    QCOMPARE(zaehler().toInt(), 41);
    QCOMPARE(wert("SELECT COUNT(*) FROM ARTIKELGRUPPEN").toInt(), 0);
    m_fix.boxenInTransaktion.clear(); // the caller's transaction, not the rule's, was open
}

// The defaults are set by insert() and not by the save, so they can be read before any post.
void TestArtikelregeln::neuerArtikelVorbelegung() {
    QVERIFY(artikel()->insert());
    QCOMPARE(artikel()->fieldByName("ARTIKEL_ANGELEGT").asDateTime(), QDate::currentDate().startOfDay());
    for (const char* f : {"LAGERBESTAND", "MINDESTBESTAND", "BESTELLBESTAND", "MAXIMALBESTAND", "RABATT_AUFSCHLAG",
                          "MINDESTBESTELLMENGE"}) {
        // Null is checked apart from the value, so that a field left empty cannot pass as a 0.
        QVERIFY2(!artikel()->fieldByName(f).isNull(), f);
        QCOMPARE(artikel()->fieldByName(f).asFloat(), 0.0);
    }
    QCOMPARE(artikel()->fieldByName("VERPACKUNGSEINHEIT").asFloat(), 1.0);
    // The price stays null: not entered is something other than a price of 0.
    QVERIFY(artikel()->fieldByName("EK_EURO").isNull());
    artikel()->cancel();
}

// Half a unit is enough to block the deletion. The rows in the other tables are compared as well,
// because a check that came after the first deletions would leave the article without them.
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
    // A negative stock does not stand in the way of the deletion; only a stock above 0 does.
    artikelAnlegen("A1", -3);
    artikelAnlegen("A2", 0);
    zeilenAnlegen("A1");
    // A2 gets the same rows, so that a delete that misses the article number in its condition
    // shows up in the comparison at the end.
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
    // After the deletion the dataset stands on the article that is left.
    QCOMPARE(artikel()->fieldByName("ARTIKELNUMMER").asString(), QString("A2"));
}

void TestArtikelregeln::fehlerBeimLoeschenLaesstAllesStehen_data() {
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("meldungAnfang");
    // A dependent delete fails, or the delete of the article row itself.
    QTest::newRow("Dokumente") << "Dokumente"
                               << "Detailtabellen des Artikels konnten nicht gelöscht werden";
    // Here the dependent deletes go through and the article's own row fails, so what was already
    // removed has to come back. The beginning of the message tells the two places apart.
    QTest::newRow("Stammdaten") << "Stammdaten"
                                << "Datenbankfehler:";
}

void TestArtikelregeln::fehlerBeimLoeschenLaesstAllesStehen() {
    QFETCH(QString, tabelle);
    QFETCH(QString, meldungAnfang);
    artikelAnlegen("A1", 0);
    zeilenAnlegen("A1");
    // The clean-up is registered before the trigger is created, so a check that fails further down
    // does not leave it in the database for later tests. The trigger has to go before the
    // exception, which Firebird does not drop while a trigger uses it.
    m_fix.nachTest("DROP TRIGGER T_LOESCHEN_GESPERRT");
    if (!mysql()) m_fix.nachTest("DROP EXCEPTION LOESCHEN_GESPERRT");
    if (mysql()) {
        con().executeCommand(QStringLiteral("CREATE TRIGGER T_LOESCHEN_GESPERRT BEFORE DELETE ON %1 FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Loeschen gesperrt'")
                                 .arg(tabelle));
    } else {
        // Firebird triggers raise a named exception, which must exist before the trigger that
        // refers to it; MySQL signals the error directly and needs no second object.
        con().executeCommand("CREATE EXCEPTION LOESCHEN_GESPERRT 'Loeschen gesperrt'");
        con().executeCommand(QStringLiteral("CREATE TRIGGER T_LOESCHEN_GESPERRT FOR %1 BEFORE DELETE AS "
                                            "BEGIN EXCEPTION LOESCHEN_GESPERRT; END")
                                 .arg(tabelle));
    }
    artikel()->refresh();
    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A1"));
    const QString vorher = zeilenbild("A1");
    QVERIFY(!artikel()->deleteRecord());
    QCOMPARE(m_fix.dialoge->shown().size(), 1);
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Error);
    QVERIFY2(m_fix.dialoge->texts().first().startsWith(meldungAnfang), qPrintable(m_fix.dialoge->texts().first()));
    // Nothing of the failed deletion stays open: the transaction is ended, the rows are all there,
    // and the dataset is back at rest on the same article.
    QVERIFY(!con().inTransaction());
    QCOMPARE(anzahl("Stammdaten", "A1"), 1);
    QCOMPARE(zeilenbild("A1"), vorher);
    QCOMPARE(artikel()->fieldByName("ARTIKELNUMMER").asString(), QString("A1"));
    QCOMPARE(artikel()->state(), Db::State::Browse);
}

void TestArtikelregeln::gruppeEinmalJeSchreibweise() {
    // QVERIFY leaves only the lambda when it fails; the failure is recorded, but the test goes on
    // with the next line.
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
    // Another spelling is a value of its own: "Schrauben" and "schrauben" give two rows in the
    // look-up table, while the repeated "Schrauben" added none.
    speichern("A3", "schrauben");
    QCOMPARE(gruppen("schrauben"), 1);
    QCOMPARE(wert("SELECT COUNT(*) FROM ARTIKELGRUPPEN").toInt(), 2);
    // Three articles have been saved with this unit by now, and the look-up table has it once.
    QCOMPARE(wert("SELECT COUNT(*) FROM ARTIKELMENGENEINHEITEN WHERE MENGENEINHEIT = 'Stk'").toInt(), 1);
    // An empty group is not taken into the look-up table, so the count stays at 2.
    speichern("A4", "");
    QCOMPARE(wert("SELECT COUNT(*) FROM ARTIKELGRUPPEN").toInt(), 2);
}

// The database refuses a group or unit (a rule of the test): the article is
// stored all the same, the look-up table is left at rest and takes the next value.
void TestArtikelregeln::abgelehnterNachschlagewert_data() {
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("spalte");
    QTest::newRow("group") << "ARTIKELGRUPPEN"
                           << "GRUPPE";
    QTest::newRow("unit") << "ARTIKELMENGENEINHEITEN"
                          << "MENGENEINHEIT";
}

void TestArtikelregeln::abgelehnterNachschlagewert() {
    QFETCH(QString, tabelle);
    QFETCH(QString, spalte);
    // The column decides which of the two tables the rule adds to, so the test can watch the
    // dataset the rule really works with.
    Db::Table* nachschlag = spalte == "GRUPPE" ? DataModuleMain->ZTblGruppe : DataModuleMain->ZTblMengeneinheit;
    // Closed so that the open table does not stand in the way of the ALTER TABLE; it is opened
    // again once the constraint is in place.
    nachschlag->close();
    con().execute(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT TEST_VERBOTEN CHECK (%2 <> 'Verboten')").arg(tabelle, spalte));
    m_fix.nachTest(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT TEST_VERBOTEN").arg(tabelle));
    nachschlag->open();
    // The second parameter hides the function wert() inside this lambda; a query for a value has
    // to stand outside it.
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
    // The refused row must not stay in the dataset, neither as a pending insert nor as a row that
    // the database does not have.
    QCOMPARE(nachschlag->recordCount(), 0);
    QCOMPARE(artikel()->state(), Db::State::Browse);
    // A dataset stuck in insert state would show here, as the next new value could not be added.
    speichern("A2", "Kiste");
    QCOMPARE(wert(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabelle)).toInt(), 1);
    QCOMPARE(nachschlag->state(), Db::State::Browse);
}

void TestArtikelregeln::freierLagerbestandOhneLager99() {
    // The stock of 14 is the sum of the places below: 7.5 and 2.5 in store 1 and 4 in store 99.
    // Free is what lies outside store 99, so 10.
    artikelAnlegen("A1", 14);
    const QString ort = "INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES (?, ?, ?, ?)";
    con().execute(ort, {"A1", 1, "R1", 7.5});
    con().execute(ort, {"A1", 1, "R2", 2.5});
    con().execute(ort, {"A1", 99, "Q1", 4});
    // Belongs to another article; its 100 would show at once if the sum did not go by article
    // number.
    con().execute(ort, {"A2", 1, "R1", 100});
    QString frei, lager99;
    // A routine that has borrowed the scratch query keeps it.
    DataModuleMain->ZQueryVar3->setConnection(&con());
    DataModuleMain->ZQueryVar3->setSql("SELECT * FROM Lager");
    UFreierLagerbestand("A1", frei, lager99);
    QCOMPARE(DataModuleMain->ZQueryVar3->sql(), QString("SELECT * FROM Lager"));
    // Gives the borrowed query back without text or connection, as the test has only played the
    // other routine.
    DataModuleMain->ZQueryVar3->setSql(QString());
    DataModuleMain->ZQueryVar3->setConnection(nullptr);
    QCOMPARE(frei, QString("10"));
    QCOMPARE(lager99, QString("4"));
    // An unknown article gives "0" for both, and the results 10 and 4 of the call before are
    // overwritten.
    UFreierLagerbestand("gibt es nicht", frei, lager99);
    QCOMPARE(frei, QString("0"));
    QCOMPARE(lager99, QString("0"));
    // Only A1 has a place R2. 7.5 plus 0.25 makes 7.75, shown with a decimal comma, whereas the
    // whole number above had no decimals.
    con().execute("UPDATE Lagerorte SET LAGERORTBESTAND = 0.25 WHERE LAGERORT = 'R2'");
    UFreierLagerbestand("A1", frei, lager99);
    QCOMPARE(frei, QString("7,75"));

    // The main window's caption over the location list follows the article.
    FakeArtikelSicht f;
    artikel()->refresh();
    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A1"));
    QCOMPARE(f.lagerorteTitel, QString("Artikel-Lagerorte (Freier Lagerbestand: 7,75)"));
}

void TestArtikelregeln::hauptfensterArtikelnummerUndStatus() {
    artikelAnlegen("A1", 0);
    artikelAnlegen("A2", 0);
    // Created before the refresh, so that it receives the calls of everything that follows.
    FakeArtikelSicht f;
    artikel()->refresh();
    QVERIFY(artikel()->insert());
    QCOMPARE(f.artikelseiteGezeigt, 1);
    // The number can be typed only while the article is new. Posting locks it again, and so does
    // cancelling in the second round below; both ways out of the insert have to be covered.
    QVERIFY(!f.nummerNurLesen);
    QVERIFY(!f.kopierenAn);
    artikel()->fieldByName("ARTIKELNUMMER").setValue("A3");
    QVERIFY(artikel()->post());
    QVERIFY(f.nummerNurLesen);
    QCOMPARE(f.nummerHinweis, QString("Sie können die Artikelnummer eines gespeicherten Artikels nicht mehr ändern"));
    QVERIFY(f.kopierenAn);

    QVERIFY(artikel()->insert());
    QVERIFY(!f.nummerNurLesen);
    QVERIFY(artikel()->cancel());
    QVERIFY(f.nummerNurLesen);
    QVERIFY(f.kopierenAn);

    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A2"));
    // The status counts the position in the list from 1: A2 is the second article.
    QCOMPARE(f.status, QString("Artikel 2"));
    QVERIFY(f.statistikVerborgen);
    QVERIFY(f.seitenknoepfeVerborgen);

    // With the statistics page showing, the statistics follow the article.
    int berechnet = 0;
    // The connection is kept so that it can be cut again: the lambda writes to a local variable
    // and must not be called after this function has returned.
    const auto verbindung = QObject::connect(&TEreignisse::instanz(), &TEreignisse::artikelstatistikVeraltet,
                                             [&] { ++berechnet; });
    f.statistikseite = true;
    // Set back by hand, because the earlier move to A2 has left it true and the fake does not
    // reset it.
    f.statistikVerborgen = false;
    QVERIFY(artikel()->first());
    QObject::disconnect(verbindung);
    // One move to another article asks for exactly one recalculation.
    QCOMPARE(berechnet, 1);
    QVERIFY(!f.statistikVerborgen);
    QCOMPARE(f.status, QString("Artikel 1"));

    QVERIFY(artikel()->edit());
    artikel()->fieldByName("ARTIKELBEZEICHNUNG2").setValue("eine lange Bezeichnung");
    // The hint follows the field while it is being edited, before any save. Index 1 is the second
    // description.
    QCOMPARE(f.hinweise.value(1), QString("eine lange Bezeichnung"));
    artikel()->cancel();
}

void TestArtikelregeln::bestandsfarben_data() {
    QTest::addColumn<QVariant>("bestand");
    QTest::addColumn<QVariant>("mindest");
    QTest::addColumn<QColor>("farbe");
    // The colour for an article without a warning, used in the rows below where neither red nor
    // yellow applies.
    const QColor himmelblau(0xA6, 0xCA, 0xF0);
    QTest::newRow("unter Mindestbestand") << QVariant(2.0) << QVariant(5.0) << QColor(Qt::yellow);
    // -1 is also below the minimum of 0; red goes before yellow.
    QTest::newRow("negativ") << QVariant(-1.0) << QVariant(0.0) << QColor(Qt::red);
    QTest::newRow("negativ ohne Mindestbestand") << QVariant(-1.0) << QVariant() << QColor(Qt::red);
    // Yellow needs a stock below the minimum: 5 against 5 is enough stock.
    QTest::newRow("gleich Mindestbestand") << QVariant(5.0) << QVariant(5.0) << himmelblau;
    QTest::newRow("ohne Mindestbestand") << QVariant(2.0) << QVariant() << himmelblau;
    // A missing stock is not taken as 0, which would be below 5 and give yellow.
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
    // The colours were changed by SQL past this table, so it has to be read again before the rules
    // can see them.
    DataModuleMain->ZTblSystemPrv->refresh();
    FakeArtikelSicht f;
    artikel()->refresh();
    QCOMPARE(f.menge, farbe);
    const bool normal = farbe != QColor(Qt::red) && farbe != QColor(Qt::yellow);
    // The stored number has blue in the highest byte and red in the lowest: 0xE1FFFF is red FF,
    // green FF, blue E1. A warning colour takes the place of the info-line background as well.
    QCOMPARE(f.kopf, normal ? QColor(0xFF, 0xFF, 0xE1) : farbe);
    QCOMPARE(f.kopfSchrift, QColor(Qt::black));

    // Colours the settings hand over take the place of the stored ones.
    TEreignisse::instanz().infozeilenfarbenAnbieten([] { return TEreignisse::Farbpaar{Qt::green, Qt::blue}; });
    artikel()->refresh();
    // The provider is withdrawn before the checks: the event object is shared, and a failing check
    // would otherwise leave green and blue to the tests that follow.
    TEreignisse::instanz().infozeilenfarbenAnbieten(nullptr);
    QCOMPARE(f.kopf, normal ? QColor(Qt::green) : farbe);
    // Under a warning colour the text stays black even when the settings offer blue. The first
    // round could not show this, since the stored font colour was black too.
    QCOMPARE(f.kopfSchrift, normal ? QColor(Qt::blue) : QColor(Qt::black));
}

// The info line stored in Windows system colours (the info background and
// text) shows them in the palette's tool-tip colours, not near black.
void TestArtikelregeln::infozeileInSystemfarben() {
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND) VALUES ('A1', 3)");
    DataModuleMain->ZConPrv->execute("UPDATE ALSYSTEMPRV SET FARBE_INFOZEILE_HINTERGRUND = ?, FARBE_INFOZEILE_FONT = ?",
                                     {-16777192, -16777193});
    DataModuleMain->ZTblSystemPrv->refresh();
    FakeArtikelSicht f;
    artikel()->refresh();
    // Read as a plain colour, -16777192 (0xFF000018) would give red 0x18 with no green or blue,
    // which is almost black; the number names a system colour instead.
    QCOMPARE(f.kopf, QApplication::palette().color(QPalette::ToolTipBase));
    QCOMPARE(f.kopfSchrift, QApplication::palette().color(QPalette::ToolTipText));
}

// The picture page shows the current picture while it is showing and no
// picture is being stored; otherwise (or when the file cannot be shown) the
// display is emptied and a picked path forgotten.
void TestArtikelregeln::bildanzeige() {
    artikelAnlegen("A1", 0);
    con().execute("INSERT INTO Bilder (ARTIKELNUMMER, BILDPFAD) VALUES ('A1', 'a.jpg')");
    artikel()->refresh();
    FakeArtikelSicht f;
    Db::Query* bilder = DataModuleMain->ZQueryBilder;
    // Closing and opening the picture query makes the rules run again as for a change of article,
    // without moving the article dataset.
    const auto neuLesen = [bilder] {
        bilder->close();
        QVERIFY(bilder->open());
    };
    // Stands for a file the user has picked but not stored.
    NeuerBildpfad = "gewaehlt.jpg";
    neuLesen();
    // With the page not showing, the file must not even be loaded, so the whole record is searched
    // for its name and not only the last entry.
    QVERIFY(!f.bildanzeige.isEmpty());
    QVERIFY(!f.bildanzeige.contains("a.jpg"));
    QCOMPARE(f.bildanzeige.last(), QString("leer"));
    QVERIFY(NeuerBildpfad.isEmpty());

    f.bildseite = true;
    neuLesen();
    QCOMPARE(f.bildanzeige.last(), QString("a.jpg"));

    f.bildLaedt = false;
    neuLesen();
    QCOMPARE(f.bildanzeige.last(), QString("leer"));

    // While the main window stores a picture, the display is left alone.
    BildEinfuegenGesperrt = "N";
    // Emptied after the earlier rounds, so that any entry comes from the reading with the lock
    // lifted; neither a path nor "leer" may appear.
    f.bildanzeige.clear();
    neuLesen();
    // Put back before the check, because QVERIFY leaves the function when it fails and the
    // variable is shared with other tests.
    BildEinfuegenGesperrt = "J";
    QVERIFY(f.bildanzeige.isEmpty());
}

void TestArtikelregeln::druckknoepfeDerBewegungslisten() {
    artikelAnlegen("A1", 0);
    artikelAnlegen("A2", 0);
    con().execute("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERMENGE) VALUES ('A1', 1)");
    con().execute("INSERT INTO Umbuch (ARTIKELNUMMER, MENGE) VALUES ('A2', 1)");
    FakeArtikelSicht f;
    for (Db::Dataset* ds : {static_cast<Db::Dataset*>(DataModuleMain->ZQueryWareneingaenge),
                            static_cast<Db::Dataset*>(DataModuleMain->ZQueryWarenausgaenge),
                            static_cast<Db::Dataset*>(DataModuleMain->ZQueryWarenumbuchungen)})
        QVERIFY(ds->open());
    artikel()->refresh();
    // The three lists follow the article, and each button follows its list: it is free when the
    // list has a row for the article.
    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A1"));
    // A button that was never mentioned counts as off here, so the comparison proves which ones
    // are free but not that the others were switched off.
    const auto knoepfe = [&f] {
        return QList<bool>{f.druckknoepfe[0].value_or(false), f.druckknoepfe[1].value_or(false),
                           f.druckknoepfe[2].value_or(false)};
    };
    // The order is receipts, issues, rebookings. A1 has one receipt, A2 one rebooking, so the move
    // must also switch the first button off again.
    QCOMPARE(knoepfe(), QList<bool>({true, false, false}));
    QVERIFY(artikel()->locate("ARTIKELNUMMER", "A2"));
    QCOMPARE(knoepfe(), QList<bool>({false, false, true}));
}

void TestArtikelregeln::einfuegesperrenDerArtikelseiten_data() {
    QTest::addColumn<QString>("datenmenge");
    QTest::newRow("Bilder") << "ZQueryBilder";
    QTest::newRow("Dokumente") << "ZQueryDokumente";
}

void TestArtikelregeln::einfuegesperrenDerArtikelseiten() {
    QFETCH(QString, datenmenge);
    artikelAnlegen("A1", 0);
    artikel()->refresh();
    Db::Dataset* ds = DataModuleMain->datenmenge(datenmenge);
    if (!ds->active()) QVERIFY(ds->open());
    // A reference, so that the assignments below change the variable the rule reads. Each page has
    // its own; only "N" lets an insert through here.
    QString& gesperrt = datenmenge == "ZQueryBilder" ? BildEinfuegenGesperrt : DokumentEinfuegenGesperrt;
    QVERIFY(!ds->insert());
    QCOMPARE(ds->state(), Db::State::Browse);
    gesperrt = "N";
    QVERIFY(ds->insert());
    QCOMPARE(ds->state(), Db::State::Insert);
    // The insert is given up while it is still allowed, and then the lock is set again for the
    // tests that follow.
    ds->cancel();
    gesperrt = "J";
    // The refused insert brings no message; it just does not happen.
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
}

TERVANI_TEST_MAIN(TestArtikelregeln)
#include "tst_artikelregeln.moc"
