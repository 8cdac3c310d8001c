#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

// The hidden work folder of a segmented encode: what makes a source the same
// file, and the lock that tells a running conversion's folder from a dead one's.
namespace segments {

// "<size> <mtime ns> <device> <inode>"; empty when the path is no regular file.
QByteArray sourceIdentity(const QString &path);

// Holds an exclusive lock on the file for as long as the returned value is
// kept: an open file description lock on Linux; on Windows the file held
// open without any sharing. -1 when another holder has it (or on failure).
qintptr lockFile(const QString &path);
void unlockFile(qintptr lock);

// Removes a work folder whose lock is held here and lets go of the lock.
void removeHeld(const QString &work, qintptr lock);

// A plan's work folder and its lock, shared by the plan and the namings of
// its pieces still running on workers. Whoever lets go of it last, on
// whatever thread, removes the folder if asked to, else keeps it and lets go
// of the lock: a piece named late never lands in a folder being removed.
class WorkHold
{
public:
    WorkHold(const QString &path, qintptr lock) : m_path(path), m_lock(lock) {}
    ~WorkHold();
    WorkHold(const WorkHold &) = delete;
    WorkHold &operator=(const WorkHold &) = delete;

    void removeAtEnd() { m_remove = true; }

private:
    const QString m_path;
    const qintptr m_lock;
    std::atomic<bool> m_remove{false};
};

} // namespace segments
