// How many conversions run at once on Auto, decided from the machine's readings while the batch runs.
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
    m_lookedAt.invalidate();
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

void AutoJobs::lookNow()
{
    load()->idleCoresSinceLastCall();
    m_lookedAt.start();
}

void AutoJobs::start(int floor, std::function<int()> wanted)
{
    m_floor = std::max(1, floor);
    m_limit = m_floor;
    m_wanted = std::move(wanted);
    m_readings.clear();
    m_switched = false;
    m_first = true;
    m_timer.start();
    // What the cores did since a recent look decides at once; otherwise
    // this reading only sets the start.
    const bool fresh = m_lookedAt.isValid() && m_lookedAt.elapsed() <= FreshLookMs;
    m_lookedAt.invalidate();
    if (fresh)
        sample();
    else
        load()->idleCoresSinceLastCall();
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
    const std::optional<double> idle = load()->idleCoresSinceLastCall();
    const bool switched = m_switched;
    m_switched = false;
    consider(idle, switched);
    m_first = false;
}

void AutoJobs::consider(std::optional<double> idle, bool switched)
{
    MachineLoad *machine = load();
    if (!idle) {
        m_readings.clear();
        return;
    }
    // A reading over a job's start or end holds the gap between two
    // encoders, not idle cores: the idle rule leaves it out.
    if (switched) {
        m_readings.clear();
    } else {
        m_readings.push_back(*idle);
        while (int(m_readings.size()) > m_window)
            m_readings.pop_front();
    }
    const int most = std::min(ceiling(), m_wanted ? m_wanted() : ceiling());
    if (m_limit >= most)
        return;
    int target = m_limit;
    // Cores others leave are ours to fill, one job each (and one for what is
    // left of a core beyond a tenth, as for idle time), read where some core
    // sat idle: on a full machine others' share is only what they got beside
    // us. The batch's first reading counts even over its jobs' start:
    // nothing of ours squeezed the others before it.
    const std::optional<double> others = machine->othersBusyCores();
    if (others && *idle >= IdleCore && (!switched || m_first))
        target = std::max(target, int(std::ceil(machine->usableCores() - *others - IdleCore)));
    // Cores idle through the whole window, not a dip between two files: one
    // more job per idle core, rounded up (an encoder beside the others fills
    // at least that much, and one job too many costs far less than one too few).
    // The batch's first reading is before its jobs filled their cores.
    if (!switched && !m_first && int(m_readings.size()) >= m_window) {
        const double least = *std::min_element(m_readings.begin(), m_readings.end());
        if (least >= IdleCore)
            target = std::max(target, m_limit + std::max(1, int(std::ceil(least - 0.05))));
    }
    target = std::min(target, most);
    if (const std::optional<qint64> memory = machine->availableMemory())
        target = int(std::min<qint64>(target, m_limit + *memory / MemoryPerJob));
    if (target <= m_limit)
        return;
    m_limit = target;
    // The new encoders need a moment to fill their cores: the readings start over.
    m_readings.clear();
    Q_EMIT raised(m_limit);
}
