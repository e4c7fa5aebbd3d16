/*
 * Ties one control to one field of a data source. setDataSource and setFieldName store the binding
 * and announce it, connectSource turns the source's signals into stateChanged and dataChanged, and
 * the control then reads value, displayText and canModify, which look the field up afresh through
 * field(). write goes the other way and uses m_writing to hold back the echo of its own change.
 */
#include "DataLink.h"

namespace Widgets {

void FieldLink::setDataSource(Db::DataSource* source) {
    if (source == m_source) return;
    m_source = source;
    connectSource();
    emit stateChanged();
    emit dataChanged();
}

void FieldLink::setFieldName(const QString& name) {
    if (name == m_fieldName) return;
    m_fieldName = name;
    emit stateChanged();
    emit dataChanged();
}

void FieldLink::connectSource() {
    // The old connections go first; otherwise a replaced source would still drive this control.
    for (const auto& c : m_links) disconnect(c);
    m_links.clear();
    if (!m_source) return;
    m_links << connect(m_source, &Db::DataSource::dataChanged, this, [this](Db::Field* f) {
        // A change of another field leaves this control as it is.
        if (f && f != field()) return;
        // The control already shows what the user typed.
        if (m_writing) return;
        emit dataChanged();
    });
    m_links << connect(m_source, &Db::DataSource::stateChanged, this, &FieldLink::stateChanged);
    m_links << connect(m_source, &Db::DataSource::dataSetChanged, this, [this] {
        emit stateChanged();
        emit dataChanged();
    });
    // Qt clears every QPointer before it emits destroyed, so field() already gives nullptr here
    // and the control reads an empty value.
    m_links << connect(m_source, &QObject::destroyed, this, [this] {
        m_links.clear();
        emit stateChanged();
        emit dataChanged();
    });
}

Db::Field* FieldLink::field() const {
    Db::Dataset* ds = dataset();
    if (!ds || !ds->active() || m_fieldName.isEmpty()) return nullptr;
    return ds->findField(m_fieldName);
}

bool FieldLink::active() const { return m_source && m_source->state() != Db::State::Inactive; }

bool FieldLink::editing() const {
    const Db::State s = m_source ? m_source->state() : Db::State::Inactive;
    return s == Db::State::Edit || s == Db::State::Insert;
}

bool FieldLink::canModify() const {
    const Db::Field* f = field();
    return f && !f->readOnly() && !dataset()->readOnly();
}

QVariant FieldLink::value() const {
    const Db::Field* f = field();
    return f && m_source->state() != Db::State::Inactive ? f->value() : QVariant();
}

QString FieldLink::displayText() const {
    const Db::Field* f = field();
    return f ? f->displayText() : QString();
}

bool FieldLink::write(const QVariant& value) {
    Db::Field* f = field();
    if (!f || !canModify()) return false;
    // Set before edit() as well, because entering edit mode may itself report a data change.
    m_writing = true;
    try {
        if (!editing() && !dataset()->edit()) {
            m_writing = false;
            return false;
        }
        if (value.typeId() == QMetaType::QString) f->setAsString(value.toString());
        else f->setValue(value);
    } catch (...) {
        // The flag must fall before the exception leaves, or later changes of the field would stay
        // unseen.
        m_writing = false;
        throw;
    }
    m_writing = false;
    return true;
}

} // namespace Widgets
