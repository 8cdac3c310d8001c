// The pending output (the file the encoder writes that is named only on
// success): what both platforms share, the hidden temporaries' names.
#include "ConversionFiles.h"

#include "ProcessLiveness.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

const QLatin1String kMarker(".kestrovid-");

// Eight hex digits that tell this machine's temporaries from those another
// machine writes into a shared folder: its process ids mean nothing here.
QString machineTag()
{
    static const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return tag;
}

// ".<base>.kestrovid-<machine>-<pid>-<six digits>[.<ext>]"
const QRegularExpression &temporaryPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\..*\\.kestrovid-([0-9a-f]{8})-([1-9][0-9]*)-[0-9]{6}(\\.[^.]*)?$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

} // namespace

bool PendingOutput::isStaleTemporary(const QString &name)
{
    if (!name.contains(kMarker))
        return false;
    const QRegularExpressionMatch m = temporaryPattern().match(name);
    if (!m.hasMatch() || m.captured(1) != machineTag())
        return false;
    bool ok = false;
    const qint64 pid = m.captured(2).toLongLong(&ok);
    return ok && pid != QCoreApplication::applicationPid() && processGone(pid);
}

QString PendingOutput::hiddenTemporaryName(const QString &finalFileName, qint64 pid)
{
    const QFileInfo info(finalFileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // Only the start of the base name: the output's own name may already be
    // close to the file system's limit on a name's length.
    QString base = info.completeBaseName().left(64);
    if (!base.isEmpty() && base.back().isHighSurrogate())
        base.chop(1);
    const QString random =
        QString::number(QRandomGenerator::global()->generate() % 1000000u).rightJustified(6, QLatin1Char('0'));
    return QLatin1Char('.') + base + kMarker + machineTag() + QLatin1Char('-') + QString::number(pid)
           + QLatin1Char('-') + random + suffix;
}

PendingOutput::PendingOutput(std::shared_ptr<const ConversionFileSystem> fs)
    : m_fs(fs ? std::move(fs) : ConversionFileSystem::system())
{
}

PendingOutput::~PendingOutput()
{
    discard();
    close();
}

std::shared_ptr<const ConversionFileSystem> ConversionFileSystem::system()
{
    static const auto real = std::make_shared<const ConversionFileSystem>();
    return real;
}
