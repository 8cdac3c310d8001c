// Checks the settings file before it is read and written.
#include "StoreHealth.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace storehealth {

namespace {

#ifdef Q_OS_UNIX
// Whether a new file can be made in an existing folder, as a save makes its
// temporary: the system's reason when not.
int creationError(const QString &folder)
{
    // mkstemp() needs a name that ends in six X characters, and it works on raw bytes, hence the
    // encoding step.
    const QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".Kestrovid.ini.probe-XXXXXX")));
    // mkstemp() writes the name it picked back into this copy, and unlink() below needs that name
    // to remove the file again.
    QByteArray name = probe;
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(name.constData());
    // 0 is never an error number, so the caller can use the result directly as its condition.
    return 0;
}
#endif

} // namespace

// The tests run from cheap to costly: the size is known before anything is read, so readAll()
// never loads a file found too large, and only a file that passes as text reaches the INI parser.
QString damage(const QString &file)
{
    QFile f(file);
    if (!f.exists() || QFileInfo(file).isDir())
        return QString();
    // A file of exactly 1048576 bytes still passes; one byte more is reported.
    if (f.size() > MaxStoreBytes)
        return QCoreApplication::translate("Messages", "larger than %1 bytes").arg(MaxStoreBytes);
    if (!f.open(QIODevice::ReadOnly))
        return QString(); // unreadable is no damage: nothing is lost by keeping it
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = utf8.decode(bytes); // decoded only when taken as a text
    // NUL is valid UTF-8, so the decoder alone would let it through. An empty file passes both
    // tests.
    if (bytes.contains('\0') || utf8.hasError())
        return QCoreApplication::translate("Messages", "not a text file");
    // QSettings parses the file on construction, so status() already tells whether the syntax
    // held. Other states, such as an access error, do not count as damage.
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() == QSettings::FormatError)
        return QCoreApplication::translate("Messages", "not a settings file");
    return QString();
}

// Writes to *reason only on failure, and without a null check, so the caller must pass a valid
// pointer.
QString moveAside(const QString &file, QString *reason)
{
    // Round 0 tries ".damaged", round 1 ".damaged-1", and the last round ".damaged-999", which
    // makes 1000 names.
    for (int i = 0; i < 1000; ++i) {
        const QString backup = file + (i == 0 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(i));
        // exists() follows links and is false for one whose target is gone, so the link itself is
        // tested as well.
        if (QFileInfo::exists(backup) || QFileInfo(backup).isSymLink())
            continue;
        QFile f(file);
        if (f.rename(backup)) // refuses a name that is taken
            return backup;
        // Tells a name lost to another process from a real failure. The first moves on to the next
        // name; the second ends the search.
        if (QFileInfo::exists(backup))
            continue; // taken meanwhile
        *reason = f.errorString();
        return QString();
    }
    *reason = QCoreApplication::translate("Messages", "every backup name is taken");
    return QString();
}

QString writeProblem(const QString &file)
{
#ifdef Q_OS_UNIX
    const QFileInfo info(file);
    const QByteArray path = QFile::encodeName(file);
    if (info.isDir())
        return QDir::toNativeSeparators(file) + QStringLiteral(": ") + qt_error_string(EISDIR);
    // The nearest folder that is there; a file in the way of a missing one.
    QString folder = info.absolutePath();
    // Climbs until a folder exists: for /a/b/c/x.ini with only /a present it looks at /a/b/c, /a/b
    // and then /a. If /a/b is a plain file, the climb stops there and names it.
    while (!QFileInfo(folder).isDir()) {
        if (QFileInfo::exists(folder))
            return QDir::toNativeSeparators(folder) + QStringLiteral(": ") + qt_error_string(ENOTDIR);
        const QString parent = QFileInfo(folder).absolutePath();
        // The root is its own parent, so without this test the loop could run forever.
        if (parent == folder)
            break;
        folder = parent;
    }
    if (const int error = creationError(folder))
        return QDir::toNativeSeparators(folder) + QStringLiteral(": ") + qt_error_string(error);
    // AT_EACCESS tests with the effective user and group, which are the ones that count when a
    // file is opened; plain access() would use the real ones.
    if (info.exists() && ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
        return QDir::toNativeSeparators(file) + QStringLiteral(": ") + qt_error_string(errno);
    return QString();
#else
    const QFileInfo info(file);
    if (info.isDir() || (info.exists() && !info.isWritable()))
        return QDir::toNativeSeparators(file);
    return QString();
#endif
}

QString cannotSaveText(const QString &problem)
{
    return QCoreApplication::translate("Messages", "Your choices cannot be saved: %1").arg(problem);
}

QString movedAsideText(const QString &file, const QString &why, const QString &backup)
{
    // The three-argument arg() fills all the markers in one pass, so a path that itself contains
    // "%2" stays intact. Chained arg() calls would replace that part of the path too.
    return QCoreApplication::translate(
               "Messages", "The settings file %1 could not be read (%2). It was kept as %3, and the first-start choices are used.")
        .arg(QDir::toNativeSeparators(file), why, QDir::toNativeSeparators(backup));
}

QString notMovedText(const QString &file, const QString &why, const QString &reason)
{
    // The third marker takes the kind of text moveAside() leaves in *reason.
    return QCoreApplication::translate("Messages", "The settings file %1 could not be read (%2), nor be moved aside (%3); "
                                                   "the first-start choices are used.")
        .arg(QDir::toNativeSeparators(file), why, reason);
}

QString unreadableText(const QString &file, const QString &why)
{
    return QCoreApplication::translate("Messages",
                                       "The settings file %1 could not be read (%2); the first-start choices are used.")
        .arg(QDir::toNativeSeparators(file), why);
}

} // namespace storehealth
