#pragma once

#include "FolderListing.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

class FileListModel;
struct FileFacts;
class ProbePool;
class QTimer;
namespace probeprotocol {
struct Answer;
}

// Brings files into the file list. Every path is normalised, refused when it
// is already listed (or already on its way in), probed by the encoder, refused
// for an excluded or missing extension, measured (length and size) and then
// appended waiting, or unsupported when the encoder cannot read it (the list
// shows "Waiting Conversion", or "Unkown Format" with red status and length cells).
//
// Everything is asynchronous: the probing runs in kestrovid-probe helpers
// (ProbePool), several at a time, each kept across the files of an add and
// ended when the adder is idle; a file a helper
// crashed or hung on is probed by the encoder instead (CVideoConv), and the
// file list shows no length for it. Without a helper every file is probed by
// the encoder and measured on the worker pool. Rows are appended on the
// GUI thread only, in the order the paths were given, whatever order the
// probes finish in. A call returns at once; progress, busyChanged and
// fileDone tell what happens.
//
// A "choice" (open dialog, folder) ends with the message "Some files are not
// supported or already exist and will not be added" when any of its files was
// not added, with one detail line per such file: its path and why
// (refusalText); dropped files never give that message. A file that cannot be
// added (it vanished, it is not a plain file, it cannot be read) gives "An
// error occured while Adding File" followed by its path and what it is, and
// no row.
class FileAdder : public QObject
{
    Q_OBJECT
public:
    // Why a file was not added.
    enum class Refusal {
        AlreadyListed, // "already in the list"
        NotReadable,   // "not a video the encoder can read" (and of a refused type)
        ExcludedType,  // "excluded type .mp3" (the encoder reads it, but it is no video)
        Error,         // it could not be added: vanished, not a plain file, unreadable
    };
    Q_ENUM(Refusal)
    // The words of a refusal; errorText is what an Error found.
    static QString refusalText(Refusal why, const QString &path, const QString &errorText = QString());

    explicit FileAdder(FileListModel *model, QObject *parent = nullptr);
    ~FileAdder() override;

    // A file list as the open dialog gives it: one full path, or a folder
    // followed by one or more names in that folder. One choice.
    void AddMultipleFiles(const QStringList &parts);
    // Full paths chosen together by the user. One choice.
    void addChoice(const QStringList &paths);
    // Full paths dropped on the list: added in order, no summary message.
    void addDroppedFiles(const QStringList &paths);
    // One file, as a drop of one file (no summary message).
    void AddFile2Grid(const QString &path);
    // Lists the folder's plain files (and with options.recursive those of
    // its sub-folders) off the GUI thread and adds them in name order as one
    // choice; an empty folder gives "Selected Folder is empty.". Links to
    // folders outside it are not followed; the summary's details name each
    // (leftOutLinkText), so it is shown even when every file was added.
    void addFolder(const QString &folder, const FolderListingOptions &options = {});

    // Drops every file not yet added (running probes are ended); rows that
    // were ready to show are appended first. No summary message for the cut
    // choices.
    void cancel();

    bool isBusy() const;
    // Tells the probe helpers to quit (busy ones are ended); helpersEnded
    // follows once none is left running, at once when none runs.
    void endHelpers();
    bool helpersRunning() const;
    // Files of the current run handled so far, and in all (both reset when idle).
    int doneCount() const { return m_done; }
    int totalCount() const { return m_total; }

    // How many probes may run at once, and so how many helpers are kept
    // (default: the number of cores, at most 4).
    void setMaxConcurrentProbes(int count);
    // How long a helper may take over one file before it is killed.
    void setProbeTimeLimit(int milliseconds);
    int maxConcurrentProbes() const { return m_maxProbes; }
    // Whether an add says once that the encoder cannot be started (the
    // default). A caller that converts at once leaves it to each Error.
    void setEncoderMissingShown(bool shown) { m_sayEncoderMissing = shown; }

    // "Adding files… 37 of 500"
    static QString progressText(int done, int total);

    // The shortest time between two batches of rows reaching the list.
    static constexpr int FlushIntervalMs = 50;
    // A caller with no view to repaint (the command line) takes each row
    // as soon as it is ready: 0.
    void setFlushInterval(int milliseconds) { m_flushIntervalMs = qMax(0, milliseconds); }

Q_SIGNALS:
    // After every handled file and when files are queued.
    void progress(int done, int total);
    // True when work starts, false when the last file is handled or on cancel.
    void busyChanged(bool busy);
    // One path handled: added (a row was appended) or not.
    void fileDone(const QString &path, bool added);
    // Just before fileDone for a path that was not added: why.
    void fileRefused(const QString &path, FileAdder::Refusal why, const QString &reason);
    // After a row was appended: the select-all box goes back to unticked.
    void selectAllReset();
    // A choice (not a drop) has been handled in full.
    void choiceFinished(int added, int refused);
    // After endHelpers: no probe helper runs any more.
    void helpersEnded();

private:
    struct Choice;
    struct Item;
    enum class Kind { Missing, Regular, Directory, Special };

    // leftOut: detail lines the choice's summary adds after its files'.
    void enqueue(const QStringList &paths, bool summary, const QStringList &leftOut = {});
    void pump();
    void startItem(Item *item);
    void onInspected(Item *item, Kind kind);
    void onProbed(Item *item, bool supported);
    void probeWithEncoder(Item *item);
    void onHelperAnswered(quint64 ticket, const probeprotocol::Answer &answer);
    void onHelperFailed(quint64 ticket);
    // The item of a helper request, which no longer waits for it.
    Item *takeTicket(quint64 ticket, const QString &duration);
    ProbePool *probePool();
    void onMeasured(Item *item, const FileFacts &facts);
    // Rows reach the list at most every FlushIntervalMs while answers pour
    // in: the list's view repaints once per batch instead of once per row.
    void scheduleFlush();
    void flush();
    void finishItem(Item &item);
    void releaseItem(Item &item);
    void updateBusy();
    static Kind inspect(const QString &path);

    QPointer<FileListModel> m_model;
    std::deque<std::unique_ptr<Item>> m_items;
    size_t m_firstWaiting = 0; // index of the first item not started
    QSet<QString> m_pendingPaths;
    int m_active = 0; // items inspecting or probing
    int m_maxProbes = 1;
    int m_done = 0;
    int m_total = 0;
    int m_listings = 0;
    quint64 m_generation = 0; // bumped by cancel: folder listings in flight are dropped
    bool m_busy = false;
    bool m_flushing = false;
    QTimer *m_flushTimer = nullptr;
    QElapsedTimer m_sinceFlush;
    int m_flushIntervalMs = FlushIntervalMs;
    bool m_sayEncoderMissing = true;
    bool m_encoderMissingShown = false; // "File or command not found" once per add
    // Looked up once per add (when the adder turns busy).
    bool m_lookedUp = false;
    bool m_encoderFound = true;
    QString m_helperProgram;
    ProbePool *m_pool = nullptr;
    QHash<quint64, Item *> m_tickets; // helper requests in flight
    int m_probeLimitMs;
};
