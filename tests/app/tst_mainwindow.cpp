// The main window: the start shows it with the first article, the wheel on
// the booking quantities, the right-click question to store a layout, the
// manual, closing stores the history, errors of its handlers reach the
// general error display, and openers without a window are disabled.

#include "StartedDataModule.h"
#include "TestMain.h"

#include "HauptFormular.h"
#include "Programm.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "routines/Feldpositionen.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/UtilityListen.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "TestDialogs.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QTimer>
#include <QUrl>
#include <memory>

using namespace TervaniTest;

namespace {

QStringList spalte(Db::Connection* con, const QString& sql, const QVariantList& werte = {}) {
    Db::Query q;
    q.setConnection(con);
    q.setSql(sql);
    for (int i = 0; i < werte.size(); ++i) q.setParam(QStringLiteral("P%1").arg(i + 1), werte[i]);
    QStringList ergebnis;
    q.open();
    for (q.first(); !q.eof(); q.next()) ergebnis << q.field(0)->asString();
    q.close();
    return ergebnis;
}

void artikelAnlegen(const QString& nummer, double bestand) {
    DataModuleMain->ZConMain->execute(
        QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LAGERBESTAND) VALUES (:P1, :P2, :P3)"),
        {nummer, QStringLiteral("Artikel ") + nummer, bestand});
}

// count articles in one statement: 10^stellen numbered rows.
void vieleArtikelAnlegen(int stellen) {
    const QString ziffern = QStringLiteral(
        "(SELECT 0 D FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE "
        "UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE UNION ALL SELECT 5 FROM RDB$DATABASE "
        "UNION ALL SELECT 6 FROM RDB$DATABASE UNION ALL SELECT 7 FROM RDB$DATABASE UNION ALL SELECT 8 FROM RDB$DATABASE "
        "UNION ALL SELECT 9 FROM RDB$DATABASE)");
    QString nummer = QStringLiteral("0"), von;
    for (int i = 0; i < stellen; ++i) {
        nummer = QStringLiteral("(%1) * 10 + T%2.D").arg(nummer).arg(i);
        von += (i ? QStringLiteral(" CROSS JOIN ") : QString()) + ziffern + QStringLiteral(" T%1").arg(i);
    }
    DataModuleMain->ZConMain->executeCommand(
        QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LAGERBESTAND) "
                       "SELECT LPAD(CAST(%1 AS VARCHAR(10)), 8, '0'), 'Artikel', 0 FROM %2")
            .arg(nummer, von));
}

void artikellisteNeuOeffnen() {
    DataModuleMain->ZQueryMain->refresh();
}

bool istRot(const QLineEdit* feld) {
    return feld->palette().color(QPalette::Base) == QColor(Qt::red);
}

// A started data module and the window over it, freed in the right order.
struct Fenster {
    std::unique_ptr<StartedDataModule> dm = std::make_unique<StartedDataModule>();
    std::unique_ptr<THauptFormular> w;

    bool start(const std::function<void()>& vorher = {}) {
        if (!dm->isValid()) return false;
        UBereicheAnmelden();
        if (vorher) vorher();
        w = std::make_unique<THauptFormular>();
        w->show();
        QApplication::setActiveWindow(w.get());
        return QTest::qWaitForWindowExposed(w.get());
    }
    // The window over a list holding one article with the given stock.
    bool startMitArtikel(double bestand) {
        return start([bestand] {
            artikelAnlegen(QStringLiteral("A-1"), bestand);
            artikellisteNeuOeffnen();
        });
    }
    ~Fenster() {
        w.reset();
        dm.reset();
    }
};

} // namespace

class TestMainwindow : public QObject {
    Q_OBJECT

private slots:
    void startZeigtHauptfensterMitErstemArtikel();
    void leereArtikellisteZeigtArtikel0();
    void artikellisteLiestInPortionen();
    void mausrad_data();
    void mausrad();
    void mausradUeberAnderemSteuerelement();
    void rechtsklickFragtNachLayout();
    void schliessenSpeichertSuchbegriffe();
    void programmendeFragtZuerst();
    void handbuch();
    void memoAnzeige();
    void ersterArtikelWieNachBlaettern();
    void doppelklickZeigtArtikelseite();
    void datenbankfehlerImHandler();
    void fehlerBeimStartGezeigt();
    void oeffnerOhneFensterGesperrt();
    void knoepfeDeutsch();

    void cleanup() { TabellenansichtenZurueckgesetzt = false; }
};

// The real start: data module, then the main window as the application's
// window, shown maximised; closing it ends the message loop.
void TestMainwindow::startZeigtHauptfensterMitErstemArtikel() {
    TestInstallation installation;
    QVERIFY2(installation.isValid(), qPrintable(installation.errorString()));
    const QString alt = QDir::currentPath();
    QDir::setCurrent(installation.path());
    Dlg::TestDialogs dialoge;

    QString titel, artikelnummer, status;
    int satz = -1;
    bool maximiert = false, sichtbar = false;
    const int rc = UProgrammAusfuehren(*qApp, [&]() -> QWidget* {
        artikelAnlegen(QStringLiteral("B-2"), 0);
        artikelAnlegen(QStringLiteral("A-1"), 0);
        artikellisteNeuOeffnen();
        DataModuleMain->ZQueryMain->last(); // the window's show puts the list on its first row
        QWidget* w = THauptFormularErzeugen();
        QTimer::singleShot(0, w, [&, w] {
            titel = w->windowTitle();
            sichtbar = w->isVisible();
            maximiert = w->isMaximized();
            satz = DataModuleMain->ZQueryMain->recNo();
            artikelnummer = HauptFormular->DBEditArtikelnr->text();
            status = HauptFormular->PanStatus->text();
            w->close();
        });
        return w;
    });
    QDir::setCurrent(alt);
    QCOMPARE(rc, 0);
    // A local installation: the settings start marks the caption.
    QCOMPARE(titel, QStringLiteral("MORVEL Lager 2 (Lokal)"));
    QVERIFY(sichtbar);
    QVERIFY(maximiert);
    QCOMPARE(satz, 1);
    QCOMPARE(artikelnummer, QStringLiteral("A-1"));
    QVERIFY(status.startsWith(QStringLiteral("Artikel ")));
    QVERIFY(!HauptFormular);
}

void TestMainwindow::leereArtikellisteZeigtArtikel0() {
    Fenster f;
    QVERIFY2(f.start(), qPrintable(f.dm->errorString()));
    QCOMPARE(f.w->PanStatus->text(), QStringLiteral("Artikel 0"));
    QCOMPARE(f.w->PageCtrlMain->currentWidget(), f.w->TabSheetStammdaten);
    QCOMPARE(f.w->PageCtrlStammdaten->currentWidget(), f.w->TabSheetArtikel);
    QCOMPARE(f.w->PageCtrlArtikelWeitereSeiten->currentWidget(), f.w->TabSheetLagerorte);
    QCOMPARE(AktMonatName, MonatsNamen[QDate::currentDate().month()]);
    QVERIFY(StammdatenGrundSelect.endsWith(QStringLiteral("Memo  from Stammdaten ")));
}

// 100,000 articles: the list opens and the grid scrolls without reading
// every row.
void TestMainwindow::artikellisteLiestInPortionen() {
    Fenster f;
    QVERIFY2(f.start([] {
        vieleArtikelAnlegen(5);
        artikellisteNeuOeffnen();
    }),
             qPrintable(f.dm->errorString()));
    Db::Query* liste = DataModuleMain->ZQueryMain;
    QCOMPARE(liste->recNo(), 1);
    QCOMPARE(f.w->DBEditArtikelnr->text(), QStringLiteral("00000000"));
    f.w->PageCtrlStammdaten->setCurrentWidget(f.w->TabSheetArtikelliste);
    QApplication::processEvents();
    QVERIFY(liste->bufferedCount() < 100000);
    QScrollBar* leiste = f.w->DBGridStammdaten->verticalScrollBar();
    for (int i = 0; i < 3; ++i) {
        leiste->setValue(leiste->maximum());
        QApplication::processEvents();
    }
    QVERIFY(f.w->DBGridStammdaten->gridModel()->rowCount() > 0);
    QVERIFY(liste->bufferedCount() < 100000);
}

void TestMainwindow::mausrad_data() {
    QTest::addColumn<QString>("seite");
    QTest::addColumn<bool>("fokus");
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<bool>("vorherRot");
    QTest::addColumn<bool>("hoch");
    QTest::addColumn<QString>("nachher");
    QTest::addColumn<bool>("rot");
    // The article holds 5. The step itself is UMengeSchritt's (tested with
    // the booking pages); these rows show the window's field, focus and colour.
    QTest::newRow("WA bis Bestand") << "WA" << true << "4" << false << true << "5" << false;
    QTest::newRow("WA ueber Bestand rot") << "WA" << true << "5" << false << true << "6" << true;
    QTest::newRow("WA zurueck normal") << "WA" << true << "6" << true << false << "5" << false;
    QTest::newRow("WA runter bleibt rot") << "WA" << true << "8" << true << false << "7" << true;
    QTest::newRow("WU ueber Bestand rot") << "WU" << true << "5" << false << true << "6" << true;
    QTest::newRow("WE ohne Bestandspruefung") << "WE" << true << "5" << false << true << "6" << false;
    QTest::newRow("ohne Fokus") << "WA" << false << "3" << false << true << "3" << false;
    QTest::newRow("Stammdatenseite") << "ST" << true << "3" << false << true << "3" << false;
}

void TestMainwindow::mausrad() {
    QFETCH(QString, seite);
    QFETCH(bool, fokus);
    QFETCH(QString, vorher);
    QFETCH(bool, vorherRot);
    QFETCH(bool, hoch);
    QFETCH(QString, nachher);
    QFETCH(bool, rot);
    // The workstation may book: without the right every quantity change tells so.
    WeWaBuchenErlaubt = true;

    Fenster f;
    QVERIFY2(f.startMitArtikel(5), qPrintable(f.dm->errorString()));
    THauptFormular* w = f.w.get();
    QLineEdit* feld = seite == QLatin1String("WE")   ? w->EditWareneingangMenge
                      : seite == QLatin1String("WU") ? w->EditWarenumbuchungMenge
                                                     : w->EditWarenausgangMenge;
    QWidget* tab = seite == QLatin1String("WE")   ? w->TabSheetWareneingang
                   : seite == QLatin1String("WU") ? w->TabSheetWarenumbuchung
                                                  : w->TabSheetWarenausgang;
    w->PageCtrlMain->setCurrentWidget(tab);
    // Entering the receipt page showed the proposals' wait window, which took
    // the activation; a window manager hands it back when that window closes.
    QApplication::setActiveWindow(w);
    feld->setText(vorher);
    if (vorherRot) {
        QPalette pal = feld->palette();
        pal.setColor(QPalette::Base, Qt::red);
        feld->setPalette(pal);
    }
    if (fokus) {
        feld->setFocus();
        QTRY_VERIFY(feld->hasFocus());
    } else {
        w->DBGridWarenausgaenge->setFocus();
    }
    if (seite == QLatin1String("ST")) w->PageCtrlMain->setCurrentWidget(w->TabSheetStammdaten);

    hoch ? w->FormMouseWheelUp() : w->FormMouseWheelDown();
    QCOMPARE(feld->text(), nachher);
    QCOMPARE(istRot(feld), rot);
}

// A wheel step over another control of the window reaches the focused
// quantity, and the grid under the mouse does not scroll.
void TestMainwindow::mausradUeberAnderemSteuerelement() {
    Fenster f;
    QVERIFY2(f.startMitArtikel(5), qPrintable(f.dm->errorString()));
    THauptFormular* w = f.w.get();
    w->PageCtrlMain->setCurrentWidget(w->TabSheetWarenausgang);
    // The wait window of the page's location proposals took the activation.
    QApplication::setActiveWindow(w);
    w->EditWarenausgangMenge->setText(QStringLiteral("2"));
    w->EditWarenausgangMenge->setFocus();
    QTRY_VERIFY(w->EditWarenausgangMenge->hasFocus());
    QWidget* ziel = w->DBGridWarenausgaenge->viewport();
    const QPoint mitte = ziel->rect().center();
    QWheelEvent rad(mitte, ziel->mapToGlobal(mitte), QPoint(), QPoint(0, 2 * QWheelEvent::DefaultDeltasPerStep),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ziel, &rad);
    QCOMPARE(w->EditWarenausgangMenge->text(), QStringLiteral("4"));
    QVERIFY(rad.isAccepted());
}

void TestMainwindow::rechtsklickFragtNachLayout() {
    Fenster f;
    QVERIFY2(f.start(), qPrintable(f.dm->errorString()));
    THauptFormular* w = f.w.get();
    Dlg::TestDialogs dialoge;
    auto rechtsklick = [](Widgets::TDBGrid* grid) { QTest::mousePress(grid->viewport(), Qt::RightButton); };

    dialoge.answer(Dlg::No);
    rechtsklick(w->DBGridStammdaten);
    QCOMPARE(dialoge.shown().size(), 1);
    QCOMPARE(dialoge.shown().last().text, QStringLiteral("Möchten Sie die Reihenfolge der Stammdaten-Tabelle speichern"));

    dialoge.answer(Dlg::No);
    rechtsklick(w->DBGridWarenumbuchungen);
    QCOMPARE(dialoge.shown().size(), 2);
    QVERIFY(dialoge.shown().last().text.contains(QStringLiteral("Warenumbuchungen-Tabelle")));

    // The receipt grid showing serial numbers offers nothing.
    w->RadioGrpWETabellenansichtUmschalter->setItemIndex(1);
    rechtsklick(w->DBGridWareneingaenge);
    QCOMPARE(dialoge.shown().size(), 2);
    w->RadioGrpWETabellenansichtUmschalter->setItemIndex(0);
    dialoge.answer(Dlg::No);
    rechtsklick(w->DBGridWareneingaenge);
    QCOMPARE(dialoge.shown().size(), 3);

    // After the layouts were reset no grid offers it.
    TabellenansichtenZurueckgesetzt = true;
    for (Widgets::TDBGrid* g : {w->DBGridStammdaten, w->DBGridWareneingaenge, w->DBGridWarenausgaenge, w->DBGridWarenumbuchungen})
        rechtsklick(g);
    QCOMPARE(dialoge.shown().size(), 3);
}

// The close box ends without a question and stores the search terms;
// without the customer module only the history "Main".
void TestMainwindow::schliessenSpeichertSuchbegriffe() {
    Fenster f;
    QVERIFY2(f.start(), qPrintable(f.dm->errorString()));
    Dlg::TestDialogs dialoge;
    DataModuleMain->ZConPrv->execute(
        QStringLiteral("INSERT INTO Suchbegriffe (SUCHFELD, SUCHBEGRIFF, REIHENFOLGE) VALUES ('Kunde', 'Meier', 0)"));
    f.w->CmbBoxStammdatenSuchbegriff->setEditText(QStringLiteral("Schraube"));
    USuchbegriffMerken(f.w->CmbBoxStammdatenSuchbegriff);
    QVERIFY(f.w->close());
    QCOMPARE(spalte(DataModuleMain->ZConPrv, QStringLiteral("SELECT SUCHBEGRIFF FROM Suchbegriffe WHERE SUCHFELD = :P1"),
                    {QStringLiteral("Main")}),
             QStringList{QStringLiteral("Schraube")});
    QCOMPARE(spalte(DataModuleMain->ZConPrv, QStringLiteral("SELECT SUCHBEGRIFF FROM Suchbegriffe WHERE SUCHFELD = :P1"),
                    {QStringLiteral("Kunde")}),
             QStringList{QStringLiteral("Meier")});
    QVERIFY(dialoge.shown().isEmpty());
}

void TestMainwindow::programmendeFragtZuerst() {
    Fenster f;
    QVERIFY2(f.start(), qPrintable(f.dm->errorString()));
    Dlg::TestDialogs dialoge;
    dialoge.answer(Dlg::No);
    f.w->Beenden1->trigger();
    QCOMPARE(dialoge.shown().last().text, QStringLiteral("Möchten Sie das Programm beenden"));
    QCOMPARE(dialoge.shown().last().kind, Dlg::Kind::Confirmation);
    QVERIFY(f.w->isVisible());
    dialoge.answer(Dlg::Yes);
    f.w->SpeedBtnProgrammende->click();
    QVERIFY(!f.w->isVisible());
}

void TestMainwindow::handbuch() {
    Fenster f;
    QVERIFY2(f.start(), qPrintable(f.dm->errorString()));
    Dlg::TestDialogs dialoge;

    QFile::remove(QStringLiteral("MorvelLager2V10_5.pdf"));
    f.w->Handbuch1->trigger();
    QCOMPARE(dialoge.shown().size(), 1);
    QCOMPARE(dialoge.shown().last().kind, Dlg::Kind::Information);
    QVERIFY(dialoge.shown().last().text.startsWith(QStringLiteral("Das gewünschte Dokument konnte nicht geladen werden")));
    QVERIFY(dialoge.openedFiles().isEmpty());

    // Looked up exactly first, then without regard to case.
    QFile datei(QStringLiteral("morvellager2v10_5.PDF"));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.close();
    f.w->Handbuch1->trigger();
    QCOMPARE(dialoge.shown().size(), 1);
    QCOMPARE(dialoge.openedFiles(), QStringList{QFileInfo(datei).absoluteFilePath()});
}

void TestMainwindow::memoAnzeige() {
    Fenster f;
    QVERIFY2(f.startMitArtikel(0), qPrintable(f.dm->errorString()));
    const QColor aus = f.w->PanArtikelMemoLED->palette().color(QPalette::Window);
    f.w->DBMemoArtikel->setPlainText(QStringLiteral("Zeile"));
    QCOMPARE(f.w->PanArtikelMemoLED->palette().color(QPalette::Window), QColor(Qt::red));
    f.w->DBMemoArtikel->setPlainText(QString());
    QCOMPARE(f.w->PanArtikelMemoLED->palette().color(QPalette::Window), aus);
    DataModuleMain->ZQueryMain->cancel();
}

// The first article at start looks as it does after scrolling away and back:
// group and unit in their drop-downs, the memo indicator red.
void TestMainwindow::ersterArtikelWieNachBlaettern() {
    Fenster f;
    QVERIFY2(f.start([] {
        DataModuleMain->ZConMain->execute(QStringLiteral("INSERT INTO ARTIKELGRUPPEN (GRUPPE) VALUES ('Schrauben')"));
        DataModuleMain->ZConMain->execute(
            QStringLiteral("INSERT INTO ARTIKELMENGENEINHEITEN (MENGENEINHEIT) VALUES ('Stück')"));
        DataModuleMain->ZConMain->execute(
            QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE, MENGENEINHEIT, MEMO, "
                           "LAGERBESTAND) VALUES ('A-1', 'Schraube', 'Schrauben', 'Stück', 'Notiz', 0)"));
        artikelAnlegen(QStringLiteral("B-2"), 0);
        DataModuleMain->ZTblGruppe->refresh();
        DataModuleMain->ZTblMengeneinheit->refresh();
        artikellisteNeuOeffnen();
    }),
             qPrintable(f.dm->errorString()));
    THauptFormular* w = f.w.get();
    auto ansicht = [w] {
        return QStringList{w->DBCmbBoxGruppe->currentText(), w->DBCmbBoxMengeneinheiten->currentText(),
                           w->PanArtikelMemoLED->palette().color(QPalette::Window).name()};
    };
    const QStringList beimStart = ansicht();
    QCOMPARE(beimStart, (QStringList{QStringLiteral("Schrauben"), QStringLiteral("Stück"), QColor(Qt::red).name()}));
    QVERIFY(w->DBCmbBoxGruppe->items().contains(QStringLiteral("Schrauben")));
    DataModuleMain->ZQueryMain->next();
    QCOMPARE(w->DBEditArtikelnr->text(), QStringLiteral("B-2"));
    QVERIFY(ansicht() != beimStart);
    DataModuleMain->ZQueryMain->first();
    QCOMPARE(ansicht(), beimStart);
}

// A double click on the article list shows the article page with the focus
// on its first field; no cell editor stays open in the hidden grid.
void TestMainwindow::doppelklickZeigtArtikelseite() {
    Fenster f;
    QVERIFY2(f.startMitArtikel(3), qPrintable(f.dm->errorString()));
    THauptFormular* w = f.w.get();
    w->PageCtrlStammdaten->setCurrentWidget(w->TabSheetArtikelliste);
    QApplication::processEvents();
    Widgets::TDBGrid* grid = w->DBGridStammdaten;
    const QPoint zelle = grid->visualRect(grid->gridModel()->index(0, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, zelle);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, zelle);
    QCOMPARE(w->PageCtrlStammdaten->currentWidget(), w->TabSheetArtikel);
    for (QWidget* editor : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(!editor->isVisibleTo(grid->viewport()), editor->metaObject()->className());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->DBEditArtikelnr));
    QCOMPARE(DataModuleMain->ZQueryMain->state(), Db::State::Browse);
}

// A database error inside a handler, reached through an event and through a
// plain call, is shown as one error box; the program goes on and the
// datasets involved are at rest. The table is made to fail before the
// window exists: a stored row of "Main" cannot be read (its computed column
// divides by zero) and no row can be written (a check no row passes).
void TestMainwindow::datenbankfehlerImHandler() {
    Fenster f;
    QVERIFY2(f.start([] {
        artikelAnlegen(QStringLiteral("A-1"), 0);
        artikellisteNeuOeffnen();
        Db::Connection* prv = DataModuleMain->ZConPrv;
        prv->execute(QStringLiteral("INSERT INTO Feldpositionen (TABKZ, FELDNAME, FELDBREITE, FELDPOS) "
                                    "VALUES ('Main', 'ARTIKELNUMMER', 77, 0)"));
        prv->executeCommand(QStringLiteral("ALTER TABLE Feldpositionen ADD UNLESBAR COMPUTED BY (1 / (FELDPOS - FELDPOS))"));
        prv->executeCommand(QStringLiteral("ALTER TABLE Feldpositionen ADD CONSTRAINT FP_NIE CHECK (FELDPOS < 0)"));
    }),
             qPrintable(f.dm->errorString()));
    THauptFormular* w = f.w.get();
    Db::Connection* prv = DataModuleMain->ZConPrv;
    auto inRuhe = [&] {
        QVERIFY(!DataModuleMain->ZQueryVar1->active());
        QVERIFY(!prv->inTransaction());
        QCOMPARE(DataModuleMain->ZQueryMain->state(), Db::State::Browse);
    };
    // Right click, Yes: the rows cannot be written; the old layout stays.
    {
        Dlg::TestDialogs dialoge;
        dialoge.answer(Dlg::Yes);
        QTest::mousePress(w->DBGridStammdaten->viewport(), Qt::RightButton);
        QCOMPARE(dialoge.shown().size(), 2);
        QCOMPARE(dialoge.shown().last().kind, Dlg::Kind::Error);
        QVERIFY2(dialoge.shown().last().text.contains(QStringLiteral("FP_NIE"), Qt::CaseInsensitive),
                 qPrintable(dialoge.shown().last().text));
        inRuhe();
        QCOMPARE(spalte(prv, QStringLiteral("SELECT FELDBREITE FROM Feldpositionen WHERE TABKZ = 'Main'")),
                 QStringList{QStringLiteral("77")});
    }
    LayoutMainGeladen = false; // an earlier test may have loaded it in this run
    // The tab clicked: the layout load fails inside the page change.
    {
        Dlg::TestDialogs dialoge;
        QTabBar* reiter = w->PageCtrlStammdaten->tabBar();
        QTest::mouseClick(reiter, Qt::LeftButton, {},
                          reiter->tabRect(w->PageCtrlStammdaten->indexOf(w->TabSheetArtikelliste)).center());
        QCOMPARE(w->PageCtrlStammdaten->currentWidget(), w->TabSheetArtikelliste);
        QCOMPARE(dialoge.shown().size(), 1);
        QCOMPARE(dialoge.shown().first().kind, Dlg::Kind::Error);
        QVERIFY(!dialoge.shown().first().text.isEmpty());
        QVERIFY(!LayoutMainGeladen);
        inRuhe();
    }
    // The same page change made by code, outside any event: tried again.
    {
        Dlg::TestDialogs dialoge;
        w->PageCtrlStammdaten->setCurrentWidget(w->TabSheetArtikel);
        w->PageCtrlStammdaten->setCurrentWidget(w->TabSheetArtikelliste);
        QCOMPARE(dialoge.shown().size(), 1);
        QCOMPARE(dialoge.shown().first().kind, Dlg::Kind::Error);
        inRuhe();
    }
    QVERIFY(w->isVisible());
}

// An error that escapes the main window's creation is shown; the start ends
// without a window instead of ending the process.
void TestMainwindow::fehlerBeimStartGezeigt() {
    TestInstallation installation;
    QVERIFY2(installation.isValid(), qPrintable(installation.errorString()));
    const QString alt = QDir::currentPath();
    QDir::setCurrent(installation.path());
    Dlg::TestDialogs dialoge;
    const int rc = UProgrammAusfuehren(*qApp, []() -> QWidget* {
        throw Db::DatabaseError(QStringLiteral("lock time-out on wait transaction"));
    });
    QDir::setCurrent(alt);
    QCOMPARE(rc, 1);
    QCOMPARE(dialoge.texts(), QStringList{QStringLiteral("lock time-out on wait transaction")});
    QCOMPARE(dialoge.shown().first().kind, Dlg::Kind::Error);
    QVERIFY(!DataModuleMain);
}

// Every opener of a window or function the program does not have yet is
// disabled and opens nothing, also through its shortcut; the ones whose
// windows exist open them.
void TestMainwindow::oeffnerOhneFensterGesperrt() {
    Fenster f;
    QVERIFY2(f.start(), qPrintable(f.dm->errorString()));
    THauptFormular* w = f.w.get();
    Dlg::TestDialogs dialoge;
    for (QToolButton* knopf : {w->SpeedBtnKunden}) {
        QVERIFY2(!knopf->isEnabled(), qPrintable(knopf->objectName()));
        knopf->click();
    }
    QVERIFY(w->Inventur1->isEnabled());
    for (QAction* eintrag : {w->Kunden1}) {
        QVERIFY2(!eintrag->isEnabled(), qPrintable(eintrag->objectName()));
        eintrag->trigger();
    }
    // The movement lists are built: their openers are on.
    QVERIFY(w->SpeedBtnWAListe->isEnabled() && w->SpeedBtnWEListe->isEnabled() && w->DatenimportScanner1->isEnabled());
    QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
    QApplication::processEvents();
    QVERIFY(dialoge.shown().isEmpty());
    QVERIFY(!ReportSteuerungLiLab || !ReportSteuerungLiLab->isVisible());

    // Built windows still open.
    QString titel;
    dialoge.answerWindow([&](QDialog& d) {
        titel = d.windowTitle();
        return int(QDialog::Accepted);
    });
    w->Info1->trigger();
    QCOMPARE(titel, QStringLiteral("Info über MORVEL Lager 2"));
    QVERIFY(w->SpeedBtnLager->isEnabled());
    for (QAction* eintrag : {w->Lagerorte1, w->Info1, w->ErsteSchritte1, w->Kalender1, w->Handbuch1, w->Beenden1, w->Suchen1,
                             w->Artikelsortierung1, w->Report1, w->Einstellungen1, w->Datenexport1})
        QVERIFY2(eintrag->isEnabled(), qPrintable(eintrag->objectName()));
    // The article search: the list page with its search bar.
    w->Suchen1->trigger();
    QCOMPARE(w->PageCtrlStammdaten->currentWidget(), w->TabSheetArtikelliste);
    w->Artikelsortierung1->trigger();
    QVERIFY(w->PopupMenuSortierung->isVisible());
    w->PopupMenuSortierung->close();
    QVERIFY(w->SpeedBtnWarenbewegungen->isEnabled());
}

// Qt's own texts are German once the application is prepared.
void TestMainwindow::knoepfeDeutsch() {
    UAnwendungVorbereiten(*qApp);
    Dlg::Shown box;
    box.kind = Dlg::Kind::Confirmation;
    box.text = QStringLiteral("Frage");
    box.buttons = Dlg::Yes | Dlg::No | Dlg::Cancel;
    std::unique_ptr<QMessageBox> mb(Dlg::buildMessageBox(box, nullptr));
    QCOMPARE(mb->button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    QCOMPARE(mb->button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
    QCOMPARE(mb->button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(QApplication::applicationName(), QStringLiteral("MORVEL Lager 2"));
}

TERVANI_TEST_MAIN(TestMainwindow)
#include "tst_mainwindow.moc"
