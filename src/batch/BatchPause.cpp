// Pause and resume of a running batch's rows.
#include "BatchConverter.h"

#include "CVideoConv.h"

// Pauses, resumes and stops running jobs, one row at a time through m_running or all together.
// m_hold marks a whole-batch pause: pauseAll sets it, and resumeAll or the resume of a single job
// clears it. onJobPaused carries a job's new state into the list, and lifting the hold calls
// scheduleStep so that the batch goes on.
bool BatchConverter::pauseRow(int row)
{
    for (const Running &r : m_running)
        if (r.row == row && r.job)
            return r.job->pause();
    return false;
}

bool BatchConverter::resumeRow(int row)
{
    for (const Running &r : m_running)
        if (r.row == row && r.job && r.job->isPaused())
            return r.job->resume();
    return false;
}

bool BatchConverter::stopRow(int row)
{
    for (const Running &r : m_running)
        if (r.row == row && r.job && r.job->isRunning()) {
            // True tells that a stop was asked for; how StopConversion went is not looked at.
            r.job->StopConversion();
            return true;
        }
    return false;
}

void BatchConverter::pauseAll()
{
    if (!m_converting || m_stop)
        return;
    m_hold = true;
    for (const Running &r : m_running)
        if (r.job && !r.job->isPaused())
            r.job->pause();
    Q_EMIT pauseChanged();
}

void BatchConverter::resumeAll()
{
    // The old value is kept because m_hold is cleared before the jobs resume: an onJobPaused
    // during the loop then finds no hold, and the step is scheduled once, below.
    const bool held = m_hold;
    m_hold = false;
    for (const Running &r : m_running)
        if (r.job && r.job->isPaused())
            r.job->resume();
    if (held && m_converting) {
        Q_EMIT pauseChanged();
        scheduleStep();
    }
}

bool BatchConverter::isRowPaused(int row) const
{
    for (const Running &r : m_running)
        if (r.row == row)
            return r.job && r.job->isPaused();
    return false;
}

int BatchConverter::pausedCount() const
{
    int paused = 0;
    for (const Running &r : m_running)
        paused += r.job && r.job->isPaused() ? 1 : 0;
    return paused;
}

bool BatchConverter::isPaused() const
{
    if (!m_converting)
        return false;
    // With no file running, 0 == 0 would pass for paused, hence the empty check. One paused job of
    // two gives 1 == 2, so the batch still counts as running.
    return m_hold || (!m_running.empty() && pausedCount() == int(m_running.size()));
}

void BatchConverter::onJobPaused(CVideoConv *job, bool paused)
{
    Running *file = runningOf(job);
    if (!file || !m_converting)
        return;
    const FileRow &row = m_list->row(file->row);
    if (paused) {
        m_list->setState(file->row, RowState::Paused, row.Progress);
    } else {
        // Any resume lifts Pause all: the user wants the batch to go on.
        const bool held = m_hold;
        m_hold = false;
        // A job paused before its first progress goes back to Starting.
        m_list->setState(file->row, file->progressSeen ? RowState::Converting : RowState::Starting, row.Progress);
        if (held)
            scheduleStep();
    }
    Q_EMIT pauseChanged();
}

bool BatchConverter::anyRowLeft() const
{
    for (int row = m_nextRow; row < m_list->rowCount(); ++row) {
        const FileRow &r = m_list->row(row);
        if (FileListModel::isConvertible(r.State) && (!m_selectedOnly || r.CheckBox != 0))
            return true;
    }
    return false;
}
