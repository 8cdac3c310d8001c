#pragma once

#include <QString>

// The output folder offered until the user picks one, and stored on first
// start: "C:\Converted Files" on Windows; elsewhere "Converted Files" in the
// user's videos folder, or in the home folder when there is no videos folder.
QString defaultOutputFolder();

// A Windows path in the form the wide file calls take without the
// 260-character limit and without device names (con.mkv): absolute paths get
// the \\?\ prefix (\\?\UNC\ for a share), with backslashes; a path that
// has the prefix, or is relative, stays as it is.
QString extendedLengthPath(const QString &path);
// The absolute path (relative ones taken from the current folder) in that
// form, made without asking the system: Windows's own absolute form
// (GetFullPathName, which Qt's QFileInfo uses for paths with "." or "..")
// turns con.mkv into the console device.
QString extendedAbsolutePath(const QString &path);

// File names as the system keeps them (bytes) and as text. Off Windows a
// byte that is not part of valid UTF-8 becomes one of U+DC80..U+DCFF, so a
// name from an old archive ("\xff\xfe.avi") survives the trip both ways;
// QFile::encodeName and decodeName alone turn such bytes into U+FFFD and
// the name is lost. On Windows names are UTF-16 already: these are
// QFile::encodeName and decodeName.
QString pathFromLocal(const QByteArray &bytes);
QByteArray localPath(const QString &path);
// Whether the path holds such a byte, so that Qt's file classes and the
// child programs cannot be given it as it is.
bool holdsUndecodableBytes(const QString &path);
// A path Qt's file classes and child programs can open for this one: the
// path itself, or for one that holds such bytes a link to it, made once per
// run in a private folder (with the same extension). Empty when no link can
// be made.
QString openablePath(const QString &path);
// Whether anything (a dangling link too) is at the path.
bool pathExists(const QString &path);
