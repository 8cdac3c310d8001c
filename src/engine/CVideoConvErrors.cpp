// What a failed conversion tells: the details, the one error line, the message.
#include "CVideoConv.h"

#include "ConversionFiles.h"
#include "EncodeProgress.h"
#include "EncoderArguments.h"
#include "FailureLine.h"
#include "Messages.h"
#include "ShownText.h"
#include "TextUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace {

QString fileNamePart(const QString &path)
{
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// The "[codec @ 0x…] " in front of an encoder's line ("[ac3 @ 0x55d0c0e0]";
// Windows's C library writes the address without "0x").
const QRegularExpression &encoderTag()
{
    static const QRegularExpression tag(QStringLiteral("^\\[[^\\]]* @ (?:0x)?[0-9a-fA-F]+\\] "));
    return tag;
}

} // namespace

QString CVideoConv::failureDetails(const QString &output) const
{
    QString details = GetErrorDetails(output);
    if (details.trimmed().isEmpty()) {
        // The encoder stopped before its report: say why the source failed,
        // in the system's words when it cannot be read at all.
        details = readProblem(m_input);
        if (details.isEmpty()) {
            const QString input = encoderPath(m_input);
            const QStringList lines = splitLines(output, Qt::SkipEmptyParts);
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

void CVideoConv::failConversion(const QString &details)
{
    m_mode = Mode::Idle;
    removeTemporary();
    discardSegments();
    Q_EMIT CurrentStatus(QStringLiteral("Error"));
    const QString excerpt = details.trimmed();
    // A short one-line excerpt is its own plain line.
    const bool oneLine = !excerpt.contains(QLatin1Char('\n')) && excerpt.size() <= MaxShownExcerptLength;
    m_errorLine = oneLine ? excerpt.left(MaxErrorLineLength) : lastErrorLine(details);
    if (m_errorLine.isEmpty())
        m_errorLine = excerpt.section(QLatin1Char('\n'), -1).trimmed().left(MaxErrorLineLength);
    // A one-line excerpt is shown as it is; a long one stays in the details,
    // so the box never grows past the screen. The row keeps the English line;
    // the box says it in the user's language.
    if (oneLine)
        showMessage(MessageKind::Error, errorMessageText(fileNamePart(m_input), showntext::shown(excerpt)));
    else
        showMessage(MessageKind::Error, errorMessageText(fileNamePart(m_input), showntext::shown(m_errorLine)), details);
    Q_EMIT finished(Result::Failed);
}

QString CVideoConv::errorMessageText(const QString &fileName, const QString &plainLine)
{
    return QCoreApplication::translate("Messages", "Error converting file: ") + fileName + QStringLiteral("\r\n") + plainLine;
}

QString CVideoConv::storageFailureLine(const QString &text)
{
    static const QRegularExpression storage(QStringLiteral(
        ": (No space left on device|Disk quota exceeded|File too large|Input/output error)\\s*$"));
    const QStringList lines = splitLines(text, Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (storage.match(*it).hasMatch())
            return it->trimmed().remove(encoderTag()).left(MaxErrorLineLength);
    }
    return QString();
}

QString CVideoConv::lastErrorLine(const QString &text)
{
    const QRegularExpression &tag = encoderTag();
    static const QRegularExpression noise(QStringLiteral(
        "^(Conversion failed!|Press \\[q\\].*|.*Qavg: .*|.*frames left in the queue on closing|"
        "video:.* audio:.*|Exiting normally.*|.*Last message repeated.*)$"));
    QString generic;
    const QStringList lines = splitLines(text, Qt::SkipEmptyParts);
    // A full disk (or a failing one) is the reason whatever the encoders
    // print after it.
    const QString storage = storageFailureLine(text);
    if (!storage.isEmpty())
        return storage;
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
