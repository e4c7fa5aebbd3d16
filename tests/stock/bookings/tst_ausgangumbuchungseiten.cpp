// The issue and transfer pages on the offscreen main window over a fresh
// database: entering each page builds its locations and presets it, its
// buttons book, discard, store a template and print through the pages'
// controller. Every box is answered by script.

#include "StartedDataModule.h"
#include "TestMain.h"

#include "HauptFormular.h"
#include "Programm.h"
#include "bookings/issue/WarenausgangSeite.h"
#include "bookings/templates/QuickbuchFormular.h"
#include "bookings/transfer/WarenumbuchungSeite.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "db/Query.h"
#include "TestDialogs.h"

#include <QApplication>
#include <memory>

using namespace TervaniTest;

namespace {

Db::Connection& con() { return *DataModuleMain->ZConMain; }
QVariant wert(const QString& sql) { return ersterWert(con(), sql); }

QString text(int nummer) { return UMeldungstext(0, nummer); }

QStringList eintraege(const QComboBox* c) {
    QStringList t;
    for (int i = 0; i < c->count(); ++i) t << c->itemText(i);
    return t;
}

// The window over article A-1 with 5 at R1 of warehouse 1; R2 stands free.
struct Fenster {
    std::unique_ptr<StartedDataModule> dm = std::make_unique<StartedDataModule>();
    std::unique_ptr<THauptFormular> w;

    bool start() {
        if (!dm->isValid()) return false;
        WeWaBuchenErlaubt = true;
        SerienChargenAktiv = MaxMengeEinsProLagerort = DruckenNachfragen = false;
        FrageNochEinWarenausgang = FrageNochEineWarenumbuchung = FrageWarenausgangOhneKunde = false;
        LagerortvorschlagModus = QStringLiteral("A");
        LagerortFreigeben = QStringLiteral("N");
        UBereicheAnmelden();
        con().execute(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, 'R1')"));
        con().execute(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, 'R2')"));
        con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LAGERBESTAND) "
                                     "VALUES ('A-1', 'Artikel', 5)"));
        con().execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) "
                                     "VALUES ('A-1', 1, 'R1', 5)"));
        DataModuleMain->ZQueryMain->refresh();
        DataModuleMain->ZQueryMain->first();
        w = std::make_unique<THauptFormular>();
        QuickbuchFormular = new TQuickbuchFormular(w.get());
        w->show();
        QApplication::setActiveWindow(w.get());
        return QTest::qWaitForWindowExposed(w.get());
    }
    ~Fenster() {
        delete QuickbuchFormular;
        QuickbuchFormular = nullptr;
        w.reset();
        dm.reset();
        WeWaBuchenErlaubt = false;
        LagerortFreigeben = QStringLiteral("J");
    }
};

} // namespace

class TestAusgangUmbuchungSeiten : public QObject {
    Q_OBJECT
private slots:
    void warenausgangSeite();
    void warenumbuchungSeite();
};

// Entering the issue page offers R1 with its stock (selected, the only
// one); Buchen books, Abbrechen presets again, the template button stores
// an issue template, Drucken reports the missing report runner with 350.
void TestAusgangUmbuchungSeiten::warenausgangSeite() {
    Fenster f;
    QVERIFY(f.start());
    Dlg::TestDialogs dialoge;
    THauptFormular& w = *f.w;
    w.PageCtrlMain->setCurrentWidget(w.TabSheetWarenausgang);
    QCOMPARE(eintraege(w.CmbBoxWarenausgangLagerort), QStringList{QStringLiteral("R1 | 1 [Bstd.: 5]")});
    QCOMPARE(w.CmbBoxWarenausgangLagerort->currentIndex(), 0);
    QCOMPARE(w.DateTimePckWarenausgangAusgangsdatum->date(), QDate::currentDate());
    QVERIFY(DataModuleMain->ZQueryWarenausgaenge->active());

    w.EditWarenausgangMenge->setText(QStringLiteral("2"));
    dialoge.answer(Dlg::Yes);
    dialoge.answer(Dlg::Yes);
    w.SpeedBtnAusgangVorlage->click();
    QCOMPARE(wert(QStringLiteral("SELECT EINGANG_AUSGANG_UMBUCH FROM Quikbuch")).toString(), QStringLiteral("A"));
    w.SpeedBtnWarenausgangSpeichern->click();
    QCOMPARE(wert(QStringLiteral("SELECT LIEFERMENGE FROM Ausgang")).toDouble(), 2.0);
    QCOMPARE(wert(QStringLiteral("SELECT LAGERORTBESTAND FROM Lagerorte WHERE LAGERORT = 'R1'")).toDouble(), 3.0);
    QCOMPARE(w.EditWarenausgangMenge->text(), QString());
    QCOMPARE(DataModuleMain->ZQueryWarenausgaenge->recordCount(), 1);

    w.EditWarenausgangMenge->setText(QStringLiteral("9"));
    w.SpeedBtnWarenausgangCancel->click();
    QCOMPARE(w.EditWarenausgangMenge->text(), QString());
    QCOMPARE(w.CmbBoxWarenausgangLagerort->count(), 1);

    dialoge.answer(Dlg::Yes);
    w.SpeedBtnAusgangDruckenClick();
    QCOMPARE(dialoge.texts().last(), text(350));
}

// Entering the transfer page offers the source with its stock and the
// targets without; Buchen moves the stock and clears the page; the template
// button stores a transfer template; Drucken reports 450.
void TestAusgangUmbuchungSeiten::warenumbuchungSeite() {
    Fenster f;
    QVERIFY(f.start());
    Dlg::TestDialogs dialoge;
    THauptFormular& w = *f.w;
    w.PageCtrlMain->setCurrentWidget(w.TabSheetWarenumbuchung);
    QCOMPARE(eintraege(w.CmbBoxWarenumbuchungLagerortAusgang), QStringList{QStringLiteral("R1 | 1 [Bstd.: 5]")});
    QCOMPARE(w.CmbBoxWarenumbuchungLagerortAusgang->currentIndex(), 0);
    QVERIFY(eintraege(w.CmbBoxWarenumbuchungLagerortEingang).contains(QStringLiteral("R2 | 1")));
    QCOMPARE(AnzahlZugLagerorteWU, 1);
    QVERIFY(DataModuleMain->ZQueryWarenumbuchungen->active());

    w.CmbBoxWarenumbuchungLagerortEingang->setCurrentIndex(
        w.CmbBoxWarenumbuchungLagerortEingang->findText(QStringLiteral("R2 | 1")));
    w.EditWarenumbuchungMenge->setText(QStringLiteral("2"));
    dialoge.answer(Dlg::Yes);
    dialoge.answer(Dlg::Yes);
    w.SpeedBtnWarenumbuchungVorlage->click();
    QCOMPARE(wert(QStringLiteral("SELECT EINGANGSLAGERORT FROM Quikbuch WHERE EINGANG_AUSGANG_UMBUCH = 'U'")).toString(),
             QStringLiteral("R2"));
    w.SpeedBtnWarenumbuchungSpeichern->click();
    QCOMPARE(wert(QStringLiteral("SELECT LAGERORTBESTAND FROM Lagerorte WHERE LAGERORT = 'R2'")).toDouble(), 2.0);
    QCOMPARE(wert(QStringLiteral("SELECT LAGERORTBESTAND FROM Lagerorte WHERE LAGERORT = 'R1'")).toDouble(), 3.0);
    QCOMPARE(wert(QStringLiteral("SELECT COUNT(*) FROM Umbuch")).toInt(), 1);
    QCOMPARE(w.EditWarenumbuchungMenge->text(), QString());
    QCOMPARE(w.CmbBoxWarenumbuchungLagerortAusgang->count(), 0);

    dialoge.answer(Dlg::Yes);
    w.SpeedBtnUmbuchungDruckenClick();
    QCOMPARE(dialoge.texts().last(), text(450));
}

TERVANI_TEST_MAIN(TestAusgangUmbuchungSeiten)
#include "tst_ausgangumbuchungseiten.moc"
