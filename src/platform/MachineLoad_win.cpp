// The machine's load on Windows: the affinity mask, GetSystemTimes and GlobalMemoryStatusEx.
#include "MachineLoad.h"

#include <QThread>

#include <qt_windows.h>

namespace {

quint64 ticks(const FILETIME &t)
{
    return (quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

} // namespace

int MachineLoad::usableCores() const
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
        int n = 0;
        for (DWORD_PTR mask = process; mask; mask &= mask - 1)
            ++n;
        return n;
    }
    return qMax(1, QThread::idealThreadCount());
}

std::optional<double> MachineLoad::idleCoresSinceLastCall()
{
    // The whole machine's times (kernel time includes idle time), in 100 ns
    // units summed over its processors. They are not kept per processor:
    // the idle share of the machine stands for that of the usable cores.
    FILETIME idleTime, kernelTime, userTime;
    if (!::GetSystemTimes(&idleTime, &kernelTime, &userTime))
        return std::nullopt;
    return idleSinceLastSample(ticks(idleTime), ticks(kernelTime) + ticks(userTime), usableCores());
}

std::optional<qint64> MachineLoad::availableMemory() const
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status))
        return std::nullopt;
    return qint64(status.ullAvailPhys);
}

std::optional<double> MachineLoad::ownCpuSeconds()
{
    return std::nullopt; // the children's times are not summed here
}
