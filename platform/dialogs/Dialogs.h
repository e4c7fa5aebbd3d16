#pragma once
// The one way the program talks to the user through modal boxes.
//
// Every message box, question and dialog of the program goes through the
// current DialogService. The program installs the widget implementation; a
// test installs ScriptedDialogs, queues the answers it wants and reads back
// what was shown. An unexpected dialog in a test fails instead of hanging.

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace Dlg {

enum class Kind { Information, Warning, Error, Confirmation, Custom };

// Buttons of a message box (combinable) and the answer a box returns.
enum Button {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
};

// What a box showed, as a test reads it back.
struct Shown {
    Kind kind = Kind::Information;
    QString caption;
    QString text;
    int buttons = Ok;
    QStringList customButtons; // captions, for Kind::Custom
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows a message box; returns the Button pressed.
    virtual int message(const Shown& box) = 0;
};

// The service in force (the widget dialogs unless a test installed another).
DialogService& dialogs();
// Installs a service; nullptr restores the widget dialogs. Not owned.
void setDialogs(DialogService* service);

// Shorthands.
int showMessage(Kind kind, const QString& text, int buttons = Ok, const QString& caption = QString());
inline void showError(const QString& text) { showMessage(Kind::Error, text); }
inline void showInformation(const QString& text) { showMessage(Kind::Information, text); }
inline void showWarning(const QString& text) { showMessage(Kind::Warning, text); }
inline bool askYesNo(const QString& text) { return showMessage(Kind::Confirmation, text, Yes | No) == Yes; }

// Real boxes on screen.
class WidgetDialogs : public DialogService {
public:
    int message(const Shown& box) override;
};

// For tests: answers from a queue, everything shown is recorded.
class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs();  // installs itself
    ~ScriptedDialogs() override; // restores the previous service

    void answer(int button) { m_answers.append(button); }
    const QVector<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); m_answers.clear(); }
    // Called for a box without a queued answer. The default records a
    // failure text (see unexpected()) and answers the box's "no" button.
    std::function<int(const Shown&)> onUnexpected;
    const QStringList& unexpected() const { return m_unexpected; }

    int message(const Shown& box) override;

private:
    QVector<Shown> m_shown;
    QVector<int> m_answers;
    QStringList m_unexpected;
    DialogService* m_previous;
};

} // namespace Dlg
