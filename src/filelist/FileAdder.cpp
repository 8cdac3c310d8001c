#include "FileAdder.h"

#include "CVideoConv.h"
#include "Encoder.h"
#include "FileListModel.h"
#include "FolderListing.h"
#include "MediaFacts.h"
#include "Messages.h"
#include "ProbePool.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Helpers kept by default: more rarely pays, since each reads files too.
constexpr int MaxDefaultHelpers = 4;

} // namespace

struct FileAdder::Choice
{
    int remaining = 0;
    int added = 0;
    int refused = 0;
    bool summary = false; // dialog or folder: tell once if something was left out
    QStringList refusals;  // "path: why", in the order of the choice
};

struct FileAdder::Item
{
    enum class State { Waiting, Inspecting, Probing, Measuring, Ready };

    QString path;
    std::shared_ptr<Choice> choice;
    State state = State::Waiting;
    bool pending = false; // holds its path in m_pendingPaths
    bool supported = true;
    bool accept = false; // Ready: append a row
    Refusal refusal = Refusal::AlreadyListed; // Ready and not accepted: why
    Facts facts;         // Ready and accept: what the row shows; !ok: the error to tell
    bool error = false;
    bool haveDuration = false; // the helper read the length
    QString duration;
    quint64 ticket = 0;        // the helper request in flight
    CVideoConv *probe = nullptr;
    QObject *watcher = nullptr;
};

FileAdder::FileAdder(FileListModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_maxProbes(qBound(1, QThread::idealThreadCount(), MaxDefaultHelpers))
    , m_probeLimitMs(ProbePool::DefaultAnswerLimitMs)
{
    m_flushTimer = new QTimer(this);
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
    return QStringLiteral("Adding files\u2026 %1 of %2").arg(done).arg(total);
}

void FileAdder::setMaxConcurrentProbes(int count)
{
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

ProbePool *FileAdder::probePool()
{
    if (m_helperProgram.isEmpty())
        return nullptr;
    if (m_pool && m_pool->program() != m_helperProgram) {
        m_pool->dropAll();
        m_pool->deleteLater();
        m_pool = nullptr;
    }
    if (!m_pool) {
        m_pool = new ProbePool(m_helperProgram, this);
        m_pool->setSize(m_maxProbes);
        m_pool->setAnswerLimit(m_probeLimitMs);
        connect(m_pool, &ProbePool::answered, this, &FileAdder::onHelperAnswered);
        connect(m_pool, &ProbePool::failed, this, &FileAdder::onHelperFailed);
    }
    return m_pool;
}

bool FileAdder::isBusy() const
{
    return !m_items.empty() || m_listings > 0;
}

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

QString FileAdder::refusalText(Refusal why, const QString &path, const QString &errorText)
{
    switch (why) {
    case Refusal::AlreadyListed: return QStringLiteral("already in the list");
    case Refusal::NotReadable: return QStringLiteral("not a video the encoder can read");
    case Refusal::ExcludedType: {
        const QString extension = fileExtension(path);
        return extension.isEmpty() ? QStringLiteral("no file type")
                                   : QStringLiteral("excluded type .") + extension.toLower();
    }
    case Refusal::Error: break;
    }
    return errorText;
}

void FileAdder::addFolder(const QString &folder, const FolderListingOptions &options)
{
    ++m_listings;
    updateBusy();
    const quint64 generation = m_generation;
    auto *watcher = new QFutureWatcher<QStringList>(this);
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher, folder, generation] {
        const QStringList names = watcher->result();
        watcher->deleteLater();
        if (generation != m_generation)
            return; // cancelled meanwhile
        --m_listings;
        if (names.isEmpty())
            showMessage(MessageKind::Exclamation, QStringLiteral("Selected Folder is empty."));
        else
            AddMultipleFiles(QStringList{folder} + names);
        updateBusy();
    });
    watcher->setFuture(QtConcurrent::run([folder, options] { return listFolderFiles(folder, options); }));
}

void FileAdder::enqueue(const QStringList &paths, bool summary)
{
    if (paths.isEmpty())
        return;
    if (!m_lookedUp) {
        // Once per add, never per file.
        m_lookedUp = true;
        m_encoderFound = encoderAvailable();
        m_helperProgram = ProbePool::findHelper();
    }
    auto choice = std::make_shared<Choice>();
    choice->summary = summary;
    choice->remaining = paths.size();
    for (const QString &given : paths) {
        auto item = std::make_unique<Item>();
        item->path = normalizePath(given);
        item->choice = choice;
        // Already listed, or earlier in this or another choice still on its
        // way in: refused before anything runs.
        if ((m_model && m_model->IsFileInList(item->path)) || m_pendingPaths.contains(item->path)) {
            item->state = Item::State::Ready;
        } else {
            m_pendingPaths.insert(item->path);
            item->pending = true;
        }
        m_items.push_back(std::move(item));
    }
    m_total += paths.size();
    updateBusy();
    Q_EMIT progress(m_done, m_total);
    pump();
    flush();
}

void FileAdder::pump()
{
    // The helpers are sent a few files ahead; encoder probes, one process
    // per file, run only as many at a time as there would be helpers.
    const int limit = m_helperProgram.isEmpty() ? m_maxProbes : m_maxProbes * ProbePool::QueueDepth;
    while (m_active < limit && m_firstWaiting < m_items.size()) {
        Item *item = m_items[m_firstWaiting].get();
        ++m_firstWaiting;
        if (item->state == Item::State::Waiting)
            startItem(item);
    }
}

FileAdder::Kind FileAdder::inspect(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Kind::Missing;
    if (info.isFile())
        return Kind::Regular;
    if (info.isDir())
        return Kind::Directory;
    return Kind::Special;
}

void FileAdder::startItem(Item *item)
{
    ++m_active;
    item->state = Item::State::Inspecting;
    auto *watcher = new QFutureWatcher<Kind>(this);
    item->watcher = watcher;
    connect(watcher, &QFutureWatcher<Kind>::finished, this, [this, item, watcher] {
        item->watcher = nullptr;
        watcher->deleteLater();
        onInspected(item, watcher->result());
    });
    const QString path = item->path;
    watcher->setFuture(QtConcurrent::run([path] { return inspect(path); }));
}

void FileAdder::onInspected(Item *item, Kind kind)
{
    if (kind == Kind::Special) {
        // A pipe or a device: reading it could wait forever. The measuring
        // refuses it below.
        onProbed(item, true);
        return;
    }
    if (!m_encoderFound && !m_encoderMissingShown) {
        // Every encoder probe would fail to start and say so: say it once
        // for the whole add, and count the files as readable as a failed
        // probe does.
        m_encoderMissingShown = true;
        showMessage(MessageKind::Error, QStringLiteral("File or command not found"));
    }
    if (ProbePool *pool = probePool()) {
        item->state = Item::State::Probing;
        item->ticket = pool->submit(item->path);
        m_tickets.insert(item->ticket, item);
        return;
    }
    probeWithEncoder(item);
}

FileAdder::Item *FileAdder::takeTicket(quint64 ticket, const QString &duration)
{
    Item *item = m_tickets.take(ticket);
    if (item) {
        item->ticket = 0;
        item->haveDuration = true;
        item->duration = duration;
    }
    return item;
}

void FileAdder::onHelperAnswered(quint64 ticket, const probeprotocol::Answer &answer)
{
    if (Item *item = takeTicket(ticket, answer.duration))
        onProbed(item, m_encoderFound ? answer.supported : true);
}

void FileAdder::onHelperFailed(quint64 ticket)
{
    // The helper died or hung on this file: its length is not read again
    // in this process (the parser that failed could take the program down
    // with it), and the encoder gives the verdict.
    if (Item *item = takeTicket(ticket, QStringLiteral("Error")))
        probeWithEncoder(item);
}

void FileAdder::probeWithEncoder(Item *item)
{
    if (!m_encoderFound) {
        onProbed(item, true);
        return;
    }
    item->state = Item::State::Probing;
    item->probe = new CVideoConv(this);
    connect(item->probe, &CVideoConv::FileSupported, this, [this, item](bool supported) {
        CVideoConv *probe = item->probe;
        item->probe = nullptr;
        probe->disconnect(this);
        probe->deleteLater();
        onProbed(item, supported);
    });
    item->probe->IsFileSupported(item->path);
}

void FileAdder::onProbed(Item *item, bool supported)
{
    --m_active;
    item->supported = supported;
    if (isExcludedExtension(fileExtension(item->path))) {
        item->state = Item::State::Ready;
        item->refusal = supported ? Refusal::ExcludedType : Refusal::NotReadable;
        pump();
        scheduleFlush();
        return;
    }
    item->state = Item::State::Measuring;
    auto *watcher = new QFutureWatcher<Facts>(this);
    item->watcher = watcher;
    connect(watcher, &QFutureWatcher<Facts>::finished, this, [this, item, watcher] {
        item->watcher = nullptr;
        watcher->deleteLater();
        onMeasured(item, watcher->result());
    });
    const QString path = item->path;
    const bool readDuration = !item->haveDuration;
    const QString duration = item->duration;
    watcher->setFuture(
        QtConcurrent::run([path, readDuration, duration] { return measure(path, readDuration, duration); }));
    pump();
}

QString FileAdder::whatItIs(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == EACCES ? QStringLiteral("permission denied") : QStringLiteral("no such file");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("is a named pipe");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("is a device");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("is a folder");
#ifdef S_ISSOCK
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("is a socket");
#endif
    return QStringLiteral("is not a plain file");
}

FileAdder::Facts FileAdder::measure(const QString &path, bool readDuration, const QString &duration)
{
    Facts facts;
    const QString length = readDuration ? GetMediaDuration(path) : duration;
    const QFileInfo info(path);
    if (!info.isFile()) {
        facts.errorText = whatItIs(path);
        return facts;
    }
    QFile readable(path);
    if (!readable.open(QIODevice::ReadOnly)) {
        facts.errorText = readable.error() == QFileDevice::PermissionsError ? QStringLiteral("permission denied")
                                                                             : readable.errorString();
        return facts;
    }
    facts.duration = length;
    if (path.right(3).compare(QLatin1String("cda"), Qt::CaseInsensitive) == 0)
        facts.size = QStringLiteral("CD Track");
    else
        facts.size = FormatFileSize(info.size());
    facts.ok = true;
    return facts;
}

void FileAdder::onMeasured(Item *item, const Facts &facts)
{
    item->facts = facts;
    item->accept = facts.ok;
    item->error = !facts.ok;
    item->state = Item::State::Ready;
    scheduleFlush();
}

void FileAdder::scheduleFlush()
{
    if (m_flushTimer->isActive())
        return;
    const qint64 since = m_sinceFlush.isValid() ? m_sinceFlush.elapsed() : FlushIntervalMs;
    if (since >= FlushIntervalMs)
        flush();
    else
        m_flushTimer->start(int(FlushIntervalMs - since));
}

void FileAdder::flush()
{
    if (m_flushing)
        return;
    m_flushTimer->stop();
    m_sinceFlush.start();
    m_flushing = true;
    while (!m_items.empty() && m_items.front()->state == Item::State::Ready) {
        std::unique_ptr<Item> item = std::move(m_items.front());
        m_items.pop_front();
        if (m_firstWaiting > 0)
            --m_firstWaiting;
        finishItem(*item); // may re-enter add or cancel through the signals
    }
    m_flushing = false;
    updateBusy();
}

void FileAdder::finishItem(Item &item)
{
    if (item.pending)
        m_pendingPaths.remove(item.path);
    item.pending = false;

    bool added = false;
    Refusal refusal = item.refusal;
    if (item.error) {
        refusal = Refusal::Error;
        showMessage(MessageKind::Error, QStringLiteral("An error occured while Adding File\r") + item.path
                                            + QStringLiteral(": ") + item.facts.errorText);
    } else if (item.accept && m_model && !m_model->IsFileInList(item.path)) {
        FileRow row;
        row.FilePath = item.path;
        row.Duration = item.facts.duration;
        row.FileSize = item.facts.size;
        row.State = item.supported ? RowState::Waiting : RowState::Unsupported;
        m_model->appendRow(row); // the list gives the state its text and colours
        added = true;
    }

    ++m_done;
    Choice &choice = *item.choice;
    --choice.remaining;
    if (added) {
        ++choice.added;
    } else {
        ++choice.refused;
        const QString reason = refusalText(refusal, item.path, item.facts.errorText);
        if (choice.summary)
            choice.refusals << item.path + QStringLiteral(": ") + reason;
        Q_EMIT fileRefused(item.path, refusal, reason);
    }

    if (added)
        Q_EMIT selectAllReset();
    Q_EMIT fileDone(item.path, added);
    Q_EMIT progress(m_done, m_total);
    if (choice.remaining == 0 && choice.summary) {
        if (choice.refused > 0)
            showMessage(MessageKind::Exclamation,
                        QStringLiteral("Some files are not supported or already exist and will not be added"),
                        choice.refusals.join(QLatin1Char('\n')));
        Q_EMIT choiceFinished(choice.added, choice.refused);
    }
}

void FileAdder::releaseItem(Item &item)
{
    if (item.ticket) {
        m_tickets.remove(item.ticket);
        if (m_pool)
            m_pool->drop(item.ticket); // a helper on it is ended
        item.ticket = 0;
    }
    if (item.probe) {
        item.probe->disconnect(this);
        item.probe->StopConversion(); // ends the encoder at once
        item.probe->deleteLater();
        item.probe = nullptr;
    }
    if (item.watcher) {
        item.watcher->disconnect(this);
        item.watcher->deleteLater(); // a pool task still running just finishes unheard
        item.watcher = nullptr;
    }
}

void FileAdder::cancel()
{
    // Rows that were ready before the cancel are kept, as if shown at once.
    if (m_flushTimer->isActive())
        flush();
    ++m_generation;
    m_listings = 0;
    std::deque<std::unique_ptr<Item>> dropped;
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
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (!busy) {
        m_done = 0;
        m_total = 0;
        m_encoderMissingShown = false;
        m_lookedUp = false;
        if (m_pool)
            m_pool->endIdle(); // no helper outlives the add
    }
    Q_EMIT busyChanged(busy);
}
