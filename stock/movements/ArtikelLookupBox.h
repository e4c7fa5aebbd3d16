#pragma once
// A look-up drop-down over a data source: its list shows chosen columns of
// the source's rows (read in portions as the list scrolls), its text the key
// column; picking a row tells the key. It does not move the source itself.

#include "widgets/DBGrid.h"

#include <QComboBox>
#include <QStringList>

class QTableView;

class TArtikelLookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit TArtikelLookupBox(QWidget* parent = nullptr);

    // The rows of `source`; `keyField` is the value told, `listFields` the
    // columns shown in the list ("ARTIKELNUMMER;ARTIKELBEZEICHNUNG1").
    void setListSource(Db::DataSource* source, const QString& keyField, const QString& listFields);
    void setDropDownWidth(int width) { m_dropDownWidth = width; }
    QString keyValue() const { return m_key; }

    void showPopup() override;

signals:
    // The list closed on a picked row (mouse or keyboard) with its key.
    void closeUp(const QString& key);

private:
    void columnsShown();
    Widgets::TDBGridModel* m_model;
    QTableView* m_view;
    QString m_keyField;
    QStringList m_listFields;
    QString m_key;
    int m_dropDownWidth = 0;
};
