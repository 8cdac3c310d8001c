#pragma once

#include <QString>

// What a new row shows of a file, or why the file cannot have one.
struct FileFacts
{
    bool ok = false;
    QString errorText; // what the path is, when !ok
    QString duration;
    QString size;
};

// The row's facts for a path: its length (read here unless readDuration is
// false, then the given duration), its size text ("CD Track" for .cda), or,
// when it is not a plain readable file, what it is ("is a named pipe",
// "permission denied", ...). Blocks on the file: call it off the GUI thread.
FileFacts measureFile(const QString &path, bool readDuration, const QString &duration);
