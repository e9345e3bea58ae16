#include "session_end.h"

#include "entry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's writing end, for the handler; -1 while no handler is installed.
volatile sig_atomic_t s_signalPipe = -1;

void onSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal that has not been read: this one changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(s_signalPipe, &byte, 1);
    errno = saved;
}

int s_exitSignal = 0;
bool s_ending = false;
BrothwellApp *s_running = nullptr;

// exit() called while the event loop runs: Qt's X connection found the display gone.
void onExit() {
    BrothwellApp *app = std::exchange(s_running, nullptr);
    if (!app)
        return;
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const bool displayGone = x11 && xcb_connection_has_error(x11->connection());
    endSession(*app, SessionEnd::DisplayGone);
    if (displayGone) {
        std::fflush(nullptr);
        ::_exit(0);
    }
}

} // namespace

SessionEndSignals::SessionEndSignals(QObject *parent) : QObject(parent) {}

SessionEndSignals::~SessionEndSignals() {
    for (const int signal : std::as_const(m_caught))
        std::signal(signal, SIG_DFL);
    s_signalPipe = -1;
    if (m_read >= 0)
        ::close(m_read);
    if (m_write >= 0)
        ::close(m_write);
}

bool SessionEndSignals::install() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    m_read = fds[0];
    m_write = fds[1];
    s_signalPipe = m_write;
    m_notifier = new QSocketNotifier(m_read, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEndSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        // A signal ignored from the start stays ignored: `nohup brothwell` keeps running when
        // the terminal closes, and a background job of a script ignores Ctrl+C.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        if (::sigaction(signal, &action, nullptr) != 0)
            return false;
        m_caught.append(signal);
    }
    return true;
}

void SessionEndSignals::deliverPending() {
    readPipe();
}

void SessionEndSignals::readPipe() {
    unsigned char byte = 0;
    while (::read(m_read, &byte, 1) == 1)
        emit received(byte);
}

int endSession(BrothwellApp &app, SessionEnd why, int signal) {
    // A second signal, or a logout request after a signal, finds the work done.
    if (std::exchange(s_ending, true))
        return 0;
    app.endSession();
    if (why == SessionEnd::Signal && signal == SIGINT)
        s_exitSignal = SIGINT;
    // Every event loop ends, a dialog's too.
    QCoreApplication::exit(0);
    return 0;
}

bool sessionHasEnded() {
    return s_ending;
}

int exitBySignal() {
    return s_exitSignal;
}

void endSessionIfTheDisplayGoes(BrothwellApp *app) {
    static const bool registered = std::atexit(&onExit) == 0;
    Q_UNUSED(registered);
    s_running = app;
}
