// Takes paths in (files, choices, folders), starts them a few at a time, cancels, and tells when idle.
#include "FileAdder.h"

#include "Encoder.h"
#include "FileAdderItem.h"
#include "FileListModel.h"
#include "FolderListing.h"
#include "Messages.h"
#include "ProbePool.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

// Helpers kept by default: more rarely pays, since each reads files too.
constexpr int MaxDefaultHelpers = 4;

} // namespace

// The default helper count follows the core count but stays within 1 and 4: 2 cores give 2, 16
// cores give 4.
FileAdder::FileAdder(FileListModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_maxProbes(qBound(1, QThread::idealThreadCount(), MaxDefaultHelpers))
    , m_probeLimitMs(ProbePool::DefaultAnswerLimitMs)
{
    m_flushTimer = new QTimer(this);
    // Single shot: one start gives one flush(), and cancel() can tell from isActive() whether a
    // flush is still due.
    m_flushTimer->setSingleShot(true);
    connect(m_flushTimer, &QTimer::timeout, this, &FileAdder::flush);
}

FileAdder::~FileAdder()
{
    if (m_pool)
        m_pool->dropAll();
    for (auto &item : m_items)
        releaseItem(*item);
}

QString FileAdder::progressText(int done, int total)
{
    return QCoreApplication::translate("Progress", "Adding files\u2026 %1 of %2").arg(done).arg(total);
}

void FileAdder::setMaxConcurrentProbes(int count)
{
    // At least 1, because a limit of 0 would keep the loop in pump() from starting anything. A
    // raised limit opens places at once, hence the pump() below; a lowered one makes pump() start
    // nothing more until m_active has fallen under it.
    m_maxProbes = qMax(1, count);
    if (m_pool)
        m_pool->setSize(m_maxProbes);
    pump();
}

void FileAdder::setProbeTimeLimit(int milliseconds)
{
    m_probeLimitMs = qMax(1, milliseconds);
    if (m_pool)
        m_pool->setAnswerLimit(m_probeLimitMs);
}

// helpersEnded is queued when there is no pool, so it arrives from the event loop after this call
// has returned, and a caller waiting for it is not left hanging.
void FileAdder::endHelpers()
{
    if (m_pool)
        m_pool->endAll();
    else
        QMetaObject::invokeMethod(this, &FileAdder::helpersEnded, Qt::QueuedConnection);
}

bool FileAdder::helpersRunning() const
{
    return m_pool && m_pool->liveHelpers() > 0;
}

// A folder still being listed counts as busy although it has put nothing in m_items yet.
bool FileAdder::isBusy() const
{
    return !m_items.empty() || m_listings > 0;
}

// A single part is a whole path. With more, the first is the folder and the rest are names in it:
// {"/v", "a.mkv", "b.mkv"} gives two paths, both in /v.
void FileAdder::AddMultipleFiles(const QStringList &parts)
{
    if (parts.isEmpty())
        return;
    if (parts.size() == 1) {
        addChoice(parts);
        return;
    }
    QStringList paths;
    paths.reserve(parts.size() - 1);
    for (int i = 1; i < parts.size(); ++i)
        paths << joinFolderAndName(parts.at(0), parts.at(i));
    addChoice(paths);
}

void FileAdder::addChoice(const QStringList &paths)
{
    enqueue(paths, true);
}

void FileAdder::addDroppedFiles(const QStringList &paths)
{
    enqueue(paths, false);
}

void FileAdder::AddFile2Grid(const QString &path)
{
    enqueue(QStringList{path}, false);
}

// errorText is used for Refusal::Error alone; the other reasons have fixed texts. An excluded
// "A.MKV" reads "excluded type .mkv".
QString FileAdder::refusalText(Refusal why, const QString &path, const QString &errorText)
{
    switch (why) {
    case Refusal::AlreadyListed: return QCoreApplication::translate("Messages", "already in the list");
    case Refusal::NotReadable: return QCoreApplication::translate("Messages", "not a video the encoder can read");
    case Refusal::ExcludedType: {
        const QString extension = fileExtension(path);
        return extension.isEmpty() ? QCoreApplication::translate("Messages", "no file type")
                                   : QCoreApplication::translate("Messages", "excluded type .") + extension.toLower();
    }
    case Refusal::Error: break;
    }
    return errorText;
}

void FileAdder::addFolder(const QString &folder, const FolderListingOptions &options)
{
    ++m_listings;
    updateBusy();
    // cancel() raises m_generation, so a listing that ends with an older number knows its result
    // is no longer wanted.
    const quint64 generation = m_generation;
    struct Listing
    {
        QStringList names;
        QStringList leftOut; // what is said of each link not followed
        QString problem;     // why nothing was listed, when it cannot be read
    };
    auto *watcher = new QFutureWatcher<Listing>(this);
    // Connected before setFuture() below, so that even a listing that ends at once is not missed.
    connect(watcher, &QFutureWatcher<Listing>::finished, this, [this, watcher, folder, generation] {
        const Listing listing = watcher->result();
        watcher->deleteLater();
        // Returns before the decrement: cancel() has already set m_listings to 0, and counting
        // down again would make it -1 or take away a newer listing's count.
        if (generation != m_generation)
            return; // cancelled meanwhile
        --m_listings;
        if (!listing.problem.isEmpty()) {
            showMessage(MessageKind::Exclamation, listing.problem);
        } else if (listing.names.isEmpty()) {
            showMessage(MessageKind::Exclamation, QCoreApplication::translate("Messages", "Selected Folder is empty."),
                        listing.leftOut.join(QLatin1Char('\n')));
        } else {
            QStringList paths;
            paths.reserve(listing.names.size());
            for (const QString &name : listing.names)
                paths << joinFolderAndName(folder, name);
            // m_listings is already down here, but enqueue() fills m_items before it calls
            // updateBusy(), so the state does not flicker to idle between listing and adding.
            enqueue(paths, true, listing.leftOut);
        }
        updateBusy();
    });
    // The worker captures copies of folder and options and not this, so it touches no member;
    // everything else happens in the finished handler.
    watcher->setFuture(QtConcurrent::run([folder, options] {
        Listing listing;
        QStringList links;
        listing.names = listFolderFiles(folder, options, &links);
        for (const QString &link : std::as_const(links))
            listing.leftOut << leftOutLinkText(joinFolderAndName(folder, link));
        // Asked only when no names came back. An empty problem then means the folder could be read
        // but holds nothing to add.
        if (listing.names.isEmpty())
            listing.problem = folderReadProblem(folder);
        return listing;
    }));
}

void FileAdder::enqueue(const QStringList &paths, bool summary, const QStringList &leftOut)
{
    if (paths.isEmpty())
        return;
    // m_lookedUp is cleared when the adder turns idle, so adds made while it is busy share one
    // lookup.
    if (!m_lookedUp) {
        // Once per add, never per file.
        m_lookedUp = true;
        m_encoderFound = encoderAvailable();
        m_helperProgram = ProbePool::findHelper();
    }
    auto choice = std::make_shared<Choice>();
    choice->summary = summary;
    choice->leftOut = leftOut;
    // Counts every path given, refused duplicates included, since each gets an item of its own.
    choice->remaining = paths.size();
    for (const QString &given : paths) {
        auto item = std::make_unique<Item>();
        item->path = normalizePath(given);
        item->choice = choice;
        // Already listed, or earlier in this or another choice still on its
        // way in: refused before anything runs.
        if ((m_model && m_model->IsFileInList(item->path)) || m_pendingPaths.contains(item->path)) {
            // Ready from the start, so pump() passes over it. For the same path given twice, the
            // first item waits with pending set and the second lands here without it.
            item->state = Item::State::Ready;
        } else {
            m_pendingPaths.insert(item->path);
            item->pending = true;
        }
        m_items.push_back(std::move(item));
    }
    // Adds up until idle: 3 files and then 2 more during the work make a total of 5.
    m_total += paths.size();
    updateBusy();
    Q_EMIT progress(m_done, m_total);
    pump();
    // Items refused above are Ready without any probe having run, so flush() is called here
    // directly.
    flush();
}

void FileAdder::pump()
{
    // The helpers are sent a few files ahead; encoder probes, one process
    // per file, run only as many at a time as there would be helpers.
    const int limit = m_helperProgram.isEmpty() ? m_maxProbes : m_maxProbes * ProbePool::QueueDepth;
    // m_firstWaiting moves on before startItem() is called, so a nested pump() would go on with
    // the next item and not start this one twice.
    while (m_active < limit && m_firstWaiting < m_items.size()) {
        Item *item = m_items[m_firstWaiting].get();
        ++m_firstWaiting;
        if (item->state == Item::State::Waiting)
            startItem(item);
    }
}

void FileAdder::cancel()
{
    // Rows that were ready before the cancel are kept, as if shown at once.
    if (m_flushTimer->isActive())
        flush();
    // Running listings are not stopped; the new generation makes their handlers discard the
    // results.
    ++m_generation;
    m_listings = 0;
    std::deque<std::unique_ptr<Item>> dropped;
    // The items move to a local queue first, so m_items is already empty while the pool drops its
    // work and the items are released.
    dropped.swap(m_items);
    if (m_pool)
        m_pool->dropAll(); // busy helpers are ended, idle ones kept
    for (auto &item : dropped)
        releaseItem(*item);
    dropped.clear();
    m_pendingPaths.clear();
    m_firstWaiting = 0;
    m_active = 0;
    updateBusy();
}

void FileAdder::updateBusy()
{
    const bool busy = isBusy();
    // busyChanged goes out on a change only, so callers may call this after any step.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (!busy) {
        // The counters and flags are reset before the signal, so a slot that starts a new add from
        // busyChanged begins from zero.
        m_done = 0;
        m_total = 0;
        m_encoderMissingShown = false;
        m_lookedUp = false;
        if (m_pool && m_pool->isUnavailable()) {
            // The next add tries the helper again.
            m_pool->deleteLater();
            // deleteLater() keeps the pool alive until control is back in the event loop, while
            // the cleared pointer already makes the m_pool checks see none.
            m_pool = nullptr;
        } else if (m_pool) {
            m_pool->endIdle(); // no helper outlives the add
        }
    }
    Q_EMIT busyChanged(busy);
}
