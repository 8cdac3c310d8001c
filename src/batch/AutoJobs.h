#pragma once

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class MachineLoad;

// "Auto" conversions at once while a batch runs: it starts at a floor (one
// job per four cores) and adds jobs while the cores this process may use
// sit idle, read four times a second (a reading over a job's start or end
// is left out): one job per idle core, never more jobs than those cores,
// nor than the memory left allows. It never takes a job away.
class AutoJobs : public QObject
{
    Q_OBJECT
public:
    explicit AutoJobs(QObject *parent = nullptr);
    ~AutoJobs() override;

    // The machine to watch (not owned); nullptr: the real one.
    void setMachineLoad(MachineLoad *load);
    // How often the load is read, and how many readings in a row must show
    // an idle core before a job is added (and after one was added, before
    // the next is considered).
    void setInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    void setWindow(int readings) { m_window = qMax(1, readings); }

    // Starts watching with floor jobs allowed; waiting gives the files that
    // another job could take (0 while a slot is free anyway).
    void start(int floor, std::function<int()> waiting);
    void stop();
    // A job started or ended: the reading over that moment is left out.
    void jobsChanged();
    bool isRunning() const { return m_timer.isActive(); }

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

Q_SIGNALS:
    // limit() grew: another job may start.
    void raised(int limit);

private:
    void sample();
    MachineLoad *load();

    QTimer m_timer;
    std::unique_ptr<MachineLoad> m_own;
    MachineLoad *m_load = nullptr;
    std::function<int()> m_waiting;
    std::deque<double> m_readings;
    int m_window = 1; // a quarter of a second without a job starting or ending
    bool m_switched = false;
    int m_floor = 1;
    int m_limit = 1;
    int m_coreLimit = 0;
};
