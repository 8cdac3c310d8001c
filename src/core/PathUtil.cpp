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

QString extendedLengthPath(const QString &path)
{
    QString native = path;
    native.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (native.startsWith(QLatin1String("\\\\?\\")) || native.startsWith(QLatin1String("\\\\.\\")))
        return path;
    if (native.startsWith(QLatin1String("\\\\")))
        return QLatin1String("\\\\?\\UNC\\") + native.mid(2);
    const bool drive = native.size() >= 3 && native.at(0).isLetter() && native.at(1) == QLatin1Char(':')
                       && native.at(2) == QLatin1Char('\\');
    if (!drive)
        return path;
    // The prefix turns off Windows's own clean-up of "." and "..".
    QString clean = QDir::cleanPath(QString(native).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (clean.size() == 2)
        clean += QLatin1Char('/'); // the drive's root
    return QLatin1String("\\\\?\\") + clean.replace(QLatin1Char('/'), QLatin1Char('\\'));
}
