#pragma once

#include <QString>

// Whether the settings file can be read and written, for saying so once
// instead of losing the choices in silence.
namespace storehealth {

// A store larger than this is no store of ours (a few kilobytes are usual).
constexpr qint64 MaxStoreBytes = 1 << 20;

// Why the file is no readable settings store: binary (a NUL byte, or text
// that is not UTF-8), damaged as an INI file, or larger than MaxStoreBytes.
// Empty when it reads, or does not exist.
QString damage(const QString &file);

// Renames the file to a free name beside it ("<file>.damaged", then
// "<file>.damaged-1", ...), never replacing anything. The backup's path, or
// empty with the reason.
QString moveAside(const QString &file, QString *reason);

// Why the store cannot be written where it lives: "<path>: <reason>" for
// the file or folder in the way (read-only file or folder, a folder where
// the file should be, a file where a folder should be). Empty when a save
// can succeed.
QString writeProblem(const QString &file);

// The messages, each naming the files.
QString cannotSaveText(const QString &problem);
QString movedAsideText(const QString &file, const QString &why, const QString &backup);
QString notMovedText(const QString &file, const QString &why, const QString &reason);
QString unreadableText(const QString &file, const QString &why);

} // namespace storehealth
