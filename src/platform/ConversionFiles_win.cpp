// The pending output on Windows: a hidden temporary held open so nobody can
// swap it, named by MoveFileExW.
#include "ConversionFiles.h"

#include "PathUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <qt_windows.h>

namespace {

QString systemReason(int error)
{
    return qt_error_string(error);
}

std::wstring extendedPath(const QString &path)
{
    return extendedAbsolutePath(path).toStdWString();
}

// Opens the temporary so that nobody can delete, rename or replace it while
// we hold it; the encoder may still open it to write.
HANDLE holdFile(const QString &path, DWORD disposition)
{
    return ::CreateFileW(extendedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Writes what the system still caches of the file to the disk. A file
// system that cannot flush (it answers that it has no such call) keeps what
// it has; only a real failure counts.
bool flushFile(const QString &path, DWORD *error)
{
    const HANDLE h = ::CreateFileW(extendedPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *error = ::GetLastError();
        return false;
    }
    const bool flushed = ::FlushFileBuffers(h) != 0;
    *error = flushed ? ERROR_SUCCESS : ::GetLastError();
    ::CloseHandle(h);
    return flushed || *error == ERROR_INVALID_FUNCTION || *error == ERROR_NOT_SUPPORTED;
}

} // namespace

// The steps are Unix calls; elsewhere none of them is made.
int ConversionFileSystem::openUnnamed(int) const { return -1; }
int ConversionFileSystem::createHidden(int, const char *) const { return -1; }
int ConversionFileSystem::createFinal(int, const char *) const { return -1; }
int ConversionFileSystem::linkUnnamed(int, int, const char *) const { return -1; }
int ConversionFileSystem::renameNoReplace(int, const char *, const char *) const { return -1; }
int ConversionFileSystem::linkName(int, const char *, const char *) const { return -1; }
int ConversionFileSystem::copyContents(int, int) const { return -1; }
int ConversionFileSystem::syncFile(int) const { return -1; }
int ConversionFileSystem::syncFolder(int) const { return -1; }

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
    // Saved means on disk: the data first, the name after.
    DWORD flushError = ERROR_SUCCESS;
    if (!flushFile(temp, &flushError)) {
        *reason = systemReason(int(flushError));
        return Naming::Failed;
    }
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
