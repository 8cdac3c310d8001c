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

// Name order as file managers show it: letters compared without regard to
// case or accents, runs of digits compared by their value ("clip2" before
// "clip10"). Names equal that way are ordered by fewer leading zeros
// ("clip1" before "clip01"), then unaccented before accented, then lower case
// before upper case, then by code point, so only identical names tie and the
// order never depends on the locale.
int naturalCompare(const QString &a, const QString &b);
bool naturalLess(const QString &a, const QString &b);
// Sorts names in that order.
void sortNatural(QStringList &names);

// Why a folder's files cannot be listed when the rights are missing:
// "Cannot read the folder <path>: Permission denied"; empty when it can be
// read (or is gone). For the message in place of "Selected Folder is empty.".
QString folderReadProblem(const QString &folder);

struct FolderListingOptions
{
    // Also the files of every sub-folder, after the files of their parent.
    // Hidden folders are skipped; a folder reached again through a link is
    // listed only the first time, so links never lead into a loop.
    bool recursive = false;
};

// The plain files of a folder as ListFolderFiles finds them, in name order,
// each as a path relative to the folder in the platform's separators (a bare
// name for the folder's own files, "sub/clip.mp4" for a sub-folder's), so
// that joinFolderAndName(folder, entry) is its full path. Recursive: the
// folder's own files first, then each sub-folder in name order, depth first.
// Empty when the folder cannot be read; unreadable sub-folders are left out.
// Touches the disk: call it off the GUI thread.
// A sub-folder that is a link leading out of the given folder (to "/", to
// /proc/self, to a sibling) is not followed: its relative path goes to
// linksLeftOut when given. Links that stay inside are followed, once each.
QStringList listFolderFiles(const QString &folder, const FolderListingOptions &options = {},
                            QStringList *linksLeftOut = nullptr);

// What is said of a link listFolderFiles left out, given its full path:
// "<path>: leads out of the folder, to <where it points>". Reads the link.
QString leftOutLinkText(const QString &path);
