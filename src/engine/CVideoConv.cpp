#include "CVideoConv.h"

#include "ConversionFiles.h"
#include "DOSOutputs.h"
#include "Encoder.h"
#include "EncoderArguments.h"
#include "EncoderOutput.h"
#include "FailureLine.h"
#include "Messages.h"
#include "MuxerName.h"
#include "NumberUtil.h"
#include "PathUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace {

// Paths go to the encoder absolute, so that a name such as "-x.avi" or
// "concat:a" can never be read as an option or a protocol.
QString encoderPath(const QString &path)
{
#ifdef Q_OS_WIN
    // The prefix lets the encoder open con.mkv as a file, and paths longer
    // than 260 characters.
    return extendedLengthPath(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
#else
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
#endif
}

QString fileNamePart(const QString &path)
{
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

const QRegularExpression &lineBreaks()
{
    static const QRegularExpression re(QStringLiteral("[\r\n]"));
    return re;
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

void CVideoConv::setParametrs(const QString &text)
{
    m_parameters = text;
    m_parameterArgs = splitArguments(text);
}

void CVideoConv::setParameterArguments(const QString &displayText, const QStringList &arguments)
{
    m_parameters = displayText;
    m_parameterArgs = arguments;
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

QStringList CVideoConv::conversionArguments(const QString &outputPath, const QString &muxer) const
{
    // -y: the encoder writes over the file made for it; the user's files are
    // protected by the naming at the end, not by the encoder.
    QStringList args{QStringLiteral("-i"), encoderPath(m_input)};
    if (!muxer.isEmpty())
        args << QStringLiteral("-f") << muxer;
    // A /proc path goes as it is: it names our descriptor, not a file.
    const QString output = outputPath.startsWith(QLatin1String("/proc/")) ? outputPath : encoderPath(outputPath);
    return args + m_parameterArgs + QStringList{QStringLiteral("-y"), output};
}

QStringList CVideoConv::probeArguments(const QString &mediaFile)
{
    return {QStringLiteral("-i"), encoderPath(mediaFile)};
}

QString CVideoConv::BuildCommandLine() const
{
    return encoderProgram() + QStringLiteral(" -i \"") + m_input + QStringLiteral("\" ") + m_parameters
           + QStringLiteral(" \"") + m_output + QLatin1Char('"');
}

bool CVideoConv::StartConversion()
{
    if (m_mode != Mode::Idle)
        return false;
    ensureRunner();
    m_mode = Mode::Converting;
    m_pendingLine.clear();
    m_unknownFormatSeen = false;
    m_stopRequested = false;
    m_finalOutput.clear();
    m_errorLine.clear();
    m_estimator = EncodeEstimator(m_length);
    m_clock.start();
    Q_EMIT CurrentStatus(QStringLiteral("Starting..."));

    // Every end of a job is reported from the event loop, also the ends
    // found before the encoder runs.
    if (m_stopRequested) { // stopped by a handler of "Starting...": nothing is started
        QMetaObject::invokeMethod(this, [this] { endStopped(true); }, Qt::QueuedConnection);
        return true;
    }
    if (m_output.isEmpty()) {
        failLater(QStringLiteral("No output file was given."));
        return true;
    }
    const QFileInfo out(m_output);
    // The container FFmpeg would pick for the final name; a file with no
    // name must have it spelled out.
    const QString muxer = muxerForFileName(out.fileName());
    m_pending = std::make_unique<PendingOutput>();
    QString reason;
    if (!m_pending->create(m_output, !muxer.isEmpty(), &reason)) {
        m_pending.reset();
        failLater(QStringLiteral("Cannot write into the folder %1: %2")
                      .arg(QDir::toNativeSeparators(out.absolutePath()), reason));
        return true;
    }
    m_dos->ExecuteCommand(encoderProgram(), conversionArguments(m_pending->writerPath(),
                                                                m_pending->isUnnamed() ? muxer : QString()));
    return true;
}

void CVideoConv::StopConversion()
{
    m_stopRequested = true;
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
    if (announce)
        Q_EMIT CurrentStatus(QStringLiteral("Cancelled"));
    Q_EMIT finished(Result::Stopped);
}

void CVideoConv::IsFileSupported(const QString &mediaFile)
{
    if (m_mode != Mode::Idle) {
        qWarning("CVideoConv: probe asked while busy");
        return;
    }
    ensureRunner();
    m_mode = Mode::Probing;
    m_probeFile = mediaFile;
    m_probeTimedOut = false;
    m_probeTimer.start(m_probeTimeoutMs);
    m_dos->ExecuteCommand(encoderProgram(), probeArguments(mediaFile));
}

void CVideoConv::objDOS_ReceiveOutputs(const QString &piece)
{
    if (m_mode != Mode::Converting)
        return;
    if (piece == QLatin1String("Cancelled") && m_dos->StopConvert()) {
        Q_EMIT CurrentStatus(QStringLiteral("Cancelled"));
        return;
    }
    // Pieces are cut anywhere; progress lines end with CR, others with LF.
    QString text = m_pendingLine + piece;
    QStringList lines = text.split(lineBreaks());
    m_pendingLine = lines.takeLast();
    if (piece.isEmpty() && !m_pendingLine.isEmpty()) { // the end of the output
        lines << m_pendingLine;
        m_pendingLine.clear();
    }
    bool progressSeen = false; // one progress event per piece
    for (const QString &line : std::as_const(lines))
        handleLine(line, &progressSeen);
}

void CVideoConv::handleLine(const QString &line, bool *progressSeen)
{
    if (line.isEmpty())
        return;
    if (saysUnknownFormat(line, encoderPath(m_input))) {
        if (!m_unknownFormatSeen) {
            m_unknownFormatSeen = true;
            Q_EMIT UnknownFormat();
            Q_EMIT CurrentStatus(QStringLiteral("Unknown format"));
            Q_EMIT Progress(-1);
        }
        return;
    }
    // Every report feeds the estimate; the row hears once per piece.
    if (const std::optional<EncoderStats> stats = parseEncoderStats(line))
        m_estimator.addStats(elapsedSeconds(), *stats);
    if (*progressSeen)
        return;
    const int at = line.indexOf(QLatin1String("time="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    const int start = at + 5;
    int end = line.indexOf(QLatin1Char(' '), start);
    if (end < 0)
        end = line.size();
    const QString timeText = line.mid(start, end - start);
    double seconds = 0;
    if (!parseEncoderTime(timeText, &seconds))
        return; // "N/A" and the like: no news
    *progressSeen = true;
    // The encoder prints negative times for streams that start early, and
    // absurd ones for timestamps it does not have: the row stays in range.
    const bool negative = seconds < 0;
    if (m_length > 0) {
        const float whole = static_cast<float>(roundHalfEven(qBound(0.0, seconds, 1e12)));
        const float percent = whole / m_length * 100.0f;
        Q_EMIT Progress(percent < 100.0f ? static_cast<int>(roundHalfEven(percent)) : 100);
    } else {
        const bool plainSeconds = !timeText.contains(QLatin1Char(':'));
        const QString shown = negative ? QStringLiteral("0.00")
                              : plainSeconds ? timeText
                                             : QString::number(seconds, 'f', 2);
        Q_EMIT SecondsConverted(shown);
        Q_EMIT CurrentStatus(shown + QStringLiteral(" Seconds Converted"));
    }
}

void CVideoConv::onRunFinished(const QString &result)
{
    const Mode mode = m_mode;
    m_mode = Mode::Idle;
    if (mode == Mode::Probing)
        finishProbe(m_dos->Outputs());
    else if (mode == Mode::Converting)
        finishConversion(result);
}

void CVideoConv::finishProbe(const QString &output)
{
    m_probeTimer.stop();
    // A probe cut off at its limit proves nothing against the file.
    const bool supported = m_probeTimedOut || !saysUnknownFormat(output, encoderPath(m_probeFile));
    Q_EMIT FileSupported(supported);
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
            failConversion(QString());
        return;
    case DOSOutputs::Outcome::Normal:
    case DOSOutputs::Outcome::None:
        break;
    }
    if (m_dos->exitCode() != 0) {
        failConversion(failureDetails(output));
        return;
    }
    saveOutput();
}

QString CVideoConv::failureDetails(const QString &output) const
{
    QString details = GetErrorDetails(output);
    if (details.trimmed().isEmpty()) {
        // The encoder stopped before its report: say why the source failed,
        // in the system's words when it cannot be read at all.
        details = readProblem(m_input);
        if (details.isEmpty()) {
            const QString input = encoderPath(m_input);
            const QStringList lines = output.split(lineBreaks(), Qt::SkipEmptyParts);
            for (const QString &line : lines) {
                if (!inputFailureReason(line, input).isNull()) {
                    details = line;
                    break;
                }
            }
        }
    }
    // The user knows the output by its name, not by the encoder's path.
    if (m_pending && !m_pending->writerPath().isEmpty())
        details.replace(m_pending->writerPath(), QDir::toNativeSeparators(m_output));
    return details;
}

void CVideoConv::saveOutput()
{
    // One step that never replaces: a name taken meanwhile (by a file, a
    // folder or a link) means the next free name, never a write through it.
    QString target = m_output;
    for (int attempt = 0;; ++attempt) {
        QString reason;
        const PendingOutput::Naming naming = m_pending->giveName(QFileInfo(target).fileName(), &reason);
        if (naming == PendingOutput::Naming::Saved) {
            m_pending.reset();
            m_finalOutput = target;
            Q_EMIT finished(Result::Success);
            return;
        }
        QString next;
        if (naming == PendingOutput::Naming::Taken) {
            reason = qt_error_string(EEXIST);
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
        target = next;
    }
}

double CVideoConv::elapsedSeconds() const
{
    return m_clock.isValid() ? m_clock.elapsed() / 1000.0 : 0.0;
}

void CVideoConv::failConversion(const QString &details)
{
    m_mode = Mode::Idle;
    removeTemporary();
    Q_EMIT CurrentStatus(QStringLiteral("Error"));
    const QString excerpt = details.trimmed();
    // A short one-line excerpt is its own plain line.
    const bool oneLine = !excerpt.contains(QLatin1Char('\n')) && excerpt.size() <= MaxShownExcerptLength;
    m_errorLine = oneLine ? excerpt.left(MaxErrorLineLength) : lastErrorLine(details);
    if (m_errorLine.isEmpty())
        m_errorLine = excerpt.section(QLatin1Char('\n'), -1).trimmed().left(MaxErrorLineLength);
    // A one-line excerpt is shown as it is; a long one stays in the details,
    // so the box never grows past the screen.
    if (oneLine)
        showMessage(MessageKind::Error, errorMessageText(fileNamePart(m_input), details));
    else
        showMessage(MessageKind::Error, errorMessageText(fileNamePart(m_input), m_errorLine), details);
    Q_EMIT finished(Result::Failed);
}

QString CVideoConv::errorMessageText(const QString &fileName, const QString &plainLine)
{
    return QStringLiteral("Error converting file: ") + fileName + QStringLiteral("\r\n") + plainLine;
}

QString CVideoConv::lastErrorLine(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("^\\[[^\\]]* @ 0x[0-9a-fA-F]+\\] "));
    static const QRegularExpression noise(QStringLiteral(
        "^(Conversion failed!|Press \\[q\\].*|.*Qavg: .*|.*frames left in the queue on closing|"
        "video:.* audio:.*|Exiting normally.*|.*Last message repeated.*)$"));
    QString generic;
    const QStringList lines = text.split(lineBreaks(), Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString &raw = *it;
        if (raw.trimmed().isEmpty() || raw.at(0).isSpace())
            continue; // the listing of streams and tags is indented
        if (parseEncoderStats(raw) && raw.contains(QLatin1String("bitrate=")))
            continue; // a progress report
        QString line = raw.trimmed();
        line.remove(tag);
        if (noise.match(line).hasMatch())
            continue;
        if (line.startsWith(QLatin1String("Error initializing output stream"))
            || line.startsWith(QLatin1String("Error while opening encoder"))) {
            if (generic.isEmpty())
                generic = line;
            continue;
        }
        if (line.endsWith(QLatin1Char(':')))
            break; // a heading ("Stream mapping:"): the story ends above it
        return line.left(MaxErrorLineLength);
    }
    return generic.left(MaxErrorLineLength);
}

void CVideoConv::removeTemporary()
{
    m_pending.reset(); // a file with no name yet goes with it
}

QString CVideoConv::GetErrorDetails(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QString();
    // A line end is CR LF, or a lone LF as today's encoder writes on Unix.
    // lineEnd gives the index of the LF that closes the line at or after
    // from, or -1; a search that finds nothing restarts the next at the start.
    auto lineEnd = [&text](int from) {
        const int lf = text.indexOf(QLatin1Char('\n'), qMax(from, 0));
        return lf;
    };
    auto tailAfter = [&](int p, int lineEnds) {
        int from = p;
        int end = -1;
        for (int i = 0; i < lineEnds; ++i) {
            end = lineEnd(from);
            from = end < 0 ? 0 : end + 1;
        }
        return end < 0 ? text : text.mid(end);
    };
    int p = text.indexOf(QLatin1String("Stream mapping:"), 0, Qt::CaseInsensitive);
    if (p >= 0)
        return tailAfter(p, 3);
    p = text.indexOf(QLatin1String("Input #"), 0, Qt::CaseInsensitive);
    if (p >= 0)
        return tailAfter(p, 4);
    return QString();
}
