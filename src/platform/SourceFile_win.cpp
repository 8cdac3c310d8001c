// A source's status and its opening on Windows: the wide file calls on the \\?\ form of its path.
#include "SourceFile.h"

#include "PathUtil.h"

#include <QCoreApplication>
#include <QFile>

#include <qt_windows.h>

#include <fcntl.h>
#include <io.h>

namespace sourcefile {

Status status(const QString &path)
{
    const QString extended = extendedAbsolutePath(path);
    // A device named outright (\\.\COM1) is never read as a file.
    if (extended.startsWith(QLatin1String("\\\\.\\")))
        return {Kind::Device, 0};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(reinterpret_cast<const wchar_t *>(extended.utf16()), GetFileExInfoStandard, &data))
        return {::GetLastError() == ERROR_ACCESS_DENIED ? Kind::Denied : Kind::Missing, 0};
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return {Kind::Folder, 0};
    return {Kind::Regular, qint64((quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow)};
}

bool openForReading(QFile &file, const QString &path, QString *problem)
{
    const QString extended = extendedAbsolutePath(path);
    // As the encoder opens it: reading, sharing reading and writing.
    const HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t *>(extended.utf16()), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = h == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    if (!error) {
        // Qt takes a C library descriptor; the descriptor owns the handle from here.
        const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
        if (fd < 0) {
            error = ERROR_TOO_MANY_OPEN_FILES;
            ::CloseHandle(h);
        } else if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            return true;
        } else {
            error = ERROR_INVALID_HANDLE;
            ::_close(fd);
        }
    }
    if (problem)
        *problem = error == ERROR_ACCESS_DENIED
                       ? QCoreApplication::translate("Messages", "permission denied")
                       : qt_error_string(int(error));
    return false;
}

} // namespace sourcefile
