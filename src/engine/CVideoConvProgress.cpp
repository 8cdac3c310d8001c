// Reads the encoder's console text as it comes: progress, seconds converted, "cannot read".
#include "CVideoConv.h"

#include "DOSOutputs.h"
#include "EncoderArguments.h"
#include "EncoderOutput.h"
#include "FailureLine.h"
#include "NumberUtil.h"
#include "TextUtil.h"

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
    QStringList lines = splitLines(text);
    m_pendingLine = lines.takeLast();
    // A line that never ends is cut, not kept.
    if (m_pendingLine.size() > MaxLineLength)
        m_pendingLine.truncate(MaxLineLength);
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
    if (m_joining)
        return; // the join copies what the segments made: their progress stands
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
    reportPosition(seconds, timeText);
}

void CVideoConv::reportPosition(double seconds, const QString &timeText)
{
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
