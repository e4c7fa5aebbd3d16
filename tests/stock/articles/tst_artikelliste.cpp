// The article list on the main window against each kind of stock database:
// sorting by the twelve keys, the search bar's search, the filter through its
// dialog, "F&ilter aus", the shelf-life check, and the marks of the filtered
// state. One fixture of a dozen articles with some NULL stocks and dates.

#include "StartedDataModule.h"
#include "TestMain.h"

#include "HauptFormular.h"
#include "Programm.h"
#include "articles/ArtikellisteAbfragen.h"
#include "articles/filter/FilterFormular.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "routines/HauptfensterWerte.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using namespace TervaniTest;

namespace {

// The variant fields can be left invalid, which artikelAnlegen() binds as SQL NULL. The name is
// read as UTF-8 because "Dübel" is not plain ASCII.
struct Artikel {
    const char* nummer;
    const char* bezeichnung;
    QVariant bestand;
    QVariant haltbar;
    QVariant ek;
    QVariant lieferant;
};

// Without a time the value is midnight, so tag(3, 1) is 01.03.2024 00:00. The date filter and the
// shelf-life check both depend on this.
QVariant tag(int monat, int t, int stunde = 0, int minute = 0) {
    return QDateTime(QDate(2024, monat, t), QTime(stunde, minute));
}

// This must stand above kArtikel: both are initialised at run time, in the order they are written,
// and the table copies this value.
const QVariant kNull;

// Exactly one field of each row holds "schr" (in any letter case), in A01,
// A02, A04 and A08.
const Artikel kArtikel[] = {
    {"A01", "Schraube M4", 10.0, tag(3, 1), 12.5, "Zulieferer"},
    {"A02", "schraubenzieher", kNull, tag(3, 1), 3.0, "alpha"},
    {"A03", "Mutter", 5.0, tag(3, 2), 100.0, "Beta"},
    {"A04", "Holzschraube", 0.0, tag(2, 28), 20.0, kNull},
    {"A05", "Dübel", -2.0, tag(2, 27), 12.5, "gamma"},
    {"A06", "Nagel", 7.0, kNull, kNull, "Alpha"},
    {"A07", "Scheibe", 3.0, tag(3, 4), 7.0, "delta"},
    {"A08", "SCHRANK", 1.0, tag(3, 1, 10, 30), 250.0, "Epsilon"},
    {"A09", "Winkel", kNull, kNull, 2.0, "Alphawerk"},
    {"A10", "Kleber", 4.0, tag(2, 20), 9.99, "zeta"},
    {"A11", "Band", 2.0, tag(3, 5), 1.0, "Eta"},
    {"A12", "Leim", kNull, tag(1, 1), 5.0, "theta"},
};

// Writes straight through the connection, so the open list query does not hold the new rows until
// init() refreshes it.
void artikelAnlegen() {
    for (const Artikel& a : kArtikel)
        DataModuleMain->ZConMain->execute(
            QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LAGERBESTAND, VORLAGE_TERMIN, "
                           "EK_EURO, LIEFERANT_NAME1) VALUES (:P1, :P2, :P3, :P4, :P5, :P6)"),
            {QString::fromLatin1(a.nummer), QString::fromUtf8(a.bezeichnung), a.bestand, a.haltbar, a.ek, a.lieferant});
}

// The query behind the window's list. The helpers below read and move this same cursor, so
// whatever they shift shows in the window too.
Db::Query* liste() { return DataModuleMain->ZQueryMain; }

QString aktuelleNummer() { return liste()->value(QStringLiteral("ARTIKELNUMMER")).toString(); }

// The values of one column over the list, in its order; the current row stays.
QVariantList spalte(const char* feld) {
    // The loop below runs the cursor to the end of the list, so the article number is kept here to
    // find the row again. On an empty list first() fails and the result is empty.
    const QString nummer = aktuelleNummer();
    QVariantList werte;
    for (bool ok = liste()->first(); ok && !liste()->eof(); liste()->next())
        werte << liste()->value(QLatin1String(feld));
    // Without this step a test that reads a column and then asks for the current article would get
    // the position left by the loop.
    liste()->locate(QStringLiteral("ARTIKELNUMMER"), nummer);
    return werte;
}

// Keeps the list's own order, so it can be compared directly where order matters. Use sortiert()
// around it where just the set of hits counts.
QStringList nummern() {
    QStringList n;
    for (const QVariant& v : spalte("ARTIKELNUMMER")) n << v.toString();
    return n;
}

// Takes a copy and sorts that. The expected lists in the data tables are written in ascending
// article number, whatever sort key the list has.
QStringList sortiert(QStringList n) {
    n.sort();
    return n;
}

// The dialog's answer: the settings it is given, then "&Filter ein".
void filterEinstellen(Dlg::ScriptedDialogs& d, std::function<void(TFilterFormular&)> einstellen) {
    // Queues the answer and returns; the lambda runs later, when the start button opens the dialog
    // in filtern(). That is why einstellen is captured by value.
    d.answerWindow([einstellen](QDialog& fenster) {
        auto& f = static_cast<TFilterFormular&>(fenster);
        // The same dialog object is opened several times within a test. If OK refuses to close it,
        // result() must then say Rejected and not repeat the Accepted of an earlier round.
        f.setResult(QDialog::Rejected);
        einstellen(f);
        f.BitBtnOk->click();
        return f.result();
    });
}

void feldWaehlen(QComboBox* feld, const QString& name) {
    // The entry's data is the bare column name, while its text reads like "Artikelbezeichnung
    // [ARTIKELBEZEICHNUNG1]". An unknown name gives index -1, which clears the selection and fails
    // the check below.
    feld->setCurrentIndex(feld->findData(name));
    // A failed check leaves just this helper. The test is marked as failed, but its caller carries
    // on.
    QVERIFY2(feld->currentIndex() >= 0, qPrintable(name));
}

// One condition: field, operator, term; substring filtering and NOT as given.
std::function<void(TFilterFormular&)> bedingung(const QString& feld, const QString& op, const QString& begriff,
                                                bool teilstring = false, bool nicht = false) {
    // Captures copies, since the returned function outlives the arguments. It sets both switches
    // and unticks condition 2 each time because the dialog keeps its settings between two openings
    // in one test.
    return [=](TFilterFormular& f) {
        // Comes before the operator: ticking substring filtering forces the operators to "=" and
        // locks them, so op should be "=" whenever teilstring is true.
        f.CheckBoxFilterTeilstring->setChecked(teilstring);
        f.CheckBoxFilterNot->setChecked(nicht);
        f.CheckBoxFilter2Aktiv->setChecked(false);
        feldWaehlen(f.CmbBoxFilterfeld1, feld);
        f.CmbBoxFilter1Operator->setCurrentIndex(f.CmbBoxFilter1Operator->findText(op));
        f.CmbBoxFilterbegriff1->setEditText(begriff);
    };
}

const QString kKonvertierung = QStringLiteral(
    "Ein Filterwert konnte nicht entsprechend dem zu durchsuchenden Feld (z. B. Datum, numerisch) konvertiert "
    "werden. Bitte überprüfen und ändern Sie Ihre Filterung..");
// Compared as a whole, including the single carriage return between the two sentences.
const QString kFilterLeer =
    QStringLiteral("Die Stammdaten-Filterung lieferte kein Ergebnis\rEs werden wieder alle Stammdatensätze angezeigt");

} // namespace

// Each test function runs once per backend row and, where it has its own data, once per
// combination. init() and cleanup() frame each of these runs, so no test sees another's window or
// dialog.
class TestArtikelliste : public QObject {
    Q_OBJECT
private slots:
    // Data given here is global to the class. The rows must carry a "backend" column, which init()
    // fetches with QFETCH_GLOBAL.
    void initTestCase_data() { backendZeilen(); }
    void init();
    void cleanup();

    void sortierungNachDreiSchluesseln();
    void sortierungHebtFilterAuf();
    void filterTypisierteBegriffe_data();
    void filterTypisierteBegriffe();
    void filterTeilstringUndNot_data();
    void filterTeilstringUndNot();
    void filterOrdnetNachSortierfeld();
    void filterOhneErgebnisUndAbbruch();
    void filterdialogRegeln();
    void unbrauchbareDateizeilen_data();
    void unbrauchbareDateizeilen();
    void suche();
    void sucheHebtFilterAuf();
    void haltbarkeit_data();
    void haltbarkeit();
    void haltbarkeitOhneTreffer();
    void seiteVerlassenLeertSuchbegriff();

private:
    // The marks of the filtered state, as a test reads them.
    bool gefiltert() const;
    // Needs an answer queued with filterEinstellen() or answerWindow() beforehand, because the
    // click opens the filter dialog.
    void filtern();

    // Declared before the window, so that on destruction the window goes first and the data module
    // it shows goes last. cleanup() keeps the same order.
    DataModuleWithDialogs m_fix;
    std::unique_ptr<THauptFormular> m_w;
    TArtikelSeitenSteuerung* m_s = nullptr;
};

// The order matters: the database is started, filled and reloaded before the window is built on
// it, and the dialog comes last because the window is its parent.
void TestArtikelliste::init() {
    QFETCH_GLOBAL(Backend, backend);
    TERVANI_SERVER_FOR(backend, server);
    m_fix.wiederverwenden = true;
    m_fix.start(backend, server);
    // These three are globals that outlive the window. Without the reset a test would inherit,
    // say, the EK_EURO order or the 3 days of lead time set by an earlier one.
    SortierFeld = QStringLiteral("ARTIKELNUMMER");
    SucheVonAnfang = true;
    HaltbarkeitVorlaufTage = 0;
    artikelAnlegen();
    // Reloads the list after the inserts, so that the window opens with the twelve articles.
    liste()->refresh();
    UBereicheAnmelden();
    m_w = std::make_unique<THauptFormular>();
    m_w->show();
    m_s = m_w->artikelSeiten();
    // The window's code and the tests reach the dialog through this global pointer. A new dialog
    // for each run gives filterdialogRegeln() its untouched starting state.
    FilterFormular = new TFilterFormular(m_w.get());
    // Index 0 is the search mode; filtern() switches to index 1.
    m_w->RadioGrpStammdatenSuchmodus->setItemIndex(0);
    // The settings enable the shelf-life check at start.
    m_w->SpeedBtnStammdatenWiedervorlage->setEnabled(true);
    m_w->DateTimePckVorlagedatum->setEnabled(true);
}

// The dialog is deleted before its parent window. The other way round, the window would delete it
// as its child and the global pointer would be left dangling for the delete here. The window in
// turn goes before the database is shut down.
void TestArtikelliste::cleanup() {
    delete FilterFormular;
    FilterFormular = nullptr;
    m_w.reset();
    m_fix.finish();
}

bool TestArtikelliste::gefiltert() const {
    // The menu entry is the reference. When it is enabled, a true result also needs the panel text
    // "Filter aktiv" and the pure red background.
    const bool an = m_w->Suchfilteraus1->isEnabled();
    // The three marks go together.
    if ((m_w->PanFilter->text() == QStringLiteral("Filter aktiv")) != an) return !an;
    if ((m_w->PanStammdatenAllesZeigen->palette().color(QPalette::Window) == QColor(Qt::red)) != an) return !an;
    return an;
}

// The filter mode's start button: the dialog answers as queued before.
void TestArtikelliste::filtern() {
    // Search and filter share one start button. The mode decides what it does, and the changed
    // caption shows that the switch has arrived before the click. The mode stays on filter
    // afterwards.
    m_w->RadioGrpStammdatenSuchmodus->setItemIndex(1);
    QCOMPARE(m_w->SpeedBtnStammdatenSuchen->text(), QStringLiteral("&Filter"));
    m_w->SpeedBtnStammdatenSuchen->click();
}

// --- sorting ----------------------------------------------------------------------------------

void TestArtikelliste::sortierungNachDreiSchluesseln() {
    // A07 has a value in each of the three sorted columns and is never the first row, so finding
    // it current after a sort shows that the position was restored, not merely reset to the top.
    QVERIFY(liste()->locate(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("A07")));
    const struct {
        const char* eintrag;
        const char* spalte;
        const char* beschriftung;
        // Rows with NULL in this column: A02, A09 and A12 for the stock, A04 for the supplier, A06
        // for the price.
        int nullZeilen;
    } faelle[] = {{"Lagerbestand1", "LAGERBESTAND", "LblLagerbestand", 3},
                  {"LieferantName1", "LIEFERANT_NAME1", "LblLieferantName", 1},
                  {"EKPreisEuro1", "EK_EURO", "LblEKPreisEuro", 1}};
    for (const auto& fall : faelle) {
        m_w->PopupMenuSortierung->findChild<QAction*>(QLatin1String(fall.eintrag))->trigger();
        QCOMPARE(SortierFeld, QLatin1String(fall.spalte));
        QCOMPARE(aktuelleNummer(), QStringLiteral("A07"));
        const QVariantList werte = spalte(fall.spalte);
        QCOMPARE(werte.size(), 12);
        // NULLs must come first and nowhere else. For the stock, rows 0 to 2 are NULL and rows 3
        // to 11 are not, on each backend.
        for (int i = 0; i < werte.size(); ++i) QCOMPARE(werte[i].isNull(), i < fall.nullZeilen);
        if (QLatin1String(fall.spalte) != QLatin1String("LIEFERANT_NAME1")) // the text order is the database's collation
            for (int i = fall.nullZeilen + 1; i < werte.size(); ++i)
                QVERIFY(werte[i - 1].toDouble() <= werte[i].toDouble());
        // Collects the ticked menu entries and the underlined labels over the whole form.
        // Comparing complete lists also proves that the marks of the previous key are gone.
        QStringList angehakt, unterstrichen;
        for (QAction* a : m_w->PopupMenuSortierung->actions())
            if (a->isChecked()) angehakt << a->objectName();
        for (const TSortierschluessel& s : Sortierschluessel)
            if (m_w->findChild<QLabel*>(QLatin1String(s.beschriftung))->font().underline())
                unterstrichen << QLatin1String(s.beschriftung);
        QCOMPARE(angehakt, QStringList{QLatin1String(fall.eintrag)});
        QCOMPARE(unterstrichen, QStringList{QLatin1String(fall.beschriftung)});
    }
    // The last case sorted by price. MariaDB puts NULLs first in ascending order by itself and has
    // no NULLS FIRST clause; the other statement has to ask for it.
    QVERIFY(liste()->sql().endsWith(m_fix.dm->backend() == Backend::MariaDb ? QStringLiteral("ORDER BY EK_EURO")
                                                                            : QStringLiteral("ORDER BY EK_EURO NULLS FIRST")));
}

// A sort reloads the whole list: the shelf-life list goes with its marks and
// its print button; a column without a menu entry marks nothing.
void TestArtikelliste::sortierungHebtFilterAuf() {
    // With no lead time this date finds A10 and A01, so the list is really filtered before the
    // sort.
    m_w->DateTimePckVorlagedatum->setDate(QDate(2024, 3, 1));
    m_w->SpeedBtnStammdatenWiedervorlage->click();
    QVERIFY(gefiltert());
    QVERIFY(m_w->SpeedBtnStammdatenArtikelhaltbarkeitDrucken->isEnabled());
    // A column name in lower case is accepted as a sort key too.
    QVERIFY(m_w->StammdatenSortieren(QStringLiteral("gruppe")));
    QVERIFY(!gefiltert());
    QVERIFY(m_w->PanFilter->text().isEmpty());
    QVERIFY(!m_w->SpeedBtnStammdatenArtikelhaltbarkeitDrucken->isEnabled());
    QCOMPARE(nummern().size(), 12);
    // This column has no entry in the sort menu: the key is taken over, yet no entry is ticked and
    // the article number's label loses its underline.
    QVERIFY(m_w->StammdatenSortieren(QStringLiteral("MENGENEINHEIT")));
    QCOMPARE(SortierFeld, QStringLiteral("MENGENEINHEIT"));
    for (QAction* a : m_w->PopupMenuSortierung->actions()) QVERIFY(!a->isChecked());
    QVERIFY(!m_w->LblArtikelnummer->font().underline());
}

// --- filter -------------------------------------------------------------------------------------

void TestArtikelliste::filterTypisierteBegriffe_data() {
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("begriff");
    QTest::addColumn<QStringList>("treffer"); // empty: conversion message and all articles
    // The term is typed with a decimal comma and must match the stored 12.5.
    QTest::newRow("Fliesskomma") << "EK_EURO"
                                 << "12,5" << QStringList{"A01", "A05"};
    // The term stands for midnight of that day. A08 has the same date but 10:30, so equality
    // leaves it out.
    QTest::newRow("Datum nur um 0 Uhr") << "VORLAGE_TERMIN"
                                        << "01.03.2024" << QStringList{"A01", "A02"};
    QTest::newRow("Text auf Fliesskomma") << "EK_EURO"
                                          << "abc" << QStringList{};
}

void TestArtikelliste::filterTypisierteBegriffe() {
    QFETCH(QString, feld);
    QFETCH(QString, begriff);
    QFETCH(QStringList, treffer);
    filterEinstellen(*m_fix.dialoge, bedingung(feld, QStringLiteral("="), begriff));
    filtern();
    // An empty expectation stands for a term that cannot be converted: an error message comes
    // last, after the dialog, and the list stays complete and unmarked.
    if (treffer.isEmpty()) {
        QCOMPARE(m_fix.dialoge->shown().last().text, kKonvertierung);
        QCOMPARE(m_fix.dialoge->shown().last().kind, Dlg::Kind::Error);
        QCOMPARE(nummern().size(), 12);
        QVERIFY(!gefiltert());
        return;
    }
    QCOMPARE(sortiert(nummern()), treffer);
    QVERIFY(gefiltert());
    QVERIFY(!m_w->SpeedBtnStammdatenArtikelhaltbarkeitDrucken->isEnabled());
}

void TestArtikelliste::filterTeilstringUndNot_data() {
    QTest::addColumn<bool>("teilstring");
    QTest::addColumn<bool>("nicht");
    QTest::addColumn<QString>("feld1");
    QTest::addColumn<QString>("op1");
    QTest::addColumn<QString>("begriff1");
    QTest::addColumn<QString>("begriff2"); // on LIEFERANT_NAME1 with "or"; empty: one condition
    QTest::addColumn<QStringList>("treffer");
    // Hits the term at the start ("Schraube M4"), in the middle ("Holzschraube") and in capitals
    // ("SCHRANK").
    QTest::newRow("irgendwo, jede Schreibung")
        << true << false << "ARTIKELBEZEICHNUNG1"
        << "="
        << "schr"
        << "" << QStringList{"A01", "A02", "A04", "A08"};
    // A wildcard in the term replaces the search anywhere in the field: "Schr%" is tied to the
    // start, so A04 "Holzschraube" drops out.
    QTest::newRow("Anfang mit %") << true << false << "ARTIKELBEZEICHNUNG1"
                                  << "="
                                  << "Schr%"
                                  << ""
                                  << QStringList{"A01", "A02", "A08"};
    // "alpha" goes unchanged beside "Schr%": the whole field, any case; not "Alphawerk".
    QTest::newRow("ein Platzhalter, anderer Begriff unveraendert")
        << true << false << "ARTIKELBEZEICHNUNG1"
        << "="
        << "Schr%"
        << "alpha"
        << QStringList{"A01", "A02", "A06", "A08"};
    // A04 with 0 and A05 with -2 fail the comparison. A02, A09 and A12 have NULL stock, which is
    // not greater than 0 either.
    QTest::newRow("Bestand > 0") << false << false << "LAGERBESTAND"
                                 << ">"
                                 << "0"
                                 << ""
                                 << QStringList{"A01", "A03", "A06", "A07", "A08", "A10", "A11"};
    // NOT does not bring the NULL rows back: a comparison with NULL is unknown, and so is its
    // negation. Just 0 and -2 remain, so this row and the one above together give 9 articles, not
    // 12.
    QTest::newRow("NOT: Rest ohne NULL") << false << true << "LAGERBESTAND"
                                         << ">"
                                         << "0"
                                         << ""
                                         << QStringList{"A04", "A05"};
}

void TestArtikelliste::filterTeilstringUndNot() {
    QFETCH(bool, teilstring);
    QFETCH(bool, nicht);
    QFETCH(QString, feld1);
    QFETCH(QString, op1);
    QFETCH(QString, begriff1);
    QFETCH(QString, begriff2);
    QFETCH(QStringList, treffer);
    // Capturing by reference works here because the dialog runs inside filtern(), while the
    // fetched values are still alive.
    filterEinstellen(*m_fix.dialoge, [&](TFilterFormular& f) {
        // Must come first: bedingung() unticks condition 2, which is ticked again below when there
        // is a second term.
        bedingung(feld1, op1, begriff1, teilstring, nicht)(f);
        if (begriff2.isEmpty()) return;
        f.CheckBoxFilter2Aktiv->setChecked(true);
        f.CmbBoxVerknuepfung1->setCurrentIndex(f.CmbBoxVerknuepfung1->findText(QStringLiteral("or")));
        feldWaehlen(f.CmbBoxFilterfeld2, QStringLiteral("LIEFERANT_NAME1"));
        f.CmbBoxFilterbegriff2->setEditText(begriff2);
    });
    filtern();
    QCOMPARE(sortiert(nummern()), treffer);
    QVERIFY(gefiltert());
}

// The filter orders by the sort key in force: a text key through UPPER, a
// number by its value; "F&ilter aus" keeps the key.
void TestArtikelliste::filterOrdnetNachSortierfeld() {
    m_w->LieferantName1Click();
    filterEinstellen(*m_fix.dialoge, bedingung(QStringLiteral("ARTIKELBEZEICHNUNG1"), QStringLiteral("="), QStringLiteral("schr"), true));
    filtern();
    // UPPER makes the order independent of letter case, so "alpha" sorts before "Epsilon" and
    // "Zulieferer" on each backend.
    QVERIFY(liste()->sql().endsWith(QStringLiteral(" ORDER BY UPPER (LIEFERANT_NAME1)")));
    // The suppliers in order are NULL, alpha, Epsilon, Zulieferer.
    QCOMPARE(nummern(), (QStringList{"A04", "A02", "A08", "A01"}));

    m_w->SpeedBtnStammdatenAllesZeigen->click();
    QVERIFY(!gefiltert());
    QCOMPARE(nummern().size(), 12);
    QCOMPARE(SortierFeld, QStringLiteral("LIEFERANT_NAME1"));
    // Back on the full list the key is used without UPPER. The check uses contains() because NULLS
    // FIRST may follow the column, depending on the backend.
    QVERIFY(liste()->sql().contains(QStringLiteral("ORDER BY LIEFERANT_NAME1")));

    m_w->EKPreisEuro1Click();
    filterEinstellen(*m_fix.dialoge, bedingung(QStringLiteral("ARTIKELBEZEICHNUNG1"), QStringLiteral("="), QStringLiteral("schr"), true));
    filtern();
    // Sorted as text, 3 would come after 250 and A02 would be last.
    QCOMPARE(nummern(), (QStringList{"A02", "A01", "A04", "A08"})); // 3; 12,5; 20; 250
}

void TestArtikelliste::filterOhneErgebnisUndAbbruch() {
    // A valid term without a hit differs from one that cannot be converted: it has its own
    // message, but ends in the same full, unmarked list.
    filterEinstellen(*m_fix.dialoge, bedingung(QStringLiteral("ARTIKELBEZEICHNUNG1"), QStringLiteral("="), QStringLiteral("gibt es nicht")));
    filtern();
    QCOMPARE(m_fix.dialoge->shown().last().text, kFilterLeer);
    QCOMPARE(nummern().size(), 12);
    QVERIFY(!gefiltert());

    // Cancelled: the list stays as it was, no message.
    filterEinstellen(*m_fix.dialoge, bedingung(QStringLiteral("LAGERBESTAND"), QStringLiteral(">"), QStringLiteral("0")));
    filtern();
    QCOMPARE(nummern().size(), 7);
    // The count includes the dialog windows themselves. One more entry after the cancelled round
    // therefore means the dialog alone, without a message.
    const int boxen = int(m_fix.dialoge->shown().size());
    m_fix.dialoge->answerWindow([](QDialog& f) {
        static_cast<TFilterFormular&>(f).BitBtnCancel->click();
        return int(QDialog::Rejected);
    });
    // Clicked directly, as the mode is still on filter from the call above.
    m_w->SpeedBtnStammdatenSuchen->click();
    QCOMPARE(int(m_fix.dialoge->shown().size()), boxen + 1);
    QCOMPARE(nummern().size(), 7);
    QVERIFY(gefiltert());
}

// The dialog keeps its rules whatever order the user clicks in.
void TestArtikelliste::filterdialogRegeln() {
    // Works on the controls without opening the dialog, so the entries shown later in this test
    // are message boxes alone.
    TFilterFormular& f = *FilterFormular;
    QCOMPARE(f.CmbBoxFilterfeld1->currentText(), QStringLiteral("Artikelbezeichnung [ARTIKELBEZEICHNUNG1]"));
    // Without a first term there is nothing to apply or save, so both buttons are locked.
    QVERIFY(!f.BitBtnOk->isEnabled() && !f.BitBtnFilterSpeichern->isEnabled());
    QVERIFY(!f.CmbBoxFilterfeld2->isEnabled() && !f.CheckBoxFilter3Aktiv->isEnabled());

    f.CheckBoxFilter2Aktiv->setChecked(true);
    f.CheckBoxFilter3Aktiv->setChecked(true);
    QVERIFY(f.CmbBoxFilter3Operator->isEnabled() && f.CmbBoxFilterbegriff3->isEnabled());
    // Condition 3 hangs on condition 2: switching 2 off also unticks and locks 3, and its fields
    // go with it.
    f.CheckBoxFilter2Aktiv->setChecked(false);
    QVERIFY(!f.CheckBoxFilter3Aktiv->isChecked() && !f.CheckBoxFilter3Aktiv->isEnabled());
    QVERIFY(!f.CmbBoxFilterbegriff3->isEnabled() && !f.CmbBoxFilter2Operator->isEnabled());

    // Ticking condition 2 again does not bring condition 3 back, which the operator check further
    // down relies on.
    f.CheckBoxFilter2Aktiv->setChecked(true);
    f.CmbBoxFilter1Operator->setCurrentIndex(3);
    f.CmbBoxFilter2Operator->setCurrentIndex(5);
    f.CheckBoxFilterTeilstring->setChecked(true);
    // Substring filtering knows just "=", so the three operators are forced to it and locked,
    // including that of the inactive condition 3.
    for (QComboBox* op : {f.CmbBoxFilter1Operator, f.CmbBoxFilter2Operator, f.CmbBoxFilter3Operator}) {
        QCOMPARE(op->currentText(), QStringLiteral("="));
        QVERIFY(!op->isEnabled());
    }
    // Unlocking gives back the operators of active conditions. Number 3 stays locked because its
    // condition is off.
    f.CheckBoxFilterTeilstring->setChecked(false);
    QVERIFY(f.CmbBoxFilter1Operator->isEnabled() && f.CmbBoxFilter2Operator->isEnabled());
    QVERIFY(!f.CmbBoxFilter3Operator->isEnabled());

    // The second link follows the first and is locked, so the dialog does not offer a mixture of
    // "and" and "or" here.
    f.CmbBoxVerknuepfung1->setCurrentIndex(1);
    QCOMPARE(f.CmbBoxVerknuepfung2->currentText(), QStringLiteral("or"));
    QVERIFY(!f.CmbBoxVerknuepfung2->isEnabled());

    // Terms 2 and 3 missing: both messages, the dialog stays open.
    f.CheckBoxFilter3Aktiv->setChecked(true);
    f.CmbBoxFilterbegriff1->setEditText(QStringLiteral("x"));
    // Only the first term decides whether the buttons are enabled. Missing terms 2 and 3 are
    // reported on the click.
    QVERIFY(f.BitBtnOk->isEnabled() && f.BitBtnFilterSpeichern->isEnabled());
    f.setResult(QDialog::Rejected);
    // A marker in the global filter data. It must survive the refused OK, which shows that nothing
    // is taken over before the checks pass.
    Filterdaten.Begriff1 = QStringLiteral("vorher");
    f.BitBtnOk->click();
    const auto& boxen = m_fix.dialoge->shown();
    QCOMPARE(boxen.size(), 2);
    QVERIFY(boxen[0].text.startsWith(QStringLiteral("Filterfeld2 wurde aktiviert")));
    QVERIFY(boxen[1].text.startsWith(QStringLiteral("Filterfeld3 wurde aktiviert")));
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(Filterdaten.Begriff1, QStringLiteral("vorher"));
}

// Lines a file may carry that the dialog's lists do not hold: a field or
// operator the statement uses leaves that choice without selection and runs
// no statement (all articles, no message); an operator the substring filter
// does not use stops nothing.
void TestArtikelliste::unbrauchbareDateizeilen_data() {
    QTest::addColumn<QString>("teilstring");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QStringList>("treffer"); // empty: all articles, unfiltered
    const QString bez = QStringLiteral("Artikelbezeichnung [ARTIKELBEZEICHNUNG1]");
    QTest::newRow("unbekanntes Feld") << ""
                                      << "="
                                      << "Unbekannt [UNBEKANNT]" << QStringList{};
    // "LIKE" is not among the dialog's operators. This row and the next differ just in the
    // substring setting, which decides whether the operator is needed at all.
    QTest::newRow("LIKE ohne Teilstring") << ""
                                          << "LIKE" << bez << QStringList{};
    QTest::newRow("LIKE mit Teilstring") << "Checked"
                                         << "LIKE" << bez << QStringList{"A01", "A02", "A04", "A08"};
}

void TestArtikelliste::unbrauchbareDateizeilen() {
    QFETCH(QString, teilstring);
    QFETCH(QString, op);
    QFETCH(QString, feld);
    QFETCH(QStringList, treffer);
    // Removes the folder and the file in it when the test function ends.
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("gefaelscht.tkz"));
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The lines are joined by CR LF. The sixth holds the operator under test, the ninth the field
    // as the dialog displays it, the tenth the term.
    f.write(QStringList{"TAMSK2_Filter", teilstring, "", "and", "and", op, "=", "=", feld, "schr", "", ""}
                .join(QStringLiteral("\r\n"))
                .toUtf8());
    // Closing writes the buffer out, so the dialog finds the complete file when it loads it.
    f.close();
    // The file dialog opens from within this answer, when the load button is clicked. Its own
    // answer is queued below and must be there before filtern() starts.
    m_fix.dialoge->answerWindow([](QDialog& fenster) {
        auto& f = static_cast<TFilterFormular&>(fenster);
        f.setResult(QDialog::Rejected);
        f.BitBtnFilterLaden->click();
        f.BitBtnOk->click();
        return f.result();
    });
    m_fix.dialoge->answerFile(datei);
    filtern();
    QCOMPARE(m_fix.dialoge->shown().size(), 2); // the dialog and its file dialog
    // The operator box stays without selection for "LIKE" even in the row where the filter runs.
    QCOMPARE(FilterFormular->CmbBoxFilter1Operator->currentIndex() < 0, op == QStringLiteral("LIKE"));
    if (treffer.isEmpty()) {
        QCOMPARE(nummern().size(), 12);
        QVERIFY(!gefiltert());
    } else {
        QCOMPARE(sortiert(nummern()), treffer);
        QVERIFY(gefiltert());
    }
}

// --- search -------------------------------------------------------------------------------------

void TestArtikelliste::suche() {
    QComboBox* begriff = m_w->CmbBoxStammdatenSuchbegriff;
    QToolButton* start = m_w->SpeedBtnStammdatenSuchen;
    QCOMPARE(m_w->CmbBoxStammdatenSuchen->itemText(0), QStringLiteral("< Alle Datenfelder >"));
    QVERIFY(!start->isEnabled());
    begriff->setEditText(QStringLiteral("schr"));
    QVERIFY(start->isEnabled());
    // One click moves one hit further, in article number order. From the first hit the caption
    // says "&Weiter" because the next click continues from there.
    for (const char* nummer : {"A01", "A02", "A04", "A08"}) {
        start->click();
        QCOMPARE(aktuelleNummer(), QLatin1String(nummer));
        QCOMPARE(start->text(), QStringLiteral("&Weiter"));
    }
    QVERIFY(m_fix.dialoge->shown().isEmpty());
    // The fifth click finds nothing more: the row stays on A08 and the caption falls back, so the
    // click after it starts again from the top at A01.
    start->click();
    QCOMPARE(m_fix.dialoge->shown().size(), 1);
    QCOMPARE(m_fix.dialoge->shown().last().text, QStringLiteral("Der Suchbegriff wurde nicht (weiter) gefunden"));
    QCOMPARE(aktuelleNummer(), QStringLiteral("A08"));
    QCOMPARE(start->text(), QStringLiteral("&Suchen"));
    start->click();
    QCOMPARE(aktuelleNummer(), QStringLiteral("A01"));
    // A term that was searched for is kept as the first entry of the drop-down list and stays in
    // the edit field.
    QCOMPARE(begriff->itemText(0), QStringLiteral("schr"));
    QCOMPARE(begriff->currentText(), QStringLiteral("schr"));

    // Enter in the term field searches too; a changed term starts at the top.
    begriff->setEditText(QStringLiteral("Winkel"));
    QCOMPARE(start->text(), QStringLiteral("&Suchen"));
    QTest::keyClick(begriff->lineEdit(), Qt::Key_Return);
    QCOMPARE(aktuelleNummer(), QStringLiteral("A09"));
    // With an empty term Enter must do nothing, just like the locked button, so A09 stays current.
    begriff->setEditText(QString());
    QVERIFY(!start->isEnabled());
    QTest::keyClick(begriff->lineEdit(), Qt::Key_Return);
    QCOMPARE(aktuelleNummer(), QStringLiteral("A09"));
}

void TestArtikelliste::sucheHebtFilterAuf() {
    // A09 has NULL stock and is missing from this filtered list. The search can reach it only if
    // it first restores the full list.
    filterEinstellen(*m_fix.dialoge, bedingung(QStringLiteral("LAGERBESTAND"), QStringLiteral(">"), QStringLiteral("0")));
    filtern();
    QVERIFY(gefiltert());
    m_w->RadioGrpStammdatenSuchmodus->setItemIndex(0);
    m_w->CmbBoxStammdatenSuchbegriff->setEditText(QStringLiteral("Winkel"));
    m_w->SpeedBtnStammdatenSuchen->click();
    QVERIFY(!gefiltert());
    QCOMPARE(nummern().size(), 12);
    QCOMPARE(aktuelleNummer(), QStringLiteral("A09"));
}

// --- shelf-life check ---------------------------------------------------------------------------

void TestArtikelliste::haltbarkeit_data() {
    QTest::addColumn<int>("vorlauf");
    QTest::addColumn<QStringList>("liste");
    // On or before the key date, with stock; A08 falls due at 10:30, after 00:00.
    QTest::newRow("0 Tage") << 0 << QStringList{"A10", "A01"};
    // The limit moves to 04.03. 00:00. A07 falls exactly on it and counts, A11 on 05.03. does not.
    // A02 and A12 are due as well but have NULL stock, A04 and A05 have none left.
    QTest::newRow("3 Tage") << 3 << QStringList{"A10", "A01", "A08", "A03", "A07"};
}

void TestArtikelliste::haltbarkeit() {
    QFETCH(int, vorlauf);
    // This local list hides the helper liste() inside the function; the query is reached through
    // nummern() here.
    QFETCH(QStringList, liste);
    // Set after the window was built, so the lead time has to be read when the check runs.
    HaltbarkeitVorlaufTage = vorlauf;
    m_w->DateTimePckVorlagedatum->setDate(QDate(2024, 3, 1));
    QVERIFY(!m_w->SpeedBtnStammdatenArtikelhaltbarkeitDrucken->isEnabled());
    m_w->SpeedBtnStammdatenWiedervorlageClick();
    // Compared unsorted on purpose: the check lists the articles by due date, earliest first, not
    // by article number.
    QCOMPARE(nummern(), liste);
    QVERIFY(gefiltert());
    QVERIFY(m_w->SpeedBtnStammdatenArtikelhaltbarkeitDrucken->isEnabled());
    // Another statement in the list disables the print: the filter, "F&ilter aus".
    filterEinstellen(*m_fix.dialoge, bedingung(QStringLiteral("LAGERBESTAND"), QStringLiteral(">"), QStringLiteral("0")));
    filtern();
    QVERIFY(gefiltert());
    QVERIFY(!m_w->SpeedBtnStammdatenArtikelhaltbarkeitDrucken->isEnabled());
    // Running the check again brings the print button back, so that the next step can show
    // "F&ilter aus" disabling it.
    m_w->SpeedBtnStammdatenWiedervorlageClick();
    QVERIFY(m_w->SpeedBtnStammdatenArtikelhaltbarkeitDrucken->isEnabled());
    m_w->Suchfilteraus1->trigger();
    QVERIFY(!gefiltert());
    QVERIFY(!m_w->SpeedBtnStammdatenArtikelhaltbarkeitDrucken->isEnabled());
}

void TestArtikelliste::haltbarkeitOhneTreffer() {
    // The day before the earliest date in the fixture, 01.01.2024 for A12, so nothing can be due
    // whatever its stock.
    m_w->DateTimePckVorlagedatum->setDate(QDate(2023, 12, 31));
    m_w->SpeedBtnStammdatenWiedervorlageClick();
    QCOMPARE(m_fix.dialoge->shown().size(), 1);
    QCOMPARE(m_fix.dialoge->shown().last().text,
             QStringLiteral("Es wurden kein Artikel ermittelt, die Ihre Haltbarkeit überschritten haben\rEs werden "
                            "wieder alle Stammdatensätze angezeigt"));
    QCOMPARE(nummern().size(), 12);
    QVERIFY(!gefiltert());
    QVERIFY(!m_w->SpeedBtnStammdatenArtikelhaltbarkeitDrucken->isEnabled());
}

void TestArtikelliste::seiteVerlassenLeertSuchbegriff() {
    m_w->SpeedBtnSuchen->click();
    QCOMPARE(m_w->PageCtrlStammdaten->currentWidget(), m_w->TabSheetArtikelliste);
    m_w->CmbBoxStammdatenSuchbegriff->setEditText(QStringLiteral("schr"));
    // The hit puts the button on "&Weiter". Without it the reset of the caption below would prove
    // nothing.
    m_w->SpeedBtnStammdatenSuchen->click();
    QCOMPARE(m_w->SpeedBtnStammdatenSuchen->text(), QStringLiteral("&Weiter"));
    // Leaving the list page clears the term, and with it the button is locked and a later search
    // starts afresh.
    m_w->PageCtrlStammdaten->setCurrentWidget(m_w->TabSheetArtikel);
    QVERIFY(m_w->CmbBoxStammdatenSuchbegriff->currentText().isEmpty());
    QVERIFY(!m_w->SpeedBtnStammdatenSuchen->isEnabled());
    QCOMPARE(m_w->SpeedBtnStammdatenSuchen->text(), QStringLiteral("&Suchen"));
}

// The .moc include below is needed because the class with Q_OBJECT is declared in this source file
// and not in a header.
TERVANI_TEST_MAIN(TestArtikelliste)
#include "tst_artikelliste.moc"
