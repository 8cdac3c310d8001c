#pragma once

#include <QString>

#include <memory>

// The system calls behind a pending output, one per step, so that a test can
// play a file system that refuses any of them. Each returns what the system
// call returns (-1 with errno set on failure). The base class makes the real
// calls; system() is the one every conversion uses unless told otherwise.
class ConversionFileSystem
{
public:
    virtual ~ConversionFileSystem() = default;
    static std::shared_ptr<const ConversionFileSystem> system();

    // An unnamed file in the folder dir, open for reading and writing.
    virtual int openUnnamed(int dir) const;
    // A new file at name in dir, never over anything and never through a
    // link, open for reading and writing: the hidden temporary, and the
    // final name in the last naming step.
    virtual int createHidden(int dir, const char *name) const;
    virtual int createFinal(int dir, const char *name) const;
    // The naming steps, in the order they are tried.
    virtual int linkUnnamed(int fd, int dir, const char *name) const;
    virtual int renameNoReplace(int dir, const char *from, const char *to) const;
    virtual int linkName(int dir, const char *from, const char *to) const;
    // Copies all of from into to; 0 or -1.
    virtual int copyContents(int from, int to) const;
    virtual int syncFile(int fd) const;
    virtual int syncFolder(int dir) const;
};

// The file an encoder writes until its conversion is good, and the one step
// that gives it its name.
//
// On Linux it is an unnamed file made in the output folder (O_TMPFILE): it
// has no name until the conversion succeeds, so however the program ends,
// nothing is left behind. Where the file system cannot make one, it is a
// hidden temporary beside the output, locked by its writer (an open file
// description lock) for as long as it is open; its name carries this machine
// and the writer's process id. Either way the encoder inherits the open file
// and writes to it through its own /dev/fd/<n>, so a path that leads
// elsewhere (another process's files, a link swapped in) is never written.
//
// On Windows it is always the hidden temporary, held open without delete
// sharing (nobody can remove, rename or replace it meanwhile), flushed
// (FlushFileBuffers) and named by MoveFileExW without
// MOVEFILE_REPLACE_EXISTING; its path has the \\?\ prefix.
//
// Naming never replaces anything and never follows a link: a file, a folder,
// a link or a dangling link at the name makes it Taken. The file is synced
// before it gets its name and (on Unix) the folder after.
class PendingOutput
{
public:
    enum class Naming { Saved, Taken, Failed };

    explicit PendingOutput(std::shared_ptr<const ConversionFileSystem> fs = nullptr);
    ~PendingOutput(); // discards a file that has no name yet
    PendingOutput(const PendingOutput &) = delete;
    PendingOutput &operator=(const PendingOutput &) = delete;

    // Makes the file in the folder of finalPath, after removing our stale
    // temporaries there. With unnamedAllowed false only a hidden temporary
    // (same extension as finalPath) is made. False, with the reason, when
    // nothing could be made.
    bool create(const QString &finalPath, bool unnamedAllowed, QString *reason);
    bool isCreated() const { return !m_writerPath.isEmpty(); }
    // Whether it is an unnamed file (not a hidden temporary).
    bool isUnnamed() const { return m_unnamed; }
    // The path the encoder writes to, valid in the encoder's own view once it
    // has inherited descriptor().
    QString writerPath() const { return m_writerPath; }
    // The descriptor the encoder inherits; -1 when it opens writerPath itself.
    int descriptor() const { return m_handOver ? m_fd : -1; }
    // The hidden temporary's name in the output folder; empty for an unnamed file.
    QString temporaryName() const { return m_tempName; }

    // Gives the file the name fileName in the folder it was made in: a
    // rename that never replaces, else a second name and the temporary one
    // removed, else an exclusive create of the name and a copy. Failed comes
    // with the operating system's reason.
    Naming giveName(const QString &fileName, QString *reason);
    // Removes the file; nothing happens once it has its name.
    void discard();

    // The name of a hidden temporary written by process pid for an output
    // called finalFileName (the random part differs at every call).
    static QString hiddenTemporaryName(const QString &finalFileName, qint64 pid);
    // Removes the hidden temporaries of ours in folder whose writer is gone:
    // named as made on this machine by a process that no longer runs, and
    // not locked by any writer. Everything else stays.
    static void removeStaleTemporaries(const QString &folder);

private:
    // Whether a hidden temporary's name says its writer is gone.
    static bool isStaleTemporary(const QString &name);
    void close();
    bool handOver();
    bool isOurTemporary() const;
    void finishNaming();
    Naming copyInto(const QByteArray &name, QString *reason);

    std::shared_ptr<const ConversionFileSystem> m_fs;
    QString m_folder;
    QString m_tempName; // the hidden temporary's name; empty for an unnamed file
    QString m_writerPath;
    int m_dir = -1; // the output folder, held so naming happens where the file was made
    int m_fd = -1;  // the file, open until it has its name
    bool m_unnamed = false;
    bool m_handOver = false; // the encoder inherits m_fd
    void *m_handle = nullptr; // Windows: the temporary, held so nobody can swap it
    bool m_named = false;
};

// Why the file cannot be read as a source, as "<path>: <the system's reason>"
// (or what it is when it is no plain file: a named pipe, a device, a
// socket); empty when it opens as a plain file. Never blocks.
QString readProblem(const QString &path);
