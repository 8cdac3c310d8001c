/*
 * Gives the test programs shared means to record messages, run programs with a time limit, make
 * and inspect media clips, watch processes and occupy file names. The functions that run a program
 * to its end start a QProcess and pass it to waitForEnd, which hides a platform difference in
 * waiting. Questions about processes are answered twice, from system snapshots on Windows and from
 * /proc elsewhere, behind the same function names. takeName and nameHolderChange belong together:
 * the first puts something at a path, and the second, given the same arguments, tells whether it
 * was left untouched.
 */
#include "TestSupport.h"

#include "LineEscape.h"

#ifdef _WIN32
#include <qt_windows.h>
#include <tlhelp32.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace testsupport {

// Takes over as the program's message sink on construction and keeps the one it replaces. The
// destructor puts that one back, so nested sinks must end in the reverse order of their creation.
RecordingSink::RecordingSink()
    : m_previous(setMessageSink(this))
{
}

RecordingSink::~RecordingSink()
{
    setMessageSink(m_previous);
}

void RecordingSink::showMessage(MessageKind kind, const QString &text)
{
    messages.append({kind, text});
    // An empty detail keeps the two lists the same length, so the detail at an index belongs to
    // the message at that index.
    details.append(QString());
}

void RecordingSink::showDetailedMessage(MessageKind kind, const QString &text, const QString &detailText)
{
    messages.append({kind, text});
    details.append(detailText);
}

QStringList RecordingSink::texts() const
{
    QStringList out;
    for (const auto &m : messages)
        out << m.second;
    return out;
}

// True when the process ended within the time, whether well or badly; the caller reads the exit
// status itself. A negative time waits without limit.
bool waitForEnd(QProcess &process, int timeoutMs)
{
#ifdef _WIN32
    // No finished signal would come any more, and without a timer the loop below would not return.
    if (process.state() == QProcess::NotRunning)
        return false; // never started, or its end was already reported
    QEventLoop loop;
    bool ended = false;
    // The loop is also the connection's context, so the connection ends with it and the lambda
    // cannot run later on references to dead locals.
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    if (timeoutMs >= 0)
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Both the signal and the timer end the loop; the flag tells which of them it was.
    return ended;
#else
    return process.waitForFinished(timeoutMs);
#endif
}

QString consoleText(const QByteArray &bytes)
{
    QString text = QString::fromLocal8Bit(bytes);
#ifdef _WIN32
    // A console program's text-mode output ends its lines with CR LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
#endif
    return text;
}

// Runs a program to its end and collects its exit code and output. If the time runs out it is
// killed, and the result is returned as constructed, without the output so far.
ProgramResult runProgram(const QString &program, const QStringList &args, const QStringList &environment,
                         int timeoutMs, const QString &inputFile)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &change : environment) {
        // Splits at the first equals sign: "A=b=c" sets A to "b=c", "A=" sets it to an empty text,
        // and "A" alone removes it from the inherited environment.
        const int eq = change.indexOf(QLatin1Char('='));
        if (eq < 0)
            env.remove(change);
        else
            env.insert(change.left(eq), change.mid(eq + 1));
    }
    p.setProcessEnvironment(env);
    // Without an input file the program reads from the null device and gets an end of file at
    // once, where it might otherwise wait for input until the time runs out.
    p.setStandardInputFile(inputFile.isEmpty() ? QProcess::nullDevice() : inputFile);
    p.start(program, args);
    ProgramResult r;
    if (!waitForEnd(p, timeoutMs)) {
        p.kill();
        // Waits for the kill to take effect, so the process object is not normally destroyed while
        // its program still runs.
        waitForEnd(p, 30000);
        return r;
    }
    // The exit code means nothing after a crash, so -1 stands for that case.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = consoleText(p.readAllStandardOutput());
    r.err = consoleText(p.readAllStandardError());
    return r;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString reportField(const QString &path)
{
    return escapeLineField(shown(path));
}

namespace {

// A tool of FFmpeg's: on Windows the copy beside the test program (the
// build puts ffmpeg.exe and ffprobe.exe there), else the one on PATH.
QString ffmpegTool(const QString &name)
{
#ifdef _WIN32
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name + QLatin1String(".exe"));
    if (QFileInfo(beside).isFile())
        return beside;
#endif
    // Empty when the tool is not on PATH either.
    return QStandardPaths::findExecutable(name);
}

} // namespace
// Gives an empty result both for an empty file and for one that cannot be opened. A test that must
// tell them apart has to check that the file exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file and succeeds only when all bytes were accepted. The folder must exist already;
// writeText creates it.
bool writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

QString realEncoder()
{
    return ffmpegTool(QStringLiteral("ffmpeg"));
}

// Makes a clip from generated sources, a test picture and a 440 Hz tone, so no media files are
// needed. The codec arguments come after both inputs and so apply to the output.
bool makeClip(const QString &path, double seconds, const QStringList &codecArgs, const QString &size)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    // The number is written with a point whatever the user's locale, as in 2.5, which the filter
    // text needs. At 25 frames a second that clip has about 62 frames.
    const QString d = QString::number(seconds);
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=duration=%1:size=%2:rate=25").arg(d, size),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:duration=%1").arg(d)};
    args << codecArgs << QStringLiteral("-shortest") << QStringLiteral("-y") << path;
    p.start(realEncoder(), args);
    // The order matters: exit status and exit code have a meaning only once the process has ended.
    if (!waitForEnd(p, 120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("makeClip failed for %s: %s", qPrintable(path), p.readAll().constData());
        return false;
    }
    return QFile::exists(path);
}

bool writeText(const QString &path, const QByteArray &text)
{
    // A failure to create the folder shows up as a failed open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// The caller's arguments must name both inputs and output. Error output is merged into standard
// output, so a failure can be logged with what ffmpeg said.
bool runEncoder(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                                  QStringLiteral("error")}
                                          + args + QStringList{QStringLiteral("-y")});
    if (!waitForEnd(p, 120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("ffmpeg %s failed: %s", qPrintable(args.join(QLatin1Char(' '))), p.readAll().constData());
        return false;
    }
    return true;
}

int ProbeResult::count(const QString &type) const
{
    int n = 0;
    for (const StreamFacts &s : streams)
        n += s.type == type ? 1 : 0;
    return n;
}

// Asks ffprobe for a JSON description and turns it into plain facts. When ok is not set, problem
// says why; callers should look at that before the other fields.
ProbeResult probe(const QString &path)
{
    ProbeResult r;
    // A probe that has not ended within a minute (seen under Wine now and
    // then, while the same file probes at once in a fraction of a second) is
    // ended and tried once more, and says so.
    QProcess p;
    // The same process object serves both attempts, so a killed one must have ended before the
    // next start. At worst this takes twice 60 seconds plus twice 30 for the kills.
    for (int attempt = 1;; ++attempt) {
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(ffmpegTool(QStringLiteral("ffprobe")),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"), QStringLiteral("json"),
                 QStringLiteral("-show_format"), QStringLiteral("-show_streams"), path});
        if (waitForEnd(p, 60000))
            break;
        p.kill();
        waitForEnd(p, 30000);
        if (attempt == 2) {
            r.problem = QStringLiteral("ffprobe did not end within a minute, twice");
            return r;
        }
        qWarning("ffprobe did not end within a minute on %s: trying once more", qPrintable(path));
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // The program's own text is inserted last, so a percent sign with a digit in it is not
        // taken for a placeholder.
        r.problem = QStringLiteral("ffprobe %1 %2: %3")
                        .arg(p.exitStatus() == QProcess::NormalExit ? QStringLiteral("ended with") : QStringLiteral("crashed,"))
                        .arg(p.exitCode())
                        .arg(consoleText(p.readAllStandardError()).trimmed());
        return r;
    }
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    r.formatName = root.value(QStringLiteral("format")).toObject().value(QStringLiteral("format_name")).toString();
    // ffprobe writes the duration as a JSON string, not a number, hence the two steps. A missing
    // one becomes 0.
    r.duration = root.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    const QJsonArray streams = root.value(QStringLiteral("streams")).toArray();
    for (const QJsonValue &v : streams) {
        const QJsonObject s = v.toObject();
        const QString type = s.value(QStringLiteral("codec_type")).toString();
        StreamFacts facts;
        facts.type = type;
        facts.codec = s.value(QStringLiteral("codec_name")).toString();
        facts.channels = s.value(QStringLiteral("channels")).toInt();
        facts.layout = s.value(QStringLiteral("channel_layout")).toString();
        facts.isDefault = s.value(QStringLiteral("disposition")).toObject().value(QStringLiteral("default")).toInt() != 0;
        facts.title = s.value(QStringLiteral("tags")).toObject().value(QStringLiteral("title")).toString();
        r.streams << facts;
        // The first stream of a kind fills the summary fields. With audio streams aac and ac3,
        // audioCodec stays aac, and both are found in streams.
        if (type == QLatin1String("video") && r.videoCodec.isEmpty()) {
            r.videoCodec = s.value(QStringLiteral("codec_name")).toString();
            r.width = s.value(QStringLiteral("width")).toInt();
            r.height = s.value(QStringLiteral("height")).toInt();
        } else if (type == QLatin1String("audio") && r.audioCodec.isEmpty()) {
            r.audioCodec = s.value(QStringLiteral("codec_name")).toString();
        }
    }
    r.ok = !r.formatName.isEmpty();
    if (!r.ok)
        r.problem = QStringLiteral("ffprobe named no format");
    return r;
}

// Writes the body as an executable shell script and returns its path, or an empty text if the file
// cannot be created. The counter gives scripts of one test program different names even in the
// same folder.
QString writeFakeEncoder(const QString &dir, const QString &body)
{
    static int counter = 0;
    const QString path = QDir(dir).filePath(QStringLiteral("fake-ffmpeg-%1.sh").arg(++counter));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write("#!/bin/sh\n");
    f.write(body.toUtf8());
    f.write("\n");
    // Closed before use: Linux refuses to execute a file that is still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Waits until the file has content, since a script creates it a moment before the number is
// written. Gives 0 when the time runs out first or the content is no number.
qint64 waitForPidFile(const QString &pidFile, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // A new QFileInfo in each round, because one object may keep the size it read first. A missing
    // file has size 0 and is waited for as well.
    while (QFileInfo(pidFile).size() == 0 && !deadline.hasExpired())
        QTest::qWait(20);
    QFile f(pidFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

// Queues a marker behind the events already posted and runs the event loop until the marker is
// reached. False means that it was not reached in time.
bool deliverPostedEvents(int timeoutMs)
{
    bool delivered = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&delivered] { delivered = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&delivered] { return delivered; }, timeoutMs);
}

#ifdef _WIN32

// An ended process can still be opened while someone holds a handle to it, so opening it is not
// enough and its exit code is checked too.
bool processAlive(qint64 pid)
{
    const HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h)
        return false;
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    ::CloseHandle(h);
    return running;
}

// Answers with the letters Linux uses: 'T' for a stopped process, 'R' for one that is not, and 0
// when there is none.
char processState(qint64 pid)
{
    if (!processAlive(pid))
        return 0;
    // A thread's suspend count, read by stopping it once more and letting
    // it go at once: 'T' when every thread of the process is held.
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 'R';
    int threads = 0;
    int held = 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
        // The snapshot lists the threads of the whole system, whatever process was asked for, so
        // the others are passed over here.
        if (entry.th32OwnerProcessID != DWORD(pid))
            continue;
        const HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
        if (!thread)
            continue;
        // Returns the count before this call: 0 for a running thread, 1 for one held once. The
        // resume that follows brings the count back to that value, so a held thread stays held.
        const DWORD before = ::SuspendThread(thread);
        if (before != DWORD(-1)) {
            ::ResumeThread(thread);
            ++threads;
            held += before > 0 ? 1 : 0;
        }
        ::CloseHandle(thread);
    }
    ::CloseHandle(snapshot);
    // One running thread is enough for 'R': with 3 threads and 2 held, the process still runs. If
    // no thread could be examined, the answer is 'R' too.
    return threads > 0 && held == threads ? 'T' : 'R';
}

QList<qint64> childProcessesOf(qint64 parent)
{
    QList<qint64> out;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return out;
    PROCESSENTRY32W entry;
    // The system rejects the structure unless its size is filled in before the first call.
    entry.dwSize = sizeof entry;
    for (bool more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        // The system's, not ours: a console child's console host, and Wine's
        // desktop process (started by the first program that opens a window,
        // it stays for the whole Wine session).
        const QString name = QString::fromWCharArray(entry.szExeFile);
        if (name.compare(QLatin1String("conhost.exe"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("explorer.exe"), Qt::CaseInsensitive) == 0)
            continue;
        // The list holds direct children, not their children in turn.
        if (qint64(entry.th32ParentProcessID) == parent && processAlive(entry.th32ProcessID))
            out << qint64(entry.th32ProcessID);
    }
    ::CloseHandle(snapshot);
    return out;
}

QList<qint64> childProcesses()
{
    return childProcessesOf(::GetCurrentProcessId());
}

QList<qint64> processesWithArgument(const QString &text)
{
    // Other processes' command lines are out of reach here: match the
    // program's file name instead (tests pass the encoder's name).
    QList<qint64> out;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return out;
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof entry;
    // Callers may pass a full path; its last part is compared, ignoring case, with a part of the
    // program name, so "ffmpeg" finds "ffmpeg.exe".
    const QString wanted = QFileInfo(text).fileName();
    for (bool more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        const QString exe = QString::fromWCharArray(entry.szExeFile);
        if (entry.th32ProcessID != ::GetCurrentProcessId() && exe.contains(wanted, Qt::CaseInsensitive))
            out << qint64(entry.th32ProcessID);
    }
    ::CloseHandle(snapshot);
    return out;
}

#else

namespace {

// Reads the state letter from the process's stat line, or gives 0 when the process is gone.
char rawProcessState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The program name stands in brackets and may itself contain blanks or brackets, so the last
    // closing one is sought. In "12 (a) b) S 1" the state S is two places after it.
    const int close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 0;
}

} // namespace

char processState(qint64 pid)
{
    const char state = rawProcessState(pid);
    // dash starts simple commands with vfork: a stand-in encoder stopped
    // while its `sleep` had not yet exec'd waits uninterruptibly ('D') on
    // that stopped child. The group is stopped all the same.
    if (state == 'D') {
        const QList<qint64> children = childProcessesOf(pid);
        for (const qint64 child : children) {
            if (rawProcessState(child) == 'T')
                return 'T';
        }
    }
    return state;
}

bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    // A zombie ('Z') has ended and merely waits for its parent to collect it, so it counts as dead
    // although /proc still lists it.
    return close >= 0 && close + 2 < line.size() && line.at(close + 2) != 'Z' && line.at(close + 2) != 'X';
}

namespace {

// Every process id listed under /proc.
QList<qint64> processIds()
{
    QList<qint64> out;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &e : entries) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        // Folders such as "sys" or "self" do not convert to a number and are left out.
        if (ok)
            out << pid;
    }
    return out;
}

} // namespace

QList<qint64> childProcesses()
{
    return childProcessesOf(QCoreApplication::applicationPid());
}

QList<qint64> childProcessesOf(qint64 self)
{
    QList<qint64> out;
    for (const qint64 pid : processIds()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process can end between the listing and this open; it is then skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        // Counted from behind the name, field 0 is the state and field 1 the parent's id.
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == self && fields.at(0) != "Z")
            out << pid;
    }
    return out;
}

QList<qint64> processesWithArgument(const QString &text)
{
    QList<qint64> out;
    const QByteArray needle = text.toLocal8Bit();
    for (const qint64 pid : processIds()) {
        if (pid == QCoreApplication::applicationPid())
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // Linux separates the arguments with zero bytes. The text may be any part of one argument
        // but cannot match across two.
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        for (const QByteArray &a : args) {
            if (a.contains(needle)) {
                out << pid;
                break;
            }
        }
    }
    return out;
}

bool libraryLoaded(const QString &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // The slash and the ending enclose the name: "libfoo" matches "/usr/lib/libfoo.so.1" but not
    // "/usr/lib/libfoobar.so".
    const QByteArray file = '/' + name.toUtf8() + ".so";
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.contains(file))
            return true;
    return false;
}

#endif

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    // The marker keeps an unreadable file from passing for an empty one when contents are
    // compared.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Occupies a path with a folder, a file, or a link to a file it creates. Any other kind gives a
// link whose target is not created.
bool takeName(const QString &kind, const QString &path, const QString &target)
{
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("file")) {
        // NewOnly fails if the name exists, so a leftover from elsewhere is not taken for this
        // test's own file.
        QFile f(path);
        return f.open(QIODevice::NewOnly) && f.write("mine\n") == 5;
    }
    if (kind == QLatin1String("link")) {
        QFile t(target);
        if (!t.open(QIODevice::NewOnly) || t.write("target\n") != 7)
            return false;
    }
    return QFile::link(target, path);
}

// Returns an empty text when what takeName made is unchanged, else a short description of the
// change. Kind, path and target must be those given to takeName.
QString nameHolderChange(const QString &kind, const QString &path, const QString &target)
{
    const QFileInfo at(path);
    if (kind == QLatin1String("folder"))
        return at.isDir() && QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                   ? QString()
                   : QStringLiteral("the folder changed");
    // The link test comes first because reading follows links: a link to a file with the same
    // content would otherwise pass.
    if (kind == QLatin1String("file"))
        return !at.isSymLink() && contentOf(path) == "mine\n" ? QString() : QStringLiteral("the file changed");
    if (!at.isSymLink() || at.symLinkTarget() != QFileInfo(target).absoluteFilePath())
        return QStringLiteral("the link changed");
    if (kind == QLatin1String("link") && contentOf(target) != "target\n")
        return QStringLiteral("the link's target changed");
    // For a link without a target, a file there means that something wrote through the link.
    if (kind != QLatin1String("link") && QFileInfo::exists(target))
        return QStringLiteral("the link's target was created");
    return QString();
}

} // namespace testsupport

#ifndef _WIN32
// Collects output until the terminal has been silent for idleMs or is closed. The time starts
// again after each piece, so a program that keeps writing can hold this call for longer than
// idleMs.
QByteArray testsupport::readTerminal(int master, int idleMs)
{
    QByteArray text;
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (::poll(&fd, 1, idleMs) <= 0)
            break;
        char buf[4096];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            break; // the program has closed its end
        text.append(buf, n);
    }
    return text;
}
#endif
