#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT as a Qt signal on the event loop, so that a
// program can end in order (stop, clean up, save) instead of dying where it
// stands. One object at a time per process; its end gives the signals back
// their previous handlers.
//   Unix: the handler only writes the signal's number into a pipe; the
//         notifier reads it on the event loop.
//   Windows: the console's events: Ctrl+C comes as SIGINT, Ctrl+Break as
//         SIGBREAK, the console's close and the session's end as SIGTERM
//         (the program is held until this object is gone, within the few
//         seconds the system allows).
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // pauseToggle: SIGUSR1 comes through received() too (the command-line
    // program's pause and resume; Windows has no such signal).
    explicit TerminationSignals(QObject *parent = nullptr, bool pauseToggle = false);
    ~TerminationSignals() override;

    // False when the handlers could not be installed (another object holds
    // them, or the pipe could not be made); the signals then act as before.
    bool isActive() const { return m_active; }

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
    bool m_active = false;
};
