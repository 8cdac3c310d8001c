#pragma once

#include "CVideoConv.h"
#include "FileListModel.h"
#include "OutputNaming.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

class AutoJobs;
class SessionEnder;

// The output format as it stands when a file starts.
struct BatchConversionOptions
{
    QString parametersText;         // the encoder options as text (GetParamaters)
    QStringList parameterArguments; // the same options ready-split; empty: the text is split
    QString extension;              // the output extension without the dot, as the list shows it
    QString failure;                // not empty: the options could not be built, and why; nothing starts
};

// Converts the rows of a file list ("Convert All", or only the ticked rows
// for "Convert Selected"), up to maxJobs() at a time. Rows qualify when
// their state is waiting or cancelled; they are taken in list order, and
// rows appended while the batch runs are taken too. Each row's state follows
// its conversion and ends complete, error or cancelled, decided by the job's
// result alone. Output names are reserved while their conversions run, so
// two files converting at once never get the same name.
//
// Everything is asynchronous: ConvertBatch returns at once, the rows are
// converted from the event loop, finished() reports the end, once the last
// running conversion is over. stop() ends every running conversion (their
// rows become cancelled) and the batch.
class BatchConverter : public QObject
{
    Q_OBJECT
public:
    explicit BatchConverter(FileListModel *list, QObject *parent = nullptr);
    ~BatchConverter() override;

    FileListModel *list() const { return m_list; }

    // Asked when each file starts, so a change of format applies to the next file.
    void setOptionsProvider(std::function<BatchConversionOptions()> provider);
    // Asked when each file starts; replaces any fixed choice.
    void setOutputFolderProvider(std::function<OutputFolderChoice()> provider);
    // A fixed folder choice; replaces any provider.
    void setOutputFolder(bool sameFolder, const QString &otherFolder);

    // "Shutdown after conversion complete": read when the batch ends.
    void setShutdownAfterConversion(bool on) { m_shutdownAfter = on; }
    bool shutdownAfterConversion() const { return m_shutdownAfter; }
    // Who ends the session (not owned). Without one, nothing is switched off.
    void setSessionEnder(SessionEnder *ender) { m_ender = ender; }
    SessionEnder *sessionEnder() const { return m_ender; }

    // Conversions at once, 1 to MaxJobs (other values are bounded). A change
    // during a batch applies as conversions end or start.
    void setMaxJobs(int jobs);
    int maxJobs() const { return m_maxJobs; }
    static constexpr int MaxJobs = 8;
    // Auto: maxJobs() is the floor, and while a batch runs jobs are added
    // for the cores other programs leave (AutoJobs), up to the cores and the
    // memory the machine has.
    void setAutoJobs(bool on);
    bool isAutoJobs() const { return m_autoOn; }
    AutoJobs *autoJobs() const { return m_auto; }
    // A "Conversions at once" choice: 0 is Auto, 1 to MaxJobs a fixed count.
    void setJobsChoice(int choice);
    // Conversions allowed now: maxJobs(), or more once Auto has added some.
    int jobLimit() const;
    // Auto's start: one conversion per four cores, at least one, at most AutoFloorCap.
    static constexpr int AutoFloorCap = 4;
    static int autoJobCount(int cores);
    static int autoJobCount();
    // The count for a choice: 0 is Auto, 1 to MaxJobs themselves.
    static int jobCount(int choice);

    // Whether a file's video may be encoded in segments side by side (Auto
    // unless set). Each file may use the cores shared out among the files
    // that run at once.
    void setSegments(const SegmentsChoice &choice) { m_segments = choice; }
    SegmentsChoice segments() const { return m_segments; }
    // The cores a file starting now may use: all of them divided by the
    // files that will run beside it (the running ones and those waiting,
    // up to maxJobs()).
    int coresPerFile() const;

    // Starts a batch. On an empty list it tells the user "The list is empty,
    // Please add Video files from step 1" and returns false; it also returns
    // false while a batch runs. Otherwise started() has been emitted, and
    // finished() follows from the event loop.
    bool ConvertBatch(bool selectedOnly);
    // Ends every running conversion and the batch; stopped() at once, finished() later.
    void stop();

    // Pause and resume (BatchPause.cpp). A paused row's encoder is
    // suspended; the row shows Paused with its progress and keeps its slot,
    // so no other file starts in its place (unless maxJobs grows), and the
    // batch is not over while it waits. Stop ends paused rows as running ones.
    bool pauseRow(int row);
    bool resumeRow(int row);
    // Stops one row's conversion: it ends cancelled, the batch goes on.
    bool stopRow(int row);
    // Pause all: every running row paused, and no file starts until a row
    // is resumed. Resume all: every paused row goes on.
    void pauseAll();
    void resumeAll();
    bool isRowPaused(int row) const;
    int pausedCount() const;
    // The batch stands still: after Pause all, or with every running row paused.
    bool isPaused() const;

    bool isConverting() const { return m_converting; }
    bool isStopRequested() const { return m_stop; }
    bool isSelectedOnly() const { return m_selectedOnly; }
    // The file taken last and its row (-1 for none).
    QString currentFile() const { return m_currentFile; }
    int currentRow() const { return m_currentRow; }
    // The rows whose conversions run now, in the order they were taken.
    QList<int> runningRows() const;
    bool isRunning(int row) const;
    QList<CVideoConv *> runningJobs() const;
    int runningCount() const { return int(m_running.size()); }
    // The output names held by running conversions.
    const QSet<QString> &reservedOutputs() const { return m_reserved; }

    // How the rows of the last (or the running) batch ended, counted from
    // their end states.
    struct RunSummary
    {
        int complete = 0;
        int failed = 0;
        int cancelled = 0;
        int ended() const { return complete + failed + cancelled; }
    };
    RunSummary summary() const { return m_summary; }


Q_SIGNALS:
    void started(bool selectedOnly);
    // A Stop was asked for: the window may give its buttons back now.
    void stopped();
    // A row was taken; outputPath is empty when no name could be given.
    void fileStarted(int row, const QString &sourcePath, const QString &outputPath);
    // A row's conversion has ended in this state. outputPath: where the
    // output was saved (complete only), which is the next free name when the
    // one announced by fileStarted was taken while the encoder ran.
    void fileFinished(int row, RowState state, const QString &outputPath);
    // A row was paused or resumed, or Pause all / Resume all was asked for.
    void pauseChanged();
    // The batch is over; anyStarted: at least one file was taken.
    void finished(bool anyStarted);

private:
    struct Running
    {
        QString source;
        int row = -1;
        QString output; // the reserved name
        QPointer<CVideoConv> job;
        bool progressSeen = false; // a resume gives back converting, else starting
    };

    void scheduleStep();
    void startAuto();
    void step();
    void finishBatch();
    void startRow(int row);
    void findRows();
    bool ConvertVideo(Running &file, const QString &sDuration, const QString &tracks,
                      const BatchConversionOptions &options);
    void onJobFinished(CVideoConv *job, CVideoConv::Result result);
    Running *runningOf(const CVideoConv *job);
    void endRow(int row, RowState state, const QString &outputPath = QString());
    void showProgress(const CVideoConv *job, const ConversionProgress &progress);
    void onJobPaused(CVideoConv *job, bool paused);
    // A row the batch would still take, from m_nextRow on.
    bool anyRowLeft() const;

    FileListModel *m_list;
    std::function<BatchConversionOptions()> m_options;
    std::function<OutputFolderChoice()> m_folderProvider;
    OutputFolderChoice m_folder;

    bool m_shutdownAfter = false;
    SessionEnder *m_ender = nullptr;
    int m_maxJobs = 1;
    bool m_autoOn = false;
    AutoJobs *m_auto = nullptr;
    SegmentsChoice m_segments;

    bool m_converting = false;
    bool m_stop = false;
    bool m_selectedOnly = false;
    bool m_anyStarted = false;
    bool m_optionsFailureShown = false; // said once a run
    bool m_stepPending = false;
    bool m_hold = false; // Pause all: no file starts
    int m_nextRow = 0;
    QString m_currentFile;
    int m_currentRow = -1;
    std::vector<Running> m_running;
    RunSummary m_summary;
    QSet<QString> m_reserved;
};
