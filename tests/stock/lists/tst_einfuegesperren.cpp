// The insert guards of the lists that only their own windows fill: the
// scanner import and picking list, the stock-taking list, the order list.
#include "StartedDataModule.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "lists/ListenRegeln.h"
#include "purchasing/BestellRegeln.h"
#include "stocktaking/InventurRegeln.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

namespace {

Db::Connection& con() { return *DataModuleMain->ZConMain; }

} // namespace

// The fixture's scripted dialogs record each box, so the tests check both that an insert is
// refused and how: the two lists of the data-driven test refuse without a box, the order list
// shows one hint.
class TestEinfuegesperren : public QObject {
    Q_OBJECT
private slots:
    void init() { m_fix.start(); }
    void cleanup() { m_fix.finish(); }

    void einfuegesperren_data();
    void einfuegesperren();
    void bestellungEinfuegenMitHinweis();

private:
    TervaniTest::DataModuleWithDialogs m_fix;
};

void TestEinfuegesperren::einfuegesperren_data() {
    QTest::addColumn<QString>("datenmenge");
    QTest::newRow("Scannerliste") << "ZQueryScannerImport";
    QTest::newRow("Inventur") << "ZQueryInventur";
}

void TestEinfuegesperren::einfuegesperren() {
    QFETCH(QString, datenmenge);
    con().execute("INSERT INTO Stammdaten (ARTIKELNUMMER) VALUES ('A1')");
    DataModuleMain->ZQueryMain->refresh();
    Db::Dataset* ds = DataModuleMain->datenmenge(datenmenge);
    // The dataset may already be active here, so it is opened only when it is not.
    if (!ds->active()) QVERIFY(ds->open());
    // Each list has a switch of its own. A further data row needs its own branch here, since each
    // name but the scanner's falls through to the stock-taking switch.
    const auto erlauben = [&](bool an) {
        if (datenmenge == "ZQueryScannerImport") UScannerImportEinfuegenErlauben(an);
        else UInventurEinfuegenErlauben(an);
    };
    // Set explicitly, so that the refusal does not depend on the state the switch was left in.
    erlauben(false);
    QVERIFY(!ds->insert());
    QCOMPARE(ds->state(), Db::State::Browse);
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
    erlauben(true);
    QVERIFY(ds->insert());
    QCOMPARE(ds->state(), Db::State::Insert);
    // The pending row is dropped unposted, then the guard goes back on.
    ds->cancel();
    erlauben(false);
    QCOMPARE(m_fix.dialoge->shown().size(), 0);
}

void TestEinfuegesperren::bestellungEinfuegenMitHinweis() {
    Db::Query* q = DataModuleMain->ZQueryPrvBestell;
    QVERIFY(q->open());
    QVERIFY(!q->insert());
    QCOMPARE(m_fix.dialoge->texts(),
             QStringList{QString::fromUtf8("Bestellung einfügen ist so nicht möglich - bitte kopieren Sie die "
                                           "Bestellungen mit der Bestellen-Taste aus der Vorschlagsliste")});
    QCOMPARE(m_fix.dialoge->shown().first().kind, Dlg::Kind::Information);
    // The query stays open between the refusal and this insert, so the flag must take effect
    // without reopening.
    BestellungEinfuegenErlaubt = true;
    QVERIFY(q->insert());
    BestellungEinfuegenErlaubt = false;
    q->cancel();
}

TERVANI_TEST_MAIN(TestEinfuegesperren)
#include "tst_einfuegesperren.moc"
