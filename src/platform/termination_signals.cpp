/*
 * Turns termination signals into a Qt signal through a socket pair. The handler writes the signal
 * number as one byte into one end. A notifier on the other end reads it on the user-interface
 * thread and emits Received. The notifier is enabled only while Received has a receiver, which
 * connectNotify and disconnectNotify keep track of, so early bytes wait in the socket.
 */
#include "termination_signals.h"

#include <QMetaMethod>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end of the socket pair: the one thing a signal handler may touch.
volatile sig_atomic_t SignalWriteFd = -1;

const int Handled[] = {SIGTERM, SIGINT, SIGHUP};

// Only write is called here, because it may be used inside a signal handler.
void OnSignal(int Signal)
{
    // The interrupted code may be about to read errno.
    const int SavedErrno = errno;
    // Signal numbers of the handled signals fit in one byte.
    const unsigned char Byte = static_cast<unsigned char>(Signal);
    const int Fd = SignalWriteFd;
    if (Fd >= 0) {
        // The end is non-blocking: when the socket buffer is full the byte is lost, rather than
        // the handler hanging.
        const ssize_t Written = write(Fd, &Byte, 1);
        (void)Written;
    }
    errno = SavedErrno;
}

}   // namespace

TTerminationSignals::TTerminationSignals(QObject* Parent) : QObject(Parent)
{
    // When this fails, no handler is installed and the signals keep their default action.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Fds) != 0)
        return;
    fcntl(Fds[0], F_SETFL, fcntl(Fds[0], F_GETFL) | O_NONBLOCK);
    SignalWriteFd = Fds[0];
    Notifier = new QSocketNotifier(Fds[1], QSocketNotifier::Read, this);
    Notifier->setEnabled(false);
    connect(Notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char Byte = 0;
        // One byte per activation; bytes still waiting make the notifier fire again.
        if (read(Fds[1], &Byte, 1) == 1)
            emit Received(Byte);
    });
    struct sigaction Action = {};
    Action.sa_handler = OnSignal;
    sigemptyset(&Action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    Action.sa_flags = SA_RESTART;
    for (int Signal : Handled)
        sigaction(Signal, &Action, nullptr);
}

void TTerminationSignals::connectNotify(const QMetaMethod& Signal)
{
    if (Signal == QMetaMethod::fromSignal(&TTerminationSignals::Received))
        ListenWhileConnected();
}

void TTerminationSignals::disconnectNotify(const QMetaMethod& Signal)
{
    // An invalid method: disconnected from everything.
    if (!Signal.isValid() || Signal == QMetaMethod::fromSignal(&TTerminationSignals::Received))
        ListenWhileConnected();
}

void TTerminationSignals::ListenWhileConnected()
{
    if (Notifier)
        Notifier->setEnabled(isSignalConnected(QMetaMethod::fromSignal(&TTerminationSignals::Received)));
}

TTerminationSignals::~TTerminationSignals()
{
    // The defaults come back before the write end is cleared and closed, so the handler never
    // writes to a closed descriptor.
    for (int Signal : Handled)
        std::signal(Signal, SIG_DFL);
    SignalWriteFd = -1;
    for (int Fd : Fds)
        if (Fd >= 0)
            close(Fd);
}
