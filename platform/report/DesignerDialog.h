#pragma once
// The designer: the user edits a project (title, page layout, header and
// footer texts, columns and their fields, card and label texts) from the
// variables and fields the caller declared, and saves it.

#include "OutputService.h"
#include "Project.h"

#include <QDialog>

class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;

namespace Report {

class DesignerDialog : public QDialog {
    Q_OBJECT
public:
    explicit DesignerDialog(const DesignRequest& request);
    bool saved() const { return m_saved; }
    // The project as the controls show it now.
    Project project() const;
    bool save();

private:
    QWidget* pageTab();
    QWidget* columnsTab();
    QWidget* itemsTab();
    void addColumn(const Column& c);
    void addItem(const Item& i);
    void insertName(const QString& name);
    void load();

    DesignRequest m_request;
    Project m_project;
    bool m_saved = false;
    QLineEdit* m_title = nullptr;
    QDoubleSpinBox *m_width, *m_height, *m_left, *m_top, *m_right, *m_bottom, *m_font;
    QDoubleSpinBox *m_labelWidth = nullptr, *m_labelHeight = nullptr;
    QSpinBox *m_labelColumns = nullptr, *m_labelRows = nullptr;
    QPlainTextEdit *m_header, *m_footer;
    QTableWidget* m_columns = nullptr;
    QTableWidget* m_items = nullptr;
    QListWidget* m_names;
};

} // namespace Report
