// The machine's load: what both platforms' readings share.
#include "MachineLoad.h"

// Turns two successive readings of running counters into an average number of idle cores.
std::optional<double> MachineLoad::idleSinceLastSample(quint64 idle, quint64 total, int cores)
{
    const bool usable = m_sampled && idle >= m_idle && total > m_total && idle - m_idle <= total - m_total;
    const quint64 dIdle = usable ? idle - m_idle : 0;
    const quint64 dTotal = usable ? total - m_total : 0;
    // Stored even when unusable, so the next call measures from this reading.
    m_idle = idle;
    m_total = total;
    m_sampled = true;
    if (!usable)
        return std::nullopt;
    // Idle up 300, total up 400, 8 cores: 6.0.
    return double(dIdle) / double(dTotal) * double(cores);
}
