#pragma once
// The one way the program talks to the user through modal boxes.
//
// Every message box, question and dialog of the program goes through the
// current DialogService: message boxes (also with own button captions and the
// "do not show again" box), input boxes, file and colour dialogs, the wait
// window and any other modal window (report preview, line editors). The
// program installs the widget implementation; a test installs
// ScriptedDialogs, queues the answers it wants and reads back what was shown.
// An unexpected dialog in a test fails instead of hanging.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QDialog;
class QMessageBox;
class QWidget;

namespace Dlg {

enum class Kind {
    Information,
    Warning,
    Error,
    Confirmation,
    Custom, // buttons given only by their captions (customButtons)
    Input,  // input box: prompt in text, value in Shown::value
    OpenFile,
    SaveFile,
    Colour,
    Wait,   // the non-modal wait window
    Window, // any other modal window run through execModal()
};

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
    NoToAll = 0x100,
    YesToAll = 0x200,
    Help = 0x400,
    Close = 0x800,
};

// The order in which a standard box lays out its buttons; own captions are
// given to the shown buttons in this order.
inline constexpr Button kButtonOrder[] = {Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close};

// The caption of the check box of askNotAgain().
inline constexpr char kNichtMehrZeigen[] = "Diesen Dialog nicht mehr zeigen..";

// What a box showed, as a test reads it back.
struct Shown {
    Kind kind = Kind::Information;
    QString caption;
    QString text;
    int buttons = Ok;
    QStringList customButtons; // Kind::Custom: the captions; else own captions of the standard buttons in kButtonOrder
    QString checkBox;          // caption of a check box under the text, empty: none
    QString value;             // input: preset text; file dialogs: preset file name
    QString directory;         // file dialogs: folder to start in
    QString filter;            // file dialogs: "Bilder (*.jpg *.bmp)"
    QColor colour;             // colour dialog: preset
    int height = 0;            // wanted height of the box in pixels, 0: as the style makes it
};

// What the user did.
struct Answer {
    int button = NoButton; // Button pressed; Kind::Custom: index of the caption, -1 none
    bool ticked = false;   // state of the check box
    QString text;          // input box: the text; file dialogs: the chosen path (empty: cancelled)
    QColor colour;         // colour dialog: the choice (invalid: cancelled)
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows a modal box of any kind except Wait and Window.
    virtual Answer ask(const Shown& box) = 0;
    // Runs a modal window of the program; returns its result code.
    virtual int execModal(QDialog& dialog) = 0;
    // Builds and shows the non-modal wait window; the caller closes and deletes it.
    virtual QWidget* showWaitWindow(const QString& text) = 0;
    // Hands a file (an absolute path) to the desktop's default program for
    // its type, as a file URL; false when the desktop refused.
    virtual bool openFile(const QString& path);

    // Shows a message box; returns the Button pressed.
    int message(const Shown& box) { return ask(box).button; }
};

// The service in force (the widget dialogs unless a test installed another).
DialogService& dialogs();
// Installs a service; nullptr restores the widget dialogs. Not owned.
void setDialogs(DialogService* service);

// The folder that file dialogs set the current directory back to (the
// program's working directory at start). Empty: the current directory that
// was in force before the dialog.
void setProgramDirectory(const QString& folder);
QString programDirectory();

// Shorthands.
int showMessage(Kind kind, const QString& text, int buttons = Ok, const QString& caption = QString());
inline void showError(const QString& text) { showMessage(Kind::Error, text); }
inline void showInformation(const QString& text) { showMessage(Kind::Information, text); }
inline void showWarning(const QString& text) { showMessage(Kind::Warning, text); }
inline bool askYesNo(const QString& text) { return showMessage(Kind::Confirmation, text, Yes | No) == Yes; }
inline bool askOkCancel(const QString& text) { return showMessage(Kind::Confirmation, text, Ok | Cancel) == Ok; }

// A standard box whose shown buttons carry the given captions in the order of
// kButtonOrder (extra captions are ignored); returns the Button pressed.
int showWithCaptions(Kind kind, const QString& text, int buttons, const QStringList& captions);

// A Yes/No box with the check box "Diesen Dialog nicht mehr zeigen..";
// returns the Button pressed, *ticked the check box whatever the answer.
int askNotAgain(Kind kind, const QString& text, bool* ticked, int height = 0);

// Input box: the entered text, or `preset` when cancelled.
QString inputBox(const QString& caption, const QString& prompt, const QString& preset);
// Input query: true and `value` changed when confirmed with OK.
bool inputQuery(const QString& caption, const QString& prompt, QString& value);

// File dialogs: the chosen path or empty; the current directory is set back
// to programDirectory() afterwards.
QString openFileName(const QString& caption, const QString& directory, const QString& filter);
QString saveFileName(const QString& caption, const QString& directory, const QString& filter,
                     const QString& fileName = QString());

// Colour dialog: the chosen colour, invalid when cancelled.
QColor chooseColour(const QColor& preset, const QString& caption = QString());

// The wait window with the text, shown and painted once.
QWidget* showWaitWindow(const QString& text);

// Runs a modal window of the program through the service.
int execModal(QDialog& dialog);

// Opens a file with the desktop's default program. Only an existing regular
// file is opened, through a file URL, never a command line (paths come from
// the shared database). False when the path names no regular file or the
// desktop refused.
bool openWithDefaultProgram(const QString& path);

// Real boxes on screen.
class WidgetDialogs : public DialogService {
public:
    Answer ask(const Shown& box) override;
    int execModal(QDialog& dialog) override;
    QWidget* showWaitWindow(const QString& text) override;

private:
    Answer messageBox(const Shown& box);
};

// The widget of the wait window as both services build it.
QWidget* buildWaitWindow(const QString& text);
// The message box the widget service shows for `box`, not yet shown. Each
// button carries its answer in the property "dlgAnswer".
QMessageBox* buildMessageBox(const Shown& box, QWidget* parent);

// For tests: answers from a queue, everything shown is recorded. The wait
// window is built for real (it does not block) and recorded as Kind::Wait.
class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs();           // installs itself
    ~ScriptedDialogs() override; // restores the previous service

    // Queue the answers in the order the boxes will come. A box with only an
    // OK button needs none and takes none.
    void answer(int button) {
        Answer a;
        a.button = button;
        m_answers.append({a, {}});
    }
    void answer(const Answer& a) { m_answers.append({a, {}}); }
    void answerNotAgain(int button, bool ticked) {
        Answer a;
        a.button = button;
        a.ticked = ticked;
        answer(a);
    }
    void answerText(const QString& text, int button = Ok) {
        Answer a;
        a.button = button;
        a.text = text;
        answer(a);
    }
    void answerFile(const QString& path) { answerText(path, path.isEmpty() ? Cancel : Ok); }
    void answerColour(const QColor& c) {
        Answer a;
        a.button = c.isValid() ? Ok : Cancel;
        a.colour = c;
        answer(a);
    }
    // For a modal window: `act` gets the window (to fill it in) and returns its result code.
    void answerWindow(std::function<int(QDialog&)> act) { m_answers.append({Answer{}, std::move(act)}); }

    const QVector<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    // The files handed to the desktop, absolute, in order; none is opened.
    const QStringList& openedFiles() const { return m_openedFiles; }
    void clear() {
        m_shown.clear();
        m_answers.clear();
        m_unexpected.clear();
        m_openedFiles.clear();
    }
    int pendingAnswers() const { return int(m_answers.size()); }

    // Called for a box without a queued answer. The default records a
    // failure text (see unexpected()) and answers the box's "no" button.
    std::function<int(const Shown&)> onUnexpected;
    // Called for every box as it appears, while the code that shows it waits.
    std::function<void(const Shown&)> onShown;
    const QStringList& unexpected() const { return m_unexpected; }

    Answer ask(const Shown& box) override;
    int execModal(QDialog& dialog) override;
    QWidget* showWaitWindow(const QString& text) override;
    bool openFile(const QString& path) override {
        m_openedFiles << path;
        return true;
    }

private:
    struct Queued {
        Answer answer;
        std::function<int(QDialog&)> window;
    };
    Answer unexpectedAnswer(const Shown& box);

    QVector<Shown> m_shown;
    QVector<Queued> m_answers;
    QStringList m_unexpected;
    QStringList m_openedFiles;
    DialogService* m_previous;
};

} // namespace Dlg
