/*
 * Walks a form's widgets, looks up the source each one names and hands it to the control. A name
 * that does not resolve is collected and the walk goes on, so one bad name does not stop the rest.
 */
#include "BindForm.h"

#include "DBControls.h"
#include "DBGrid.h"
#include "DBNavigator.h"

namespace Widgets {
namespace {

bool bindOne(QWidget* w, Db::DataSource* source) {
    if (auto* c = dynamic_cast<DataControl*>(w)) {
        // Without the property the control keeps the field name it already has.
        const QVariant field = w->property("dataField");
        if (field.isValid()) c->setDataField(field.toString());
        c->setDataSource(source);
        return true;
    }
    if (auto* g = qobject_cast<TDBGrid*>(w)) {
        g->setDataSource(source);
        return true;
    }
    if (auto* n = qobject_cast<TDBNavigator*>(w)) {
        n->setDataSource(source);
        return true;
    }
    return false;
}

} // namespace

QStringList bindForm(QWidget* form, const DataSourceResolver& resolver) {
    QStringList unknown;
    if (!form) return unknown;
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    // findChildren does not return the form itself.
    widgets.prepend(form);
    for (QWidget* w : widgets) {
        const QString name = w->property("dataSource").toString();
        if (name.isEmpty()) continue;
        // With an empty resolver every named source counts as unknown.
        Db::DataSource* source = resolver ? resolver(name) : nullptr;
        if (!source) {
            unknown << w->objectName() + QStringLiteral(": ") + name;
            continue;
        }
        bindOne(w, source);
    }
    return unknown;
}

} // namespace Widgets
