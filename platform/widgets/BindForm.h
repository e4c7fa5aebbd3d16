#pragma once
// Binding the data-aware controls of a form built from a Designer file.
//
// In the windows' .ui files the controls are promoted widgets (header
// "widgets/DBControls.h", "widgets/DBGrid.h" or "widgets/DBNavigator.h")
// carrying the dynamic string properties "dataSource" (the name of a data
// source, e.g. "DataSrcLieferanten") and "dataField" (a field name). When the
// form is created it calls bindForm, which gives every such control its data
// source by name and its field.

#include <QStringList>
#include <functional>

class QWidget;

namespace Db {
class DataSource;
}

namespace Widgets {

using DataSourceResolver = std::function<Db::DataSource*(const QString& name)>;

// Binds every data-aware control under `form` (the form itself included).
// Returns the names of the data sources the resolver did not know, as
// "control: name", so that a form can report a broken layout.
QStringList bindForm(QWidget* form, const DataSourceResolver& resolver);

} // namespace Widgets
