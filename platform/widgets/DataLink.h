#pragma once
// The link of a data-aware control to a data source and a field name.
//
// The link follows the data source: it tells the control to show the value
// again when the record, the field or the dataset changes, and to update its
// read-only look when the state changes. The control writes the user's input
// back through the link, which puts the dataset into edit mode first.

#include "db/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace Widgets {

class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* parent = nullptr) : QObject(parent) {}

    Db::DataSource* dataSource() const { return m_source; }
    void setDataSource(Db::DataSource* source);
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);

    Db::Dataset* dataset() const { return m_source ? m_source->dataSet() : nullptr; }
    // The bound field of the open dataset, or nullptr.
    Db::Field* field() const;
    bool active() const;
    // The dataset is in edit or insert mode.
    bool editing() const;
    // The user may change the value (dataset open and writable, field writable).
    bool canModify() const;

    // The field's value, and as the control shows it.
    QVariant value() const;
    QString displayText() const;

    // Writes the user's input: edit mode first, then the field. False (and
    // nothing written) when the dataset refused the edit; a value the field
    // cannot take throws Db::DatabaseError.
    bool write(const QVariant& value);
    // True while write() runs: the control must not reload its own text then.
    bool writing() const { return m_writing; }

signals:
    // The control should show the field's value again.
    void dataChanged();
    // Edit/browse state, active state or read-only state changed.
    void stateChanged();

private:
    void connectSource();

    QPointer<Db::DataSource> m_source;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_links;
    bool m_writing = false;
};

// What every data-aware control offers, so that a form can bind controls
// of any kind by their properties (see bindForm).
class DataControl {
public:
    virtual ~DataControl() = default;
    virtual FieldLink& link() = 0;
    Db::DataSource* dataSource() { return link().dataSource(); }
    void setDataSource(Db::DataSource* s) { link().setDataSource(s); }
    QString dataField() { return link().fieldName(); }
    void setDataField(const QString& f) { link().setFieldName(f); }
    Db::Field* field() { return link().field(); }
};

} // namespace Widgets
