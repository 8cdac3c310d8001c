// Measures a file for its row: length and size texts, or what keeps it out.
#include "FileMeasure.h"

#include "MediaFacts.h"
#include "PathUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

// What a path is when it is not a plain file, or why it cannot be looked at
// (shown, never kept: in the user's language).
QString whatItIs(const QString &path)
{
    struct stat st;
    if (::stat(localPath(path).constData(), &st) != 0)
        return errno == EACCES ? QCoreApplication::translate("Messages", "permission denied") : QCoreApplication::translate("Messages", "no such file");
    if (S_ISFIFO(st.st_mode))
        return QCoreApplication::translate("Messages", "is a named pipe");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QCoreApplication::translate("Messages", "is a device");
    if (S_ISDIR(st.st_mode))
        return QCoreApplication::translate("Messages", "is a folder");
#ifdef S_ISSOCK
    if (S_ISSOCK(st.st_mode))
        return QCoreApplication::translate("Messages", "is a socket");
#endif
    return QCoreApplication::translate("Messages", "is not a plain file");
}

} // namespace

FileFacts measureFile(const QString &path, bool readDuration, const QString &duration)
{
    FileFacts facts;
    const QString length = readDuration ? GetMediaDuration(path) : duration;
    const QString openable = openablePath(path); // a link, for a name that is not UTF-8
    const QFileInfo info(openable);
    if (!info.isFile()) {
        facts.errorText = whatItIs(path);
        return facts;
    }
    QFile readable(openable);
    if (!readable.open(QIODevice::ReadOnly)) {
        facts.errorText = readable.error() == QFileDevice::PermissionsError ? QCoreApplication::translate("Messages", "permission denied")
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
