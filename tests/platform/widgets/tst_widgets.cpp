// The data-aware controls over an in-memory dataset: the grid's columns and
// their fields, cursor sync both ways, in-place editing, the paint and mouse
// hooks, lazy reading of large datasets; change events of the controls also
// for values set by code; the navigator; binding a Designer form by name.
#include "TestMain.h"

#include "db/DataSource.h"
#include "db/MemDataset.h"
#include "TestDialogs.h"
#include "widgets/BindForm.h"
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"

#include "ui_BindeTest.h"

#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <memory>

using namespace Widgets;
using Db::FieldDef;
using Db::FieldType;

namespace {

// Sets just name, type and size; the other members keep their defaults. The name is read as
// Latin-1.
FieldDef feld(const char* name, FieldType type, int size = 0) {
    FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = size;
    return d;
}

// The table layout behind lagerDaten. INTERN is hidden and gets no column, so field and column
// numbers differ after BEZ: MENGE is field 5 but column 4.
QVector<FieldDef> lagerFelder() {
    FieldDef nr = feld("ARTIKELNUMMER", FieldType::String, 20);
    nr.label = "Artikelnr.";
    nr.displayWidth = 12;
    FieldDef bez = feld("BEZ", FieldType::String, 50);
    bez.label = "Bezeichnung";
    FieldDef intern = feld("INTERN", FieldType::Integer);
    intern.visible = false;
    FieldDef lager = feld("LAGER", FieldType::Integer);
    FieldDef gesperrt = feld("GESPERRT", FieldType::String, 1);
    FieldDef menge = feld("MENGE", FieldType::Float);
    menge.displayFormat = "0.00";
    return {nr, bez, intern, lager, gesperrt, menge};
}

// An open in-memory dataset with `rows` rows "A000".."Annn"; read again
// lazily (in portions) when `lazy` is set.
std::unique_ptr<Db::MemDataset> lagerDaten(int rows, bool lazy = false) {
    auto ds = std::make_unique<Db::MemDataset>();
    ds->setFieldDefs(lagerFelder());
    ds->open();
    ds->disableControls();
    for (int i = 0; i < rows; ++i) {
        ds->append();
        // Three digits are the minimum width, so row 7 gives A007 and row 5000 gives A5000.
        ds->fieldByName("ARTIKELNUMMER").setValue(QStringLiteral("A%1").arg(i, 3, 10, QChar('0')));
        ds->fieldByName("BEZ").setValue(QStringLiteral("Artikel %1").arg(i));
        // Rows 0, 3, 6 and so on hold 99, the rest 1. GESPERRT is NULL in even rows and "J" in odd
        // ones. The paint and check box tests depend on this pattern.
        ds->fieldByName("LAGER").setValue(i % 3 == 0 ? 99 : 1);
        ds->fieldByName("GESPERRT").setValue(i % 2 ? QVariant(QStringLiteral("J")) : QVariant());
        ds->fieldByName("MENGE").setValue(i * 1.5);
        ds->post();
    }
    ds->enableControls();
    // Filling the dataset leaves its rows buffered; after closing and opening again only a portion
    // is, which the large dataset test checks through bufferedCount().
    if (lazy) {
        ds->close();
        ds->open();
    }
    ds->first();
    return ds;
}

// Whether an image holds a fully opaque pixel of that colour.
bool enthaeltFarbe(const QImage& bild, const QColor& farbe) {
    // Brings pixel() into the same form as QColor::rgba(). Half-transparent edge pixels don't
    // match an opaque colour, so at least one solid pixel is needed.
    const QImage b = bild.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == farbe.rgba()) return true;
    return false;
}

QStringList titles(const TDBGrid& g) {
    QStringList out;
    for (int c = 0; c < g.columnCount(); ++c) out << g.columnTitle(c);
    return out;
}

} // namespace

// Each test builds its own dataset with lagerDaten or by hand, puts a DataSource over it and
// attaches the controls to that source. Changes are then made from one end, in the dataset or in
// the control, and checked at the other. Where events matter, a QSignalSpy counts them, and the
// point at which it is created decides whether the first loading of a value is included.
class WidgetsTest : public QObject {
    Q_OBJECT

private slots:
    // --- grid ---------------------------------------------------------------------

    void gridColumnsFollowTheFields() {
        auto ds = lagerDaten(3);
        // The source gets a plain pointer to the dataset. Locals are destroyed in reverse order,
        // so the grid goes before the source and the source before the dataset; keep this order of
        // declarations.
        Db::DataSource src(ds.get());
        TDBGrid grid;
        grid.setDataSource(&src);
        QCOMPARE(titles(grid), (QStringList{"Artikelnr.", "Bezeichnung", "LAGER", "GESPERRT", "MENGE"}));
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Artikelnr."));
        QCOMPARE(grid.model()->rowCount(), 3);
        // Row 2 holds 2 * 1.5 = 3, shown through the display format "0.00" with a German comma.
        QCOMPARE(grid.model()->index(2, 4).data().toString(), QStringLiteral("3,00"));
        // Width from the display width: wider for 12 characters than for a 1-character field's label.
        QVERIFY(grid.columnWidth(0) >= 12 * grid.fontMetrics().averageCharWidth());

        // Moving a field moves its column; a width stays with its field.
        grid.setColumnWidth(3, 77);
        // Only the field is touched. GESPERRT was column 3 with width 77, and the grid must follow
        // by itself and take that width along to column 0.
        ds->fieldByName("GESPERRT").setIndex(0);
        QCOMPARE(titles(grid), (QStringList{"GESPERRT", "Artikelnr.", "Bezeichnung", "LAGER", "MENGE"}));
        QCOMPARE(grid.columnWidth(0), 77);
        QCOMPARE(grid.columnField(0)->fieldName(), QStringLiteral("GESPERRT"));
        QCOMPARE(grid.columnOfField("LAGER"), 3);

        // Visibility and labels.
        ds->fieldByName("INTERN").setVisible(true);
        ds->fieldByName("LAGER").setDisplayLabel("Lager");
        // INTERN appears at its place among the fields, between BEZ and LAGER, not at the end.
        QCOMPARE(titles(grid), (QStringList{"GESPERRT", "Artikelnr.", "Bezeichnung", "INTERN", "Lager", "MENGE"}));
        grid.setColumnWidth(3, 0);
        QCOMPARE(grid.columnWidth(3), 0);
        // A number column whose title is longer than its values shows the title whole.
        ds->fieldByName("MENGE").setDisplayLabel(QStringLiteral("SOLLBESTAND WWW"));
        QVERIFY(grid.columnWidth(grid.columnOfField("MENGE")) >=
                grid.horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("SOLLBESTAND WWW")));
    }

    // A re-read over the same columns replaces the rows and keeps the header;
    // other columns, or an open cell editor, reset the grid.
    void rereadWithTheSameColumnsKeepsTheHeader() {
        auto ds = lagerDaten(5);
        Db::DataSource src(ds.get());
        TDBGrid grid;
        grid.setDataSource(&src);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Created after setDataSource, so the reset from attaching the dataset is not counted.
        QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
        grid.setColumnWidth(1, 91);
        ds->last();
        ds->reread(); // new fields, the same declarations
        QCOMPARE(resets.count(), 0);
        // The re-read makes new field objects, so this pointer comparison fails if the grid still
        // holds the old one.
        QCOMPARE(grid.columnField(1), ds->findField("BEZ"));
        QCOMPARE(grid.columnWidth(1), 91);
        // last() had moved the record to row 4; the re-read returns it to the first row, and the
        // grid goes along.
        QCOMPARE(grid.currentIndex().row(), 0);
        ds->last();
        QVERIFY(ds->deleteRecord());
        QCOMPARE(grid.model()->rowCount(), 4);
        QCOMPARE(grid.model()->index(3, 1).data().toString(), QStringLiteral("Artikel 3"));
        QCOMPARE(resets.count(), 0);

        QVector<FieldDef> defs = lagerFelder();
        // One different label is enough for the columns to count as changed, which costs exactly
        // one reset at the next re-read.
        defs[1].label = QStringLiteral("Text");
        ds->setFieldDefs(defs);
        ds->reread();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(grid.columnTitle(1), QStringLiteral("Text"));

        // The columns are unchanged this time, so the second reset comes from the open editor
        // alone, and it closes the editor.
        grid.setCurrentIndex(grid.model()->index(0, 1));
        grid.edit(grid.currentIndex());
        QVERIFY(grid.editing());
        ds->reread();
        QCOMPARE(resets.count(), 2);
        QVERIFY(!grid.editing());
    }

    void userMovingAColumnMovesTheField_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("fields");
        // from and to count visible columns, while the expected list holds all fields. Moving
        // column 0 to 2 puts ARTIKELNUMMER right behind LAGER, and the hidden INTERN stays between
        // BEZ and LAGER.
        QTest::newRow("to the right") << 0 << 2 << QStringList{"BEZ", "INTERN", "LAGER", "ARTIKELNUMMER", "GESPERRT", "MENGE"};
        QTest::newRow("to the left") << 3 << 0 << QStringList{"GESPERRT", "ARTIKELNUMMER", "BEZ", "INTERN", "LAGER", "MENGE"};
        QTest::newRow("to the end") << 1 << 4 << QStringList{"ARTIKELNUMMER", "INTERN", "LAGER", "GESPERRT", "MENGE", "BEZ"};
    }
    void userMovingAColumnMovesTheField() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, fields);
        auto ds = lagerDaten(2);
        Db::DataSource src(ds.get());
        TDBGrid grid;
        grid.setDataSource(&src);
        // Has the same effect on the header as a drag with the mouse: the section moves and the
        // header reports it.
        grid.horizontalHeader()->moveSection(from, to);
        QStringList order;
        for (int i = 0; i < ds->fieldCount(); ++i) order << ds->field(i)->fieldName();
        QCOMPARE(order, fields);
        // The header shows the columns in field order again, unmoved.
        for (int c = 0; c < grid.columnCount(); ++c) QCOMPARE(grid.horizontalHeader()->visualIndex(c), c);
    }

    void currentRowFollowsTheCursorBothWays() {
        auto ds = lagerDaten(20);
        Db::DataSource src(ds.get());
        TDBGrid grid;
        grid.resize(400, 200);
        grid.show();
        grid.setDataSource(&src);
        QCOMPARE(grid.currentIndex().row(), 0);

        ds->moveTo(12);
        QCOMPARE(grid.currentIndex().row(), 12);
        ds->prior();
        QCOMPARE(grid.currentIndex().row(), 11);

        // Changes the column and leaves the row alone. Column 2 is LAGER because the hidden INTERN
        // is not counted.
        grid.setSelectedIndex(2);
        QCOMPARE(grid.currentIndex().column(), 2);
        QCOMPARE(grid.selectedField()->fieldName(), QStringLiteral("LAGER"));

        grid.setCurrentIndex(grid.model()->index(4, 1));
        QCOMPARE(ds->currentPosition(), 4);
        QCOMPARE(grid.selectedIndex(), 1);

        // A refused scroll puts the grid back on the dataset's record.
        ds->BeforeScroll = [](Db::Dataset&) { Db::abortOperation(); };
        // The view asks for row 9 and the dataset refuses. If the grid stayed there, it would mark
        // a different row from the one that edits go to.
        grid.setCurrentIndex(grid.model()->index(9, 1));
        QCOMPARE(ds->currentPosition(), 4);
        QCOMPARE(grid.currentIndex().row(), 4);
        // Removed before the key press, which would otherwise be refused as well.
        ds->BeforeScroll = nullptr;

        // Keyboard moves the record too.
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(ds->currentPosition(), 5);
        // A re-sorted dataset keeps its record under the grid's current row.
        const QString artikel = ds->fieldByName("ARTIKELNUMMER").asString();
        // Sorted downwards, A005 moves from row 5 to row 14 of the 20. The check compares the
        // article number, so it holds wherever the record lands.
        ds->setSortedFields("ARTIKELNUMMER Desc");
        QCOMPARE(grid.model()->index(grid.currentIndex().row(), 0).data().toString(), artikel);
    }

    void editingInPlace() {
        auto ds = lagerDaten(5);
        Db::DataSource src(ds.get());
        TDBGrid grid;
        grid.setDataSource(&src);
        QAbstractItemModel* m = grid.model();
        QVERIFY(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
        // The record is still row 0 here. Writing to a cell of row 1 must first move the record
        // there and then switch to edit mode, or the text would land in the wrong row.
        QVERIFY(m->setData(m->index(1, 1), QStringLiteral("Neu"), Qt::EditRole));
        QCOMPARE(ds->currentPosition(), 1);
        QCOMPARE(ds->state(), Db::State::Edit);
        QCOMPARE(ds->fieldByName("BEZ").asString(), QStringLiteral("Neu"));
        // Text for a number field is read in the German form, with a decimal comma.
        QVERIFY(m->setData(m->index(1, 4), QStringLiteral("2,25"), Qt::EditRole));
        QCOMPARE(ds->fieldByName("MENGE").asFloat(), 2.25);
        // The row header marks the record being edited with an "I".
        QCOMPARE(m->headerData(1, Qt::Vertical).toString(), QStringLiteral("I"));
        ds->post();
        QCOMPARE(m->index(1, 4).data().toString(), QStringLiteral("2,25"));

        { // A value the field cannot take: an error box, nothing written.
            // While this object lives, messages are recorded in shown(), where the test can count
            // them. The block ends its life before the checks on read-only cells.
            Dlg::TestDialogs dialogs;
            QVERIFY(!m->setData(m->index(1, 2), QStringLiteral("viele"), Qt::EditRole));
            QCOMPARE(dialogs.shown().size(), 1);
            QCOMPARE(dialogs.shown()[0].kind, Dlg::Kind::Error);
            ds->cancel();
            // Row 1 had LAGER 1, since 1 is no multiple of 3, and the refused text has not changed
            // it.
            QCOMPARE(ds->fieldByName("LAGER").asInteger(), 1);
        }

        // Field, grid and dataset can each forbid editing alone. The grid's lock is lifted before
        // the dataset's is set, so the last check shows the dataset's effect on its own.
        ds->fieldByName("ARTIKELNUMMER").setReadOnly(true);
        QVERIFY(!(m->flags(m->index(1, 0)) & Qt::ItemIsEditable));
        grid.setReadOnly(true);
        QVERIFY(!(m->flags(m->index(1, 1)) & Qt::ItemIsEditable));
        grid.setReadOnly(false);
        ds->setReadOnly(true);
        QVERIFY(!(m->flags(m->index(1, 1)) & Qt::ItemIsEditable));
    }

    // The hook sees the row being drawn (not the dataset's record), whether it
    // is the current row and whether the cell is the selected one.
    void paintHookSeesTheDrawnRow() {
        auto ds = lagerDaten(6);
        Db::DataSource src(ds.get());
        TDBGrid grid;
        grid.resize(600, 300);
        grid.setDataSource(&src);
        ds->moveTo(2);
        grid.setSelectedIndex(1);
        // Holds copies of what the hook was given, so the values can be checked after painting has
        // ended.
        struct Seen {
            bool current = false, selected = false;
            int lager = 0;
            Db::DataSource* source = nullptr;
        };
        QHash<QPair<int, int>, Seen> seen;
        grid.OnDrawCell = [&](QPainter&, const QRect&, const CellInfo& c, CellStyle& style) {
            seen.insert(qMakePair(c.row, c.column), Seen{c.currentRow, c.selected, c.value("LAGER").toInt(), c.source});
            if (c.value("LAGER").toInt() == 99 && !c.selected) style.background = Qt::yellow;
        };
        // grab() paints before it returns, so seen is filled when the next line runs.
        const QImage shot = grid.grab().toImage();
        // A cell that was not painted gives a default Seen with LAGER 0 and both flags false. That
        // could pass for a real result, hence the contains() check that follows.
        auto at = [&](int r, int c) { return seen.value(qMakePair(r, c)); };
        QVERIFY(seen.contains(qMakePair(0, 0)));
        // Rows 0 and 1 differ here although the record stands on row 2 throughout, so the values
        // come from the drawn row.
        QCOMPARE(at(0, 0).lager, 99);
        QCOMPARE(at(1, 0).lager, 1);
        QVERIFY(at(2, 0).current && !at(2, 0).selected);
        QVERIFY(at(2, 1).current && at(2, 1).selected);
        // The same column in another row: the cell counts as selected only where row and column
        // both match.
        QVERIFY(!at(3, 1).current && !at(3, 1).selected);
        QCOMPARE(at(0, 0).source, &src);
        // The hook's colour reached the screen: row 0 (LAGER 99) is yellow.
        const QRect r = grid.visualRect(grid.model()->index(0, 2)).translated(grid.viewport()->pos());
        // visualRect() counts from the viewport but the picture shows the whole grid, hence the
        // shift above. The point near the top edge keeps clear of the text in the middle of the
        // cell.
        QCOMPARE(shot.pixelColor(r.center().x(), r.top() + 2), QColor(Qt::yellow));

        grid.setRowSelect(true);
        // Without this, entries from the first painting could answer for cells that were not
        // painted again.
        seen.clear();
        grid.grab();
        // The selected column is still 1; with row selection the other cells of the current row
        // count as selected too.
        QVERIFY(at(2, 3).selected);
    }

    void mouseHooks() {
        auto ds = lagerDaten(3);
        Db::DataSource src(ds.get());
        TDBGrid grid;
        grid.resize(600, 300);
        grid.show();
        grid.setDataSource(&src);
        // This local name hides the helper function titles() for the rest of the slot.
        QSignalSpy titles(&grid, &TDBGrid::titleClicked);
        QSignalSpy right(&grid, &TDBGrid::rightClicked);
        QHeaderView* h = grid.horizontalHeader();
        // Headers and grids receive mouse events in their viewport, so the clicks go there. The
        // point lies five pixels inside the second title.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles[0][0].toInt(), 1);
        const QRect cell = grid.visualRect(grid.model()->index(1, 0));
        QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cell.center());
        QCOMPARE(right.size(), 1);
        QCOMPARE(ds->currentPosition(), 0); // a right click does not move the record
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(ds->currentPosition(), 1);
    }

    void dataSourceAndDatasetCanBeSwapped() {
        auto a = lagerDaten(3);
        Db::MemDataset b;
        b.setFieldDefs({feld("X", FieldType::String, 5)});
        b.open();
        Db::DataSource src(a.get());
        Db::DataSource other(&b);
        TDBGrid grid;
        grid.setDataSource(&src);
        // A title set by hand belongs to the grid and leaves the field's label alone, so it is
        // gone once a dataset is attached anew.
        grid.setColumnTitle(0, "▼ Artikelnr.");
        QCOMPARE(grid.columnCount(), 5);
        grid.setDataSource(&other);
        QCOMPARE(titles(grid), QStringList{"X"});
        QCOMPARE(grid.model()->rowCount(), 0);
        grid.setDataSource(&src);
        // Here the source gets another dataset while the grid keeps its source; the grid must
        // notice that as well.
        src.setDataSet(&b);
        QCOMPARE(titles(grid), QStringList{"X"});
        src.setDataSet(a.get());
        QCOMPARE(grid.columnTitle(0), QStringLiteral("Artikelnr.")); // a new dataset starts with its labels
        // A closed dataset has no columns to show. The in-memory rows outlive the closing, so all
        // three are back after open().
        a->close();
        QCOMPARE(grid.columnCount(), 0);
        a->open();
        QCOMPARE(grid.columnCount(), 5);
        QCOMPARE(grid.model()->rowCount(), 3);
    }

    // 100,000 rows: the grid shows and scrolls with only the rows read that it
    // needs; it never asks the dataset to read everything.
    void largeDatasetIsReadInPortions() {
        auto ds = lagerDaten(100000, true);
        Db::DataSource src(ds.get());
        QVERIFY(ds->bufferedCount() < 1000);
        TDBGrid grid;
        grid.resize(600, 400);
        grid.show();
        grid.setDataSource(&src);
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Taken after the window is exposed, because showing and painting the grid may already
        // read further rows.
        const int first = ds->bufferedCount();
        QVERIFY(first < 1000);
        // The model reports the rows read so far, not the 100,000 that exist.
        QCOMPARE(grid.model()->rowCount(), first);
        // The maximum belongs to the rows read so far, so reaching it is what makes the grid fetch
        // the next portion.
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(ds->bufferedCount() > first);
        // The view stays where the user scrolled to; the record stays the first.
        QVERIFY(grid.verticalScrollBar()->value() > 0);
        QCOMPARE(ds->currentPosition(), 0);
        QVERIFY(ds->bufferedCount() < 2000);
        QCOMPARE(grid.model()->rowCount(), ds->bufferedCount());
        // The cursor past the read rows: the grid follows with the rows read.
        ds->moveTo(5000);
        QCOMPARE(grid.currentIndex().row(), 5000);
        QCOMPARE(grid.model()->rowCount(), ds->bufferedCount());
        // Going to row 5000 reads up to about there and not to the end of the data.
        QVERIFY(ds->bufferedCount() < 10000);
        QCOMPARE(grid.model()->index(5000, 0).data().toString(), QStringLiteral("A5000"));
    }

    // --- controls -------------------------------------------------------------------

    // Change events come for the user's input, for another record, for a
    // field set by code and for a value the code sets into the control.
    void editFiresChangeAndWritesThrough() {
        auto ds = lagerDaten(3);
        Db::DataSource src(ds.get());
        TDBEdit edit;
        edit.setDataSource(&src);
        edit.setDataField("BEZ");
        // Created after binding, so the first display of "Artikel 0" is not counted.
        QSignalSpy changed(&edit, &TDBEdit::changed);
        QCOMPARE(edit.text(), QStringLiteral("Artikel 0"));
        // The limit comes from the field's size.
        QCOMPARE(edit.maxLength(), 50);

        ds->next();
        QCOMPARE(edit.text(), QStringLiteral("Artikel 1"));
        QCOMPARE(changed.size(), 1);

        ds->edit();
        ds->fieldByName("BEZ").setValue("Von Code");
        QCOMPARE(edit.text(), QStringLiteral("Von Code"));
        QCOMPARE(changed.size(), 2);
        ds->fieldByName("LAGER").setValue(5); // another field: no change
        QCOMPARE(changed.size(), 2);
        ds->cancel();

        edit.setText("Direkt gesetzt");
        QCOMPARE(changed.size(), 4); // the cancel showed "Artikel 1" again, then the code's text

        // The user's typing goes into the field at once, edit mode first.
        edit.setText("Artikel 1");
        // setText leaves the cursor at the end, so the X is appended.
        QTest::keyClicks(&edit, "X");
        QCOMPARE(ds->state(), Db::State::Edit);
        QCOMPARE(ds->fieldByName("BEZ").asString(), QStringLiteral("Artikel 1X"));
        ds->post();

        // A number is written when it can be read; a bad one is told when leaving.
        TDBEdit menge;
        menge.setDataSource(&src);
        menge.setDataField("MENGE");
        QCOMPARE(menge.text(), QStringLiteral("1,50"));
        // The typing replaces the selected "1,50" instead of adding to it.
        menge.selectAll();
        QTest::keyClicks(&menge, "2,5");
        QCOMPARE(ds->fieldByName("MENGE").asFloat(), 2.5);
        // "2,5x" can't be read as a number, so the field keeps 2.5 while the edit shows the bad
        // text.
        QTest::keyClicks(&menge, "x");
        Dlg::TestDialogs dialogs;
        // Stands in for leaving the edit, so no focus change is needed. It leads to one message,
        // and the text returns to the field's value in its display format, "2,50".
        emit menge.editingFinished();
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(ds->fieldByName("MENGE").asFloat(), 2.5);
        QCOMPARE(menge.text(), QStringLiteral("2,50"));
        ds->cancel();

        // Read-only dataset or field: the edit cannot be typed into.
        ds->fieldByName("BEZ").setReadOnly(true);
        // Sent by hand so that the edit looks at the field's read-only flag again.
        emit src.stateChanged();
        QVERIFY(edit.isReadOnly());
        ds->fieldByName("BEZ").setReadOnly(false);
        // The field is writable again at this point, so the edit's own flag must be enough.
        edit.setReadOnly(true);
        QVERIFY(edit.isReadOnly());
    }

    // Cut and paste leave a read-only edit or memo alone; copy still works.
    void readOnlyTakesNeitherCutNorPaste() {
        auto ds = lagerDaten(1);
        Db::DataSource src(ds.get());
        TDBEdit edit;
        edit.setDataSource(&src);
        edit.setDataField("BEZ");
        TDBMemo memo;
        memo.setDataSource(&src);
        memo.setDataField("ARTIKELNUMMER");
        edit.setReadOnly(true);
        memo.setReadOnly(true);
        QClipboard* ablage = QApplication::clipboard();
        // Known content in the clipboard shows whether a refused cut has overwritten it.
        ablage->setText("Ablage");

        edit.selectAll();
        edit.cut();
        edit.paste();
        memo.selectAll();
        memo.cut();
        memo.paste();
        QCOMPARE(edit.text(), QStringLiteral("Artikel 0"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("A000"));
        // The refused actions must not put the dataset into edit mode either.
        QCOMPARE(ds->state(), Db::State::Browse);
        QCOMPARE(ablage->text(), QStringLiteral("Ablage"));
        edit.copy();
        QCOMPARE(ablage->text(), QStringLiteral("Artikel 0"));

        // Writable again: cut empties the edit and writes the field.
        edit.setReadOnly(false);
        edit.selectAll();
        edit.cut();
        QCOMPARE(edit.text(), QString());
        QCOMPARE(ds->state(), Db::State::Edit);
        QCOMPARE(ds->fieldByName("BEZ").asString(), QString());
        // The cut put "Artikel 0" into the clipboard, so pasting restores the field's text.
        edit.paste();
        QCOMPARE(ds->fieldByName("BEZ").asString(), QStringLiteral("Artikel 0"));
        ds->cancel();
    }

    void checkBoxValues() {
        auto ds = lagerDaten(3); // GESPERRT: NULL, 'J', NULL
        Db::DataSource src(ds.get());
        TDBCheckBox box;
        box.setDataSource(&src);
        box.setDataField("GESPERRT");
        QSignalSpy changed(&box, &TDBCheckBox::changed);
        QVERIFY(!box.isChecked()); // NULL shows unchecked
        ds->next();
        QVERIFY(box.isChecked());
        QCOMPARE(changed.size(), 1);
        ds->edit();
        ds->fieldByName("GESPERRT").setValue("X"); // neither value: unchecked
        QVERIFY(!box.isChecked());
        QCOMPARE(changed.size(), 2);
        ds->cancel();

        // A click writes the flag values.
        QVERIFY(box.isChecked());
        // No edit() comes first: the click itself starts the editing. The box was ticked for "J",
        // so it writes "N".
        box.click();
        QCOMPARE(ds->fieldByName("GESPERRT").asString(), QStringLiteral("N"));
        QVERIFY(!box.isChecked());
        box.click();
        QCOMPARE(ds->fieldByName("GESPERRT").asString(), QStringLiteral("J"));
        // Unticked by code while editing: the field follows.
        box.setChecked(false);
        QCOMPARE(ds->fieldByName("GESPERRT").asString(), QStringLiteral("N"));
        ds->post();

        box.setValueChecked("Ja");
        box.setValueUnchecked("Nein");
        // The record holds "N" after the post, which is now neither of the two values. The box is
        // therefore unticked, and the click ticks it and writes "Ja".
        box.click();
        QCOMPARE(ds->fieldByName("GESPERRT").asString(), QStringLiteral("Ja"));
        ds->cancel();

        box.setReadOnly(true);
        box.click();
        QCOMPARE(ds->state(), Db::State::Browse);
    }

    void comboBoxStyles() {
        auto ds = lagerDaten(2);
        Db::DataSource src(ds.get());
        TDBComboBox combo;
        combo.setItems({"Artikel 1", "Schrauben"});
        combo.setDataSource(&src);
        combo.setDataField("BEZ");
        QSignalSpy changed(&combo, &TDBComboBox::changed);
        QCOMPARE(combo.text(), QStringLiteral("Artikel 0")); // free text in the editable style
        // This style can show only entries of the list, and "Artikel 0" is none, so the text is
        // empty.
        combo.setStyle(TDBComboBox::DropDownList);
        QCOMPARE(combo.text(), QString()); // not in the list
        QVERIFY(!combo.isEditable());
        ds->next();
        QCOMPARE(combo.text(), QStringLiteral("Artikel 1"));
        QCOMPARE(combo.currentIndex(), 0);
        combo.setStyle(TDBComboBox::DropDown);
        QVERIFY(combo.isEditable());
        QCOMPARE(combo.text(), QStringLiteral("Artikel 1"));
        // The number of events from switching styles is left open, and the later checks count from
        // here.
        const int before = changed.size();
        QVERIFY(before >= 2);

        // Choosing an entry starts the editing and writes its text to the field, with exactly one
        // change event.
        combo.setCurrentIndex(1); // the user's choice
        QCOMPARE(ds->state(), Db::State::Edit);
        QCOMPARE(ds->fieldByName("BEZ").asString(), QStringLiteral("Schrauben"));
        QCOMPARE(changed.size(), before + 1);
        combo.setText("Muttern");
        QCOMPARE(ds->fieldByName("BEZ").asString(), QStringLiteral("Muttern"));
        QCOMPARE(changed.size(), before + 2);
        ds->cancel();
        QCOMPARE(combo.text(), QStringLiteral("Artikel 1"));

        QSignalSpy dropDown(&combo, &TDBComboBox::dropDown);
        // Sorting is set first; items assigned afterwards come out in order.
        combo.setSorted(true);
        combo.setItems({"b", "a"});
        QCOMPARE(combo.items(), (QStringList{"a", "b"}));
        combo.showPopup();
        QCOMPARE(dropDown.size(), 1);
        combo.hidePopup();
    }

    void radioGroupValues() {
        auto ds = lagerDaten(2);
        Db::DataSource src(ds.get());
        TDBRadioGroup group;
        group.setItems({"inkl.", "zzgl.", "ohne"});
        // Items are the captions shown and values are what the field stores, matched by position:
        // "zzgl." stands for "Z".
        group.setValues({"I", "Z", "O"});
        group.setDataSource(&src);
        group.setDataField("GESPERRT");
        QSignalSpy changed(&group, &TDBRadioGroup::changed);
        QCOMPARE(group.itemIndex(), -1); // NULL
        ds->next();
        QCOMPARE(group.itemIndex(), -1); // 'J' is no item
        ds->edit();
        ds->fieldByName("GESPERRT").setValue("Z");
        QCOMPARE(group.itemIndex(), 1);
        // Going from NULL to "J" left the index at -1 and raised no event; only the step to "Z"
        // counts.
        QCOMPARE(changed.size(), 1);
        group.setItemIndex(2);
        QCOMPARE(ds->fieldByName("GESPERRT").asString(), QStringLiteral("O"));
        QCOMPARE(group.value(), QStringLiteral("O"));
        QCOMPARE(changed.size(), 2);
        ds->cancel();
        QCOMPARE(group.itemIndex(), -1);

        // A user click writes the value of the item.
        group.findChildren<QAbstractButton*>()[0]->click();
        QCOMPARE(ds->fieldByName("GESPERRT").asString(), QStringLiteral("I"));
        ds->cancel();
    }

    void memoTextAndImage() {
        Db::MemDataset ds;
        ds.setFieldDefs({feld("MEMO", FieldType::Memo), feld("BILD", FieldType::Blob)});
        ds.open();
        ds.append();
        ds.fieldByName("MEMO").setValue("Zeile 1\nZeile 2");
        // The picture is encoded as PNG in memory, so the blob field gets real image bytes without
        // a file.
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray png;
        QBuffer buf(&png);
        img.save(&buf, "PNG");
        ds.fieldByName("BILD").setValue(png);
        ds.post();
        Db::DataSource src(&ds);

        TDBMemo memo;
        // Created before binding, so the first loading of the text counts as one change, unlike in
        // the test of the edit.
        QSignalSpy memoChanged(&memo, &TDBMemo::changed);
        memo.setDataSource(&src);
        memo.setDataField("MEMO");
        QCOMPARE(memo.toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));
        QCOMPARE(memo.lineCount(), 2);
        QCOMPARE(memoChanged.size(), 1);
        // Text set by code reaches the field without an edit() before it, and cancel() brings the
        // old text back.
        memo.setPlainText("Neu");
        QCOMPARE(ds.fieldByName("MEMO").asString(), QStringLiteral("Neu"));
        ds.cancel();
        QCOMPARE(memo.toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));

        TDBText text;
        text.setDataSource(&src);
        text.setDataField("MEMO");
        QCOMPARE(text.text(), QStringLiteral("Zeile 1\nZeile 2"));

        TDBImage image;
        image.setDataSource(&src);
        image.setDataField("BILD");
        QCOMPARE(image.picture().size(), QSize(4, 3));
        image.resize(80, 30);
        image.setStretch(true);
        // 80 / 4 = 20 and 30 / 3 = 10; the smaller factor wins, giving 40 x 30. The 40 pixels left
        // over in width are split evenly, so the picture starts at 20.
        QCOMPARE(image.pictureRect().size(), QSize(40, 30)); // proportional, centred
        QCOMPARE(image.pictureRect().left(), 20);
    }

    // --- navigator ------------------------------------------------------------------

    void navigatorActions() {
        auto ds = lagerDaten(4);
        Db::DataSource src(ds.get());
        TDBNavigator nav;
        nav.setDataSource(&src);
        QSignalSpy clicked(&nav, &TDBNavigator::clicked);
        // On the first row there is nothing to go back to, and without an edit there is nothing to
        // post.
        QVERIFY(!nav.button(TDBNavigator::First)->isEnabled());
        QVERIFY(nav.button(TDBNavigator::Next)->isEnabled());
        QVERIFY(!nav.button(TDBNavigator::Post)->isEnabled());

        nav.button(TDBNavigator::Last)->click();
        // recNo() counts from 1, so the last of four rows is 4.
        QCOMPARE(ds->recNo(), 4);
        QVERIFY(!nav.button(TDBNavigator::Next)->isEnabled());
        QVERIFY(nav.button(TDBNavigator::Prior)->isEnabled());
        QCOMPARE(clicked.size(), 1);

        // BeforeAction refuses the button's own action: the form does it its way.
        QList<TDBNavigator::Button> asked;
        nav.BeforeAction = [&](TDBNavigator::Button b) {
            asked << b;
            if (b == TDBNavigator::Insert) Db::abortOperation();
        };
        nav.btnClick(TDBNavigator::Insert);
        QCOMPARE(ds->state(), Db::State::Browse);
        // A refused action sends no clicked signal, although the hook was asked. Edit and Cancel
        // below bring the count from 1 to 3.
        QCOMPARE(clicked.size(), 1);
        nav.btnClick(TDBNavigator::Edit);
        QCOMPARE(ds->state(), Db::State::Edit);
        QVERIFY(nav.button(TDBNavigator::Post)->isEnabled());
        QVERIFY(!nav.button(TDBNavigator::Edit)->isEnabled());
        nav.btnClick(TDBNavigator::Cancel);
        QCOMPARE(asked, (QList<TDBNavigator::Button>{TDBNavigator::Insert, TDBNavigator::Edit, TDBNavigator::Cancel}));
        QCOMPARE(clicked.size(), 3);

        // Delete asks first.
        Dlg::TestDialogs dialogs;
        // The answers are used in order: the first Delete is cancelled and keeps four rows, the
        // second is confirmed and leaves three.
        dialogs.answer(Dlg::Cancel);
        dialogs.answer(Dlg::Ok);
        nav.btnClick(TDBNavigator::Delete);
        QCOMPARE(ds->recordCount(), 4);
        nav.btnClick(TDBNavigator::Delete);
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(dialogs.shown()[0].text, QStringLiteral("Datensatz löschen?"));

        // Hints follow the order of the buttons, so the second one belongs to Prior. The list may
        // be shorter than the row of buttons.
        nav.setHints({"Erster Kunde", "Vorheriger Kunde"});
        QCOMPARE(nav.button(TDBNavigator::Prior)->toolTip(), QStringLiteral("Vorheriger Kunde"));
        nav.setVisibleButtons(TDBNavigator::bit(TDBNavigator::First) | TDBNavigator::bit(TDBNavigator::Refresh));
        // The navigator is never shown here, so isVisible() would be false for every button;
        // isHidden() tells whether this one was hidden itself.
        QVERIFY(nav.button(TDBNavigator::Insert)->isHidden());
        QVERIFY(!nav.button(TDBNavigator::Refresh)->isHidden());

        ds->setReadOnly(true);
        // Setting the source again makes the buttons take the new read-only state into account.
        nav.setDataSource(&src);
        QVERIFY(!nav.button(TDBNavigator::Insert)->isEnabled());
        QVERIFY(!nav.button(TDBNavigator::Delete)->isEnabled());
    }

    // The symbols are painted by the program: each button shows its own,
    // drawn in the button text colour, greyed while the button is disabled.
    void navigatorSymbolsArePainted() {
        auto ds = lagerDaten(4);
        Db::DataSource src(ds.get());
        TDBNavigator nav;
        nav.setDataSource(&src);
        nav.resize(250, 25);
        const QPalette pal = QGuiApplication::palette();
        QList<QImage> bilder;
        for (int i = 0; i < TDBNavigator::kButtonCount; ++i) {
            // The loop number is cast to the enumeration, so the buttons must be numbered from 0
            // without gaps.
            const QIcon icon = nav.button(TDBNavigator::Button(i))->icon();
            QVERIFY2(!icon.isNull(), qPrintable(QString::number(i)));
            const QImage normal = icon.pixmap(QSize(16, 16), QIcon::Normal).toImage();
            const QImage grau = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
            QVERIFY2(enthaeltFarbe(normal, pal.color(QPalette::Active, QPalette::ButtonText)), qPrintable(QString::number(i)));
            QVERIFY2(enthaeltFarbe(grau, pal.color(QPalette::Disabled, QPalette::ButtonText)), qPrintable(QString::number(i)));
            QCOMPARE(normal.pixelColor(0, 0).alpha(), 0); // the button's face shows around the symbol
            // Compared with all symbols before it, so in the end no two buttons share a picture.
            for (const QImage& anderes : bilder) QVERIFY(anderes != normal);
            bilder << normal;
        }
        // Painted into the widget as well: the first button (disabled on the
        // first row) shows its grey symbol.
        const QImage bild = nav.grab().toImage();
        // The button's rectangle is used directly on the navigator's picture, as geometry() counts
        // from the parent widget.
        const QRect erster = nav.button(TDBNavigator::First)->geometry();
        QVERIFY(enthaeltFarbe(bild.copy(erster), pal.color(QPalette::Disabled, QPalette::ButtonText)));
    }

    // --- Designer forms --------------------------------------------------------------

    void formBindsItsControlsByName() {
        auto ds = lagerDaten(2);
        Db::DataSource lieferanten(ds.get());
        QWidget form;
        Ui::BindeTest ui;
        ui.setupUi(&form);
        // The function turns a source name from the form into a source, or into null if it doesn't
        // know the name. bindForm returns the controls whose source was not found, as "control:
        // source".
        const QStringList unknown = bindForm(&form, [&](const QString& name) {
            return name == QLatin1String("DataSrcLieferanten") ? &lieferanten : nullptr;
        });
        QCOMPARE(unknown, QStringList{"DBTextUnbekannt: DataSrcGibtEsNicht"});
        QCOMPARE(ui.DBEditLieferantennummer->text(), QStringLiteral("A000"));
        QCOMPARE(ui.DBChkBoxGesperrt->dataField(), QStringLiteral("GESPERRT"));
        QCOMPARE(ui.DBGridLieferanten->dataSource(), &lieferanten);
        QCOMPARE(ui.DBNavLieferanten->dataSource(), &lieferanten);
        // One step in the dataset moves the edit, the check box and the grid together, since they
        // share the source. Row 1 holds "J", so the box is ticked.
        ds->next();
        QCOMPARE(ui.DBEditLieferantennummer->text(), QStringLiteral("A001"));
        QVERIFY(ui.DBChkBoxGesperrt->isChecked());
        QCOMPARE(ui.DBGridLieferanten->currentIndex().row(), 1);
    }
};

TERVANI_TEST_MAIN(WidgetsTest)
#include "tst_widgets.moc"
