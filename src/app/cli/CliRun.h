#pragma once

#include "AutoJobs.h"
#include "BatchConverter.h"
#include "BatchFeedback.h"
#include "CliShard.h"
#include "FileAdder.h"
#include "FileListModel.h"
#include "FormatCatalog.h"
#include "FormatState.h"
#include "OutputNaming.h"
#include "ProgressOutput.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QStringList>
#include <QVector>

// One run of the command-line program: add the files, convert them (up to
// the given count at a time), print one line per file. Ends with done(exitStatus).
class CliJournal;
class FolderWatch;

class CliRun : public QObject
{
    Q_OBJECT
public:
    CliRun(const FormatCatalog &catalog, const FormatState &format, const OutputFolderChoice &folder,
           ProgressOutput &progress, QObject *parent = nullptr);

    // Starts with the files and folders as given. Folders are listed here.
    void start(const QStringList &paths);
    // Adds only: the report says what a run would start from (CliDryRun.h).
    void setDryRun(bool dryRun) { m_dryRun = dryRun; }
    // Conversions at once (BatchConverter::setMaxJobs).
    void setMaxJobs(int jobs) { m_batch.setMaxJobs(jobs); }
    // Auto: the count above is where it starts (BatchConverter::setAutoJobs).
    void setAutoJobs(bool on) { m_batch.setAutoJobs(on); }
    // Auto adds jobs only up to this many cores (0: all usable ones).
    void setAutoCoreLimit(int cores) { m_batch.autoJobs()->setCoreLimit(cores); }
    // Segments of one file at once (BatchConverter::setSegments).
    void setSegments(const SegmentsChoice &choice) { m_batch.setSegments(choice); }
    // Folders given are listed with their sub-folders.
    void setRecursive(bool recursive) { m_recursive = recursive; }
    // Only this node's share of the files is added (--shard K/N).
    void setShard(const Shard &shard) { m_shard = shard; }
    // Each file's report line is appended to the journal as its outcome is
    // known; sources it says are done are not converted again (not owned).
    void setJournal(CliJournal *journal) { m_journal = journal; }
    // The sources start took (this shard's share, done ones too).
    QStringList sources() const;
    // Watches the folder until stopped (--watch): each new file that has
    // stopped growing is converted and its report line printed as it ends.
    // The output folder and the journal's outputs are never taken.
    void startWatch(const QString &folder);
    bool watching() const { return m_watch != nullptr; }

    // SIGUSR1: every running conversion paused (and none started), or all
    // resumed; the live line says "paused" meanwhile.
    void togglePause();
    // SIGINT, SIGTERM or SIGHUP: stop what runs, report, end with 130.
    void interrupt();

Q_SIGNALS:
    void done(int exitStatus);

private:
    // Waiting: for the adder's answer; Done: converted by an earlier run (the journal says so);
    // Duplicate: the same file given again (named twice, or named and inside a folder given)
    // LeftOut: a link in a folder given that leads out of it, not followed (--recursive)
    enum class EntryState { Waiting, Added, Refused, Done, Duplicate, LeftOut };

    struct Entry
    {
        QString source; // the path as it goes into the list
        EntryState state = EntryState::Waiting;
        QString output; // where the batch wrote (or would have written) it
        bool inFolder = false; // found in a folder given, not named itself
        bool reasonKnown = false; // the adder said why it refused this copy
        bool notVideo = false; // refused as no video the encoder can read, or of an excluded type
        int original = -1; // Duplicate: the entry of the first copy
        QString why{};     // LeftOut: what is said of it on standard error
        bool journaled = false; // a refusal's line is in the journal
        bool printed = false;   // its report line is out (a watch prints each as it ends)
    };
    // The entry as it is reported: a duplicate of a file that was refused is
    // refused itself (named, it still fails the run).
    Entry resolved(const Entry &e) const;
    // Reported "Skipped": a file found in a folder that is no video the
    // encoder can read (refused for its type, or listed as "Unkown Format"),
    // a duplicate, or a link left out; none of them touches the exit status.
    bool skipped(const Entry &e) const;
    // An entry an earlier run converted (Skipped (done)).
    bool anyDone() const;

    BatchConversionOptions conversionOptions() const;
    void onFileDone(const QString &path, bool added);
    void onAddingIdle();
    void startBatch();
    void onBatchFinished();
    void onStatusChanged(int row);
    // The live line: the batch's position, each running file's percentage,
    // time left and speed, and the batch's time left.
    QString liveLine() const;
    void report(int exitStatus);
    // An entry's report line; complete and failed say how it counts.
    QByteArray reportLine(const Entry &given, bool *complete, bool *failed) const;
    void printLine(Entry &e);
    void onWatched(const QString &path);
    // Emits done once the probe helpers have ended.
    void finish(int exitStatus);
    // The report line of an entry whose outcome is known, to the journal.
    void journal(const QString &status, const QString &source, const QString &output);

    OutputFolderChoice m_folder;
    bool m_dryRun = false;
    bool m_recursive = false;
    Shard m_shard;
    bool m_emptyShare = false; // the files listed all belong to other shards
    FormatCatalog m_catalog;
    FormatState m_format;
    FileListModel m_list;
    FileAdder *m_adder = nullptr;
    BatchConverter m_batch;
    BatchFeedback m_feedback{&m_batch};
    QVector<Entry> m_entries;
    ProgressOutput &m_progress;
    CliJournal *m_journal = nullptr;
    FolderWatch *m_watch = nullptr;
    bool m_anyFailed = false; // a line printed during a watch said so
    bool m_journalFailed = false; // said once
    bool m_interrupted = false;
    bool m_reported = false;
    bool m_batchRunning = false;
    QHash<QString, int> m_lastQuarter; // source -> last quarter printed (plain output)
    QSet<QString> m_notesShown;        // sources whose encode note is printed
    QHash<QString, int> m_startNumber; // source -> its place among the files started
    int m_filesStarted = 0;
    int m_toConvert = 0; // rows the batch will take
};
