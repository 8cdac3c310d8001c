// A source's status and its opening on Unix: stat() and Qt's files on the name's bytes.
#include "SourceFile.h"

#include "PathUtil.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace sourcefile {

Status status(const QString &path)
{
    struct stat st;
    if (::stat(localPath(path).constData(), &st) != 0)
        return {errno == EACCES ? Kind::Denied : Kind::Missing, 0};
    if (S_ISREG(st.st_mode))
        return {Kind::Regular, qint64(st.st_size)};
    if (S_ISDIR(st.st_mode))
        return {Kind::Folder, 0};
    if (S_ISFIFO(st.st_mode))
        return {Kind::Pipe, 0};
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return {Kind::Device, 0};
    if (S_ISSOCK(st.st_mode))
        return {Kind::Socket, 0};
    return {Kind::Other, 0};
}

bool openForReading(QFile &file, const QString &path, QString *problem)
{
    file.setFileName(openablePath(path)); // a link, for a name that is not UTF-8
    if (file.open(QIODevice::ReadOnly))
        return true;
    if (problem)
        *problem = file.error() == QFileDevice::PermissionsError
                       ? QCoreApplication::translate("Messages", "permission denied")
                       : file.errorString();
    return false;
}

} // namespace sourcefile
