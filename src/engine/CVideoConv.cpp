#include "CVideoConv.h"

#include "DOSOutputs.h"
#include "Encoder.h"
#include "EncoderArguments.h"
#include "EncoderOutput.h"
#include "Messages.h"
#include "NumberUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>

namespace {

// Paths go to the encoder absolute, so that a name such as "-x.avi" or
// "concat:a" can never be read as an option or a protocol.
QString encoderPath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString fileNamePart(const QString &path)
{
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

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

QStringList CVideoConv::conversionArguments(const QString &outputPath) const
{
    // -y: the encoder writes over the temporary file made for it; the user's
    // files are protected by the rename at the end, not by the encoder.
    return QStringList{QStringLiteral("-i"), encoderPath(m_input)} + m_parameterArgs
           + QStringList{QStringLiteral("-y"), encoderPath(outputPath)};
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
    // A stop asked by a handler of "Starting..." must outlive the runner's
    // start, which clears the flag.
    m_dos->setStopConvert(false);
    Q_EMIT CurrentStatus(QStringLiteral("Starting..."));
    const bool stopAsked = m_dos->StopConvert();

    const QFileInfo out(m_output);
    // Failures found before the encoder runs are reported from the event
    // loop too, like every other end of a job.
    auto failLater = [this](const QString &details) {
        QMetaObject::invokeMethod(this, [this, details] { failConversion(details); }, Qt::QueuedConnection);
    };
    if (m_output.isEmpty()) {
        failLater(QStringLiteral("No output file was given."));
        return true;
    }
    // A unique, hidden name beside the output with the same extension, so the
    // encoder picks the same container. Created new (never over anything),
    // with the permissions an ordinary new file gets.
    const QString suffix = out.suffix().isEmpty() ? QString() : QLatin1Char('.') + out.suffix();
    // Only the start of the base name: the output's own name may already be
    // close to the file system's limit on a name's length.
    QString base = out.completeBaseName().left(64);
    if (!base.isEmpty() && base.back().isHighSurrogate())
        base.chop(1);
    QString lastError;
    for (int attempt = 0; attempt < 100 && m_tempOutput.isEmpty(); ++attempt) {
        const QString candidate = out.absoluteDir().filePath(
            QLatin1Char('.') + base + QStringLiteral(".kestrovid-")
            + QString::number(QRandomGenerator::global()->generate() % 1000000u).rightJustified(6, QLatin1Char('0'))
            + suffix);
        QFile temp(candidate);
        if (temp.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_tempOutput = candidate;
        } else {
            lastError = temp.errorString();
            if (!out.absoluteDir().exists())
                break;
        }
    }
    if (m_tempOutput.isEmpty()) {
        failLater(QStringLiteral("Cannot write into the folder %1: %2")
                      .arg(QDir::toNativeSeparators(out.absolutePath()), lastError));
        return true;
    }

    m_dos->ExecuteCommand(encoderProgram(), conversionArguments(m_tempOutput));
    if (stopAsked)
        m_dos->setStopConvert(true);
    return true;
}

void CVideoConv::StopConversion()
{
    if (m_dos)
        m_dos->setStopConvert(true);
}

void CVideoConv::IsFileSupported(const QString &mediaFile)
{
    if (m_mode != Mode::Idle) {
        qWarning("CVideoConv: probe asked while busy");
        return;
    }
    ensureRunner();
    m_mode = Mode::Probing;
    m_probeTimedOut = false;
    m_probeTimer.start(ProbeTimeoutMs);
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
    QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]")));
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
    if (saysUnknownFormat(line)) {
        if (!m_unknownFormatSeen) {
            m_unknownFormatSeen = true;
            Q_EMIT UnknownFormat();
            Q_EMIT CurrentStatus(QStringLiteral("Unknown format"));
            Q_EMIT Progress(-1);
        }
        return;
    }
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
    if (m_length > 0) {
        const float whole = static_cast<float>(roundHalfEven(seconds));
        Q_EMIT Progress(static_cast<int>(roundHalfEven(whole / m_length * 100.0f)));
    } else {
        const bool plainSeconds = !timeText.contains(QLatin1Char(':'));
        const QString shown = plainSeconds ? timeText : QString::number(seconds, 'f', 2);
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
    bool supported = !saysUnknownFormat(output);
    if (m_probeTimedOut)
        supported = false;
    Q_EMIT FileSupported(supported);
}

void CVideoConv::finishConversion(const QString &output)
{
    switch (m_dos->outcome()) {
    case DOSOutputs::Outcome::Stopped:
        removeTemporary();
        Q_EMIT finished(Result::Stopped);
        return;
    case DOSOutputs::Outcome::StartFailed:
        failConversion(QString());
        return;
    case DOSOutputs::Outcome::Normal:
    case DOSOutputs::Outcome::None:
        break;
    }
    if (m_dos->exitCode() != 0) {
        failConversion(GetErrorDetails(output));
        return;
    }
    // Never over a file that appeared meanwhile: rename refuses an existing name.
    if (!QFile::rename(m_tempOutput, m_output)) {
        failConversion(QStringLiteral("The converted file could not be saved as %1%2")
                           .arg(QDir::toNativeSeparators(m_output),
                                QFileInfo::exists(m_output) ? QStringLiteral(": a file of that name exists.")
                                                            : QStringLiteral(".")));
        return;
    }
    m_tempOutput.clear();
    Q_EMIT finished(Result::Success);
}

void CVideoConv::failConversion(const QString &details)
{
    m_mode = Mode::Idle;
    removeTemporary();
    Q_EMIT CurrentStatus(QStringLiteral("Error"));
    showMessage(MessageKind::Error,
                QStringLiteral("Error converting file: ") + fileNamePart(m_input) + QStringLiteral("\r\n") + details);
    Q_EMIT finished(Result::Failed);
}

void CVideoConv::removeTemporary()
{
    if (!m_tempOutput.isEmpty()) {
        QFile::remove(m_tempOutput);
        m_tempOutput.clear();
    }
}

bool CVideoConv::saysUnknownFormat(const QString &text)
{
    return text.contains(QLatin1String("Unknown format"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("Invalid data found when processing input"), Qt::CaseInsensitive);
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
