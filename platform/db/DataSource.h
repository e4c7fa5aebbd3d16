#pragma once
// The link between a dataset and the controls (and detail datasets) that
// follow it. It passes the dataset's changes on while it is enabled and calls
// the OnDataChange / OnStateChange handlers of the form that owns it.

#include "Dataset.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace Db {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr) : QObject(parent) {}
    explicit DataSource(Dataset* ds, QObject* parent = nullptr) : QObject(parent) { setDataSet(ds); }

    Dataset* dataSet() const { return m_ds; }
    void setDataSet(Dataset* ds);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    State state() const { return m_ds && m_enabled ? m_ds->state() : State::Inactive; }

    // field == nullptr: the current record changed as a whole.
    std::function<void(DataSource&, Field*)> OnDataChange;
    std::function<void(DataSource&)> OnStateChange;

signals:
    void dataChanged(Db::Field* field);
    void recordChanged();
    void stateChanged();
    void dataSetChanged();
    void rowsReset();
    void rowsAppended(int from, int count);
    void layoutChanged();

private:
    void onRecord();
    void onField(Field* f);
    void onState();

    QPointer<Dataset> m_ds;
    bool m_enabled = true;
    QList<QMetaObject::Connection> m_links;
};

} // namespace Db
