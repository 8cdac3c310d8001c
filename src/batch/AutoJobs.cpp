#include "AutoJobs.h"

#include "MachineLoad.h"

#include <algorithm>

AutoJobs::AutoJobs(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &AutoJobs::sample);
}

AutoJobs::~AutoJobs() = default;

void AutoJobs::setMachineLoad(MachineLoad *load)
{
    m_load = load;
}

MachineLoad *AutoJobs::load()
{
    if (m_load)
        return m_load;
    if (!m_own)
        m_own = std::make_unique<MachineLoad>();
    return m_own.get();
}

int AutoJobs::ceiling() const
{
    MachineLoad *machine = const_cast<AutoJobs *>(this)->load();
    return std::max(m_floor, machine->usableCores());
}

void AutoJobs::start(int floor, std::function<bool()> wantsMore)
{
    m_floor = std::max(1, floor);
    m_limit = m_floor;
    m_wantsMore = std::move(wantsMore);
    m_readings.clear();
    load()->idleCoresSinceLastCall(); // the first reading only sets the start
    m_timer.start();
}

void AutoJobs::stop()
{
    m_timer.stop();
    m_readings.clear();
    m_limit = m_floor;
}

void AutoJobs::sample()
{
    MachineLoad *machine = load();
    const std::optional<double> idle = machine->idleCoresSinceLastCall();
    if (!idle) {
        m_readings.clear();
        return;
    }
    m_readings.push_back(*idle);
    while (int(m_readings.size()) > m_window)
        m_readings.pop_front();
    if (int(m_readings.size()) < m_window)
        return;
    // A core idle through the whole window, not a dip between two files.
    const double least = *std::min_element(m_readings.begin(), m_readings.end());
    if (least < IdleCore || m_limit >= ceiling() || (m_wantsMore && !m_wantsMore()))
        return;
    const std::optional<qint64> memory = machine->availableMemory();
    if (memory && *memory < MemoryPerJob)
        return;
    ++m_limit;
    // The new encoder needs a moment to fill its cores: the readings start over.
    m_readings.clear();
    Q_EMIT raised(m_limit);
}
