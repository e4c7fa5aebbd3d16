#pragma once
// The navigator: a row of buttons that move through and edit the dataset of
// its data source. BeforeAction may refuse a button's own action with
// Db::abortOperation() (the form then does the work its own way); clicked()
// follows every action that ran.

#include "db/DataSource.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QToolButton;

namespace Widgets {

class TDBNavigator : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList hints READ hints WRITE setHints)
public:
    enum Button { First,
                  Prior,
                  Next,
                  Last,
                  Insert,
                  Delete,
                  Edit,
                  Post,
                  Cancel,
                  Refresh };
    static constexpr int kButtonCount = 10;
    static int bit(Button b) { return 1 << int(b); }
    static constexpr int kAllButtons = (1 << kButtonCount) - 1;

    explicit TDBNavigator(QWidget* parent = nullptr);

    Db::DataSource* dataSource() const { return m_source; }
    void setDataSource(Db::DataSource* source);

    // Combination of bit(Button).
    int visibleButtons() const { return m_visible; }
    void setVisibleButtons(int buttons);
    // Tool tips in button order (First ... Refresh); missing ones keep the default.
    QStringList hints() const { return m_hints; }
    void setHints(const QStringList& hints);
    // Delete asks "Datensatz löschen?" first (on by default).
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }

    QToolButton* button(Button b) const { return m_buttons[int(b)]; }
    // Runs a button as a click does (BeforeAction, the action, clicked()).
    void btnClick(Button b);

    std::function<void(Button)> BeforeAction;

signals:
    void clicked(Widgets::TDBNavigator::Button button);

private:
    bool runAction(Button b);
    void updateButtons();

    QPointer<Db::DataSource> m_source;
    QList<QMetaObject::Connection> m_links;
    QToolButton* m_buttons[kButtonCount];
    int m_visible = kAllButtons;
    QStringList m_hints;
    bool m_confirmDelete = true;
};

} // namespace Widgets
