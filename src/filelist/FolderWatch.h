#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

// Watches a folder (and its sub-folders, if asked) for new video files and
// offers each once it has stopped growing: its size and modification time
// unchanged for stableMs() and the file open for reading. The file system's
// change notices (QFileSystemWatcher: inotify on Linux) start a look at
// once; a rescan every few seconds catches what they miss (network shares).
// Hidden files (copies in progress, the converter's own temporaries),
// files of an excluded type, files under the excluded folders and the
// paths given to exclude() are never offered. A folder that goes away is
// waited for; when it is back, its files count as new.
class FolderWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int StableMs = 3000;
    static constexpr int RescanMs = 2000;

    explicit FolderWatch(QObject *parent = nullptr);
    ~FolderWatch() override;

    // Starts watching. takeExisting: the files there now are offered too
    // (once stable); otherwise only those that come later.
    void start(const QString &folder, bool recursive, bool takeExisting);
    void stop();
    bool isWatching() const { return m_watching; }
    QString folder() const { return m_folder; }
    bool recursive() const { return m_recursive; }
    // Whether the folder was there at the last look.
    bool folderPresent() const { return m_present; }

    // Never offered: what lies under these folders (an output folder inside
    // the watched one), and these paths (outputs written into it).
    void setExcludedFolders(const QStringList &folders);
    void exclude(const QString &path);

    void setStableMs(int ms) { m_stableMs = ms; }
    int stableMs() const { return m_stableMs; }
    void setRescanMs(int ms);

Q_SIGNALS:
    // A new file has stopped growing; offered once.
    void fileReady(const QString &path);
    // The folder went away, or came back.
    void folderPresenceChanged(bool present);

private:
    struct Listing
    {
        bool present = false;
        QStringList folders; // the folder and, recursive, its sub-folders
        QHash<QString, QPair<qint64, QDateTime>> files; // path -> size, modification time
    };
    struct Seen
    {
        qint64 size = -1;
        QDateTime modified;
        qint64 unchangedSince = 0; // ms on m_clock
        bool offered = false;
    };

    void look();
    void onListed();
    bool excluded(const QString &path) const;
    static Listing list(const QString &folder, bool recursive);

    QString m_folder;
    bool m_recursive = false;
    bool m_watching = false;
    bool m_present = false;
    bool m_baseline = false; // the next listing only records what is there
    bool m_lookAgain = false;
    int m_stableMs = StableMs;
    QFileSystemWatcher m_watcher;
    QTimer m_rescan;
    QTimer m_soon; // gathers bursts of notices into one look
    QElapsedTimer m_clock;
    QFutureWatcher<Listing> m_listing;
    QHash<QString, Seen> m_seen;
    QStringList m_excludedFolders;
    QSet<QString> m_excluded;
};
