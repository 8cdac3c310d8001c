// Finds the encoder program.
#include "Encoder.h"

#include "DataPaths.h"

#include <QFileInfo>
#include <QStandardPaths>

QString encoderProgram()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("ffmpeg.exe");
#else
    const QString name = QStringLiteral("ffmpeg");
#endif
    const QString fromEnv = qEnvironmentVariable("KESTROVID_FFMPEG");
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
    return !QStandardPaths::findExecutable(program).isEmpty();
}
