// The window's list kept on disk while it runs, and read back after an unclean end.
#include "SessionList.h"

#include "DurableFile.h"
#include "LineEscape.h"
#include "SourceFile.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThreadPool>

namespace {

const QByteArray kHeader = QByteArrayLiteral("Kestrovid list 1");
constexpr int kFields = 9; // path state duration size tick output error format folder
// The next write waits at least this many times the last one's time.
constexpr int kWriteShare = 4;

// Saved words for the states: never translated, never the shown texts.
const char *const kStateWords[] = {"waiting", "unsupported", "starting", "converting",
                                   "paused", "complete", "error", "cancelled"};
const RowState kStates[] = {RowState::Waiting,  RowState::Unsupported, RowState::Starting, RowState::Converting,
                            RowState::Paused,   RowState::Complete,    RowState::Error,    RowState::Cancelled};

QByteArray stateWord(RowState state)
{
    for (size_t i = 0; i < std::size(kStates); ++i)
        if (kStates[i] == state)
            return kStateWords[i];
    return kStateWords[0];
}

bool stateFromWord(const QByteArray &word, RowState *state)
{
    for (size_t i = 0; i < std::size(kStates); ++i)
        if (word == kStateWords[i]) {
            *state = kStates[i];
            return true;
        }
    return false;
}

QByteArray field(const QString &text)
{
    return escapeLineField(text).toUtf8();
}

// Where a damaged list goes: beside it, under a name of its own.
QString asideName(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    return name;
}

// One row's line of the file.
QByteArray rowLine(const FileRow &r, const SessionList::BatchInfo &batch)
{
    QByteArray out;
    out += field(r.FilePath);
    out += '\t';
    out += stateWord(r.State);
    for (const QString &text : {r.Duration, r.FileSize, QString::number(r.CheckBox), r.OutputPath, r.ErrorLine,
                                batch.format, batch.folder}) {
        out += '\t';
        out += field(text);
    }
    out += '\n';
    return out;
}

// Whether two rows give the same line (their batches aside).
bool sameSavedFields(const FileRow &a, const FileRow &b)
{
    return a.State == b.State && a.CheckBox == b.CheckBox && a.FilePath == b.FilePath && a.Duration == b.Duration
           && a.FileSize == b.FileSize && a.OutputPath == b.OutputPath && a.ErrorLine == b.ErrorLine;
}

} // namespace

SessionList::SessionList(FileListModel *list, const QString &path, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_path(path)
    , m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(1);
    m_delay.setSingleShot(true);
    m_delay.setInterval(WriteDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &SessionList::writeNow);
    connect(m_list, &QAbstractItemModel::rowsInserted, this, &SessionList::changed);
    connect(m_list, &QAbstractItemModel::rowsRemoved, this, &SessionList::changed);
    connect(m_list, &QAbstractItemModel::modelReset, this, &SessionList::changed);
    connect(m_list, &QAbstractItemModel::dataChanged, this, &SessionList::onDataChanged);
}

SessionList::~SessionList()
{
    m_pool->waitForDone();
}

bool SessionList::claim()
{
    if (m_claimed)
        return true;
    const QString dir = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(dir))
        return false;
    m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // only a dead holder's lock is stale
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    m_claimed = true;
    return true;
}

QByteArray SessionList::serialize(const QVector<FileRow> &rows, const QHash<QString, BatchInfo> &batches)
{
    Lines none;
    return serialize(rows, batches, &none);
}

QByteArray SessionList::serialize(const QVector<FileRow> &rows, const QHash<QString, BatchInfo> &batches, Lines *last)
{
    // Batches change only when a batch takes rows; while they stand, a row's
    // own fields decide whether its line still holds.
    const bool sameBatches = batches.isSharedWith(last->batches);
    QVector<QByteArray> lines;
    lines.reserve(rows.size());
    qsizetype size = kHeader.size() + 32;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const FileRow &r = rows.at(i);
        const BatchInfo batch = batches.value(r.FilePath);
        if (i < last->lines.size() && sameSavedFields(r, last->rows.at(i))
            && (sameBatches || batch == last->batches.value(r.FilePath)))
            lines.append(last->lines.at(i));
        else
            lines.append(rowLine(r, batch));
        size += lines.last().size();
    }
    QByteArray out;
    out.reserve(size);
    out += kHeader;
    out += '\n';
    for (const QByteArray &line : std::as_const(lines))
        out += line;
    // The count last: a file cut short is never taken for a shorter list.
    out += "end " + QByteArray::number(rows.size()) + '\n';
    last->rows = rows;
    last->batches = batches;
    last->lines = std::move(lines);
    return out;
}

bool SessionList::parse(const QByteArray &text, QVector<FileRow> *rows, QHash<QString, BatchInfo> *batches)
{
    rows->clear();
    batches->clear();
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines.first() != kHeader || !lines.last().isEmpty())
        return false;
    lines.removeLast();
    const QByteArray end = lines.takeLast();
    bool ok = false;
    if (!end.startsWith("end ") || end.mid(4).toLongLong(&ok) != lines.size() - 1 || !ok)
        return false;
    rows->reserve(lines.size() - 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines.at(i).split('\t');
        if (f.size() != kFields)
            return false;
        QString v[kFields];
        for (int k = 0; k < kFields; ++k)
            if (k != 1 && !unescapeLineField(QString::fromUtf8(f.at(k)), &v[k]))
                return false;
        FileRow r;
        if (v[0].isEmpty() || !stateFromWord(f.at(1), &r.State))
            return false;
        r.FilePath = v[0];
        r.Duration = v[2];
        r.FileSize = v[3];
        r.CheckBox = v[4].toInt(&ok);
        if (!ok)
            return false;
        r.OutputPath = v[5];
        r.ErrorLine = v[6];
        if (!v[7].isEmpty() || !v[8].isEmpty())
            batches->insert(r.FilePath, BatchInfo{v[7], v[8]});
        rows->append(r);
    }
    return true;
}

SessionList::LeftOver SessionList::readLeftOver()
{
    LeftOver found;
    QFile file(m_path);
    if (!file.exists())
        return found;
    QByteArray text;
    const bool read = file.open(QIODevice::ReadOnly) && (text = file.readAll(), file.error() == QFileDevice::NoError);
    file.close();
    QVector<FileRow> rows;
    if (!read || !parse(text, &rows, &found.batches)) {
        // Never lost, never in the way: the next session starts afresh.
        const QString aside = asideName(m_path);
        m_movedAside = QFile::rename(m_path, aside) ? aside : QString();
        if (m_movedAside.isEmpty())
            QFile::remove(m_path);
        found.batches.clear();
        return found;
    }
    for (FileRow &r : rows) {
        r.Progress = ConversionProgress();
        const sourcefile::Kind kind = sourcefile::status(r.FilePath).kind;
        if (kind == sourcefile::Kind::Missing || kind == sourcefile::Kind::Denied) {
            // Kept and marked, so the user sees what became of it.
            ++found.vanished;
            r.State = RowState::Error;
            r.ErrorLine = QStringLiteral("The file is no longer there."); // kept English, shown translated
            r.OutputPath.clear();
        } else if (r.State == RowState::Complete) {
            if (QFileInfo(r.OutputPath).isFile()) {
                ++found.converted;
            } else {
                r.State = RowState::Waiting; // its output is gone: to be converted again
                r.OutputPath.clear();
            }
        } else if (FileListModel::isInWork(r.State)) {
            // Its partial output went with the program; it starts again.
            ++found.interrupted;
            r.State = RowState::Waiting;
            r.OutputPath.clear();
        }
    }
    found.rows = std::move(rows);
    return found;
}

void SessionList::restore(const LeftOver &found)
{
    QVector<FileRow> rows;
    rows.reserve(found.rows.size());
    for (const FileRow &r : found.rows)
        if (!m_list->IsFileInList(r.FilePath))
            rows.append(r);
    for (auto it = found.batches.cbegin(); it != found.batches.cend(); ++it)
        m_batches.insert(it.key(), it.value());
    m_list->appendRows(rows);
}

void SessionList::start()
{
    if (!m_claimed || m_keeping)
        return;
    m_keeping = true;
    m_saved.clear();
    changed();
}

void SessionList::setBatchInfo(const QString &source, const BatchInfo &info)
{
    m_batches.insert(source, info);
}

void SessionList::onDataChanged(const QModelIndex &from, const QModelIndex &to)
{
    if (!m_keeping || m_frozen || m_delay.isActive() || m_dirty)
        return;
    // Progress moves many times a second; only what a restore uses counts.
    for (int row = from.row(); row <= to.row() && row < m_list->rowCount(); ++row) {
        if (row >= m_saved.size()) {
            changed();
            return;
        }
        const FileRow &now = m_list->row(row);
        const FileRow &was = m_saved.at(row);
        if (now.State != was.State || now.CheckBox != was.CheckBox || now.OutputPath != was.OutputPath
            || now.ErrorLine != was.ErrorLine || now.FilePath != was.FilePath) {
            changed();
            return;
        }
    }
}

void SessionList::changed()
{
    if (!m_keeping || m_frozen)
        return;
    m_dirty = true;
    if (!m_inFlight && !m_delay.isActive()) {
        // A long list on a slow disk: the writer keeps to a share of its time.
        m_delay.setInterval(int(qBound(qint64(WriteDelayMs), m_lastWriteMs * kWriteShare, qint64(10 * WriteDelayMs))));
        m_delay.start();
    }
}

void SessionList::writeNow()
{
    if (!m_keeping || m_frozen)
        return;
    m_dirty = false;
    m_inFlight = true;
    m_saved = m_list->rows(); // shared with the list until it changes
    const QVector<FileRow> rows = m_saved;
    const QHash<QString, BatchInfo> batches = m_batches;
    const QString path = m_path;
    if (!m_lines)
        m_lines = std::make_shared<Lines>();
    m_pool->start([this, rows, batches, path, lines = m_lines] {
        QElapsedTimer took;
        took.start();
        QString error;
        const bool ok = writeFileAtomically(path, serialize(rows, batches, lines.get()), &error);
        const qint64 ms = took.elapsed();
        QMetaObject::invokeMethod(this, [this, ok, ms] {
            m_inFlight = false;
            m_lastWriteMs = ms;
            ++m_writes;
            Q_EMIT written(ok);
            if (m_dirty)
                changed();
        }, Qt::QueuedConnection);
    });
}

void SessionList::endCleanly()
{
    if (!m_keeping || m_frozen)
        return;
    m_delay.stop();
    m_frozen = true;
    const QString path = m_path;
    m_pool->start([path] {
        QFile::remove(path);
        syncFolder(QFileInfo(path).absolutePath());
    });
}

void SessionList::endInterrupted()
{
    if (!m_keeping || m_frozen)
        return;
    // What stands now goes to the disk; the stop that follows is not written.
    if (m_dirty || m_delay.isActive()) {
        m_delay.stop();
        writeNow();
    }
    m_frozen = true;
}

void SessionList::waitForWrites()
{
    m_pool->waitForDone();
}
