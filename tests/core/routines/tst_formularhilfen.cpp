// The helpers the master-data windows share: the empty-dataset check, the
// panel colour and the sky-blue current row of their grids.

#include "routines/Formularhilfen.h"

#include "db/MemDataset.h"
#include "widgets/DBGrid.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QtTest>

#include "TestMain.h"

class TestFormularhilfen : public QObject {
    Q_OBJECT

private slots:
    void datenmengeLeer();
    void flaecheFaerben();
    void aktuelleZeile_data();
    void aktuelleZeile();
};

void TestFormularhilfen::datenmengeLeer() {
    QVERIFY(UDatenmengeLeer(nullptr));
    Db::MemDataset ds;
    Db::FieldDef f;
    f.name = QStringLiteral("NR");
    f.type = Db::FieldType::Integer;
    ds.setFieldDefs({f});
    QVERIFY(UDatenmengeLeer(&ds)); // closed
    ds.open();
    QVERIFY(UDatenmengeLeer(&ds)); // open, no rows
    ds.append();
    ds.fieldByName(QStringLiteral("NR")).setValue(1);
    ds.post();
    QVERIFY(!UDatenmengeLeer(&ds));
}

// A colour is laid on; an invalid one brings back the style's button colour,
// not the colour set before.
void TestFormularhilfen::flaecheFaerben() {
    QLabel panel;
    UFlaecheFaerben(&panel, Qt::red);
    QCOMPARE(panel.palette().color(QPalette::Window), QColor(Qt::red));
    UFlaecheFaerben(&panel, QColor());
    QCOMPARE(panel.palette().color(QPalette::Window), panel.style()->standardPalette().color(QPalette::Button));
}

void TestFormularhilfen::aktuelleZeile_data() {
    QTest::addColumn<bool>("aktuell");
    QTest::addColumn<bool>("ausgewaehlt");
    QTest::addColumn<QColor>("erwartet");
    const QColor vorher(Qt::green);
    QTest::newRow("aktuell") << true << false << QColor(0xA6, 0xCA, 0xF0);
    QTest::newRow("aktuell und ausgewaehlt") << true << true << vorher;
    QTest::newRow("andere Zeile") << false << false << vorher;
}

void TestFormularhilfen::aktuelleZeile() {
    QFETCH(bool, aktuell);
    QFETCH(bool, ausgewaehlt);
    QFETCH(QColor, erwartet);
    QCOMPARE(UFarbeAktuelleZeile(), QColor(0xA6, 0xCA, 0xF0));
    QImage bild(1, 1, QImage::Format_RGB32);
    QPainter maler(&bild);
    Widgets::CellInfo zelle;
    zelle.currentRow = aktuell;
    zelle.selected = ausgewaehlt;
    Widgets::CellStyle stil;
    stil.background = Qt::green;
    UAktuelleZeileHimmelblau(maler, QRect(), zelle, stil);
    QCOMPARE(stil.background, erwartet);
}

TERVANI_TEST_MAIN(TestFormularhilfen)
#include "tst_formularhilfen.moc"
