// Read and edit mode of the article master data, and the refresh of the
// article list against what another workstation changed meanwhile.
#include "StartedDataModule.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "routines/Lesemodus.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

#include <memory>
#include <optional>

namespace {

// The main window as the two routines see it: the mode panel, the editing
// buttons, and which window and pages are showing.
class FakeHauptfenster : public TLesemodusSicht {
public:
    // Keeps just the values of the latest call. The strings stay empty until the first one, which
    // is how ohneHauptfensterNurDatenmengen sees that an unregistered window was not addressed.
    void modusAnzeigen(const QString& t, const QColor& f, const QString& h) override {
        text = t;
        farbe = f;
        hinweis = h;
    }
    void schreibschutzKnoepfeFreigeben(bool an) override { knoepfeAn = an; }
    bool istAktivesFormular() const override { return aktiv; }
    bool stammdatenseiteGezeigt() const override { return stammdaten; }
    bool bildseiteGezeigt() const override { return bild; }
    bool statistikseiteGezeigt() const override { return statistik; }

    QString text;
    QColor farbe;
    QString hinweis;
    // Optional, so that "never told" differs from "told to disable". The read mode tests expect
    // false, and a plain bool starting at false would pass without any call.
    std::optional<bool> knoepfeAn;
    // These defaults describe the one situation in which UDatenAktualisieren re-reads the list:
    // window active, master data page showing, picture and statistics pages not. The tests for a
    // skipped refresh change one of them at a time.
    bool aktiv = true, stammdaten = true, bild = false, statistik = false;
};

// Reads the record the list currently stands on, so the tests can check the article itself apart
// from its record number.
QString artikel() { return DataModuleMain->ZQueryMain->fieldByName("ARTIKELNUMMER").asString(); }
QString bezeichnung() { return DataModuleMain->ZQueryMain->fieldByName("ARTIKELBEZEICHNUNG1").asString(); }

} // namespace

class TestLesemodus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lesemodus();
    void aendernModus();
    void ohneRechtBleibtLesemodus();
    void ohneHauptfensterNurDatenmengen();

    void aktualisierenBleibtAufDemSatz();
    void aktualisierenBleibtAufDemArtikel();
    void aktualisierenGeloeschterArtikelSatznummer();
    void aktualisierenLiestDetails();
    void aktualisierenNichtWennNichtSichtbar_data();
    void aktualisierenNichtWennNichtSichtbar();

private:
    // Has to exist before the other two are set up, because init reads DataModuleMain's
    // connection. cleanup releases the three members in reverse order of creation.
    std::unique_ptr<TervaniTest::StartedDataModule> m_dm;
    std::unique_ptr<FakeHauptfenster> m_fenster;
    std::unique_ptr<Db::Connection> m_anderer; // another workstation
};

// Builds a fresh data module, window and second connection for each test row. The two mode flags
// are globals that outlive a test, so they are set to a known state before the window is
// registered.
void TestLesemodus::init() {
    m_dm = std::make_unique<TervaniTest::StartedDataModule>();
    QVERIFY2(m_dm->isValid(), qPrintable(m_dm->errorString()));
    StammdatenLesemodus = false;
    StammdatenAendernGesperrt = false;
    m_fenster = std::make_unique<FakeHauptfenster>();
    TEreignisse::instanz().sichtAnmelden(m_fenster.get());

    // The second connection copies its settings from the data module's own one, so both work on
    // the same database.
    const Db::Connection& c = *DataModuleMain->ZConMain;
    m_anderer = std::make_unique<Db::Connection>();
    m_anderer->copySettings(c);
    m_anderer->connect();
    // Creates A10 to A80, for example i = 5 gives A50 with the name "Artikel 5". Record n is
    // therefore article A(n*10), and A05 is still free to be sorted in before all of them.
    for (int i = 1; i <= 8; ++i)
        m_anderer->execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1) VALUES (?, ?)"),
                           {QStringLiteral("A%1").arg(i * 10), QStringLiteral("Artikel %1").arg(i)});
    // The supplier that the ZugLiefer row in aktualisierenLiestDetails refers to.
    m_anderer->execute(QStringLiteral("INSERT INTO Lieferanten (LIEFERANTENNUMMER, NAME1) VALUES (1, 'Meier')"));
    // The rows came in over the other connection, so the open list has to be re-read to show them.
    // The count of 8 is the starting point the skipped refresh is measured against.
    QVERIFY(DataModuleMain->ZQueryMain->refresh());
    QCOMPARE(DataModuleMain->ZQueryMain->recordCount(), 8);
}

void TestLesemodus::cleanup() {
    m_anderer.reset();
    m_fenster.reset();
    m_dm.reset();
    StammdatenLesemodus = false;
    StammdatenAendernGesperrt = false;
}

void TestLesemodus::lesemodus() {
    // Moves off the first record on purpose. Without this, the later check for record 1 would hold
    // even if the list had never been reopened.
    DataModuleMain->ZQueryMain->setRecNo(3);
    // The argument chooses the mode: 1 asks for read mode, 0 for edit mode.
    QVERIFY(USchreibschutzSetzen(1));
    QVERIFY(StammdatenLesemodus);
    QCOMPARE(m_fenster->text, QStringLiteral("Lesen"));
    QCOMPARE(m_fenster->farbe, QColor(0, 128, 0));
    QCOMPARE(m_fenster->hinweis, QStringLiteral("Lagerdaten ändern ein/aus"));
    QCOMPARE(m_fenster->knoepfeAn, std::optional<bool>(false));
    // The casts give the three pointers one common type, which the braced list needs.
    for (Db::Dataset* ds : {static_cast<Db::Dataset*>(DataModuleMain->ZQueryMain),
                            static_cast<Db::Dataset*>(DataModuleMain->ZQueryLieferanten),
                            static_cast<Db::Dataset*>(DataModuleMain->ZQueryLager)}) {
        QVERIFY(ds->readOnly());
        // Changing the mode must not leave a dataset closed, so being read-only alone is not
        // enough.
        QVERIFY(ds->active());
    }
    // Reopened: the list stands on its first article.
    QCOMPARE(DataModuleMain->ZQueryMain->recNo(), 1);
    // In read mode edit() throws instead of returning false.
    QVERIFY_THROWS_EXCEPTION(Db::DatabaseError, DataModuleMain->ZQueryMain->edit());
}

void TestLesemodus::aendernModus() {
    // Enters read mode first so that the switch back is a real change. After init the flag is
    // already false, and the checks below could pass without the routine doing anything.
    QVERIFY(USchreibschutzSetzen(1));
    DataModuleMain->ZQueryMain->setRecNo(4);
    QVERIFY(USchreibschutzSetzen(0));
    QVERIFY(!StammdatenLesemodus);
    QCOMPARE(m_fenster->text, QStringLiteral("Ändern"));
    QCOMPARE(m_fenster->farbe, QColor(255, 0, 0));
    QCOMPARE(m_fenster->knoepfeAn, std::optional<bool>(true));
    QVERIFY(!DataModuleMain->ZQueryMain->readOnly());
    QVERIFY(!DataModuleMain->ZQueryLieferanten->readOnly());
    QVERIFY(!DataModuleMain->ZQueryLager->readOnly());
    QCOMPARE(DataModuleMain->ZQueryMain->recNo(), 1);
    // Shows that the list can really be edited, not just that its flag changed. The cancel drops
    // the edit again without storing anything.
    QVERIFY(DataModuleMain->ZQueryMain->edit());
    QVERIFY(DataModuleMain->ZQueryMain->cancel());
}

void TestLesemodus::ohneRechtBleibtLesemodus() {
    StammdatenAendernGesperrt = true;
    QVERIFY(USchreibschutzSetzen(1)); // read mode can always be entered
    // Record 4 serves as a marker: a reopened list would stand on record 1.
    DataModuleMain->ZQueryMain->setRecNo(4);

    Dlg::ScriptedDialogs dialoge;
    // The answer is queued before the call that brings up the message, so the test does not wait
    // for a user.
    dialoge.answer(Dlg::Ok);
    // The request is refused, yet the call returns true. The refusal shows in the message and in
    // the unchanged mode, not in the return value.
    QVERIFY(USchreibschutzSetzen(2));
    QCOMPARE(dialoge.texts(), QStringList{"Sie haben nicht das Recht, die Stammdaten zu ändern"});
    QCOMPARE(dialoge.shown()[0].kind, Dlg::Kind::Information);
    QVERIFY(StammdatenLesemodus);
    QCOMPARE(m_fenster->text, QStringLiteral("Lesen"));
    QCOMPARE(m_fenster->knoepfeAn, std::optional<bool>(false));
    QVERIFY(DataModuleMain->ZQueryMain->readOnly());
    QCOMPARE(DataModuleMain->ZQueryMain->recNo(), 4); // nothing was reopened
}

void TestLesemodus::ohneHauptfensterNurDatenmengen() {
    // Only the registration is removed. The window object lives on, so its empty text can be
    // checked below.
    TEreignisse::instanz().sichtAbmelden(m_fenster.get());
    QVERIFY(USchreibschutzSetzen(1));
    QVERIFY(StammdatenLesemodus);
    QVERIFY(DataModuleMain->ZQueryMain->readOnly());
    QCOMPARE(m_fenster->text, QString());
    // Without a main window nobody looks at the list: no refresh.
    DataModuleMain->ZQueryMain->setRecNo(2);
    m_anderer->execute(QStringLiteral("UPDATE Stammdaten SET ARTIKELBEZEICHNUNG1 = 'neu' WHERE ARTIKELNUMMER = 'A20'"));
    // Returns true although nothing was read. The name is still "Artikel 2" from init, not the
    // "neu" stored by the other workstation.
    QVERIFY(UDatenAktualisieren());
    QCOMPARE(bezeichnung(), QStringLiteral("Artikel 2"));
}

void TestLesemodus::aktualisierenBleibtAufDemSatz() {
    QVERIFY(DataModuleMain->ZQueryMain->setRecNo(5));
    m_anderer->execute(QStringLiteral("UPDATE Stammdaten SET ARTIKELBEZEICHNUNG1 = 'geändert' WHERE ARTIKELNUMMER = 'A50'"));
    QVERIFY(UDatenAktualisieren());
    QCOMPARE(DataModuleMain->ZQueryMain->recNo(), 5);
    QCOMPARE(artikel(), QStringLiteral("A50"));
    QCOMPARE(bezeichnung(), QStringLiteral("geändert"));
    // Controls left disabled after the refresh would keep the display from following the list.
    QVERIFY(!DataModuleMain->ZQueryMain->controlsDisabled());
}

void TestLesemodus::aktualisierenBleibtAufDemArtikel() {
    QVERIFY(DataModuleMain->ZQueryMain->setRecNo(5));
    // Another workstation adds an article before the current one: the list
    // stays on the same article, one record further down.
    m_anderer->execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER) VALUES ('A05')"));
    // A05 becomes record 1 and pushes A50 from 5 to 6. Going back to the old record number would
    // land on A40, so the position has to be found by article.
    QVERIFY(UDatenAktualisieren());
    QCOMPARE(artikel(), QStringLiteral("A50"));
    QCOMPARE(DataModuleMain->ZQueryMain->recNo(), 6);
}

void TestLesemodus::aktualisierenGeloeschterArtikelSatznummer() {
    QVERIFY(DataModuleMain->ZQueryMain->setRecNo(5));
    m_anderer->execute(QStringLiteral("DELETE FROM Stammdaten WHERE ARTIKELNUMMER = 'A50'"));
    // A50 can no longer be found, so the old record number decides. With A10, A20, A30, A40 and
    // A60 in front, record 5 is now A60, the next article.
    QVERIFY(UDatenAktualisieren());
    QCOMPARE(DataModuleMain->ZQueryMain->recNo(), 5);
    QCOMPARE(artikel(), QStringLiteral("A60"));
}

void TestLesemodus::aktualisierenLiestDetails() {
    QVERIFY(DataModuleMain->ZQueryMain->setRecNo(2));
    // The details start out empty, and the list does not move to another article afterwards. The
    // rows counted below can therefore only come from the refresh.
    QVERIFY(DataModuleMain->ZTblLagerorte->isEmpty());
    m_anderer->execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT) VALUES ('A20', 1, 'R1')"));
    m_anderer->execute(
        QStringLiteral("INSERT INTO ZugLiefer (ARTIKELNUMMER, LIEFERANTENNUMMER, NAME1) VALUES ('A20', 1, 'Meier')"));
    QVERIFY(UDatenAktualisieren());
    QCOMPARE(DataModuleMain->ZTblLagerorte->recordCount(), 1);
    QCOMPARE(DataModuleMain->ZQueryZugLieferanten->recordCount(), 1);
}

// Each row sets up a single obstacle, with everything else left as in the case that does refresh.
// A failure thus names the condition that was ignored.
void TestLesemodus::aktualisierenNichtWennNichtSichtbar_data() {
    QTest::addColumn<QString>("lage");
    QTest::newRow("article being edited") << "edit";
    QTest::newRow("picture page") << "bild";
    QTest::newRow("statistics page") << "statistik";
    QTest::newRow("booking page") << "buchung";
    QTest::newRow("main window not active") << "inaktiv";
}

void TestLesemodus::aktualisierenNichtWennNichtSichtbar() {
    QFETCH(QString, lage);
    QVERIFY(DataModuleMain->ZQueryMain->setRecNo(3));
    if (lage == "edit") QVERIFY(DataModuleMain->ZQueryMain->edit());
    if (lage == "bild") m_fenster->bild = true;
    if (lage == "statistik") m_fenster->statistik = true;
    if (lage == "buchung") m_fenster->stammdaten = false;
    if (lage == "inaktiv") m_fenster->aktiv = false;
    // A re-read would be noticed at once: the list would then hold 9 records instead of 8.
    m_anderer->execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER) VALUES ('A05')"));

    // A skipped refresh counts as success too, so the checks that follow look at the data instead.
    QVERIFY(UDatenAktualisieren());
    QCOMPARE(DataModuleMain->ZQueryMain->recordCount(), 8); // not re-read
    QCOMPARE(artikel(), QStringLiteral("A30"));
    // The running edit must survive the call, otherwise the user's input would be lost.
    if (lage == "edit") QCOMPARE(DataModuleMain->ZQueryMain->state(), Db::State::Edit);
}

TERVANI_TEST_MAIN(TestLesemodus)
#include "tst_lesemodus.moc"
