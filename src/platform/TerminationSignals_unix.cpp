// Turns SIGTERM, SIGHUP and SIGINT into a Qt signal on the event loop,
// through a pipe that the signal handler writes.
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Process-wide because a signal handler reaches nothing else; owned by the
// one TerminationSignals object that the program's main creates.
int g_pipe[2] = {-1, -1};
// The last one, SIGUSR1 (pause or resume), only for a program that asks for it.
constexpr int kSignalCount = 4;
struct sigaction g_previous[kSignalCount];
const int kSignals[kSignalCount] = {SIGTERM, SIGHUP, SIGINT, SIGUSR1};
int g_installed = 0;

void onSignal(int number)
{
    const int saved = errno;
    const char c = char(number);
    // Non-blocking: a flood of signals fills the pipe and the rest are dropped;
    // one is enough to end.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &c, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent, bool pauseToggle)
    : QObject(parent)
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (g_pipe[0] < 0)
            g_pipe[0] = g_pipe[1] = -1;
        qWarning("TerminationSignals: the termination signals are already handled, or no pipe");
        return;
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    g_installed = pauseToggle ? kSignalCount : kSignalCount - 1;
    for (int i = 0; i < g_installed; ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    m_active = true;
}

TerminationSignals::~TerminationSignals()
{
    if (!m_active)
        return;
    for (int i = 0; i < g_installed; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readPending()
{
    char numbers[16];
    const ssize_t n = ::read(g_pipe[0], numbers, sizeof numbers);
    for (ssize_t i = 0; i < n; ++i)
        Q_EMIT received(int(numbers[i]));
}
