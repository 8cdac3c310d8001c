#pragma once

#include <QString>

// The file an encoder writes until its conversion is good, and the one step
// that gives it its name.
//
// On Linux it is an unnamed file made in the output folder (O_TMPFILE): it
// has no name until the conversion succeeds, so however the program ends,
// nothing is left behind. The encoder opens it through /proc/<our pid>/fd/<n>.
// Where the file system cannot make one, it is a hidden temporary beside the
// output; its name carries this machine and the writer's process id, so a
// later conversion into that folder removes it once its writer is gone.
//
// On Windows it is always the hidden temporary, held open without delete
// sharing (nobody can remove, rename or replace it meanwhile) and named by
// MoveFileExW without MOVEFILE_REPLACE_EXISTING; its path has the \\?\ prefix.
//
// Naming is one step that never replaces anything and never follows a link:
// a file, a folder, a link or a dangling link at the name makes it Taken.
class PendingOutput
{
public:
    enum class Naming { Saved, Taken, Failed };

    PendingOutput() = default;
    ~PendingOutput(); // discards a file that has no name yet
    PendingOutput(const PendingOutput &) = delete;
    PendingOutput &operator=(const PendingOutput &) = delete;

    // Makes the file in the folder of finalPath, after removing our stale
    // temporaries there. With unnamedAllowed false only a hidden temporary
    // (same extension as finalPath) is made. False, with the reason, when
    // nothing could be made.
    bool create(const QString &finalPath, bool unnamedAllowed, QString *reason);
    bool isCreated() const { return !m_writerPath.isEmpty(); }
    // Whether the encoder's path says nothing of the container (name the muxer).
    bool isUnnamed() const { return m_fd >= 0; }
    // The path the encoder writes to.
    QString writerPath() const { return m_writerPath; }

    // Gives the file the name fileName in the folder it was made in. Failed
    // comes with the operating system's reason.
    Naming giveName(const QString &fileName, QString *reason);
    // Removes the file; nothing happens once it has its name.
    void discard();

    // The name of a hidden temporary written by process pid for an output
    // called finalFileName (the random part differs at every call).
    static QString hiddenTemporaryName(const QString &finalFileName, qint64 pid);
    // Removes the hidden temporaries of ours in folder whose writer is gone:
    // made on this machine by a process that no longer runs. Everything else
    // stays.
    static void removeStaleTemporaries(const QString &folder);
    // For tests: behave as on a file system that refuses unnamed files.
    static void setUnnamedFilesRefused(bool refused);

private:
    void close();

    QString m_folder;
    QString m_tempName; // the hidden temporary's name; empty for an unnamed file
    QString m_writerPath;
    int m_dir = -1; // the output folder, held so naming happens where the file was made
    int m_fd = -1;  // the unnamed file, open until it has its name
    void *m_handle = nullptr; // Windows: the temporary, held so nobody can swap it
    bool m_named = false;
};

// Why the file cannot be read, as "<path>: <the system's reason>"; empty when
// it opens.
QString readProblem(const QString &path);
