// The settings start on the real main window: the controls it shows, hides,
// captions and disables, and the window at its minimum size with every free
// field and remark shown. With TERVANI_SCREENSHOT_DIR set, the main window
// and the settings form's pages are saved there as PNG files.
#include "StartedDataModule.h"
#include "TestDialogs.h"
#include "TestMain.h"

#include "HauptFormular.h"
#include "Programm.h"
#include "datamodule/DataModuleMain.h"
#include "settings/EinstellungenFormular.h"

#include <memory>

using namespace TervaniTest;

// One long slot does all the checks on a single main window and settings form. The two helpers
// stand outside the private slots, so Qt Test does not run them as tests.
class TestEinstellungsfenster : public QObject {
    Q_OBJECT

    void setzen(const char* tabelle, Db::Connection* con, const QVariantMap& werte) {
        // Table and column names cannot be bound as parameters, so they go into the SQL text and
        // only the value is bound. There is no WHERE: each UPDATE sets the column in all rows of
        // the table.
        for (auto it = werte.begin(); it != werte.end(); ++it)
            con->execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(QLatin1String(tabelle), it.key()), {it.value()});
    }
    // Does nothing unless the folder variable is set. The result of save is not checked, so a
    // picture that cannot be written does not fail the test.
    static void speichern(QWidget* w, const QString& name) {
        const QString ordner = qEnvironmentVariable("TERVANI_SCREENSHOT_DIR");
        if (!ordner.isEmpty()) w->grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
    }

private slots:
    void startAufDemHauptfenster() {
        StartedDataModule dm;
        QVERIFY2(dm.isValid(), qPrintable(dm.errorString()));
        // Clerks 1 and 4 are set with a gap between them; the clerk list must later hold 2
        // entries.
        QVariantMap system{{"STAMMD_ANZ_SICHTB_FREIFELDER", 10}, {"WE_ANZ_SICHTB_BEMERKUNGSFELDER", 10}, {"WA_ANZ_SICHTB_BEMERKUNGSFELDER", 10}, {"WU_ANZ_SICHTB_BEMERKUNGSFELDER", 10}, {"LAGERORTVORSCHLAG", "AF1"}, {"SACHBEARBEITER1", "Anna"}, {"SACHBEARBEITER4", "Dora"}, {"BEZEICHNUNG_WE_BEMERKUNG3", "Charge"}, {"WEWAWU_NACHSCHLAGEFELDER_MODUS", "G"}};
        for (int k = 1; k <= 10; ++k) system.insert(QStringLiteral("BEZEICHNUNG_FREIFELD%1").arg(k), QStringLiteral("Feld %1").arg(k));
        setzen("ALSYSTEM", DataModuleMain->ZConMain, system);
        setzen("ALSYSTEMPRV", DataModuleMain->ZConPrv, {{"RIGHTS", "N"}, {"BILD_ZEIGEN", "N"}});
        // The settings were written by SQL past the running data module, so it is started again
        // before any window reads them.
        QVERIFY(dm.neuStarten());
        Dlg::TestDialogs dialoge;
        UBereicheAnmelden();
        auto w = std::make_unique<THauptFormular>();
        // The form is a child of w and is also owned by this unique_ptr. It must go before w, or w
        // would delete it first and the pointer a second time. Declared after w, it also goes
        // first when a failed check leaves the slot early.
        auto form = std::make_unique<TEinstellungenFormular>(w.get());

        QVERIFY(w->windowTitle().endsWith(QStringLiteral(" (Lokal)")));
        QVERIFY(!w->SpeedBtnSchreibschutz->isEnabled() && !w->SpeedBtnZugLagerorteSperren->isEnabled());
        QVERIFY(!w->EditWareneingangMenge->isEnabled());
        QCOMPARE(w->LblFreifeld10->text(), QStringLiteral("Feld 10"));
        // The action's object name is Freifeld21, yet it carries the caption of field 2.
        QCOMPARE(w->PopupMenuSortierung->findChild<QAction*>("Freifeld21")->text(), QStringLiteral("Feld 2"));
        QCOMPARE(w->LblWareneingangNameBemerkung3->text(), QStringLiteral("Charge"));
        QCOMPARE(w->CmbBoxWarenausgangSachbearbeiter->count(), 2);
        // Remarks 5 and 6 are the two sides of a boundary: the fifth only offers its list, the
        // sixth takes free text.
        QVERIFY(!w->CmbBoxWarenumbuchungBemerkungen5->isEditable());
        QVERIFY(w->CmbBoxWarenumbuchungBemerkungen6->isEditable());
        // Follows from BILD_ZEIGEN = 'N' above.
        QVERIFY(!w->PageCtrlStammdaten->isTabVisible(w->PageCtrlStammdaten->indexOf(w->TabSheetBild)));
        // Purchasing is on ('J'): its window exists and the button shows.
        QVERIFY(w->SpeedBtnBestellwesen->isVisibleTo(w.get()));
        QVERIFY(w->findChild<QDialog*>(QStringLiteral("BestellwesenFormular")));

        // At its minimum size every shown free field and remark keeps a usable size.
        w->resize(w->minimumSize());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The toolbar's shown buttons stand side by side inside the window, none over another.
        int rechts = 0;
        // Goes through the direct children in their child order, which therefore has to run from
        // left to right. QRect::right() is x + width - 1, hence the + 1: a button at 10 with width
        // 20 ends at 29, and the next may start at 30.
        for (QWidget* k : w->PanWerkzeugleiste->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!k->isVisible()) continue;
            QVERIFY2(k->x() >= rechts, qPrintable(k->objectName()));
            rechts = k->geometry().right() + 1;
        }
        QVERIFY(rechts <= w->PanWerkzeugleiste->width());
        for (QWidget* seite : {w->TabSheetStammdaten, w->TabSheetWareneingang, w->TabSheetWarenausgang, w->TabSheetWarenumbuchung}) {
            w->PageCtrlMain->setCurrentWidget(seite);
            // The article page lies in a tab widget inside the first main page, so it has to be
            // brought to the front as well.
            if (seite == w->TabSheetStammdaten) w->PageCtrlStammdaten->setCurrentWidget(w->TabSheetArtikel);
            // Lets the layout settle before sizes are read.
            QCoreApplication::processEvents();
            // Matches names such as DBEditFreifeld10 or CmbBoxWarenumbuchungBemerkungen5, with or
            // without digits at the end.
            for (QWidget* feld : seite->findChildren<QWidget*>(QRegularExpression("^(DBEditFreifeld|CmbBoxWare.*Bemerkungen)\\d*$"))) {
                // Fields that the settings hide, or that lie on a page not in front, are not
                // measured.
                if (!feld->isVisibleTo(w.get()) || !feld->isVisible()) continue;
                QVERIFY2(feld->width() >= 40 && feld->height() >= 14, qPrintable(feld->objectName()));
            }
            speichern(w.get(), seite->objectName());
        }
        form->show();
        for (int i = 0; i < form->PageCtrlEinstellungen->count(); ++i) {
            form->PageCtrlEinstellungen->setCurrentIndex(i);
            QCoreApplication::processEvents();
            speichern(form.get(), QStringLiteral("Einstellungen_%1").arg(i));
        }
        // Checked after every page has been in front, so a page that forced the form to grow would
        // show here.
        QCOMPARE(form->size(), QSize(821, 604));
        form.reset();
        w.reset();
    }
};

TERVANI_TEST_MAIN(TestEinstellungsfenster)
#include "tst_einstellungsfenster.moc"
