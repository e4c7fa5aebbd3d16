#pragma once
// The data grid: one row per record of its data source's dataset, one column
// per visible field in field order, titled with the field's label.
//
// The grid's current row is the dataset's current record, both ways. Moving a
// column (by the user or by setting a field's index) moves the field; column
// widths belong to the field shown. Rows are read from the dataset in
// portions as the grid scrolls, never all at once.

#include "db/DataSource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace Widgets {

class TDBGrid;

// The cell being drawn, for the paint hook.
struct CellInfo {
    int row = -1;    // position in the dataset's rows
    int column = -1; // grid column
    Db::Field* field = nullptr;
    bool currentRow = false; // the dataset's current record
    bool selected = false;   // the grid's current cell (or its row with rowSelect)
    bool focused = false;    // the grid has the keyboard focus
    Db::DataSource* source = nullptr;
    QString text; // the text the cell shows
    // A value of the row being drawn (not of the dataset's current record).
    QVariant value(const QString& fieldName) const;
};

// How the cell will be drawn; the hook may change it, or draw the cell
// itself and clear defaultDrawing.
struct CellStyle {
    QColor background;
    QColor foreground;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString text;
    bool defaultDrawing = true;
};

class TDBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDBGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    Db::DataSource* dataSource() const { return m_source; }
    void setDataSource(Db::DataSource* source);
    Db::Dataset* dataset() const;
    Db::Field* columnField(int column) const { return m_columns.value(column); }
    int columnOf(const QString& fieldName) const;
    QString title(int column) const;
    void setTitle(int column, const QString& title);
    void setReadOnly(bool on) { m_readOnly = on; }
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void columnsRebuilt();

private:
    void reset(bool newDataset);
    void appended(int from, int count);
    void fieldChanged(Db::Field* f);

    bool sameColumns(const QVector<Db::Field*>& columns) const;
    void replaceRows(const QVector<Db::Field*>& columns, int rows);

    QPointer<Db::DataSource> m_source;
    QList<QMetaObject::Connection> m_links;
    QVector<Db::Field*> m_columns;
    // What the header shows of each column; a re-read whose columns show
    // the same replaces the rows and leaves the header alone.
    QVector<Db::FieldDef> m_columnDefs;
    QHash<QString, QString> m_titles; // own titles by field name
    int m_rowCount = 0;
    bool m_readOnly = false;
};

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);

    Db::DataSource* dataSource() const { return m_model->dataSource(); }
    void setDataSource(Db::DataSource* source);
    Db::Dataset* dataset() const { return m_model->dataset(); }

    // Columns ("data columns": one per visible field).
    int columnCount() const { return m_model->columnCount(); }
    Db::Field* columnField(int column) const { return m_model->columnField(column); }
    int columnOfField(const QString& fieldName) const { return m_model->columnOf(fieldName); }
    QString columnTitle(int column) const { return m_model->title(column); }
    void setColumnTitle(int column, const QString& title) { m_model->setTitle(column, title); }

    // The selected column (the column of the current cell).
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int column);
    Db::Field* selectedField() const { return columnField(m_selected); }

    void setReadOnly(bool on);
    bool readOnly() const { return m_readOnly; }
    // The whole current row is drawn selected.
    void setRowSelect(bool on) {
        m_rowSelect = on;
        viewport()->update();
    }
    bool rowSelect() const { return m_rowSelect; }

    TDBGridModel* gridModel() const { return m_model; }
    // A cell editor is open.
    bool editing() const { return state() == QAbstractItemView::EditingState; }
    CellInfo cellInfo(int row, int column) const;

    // Called for every data cell before it is drawn.
    std::function<void(QPainter& painter, const QRect& rect, const CellInfo& cell, CellStyle& style)> OnDrawCell;

signals:
    void titleClicked(int column);
    void rightClicked(const QPoint& pos);
    void selectedIndexChanged(int column);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void followCursor(bool scroll = true);
    void applyWidths();
    void sectionMoved(int logical, int oldVisual, int newVisual);
    int defaultWidth(const Db::Field* f) const;

    TDBGridModel* m_model;
    QHash<QString, int> m_widths; // by field name
    // Measured default widths by display width and title: a list reopened
    // for every record of its master measures its titles once.
    mutable QHash<QString, int> m_defaultWidths;
    int m_selected = 0;
    bool m_syncing = false;
    bool m_readOnly = false;
    bool m_rowSelect = false;
};

} // namespace Widgets
