// One long 1080p source converted with each preset family: a plain ffmpeg
// process against Kestrovid's conversion with segments on Auto, interleaved,
// medians of several runs, with the PSNR against the source and the size of
// each output. Run it as it is (all cores) and under `taskset -c 0,1`.
//
//   bench_segments [seconds=60] [runs=3] [family...]   families: vp9 vp8 x265 x264 av1
#include "BenchSupport.h"
#include "CVideoConv.h"
#include "Encoder.h"
#include "SegmentPlan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Family
{
    const char *name;
    const char *label;
    const char *extension;
    QString options; // the shipped preset's own
};

QList<Family> families()
{
    return {
        {"vp9", "VP9 HD 720p", "webm",
         "-c:v libvpx-vp9 -b:v 1800k -minrate 900k -maxrate 2610k -crf 32 -deadline good -cpu-used 5 -row-mt 1 "
         "-pix_fmt yuv420p -vf scale=-2:720 -c:a libopus -b:a 128k"},
        {"vp8", "VP8", "webm", "-c:v libvpx -b:v 1M -crf 10 -deadline good -cpu-used 5 -c:a libvorbis -q:a 4"},
        {"x265", "H.265 HD 1080p", "mp4",
         "-c:v libx265 -preset veryfast -crf 26 -pix_fmt yuv420p -tag:v hvc1 -vf scale=-2:1080 "
         "-x265-params log-level=error -c:a aac -b:a 160k -movflags +faststart"},
        {"x264", "H.264 HD 1080p", "mp4",
         "-c:v libx264 -preset veryfast -crf 21 -maxrate 8M -bufsize 16M -pix_fmt yuv420p -vf scale=-2:1080 "
         "-c:a aac -b:a 192k -movflags +faststart"},
        {"av1", "AV1 HD 720p", "webm",
         "-c:v libsvtav1 -preset 8 -crf 35 -pix_fmt yuv420p -vf scale=-2:720 -c:a libopus -b:a 128k"},
    };
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QStringLiteral("?");
}

double runPlain(const QString &in, const QStringList &options, const QString &out)
{
    QFile::remove(out);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(encoderProgram(), QStringList{"-i", in} + options + QStringList{"-y", out});
    p.waitForFinished(-1);
    p.readAll();
    if (p.exitCode() != 0)
        std::fprintf(stderr, "plain ffmpeg failed for %s\n", qPrintable(out));
    return t.nsecsElapsed() / 1e9;
}

QString g_note;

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
    job.setSegments(SegmentsChoice(), segments::availableCores());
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? atof(argv[1]) : 60;
    const int runs = argc > 2 ? atoi(argv[2]) : 3;
    QStringList wanted;
    for (int i = 3; i < argc; ++i)
        wanted << QString::fromLocal8Bit(argv[i]);

    QTemporaryDir dir;
    const QString source = dir.filePath("source.mp4");
    std::printf("making a %.0f s 1080p source (H.264 8 Mbit/s, key frames every 2 s)...\n", seconds);
    std::fflush(stdout);
    if (!testsupport::makeClip(source, seconds,
                               {"-c:v", "libx264", "-preset", "veryfast", "-b:v", "8M", "-g", "50", "-pix_fmt",
                                "yuv420p", "-c:a", "aac"},
                               "1920x1080")) {
        std::fprintf(stderr, "cannot make the source\n");
        return 1;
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
