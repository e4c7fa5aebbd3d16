// The bulk definition of storage locations on each kind of stock database:
// the form's layout kinds and preview, the check against Lager in blocks, the
// confirmation, the insert in one transaction and its check against a second
// workstation.
#include "BackendZeilen.h"
#include "TestMain.h"

#include "locations/LagerDefinitionsFormular.h"
#include "routines/Meldungen.h"

#include "db/Query.h"
#include "dialogs/Dialogs.h"

#include <memory>

using TervaniTest::DataModuleWithDialogs;
using TervaniTest::meldung;

namespace {

Db::Connection& con() { return *DataModuleMain->ZConMain; }
// Counts over all warehouses. The expected totals (12, 0, 1) hold only if Lager is empty when a
// test begins.
int anzahlOrte() { return TervaniTest::ersterWert(con(), "SELECT Count(*) FROM Lager").toInt(); }

} // namespace

// Each test runs once per kind of database and drives the form by calling its click handlers
// directly. Answers are queued before the click, because the handler shows its boxes and writes
// its rows before it returns; afterwards the test compares the boxes shown and the rows in Lager.
class TestLagerDefinition : public QObject {
    Q_OBJECT

    DataModuleWithDialogs m_start;
    std::unique_ptr<TLagerDefinitionsFormular> m_f;

    Dlg::ScriptedDialogs& dialoge() { return *m_start.dialoge; }
    // The boxes shown, the wait window of the check left out.
    QStringList boxen() {
        QStringList texte;
        for (const Dlg::Shown& b : dialoge().shown())
            if (b.kind != Dlg::Kind::Wait) texte << b.text;
        return texte;
    }

    // Kind 0 with the counts and start numbers 1, separators "-" and "/".
    void vorgeben(int regale, int boeden, int faecher, int lagerNr = 1) {
        m_f->SpinEditRegalLager->setValue(lagerNr);
        m_f->SpinEditRegalAnzahlRegale->setValue(regale);
        m_f->SpinEditRegalAnzahlBoeden->setValue(boeden);
        m_f->SpinEditRegalAnzahlFaecher->setValue(faecher);
        for (QSpinBox* s : {m_f->SpinEditRegalStartwertRegale, m_f->SpinEditRegalStartwertBoeden,
                            m_f->SpinEditRegalStartwertFaecher})
            s->setValue(1);
        // Only the separator before the compartment is set. The one between rack and shelf keeps
        // the form's own "-", which gives "Regal1-Boden1/Fach1".
        m_f->CmbBoxBoedenTrenner->setCurrentText(QStringLiteral("/"));
    }

    // The expected text of the confirmation: the first name to be created, then the number of
    // locations. That number is the product of the counts that are not 0, so 2, 2, 3 gives 12 and
    // 3, 0, 4 gives 12 as well.
    QString frage(const QString& erster, int anzahl) {
        return meldung(1305) + erster + QStringLiteral("\r\r") + meldung(1306) + QString::number(anzahl) +
               meldung(1307);
    }

private slots:
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    // Has to be set before the first start() in init(), and once is enough because m_start lives
    // as long as the test object.
    void initTestCase() { m_start.wiederverwenden = true; }
    void init() {
        QFETCH_GLOBAL(TervaniTest::Backend, backend);
        TERVANI_SERVER_FOR(backend, server);
        m_start.start(backend, server);
        // A failed check inside start() leaves only that function, so the failure has to be asked
        // for here before a form is built on a data module that did not start.
        if (QTest::currentTestFailed()) return;
        m_f = std::make_unique<TLagerDefinitionsFormular>();
    }
    void cleanup() {
        // The form is destroyed before the fixture finishes, the reverse of the order in init().
        m_f.reset();
        m_start.finish();
    }

    // The layout kinds, the preview and the create button.
    void lagerarten() {
        QCOMPARE(m_f->windowTitle(), QStringLiteral("MORVEL Lager 2 - Lager Definition"));
        QVERIFY(!m_f->SpeedBtnLagerorteErstellen->isEnabled());
        QVERIFY(m_f->LblMusterLagerortbezeichnung->text().isEmpty());
        vorgeben(2, 2, 3);
        QVERIFY(m_f->SpeedBtnLagerorteErstellen->isEnabled());
        QCOMPARE(m_f->LblMusterLagerortbezeichnung->text(), QStringLiteral("Regal1-Boden1/Fach1"));
        // Kind 3 has a single level: changing to it disables shelves and separators and sets the
        // rack count back to 0, which also disables the create button until a count is entered
        // again.
        m_f->RadioGrpLagerart->setItemIndex(3);
        QCOMPARE(m_f->LblUeberschrift->text(), QStringLiteral("Stellplatz-Lager(x) erstellen"));
        QCOMPARE(m_f->LblRegalAnzahlBoeden->text(), QStringLiteral("Deaktiviert"));
        QCOMPARE(m_f->EditRegalBodenBezeichnung->text(), QStringLiteral("Deaktivert"));
        QVERIFY(!m_f->SpinEditRegalAnzahlBoeden->isEnabled());
        QVERIFY(!m_f->CmbBoxRegaleTrenner->isEnabled());
        QVERIFY(!m_f->SpeedBtnLagerorteErstellen->isEnabled());
        QCOMPARE(m_f->SpinEditRegalAnzahlRegale->value(), 0);
        m_f->SpinEditRegalAnzahlRegale->setValue(10);
        m_f->SpinEditRegalStartwertRegale->setValue(5);
        // With one level the preview is just the label and the start number, 5, without a
        // separator.
        QCOMPARE(m_f->LblMusterLagerortbezeichnung->text(), QStringLiteral("Stellplatz5"));
        m_f->RadioGrpLagerart->setItemIndex(2);
        QCOMPARE(m_f->EditRegalBezeichnung->text(), QStringLiteral("Reihe"));
        QVERIFY(m_f->SpinEditRegalAnzahlBoeden->isEnabled());
        QVERIFY(!m_f->SpinEditRegalAnzahlFaecher->isEnabled());
        // Values that differ from the defaults, so that the reset shows: warehouse 7 goes back to
        // 1, start number 1 to 0 and the separator "/" to "-".
        vorgeben(1, 1, 0, 7);
        m_f->SpeedBtnLagerorteInitClick();
        QCOMPARE(m_f->SpinEditRegalLager->value(), 1);
        QCOMPARE(m_f->SpinEditRegalStartwertRegale->value(), 0);
        QCOMPARE(m_f->CmbBoxBoedenTrenner->currentText(), QStringLiteral("-"));
        QVERIFY(!m_f->SpeedBtnLagerorteErstellen->isEnabled());
    }

    // 2 × 2 × 3 from 1: twelve locations of warehouse 2, in odometer order.
    void anlegen() {
        vorgeben(2, 2, 3, 2);
        dialoge().answer(Dlg::Yes);
        m_f->SpeedBtnLagerorteErstellenClick();
        QCOMPARE(boxen(), (QStringList{frage("Regal1-Boden1/Fach1", 12), meldung(1301)}));
        QCOMPARE(anzahlOrte(), 12);
        Db::Query q;
        q.setConnection(&con());
        q.setSql("SELECT LAGER, LAGERORT, GESPERRT, DATUM FROM Lager");
        q.open();
        QStringList namen;
        for (; !q.eof(); q.next()) {
            QCOMPARE(q.value("LAGER").toInt(), 2);
            QCOMPARE(q.value("GESPERRT").toString(), QStringLiteral("N"));
            // DATUM holds the day with midnight as its time, not the moment of creation.
            QCOMPARE(q.fieldByName("DATUM").asDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
            namen << q.value("LAGERORT").toString();
        }
        // The SELECT has no ORDER BY, so the names are sorted here. All numbers have one digit, so
        // text order equals numeric order and the two ends are the lowest and highest combination.
        namen.sort();
        QCOMPARE(namen.first(), QStringLiteral("Regal1-Boden1/Fach1"));
        QCOMPARE(namen.last(), QStringLiteral("Regal2-Boden2/Fach3"));
    }

    // No to the question writes nothing.
    void nein() {
        // A shelf count of 0 drops that level together with its separator, leaving "Regal1/Fach1"
        // and 3 × 4 = 12 locations.
        vorgeben(3, 0, 4);
        dialoge().answer(Dlg::No);
        m_f->SpeedBtnLagerorteErstellenClick();
        QCOMPARE(boxen(), QStringList{frage("Regal1/Fach1", 12)});
        QCOMPARE(anzahlOrte(), 0);
    }

    // One existing name, in any warehouse and in any block, stops everything.
    void vorhanden_data() {
        QTest::addColumn<int>("lagerNr");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("regale");
        QTest::addColumn<int>("boeden");
        QTest::addColumn<int>("faecher");
        // The existing row is in warehouse 5 while the form creates for warehouse 1, so the name
        // alone decides the clash.
        QTest::newRow("anderes Lager") << 5 << "Regal2-Boden1/Fach3" << 2 << 2 << 3;
        // 200 × 100: the 15,000th of 20,000 names.
        QTest::newRow("15000. von 20000") << 1 << "Regal150-Boden100" << 200 << 100 << 0;
    }
    void vorhanden() {
        QFETCH(int, lagerNr);
        QFETCH(QString, name);
        QFETCH(int, regale);
        QFETCH(int, boeden);
        QFETCH(int, faecher);
        con().execute("INSERT INTO Lager (LAGER, LAGERORT) VALUES (?, ?)", {lagerNr, name});
        vorgeben(regale, boeden, faecher);
        // No answer is queued, because the clash has to end the run before the confirmation.
        m_f->SpeedBtnLagerorteErstellenClick();
        QCOMPARE(boxen(), QStringList{meldung(1303)});
        // The check runs under the wait window.
        QCOMPARE(dialoge().shown().size(), 2);
        QCOMPARE(int(dialoge().shown()[0].kind), int(Dlg::Kind::Wait));
        // The one row is the one inserted above.
        QCOMPARE(anzahlOrte(), 1);
    }

    // Names the rules of a single location refuse: nothing is written.
    void unerlaubteNamen_data() {
        QTest::addColumn<QString>("bezeichnung");
        QTest::addColumn<int>("nummer");
        QTest::newRow("Klammer") << "Reg[" << 302;
        // 20 + 7 digits, "-Boden" + 7, "/Fach" + 7: 58 characters.
        QTest::newRow("zu lang") << QString(20, 'R') << 1304;
    }
    void unerlaubteNamen() {
        QFETCH(QString, bezeichnung);
        QFETCH(int, nummer);
        vorgeben(1, 1, 1);
        m_f->EditRegalBezeichnung->setText(bezeichnung);
        // The long label is combined with start numbers of seven digits, so all three parts of the
        // name grow; the bracket case keeps the start number 1 and fails on its character alone.
        if (nummer == 1304)
            for (QSpinBox* s : {m_f->SpinEditRegalStartwertRegale, m_f->SpinEditRegalStartwertBoeden,
                                m_f->SpinEditRegalStartwertFaecher})
                s->setValue(1000000);
        m_f->SpeedBtnLagerorteErstellenClick();
        QCOMPARE(boxen(), QStringList{meldung(nummer)});
        QCOMPARE(anzahlOrte(), 0);
    }

    // Another workstation creates one of the names between the check and the insert.
    void zweiterArbeitsplatz() {
        vorgeben(2, 2, 3);
        Db::Connection andere;
        andere.copySettings(con());
        andere.connect();
        // The fixture's own handler is kept and called first, so the new one adds to it instead of
        // replacing it.
        const auto vorher = m_start.dialoge->onShown;
        m_start.dialoge->onShown = [&](const Dlg::Shown& box) {
            vorher(box);
            // The confirmation comes after the check and before the insert, so a row written at
            // this moment is one the first check cannot have seen.
            if (box.kind == Dlg::Kind::Confirmation)
                andere.execute("INSERT INTO Lager (LAGER, LAGERORT) VALUES (4, 'Regal2-Boden2/Fach2')");
        };
        dialoge().answer(Dlg::Yes);
        m_f->SpeedBtnLagerorteErstellenClick();
        andere.disconnect();
        QCOMPARE(boxen(), (QStringList{frage("Regal1-Boden1/Fach1", 12), meldung(1303)}));
        // The clashing name is the eleventh of the twelve in odometer order. Only the other
        // workstation's row remains, so none of the form's own names may stay behind.
        QCOMPARE(anzahlOrte(), 1);
    }
};

TERVANI_TEST_MAIN(TestLagerDefinition)
#include "tst_lagerdefinition.moc"
