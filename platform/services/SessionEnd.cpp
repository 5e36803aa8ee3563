/*
 * Turns termination signals and the session manager's save request into one Qt signal on the event
 * loop's thread. The constructor opens a socket pair, installs handlers that write a byte to one
 * end, and watches the other end with a notifier; drain empties it and emits. The descriptor pair
 * is shared at file scope, so it marks the single live instance until the destructor closes it.
 */
#include "platform/services/SessionEnd.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// A signal handler may only write to a descriptor: the event loop reads the
// other end and does the work on its own thread.
int pipeEnds[2] = {-1, -1};
constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void onSignal(int) {
    // A handler can interrupt code between a failing call and its reading of errno, so errno is
    // put back after the write.
    const int saved = errno;
    const char byte = 1;
    // The socket is non-blocking: when its buffer is full the byte is dropped rather than blocking
    // the handler, and the bytes already waiting still wake the loop.
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[0], &byte, 1);
    errno = saved;
}

} // namespace

SessionEnd::SessionEnd(QObject *parent) : QObject(parent) {
    // An open descriptor means another instance is alive.
    if (pipeEnds[0] >= 0)
        throw std::logic_error("one SessionEnd at a time");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0)
        throw std::runtime_error("socketpair");
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::drain);

    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes calls interrupted by these signals resume instead of failing.
    sa.sa_flags = SA_RESTART;
    for (int s : Signals)
        ::sigaction(s, &sa, nullptr);

#if QT_CONFIG(sessionmanager)
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { emit requested(); });
#endif
}

SessionEnd::~SessionEnd() {
    // Default actions come back before the descriptors close, so a late signal never writes to a
    // closed descriptor.
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int s : Signals)
        ::sigaction(s, &sa, nullptr);
    delete notifier_;
    for (int &fd : pipeEnds) {
        ::close(fd);
        // Reset to -1 so that a later instance may be constructed.
        fd = -1;
    }
}

void SessionEnd::drain() {
    char bytes[64];
    bool any = false;
    // Reads until none are left; several signals waiting at one read give a single emission.
    while (::read(pipeEnds[1], bytes, sizeof bytes) > 0)
        any = true;
    if (any)
        emit requested();
}

} // namespace platform
