#pragma once

#include <QSet>
#include <QString>

// Whether Windows refuses fileName (no folder part) as a file's name: a
// device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9) with or without an
// extension, a name ending in a full stop or a space, or one with a control
// character or any of <>:"/\|?*.
bool windowsRefusesName(const QString &fileName);
// Why the converted copy of sourcePath is called as outputPath and not after
// its source, when Windows refuses the source's own name with the output's
// extension (con.avi saved as con_Converted.mp4): "Saved as <name>: Windows
// does not allow the name <own name>", kept in English. Empty otherwise.
QString refusedNameNote(const QString &sourcePath, const QString &outputPath);

// Where converted files go: beside their source, or into one chosen folder.
struct OutputFolderChoice
{
    bool sameFolder = false;
    QString otherFolder;
};

// The longest name a file system takes: 255 bytes of the name's encoding
// (UTF-16 units on Windows).
constexpr int MaxNameLength = 255;
// stem + tail, with the end of stem cut (never half a character) so that the
// name fits in MaxNameLength; tail (a mark, a number, the extension) stays.
QString fitName(const QString &stem, const QString &tail);

// The full path for the converted copy of sourcePath with the extension
// (given without the dot, used as it stands). Never the path of an existing
// file: a taken name gets "_Converted", then "_0" ... "_10000". A missing
// folder is created (with its parents); when that fails the user is told and
// the result is empty, as it is when every numbered name is taken.
// Nothing is created at the returned path. Names in reserved (outputs of
// conversions still running, which have no file yet) count as taken too.
// On Windows a name Windows refuses counts as taken (con.mkv gives
// con_Converted.<ext>), and a character it refuses becomes "_". A name too
// long for the file system once its extension changes is cut to fit
// (fitName), before anything is encoded.
QString GetOutputFilePath(bool sameFolder, const QString &otherFolder, const QString &sourcePath,
                          const QString &extension, const QSet<QString> *reserved = nullptr);

inline QString GetOutputFilePath(const OutputFolderChoice &folder, const QString &sourcePath,
                                 const QString &extension, const QSet<QString> *reserved = nullptr)
{
    return GetOutputFilePath(folder.sameFolder, folder.otherFolder, sourcePath, extension, reserved);
}
