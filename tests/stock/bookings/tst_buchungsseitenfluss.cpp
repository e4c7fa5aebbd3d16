// The booking pages on the offscreen main window over a fresh database:
// the quantity and the buttons, the right to book, entering the pages, the
// receipt's input check and its flow, templates stored and copied, serial
// numbers into the issue and the location charts. Every box is answered
// by script.

#include "StartedDataModule.h"
#include "TestMain.h"

#include "HauptFormular.h"
#include "Programm.h"
#include "bookings/chart/GrafikSicht.h"
#include "bookings/receipt/WareneingangSeite.h"
#include "bookings/templates/QuickbuchFormular.h"
#include "bookings/templates/WareneingangVorlage.h"
#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "routines/Einstellungswerte.h"
#include "routines/HauptfensterWerte.h"
#include "routines/LagerortChart.h"
#include "routines/Meldungen.h"
#include "routines/UtilityGrafik.h"
#include "db/Query.h"
#include "report/OutputService.h"
#include "report/Project.h"
#include "reports/ReportSteuerungLiLab.h"
#include "reports/ReportsBereich.h"
#include "ReportTestUtil.h"
#include "TestDialogs.h"

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

using namespace TervaniTest;

namespace {

Db::Connection& con() { return *DataModuleMain->ZConMain; }

QVariant wert(const QString& sql, const QVariantList& werte = {}) { return ersterWert(con(), sql, werte); }

int anzahl(const QString& tabelle) { return wert(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle).toInt(); }

QString text(int nummer) { return UMeldungstext(0, nummer); }

// The chart as its openers see it: records how it was asked to open.
class GrafikAttrappe : public TGrafikSicht {
public:
    int grafikZeigen(const TGrafikOeffnung& o) override {
        geoeffnet << o;
        return 1;
    }
    QList<TGrafikOeffnung> geoeffnet;
};

// The settings the flows read, as a fresh installation leaves them.
void einstellungenGrundstand() {
    WeWaBuchenErlaubt = true;
    MaxMengeEinsProLagerort = false;
    WePreisModus = u'N';
    SerienChargenAktiv = false;
    LagerortvorschlagModus = QStringLiteral("A");
    LagerortFreigeben = QStringLiteral("J");
    WarenausgangManuellFifoLifo = QStringLiteral("M");
    DruckenNachfragen = false;
    FrageNochEinWareneingang = false;
    FrageWareneingangOhneKunde = false;
    LayoutWEGeladen = LayoutWAGeladen = LayoutWUGeladen = false;
}

// The window over one article A-1 with two locations of warehouse 1:
// R1 holding 5 of it, R2 empty.
struct Seiten {
    std::unique_ptr<StartedDataModule> dm = std::make_unique<StartedDataModule>();
    std::unique_ptr<THauptFormular> w;

    bool start(double bestand = 5) {
        if (!dm->isValid()) return false;
        einstellungenGrundstand();
        UBereicheAnmelden();
        con().execute(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, 'R1')"));
        con().execute(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, 'R2')"));
        con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LAGERBESTAND) "
                                     "VALUES ('A-1', 'Artikel', ?)"),
                      {bestand});
        if (bestand > 0)
            con().execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) "
                                         "VALUES ('A-1', 1, 'R1', ?)"),
                          {bestand});
        DataModuleMain->ZQueryMain->refresh();
        DataModuleMain->ZQueryMain->first();
        w = std::make_unique<THauptFormular>();
        QuickbuchFormular = new TQuickbuchFormular(w.get());
        w->show();
        QApplication::setActiveWindow(w.get());
        return QTest::qWaitForWindowExposed(w.get());
    }
    void eingangZeigen() { w->PageCtrlMain->setCurrentWidget(w->TabSheetWareneingang); }
    void ortWaehlen(const QString& eintrag) {
        w->CmbBoxWareneingangLagerort->setCurrentIndex(w->CmbBoxWareneingangLagerort->findText(eintrag));
    }
    TWareneingangFelder felder() const { return w->buchungsSeiten()->wareneingangFelder(); }
    ~Seiten() {
        delete QuickbuchFormular;
        QuickbuchFormular = nullptr;
        w.reset();
        dm.reset();
        einstellungenGrundstand();
    }
};

QWidget* fokus(const Seiten& s) { return s.w->focusWidget(); }

// The boxes shown, without the wait window of the location proposals.
QStringList meldungen(const Dlg::ScriptedDialogs& d) {
    QStringList texte;
    for (const Dlg::Shown& box : d.shown())
        if (box.kind != Dlg::Kind::Wait) texte << box.text;
    return texte;
}

// The report control over the main data module, printing into files, with
// plain projects of the given names in a working directory of its own.
struct Druck {
    QTemporaryDir ordner;
    ReportTest::WorkingDirectory arbeitsordner{ordner.path()};
    Report::FileOutput ausgabe{ordner.filePath(QStringLiteral("out"))};

    explicit Druck(QWidget* hauptfenster) {
        ReportSteuerungLiLab = new TReportSteuerungLiLab(UReportDatenzugang(), hauptfenster);
    }
    ~Druck() { delete ReportSteuerungLiLab; }
    bool projekt(const QString& name, Report::ProjectKind art, const QStringList& felder) {
        return Report::Project::plain(art, QStringLiteral("{Title}"), felder).save(ordner.filePath(name), nullptr);
    }
    QString text() const {
        QStringList seiten;
        for (const auto& o : ausgabe.previews) seiten << o.pageTexts;
        for (const auto& o : ausgabe.prints) seiten << o.pageTexts;
        return seiten.join(u'\n');
    }
};

} // namespace

class TestBuchungsseitenfluss : public QObject {
    Q_OBJECT
private slots:
    void mengeSchaltetKnoepfe();
    void ohneBuchungsrecht();
    void seitenBetreten();
    void lagerorteBearbeitet();
    void modusAF1FokusAufLagerort();
    void eingabePruefen_data();
    void eingabePruefen();
    void maximalbestand_data();
    void maximalbestand();
    void buchungUeberSeite();
    void fehlgeschlageneBuchung();
    void fehlgeschlagenerBeleg();
    void vorlageSpeichern();
    void vorlageEinfuegenFehlgeschlagen();
    void vorlageKopieren();
    void vorlagenListeLeer();
    void vorlagenFensterJeArt();
    void serienInWarenausgang();
    void serienFifoOhneMenge();
    void grafik();
    void serienbelege();
    void etikettMitHochkomma();
};

// Typing a quantity enables Buchen, Abbrechen and "Stcklst.Prüf.";
// deleting it disables them again.
void TestBuchungsseitenfluss::mengeSchaltetKnoepfe() {
    Seiten s;
    QVERIFY(s.start());
    Dlg::TestDialogs dialoge;
    s.eingangZeigen();
    s.w->EditWareneingangMenge->clear();
    const QList<QWidget*> knoepfe{s.w->SpeedBtnEingangSpeichern, s.w->SpeedBtnEingangCancel,
                                  s.w->SpeedBtnStuecklistePruefen};
    for (QWidget* k : knoepfe) QVERIFY(!k->isEnabled());
    QTest::keyClicks(s.w->EditWareneingangMenge, QStringLiteral("3"));
    for (QWidget* k : knoepfe) QVERIFY(k->isEnabled());
    QTest::keyClick(s.w->EditWareneingangMenge, Qt::Key_Backspace);
    for (QWidget* k : knoepfe) QVERIFY(!k->isEnabled());

    s.w->PageCtrlMain->setCurrentWidget(s.w->TabSheetWarenumbuchung);
    s.w->EditWarenumbuchungMenge->setText(QStringLiteral("2"));
    QVERIFY(s.w->SpeedBtnWarenumbuchungSpeichern->isEnabled());
    s.w->EditWarenumbuchungMenge->clear();
    QVERIFY(!s.w->SpeedBtnWarenumbuchungCancel->isEnabled());
}

// Without the right every change of a quantity tells so and the buttons
// stay; the booking routine called directly tells the same and writes nothing.
void TestBuchungsseitenfluss::ohneBuchungsrecht() {
    Seiten s;
    QVERIFY(s.start());
    s.eingangZeigen();
    s.w->EditWareneingangMenge->clear();
    WeWaBuchenErlaubt = false;
    Dlg::TestDialogs dialoge;
    QTest::keyClicks(s.w->EditWarenausgangMenge, QStringLiteral("4"));
    QTest::keyClicks(s.w->EditWareneingangMenge, QStringLiteral("4"));
    QCOMPARE(meldungen(dialoge), QStringList(2, WeTextKeineRechte));
    QVERIFY(!s.w->SpeedBtnEingangSpeichern->isEnabled());
    QVERIFY(!s.w->SpeedBtnWarenausgangSpeichern->isEnabled());

    s.ortWaehlen(QStringLiteral("R1 | 1"));
    Wareneingang_Buchen(s.felder(), {});
    QCOMPARE(meldungen(dialoge).size(), 3);
    QCOMPARE(meldungen(dialoge).last(), WeTextKeineRechte);
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 0);
}

// Each page opens its journal and closes the others, loads its layout once
// and puts the focus on the quantity; the transfer page of an article
// without stock clears the chart's bars; the master-data page closes all.
void TestBuchungsseitenfluss::seitenBetreten() {
    Seiten s;
    QVERIFY(s.start(0));
    Dlg::TestDialogs dialoge;
    TLagerortChartModell modell;
    UGrafikModellAnmelden(&modell);
    UGrafikSerie1Hinzufuegen(QStringLiteral("alt"), 0, 3, 1);

    TDataModuleMain* dm = DataModuleMain;
    const auto offen = [dm] {
        return QList<bool>{dm->ZQueryWareneingaenge->active(), dm->ZQueryWarenausgaenge->active(),
                           dm->ZQueryWarenumbuchungen->active()};
    };
    s.eingangZeigen();
    QCOMPARE(offen(), (QList<bool>{true, false, false}));
    QVERIFY(LayoutWEGeladen);
    QCOMPARE(fokus(s), s.w->EditWareneingangMenge);
    QCOMPARE(s.w->CmbBoxWareneingangLagerort->count(), 2); // mode 'A': every location

    s.w->PageCtrlMain->setCurrentWidget(s.w->TabSheetWarenausgang);
    QCOMPARE(offen(), (QList<bool>{false, true, false}));
    QVERIFY(LayoutWAGeladen);
    QCOMPARE(fokus(s), s.w->EditWarenausgangMenge);

    QCOMPARE(modell.serie(1).anzahl(), 1);
    s.w->PageCtrlMain->setCurrentWidget(s.w->TabSheetWarenumbuchung);
    QCOMPARE(offen(), (QList<bool>{false, false, true}));
    QVERIFY(LayoutWUGeladen);
    QCOMPARE(modell.serie(1).anzahl(), 0);
    QCOMPARE(fokus(s), s.w->EditWarenumbuchungMenge);

    s.w->PageCtrlMain->setCurrentWidget(s.w->TabSheetStammdaten);
    QCOMPARE(offen(), (QList<bool>{false, false, false}));
    UGrafikModellAnmelden(nullptr);
}

// The location form closing (locations added elsewhere) refills the proposals
// of the receipt and transfer pages, and leaves the other pages alone.
void TestBuchungsseitenfluss::lagerorteBearbeitet() {
    Seiten s;
    QVERIFY(s.start());
    Dlg::TestDialogs dialoge;
    s.eingangZeigen();
    QCOMPARE(s.w->CmbBoxWareneingangLagerort->count(), 2);
    con().execute(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, 'R3')"));
    emit TEreignisse::instanz().lagerorteBearbeitet();
    QCOMPARE(s.w->CmbBoxWareneingangLagerort->count(), 3);

    s.w->PageCtrlMain->setCurrentWidget(s.w->TabSheetWarenumbuchung);
    const int ziele = s.w->CmbBoxWarenumbuchungLagerortEingang->count();
    con().execute(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, 'R4')"));
    emit TEreignisse::instanz().lagerorteBearbeitet();
    QCOMPARE(s.w->CmbBoxWarenumbuchungLagerortEingang->count(), ziele + 1);

    s.w->PageCtrlMain->setCurrentWidget(s.w->TabSheetStammdaten);
    con().execute(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, 'R5')"));
    emit TEreignisse::instanz().lagerorteBearbeitet();
    QCOMPARE(s.w->CmbBoxWareneingangLagerort->count(), 3);
    QVERIFY(dialoge.unexpected().isEmpty());
}

// Mode 'AF1' books one piece per location: the quantity is preset to 1 and,
// with the quantity field disabled, the focus goes to the location.
void TestBuchungsseitenfluss::modusAF1FokusAufLagerort() {
    Seiten s;
    QVERIFY(s.start());
    Dlg::TestDialogs dialoge;
    MaxMengeEinsProLagerort = true;
    s.w->EditWareneingangMenge->setEnabled(false);
    s.eingangZeigen();
    QCOMPARE(s.w->EditWareneingangMenge->text(), QStringLiteral("1"));
    QCOMPARE(fokus(s), s.w->CmbBoxWareneingangLagerort);
}

void TestBuchungsseitenfluss::eingabePruefen_data() {
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("preis"); // null: price mode 'N'
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("danach"); // the quantity field afterwards
    const QString menge = QStringLiteral("EditWareneingangMenge");
    const QString preisFeld = QStringLiteral("EditWareneingangPreis");
    QTest::newRow("12/3") << "12/3" << QString() << QString() << QString() << "12";
    QTest::newRow("12/0") << "12/0" << QString() << WeTextPalettenGroesser0 << menge << "12/0";
    QTest::newRow("12/x") << "12/x" << QString() << WeTextPalettenNumerisch << menge << "12/x";
    QTest::newRow("/3") << "/3" << QString() << WeTextMengeNumerisch << menge << "/3";
    QTest::newRow("0") << "0" << QString() << WeTextMengeGroesser0 << menge << "0";
    QTest::newRow("-4") << "-4" << QString() << WeTextMengeGroesser0 << menge << "-4";
    QTest::newRow("Buchstaben") << "zwölf" << QString() << WeTextMengeNumerisch << menge << "zwölf";
    QTest::newRow("Preis 1.86") << "5"
                                << "1.86" << text(405) << preisFeld << "5";
    QTest::newRow("Preis 0") << "5"
                             << "0" << text(405) << preisFeld << "5";
    QTest::newRow("Preis -1,5") << "5"
                                << "-1,5" << text(405) << preisFeld << "5";
    QTest::newRow("Preis 1,86") << "5"
                                << "1,86" << QString() << QString() << "5";
}

// Each fault is refused with its one message and the focus on its field;
// the page keeps its input. A quantity with pallets passes as its quantity.
void TestBuchungsseitenfluss::eingabePruefen() {
    QFETCH(QString, menge);
    QFETCH(QString, preis);
    QFETCH(QString, meldung);
    QFETCH(QString, feld);
    QFETCH(QString, danach);
    Seiten s;
    QVERIFY(s.start());
    Dlg::TestDialogs dialoge;
    s.eingangZeigen();
    if (!preis.isNull()) {
        WePreisModus = u'J';
        s.w->EditWareneingangPreis->setVisible(true); // as the settings show it in this mode
    }
    s.w->EditWareneingangPreis->setText(preis);
    s.w->EditWareneingangMenge->setText(menge);
    s.ortWaehlen(QStringLiteral("R1 | 1"));
    s.w->SpeedBtnEingangSpeichern->setFocus();

    const bool fehler = Wareneingang_EingabePruefen(s.felder(), 0);
    QCOMPARE(fehler, !meldung.isEmpty());
    QCOMPARE(meldungen(dialoge), meldung.isEmpty() ? QStringList() : QStringList{meldung});
    if (!feld.isEmpty()) QCOMPARE(fokus(s)->objectName(), feld);
    QCOMPARE(s.w->EditWareneingangMenge->text(), danach);
    QCOMPARE(s.w->EditWareneingangPreis->text(), preis);
    if (!fehler) {
        QCOMPARE(WeLager, QStringLiteral("1"));
        QCOMPARE(WeLagerort, QStringLiteral("R1"));
    }
}

void TestBuchungsseitenfluss::maximalbestand_data() {
    QTest::addColumn<QVariant>("maximum");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("abgelehnt");
    QTest::newRow("6 zu viel") << QVariant(100) << "6" << 0 << true;
    QTest::newRow("5 passt") << QVariant(100) << "5" << 0 << false;
    QTest::newRow("Maximum 0") << QVariant(0) << "600" << 0 << false;
    QTest::newRow("Maximum leer") << QVariant() << "600" << 0 << false;
    QTest::newRow("Vorlage") << QVariant(100) << "6" << 1 << false;
}

// A location holding 95 pieces of all articles against a maximum of 100.
void TestBuchungsseitenfluss::maximalbestand() {
    QFETCH(QVariant, maximum);
    QFETCH(QString, menge);
    QFETCH(int, flag);
    QFETCH(bool, abgelehnt);
    Seiten s;
    QVERIFY(s.start());
    con().execute(QStringLiteral("UPDATE Lager SET BESTAND_MAX = ? WHERE LAGERORT = 'R1'"), {maximum});
    con().execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) "
                                 "VALUES ('B-2', 1, 'R1', 90)"));
    Dlg::TestDialogs dialoge;
    s.eingangZeigen();
    s.w->EditWareneingangMenge->setText(menge);
    s.ortWaehlen(QStringLiteral("R1 | 1"));
    QCOMPARE(Wareneingang_EingabePruefen(s.felder(), flag), abgelehnt);
    QCOMPARE(meldungen(dialoge), abgelehnt ? QStringList{WeTextMaximalbestand} : QStringList());
    if (abgelehnt) QCOMPARE(fokus(s), s.w->CmbBoxWareneingangLagerort);
}

// The whole flow through the button: the journal row, the counter, the
// page emptied, the further question whose ticked box switches it off for
// good, and Yes prepares the page again.
void TestBuchungsseitenfluss::buchungUeberSeite() {
    Seiten s;
    QVERIFY(s.start());
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET WENUMMER = 41"));
    DataModuleMain->ZTblSystem->refresh();
    FrageNochEinWareneingang = true;
    Dlg::TestDialogs dialoge;
    s.eingangZeigen();
    QCOMPARE(s.w->EditWareneingangNummer->text(), QStringLiteral("42"));
    s.w->EditWareneingangMenge->setText(QStringLiteral("12/3"));
    s.ortWaehlen(QStringLiteral("R1 | 1"));
    s.w->CmbBoxWareneingangBemerkungen->setEditText(QStringLiteral("Palette"));

    dialoge.answer(Dlg::Yes);               // book?
    dialoge.answerNotAgain(Dlg::Yes, true); // a further receipt? (box ticked)
    QTest::mouseClick(s.w->SpeedBtnEingangSpeichern, Qt::LeftButton);

    QCOMPARE(meldungen(dialoge), (QStringList{WeTextBuchenFrage, text(1350), WeTextNochEiner}));
    QCOMPARE(wert(QStringLiteral("SELECT LIEFERMENGE FROM Eingang")).toDouble(), 12.0);
    QCOMPARE(wert(QStringLiteral("SELECT AUFTRAGSNUMMER FROM Eingang")).toString(), QStringLiteral("42"));
    QCOMPARE(wert(QStringLiteral("SELECT WENUMMER FROM ALSYSTEM")).toInt(), 42);
    QCOMPARE(wert(QStringLiteral("SELECT LAGERBESTAND FROM Stammdaten")).toDouble(), 17.0);
    QCOMPARE(wert(QStringLiteral("SELECT COUNT(*) FROM WE_BEMERKUNGEN WHERE BEMERKUNG = 'Palette'")).toInt(), 1);
    QVERIFY(!FrageNochEinWareneingang);
    QCOMPARE(ersterWert(*DataModuleMain->ZConPrv, QStringLiteral("SELECT MELDUNG1 FROM ALSYSTEMPRV")).toString(),
             QStringLiteral("N"));
    // Yes prepared the page again: the next number proposed, the remark empty.
    QCOMPARE(s.w->EditWareneingangNummer->text(), QStringLiteral("43"));
    QCOMPARE(s.w->CmbBoxWareneingangBemerkungen->currentText(), QString());
    QCOMPARE(s.w->CmbBoxWareneingangLagerort->count(), 2);
}

// A transaction that fails leaves nothing, empties the page and says the
// booking was cancelled.
void TestBuchungsseitenfluss::fehlgeschlageneBuchung() {
    Seiten s;
    QVERIFY(s.start());
    Dlg::TestDialogs dialoge;
    s.eingangZeigen();
    s.w->EditWareneingangMenge->setText(QStringLiteral("3"));
    s.ortWaehlen(QStringLiteral("R1 | 1"));
    con().executeCommand(QStringLiteral("CREATE EXCEPTION E_TESTFEHLER 'Testfehler'"));
    con().executeCommand(
        QStringLiteral("CREATE TRIGGER TR_TESTFEHLER FOR Eingang BEFORE INSERT AS BEGIN EXCEPTION E_TESTFEHLER; END"));
    dialoge.answer(Dlg::Yes);
    s.w->SpeedBtnEingangSpeichernClick();
    QCOMPARE(meldungen(dialoge), (QStringList{WeTextBuchenFrage, text(1350), WeTextFehler}));
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 0);
    QCOMPARE(wert(QStringLiteral("SELECT LAGERBESTAND FROM Stammdaten")).toDouble(), 5.0);
    QCOMPARE(s.w->EditWareneingangMenge->text(), QString());
    QCOMPARE(s.w->CmbBoxWareneingangLagerort->currentIndex(), -1);
}

// The slip fails (no report form here): message 400, the receipt stays booked
// and the page is emptied.
void TestBuchungsseitenfluss::fehlgeschlagenerBeleg() {
    Seiten s;
    QVERIFY(s.start());
    Dlg::TestDialogs dialoge;
    s.eingangZeigen();
    s.w->EditWareneingangMenge->setText(QStringLiteral("3"));
    s.ortWaehlen(QStringLiteral("R2 | 1"));
    s.w->ChkBoxWareneingangDrucken->setChecked(true);
    dialoge.answer(Dlg::Yes);
    s.w->SpeedBtnEingangSpeichernClick();
    QCOMPARE(meldungen(dialoge), (QStringList{WeTextBuchenFrage, text(1350), text(400)}));
    QCOMPARE(anzahl(QStringLiteral("Eingang")), 1);
    QCOMPARE(s.w->EditWareneingangMenge->text(), QString());
}

// The same input twice is stored once (654); one remark changed makes a
// second template; LFD_NUMMER counts the listed templates even when that
// number is taken already.
void TestBuchungsseitenfluss::vorlageSpeichern() {
    Seiten s;
    QVERIFY(s.start());
    con().execute(QStringLiteral("INSERT INTO Quikbuch (ARTIKELNUMMER, LFD_NUMMER, EINGANG_AUSGANG_UMBUCH, MENGE) "
                                 "VALUES ('A-1', 2, 'A', 1)"));
    DataModuleMain->ZQueryQuickBuch->refresh();
    Dlg::TestDialogs dialoge;
    s.eingangZeigen();
    s.w->EditWareneingangMenge->setText(QStringLiteral("7"));
    s.ortWaehlen(QStringLiteral("R2 | 1"));
    s.w->CmbBoxWareneingangBemerkungen->setEditText(QStringLiteral("eins"));
    const auto speichern = [&] {
        dialoge.answer(Dlg::Yes);
        s.w->SpeedBtnEingangVorlageClick();
    };
    speichern();
    speichern();
    QCOMPARE(meldungen(dialoge), (QStringList{text(402), text(402), VorlageTextSchonGespeichert}));
    const QString zeilen = QStringLiteral("Quikbuch WHERE EINGANG_AUSGANG_UMBUCH = 'E'");
    QCOMPARE(anzahl(zeilen), 1);
    QCOMPARE(wert(QStringLiteral("SELECT LFD_NUMMER FROM Quikbuch WHERE EINGANG_AUSGANG_UMBUCH = 'E'")).toInt(), 2);
    QCOMPARE(wert(QStringLiteral("SELECT EINGANGSLAGERORT FROM Quikbuch WHERE EINGANG_AUSGANG_UMBUCH = 'E'")).toString(),
             QStringLiteral("R2"));

    s.w->CmbBoxWareneingangBemerkungen->setEditText(QStringLiteral("zwei"));
    speichern();
    QCOMPARE(anzahl(zeilen), 2);
    QCOMPARE(wert(QStringLiteral("SELECT MAX(LFD_NUMMER) FROM Quikbuch")).toInt(), 3);
}

// A failed insert is not silent: one error with the database's text.
void TestBuchungsseitenfluss::vorlageEinfuegenFehlgeschlagen() {
    Seiten s;
    QVERIFY(s.start());
    con().executeCommand(QStringLiteral("CREATE EXCEPTION E_VORLAGE 'Vorlage abgelehnt'"));
    con().executeCommand(
        QStringLiteral("CREATE TRIGGER TR_VORLAGE FOR Quikbuch BEFORE INSERT AS BEGIN EXCEPTION E_VORLAGE; END"));
    Dlg::TestDialogs dialoge;
    s.eingangZeigen();
    s.w->EditWareneingangMenge->setText(QStringLiteral("7"));
    s.ortWaehlen(QStringLiteral("R2 | 1"));
    QVERIFY(!Wareneingang_EingabePruefen(s.felder(), 1));
    QVERIFY(!Wareneingang_VorlageSpeichern(s.felder()));
    QCOMPARE(meldungen(dialoge).size(), 1);
    QCOMPARE(dialoge.shown().last().kind, Dlg::Kind::Error);

    QVERIFY2(meldungen(dialoge).first().contains(QStringLiteral("Vorlage abgelehnt")), qPrintable(meldungen(dialoge).first()));
    QCOMPARE(anzahl(QStringLiteral("Quikbuch")), 0);
    QVERIFY(!con().inTransaction());
}

// A receipt template whose location the proposals no longer offer copies
// nothing (652): the page stays as its preparation left it. An issue
// template finds its entry though the entry carries the stock.
void TestBuchungsseitenfluss::vorlageKopieren() {
    Seiten s;
    QVERIFY(s.start());
    Dlg::TestDialogs dialoge;
    QVariantMap vorlage{{"EINGANG_AUSGANG_UMBUCH", "E"}, {"MENGE", 9.0}, {"EINGANGSLAGER", 1}, {"EINGANGSLAGERORT", "R7"}, {"SACHBEARBEITER", "X"}, {"BEMERKUNG", "kopiert"}};
    s.w->CmbBoxWareneingangBemerkungen->setVisible(true);
    TQuickbuchSeitenSicht& sicht = *s.w->buchungsSeiten();
    QVERIFY(!UVorlageKopieren(sicht, u'E', vorlage));
    QCOMPARE(meldungen(dialoge), QStringList{text(652)});
    QCOMPARE(s.w->PageCtrlMain->currentWidget(), s.w->TabSheetWareneingang);
    QCOMPARE(s.w->EditWareneingangMenge->text(), QString());
    QCOMPARE(s.w->CmbBoxWareneingangBemerkungen->currentText(), QString());

    vorlage[QStringLiteral("EINGANGSLAGERORT")] = QStringLiteral("R2");
    QVERIFY(UVorlageKopieren(sicht, u'E', vorlage));
    QCOMPARE(s.w->EditWareneingangMenge->text(), QStringLiteral("9"));
    QCOMPARE(s.w->CmbBoxWareneingangLagerort->currentText(), QStringLiteral("R2 | 1"));
    QCOMPARE(s.w->CmbBoxWareneingangBemerkungen->currentText(), QStringLiteral("kopiert"));
    // Hidden remark boxes are left alone.
    QCOMPARE(s.w->CmbBoxWareneingangBemerkungen2->currentText(), QString());

    // The issue page's preparation offers the article's locations with their stock.
    con().execute(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, 'R3')"));
    con().execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) "
                                 "VALUES ('A-1', 1, 'R3', 2)"));
    QVERIFY(UVorlageKopieren(sicht, u'A',
                             {{"EINGANG_AUSGANG_UMBUCH", "A"}, {"MENGE", 2.0}, {"AUSGANGSLAGER", 1}, {"AUSGANGSLAGERORT", "R3"}}));
    QCOMPARE(s.w->PageCtrlMain->currentWidget(), s.w->TabSheetWarenausgang);
    QCOMPARE(s.w->CmbBoxWarenausgangLagerort->currentText(), QStringLiteral("R3 | 1 [Bstd.: 2]"));
    QCOMPARE(s.w->EditWarenausgangMenge->text(), QStringLiteral("2"));
}

// Copy and delete on an empty list say so (653, 651); delete asks first.
void TestBuchungsseitenfluss::vorlagenListeLeer() {
    Seiten s;
    QVERIFY(s.start());
    Dlg::TestDialogs dialoge;
    QuickbuchFormular->SpeedBtnQuickbuchKopierenClick();
    QuickbuchFormular->SpeedBtnVorgabeLoeschenClick();
    QCOMPARE(meldungen(dialoge), (QStringList{text(653), text(651)}));

    con().execute(QStringLiteral("INSERT INTO Quikbuch (ARTIKELNUMMER, LFD_NUMMER, EINGANG_AUSGANG_UMBUCH, MENGE) "
                                 "VALUES ('A-1', 1, 'E', 1)"));
    DataModuleMain->ZQueryQuickBuch->refresh();
    dialoge.answer(Dlg::No);
    QuickbuchFormular->SpeedBtnVorgabeLoeschenClick();
    QCOMPARE(anzahl(QStringLiteral("Quikbuch")), 1);
    dialoge.answer(Dlg::Yes);
    QuickbuchFormular->SpeedBtnVorgabeLoeschenClick();
    QCOMPARE(meldungen(dialoge).mid(2), (QStringList{text(650), text(650)}));
    QCOMPARE(anzahl(QStringLiteral("Quikbuch")), 0);
}

// "Buch.vorlage" with an empty quantity opens the list of the page's kind:
// only the current article's receipt templates, the receipt location columns
// and the remark columns named like the page's shown remarks.
void TestBuchungsseitenfluss::vorlagenFensterJeArt() {
    Seiten s;
    QVERIFY(s.start());
    for (const char* zeile : {"('A-1', 1, 'E', 1)", "('A-1', 2, 'A', 2)", "('B-2', 1, 'E', 3)"})
        con().execute(QStringLiteral("INSERT INTO Quikbuch (ARTIKELNUMMER, LFD_NUMMER, EINGANG_AUSGANG_UMBUCH, MENGE) "
                                     "VALUES %1")
                          .arg(QLatin1String(zeile)));
    s.w->CmbBoxWareneingangBemerkungen2->setVisible(true);
    s.w->LblWareneingangNameBemerkung2->setText(QStringLiteral("Charge"));
    Dlg::TestDialogs dialoge;
    s.eingangZeigen();
    s.w->EditWareneingangMenge->clear();
    QString titel;
    QStringList spalten;
    int zeilen = -1;
    dialoge.answerWindow([&](QDialog& d) {
        QuickbuchFormular->FormShow();
        titel = d.windowTitle();
        zeilen = DataModuleMain->ZQueryQuickBuch->recordCount();
        for (int i = 0; i < QuickbuchFormular->DBGridQuickBuch->columnCount(); ++i)
            spalten << QuickbuchFormular->DBGridQuickBuch->columnTitle(i);
        return int(QDialog::Rejected);
    });
    s.w->SpeedBtnEingangVorlageClick();
    QCOMPARE(titel, QStringLiteral("MORVEL Lager 2 - Buchungsvorlagen f. Wareneingänge"));
    QCOMPARE(QuickbuchFormular->Buchungsart, QStringLiteral("WE"));
    QCOMPARE(zeilen, 1);
    QCOMPARE(spalten, (QStringList{"Vorgang", "Menge", "Eingangslager", "Eingangslagerort", "Sachbearbeiter", "Charge",
                                   "Angelegt am"}));
}

// Serial numbers copied by hand into the issue grid: the row's location is
// selected, quantities add up, the same number twice gives 802 and one row,
// a full grid 803.
void TestBuchungsseitenfluss::serienInWarenausgang() {
    Seiten s;
    QVERIFY(s.start());
    con().execute(QStringLiteral("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE, LAGER, LAGERORT) "
                                 "VALUES ('A-1', 'SN-1', 3, 1, 'R3')"));
    Db::Query* serien = DataModuleMain->ZQuerySerienChargen;
    serien->close();
    serien->setSql(QStringLiteral("SELECT * FROM Seriennummern"));
    serien->open();
    Dlg::TestDialogs dialoge;
    s.w->PageCtrlMain->setCurrentWidget(s.w->TabSheetWarenausgang);
    QTableWidget* grid = s.w->StringGridWASerienChargen;
    grid->setRowCount(101);
    grid->setColumnCount(2);
    s.w->CmbBoxWarenausgangLagerort->clear(); // the entries as the location chart would leave them
    s.w->CmbBoxWarenausgangLagerort->addItems({QStringLiteral("R1 | 1 [Bstd.: 5]"), QStringLiteral("R3 | 1 [Bstd.: 3]")});
    s.w->CmbBoxWarenausgangLagerort->setCurrentIndex(-1);
    s.w->EditWarenausgangMenge->setText(QStringLiteral("2"));

    s.w->SpeedBtnWASNInWarenausgangClick();
    QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("SN-1"));
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("3"));
    QCOMPARE(s.w->CmbBoxWarenausgangLagerort->currentIndex(), 1);
    QCOMPARE(s.w->EditWarenausgangMenge->text(), QStringLiteral("5"));
    QVERIFY(meldungen(dialoge).isEmpty());

    s.w->SpeedBtnWASNInWarenausgangClick();
    QCOMPARE(meldungen(dialoge), QStringList{text(802)});
    QVERIFY(!grid->item(2, 0) || grid->item(2, 0)->text().isEmpty());
    QCOMPARE(s.w->EditWarenausgangMenge->text(), QStringLiteral("5"));

    for (int z = 1; z <= 100; ++z) grid->setItem(z, 0, new QTableWidgetItem(QStringLiteral("X%1").arg(z)));
    s.w->SpeedBtnWASNInWarenausgangClick();
    QCOMPARE(meldungen(dialoge).last(), text(803));

    serien->close();
    serien->setSql(QStringLiteral("SELECT * FROM Seriennummern WHERE 1 = 0"));
    serien->open();
    s.w->SpeedBtnWASNInWarenausgangClick();
    QCOMPARE(meldungen(dialoge).last(), text(804));
}

// First in, first out with no issue quantity: 805, nothing filled.
void TestBuchungsseitenfluss::serienFifoOhneMenge() {
    Seiten s;
    QVERIFY(s.start());
    con().execute(QStringLiteral("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE, LAGER, LAGERORT) "
                                 "VALUES ('A-1', 'SN-1', 3, 1, 'R1')"));
    Db::Query* serien = DataModuleMain->ZQuerySerienChargen;
    serien->close();
    serien->setSql(QStringLiteral("SELECT * FROM Seriennummern"));
    serien->open();
    WarenausgangManuellFifoLifo = QStringLiteral("F");
    Dlg::TestDialogs dialoge;
    s.w->StringGridWASerienChargen->setRowCount(101);
    s.w->StringGridWASerienChargen->setColumnCount(2);
    s.w->EditWarenausgangMenge->clear();
    s.w->SpeedBtnWASNInWarenausgangClick();
    QCOMPARE(dialoge.shown().size(), 1);
    QCOMPARE(dialoge.shown().first().kind, Dlg::Kind::Warning);
    QCOMPARE(meldungen(dialoge), QStringList{text(805)});
}

// The chart opens only over a choice with entries (else 301); the transfer
// source shows series 4 alone, the target hides the quantity.
void TestBuchungsseitenfluss::grafik() {
    Seiten s;
    QVERIFY(s.start());
    GrafikAttrappe attrappe;
    TEreignisse::instanz().sichtAnmelden(&attrappe);
    Dlg::TestDialogs dialoge;
    s.w->CmbBoxWarenausgangLagerort->clear();
    s.w->SpeedBtnWarenausgangGrafikClick();
    QCOMPARE(meldungen(dialoge), QStringList{text(301)});
    QVERIFY(attrappe.geoeffnet.isEmpty());

    s.w->CmbBoxWarenumbuchungLagerortAusgang->addItem(QStringLiteral("R1 | 1 [Bstd.: 5]"));
    s.w->CmbBoxWarenumbuchungLagerortEingang->addItem(QStringLiteral("R2 | 1"));
    s.w->SpeedBtnWarenumbuchungAusgangslagerortGrafikClick();
    s.w->SpeedBtnWarenumbuchungEingangslagerortGrafikClick();
    QCOMPARE(attrappe.geoeffnet.size(), 2);
    const TGrafikOeffnung quelle = attrappe.geoeffnet[0];
    QCOMPARE(quelle.caption, QStringLiteral("Warenumbuchung/Ausgangslagerort"));
    QCOMPARE(quelle.serien, (std::array<bool, 4>{false, false, false, true}));
    QVERIFY(quelle.mengeZeigen);
    const TGrafikOeffnung ziel = attrappe.geoeffnet[1];
    QCOMPARE(ziel.serien, (std::array<bool, 4>{true, true, true, false}));
    QVERIFY(!ziel.mengeZeigen);
    QVERIFY(ziel.lagerortZeigen);
    TEreignisse::instanz().sichtAbmelden(&attrappe);
}

// With serial numbers on, the print buttons of the receipt and the issue page
// print the booking's serial slip through the report control: the numbers of
// that booking only, in preview, and the page's grid emptied afterwards.
void TestBuchungsseitenfluss::serienbelege() {
    Seiten s;
    QVERIFY(s.start());
    SerienChargenAktiv = true;
    const QDateTime tag(QDate(2026, 3, 4), QTime(0, 0));
    con().execute(QStringLiteral("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, LAGERORT) "
                                 "VALUES ('A-1', ?, '10:00:00', 2, 1, 'R1')"),
                  {tag});
    con().execute(QStringLiteral("INSERT INTO Ausgang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, LAGERORT) "
                                 "VALUES ('A-1', ?, '11:00:00', 1, 1, 'R1')"),
                  {tag});
    const QString serie = QStringLiteral("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE, LAGER, "
                                         "LAGERORT, EINGANGSDATUM, E_UHRZEIT) VALUES ('A-1', ?, 1, 1, 'R1', ?, ?)");
    con().execute(serie, {QStringLiteral("SN-E1"), tag, QStringLiteral("10:00:00")});
    con().execute(serie, {QStringLiteral("SN-ANDERS"), tag, QStringLiteral("09:00:00")});
    con().execute(QStringLiteral("INSERT INTO Seriennummern_Alt (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE, "
                                 "AUSGANGSDATUM, A_UHRZEIT) VALUES ('A-1', 'SN-A1', 1, ?, '11:00:00')"),
                  {tag});
    Druck druck(s.w.get());
    const QStringList felder{QStringLiteral("Serien/Chargennummer"), QStringLiteral("Menge")};
    QVERIFY(druck.projekt(QStringLiteral("EinzelWeSer.lst"), Report::ProjectKind::List, felder));
    QVERIFY(druck.projekt(QStringLiteral("EinzelWaSer.lst"), Report::ProjectKind::List, felder));
    for (QTableWidget* grid : {s.w->StringGridWESerienChargen, s.w->StringGridWASerienChargen}) {
        grid->setRowCount(101); // as the settings start leaves them with serial numbers on
        grid->setColumnCount(3);
    }
    Dlg::TestDialogs dialoge;

    s.eingangZeigen();
    dialoge.answer(Dlg::Yes); // print the marked receipt?
    s.w->SpeedBtnEingangDruckenClick();
    QCOMPARE(druck.ausgabe.previews.size(), 1);
    QVERIFY(druck.text().contains(QStringLiteral("SN-E1")));
    QVERIFY(!druck.text().contains(QStringLiteral("SN-ANDERS")));
    QVERIFY(!s.w->StringGridWESerienChargen->item(1, 0) || s.w->StringGridWESerienChargen->item(1, 0)->text().isEmpty());

    s.w->PageCtrlMain->setCurrentWidget(s.w->TabSheetWarenausgang);
    dialoge.answer(Dlg::Yes); // print the marked issue?
    s.w->SpeedBtnAusgangDruckenClick();
    QCOMPARE(druck.ausgabe.previews.size(), 2);
    QVERIFY(druck.ausgabe.previews.last().pageTexts.join(u' ').contains(QStringLiteral("SN-A1")));
    QVERIFY(!s.w->StringGridWASerienChargen->item(1, 0) || s.w->StringGridWASerienChargen->item(1, 0)->text().isEmpty());
    QCOMPARE(meldungen(dialoge), (QStringList{text(220), text(221)}));
}

// The label of the marked serial row: an article number holding a quote
// prints exactly that row, not a filter error and not its neighbours.
void TestBuchungsseitenfluss::etikettMitHochkomma() {
    Seiten s;
    QVERIFY(s.start());
    const QString artikel = QStringLiteral("A'1");
    con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1) VALUES (?, 'Quote')"),
                  {artikel});
    const QString serie = QStringLiteral("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE, LAGER, "
                                         "LAGERORT) VALUES (?, ?, 1, 1, 'R1')");
    con().execute(serie, {artikel, QStringLiteral("SN-Q")});
    con().execute(serie, {QStringLiteral("A-1"), QStringLiteral("SN-Q")});
    con().execute(serie, {artikel, QStringLiteral("SN-R")});
    // The article with the quote current: its serial rows follow it, SN-Q marked.
    DataModuleMain->ZQueryMain->refresh();
    QVERIFY(DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), artikel));
    Db::Query* serien = DataModuleMain->ZQuerySerienChargen;
    if (!serien->active()) serien->open();
    serien->first();
    QCOMPARE(serien->value(QStringLiteral("SERIENCHARGENNUMMER")).toString(), QStringLiteral("SN-Q"));
    Druck druck(s.w.get());
    QVERIFY(druck.projekt(QStringLiteral("EtikettS.lbl"), Report::ProjectKind::Label,
                          {QStringLiteral("ARTIKELNUMMER"), QStringLiteral("SERIENCHARGENNUMMER")}));
    Dlg::TestDialogs dialoge;
    s.w->MEditEingangAnzahlEtiketten->setText(QStringLiteral("1"));

    s.w->SpeedBtnEingangEtikettenDruckenClick();
    QCOMPARE(druck.ausgabe.previews.size(), 1);
    const QString gedruckt = druck.text();
    QCOMPARE(gedruckt.count(QStringLiteral("SN-Q")), 1);
    QVERIFY2(gedruckt.contains(artikel), qPrintable(gedruckt));
    QVERIFY(!gedruckt.contains(QStringLiteral("SN-R")));
    QVERIFY(meldungen(dialoge).isEmpty());
}

TERVANI_TEST_MAIN(TestBuchungsseitenfluss)
#include "tst_buchungsseitenfluss.moc"
