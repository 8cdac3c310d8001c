// Lists a folder's files in name order, and normalises the paths added.
#include "FolderListing.h"

#include "PathUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
#include <qt_windows.h>

namespace {

// Calls take(name, attributes) for each entry of the folder (hidden and
// system ones too, not "." and ".."), in the file system's order. Through
// the wide calls on the \\?\ path: Qt's own listing takes a folder named
// like a device (con, copied from another system's disk) for the device.
template<typename Take>
void forEachEntry(const QString &folder, Take take)
{
    QString pattern = extendedAbsolutePath(folder);
    if (!pattern.endsWith(QLatin1Char('\\')))
        pattern += QLatin1Char('\\');
    pattern += QLatin1Char('*');
    WIN32_FIND_DATAW data;
    const HANDLE find = ::FindFirstFileExW(reinterpret_cast<const wchar_t *>(pattern.utf16()), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const QString name = QString::fromWCharArray(data.cFileName);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            take(name, data.dwFileAttributes);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
}

} // namespace
#endif

const char *const ExcludedExtensions =
    ".cda.wav.wma.mp3.ogg.aac.alac.flac.ac3.spx.mpc.tta.ape.ofr.midi.adx.exe.zip.rar.bmp.jpg.com.bat.doc."
    "txt.lnk.pdf.chm.dll.ocx.sys.ini.inf.log";

static bool isSeparator(QChar c)
{
    return c == QDir::separator() || c == QLatin1Char('/');
}

QString fileExtension(const QString &path)
{
    int start = path.size();
    while (start > 0 && !isSeparator(path.at(start - 1)))
        --start;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < start)
        return QString();
    return path.mid(dot + 1);
}

bool isExcludedExtension(const QString &extension)
{
    if (extension.isEmpty())
        return true;
    return QString::fromLatin1(ExcludedExtensions)
        .contains(QLatin1Char('.') + extension, Qt::CaseInsensitive);
}

QString normalizePath(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    const QString single(QDir::separator());
    const QString doubled = single + single;
    if (native.startsWith(doubled))
        return native;
    QString out = native;
    out.replace(doubled, single); // one pass from the left, like the join it repairs
    return out;
}

QString joinFolderAndName(const QString &folder, const QString &name)
{
    const QString native = QDir::toNativeSeparators(folder);
    if (native.endsWith(QDir::separator()))
        return native + name;
    return native + QDir::separator() + name;
}

QStringList ListFolderFiles(const QString &folder)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
#ifdef Q_OS_UNIX
    // The names' own bytes (Qt's iterator leaves out names that are not
    // UTF-8), in the file system's order. Plain files and links to them.
    DIR *dir = ::opendir(localPath(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        bool plain = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            plain = ::fstatat(::dirfd(dir), name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (plain)
            names << pathFromLocal(QByteArray(name));
    }
    ::closedir(dir);
#else
    // The file system's own order, nothing sorted.
    forEachEntry(folder, [&names](const QString &name, DWORD attributes) {
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
            names << name;
    });
#endif
    return names;
}

QString folderReadProblem(const QString &folder)
{
#ifdef Q_OS_UNIX
    // Its names are read, then each file is looked at: both rights count.
    const QByteArray path = localPath(folder);
    int error = 0;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
    } else {
        ::close(fd);
        if (::faccessat(AT_FDCWD, path.constData(), R_OK | X_OK, AT_EACCESS) != 0)
            error = errno;
    }
    // A folder that is gone keeps the old words: it holds nothing.
    if (error != EACCES && error != EPERM)
        return QString();
    return QCoreApplication::translate("Messages", "Cannot read the folder %1: %2")
        .arg(QDir::toNativeSeparators(folder), qt_error_string(error));
#else
    Q_UNUSED(folder);
    return QString();
#endif
}

namespace {

// A name prepared for comparing: the compatibility decomposition without
// accents, case folded (the first level), and the canonical decomposition
// with and without case (the tie-breaks).
struct NaturalKey
{
    explicit NaturalKey(const QString &name)
        : original(name), decomposed(name.normalized(QString::NormalizationForm_D)),
          accented(decomposed.toCaseFolded())
    {
        const QString compatible = name.normalized(QString::NormalizationForm_KD);
        folded.reserve(compatible.size());
        for (const QChar c : compatible) {
            if (c.category() != QChar::Mark_NonSpacing)
                folded.append(c);
        }
        folded = folded.toCaseFolded();
    }
    QString original;
    QString decomposed;
    QString accented;
    QString folded;
};

int sign(qsizetype v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Only ASCII digits make numbers: they are one contiguous block, so a digit
// compares the same way against every other character and the order stays
// a strict weak order. (Other scripts' digits are scattered among letters;
// full-width ones became ASCII in the compatibility decomposition.)
bool isNumberDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

qsizetype digitRunEnd(const QString &s, qsizetype from)
{
    while (from < s.size() && isNumberDigit(s.at(from)))
        ++from;
    return from;
}

qsizetype skipZeros(const QString &s, qsizetype from, qsizetype end)
{
    while (from < end && s.at(from) == QLatin1Char('0'))
        ++from;
    return from;
}

// Compares character by character, each run of digits as one number.
// *zeros gets the first difference in the written length of equal numbers.
int compareWithNumbers(const QString &x, const QString &y, int *zeros)
{
    *zeros = 0;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < x.size() && j < y.size()) {
        if (isNumberDigit(x.at(i)) && isNumberDigit(y.at(j))) {
            const qsizetype ei = digitRunEnd(x, i);
            const qsizetype ej = digitRunEnd(y, j);
            const qsizetype si = skipZeros(x, i, ei);
            const qsizetype sj = skipZeros(y, j, ej);
            if (ei - si != ej - sj)
                return sign((ei - si) - (ej - sj));
            for (qsizetype k = 0; k < ei - si; ++k) {
                const int d = int(x.at(si + k).unicode()) - int(y.at(sj + k).unicode());
                if (d != 0)
                    return sign(d);
            }
            if (*zeros == 0)
                *zeros = sign((ei - i) - (ej - j));
            i = ei;
            j = ej;
            continue;
        }
        if (x.at(i) != y.at(j))
            return x.at(i).unicode() < y.at(j).unicode() ? -1 : 1;
        ++i;
        ++j;
    }
    return sign((x.size() - i) - (y.size() - j));
}

// Lower case before upper case at the first difference that is only one of
// case; otherwise code point order.
int compareCase(const QString &x, const QString &y)
{
    const qsizetype n = qMin(x.size(), y.size());
    for (qsizetype k = 0; k < n; ++k) {
        const QChar a = x.at(k);
        const QChar b = y.at(k);
        if (a == b)
            continue;
        if (a.toCaseFolded() == b.toCaseFolded() && a.isLower() != b.isLower())
            return a.isLower() ? -1 : 1;
        return a.unicode() < b.unicode() ? -1 : 1;
    }
    return sign(x.size() - y.size());
}

int compareKeys(const NaturalKey &a, const NaturalKey &b)
{
    int zeros = 0;
    if (const int c = compareWithNumbers(a.folded, b.folded, &zeros))
        return c;
    if (zeros != 0)
        return zeros;
    if (const int c = a.accented.compare(b.accented))
        return sign(c);
    if (const int c = compareCase(a.decomposed, b.decomposed))
        return c;
    return sign(a.original.compare(b.original));
}

} // namespace

int naturalCompare(const QString &a, const QString &b)
{
    return compareKeys(NaturalKey(a), NaturalKey(b));
}

bool naturalLess(const QString &a, const QString &b)
{
    return naturalCompare(a, b) < 0;
}

void sortNatural(QStringList &names)
{
    // Each name is prepared once rather than at every comparison.
    std::vector<NaturalKey> keys;
    keys.reserve(names.size());
    for (const QString &name : std::as_const(names))
        keys.emplace_back(name);
    std::sort(keys.begin(), keys.end(),
              [](const NaturalKey &a, const NaturalKey &b) { return compareKeys(a, b) < 0; });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = keys[size_t(i)].original;
}

namespace {

// What makes a folder the same folder when reached by another path.
QString folderIdentity(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(localPath(path).constData(), &st) == 0)
        return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
#else
    // The volume and the file's index on it.
    const HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t *>(extendedAbsolutePath(path).utf16()),
                                   FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info;
        const bool known = ::GetFileInformationByHandle(h, &info);
        ::CloseHandle(h);
        if (known)
            return QStringLiteral("%1:%2:%3").arg(info.dwVolumeSerialNumber).arg(info.nFileIndexHigh).arg(info.nFileIndexLow);
    }
#endif
    return QFileInfo(path).canonicalFilePath();
}

QStringList subFolderNames(const QString &folder)
{
    QStringList names;
#ifdef Q_OS_WIN
    forEachEntry(folder, [&names](const QString &name, DWORD attributes) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_HIDDEN)
            && !name.startsWith(QLatin1Char('.')))
            names << name;
    });
#else
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.fileName().startsWith(QLatin1Char('.')) && !info.isHidden())
            names << info.fileName();
    }
#endif
    sortNatural(names);
    return names;
}

} // namespace

namespace {

// Whether path lies in root or below it (both canonical).
bool insideFolder(const QString &path, const QString &root)
{
    if (path.isEmpty() || root.isEmpty())
        return false;
    if (path == root)
        return true;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix);
}

} // namespace

QStringList listFolderFiles(const QString &folder, const FolderListingOptions &options, QStringList *linksLeftOut)
{
    QStringList entries;
    if (folder.isEmpty())
        return entries;
    const QString root = options.recursive ? QFileInfo(folder).canonicalFilePath() : QString();
    // Folders still to list, the next one last; each with its path relative
    // to the given folder.
    struct Pending
    {
        QString path;
        QString relative;
    };
    std::vector<Pending> pending{{folder, QString()}};
    QSet<QString> visited;
    while (!pending.empty()) {
        const Pending current = std::move(pending.back());
        pending.pop_back();
        if (options.recursive) {
            const QString identity = folderIdentity(current.path);
            if (identity.isEmpty() || visited.contains(identity))
                continue;
            visited.insert(identity);
        }
        QStringList names = ListFolderFiles(current.path);
        sortNatural(names);
        for (const QString &name : std::as_const(names))
            entries << (current.relative.isEmpty() ? name : joinFolderAndName(current.relative, name));
        if (!options.recursive)
            break;
        const QStringList folders = subFolderNames(current.path);
        for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
            const QString path = QDir(current.path).filePath(*it);
            const QString relative = current.relative.isEmpty() ? *it : joinFolderAndName(current.relative, *it);
            const QFileInfo info(path);
            if (info.isSymLink() && !insideFolder(info.canonicalFilePath(), root)) {
                // A link out of the chosen folder would walk the whole machine.
                if (linksLeftOut)
                    linksLeftOut->append(relative);
                continue;
            }
            pending.push_back({path, relative});
        }
    }
    if (linksLeftOut)
        sortNatural(*linksLeftOut);
    return entries;
}

QString leftOutLinkText(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QString target = QFileInfo(path).symLinkTarget();
    if (target.isEmpty())
        return QCoreApplication::translate("Messages", "%1: leads out of the folder").arg(shown);
    return QCoreApplication::translate("Messages", "%1: leads out of the folder, to %2")
        .arg(shown, QDir::toNativeSeparators(target));
}
