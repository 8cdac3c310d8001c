#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT as a Qt signal on the event loop, so that a
// program can end in order (stop, clean up, save) instead of dying where it
// stands. The handler only writes the signal's number into a pipe; the
// notifier reads it on the event loop. One object at a time per process; its
// end gives the signals back their previous handlers.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // pauseToggle: SIGUSR1 comes through received() too (the command-line
    // program's pause and resume).
    explicit TerminationSignals(QObject *parent = nullptr, bool pauseToggle = false);
    ~TerminationSignals() override;

    // False when the handlers could not be installed (another object holds
    // them, or the pipe could not be made); the signals then act as before.
    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};
