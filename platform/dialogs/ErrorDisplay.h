#pragma once
// The general error display: an error that escapes an event handler or a
// slot is shown as one error box with its text, and the program carries on.
//
// Every event passes through Dlg::Application::notify(), which catches what
// a handler lets escape. A slot that code calls outside an event (a signal
// emitted by a plain function call) runs its body through guarded(). A
// silent refusal of the dataset layer (Db::Abort) shows nothing.

#include <QApplication>
#include <QString>
#include <exception>
#include <utility>

namespace Dlg {

// The text the display shows for an error; empty for a silent refusal.
QString escapedErrorText(const std::exception_ptr& error);

// Shows the error as an error box through the dialog service. While such a
// box is open, a further escaped error is only logged, so one fault never
// stacks boxes.
void showEscapedError(const std::exception_ptr& error) noexcept;

// Runs f; whatever escapes it goes to the general error display.
template <class F>
void guarded(F&& f) noexcept {
    std::exception_ptr error;
    try {
        std::forward<F>(f)();
        return;
    } catch (...) {
        error = std::current_exception();
    }
    showEscapedError(error);
}

// The application object of the program and of the GUI tests.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace Dlg
