// The journal file (--journal): report lines appended and synced, read back on a rerun.
#include "CliJournal.h"

#include "FileListModel.h"
#include "LineEscape.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// The C runtime's calls, with wide names, binary and not inherited.
constexpr int kCloseOnExec = _O_NOINHERIT | _O_BINARY;
constexpr int kNoTerminal = 0;
constexpr int kNoWait = 0;

int openFile(const QString &path, int flags, int mode = 0)
{
    return ::_wopen(reinterpret_cast<const wchar_t *>(path.utf16()), flags, mode);
}

int syncFile(int fd)
{
    return ::_commit(fd);
}

ssize_t readAt(int fd, char *buffer, size_t size, qint64 at)
{
    if (::_lseeki64(fd, at, SEEK_SET) < 0)
        return -1;
    return ::_read(fd, buffer, unsigned(size));
}
#else
constexpr int kCloseOnExec = O_CLOEXEC;
constexpr int kNoTerminal = O_NOCTTY;
constexpr int kNoWait = O_NONBLOCK;

int openFile(const QString &path, int flags, int mode = 0)
{
    return ::open(QFile::encodeName(path).constData(), flags, mode);
}

int syncFile(int fd)
{
    return ::fsync(fd);
}

ssize_t readAt(int fd, char *buffer, size_t size, qint64 at)
{
    return ::pread(fd, buffer, size, off_t(at));
}
#endif

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of data, going on after a short write or an interrupted call.
bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// A new entry in a folder lasts a power cut only once the folder is synced.
void syncFolder(const QString &dir)
{
#ifdef Q_OS_WIN
    Q_UNUSED(dir); // a folder cannot be opened as a file there; NTFS journals its entries
#else
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
#endif
}

} // namespace

CliJournal::~CliJournal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray CliJournal::formatLine(const QString &status, const QString &source, const QString &output)
{
    return (escapeLineField(status) + QLatin1Char('\t') + escapeLineField(source) + QLatin1Char('\t') + escapeLineField(output)
            + QLatin1Char('\n'))
        .toLocal8Bit();
}

bool CliJournal::parseLine(const QByteArray &line, QString *status, QString *source, QString *output)
{
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() < 2)
        return false;
    QString values[3];
    for (int i = 0; i < 3 && i < fields.size(); ++i)
        if (!unescapeLineField(QString::fromLocal8Bit(fields.at(i)), &values[i]))
            return false;
    if (values[0].isEmpty() || values[1].isEmpty())
        return false;
    *status = values[0];
    *source = values[1];
    *output = values[2];
    return true;
}

void CliJournal::read(const QByteArray &contents)
{
    m_done.clear();
    const QList<QByteArray> lines = contents.split('\n');
    // The last piece has no line end: a line torn by a kill, or nothing.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QString status, source, output;
        if (!parseLine(lines.at(i), &status, &source, &output))
            continue;
        if (status == FileListModel::statusText(RowState::Complete) && !output.isEmpty())
            m_done.insert(source, output);
        else
            m_done.remove(source); // a later run converted it again and it did not end well
    }
    m_needsLineEnd = !contents.isEmpty() && !contents.endsWith('\n');
}

bool CliJournal::open(const QString &path, QString *error, bool readOnly)
{
    m_path = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString dir = QFileInfo(m_path).absolutePath();
    if (readOnly) {
        m_open = true;
        const int fd = openFile(m_path, O_RDONLY | kCloseOnExec | kNoTerminal | kNoWait);
        if (fd < 0 && errno == ENOENT)
            return true;
        if (fd < 0) {
            *error = systemError(errno);
            m_open = false;
            return false;
        }
        m_fd = fd;
        const bool ok = readAll(error);
        ::close(m_fd);
        m_fd = -1;
        m_open = ok;
        return ok;
    }
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot create the folder %1").arg(dir);
        return false;
    }
    const bool existed = QFileInfo::exists(m_path);
    m_fd = openFile(m_path, O_RDWR | O_APPEND | O_CREAT | kCloseOnExec | kNoTerminal, 0644);
    if (m_fd < 0) {
        *error = systemError(errno);
        return false;
    }
    if (!readAll(error)) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    if (!existed)
        syncFolder(dir);
    m_open = true;
    return true;
}

bool CliJournal::readAll(QString *error)
{
    struct stat st{};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("not a plain file");
        return false;
    }
    QByteArray contents;
    contents.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (qint64 at = 0;;) {
        const ssize_t n = readAt(m_fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = systemError(errno);
            return false;
        }
        if (n == 0)
            break;
        contents.append(buffer, n);
        at += n;
    }
    read(contents);
    return true;
}

QString CliJournal::doneOutput(const QString &source) const
{
    const auto it = m_done.constFind(source);
    if (it == m_done.cend())
        return QString();
    const QFileInfo output(it.value());
    return output.isFile() ? it.value() : QString();
}

bool CliJournal::addDoneFrom(const QString &path, QString *error)
{
    CliJournal other;
    if (!other.open(path, error, true))
        return false;
    for (auto it = other.m_done.cbegin(); it != other.m_done.cend(); ++it)
        if (!m_done.contains(it.key()))
            m_done.insert(it.key(), it.value());
    return true;
}

bool CliJournal::append(const QString &status, const QString &source, const QString &output, QString *error)
{
    if (m_fd < 0) {
        *error = QStringLiteral("not open");
        return false;
    }
    QByteArray line = formatLine(status, source, output);
    if (m_needsLineEnd)
        line.prepend('\n');
    // One write per line: lines of runs sharing a journal never interleave.
    if (!writeAll(m_fd, line) || syncFile(m_fd) != 0) {
        *error = systemError(errno);
        return false;
    }
    m_needsLineEnd = false;
    return true;
}
