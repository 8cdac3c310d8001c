#pragma once

#include "FileListModel.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include <memory>

class QLockFile;
class QThreadPool;

// The window's list kept on disk while it runs, so that a crash, a kill or
// a power cut loses nothing: every row (path, facts, state, output) and the
// format and folder of the batch that took it, in one file written as a
// whole into a temporary beside it, synced, and renamed over it. Changes are
// gathered and written at most every WriteDelayMs (and never more often than
// a few times the last write's own time allows), on a thread of its own: the
// GUI thread only copies the rows (shared, not deep). A write makes text only
// for the rows that changed since the last one.
//
// One window keeps the list at a time (a lock file beside it); a window
// that finds the lock held keeps none. A clean end removes the file, so a
// file found at start means the last session ended uncleanly.
class SessionList : public QObject
{
    Q_OBJECT
public:
    static constexpr int WriteDelayMs = 300;

    // What the batch used for a row it took.
    struct BatchInfo
    {
        QString format; // the output format as the window summarises it
        QString folder; // the output folder ("" for beside the source)
        bool operator==(const BatchInfo &o) const { return format == o.format && folder == o.folder; }
    };

    // What the last session left: the rows as they will be restored, and
    // what the offer says about them.
    struct LeftOver
    {
        QVector<FileRow> rows;
        QHash<QString, BatchInfo> batches;
        int converted = 0;   // Complete, with the output still there
        int interrupted = 0; // in work when it ended: waiting again
        int vanished = 0;    // the source is gone: marked, kept
        bool present() const { return !rows.isEmpty(); }
    };

    SessionList(FileListModel *list, const QString &path, QObject *parent = nullptr);
    ~SessionList() override; // waits for the write in progress

    QString path() const { return m_path; }
    // Takes the lock; false when another window holds it (or the folder
    // cannot be made): this one then keeps nothing.
    bool claim();
    bool claimed() const { return m_claimed; }

    // Reads what the last session left (call after claim, before start). A
    // file that cannot be read is moved aside: damagedMovedTo() names where.
    LeftOver readLeftOver();
    QString damagedMovedTo() const { return m_movedAside; }
    // Appends the rows that are not listed yet.
    void restore(const LeftOver &found);

    // Keeps the list from now on: the current rows are written soon.
    void start();
    bool keeping() const { return m_keeping; }
    void setBatchInfo(const QString &source, const BatchInfo &info);

    // The window closes in order: the file goes (nothing to restore).
    void endCleanly();
    // The window closes with a batch running: the list stays as it is now,
    // its running rows interrupted, for the next start; later changes (the
    // stop's) are not written.
    void endInterrupted();

    // Writes finished so far (for tests and the bench).
    int writeCount() const { return m_writes; }
    // Blocks until what is queued is written (tests and the bench only).
    void waitForWrites();

    // The file's text for these rows, and the rows back from a text; false
    // for a text that is not a whole list.
    static QByteArray serialize(const QVector<FileRow> &rows, const QHash<QString, BatchInfo> &batches);
    static bool parse(const QByteArray &text, QVector<FileRow> *rows, QHash<QString, BatchInfo> *batches);

    // The rows of a write and their lines: the next write takes the line of
    // every row whose saved fields and batch are unchanged from here.
    struct Lines
    {
        QVector<FileRow> rows;
        QHash<QString, BatchInfo> batches;
        QVector<QByteArray> lines; // one a row, '\n' included
    };
    // serialize(), reusing the lines of last where rows are unchanged; last
    // becomes this text's rows and lines.
    static QByteArray serialize(const QVector<FileRow> &rows, const QHash<QString, BatchInfo> &batches, Lines *last);

Q_SIGNALS:
    // A write has reached the disk (ok) or failed.
    void written(bool ok);

private:
    void onDataChanged(const QModelIndex &from, const QModelIndex &to);
    void changed();
    void writeNow();

    FileListModel *m_list;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QThreadPool> m_pool; // one thread: writes in order
    QTimer m_delay;
    QVector<FileRow> m_saved; // the rows of the last write
    std::shared_ptr<Lines> m_lines; // the last write's lines: the writer's thread only, one write at a time
    qint64 m_lastWriteMs = 0;       // how long the last write took
    QHash<QString, BatchInfo> m_batches;
    bool m_claimed = false;
    bool m_keeping = false;
    bool m_frozen = false;
    bool m_dirty = false;    // changes not written yet
    bool m_inFlight = false; // a write runs on the pool
    int m_writes = 0;
    QString m_movedAside;
};
