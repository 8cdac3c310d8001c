#pragma once

#include <QObject>
#include <QProcess>
#include <QStringDecoder>
#include <QStringList>

// Runs one program as a child process and hands its console output back piece
// by piece. Standard output and standard error arrive merged, standard input is
// the null device. Runs are asynchronous: ExecuteCommand starts the child and
// returns; ReceiveOutputs fires for every piece read and finished once the run
// is over. One object serves any number of runs, one after the other.
class DOSOutputs : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { None, Normal, Stopped, StartFailed };

    explicit DOSOutputs(QObject *parent = nullptr);
    ~DOSOutputs() override;

    // The command: a program and its arguments, never a text for a shell.
    void setCommand(const QString &program, const QStringList &arguments);
    QString program() const { return m_program; }
    QStringList arguments() const { return m_arguments; }
    // The command as one line of text, for display only.
    QString CommandLine() const;

    // The text read from the child during the current or last run: all of
    // it, or about the last MaxKeptOutput characters of a long run.
    QString Outputs() const { return m_outputs; }
    static constexpr int MaxKeptOutput = 1 << 20;

    // The next run's child keeps fd open under the same number (the file an
    // encoder writes through /dev/fd); -1: none.
    void setInheritedDescriptor(int fd) { m_inheritedFd = fd; }

    // Whether a program that cannot be started is said in a message (the
    // default); an owner that reports the failure itself turns it off.
    void setStartFailureShown(bool shown) { m_startFailureShown = shown; }

    bool StopConvert() const { return m_stop; }
    // Setting it while a run is in progress ends the child at once.
    void setStopConvert(bool stop);

    // Starts the stored command. Returns false when it could not be started
    // (the message has been shown; finished follows from the event loop) or
    // when a run is already in progress (refused, no signal).
    bool ExecuteCommand();
    bool ExecuteCommand(const QString &program, const QStringList &arguments);

    // Ends a running child and lets go of it, with no finished signal: the
    // owner is done with this run (it is also run on destruction). To stop a
    // run and be told of its end, use setStopConvert(true).
    void CleanUp();

    bool isRunning() const { return m_process != nullptr; }

    // Suspends the running child (and what it started) and lets it go on
    // again. Its output, its end and a stop are handled as ever meanwhile; a
    // stop ends a suspended child too. A child whose start is not yet heard
    // is suspended once it is. False when no child runs or the system refused.
    bool suspend();
    bool resume();
    bool isSuspended() const { return m_suspended; }
    // The running child's process id; 0 when none runs.
    qint64 processId() const { return m_process ? m_process->processId() : 0; }
    Outcome outcome() const { return m_outcome; }
    // Exit code of the last child that ended by itself; -1 otherwise.
    int exitCode() const { return m_exitCode; }
    // The signal that ended the last child (killed or crashed); 0 otherwise.
    int exitSignal() const { return m_exitSignal; }

Q_SIGNALS:
    void ReceiveOutputs(const QString &piece);
    // result: all output after a normal end; empty after a stop or a start failure.
    void finished(const QString &result);

private:
    void readPiece();
    void onProcessFinished(int exitCode, QProcess::ExitStatus status);
    void onProcessError(QProcess::ProcessError error);
    void onProcessStarted();
    bool suspendChild();
    void failStart();
    void endRun(Outcome outcome);

    QString m_program;
    QStringList m_arguments;
    QString m_outputs;
    bool m_stop = false;
    bool m_startFailureShown = true;
    bool m_suspended = false;
    bool m_suspendOnStart = false;
    Outcome m_outcome = Outcome::None;
    int m_exitCode = -1;
    int m_inheritedFd = -1;
    int m_exitSignal = 0;
    QProcess *m_process = nullptr;
    QStringDecoder m_decoder;
};
