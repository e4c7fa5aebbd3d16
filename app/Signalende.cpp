#include "Signalende.h"

#include "db/FirebirdEngine.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] written by the handler, [1] read on the GUI thread. Made once and kept
// for the whole process, so a late signal never writes to a closed socket.
int g_socket[2] = {-1, -1};
struct sigaction g_vorher[2];
constexpr int kSignale[2] = {SIGTERM, SIGINT};

void signalSchreiben(int signal) {
    const int gespeichert = errno;
    const char byte = char(signal);
    // Non-blocking: with bytes still unread the close is under way anyway.
    [[maybe_unused]] const ssize_t n = ::write(g_socket[0], &byte, 1);
    errno = gespeichert;
}

bool socketBereit() {
    if (g_socket[0] >= 0) return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_socket) != 0) {
        g_socket[0] = g_socket[1] = -1;
        return false;
    }
    return true;
}

} // namespace

TSignalende::TSignalende(std::function<void()> beenden, QObject* parent)
    : QObject(parent), m_beenden(std::move(beenden)) {
    if (!socketBereit()) return;
    // Bytes of a signal that came while no object lived are stale.
    char puffer[64];
    while (::read(g_socket[1], puffer, sizeof puffer) > 0) {
    }
    m_notifier = new QSocketNotifier(g_socket[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TSignalende::signalGelesen);
    struct sigaction aktion {};
    aktion.sa_handler = signalSchreiben;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i) ::sigaction(kSignale[i], &aktion, &g_vorher[i]);
    Db::keepFirebirdRunningOnSignals();
}

TSignalende::~TSignalende() {
    if (!m_notifier) return;
    for (int i = 0; i < 2; ++i) ::sigaction(kSignale[i], &g_vorher[i], nullptr);
}

void TSignalende::signalGelesen() {
    char puffer[64];
    bool gelesen = false;
    while (::read(g_socket[1], puffer, sizeof puffer) > 0) gelesen = true;
    if (gelesen && m_beenden) m_beenden();
}

void UModaleFensterSchliessen() {
    // Bounded: a window that refuses to close stops the walk.
    for (int i = 0; i < 32; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        modal->close();
        if (modal->isVisible()) return;
    }
}
