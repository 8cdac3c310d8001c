// Where a batch stands, for the window's batch line, its title and the summary.
#include "BatchFeedback.h"

#include "BatchConverter.h"
#include "CVideoConv.h"
#include "FileListModel.h"
#include "LengthText.h"

#include <algorithm>
#include <cmath>

namespace {

// A length of 0 stands for unknown: progress() then marks the time left as not known, and a
// finished file adds nothing to the seconds done.
double rowLength(const FileRow &row)
{
    float seconds = 0;
    if (!durationSeconds(row.Duration, &seconds))
        return 0;
    return std::max<double>(seconds, 0);
}

} // namespace

// Both the batch and its list must exist, as they are used here and in the counting methods
// without a check. Qt runs the slots of one signal in the order they were connected, so the counts
// are up to date before followPause looks at the pause.
BatchFeedback::BatchFeedback(BatchConverter *batch, QObject *parent)
    : QObject(parent)
    , m_batch(batch)
{
    // The batch emits started before it queues its first step, so this reset comes before the
    // first fileStarted.
    connect(batch, &BatchConverter::started, this, [this] {
        m_clock.start();
        m_active.start(0);
        m_running = true;
        m_ended = false;
        m_anyStarted = false;
        m_started = 0;
        m_endElapsed = 0;
        m_doneSeconds = 0;
        m_taken.clear();
        m_lastOutput.clear();
        Q_EMIT changed();
    });
    connect(batch, &BatchConverter::fileStarted, this, [this](int, const QString &source, const QString &) {
        m_anyStarted = true;
        ++m_started;
        // Kept by path, since rows move when the list changes. A file just taken, or one that
        // ended cancelled, still has a convertible state; without this set total() would count it
        // twice.
        m_taken.insert(source);
        Q_EMIT changed();
    });
    connect(batch, &BatchConverter::fileFinished, this, [this](int row, RowState state, const QString &output) {
        if (state == RowState::Complete) {
            // The row is -1 when the file left the list while it was converted.
            if (row >= 0 && row < m_batch->list()->rowCount())
                m_doneSeconds += rowLength(m_batch->list()->row(row));
            if (!output.isEmpty())
                m_lastOutput = output;
        }
        Q_EMIT changed();
    });
    connect(batch, &BatchConverter::finished, this, [this] {
        // Read while m_running is still true; after that elapsedSeconds() only gives back
        // m_endElapsed.
        m_endElapsed = elapsedSeconds();
        m_running = false;
        m_ended = true;
        Q_EMIT changed();
        Q_EMIT ended();
    });
    // While the whole batch is paused its clock stands still, so its time
    // left counts no paused time.
    // (A paused row that is stopped, or a file that starts, can end it.)
    const auto followPause = [this] {
        const double now = m_clock.isValid() ? m_clock.elapsed() / 1000.0 : 0.0;
        if (m_batch->isPaused())
            m_active.pause(now);
        else
            m_active.resume(now);
        Q_EMIT changed();
    };
    connect(batch, &BatchConverter::pauseChanged, this, followPause);
    connect(batch, &BatchConverter::fileStarted, this, followPause);
    connect(batch, &BatchConverter::fileFinished, this, followPause);
    // A running row's percentage moves the batch's.
    connect(batch->list(), &QAbstractItemModel::dataChanged, this, [this] {
        // Edits to the list outside a batch move no progress.
        if (m_running)
            Q_EMIT changed();
    });
}

void BatchFeedback::dismissSummary()
{
    if (m_running || !m_ended)
        return;
    m_ended = false;
    Q_EMIT changed();
}

double BatchFeedback::elapsedSeconds() const
{
    if (!m_running)
        return m_endElapsed;
    return m_clock.isValid() ? m_active.seconds(m_clock.elapsed() / 1000.0) : 0.0;
}

bool BatchFeedback::paused() const
{
    return m_running && m_batch->isPaused();
}

QString BatchFeedback::lineText() const
{
    if (paused())
        return pausedBatchLineText(current(), total());
    return batchLineText(current(), total(), secondsLeft());
}

bool BatchFeedback::takes(int row) const
{
    const FileRow &r = m_batch->list()->row(row);
    return FileListModel::isConvertible(r.State) && !m_taken.contains(r.FilePath)
           && (!m_batch->isSelectedOnly() || r.CheckBox != 0);
}

int BatchFeedback::total() const
{
    // Once the batch is over, rows that a stop left waiting no longer count.
    if (!m_running)
        return m_started;
    int toGo = 0;
    for (int row = 0; row < m_batch->list()->rowCount(); ++row)
        toGo += takes(row) ? 1 : 0;
    return m_started + toGo;
}

int BatchFeedback::percent() const
{
    const int files = total();
    if (files <= 0)
        return 0;
    // Each file weighs the same; a running one counts as far as it is.
    double done = m_batch->summary().ended();
    // With 4 files, one ended and one at 50 percent, done is 1.5 and the result 37. Failed and
    // cancelled files count as ended too, and a job without a percentage yet adds nothing.
    for (const CVideoConv *job : m_batch->runningJobs())
        if (job->estimator().percent())
            done += *job->estimator().percent() / 100.0;
    return std::clamp(int(std::floor(done / files * 100.0)), 0, 100);
}

BatchProgress BatchFeedback::progress() const
{
    BatchProgress p;
    p.elapsedSeconds = elapsedSeconds();
    p.convertedSeconds = m_doneSeconds;
    for (const CVideoConv *job : m_batch->runningJobs()) {
        const double length = job->estimator().length();
        // The position is capped at the length: at 62 of 60 seconds, 60 count as converted and 0
        // remain. Without a length the position counts as it is.
        p.convertedSeconds += std::min(job->estimator().position(), length > 0 ? length : job->estimator().position());
        if (length <= 0)
            p.remainingKnown = false;
        p.remainingSeconds += std::max(length - job->estimator().position(), 0.0);
    }
    if (m_running) {
        for (int row = 0; row < m_batch->list()->rowCount(); ++row) {
            if (!takes(row))
                continue;
            const double length = rowLength(m_batch->list()->row(row));
            // One waiting file of unknown length is enough to make the whole time left unknown.
            if (length <= 0)
                p.remainingKnown = false;
            p.remainingSeconds += length;
        }
    }
    return p;
}

BatchCounts BatchFeedback::counts() const
{
    const BatchConverter::RunSummary s = m_batch->summary();
    // Filled by position, so the order must match the members of BatchCounts.
    return BatchCounts{s.complete, s.failed, s.cancelled};
}
