// The pending output on Unix: an unnamed file or a locked hidden temporary,
// handed to the encoder as an open descriptor, and the system calls behind it.
#include "ConversionFiles.h"

#include "PathUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return qt_error_string(error);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The answers by which a file system says it cannot take a naming step at
// all (as opposed to a name that is taken, too long or on a full disk): the
// next step is tried.
bool stepRefused(int error)
{
    return error == EINVAL || error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EXDEV
           || error == ENOSYS || error == EMLINK;
}

// A file system that cannot sync (a pipe-like FUSE file, a read-only mount)
// still keeps what it has; only a real failure to write counts.
bool syncFailed(int error)
{
    return !(error == EINVAL || error == EROFS || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS);
}

// A lock on the whole file through this open file description: held by a
// writer for as long as it has the file open, in any process, container or
// machine that shares the file system's locks.
bool lockWhole(int fd, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

} // namespace

int ConversionFileSystem::openUnnamed(int dir) const
{
#ifdef O_TMPFILE
    // 0666: the kernel applies the umask, so the output gets the
    // permissions of any new file of the user's.
    return ::openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
#else
    Q_UNUSED(dir);
    errno = EOPNOTSUPP;
    return -1;
#endif
}

int ConversionFileSystem::createHidden(int dir, const char *name) const
{
    return ::openat(dir, name, O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int ConversionFileSystem::createFinal(int dir, const char *name) const
{
    return ::openat(dir, name, O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int ConversionFileSystem::linkUnnamed(int fd, int dir, const char *name) const
{
    // linkat never replaces and never follows a link at the new name.
    const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    int result = ::linkat(AT_FDCWD, self.constData(), dir, name, AT_SYMLINK_FOLLOW);
#ifdef AT_EMPTY_PATH
    if (result != 0 && errno == ENOENT && ::access(self.constData(), F_OK) != 0)
        result = ::linkat(fd, "", dir, name, AT_EMPTY_PATH);
#endif
    return result;
}

int ConversionFileSystem::renameNoReplace(int dir, const char *from, const char *to) const
{
#ifdef SYS_renameat2
    return static_cast<int>(::syscall(SYS_renameat2, dir, from, dir, to, 1 /* RENAME_NOREPLACE */));
#else
    Q_UNUSED(dir);
    Q_UNUSED(from);
    Q_UNUSED(to);
    errno = ENOSYS;
    return -1;
#endif
}

int ConversionFileSystem::linkName(int dir, const char *from, const char *to) const
{
    // link() refuses an existing name too.
    return ::linkat(dir, from, dir, to, 0);
}

int ConversionFileSystem::copyContents(int from, int to) const
{
    std::vector<char> buffer(1 << 20);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer.data() + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return -1;
            done += put;
        }
        offset += got;
    }
}

int ConversionFileSystem::syncFile(int fd) const
{
    return ::fsync(fd);
}

int ConversionFileSystem::syncFolder(int dir) const
{
    return ::fsync(dir);
}

void PendingOutput::removeStaleTemporaries(const QString &folder)
{
    DIR *dir = ::opendir(localPath(folder).constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = pathFromLocal(entry->d_name);
        if (!isStaleTemporary(name))
            continue;
        // Only a plain file of ours that no writer holds: the name can say
        // "gone" of a writer in another pid namespace or on another machine
        // with the same name, the lock cannot.
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && lockWhole(fd, F_RDLCK)
            && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named))
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

bool PendingOutput::create(const QString &finalPath, bool unnamedAllowed, QString *reason)
{
    discard();
    close();
    m_unnamed = false;
    const QFileInfo out(finalPath);
    m_folder = out.absolutePath();
    const QByteArray folder = localPath(m_folder);
    // Readable, so that the folder can be synced once the file has its name.
    m_dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#ifdef O_PATH
    if (m_dir < 0 && errno == EACCES)
        m_dir = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
    if (m_dir < 0) {
        *reason = systemReason(errno);
        return false;
    }
    removeStaleTemporaries(m_folder);

    if (unnamedAllowed) {
        const int fd = m_fs->openUnnamed(m_dir);
        if (fd >= 0) {
            m_fd = fd;
            m_unnamed = true;
            if (handOver())
                return true;
            // No view of its own to reach it by.
            ::close(m_fd);
            m_fd = -1;
            m_unnamed = false;
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS) {
            *reason = systemReason(errno);
            close();
            return false;
        }
    }

    // Created new, never over anything, with a new file's permissions.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = hiddenTemporaryName(out.fileName(), QCoreApplication::applicationPid());
        const int fd = m_fs->createHidden(m_dir, localPath(name).constData());
        if (fd >= 0) {
            m_fd = fd;
            m_tempName = name;
            // Held for as long as the file is open: the cleanup of another
            // run leaves it alone, wherever that run is.
            lockWhole(fd, F_WRLCK);
            // Without a view of its own the encoder opens it by name; naming
            // then checks that the name still leads to it.
            if (!handOver())
                m_writerPath = QDir::toNativeSeparators(QDir(m_folder).filePath(name));
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    *reason = systemReason(errno);
    close();
    return false;
}

bool PendingOutput::handOver()
{
    // The child inherits the descriptor under the same number and opens it
    // through its own /dev/fd; here it must lead to the very same file.
    const QByteArray path = QByteArrayLiteral("/dev/fd/") + QByteArray::number(m_fd);
    struct stat held, named;
    if (::fstat(m_fd, &held) != 0 || ::stat(path.constData(), &named) != 0 || !sameFile(held, named))
        return false;
    m_writerPath = QString::fromLatin1(path);
    m_handOver = true;
    return true;
}

bool PendingOutput::isOurTemporary() const
{
    struct stat held, named;
    return !m_tempName.isEmpty() && ::fstat(m_fd, &held) == 0
           && ::fstatat(m_dir, localPath(m_tempName).constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(named.st_mode) && sameFile(held, named);
}

PendingOutput::Naming PendingOutput::giveName(const QString &fileName, QString *reason)
{
    if (m_named || m_dir < 0 || m_fd < 0) {
        *reason = systemReason(EBADF);
        return Naming::Failed;
    }
    // Saved means on disk: the data first, the name after.
    if (m_fs->syncFile(m_fd) != 0 && syncFailed(errno)) {
        *reason = systemReason(errno);
        return Naming::Failed;
    }
    const QByteArray name = localPath(fileName);
    int result = -1;
    int error = 0;
    bool copy = false;
    if (m_unnamed) {
        result = m_fs->linkUnnamed(m_fd, m_dir, name.constData());
        error = errno;
        copy = result != 0 && stepRefused(error);
    } else if (!isOurTemporary()) {
        // Something else holds the temporary's name now: it is not renamed,
        // what was written is copied out of the file itself.
        copy = true;
    } else {
        const QByteArray temp = localPath(m_tempName);
        result = m_fs->renameNoReplace(m_dir, temp.constData(), name.constData());
        error = errno;
        if (result != 0 && stepRefused(error)) {
            // A file system without that rename: a second name, then the
            // temporary one goes.
            result = m_fs->linkName(m_dir, temp.constData(), name.constData());
            error = errno;
            if (result == 0)
                ::unlinkat(m_dir, temp.constData(), 0);
            else
                copy = stepRefused(error);
        }
        if (result == 0)
            m_tempName.clear();
    }
    if (copy)
        return copyInto(name, reason);
    if (result == 0) {
        finishNaming();
        return Naming::Saved;
    }
    if (error == EEXIST)
        return Naming::Taken;
    *reason = systemReason(error);
    return Naming::Failed;
}

PendingOutput::Naming PendingOutput::copyInto(const QByteArray &name, QString *reason)
{
    // The last step, for file systems that can neither rename without
    // replacing nor link: the final name is made new, never over anything,
    // and filled from the file.
    const int out = m_fs->createFinal(m_dir, name.constData());
    if (out < 0) {
        const int error = errno;
        if (error == EEXIST)
            return Naming::Taken;
        *reason = systemReason(error);
        return Naming::Failed;
    }
    int error = 0;
    if (m_fs->copyContents(m_fd, out) != 0 || (m_fs->syncFile(out) != 0 && syncFailed(errno)))
        error = errno;
    if (error) {
        // Only the file made here goes, never something that took its place.
        struct stat made, named;
        if (::fstat(out, &made) == 0 && ::fstatat(m_dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && sameFile(made, named))
            ::unlinkat(m_dir, name.constData(), 0);
        ::close(out);
        *reason = systemReason(error);
        return Naming::Failed;
    }
    ::close(out);
    if (isOurTemporary())
        ::unlinkat(m_dir, localPath(m_tempName).constData(), 0);
    m_tempName.clear();
    finishNaming();
    return Naming::Saved;
}

void PendingOutput::finishNaming()
{
    m_named = true;
    // The new name on disk too; a folder that cannot be synced keeps it anyway.
    m_fs->syncFolder(m_dir);
    close();
}

void PendingOutput::discard()
{
    if (m_named || !isCreated())
        return;
    if (m_dir >= 0 && m_fd >= 0 && isOurTemporary())
        ::unlinkat(m_dir, localPath(m_tempName).constData(), 0);
    m_tempName.clear();
    m_writerPath.clear();
    // An unnamed file vanishes with its last descriptor.
    close();
}

void PendingOutput::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_handOver = false;
    if (m_dir >= 0)
        ::close(m_dir);
    m_dir = -1;
}

QString readProblem(const QString &path)
{
    // Non-blocking, so that a named pipe with no writer cannot hold us.
    const int fd = ::open(localPath(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    QString kind;
    if (fd >= 0) {
        struct stat st;
        if (::fstat(fd, &st) != 0)
            error = errno;
        else if (S_ISDIR(st.st_mode))
            error = EISDIR;
        else if (S_ISFIFO(st.st_mode))
            kind = QStringLiteral("a named pipe, not a file");
        else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            kind = QStringLiteral("a device, not a file");
        else if (S_ISSOCK(st.st_mode))
            kind = QStringLiteral("a socket, not a file");
        ::close(fd);
    }
    if (!error && kind.isEmpty())
        return QString();
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + (error ? systemReason(error) : kind);
}
