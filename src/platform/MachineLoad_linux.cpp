// The machine's load on Linux: the affinity mask, /proc/stat and /proc/meminfo.
#include "MachineLoad.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QThread>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The parent and the processor time (its own and its ended children's, in
// clock ticks) of the process whose /proc/<pid>/stat is at path.
bool readProcessTicks(const char *path, int *parent, quint64 *ticks)
{
    char buffer[1024];
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    buffer[n] = 0;
    // The name in parentheses may hold anything: the fields follow the last ')'.
    const char *end = std::strrchr(buffer, ')');
    if (!end || end[1] != ' ')
        return false;
    // From the state on: ppid is the 2nd, utime, stime, cutime, cstime the 12th to 15th.
    const QList<QByteArray> f = QByteArray(end + 2).split(' ');
    if (f.size() < 15)
        return false;
    *parent = f.at(1).toInt();
    *ticks = 0;
    for (int i = 11; i <= 14; ++i)
        *ticks += quint64(std::max(0ll, f.at(i).toLongLong()));
    return true;
}

// The same from every process of the machine, for a kernel without lists of
// children: each process's parent read from its /proc/<pid>/stat.
std::optional<quint64> fullScanTicks(int self, quint64 ticks, QSet<int> *pids)
{
    QHash<int, QList<QPair<int, quint64>>> children; // parent -> (pid, ticks)
    if (DIR *proc = ::opendir("/proc")) {
        while (const dirent *entry = ::readdir(proc)) {
            if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
                continue;
            char path[300];
            std::snprintf(path, sizeof path, "/proc/%s/stat", entry->d_name);
            int up = 0;
            quint64 used = 0;
            if (readProcessTicks(path, &up, &used) && up > 1)
                children[up].append(qMakePair(std::atoi(entry->d_name), used));
        }
        ::closedir(proc);
    }
    QList<int> todo{self};
    QSet<int> seen{self};
    while (!todo.isEmpty()) {
        const auto below = children.value(todo.takeLast());
        for (const auto &child : below)
            if (!seen.contains(child.first)) {
                seen.insert(child.first);
                ticks += child.second;
                todo << child.first;
            }
    }
    if (pids)
        *pids = seen;
    return ticks;
}

// Appends the process ids in a kernel list of children (/proc/<pid>/task/<tid>/children).
bool readChildList(const char *path, QList<int> *out)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, n);
    ::close(fd);
    for (const QByteArray &word : text.split(' '))
        if (const int pid = word.toInt(); pid > 0)
            *out << pid;
    return true;
}

// The children of process pid. Ours may come from any of our threads; a
// child's own children are read from its main thread (the encoders and the
// helpers start theirs there). False when the kernel keeps no such lists.
bool childrenOf(int pid, bool everyThread, QList<int> *out)
{
    char path[320];
    if (!everyThread) {
        std::snprintf(path, sizeof path, "/proc/%d/task/%d/children", pid, pid);
        readChildList(path, out); // gone meanwhile: no children
        return true;
    }
    std::snprintf(path, sizeof path, "/proc/%d/task", pid);
    DIR *tasks = ::opendir(path);
    if (!tasks)
        return false;
    bool listed = false;
    while (const dirent *task = ::readdir(tasks)) {
        if (task->d_name[0] < '1' || task->d_name[0] > '9')
            continue;
        std::snprintf(path, sizeof path, "/proc/%d/task/%s/children", pid, task->d_name);
        listed = readChildList(path, out) || listed;
    }
    ::closedir(tasks);
    return listed;
}

// Clock ticks of processor time of this process and every process below it;
// *pids gets the processes counted. Walks down the kernel's lists of
// children: looking at every process of the machine instead took a few
// milliseconds, at the very start of a batch among others.
std::optional<quint64> ownTicks(QSet<int> *pids = nullptr)
{
    int parent = 0;
    quint64 ticks = 0;
    if (!readProcessTicks("/proc/self/stat", &parent, &ticks))
        return std::nullopt;
    const int self = int(::getpid());
    QList<int> todo;
    if (!childrenOf(self, true, &todo))
        return fullScanTicks(self, ticks, pids);
    QSet<int> seen{self};
    while (!todo.isEmpty()) {
        const int pid = todo.takeLast();
        if (seen.contains(pid))
            continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
        int up = 0;
        quint64 used = 0;
        if (!readProcessTicks(path, &up, &used))
            continue; // ended and reaped meanwhile: in its parent's children's time
        seen.insert(pid);
        ticks += used;
        childrenOf(pid, false, &todo);
    }
    if (pids)
        *pids = seen;
    return ticks;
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
    m_others.reset();
    QSet<int> processes;
    const std::optional<quint64> own = ownTicks(&processes);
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
    const int cores = cpus.isEmpty() ? usableCores() : int(cpus.size());
    const quint64 idleBefore = m_idle;
    const quint64 totalBefore = m_total;
    const std::optional<double> idleCores = idleSinceLastSample(idle, total, cores);
    // What is busy and not ours is others' work (steal time included: a
    // neighbour of a virtual machine has those cores).
    if (idleCores && own && m_ownTicks && *own >= *m_ownTicks) {
        const double perCore = double(total - totalBefore) / cores;
        const double busy = double((total - totalBefore) - (idle - idleBefore)) / perCore;
        // A running process's two counters are cut to whole ticks: short by
        // a tick on average. One that started since the last look brings that
        // shortfall into the difference; one that ended since (now counted
        // whole in its parent's children's time) takes it back out. Over the
        // short look of a batch's start (the files' adding, a tenth of a
        // second, the probe helpers new) it would be half a core of others'
        // work that is not there, and one conversion fewer.
        qint64 shortfall = 0;
        for (const int pid : std::as_const(processes))
            shortfall += m_ownProcesses.contains(pid) ? 0 : 1;
        for (const int pid : std::as_const(m_ownProcesses))
            shortfall -= processes.contains(pid) ? 0 : 1;
        const double ours = std::max(0.0, double(qint64(*own - *m_ownTicks) + shortfall)) / perCore;
        m_others = std::clamp(busy - ours, 0.0, double(cores));
    }
    m_ownTicks = own;
    m_ownProcesses = processes;
    return idleCores;
}

std::optional<double> MachineLoad::ownCpuSeconds()
{
    if (const std::optional<quint64> ticks = ownTicks())
        return double(*ticks) / double(::sysconf(_SC_CLK_TCK));
    return std::nullopt;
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
