// The machine's load on Linux: the affinity mask, /proc/stat and /proc/meminfo.
#include "MachineLoad.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QThread>

#include <sched.h>

namespace {

// The CPUs in this process's affinity mask; empty when it cannot be read.
QList<int> usableCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    QList<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return cpus;
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &set))
            cpus << i;
    return cpus;
}

} // namespace

int MachineLoad::usableCores() const
{
    const int n = int(usableCpus().size());
    if (n > 0)
        return n;
    return qMax(1, QThread::idealThreadCount());
}

std::optional<double> MachineLoad::idleCoresSinceLastCall()
{
    // Per-CPU lines of /proc/stat ("cpuN user nice system idle iowait irq
    // softirq steal ..." in clock ticks), summed over the usable CPUs:
    // others' idle cores are no use to a job that cannot run there.
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<int> cpus = usableCpus();
    quint64 idle = 0;
    quint64 total = 0;
    for (const QByteArray &line : stat.readAll().split('\n')) {
        if (!line.startsWith("cpu") || line.size() < 4 || line.at(3) < '0' || line.at(3) > '9')
            continue;
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 6 || (!cpus.isEmpty() && !cpus.contains(f.at(0).mid(3).toInt())))
            continue;
        // Guest time is already counted in user time.
        for (int i = 1; i < f.size() && i <= 8; ++i)
            total += f.at(i).toULongLong();
        idle += f.at(4).toULongLong() + f.at(5).toULongLong();
    }
    return idleSinceLastSample(idle, total, cpus.isEmpty() ? usableCores() : int(cpus.size()));
}

std::optional<qint64> MachineLoad::availableMemory() const
{
    QFile info(QStringLiteral("/proc/meminfo"));
    if (!info.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : info.readAll().split('\n'))
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toLongLong() * 1024;
    return std::nullopt;
}
