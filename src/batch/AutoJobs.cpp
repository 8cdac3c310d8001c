#include "AutoJobs.h"

#include "MachineLoad.h"

#include <algorithm>
#include <cmath>

AutoJobs::AutoJobs(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(250);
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
    int cores = machine->usableCores();
    if (m_coreLimit > 0)
        cores = std::min(cores, m_coreLimit);
    return std::max(m_floor, cores);
}

void AutoJobs::start(int floor, std::function<int()> waiting)
{
    m_floor = std::max(1, floor);
    m_limit = m_floor;
    m_waiting = std::move(waiting);
    m_readings.clear();
    m_switched = false;
    load()->idleCoresSinceLastCall(); // the first reading only sets the start
    m_timer.start();
}

void AutoJobs::jobsChanged()
{
    m_switched = true;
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
    // A reading over a job's start or end holds the gap between two
    // encoders, not idle cores: it does not count.
    const bool switched = m_switched;
    m_switched = false;
    if (!idle || switched) {
        m_readings.clear();
        return;
    }
    m_readings.push_back(*idle);
    while (int(m_readings.size()) > m_window)
        m_readings.pop_front();
    if (int(m_readings.size()) < m_window)
        return;
    // Cores idle through the whole window, not a dip between two files.
    const double least = *std::min_element(m_readings.begin(), m_readings.end());
    const int waiting = m_waiting ? m_waiting() : 1;
    if (least < IdleCore || m_limit >= ceiling() || waiting <= 0)
        return;
    // One more job per idle core, rounded up: an encoder beside the others
    // fills at least that much, and one job too many costs far less than
    // one too few.
    int more = std::max(1, int(std::ceil(least - 0.05)));
    more = std::min({more, waiting, ceiling() - m_limit});
    if (const std::optional<qint64> memory = machine->availableMemory())
        more = std::min<qint64>(more, *memory / MemoryPerJob);
    if (more <= 0)
        return;
    m_limit += more;
    // The new encoder needs a moment to fill its cores: the readings start over.
    m_readings.clear();
    Q_EMIT raised(m_limit);
}
