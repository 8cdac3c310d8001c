// The output folder offered until the user picks one.
#include "PathUtil.h"

#include <QDir>
#include <QStandardPaths>

QString defaultOutputFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Converted Files");
#else
    QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (videos.isEmpty())
        videos = QDir::homePath();
    return QDir::toNativeSeparators(QDir(videos).filePath(QStringLiteral("Converted Files")));
#endif
}
