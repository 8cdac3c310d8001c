// The floor for adding files: one thread that opens each file with
// libavformat (avformat_open_input + avformat_find_stream_info) and reads it
// with MediaInfoLib (the length the list shows), in one process, beside
// `kestrovid-cli --dry-run` over the same folder of one-second clips, on all
// cores and under `taskset -c 0,1`, in turns. Prints each run, the medians
// and the dry run's time over the floor's.
//
//     bench_add_floor [clip count [runs]]      (default 2000 clips, 3 runs)
//     bench_add_floor --floor FOLDER           one floor pass (used by the above)
#include "BenchSupport.h"
#include "MediaFacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cstdio>

namespace {

// Every file of the folder, in one thread; prints the milliseconds.
int floorPass(const QString &folder)
{
    av_log_set_level(AV_LOG_QUIET);
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    QElapsedTimer t;
    t.start();
    int read = 0;
    for (const QString &name : names) {
        const QString path = QDir(folder).filePath(name);
        AVFormatContext *context = nullptr;
        if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) == 0) {
            if (avformat_find_stream_info(context, nullptr) >= 0)
                ++read;
            avformat_close_input(&context);
        }
        if (GetMediaDuration(path).isEmpty())
            --read;
    }
    std::printf("%.1f %d\n", t.nsecsElapsed() / 1e6, read);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--floor")
        return floorPass(QString::fromLocal8Bit(argv[2]));
    const int count = argc > 1 ? atoi(argv[1]) : 2000;
    const int runs = argc > 2 ? atoi(argv[2]) : 3;
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("clips"));
    if (!tmp.isValid() || !bench::makeShortClips(dir, count, qMax(2, QThread::idealThreadCount()))) {
        std::fprintf(stderr, "no clips\n");
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTROVID_SETTINGS_DIR"), tmp.filePath(QStringLiteral("settings")));
    const QString bin = QCoreApplication::applicationDirPath();
    std::printf("%d one-second mp4 clips, %d cores, %d runs, wall time in ms\n", count, QThread::idealThreadCount(),
                runs);
    for (const QString &cpus : {QString(), QStringLiteral("0,1")}) {
        bench::Row floor{QStringLiteral("floor"), {}};
        bench::Row dry{QStringLiteral("dry run"), {}};
        for (int i = 0; i < runs; ++i) {
            auto runFloor = [&] {
                QByteArray out;
                bench::timedRun(cpus, bin + QStringLiteral("/bench_add_floor"), {QStringLiteral("--floor"), dir}, &out);
                floor.values << out.split(' ').value(0).toDouble();
            };
            auto runDry = [&] {
                dry.values << bench::timedRun(cpus, bin + QStringLiteral("/kestrovid-cli"),
                                              {QStringLiteral("--dry-run"), QStringLiteral("--out"),
                                               tmp.filePath(QStringLiteral("out")), dir},
                                              nullptr, env);
            };
            if (i % 2) {
                runDry();
                runFloor();
            } else {
                runFloor();
                runDry();
            }
        }
        std::printf("\n%s:\n", cpus.isEmpty() ? "all cores" : "taskset -c 0,1");
        bench::printRow("one thread: libavformat + MediaInfoLib", floor);
        bench::printRow("kestrovid-cli --dry-run", dry);
        std::printf("  dry run / floor %.2f\n", dry.median() / floor.median());
        std::fflush(stdout);
    }
    return 0;
}
