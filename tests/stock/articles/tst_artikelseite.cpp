// The article page of the main window over a fresh installation (embedded
// Firebird): the calculations on leaving a field, copying an article, the
// navigator's delete, the issue statistics with its chart and print, the
// article's locations (lock, main location, into the goods issue) and its
// supplier pool. One stock fixture: article A1 with four locations, two pool
// suppliers and issues in January and March 2021; A2 with a main location at
// the same place as A1's first.

#include "StartedDataModule.h"
#include "TestMain.h"

#include "HauptFormular.h"
#include "Programm.h"
#include "articles/ArtikelSeite.h"
#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "routines/Lesemodus.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityListen.h"
#include "report/OutputService.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace TervaniTest;

using TervaniTest::meldung;

namespace {

// Fetched from the data module at each call and not kept, so it follows whatever module the
// fixture has started for the running test.
Db::Connection& con() { return *DataModuleMain->ZConMain; }
// The dataset shared by the window and the tests: its current row and its state decide what the
// button handlers act on, so most tests set these first.
Db::Query* artikel() { return DataModuleMain->ZQueryMain; }

// Reads past the datasets with a query of its own on the same connection, so it shows what the
// table holds and not what an edit buffer holds. Returns the first column of the first row. A
// failed statement or an empty result gives an invalid QVariant, which counts as null and converts
// to 0 or an empty string.
QVariant wert(const QString& sql, const QVariantList& parameter = {}) {
    QSqlQuery q(con().database_());
    q.prepare(sql);
    for (const QVariant& p : parameter) q.addBindValue(p);
    if (!q.exec() || !q.next()) return {};
    return q.value(0);
}

// Writes with plain SQL, past the datasets; whoever calls it must refresh those that are to show
// the rows, as init() does.
void fixtureAnlegen() {
    Db::Connection& c = con();
    // Each of the 18 fields that kopieren() compares has a value here, because that test refuses
    // nulls. Both second prices are twice the euro price, so a conversion with factor 1,5 shows as
    // a change.
    c.execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3, "
              "GRUPPE, MENGENEINHEIT, EK_EURO, VK_EURO, EK_2W, VK_2W, MINDESTBESTAND, BESTELLBESTAND, MAXIMALBESTAND, "
              "ERFORD_LAGER, ERFORD_LAGERORTTYP, VERPACKUNGSEINHEIT, FREIFELD1, FREIFELD2, FREIFELD3, FREIFELD4, "
              "LAGERBESTAND, BESTELLDATUM, LIEFERANT_NAME1, LIEFERANT_NAME2, LIEFERANT_NR, LIEFERANT_STRASSE, "
              "RABATT_AUFSCHLAG) VALUES ('A1', 'Schraube', 'M4', 'verzinkt', 'Kleinteile', 'Stk', 5, 9, 10, 18, 1, "
              "2, 50, 3, 'Regal', 100, 'F1', 'F2', 'F3', 'F4', 12.5, '2024-01-05', 'Meier', 'Meier GmbH', 7, 'Weg 1', "
              "3)");
    c.execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LAGERBESTAND) VALUES ('A2', 'Mutter', 3)");
    const QString ort = "INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND, GESPERRT, "
                        "HAUPTLAGERORT) VALUES (?, ?, ?, ?, ?, ?)";
    // The locations differ in what stops an issue: R3 is locked for the article, R2 has no stock,
    // R1 is free with 12,5. R4 is free here and gets its lock from the Lager table below. The
    // article's own stock of 12,5 is a separate column and not the sum of these rows, which is
    // 19,5.
    c.execute(ort, {"A1", 4, "R4", 2.0, QVariant(), QVariant()});
    c.execute(ort, {"A1", 3, "R3", 5.0, "J", QVariant()});
    c.execute(ort, {"A1", 2, "R2", 0.0, "N", QVariant()});
    c.execute(ort, {"A1", 1, "R1", 12.5, QVariant(), "J"});
    c.execute(ort, {"A2", 1, "R1", 3.0, QVariant(), "J"});
    // A second lock, held per place and independent of the article. Only R4 has it, which lets the
    // tests tell 307 from 305.
    const QString lager = "INSERT INTO Lager (LAGER, LAGERORT, GESPERRT) VALUES (?, ?, ?)";
    for (const QVariantList& l : {QVariantList{1, "R1", "N"}, QVariantList{2, "R2", "N"}, QVariantList{3, "R3", "N"},
                                  QVariantList{4, "R4", "J"}})
        c.execute(lager, l);
    // The town stands only here and neither in the pool rows nor in A1, so finding "Adorf" in the
    // article later proves that this table was read.
    const QString lieferant = "INSERT INTO Lieferanten (LIEFERANTENNUMMER, NAME1, NAME2, STRASSE, PLZ, ORT, LAND) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)";
    c.execute(lieferant, {7, "Meier", "Meier GmbH", "Weg 1", "12345", "Adorf", "D"});
    c.execute(lieferant, {8, "Schulz", "Schulz KG", "Gasse 2", "54321", "Bdorf", "D"});
    const QString pool = "INSERT INTO ZugLiefer (ARTIKELNUMMER, LIEFERANTENNUMMER, NAME1, PREIS, LIEFERZEITTAGE, "
                         "MINDESTBESTELLMENGE, LIEFERANTENARTIKELNUMMER) VALUES (?, ?, ?, ?, ?, ?, ?)";
    // Meier has no conditions at all, Schulz has all of them. The price is text with a decimal
    // comma, so taking it over includes a conversion to a number.
    c.execute(pool, {"A1", 7, "Meier", QVariant(), QVariant(), QVariant(), QVariant()});
    c.execute(pool, {"A1", 8, "Schulz", "12,50", 4, 10.0, "S-1"});
    const QString ausgang = "INSERT INTO Ausgang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, "
                            "AKTGESAMTLAGERBESTAND) VALUES ('A1', ?, ?, ?, ?)";
    // Two issues in January: the later day has the earlier time and the lower stock. The month
    // must end with 18, which sorting by the time alone would miss.
    c.execute(ausgang, {QDateTime(QDate(2021, 1, 10), QTime()), "10:00", 4.0, 20.0});
    c.execute(ausgang, {QDateTime(QDate(2021, 1, 20), QTime()), "09:00", 2.0, 18.0});
    c.execute(ausgang, {QDateTime(QDate(2021, 3, 5), QTime()), "11:00", 6.0, 12.0});
}

} // namespace

// Qt Test calls init() before and cleanup() after each test, and once per row for tests with a
// _data() function. The tests call the window's handlers directly, then compare the dataset, the
// table and the dialogs shown.
class TestArtikelseite : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void preiseBeimVerlassen();
    void lieferterminUndNummer();
    void kopieren();
    void kopierenNurBeimBlaettern();
    void navigatorLoeschen();
    void statistik();
    void sperren();
    void hauptlagerort();
    void hauptlagerortFehlerBehaeltAlten();
    void inDenWarenausgang_data();
    void inDenWarenausgang();
    void lagerortInWarenausgang();
    void aktuellerLieferantOhneBedingungen();
    void aktuellerLieferantMitPreis_data();
    void aktuellerLieferantMitPreis();
    void bedingungAendern();
    void poolLoeschen();
    void ohneRecht();

private:
    TArtikelSeite* seite() const { return m_w->artikelSeite(); }
    // Answers must be queued before the click that asks, because the handler runs to its end
    // inside that call. What was shown is read afterwards.
    Dlg::ScriptedDialogs& dialoge() { return *m_fix.dialoge; }
    // Moves the shared dataset to the article and returns false if there is none, so callers wrap
    // it in QVERIFY.
    bool zuArtikel(const QString& nummer) { return artikel()->locate("ARTIKELNUMMER", nummer); }
    bool zuLagerort(const QString& ort) { return DataModuleMain->ZTblLagerorte->locate("LAGERORT", ort); }
    // Sets the text the handlers get as conversion factor; a later call replaces the earlier one.
    // The lambda holds its own copy, since it is called long after this function has returned.
    void faktor(const QString& text) {
        TEreignisse::instanz().umrechnungsfaktorTextAnbieten([text] { return text; });
    }

    DataModuleWithDialogs m_fix;
    // Declared after m_fix and so destroyed before it, the same order that cleanup() keeps.
    std::unique_ptr<THauptFormular> m_w;
};

void TestArtikelseite::init() {
    m_fix.wiederverwenden = true;
    m_fix.start();
    fixtureAnlegen();
    // The rows came in by plain SQL, so the datasets are read again before the window is built on
    // them.
    artikel()->refresh();
    DataModuleMain->ZQueryLager->refresh();
    UBereicheAnmelden();
    m_w = std::make_unique<THauptFormular>();
    m_w->show();
    // Every test starts on A1. If this fails, Qt Test does not run the test function.
    QVERIFY(zuArtikel("A1"));
}

// Runs after a failed test too, so the factor and the global lock, which outlive the window,
// cannot leak into the next test.
void TestArtikelseite::cleanup() {
    TEreignisse::instanz().umrechnungsfaktorTextAnbieten({});
    StammdatenAendernGesperrt = false;
    // The window goes before the data module is finished, because its controls work on that
    // module's datasets.
    m_w.reset();
    m_fix.finish();
}

// Each price edit prefills its counterpart while the article is edited, and
// only then; an empty edit or no factor changes nothing; 0 divides nothing.
void TestArtikelseite::preiseBeimVerlassen() {
    faktor("1,5");
    m_w->DBEditEKEuroExit(); // browsing: nothing
    // Still 10: with the factor of 1,5 a calculation would have given 5 x 1,5 = 7,5.
    QCOMPARE(artikel()->value("EK_2W").toDouble(), 10.0);
    artikel()->edit();
    // setText() changes only the control; the handler takes its input from there: 10 x 1,5 = 15.
    m_w->DBEditEKEuro->setText("10");
    m_w->DBEditEKEuroExit();
    QCOMPARE(artikel()->value("EK_2W").toDouble(), 15.0);
    // The other direction divides: 15 / 1,5 = 10.
    m_w->DBEditVK->setText("15");
    m_w->DBEditVKExit();
    QCOMPARE(artikel()->value("VK_EURO").toDouble(), 10.0);
    m_w->DBEditVK->setText("");
    m_w->DBEditVKExit();
    QCOMPARE(artikel()->value("VK_EURO").toDouble(), 10.0);
    faktor("0");
    m_w->DBEditEK->setText("7");
    m_w->DBEditEKExit();
    // The division is skipped and the field keeps its stored 5. The 10 typed above never reached
    // the dataset, only the control.
    QCOMPARE(artikel()->value("EK_EURO").toDouble(), 5.0);
    m_w->DBEditEKEuroExit();
    // Multiplying by 0 is a valid calculation: the control still holds 10, and 10 x 0 = 0.
    QCOMPARE(artikel()->value("EK_2W").toDouble(), 0.0);
    // Without a factor even the multiplication is left out, so VK_2W keeps the 18 of the fixture.
    faktor("");
    m_w->DBEditVKEuro->setText("4");
    m_w->DBEditVKEuroExit();
    QCOMPARE(artikel()->value("VK_2W").toDouble(), 18.0);
    artikel()->cancel();
}

void TestArtikelseite::lieferterminUndNummer() {
    artikel()->edit();
    m_w->DBEditBestelltAm->setText("28.02.2024");
    // Half a day gives no date: the field stays null and is not rounded.
    m_w->DBEditLieferZeit->setText("2,5");
    m_w->DBEditLieferZeitExit();
    QVERIFY(artikel()->fieldByName("LIEFERTERMIN").isNull());
    m_w->DBEditLieferZeit->setText("2");
    // Leaving either field starts the calculation. 28 February 2024 plus 2 days is 1 March,
    // because the leap year has a 29th.
    m_w->DBEditBestelltAmExit();
    QCOMPARE(artikel()->fieldByName("LIEFERTERMIN").asDate(), QDate(2024, 3, 1));
    artikel()->cancel();

    con().execute("UPDATE ALSYSTEM SET ARTIKELNUMMER = 41");
    // The counter was changed by SQL, so the system table is read again before the handler looks
    // at it.
    DataModuleMain->ZTblSystem->refresh();
    artikel()->insert();
    // An empty number in a new article is filled with the counter plus one: 41 + 1 = 42.
    m_w->DBEditArtikelnr->setText("");
    m_w->DBEditArtikelnrExit();
    QCOMPARE(m_w->DBEditArtikelnr->text(), QStringLiteral("42"));
    artikel()->cancel();
    // The number is only proposed. Cancelling the insert leaves the counter at 41, so no number is
    // used up.
    QCOMPARE(wert("SELECT ARTIKELNUMMER FROM ALSYSTEM").toInt(), 41);
}

// The 18 fields are equal, the rest defaults; nothing is saved.
void TestArtikelseite::kopieren() {
    const int vorher = wert("SELECT COUNT(*) FROM Stammdaten").toInt();
    m_w->SpeedBtnKopierenClick();
    QCOMPARE(artikel()->state(), Db::State::Insert);
    // The button is off while the copy is being entered, so a copy cannot be started from an
    // unsaved copy.
    QVERIFY(!m_w->SpeedBtnKopieren->isEnabled());
    const QStringList gleich{"ARTIKELBEZEICHNUNG1", "ARTIKELBEZEICHNUNG2", "ARTIKELBEZEICHNUNG3", "GRUPPE",
                             "MENGENEINHEIT", "EK_EURO", "VK_EURO", "EK_2W", "VK_2W", "MINDESTBESTAND",
                             "BESTELLBESTAND", "MAXIMALBESTAND", "ERFORD_LAGER", "ERFORD_LAGERORTTYP",
                             "VERPACKUNGSEINHEIT", "FREIFELD1", "FREIFELD2", "FREIFELD3"};
    // The null check comes first, since two nulls would both turn into an empty string and compare
    // as equal.
    for (const QString& f : gleich)
        QVERIFY2(!artikel()->value(f).isNull() &&
                     artikel()->value(f).toString() == wert("SELECT " + f + " FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").toString(),
                 qPrintable(f));
    // Stock is not copied: the source has 12,5, and the new article starts at 0.
    QCOMPARE(artikel()->value("LAGERBESTAND").toDouble(), 0.0);
    for (const char* f : {"FREIFELD4", "BESTELLDATUM", "LIEFERANT_NAME1", "LIEFERANT_NR", "RABATT_AUFSCHLAG"})
        QVERIFY2(artikel()->value(f).isNull() || artikel()->value(f).toString().isEmpty() || artikel()->value(f).toDouble() == 0,
                 f);
    artikel()->cancel();
    QCOMPARE(wert("SELECT COUNT(*) FROM Stammdaten").toInt(), vorher);
}

void TestArtikelseite::kopierenNurBeimBlaettern() {
    artikel()->edit();
    m_w->SpeedBtnKopierenClick();
    // The click is ignored and the open edit stays as it was; it is neither posted nor cancelled.
    QCOMPARE(artikel()->state(), Db::State::Edit);
    artikel()->cancel();
}

// No: untouched; Yes with stock: the rule's refusal, nothing deleted; one question each time.
void TestArtikelseite::navigatorLoeschen() {
    dialoge().answer(Dlg::No);
    m_w->DBNavMain->btnClick(Widgets::TDBNavigator::Delete);
    QCOMPARE(dialoge().shown().size(), 1);
    QCOMPARE(dialoge().shown().last().text, meldung(26));
    dialoge().answer(Dlg::Yes);
    m_w->DBNavMain->btnClick(Widgets::TDBNavigator::Delete);
    // The list grows over both clicks: the question answered No, the question answered Yes, then
    // the refusal because A1 has 12,5 in stock.
    QCOMPARE(dialoge().shown().size(), 3); // 26 and the refusal
    QVERIFY(dialoge().shown().last().text != meldung(26));
    QCOMPARE(wert("SELECT COUNT(*) FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").toInt(), 1);
    // The dataset must still stand on A1 after the refusal, not on a neighbour.
    QCOMPARE(artikel()->value("ARTIKELNUMMER").toString(), QStringLiteral("A1"));
    dialoge().clear();
}

// Jan and Mar 2021: three months, February with no issue and January's stock;
// the print is a landscape page with the title and the month labels.
void TestArtikelseite::statistik() {
    m_w->SpeedBtnStatistikBerechnenClick();
    // A reference to the result that the page keeps, filled by the click above.
    const TStatistikErgebnis& e = seite()->statistik();
    // Months between the first and the last issue are filled in, so there are three points
    // although only two months have rows.
    QCOMPARE(e.punkte.size(), 3);
    QCOMPARE(e.punkte[1].beschriftung, QStringLiteral("2/2021"));
    QCOMPARE(e.punkte[1].menge, 0.0);
    QCOMPARE(e.punkte[1].bestand, 18.0);
    // Stock 18, 18, 12: average 16, turnover 12/16 = 0,75, 90 / 0,75 = 120 days.
    QCOMPARE((QList<double>{e.monate, e.durchschnittsbestand, e.umschlag, e.lagertage}), (QList<double>{3, 16, 0.75, 120}));
    // The title writes the numbers with a decimal comma and without needless decimals: 16 but
    // 0,75.
    QVERIFY(seite()->statistikTitel().contains("Periode: 3 Mon. / Durschn. Lagerbestand: 16 / Lagerumschlagshäufigkeit: 0,75"));
    // isHidden() asks for the chart's own setting; isVisible() would also depend on its parents.
    QVERIFY(!m_w->ChartArtikelStatistik->isHidden());

    QTemporaryDir ordner;
    // Collects the print so that its pages can be read as text. The folder is declared first and
    // therefore outlives it.
    Report::FileOutput ausgabe(ordner.path());
    dialoge().answer(Dlg::Yes);
    m_w->SpeedBtnStatistikDruckenClick();
    QCOMPARE(ausgabe.prints.size(), 1);
    const QString text = ausgabe.prints.first().pageTexts.join('\n');
    QVERIFY2(text.contains("1/2021") && text.contains("3/2021") && text.contains("Periode: 3"), qPrintable(text));

    // Copying with the chart hidden: 701 and nothing else.
    m_w->statistikVerbergen(true);
    m_w->SpeedBtnStatistikGrafikKopierenClick();
    QCOMPARE(dialoge().shown().last().text, meldung(701));
    dialoge().clear();
}

// 'N' -> 'J' -> '' (not 'N').
void TestArtikelseite::sperren() {
    // R2 starts with 'N', which counts as not locked, so the first click must lock it.
    QVERIFY(zuLagerort("R2"));
    dialoge().answer(Dlg::Yes);
    m_w->SpeedBtnZugLagerorteSperrenClick();
    QCOMPARE(wert("SELECT GESPERRT FROM Lagerorte WHERE ARTIKELNUMMER = 'A1' AND LAGERORT = 'R2'").toString(), QStringLiteral("J"));
    dialoge().answer(Dlg::Yes);
    m_w->SpeedBtnZugLagerorteSperrenClick();
    const QVariant frei = wert("SELECT GESPERRT FROM Lagerorte WHERE ARTIKELNUMMER = 'A1' AND LAGERORT = 'R2'");
    // Unlocked is stored as null or empty text; both are accepted, 'N' is not.
    QVERIFY(frei.isNull() || frei.toString().isEmpty());
    dialoge().clear();
}

// A second main location leaves one 'J' of the article; A2 at the same place keeps its own.
void TestArtikelseite::hauptlagerort() {
    QVERIFY(zuLagerort("R2"));
    dialoge().answer(Dlg::Yes);
    m_w->SpeedBtnHauptLagerortClick();
    QCOMPARE(dialoge().shown().last().text, meldung(310));
    QCOMPARE(wert("SELECT COUNT(*) FROM Lagerorte WHERE ARTIKELNUMMER = 'A1' AND HAUPTLAGERORT = 'J'").toInt(), 1);
    QCOMPARE(wert("SELECT LAGERORT FROM Lagerorte WHERE ARTIKELNUMMER = 'A1' AND HAUPTLAGERORT = 'J'").toString(), QStringLiteral("R2"));
    // A2's main location is R1 too, the place that has just lost A1's mark. Clearing by place
    // alone, without the article, would take this mark away as well.
    QCOMPARE(wert("SELECT HAUPTLAGERORT FROM Lagerorte WHERE ARTIKELNUMMER = 'A2'").toString(), QStringLiteral("J"));
    // The dataset shows the new mark and still stands on R2, so the next click acts on the same
    // location.
    QCOMPARE(DataModuleMain->ZTblLagerorte->value("LAGERORT").toString(), QStringLiteral("R2"));
    QCOMPARE(DataModuleMain->ZTblLagerorte->value("HAUPTLAGERORT").toString(), QStringLiteral("J"));
    // The mark removed again: the article has none.
    dialoge().answer(Dlg::Yes);
    m_w->SpeedBtnHauptLagerortClick();
    QCOMPARE(dialoge().shown().last().text, meldung(311));
    QCOMPARE(wert("SELECT COUNT(*) FROM Lagerorte WHERE ARTIKELNUMMER = 'A1' AND HAUPTLAGERORT = 'J'").toInt(), 0);
    dialoge().clear();
}

// A mark that cannot be set keeps the old main location.
void TestArtikelseite::hauptlagerortFehlerBehaeltAlten() {
    // Place 9 does not exist, so no row can take the mark. Setting the new mark and clearing the
    // old one must succeed or fail together.
    QVERIFY(!UHauptlagerortSetzen("A1", 9, "gibt es nicht"));
    QCOMPARE(wert("SELECT LAGERORT FROM Lagerorte WHERE ARTIKELNUMMER = 'A1' AND HAUPTLAGERORT = 'J'").toString(), QStringLiteral("R1"));
    // The failed change must not leave a transaction open, or later statements would run inside
    // it.
    QVERIFY(!con().inTransaction());
}

// 307 before 305 before 306; a location without stock is refused even when free.
void TestArtikelseite::inDenWarenausgang_data() {
    QTest::addColumn<QString>("ort");
    QTest::addColumn<int>("nummer");
    // R4 and R3 have stock (2 and 5), so only their locks can refuse them. R2 has neither lock, so
    // only its stock of 0 can.
    QTest::newRow("Stammdaten gesperrt") << "R4" << 307;
    QTest::newRow("Artikel gesperrt") << "R3" << 305;
    QTest::newRow("ohne Bestand") << "R2" << 306;
}

void TestArtikelseite::inDenWarenausgang() {
    QFETCH(QString, ort);
    QFETCH(int, nummer);
    // Gives R4 the article's lock on top of the one in Lager. Now 305 would apply as well, and 307
    // must come first.
    if (ort == "R4") con().execute("UPDATE Lagerorte SET GESPERRT = 'J' WHERE ARTIKELNUMMER = 'A1' AND LAGERORT = 'R4'");
    DataModuleMain->ZTblLagerorte->refresh();
    QVERIFY(zuLagerort(ort));
    m_w->SpeedBtnZugLagerorteWarenausgangClick();
    QCOMPARE(dialoge().shown().size(), 1);
    QCOMPARE(dialoge().shown().last().text, meldung(nummer));
    // A refusal must not switch to the issue page.
    QVERIFY(m_w->PageCtrlMain->currentWidget() != m_w->TabSheetWarenausgang);
    dialoge().clear();
}

// Stock 12,5: the issue page, "12,5" and the location's entry chosen.
void TestArtikelseite::lagerortInWarenausgang() {
    QVERIFY(zuLagerort("R1"));
    m_w->SpeedBtnZugLagerorteWarenausgangClick();
    QCOMPARE(m_w->PageCtrlMain->currentWidget(), m_w->TabSheetWarenausgang);
    QCOMPARE(m_w->EditWarenausgangMenge->text(), QStringLiteral("12,5"));
    QString eintrag;
    // The expected entry is built by the program's own function, which writes it into the last
    // argument, so the test does not fix its wording.
    ULagerortTextMitBestand("1", "R1", "12,5", eintrag);
    QCOMPARE(m_w->CmbBoxWarenausgangLagerort->currentText(), eintrag);

    // The stock changed since the list was read: the quantity, no entry.
    m_w->PageCtrlMain->setCurrentWidget(m_w->TabSheetStammdaten);
    // The location dataset is not refreshed here: its row still says 12,5 and supplies the
    // quantity, while no entry in the box fits that stock.
    con().execute("UPDATE Lagerorte SET LAGERORTBESTAND = 3 WHERE ARTIKELNUMMER = 'A1' AND LAGERORT = 'R1'");
    QVERIFY(zuLagerort("R1"));
    m_w->SpeedBtnZugLagerorteWarenausgangClick();
    QCOMPARE(m_w->EditWarenausgangMenge->text(), QStringLiteral("12,5"));
    QCOMPARE(m_w->CmbBoxWarenausgangLagerort->currentIndex(), -1);

    // The double click on the quantity takes the article's whole stock.
    m_w->EditWarenausgangMenge->clear();
    // The 12,5 is now the article's LAGERBESTAND, which the change to R1's row did not touch.
    m_w->EditWarenausgangMengeDblClick();
    QCOMPARE(m_w->EditWarenausgangMenge->text(), QStringLiteral("12,5"));
}

// Empty conditions: EK NULL, LIEFERZEIT NULL, MINDESTBESTELLMENGE 0, today; VK untouched.
void TestArtikelseite::aktuellerLieferantOhneBedingungen() {
    QVERIFY(DataModuleMain->ZQueryZugLieferanten->locate("NAME1", "Meier"));
    dialoge().answer(Dlg::Yes);
    m_w->SpeedBtnZugLieferantenAktuellerLieferantClick();
    QSqlQuery q(con().database_());
    // Eight columns of one row are needed, more than wert() returns.
    QVERIFY(q.exec("SELECT EK_EURO, EK_2W, LIEFERZEIT, MINDESTBESTELLMENGE, ARTIKEL_GEAENDERT, VK_EURO, "
                   "LIEFERANT_NAME2, LIEFERANT_ORT FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'") &&
            q.next());
    // Checked as null and not as 0: a missing condition replaces A1's old prices of 5 and 10 with
    // nothing.
    QVERIFY(q.value(0).isNull() && q.value(1).isNull() && q.value(2).isNull());
    QCOMPARE(q.value(3).toDouble(), 0.0);
    QCOMPARE(q.value(4).toDateTime().date(), QDate::currentDate());
    QCOMPARE(q.value(5).toDouble(), 9.0);
    QCOMPARE(q.value(6).toString(), QStringLiteral("Meier GmbH"));
    QCOMPARE(q.value(7).toString(), QStringLiteral("Adorf"));
    // The dataset shows the change too, without a refresh by the test.
    QVERIFY(artikel()->value("EK_EURO").isNull());
    dialoge().clear();
}

// 12,50 x 2: 12,5 and 25; no factor: 0.
void TestArtikelseite::aktuellerLieferantMitPreis_data() {
    QTest::addColumn<QString>("f");
    QTest::addColumn<double>("zweit");
    QTest::newRow("Faktor 2") << "2" << 25.0;
    // Unlike leaving a price field, where a missing factor keeps the old value, taking over a
    // supplier sets the second price to 0.
    QTest::newRow("ohne Faktor") << "" << 0.0;
}

void TestArtikelseite::aktuellerLieferantMitPreis() {
    QFETCH(QString, f);
    QFETCH(double, zweit);
    faktor(f);
    QVERIFY(DataModuleMain->ZQueryZugLieferanten->locate("NAME1", "Schulz"));
    dialoge().answer(Dlg::Yes);
    m_w->SpeedBtnZugLieferantenAktuellerLieferantClick();
    QCOMPARE(wert("SELECT EK_EURO FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").toDouble(), 12.5);
    QCOMPARE(wert("SELECT EK_2W FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").toDouble(), zweit);
    QCOMPARE(wert("SELECT LIEFERZEIT FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").toInt(), 4);
    // The number changes from 7 to 8, so the article really has a new current supplier.
    QCOMPARE(wert("SELECT LIEFERANT_NR FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").toInt(), 8);
    QCOMPARE(wert("SELECT ARTIKELNR_LIEFERANT FROM Stammdaten WHERE ARTIKELNUMMER = 'A1'").toString(), QStringLiteral("S-1"));
    dialoge().clear();
}

// "7,456" -> "7,46"; "2,5" days -> 3; "abc" -> 79; empty or Cancel: nothing.
void TestArtikelseite::bedingungAendern() {
    Db::Dataset* pool = DataModuleMain->ZQueryZugLieferanten;
    // Saving acts on the pool's current row and the grid's selected column, so both are set before
    // each input. The answer is queued last, just before the click. A failed QVERIFY in here
    // leaves only the lambda, but the test still counts as failed.
    const auto aendern = [&](const QString& spalte, const QString& eingabe, int knopf = Dlg::Ok) {
        QVERIFY(pool->locate("NAME1", "Schulz"));
        m_w->DBGridLieferanten->setSelectedIndex(m_w->DBGridLieferanten->columnOfField(spalte));
        dialoge().answerText(eingabe, knopf);
        m_w->SpeedBtnZugLieferantenSpeichernClick();
    };
    // A column name cannot be a bound value, so it is put into the statement text.
    const auto gespeichert = [](const char* spalte) {
        return wert(QStringLiteral("SELECT %1 FROM ZugLiefer WHERE NAME1 = 'Schulz'").arg(QLatin1String(spalte)));
    };
    aendern("PREIS", "7,456");
    // Rounded to two decimals and stored as text with a comma: 7,456 becomes 7,46.
    QCOMPARE(gespeichert("PREIS").toString(), QStringLiteral("7,46"));
    aendern("LIEFERZEITTAGE", "2,5");
    QCOMPARE(gespeichert("LIEFERZEITTAGE").toInt(), 3);
    aendern("PREIS", "abc");
    QCOMPARE(dialoge().shown().last().text, meldung(79));
    aendern("PREIS", "");
    aendern("PREIS", "9", Dlg::Cancel);
    // One check covers three inputs: "abc", the empty text and the cancelled "9" must each leave
    // the 7,46 saved above.
    QCOMPARE(gespeichert("PREIS").toString(), QStringLiteral("7,46"));
    dialoge().clear();
}

// Removing the current supplier clears the three names only; another one asks 78.
void TestArtikelseite::poolLoeschen() {
    Db::Dataset* pool = DataModuleMain->ZQueryZugLieferanten;
    // Meier is A1's current supplier in the fixture, so this removal also touches the article.
    QVERIFY(pool->locate("NAME1", "Meier"));
    dialoge().answer(Dlg::Yes);
    m_w->SpeedBtnZugLieferantenLoeschenClick();
    QCOMPARE(dialoge().shown().last().text, meldung(77));
    QCOMPARE(wert("SELECT COUNT(*) FROM ZugLiefer WHERE NAME1 = 'Meier'").toInt(), 0);
    QSqlQuery q(con().database_());
    QVERIFY(q.exec("SELECT LIEFERANT_NAME1, LIEFERANT_NAME2, LIEFERANT_NR, LIEFERANT_STRASSE FROM Stammdaten "
                   "WHERE ARTIKELNUMMER = 'A1'") &&
            q.next());
    QVERIFY(q.value(0).toString().isEmpty() && q.value(1).toString().isEmpty());
    // Number and street stay behind in the article; only the names are emptied.
    QCOMPARE(q.value(2).toInt(), 7);
    QCOMPARE(q.value(3).toString(), QStringLiteral("Weg 1"));

    QVERIFY(pool->locate("NAME1", "Schulz"));
    dialoge().answer(Dlg::Yes);
    m_w->SpeedBtnZugLieferantenLoeschenClick();
    QCOMPARE(dialoge().shown().last().text, meldung(78));
    QCOMPARE(wert("SELECT COUNT(*) FROM ZugLiefer WHERE ARTIKELNUMMER = 'A1'").toInt(), 0);
    // An empty pool: 76, 74.
    m_w->SpeedBtnZugLieferantenLoeschenClick();
    QCOMPARE(dialoge().shown().last().text, meldung(76));
    // Neither click on the empty pool has an answer queued: both end with a message and ask
    // nothing.
    m_w->SpeedBtnZugLieferantenAktuellerLieferantClick();
    QCOMPARE(dialoge().shown().last().text, meldung(74));
    dialoge().clear();
}

// Without the right the lock and the pool buttons refuse in their handlers;
// the others stay open. No location: 303.
void TestArtikelseite::ohneRecht() {
    // Set after the window was built, and the handlers are called directly, so their own check of
    // the right must refuse, whatever state the buttons are in.
    StammdatenAendernGesperrt = true;
    QVERIFY(zuLagerort("R2"));
    m_w->SpeedBtnZugLagerorteSperrenClick();
    m_w->SpeedBtnZugLieferantenLoeschenClick();
    m_w->SpeedBtnZugLieferantenAktuellerLieferantClick();
    // Exactly three equal texts: each handler refused at once and none asked its question first.
    QCOMPARE(dialoge().texts(), QStringList(3, UStammdatenKeinRechtText()));
    QCOMPARE(wert("SELECT COUNT(*) FROM ZugLiefer WHERE ARTIKELNUMMER = 'A1'").toInt(), 2);
    StammdatenAendernGesperrt = false;
    dialoge().clear();
    QVERIFY(zuArtikel("A2"));
    // Takes away A2's only location, so the main location button has no row to work on.
    con().execute("DELETE FROM Lagerorte WHERE ARTIKELNUMMER = 'A2'");
    DataModuleMain->ZTblLagerorte->refresh();
    m_w->SpeedBtnHauptLagerortClick();
    QCOMPARE(dialoge().shown().last().text, meldung(303));
    dialoge().clear();
}

// The moc file is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
TERVANI_TEST_MAIN(TestArtikelseite)
#include "tst_artikelseite.moc"
