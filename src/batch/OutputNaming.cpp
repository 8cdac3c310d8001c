// Where converted files go and under which free name.
#include "OutputNaming.h"

#include "Messages.h"
#include "PathUtil.h"
#include "SourceFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#else
#include <qt_windows.h>
#endif

namespace {

// Any entry counts as taken, a folder or a dangling link too: the encoder's
// result could not be saved under that name either.
bool existsOnDisk(const QString &path)
{
    return pathExists(path);
}

// Through the wide calls on Windows: a folder named like a device (con)
// is the folder there.
bool isFolder(const QString &path)
{
    return sourcefile::status(path).kind == sourcefile::Kind::Folder;
}

bool endsWithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
}

// Makes the folder and its missing parents. On failure the reason names the
// file that stands in the way, or gives the system's words for the level
// that could not be made.
bool makeFolder(const QString &folder, QString *reason)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList missing; // from the top down
    QString existing = path;
    for (;;) {
        const sourcefile::Kind kind = sourcefile::status(existing).kind;
        if ((kind != sourcefile::Kind::Missing && kind != sourcefile::Kind::Denied) || QFileInfo(existing).isSymLink())
            break;
        missing.prepend(existing);
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        existing = parent;
    }
    const sourcefile::Kind top = sourcefile::status(existing).kind;
    if (top != sourcefile::Kind::Missing && top != sourcefile::Kind::Denied && top != sourcefile::Kind::Folder) {
        *reason = QDir::toNativeSeparators(existing) + QStringLiteral(" is a file, not a folder.");
        return false;
    }
    for (const QString &level : std::as_const(missing)) {
#ifdef Q_OS_UNIX
        if (::mkdir(localPath(level).constData(), 0777) != 0 && errno != EEXIST) {
            *reason = QDir::toNativeSeparators(level) + QStringLiteral(": ") + qt_error_string(errno);
            return false;
        }
#else
        if (!::CreateDirectoryW(reinterpret_cast<const wchar_t *>(extendedAbsolutePath(level).utf16()), nullptr)
            && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            *reason = QDir::toNativeSeparators(level) + QStringLiteral(": ") + qt_error_string(int(::GetLastError()));
            return false;
        }
#endif
    }
    if (!isFolder(path)) {
        *reason = QDir::toNativeSeparators(path) + QStringLiteral(" is not a folder.");
        return false;
    }
    return true;
}

} // namespace

bool windowsRefusesName(const QString &fileName)
{
    if (fileName.isEmpty() || fileName.endsWith(QLatin1Char('.')) || fileName.endsWith(QLatin1Char(' ')))
        return true;
    for (const QChar c : fileName) {
        if (c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c))
            return true;
    }
    // The device names count with any extension, and with spaces before it.
    const QString stem = fileName.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList devices{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                     QStringLiteral("NUL")};
    if (devices.contains(stem))
        return true;
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
           && stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
}

QString refusedNameNote(const QString &sourcePath, const QString &outputPath)
{
    const QString given = QFileInfo(outputPath).fileName();
    const QString own = QFileInfo(sourcePath).completeBaseName() + QLatin1Char('.') + QFileInfo(outputPath).suffix();
    if (given.isEmpty() || given == own || !windowsRefusesName(own))
        return QString();
    return QStringLiteral("Saved as %1: Windows does not allow the name %2").arg(given, own);
}

QString GetOutputFilePath(bool sameFolder, const QString &otherFolder, const QString &sourcePath,
                          const QString &extension, const QSet<QString> *reserved)
{
    // Native separators throughout, so that names compare as the same path.
    QString folder = QDir::toNativeSeparators(sameFolder ? QFileInfo(sourcePath).path() : otherFolder);

    if (folder.isEmpty() || !isFolder(folder)) {
        QString reason;
        if (folder.isEmpty() || !makeFolder(folder, &reason)) {
            // The fixed text first; why, when there is a why, on the next line.
            showMessage(MessageKind::Error, QCoreApplication::translate("Messages", "Output Folder is not exist and can not be created.")
                                                + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
            return QString();
        }
    }

    QString base = QFileInfo(sourcePath).completeBaseName();
#ifdef Q_OS_WIN
    // A source from another system's disk may carry characters no Windows
    // name can hold.
    for (QChar &c : base) {
        if (c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c))
            c = QLatin1Char('_');
    }
#endif
    if (!endsWithSeparator(folder))
        folder += QDir::separator();
    const QString dotExt = QLatin1Char('.') + extension;
    auto taken = [reserved](const QString &path) {
#ifdef Q_OS_WIN
        if (windowsRefusesName(QFileInfo(path).fileName()))
            return true;
#endif
        return (reserved && reserved->contains(path)) || existsOnDisk(path);
    };

    QString candidate = folder + fitName(base, dotExt);
    if (!taken(candidate))
        return candidate;

    // The mark is added once; a name cut to fit keeps it whole.
    const QString mark = QStringLiteral("_Converted");
    const QString stem = base.endsWith(mark) ? base.chopped(mark.size()) : base;
    candidate = folder + fitName(stem, mark + dotExt);
    if (!taken(candidate))
        return candidate;

    for (int i = 0; i <= 10000; ++i) {
        candidate = folder + fitName(stem, mark + QLatin1Char('_') + QString::number(i) + dotExt);
        if (!taken(candidate))
            return candidate;
    }
    return QString();
}

QString fitName(const QString &stem, const QString &tail)
{
    auto length = [](const QString &name) {
#ifdef Q_OS_WIN
        return qsizetype(name.size()); // UTF-16 units
#else
        return qsizetype(localPath(name).size()); // bytes
#endif
    };
    QString cut = stem;
    while (!cut.isEmpty() && length(cut + tail) > MaxNameLength) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate())
            cut.chop(1); // never half a character
    }
    return cut + tail;
}
