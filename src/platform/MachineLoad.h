#pragma once

#include <QSet>
#include <QtGlobal>

#include <optional>

// How busy the machine is for this process: the cores it may run on, how
// many of them sat idle since the last look, how many other programs kept
// busy meanwhile, and the memory left for new work. Read from the system's accounting: /proc on Linux; on Windows
// GetSystemTimes and GlobalMemoryStatusEx (the idle time of the whole
// machine: its idle share stands for that of the usable cores). Unknown
// values leave callers to their fixed rules. Tests give a stand-in.
class MachineLoad
{
public:
    virtual ~MachineLoad() = default;

    // Cores this process may run on (its affinity), at least 1.
    virtual int usableCores() const;
    // Idle cores on average (0 to usableCores) since the previous call,
    // over the cores this process may run on; empty on the first call or
    // when unknown.
    virtual std::optional<double> idleCoresSinceLastCall();
    // Cores on average that other programs kept busy (the busy time of those
    // cores less this process's and its children's) over the span of the
    // last idleCoresSinceLastCall() answer; empty when unknown.
    virtual std::optional<double> othersBusyCores() const { return m_others; }
    // Bytes of memory new work can have without swapping; empty when unknown.
    virtual std::optional<qint64> availableMemory() const;

    // Processor time of this process and all its children, running or ended,
    // in seconds; empty when unknown.
    static std::optional<double> ownCpuSeconds();

private:
    // Idle cores out of cores between the last sample of the counters
    // (idle and total time, any unit) and this one, which is kept; empty
    // for the first sample and for counters that went back (a CPU taken
    // offline) or do not add up.
    std::optional<double> idleSinceLastSample(quint64 idle, quint64 total, int cores);

    quint64 m_idle = 0;
    quint64 m_total = 0;
    bool m_sampled = false;
    std::optional<quint64> m_ownTicks;
    QSet<int> m_ownProcesses; // counted in m_ownTicks (Linux)
    std::optional<double> m_others;
};
