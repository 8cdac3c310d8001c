#pragma once

#include <QtGlobal>

#include <optional>

// How busy the machine is for this process: the cores it may run on, how
// many of them sat idle since the last look, how many other programs kept
// busy meanwhile, and the memory left for new work. Read from the kernel's
// accounting (/proc on Linux); elsewhere nothing is known and callers keep
// to their fixed rules. Tests give a stand-in.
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
    quint64 m_idle = 0;
    quint64 m_total = 0;
    std::optional<quint64> m_ownTicks;
    bool m_sampled = false;
    std::optional<double> m_others;
};
