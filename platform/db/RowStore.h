#pragma once
// The buffered rows of a dataset, kept by column: per column the values of
// one type side by side (numbers, dates and times at their own width, texts
// as UTF-16 in shared chunks with a reference per cell) and a null bitmap.
// A long list then costs little more than the values it holds.
//
// Every value comes back exactly as it was stored: its type, a typed NULL
// (as the drivers return it) or an untyped one, a null text apart from an
// empty one. A column whose values do not share one storable type keeps
// plain variants from then on.

#include <QMetaType>
#include <QStringView>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace Db {

class RowStore {
public:
    RowStore();
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // Drops every row; the store then has the given number of columns.
    void reset(int columns);
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return m_rows; }

    // values holds at most columnCount() values; missing ones are NULL.
    void appendRow(const QVector<QVariant>& values);
    void setRow(int row, const QVector<QVariant>& values);

    QVariant value(int row, int column) const;
    QVector<QVariant> row(int row) const;
    bool isNull(int row, int column) const;
    // True when every non-NULL value of the column is a text; text() then
    // reads a cell without copying it (empty for NULL).
    bool holdsTexts(int column) const;
    QStringView text(int row, int column) const;

private:
    class Column;
    std::vector<std::unique_ptr<Column>> m_columns;
    int m_rows = 0;
};

} // namespace Db
