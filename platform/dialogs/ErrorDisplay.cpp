/*
 * Turns an exception that escaped a handler into one error box. Application::notify() catches it,
 * escapedErrorText() picks the text, and showEscapedError() shows it, or logs it while a box is
 * already open.
 */
#include "ErrorDisplay.h"

#include "Dialogs.h"
#include "db/DbError.h"

#include <QtGlobal>

namespace Dlg {

namespace {

// An error without a text of its own.
const char* const kUnbekannterFehler = "Unbekannter Fehler";

bool g_boxOffen = false;

} // namespace

QString escapedErrorText(const std::exception_ptr& error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const Db::Abort&) {
        // Empty is reserved for the silent refusal; a blank message from another error gets the
        // fallback text below.
        return {};
    } catch (const Db::DatabaseError& e) {
        text = e.message();
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
    }
    return text.trimmed().isEmpty() ? QString::fromUtf8(kUnbekannterFehler) : text;
}

void showEscapedError(const std::exception_ptr& error) noexcept {
    if (!error) return;
    try {
        const QString text = escapedErrorText(error);
        if (text.isEmpty()) return;
        if (g_boxOffen) {
            qWarning("Fehler, während die Fehlermeldung offen ist: %s", qPrintable(text));
            return;
        }
        // Events still arrive while the box is open, so a second error can come in here. The
        // destructor clears the flag even when showError() throws.
        g_boxOffen = true;
        struct Schliessen {
            ~Schliessen() { g_boxOffen = false; }
        } schliessen;
        showError(text);
    } catch (...) {
        qWarning("Die Fehlermeldung konnte nicht gezeigt werden");
    }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    std::exception_ptr error;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        error = std::current_exception();
    }
    // Shown after the catch block has ended, and the event then counts as not handled.
    showEscapedError(error);
    return false;
}

} // namespace Dlg
