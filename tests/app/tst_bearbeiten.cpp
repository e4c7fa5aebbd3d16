// The main window's edit menu in read mode, and the order of the location
// types on the article page.

#include "StartedDataModule.h"
#include "TestMain.h"

#include "HauptFormular.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Lesemodus.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <memory>

using namespace TervaniTest;

namespace {

// A started data module with one article and the window over it, freed in
// the right order.
struct Fenster {
    // Built with the struct, before start(), so that a test can add rows of its own before the
    // window exists.
    std::unique_ptr<StartedDataModule> dm = std::make_unique<StartedDataModule>();
    std::unique_ptr<THauptFormular> w;

    // Returns false if the data module did not start or the window was not exposed. The article is
    // inserted by SQL past ZQueryMain, so the dataset is refreshed before the window is built on
    // it.
    bool start() {
        if (!dm->isValid()) return false;
        DataModuleMain->ZConMain->execute(
            QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, MEMO) VALUES ('A-1', 'Schraube', 'Notiz')"));
        DataModuleMain->ZQueryMain->refresh();
        w = std::make_unique<THauptFormular>();
        w->show();
        // Widgets get the keyboard focus only in the active window, and menueUeber depends on the
        // focus.
        QApplication::setActiveWindow(w.get());
        return QTest::qWaitForWindowExposed(w.get());
    }
    ~Fenster() {
        w.reset();
        dm.reset();
    }
};

// Shows the pages that hold the control, so that it can take the focus.
void seiteZeigen(QWidget* steuerelement) {
    // QTabWidget keeps its pages in an inner stack, so a page's grandparent is the tab widget;
    // indexOf then confirms that w is really a page. The climb goes on up to the window, so nested
    // tab widgets are switched at every level.
    for (QWidget* w = steuerelement; w && w->parentWidget(); w = w->parentWidget())
        if (auto* seiten = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
            if (seiten->indexOf(w) >= 0) seiten->setCurrentWidget(w);
}

struct Menuezustand {
    bool ausschneiden, kopieren, einfuegen;
};

// The edit menu as it opens with the field focused and its text selected.
Menuezustand menueUeber(THauptFormular* w, QWidget* feld) {
    // The focus and the selection must stand before Bearbeiten1Click, which sets the entries'
    // state: cut and copy need selected text.
    feld->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(feld)) edit->selectAll();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(feld)) memo->selectAll();
    w->Bearbeiten1Click();
    return {w->Ausschneiden1->isEnabled(), w->Kopieren1->isEnabled(), w->Einfuegen1->isEnabled()};
}

QString feldtext(QWidget* feld) {
    // Anything that is not a QLineEdit must be a QPlainTextEdit; another widget would give a null
    // pointer on the next line.
    if (auto* edit = qobject_cast<QLineEdit*>(feld)) return edit->text();
    return qobject_cast<QPlainTextEdit*>(feld)->toPlainText();
}

} // namespace

class TestBearbeiten : public QObject {
    Q_OBJECT
private slots:
    void lesemodusSperrtAusschneidenUndEinfuegen_data();
    void lesemodusSperrtAusschneidenUndEinfuegen();
    void lagerorttypenDeutschSortiert();
};

void TestBearbeiten::lesemodusSperrtAusschneidenUndEinfuegen_data() {
    QTest::addColumn<QString>("feldname");
    QTest::newRow("edit") << "DBEditArtikelbez";
    QTest::newRow("memo") << "DBMemoArtikel";
}

void TestBearbeiten::lesemodusSperrtAusschneidenUndEinfuegen() {
    QFETCH(QString, feldname);
    Fenster f;
    QVERIFY(f.start());
    THauptFormular* w = f.w.get();
    // With an empty clipboard, paste could be disabled for that reason alone, and the read mode
    // check would prove nothing.
    QApplication::clipboard()->setText(QStringLiteral("aus der Zwischenablage"));
    // Searches anew at each use, so no pointer is kept across the switch to read mode.
    const auto feld = [&] { return w->findChild<QWidget*>(feldname); };
    QVERIFY(feld());
    seiteZeigen(feld());

    // The counter-check: all three entries are enabled first, so the disabled ones later are due
    // to read mode.
    const Menuezustand bearbeiten = menueUeber(w, feld());
    QVERIFY(bearbeiten.ausschneiden);
    QVERIFY(bearbeiten.kopieren);
    QVERIFY(bearbeiten.einfuegen);

    QVERIFY(USchreibschutzSetzen(1));
    const QString vorher = feldtext(feld());
    // An empty field would let the comparisons below pass even if cut had run.
    QVERIFY(!vorher.isEmpty());
    const Menuezustand lesen = menueUeber(w, feld());
    QVERIFY(!lesen.ausschneiden);
    QVERIFY(lesen.kopieren);
    QVERIFY(!lesen.einfuegen);

    // Run all the same (as a stale menu or a shortcut would): nothing changes.
    w->Ausschneiden1Click();
    w->Einfuegen1Click();
    QCOMPARE(feldtext(feld()), vorher);
    // The text alone is not enough: a dataset put into edit mode would show that a handler had
    // begun a change.
    QCOMPARE(DataModuleMain->ZQueryMain->state(), Db::State::Browse);
    w->Kopieren1Click();
    QCOMPARE(QApplication::clipboard()->text(), vorher);
}

// The names mix upper case, lower case and an umlaut. By bytes the order would be Boden,
// Zwischenlager, aussen, regal, Überlager; the expected list ignores case and puts Ü between r and
// Z.
void TestBearbeiten::lagerorttypenDeutschSortiert() {
    Fenster f;
    QVERIFY(f.dm->isValid());
    for (const char* typ : {"Zwischenlager", "regal", "Überlager", "Boden", "aussen"})
        DataModuleMain->ZConMain->execute(QStringLiteral("INSERT INTO LAGERORTTYP (LAGERORTTYP) VALUES (:P1)"),
                                          {QString::fromUtf8(typ)});
    DataModuleMain->ZTblErfLagerorttyp->refresh();
    QVERIFY(f.start());
    // Calls the drop-down handler directly instead of opening the list. The expected items begin
    // with an empty entry that is not among the inserted types.
    f.w->DBCmbBoxLagerorttypDropDown();
    QCOMPARE(f.w->DBCmbBoxLagerorttyp->items(),
             (QStringList{"", "aussen", "Boden", "regal", QString::fromUtf8("Überlager"), "Zwischenlager"}));
}

TERVANI_TEST_MAIN(TestBearbeiten)
#include "tst_bearbeiten.moc"
