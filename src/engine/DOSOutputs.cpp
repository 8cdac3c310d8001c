// Runs one child process and hands its console output back piece by piece.
#include "DOSOutputs.h"

#include "ChildLifetime.h"
#include "Encoder.h"
#include "EncoderArguments.h"
#include "Messages.h"
#include "ProcessSuspension.h"

#include <QCoreApplication>
#include <QMetaObject>

DOSOutputs::DOSOutputs(QObject *parent)
    : QObject(parent)
{
}

DOSOutputs::~DOSOutputs()
{
    CleanUp();
}

void DOSOutputs::setCommand(const QString &program, const QStringList &arguments)
{
    m_program = program;
    m_arguments = arguments;
}

QString DOSOutputs::CommandLine() const
{
    if (m_program.isEmpty())
        return QString();
    return joinArguments(QStringList{m_program} + m_arguments);
}

void DOSOutputs::setStopConvert(bool stop)
{
    m_stop = stop;
    if (stop && m_process)
        killChildGroup(m_process); // a suspended child dies as well
}

bool DOSOutputs::suspend()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return false;
    if (m_suspended)
        return true;
    if (m_process->state() == QProcess::Starting) {
        // Its start is not heard yet (a busy event loop, or a pause asked in
        // the same moment): it is suspended as soon as it is.
        m_suspended = m_suspendOnStart = true;
        return true;
    }
    m_suspended = suspendChild();
    return m_suspended;
}

bool DOSOutputs::suspendChild()
{
    const qint64 pid = m_process->processId();
    // Held first: a Ctrl+Z and fg in between leave it paused.
    holdChildGroup(pid, true);
    const bool suspended = processsuspension::suspend(pid);
    if (!suspended)
        holdChildGroup(pid, false);
    return suspended;
}

void DOSOutputs::onProcessStarted()
{
    if (!m_suspendOnStart)
        return;
    m_suspendOnStart = false;
    m_suspended = suspendChild();
}

bool DOSOutputs::resume()
{
    if (!m_process || !m_suspended)
        return false;
    m_suspended = false;
    if (m_suspendOnStart) {
        m_suspendOnStart = false;
        return true;
    }
    const qint64 pid = m_process->processId();
    holdChildGroup(pid, false);
    return processsuspension::resume(pid);
}

bool DOSOutputs::ExecuteCommand(const QString &program, const QStringList &arguments)
{
    if (!program.isEmpty())
        setCommand(program, arguments);
    return ExecuteCommand();
}

bool DOSOutputs::ExecuteCommand()
{
    if (m_process) {
        qWarning("DOSOutputs: a run is already in progress");
        return false;
    }
    m_stop = false;
    m_suspended = m_suspendOnStart = false;
    m_outcome = Outcome::None;
    m_exitCode = -1;
    m_exitSignal = 0;
    m_outputs.clear();
    m_decoder = QStringDecoder(QStringDecoder::System);

    if (m_program.isEmpty()) {
        showMessage(MessageKind::Error, QCoreApplication::translate("Messages", "Command Line is empty"));
        // Every run reports its end; after a refusal that happens from the event loop.
        m_outcome = Outcome::StartFailed;
        QMetaObject::invokeMethod(this, [this] { Q_EMIT finished(QString()); }, Qt::QueuedConnection);
        return false;
    }

    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    bindChildLifetime(m_process, m_inheritedFd);
    m_inheritedFd = -1;
    connect(m_process, &QProcess::readyReadStandardOutput, this, &DOSOutputs::readPiece);
    connect(m_process, &QProcess::finished, this, &DOSOutputs::onProcessFinished);
    connect(m_process, &QProcess::errorOccurred, this, &DOSOutputs::onProcessError);
    connect(m_process, &QProcess::started, this, &DOSOutputs::onProcessStarted);
    QProcess *process = m_process;
    process->start(m_program, m_arguments, QIODevice::ReadOnly);
    childStarted(process);
    return m_process != nullptr && m_outcome != Outcome::StartFailed;
}

void DOSOutputs::readPiece()
{
    if (!m_process)
        return;
    const QByteArray bytes = m_process->readAllStandardOutput();
    if (bytes.isEmpty())
        return;
    const QString piece = m_decoder(bytes);
    m_outputs += piece;
    // Only the end is kept: an encoder may print for days.
    if (m_outputs.size() > MaxKeptOutput + MaxKeptOutput / 4)
        m_outputs.remove(0, m_outputs.size() - MaxKeptOutput);
    Q_EMIT ReceiveOutputs(piece);
}

void DOSOutputs::onProcessFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!m_process)
        return;
    readPiece();
    if (m_stop) {
        endRun(Outcome::Stopped);
        return;
    }
    m_exitCode = status == QProcess::NormalExit ? exitCode : -1;
    // After a crash the code QProcess gives is the signal's number.
    m_exitSignal = status == QProcess::CrashExit ? exitCode : 0;
    // The end of the output shows as one last, empty piece.
    Q_EMIT ReceiveOutputs(QString());
    endRun(Outcome::Normal);
}

void DOSOutputs::onProcessError(QProcess::ProcessError error)
{
    if (error == QProcess::FailedToStart && m_process)
        failStart();
    // Crashes and read errors end in onProcessFinished.
}

void DOSOutputs::failStart()
{
    // A stop asked for before the start failed ends the run as a stop: the
    // user wanted it over, and it is.
    if (m_stop) {
        CleanUp();
        m_outcome = Outcome::Stopped;
        QMetaObject::invokeMethod(this, [this] {
            Q_EMIT ReceiveOutputs(QStringLiteral("Cancelled"));
            Q_EMIT finished(QString());
        }, Qt::QueuedConnection);
        return;
    }
    if (m_startFailureShown)
        showMessage(MessageKind::Error, programStartFailure(m_program));
    m_outcome = Outcome::StartFailed;
    CleanUp();
    QMetaObject::invokeMethod(this, [this] { Q_EMIT finished(QString()); }, Qt::QueuedConnection);
}

void DOSOutputs::endRun(Outcome outcome)
{
    CleanUp();
    m_outcome = outcome;
    if (outcome == Outcome::Stopped) {
        Q_EMIT ReceiveOutputs(QStringLiteral("Cancelled"));
        Q_EMIT finished(QString());
    } else {
        Q_EMIT finished(m_outputs);
    }
}

void DOSOutputs::CleanUp()
{
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    m_suspended = m_suspendOnStart = false;
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Kill now and let the dead child be reaped from the event loop, so nobody
    // waits here. The process object outlives this runner for that.
    killChildGroup(process);
    process->setParent(QCoreApplication::instance());
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
}
