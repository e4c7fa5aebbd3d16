// The location chart window, offscreen: its start registration and form, the
// quantity under the wheel, picking a location by bar and by height, and the
// hand-back by caption into the booking page controls it is offered.
#include "TestDialogs.h"
#include "TestMain.h"

#include "bookings/chart/GrafikFormular.h"
#include "events/Registrierung.h"
#include "routines/LagerortChart.h"
#include "routines/UtilityGrafik.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWheelEvent>
#include <memory>

namespace {

// The booking page controls as the chart sees them.
class FakeSeiten : public TGrafikSeitenSicht {
public:
    // Each combo box gets the same three entries, chosen to tell kinds of matching apart: entry 1
    // carries a stock suffix, so "L2 | 1" equals no entry but begins entry 1, while "L22 | 1"
    // shares only its first two characters. Index 0 is preselected, so a changed selection and a
    // cleared one (-1) both show.
    FakeSeiten() {
        for (QComboBox* c : {&we, &wa, &wuAus, &wuEin}) {
            c->addItems({"L1 | 1", "L2 | 1 [Bstd.: 4]", "L22 | 1"});
            c->setCurrentIndex(0);
        }
        // This registration is the only link between the chart window and these controls; no test
        // passes them to the window directly.
        TEreignisse::instanz().sichtAnmelden(this);
    }
    // The order of the pointers is fixed by the struct, so two fields of the same type swapped
    // here would still compile. Both transfer boxes share one quantity field. The casts are needed
    // because the members are const inside this const method, while the chart has to write to
    // them.
    TGrafikSeitenfelder grafikSeitenfelder() const override {
        return {const_cast<QComboBox*>(&we), const_cast<QLineEdit*>(&weMenge), const_cast<QComboBox*>(&wa),
                const_cast<QLineEdit*>(&waMenge), const_cast<QComboBox*>(&wuAus), const_cast<QComboBox*>(&wuEin),
                const_cast<QLineEdit*>(&wuMenge)};
    }
    QComboBox we, wa, wuAus, wuEin;
    QLineEdit weMenge, waMenge, wuMenge;
};

// Sends one vertical wheel event; 120 is one notch in Qt's units, and the sign gives the
// direction. sendEvent delivers before it returns, so the caller can check the result at once.
void rad(QWidget* w, int schritt) {
    QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, schritt), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The controls that stay hidden unless the window is opened through grafikZeigen.
QList<QWidget*> fuenf(TGrafikFormular& f) {
    return {f.LblGrafikMenge, f.EditGrafikMenge, f.UpDownGrafikMenge, f.LblGrafikLagerortUeberschrift,
            f.LblGrafikLagerort};
}

} // namespace

// Qt Test runs init and cleanup around every test function and every data row, so each one starts
// with a new window, model and set of page controls.
class TestGrafikFormular : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startUndFormular();
    void mausrad();
    void balkenKlick();
    void klickNachHoehe();
    void okNachCaption_data();
    void okNachCaption();
    void anzeigenUebernimmtSeitenwerte();
    void tastatur();
    void beschriftung_data();
    void beschriftung();

private:
    std::unique_ptr<QWidget> m_haupt;
    std::unique_ptr<FakeSeiten> m_seiten;
    std::unique_ptr<Dlg::TestDialogs> m_dialoge;
    // Borrowed: the start entry creates the window in init and frees it in cleanup, so the pointer
    // is good only between the two.
    TGrafikFormular* f = nullptr;
};

// The page controls and the main window exist before the chart window is created, and cleanup
// takes them down in the opposite order.
void TestGrafikFormular::init() {
    m_dialoge = std::make_unique<Dlg::TestDialogs>();
    m_haupt = std::make_unique<QWidget>();
    m_haupt->resize(1010, 757);
    m_seiten = std::make_unique<FakeSeiten>();
    GrafikFormularAnmelden();
    // The window is created through its start entry, not by a constructor call, so every test also
    // exercises the registration.
    for (const TStartfenster& s : UStartfenster())
        if (s.name == QLatin1String("GrafikFormular")) s.erzeugen(m_haupt.get());
    f = GrafikFormular;
    QVERIFY(f);
    TLagerortChartModell* m = f->modell();
    // Receipt bars: own stock at L1, the others of the choice below.
    m->serie(1).hinzufuegen(5, 0, "L1 | 1", GrafikGruen);
    // The arguments are quantity, row, caption and colour. A quantity of 0 still occupies row 1.
    m->serie(1).hinzufuegen(0, 1, "L2 | 1", GrafikGelb);
    m->serie(1).hinzufuegen(7, 2, "L22 | 1 (01.02.2024)", GrafikBlau);
    // Row 0 is used in series 1 as well, but with another location, so the label reveals which
    // series answered a click.
    m->serie(4).hinzufuegen(3, 0, "L2 | 1 (03.03.2024)", GrafikGruen);
    // This global outlives the window; without the reset, a value from one data row would reach
    // the next.
    GrafikLagerort.clear();
}

void TestGrafikFormular::cleanup() {
    // The window goes first, while the main window it was created with and the page controls still
    // exist. The two checks then make sure that no global still points to it.
    for (const TStartfenster& s : UStartfenster())
        if (s.name == QLatin1String("GrafikFormular")) s.freigeben();
    QVERIFY(!GrafikFormular);
    QVERIFY(!UGrafikModell());
    m_seiten.reset();
    m_haupt.reset();
    m_dialoge.reset();
}

void TestGrafikFormular::startUndFormular() {
    // Starts at -1 so that a missing start entry fails the comparison below.
    int platz = -1;
    for (const TStartfenster& s : UStartfenster())
        if (s.name == QLatin1String("GrafikFormular")) platz = s.platz;
    QCOMPARE(platz, Startplatz::GrafikFormular);
    // Global accessor, window and chart share one model, which is why bars added through
    // f->modell() in the tests reach the chart.
    QCOMPARE(UGrafikModell(), f->modell());
    QCOMPARE(f->ChartWareneingang->modell(), f->modell());
    QCOMPARE(f->windowTitle(), QStringLiteral("MORVEL Lager 2 - Grafik"));
    QCOMPARE(f->size(), QSize(688, 453));
    // isHidden is used because isVisible would be false for every child of a window that is not
    // shown yet, and so would prove nothing.
    for (QWidget* w : fuenf(*f)) QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    QCOMPARE(f->UpDownGrafikMenge->minimum(), 1);
    QCOMPARE(f->UpDownGrafikMenge->maximum(), 32767);
    QCOMPARE(f->SpeedBtnGrafikOk->toolTip(), QStringLiteral("Schließt das Formular und übernimmt die Daten"));
    QCOMPARE(f->SpeedBtnGrafikCancel->toolTip(),
             QStringLiteral("Schließt das Formular ohne die Daten zu übernehmen"));

    // The opener's settings; closing hides the five controls again.
    TGrafikOeffnung o;
    o.caption = QStringLiteral("Warenumbuchung/Eingangslagerort");
    o.mengeZeigen = false;
    // The answer has to be set before grafikZeigen is called, since it runs while that call is in
    // progress.
    m_dialoge->answerWindow([this](QDialog&) {
        // The check macros leave with a plain return, which does not compile in a lambda returning
        // int. The inner void lambda takes that return, and the cancel click after it runs even
        // when a check fails.
        [&] {
            QVERIFY(f->EditGrafikMenge->isHidden());
            QVERIFY(!f->LblGrafikLagerort->isHidden());
            // With no series set in o, series 1 is on and series 4 off.
            QVERIFY(f->modell()->serie(1).aktiv && !f->modell()->serie(4).aktiv);
        }();
        f->SpeedBtnGrafikCancelClick();
        return int(QDialog::Rejected);
    });
    QCOMPARE(f->grafikZeigen(o), int(QDialog::Rejected));
    // Closing hides the controls but leaves the caption in place.
    QCOMPARE(f->windowTitle(), o.caption);
    for (QWidget* w : fuenf(*f)) QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
}

void TestGrafikFormular::mausrad() {
    f->EditGrafikMenge->setText("1");
    // Down from 1 the quantity stays at 1, the lower limit.
    rad(f, -120);
    QCOMPARE(f->EditGrafikMenge->text(), QStringLiteral("1"));
    rad(f, 120);
    QCOMPARE(f->EditGrafikMenge->text(), QStringLiteral("2"));
    // Upwards the wheel is not held by the up-down control's maximum of 32767: one notch gives
    // 32768.
    f->EditGrafikMenge->setText("32767");
    rad(f, 120);
    QCOMPARE(f->EditGrafikMenge->text(), QStringLiteral("32768"));
    // The wheel over the chart is the window's too.
    rad(f->ChartWareneingang, -120);
    QCOMPARE(f->EditGrafikMenge->text(), QStringLiteral("32767"));
}

void TestGrafikFormular::balkenKlick() {
    // The caption decides whether a bar click also sets the quantity. For "Warenausgang", bar 2
    // replaces the 1 with its stock of 7; for "Wareneingang" below, bar 0 with stock 5 leaves the
    // 1 alone. In both cases the label loses a date in brackets.
    f->setWindowTitle("Warenausgang");
    f->EditGrafikMenge->setText("1");
    f->ChartWareneingangClickSeries(1, 2);
    QCOMPARE(f->LblGrafikLagerort->text(), QStringLiteral("L22 | 1"));
    QCOMPARE(f->EditGrafikMenge->text(), QStringLiteral("7")); // the location's stock
    f->setWindowTitle("Wareneingang");
    f->EditGrafikMenge->setText("1");
    f->ChartWareneingangClickSeries(1, 0);
    QCOMPARE(f->LblGrafikLagerort->text(), QStringLiteral("L1 | 1"));
    QCOMPARE(f->EditGrafikMenge->text(), QStringLiteral("1"));
}

void TestGrafikFormular::klickNachHoehe() {
    // The window must be shown so that the chart has its real size for the heights and clicks
    // below.
    f->show();
    f->ChartWareneingang->setBalkenProSeite(15);
    TLagerortChart* c = f->ChartWareneingang;
    int yZeile2 = -1, yDarueber = -1;
    // Searches from the top for the first pixel above the bars (negative position) and the first
    // one in row 2, so the test depends on no fixed pixel values.
    for (int y = 0; y < c->height(); ++y) {
        if (yDarueber < 0 && c->positionBeiHoehe(y) < 0) yDarueber = y;
        if (yZeile2 < 0 && c->positionBeiHoehe(y) == 2) yZeile2 = y;
    }
    QVERIFY(yZeile2 > 0 && yDarueber >= 0);
    // Beside the bar, at the height of row 2.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 5, yZeile2));
    QCOMPARE(f->LblGrafikLagerort->text(), QStringLiteral("L22 | 1"));
    // Above the first bar: nothing changes.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 5, yDarueber));
    QCOMPARE(f->LblGrafikLagerort->text(), QStringLiteral("L22 | 1"));
    // A row without a bar empties the label.
    f->ChartWareneingangMouseDown(Qt::LeftButton, 9);
    QCOMPARE(f->LblGrafikLagerort->text(), QString());
    // Series 1 off: the label comes from series 4.
    f->modell()->serieAktivieren(1, false);
    f->modell()->serieAktivieren(4, true);
    // Row 0 would give "L1 | 1" from series 1, so "L2 | 1" can only come from series 4.
    f->ChartWareneingangMouseDown(Qt::LeftButton, 0);
    QCOMPARE(f->LblGrafikLagerort->text(), QStringLiteral("L2 | 1"));
    f->hide();
}

// In the column of selections, -1 means that the box ends up with nothing selected.
void TestGrafikFormular::okNachCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("lagerort");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QList<int>>("gewaehlt"); // we, wa, wuAus, wuEin
    QTest::addColumn<QStringList>("mengen");  // we, wa, wu
    QTest::addColumn<QString>("grafikLagerort");
    const QStringList keine{"", "", ""};
    // Goods receipt compares whole entries: "L2 | 1" is not equal to "L2 | 1 [Bstd.: 4]", so the
    // selection is cleared, yet the quantity 4 is still handed over.
    QTest::newRow("Wareneingang gleich") << "Wareneingang"
                                         << "L2 | 1"
                                         << "4" << QList<int>{-1, 0, 0, 0}
                                         << QStringList{"4", "", ""} << "";
    QTest::newRow("Wareneingang L22") << "Wareneingang"
                                      << "L22 | 1"
                                      << "4" << QList<int>{2, 0, 0, 0}
                                      << QStringList{"4", "", ""} << "";
    // Goods issue matches by the beginning: "L2 | 1" finds "L2 | 1 [Bstd.: 4]" at index 1.
    QTest::newRow("Warenausgang Anfang") << "Warenausgang"
                                         << "L2 | 1"
                                         << "3" << QList<int>{0, 1, 0, 0}
                                         << QStringList{"", "3", ""} << "";
    QTest::newRow("Umbuchung Ausgang") << "Warenumbuchung/Ausgangslagerort"
                                       << "L2 | 1"
                                       << "2"
                                       << QList<int>{0, 0, 1, 0} << QStringList{"", "", "2"} << "";
    // Only the location goes back for the receiving side; the 2 in the window is dropped and the
    // shared transfer quantity stays empty.
    QTest::newRow("Umbuchung Eingang ohne Menge") << "Warenumbuchung/Eingangslagerort"
                                                  << "L22 | 1"
                                                  << "2"
                                                  << QList<int>{0, 0, 0, 2} << keine << "";
    // The overview caption touches no page control and puts the location into the global instead.
    QTest::newRow("Lageruebersicht") << QString::fromUtf8("Lagerübersicht") << "L22 | 1"
                                     << "2"
                                     << QList<int>{0, 0, 0, 0} << keine << "L22 | 1";
    // An empty label keeps the page's entry; an empty quantity its quantity.
    QTest::newRow("leerer Lagerort") << "Warenausgang"
                                     << ""
                                     << "" << QList<int>{0, 0, 0, 0} << keine << "";
    QTest::newRow("Lageruebersicht leer") << QString::fromUtf8("Lagerübersicht") << ""
                                          << "" << QList<int>{0, 0, 0, 0}
                                          << keine << "vorher";
    // A location that is not in the list clears the selection, unlike an empty label, which leaves
    // it alone.
    QTest::newRow("unbekannt") << "Wareneingang"
                               << "Z9 | 9"
                               << "" << QList<int>{-1, 0, 0, 0} << keine << "";
}

// The window is never opened here: caption, label and quantity are set by hand, and the OK handler
// works from these three alone.
void TestGrafikFormular::okNachCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, lagerort);
    QFETCH(QString, menge);
    QFETCH(QList<int>, gewaehlt);
    QFETCH(QStringList, mengen);
    QFETCH(QString, grafikLagerort);
    // Gives the global a value that an empty label must not overwrite; in the other rows it starts
    // empty from init.
    if (caption == QString::fromUtf8("Lagerübersicht") && lagerort.isEmpty()) GrafikLagerort = QStringLiteral("vorher");
    f->setWindowTitle(caption);
    f->LblGrafikLagerort->setText(lagerort);
    f->EditGrafikMenge->setText(menge);
    f->SpeedBtnGrafikOkClick();
    FakeSeiten& s = *m_seiten;
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE((QList<int>{s.we.currentIndex(), s.wa.currentIndex(), s.wuAus.currentIndex(), s.wuEin.currentIndex()}),
             gewaehlt);
    QCOMPARE((QStringList{s.weMenge.text(), s.waMenge.text(), s.wuMenge.text()}), mengen);
    QCOMPARE(GrafikLagerort, grafikLagerort);
    QCOMPARE(f->result(), int(QDialog::Accepted));
}

// For "Wareneingang" the window takes over the page's quantity and selected location on opening;
// the second part shows that this depends on the caption.
void TestGrafikFormular::anzeigenUebernimmtSeitenwerte() {
    m_seiten->weMenge.setText("12");
    m_seiten->we.setCurrentIndex(2);
    TGrafikOeffnung o;
    o.caption = QStringLiteral("Wareneingang");
    m_dialoge->answerWindow([this](QDialog& d) {
        d.show(); // the show handler runs
        [&] {
            QCOMPARE(f->EditGrafikMenge->text(), QStringLiteral("12"));
            QCOMPARE(f->LblGrafikLagerort->text(), QStringLiteral("L22 | 1"));
            QCOMPARE(f->ChartWareneingang->balkenProSeite(), 15);
            for (QWidget* w : fuenf(*f)) QVERIFY(!w->isHidden());
            // Centred on the main window.
            QVERIFY((f->frameGeometry().center() - m_haupt->frameGeometry().center()).manhattanLength() < 40);
        }();
        // The cancel handler sets the dialog's result, which is then passed on as the answer and
        // comes back from grafikZeigen.
        f->SpeedBtnGrafikCancelClick();
        return d.result();
    });
    QCOMPARE(f->grafikZeigen(o), int(QDialog::Rejected));
    QCOMPARE(m_seiten->we.currentIndex(), 2);

    // Another caption starts at 1 with no location.
    o.caption = QStringLiteral("Warenumbuchung/Ausgangslagerort");
    m_dialoge->answerWindow([this](QDialog& d) {
        d.show();
        [&] {
            // The page still holds 12 and the window showed 12 before, so the 1 proves a fresh
            // start and not a leftover.
            QCOMPARE(f->EditGrafikMenge->text(), QStringLiteral("1"));
            QCOMPARE(f->LblGrafikLagerort->text(), QString());
        }();
        f->SpeedBtnGrafikCancelClick();
        return d.result();
    });
    f->grafikZeigen(o);
}

void TestGrafikFormular::tastatur() {
    TGrafikOeffnung o;
    o.caption = QStringLiteral("Wareneingang");
    m_dialoge->answerWindow([this](QDialog& d) {
        d.show();
        // Tab goes quantity, OK, Abbrechen.
        QStringList kette;
        QWidget* w = f->EditGrafikMenge;
        // The focus chain is a ring, so the walk ends when it is back at the quantity field.
        // Widgets that are hidden or not reachable by Tab are skipped, which is why the window has
        // to be shown first.
        do {
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) kette << w->objectName();
            w = w->nextInFocusChain();
        } while (w != f->EditGrafikMenge);
        [&] {
            QCOMPARE(kette, (QStringList{"EditGrafikMenge", "SpeedBtnGrafikOk", "SpeedBtnGrafikCancel"}));
        }();
        // Escape cancels without handing anything back.
        f->LblGrafikLagerort->setText("L2 | 1");
        QTest::keyClick(f, Qt::Key_Escape);
        return d.result();
    });
    QCOMPARE(f->grafikZeigen(o), int(QDialog::Rejected));
    QCOMPARE(m_seiten->we.currentIndex(), 0);
    QVERIFY(f->EditGrafikMenge->isHidden());
}

void TestGrafikFormular::beschriftung_data() {
    QTest::addColumn<QString>("beschriftung");
    QTest::addColumn<QString>("lagerort");
    QTest::newRow("ohne Klammer") << "A-01 | 2"
                                  << "A-01 | 2";
    QTest::newRow("mit Datum") << "A-01 | 2 (01.02.2024)"
                               << "A-01 | 2";
    QTest::newRow("leer") << ""
                          << "";
    // Only a bracket after a blank starts the part that is cut off: "A-01 | 2 (01.02.2024)"
    // becomes "A-01 | 2", while "A(1) | 2" keeps its bracket as part of the location.
    QTest::newRow("Klammer ohne Blank") << "A(1) | 2"
                                        << "A(1) | 2";
}

void TestGrafikFormular::beschriftung() {
    QFETCH(QString, beschriftung);
    QFETCH(QString, lagerort);
    QCOMPARE(Grafik_LagerortAusBeschriftung(beschriftung), lagerort);
}

TERVANI_TEST_MAIN(TestGrafikFormular)
#include "tst_grafikformular.moc"
