/*
 * Relays a dataset's signals to the controls and detail datasets bound to it, as signals of its
 * own followed by the owner's handler callbacks. While it is disabled the relays stay quiet.
 * Binding another dataset or switching it on sends reset, state and record in that order, so
 * followers start from the present situation.
 */
#include "DataSource.h"

namespace Db {

void DataSource::setDataSet(Dataset* ds) {
    if (ds == m_ds) return;
    for (const auto& c : m_links) QObject::disconnect(c);
    m_links.clear();
    m_ds = ds;
    if (ds) {
        m_links << connect(ds, &Dataset::recordChanged, this, &DataSource::onRecord);
        m_links << connect(ds, &Dataset::fieldChanged, this, &DataSource::onField);
        m_links << connect(ds, &Dataset::stateChanged, this, &DataSource::onState);
        m_links << connect(ds, &Dataset::rowsReset, this, [this] { if (m_enabled) emit rowsReset(); });
        m_links << connect(ds, &Dataset::rowsAppended, this,
                           [this](int from, int count) { if (m_enabled) emit rowsAppended(from, count); });
        m_links << connect(ds, &Dataset::layoutChanged, this, [this] { if (m_enabled) emit layoutChanged(); });
        m_links << connect(ds, &QObject::destroyed, this, [this] { setDataSet(nullptr); });
    }
    emit dataSetChanged();
    emit rowsReset();
    onState();
    onRecord();
}

void DataSource::setEnabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    // On switching off, this reset is what still gets out, since the two calls below return at
    // once; followers then find state() Inactive.
    emit rowsReset();
    onState();
    onRecord();
}

void DataSource::onRecord() {
    if (!m_enabled) return;
    emit recordChanged();
    emit dataChanged(nullptr);
    if (OnDataChange) OnDataChange(*this, nullptr);
}

void DataSource::onField(Field* f) {
    if (!m_enabled) return;
    emit dataChanged(f);
    if (OnDataChange) OnDataChange(*this, f);
}

void DataSource::onState() {
    if (!m_enabled) return;
    emit stateChanged();
    if (OnStateChange) OnStateChange(*this);
}

} // namespace Db
