// Eight generated clips (20 s, then 2 s) through the batch one at a time and
// with Auto conversions at once, against a shell loop and against
// `xargs -P N` of the same encoder commands at Auto's count. The contenders
// take turns in a rotating order, so that warm caches favour none. Prints
// each run, the medians and the ratios.
//
//     bench_batch [runs [seconds...]]                  every core
//     taskset -c 0,1 bench_batch [runs [seconds...]]   two cores (Auto follows the affinity)
#include "BatchConverter.h"
#include "BenchSupport.h"
#include "Encoder.h"
#include "FileListModel.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A 720p H.264 preset, as the catalog's phone and tablet entries give it.
const QStringList kOptions{"-vcodec", "libx264", "-preset", "veryfast", "-s", "1280x720", "-b:v", "2500k",
                           "-acodec", "aac", "-ab", "128k"};
constexpr int kClips = 8;

QString durationText(int seconds)
{
    return QStringLiteral("00:00:%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

double runBatch(const QStringList &clips, int seconds, const QString &outDir, int jobs)
{
    QDir(outDir).removeRecursively();
    FileListModel list;
    for (const QString &c : clips) {
        FileRow r;
        r.FilePath = c;
        r.State = RowState::Waiting;
        r.Duration = durationText(seconds);
        list.appendRow(r);
    }
    BatchConverter batch(&list);
    batch.setJobsChoice(jobs); // 0: Auto, adapting as it goes
    batch.setOutputFolder(false, outDir);
    batch.setOptionsProvider([] { return BatchConversionOptions{kOptions.join(' '), kOptions, QStringLiteral("mp4"), {}}; });
    QEventLoop loop;
    QObject::connect(&batch, &BatchConverter::finished, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    batch.ConvertBatch(false);
    loop.exec();
    const double ms = t.nsecsElapsed() / 1e6;
    for (int i = 0; i < list.rowCount(); ++i) {
        if (list.state(i) != RowState::Complete)
            std::fprintf(stderr, "row %d ended %s\n", i, qPrintable(list.status(i)));
    }
    return ms;
}

// printf '%s\0' CLIPS | xargs -0 -n1 -P N sh -c 'ffmpeg -i "$1" OPTIONS -y "$out/<name>.mp4"'
double runXargs(const QStringList &clips, const QString &outDir, int parallel)
{
    QDir(outDir).removeRecursively();
    QDir().mkpath(outDir);
    const QString script =
        QStringLiteral("out=$1; enc=$2; n=$3; shift 3\n"
                       "printf '%s\\0' \"$@\" | OUT=\"$out\" ENC=\"$enc\" xargs -0 -n1 -P\"$n\" sh -c "
                       "'b=${1##*/}; \"$ENC\" -nostdin -i \"$1\" %1 -y \"$OUT/${b%.*}.mp4\" >/dev/null 2>&1' sh\n")
            .arg(kOptions.join(' '));
    return bench::runShellScript(script, QStringList{outDir, encoderProgram(), QString::number(parallel)} + clips,
                                 "xargs");
}

struct Contender
{
    QString name;
    std::function<double()> run;
    QList<double> ms;
};

void measure(const QString &dir, int seconds, int runs, int autoJobs)
{
    const QString clipDir = QStringLiteral("%1/%2s").arg(dir).arg(seconds);
    const QStringList clips = bench::makeClips(clipDir, kClips, seconds, "mp4", {"-c:v", "mpeg4", "-c:a", "aac"});
    if (clips.isEmpty()) {
        std::fprintf(stderr, "no clips\n");
        return;
    }
    std::vector<Contender> all{
        {QStringLiteral("shell loop"),
         [&] { return bench::runShellLoop(clips, clipDir + "/loop", kOptions.join(' '), "mp4"); }, {}},
        {QStringLiteral("batch 1"), [&] { return runBatch(clips, seconds, clipDir + "/one", 1); }, {}},
        {QStringLiteral("batch Auto=%1").arg(autoJobs), [&] { return runBatch(clips, seconds, clipDir + "/auto", 0); },
         {}},
        {QStringLiteral("xargs -P%1").arg(autoJobs), [&] { return runXargs(clips, clipDir + "/xargs", autoJobs); }, {}},
    };
    std::printf("\n%d clips of %d s, 640x480 to 720p H.264, %d runs (ms)\n%4s", kClips, seconds, runs, "run");
    for (const Contender &c : all)
        std::printf(" %14s", qPrintable(c.name));
    std::printf("\n");
    for (int i = 0; i < runs; ++i) {
        // Rotate who goes first.
        for (size_t k = 0; k < all.size(); ++k) {
            Contender &c = all[(k + size_t(i)) % all.size()];
            c.ms << c.run();
        }
        std::printf("%4d", i + 1);
        for (const Contender &c : all)
            std::printf(" %14.1f", c.ms.last());
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("%4s", "med");
    for (const Contender &c : all)
        std::printf(" %14.1f", bench::median(c.ms));
    const double one = bench::median(all[1].ms);
    const double autoMs = bench::median(all[2].ms);
    const double xargs = bench::median(all[3].ms);
    std::printf("\n  batch 1 / shell loop %.3f; batch 1 / Auto %.2fx faster; Auto / xargs -P%d %.3f (%+.1f %%)\n",
                one / bench::median(all[0].ms), one / autoMs, autoJobs, autoMs / xargs,
                (autoMs / xargs - 1) * 100);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    const int autoJobs = BatchConverter::autoJobCount();
    std::printf("%d cores available, Auto starts at %d conversions at once\n", QThread::idealThreadCount(), autoJobs);
    std::fflush(stdout);
    QList<int> lengths;
    for (int i = 2; i < argc; ++i)
        lengths << atoi(argv[i]);
    if (lengths.isEmpty())
        lengths = {20, 2};
    QTemporaryDir dir;
    for (int seconds : std::as_const(lengths))
        measure(dir.path(), seconds, runs, autoJobs);
    return 0;
}
