// Finds the encoder program.
#include "Encoder.h"

#include "DataPaths.h"
#include "TextUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

// Picks the encoder, tests whether it can be started, and words a failed start; the reason is
// worked out from what the disk shows, not from the start itself.
QString encoderProgram()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("ffmpeg.exe");
#else
    const QString name = QStringLiteral("ffmpeg");
#endif
    const QString fromEnv = qEnvironmentVariable("KESTROVID_FFMPEG");
    // Returned unchecked, so a wrong path is not silently replaced by another ffmpeg.
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString beside = datapaths::programBesideExecutable(name);
    if (!beside.isEmpty())
        return beside;
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? name : onPath;
}

bool encoderAvailable()
{
    const QString program = encoderProgram();
    const QFileInfo info(program);
    if (info.isAbsolute())
        return info.isFile() && info.isExecutable();
    // A name that is not absolute comes from the variable or from a search that found nothing.
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QString programStartFailure(const QString &program)
{
    const QFileInfo info(program);
    int error = ENOENT;
    // A file that exists yet did not start is put down to permissions; a missing one, or a bare
    // name, keeps ENOENT.
    if (info.isAbsolute() && info.exists())
        error = info.isDir() ? EISDIR : EACCES;
    const QString reason = errnoText(error);
    const QString lead = QCoreApplication::translate("Messages", "File or command not found");
    const QString shown = QDir::toNativeSeparators(program);
    const QString fromEnv = qEnvironmentVariable("KESTROVID_FFMPEG");
    // Compared before the separators change, as on Windows shown may differ from the variable's
    // text.
    if (!fromEnv.isEmpty() && fromEnv == program)
        return QCoreApplication::translate("Messages", "%1: %2, named by KESTROVID_FFMPEG (%3)").arg(lead, shown, reason);
    return QCoreApplication::translate("Messages", "%1: %2 (%3)").arg(lead, shown, reason);
}
