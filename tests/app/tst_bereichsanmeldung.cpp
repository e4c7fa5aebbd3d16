// What the areas register at start, seen from the program: the start creates
// the registered windows in their order (a window registered at a place
// between two others comes between them) and frees them after the loop, last
// first; the grid keys of every area are known and the main window's grids
// stand under theirs; a menu entry with an opener is enabled and opens, the
// others stay disabled; the settings password check asks through the
// password dialog.

#include "StartedDataModule.h"
#include "TestMain.h"

#include "HauptFormular.h"
#include "HilfeFormular.h"
#include "KalenderFormular.h"
#include "PasswordDlg.h"
#include "Programm.h"
#include "datamodule/DataModuleMain.h"
#include "events/Registrierung.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Einstellungen.h"
#include "routines/Feldpositionen.h"
#include "TestDialogs.h"

#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace TervaniTest;

namespace {

// A started data module and the main window over it, freed in the right order.
struct Fenster {
    std::unique_ptr<StartedDataModule> dm = std::make_unique<StartedDataModule>();
    std::unique_ptr<THauptFormular> w;

    bool start() {
        if (!dm->isValid()) return false;
        UBereicheAnmelden();
        w = std::make_unique<THauptFormular>();
        return true;
    }
    ~Fenster() {
        w.reset();
        dm.reset();
    }
};

} // namespace

class TestBereichsanmeldung : public QObject {
    Q_OBJECT
private slots:
    void tabellenansichtenDerBereiche();
    void menueOeffner();
    void passwortUeberPasswordDlg();
    void startfensterInIhrerReihenfolge();
};

void TestBereichsanmeldung::tabellenansichtenDerBereiche() {
    Fenster f;
    QVERIFY2(f.start(), qPrintable(f.dm->errorString()));
    QStringList schluessel;
    for (const TTabellenansicht& a : UTabellenansichten()) schluessel << QString::fromLatin1(a.tabKz);
    QCOMPARE(schluessel, (QStringList{"Main", "ZugLiefer", "WE", "WA", "WU", "Bestellvor", "Bestell", "WarbewWE",
                                      "WarbewWA", "WarbewWU", "AktSerChar", "AltSerChar", "Kunden", "KundenWA",
                                      "Auftrag", "OPosten", "APos"}));
    QCOMPARE(UTabellenansicht(QStringLiteral("Main"))->frage, 850);
    QCOMPARE(UFeldpositionenGrid(QStringLiteral("Main")), f.w->DBGridStammdaten);
    QCOMPARE(UFeldpositionenGrid(QStringLiteral("ZugLiefer")), f.w->DBGridLieferanten);
    QCOMPARE(UFeldpositionenGrid(QStringLiteral("WE")), f.w->DBGridWareneingaenge);
    QCOMPARE(UFeldpositionenGrid(QStringLiteral("WA")), f.w->DBGridWarenausgaenge);
    QCOMPARE(UFeldpositionenGrid(QStringLiteral("WU")), f.w->DBGridWarenumbuchungen);
    QCOMPARE(UFeldpositionenDatenmenge(QStringLiteral("WU")), static_cast<Db::Dataset*>(DataModuleMain->ZQueryWarenumbuchungen));
    QVERIFY(!UFeldpositionenGrid(QStringLiteral("Kunden")));
}

// An entry with a toolbar button shares its opener with the button; a button
// without an entry has its own; an error of an opener is shown.
void TestBereichsanmeldung::menueOeffner() {
    int lieferanten = 0, weListe = 0;
    Fenster f;
    const bool gestartet = f.dm->isValid();
    // After the areas, so these stand-ins replace what an area registered.
    UBereicheAnmelden();
    UMenueOeffnerAnmelden(QStringLiteral("Lieferanten1"), [&lieferanten] { ++lieferanten; });
    UMenueOeffnerAnmelden(QStringLiteral("SpeedBtnWEListe"), [&weListe] { ++weListe; });
    UMenueOeffnerAnmelden(QStringLiteral("Datenexport1"), [] { throw std::runtime_error("Datenexport fehlt"); });
    if (gestartet) f.w = std::make_unique<THauptFormular>();
    for (const char* name : {"Lieferanten1", "SpeedBtnWEListe", "Datenexport1"}) UMenueOeffnerAnmelden(QLatin1String(name), {});
    QVERIFY2(gestartet, qPrintable(f.dm->errorString()));
    THauptFormular* w = f.w.get();
    Dlg::TestDialogs dialoge;

    for (QAction* eintrag : {w->Lieferanten1, w->Datenexport1}) QVERIFY2(eintrag->isEnabled(), qPrintable(eintrag->objectName()));
    for (QToolButton* knopf : {w->SpeedBtnLieferanten, w->SpeedBtnWEListe}) QVERIFY2(knopf->isEnabled(), qPrintable(knopf->objectName()));
    w->Lieferanten1->trigger();
    QCOMPARE(lieferanten, 1);
    w->SpeedBtnLieferanten->click();
    QCOMPARE(lieferanten, 2);
    w->SpeedBtnWEListe->click();
    QCOMPARE(weListe, 1);
    w->Datenexport1->trigger();
    QCOMPARE(dialoge.shown().size(), 1);
    QCOMPARE(dialoge.shown().first().kind, Dlg::Kind::Error);

    // The locations and settings areas register their own; entries without an opener stay as they were.
    QVERIFY(w->Lagerorte1->isEnabled());
    QVERIFY(w->SpeedBtnLager->isEnabled());
    QVERIFY(!w->Kunden1->isEnabled());
    QVERIFY(w->Einstellungen1->isEnabled());
}

// The check asks through the password dialog of the start; a dialog not
// confirmed, or no dialog, ends it without a message.
void TestBereichsanmeldung::passwortUeberPasswordDlg() {
    StartedDataModule dm;
    QVERIFY2(dm.isValid(), qPrintable(dm.errorString()));
    UBereicheAnmelden();
    Db::Table* t = DataModuleMain->ZTblSystem;
    QVERIFY(t->edit());
    t->fieldByName(QStringLiteral("BEZEICHNUNG_P")).setAsString(UEinstellungsPasswortSchuetzen(QStringLiteral("Lager2")));
    QVERIFY(t->post());

    Dlg::TestDialogs dialoge;
    QCOMPARE(UEinstellungsPasswortPruefen(), PasswortPruefung::Abgebrochen);
    QVERIFY(dialoge.shown().isEmpty());

    PasswordDlg = new TPasswordDlg;
    auto eingeben = [](const QString& text, int ergebnis) {
        return [text, ergebnis](QDialog& d) {
            auto* dlg = qobject_cast<TPasswordDlg*>(&d);
            if (dlg) dlg->Password->setText(text);
            return dlg ? ergebnis : int(QDialog::Rejected);
        };
    };
    dialoge.answerWindow(eingeben(QStringLiteral("lager2"), QDialog::Accepted));
    QCOMPARE(UEinstellungsPasswortPruefen(), PasswortPruefung::Richtig);
    dialoge.answerWindow(eingeben(QStringLiteral("lager2"), QDialog::Rejected));
    QCOMPARE(UEinstellungsPasswortPruefen(), PasswortPruefung::Abgebrochen);
    dialoge.answerWindow(eingeben(QStringLiteral("lager3"), QDialog::Accepted));
    QCOMPARE(UEinstellungsPasswortPruefen(), PasswortPruefung::Falsch);
    QCOMPARE(dialoge.shown().last().text, QStringLiteral("Falsches Paßwort"));
    delete PasswordDlg;
    PasswordDlg = nullptr;
}

// The real start with one more window at a place between the password
// dialog and the help window.
void TestBereichsanmeldung::startfensterInIhrerReihenfolge() {
    TestInstallation installation;
    QVERIFY2(installation.isValid(), qPrintable(installation.errorString()));
    const QString alt = QDir::currentPath();
    QDir::setCurrent(installation.path());
    Dlg::TestDialogs dialoge;

    QStringList beimErzeugen, beimFreigeben;
    QWidget* elternfenster = nullptr;
    QWidget* hauptfenster = nullptr;
    auto vorhanden = [] {
        QStringList da;
        if (ReportSteuerungLiLab) da << QStringLiteral("ReportSteuerungLiLab");
        if (PasswordDlg) da << QStringLiteral("PasswordDlg");
        if (HilfeFormular) da << QStringLiteral("HilfeFormular");
        if (KalenderFormular) da << QStringLiteral("KalenderFormular");
        return da;
    };
    TStartfenster zwischen;
    zwischen.name = QStringLiteral("TestFenster");
    zwischen.platz = Startplatz::PasswordDlg + 50;
    zwischen.erzeugen = [&](QWidget* eltern) {
        elternfenster = eltern;
        beimErzeugen = vorhanden();
    };
    zwischen.freigeben = [&] { beimFreigeben = vorhanden(); };
    UStartfensterAnmelden(zwischen);

    const int rc = UProgrammAusfuehren(*qApp, [&]() -> QWidget* {
        hauptfenster = THauptFormularErzeugen();
        QTimer::singleShot(0, hauptfenster, [&] { hauptfenster->close(); });
        return hauptfenster;
    });
    QDir::setCurrent(alt);
    QCOMPARE(rc, 0);
    QCOMPARE(elternfenster, hauptfenster);
    QCOMPARE(beimErzeugen, (QStringList{"ReportSteuerungLiLab", "PasswordDlg"}));
    QCOMPARE(beimFreigeben, (QStringList{"ReportSteuerungLiLab", "PasswordDlg"}));
    QVERIFY(vorhanden().isEmpty());
}

TERVANI_TEST_MAIN(TestBereichsanmeldung)
#include "tst_bereichsanmeldung.moc"
