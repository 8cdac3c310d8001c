#include "ConversionFiles.h"

#include "PathUtil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

std::atomic<bool> g_unnamedRefused{false};

const QLatin1String kMarker(".kestrovid-");

// Eight hex digits that tell this machine's temporaries from those another
// machine writes into a shared folder: its process ids mean nothing here.
QString machineTag()
{
    static const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return tag;
}

// ".<base>.kestrovid-<machine>-<pid>-<six digits>[.<ext>]"
const QRegularExpression &temporaryPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\..*\\.kestrovid-([0-9a-f]{8})-([1-9][0-9]*)-[0-9]{6}(\\.[^.]*)?$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

bool processGone(qint64 pid)
{
#if defined(Q_OS_UNIX)
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#elif defined(Q_OS_WIN)
    const HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    ::CloseHandle(h);
    return !running;
#else
    Q_UNUSED(pid);
    return false;
#endif
}

// Whether a hidden temporary's name says its writer is gone.
bool isStaleTemporary(const QString &name)
{
    if (!name.contains(kMarker))
        return false;
    const QRegularExpressionMatch m = temporaryPattern().match(name);
    if (!m.hasMatch() || m.captured(1) != machineTag())
        return false;
    bool ok = false;
    const qint64 pid = m.captured(2).toLongLong(&ok);
    return ok && pid != QCoreApplication::applicationPid() && processGone(pid);
}

QString systemReason(int error)
{
    return qt_error_string(error);
}

} // namespace

QString PendingOutput::hiddenTemporaryName(const QString &finalFileName, qint64 pid)
{
    const QFileInfo info(finalFileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // Only the start of the base name: the output's own name may already be
    // close to the file system's limit on a name's length.
    QString base = info.completeBaseName().left(64);
    if (!base.isEmpty() && base.back().isHighSurrogate())
        base.chop(1);
    const QString random =
        QString::number(QRandomGenerator::global()->generate() % 1000000u).rightJustified(6, QLatin1Char('0'));
    return QLatin1Char('.') + base + kMarker + machineTag() + QLatin1Char('-') + QString::number(pid)
           + QLatin1Char('-') + random + suffix;
}

void PendingOutput::setUnnamedFilesRefused(bool refused)
{
    g_unnamedRefused = refused;
}

PendingOutput::~PendingOutput()
{
    discard();
    close();
}

#ifdef Q_OS_UNIX

void PendingOutput::removeStaleTemporaries(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!isStaleTemporary(name))
            continue;
        struct stat st;
        // Only a plain file of ours: never a link or a folder of that name.
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

bool PendingOutput::create(const QString &finalPath, bool unnamedAllowed, QString *reason)
{
    discard();
    close();
    const QFileInfo out(finalPath);
    m_folder = out.absolutePath();
    const QByteArray folder = QFile::encodeName(m_folder);
#ifdef O_PATH
    m_dir = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    m_dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
    if (m_dir < 0) {
        *reason = systemReason(errno);
        return false;
    }
    removeStaleTemporaries(m_folder);

#ifdef O_TMPFILE
    if (unnamedAllowed && !g_unnamedRefused) {
        // 0666: the kernel applies the umask, so the output gets the
        // permissions of any new file of the user's. Not inherited: the
        // encoder opens it again by its /proc path.
        const int fd = ::openat(m_dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            const QString path = QStringLiteral("/proc/%1/fd/%2").arg(QCoreApplication::applicationPid()).arg(fd);
            if (::access(QFile::encodeName(path).constData(), W_OK) == 0) {
                m_fd = fd;
                m_writerPath = path;
                return true;
            }
            ::close(fd); // no /proc to reach it by
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS) {
            *reason = systemReason(errno);
            close();
            return false;
        }
    }
#else
    Q_UNUSED(unnamedAllowed);
#endif

    // Created new, never over anything, with a new file's permissions.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = hiddenTemporaryName(out.fileName(), QCoreApplication::applicationPid());
        const int fd = ::openat(m_dir, QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC,
                                0666);
        if (fd >= 0) {
            ::close(fd);
            m_tempName = name;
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

PendingOutput::Naming PendingOutput::giveName(const QString &fileName, QString *reason)
{
    if (m_named || m_dir < 0 || !isCreated()) {
        *reason = systemReason(EBADF);
        return Naming::Failed;
    }
    const QByteArray name = QFile::encodeName(fileName);
    int result = -1;
    if (m_fd >= 0) {
        // linkat never replaces and never follows a link at the new name.
        const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(m_fd);
        result = ::linkat(AT_FDCWD, self.constData(), m_dir, name.constData(), AT_SYMLINK_FOLLOW);
#ifdef AT_EMPTY_PATH
        if (result != 0 && errno == ENOENT && ::access(self.constData(), F_OK) != 0)
            result = ::linkat(m_fd, "", m_dir, name.constData(), AT_EMPTY_PATH);
#endif
    } else {
        const QByteArray temp = QFile::encodeName(m_tempName);
        errno = ENOSYS;
#ifdef SYS_renameat2
        result = static_cast<int>(::syscall(SYS_renameat2, m_dir, temp.constData(), m_dir, name.constData(),
                                            1 /* RENAME_NOREPLACE */));
#endif
        if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            // A file system without that rename: a second name, then the
            // temporary one goes. link() refuses an existing name too.
            result = ::linkat(m_dir, temp.constData(), m_dir, name.constData(), 0);
            if (result == 0)
                ::unlinkat(m_dir, temp.constData(), 0);
        }
    }
    if (result == 0) {
        m_named = true;
        close();
        return Naming::Saved;
    }
    if (errno == EEXIST)
        return Naming::Taken;
    *reason = systemReason(errno);
    return Naming::Failed;
}

void PendingOutput::discard()
{
    if (m_named || !isCreated())
        return;
    if (!m_tempName.isEmpty() && m_dir >= 0)
        ::unlinkat(m_dir, QFile::encodeName(m_tempName).constData(), 0);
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
    if (m_dir >= 0)
        ::close(m_dir);
    m_dir = -1;
}

QString readProblem(const QString &path)
{
    // Non-blocking, so that a named pipe with no writer cannot hold us.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
            error = EISDIR;
        ::close(fd);
    }
    if (!error)
        return QString();
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + systemReason(error);
}

#elif defined(Q_OS_WIN)

namespace {

std::wstring extendedPath(const QString &path)
{
    return extendedLengthPath(QFileInfo(path).absoluteFilePath()).toStdWString();
}

// Opens the temporary so that nobody can delete, rename or replace it while
// we hold it; the encoder may still open it to write.
HANDLE holdFile(const QString &path, DWORD disposition)
{
    return ::CreateFileW(extendedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

void PendingOutput::removeStaleTemporaries(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (isStaleTemporary(name) && !QFileInfo(dir.filePath(name)).isSymLink())
            ::DeleteFileW(extendedPath(dir.filePath(name)).c_str());
    }
}

bool PendingOutput::create(const QString &finalPath, bool unnamedAllowed, QString *reason)
{
    Q_UNUSED(unnamedAllowed);
    discard();
    close();
    const QFileInfo out(finalPath);
    m_folder = out.absolutePath();
    removeStaleTemporaries(m_folder);
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        const QString name = hiddenTemporaryName(out.fileName(), QCoreApplication::applicationPid());
        const QString path = QDir(m_folder).filePath(name);
        // Created new, never over anything.
        const HANDLE h = holdFile(path, CREATE_NEW);
        if (h != INVALID_HANDLE_VALUE) {
            m_handle = h;
            m_tempName = name;
            m_writerPath = QString::fromStdWString(extendedPath(path));
            return true;
        }
        error = ::GetLastError();
    }
    *reason = systemReason(int(error));
    return false;
}

PendingOutput::Naming PendingOutput::giveName(const QString &fileName, QString *reason)
{
    if (m_named || !isCreated()) {
        *reason = systemReason(ERROR_INVALID_HANDLE);
        return Naming::Failed;
    }
    const QString temp = QDir(m_folder).filePath(m_tempName);
    close(); // the move needs the file free of our hold
    // Without MOVEFILE_REPLACE_EXISTING a taken name is refused; without
    // MOVEFILE_COPY_ALLOWED it is a rename in the folder, never a copy.
    if (::MoveFileExW(extendedPath(temp).c_str(), extendedPath(QDir(m_folder).filePath(fileName)).c_str(), 0)) {
        m_named = true;
        return Naming::Saved;
    }
    const DWORD error = ::GetLastError();
    m_handle = holdFile(temp, OPEN_EXISTING);
    if (m_handle == INVALID_HANDLE_VALUE)
        m_handle = nullptr;
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return Naming::Taken;
    *reason = systemReason(int(error));
    return Naming::Failed;
}

void PendingOutput::discard()
{
    if (m_named || !isCreated())
        return;
    close();
    ::DeleteFileW(extendedPath(QDir(m_folder).filePath(m_tempName)).c_str());
    m_tempName.clear();
    m_writerPath.clear();
}

void PendingOutput::close()
{
    if (m_handle)
        ::CloseHandle(m_handle);
    m_handle = nullptr;
}

QString readProblem(const QString &path)
{
    // As the encoder opens it: reading, sharing reading and writing.
    const HANDLE h = ::CreateFileW(extendedPath(path).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return QDir::toNativeSeparators(path) + QStringLiteral(": ") + systemReason(int(::GetLastError()));
    BY_HANDLE_FILE_INFORMATION info;
    const bool folder = ::GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    ::CloseHandle(h);
    if (folder)
        return QDir::toNativeSeparators(path) + QStringLiteral(": ") + systemReason(ERROR_DIRECTORY);
    return QString();
}

#endif
