// Where the program's own files are: data beside the executable or in the install tree, and helpers.
#include "DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Relative to the executable's folder; set by the build from the install layout.
#ifndef KESTROVID_DATA_FROM_BIN
#define KESTROVID_DATA_FROM_BIN "../share/kestrovid"
#endif
#ifndef KESTROVID_HELPERS_FROM_BIN
// Used only when the build sets no path of its own. With the executable in /opt/kv/bin, under()
// makes this /opt/kv/libexec/kestrovid.
#define KESTROVID_HELPERS_FROM_BIN "../libexec/kestrovid"
#endif

namespace datapaths {

namespace {

// Folders usually carry the execute bit on Unix, so isExecutable alone would accept one.
bool isProgram(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString programName(const QString &name)
{
#ifdef Q_OS_WIN
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? name : name + QLatin1String(".exe");
#else
    return name;
#endif
}

// The ".." is folded in the text alone, without asking the disk, so the result may name a folder
// that does not exist.
QString under(const QString &exeFolder, const char *relative)
{
    return QDir::cleanPath(QDir(exeFolder).filePath(QString::fromUtf8(relative)));
}

} // namespace

QString executableFolder()
{
    // applicationDirPath needs an application object and gives an empty string without one.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QStringList dataFolders(const QString &exeFolder)
{
    return {exeFolder, under(exeFolder, KESTROVID_DATA_FROM_BIN)};
}

QString dataFolder(const QString &exeFolder)
{
    const QStringList folders = dataFolders(exeFolder);
    for (const QString &folder : folders) {
        if (QFileInfo(QDir(folder).filePath(QStringLiteral("presets.xml"))).isFile())
            return folder;
    }
    return exeFolder;
}

QString dataFolder()
{
    return dataFolder(executableFolder());
}

// The data folder is searched for again at each call, and the file itself is not checked: the path
// may lead to nothing.
QString dataFile(const QString &name)
{
    return QDir(dataFolder()).filePath(name);
}

QString helperProgram(const QString &exeFolder, const QString &name)
{
    const QString file = programName(name);
    const QString beside = QDir(exeFolder).filePath(file);
    if (isProgram(beside))
        return beside;
    const QString installed = QDir(under(exeFolder, KESTROVID_HELPERS_FROM_BIN)).filePath(file);
    if (isProgram(installed))
        return installed;
    return beside;
}

QString helperProgram(const QString &name)
{
    return helperProgram(executableFolder(), name);
}

QString programBesideExecutable(const QString &name)
{
    // Without this check executableFolder would fall back to the current folder, and a program
    // that happens to lie there would be returned.
    if (!QCoreApplication::instance())
        return {};
    const QString beside = QDir(executableFolder()).filePath(programName(name));
    return isProgram(beside) ? QFileInfo(beside).absoluteFilePath() : QString();
}

} // namespace datapaths
