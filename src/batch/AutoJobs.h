#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class MachineLoad;

// "Auto" conversions at once while a batch runs: it starts at a floor (one
// job per four cores) and raises the count while the cores this process may
// use are not all busy, read four times a second: to one job per core that
// other programs leave (their share is the cores' busy time less ours), or
// one more job per idle core where others' share is unknown. A reading over
// a job's start or end is left out, and so is others' share on cores with
// nothing idle (a full machine's split between programs says nothing of
// what the others would take). Never more jobs than those cores, nor than
// the memory left allows, nor than the batch has files for; it never takes
// a job away.
class AutoJobs : public QObject
{
    Q_OBJECT
public:
    explicit AutoJobs(QObject *parent = nullptr);
    ~AutoJobs() override;

    // The machine to watch (not owned); nullptr: the real one.
    void setMachineLoad(MachineLoad *load);
    // How often the load is read, and how many readings in a row must show
    // an idle core before a job is added for it (and after one was added,
    // before the next is considered).
    void setInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    void setWindow(int readings) { m_window = qMax(1, readings); }

    // Starts the cores' count now: a batch started within FreshLookMs reads
    // what they did meanwhile (the files' adding), and may start above its floor.
    void lookNow();
    // Starts watching with floor jobs allowed; wanted gives the jobs the
    // batch could run now (running ones plus the files waiting).
    void start(int floor, std::function<int()> wanted);
    void stop();
    // A job started or ended: the reading over that moment is left out.
    void jobsChanged();
    bool isRunning() const { return m_timer.isActive(); }
    // One reading of the load and what follows from it (the timer's work).
    void sample();

    // Jobs allowed now: the floor plus what was added.
    int limit() const { return m_limit; }
    // The most jobs this machine allows (usable cores, at least the floor).
    int ceiling() const;
    // At most this many cores are ours (the CPUs a Slurm task was given,
    // where nothing pins us to them); 0: every usable core.
    void setCoreLimit(int cores) { m_coreLimit = cores; }

    // Free memory each further job needs.
    static constexpr qint64 MemoryPerJob = 512ll * 1024 * 1024;
    // Idle time worth another job, in cores on average over a reading: an
    // encoder that runs beside others fills even a tenth of a core left
    // between their threads.
    static constexpr double IdleCore = 0.1;
    // A look older than this tells too little of the machine a batch starts on.
    static constexpr int FreshLookMs = 10000;

Q_SIGNALS:
    // limit() grew: another job may start.
    void raised(int limit);

private:
    void consider(std::optional<double> idle, bool switched);
    MachineLoad *load();

    QTimer m_timer;
    std::unique_ptr<MachineLoad> m_own;
    MachineLoad *m_load = nullptr;
    std::function<int()> m_wanted;
    std::deque<double> m_readings;
    QElapsedTimer m_lookedAt;
    int m_window = 1; // a quarter of a second without a job starting or ending
    bool m_switched = false;
    bool m_first = false; // no reading yet since the batch started
    int m_floor = 1;
    int m_limit = 1;
    int m_coreLimit = 0;
};
