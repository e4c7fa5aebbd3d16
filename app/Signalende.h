#pragma once
// SIGTERM and SIGINT end the program the way the "Ende" button does, only
// without its question: the signal handler writes one byte to a socket, and
// on the GUI thread a notifier then runs the given action (close the open
// modal boxes, then the main window, whose close handler runs as usual).
// While the object lives the Firebird client library no longer shuts its
// engine down on these signals, so the connections stay usable until the
// program closes them.

#include <QObject>
#include <functional>

class QSocketNotifier;

class TSignalende : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; the previous ones come back when the object goes.
    explicit TSignalende(std::function<void()> beenden, QObject* parent = nullptr);
    ~TSignalende() override;

    TSignalende(const TSignalende&) = delete;
    TSignalende& operator=(const TSignalende&) = delete;

private:
    void signalGelesen();

    std::function<void()> m_beenden;
    QSocketNotifier* m_notifier = nullptr;
};

// Closes every modal window that is open, innermost first; each one's own
// loop returns as if it had been cancelled.
void UModaleFensterSchliessen();
