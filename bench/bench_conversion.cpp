// One conversion of a generated 10-second clip through CVideoConv, against the
// same encoder command run directly. Prints each run and the median ratio.
#include "CVideoConv.h"
#include "Encoder.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QStringList kOptions{"-vcodec", "libx264", "-preset", "veryfast", "-b:v", "1000k", "-acodec", "aac", "-ab", "128k"};

double runDirect(const QString &in, const QString &out)
{
    QFile::remove(out);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(encoderProgram(), QStringList{"-i", in} + kOptions + QStringList{"-y", out});
    p.waitForFinished(-1);
    p.readAll();
    return t.nsecsElapsed() / 1e6;
}

double runJob(const QString &in, const QString &out)
{
    QFile::remove(out);
    QElapsedTimer t;
    t.start();
    CVideoConv job;
    job.setInputFile(in);
    job.setOutputFile(out);
    job.setFileTimeLength(10);
    job.setParameterArguments(kOptions.join(' '), kOptions);
    QEventLoop loop;
    QObject::connect(&job, &CVideoConv::finished, &loop, &QEventLoop::quit);
    job.StartConversion();
    loop.exec();
    return t.nsecsElapsed() / 1e6;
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
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.mp4");
    if (!testsupport::makeClip(clip, 10, {"-c:v", "mpeg4", "-c:a", "aac"}, "640x480")) {
        std::fprintf(stderr, "could not make the clip\n");
        return 1;
    }
    std::printf("conversion of a 10 s 640x480 clip, %d runs (ms)\n", runs);
    std::printf("%4s %12s %12s %8s\n", "run", "ffmpeg", "CVideoConv", "ratio");
    QList<double> direct, job, ratios;
    for (int i = 0; i < runs; ++i) {
        // Alternate the order so that warm caches favour neither side.
        double d, j;
        if (i % 2) {
            j = runJob(clip, dir.filePath("job.mp4"));
            d = runDirect(clip, dir.filePath("direct.mp4"));
        } else {
            d = runDirect(clip, dir.filePath("direct.mp4"));
            j = runJob(clip, dir.filePath("job.mp4"));
        }
        direct << d;
        job << j;
        ratios << j / d;
        std::printf("%4d %12.1f %12.1f %8.3f\n", i + 1, d, j, j / d);
    }
    std::printf("median %10.1f %12.1f %8.3f  (CVideoConv / ffmpeg)\n", median(direct), median(job), median(ratios));
    return 0;
}
