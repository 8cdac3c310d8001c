// One conversion job from start to end: the runner, stopping, and saving the output under a free name.
#include "CVideoConv.h"

#include "SegmentedEncode.h"

#include "ConversionFiles.h"
#include "DOSOutputs.h"
#include "Encoder.h"
#include "MuxerName.h"
#include "NamingWorker.h"
#include "TextUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

QString signalName(int number)
{
#ifdef Q_OS_UNIX
    if (const char *name = ::strsignal(number))
        return QString::fromLocal8Bit(name);
#endif
    return QStringLiteral("signal %1").arg(number);
}

// How often a taken name is replaced by the chooser's before giving up.
constexpr int kNameAttempts = 100;

} // namespace

CVideoConv::CVideoConv(QObject *parent)
    : QObject(parent)
{
    m_probeTimer.setSingleShot(true);
    connect(&m_probeTimer, &QTimer::timeout, this, [this] {
        if (m_mode != Mode::Probing || !m_dos)
            return;
        m_probeTimedOut = true;
        m_dos->setStopConvert(true);
    });
}

CVideoConv::~CVideoConv()
{
    if (m_dos) {
        m_dos->disconnect(this);
        m_dos->CleanUp();
    }
    removeTemporary();
}

QString CVideoConv::temporaryOutputFile() const
{
    return m_pending ? m_pending->writerPath() : QString();
}

bool CVideoConv::writesUnnamedFile() const
{
    return m_pending && m_pending->isUnnamed();
}

bool CVideoConv::isRunning() const
{
    return m_mode != Mode::Idle;
}

DOSOutputs *CVideoConv::ensureRunner()
{
    if (!m_dos) {
        m_dos = new DOSOutputs(this);
        connect(m_dos, &DOSOutputs::ReceiveOutputs, this, &CVideoConv::objDOS_ReceiveOutputs);
        connect(m_dos, &DOSOutputs::finished, this, &CVideoConv::onRunFinished);
    }
    return m_dos;
}

bool CVideoConv::StartConversion()
{
    if (m_mode != Mode::Idle)
        return false;
    ensureRunner()->setStartFailureShown(false); // the Error says it
    m_mode = Mode::Converting;
    m_pendingLine.clear();
    m_unknownFormatSeen = false;
    m_stopRequested = false;
    m_finalOutput.clear();
    m_errorLine.clear();
    m_estimator = EncodeEstimator(m_length);
    m_clock.start();
    m_activeTime.start(0);
    m_paused = false;
    Q_EMIT CurrentStatus(QStringLiteral("Starting..."));

    // Every end of a job is reported from the event loop, also the ends
    // found before the encoder runs.
    if (m_stopRequested) { // stopped by a handler of "Starting...": nothing is started
        QMetaObject::invokeMethod(this, [this] { endStopped(true); }, Qt::QueuedConnection);
        return true;
    }
    if (m_output.isEmpty()) {
        failLater(QCoreApplication::translate("Messages", "No output file was given."));
        return true;
    }
    // The source may have changed since it was added: a named pipe would
    // hold the encoder (and the batch) for ever, a device feed it without end.
    if (const QString problem = readProblem(m_input); !problem.isEmpty()) {
        failLater(problem);
        return true;
    }
    if (!startSegments())
        startEncoder(false);
    return true;
}

void CVideoConv::startEncoder(bool join)
{
    m_joining = join;
    const QFileInfo out(m_output);
    // The container FFmpeg would pick for the final name; a file with no
    // name must have it spelled out.
    const QString muxer = muxerForFileName(out.fileName());
    m_pending = std::make_shared<PendingOutput>(m_fileSystem);
    QString reason;
    if (!m_pending->create(m_output, !muxer.isEmpty(), &reason)) {
        m_pending.reset();
        failLater(QStringLiteral("Cannot write into the folder %1: %2")
                      .arg(QDir::toNativeSeparators(out.absolutePath()), reason));
        return;
    }
    // The encoder inherits the file and writes to it through its own
    // /dev/fd, which names no container.
    m_dos->setInheritedDescriptor(m_pending->descriptor());
    const bool nameless = m_pending->descriptor() >= 0 || m_pending->isUnnamed();
    m_dos->ExecuteCommand(encoderProgram(),
                          join ? segmentsJoinArguments(m_pending->writerPath())
                               : conversionArguments(m_pending->writerPath(), nameless ? muxer : QString()));
}

void CVideoConv::StopConversion()
{
    m_stopRequested = true;
    stopSegments();
    if (m_dos)
        m_dos->setStopConvert(true);
}

void CVideoConv::failLater(const QString &details)
{
    QMetaObject::invokeMethod(this, [this, details] {
        if (m_stopRequested)
            endStopped(true);
        else
            failConversion(details);
    }, Qt::QueuedConnection);
}

void CVideoConv::endStopped(bool announce)
{
    m_mode = Mode::Idle;
    removeTemporary();
    discardSegments();
    if (announce)
        Q_EMIT CurrentStatus(QStringLiteral("Cancelled"));
    Q_EMIT finished(Result::Stopped);
}

void CVideoConv::onRunFinished(const QString &result)
{
    const Mode mode = m_mode;
    m_mode = Mode::Idle;
    m_paused = false; // an encoder that ended is paused no more
    if (mode == Mode::Probing)
        finishProbe(m_dos->Outputs());
    else if (mode == Mode::Converting)
        finishConversion(result);
}

void CVideoConv::finishConversion(const QString &output)
{
    switch (m_dos->outcome()) {
    case DOSOutputs::Outcome::Stopped:
        endStopped(false); // the runner's "Cancelled" has been shown
        return;
    case DOSOutputs::Outcome::StartFailed:
        if (m_stopRequested)
            endStopped(true);
        else
            failConversion(programStartFailure(m_dos->program())); // the one message
        return;
    case DOSOutputs::Outcome::Normal:
    case DOSOutputs::Outcome::None:
        break;
    }
    if (m_dos->exitSignal() > 0) {
        // Killed or crashed: that is the reason, whatever it printed before.
        failConversion(QStringLiteral("The encoder %1 was ended by signal %2 (%3).")
                           .arg(QDir::toNativeSeparators(m_dos->program()))
                           .arg(m_dos->exitSignal())
                           .arg(signalName(m_dos->exitSignal())));
        return;
    }
    if (m_dos->exitCode() != 0) {
        failConversion(failureDetails(output));
        return;
    }
    // A full disk at the trailer still ends with status 0: the file is cut.
    if (const QString storage = storageFailureLine(output); !storage.isEmpty()) {
        failConversion(failureDetails(output));
        return;
    }
    saveOutput();
}

void CVideoConv::saveOutput()
{
    m_mode = Mode::Converting; // until the file has its name
    nameOutput(m_output, 0);
}

void CVideoConv::nameOutput(const QString &target, int attempt)
{
    // On a worker, which keeps the file alive even if this job goes meanwhile.
    m_naming = true;
    nameOnWorker(this, m_pending, QFileInfo(target).fileName(),
                 [this, target, attempt](PendingOutput::Naming naming, QString reason) {
        m_naming = false;
        if (naming == PendingOutput::Naming::Saved) {
            m_pending.reset();
            discardSegments(); // the output has its name: the pieces go
            m_finalOutput = target;
            m_mode = Mode::Idle;
            Q_EMIT finished(Result::Success);
            return;
        }
        // One step that never replaces: a name taken meanwhile (by a file, a
        // folder or a link) means the next free name, never a write through it.
        QString next;
        if (naming == PendingOutput::Naming::Taken) {
            reason = errnoText(EEXIST);
            if (m_nameChooser && attempt < kNameAttempts)
                next = m_nameChooser();
            if (!next.isEmpty() && QFileInfo(next).absolutePath() != QFileInfo(m_output).absolutePath())
                next.clear(); // the file can only be named where it was made
        }
        if (next.isEmpty()) {
            failConversion(QStringLiteral("The converted file could not be saved as %1: %2")
                               .arg(QDir::toNativeSeparators(target), reason));
            return;
        }
        nameOutput(next, attempt + 1);
    });
}

double CVideoConv::elapsedSeconds() const
{
    return m_clock.isValid() ? m_activeTime.seconds(m_clock.elapsed() / 1000.0) : 0.0;
}

bool CVideoConv::pause()
{
    if (m_mode != Mode::Converting || m_paused || m_stopRequested)
        return false;
    // In segments, every encoder of the plan; else (or for the join) the one child.
    const bool segmented = m_segmented && m_segmented->isRunning();
    if (segmented ? !m_segmented->suspend() : !m_dos || !m_dos->suspend())
        return false;
    m_paused = true;
    m_activeTime.pause(m_clock.elapsed() / 1000.0);
    Q_EMIT pausedChanged(true);
    return true;
}

bool CVideoConv::resume()
{
    if (!m_paused)
        return false;
    m_paused = false;
    bool resumed = false;
    if (m_segmented && m_segmented->isSuspended()) {
        m_segmented->resume();
        resumed = true;
    } else {
        resumed = m_dos && m_dos->resume();
    }
    m_activeTime.resume(m_clock.elapsed() / 1000.0);
    m_estimator.resume(elapsedSeconds());
    Q_EMIT pausedChanged(false);
    return resumed;
}

void CVideoConv::removeTemporary()
{
    // A file with no name yet goes now, not whenever a finished naming
    // worker lets go of it; one still naming it keeps it to the end.
    if (m_pending && !m_naming)
        m_pending->discard();
    m_pending.reset();
}
