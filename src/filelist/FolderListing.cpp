#include "FolderListing.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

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
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot;
#ifdef Q_OS_WIN
    filters |= QDir::System;
#endif
    // A plain iterator: the file system's own order, nothing sorted.
    QDirIterator it(folder, filters);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    return names;
}
