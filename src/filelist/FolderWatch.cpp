// Watching a folder for new video files and offering each once it has stopped growing.
#include "FolderWatch.h"

#include "FolderListing.h"
#include "SourceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

namespace {

// A hidden name anywhere below the folder: a copy in progress, a temporary.
bool hiddenBelow(const QString &relative)
{
    const QStringList parts = QDir::fromNativeSeparators(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(parts.cbegin(), parts.cend(), [](const QString &p) { return p.startsWith(QLatin1Char('.')); });
}

bool under(const QString &path, const QString &folder)
{
    const QString f = QDir::cleanPath(folder);
    const QString p = QDir::cleanPath(path);
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

} // namespace

FolderWatch::FolderWatch(QObject *parent)
    : QObject(parent)
{
    m_rescan.setInterval(RescanMs);
    connect(&m_rescan, &QTimer::timeout, this, &FolderWatch::look);
    m_soon.setSingleShot(true);
    m_soon.setInterval(200);
    connect(&m_soon, &QTimer::timeout, this, &FolderWatch::look);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_soon.start(); });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_soon.start(); });
    connect(&m_listing, &QFutureWatcher<Listing>::finished, this, &FolderWatch::onListed);
    m_clock.start();
}

// A listing in flight holds nothing of ours: it may end after us.
FolderWatch::~FolderWatch() = default;

void FolderWatch::setRescanMs(int ms)
{
    m_rescan.setInterval(ms);
}

void FolderWatch::start(const QString &folder, bool recursive, bool takeExisting)
{
    stop();
    m_folder = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    m_recursive = recursive;
    m_watching = true;
    m_present = QFileInfo(m_folder).isDir();
    m_baseline = !takeExisting;
    m_rescan.start();
    look();
}

void FolderWatch::stop()
{
    m_watching = false;
    m_rescan.stop();
    m_soon.stop();
    const QStringList watched = m_watcher.directories() + m_watcher.files();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    m_seen.clear();
}

void FolderWatch::setExcludedFolders(const QStringList &folders)
{
    m_excludedFolders = folders;
}

void FolderWatch::exclude(const QString &path)
{
    m_excluded.insert(QDir::cleanPath(path));
}

bool FolderWatch::excluded(const QString &path) const
{
    if (m_excluded.contains(QDir::cleanPath(path)))
        return true;
    return std::any_of(m_excludedFolders.cbegin(), m_excludedFolders.cend(),
                       [&](const QString &f) { return !f.isEmpty() && under(path, f); });
}

FolderWatch::Listing FolderWatch::list(const QString &folder, bool recursive)
{
    Listing out;
    out.present = QFileInfo(folder).isDir();
    if (!out.present)
        return out;
    out.folders << folder;
    for (const QString &relative : listFolderFiles(folder, FolderListingOptions{recursive})) {
        if (hiddenBelow(relative) || isExcludedExtension(fileExtension(relative)))
            continue;
        const QString path = joinFolderAndName(folder, relative);
        const QFileInfo info(path);
        out.files.insert(path, {info.size(), info.lastModified()});
        const QString dir = info.absolutePath();
        if (recursive && !out.folders.contains(QDir::toNativeSeparators(dir)))
            out.folders << QDir::toNativeSeparators(dir);
    }
    return out;
}

void FolderWatch::look()
{
    if (!m_watching)
        return;
    if (m_listing.isRunning()) {
        m_lookAgain = true;
        return;
    }
    // The listing touches the disk (a slow share): off the GUI thread.
    m_listing.setFuture(QtConcurrent::run(&FolderWatch::list, m_folder, m_recursive));
}

void FolderWatch::onListed()
{
    if (!m_watching)
        return;
    const Listing found = m_listing.result();
    if (found.present != m_present) {
        m_present = found.present;
        if (!m_present)
            m_seen.clear(); // what comes back with the folder is new
        Q_EMIT folderPresenceChanged(m_present);
    }
    // The notices follow the folders there are now.
    const QStringList watched = m_watcher.directories();
    for (const QString &dir : watched)
        if (!found.folders.contains(dir))
            m_watcher.removePath(dir);
    for (const QString &dir : found.folders)
        if (!watched.contains(dir))
            m_watcher.addPath(dir);
    if (!found.present && !watched.contains(QFileInfo(m_folder).absolutePath()))
        m_watcher.addPath(QFileInfo(m_folder).absolutePath()); // to hear of its return

    const qint64 now = m_clock.elapsed();
    bool waiting = false;
    for (auto it = found.files.cbegin(); it != found.files.cend(); ++it) {
        Seen &s = m_seen[it.key()];
        if (m_baseline)
            s.offered = true;
        if (s.offered)
            continue;
        if (s.size != it.value().first || s.modified != it.value().second) {
            s.size = it.value().first;
            s.modified = it.value().second;
            s.unchangedSince = now;
            waiting = true;
            continue;
        }
        if (now - s.unchangedSince < m_stableMs) {
            waiting = true;
            continue;
        }
        if (excluded(it.key())) {
            s.offered = true;
            continue;
        }
        QFile file;
        if (!sourcefile::openForReading(file, it.key())) {
            waiting = true; // still locked by its writer (on Windows), or not ours to read yet
            continue;
        }
        file.close();
        s.offered = true;
        Q_EMIT fileReady(it.key());
    }
    // Gone before its turn: forgotten (a new file of that name is new).
    for (auto it = m_seen.begin(); it != m_seen.end();)
        it = found.files.contains(it.key()) ? std::next(it) : m_seen.erase(it);
    m_baseline = false;
    if (m_lookAgain || waiting) {
        m_lookAgain = false;
        // A file still growing is looked at again soon, not at the next rescan.
        QTimer::singleShot(qMin(m_stableMs / 3 + 1, int(m_rescan.interval())), this, &FolderWatch::look);
    }
}
