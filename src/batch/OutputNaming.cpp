#include "OutputNaming.h"

#include "Messages.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Any entry counts as taken, a folder or a dangling link too: the encoder's
// result could not be saved under that name either.
bool existsOnDisk(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool endsWithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
}

} // namespace

QString GetOutputFilePath(bool sameFolder, const QString &otherFolder, const QString &sourcePath,
                          const QString &extension, const QSet<QString> *reserved)
{
    QString folder = sameFolder ? QDir::toNativeSeparators(QFileInfo(sourcePath).path()) : otherFolder;

    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            showMessage(MessageKind::Error, QStringLiteral("Output Folder is not exist and can not be created."));
            return QString();
        }
    }

    QString base = QFileInfo(sourcePath).completeBaseName();
    if (!endsWithSeparator(folder))
        folder += QDir::separator();
    const QString dotExt = QLatin1Char('.') + extension;
    auto taken = [reserved](const QString &path) {
        return (reserved && reserved->contains(path)) || existsOnDisk(path);
    };

    QString candidate = folder + base + dotExt;
    if (!taken(candidate))
        return candidate;

    if (!base.endsWith(QLatin1String("_Converted")))
        base += QLatin1String("_Converted");
    candidate = folder + base + dotExt;
    if (!taken(candidate))
        return candidate;

    for (int i = 0; i <= 10000; ++i) {
        candidate = folder + base + QLatin1Char('_') + QString::number(i) + dotExt;
        if (!taken(candidate))
            return candidate;
    }
    return QString();
}
