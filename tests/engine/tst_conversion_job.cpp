// One conversion job against the real encoder on generated clips, and against
// a stand-in script for output shapes the real one cannot make on demand.
#include "CVideoConv.h"
#include "DOSOutputs.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Everything a job told its owner, in order.
struct JobLog
{
    QStringList statuses;
    QList<int> progress;
    QStringList events; // "S:<status>" and "P:<n>" interleaved
    QList<CVideoConv::Result> results;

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
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Stand-in encoder: writes the given output pieces (printf formats, one
// "sleep" between pieces so they arrive as separate reads), creates its
// output file and exits with `code`.
QString fakeBody(const QStringList &pieces, int code)
{
    QString body = "for last; do :; done\n";
    for (const QString &p : pieces)
        body += "printf '" + p + "'\nsleep 0.2\n";
    if (code == 0)
        body += "echo converted > \"$last\"\n";
    body += "exit " + QString::number(code) + "\n";
    return body;
}

// One job converting into a folder of its own, with everything it said logged.
struct JobRun
{
    QString outDir;
    CVideoConv job;
    JobLog log;
    QSignalSpy done{&job, &CVideoConv::finished};

    explicit JobRun(const QString &folder) : outDir(folder)
    {
        QDir().mkpath(outDir);
        log.attach(&job);
    }
    QString output(const QString &name) const { return outDir + "/" + name; }
    // Starts in -> outDir/outName and waits for the end.
    bool convert(const QString &in, const QString &outName, float length, const QString &params, int timeoutMs)
    {
        start(in, outName, length, params);
        return done.wait(timeoutMs);
    }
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

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!realEncoder().isEmpty(), "ffmpeg must be installed");
        qunsetenv("KESTROVID_FFMPEG");
        m_clip = m_dir.filePath("clip.avi");
        QVERIFY(makeClip(m_clip, 4));
        m_longClip = m_dir.filePath("long.mp4");
        QVERIFY(makeClip(m_longClip, 60, {"-c:v", "mpeg4", "-c:a", "aac"}, "640x480"));
    }

    void cleanup() { qunsetenv("KESTROVID_FFMPEG"); }

    void realConversionReportsProgressAndSucceeds()
    {
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-ok"));
        QVERIFY(run.convert(m_clip, "clip.mp4", 4, "-vcodec libx264 -preset ultrafast -acodec aac -y", 60000));
        const JobLog &log = run.log;
        QCOMPARE(log.results, QList<CVideoConv::Result>{CVideoConv::Result::Success});
        QCOMPARE(log.statuses.value(0), QString("Starting..."));
        QVERIFY(!log.statuses.contains("Error"));
        QVERIFY2(!log.progress.isEmpty(), qPrintable(log.events.join(' ')));
        for (int i = 1; i < log.progress.size(); ++i)
            QVERIFY(log.progress.at(i) >= log.progress.at(i - 1));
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
        QCOMPARE(QFileInfo(out).permissions(), QFileInfo(plain.fileName()).permissions());
        plain.remove();
    }

    void awkwardPathsReachTheEncoderIntact()
    {
        // A name with blanks, quotes, $, unicode and a leading dash.
        JobRun run(m_dir.filePath("we ird $HOME"));
        const QString in = run.output("-in 'q' \"d\" ü.avi");
        QVERIFY(QFile::copy(m_clip, in));
        QVERIFY(run.convert(in, "-out $x ü.mkv", 0, "-vcodec mpeg4 -acodec mp2", 60000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Success});
        QCOMPARE(probe(run.output("-out $x ü.mkv")).videoCodec, QString("mpeg4"));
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
        QCOMPARE(run.log.events, (QStringList{"S:Starting...", "S:Unknown format", "P:-1", "S:Error"}));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Failed});
        QCOMPARE(sink.messages.size(), 1);
        QCOMPARE(sink.messages.at(0).first, MessageKind::Error);
        QVERIFY(sink.messages.at(0).second.startsWith("Error converting file: notes.avi\r\n"));
        QVERIFY(run.files().isEmpty());
    }

    void stopMidRunLeavesNothing()
    {
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-stop"));
        run.start(m_longClip, "long.mkv", 60, "-vcodec libx264 -preset veryslow -acodec aac");
        QTRY_VERIFY_WITH_TIMEOUT(!run.log.progress.isEmpty(), 30000);
        const qint64 pid = run.job.runner()->isRunning() ? childProcesses().value(0) : 0;
        QVERIFY(!run.files().isEmpty()); // the encoder is writing its temporary
        run.job.StopConversion();
        QVERIFY(run.done.wait(10000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Stopped});
        QCOMPARE(run.log.statuses.last(), QString("Cancelled"));
        QVERIFY(!run.log.statuses.contains("Error"));
        QVERIFY(sink.messages.isEmpty());
        QVERIFY(run.files().isEmpty());
        if (pid)
            QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 5000);
    }

    void stopAskedWhileStartingIsKept()
    {
        // The owner stops the job from its "Starting..." handler, before the encoder runs.
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-stop-starting"));
        connect(&run.job, &CVideoConv::CurrentStatus, &run.job, [&run](const QString &s) {
            if (s == "Starting...")
                run.job.StopConversion();
        });
        QVERIFY(run.convert(m_longClip, "long.mkv", 60, "-vcodec mpeg4 -acodec aac", 30000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Stopped});
        QCOMPARE(run.log.statuses.last(), QString("Cancelled"));
        QVERIFY(sink.messages.isEmpty());
        QVERIFY(run.files().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 5000);
    }

    void longOutputNameConverts()
    {
        // A name close to the file system's limit of 255 bytes: the temporary
        // beside it must fit too.
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-long-name"));
        const QString name = QString(245, QLatin1Char('n')) + ".mp4";
        QVERIFY(run.convert(m_clip, name, 4, "-vcodec mpeg4 -acodec aac", 60000));
        QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.texts().join('\n')));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Success});
        QCOMPARE(run.files(), QStringList{name});
        QVERIFY(probe(run.output(name)).ok);
    }

    void missingEncoder()
    {
        RecordingSink sink;
        qputenv("KESTROVID_FFMPEG", "/nonexistent/ffmpeg");
        JobRun run(m_dir.filePath("out-missing"));
        QVERIFY(run.convert(m_clip, "clip.mp4", 0, QString(), 10000));
        QCOMPARE(run.log.statuses, (QStringList{"Starting...", "Error"}));
        QCOMPARE(sink.texts(), (QStringList{"File or command not found", "Error converting file: clip.avi\r\n"}));
        QVERIFY(run.files().isEmpty());
    }

    void probeTellsReadableFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("supported");
        QTest::newRow("real clip") << "clip" << true;
        QTest::newRow("text as avi") << "text" << false;
        QTest::newRow("random bytes as mkv") << "random" << false;
        QTest::newRow("encoder missing counts as yes") << "noencoder" << true;
    }
    void probeTellsReadableFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, supported);
        RecordingSink sink;
        QString file = m_clip;
        if (kind == "text" || kind == "random") {
            file = m_dir.filePath("probe-" + kind + (kind == "text" ? ".avi" : ".mkv"));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray bytes = kind == "text" ? QByteArray("hello\n") : QByteArray();
            for (int i = 0; kind == "random" && i < 4096; ++i)
                bytes += char((i * 7919 + 13) % 251);
            f.write(bytes);
        }
        if (kind == "noencoder")
            qputenv("KESTROVID_FFMPEG", "/nonexistent/ffmpeg");
        CVideoConv job;
        QSignalSpy answer(&job, &CVideoConv::FileSupported);
        job.IsFileSupported(file);
        QVERIFY(answer.wait(30000));
        QCOMPARE(answer.at(0).at(0).toBool(), supported);
        QCOMPARE(sink.texts(), kind == "noencoder" ? QStringList{"File or command not found"} : QStringList{});
    }

    // Output shapes only a stand-in can produce on demand.
    void fakeEncoderOutput_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<float>("length");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("result");
        QTest::newRow("time field cut between pieces")
            << QStringList{"frame=  10 fps=0 time=00:00:0", "4.00 bitrate=1.0kbits/s\\r"} << 0 << 8.0f
            << QStringList{"S:Starting...", "P:50"} << int(CVideoConv::Result::Success);
        QTest::newRow("seconds form, half to even")
            << QStringList{"size= 1kB time=2.5 bitrate=1\\r"} << 0 << 10.0f
            << QStringList{"S:Starting...", "P:20"} << int(CVideoConv::Result::Success);
        QTest::newRow("N/A skipped, one event per piece")
            << QStringList{"time=N/A bitrate=N/A\\rtime=00:00:01.00 x\\rtime=00:00:02.00 x\\r", "time=00:00:03.00 x\\n"}
            << 0 << 4.0f << QStringList{"S:Starting...", "P:25", "P:75"} << int(CVideoConv::Result::Success);
        QTest::newRow("length past 32767 seconds")
            << QStringList{"time=11:06:40.00 bitrate=1\\r"} << 0 << 80000.0f
            << QStringList{"S:Starting...", "P:50"} << int(CVideoConv::Result::Success);
        QTest::newRow("unknown length gives elapsed seconds")
            << QStringList{"time=00:00:04.00 bitrate=1\\r", "time=12.34 bitrate=1\\r"} << 0 << 0.0f
            << QStringList{"S:Starting...", "S:4.00 Seconds Converted", "S:12.34 Seconds Converted"}
            << int(CVideoConv::Result::Success);
        QTest::newRow("silence then success") << QStringList{} << 0 << 5.0f << QStringList{"S:Starting..."}
                                              << int(CVideoConv::Result::Success);
        QTest::newRow("old success marker alone decides nothing")
            << QStringList{"Press [q] to stop encoding\\n"} << 1 << 5.0f << QStringList{"S:Starting...", "S:Error"}
            << int(CVideoConv::Result::Failed);
        QTest::newRow("unknown format text split across pieces")
            << QStringList{"in.avi: Invalid data fou", "nd when processing input\\n"} << 1 << 5.0f
            << QStringList{"S:Starting...", "S:Unknown format", "P:-1", "S:Error"} << int(CVideoConv::Result::Failed);
    }
    void fakeEncoderOutput()
    {
        QFETCH(QStringList, pieces);
        QFETCH(int, exitCode);
        QFETCH(float, length);
        QFETCH(QStringList, events);
        QFETCH(int, result);
        RecordingSink sink;
        qputenv("KESTROVID_FFMPEG", writeFakeEncoder(m_dir.path(), fakeBody(pieces, exitCode)).toUtf8());
        JobRun run(m_dir.filePath(QString("out-fake-%1").arg(QTest::currentDataTag())));
        QVERIFY(run.convert(m_clip, "result.mp4", length, "-vcodec mpeg4", 20000));
        QCOMPARE(run.log.events, events);
        QCOMPARE(int(run.log.results.value(0)), result);
        const bool ok = result == int(CVideoConv::Result::Success);
        QCOMPARE(run.files(), ok ? QStringList{"result.mp4"} : QStringList{});
        QCOMPARE(sink.messages.size(), ok ? 0 : 1);
    }

    void successNeverOverwritesAFileThatAppeared()
    {
        RecordingSink sink;
        JobRun run(m_dir.filePath("out-race"));
        const QString out = run.output("result.mp4");
        // The stand-in creates the final name itself while it runs, as another program might.
        qputenv("KESTROVID_FFMPEG",
                writeFakeEncoder(m_dir.path(), QString("for last; do :; done\necho mine > '%1'\necho new > \"$last\"\n")
                                                   .arg(out))
                    .toUtf8());
        QVERIFY(run.convert(m_clip, "result.mp4", 0, QString(), 20000));
        QCOMPARE(run.log.results, QList<CVideoConv::Result>{CVideoConv::Result::Failed});
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("mine\n"));
        QCOMPARE(run.files(), QStringList{"result.mp4"});
        QCOMPARE(sink.messages.size(), 1);
    }

    void endlessRunStopped()
    {
        qputenv("KESTROVID_FFMPEG", writeFakeEncoder(m_dir.path(), "printf 'time=1.00 x\\r'\nexec sleep 600").toUtf8());
        JobRun run(m_dir.filePath("out-endless"));
        run.start(m_clip, "x.mp4", 10, QString());
        QTRY_COMPARE_WITH_TIMEOUT(run.log.progress, QList<int>{10}, 10000);
        run.job.StopConversion();
        QVERIFY(run.done.wait(10000));
        QCOMPARE(run.log.statuses.last(), QString("Cancelled"));
        QVERIFY(run.files().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 5000);
    }
};

QTEST_GUILESS_MAIN(TestConversionJob)
#include "tst_conversion_job.moc"
