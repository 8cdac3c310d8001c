// One long 1080p source converted with each preset family: a plain ffmpeg
// process against Kestrovid's conversion with segments on Auto, interleaved,
// medians of several runs, with the PSNR against the source and the size of
// each output. Run it as it is (all cores) and under `taskset -c 0,1`.
//
//   bench_segments [--segments auto|off|N] [--source FILE] [seconds=60] [runs=3] [family...]
//                  families: vp9 vp8 x265 x264 av1 mpeg4 mpeg2
//   bench_segments --make-source FILE [seconds=60]
//
// The source is a slow pan over a detailed still picture with a little
// grain: encoders work on it at ordinary quality (35-45 dB). On a generated
// test pattern they reach 55 dB and more, where a mean squared error of a
// few hundredths reads as a dB.
//
//   bench_segments --scaling [--write FILE] [seconds=10]
//
// measures how each encoder family scales with its own threads (1, 2, 4, 8,
// up to the cores; each run pinned to as many cores) on a part of the same
// source and prints the table Auto decides from; with --write it rewrites
// that table (src/engine/segments/ThreadScaling.inc), to be rebuilt and
// committed.
//
//   bench_segments --choices SOURCE FILES [runs=1] [family=vp9]
//
// runs kestrovid-cli over FILES copies of SOURCE with Auto (--jobs auto
// --segments auto) and with every fixed choice of conversions at once (1, 2,
// 4 ... FILES) and segments of a file (off, 2, 4, 8, 16), in a rotating
// order, and prints Auto's time over the best fixed choice's.
#include "BenchSupport.h"
#include "CVideoConv.h"
#include "Encoder.h"
#include "SegmentPlan.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSaveFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QDir>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <vector>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

struct Family
{
    const char *name;
    const char *label;
    const char *extension;
    QString options; // the shipped preset's own
    const char *category; // the preset in the catalog, for kestrovid-cli
    const char *preset;
};

QList<Family> families()
{
    return {
        {"vp9", "VP9 HD 720p", "webm",
         "-c:v libvpx-vp9 -b:v 1800k -minrate 900k -maxrate 2610k -crf 32 -deadline good -cpu-used 5 -row-mt 1 "
         "-pix_fmt yuv420p -vf scale=-2:720 -c:a libopus -b:a 128k",
         "Web and Sharing", "VP9 HD 720p"},
        {"vp8", "VP8", "webm", "-c:v libvpx -b:v 1M -crf 10 -deadline good -cpu-used 5 -c:a libvorbis -q:a 4",
         "Older Formats", "WebM VP8"},
        {"x265", "H.265 HD 1080p", "mp4",
         "-c:v libx265 -preset veryfast -crf 26 -pix_fmt yuv420p -tag:v hvc1 -vf scale=-2:1080 "
         "-x265-params log-level=error -c:a aac -b:a 160k -movflags +faststart",
         "Web and Sharing", "H.265 HD 1080p"},
        {"x264", "H.264 HD 1080p", "mp4",
         "-c:v libx264 -preset veryfast -crf 21 -maxrate 8M -bufsize 16M -pix_fmt yuv420p -vf scale=-2:1080 "
         "-c:a aac -b:a 192k -movflags +faststart",
         "Web and Sharing", "H.264 HD 1080p"},
        {"av1", "AV1 HD 720p", "webm",
         "-c:v libsvtav1 -preset 8 -crf 35 -pix_fmt yuv420p -vf scale=-2:720 -c:a libopus -b:a 128k",
         "Web and Sharing", "AV1 HD 720p"},
        {"mpeg4", "Xvid / DivX", "avi", "-c:v mpeg4 -vtag xvid -b:v 1500k -maxrate 3000k -bufsize 3000k -c:a libmp3lame -b:a 128k",
         "Older Formats", "Xvid / DivX"},
        {"mpeg2", "HDTV 720p MPEG-2", "ts",
         "-c:v mpeg2video -b:v 12M -maxrate 16M -bufsize 8M -pix_fmt yuv420p -vf scale=-2:720,fps=50 -c:a ac3 -b:a 384k",
         "TV and Disc", "HDTV 720p (MPEG-2, AC-3)"},
    };
}

// The first `count` of them as taskset takes them ("7,8,9"); empty when unknown.
QString firstCpus(int count)
{
    const QList<int> own = bench::ownCpus();
    if (own.size() < count)
        return QString();
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::number(own.at(i));
    return list.join(QLatin1Char(','));
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QStringLiteral("?");
}

double runPlain(const QString &in, const QStringList &options, const QString &out)
{
    QFile::remove(out);
    const double ms = bench::timedRun(QString(), encoderProgram(), QStringList{"-i", in} + options + QStringList{"-y", out});
    if (!QFileInfo::exists(out))
        std::fprintf(stderr, "plain ffmpeg failed for %s\n", qPrintable(out));
    return ms / 1000;
}

QString g_note;
SegmentsChoice g_choice; // --segments: Auto unless given

double runSegmented(const QString &in, const QStringList &options, const QString &out, double seconds)
{
    QFile::remove(out);
    QElapsedTimer t;
    t.start();
    CVideoConv job;
    job.setInputFile(in);
    job.setOutputFile(out);
    job.setFileTimeLength(float(seconds));
    job.setParameterArguments(options.join(' '), options + QStringList{"-y"});
    job.setSegments(g_choice, segments::availableCores());
    QEventLoop loop;
    CVideoConv::Result result = CVideoConv::Result::Failed;
    QObject::connect(&job, &CVideoConv::finished, &loop, [&](CVideoConv::Result r) {
        result = r;
        loop.quit();
    });
    job.StartConversion();
    loop.exec();
    if (result != CVideoConv::Result::Success)
        std::fprintf(stderr, "the segmented conversion failed for %s: %s\n", qPrintable(out),
                     qPrintable(job.errorLine()));
    g_note = job.segmentsNote();
    return t.nsecsElapsed() / 1e9;
}

// PSNR (average, all planes) of the output against the source, the output
// scaled back to the source's size as the comparison needs.
double psnr(const QString &source, const QString &output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(encoderProgram(), {"-hide_banner", "-i", output, "-i", source, "-lavfi",
                               "[0:v]scale=1920:1080:flags=bicubic,format=yuv420p[a];[1:v]format=yuv420p[b];[a][b]psnr",
                               "-f", "null", "-"});
    p.waitForFinished(-1);
    const QString text = QString::fromUtf8(p.readAll());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("average:([0-9.]+|inf)")).match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

qint64 frames(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_packets", "-select_streams", "v:0", "-show_entries",
                                        "stream=nb_read_packets", "-of", "csv=p=0", path});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toLongLong();
}

// A pan over a detailed still (a Mandelbrot picture twice the size of the
// frame) with grain, H.264 at 8 Mbit/s, key frames every 2 s, and a tone.
bool makeSource(const QString &dir, const QString &path, double seconds)
{
    const QString still = dir + QStringLiteral("/still.png");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(encoderProgram(), {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                               "mandelbrot=size=3840x2160:start_scale=0.02:end_scale=0.02:maxiter=400:"
                               "outer=normalized_iteration_count",
                               "-frames:v", "1", "-y", still});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return false;
    const QString d = QString::number(seconds);
    p.start(encoderProgram(),
            {"-hide_banner", "-loglevel", "error", "-loop", "1", "-framerate", "25", "-i", still, "-f", "lavfi", "-i",
             "sine=frequency=440:duration=" + d, "-vf",
             QStringLiteral("crop=1920:1080:x='min(1920,t*32)':y='540+500*sin(t/7)',noise=alls=3:allf=t,format=yuv420p"),
             "-t", d, "-c:v", "libx264", "-preset", "veryfast", "-b:v", "8M", "-g", "50", "-c:a", "aac", "-shortest",
             "-y", path});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", p.readAll().constData());
        return false;
    }
    return true;
}

struct ScalingFamily
{
    QString name; // as the table writes it
    QString options;
};

QList<ScalingFamily> scalingFamilies()
{
    const QList<Family> f = families();
    return {{"Vp9", f.at(0).options},
            {"Vp8", f.at(1).options},
            {"X265", f.at(2).options},
            {"X264", f.at(3).options},
            {"SvtAv1", f.at(4).options},
            {"Mpeg4", "-c:v mpeg4 -q:v 3 -c:a aac"},
            {"Mpeg2", "-c:v mpeg2video -q:v 3 -c:a aac"}};
}

// Encodes the source's video with `threads` threads as a segment does, on
// as many cores (taskset), so an encoder whose setting is a level of
// parallelism rather than a thread count (SVT-AV1's lp) gets only those
// cores, as a segment beside others does; wall seconds.
double timedThreads(const QString &source, const QStringList &options, int threads, const QString &out)
{
    const EncoderFamily family = segments::familyOf(segments::videoCodec(options));
    const QStringList args = segments::segmentArguments(source, options, Segment(), true, family, threads, out, 0);
    return bench::timedRun(firstCpus(threads), encoderProgram(), args) / 1000;
}

int measureScaling(int argc, char **argv)
{
    QString write;
    double seconds = 10;
    for (int i = 2; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--write" && i + 1 < argc)
            write = QString::fromLocal8Bit(argv[++i]);
        else
            seconds = atof(argv[i]);
    }
    QTemporaryDir dir;
    const QString source = dir.filePath("source.mp4");
    if (!makeSource(dir.path(), source, seconds)) {
        std::fprintf(stderr, "cannot make the source\n");
        return 1;
    }
    const int cores = segments::availableCores();
    const QString load = loadAverage();
    std::printf("cores: %d, load average at the start: %s\n", cores, qPrintable(load));
    QList<int> counts;
    for (int t = 1; t <= qMin(cores, 8); t *= 2)
        counts << t;
    // The entries that whole conversions decided (the table's end, from
    // "// Decided by whole conversions") stay as they are.
    QByteArray kept;
    if (!write.isEmpty()) {
        QFile old(write);
        if (old.open(QIODevice::ReadOnly)) {
            const QByteArray text = old.readAll();
            const qsizetype at = text.indexOf("// Decided by whole conversions");
            if (at >= 0)
                kept = text.mid(at);
        }
    }
    QByteArray table;
    for (const ScalingFamily &f : scalingFamilies()) {
        if (kept.contains("{EncoderFamily::" + f.name.toLatin1() + ","))
            continue;
        const QStringList options = f.options.split(' ');
        const QString out = dir.filePath("out.nut");
        // Threads that cost quality count for nothing, however fast.
        const int most = segments::threadsPerEncoderAtMost(segments::familyOf(segments::videoCodec(options)));
        const QList<int> tried = most == 1 ? QList<int>{1} : counts;
        // Interleaved rounds, the median of three per thread count.
        QList<QList<double>> times(tried.size());
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < tried.size(); ++i)
                times[i] << timedThreads(source, options, tried.at(i), out);
        const double one = bench::median(times.at(0));
        int used = 1;
        QByteArray speeds;
        for (int i = 0; i < tried.size(); ++i) {
            const double speedup = one / bench::median(times.at(i));
            speeds += ' ' + QByteArray::number(tried.at(i)) + ':' + QByteArray::number(speedup, 'f', 2);
            // Used well: at least 0.75 of what as many segments would give.
            if (speedup >= 0.75 * tried.at(i))
                used = tried.at(i);
        }
        std::printf("%-8s threads used well: %d   speed-up by threads:%s\n", qPrintable(f.name), used,
                    speeds.constData());
        std::fflush(stdout);
        table += "{EncoderFamily::" + f.name.toLatin1() + ", " + QByteArray::number(used) + "}, //" + speeds + '\n';
    }
    if (write.isEmpty())
        return 0;
    QSaveFile file(write);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(write));
        return 1;
    }
    file.write("// The threads one encoder of each family turns into speed about as well as\n"
               "// the same threads spread over segments (at least 0.75 of linear). Auto cuts\n"
               "// a file into segments only where the cores are more than these.\n"
               "//\n"
               "// Written by `bench_segments --scaling --write src/engine/segments/ThreadScaling.inc`;\n"
               "// run it again (on the machine the figures should fit, in a quiet moment)\n"
               "// when an encoder or its options change.\n");
    file.write(QStringLiteral("// Measured %1 on %2 cores, load average %3.\n")
                   .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
                   .arg(cores)
                   .arg(load)
                   .toUtf8());
    file.write(table + kept);
    if (!file.commit())
        return 1;
    std::printf("written to %s\n", qPrintable(write));
    return 0;
}

// kestrovid-cli over the files with a choice of conversions at once and
// segments of a file; wall seconds.
double runBatch(const Family &f, const QStringList &files, const QString &outDir, const QString &settings,
                const QString &jobs, const QString &segmentsChoice)
{
    QDir(outDir).removeRecursively();
    const QProcessEnvironment env = bench::cliEnvironment(settings);
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli");
    QByteArray out;
    const double ms = bench::timedRun(QString(), cli,
                                      QStringList{"--jobs", jobs, "--segments", segmentsChoice, "--category",
                                                  f.category, "--codec", f.preset, "--container", f.extension,
                                                  "--out", outDir}
                                          + files,
                                      &out, env);
    if (QDir(outDir).entryList(QDir::Files).size() != files.size())
        std::fprintf(stderr, "the batch --jobs %s --segments %s did not convert every file\n%s\n", qPrintable(jobs),
                     qPrintable(segmentsChoice), out.constData());
    return ms / 1000;
}

// Auto (conversions at once and segments) against every fixed choice of
// files at once and segments per file, on a small batch of copies of the
// source, the contenders in a rotating order.
int compareChoices(const QString &source, int files, int runs, const QString &familyName)
{
    const QList<Family> all = families();
    const auto found = std::find_if(all.cbegin(), all.cend(),
                                    [&](const Family &f) { return familyName == QLatin1String(f.name); });
    if (found == all.cend()) {
        std::fprintf(stderr, "no family %s\n", qPrintable(familyName));
        return 2;
    }
    const Family f = *found;
    QTemporaryDir dir;
    QStringList list;
    for (int i = 0; i < files; ++i) {
        const QString copy = dir.filePath(QStringLiteral("file%1.%2").arg(i).arg(QFileInfo(source).suffix()));
        if (!QFile::copy(source, copy))
            return 1;
        list << copy;
    }
    const QString settings = dir.filePath(QStringLiteral("settings"));
    const int cores = segments::availableCores();
    struct Contender
    {
        QString jobs, segments;
        QList<double> s;
    };
    std::vector<Contender> contenders{{QStringLiteral("auto"), QStringLiteral("auto"), {}}};
    QList<int> jobCounts{1};
    for (int j = 2; j < files; j *= 2)
        jobCounts << j;
    if (files > 1)
        jobCounts << files;
    for (const int j : std::as_const(jobCounts))
        for (const QString &seg : {QStringLiteral("off"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"),
                                   QStringLiteral("16")})
            if (seg == QLatin1String("off") || seg.toInt() * j <= 2 * cores)
                contenders.push_back({QString::number(j), seg, {}});
    std::printf("cores: %d, load average at the start: %s\n%d copies of %s, %s; kestrovid-cli --jobs J --segments S\n",
                cores, qPrintable(loadAverage()), files, qPrintable(QFileInfo(source).fileName()), f.label);
    for (int run = 0; run < runs; ++run) {
        for (size_t k = 0; k < contenders.size(); ++k) {
            Contender &c = contenders[(k + size_t(run) * 3) % contenders.size()];
            c.s << runBatch(f, list, dir.filePath(QStringLiteral("out")), settings, c.jobs, c.segments);
            std::printf("  run %d  --jobs %-4s --segments %-4s %7.1f s   load %s\n", run + 1, qPrintable(c.jobs),
                        qPrintable(c.segments), c.s.last(), qPrintable(loadAverage()));
            std::fflush(stdout);
        }
    }
    double best = 0;
    const Contender *bestOne = nullptr;
    std::printf("medians:\n");
    for (const Contender &c : contenders) {
        const double m = bench::median(c.s);
        std::printf("  --jobs %-4s --segments %-4s %7.1f s\n", qPrintable(c.jobs), qPrintable(c.segments), m);
        if (&c != &contenders.front() && (!bestOne || m < best)) {
            best = m;
            bestOne = &c;
        }
    }
    const double autoTime = bench::median(contenders.front().s);
    std::printf("Auto %.1f s, best fixed --jobs %s --segments %s %.1f s, Auto / best %.3f\n", autoTime,
                qPrintable(bestOne->jobs), qPrintable(bestOne->segments), best, autoTime / best);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--scaling")
        return measureScaling(argc, argv);
    if (argc > 3 && QByteArray(argv[1]) == "--choices") {
        // --choices SOURCE FILES [runs=1] [family=vp9]
        return compareChoices(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath(), qMax(1, atoi(argv[3])),
                              argc > 4 ? qMax(1, atoi(argv[4])) : 1,
                              argc > 5 ? QString::fromLocal8Bit(argv[5]) : QStringLiteral("vp9"));
    }
    // --source FILE: a source made before (--make-source FILE [seconds] makes
    // one and stops), so a short window on the machine goes to the runs.
    QStringList rest = app.arguments().mid(1);
    const int choiceAt = int(rest.indexOf(QStringLiteral("--segments")));
    if (choiceAt >= 0 && choiceAt + 1 < rest.size()) {
        bool ok = false;
        g_choice = SegmentsChoice::fromText(rest.at(choiceAt + 1), &ok);
        if (!ok) {
            std::fprintf(stderr, "--segments takes auto, off or a number\n");
            return 2;
        }
        rest.remove(choiceAt, 2);
    }
    QString given;
    if (rest.size() >= 2 && (rest.first() == QLatin1String("--source") || rest.first() == QLatin1String("--make-source"))) {
        const bool makeOnly = rest.first() == QLatin1String("--make-source");
        given = QFileInfo(rest.at(1)).absoluteFilePath();
        rest = rest.mid(2);
        if (makeOnly) {
            const double length = rest.isEmpty() ? 60 : rest.first().toDouble();
            QTemporaryDir scratch;
            return makeSource(scratch.path(), given, length) ? 0 : 1;
        }
    }
    const double seconds = rest.size() > 0 ? rest.at(0).toDouble() : 60;
    const int runs = rest.size() > 1 ? rest.at(1).toInt() : 3;
    const QStringList wanted = rest.mid(2);

    QTemporaryDir dir;
    const QString source = given.isEmpty() ? dir.filePath("source.mp4") : given;
    if (given.isEmpty()) {
        std::printf("making a %.0f s 1080p source (a pan with grain, H.264 8 Mbit/s, key frames every 2 s)...\n",
                    seconds);
        std::fflush(stdout);
        if (!makeSource(dir.path(), source, seconds)) {
            std::fprintf(stderr, "cannot make the source\n");
            return 1;
        }
    }
    std::printf("cores: %d, load average at the start: %s\n", segments::availableCores(), qPrintable(loadAverage()));
    std::printf("%-16s %9s %9s %6s %9s %9s %7s %7s %8s  %s\n", "preset", "ffmpeg s", "segments", "ratio", "PSNR 1",
                "PSNR seg", "dPSNR", "size %", "frames", "load / how");
    for (const Family &f : families()) {
        if (!wanted.isEmpty() && !wanted.contains(QString::fromLatin1(f.name)))
            continue;
        const QStringList options = f.options.split(' ');
        const QString plainOut = dir.filePath(QStringLiteral("plain.") + f.extension);
        const QString segOut = dir.filePath(QStringLiteral("seg.") + f.extension);
        QList<double> plain, seg, ratios;
        for (int i = 0; i < runs; ++i) {
            double a, b;
            if (i % 2 == 0) {
                a = runPlain(source, options, plainOut);
                b = runSegmented(source, options, segOut, seconds);
            } else {
                b = runSegmented(source, options, segOut, seconds);
                a = runPlain(source, options, plainOut);
            }
            plain << a;
            seg << b;
            ratios << b / a;
            std::printf("  %-14s run %d: %8.1f %8.1f %6.2f\n", f.label, i + 1, a, b, b / a);
            std::fflush(stdout);
        }
        const double p1 = psnr(source, plainOut);
        const double p2 = psnr(source, segOut);
        const double s1 = QFileInfo(plainOut).size();
        const double s2 = QFileInfo(segOut).size();
        std::printf("%-16s %9.1f %9.1f %6.2f %9.2f %9.2f %+7.2f %+6.1f%% %4lld/%-4lld %s / %s\n", f.label,
                    bench::median(plain), bench::median(seg), bench::median(ratios), p1, p2, p2 - p1,
                    (s2 / s1 - 1) * 100, frames(segOut), frames(plainOut), qPrintable(loadAverage()),
                    qPrintable(g_note));
        std::fflush(stdout);
    }
    return 0;
}
