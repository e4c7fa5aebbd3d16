/*
 * Fills a combo box from a data source through a grid model and shows the rows in a table view
 * used as its popup. The constructor wires the pieces, setListSource names the columns, and
 * columnsShown applies them again after a column rebuild and before the popup opens, so it looks
 * columns up by name and keeps no positions.
 */
#include "ArtikelLookupBox.h"

#include <QHeaderView>
#include <QTableView>

TArtikelLookupBox::TArtikelLookupBox(QWidget* parent)
    : QComboBox(parent), m_model(new Widgets::TDBGridModel(this)), m_view(new QTableView(this)) {
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setShowGrid(false);
    setModel(m_model);
    setView(m_view);
    connect(m_model, &Widgets::TDBGridModel::columnsRebuilt, this, &TArtikelLookupBox::columnsShown);
    // activated comes only from a user's pick, so setting the index in code leaves m_key alone.
    // itemText yields the key because columnsShown made the key column the model column.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        m_key = itemText(row);
        emit closeUp(m_key);
    });
}

void TArtikelLookupBox::setListSource(Db::DataSource* source, const QString& keyField, const QString& listFields) {
    m_keyField = keyField;
    m_listFields = listFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    m_model->setDataSource(source);
    columnsShown();
}

// Only the list columns are shown; the text is the key column.
void TArtikelLookupBox::columnsShown() {
    const int key = m_model->columnOf(m_keyField);
    if (key >= 0) setModelColumn(key);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const Db::Field* f = m_model->columnField(c);
        const bool gezeigt = f && m_listFields.contains(f->fieldName(), Qt::CaseInsensitive);
        m_view->setColumnHidden(c, !gezeigt);
    }
}

void TArtikelLookupBox::showPopup() {
    columnsShown();
    m_view->setMinimumWidth(qMax(width(), m_dropDownWidth));
    m_view->resizeColumnsToContents();
    QComboBox::showPopup();
}
