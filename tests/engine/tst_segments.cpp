// Segmented encoding: the plan's rules, and real segmented encodes of a
// source whose pictures carry their own number, joined and checked picture
// by picture against the source and a one-process encode.
#include "CVideoConv.h"
#include "ConversionFiles.h"
#include "NamingWorker.h"
#include "SegmentPlan.h"
#include "SegmentWorkFolder.h"
#include "SegmentedEncode.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QWaitCondition>

#include <cerrno>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace testsupport;

namespace {

constexpr int kBits = 16;

// A source whose every picture shows its number as 16 black or white bars,
// with key frames at irregular places (and every 3 s), and a tone.
bool makeNumberedSource(const QString &path, double seconds, const QString &keyFrames, const QString &x264Params)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString picture = QStringLiteral("color=c=black:s=320x240:r=25:d=%1,format=gray,"
                                           "geq=lum='if(mod(floor(N/pow(2,floor(X/20))),2),235,16)',format=yuv420p")
                                .arg(seconds);
    p.start(realEncoder(), {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", picture, "-f", "lavfi",
                            "-i", QStringLiteral("sine=f=440:d=%1").arg(seconds), "-c:v", "libx264", "-preset",
                            "ultrafast", "-crf", "10", "-x264-params", x264Params, "-force_key_frames", keyFrames,
                            "-c:a", "aac", path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning("source failed: %s", p.readAll().constData());
        return false;
    }
    return true;
}

// The number each picture of the file's first video stream shows.
QList<int> pictureNumbers(const QString &path)
{
    QProcess p;
    // Each picture once, as stored: no copies to fill a late start.
    p.start(realEncoder(), {"-v", "error", "-i", path, "-map", "0:v:0", "-vf", "scale=16:1:flags=area,format=gray",
                            "-fps_mode", "passthrough", "-f", "rawvideo", "-"});
    p.waitForFinished(120000);
    const QByteArray raw = p.readAllStandardOutput();
    QList<int> numbers;
    for (int i = 0; i + kBits <= raw.size(); i += kBits) {
        int n = 0;
        for (int b = 0; b < kBits; ++b) {
            if (quint8(raw.at(i + b)) > 128)
                n |= 1 << b;
        }
        numbers << n;
    }
    return numbers;
}

// ffprobe's entries of one kind for one stream kind, one line each.
QStringList probeEntries(const QString &path, const QString &streams, const QString &entries)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", streams, "-show_entries", entries, "-of",
                                        "csv=p=0", path});
    p.waitForFinished(120000);
    // A frame with side data (x264's message at each segment's start) adds
    // an empty line, which on Windows is a lone CR.
    QStringList lines = consoleText(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (QString &l : lines)
        l = l.trimmed();
    return lines;
}

// The first field of each entry as a number.
QList<double> probeTimes(const QString &path, const QString &streams, const QString &entries)
{
    QList<double> out;
    for (const QString &line : probeEntries(path, streams, entries))
        out << line.section(',', 0, 0).toDouble();
    return out;
}

double formatDuration(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().trimmed().toDouble();
}

bool runEncoder(const QStringList &args, QString *text = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(realEncoder(), args);
    const bool ok = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (text)
        *text = QString::fromUtf8(p.readAll());
    return ok;
}

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QStringList x264Args()
{
    return {"-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p",
            "-c:a", "aac", "-b:a", "128k", "-movflags", "+faststart"};
}

QStringList vp9Args()
{
    return {"-c:v", "libvpx-vp9", "-b:v", "800k", "-crf", "32", "-deadline", "good", "-cpu-used", "5", "-row-mt", "1",
            "-pix_fmt", "yuv420p", "-c:a", "libopus", "-b:a", "128k"};
}

// Hidden temporaries only (no unnamed files), and every name ending in
// `refused` fails to be given with an input/output error.
struct RefusingFileSystem : ConversionFileSystem
{
    QByteArray refused;
    explicit RefusingFileSystem(QByteArray suffix) : refused(std::move(suffix)) {}
    int openUnnamed(int) const override
    {
        errno = EOPNOTSUPP;
        return -1;
    }
    int renameNoReplace(int dir, const char *from, const char *to) const override
    {
        if (QByteArray(to).endsWith(refused)) {
            errno = EIO;
            return -1;
        }
        return ConversionFileSystem::renameNoReplace(dir, from, to);
    }
};

// Every naming waits in its first step (the sync) until released.
struct HoldingFileSystem : ConversionFileSystem
{
    mutable QMutex mutex;
    mutable QWaitCondition opened;
    mutable int waiting = 0; // namings that came to the sync
    bool released = false;
    int syncFile(int fd) const override
    {
        QMutexLocker lock(&mutex);
        ++waiting;
        while (!released)
            opened.wait(&mutex);
        lock.unlock();
        return ConversionFileSystem::syncFile(fd);
    }
    int held() const
    {
        QMutexLocker lock(&mutex);
        return waiting;
    }
    void release()
    {
        QMutexLocker lock(&mutex);
        released = true;
        opened.wakeAll();
    }
};

// Returns once the child has ended, without running the event loop: its
// end is not heard yet.
void waitForEnd(qint64 pid)
{
#ifdef Q_OS_WIN
    if (const HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid))) {
        ::WaitForSingleObject(h, 60000);
        ::CloseHandle(h);
    }
#else
    siginfo_t info;
    while (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
#endif
}

} // namespace

class TestSegments : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_source; // 24 s, key frames at 0, 1.48, 3.6, 13.32, 20 s and every 3 s
    QString m_lateSource; // the same in MPEG-TS, its pictures starting 0.5 s after its sound
    QString m_slightSource; // in Matroska, the pictures 30 ms after the sound (an encoder's priming)

    // Runs a segmented encode to its end; the outcome.
    SegmentedEncode::Outcome runPlan(SegmentedEncode &plan, const SegmentedEncode::Setup &setup)
    {
        QSignalSpy done(&plan, &SegmentedEncode::done);
        plan.start(setup);
        if (!done.wait(300000))
            return SegmentedEncode::Outcome::Stopped;
        return done.first().first().value<SegmentedEncode::Outcome>();
    }

    SegmentedEncode::Setup setupFor(const QStringList &args, const QString &output, int encoders = 3)
    {
        SegmentedEncode::Setup s;
        s.source = m_source;
        s.arguments = args;
        s.output = output;
        s.cores = 4;
        s.choice.mode = SegmentsChoice::Mode::Fixed;
        s.choice.encoders = encoders;
        return s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (realEncoder().isEmpty())
            QSKIP("ffmpeg is not installed");
        QVERIFY(m_dir.isValid());
        m_source = m_dir.filePath("numbered.mp4");
        QVERIFY(makeNumberedSource(m_source, 24, "expr:eq(n,0)+eq(n,37)+eq(n,90)+eq(n,333)+eq(n,500)",
                                   "keyint=75:min-keyint=10:scenecut=0"));
        QCOMPARE(pictureNumbers(m_source).size(), 600);
        m_lateSource = m_dir.filePath("late.ts");
        m_slightSource = m_dir.filePath("slight.mkv");
        for (const auto &[path, offset] : {std::pair{m_lateSource, "0.5"}, std::pair{m_slightSource, "0.03"}}) {
            QString text;
            QVERIFY2(runEncoder({"-v", "error", "-itsoffset", offset, "-i", m_source, "-i", m_source, "-map", "0:v",
                                 "-map", "1:a", "-c", "copy", "-y", path},
                                &text),
                     qPrintable(text));
        }
    }

    void keyFrameIndex()
    {
        QProcess reader;
        reader.start(QCoreApplication::applicationDirPath() + "/kestrovid-keyframes", {m_source});
        QVERIFY(reader.waitForFinished(60000));
        const KeyFrameIndex index = KeyFrameIndex::parse(reader.readAllStandardOutput());
        QVERIFY2(index.ok, qPrintable(index.error));
        QVERIFY(index.seekable && index.regular);
        QCOMPARE(index.frameRate, 25.0);
        QCOMPARE(index.frames, 600);
        QCOMPARE(index.endUs, 24000000);
        QCOMPARE(index.otherStreams, 1);
        QList<qint64> frames;
        for (const KeyFrameIndex::Key &k : index.keys) {
            frames << k.frame;
            QCOMPARE(k.us, k.frame * 40000);
        }
        QVERIFY(frames.contains(37) && frames.contains(90) && frames.contains(333) && frames.contains(500));

        const KeyFrameIndex broken = KeyFrameIndex::parse("error cannot open\n");
        QVERIFY(!broken.ok);
        QCOMPARE(broken.error, QString("cannot open"));
        QVERIFY(!KeyFrameIndex::parse("stream 0 1/25\nkey 0 0 1\n").ok); // cut off before its end
    }

    void cuttingAtKeyFrames_data()
    {
        QTest::addColumn<QList<qint64>>("keys"); // frame numbers at 25 fps
        QTest::addColumn<QList<bool>>("clean");
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<qint64>("targetUs");
        QTest::addColumn<QList<qint64>>("firstFrames");
        const QList<bool> allClean(8, true);
        QTest::newRow("regular") << QList<qint64>{0, 50, 100, 150, 200, 250} << allClean << qint64(300)
                                 << qint64(4000000) << QList<qint64>{0, 100, 200};
        QTest::newRow("irregular") << QList<qint64>{0, 37, 90, 333, 500} << allClean << qint64(600)
                                   << qint64(2000000) << QList<qint64>{0, 37, 90, 333, 500};
        QTest::newRow("short tail joins") << QList<qint64>{0, 100, 200, 290} << allClean << qint64(300)
                                          << qint64(4000000) << QList<qint64>{0, 100, 200};
        QTest::newRow("unclean key skipped") << QList<qint64>{0, 100, 200} << QList<bool>{true, false, true}
                                             << qint64(300) << qint64(2000000) << QList<qint64>{0, 200};
        QTest::newRow("one key frame") << QList<qint64>{0} << allClean << qint64(600) << qint64(4000000)
                                       << QList<qint64>{0};
        // The nearest key frame to each multiple, so the rounds stay even.
        QTest::newRow("nearest") << QList<qint64>{0, 50, 100, 150, 200, 250, 300, 350, 400, 450} << allClean
                                 << qint64(500) << qint64(5000000) << QList<qint64>{0, 100, 250, 350};
    }

    void cuttingAtKeyFrames()
    {
        QFETCH(QList<qint64>, keys);
        QFETCH(QList<bool>, clean);
        QFETCH(qint64, frames);
        QFETCH(qint64, targetUs);
        QFETCH(QList<qint64>, firstFrames);
        KeyFrameIndex index;
        index.ok = true;
        index.frames = frames;
        index.endUs = frames * 40000;
        for (int i = 0; i < keys.size(); ++i)
            index.keys.append({keys.at(i) * 40000, keys.at(i), clean.at(i)});
        const QList<Segment> cut = segments::cutSegments(index, targetUs);
        QList<qint64> starts;
        qint64 next = 0;
        for (const Segment &s : cut) {
            starts << s.firstFrame;
            QCOMPARE(s.firstFrame, next); // no picture lost or doubled
            QCOMPARE(s.startUs, s.firstFrame * 40000);
            next = s.firstFrame + s.frames;
            QCOMPARE(s.endUs, next * 40000);
        }
        QCOMPARE(next, frames);
        QCOMPARE(starts, firstFrames);
    }

    void optionsThatStayOneProcess_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<double>("sourceRate");
        QTest::addColumn<QString>("reason"); // a part of it; empty: segments
        QTest::newRow("x264 preset") << "-c:v libx264 -preset veryfast -profile:v high -fpsmax 30 -crf 22 "
                                        "-vf scale=-2:1080 -c:a aac -movflags +faststart" << 25.0 << "";
        QTest::newRow("fpsmax lowers the rate") << "-c:v libx264 -fpsmax 30 -c:a aac" << 60.0 << "frame rate";
        QTest::newRow("same -r") << "-vcodec mpeg4 -b 800000 -r 25 -acodec aac" << 25.0 << "";
        QTest::newRow("other -r") << "-vcodec mpeg4 -b 800000 -r 15 -acodec aac" << 25.0 << "frame rate";
        QTest::newRow("vp9") << "-c:v libvpx-vp9 -crf 32 -row-mt 1 -vf scale=-2:720 -c:a libopus" << 25.0 << "";
        QTest::newRow("two passes") << "-c:v libx264 -pass 1" << 25.0 << "two passes";
        QTest::newRow("whole-output preset") << "-target pal-dvd -aspect 16:9" << 25.0 << "-target";
        QTest::newRow("sound only") << "-vn -c:a libopus -b:a 128k" << 25.0 << "no video";
        QTest::newRow("copied video") << "-c:v copy -c:a aac" << 25.0 << "copied";
        QTest::newRow("filter with memory") << "-c:v libx264 -vf yadif,scale=-2:720" << 25.0 << "\"yadif\"";
        QTest::newRow("no encoder named") << "-b:v 1M" << 25.0 << "no video encoder";
        QTest::newRow("fast intra encoder") << "-c:v prores_ks -profile:v 3" << 25.0 << "prores_ks";
        QTest::newRow("own tracks") << "-map 0 -c:v libx264" << 25.0 << "tracks";
        QTest::newRow("tracks one by one") << "-map 0:0 -map 0:1 -map 0:2 -c:s:0 mov_text -c:v libx264" << 25.0 << "";
    }

    void optionsThatStayOneProcess()
    {
        QFETCH(QString, options);
        QFETCH(double, sourceRate);
        QFETCH(QString, reason);
        const QString blocker = segments::optionsBlocker(options.split(' '), sourceRate);
        if (reason.isEmpty())
            QVERIFY2(blocker.isEmpty(), qPrintable(blocker));
        else
            QVERIFY2(blocker.contains(reason), qPrintable(blocker));
    }

    void optionsSplitByStep()
    {
        const QStringList args = QString("-map 0:0 -map 0:1 -c:v libx265 -preset veryfast -crf 26 -tag:v hvc1 -vf scale=-2:1080 "
                                         "-x265-params log-level=error -c:a aac -b:a 160k -ac 2 -movflags +faststart")
                                     .split(' ');
        const segments::OptionGroups g = segments::groupOptions(args);
        QCOMPARE(g.video.join(' '), QString("-c:v libx265 -preset veryfast -crf 26 -vf scale=-2:1080 "
                                            "-x265-params log-level=error"));
        QCOMPARE(g.sound.join(' '), QString("-map 0:0 -map 0:1 -c:a aac -b:a 160k -ac 2"));
        QCOMPARE(g.container.join(' '), QString("-tag:v hvc1 -movflags +faststart"));

        // Each encoder gets its thread count its own way.
        const Segment seg{2000000, 6000000, 50, 100};
        const QString x265 = segments::segmentArguments("/a.mp4", args, seg, false, EncoderFamily::X265, 3, "/w", 0)
                                 .join(' ');
        QVERIFY2(x265.contains("-x265-params log-level=error:pools=3"), qPrintable(x265));
        const QString source = QDir::toNativeSeparators(QFileInfo("/a.mp4").absoluteFilePath());
        QVERIFY2(x265.startsWith("-threads 3 -ss 2.000000 -t 4.000000 -i " + source + " -map 0:0 -c:v"), qPrintable(x265));
        QVERIFY(x265.endsWith("-an -sn -dn -f nut -y /w"));
        const QString av1 = segments::segmentArguments("/a.mp4", {"-c:v", "libsvtav1"}, seg, true,
                                                       EncoderFamily::SvtAv1, 2, "/w", 1)
                                .join(' ');
        QVERIFY2(av1.contains("-svtav1-params lp=2") && !av1.contains(" -t "), qPrintable(av1));
        const QString vp9 = segments::segmentArguments("/a.mp4", {"-c:v", "libvpx-vp9", "-threads", "8"}, seg, false,
                                                       EncoderFamily::Vp9, 2, "/w", 0)
                                .join(' ');
        QVERIFY2(vp9.contains("-c:v libvpx-vp9 -threads 2 -an") && !vp9.contains("-threads 8"), qPrintable(vp9));

        // A VP8 segment after the first starts its rate control with a
        // quarter second of bits, as a stream going on, not one starting.
        const QStringList vp8 = {"-c:v", "libvpx", "-b:v", "1M", "-crf", "10"};
        QVERIFY(segments::segmentArguments("/a.mp4", vp8, seg, false, EncoderFamily::Vp8, 1, "/w", 0)
                    .join(' ')
                    .contains("-crf 10 -threads 1 -rc_init_occupancy 250000 -an"));
        const Segment first{0, 2000000, 0, 50};
        QVERIFY(!segments::segmentArguments("/a.mp4", vp8, first, false, EncoderFamily::Vp8, 1, "/w", 0)
                     .contains("-rc_init_occupancy"));
        QVERIFY(!segments::segmentArguments("/a.mp4", {"-c:v", "libvpx", "-crf", "10"}, seg, false,
                                            EncoderFamily::Vp8, 1, "/w", 0)
                     .contains("-rc_init_occupancy"));
    }

    void threadSizing_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("cores");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("encoders");
        QTest::addColumn<int>("threads");
        // Auto's own figures come from the measured table; see autoFollowsTheTable.
        QTest::newRow("one core") << int(EncoderFamily::Vp8) << 1 << "auto" << 1 << 1;
        QTest::newRow("off") << int(EncoderFamily::Vp9) << 15 << "off" << 1 << 15;
        QTest::newRow("fixed 3 of 14") << int(EncoderFamily::X264) << 14 << "3" << 3 << 4;
        QTest::newRow("fixed beyond cores") << int(EncoderFamily::X264) << 2 << "4" << 4 << 1;
        // VP8's own threads cost quality and size: one each, however many cores.
        QTest::newRow("vp8, 15 cores") << int(EncoderFamily::Vp8) << 15 << "auto" << 15 << 1;
        QTest::newRow("vp8, 20 cores") << int(EncoderFamily::Vp8) << 20 << "auto" << segments::MaxEncoders << 1;
        QTest::newRow("vp8, fixed 2 of 8") << int(EncoderFamily::Vp8) << 8 << "2" << 2 << 1;
    }

    void threadSizing()
    {
        QFETCH(int, family);
        QFETCH(int, cores);
        QFETCH(QString, choice);
        QFETCH(int, encoders);
        QFETCH(int, threads);
        bool ok = false;
        const SegmentLayout layout =
            segments::layoutFor(EncoderFamily(family), cores, SegmentsChoice::fromText(choice, &ok));
        QVERIFY(ok);
        QCOMPARE(layout.encoders, encoders);
        QCOMPARE(layout.threads, threads);
    }

    // Auto, for every family and core count: one encoder while one uses the
    // cores well or there are two cores or fewer, else as many as the table says fill them, never more
    // threads than cores and never more encoders than the most.
    void autoFollowsTheTable()
    {
        for (const EncoderFamily family : {EncoderFamily::X264, EncoderFamily::X265, EncoderFamily::Vp8,
                                           EncoderFamily::Vp9, EncoderFamily::SvtAv1, EncoderFamily::Mpeg4}) {
            const int used = segments::threadsUsedWell(family);
            QVERIFY(used >= 1);
            for (int cores = 1; cores <= 16; ++cores) {
                const SegmentLayout l = segments::layoutFor(family, cores, SegmentsChoice());
                const QString what = QString("family %1, %2 cores: %3 x %4").arg(int(family)).arg(cores)
                                         .arg(l.encoders).arg(l.threads);
                QVERIFY2(l.encoders >= 1 && l.threads >= 1, qPrintable(what));
                QVERIFY2(l.encoders * l.threads <= cores, qPrintable(what));
                QVERIFY2(l.encoders <= segments::MaxEncoders, qPrintable(what));
                QVERIFY2((l.encoders == 1) == (cores <= used || cores < segments::MinAutoCores), qPrintable(what));
            }
        }
    }

    // Whole rounds of the pool, two at least where the segments stay 4 s
    // long, each segment as near to ten seconds as that allows: shorter ones
    // cost size, a round not whole leaves encoders idle.
    void segmentLength()
    {
        const struct
        {
            double seconds;
            int encoders;
            double target;
        } cases[] = {
            {60.04, 4, 7.505}, {60.04, 3, 10.007}, {60.04, 6, 5.003}, {60.04, 15, 4.003},
            {60.04, 2, 10.007}, {600, 4, 10}, {12, 8, 4}, {24, 3, 4}, {25, 1, 8.333}, {30, 8, 4}
        };
        for (const auto &c : cases) {
            const double got = segments::targetLengthUs(qint64(c.seconds * 1e6), c.encoders) / 1e6;
            const QString what = QString("%1 s, %2 encoders: %3").arg(c.seconds).arg(c.encoders).arg(got);
            QVERIFY2(qAbs(got - c.target) < 0.001, qPrintable(what));
        }
    }

    // One-thread encoders of a short source all run at once (the kernel
    // evens out unequal segments); others, and any fixed choice, keep a pool
    // of the layout's size.
    void encodersAtOnce()
    {
        const SegmentsChoice autoChoice;
        const SegmentsChoice four = SegmentsChoice::fromText("4");
        QVERIFY(segments::spreadsOverCores(EncoderFamily::Vp9, 4, autoChoice));
        QVERIFY(!segments::spreadsOverCores(EncoderFamily::Vp9, 4, four));
        QVERIFY(!segments::spreadsOverCores(EncoderFamily::X265, 15, autoChoice)); // several threads each
        QVERIFY(!segments::spreadsOverCores(EncoderFamily::Vp9, 2, autoChoice));   // one encoder
        const struct
        {
            int pool, todo;
            bool spread;
            int atOnce;
        } cases[] = {
            {4, 5, true, 5},   // 20 s at 4 s on 4 cores: all five
            {4, 8, true, 8},
            {4, 9, true, 4},   // a long source: the pool
            {4, 3, true, 3},   // a resumed plan with three left
            {12, 20, true, segments::MaxEncoders},
            {4, 5, false, 4},
            {4, 2, false, 2},
        };
        for (const auto &c : cases) {
            SegmentLayout layout;
            layout.encoders = c.pool;
            const QString what = QString("pool %1, %2 to do").arg(c.pool).arg(c.todo);
            QVERIFY2(segments::encodersAtOnce(layout, c.todo, c.spread) == c.atOnce, qPrintable(what));
        }
    }

    // Every slot the same threads, an uneven division rounded up, one core
    // left to the sound job while it runs.
    void slotThreads()
    {
        const struct
        {
            EncoderFamily family;
            int cores, encoders;
            bool sound;
            int threads;
        } cases[] = {
            {EncoderFamily::Vp9, 16, 8, false, 2},
            {EncoderFamily::Vp9, 15, 8, false, 2},
            {EncoderFamily::Vp9, 15, 8, true, 2},
            {EncoderFamily::X264, 15, 4, true, 4}, // not 4, 4, 3, 3: the short slots would end last
            {EncoderFamily::X264, 13, 4, true, 3},
            {EncoderFamily::X265, 15, 4, true, 8}, // twice its share: see threadsPerCore
            {EncoderFamily::X265, 5, 2, false, 6},
            {EncoderFamily::Vp9, 2, 2, true, 1}, // never below one
            {EncoderFamily::Vp8, 15, 8, false, 1},
        };
        for (const auto &c : cases) {
            const QString what = QString("%1 cores, %2 encoders").arg(c.cores).arg(c.encoders);
            QVERIFY2(segments::slotThreads(c.family, c.cores, c.encoders, c.sound) == c.threads, qPrintable(what));
        }
    }

    void choiceText()
    {
        bool ok = true;
        QCOMPARE(SegmentsChoice::fromText("AUTO", &ok).mode, SegmentsChoice::Mode::Auto);
        QCOMPARE(SegmentsChoice::fromText("off", &ok).mode, SegmentsChoice::Mode::Off);
        QCOMPARE(SegmentsChoice::fromText("6", &ok).encoders, 6);
        QCOMPARE(SegmentsChoice::fromText("6").text(), QString("6"));
        for (const char *bad : {"0", "-2", "many", "1000"}) {
            SegmentsChoice::fromText(bad, &ok);
            QVERIFY2(!ok, bad);
        }
    }

    // The joined output shows every source picture once, in order, and has
    // the one-process encode's pictures, length and sound.
    void frameExactJoin_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("late"); // the source's pictures start after its sound: 0, by 30 ms, by 0.5 s
        // Tracks mapped one by one, as the batch maps them.
        const QStringList mapped{"-map", "0:0", "-map", "0:1"};
        QTest::newRow("x264 into mp4") << mapped + x264Args() << "mp4" << 0;
        QTest::newRow("vp9 into webm") << vp9Args() << "webm" << 0;
        // A constant-rate output fills the time before late pictures with
        // copies of the first; one that keeps times starts them late.
        QTest::newRow("x264 into mp4, pictures late") << mapped + x264Args() << "mp4" << 2;
        QTest::newRow("vp9 into webm, pictures late") << vp9Args() << "webm" << 2;
        QTest::newRow("x264 into mp4, pictures slightly late") << mapped + x264Args() << "mp4" << 1;
        QTest::newRow("vp9 into webm, pictures slightly late") << vp9Args() << "webm" << 1;
    }

    void frameExactJoin()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, extension);
        QFETCH(int, late);
        QTemporaryDir out;
        const QString output = out.filePath("joined." + extension);
        SegmentedEncode plan;
        SegmentedEncode::Setup setup = setupFor(args, output);
        const QString source = late == 2 ? m_lateSource : late == 1 ? m_slightSource : m_source;
        setup.source = source;
        QVERIFY2(runPlan(plan, setup) == SegmentedEncode::Outcome::Ready, qPrintable(plan.reason()));
        QVERIFY(plan.segmentCount() >= 4);
        QCOMPARE(plan.encoders(), 3);
        // Each a third of the cores rounded up: of three while the sound job
        // ran, of four after.
        for (int slot = 0; slot < 3; ++slot)
            QVERIFY2(plan.threadsOf(slot) == 1 || plan.threadsOf(slot) == 2, qPrintable(QString::number(slot)));
        QCOMPARE(plan.encodedSegments(), plan.segmentCount());
        QCOMPARE(plan.convertedSeconds(), 24.0);
        QString text;
        QVERIFY2(runEncoder(plan.joinArguments(output), &text), qPrintable(text));
        plan.workDone();
        QCOMPARE(entriesOf(out.path()), QStringList{"joined." + extension}); // the work folder went

        const QList<int> numbers = pictureNumbers(output);
        if (!late) {
            QCOMPARE(numbers.size(), 600);
            for (int i = 0; i < numbers.size(); ++i)
                QVERIFY2(numbers.at(i) == i, qPrintable(QString("picture %1 shows %2").arg(i).arg(numbers.at(i))));
        }

        const QString single = out.filePath("single." + extension);
        QVERIFY2(runEncoder(QStringList{"-i", source} + args + QStringList{"-y", single}, &text), qPrintable(text));
        // The pictures are the one-process output's, one by one: a late
        // start filled with copies of the first where one process fills it.
        QCOMPARE(numbers, pictureNumbers(single));
        // The pictures' times are the one-process output's, one by one
        // (Matroska keeps milliseconds), and the length is the source's.
        const QList<double> times = probeTimes(output, "v:0", "frame=pts_time");
        const QList<double> singleTimes = probeTimes(single, "v:0", "frame=pts_time");
        QCOMPARE(times.size(), numbers.size());
        QCOMPARE(singleTimes.size(), numbers.size());
        for (int i = 0; i < times.size(); ++i) {
            QVERIFY2(qAbs((times.at(i) - times.first()) - (singleTimes.at(i) - singleTimes.first())) < 0.0011,
                     qPrintable(QString("picture %1 at %2").arg(i).arg(times.at(i))));
        }
        // Late pictures end half a second after the sound, as in one process.
        QVERIFY(qAbs(formatDuration(output) - (late ? formatDuration(single) : 24.0)) <= 0.04);
        // The sound is the one-process output's, packet by packet, and
        // starts with the pictures as there (within a few milliseconds).
        const QList<double> sound = probeTimes(output, "a:0", "packet=pts_time");
        const QList<double> singleSound = probeTimes(single, "a:0", "packet=pts_time");
        QVERIFY(sound.size() > 100);
        QCOMPARE(sound.size(), singleSound.size());
        for (int i = 0; i < sound.size(); ++i)
            QVERIFY(qAbs((sound.at(i) - sound.first()) - (singleSound.at(i) - singleSound.first())) < 0.0011);
        const double offset = times.first() - sound.first();
        const double singleOffset = singleTimes.first() - singleSound.first();
        QVERIFY2(qAbs(offset - singleOffset) < 0.015, qPrintable(QString("%1 against %2").arg(offset).arg(singleOffset)));
    }

    void sourcesThatStayOneProcess()
    {
        QTemporaryDir out;
        const QString shortClip = out.filePath("short.mp4");
        QVERIFY(makeNumberedSource(shortClip, 6, "expr:eq(n,0)", "keyint=25"));
        const QString oneKey = out.filePath("onekey.mp4");
        QVERIFY(makeNumberedSource(oneKey, 20, "expr:eq(n,0)", "keyint=1000:min-keyint=1000:scenecut=0"));
        const struct
        {
            QString source;
            QStringList args;
            QString reason;
        } cases[] = {
            {shortClip, x264Args(), "too short"},
            {oneKey, x264Args(), "too few key frames"},
            {m_source, {"-c:v", "libx264", "-b:v", "1M", "-pass", "1", "-an"}, "two passes"},
            {m_source, {"-c:v", "libx264", "-r", "10"}, "frame rate"},
            {out.filePath("missing.mp4"), x264Args(), "indexed"},
        };
        for (const auto &c : cases) {
            SegmentedEncode plan;
            SegmentedEncode::Setup setup = setupFor(c.args, out.filePath("o.mp4"));
            setup.source = c.source;
            QVERIFY2(runPlan(plan, setup) == SegmentedEncode::Outcome::OneProcess, qPrintable(c.reason));
            QVERIFY2(plan.reason().contains(c.reason), qPrintable(plan.reason()));
        }
        QCOMPARE(entriesOf(out.path()), (QStringList{"onekey.mp4", "short.mp4"}));
    }

    // A plan ended halfway keeps its finished segments; the next one with
    // the same source and options encodes only the rest.
    void resumeEncodesOnlyWhatIsMissing()
    {
        QTemporaryDir out;
        const QString output = out.filePath("resumed.mp4");
        const SegmentedEncode::Setup setup = setupFor(x264Args(), output, 2);
        const QString work = out.filePath(SegmentedEncode::workFolderName(m_source, setup.arguments, output));
        int kept = 0;
        QList<qint64> pids;
        {
            SegmentedEncode first;
            first.start(setup);
            QTRY_VERIFY_WITH_TIMEOUT(QDir(work).entryList({"*.nut"}, QDir::Files).size() >= 2, 300000);
            kept = int(QDir(work).entryList({"*.nut"}, QDir::Files).size());
            pids = first.encoderPids();
            if (kept >= first.segmentCount())
                QSKIP("every segment was done before the end came");
        } // ended as by a kill: its encoders go, its segments stay
        for (qint64 pid : std::as_const(pids))
            QTRY_VERIFY(!processAlive(pid));
        kept = int(QDir(work).entryList({"*.nut"}, QDir::Files).size());

        // Other options are another work folder.
        QVERIFY(SegmentedEncode::workFolderName(m_source, vp9Args(), output)
                != SegmentedEncode::workFolderName(m_source, setup.arguments, output));

        SegmentedEncode again;
        QCOMPARE(runPlan(again, setup), SegmentedEncode::Outcome::Ready);
        QCOMPARE(again.reusedSegments(), kept);
        QCOMPARE(again.encodedSegments(), again.segmentCount() - kept);
        QString text;
        QVERIFY2(runEncoder(again.joinArguments(output), &text), qPrintable(text));
        again.workDone();
        const QList<int> numbers = pictureNumbers(output);
        QCOMPARE(numbers.size(), 600);
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), i);

        // A changed source starts over: its old work is cleared away.
        QVERIFY(QDir().mkpath(work));
        QFile(work + "/source").open(QIODevice::WriteOnly);
        SegmentedEncode::removeStaleWork(out.path());
        QVERIFY(!QFileInfo::exists(work));
    }

    // The job runs the plan and the join as one conversion: one progress
    // over all segments, one result, the output under its name, nothing else.
    void jobConvertsInSegments()
    {
        QTemporaryDir out;
        CVideoConv job;
        job.setInputFile(m_source);
        job.setOutputFile(out.filePath("job.mp4"));
        job.setFileTimeLength(24);
        job.setParameterArguments(x264Args().join(' '), x264Args() + QStringList{"-y"});
        job.setSegments(SegmentsChoice{SegmentsChoice::Mode::Fixed, 3}, 4);
        QList<int> progress;
        connect(&job, &CVideoConv::Progress, this, [&progress](int p) { progress << p; });
        QSignalSpy done(&job, &CVideoConv::finished);
        QVERIFY(job.StartConversion());
        QVERIFY(done.wait(300000));
        QCOMPARE(done.first().first().value<CVideoConv::Result>(), CVideoConv::Result::Success);
        QVERIFY(job.encodedInSegments());
        QVERIFY2(job.segmentsNote().endsWith(" segments, 3 at once"), qPrintable(job.segmentsNote()));
        QCOMPARE(job.finalOutputFile(), out.filePath("job.mp4"));
        QCOMPARE(entriesOf(out.path()), QStringList{"job.mp4"});
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), 100);
        QVERIFY(std::is_sorted(progress.cbegin(), progress.cend())); // the join never sets it back
        const QList<int> numbers = pictureNumbers(out.filePath("job.mp4"));
        QCOMPARE(numbers.size(), 600);
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), i);

        // Options that stay one process still convert, and say why.
        CVideoConv single;
        single.setInputFile(m_source);
        single.setOutputFile(out.filePath("single.mp4"));
        single.setParameterArguments("", {"-c:v", "libx264", "-preset", "ultrafast", "-r", "10", "-an", "-y"});
        single.setSegments(SegmentsChoice{SegmentsChoice::Mode::Fixed, 3}, 4);
        QSignalSpy singleDone(&single, &CVideoConv::finished);
        QVERIFY(single.StartConversion());
        QVERIFY(singleDone.wait(300000));
        QCOMPARE(singleDone.first().first().value<CVideoConv::Result>(), CVideoConv::Result::Success);
        QVERIFY(!single.encodedInSegments());
        QCOMPARE(single.segmentsNote(), QString("One process: the frame rate changes"));
    }

    void jobStopEndsEverything()
    {
        QTemporaryDir out;
        CVideoConv job;
        job.setInputFile(m_source);
        job.setOutputFile(out.filePath("stopped.webm"));
        job.setFileTimeLength(24);
        job.setParameterArguments(vp9Args().join(' '), vp9Args());
        job.setSegments(SegmentsChoice{SegmentsChoice::Mode::Fixed, 3}, 3);
        QSignalSpy done(&job, &CVideoConv::finished);
        QVERIFY(job.StartConversion());
        QTRY_VERIFY_WITH_TIMEOUT(job.segmentedEncode() && job.segmentedEncode()->encoderPids().size() >= 3, 60000);
        const QList<qint64> pids = job.segmentedEncode()->encoderPids();
        job.StopConversion();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().first().value<CVideoConv::Result>(), CVideoConv::Result::Stopped);
        for (qint64 pid : pids)
            QTRY_VERIFY(!processAlive(pid));
        QCOMPARE(entriesOf(out.path()), QStringList());
    }

    // A file that fails to get its name is gone when the outcome is heard:
    // the worker does not hold it any longer (a held file keeps its folder
    // on Windows). Segments name their pieces through the same path.
    void failedNamingLetsGoOfTheFile()
    {
#ifdef Q_OS_WIN
        QSKIP("the naming steps cannot be refused one by one on Windows");
#endif
        QTemporaryDir out;
        const auto fs = std::make_shared<RefusingFileSystem>(".nut");
        auto pending = std::make_shared<PendingOutput>(fs);
        QString reason;
        QVERIFY2(pending->create(out.filePath("piece.nut"), true, &reason), qPrintable(reason));
        QVERIFY(!pending->isUnnamed());
        const std::weak_ptr<PendingOutput> watched = pending;
        bool heard = false;
        QStringList left;
        nameOnWorker(this, std::move(pending), "piece.nut", [&](PendingOutput::Naming naming, const QString &why) {
            heard = true;
            QCOMPARE(naming, PendingOutput::Naming::Failed);
            QVERIFY(!why.isEmpty());
            QVERIFY(watched.expired());
            left = entriesOf(out.path());
        });
        QTRY_VERIFY(heard);
        QCOMPARE(left, QStringList());

        // A plan whose piece cannot be named fails, and leaves nothing.
        SegmentedEncode plan;
        SegmentedEncode::Setup setup = setupFor(x264Args(), out.filePath("refused.mp4"), 2);
        setup.fileSystem = fs;
        QCOMPARE(runPlan(plan, setup), SegmentedEncode::Outcome::Failed);
        QVERIFY2(plan.reason().contains("could not be saved"), qPrintable(plan.reason()));
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        QCOMPARE(entriesOf(out.path()), QStringList());
    }

    // A piece still being named when its plan stops keeps the work folder
    // until the naming ends; then the folder goes. A start right after the
    // stop opens the folder only after that, and the stopped plan's naming
    // touches nothing of the new one. An object destroyed meanwhile leaves
    // nothing behind either, and one destroyed while running (as by a kill)
    // keeps its work and lets go of it.
    void removalWaitsForTheNamingsInFlight()
    {
#ifdef Q_OS_WIN
        QSKIP("the naming steps cannot be held one by one on Windows");
#endif
        QTemporaryDir out;
        const QString output = out.filePath("held.mp4");
        SegmentedEncode::Setup setup = setupFor(x264Args(), output, 2);
        const QString work = out.filePath(SegmentedEncode::workFolderName(m_source, setup.arguments, output));
        {
            const auto fs = std::make_shared<HoldingFileSystem>();
            const auto releaseAtEnd = qScopeGuard([&fs] { fs->release(); });
            setup.fileSystem = fs;
            SegmentedEncode plan;
            QSignalSpy done(&plan, &SegmentedEncode::done);
            plan.start(setup);
            QTRY_VERIFY_WITH_TIMEOUT(fs->held() > 0, 120000); // the sound or a segment is being named
            plan.stop();
            plan.start(setup);
            const QProcess *scan = plan.findChild<QProcess *>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(scan);
            waitForEnd(scan->processId());
            // Its key frames are heard: the new plan would open the folder now.
            QTRY_VERIFY(!plan.findChild<QProcess *>(QString(), Qt::FindDirectChildrenOnly));
            fs->release();
            const auto outcome = [&done] {
                return done.isEmpty() ? SegmentedEncode::Outcome::Stopped
                                      : done.last().first().value<SegmentedEncode::Outcome>();
            };
            QTRY_VERIFY_WITH_TIMEOUT(outcome() != SegmentedEncode::Outcome::Stopped, 300000);
            QVERIFY2(outcome() == SegmentedEncode::Outcome::Ready, qPrintable(plan.reason()));
            QCOMPARE(plan.reusedSegments(), 0); // the stopped plan's pieces went first
            QCOMPARE(plan.encodedSegments(), plan.segmentCount());
            QVERIFY(QFileInfo(work).isDir());
            plan.workDone();
            QCOMPARE(entriesOf(out.path()), QStringList());
        }
        for (const bool stopped : {true, false}) {
            const auto fs = std::make_shared<HoldingFileSystem>();
            const auto releaseAtEnd = qScopeGuard([&fs] { fs->release(); });
            setup.fileSystem = fs;
            auto plan = std::make_unique<SegmentedEncode>();
            plan->start(setup);
            QTRY_VERIFY_WITH_TIMEOUT(fs->held() > 0, 120000);
            const QList<qint64> pids = plan->encoderPids();
            if (stopped)
                plan->stop();
            plan.reset(); // before the naming's result comes
            fs->release();
            QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
            for (qint64 pid : pids)
                QTRY_VERIFY(!processAlive(pid));
            if (stopped) {
                QCOMPARE(entriesOf(out.path()), QStringList());
                continue;
            }
            QVERIFY(QFileInfo(work).isDir()); // kept for a rerun
            const qintptr lock = segments::lockFile(QDir(work).filePath("lock"));
            QVERIFY(lock >= 0);
            segments::unlockFile(lock);
        }
    }

    // A work folder another conversion holds stays as it is.
    void workHeldByAnotherConversionStays()
    {
        QTemporaryDir out;
        const SegmentedEncode::Setup setup = setupFor(x264Args(), out.filePath("other.mp4"));
        const QString work = out.filePath(SegmentedEncode::workFolderName(m_source, setup.arguments, setup.output));
        QVERIFY(QDir().mkpath(work));
        QFile piece(QDir(work).filePath("00000.nut"));
        QVERIFY(piece.open(QIODevice::WriteOnly));
        piece.close();
        const qintptr lock = segments::lockFile(QDir(work).filePath("lock"));
        QVERIFY(lock >= 0);
        SegmentedEncode plan;
        const SegmentedEncode::Outcome outcome = runPlan(plan, setup);
        segments::unlockFile(lock);
        QCOMPARE(outcome, SegmentedEncode::Outcome::OneProcess);
        QCOMPARE(plan.reason(), QString("another conversion of this file is running"));
        QCOMPARE(entriesOf(work), QStringList({"00000.nut", "lock"}));
    }

    // Pause holds a plan still reading the source's key frames: the scan
    // stands still, and a scan that ends as the pause comes starts nothing
    // (no sound job, no segment, not the one process) until resume.
    void pauseHoldsTheKeyFrameScan()
    {
        QTemporaryDir out;
        {
            SegmentedEncode plan;
            QSignalSpy planned(&plan, &SegmentedEncode::planned);
            QSignalSpy done(&plan, &SegmentedEncode::done);
            plan.start(setupFor(x264Args(), out.filePath("o.mp4")));
            QProcess *scan = plan.findChild<QProcess *>();
            QVERIFY(scan);
            waitForEnd(scan->processId());
            QVERIFY(plan.suspend());
            QTRY_VERIFY(plan.findChildren<QProcess *>().isEmpty()); // its end is heard
            QVERIFY(deliverPostedEvents());
            QCOMPARE(planned.size(), 0);
            QVERIFY(plan.encoderPids().isEmpty());
            plan.resume();
            QTRY_VERIFY_WITH_TIMEOUT(plan.encoderPids().size() >= 2, 60000); // the sound job and segments
            QCOMPARE(planned.size(), 1);
            plan.stop();
            QVERIFY(done.wait(10000));
            QCOMPARE(done.first().first().value<SegmentedEncode::Outcome>(), SegmentedEncode::Outcome::Stopped);
        }
        QCOMPARE(entriesOf(out.path()), QStringList());
#ifndef Q_OS_LINUX
        QSKIP("the rest needs a named pipe and a process's stopped state from /proc");
#else
        // A named pipe as the source keeps the scan waiting for a writer.
        const QString fifo = out.filePath("slow.mp4");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        SegmentedEncode plan;
        SegmentedEncode::Setup setup = setupFor(x264Args(), out.filePath("o.mp4"));
        setup.source = fifo;
        QSignalSpy done(&plan, &SegmentedEncode::done);
        plan.start(setup);
        QList<qint64> scans;
        QTRY_VERIFY_WITH_TIMEOUT((scans = processesWithArgument(fifo)).size() == 1, 30000);
        const qint64 scan = scans.first();
        QVERIFY(plan.suspend());
        QTRY_COMPARE_WITH_TIMEOUT(processState(scan), 'T', 10000);
        plan.resume();
        QTRY_VERIFY_WITH_TIMEOUT(processState(scan) != 'T', 10000);

        // The pipe closes empty, so the scan ends and the source stays one
        // process; the pause comes before that end is heard. (A writer is
        // refused while the scan is not back in its open.)
        const QByteArray pipe = QFile::encodeName(fifo);
        bool closed = false;
        QTRY_VERIFY(closed || (closed = [&pipe] {
            const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            return writer >= 0 && ::close(writer) == 0;
        }()));
        waitForEnd(scan);
        QVERIFY(plan.suspend());
        QTRY_VERIFY(plan.findChildren<QProcess *>().isEmpty());
        QVERIFY(deliverPostedEvents());
        QCOMPARE(done.size(), 0);
        plan.resume();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().first().value<SegmentedEncode::Outcome>(), SegmentedEncode::Outcome::OneProcess);
        QCOMPARE(entriesOf(out.path()), QStringList()); // no work folder (the pipe is not listed)
#endif
    }

    void stopEndsEveryEncoderAndLeavesNothing()
    {
        QTemporaryDir out;
        SegmentedEncode plan;
        QSignalSpy done(&plan, &SegmentedEncode::done);
        plan.start(setupFor(vp9Args(), out.filePath("stopped.webm"), 3));
        QTRY_VERIFY_WITH_TIMEOUT(plan.encoderPids().size() >= 3, 60000); // three segments and the sound
        const QList<qint64> pids = plan.encoderPids();
        plan.stop();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().first().value<SegmentedEncode::Outcome>(), SegmentedEncode::Outcome::Stopped);
        for (qint64 pid : pids)
            QTRY_VERIFY(!processAlive(pid));
        QCOMPARE(entriesOf(out.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSegments)
#include "tst_segments.moc"
