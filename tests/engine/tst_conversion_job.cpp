// One conversion job against the real encoder on generated clips, and against
// a stand-in script for output shapes the real one cannot make on demand.
#include "CVideoConv.h"
#include "ConversionFiles.h"
#include "DOSOutputs.h"
#include "ShownText.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <cerrno>
#include <cstring>
#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace testsupport;

namespace {

// Everything a job told its owner, in order.
struct JobLog
{
    // The statuses without the progress between them, for checks that do not care how the two
    // interleave; `events` serves those that do.
    QStringList statuses;
    QList<int> progress;
    QStringList events; // "S:<status>" and "P:<n>" interleaved
    // A list rather than one value, so that comparing it with a one-element list also fails when a
    // job finishes twice.
    QList<CVideoConv::Result> results;

    // Call this before the job starts, or the "Starting..." status is missed. The lambdas hold
    // `this` with no context object, so the log must stay at the same address while the job can
    // still emit.
    void attach(CVideoConv *job)
    {
        QObject::connect(job, &CVideoConv::CurrentStatus, [this](const QString &s) {
            statuses << s;
            events << "S:" + s;
        });
        QObject::connect(job, &CVideoConv::Progress, [this](int p) {
            progress << p;
            events << "P:" + QString::number(p);
        });
        QObject::connect(job, &CVideoConv::finished, [this](CVideoConv::Result r) { results << r; });
    }
};

QStringList filesIn(const QString &dir)
{
    // QDir::Hidden is needed because the job's temporaries begin with a dot; without it a leftover
    // one would go unnoticed. A link is listed when it leads to a file, while folders and dangling
    // links are not.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Stand-in encoder: writes the given output pieces (printf formats, one
// "sleep" between pieces so they arrive as separate reads), creates its
// output file and exits with `code`.
QString fakeBody(const QStringList &pieces, int code)
{
    // The empty loop runs over the script's arguments and leaves the last one in `$last`, which is
    // where the job puts the path to write to.
    QString body = "for last; do :; done\n";
    // A piece is pasted between single quotes as a printf format, so `\\r` in a C++ literal
    // reaches printf as `\r` and is printed as a carriage return. A piece must not hold a single
    // quote, and a percent sign would be taken as a conversion.
    for (const QString &p : pieces)
        body += "printf '" + p + "'\nsleep 0.2\n";
    if (code == 0)
        body += "echo converted > \"$last\"\n";
    body += "exit " + QString::number(code) + "\n";
    return body;
}

// A file system that refuses the steps it is told to, with the given error,
// and records every step asked of it (from any thread).
struct ScriptedFileSystem : ConversionFileSystem
{
    // Maps a step's name, as passed to step(), to the errno it fails with. A step that is absent
    // here goes to the real file system.
    QHash<QString, int> refused;
    // Mutable, like `calls`, because the overridden file calls are const and still have to record
    // themselves.
    mutable QMutex lock;
    mutable QStringList calls;

    explicit ScriptedFileSystem(QHash<QString, int> refusals = {}) : refused(std::move(refusals)) {}
    // 0: go on with the real call; -1 with errno: refused.
    int step(const char *name) const
    {
        // The step is recorded before it is decided whether to refuse it, so refused steps show up
        // in steps() too. The expected lists in namingStepsRefused_data() count on that.
        QMutexLocker locked(&lock);
        calls << QString::fromLatin1(name);
        if (!refused.contains(name))
            return 0;
        errno = refused.value(name);
        return -1;
    }
    QStringList steps() const
    {
        // Returns a copy made under the lock, so the caller can compare it while another thread
        // still adds steps.
        QMutexLocker locked(&lock);
        return calls;
    }
    // `a ?: b` is a GNU extension: it yields `a` when that is not zero and evaluates it only once.
    // A refusal (-1) is therefore returned as it is, a 0 goes on to the real call, and the step is
    // recorded a single time. The other overrides work the same way.
    int openUnnamed(int dir) const override { return step("unnamed") ?: ConversionFileSystem::openUnnamed(dir); }
    int createHidden(int dir, const char *name) const override
    {
        return step("hidden") ?: ConversionFileSystem::createHidden(dir, name);
    }
    int createFinal(int dir, const char *name) const override
    {
        return step("create") ?: ConversionFileSystem::createFinal(dir, name);
    }
    int linkUnnamed(int fd, int dir, const char *name) const override
    {
        return step("link unnamed") ?: ConversionFileSystem::linkUnnamed(fd, dir, name);
    }
    int renameNoReplace(int dir, const char *from, const char *to) const override
    {
        return step("rename") ?: ConversionFileSystem::renameNoReplace(dir, from, to);
    }
    int linkName(int dir, const char *from, const char *to) const override
    {
        return step("link") ?: ConversionFileSystem::linkName(dir, from, to);
    }
    // A refusal here comes after createFinal() has already made the final name, so it also tests
    // that the caller removes that file again.
    int copyContents(int from, int to) const override
    {
        return step("copy") ?: ConversionFileSystem::copyContents(from, to);
    }
    int syncFile(int fd) const override { return step("sync") ?: ConversionFileSystem::syncFile(fd); }
    int syncFolder(int dir) const override { return step("sync folder") ?: ConversionFileSystem::syncFolder(dir); }
};

// A file system that cannot hold unnamed files: the hidden temporary's road.
std::shared_ptr<ScriptedFileSystem> noUnnamedFiles()
{
    // Opening with O_TMPFILE gives EOPNOTSUPP on a file system that lacks it. Only this step is
    // refused; the later ones are real. Each call returns a new object with its own record.
    return std::make_shared<ScriptedFileSystem>(QHash<QString, int>{{"unnamed", EOPNOTSUPP}});
}

// One job converting into a folder of its own, with everything it said logged.
struct JobRun
{
    QString outDir;
    CVideoConv job;
    JobLog log;
    // Declared after `job`, because members are initialised in the order of declaration and the
    // spy connects to the job at once.
    QSignalSpy done{&job, &CVideoConv::finished};

    explicit JobRun(const QString &folder) : outDir(folder)
    {
        // mkpath also succeeds when the folder is already there, and it creates parent folders.
        // The folder must exist before filesIn() or a test that puts files into it.
        QDir().mkpath(outDir);
        log.attach(&job);
    }
    QString output(const QString &name) const { return outDir + "/" + name; }
    // Starts in -> outDir/outName and waits for the end.
    bool convert(const QString &in, const QString &outName, float length, const QString &params, int timeoutMs)
    {
        // The QVERIFY in start() returns from start() alone. A job that refuses to start is
        // recorded as a failure, yet this method goes on and waits until its time is up.
        start(in, outName, length, params);
        // QSignalSpy::wait counts only signals that come after it is called. It relies on the job
        // sending `finished` from the event loop and not inside StartConversion().
        return done.wait(timeoutMs);
    }
    // Returns while the encoder is still running, so a test can act in between and then wait on
    // `done`. `length` is in seconds, and 0 stands for an unknown length: the job then reports
    // elapsed seconds as statuses in place of percentages.
    void start(const QString &in, const QString &outName, float length, const QString &params)
    {
        job.setInputFile(in);
        job.setOutputFile(output(outName));
        job.setFileTimeLength(length);
        job.setParametrs(params);
        QVERIFY(job.StartConversion());
    }
    QStringList files() const { return filesIn(outDir); }
};

} // namespace

class TestConversionJob : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_clip;      // 4 s, readable
    QString m_longClip;  // long enough to stop mid-run

    // A source of a kind, made once: a readable clip whose name or tags hold
    // the verdict's words, or a file the encoder cannot read.
    QString input(const QString &kind)
    {
        // The last two kinds differ in the encoder and not in the source, so they use the readable
        // clip; the test sets up the encoder itself.
        if (kind == "clip" || kind == "noencoder" || kind == "hangs")
            return m_clip;
        static const QHash<QString, QString> names{
            {"text", "probe-text.avi"},
            {"random", "probe-random.mkv"},
            {"zero", "probe-zero.mp4"},
            {"truncated", "probe-truncated.mp4"},
            {"name", "an Unknown format clip.avi"},
            {"failure line name", "x: Invalid data found when processing input.avi"},
            {"title", "tagged title.mkv"},
            {"stream title", "tagged stream.mkv"}};
        // For an unknown kind the name is empty and filePath() gives the folder itself, which
        // exists. That is why the next line tests the name first and returns a null string, which
        // callers catch with isEmpty().
        const QString path = m_dir.filePath(names.value(kind));
        if (names.value(kind).isEmpty() || QFileInfo::exists(path))
            return names.value(kind).isEmpty() ? QString() : path;
        if (kind == "name" || kind == "failure line name")
            return QFile::copy(m_clip, path) ? path : QString();
        if (kind == "title" || kind == "stream title") {
            // The first form tags the whole file, the second only its first video stream. The
            // encoder prints both in its report on the input, where the verdict's words must not
            // be mistaken for a verdict.
            const QStringList tag = kind == "title"
                                        ? QStringList{"-metadata", "title=Unknown format"}
                                        : QStringList{"-metadata:s:v:0", "title=Invalid data found when processing input"};
            return makeClip(path, 2, QStringList{"-c:v", "mpeg4", "-c:a", "aac"} + tag) ? path : QString();
        }
        // No branch below fills this for "zero", so that kind becomes a file of zero bytes.
        QByteArray bytes;
        if (kind == "text")
            bytes = "hello\n";
        // A fixed formula gives the same "random" bytes on every run: 13, 151, 38 and so on, all
        // from 0 to 250. The largest product, 4095 * 7919, still fits an int.
        for (int i = 0; kind == "random" && i < 4096; ++i)
            bytes += char((i * 7919 + 13) % 251);
        if (kind == "truncated") {
            const QString whole = m_dir.filePath("whole.mp4");
            if (!makeClip(whole, 2))
                return QString();
            QFile w(whole);
            if (!w.open(QIODevice::ReadOnly))
                return QString();
            // The first 3000 bytes start like a real MP4 but lack the rest of the clip, so the
            // file looks right at first and still cannot be read.
            bytes = w.read(3000);
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // When a check in initTestCase() fails, Qt Test skips every test of the class, so a
        // missing encoder gives one clear message and not a row of odd failures.
        QVERIFY2(!realEncoder().isEmpty(), "ffmpeg must be installed");
        // A value inherited from the shell would send the first conversions to another program.
        // cleanup() only covers the tests after that.
        qunsetenv("KESTROVID_FFMPEG");
        m_clip = m_dir.filePath("clip.avi");
        QVERIFY(makeClip(m_clip, 4));
        m_longClip = m_dir.filePath("long.mp4");
        // One minute at this size keeps the encoder busy long enough for a stop to reach it before
        // it ends by itself.
        QVERIFY(makeClip(m_longClip, 60, {"-c:v", "mpeg4", "-c:a", "aac"}, "640x480"));
    }

    void cleanup()
    {
        // Qt Test calls this after each test row, also after a failed or skipped one, so tests can
        // set the variable without restoring it.
        qunsetenv("KESTROVID_FFMPEG");
    }

    void realConversionReportsProgressAndSucceeds()
    {
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-ok"));
        QVERIFY(run.convert(m_clip, "clip.mp4", 4, "-vcodec libx264 -preset ultrafast -acodec aac -y", 60000));
        const JobLog &log = run.log;
        // Comparing the whole list also proves that the job finished exactly once.
        QCOMPARE(log.results, QList<CVideoConv::Result>{CVideoConv::Result::Success});
        QCOMPARE(log.statuses.value(0), QString("Starting..."));
        QVERIFY(!log.statuses.contains("Error"));
        QVERIFY2(!log.progress.isEmpty(), qPrintable(log.events.join(' ')));
        // Progress may repeat a value but must never go back.
        for (int i = 1; i < log.progress.size(); ++i)
            QVERIFY(log.progress.at(i) >= log.progress.at(i - 1));
        // The clip lasts 4 s, so 75 means the last report came at 3 s or later. 100 is not
        // demanded, because the encoder reports at intervals and need not do so at the very end.
        QVERIFY(log.progress.last() >= 75);
        QVERIFY(sink.messages.isEmpty());
        const QString out = run.output("clip.mp4");
        const ProbeResult facts = probe(out);
        QVERIFY(facts.ok);
        QCOMPARE(facts.videoCodec, QString("h264"));
        QCOMPARE(facts.audioCodec, QString("aac"));
        QCOMPARE(run.files(), QStringList{"clip.mp4"}); // no temporary left
        // The output is an ordinary new file of the user's, not a private temporary.
        QFile plain(run.output("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // Comparing with a file made by this process lets the umask decide, so no fixed mode such
        // as 0644 is built into the test.
        QCOMPARE(QFileInfo(out).permissions(), QFileInfo(plain.fileName()).permissions());
        plain.remove();
    }

    void awkwardPathsReachTheEncoderIntact()
    {
        // A name with blanks, quotes, $, unicode and a leading dash.
        JobRun run(m_dir.filePath("we ird $HOME"));
#ifdef _WIN32
        const QString in = run.output("-in 'q' ü.avi"); // Windows refuses double quotes in names
#else
        // output() puts the folder in front, so the dash opens the file's name and not the
        // argument. The folder itself holds a blank and `$HOME`, which a shell would expand.
        const QString in = run.output("-in 'q' \"d\" ü.avi");
#endif
        QVERIFY(QFile::copy(m_clip, in));
        QVERIFY(run.convert(in, "-out $x ü.mkv", 0, "-vcodec mpeg4 -acodec mp2", 60000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Success});
        QCOMPARE(probe(run.output("-out $x ü.mkv")).videoCodec, QString("mpeg4"));
        // The source lies in the output's folder here and must still be there after the
        // conversion.
        QVERIFY(QFile::exists(in));
    }

    void unreadableInputIsUnknownFormat()
    {
        RecordingSink sink;
        const QString in = m_dir.filePath("notes.avi");
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("These are my notes, not a film.\n");
        f.close();
        JobRun run(m_dir.filePath("out-bad"));
        QVERIFY(run.convert(in, "notes.mp4", 0, "-vcodec mpeg4", 30000));
        // The order matters: the verdict comes first, then -1, which lies outside the 0 to 100 of
        // real progress, and the final status last.
        QCOMPARE(run.log.events, (QStringList{"S:Starting...", "S:Unknown format", "P:-1", "S:Error"}));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Failed});
        QCOMPARE(sink.messages.size(), 1);
        QCOMPARE(sink.messages.at(0).first, MessageKind::Error);
        // Only the beginning is compared, because the text after it comes from the encoder.
        QVERIFY(sink.messages.at(0).second.startsWith("Error converting file: notes.avi\r\n"));
        QVERIFY(run.files().isEmpty());
    }

    // A real encoder failure: the box opens with its plain line, the whole
    // excerpt goes behind the details, and the job keeps the line.
    void readableErrorFirstLine_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("line");
        QTest::newRow("ac3 at 22050 Hz") << "-vcodec mpeg4 -acodec ac3 -ar 22050"
                                         << "Specified sample rate 22050 is not supported";
        QTest::newRow("a frame size that is none") << "-vcodec mpeg4 -s 12x" << "Invalid frame size: 12x.";
    }
    void readableErrorFirstLine()
    {
        QFETCH(QString, params);
        QFETCH(QString, line);
        RecordingSink sink;
        JobRun run(m_dir.filePath(QStringLiteral("out-readable-") + QTest::currentDataTag()));
        QVERIFY(run.convert(m_clip, "clip.mp4", 4, params, 60000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Failed});
        // The box holds the plain line and nothing more. sink.texts() is compared as a whole, so a
        // second message would fail here too.
        QCOMPARE(sink.texts(), QStringList{"Error converting file: clip.avi\r\n" + line});
        QCOMPARE(run.job.errorLine(), line);
        // The excerpt as it always was, in the details.
        QVERIFY2(sink.details.value(0).contains(line), qPrintable(sink.details.value(0)));
        // More than one line end shows that the details carry the longer excerpt and not just the
        // line once more.
        QVERIFY(sink.details.value(0).count('\n') > 1);
        QVERIFY(run.files().isEmpty());
    }

    void stopMidRunLeavesNothing()
    {

        KV_LINUX_ONLY("the unnamed file (O_TMPFILE) reached through /proc");
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-stop"));
        run.start(m_longClip, "long.mkv", 60, "-vcodec libx264 -preset veryslow -acodec aac");
        // Waiting for the first progress makes sure that the stop hits an encoder at work. The
        // slow preset and the long clip keep it from ending first.
        QTRY_VERIFY_WITH_TIMEOUT(!run.log.progress.isEmpty(), 30000);
        // The process id has to be taken before the stop, since the child can no longer be found
        // afterwards. It stays 0 when nothing is running, and the check on it below is then left
        // out.
        const qint64 pid = run.job.runner()->isRunning() ? childProcesses().value(0) : 0;
        // The encoder is writing into a file that has no name yet.
        QVERIFY(run.job.writesUnnamedFile());
#ifdef _WIN32
        // The hidden temporary itself, held open, by its extended-length path.
        QVERIFY2(run.job.temporaryOutputFile().startsWith("\\\\?\\"), qPrintable(run.job.temporaryOutputFile()));
#else
        // The encoder is given an open descriptor by path, so it can write to a file that has no
        // name in any folder.
        QVERIFY(run.job.temporaryOutputFile().startsWith("/dev/fd/"));
#endif
        // Until the conversion succeeds, the output folder shows nothing at all, not even a hidden
        // file.
        QVERIFY(run.files().isEmpty());
        run.job.StopConversion();
        QVERIFY(run.done.wait(10000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Stopped});
        QCOMPARE(run.log.statuses.last(), QString("Cancelled"));
        QVERIFY(!run.log.statuses.contains("Error"));
        QVERIFY(sink.messages.isEmpty());
        QVERIFY(run.files().isEmpty());
        if (pid)
            QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 5000);
        // Retried, because a process may take a moment to disappear after the job has said it is
        // finished.
        QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 5000);
    }

    void stopAskedWhileStartingIsKept()
    {
        // The owner stops the job from its "Starting..." handler, before the encoder runs.
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-stop-starting"));
        // Connected after JobRun attached its log, so the log has "Starting..." before this
        // handler runs. The stop is therefore called from inside StartConversion(), and the job
        // has to remember it until it can finish.
        connect(&run.job, &CVideoConv::CurrentStatus, &run.job, [&run](const QString &s) {
            if (s == "Starting...")
                run.job.StopConversion();
        });
        QVERIFY(run.convert(m_longClip, "long.mkv", 60, "-vcodec mpeg4 -acodec aac", 30000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Stopped});
        QCOMPARE(run.log.statuses.last(), QString("Cancelled"));
        QVERIFY(sink.messages.isEmpty());
        QVERIFY(run.files().isEmpty());
        // No encoder may be left running, whether or not one was started before the stop took
        // effect.
        QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 5000);
    }

    void longOutputNameConverts()
    {
        // A name close to the file system's limit of 255 bytes: the temporary
        // beside it must fit too.
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-long-name"));
        // 245 characters and ".mp4" make 249 bytes, which leaves 6 below the limit. A temporary
        // that simply added its own marks to the full name would not fit.
        const QString name = QString(245, QLatin1Char('n')) + ".mp4";
        QVERIFY(run.convert(m_clip, name, 4, "-vcodec mpeg4 -acodec aac", 60000));
        QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.texts().join('\n')));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Success});
        QCOMPARE(run.files(), QStringList{name});
        QVERIFY(probe(run.output(name)).ok);
    }

    // An encoder that cannot be started is said once, in the Error, with
    // the program, the reason and where its name came from.
    void missingEncoder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // For this row the parent folder is made but nothing is put at the program's path, so the
        // reason concerns the program itself.
        QTest::newRow("missing") << "missing" << "No such file or directory";
        QTest::newRow("a folder") << "folder" << "Is a directory";
        QTest::newRow("not executable") << "plain file" << "Permission denied";
    }
    void missingEncoder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString program = m_dir.filePath("no-encoder/ffmpeg");
        QDir().mkpath(m_dir.filePath("no-encoder"));
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(program));
        } else if (kind == "plain file") {
            QFile f(program);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            // Read and write permission without execute: the file is there but cannot be started.
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
            // Where taking the permission away has no effect, the expected reason cannot occur, so
            // the row is skipped.
            if (QFileInfo(program).isExecutable())
                QSKIP("a file without execute permission can be run here");
        }
        // All rows use the same path for a different kind of thing, so it must be free again
        // before the next one.
        const auto cleanUp = qScopeGuard([this] { QDir(m_dir.filePath("no-encoder")).removeRecursively(); });
        RecordingSink sink;
        qputenv("KESTROVID_FFMPEG", program.toLocal8Bit());
        JobRun run(m_dir.filePath("out-missing"));
        QVERIFY(run.convert(m_clip, "clip.mp4", 0, QString(), 10000));
        // A failed start brings no "Unknown format" status: the fault is the encoder's and says
        // nothing about the source.
        QCOMPARE(run.log.statuses, (QStringList{"Starting...", "Error"}));
        const QString line =
            "File or command not found: " + QDir::toNativeSeparators(program) + ", named by KESTROVID_FFMPEG (" + reason + ")";
        // The whole list is compared, which proves that the failure is told in one message only.
        QCOMPARE(sink.texts(), QStringList{"Error converting file: clip.avi\r\n" + line});
        QCOMPARE(run.job.errorLine(), line);
        QVERIFY(run.files().isEmpty());
    }

    void probeTellsReadableFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("supported");
        QTest::newRow("real clip") << "clip" << true;
        QTest::newRow("text as avi") << "text" << false;
        QTest::newRow("random bytes as mkv") << "random" << false;
        QTest::newRow("zero bytes as mp4") << "zero" << false;
        QTest::newRow("truncated mp4") << "truncated" << false;
        // The verdict's words elsewhere in the encoder's report decide nothing.
        QTest::newRow("name says unknown format") << "name" << true;
        QTest::newRow("name holds the failure line") << "failure line name" << true;
        QTest::newRow("title tag") << "title" << true;
        QTest::newRow("stream title") << "stream title" << true;
        // In this row and the next the probe gets no answer. A file that could not be judged
        // counts as supported, so a broken encoder does not turn away good files.
        QTest::newRow("encoder missing counts as yes") << "noencoder" << true;
        QTest::newRow("probe past its limit counts as yes") << "hangs" << true;
    }
    void probeTellsReadableFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, supported);
        // Must come before input(), which would otherwise try to create a file with a colon in its
        // name.
        if (kind == "failure line name")
            KV_LINUX_ONLY("Windows refuses ':' in names");
        RecordingSink sink;
        const QString file = input(kind);
        QVERIFY(!file.isEmpty());
        if (kind == "noencoder")
            qputenv("KESTROVID_FFMPEG", "/nonexistent/ffmpeg");
        if (kind == "hangs")
            KV_LINUX_ONLY("a shell-script stand-in encoder");
        // `exec` replaces the shell with `sleep`, so the process that the job ends is the sleeping
        // one and no child of a shell stays behind.
        if (kind == "hangs")
            qputenv("KESTROVID_FFMPEG", writeFakeEncoder(m_dir.path(), "exec sleep 600").toUtf8());
        CVideoConv job;
        // 300 ms instead of the job's own limit, so the row does not have to wait long for the
        // probe to give up.
        if (kind == "hangs")
            job.setProbeTimeout(300);
        QSignalSpy answer(&job, &CVideoConv::FileSupported);
        job.IsFileSupported(file);
        QVERIFY(answer.wait(30000));
        QCOMPARE(answer.at(0).at(0).toBool(), supported);
        // Only the encoder that cannot be started is worth a message. A probe that runs out of
        // time is silent.
        QCOMPARE(sink.texts(), kind == "noencoder" ? QStringList{"File or command not found: " + QDir::toNativeSeparators("/nonexistent/ffmpeg")
                                                                 + ", named by KESTROVID_FFMPEG (No such file or directory)"}
                                                   : QStringList{});
        // A probe that ran past its limit must also have been ended, not merely ignored.
        QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 5000);
    }

    // Clips whose name, tag or title holds the words of the verdict convert
    // with no word of it in their row.
    void wordsOfTheVerdictElsewhereConvert_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("name") << "name";
        QTest::newRow("name holds the failure line") << "failure line name";
        QTest::newRow("title tag") << "title";
        QTest::newRow("stream title") << "stream title";
    }
    void wordsOfTheVerdictElsewhereConvert()
    {
        QFETCH(QString, kind);
        if (kind == "failure line name")
            KV_LINUX_ONLY("Windows refuses ':' in names");
        RecordingSink sink;
        const QString in = input(kind);
        QVERIFY(!in.isEmpty());
        JobRun run(m_dir.filePath("out-words-" + QString(QTest::currentDataTag()).replace(' ', '-')));
        QVERIFY(run.convert(in, "out.mkv", 2, "-vcodec mpeg4 -acodec aac", 60000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Success});
        QVERIFY2(!run.log.statuses.contains("Unknown format"), qPrintable(run.log.events.join(' ')));
        // -1 is the progress value that goes with "Unknown format", so it must be absent as well
        // as the words.
        QVERIFY(!run.log.progress.contains(-1));
        QVERIFY(sink.messages.isEmpty());
        QVERIFY(probe(run.output("out.mkv")).ok);
    }

    // Output shapes only a stand-in can produce on demand.
    void fakeEncoderOutput_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<float>("length");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("result");
        // The pieces join to `time=00:00:04.00`, and 4 s of 8 s is 50. Reading the first piece
        // alone would have given a time of 0 too early.
        QTest::newRow("time field cut between pieces")
            << QStringList{"frame=  10 fps=0 time=00:00:0", "4.00 bitrate=1.0kbits/s\\r"} << 0 << 8.0f
            << QStringList{"S:Starting...", "P:50"} << int(CVideoConv::Result::Success);
        // The seconds are rounded to a whole number before the percentage is worked out: 2.5 goes
        // to the even 2, and 2 of 10 gives 20, not 25 or 30.
        QTest::newRow("seconds form, half to even")
            << QStringList{"size= 1kB time=2.5 bitrate=1\\r"} << 0 << 10.0f
            << QStringList{"S:Starting...", "P:20"} << int(CVideoConv::Result::Success);
        // The first usable time in a piece counts: N/A is passed over, 1 s of 4 s gives 25, and
        // the 2 s after it in the same piece brings no event. The second piece gives 3 of 4, or
        // 75.
        QTest::newRow("N/A skipped, one event per piece")
            << QStringList{"time=N/A bitrate=N/A\\rtime=00:00:01.00 x\\rtime=00:00:02.00 x\\r", "time=00:00:03.00 x\\n"}
            << 0 << 4.0f << QStringList{"S:Starting...", "P:25", "P:75"} << int(CVideoConv::Result::Success);
        // 11:06:40 is 40000 s, half of 80000. Both are beyond a signed 16-bit number.
        QTest::newRow("length past 32767 seconds")
            << QStringList{"time=11:06:40.00 bitrate=1\\r"} << 0 << 80000.0f
            << QStringList{"S:Starting...", "P:50"} << int(CVideoConv::Result::Success);
        // With length 0 there is nothing to take a percentage of, so each time becomes a status
        // with two decimals and no progress event is sent.
        QTest::newRow("unknown length gives elapsed seconds")
            << QStringList{"time=00:00:04.00 bitrate=1\\r", "time=12.34 bitrate=1\\r"} << 0 << 0.0f
            << QStringList{"S:Starting...", "S:4.00 Seconds Converted", "S:12.34 Seconds Converted"}
            << int(CVideoConv::Result::Success);
        // A negative or absurd time never leaves the range of the row.
        QTest::newRow("negative time, known length")
            << QStringList{"time=-00:00:00.05 bitrate=N/A\\r", "time=00:00:02.00 x\\r"} << 0 << 8.0f
            << QStringList{"S:Starting...", "P:0", "P:25"} << int(CVideoConv::Result::Success);
        QTest::newRow("no timestamp yet")
            << QStringList{"time=-2562047788:00:54.77 bitrate=N/A\\r"} << 0 << 8.0f
            << QStringList{"S:Starting...", "P:0"} << int(CVideoConv::Result::Success);
        // 20 s of 10 s would be 200, which is held at 100.
        QTest::newRow("more time than the length")
            << QStringList{"time=00:00:20.00 x\\r"} << 0 << 10.0f << QStringList{"S:Starting...", "P:100"}
            << int(CVideoConv::Result::Success);
        // Numbers far too big for an int must end at 100 and not wrap round to something small or
        // negative. Both the clock form and the plain seconds form are tried.
        QTest::newRow("absurd time")
            << QStringList{"time=99999999999:00:00.00 x\\r", "time=1e300 x\\r"} << 0 << 10.0f
            << QStringList{"S:Starting...", "P:100", "P:100"} << int(CVideoConv::Result::Success);
        QTest::newRow("negative time, unknown length")
            << QStringList{"time=-0.05 x\\r", "time=-00:00:00.05 x\\r"} << 0 << 0.0f
            << QStringList{"S:Starting...", "S:0.00 Seconds Converted", "S:0.00 Seconds Converted"}
            << int(CVideoConv::Result::Success);
        // Without any output there is no progress event, and the exit status 0 alone makes it a
        // success.
        QTest::newRow("silence then success") << QStringList{} << 0 << 5.0f << QStringList{"S:Starting..."}
                                              << int(CVideoConv::Result::Success);
        // The exit status decides: with status 1 the job fails, whatever the text says.
        QTest::newRow("old success marker alone decides nothing")
            << QStringList{"Press [q] to stop encoding\\n"} << 1 << 5.0f << QStringList{"S:Starting...", "S:Error"}
            << int(CVideoConv::Result::Failed);
        // The words are cut inside "found", so the job has to search the joined text and not each
        // piece by itself.
        QTest::newRow("unknown format text split across pieces")
            << QStringList{"Error opening input files: Invalid data fou", "nd when processing input\\n"} << 1 << 5.0f
            << QStringList{"S:Starting...", "S:Unknown format", "P:-1", "S:Error"} << int(CVideoConv::Result::Failed);
    }
    void fakeEncoderOutput()
    {
        KV_LINUX_ONLY("a shell-script stand-in encoder");
        QFETCH(QStringList, pieces);
        QFETCH(int, exitCode);
        QFETCH(float, length);
        QFETCH(QStringList, events);
        QFETCH(int, result);
        RecordingSink sink;
        qputenv("KESTROVID_FFMPEG", writeFakeEncoder(m_dir.path(), fakeBody(pieces, exitCode)).toUtf8());
        // The row tag becomes part of the path. The one that begins "N/A" holds a slash and so
        // names a folder inside a folder, which JobRun's mkpath creates in one go.
        JobRun run(m_dir.filePath(QString("out-fake-%1").arg(QTest::currentDataTag())));
        QVERIFY(run.convert(m_clip, "result.mp4", length, "-vcodec mpeg4", 20000));
        // The complete sequence is compared, so an extra event fails the row just as a missing one
        // does.
        QCOMPARE(run.log.events, events);
        QCOMPARE(int(run.log.results.value(0)), result);
        const bool ok = result == int(CVideoConv::Result::Success);
        // A failed run must leave neither the output nor a temporary.
        QCOMPARE(run.files(), ok ? QStringList{"result.mp4"} : QStringList{});
        QCOMPARE(sink.messages.size(), ok ? 0 : 1);
    }

    void successNeverOverwritesAFileThatAppeared()
    {

        KV_LINUX_ONLY("a shell-script stand-in encoder");
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-race"));
        const QString out = run.output("result.mp4");
        // The stand-in creates the final name itself while it runs, as another program might.
        qputenv("KESTROVID_FFMPEG",
                writeFakeEncoder(m_dir.path(), QString("for last; do :; done\necho mine > '%1'\necho new > \"$last\"\n")
                                                   .arg(out))
                    .toUtf8());
        QVERIFY(run.convert(m_clip, "result.mp4", 0, QString(), 20000));
        // No name chooser is set here, so the job has no other name to turn to and must fail.
        // nameTakenWhileEncoding() covers the case with a chooser.
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Failed});
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("mine\n"));
        // The one file left is the other program's; the job's own output is gone.
        QCOMPARE(run.files(), QStringList{"result.mp4"});
        QCOMPARE(sink.messages.size(), 1);
    }

    // A stop asked for while the row says "Starting..." ends the job
    // "Cancelled", also when the encoder then fails to start.
    void stopWhileStartingWhenTheStartFails_data()
    {
        QTest::addColumn<bool>("fromHandler");
        QTest::newRow("stopped by the Starting... handler") << true;
        QTest::newRow("stopped right after the start") << false;
    }
    void stopWhileStartingWhenTheStartFails()
    {
        QFETCH(bool, fromHandler);
        if (!fromHandler)
            KV_LINUX_ONLY("Windows tells of a failed start inside the start: no stop comes between");
        RecordingSink sink;
        // A stand-in that cannot be run: it is not executable.
        const QString notAProgram = m_dir.filePath("not-a-program");
        QFile f(notAProgram);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        // Without execute permission the start fails, so each row has both a stop and a failed
        // start, and the stop must win.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        qputenv("KESTROVID_FFMPEG", notAProgram.toUtf8());
        JobRun run(m_dir.filePath(QString("out-stop-failed-start-%1").arg(fromHandler)));
        if (fromHandler)
            connect(&run.job, &CVideoConv::CurrentStatus, &run.job, [&run](const QString &s) {
                if (s == "Starting...")
                    run.job.StopConversion();
            });
        run.start(m_clip, "x.mp4", 4, QString());
        // No event loop has run since start() returned, so the job cannot have been told of the
        // failed start yet.
        if (!fromHandler)
            run.job.StopConversion();
        QVERIFY(run.done.wait(10000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Stopped});
        QCOMPARE(run.log.statuses.last(), QString("Cancelled"));
        // The failure to start must not show once the user has stopped the job, neither as a
        // status nor as a message.
        QVERIFY2(!run.log.statuses.contains("Error"), qPrintable(run.log.events.join(' ')));
        QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.texts().join('|')));
        QVERIFY(run.files().isEmpty());
    }

    // Something takes the output's name while the encoder runs: it is never
    // written through or replaced, and the output takes the chooser's name.
    void nameTakenWhileEncoding_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("unnamed"); // false: a file system with no unnamed files
        // Gives eight rows: four kinds of holder, each with an unnamed file and with a hidden
        // temporary.
        for (const bool unnamed : {true, false}) {
            for (const char *holder : {"file", "link", "dangling", "folder"}) {
                QTest::addRow("%s, %s", holder, unnamed ? "unnamed file" : "hidden temporary")
                    << QString::fromLatin1(holder) << unnamed;
            }
        }
    }
    void nameTakenWhileEncoding()
    {
        QFETCH(QString, holder);
        QFETCH(bool, unnamed);
#ifdef _WIN32
        if (unnamed || holder == QLatin1String("link") || holder == QLatin1String("dangling"))
            QSKIP("Linux only: unnamed files and symbolic links");
#endif
        RecordingSink sink;
        JobRun run(m_dir.filePath(QString("out-taken-%1-%2").arg(holder).arg(unnamed).replace(' ', '-')));
        // The file system must be set before the start, because the temporary is created there.
        if (!unnamed)
            run.job.setFileSystem(noUnnamedFiles());
        const QString name = run.output("clip.mp4");
        const QString other = run.output("clip_Converted.mp4");
        const QString target = run.output("target.mp4");
        int asked = 0;
        // `asked` is captured by reference, so the test can count the calls. The chooser is
        // expected to be asked once, and only when the wanted name turns out to be taken.
        run.job.setOutputNameChooser([&asked, other] {
            ++asked;
            return other;
        });
        run.start(m_clip, "clip.mp4", 4, "-vcodec mpeg4 -acodec aac");
        // The encoder has started and has not been heard of yet: it cannot
        // have ended before the name is taken.
#ifdef _WIN32
        // The hidden temporary itself, held open, by its extended-length path.
        QVERIFY2(run.job.temporaryOutputFile().startsWith("\\\\?\\"), qPrintable(run.job.temporaryOutputFile()));
#else
        QVERIFY(run.job.temporaryOutputFile().startsWith("/dev/fd/"));
#endif
        QCOMPARE(run.job.writesUnnamedFile(), unnamed);
        if (!unnamed) {
            // The hidden temporary already exists when start() returns and is the only file in the
            // folder, so it can be found without knowing its name.
            QCOMPARE(run.files().size(), 1);
            const QString temp = run.files().value(0);
            // The temporary keeps the output's extension and carries this process's id between
            // dashes. The clean-up of stale temporaries tells by that id whether the writer is
            // still alive.
            QVERIFY2(temp.startsWith(".clip.kestrovid-") && temp.endsWith(".mp4")
                         && temp.contains(QString("-%1-").arg(QCoreApplication::applicationPid())),
                     qPrintable(temp));
        }
        QVERIFY(takeName(holder, name, target));
        QVERIFY(run.done.wait(60000));
        QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.texts().join('|')));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Success});
        QCOMPARE(asked, 1);
        QCOMPARE(run.job.finalOutputFile(), other);
        QCOMPARE(probe(other).videoCodec, QString("mpeg4"));
        // An empty string means that what took the name is unchanged, so nothing was written over
        // it or through the link to its target.
        QCOMPARE(nameHolderChange(holder, name, target), QString());
        // Files only: a folder or a dangling link is none.
        QStringList expected{"clip_Converted.mp4"};
        if (holder == "file" || holder == "link")
            expected << "clip.mp4";
        if (holder == "link")
            expected << "target.mp4";
        // Both lists are sorted the same way, because entryList() orders names by rules of its
        // own.
        expected.sort();
        QStringList files = run.files();
        files.sort();
        QCOMPARE(files, expected);
    }

    // A name the file system refuses is reported with the system's reason.
    void refusedFinalNameSaysWhy_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("unnamed file") << true;
        QTest::newRow("hidden temporary") << false;
    }
    void refusedFinalNameSaysWhy()
    {
        QFETCH(bool, unnamed);
        if (unnamed)
            KV_LINUX_ONLY("unnamed files");
        RecordingSink sink;
        JobRun run(m_dir.filePath(QString("out-too-long-%1").arg(unnamed)));
        if (!unnamed)
            run.job.setFileSystem(noUnnamedFiles());
        // 304 bytes, past the usual limit of 255 for one name. The conversion itself still runs,
        // so the refusal comes only when the finished file is to get its name.
        const QString name = QString(300, QLatin1Char('n')) + ".mp4";
        QVERIFY(run.convert(m_clip, name, 4, "-vcodec mpeg4 -acodec aac", 60000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Failed});
        QCOMPARE(run.log.statuses.last(), QString("Error"));
        const QString said = "Error converting file: clip.avi\r\nThe converted file could not be saved as "
                             + shown(run.output(name)) + ": ";
#ifdef _WIN32
        // Windows's own reason: its texts are not the C library's.
        QCOMPARE(sink.texts().size(), 1);
        QVERIFY2(sink.texts().at(0).startsWith(said) && sink.texts().at(0).size() > said.size(),
                 qPrintable(sink.texts().at(0)));
#else
        QCOMPARE(sink.texts(), QStringList{said + qt_error_string(ENAMETOOLONG)});
#endif
        // The converted data must not stay behind under a temporary name when it could not be
        // saved.
        QVERIFY(run.files().isEmpty());
    }

    // The encoder stops before its report when it cannot open the source:
    // the message gives the system's reason.
    void unreadableSourceSaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("error");
        QTest::newRow("gone since it was added") << "missing" << ENOENT;
        QTest::newRow("a folder") << "folder" << EISDIR;
        QTest::newRow("a loop of links") << "loop" << ELOOP;
        QTest::newRow("not readable") << "unreadable" << EACCES;
        QTest::newRow("a link to what nobody may read") << "refused" << EACCES;
        // An error of 0 marks the sources that are refused for what they are and not by a system
        // call. Their reason is a text of the program's own.
        QTest::newRow("a named pipe now") << "fifo" << 0;
        QTest::newRow("a device now") << "device" << 0;
    }
    void unreadableSourceSaysWhy()
    {
#ifdef _WIN32
        QSKIP("Linux only: symbolic links, named pipes, POSIX permissions and errno texts");
#else
        QFETCH(QString, kind);
        QFETCH(int, error);
        // Root reads any file whatever its mode, but not a kernel setting
        // that is write-only for everyone: a link to one stands in there.
        const char *const writeOnly = "/proc/sys/vm/drop_caches";
        // Root can read the "unreadable" file in spite of its mode, so that row switches to the
        // link when run as root.
        const bool viaLink = kind == "refused" || (kind == "unreadable" && ::geteuid() == 0);
        if (viaLink) {
            const int fd = ::open(writeOnly, O_RDONLY | O_CLOEXEC);
            // Kept at once, because the close below may change errno.
            const int openError = errno;
            if (fd >= 0)
                ::close(fd);
            if (fd >= 0 || openError != EACCES)
                QSKIP("no kernel setting here that refuses reading");
        }
        const QString in = m_dir.filePath("source-" + kind + ".avi");
        if (viaLink)
            QVERIFY(QFile::link(QString::fromLatin1(writeOnly), in));
        if (kind == "folder")
            QVERIFY(QDir().mkpath(in));
        if (kind == "loop") {
            // The two links point at each other, so following either one never arrives at a file
            // and the system gives ELOOP.
            QVERIFY(QFile::link(in + ".other", in));
            QVERIFY(QFile::link(in, in + ".other"));
        }
        if (kind == "unreadable" && !viaLink) {
            QVERIFY(QFile::copy(m_clip, in));
            // Write permission alone, so the file can be seen but not opened for reading.
            QVERIFY(QFile::setPermissions(in, QFile::WriteOwner));
        }
        // Checked again right before the encoder starts, without blocking.
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(in).constData(), 0644), 0);
        if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", in));
        const QString reason = kind == "fifo" ? QString("a named pipe, not a file")
                               : kind == "device" ? QString("a device, not a file")
                                                  : qt_error_string(error);
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-unreadable-" + kind));
        QVERIFY(run.convert(in, "x.mp4", 4, "-vcodec mpeg4", 30000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Failed});
        // The title line names the file alone, while the line with the reason gives the full path.
        QCOMPARE(sink.texts(), QStringList{"Error converting file: " + QFileInfo(in).fileName() + "\r\n" + in + ": " + reason});
        QVERIFY(run.files().isEmpty());
#endif
    }

    // Hidden temporaries of ours whose writer is gone go with the next
    // conversion into their folder; nothing else there is touched.
    void staleTemporariesOfOursAreRemoved_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("folder with unnamed files") << true;
        QTest::newRow("folder without") << false;
    }
    void staleTemporariesOfOursAreRemoved()
    {
#ifdef _WIN32
        QSKIP("Linux only: symbolic links and the parent's process id");
#else
        QFETCH(bool, unnamed);
        // A writer that is gone: a process that has ended.
        QProcess ended;
        // The real encoder is only a handy short-lived program here. Its process id certainly
        // belonged to a process and, after waitForFinished() has collected it, no longer does.
        ended.start(realEncoder(), {"-version"});
        QVERIFY(ended.waitForStarted());
        const qint64 gone = ended.processId();
        QVERIFY(ended.waitForFinished());
        QVERIFY(!processAlive(gone));

        JobRun run(m_dir.filePath(QString("out-stale-%1").arg(unnamed)));
        if (!unnamed)
            run.job.setFileSystem(noUnnamedFiles());
        // This one and the next are the only two files that should be removed: the name is built
        // as the job builds it, with the id of a process that has ended.
        const QString stale = PendingOutput::hiddenTemporaryName("film.mp4", gone);
        const QString staleNoExtension = PendingOutput::hiddenTemporaryName("film", gone);
        QStringList kept{
            PendingOutput::hiddenTemporaryName("film.mp4", ::getppid()),                       // writer alive
            PendingOutput::hiddenTemporaryName("film.mp4", QCoreApplication::applicationPid()), // ours, running
            ".film.kestrovid-123456.mp4",                                                       // no writer named
            "film.mp4", "notes.txt"};
        QString otherMachine = stale;
        // 11 is the length of ".kestrovid-", so `tag` is where the text after that mark begins.
        const int tag = int(otherMachine.indexOf(".kestrovid-")) + 11;
        // Replaces the 8 characters there, which stand for the machine, by others that are sure to
        // differ: zeros, or ones if they were zeros already. A process id means nothing on another
        // machine, so such a file has to stay.
        otherMachine.replace(tag, 8, otherMachine.mid(tag, 8) == "00000000" ? "11111111" : "00000000");
        kept << otherMachine;
        for (const QString &name : std::as_const(kept) + QStringList{stale, staleNoExtension}) {
            QFile f(run.output(name));
            // NewOnly fails when the file exists, so two names that came out the same would be
            // noticed here.
            QVERIFY(f.open(QIODevice::NewOnly));
        }
        // A link and a folder under a stale name are not files of ours.
        const QString staleLink = PendingOutput::hiddenTemporaryName("link.mp4", gone);
        // The link leads to a real file that is also in `kept`, so following it and deleting the
        // target would show in the final list.
        QVERIFY(QFile::link(run.output("notes.txt"), run.output(staleLink)));
        const QString staleFolder = PendingOutput::hiddenTemporaryName("folder.mp4", gone);
        QVERIFY(QDir().mkdir(run.output(staleFolder)));
        // Its name says its writer is gone, but a writer holds it (one in
        // another pid namespace, or on another machine of the same name).
        const QString held = PendingOutput::hiddenTemporaryName("held.mp4", gone);
        const int heldFd = ::open(QFile::encodeName(run.output(held)).constData(), O_CREAT | O_EXCL | O_RDWR, 0666);
        QVERIFY(heldFd >= 0);
        const auto closeHeld = qScopeGuard([heldFd] { ::close(heldFd); });
        // Zeroed, so l_start and l_len are 0, which locks the whole file, and l_pid is 0, as the
        // F_OFD commands require.
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // An open file description lock belongs to this open of the file and not to the process.
        // The job runs in the same process, and an ordinary fcntl lock of our own would not stand
        // in its way.
        QVERIFY(::fcntl(heldFd, F_OFD_SETLK, &lock) == 0);
        kept << held;

        QVERIFY(run.convert(m_clip, "clip.mkv", 4, "-vcodec mpeg4 -acodec aac", 60000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Success});
        // The two stale files are missing from this list on purpose. The link is in it because
        // filesIn() counts a link to a file, while the stale folder is not listed and is checked
        // by itself below.
        QStringList expected = kept + QStringList{"clip.mkv", staleLink};
        expected.sort();
        QStringList files = run.files();
        files.sort();
        QCOMPARE(files, expected);
        QVERIFY(QFileInfo(run.output(staleFolder)).isDir());
#endif
    }

    // Each naming step refused in turn, as file systems do (a FUSE vfat mount
    // says EINVAL to the rename and EPERM to the link): the next one still
    // saves, the last being an exclusive create and a copy; the file is
    // synced before its name and the folder after. Only when the last step
    // fails too is it an Error, with the reason.
    void namingStepsRefused_data()
    {
        QTest::addColumn<QStringList>("refusals"); // "step=errno"
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("error"); // 0: saved
        // The steps before naming. The sync comes ahead of any name, so a name never appears for
        // data that has not been written out.
        const QStringList unnamed{"unnamed", "sync"};
        // "unnamed" stays in the list because the refused attempt is recorded as well, followed by
        // the hidden temporary that replaces it.
        const QStringList hidden{"unnamed", "hidden", "sync"};
        // The last resort. It syncs a second time because the copy is a new file whose data the
        // first sync did not cover.
        const QStringList copy{"create", "copy", "sync", "sync folder"};
        QTest::newRow("unnamed, linked") << QStringList{} << unnamed + QStringList{"link unnamed", "sync folder"} << 0;
        for (const int error : {EINVAL, EPERM, EOPNOTSUPP, EXDEV}) {
            const QString e = QString::number(error);
            QTest::addRow("unnamed, link refused (%d): copied", error)
                << QStringList{"link unnamed=" + e} << unnamed + QStringList{"link unnamed"} + copy << 0;
            QTest::addRow("hidden, rename refused (%d): linked", error)
                << QStringList{"unnamed=" + QString::number(EOPNOTSUPP), "rename=" + e}
                << hidden + QStringList{"rename", "link", "sync folder"} << 0;
            // The longest way that still saves: unnamed, hidden, sync, rename, link, then create,
            // copy, sync and the folder's sync.
            QTest::addRow("hidden, rename and link refused (%d): copied", error)
                << QStringList{"unnamed=" + QString::number(EOPNOTSUPP), "rename=" + e, "link=" + e}
                << hidden + QStringList{"rename", "link"} + copy << 0;
        }
        // EINVAL at the "unnamed" step leads to the hidden temporary just as EOPNOTSUPP does.
        QTest::newRow("hidden, renamed") << QStringList{"unnamed=" + QString::number(EINVAL)}
                                         << hidden + QStringList{"rename", "sync folder"} << 0;
        // The steps end at "create", since there is nothing to copy into. The reported error is
        // that of the last step, EPERM, and not the EINVAL of the rename.
        QTest::newRow("every step refused")
            << QStringList{"unnamed=" + QString::number(EOPNOTSUPP), "rename=" + QString::number(EINVAL),
                           "link=" + QString::number(EPERM), "create=" + QString::number(EPERM)}
            << hidden + QStringList{"rename", "link", "create"} << int(EPERM);
        // The final name has already been created when the copy fails. The test expects an empty
        // folder, so the half-made file has to be removed.
        QTest::newRow("copy on a full disk")
            << QStringList{"link unnamed=" + QString::number(EPERM), "copy=" + QString::number(ENOSPC)}
            << unnamed + QStringList{"link unnamed", "create", "copy"} << int(ENOSPC);
        // EIO means the data may not be on the disk, so the job stops before it tries any name.
        QTest::newRow("sync fails") << QStringList{"sync=" + QString::number(EIO)} << unnamed << int(EIO);
        // EINVAL from a sync says that the file system does not offer it, which is no reason to
        // give up a finished file. The same holds for the folder.
        QTest::newRow("a file system that cannot sync")
            << QStringList{"sync=" + QString::number(EINVAL), "sync folder=" + QString::number(EINVAL)}
            << unnamed + QStringList{"link unnamed", "sync folder"} << 0;
    }
    void namingStepsRefused()
    {
        QFETCH(QStringList, refusals);
        QFETCH(QStringList, steps);
        QFETCH(int, error);
        KV_LINUX_ONLY("the naming steps of the Linux file calls (Windows names with MoveFileExW: tests/windows)");
        QHash<QString, int> refused;
        // Splits "step=errno" at the equals sign, so "link unnamed=1" becomes the step "link
        // unnamed" with error 1.
        for (const QString &r : std::as_const(refusals))
            refused.insert(r.section('=', 0, 0), r.section('=', 1).toInt());
        const auto fs = std::make_shared<ScriptedFileSystem>(refused);
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-steps-" + QString::number(qHash(QTest::currentDataTag()))));
        run.job.setFileSystem(fs);
        QVERIFY(run.convert(m_clip, "clip.mp4", 4, "-vcodec mpeg4 -acodec aac", 60000));
        // Compares the exact sequence, so a step left out, repeated or done in another order fails
        // even when the file was saved.
        QCOMPARE(fs->steps(), steps);
        if (error) {
            QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Failed});
            QCOMPARE(sink.texts(), QStringList{"Error converting file: clip.avi\r\nThe converted file could not be saved as "
                                               + run.output("clip.mp4") + ": " + qt_error_string(error)});
            QVERIFY(run.files().isEmpty());
            return;
        }
        QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.texts().join('|')));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Success});
        QCOMPARE(run.files(), QStringList{"clip.mp4"});
        QCOMPARE(probe(run.output("clip.mp4")).videoCodec, QString("mpeg4"));
    }

    // A link swapped in for the hidden temporary before the encoder opens
    // it is never written through, nor given the output's name.
    void swappedTemporaryIsNotWrittenThrough()
    {
        KV_LINUX_ONLY("a shell-script stand-in encoder and symbolic links (tests/windows: the held temporary)");
        QTemporaryDir scripts;
        const QString go = scripts.filePath("go");
        // Waits for the swap, then writes its output as the real one would.
        qputenv("KESTROVID_FFMPEG",
                writeFakeEncoder(scripts.path(), QString("for last; do :; done\nwhile [ ! -e '%1' ]; do sleep 0.05; done\n"
                                                         "echo converted > \"$last\"\nexit 0")
                                                     .arg(go))
                    .toUtf8());
        JobRun run(m_dir.filePath("out-swapped"));
        run.job.setFileSystem(noUnnamedFiles());
        const QString victim = m_dir.filePath("victim.txt");
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("precious\n");
        v.close();
        run.start(m_clip, "clip.mp4", 4, QString());
        QCOMPARE(run.files().size(), 1);
        const QString temp = run.output(run.files().value(0));
        // Moving the file away does not disturb a descriptor that is open on it. The data written
        // through that descriptor goes to the moved file and not to the link put in its place.
        QVERIFY(QFile::rename(temp, m_dir.filePath("moved-away")));
        QVERIFY(QFile::link(victim, temp));
        QFile(go).open(QIODevice::WriteOnly);
        QVERIFY(run.done.wait(30000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Success});
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("precious\n"));
        const QFileInfo saved(run.output("clip.mp4"));
        // Renaming the temporary's path would have moved the link to the final name. A plain file
        // with the encoder's text shows that the output was taken from what was really written.
        QVERIFY(!saved.isSymLink());
        QFile out(saved.filePath());
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("converted\n"));
        // The link is not ours: it stays where it was put.
        QVERIFY(QFileInfo(temp).isSymLink());
    }

    // What an encoder starts itself (a wrapper script's real encoder) ends
    // with it when the conversion is stopped, and when the encoder ends.
    void encodersOwnChildrenEnd_data()
    {
#ifdef _WIN32
        QSKIP("Linux only: SIGKILL and a shell-script stand-in encoder");
#else
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped") << true;
        QTest::newRow("the encoder ends by itself") << false;
#endif
    }
    void encodersOwnChildrenEnd()
    {
#ifdef _WIN32
        QSKIP("Linux only: SIGKILL and a shell-script stand-in encoder");
#else
        QFETCH(bool, stop);
        QTemporaryDir scripts;
        const QString pidFile = scripts.filePath("pid");
        // The script starts a `sleep` in the background and writes that process's id (`$!`) to the
        // file. With `wait` it then runs until it is stopped; otherwise it ends by itself with
        // status 1 after a second.
        qputenv("KESTROVID_FFMPEG",
                writeFakeEncoder(scripts.path(), QString("sleep 600 &\necho $! > '%1'\nprintf 'time=1.00 x\\r'\n%2")
                                                     .arg(pidFile, stop ? "wait" : "sleep 1; exit 1"))
                    .toUtf8());
        RecordingSink sink;
        JobRun run(m_dir.filePath(QString("out-wrapper-%1").arg(stop)));
        run.start(m_clip, "x.mp4", 10, QString());
        // Once the id is there, the grandchild is running and the stop cannot come too early to
        // test anything.
        const qint64 grandchild = waitForPidFile(pidFile, 30000);
        QVERIFY(grandchild > 0);
        // Keeps a failed test from leaving a process asleep for ten minutes.
        const auto reap = qScopeGuard([grandchild] {
            if (processAlive(grandchild))
                ::kill(pid_t(grandchild), SIGKILL);
        });
        if (stop)
            run.job.StopConversion();
        QVERIFY(run.done.wait(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(grandchild), 5000);
#endif
    }

    // An encoder killed by a signal has not converted anything.
    void killedEncoderIsAnError()
    {
#ifdef _WIN32
        QSKIP("Linux only: SIGKILL and its name");
#else
        qputenv("KESTROVID_FFMPEG", writeFakeEncoder(m_dir.path(), "for last; do :; done\necho half > \"$last\"\n"
                                                                   "kill -9 $$").toUtf8());
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-killed"));
        QVERIFY(run.convert(m_clip, "x.mp4", 4, QString(), 30000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Failed});
        QCOMPARE(run.log.statuses.last(), QString("Error"));
        QVERIFY(!run.log.statuses.contains("Complete"));
        QVERIFY(run.files().isEmpty());
        // The reason first: which signal ended it.
        const QString reason = QString("The encoder %1 was ended by signal 9 (%2).")
                                   .arg(qEnvironmentVariable("KESTROVID_FFMPEG"), QString::fromLocal8Bit(::strsignal(SIGKILL)));
        QCOMPARE(sink.texts(), QStringList{"Error converting file: clip.avi\r\n" + reason});
        QCOMPARE(run.job.errorLine(), reason);

        // In German the box says it in German; the row keeps the English
        // line (it is saved with the list) and shows it translated.
        QTranslator german;
        QVERIFY(german.load(QCoreApplication::applicationDirPath() + "/translations/kestrovid_de"));
        QCoreApplication::installTranslator(&german);
        // Declared after `german`, so it runs first at the end of the test and the translator is
        // removed while it still exists.
        const auto english = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
        RecordingSink germanSink;
        JobRun again(m_dir.filePath("out-killed-de"));
        QVERIFY(again.convert(m_clip, "x.mp4", 4, QString(), 30000));
        const QString grund = QString("Der Encoder %1 wurde durch das Signal 9 (%2) beendet.")
                                  .arg(qEnvironmentVariable("KESTROVID_FFMPEG"), QString::fromLocal8Bit(::strsignal(SIGKILL)));
        QCOMPARE(germanSink.texts(), QStringList{"Fehler beim Umwandeln der Datei: clip.avi\r\n" + grund});
        // errorLine() still equals the English `reason` with the translator installed.
        // showntext::shown() then gives the German text from it.
        QCOMPARE(again.job.errorLine(), reason);
        QCOMPARE(showntext::shown(again.job.errorLine()), grund);
#endif
    }

    // An encoder that prints without end (with or without line breaks) costs
    // a bounded amount of memory; the end of its text is kept.
    void endlessOutputIsBounded_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("progress lines") << "time=1.00 x\\r";
        QTest::newRow("no line break") << "x";
    }
    void endlessOutputIsBounded()
    {
        QFETCH(QString, unit);
        KV_LINUX_ONLY("a shell-script stand-in encoder");
        // `yes` repeats the unit, `tr` takes out the line feeds and `head` ends the flood at
        // 30,000,000 bytes. The closing line must still be found after all that.
        qputenv("KESTROVID_FFMPEG",
                writeFakeEncoder(m_dir.path(), QString("yes '%1' | tr -d '\\n' | head -c 30000000\necho\necho 'the last line'\n"
                                                       "exit 1").arg(unit))
                    .toUtf8());
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-flood"));
        QVERIFY(run.convert(m_clip, "x.mp4", 10, QString(), 120000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Failed});
        const QString kept = run.job.runner()->Outputs();
        // The kept text may pass the limit by up to a quarter but no more, however much the
        // encoder prints.
        QVERIFY2(kept.size() <= DOSOutputs::MaxKeptOutput * 5 / 4, qPrintable(QString::number(kept.size())));
        // What is dropped must be the oldest text, since the reason for a failure comes at the
        // end.
        QVERIFY(kept.trimmed().endsWith("the last line"));
    }

    void endlessRunStopped()
    {

        KV_LINUX_ONLY("a shell-script stand-in encoder");
        // One report and then silence. `exec` makes the sleeping program the job's direct child,
        // so no shell stands between it and the stop.
        qputenv("KESTROVID_FFMPEG", writeFakeEncoder(m_dir.path(), "printf 'time=1.00 x\\r'\nexec sleep 600").toUtf8());
        JobRun run(m_dir.filePath("out-endless"));
        run.start(m_clip, "x.mp4", 10, QString());
        // 1 s of 10 s gives 10. Waiting for it proves that the encoder is running and has been
        // heard before the stop.
        QTRY_COMPARE_WITH_TIMEOUT(run.log.progress, QList<int>{10}, 10000);
        run.job.StopConversion();
        QVERIFY(run.done.wait(10000));
        QCOMPARE(run.log.statuses.last(), QString("Cancelled"));
        QVERIFY(run.files().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 5000);
    }
};

// Starts a QCoreApplication, whose event loop the waits above depend on, without needing a
// display.
QTEST_GUILESS_MAIN(TestConversionJob)
#include "tst_conversion_job.moc"
