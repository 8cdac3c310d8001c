#pragma once

#include "EncodeProgress.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class BatchConverter;

// Where a batch stands, for the window's batch line and title and for
// kestrovid-cli: which file of how many, the batch's percentage and time
// left while it runs, the counts and the last output after it. Fed by the
// batch's signals and its list; shows nothing itself.
class BatchFeedback : public QObject
{
    Q_OBJECT
public:
    explicit BatchFeedback(BatchConverter *batch, QObject *parent = nullptr);

    bool running() const { return m_running; }
    // Whether a batch that took at least one file has ended (and its summary
    // was not put away since).
    bool hasSummary() const { return m_ended && m_anyStarted; }
    // The summary is over: the list changed after the batch.
    void dismissSummary();

    // The place of the file started last among the files started (1 on).
    int current() const { return m_started; }
    // The files of the batch: those started and those still to go.
    int total() const;
    // The batch's percentage, the running files' progress included.
    int percent() const;
    // The media seconds converted and still to go, and the wall time.
    BatchProgress progress() const;
    std::optional<double> secondsLeft() const { return batchSecondsLeft(progress()); }
    double elapsedSeconds() const;

    // How the files ended, and where the last good one was saved.
    BatchCounts counts() const;
    QString lastOutput() const { return m_lastOutput; }

    // "Converting 2 of 5 - about 3 min left"; the summaries after the batch.
    // "Paused 2 of 5" while the batch stands still.
    QString lineText() const;
    bool paused() const;
    QString summaryText() const { return batchSummaryText(counts(), m_endElapsed); }
    QString cliSummary() const { return cliSummaryText(counts(), m_endElapsed); }

Q_SIGNALS:
    // Something the line or the percentage shows has moved.
    void changed();
    // The batch is over; the summary is ready.
    void ended();

private:
    bool takes(int row) const;

    BatchConverter *m_batch;
    QElapsedTimer m_clock;
    ActiveTime m_active; // m_clock's time without the time the whole batch stood paused
    bool m_running = false;
    bool m_ended = false;
    bool m_anyStarted = false;
    int m_started = 0;
    double m_endElapsed = 0;
    double m_doneSeconds = 0;       // lengths of the files that ended complete
    QSet<QString> m_taken;          // sources started in this batch
    QString m_lastOutput;
};
