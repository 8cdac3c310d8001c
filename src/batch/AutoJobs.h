#pragma once

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class MachineLoad;

// "Auto" conversions at once while a batch runs: it starts at a floor (one
// job per four cores) and adds one more job while the cores this process
// may use have sat idle for a few seconds, never more jobs than those
// cores, nor than the memory left allows. It never takes a job away.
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

    // Starts watching with floor jobs allowed; wantsMore tells whether
    // another job would have anything to do (every slot busy, rows waiting).
    void start(int floor, std::function<bool()> wantsMore);
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // Jobs allowed now: the floor plus what was added.
    int limit() const { return m_limit; }
    // The most jobs this machine allows (usable cores, at least the floor).
    int ceiling() const;

    // Free memory each further job needs.
    static constexpr qint64 MemoryPerJob = 512ll * 1024 * 1024;
    // An idle core counts from this much idle time on average.
    static constexpr double IdleCore = 0.9;

Q_SIGNALS:
    // limit() grew: another job may start.
    void raised(int limit);

private:
    void sample();
    MachineLoad *load();

    QTimer m_timer;
    std::unique_ptr<MachineLoad> m_own;
    MachineLoad *m_load = nullptr;
    std::function<bool()> m_wantsMore;
    std::deque<double> m_readings;
    int m_window = 3;
    int m_floor = 1;
    int m_limit = 1;
};
