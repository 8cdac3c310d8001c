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
