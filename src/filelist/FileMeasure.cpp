// Measures a file for its row: length and size texts, or what keeps it out.
#include "FileMeasure.h"

#include "MediaFacts.h"
#include "SourceFile.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// What a path is when it is not a plain file, or why it cannot be looked at
// (shown, never kept: in the user's language).
QString whatItIs(sourcefile::Kind kind)
{
    using sourcefile::Kind;
    switch (kind) {
    case Kind::Missing: return QCoreApplication::translate("Messages", "no such file");
    case Kind::Denied: return QCoreApplication::translate("Messages", "permission denied");
    case Kind::Pipe: return QCoreApplication::translate("Messages", "is a named pipe");
    case Kind::Device: return QCoreApplication::translate("Messages", "is a device");
    case Kind::Folder: return QCoreApplication::translate("Messages", "is a folder");
    case Kind::Socket: return QCoreApplication::translate("Messages", "is a socket");
    case Kind::Regular:
    case Kind::Other: break;
    }
    return QCoreApplication::translate("Messages", "is not a plain file");
}

} // namespace

FileFacts measureFile(const QString &path, bool readDuration, const QString &duration)
{
    FileFacts facts;
    const QString length = readDuration ? GetMediaDuration(path) : duration;
    const sourcefile::Status status = sourcefile::status(path);
    if (status.kind != sourcefile::Kind::Regular) {
        facts.errorText = whatItIs(status.kind);
        return facts;
    }
    QFile readable;
    if (!sourcefile::openForReading(readable, path, &facts.errorText))
        return facts;
    facts.duration = length;
    if (path.right(3).compare(QLatin1String("cda"), Qt::CaseInsensitive) == 0)
        facts.size = QStringLiteral("CD Track");
    else
        facts.size = FormatFileSize(status.size);
    facts.ok = true;
    return facts;
}
