// Reads the encoder's progress reports and estimates speed and time left.
#include "EncodeProgress.h"

#include <QCoreApplication>

#include "EncoderOutput.h"
#include "NumberUtil.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// The value of a "key=" field: the text after it, blanks skipped, up to the
// next blank. The key must start a word ("size=" is not found in "Lsize=").
std::optional<QString> fieldValue(const QString &line, QLatin1String key)
{
    qsizetype at = -1;
    // A hit inside a longer word restarts the search one character further on. For "size=" in
    // "Lsize= 5 size= 7" the hit at 1 follows an L and is passed over, and the one at 9 follows a
    // blank and is taken.
    for (qsizetype from = 0;; from = at + 1) {
        at = line.indexOf(key, from, Qt::CaseInsensitive);
        if (at < 0)
            return std::nullopt;
        if (at == 0 || line.at(at - 1).isSpace())
            break;
    }
    qsizetype start = at + key.size();
    // Reports pad their numbers, so "frame=  120" must give "120". A key at the very end of the
    // line gives an empty string rather than none; the number parsers then turn it down.
    while (start < line.size() && line.at(start) == QLatin1Char(' '))
        ++start;
    qsizetype end = start;
    while (end < line.size() && !line.at(end).isSpace())
        ++end;
    return line.mid(start, end - start);
}

std::optional<double> finiteNumber(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<EncoderStats> parseEncoderStats(const QString &line)
{
    const std::optional<QString> time = fieldValue(line, QLatin1String("time="));
    if (!time)
        return std::nullopt;
    EncoderStats stats;
    double seconds = 0;
    if (parseEncoderTime(*time, &seconds))
        stats.position = seconds;
    if (const std::optional<QString> speed = fieldValue(line, QLatin1String("speed="))) {
        // Only a value with the trailing x counts: "2.01x" gives 2.01, while "N/A" leaves the
        // field empty.
        if (speed->endsWith(QLatin1Char('x'), Qt::CaseInsensitive)) {
            const std::optional<double> v = finiteNumber(speed->chopped(1));
            if (v && *v >= 0)
                stats.speed = v;
        }
    }
    if (const std::optional<QString> frame = fieldValue(line, QLatin1String("frame="))) {
        bool ok = false;
        const qint64 v = frame->toLongLong(&ok);
        if (ok && v >= 0)
            stats.frame = v;
    }
    if (const std::optional<QString> fps = fieldValue(line, QLatin1String("fps="))) {
        const std::optional<double> v = finiteNumber(*fps);
        if (v && *v >= 0)
            stats.fps = v;
    }
    return stats;
}

EncodeEstimator::EncodeEstimator(double lengthSeconds)
    : m_length(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0)
{
}

void EncodeEstimator::resume(double now)
{
    // Only the open interval is dropped. The average, the interval count and the start of
    // measuring stay, so a job that was steady before the pause still has its speed afterwards.
    m_intervalStart = now;
    m_intervalPosition = m_position;
    m_lastAdvance = now;
}

void ActiveTime::start(double now)
{
    m_started = true;
    m_paused = false;
    m_start = now;
    m_pausedTotal = 0;
}

void ActiveTime::pause(double now)
{
    // A second pause must not move m_pausedAt, or the time between the two calls would count as
    // active.
    if (!m_started || m_paused)
        return;
    m_paused = true;
    m_pausedAt = now;
}

void ActiveTime::resume(double now)
{
    if (!m_paused)
        return;
    m_paused = false;
    // With start(10), pause(20) and resume(50) the total is 30, so seconds(60) gives 60 - 10 - 30
    // = 20. A clock that went back adds nothing.
    m_pausedTotal += std::max(now - m_pausedAt, 0.0);
}

double ActiveTime::seconds(double now) const
{
    if (!m_started)
        return 0;
    // The running pause is not yet in m_pausedTotal, so the count ends at the moment it began.
    const double end = m_paused ? m_pausedAt : now;
    return std::max(end - m_start - m_pausedTotal, 0.0);
}

void EncodeEstimator::addSample(double elapsed, std::optional<double> position)
{
    // Leaving before m_lastAdvance is touched means that a run of reports without a position can
    // still end in a stall.
    if (!position || !std::isfinite(*position))
        return;
    const double p = std::max(*position, 0.0);
    // The first report is only a baseline. Even a position above zero gives no rate, since nothing
    // tells how long it took to reach.
    if (!m_reported) {
        m_reported = true;
        m_position = p;
        m_lastAdvance = elapsed;
        m_intervalStart = elapsed;
        m_intervalPosition = p;
        return;
    }
    if (!m_moving) {
        if (p <= m_position) {
            // Still held: measuring will start from the latest report.
            m_intervalStart = elapsed;
            return;
        }
        m_moving = true;
        // Measuring starts at the last held report, not at this one, so the first step has a
        // duration. With position 0 at 1 s and 2 s, then 1.0 at 2.5 s, it starts at 2 s and the
        // first average is 1.0 / 0.5 = 2.
        m_measureStart = m_intervalStart;
        m_measurePosition = m_intervalPosition;
    }
    // A position that goes back is ignored, which keeps the rates below from turning negative.
    if (p > m_position) {
        m_position = p;
        m_lastAdvance = elapsed;
    }
    // When the span is too short the interval stays open while m_position has already advanced, so
    // that progress counts in the next rate. Past this check measured is at least as long as span,
    // so the division below never meets zero.
    const double span = elapsed - m_intervalStart;
    if (span < MinIntervalSeconds)
        return; // reports that arrive together make one interval
    const double measured = elapsed - m_measureStart;
    if (m_intervals + 1 < MinSteadyIntervals || measured < MinSteadySeconds) {
        // Settling in: the plain mean since the position first moved.
        m_average = (m_position - m_measurePosition) / measured;
    } else {
        // With an average of 2 the bounds are 0.5 and 8, so a burst at rate 20 counts as 8.
        const double rate = std::clamp((m_position - m_intervalPosition) / span, m_average / JumpFactor,
                                       m_average * JumpFactor);
        // The exponential weight makes the result depend on the time covered, not on how often
        // reports come. A span of 0.5 s weighs about 0.095, so that burst moves the average from 2
        // to about 2.57.
        m_average += (1.0 - std::exp(-span / SmoothingSeconds)) * (rate - m_average);
    }
    ++m_intervals;
    m_intervalStart = elapsed;
    m_intervalPosition = m_position;
}

std::optional<int> EncodeEstimator::percent() const
{
    if (m_length <= 0)
        return std::nullopt;
    return int(std::clamp<qint64>(roundHalfEven(m_position / m_length * 100.0), 0, 100));
}

bool EncodeEstimator::stalled(double now) const
{
    // Before the first report there is no stall, however long the encoder takes to start.
    return m_reported && now - m_lastAdvance > StallSeconds;
}

bool EncodeEstimator::steady(double now) const
{
    // The measured time ends at m_intervalStart, not at now, so waiting without reports does not
    // make the estimate steady. The test for a positive average also protects the division in
    // secondsLeft.
    return m_moving && m_intervals >= MinSteadyIntervals && m_intervalStart - m_measureStart >= MinSteadySeconds
           && m_average > 0 && !stalled(now);
}

std::optional<double> EncodeEstimator::speed(double now) const
{
    if (!steady(now))
        return std::nullopt;
    return m_average;
}

std::optional<double> EncodeEstimator::secondsLeft(double now) const
{
    if (m_length <= 0 || !steady(now))
        return std::nullopt;
    return std::max(m_length - m_position, 0.0) / m_average;
}

std::optional<double> batchSecondsLeft(const BatchProgress &progress)
{
    // Written as a negation so that NaN is refused along with zero; the rate below is therefore
    // positive.
    if (!progress.remainingKnown || progress.elapsedSeconds < EncodeEstimator::MinSteadySeconds
        || !(progress.convertedSeconds > 0))
        return std::nullopt;
    // For example, 600 media seconds in 120 s give a rate of 5, so 900 remaining take 180 s.
    const double rate = progress.convertedSeconds / progress.elapsedSeconds;
    return std::max(progress.remainingSeconds, 0.0) / rate;
}

QString formatDuration(qint64 seconds)
{
    seconds = std::max<qint64>(seconds, 0);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const QString secs = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(secs);
    return QStringLiteral("%1:%2").arg(minutes).arg(secs);
}

QString formatSpeed(double speed)
{
    // The limits sit where rounding would add a digit: 9.96 shows as "10x" instead of "10.0x", and
    // 0.096 as "0.1x" instead of "0.10x".
    const int decimals = speed >= 9.95 ? 0 : (speed >= 0.095 ? 1 : 2);
    return QString::number(std::max(speed, 0.0), 'f', decimals) + QLatin1Char('x');
}

namespace {

// A speed near zero can make an estimate endless: it stays a large number
// rather than wrapping or reading as nothing left.
constexpr double LongestSeconds = 1e12;

qint64 wholeSecondsUp(double seconds)
{
    // NaN is tested first because clamp would pass it through, and converting it to an integer is
    // undefined.
    return std::isnan(seconds) ? 0 : qint64(std::ceil(std::clamp(seconds, 0.0, LongestSeconds)));
}

qint64 wholeSecondsNearest(double seconds)
{
    return std::isnan(seconds) ? 0 : std::llround(std::clamp(seconds, 0.0, LongestSeconds));
}

} // namespace

QString progressCellText(int percent, std::optional<double> secondsLeft)
{
    QString text = QString::number(qBound(0, percent, 100)) + QLatin1Char('%');
    if (secondsLeft)
        text += QCoreApplication::translate("Progress", " - %1 left").arg(formatDuration(wholeSecondsUp(*secondsLeft)));
    return text;
}

QString pausedCellText(int percent)
{
    return QCoreApplication::translate("Progress", "Paused - ") + progressCellText(percent);
}

QString progressToolTip(std::optional<double> speed, double elapsedSeconds)
{
    // Rounded down, so a second shows only once it has fully passed.
    const QString elapsed = formatDuration(qint64(std::floor(std::max(elapsedSeconds, 0.0))));
    if (!speed)
        return QCoreApplication::translate("Progress", "Elapsed %1").arg(elapsed);
    return QCoreApplication::translate("Progress", "Speed: %1, elapsed %2").arg(formatSpeed(*speed), elapsed);
}

QString aboutTimeLeft(double seconds)
{
    const qint64 s = wholeSecondsUp(seconds);
    if (s <= 5)
        return QCoreApplication::translate("Progress", "almost done");
    if (s < 60) {
        // Steps of five seconds, so the line does not flicker every second.
        const qint64 rounded = (s + 4) / 5 * 5;
        if (rounded < 60)
            return QCoreApplication::translate("Progress", "about %1 s left").arg(rounded);
    }
    // Rounding to minutes comes before the split into hours, so 3580 s becomes 60 minutes and
    // reads "about 1 h left", never "about 60 min left".
    qint64 minutes = std::max<qint64>((s + 30) / 60, 1);
    if (minutes < 60)
        return QCoreApplication::translate("Progress", "about %1 min left").arg(minutes);
    const qint64 hours = minutes / 60;
    minutes %= 60;
    if (minutes == 0)
        return QCoreApplication::translate("Progress", "about %1 h left").arg(hours);
    return QCoreApplication::translate("Progress", "about %1 h %2 min left").arg(hours).arg(minutes);
}

QString batchLineText(int current, int total, std::optional<double> secondsLeft)
{
    QString text = QCoreApplication::translate("Progress", "Converting %1 of %2").arg(current).arg(total);
    if (secondsLeft)
        text += QStringLiteral(" - ") + aboutTimeLeft(*secondsLeft);
    return text;
}

QString pausedBatchLineText(int current, int total)
{
    return QCoreApplication::translate("Progress", "Paused %1 of %2").arg(current).arg(total);
}

namespace {

QString summaryText(const BatchCounts &counts, double elapsedSeconds, const char *converted, const char *failed,
                    const char *cancelled)
{
    // The texts arrive as variables, which the translation tools cannot collect from this call.
    // Callers must therefore mark each literal with QT_TRANSLATE_NOOP in the same "Progress"
    // context.
    QStringList parts{QCoreApplication::translate("Progress", converted).arg(counts.converted)};
    if (counts.failed > 0)
        parts << QCoreApplication::translate("Progress", failed).arg(counts.failed);
    if (counts.cancelled > 0)
        parts << QCoreApplication::translate("Progress", cancelled).arg(counts.cancelled);
    //: The batch's counts, then how long it took: "5 converted, 1 failed in 4:12".
    return QCoreApplication::translate("Progress", "%1 in %2")
        .arg(parts.join(QStringLiteral(", ")), formatDuration(wholeSecondsNearest(elapsedSeconds)));
}

} // namespace

QString batchSummaryText(const BatchCounts &counts, double elapsedSeconds)
{
    return summaryText(counts, elapsedSeconds, QT_TRANSLATE_NOOP("Progress", "%1 converted"),
                       QT_TRANSLATE_NOOP("Progress", "%1 failed"), QT_TRANSLATE_NOOP("Progress", "%1 cancelled"));
}

QString cliSummaryText(const BatchCounts &counts, double elapsedSeconds)
{
    return summaryText(counts, elapsedSeconds, QT_TRANSLATE_NOOP("Progress", "%1 Complete"),
                       QT_TRANSLATE_NOOP("Progress", "%1 Error"), QT_TRANSLATE_NOOP("Progress", "%1 Cancelled"));
}
