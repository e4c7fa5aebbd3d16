// The shared dialog and display routines: the small message table, the wait
// window, own button captions, the question that can be switched off and its
// switch in ALSYSTEMPRV, the article picture and the sorting by title marks.
#include "StartedDataModule.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "routines/UtilityDialoge.h"
#include "db/MemDataset.h"
#include "TestDialogs.h"
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"

#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

using Dlg::Kind;

namespace {

// Reads one column of the settings row with a plain QSqlQuery on the private connection, past the
// table component, so a change counts only once it is really stored. The column name is pasted in
// because an identifier cannot be bound; the callers pass literals. A failed statement or an empty
// table gives "<Fehler>", which matches neither "J" nor "N" and makes the comparison fail visibly.
QString privatWert(const QString& spalte) {
    QSqlQuery q(DataModuleMain->ZConPrv->database_());
    if (!q.exec(QStringLiteral("SELECT %1 FROM ALSYSTEMPRV").arg(spalte)) || !q.next()) return QStringLiteral("<Fehler>");
    return q.value(0).toString();
}

// The format is passed apart from the file name, so name and content can be chosen independently:
// "Palette.JPG" is written with the "JPEG" writer. The file lives in the caller's temporary
// directory and goes when that object does.
QString bildDatei(const QTemporaryDir& dir, const QString& name, const char* format, QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    const QString path = dir.filePath(name);
    img.save(path, format);
    return path;
}

} // namespace

// Each test that expects dialogs makes its own TestDialogs, so entry 0 of shown() is the first
// dialog of that test. Only meldungAbschalten starts a data module; the picture and sorting tests
// work on local widgets and in-memory datasets.
class UtilityDialogeTest : public QObject {
    Q_OBJECT

private slots:
    // The kind travels as int and is cast back in the test, which spares the enum a metatype
    // declaration of its own.
    void meldungAnzeigen_data() {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << int(Kind::Error)
                           << "Keine freie Verbindung zur Datenbank - der Lieferant konnte nicht aus dem Pool gelöscht werden";
        QTest::newRow("2") << 2 << int(Kind::Warning) << "Der Lieferant konnte nicht aus dem Pool gelöscht werden";
        QTest::newRow("100") << 100 << int(Kind::Information) << "An diesem Lagerort lagern zur Zeit keine Artikel";
        QTest::newRow("150") << 150 << int(Kind::Information) << "Dieser Lieferant liefert zur Zeit keine Artikel";
        QTest::newRow("151") << 151 << int(Kind::Information) << "Dieser Lieferant ist im Pool des aktuellen Artikel schon vorhanden";
        // 101 has no entry in the table: the dialog is still opened, with the kind that was asked
        // for and an empty text.
        QTest::newRow("no text") << 101 << int(Kind::Information) << "";
    }
    void meldungAnzeigen() {
        QFETCH(int, nummer);
        QFETCH(int, typ);
        QFETCH(QString, text);
        Dlg::TestDialogs dialogs;
        QVERIFY(UMeldungAnzeigen(Kind(typ), nummer));
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown()[0].text, text);
        QCOMPARE(dialogs.shown()[0].kind, Kind(typ));
        QCOMPARE(dialogs.shown()[0].buttons, int(Dlg::Ok));
        // In another message language the German table shows nothing.
        QVERIFY(UMeldungAnzeigen(Kind(typ), nummer, 1));
        // shown() keeps counting over the whole test, so a size that is still 1 means the second
        // call reported success without opening a dialog.
        QCOMPARE(dialogs.shown().size(), 1);
    }

    void wartefenster() {
        Dlg::TestDialogs dialogs;
        // The caller takes over the returned window and has to delete it; the unique_ptr does that
        // here. The window is already visible when the routine returns, so the caller can go on
        // with its work behind it.
        std::unique_ptr<QWidget> w(UWartefensterZeigen("Geeignete Lagerorte werden eingelesen.."));
        QVERIFY(w->isVisible());
        QCOMPARE(w->height(), 88);
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(dialogs.shown().last().kind, Kind::Wait);
        QCOMPARE(dialogs.shown().last().text, QStringLiteral("Geeignete Lagerorte werden eingelesen.."));
    }

    void dialogMitKnopftexten() {
        Dlg::TestDialogs dialogs;
        // The answers are used up in the order they are queued: Yes goes to the first question
        // below, Cancel to the second.
        dialogs.answer(Dlg::Yes);
        dialogs.answer(Dlg::Cancel);
        const QString frage = "Möchten Sie einen Auftrag oder ein Angebot erstellen";
        // The result is the standard button code, not the caption or its position: with the
        // captions "Auftrag" and "Angebot" the answer still comes back as Dlg::Yes.
        QCOMPARE(UDialogMitKnopftexten(frage, Kind::Confirmation, Dlg::Yes | Dlg::No, {"Auftrag", "Angebot"}), int(Dlg::Yes));
        // Three buttons but two captions: a button without a caption of its own is allowed and
        // reports its usual code.
        QCOMPARE(UDialogMitKnopftexten(frage, Kind::Confirmation, Dlg::Yes | Dlg::No | Dlg::Cancel, {"Auftrag", "Angebot"}),
                 int(Dlg::Cancel));
        const Dlg::Shown& s = dialogs.shown()[0];
        QCOMPARE(s.text, frage);
        QCOMPARE(s.kind, Kind::Confirmation);
        QCOMPARE(s.buttons, Dlg::Yes | Dlg::No);
        QCOMPARE(s.customButtons, (QStringList{"Auftrag", "Angebot"}));
    }

    // The tick is reported whatever the answer; the kind picks the box type.
    void dialogNichtMehrZeigen_data() {
        // art 0 gives a warning, 1 an information and 2 a confirmation. The first two rows come
        // back ticked, the last two unticked, with Yes and No in both pairs.
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("haken");
        QTest::addColumn<int>("typ");
        QTest::newRow("warning, No, ticked") << 0 << int(Dlg::No) << true << int(Kind::Warning);
        QTest::newRow("information, Yes, ticked") << 1 << int(Dlg::Yes) << true << int(Kind::Information);
        QTest::newRow("confirmation, Yes, not ticked") << 2 << int(Dlg::Yes) << false << int(Kind::Confirmation);
        QTest::newRow("confirmation, No, not ticked") << 2 << int(Dlg::No) << false << int(Kind::Confirmation);
    }
    void dialogNichtMehrZeigen() {
        QFETCH(int, art);
        QFETCH(int, antwort);
        QFETCH(bool, haken);
        QFETCH(int, typ);
        Dlg::TestDialogs dialogs;
        dialogs.answerNotAgain(antwort, haken);
        // Starts as the opposite of the expected tick, so the comparison below holds only if the
        // routine really writes its reference parameter. In the first row haken is true, angehakt
        // starts false and has to become true.
        bool angehakt = !haken;
        const QString text = "Warenausgang gebucht..\rmöchten Sie einen weiteren Warenausgang für diesen Artikel eingeben";
        // The two results are separate: the return value says whether Yes was chosen, the
        // reference carries the tick. Answering No with the tick set gives false and angehakt
        // true.
        QCOMPARE(UDialogNichtMehrZeigen(art, text, angehakt), antwort == Dlg::Yes);
        QCOMPARE(angehakt, haken);
        const Dlg::Shown& s = dialogs.shown()[0];
        QCOMPARE(s.kind, Kind(typ));
        QCOMPARE(s.text, text);
        QCOMPARE(s.buttons, Dlg::Yes | Dlg::No);
        QCOMPARE(s.checkBox, QStringLiteral("Diesen Dialog nicht mehr zeigen.."));
        QCOMPARE(s.height, 150);
    }

    void dialogNichtMehrZeigenOtherKinds() {
        Dlg::TestDialogs dialogs;
        // 3 lies outside the kinds 0 to 2. Starting with true makes it visible that the routine
        // clears the flag even though it asks nothing and returns false.
        bool angehakt = true;
        QVERIFY(!UDialogNichtMehrZeigen(3, "Frage", angehakt));
        QVERIFY(!angehakt);
        QVERIFY(dialogs.shown().isEmpty());
    }

    void meldungAbschalten() {
        // The data module has to be up before anything else here, because both the routine and
        // privatWert go through DataModuleMain.
        TervaniTest::StartedDataModule dm;
        QVERIFY2(dm.isValid(), qPrintable(dm.errorString()));
        Dlg::TestDialogs dialogs;
        UMeldungAbschalten("MELDUNG3");
        // Browse means the edit was posted and not left pending. The neighbour MELDUNG2 still
        // being "J" shows that only the named switch was changed.
        QCOMPARE(DataModuleMain->ZTblSystemPrv->state(), Db::State::Browse);
        QCOMPARE(privatWert("MELDUNG3"), QStringLiteral("N"));
        QCOMPARE(privatWert("MELDUNG2"), QStringLiteral("J"));
        // Only the five switches: any other column stays as it is.
        UMeldungAbschalten("RIGHTS");
        // The name is compared with the known switches before it is used. Had the second statement
        // run, the read below would return "<Fehler>" instead of "J".
        UMeldungAbschalten("MELDUNG3; DROP TABLE ALSYSTEMPRV");
        QCOMPARE(privatWert("RIGHTS"), QStringLiteral("J"));
        QCOMPARE(DataModuleMain->ZTblSystemPrv->state(), Db::State::Browse);
        // An error (dataset closed) is ignored.
        DataModuleMain->ZTblSystemPrv->close();
        UMeldungAbschalten("MELDUNG1");
        QCOMPARE(privatWert("MELDUNG1"), QStringLiteral("J"));
        // Covers all calls of this test, the one on the closed dataset included: the routine
        // reports nothing to the user.
        QVERIFY(dialogs.shown().isEmpty());
    }

    void bildLaden() {
        QTemporaryDir dir;
        Widgets::TImage ImgBild;
        QLabel PanBild;
        // Registers the two widgets once; UBildLaden then takes only a path and writes into them.
        // The registration has to be cleared before these local widgets go out of scope, which the
        // end of the test does.
        UBildAnzeigeSetzen(&ImgBild, &PanBild);
        const QString bmp = bildDatei(dir, "Regal.bmp", "BMP", QSize(5, 4));
        // The suffix in capitals shows that letter case does not matter when the picture type is
        // chosen.
        const QString jpg = bildDatei(dir, "Palette.JPG", "JPEG", QSize(8, 6));

        // A bitmap is shown in its own size, a JPEG stretched into the widget. The caption is the
        // file name without its directory.
        QVERIFY(UBildLaden(bmp));
        QVERIFY(!ImgBild.stretch());
        QCOMPARE(ImgBild.picture().size(), QSize(5, 4));
        QCOMPARE(PanBild.text(), QStringLiteral("Regal.bmp"));

        QVERIFY(UBildLaden(jpg));
        QVERIFY(ImgBild.stretch());
        QCOMPARE(ImgBild.picture().size(), QSize(8, 6));
        QCOMPARE(PanBild.text(), QStringLiteral("Palette.JPG"));

        // A bad file keeps what was shown: missing, broken, a BMP named .jpg.
        QFile kaputt(dir.filePath("kaputt.jpg"));
        QVERIFY(kaputt.open(QIODevice::WriteOnly));
        kaputt.write("kein Bild");
        kaputt.close();
        QFile::copy(bmp, dir.filePath("falsch.jpg"));
        // All four run after Palette.JPG was loaded, so 8 x 6, stretched and its name are the
        // state to keep. "falsch.jpg" holds a valid bitmap and is still refused, because the
        // suffix decides which format is expected; "ohne" has no suffix at all.
        for (const QString& schlecht : {dir.filePath("fehlt.jpg"), dir.filePath("kaputt.jpg"), dir.filePath("falsch.jpg"),
                                        dir.filePath("ohne")}) {
            QVERIFY2(!UBildLaden(schlecht), qPrintable(schlecht));
            QCOMPARE(ImgBild.picture().size(), QSize(8, 6));
            QVERIFY(ImgBild.stretch());
            QCOMPARE(PanBild.text(), QStringLiteral("Palette.JPG"));
        }
        UBildAnzeigeSetzen(nullptr, nullptr);
        QVERIFY(!UBildLaden(jpg)); // no main window: nothing to show it in
    }

    void sortierungSetzen() {
        Db::MemDataset ds;
        Db::FieldDef nr;
        nr.name = "NR";
        nr.type = Db::FieldType::Integer;
        ds.setFieldDefs({nr});
        ds.open();
        // The first value is neither the smallest nor the largest, so row 0 tells the orders
        // apart: 2 means unsorted, 1 ascending and 3 descending.
        for (int v : {2, 3, 1}) {
            ds.append();
            ds.fieldByName("NR").setValue(v);
            ds.post();
        }
        USortierungSetzen(&ds, "NR", 1);
        QCOMPARE(ds.sortedFields(), QStringLiteral("NR"));
        QCOMPARE(ds.valueAt(0, 0).toInt(), 1);
        USortierungSetzen(&ds, "NR", 7); // any other flag: descending
        QCOMPARE(ds.sortedFields(), QStringLiteral("NR Desc"));
        QCOMPARE(ds.valueAt(0, 0).toInt(), 3);
    }

    // Title marks as a state machine: which column is marked with which
    // direction after each click, and how the dataset is sorted.
    void gridSortieren() {
        Db::MemDataset ds;
        QVector<Db::FieldDef> defs(3);
        const char* namen[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            defs[i].name = namen[i];
            defs[i].type = Db::FieldType::Integer;
        }
        // B gets a label that differs from its name: the title has to show "Bez" while the sort
        // expression has to use "B".
        defs[1].label = "Bez";
        ds.setFieldDefs(defs);
        ds.open();
        // The rows become (0, 10, 0), (1, 9, 1) and (2, 8, 0). A and B run in opposite directions,
        // so the top row shows which column the dataset is sorted by.
        for (int i = 0; i < 3; ++i) {
            ds.append();
            ds.fieldByName("A").setValue(i);
            ds.fieldByName("B").setValue(10 - i);
            ds.fieldByName("C").setValue(i % 2);
            ds.post();
        }
        Db::DataSource src(&ds);
        Widgets::TDBGrid grid;
        grid.setDataSource(&src);
        // Reads the titles from the grid at each call, so every comparison sees the state after
        // the latest click.
        auto titel = [&] { return QStringList{grid.columnTitle(0), grid.columnTitle(1), grid.columnTitle(2)}; };

        UGridSortieren(&grid, &ds, 1); // no mark yet: nothing happens
        QCOMPARE(titel(), (QStringList{"A", "Bez", "C"}));
        QCOMPARE(ds.sortedFields(), QString());

        // A grid without any mark stays unsorted on a click, so the first mark has to be set by
        // hand to start the state machine.
        grid.setColumnTitle(0, "▼ A");
        UGridSortieren(&grid, &ds, 0); // marked column: turns to ascending
        QCOMPARE(titel(), (QStringList{"▲ A", "Bez", "C"}));
        QCOMPARE(ds.sortedFields(), QStringLiteral("A"));
        UGridSortieren(&grid, &ds, 0); // and back to descending
        QCOMPARE(titel(), (QStringList{"▼ A", "Bez", "C"}));
        QCOMPARE(ds.sortedFields(), QStringLiteral("A Desc"));
        QCOMPARE(ds.valueAt(0, 0).toInt(), 2);

        UGridSortieren(&grid, &ds, 1); // another column takes the mark, descending
        QCOMPARE(titel(), (QStringList{"A", "▼ Bez", "C"}));
        QCOMPARE(ds.sortedFields(), QStringLiteral("B Desc"));
        QCOMPARE(ds.valueAt(0, 1).toInt(), 10);
        UGridSortieren(&grid, &ds, 1);
        QCOMPARE(titel(), (QStringList{"A", "▲ Bez", "C"}));
        UGridSortieren(&grid, &ds, 2); // from an ascending mark as well
        QCOMPARE(titel(), (QStringList{"A", "Bez", "▼ C"}));
        QCOMPARE(ds.sortedFields(), QStringLiteral("C Desc"));

        // The grid has columns 0 to 2. An index past the end has to leave the mark on C as it was.
        UGridSortieren(&grid, &ds, 5); // no such column: nothing happens
        QCOMPARE(titel(), (QStringList{"A", "Bez", "▼ C"}));
    }
};

// The include of the .moc file has to stay: the Q_OBJECT class is defined in this source file, and
// its meta-object code, through which the slots are found, comes from there.
TERVANI_TEST_MAIN(UtilityDialogeTest)
#include "tst_utilitydialoge.moc"
