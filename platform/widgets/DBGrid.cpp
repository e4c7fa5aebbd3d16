/*
 * Shows the rows of a dataset in a table view and keeps the view's current cell in step with the
 * dataset's current record. Signals of the data source reach the model, which turns them into row
 * changes or a full reset; the grid then reapplies its widths and moves its cursor. In the other
 * direction a cell picked by the user goes to the dataset through moveTo, and an edited text
 * through setData. Painting asks the grid for each cell's state and lets a hook alter it.
 * m_syncing marks changes the grid makes itself, so that its handlers don't take them for the
 * user's.
 */
#include "DBGrid.h"

#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace Widgets {
namespace {

// Decides which cells start out right-aligned; other types keep the left alignment that CellStyle
// begins with.
bool isNumeric(Db::FieldType t) {
    using T = Db::FieldType;
    return t == T::SmallInt || t == T::Integer || t == T::LargeInt || t == T::Float;
}

// Draws the cells through the grid's paint hook.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const CellInfo cell = m_grid->cellInfo(index.row(), index.column());
        const QPalette& pal = option.palette;
        // The style is complete before the hook runs, so a hook changes just the parts it cares
        // about and finds the usual colours, font and text in the rest.
        CellStyle style;
        style.background = cell.selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
        style.foreground = cell.selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
        style.font = option.font;
        style.text = cell.text;
        if (cell.field && isNumeric(cell.field->dataType())) style.alignment = Qt::AlignRight | Qt::AlignVCenter;
        // The saved state encloses the hook as well, so a pen, font or clip it sets does not leak
        // into the next cell.
        painter->save();
        if (m_grid->OnDrawCell) m_grid->OnDrawCell(*painter, option.rect, cell, style);
        if (style.defaultDrawing) {
            painter->fillRect(option.rect, style.background);
            painter->setPen(style.foreground);
            painter->setFont(style.font);
            // Two pixels stay free on each side, and the text is elided to what is left: a cell
            // 100 pixels wide gives its text 96.
            const QRect r = option.rect.adjusted(2, 0, -2, 0);
            painter->drawText(r, int(style.alignment),
                              QFontMetrics(style.font).elidedText(style.text, Qt::ElideRight, r.width()));
        }
        painter->restore();
    }

private:
    TDBGrid* m_grid;
};

} // namespace

// Reads the value by row number, so the dataset's current record does not move while cells are
// painted. Without a source, a dataset or a field of that name the result is an invalid QVariant.
QVariant CellInfo::value(const QString& fieldName) const {
    Db::Dataset* ds = source ? source->dataSet() : nullptr;
    Db::Field* f = ds ? ds->findField(fieldName) : nullptr;
    return f ? ds->valueAt(row, f->column()) : QVariant();
}

// --- model ----------------------------------------------------------------------

void TDBGridModel::setDataSource(Db::DataSource* source) {
    // The links to the previous source go first; otherwise its signals would still rebuild this
    // model after the switch.
    for (const auto& c : m_links) disconnect(c);
    m_links.clear();
    m_source = source;
    if (source) {
        // A re-read or a new layout keeps the titles set by the program, while a changed dataset
        // discards them; that is the difference between reset(false) and reset(true).
        m_links << connect(source, &Db::DataSource::rowsReset, this, [this] { reset(false); });
        m_links << connect(source, &Db::DataSource::layoutChanged, this, [this] { reset(false); });
        m_links << connect(source, &Db::DataSource::dataSetChanged, this, [this] { reset(true); });
        m_links << connect(source, &Db::DataSource::rowsAppended, this, &TDBGridModel::appended);
        m_links << connect(source, &Db::DataSource::dataChanged, this, &TDBGridModel::fieldChanged);
        // The state decides the marker in the vertical header, so just that header is refreshed
        // and the cells are left alone.
        m_links << connect(source, &Db::DataSource::stateChanged, this, [this] {
            if (m_rowCount > 0) emit headerDataChanged(Qt::Vertical, 0, m_rowCount - 1);
        });
    }
    reset(true);
}

// An inactive source counts as having no dataset, so callers need a single null check to cover
// both cases.
Db::Dataset* TDBGridModel::dataset() const {
    return m_source && m_source->state() != Db::State::Inactive ? m_source->dataSet() : nullptr;
}

void TDBGridModel::reset(bool newDataset) {
    QVector<Db::Field*> columns;
    int rows = 0;
    if (Db::Dataset* ds = dataset()) {
        for (int i = 0; i < ds->fieldCount(); ++i)
            if (ds->field(i)->visible()) columns << ds->field(i);
        rows = ds->bufferedCount();
    }
    // With a cell editor open the full reset is taken even for equal columns, because a model
    // reset makes the view release its editors. Under a parent that is no TDBGrid this check drops
    // out.
    const auto* grid = qobject_cast<const TDBGrid*>(QObject::parent());
    if (!newDataset && sameColumns(columns) && !(grid && grid->editing())) return replaceRows(columns, rows);
    beginResetModel();
    // Titles are kept by field name and would otherwise turn up on a field of the same name in the
    // new dataset.
    if (newDataset) m_titles.clear();
    m_columns = columns;
    // The definitions are stored beside the field pointers so that the next comparison can use
    // them and need not look at the earlier fields.
    m_columnDefs.clear();
    for (const Db::Field* f : std::as_const(m_columns)) m_columnDefs << f->definition();
    m_rowCount = rows;
    endResetModel();
    emit columnsRebuilt();
}

bool TDBGridModel::sameColumns(const QVector<Db::Field*>& columns) const {
    // No columns never counts as the same, so replaceRows can rely on at least one column when it
    // builds the index of the last cell.
    if (columns.isEmpty() || columns.size() != m_columnDefs.size()) return false;
    for (int i = 0; i < columns.size(); ++i)
        if (!(columns[i]->definition() == m_columnDefs[i])) return false;
    return true;
}

// The same columns over other rows: the rows go and come, the header and
// its widths stay.
void TDBGridModel::replaceRows(const QVector<Db::Field*>& columns, int rows) {
    m_columns = columns;
    // Just the difference at the end is announced: going from 50 rows to 30 removes rows 30 to 49,
    // and going from 30 to 50 inserts rows 30 to 49.
    if (rows < m_rowCount) {
        beginRemoveRows({}, rows, m_rowCount - 1);
        m_rowCount = rows;
        endRemoveRows();
    } else if (rows > m_rowCount) {
        beginInsertRows({}, m_rowCount, rows - 1);
        m_rowCount = rows;
        endInsertRows();
    }
    if (m_rowCount > 0) {
        // The rows that stayed may now hold other records, so all cells are reported as changed.
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_columns.size()) - 1));
        emit headerDataChanged(Qt::Vertical, 0, m_rowCount - 1);
    }
    // Sent although the columns are equal, because the grid uses this signal to put its cursor
    // back on the dataset's record.
    emit columnsRebuilt();
}

void TDBGridModel::appended(int from, int count) {
    // A portion has to start right behind the known rows: with 100 rows, 50 more from row 100
    // become rows 100 to 149. A gap, an overlap or an empty portion leads to a fresh count through
    // reset.
    if (from != m_rowCount || count <= 0) return reset(false);
    beginInsertRows({}, from, from + count - 1);
    m_rowCount += count;
    endInsertRows();
}

void TDBGridModel::fieldChanged(Db::Field*) {
    // A field or the whole current record: repaint the current row.
    Db::Dataset* ds = dataset();
    if (!ds) return;
    const int row = ds->currentPosition();
    // The dataset's position may be outside the rows announced to the view so far; then there is
    // no row to repaint.
    if (row >= 0 && row < m_rowCount && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

int TDBGridModel::columnOf(const QString& fieldName) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString TDBGridModel::title(int column) const {
    const Db::Field* f = columnField(column);
    if (!f) return QString();
    // The lookup falls back to the label only when no title was set, so a title set to an empty
    // text stays empty.
    return m_titles.value(f->fieldName(), f->displayLabel());
}

void TDBGridModel::setTitle(int column, const QString& title) {
    const Db::Field* f = columnField(column);
    if (!f) return;
    m_titles.insert(f->fieldName(), title);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// The one source of a cell's text: data, the painter and the comparison in setData use it, so they
// agree on the format.
QString TDBGridModel::cellText(int row, int column) const {
    const Db::Field* f = columnField(column);
    Db::Dataset* ds = dataset();
    if (!f || !ds) return QString();
    return Db::Field::format(ds->valueAt(row, f->column()), f->dataType(), f->displayFormat());
}

// In a table a valid parent is a cell, and cells have no children.
int TDBGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rowCount; }
int TDBGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant TDBGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return cellText(index.row(), index.column());
    return {};
}

bool TDBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Db::Dataset* ds = dataset();
    Db::Field* f = columnField(index.column());
    if (role != Qt::EditRole || !ds || !f) return false;
    // An editor closed without a change ends here, before the dataset is put into its edit state.
    if (value.toString() == cellText(index.row(), index.column())) return true;
    try {
        // The row has to be current and in edit or insert state before the field is set. If the
        // move or the edit is refused, the method returns false and the value is not written.
        if (ds->currentPosition() != index.row() && !ds->moveTo(index.row())) return false;
        if (ds->state() != Db::State::Edit && ds->state() != Db::State::Insert && !ds->edit()) return false;
        f->setAsString(value.toString());
    } catch (const Db::DatabaseError& e) {
        Dlg::showError(e.message());
        return false;
    }
    return true;
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Db::Field* f = columnField(index.column());
    const Db::Dataset* ds = dataset();
    // A cell can be edited only if the grid, the dataset and the field all permit it.
    if (!m_readOnly && f && ds && !ds->readOnly() && !f->readOnly()) fl |= Qt::ItemIsEditable;
    return fl;
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return title(section);
    const Db::Dataset* ds = dataset();
    // Only the current record's row carries a marker, which shows whether that record is being
    // inserted, edited or just viewed.
    if (!ds || section != ds->currentPosition()) return QString();
    switch (ds->state()) {
    case Db::State::Insert: return QStringLiteral("*");
    case Db::State::Edit: return QStringLiteral("I");
    default: return QStringLiteral("▶");
    }
}

bool TDBGridModel::canFetchMore(const QModelIndex& parent) const {
    const Db::Dataset* ds = dataset();
    return !parent.isValid() && ds && ds->canFetchMore();
}

void TDBGridModel::fetchMore(const QModelIndex& parent) {
    // No rows are announced here; that happens in appended, when the source signals rowsAppended.
    if (Db::Dataset* ds = dataset(); ds && !parent.isValid()) ds->fetchMore();
}

// --- grid -----------------------------------------------------------------------

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), m_model(new TDBGridModel(this)) {
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    // Qt's own selection is off because GridDelegate paints the highlight from cellInfo. The view
    // still has a current index, which drives currentChanged.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("▶")) + 10);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::titleClicked);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TDBGrid::sectionMoved);
    // Remembers widths the user drags. Those set by applyWidths are skipped, or each default would
    // be stored as if it had been chosen.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (m_syncing) return;
        if (const Db::Field* f = columnField(column)) m_widths.insert(f->fieldName(), size);
    });
    connect(m_model, &TDBGridModel::columnsRebuilt, this, [this] {
        // Widths come first: applyWidths also brings m_selected back into range, and scrolling
        // needs the final column positions.
        applyWidths();
        followCursor();
    });
    // More rows read while the user scrolls: the view stays where it is.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { followCursor(false); });
}

void TDBGrid::setDataSource(Db::DataSource* source) {
    // This removes the old source's links to the grid only; the model is a separate receiver and
    // drops its own.
    if (Db::DataSource* old = dataSource()) disconnect(old, nullptr, this, nullptr);
    m_widths.clear();
    m_model->setDataSource(source);
    if (source) {
        connect(source, &Db::DataSource::recordChanged, this, [this] { followCursor(); });
        connect(source, &Db::DataSource::dataSetChanged, this, [this] { m_widths.clear(); });
    }
    followCursor();
}

void TDBGrid::setReadOnly(bool on) {
    m_readOnly = on;
    m_model->setReadOnly(on);
}

void TDBGrid::setSelectedIndex(int column) {
    if (column < 0 || column >= columnCount() || column == m_selected) return;
    m_selected = column;
    // The cursor moves under m_syncing, so currentChanged does not emit selectedIndexChanged as
    // well and the signal below is the only one.
    followCursor();
    emit selectedIndexChanged(column);
}

int TDBGrid::defaultWidth(const Db::Field* f) const {
    int chars = f->displayWidth();
    // Without a display width a string takes its size, at most 30 characters, and the rest take
    // 10: a string of size 80 gets 30.
    if (chars <= 0) chars = f->dataType() == Db::FieldType::String && f->size() > 0 ? std::min(f->size(), 30) : 10;
    // The separator keeps keys apart: 1 with the label "0x" and 10 with the label "x" would
    // otherwise both give "10x".
    const QString schluessel = QString::number(chars) + u'|' + f->displayLabel();
    if (const auto it = m_defaultWidths.constFind(schluessel); it != m_defaultWidths.cend()) return *it;
    // The title fits whole: measured in the header's font, with its margins.
    const int titel = horizontalHeader()->fontMetrics().horizontalAdvance(f->displayLabel()) +
                      2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 4;
    // The wider one wins: 10 characters of 7 pixels make 78, so a title needing 90 sets the width
    // to 90.
    const int breite = std::max(chars * fontMetrics().averageCharWidth() + 8, titel);
    m_defaultWidths.insert(schluessel, breite);
    return breite;
}

void TDBGrid::changeEvent(QEvent* e) {
    // The measured widths depend on the font and on the style's header margin, so they are void
    // when either changes.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) m_defaultWidths.clear();
    QTableView::changeEvent(e);
}

void TDBGrid::applyWidths() {
    m_syncing = true;
    for (int c = 0; c < columnCount(); ++c) {
        const Db::Field* f = columnField(c);
        horizontalHeader()->resizeSection(c, m_widths.value(f->fieldName(), defaultWidth(f)));
    }
    m_syncing = false;
    // Fewer columns may leave the selected one out of range; it moves to the last column, or to 0
    // when there are none.
    if (m_selected >= columnCount()) m_selected = std::max(0, columnCount() - 1);
}

CellInfo TDBGrid::cellInfo(int row, int column) const {
    CellInfo cell;
    cell.row = row;
    cell.column = column;
    cell.field = columnField(column);
    cell.source = dataSource();
    const Db::Dataset* ds = dataset();
    cell.currentRow = ds && row == ds->currentPosition();
    // The highlight follows the dataset's position, not the view's current index, so it shows the
    // real record.
    cell.selected = cell.currentRow && (m_rowSelect || column == m_selected);
    cell.focused = hasFocus();
    cell.text = m_model->cellText(row, column);
    return cell;
}

// The dataset moved: the grid shows its record as the current row.
void TDBGrid::followCursor(bool scroll) {
    // Stops the grid from re-entering while it is already adjusting the view.
    if (m_syncing) return;
    const Db::Dataset* ds = dataset();
    const int row = ds ? ds->currentPosition() : -1;
    m_syncing = true;
    if (row >= 0 && row < m_model->rowCount() && columnCount() > 0) {
        const QModelIndex target = m_model->index(row, std::min(m_selected, columnCount() - 1));
        // This calls currentChanged, which returns early because m_syncing is set; otherwise the
        // dataset would be asked to move again.
        if (currentIndex() != target) setCurrentIndex(target);
        if (scroll) scrollTo(target);
    }
    m_syncing = false;
    // The highlight is the delegate's own and may span a whole row, so the entire viewport is
    // repainted.
    viewport()->update();
}

// The user moved: the dataset follows, or the grid goes back when it refused.
void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid()) return;
    if (current.column() != m_selected) {
        m_selected = current.column();
        emit selectedIndexChanged(m_selected);
    }
    Db::Dataset* ds = dataset();
    if (ds && current.row() != ds->currentPosition()) {
        try {
            ds->moveTo(current.row());
        } catch (const Db::DatabaseError& e) {
            Dlg::showError(e.message());
        }
    }
    // Runs after success and refusal alike: if row 7 was picked and the dataset stayed on row 4,
    // the cursor returns to 4.
    followCursor();
}

void TDBGrid::mousePressEvent(QMouseEvent* e) {
    // The base class does not see a right click, so it neither changes the current record nor
    // starts an editor.
    if (e->button() == Qt::RightButton) {
        emit rightClicked(e->pos());
        return;
    }
    QTableView::mousePressEvent(e);
}

// The columns show the fields in field order: a moved column moves its field,
// and the column order then follows from the fields.
void TDBGrid::sectionMoved(int logical, int oldVisual, int newVisual) {
    if (m_syncing) return;
    Db::Field* moved = columnField(logical);
    // Finds the field whose place was taken, which has shifted by one: after a move from 1 to 3 it
    // sits at 2, after a move from 3 to 1 also at 2. The lookup must come before the header is put
    // back.
    Db::Field* target = columnField(horizontalHeader()->logicalIndex(oldVisual < newVisual ? newVisual - 1 : newVisual + 1));
    m_syncing = true;
    // The header's own move is undone so that visual and logical order stay equal; m_syncing
    // silences the sectionMoved signal this causes.
    horizontalHeader()->moveSection(newVisual, oldVisual);
    m_syncing = false;
    if (!moved || !target || moved == target) return;
    moved->setIndex(target->index());
}

} // namespace Widgets
