#pragma once
// ScriptedDialogs for QtTest functions: a dialog without a queued answer
// fails the running test function with the dialog's text, and an answer that
// no dialog took fails it too when the object goes. Header-only, so that the
// dialog layer itself does not link the test library.
//
//   Dlg::TestDialogs dialogs;
//   dialogs.answer(Dlg::Yes);
//   ... code that asks ...
//   QCOMPARE(dialogs.shown().last().text, ...);
//   QCOMPARE(dialogs.openedFiles(), ...); // files handed to the desktop, none opened

#include "dialogs/Dialogs.h"

#include <QtTest>

namespace Dlg {

class TestDialogs : public ScriptedDialogs {
public:
    TestDialogs() {
        onUnexpected = [](const Shown& box) {
            const QString what = QStringLiteral("Unerwarteter Dialog: ") + (box.text.isEmpty() ? box.caption : box.text);
            QTest::qFail(qPrintable(what), __FILE__, __LINE__);
            return box.kind == Kind::Custom ? -1 : int(box.buttons & (Cancel | No) ? (box.buttons & Cancel ? Cancel : No) : Ok);
        };
    }
    ~TestDialogs() override {
        if (pendingAnswers() > 0 && !QTest::currentTestFailed())
            QTest::qFail(qPrintable(QStringLiteral("%1 vorbereitete Antwort(en) nicht abgefragt").arg(pendingAnswers())),
                         __FILE__, __LINE__);
    }
};

} // namespace Dlg
