#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

// Files that must survive a crash or a power cut: what was written reaches
// the disk before the caller goes on.

// Syncs an open file's data to the disk. False on failure.
bool syncFile(QFileDevice &file);
// Syncs a folder, so that an entry made or renamed in it lasts (a no-op
// where the system syncs folders by itself).
void syncFolder(const QString &folder);
// Replaces the file at path with data in one step: a temporary beside it,
// written and synced, then renamed over it, and the folder synced. A
// reader sees the old file or the new one, never a part. False with the
// reason on failure (the old file stays).
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error);
