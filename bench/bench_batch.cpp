// Eight generated 10-second clips through the batch, against a shell loop of
// the same encoder commands. Prints each run and the median ratio.
#include "BatchConverter.h"
#include "Encoder.h"
#include "FileListModel.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QStringList kOptions{"-vcodec", "libx264", "-preset", "veryfast", "-b:v", "1000k",
                           "-acodec", "aac", "-ab", "128k"};
constexpr int kClips = 8;

// for f; do ffmpeg -i "$f" OPTIONS -y "$out/<name>.mp4"; done
double runLoop(const QStringList &clips, const QString &outDir)
{
    QDir(outDir).removeRecursively();
    QDir().mkpath(outDir);
    const QString script = QStringLiteral(
        "out=$1; enc=$2; shift 2\n"
        "for f; do b=${f##*/}; \"$enc\" -i \"$f\" %1 -y \"$out/${b%.*}.mp4\" || exit 1; done\n")
                               .arg(kOptions.join(' '));
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("/bin/sh"), QStringList{"-c", script, "sh", outDir, encoderProgram()} + clips);
    p.waitForFinished(-1);
    p.readAll();
    const double ms = t.nsecsElapsed() / 1e6;
    if (p.exitCode() != 0)
        std::fprintf(stderr, "the shell loop failed\n");
    return ms;
}

double runBatch(const QStringList &clips, const QString &outDir)
{
    QDir(outDir).removeRecursively();
    FileListModel list;
    for (const QString &c : clips) {
        FileRow r;
        r.FilePath = c;
        r.Status = QStringLiteral("Waiting Conversion");
        r.Duration = QStringLiteral("00:00:10");
        list.appendRow(r);
    }
    BatchConverter batch(&list);
    batch.setOutputFolder(false, outDir);
    batch.setOptionsProvider([] { return BatchConversionOptions{kOptions.join(' '), kOptions, QStringLiteral("mp4")}; });
    QEventLoop loop;
    QObject::connect(&batch, &BatchConverter::finished, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    batch.ConvertBatch(false);
    loop.exec();
    const double ms = t.nsecsElapsed() / 1e6;
    for (int i = 0; i < list.rowCount(); ++i) {
        if (list.row(i).Status != QLatin1String("Complete"))
            std::fprintf(stderr, "row %d ended %s\n", i, qPrintable(list.row(i).Status));
    }
    return ms;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    QTemporaryDir dir;
    QStringList clips;
    for (int i = 0; i < kClips; ++i) {
        const QString clip = dir.filePath(QStringLiteral("clip%1.mp4").arg(i));
        if (!testsupport::makeClip(clip, 10, {"-c:v", "mpeg4", "-c:a", "aac"}, "640x480")) {
            std::fprintf(stderr, "could not make the clips\n");
            return 1;
        }
        clips << clip;
    }
    std::printf("batch of %d 10 s 640x480 clips, %d runs (ms)\n", kClips, runs);
    std::printf("%4s %12s %12s %8s\n", "run", "shell loop", "batch", "ratio");
    QList<double> loop, batch, ratios;
    for (int i = 0; i < runs; ++i) {
        // Alternate the order so that warm caches favour neither side.
        double l, b;
        if (i % 2) {
            b = runBatch(clips, dir.filePath("batch"));
            l = runLoop(clips, dir.filePath("loop"));
        } else {
            l = runLoop(clips, dir.filePath("loop"));
            b = runBatch(clips, dir.filePath("batch"));
        }
        loop << l;
        batch << b;
        ratios << b / l;
        std::printf("%4d %12.1f %12.1f %8.3f\n", i + 1, l, b, b / l);
    }
    std::printf("median %10.1f %12.1f %8.3f  (batch / shell loop)\n", median(loop), median(batch), median(ratios));
    return 0;
}
