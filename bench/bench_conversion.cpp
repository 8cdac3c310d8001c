// One conversion of a generated 10-second clip through CVideoConv, against the
// same encoder command run directly. Prints each run and the median ratio.
#include "BenchSupport.h"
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

// Both sides get exactly these options, so the ratio shows what CVideoConv adds around the encoder
// rather than a difference in encoding.
const QStringList kOptions{"-vcodec", "libx264", "-preset", "veryfast", "-b:v", "1000k", "-acodec", "aac", "-ab", "128k"};

double runDirect(const QString &in, const QString &out)
{
    QFile::remove(out);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // ffmpeg reads keys from standard input; the null device keeps it off the terminal.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(encoderProgram(), QStringList{"-i", in} + kOptions + QStringList{"-y", out});
    p.waitForFinished(-1);
    p.readAll();
    return t.nsecsElapsed() / 1e6;
}

// The timer starts before the job is constructed, so its setup counts as well as the encoding.
double runJob(const QString &in, const QString &out)
{
    QFile::remove(out);
    QElapsedTimer t;
    t.start();
    CVideoConv job;
    job.setInputFile(in);
    job.setOutputFile(out);
    // Seconds, matching the clip length main asks makeClips for; change both together.
    job.setFileTimeLength(10);
    // The same options as one string and as a list. No option contains a space, so the joined text
    // splits back into the same items.
    job.setParameterArguments(kOptions.join(' '), kOptions);
    QEventLoop loop;
    // Connected before the start; the loop then delivers the job's events until finished ends it.
    QObject::connect(&job, &CVideoConv::finished, &loop, &QEventLoop::quit);
    job.StartConversion();
    loop.exec();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    QTemporaryDir dir;
    const QStringList clips = bench::makeClips(dir.path(), 1, 10, "mp4", {"-c:v", "mpeg4", "-c:a", "aac"});
    if (clips.isEmpty())
        return 1;
    std::printf("conversion of a 10 s 640x480 clip, %d runs (ms)\n", runs);
    bench::compare(
        runs, "ffmpeg", [&] { return runDirect(clips[0], dir.filePath("direct.mp4")); },
        "CVideoConv", [&] { return runJob(clips[0], dir.filePath("job.mp4")); });
    return 0;
}
