/*
 * Puts up the program's modal boxes and reports what the user did. The shorthand functions fill a
 * Shown record and pass it to the service that dialogs() picks, and the Answer that comes back is
 * reduced to a button, a text or a colour. WidgetDialogs turns the record into real Qt dialogs,
 * while ScriptedDialogs records it and replies from its queue. Both share the global service
 * pointer, which must outlive its installation because it is not owned.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <memory>

namespace Dlg {
namespace {

DialogService* g_service = nullptr;
QString g_programDirectory;

// Built on first use and kept until the program ends, so the fallback service exists even if
// setDialogs() is never called.
WidgetDialogs& widgetDialogs() {
    static WidgetDialogs instance;
    return instance;
}

QMessageBox::Icon iconOf(Kind kind) {
    switch (kind) {
    case Kind::Information: return QMessageBox::Information;
    case Kind::Warning: return QMessageBox::Warning;
    case Kind::Error: return QMessageBox::Critical;
    case Kind::Confirmation:
    case Kind::Custom: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonMap {
    Button ours;
    QMessageBox::StandardButton qt;
    const char* caption; // for buttons Qt has no standard one for
};
// The table runs in the same order as kButtonOrder, because buildMessageBox() hands out own
// captions in table order. Changing one order alone would put captions on the wrong buttons.
const ButtonMap kButtons[] = {
    {Yes, QMessageBox::Yes, nullptr},
    {No, QMessageBox::No, nullptr},
    {Ok, QMessageBox::Ok, nullptr},
    {Cancel, QMessageBox::Cancel, nullptr},
    {Abort, QMessageBox::Abort, nullptr},
    {Retry, QMessageBox::Retry, nullptr},
    {Ignore, QMessageBox::Ignore, nullptr},
    {All, QMessageBox::NoButton, "&Alle"},
    {NoToAll, QMessageBox::NoToAll, nullptr},
    {YesToAll, QMessageBox::YesToAll, nullptr},
    {Help, QMessageBox::Help, nullptr},
    {Close, QMessageBox::Close, nullptr},
};

// The negative answer of a box: what closing it without a choice means.
int escapeAnswer(int buttons) {
    // The first button present in this list wins, from the most to the least negative. Yes | No
    // gives No, Yes | No | Cancel gives Cancel, and a lone Ok gives Ok.
    for (int b : {Cancel, No, Abort, Ignore, Close, Ok})
        if (buttons & b) return b;
    // Reached when the box has none of the listed buttons, for example only Retry.
    return NoButton;
}

QString kindName(Kind kind) {
    // Indexed by the numeric value of Kind, so the names must stay in the order of the enum, and a
    // new Kind needs its entry here.
    static const char* names[] = {"Information", "Warnung", "Fehler", "Bestätigung", "Auswahl", "Eingabe",
                                  "Datei öffnen", "Datei speichern", "Farbe", "Wartefenster", "Fenster"};
    return QString::fromUtf8(names[int(kind)]);
}

// A modal box on a platform without a screen would wait for ever: stop the
// process with the box's text instead.
void refuseWithoutScreen(const QString& what) {
    // qFatal() ends the process, so callers do not go on to open the box.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qFatal("Unerwarteter Dialog ohne Bildschirm: %s", qPrintable(what));
}

// Files: after the dialog the relative names of the program must work again.
void restoreDirectory(const QString& before) {
    // A set program directory takes precedence over the directory noted before the dialog.
    QDir::setCurrent(g_programDirectory.isEmpty() ? before : g_programDirectory);
}

QString fileDialog(Kind kind, const QString& caption, const QString& directory, const QString& filter,
                   const QString& fileName) {
    // Noted before the dialog runs, since it may leave the process in another directory.
    const QString before = QDir::currentPath();
    Shown box;
    box.kind = kind;
    box.caption = caption;
    box.directory = directory;
    box.filter = filter;
    box.value = fileName;
    box.buttons = Ok | Cancel;
    // Goes through the current service, so a scripted answer takes the same way back as a real
    // choice, including the directory reset.
    const Answer a = dialogs().ask(box);
    restoreDirectory(before);
    return a.button == Ok ? a.text : QString();
}

} // namespace

bool DialogService::openFile(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

bool openWithDefaultProgram(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo datei(path);
    // isFile() is false for a missing path and for a folder, so neither reaches the desktop.
    if (!datei.isFile()) return false;
    // The path is made absolute here because the service turns it into a file URL, which has no
    // current directory to resolve a relative name against.
    return dialogs().openFile(datei.absoluteFilePath());
}

DialogService& dialogs() { return g_service ? *g_service : widgetDialogs(); }
void setDialogs(DialogService* service) { g_service = service; }
void setProgramDirectory(const QString& folder) { g_programDirectory = folder; }
QString programDirectory() { return g_programDirectory; }

namespace {
Shown boxOf(Kind kind, const QString& text, int buttons) {
    Shown box;
    box.kind = kind;
    box.text = text;
    box.buttons = buttons;
    return box;
}
} // namespace

int showMessage(Kind kind, const QString& text, int buttons, const QString& caption) {
    Shown box = boxOf(kind, text, buttons);
    box.caption = caption;
    return dialogs().message(box);
}

// The result is still the Button behind the caption: Yes | No with the captions "A" and "B"
// returns Yes when "A" is pressed. With Kind::Custom the buttons argument has no effect, and the
// result is the caption's index, or -1 for none.
int showWithCaptions(Kind kind, const QString& text, int buttons, const QStringList& captions) {
    Shown box = boxOf(kind, text, buttons);
    box.customButtons = captions;
    return dialogs().message(box);
}

int askNotAgain(Kind kind, const QString& text, bool* ticked, int height) {
    Shown box;
    box.kind = kind;
    box.text = text;
    box.buttons = Yes | No;
    box.checkBox = QString::fromUtf8(kNichtMehrZeigen);
    box.height = height;
    const Answer a = dialogs().ask(box);
    // A null pointer is accepted by callers that do not need the state of the check box.
    if (ticked) *ticked = a.ticked;
    return a.button;
}

bool inputQuery(const QString& caption, const QString& prompt, QString& value) {
    Shown box;
    box.kind = Kind::Input;
    box.caption = caption;
    box.text = prompt;
    box.value = value;
    box.buttons = Ok | Cancel;
    const Answer a = dialogs().ask(box);
    // Returns before the assignment, so a cancelled box leaves the caller's value as it was.
    if (a.button != Ok) return false;
    value = a.text;
    return true;
}

QString inputBox(const QString& caption, const QString& prompt, const QString& preset) {
    QString value = preset;
    return inputQuery(caption, prompt, value) ? value : preset;
}

QString openFileName(const QString& caption, const QString& directory, const QString& filter) {
    return fileDialog(Kind::OpenFile, caption, directory, filter, QString());
}

QString saveFileName(const QString& caption, const QString& directory, const QString& filter, const QString& fileName) {
    return fileDialog(Kind::SaveFile, caption, directory, filter, fileName);
}

QColor chooseColour(const QColor& preset, const QString& caption) {
    Shown box;
    box.kind = Kind::Colour;
    box.caption = caption;
    box.colour = preset;
    box.buttons = Ok | Cancel;
    const Answer a = dialogs().ask(box);
    return a.button == Ok ? a.colour : QColor();
}

QWidget* showWaitWindow(const QString& text) { return dialogs().showWaitWindow(text); }
int execModal(QDialog& dialog) { return dialogs().execModal(dialog); }

// --- the widgets ----------------------------------------------------------------

QWidget* buildWaitWindow(const QString& text) {
    // CustomizeWindowHint drops the default title bar controls and WindowTitleHint brings back
    // only the title, so the user gets no close button while the work runs. The active window
    // becomes the parent and would delete this window along with itself.
    auto* w = new QDialog(QApplication::activeWindow(),
                          Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    w->setObjectName(QStringLiteral("Wartefenster"));
    w->setWindowTitle(QApplication::applicationName());
    w->setModal(false);
    auto* layout = new QHBoxLayout(w);
    auto* icon = new QLabel(w);
    icon->setPixmap(w->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    // Message texts may separate lines with a carriage return, which becomes a line feed here:
    // "a\rb" is shown on two lines.
    auto* label = new QLabel(QString(text).replace(u'\r', u'\n'), w);
    label->setObjectName(QStringLiteral("Text"));
    layout->addWidget(icon);
    layout->addWidget(label, 1);
    w->setFixedHeight(88);
    w->show();
    // Painted once now: the caller's long work blocks the event loop.
    QApplication::processEvents();
    return w;
}

QMessageBox* buildMessageBox(const Shown& box, QWidget* parent) {
    // Starts without standard buttons, so the box holds just those added below, each marked with
    // its answer. An empty caption falls back to the application name.
    auto* mb = new QMessageBox(iconOf(box.kind), box.caption.isEmpty() ? QApplication::applicationName() : box.caption,
                               QString(box.text).replace(u'\r', u'\n'), QMessageBox::NoButton, parent);
    const char* answer = "dlgAnswer";
    if (box.kind == Kind::Custom) {
        for (int i = 0; i < box.customButtons.size(); ++i)
            mb->addButton(box.customButtons[i], QMessageBox::ActionRole)->setProperty(answer, i);
    } else {
        // Counts captions already handed out, not table rows. With Yes | No | Cancel and two
        // captions, Yes and No get them and Cancel keeps Qt's own text.
        int caption = 0;
        for (const ButtonMap& m : kButtons) {
            if (!(box.buttons & m.ours)) continue;
            QAbstractButton* b = m.qt != QMessageBox::NoButton
                                     ? mb->addButton(m.qt)
                                     : mb->addButton(QString::fromUtf8(m.caption), QMessageBox::AcceptRole);
            if (caption < box.customButtons.size()) b->setText(box.customButtons[caption++]);
            b->setProperty(answer, int(m.ours));
        }
    }
    // The message box takes ownership of the check box.
    if (!box.checkBox.isEmpty()) mb->setCheckBox(new QCheckBox(box.checkBox));
    if (box.height > 0) mb->setFixedHeight(box.height);
    return mb;
}

Answer WidgetDialogs::messageBox(const Shown& box) {
    refuseWithoutScreen(box.text);
    // Deletes the box on return even though it has a parent; otherwise each box would stay in
    // memory as long as the window under it.
    std::unique_ptr<QMessageBox> mb(buildMessageBox(box, QApplication::activeWindow()));
    mb->exec();
    Answer a;
    a.ticked = mb->checkBox() && mb->checkBox()->isChecked();
    // Preset for a box closed without a marked button; a clicked button overwrites it below. The
    // result of exec() is not used, because it does not identify buttons with own captions.
    a.button = box.kind == Kind::Custom ? -1 : escapeAnswer(box.buttons);
    if (mb->clickedButton() && mb->clickedButton()->property("dlgAnswer").isValid())
        a.button = mb->clickedButton()->property("dlgAnswer").toInt();
    return a;
}

Answer WidgetDialogs::ask(const Shown& box) {
    Answer a;
    switch (box.kind) {
    case Kind::Input: {
        refuseWithoutScreen(box.text);
        bool ok = false;
        a.text = QInputDialog::getText(QApplication::activeWindow(), box.caption, box.text, QLineEdit::Normal,
                                       box.value, &ok);
        a.button = ok ? Ok : Cancel;
        return a;
    }
    case Kind::OpenFile:
    case Kind::SaveFile: {
        refuseWithoutScreen(box.caption);
        // A preset file name is joined to the folder: "/data" and "a.txt" start the dialog at
        // "/data/a.txt". Without a name the dialog starts in the folder itself.
        const QString start = box.value.isEmpty() ? box.directory : QDir(box.directory).filePath(box.value);
        a.text = box.kind == Kind::OpenFile
                     ? QFileDialog::getOpenFileName(QApplication::activeWindow(), box.caption, start, box.filter)
                     : QFileDialog::getSaveFileName(QApplication::activeWindow(), box.caption, start, box.filter);
        // Qt reports a cancelled file dialog as an empty path, so the button is derived from the
        // text.
        a.button = a.text.isEmpty() ? Cancel : Ok;
        return a;
    }
    case Kind::Colour:
        refuseWithoutScreen(box.caption);
        a.colour = QColorDialog::getColor(box.colour, QApplication::activeWindow(), box.caption);
        // A cancelled colour dialog yields an invalid colour.
        a.button = a.colour.isValid() ? Ok : Cancel;
        return a;
    default:
        return messageBox(box);
    }
}

int WidgetDialogs::execModal(QDialog& dialog) {
    refuseWithoutScreen(dialog.windowTitle());
    return dialog.exec();
}

QWidget* WidgetDialogs::showWaitWindow(const QString& text) { return buildWaitWindow(text); }

// --- scripted -------------------------------------------------------------------

ScriptedDialogs::ScriptedDialogs() : m_previous(g_service) { setDialogs(this); }

// Puts back the service noted at construction. Nested instances must therefore end in reverse
// order of their creation, or a pointer to a destroyed one would be installed.
ScriptedDialogs::~ScriptedDialogs() {
    setDialogs(m_previous);
    if (!m_unexpected.isEmpty()) qWarning("Unerwartete Dialoge: %s", qPrintable(m_unexpected.join(QStringLiteral(" | "))));
}

// One entry per recorded box, in order. File and colour dialogs add an empty string because their
// words are in the caption, and a modal window adds its object name.
QStringList ScriptedDialogs::texts() const {
    QStringList out;
    for (const Shown& s : m_shown) out << s.text;
    return out;
}

Answer ScriptedDialogs::unexpectedAnswer(const Shown& box) {
    Answer a;
    // A handler replaces the default completely: its result becomes the button and nothing is
    // added to the list of unexpected boxes.
    if (onUnexpected) {
        a.button = onUnexpected(box);
        return a;
    }
    m_unexpected << kindName(box.kind) + QStringLiteral(": ") + (box.text.isEmpty() ? box.caption : box.text);
    // The same answer the widget service gives for a box closed without a choice.
    a.button = box.kind == Kind::Custom ? -1 : escapeAnswer(box.buttons);
    return a;
}

Answer ScriptedDialogs::ask(const Shown& box) {
    m_shown.append(box);
    // Runs before the queue is read, so the callback can still queue the answer for this very box.
    if (onShown) onShown(box);
    // A box that only informs needs no answer and takes none from the queue.
    const bool plainBox = box.kind == Kind::Information || box.kind == Kind::Warning || box.kind == Kind::Error ||
                          box.kind == Kind::Confirmation;
    if (plainBox && box.buttons == Ok && box.checkBox.isEmpty() && box.customButtons.isEmpty()) {
        Answer a;
        a.button = Ok;
        return a;
    }
    // An entry meant for a modal window stays at the head of the queue. The box then counts as
    // unexpected instead of using up an answer of the wrong type.
    if (!m_answers.isEmpty() && !m_answers.first().window) return m_answers.takeFirst().answer;
    return unexpectedAnswer(box);
}

int ScriptedDialogs::execModal(QDialog& dialog) {
    Shown box;
    box.kind = Kind::Window;
    box.caption = dialog.windowTitle();
    box.text = dialog.objectName();
    box.buttons = NoButton;
    m_shown.append(box);
    if (!m_answers.isEmpty() && m_answers.first().window) {
        // The entry leaves the queue before its function runs, so boxes opened from inside that
        // function find the next answers at the head.
        const int result = m_answers.takeFirst().window(dialog);
        // The window never ran its own loop, so the result is stored by hand for code that later
        // reads dialog.result().
        dialog.setResult(result);
        return result;
    }
    // Called for its record or handler only; the button it returns is dropped and the window
    // counts as rejected.
    unexpectedAnswer(box);
    return QDialog::Rejected;
}

QWidget* ScriptedDialogs::showWaitWindow(const QString& text) {
    Shown box;
    box.kind = Kind::Wait;
    box.text = text;
    box.buttons = NoButton;
    // Repeats the fixed height set in buildWaitWindow(), so the two values must change together.
    box.height = 88;
    m_shown.append(box);
    return buildWaitWindow(text);
}

} // namespace Dlg
