#pragma once

#include <QString>
#include <QStringList>

// Extensions never added to the list, each with its leading full stop.
extern const char *const ExcludedExtensions;

// The extension of a path: the text after the last full stop of its last
// component, without the stop; empty when there is none.
QString fileExtension(const QString &path);

// Whether a file with this extension is refused: no extension, or ".ext"
// occurs anywhere in the excluded list, case ignored (so a prefix of a listed
// extension such as "mp" is refused too).
bool isExcludedExtension(const QString &extension);

// The path in the platform's separators, with every doubled separator made
// single in one pass from the left, unless it starts with two separators (a
// network path, kept as it is).
QString normalizePath(const QString &path);

// folder + separator + name, without doubling the separator after a root.
QString joinFolderAndName(const QString &folder, const QString &name);

// Names of the plain files of a folder (hidden ones included; no folders, and
// off Windows no pipes, sockets or devices), in the order the file system
// gives them. Empty when the folder cannot be read. Touches the disk: call it
// off the GUI thread for folders that may be slow.
QStringList ListFolderFiles(const QString &folder);
