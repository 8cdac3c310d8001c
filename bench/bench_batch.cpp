// Eight generated 10-second clips through the batch, against a shell loop of
// the same encoder commands. Prints each run and the median ratio.
#include "BatchConverter.h"
#include "BenchSupport.h"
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    QTemporaryDir dir;
    const QStringList clips = bench::makeClips(dir.path(), kClips, 10, "mp4", {"-c:v", "mpeg4", "-c:a", "aac"});
    if (clips.isEmpty())
        return 1;
    std::printf("batch of %d 10 s 640x480 clips, %d runs (ms)\n", kClips, runs);
    bench::compare(
        runs, "shell loop", [&] { return bench::runShellLoop(clips, dir.filePath("loop"), kOptions.join(' '), "mp4"); },
        "batch", [&] { return runBatch(clips, dir.filePath("batch")); });
    return 0;
}
