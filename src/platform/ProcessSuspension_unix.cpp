// Suspending and resuming a child on Linux: SIGSTOP and SIGCONT to its process group.
#include "ProcessSuspension.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace processsuspension {

namespace {

bool signalChild(qint64 pid, int signalNumber)
{
    if (pid <= 0)
        return false;
    const pid_t child = pid_t(pid);
    // A child that leads its own group takes what it started along.
    const pid_t target = ::getpgid(child) == child ? -child : child;
    return ::kill(target, signalNumber) == 0;
}

} // namespace

bool suspend(qint64 pid)
{
    return signalChild(pid, SIGSTOP);
}

bool resume(qint64 pid)
{
    return signalChild(pid, SIGCONT);
}

} // namespace processsuspension
