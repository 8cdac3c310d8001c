// The output folder offered until the user picks one.
#include "PathUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

// Gives the default output folder and converts paths between Qt's strings and the forms the system
// calls take. On Unix a file name is plain bytes, so pathFromLocal stores each byte that is not
// part of valid UTF-8 as one unit in U+DC80..U+DCFF, and localPath turns units of that range back
// into bytes. openablePath offers a symbolic link with a plain name for such a path. On Windows
// these functions lean on Qt's own conversion.
QString defaultOutputFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Converted Files");
#else
    QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // Qt gives an empty string when it can't determine the location.
    if (videos.isEmpty())
        videos = QDir::homePath();
    return QDir::toNativeSeparators(QDir(videos).filePath(QStringLiteral("Converted Files")));
#endif
}

QString extendedLengthPath(const QString &path)
{
    QString native = path;
    native.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Must come before the network test, since these prefixes start with two backslashes as well.
    if (native.startsWith(QLatin1String("\\\\?\\")) || native.startsWith(QLatin1String("\\\\.\\")))
        return path;
    if (native.startsWith(QLatin1String("\\\\")))
        return QLatin1String("\\\\?\\UNC\\") + native.mid(2);
    // The third character matters: C:name is relative to the current folder of that drive and
    // can't take the prefix.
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

QString extendedAbsolutePath(const QString &path)
{
    // Made absolute first, because extendedLengthPath leaves relative paths without the prefix.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
    return extendedLengthPath(QDir::toNativeSeparators(absolute));
}

#ifndef Q_OS_WIN

namespace {

constexpr char16_t EscapeBase = 0xDC00; // U+DC80..U+DCFF: the bytes 0x80..0xFF

bool isEscapedByte(QChar c)
{
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at bytes[i], or 0.
int sequenceLength(const QByteArray &bytes, int i)
{
    // char may be signed; uncast, bytes from 0x80 up would be negative and pass the test for ASCII
    // below.
    const auto byte = [&bytes](int at) { return static_cast<unsigned char>(bytes.at(at)); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    // The lead byte gives the length, the smallest value of that length and
    // the value's first bits.
    struct Form { unsigned char mask, bits; int length; char32_t lowest; };
    static constexpr Form forms[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    // A continuation byte (0x80..0xBF) or a lead from 0xF8 up matches no form.
    const Form *form = std::find_if(std::begin(forms), std::end(forms),
                                    [lead](const Form &f) { return (lead & f.mask) == f.bits; });
    if (form == std::end(forms))
        return 0;
    const int length = form->length;
    const char32_t lowest = form->lowest;
    // For E2 82 AC the lead leaves 2; the next bytes make it 0x82 and then 0x20AC, the euro sign.
    char32_t value = lead & static_cast<unsigned char>(~form->mask);
    // A sequence cut off by the end of the name is refused before the loop could read past it.
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no valid UTF-8.
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

// The bytes 61 E9 62 give "a", U+DCE9, "b": E9 announces three bytes, but only one follows.
QString pathFromLocal(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    int start = 0; // of the run of valid text not yet decoded
    for (int i = 0; i < bytes.size();) {
        const int length = sequenceLength(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        out += QString::fromUtf8(bytes.constData() + start, i - start);
        out += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes.at(i))));
        // Only the one bad byte is skipped, so valid text right after it is still decoded.
        start = ++i;
    }
    out += QString::fromUtf8(bytes.constData() + start, bytes.size() - start);
    return out;
}

QByteArray localPath(const QString &path)
{
    if (!holdsUndecodableBytes(path))
        return QFile::encodeName(path);
    QByteArray out;
    int start = 0;
    for (int i = 0; i < path.size(); ++i) {
        if (!isEscapedByte(path.at(i)))
            continue;
        out += QStringView(path).mid(start, i - start).toUtf8();
        // The reverse of pathFromLocal's step: U+DCE9 gives the byte 0xE9.
        out += char(path.at(i).unicode() - EscapeBase);
        start = i + 1;
    }
    out += QStringView(path).mid(start).toUtf8();
    return out;
}

bool holdsUndecodableBytes(const QString &path)
{
    return std::any_of(path.cbegin(), path.cend(), isEscapedByte);
}

// Returns the path itself when no unit lies in the escape range, otherwise a link to it, or an
// empty string when the folder or the link can't be made.
QString openablePath(const QString &path)
{
    if (!holdsUndecodableBytes(path))
        return path;
    // One private folder and one link per path for the whole run; the
    // links go with the folder when the program ends.
    static QMutex mutex;
    static QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("kestrovid-names-XXXXXX")));
    static QHash<QString, QString> links;
    const QMutexLocker lock(&mutex);
    if (const auto known = links.constFind(path); known != links.constEnd())
        return *known;
    if (!folder.isValid())
        return QString();
    // A relative link target would be looked up from the link's own folder, not from the current
    // one.
    const QString absolute = QFileInfo(path).isAbsolute() ? path : QDir::current().filePath(path);
    const QString suffix = QFileInfo(absolute).suffix();
    // The count grows with each stored link, so the names differ: the third path, ending in .avi,
    // gets 2.avi.
    const QString link = folder.filePath(QString::number(links.size())
                                         + (suffix.isEmpty() || holdsUndecodableBytes(suffix) ? QString()
                                                                                              : QLatin1Char('.') + suffix));
    if (::symlink(localPath(absolute).constData(), QFile::encodeName(link).constData()) != 0)
        return QString();
    // Stored only after success, so a failed path is tried again at the next call.
    links.insert(path, link);
    return link;
}

bool pathExists(const QString &path)
{
    struct stat st;
    // lstat does not follow links, so a dangling link exists too. Any failure, not just a missing
    // entry, gives false.
    return ::lstat(localPath(path).constData(), &st) == 0;
}

#else

QString pathFromLocal(const QByteArray &bytes)
{
    return QFile::decodeName(bytes);
}

QByteArray localPath(const QString &path)
{
    return QFile::encodeName(path);
}

bool holdsUndecodableBytes(const QString &)
{
    return false;
}

QString openablePath(const QString &path)
{
    return path;
}

bool pathExists(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, hence the second test.
    return info.exists() || info.isSymLink();
}

#endif
