#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Dlg {
namespace {

DialogService* g_service = nullptr;

WidgetDialogs& widgetDialogs() {
    static WidgetDialogs instance;
    return instance;
}

QMessageBox::Icon iconOf(Kind kind) {
    switch (kind) {
    case Kind::Information: return QMessageBox::Information;
    case Kind::Warning: return QMessageBox::Warning;
    case Kind::Error: return QMessageBox::Critical;
    case Kind::Confirmation: return QMessageBox::Question;
    case Kind::Custom: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The negative answer of a box: what closing it without a choice means.
int escapeAnswer(int buttons) {
    for (int b : {Cancel, No, Abort, Ignore, Ok})
        if (buttons & b) return b;
    return NoButton;
}

} // namespace

DialogService& dialogs() { return g_service ? *g_service : widgetDialogs(); }
void setDialogs(DialogService* service) { g_service = service; }

int showMessage(Kind kind, const QString& text, int buttons, const QString& caption) {
    Shown box;
    box.kind = kind;
    box.text = text;
    box.buttons = buttons;
    box.caption = caption;
    return dialogs().message(box);
}

int WidgetDialogs::message(const Shown& box) {
    QMessageBox mb(iconOf(box.kind), box.caption.isEmpty() ? QApplication::applicationName() : box.caption,
                   QString(box.text).replace(u'\r', u'\n'), QMessageBox::NoButton, QApplication::activeWindow());
    struct Map { int ours; QMessageBox::StandardButton qt; };
    static const Map map[] = {{Ok, QMessageBox::Ok},       {Cancel, QMessageBox::Cancel}, {Yes, QMessageBox::Yes},
                              {No, QMessageBox::No},       {Abort, QMessageBox::Abort},   {Retry, QMessageBox::Retry},
                              {Ignore, QMessageBox::Ignore}, {All, QMessageBox::YesToAll}};
    QVector<QAbstractButton*> custom;
    if (box.kind == Kind::Custom) {
        for (const QString& c : box.customButtons) custom << mb.addButton(c, QMessageBox::ActionRole);
    } else {
        for (const Map& m : map)
            if (box.buttons & m.ours) mb.addButton(m.qt);
    }
    mb.exec();
    if (box.kind == Kind::Custom) {
        const int i = custom.indexOf(mb.clickedButton());
        return i < 0 ? -1 : i;
    }
    const auto pressed = mb.standardButton(mb.clickedButton());
    for (const Map& m : map)
        if (m.qt == pressed) return m.ours;
    return escapeAnswer(box.buttons);
}

ScriptedDialogs::ScriptedDialogs() : m_previous(g_service) { setDialogs(this); }
ScriptedDialogs::~ScriptedDialogs() { setDialogs(m_previous); }

QStringList ScriptedDialogs::texts() const {
    QStringList out;
    for (const Shown& s : m_shown) out << s.text;
    return out;
}

int ScriptedDialogs::message(const Shown& box) {
    m_shown.append(box);
    if (!m_answers.isEmpty()) return m_answers.takeFirst();
    // A box that only informs needs no queued answer.
    if (box.kind != Kind::Custom && box.buttons == Ok) return Ok;
    if (onUnexpected) return onUnexpected(box);
    m_unexpected << box.text;
    return box.kind == Kind::Custom ? -1 : escapeAnswer(box.buttons);
}

} // namespace Dlg
