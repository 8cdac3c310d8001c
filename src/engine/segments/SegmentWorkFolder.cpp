// The hidden work folder of a segmented encode: its name, its lock, the saved
// plan its segments were cut by, and the removal of dead conversions' folders.
#include "SegmentWorkFolder.h"
#include "SegmentedEncode.h"

#include "Encoder.h"
#include "MuxerName.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QLatin1String kWorkPrefix(".kestrovid-segments-");
// The first line of a saved plan: loadOrSavePlan drops a plan that opens with anything else,
// together with the pieces beside it.
const QLatin1String kPlanHeader("kestrovid-segments 1");

} // namespace

namespace segments {

QByteArray sourceIdentity(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QByteArray();
    // Seconds and nanoseconds become one number, so 12 s and 5 ns give 12000000005, and a rewrite
    // within the same second still changes the identity.
    const qint64 ns = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(ns) + ' '
           + QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino));
#else
    // The absolute path stands in for device and inode here, so a renamed source counts as another
    // file.
    const QFileInfo info(path);
    if (!info.isFile())
        return QByteArray();
    return QByteArray::number(info.size()) + ' '
           + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' '
           + QFileInfo(path).absoluteFilePath().toUtf8();
#endif
}

qintptr lockFile(const QString &path)
{
#if defined(Q_OS_LINUX)
    // O_CLOEXEC keeps programs started later from inheriting the descriptor, which would hold the
    // lock after this process has let go. O_NOFOLLOW makes the open fail when the name is a
    // symbolic link.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    // The zeroed length covers the whole file, and this kind of lock needs the process id left at
    // zero.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // The call does not wait. The lock belongs to this open of the file, so a second open in the
    // same process is refused too, and the kernel drops it when the process dies.
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
#elif defined(Q_OS_WIN)
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                                   nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<qintptr>(h);
#else
    Q_UNUSED(path);
    // No lock is given on other systems, so openWork fails there and the plan ends as one process.
    return -1;
#endif
}

void unlockFile(qintptr lock)
{
    if (lock == -1)
        return;
#if defined(Q_OS_WIN)
    ::CloseHandle(reinterpret_cast<HANDLE>(lock));
#elif defined(Q_OS_UNIX)
    ::close(int(lock));
#endif
}

void removeHeld(const QString &work, qintptr lock)
{
    // Windows removes no file held open without sharing: there the lock goes first.
#ifdef Q_OS_WIN
    unlockFile(lock);
    QDir(work).removeRecursively();
#else
    // The lock is held until the files are gone, so removeStaleWork in another process skips the
    // folder meanwhile.
    QDir(work).removeRecursively();
    unlockFile(lock);
#endif
}

WorkHold::~WorkHold()
{
    // If a symbolic link now stands in the folder's place, nothing is removed through it and just
    // the lock is let go.
    if (m_remove && !QFileInfo(m_path).isSymLink())
        removeHeld(m_path, m_lock);
    else
        unlockFile(m_lock);
}

} // namespace segments

using namespace segments;

// Hashes all that the pieces depend on, so a rerun finds its folder and a changed source, option,
// container or encoder path gets another. The output's name counts only through its muxer; the
// number of cores and the segments choice are left out, which is why the plan is saved too. Empty
// when the source is no regular file.
QString SegmentedEncode::workFolderName(const QString &source, const QStringList &arguments, const QString &output)
{
    const QByteArray identity = sourceIdentity(source);
    if (identity.isEmpty())
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(identity);
    // The length is given because a zero byte would otherwise end the literal. It separates the
    // fields, so text moving from one to the next changes the hash.
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(arguments.join(QChar(0x1f)).toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(muxerForFileName(QFileInfo(output).fileName()).toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(encoderProgram().toUtf8());
    return kWorkPrefix + QString::fromLatin1(hash.result().toHex().left(24));
}

void SegmentedEncode::removeStaleWork(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({kWorkPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString work = dir.filePath(name);
        if (QFileInfo(work).isSymLink())
            continue;
        // lockFile creates a missing lock file, so a folder whose conversion died before making
        // one can be judged as well.
        const qintptr lock = lockFile(QDir(work).filePath(QStringLiteral("lock")));
        if (lock < 0)
            continue; // a running conversion holds it
        QFile sourceFile(QDir(work).filePath(QStringLiteral("source")));
        // A folder without a readable source file stays marked stale, as nothing tells what its
        // pieces belong to.
        bool stale = true;
        if (sourceFile.open(QIODevice::ReadOnly)) {
            const QByteArray identity = sourceFile.readLine().trimmed();
            const QString path = QString::fromUtf8(sourceFile.readLine().trimmed());
            // Kept for a rerun while its source is unchanged.
            stale = path.isEmpty() || sourceIdentity(path) != identity;
            sourceFile.close(); // Windows removes no open file
        }
        if (stale)
            removeHeld(work, lock);
        else
            unlockFile(lock);
    }
}

bool SegmentedEncode::openWork()
{
    const QString name = workFolderName(m_setup.source, m_setup.arguments, m_setup.output);
    if (name.isEmpty())
        return false;
    const QDir out = QFileInfo(m_setup.output).absoluteDir();
    removeStaleWork(out.absolutePath());
    m_work = out.filePath(name);
    const QFileInfo info(m_work);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return false;
    if (!info.exists() && !out.mkdir(name))
        return false;
    const qintptr lock = lockFile(QDir(m_work).filePath(QStringLiteral("lock")));
    if (lock < 0)
        return false; // another conversion's: it stays as it is
    // From here on a failed plan removes the folder through this hold. Before it m_hold is empty,
    // so the returns above leave a folder locked by another conversion untouched.
    m_hold = std::make_shared<WorkHold>(m_work, lock);
    QSaveFile source(QDir(m_work).filePath(QStringLiteral("source")));
    if (!source.open(QIODevice::WriteOnly))
        return false;
    source.write(sourceIdentity(m_setup.source) + '\n' + QFileInfo(m_setup.source).absoluteFilePath().toUtf8() + '\n');
    return source.commit();
}

bool SegmentedEncode::loadOrSavePlan()
{
    // A plan found in the work folder is the one its segments were cut by.
    const QString path = QDir(m_work).filePath(QStringLiteral("plan"));
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        QList<Segment> loaded;
        bool good = existing.readLine().trimmed() == kPlanHeader.data();
        while (good && !existing.atEnd()) {
            const QList<QByteArray> f = existing.readLine().trimmed().split(' ');
            if (f.size() != 4) {
                good = false;
                break;
            }
            loaded.append({f.at(0).toLongLong(), f.at(1).toLongLong(), f.at(2).toLongLong(), f.at(3).toLongLong()});
        }
        qint64 frames = 0;
        for (const Segment &s : loaded)
            frames += s.frames;
        // The frame counts must add up to the scan's total: 250 and 240 fit a source of 490
        // pictures. The loaded cuts then replace the fresh ones, since pieces are found by number
        // alone and other cuts would give the same number to other pictures.
        if (good && loaded.size() >= 2 && frames == m_index.frames) {
            m_segments = loaded;
            return true;
        }
        // Not ours or damaged: its segments cannot be trusted either.
        QDir work(m_work);
        for (const QString &f : work.entryList({QStringLiteral("*.nut"), QStringLiteral("sound.*")}, QDir::Files))
            work.remove(f);
    }
    QSaveFile plan(path);
    if (!plan.open(QIODevice::WriteOnly))
        return false;
    plan.write(QByteArray(kPlanHeader.data()) + '\n');
    for (const Segment &s : std::as_const(m_segments)) {
        plan.write(QByteArray::number(s.startUs) + ' ' + QByteArray::number(s.endUs) + ' '
                   + QByteArray::number(s.firstFrame) + ' ' + QByteArray::number(s.frames) + '\n');
    }
    return plan.commit();
}

QString SegmentedEncode::segmentFile(int segment) const
{
    // Zero-padded to five digits: segment 7 is 00007.nut.
    return QDir(m_work).filePath(QStringLiteral("%1.nut").arg(segment, 5, 10, QLatin1Char('0')));
}

QString SegmentedEncode::soundFile() const
{
    return QDir(m_work).filePath(QStringLiteral("sound.") + QFileInfo(m_setup.output).suffix());
}

void SegmentedEncode::removeWork()
{
    // Only what this plan holds; the namings still running hold it too, and
    // it goes once the last of them has ended.
    if (m_hold)
        m_hold->removeAtEnd();
    // With no naming still running, this drops the last hold and the folder is removed right here.
    // The request to remove must therefore come first. A second call finds no hold and does
    // nothing.
    m_hold.reset();
    m_work.clear();
}
