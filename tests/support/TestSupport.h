#pragma once

// Helpers shared by the test programs. Tests may block (waitFor…) here:
// they are not the product's GUI thread.

#include "Messages.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QProcess;

// Skips, on Windows, a test of a Linux mechanism (shell-script stand-in
// encoders, /proc, signals, symbolic links, POSIX permissions); the tests in
// tests/windows check Windows's own mechanisms.
#ifdef _WIN32
#define KV_LINUX_ONLY(why) QSKIP("Linux only: " why)
#else
#define KV_LINUX_ONLY(why) \
    do { \
    } while (false)
#endif

namespace testsupport {

// Records every message instead of showing it; installs itself for its life.
class RecordingSink : public MessageSink
{
public:
    RecordingSink();
    ~RecordingSink() override;
    void showMessage(MessageKind kind, const QString &text) override;
    void showDetailedMessage(MessageKind kind, const QString &text, const QString &details) override;

    QList<QPair<MessageKind, QString>> messages;
    QStringList details; // one entry per message, empty when it had none
    QStringList texts() const;
    void clear()
    {
        messages.clear();
        details.clear();
    }

private:
    MessageSink *m_previous;
};

// Runs the real encoder to make a clip of `seconds` seconds: a test pattern
// and a sine tone. `codecArgs` chooses codecs; the container follows `path`.
// Fails the calling test (QFAIL-style, returns false) when the encoder fails.
bool makeClip(const QString &path, double seconds,
              const QStringList &codecArgs = {QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                              QStringLiteral("-c:a"), QStringLiteral("aac")},
              const QString &size = QStringLiteral("320x240"));

// Writes the bytes to a new file at path (folders made as needed).
bool writeText(const QString &path, const QByteArray &text);

// Runs the real encoder with these arguments (after -hide_banner -loglevel
// error, before -y); true when it succeeds. For sources a test shapes itself.
bool runEncoder(const QStringList &args);

// One stream as ffprobe lists it.
struct StreamFacts
{
    QString type;  // "video", "audio", "subtitle", ...
    QString codec; // codec_name
    int channels = 0;
    QString layout; // channel_layout
    bool isDefault = false;
    QString title;  // the title tag
};

// What ffprobe says of a file; ok is false on failure.
struct ProbeResult
{
    bool ok = false;
    QString formatName; // e.g. "mov,mp4,m4a,3gp,3g2,mj2"
    QString videoCodec; // first video stream's codec_name, empty when none
    QString audioCodec; // first audio stream's codec_name, empty when none
    int width = 0;
    int height = 0;
    double duration = 0;
    QList<StreamFacts> streams; // in file order
    QString problem; // why it failed: ffprobe's end and what it said
    int count(const QString &type) const;
};
ProbeResult probe(const QString &path);

// Writes an executable shell script standing in for the encoder and returns
// its path. `body` is the script after "#!/bin/sh".
QString writeFakeEncoder(const QString &dir, const QString &body);

// Whether a process with this id still runs (a zombie counts as gone).
bool processAlive(qint64 pid);
// Ids of running child processes of this test program.
QList<qint64> childProcesses();
// The same for any process.
QList<qint64> childProcessesOf(qint64 parent);
// The pid a stand-in writes into pidFile once it runs; 0 when it never does.
qint64 waitForPidFile(const QString &pidFile, int timeoutMs);

// Runs the event loop until every event posted so far has been delivered (a
// queued marker posted now runs after them): what a call queued has then
// happened, and what has not happened does not come from it.
bool deliverPostedEvents(int timeoutMs = 30000);
// The state letter of a process in /proc ('R', 'S', 'T' for stopped...);
// 0 when it is gone. On Windows 'T' when every thread of the process is
// suspended, else 'R'.
char processState(qint64 pid);
// Live processes of this user with an argument that contains the text (any parent).
QList<qint64> processesWithArgument(const QString &text);
#ifndef _WIN32
// Whether this program has the shared library loaded ("libavformat":
// libavformat.so.*).
bool libraryLoaded(const QString &name);
#endif

// Puts something at path that holds the name: "file" (a plain file that
// says "mine"), "link" (a link to target, a new file that says "target"),
// "dangling" (a link to target, which does not exist) or "folder" (empty).
bool takeName(const QString &kind, const QString &path, const QString &target);
// Empty when what takeName put at path is as it was, and a link's target
// was neither changed nor created; otherwise what differs.
QString nameHolderChange(const QString &kind, const QString &path, const QString &target);

// Waits for a started program to end (false: it failed to start or did not
// end within timeoutMs). On Windows through the event loop, not
// QProcess::waitForFinished: that reaps the child while Qt's thread-pool
// wait on the process handle is still armed, and Wine's thread pool may
// run that wait's callback after Qt has cleared and freed it (a crash in a
// pool thread, or a false end for the next program's process object).
bool waitForEnd(QProcess &process, int timeoutMs);

// A program run to its end with standard input from the null device (or
// inputFile) and the given environment changes (name=value; a bare name removes it).
struct ProgramResult
{
    int exitCode = -1; // -1: crashed or did not end within the time
    QString out;
    QString err;
    QStringList outLines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};
// A program's standard output or error as text: local 8-bit, and on Windows
// the CR LF of text-mode output as "\n".
QString consoleText(const QByteArray &bytes);
ProgramResult runProgram(const QString &program, const QStringList &args, const QStringList &environment = {},
                         int timeoutMs = 120000, const QString &inputFile = QString());

// Everything written to a terminal's master side until the program closes
// its end or writes nothing for idleMs.
#ifndef _WIN32
QByteArray readTerminal(int master, int idleMs);
#endif

// A path as the programs show it (in messages, rows, signals): with the
// platform's separators, "\\" on Windows.
QString shown(const QString &path);
// A path as one field of kestrovid-cli's report lines: shown, then escaped
// (a backslash written twice).
QString reportField(const QString &path);

// A file's bytes (empty when it cannot be read), and a file written whole.
QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &data);

// Path of the real encoder on PATH, empty when missing.
QString realEncoder();

} // namespace testsupport
