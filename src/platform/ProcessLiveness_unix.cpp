// Whether a process still runs, on Linux: kill(pid, 0).
#include "ProcessLiveness.h"

#include <cerrno>
#include <csignal>

bool processGone(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
