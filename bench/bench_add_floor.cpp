// The floor for adding files: one thread that opens each file with
// libavformat (avformat_open_input + avformat_find_stream_info) and reads it
// with MediaInfoLib (the length the list shows), in one process, beside
// `kestrovid-cli --dry-run` and the window's adding (bench_many_rows) over the
// same folder of one-second clips, in turns, on every CPU the program may use
// and on the first two of them. Prints each run, the medians and the dry
// run's and the window's time over the floor's and the window's over the dry
// run's.
//
//     bench_add_floor [clip count [runs]]      (default 2000 clips, 3 runs)
//     bench_add_floor --floor FOLDER           one floor pass (used by the above)
//
// Run it as `taskset -c 13,14 bench_add_floor 10000` for two kept cores. The
// clips are 100 distinct ones under as many names as asked (hard links).
#include "BenchSupport.h"
#include "MediaFacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cstdio>
#include <functional>
#include <unistd.h>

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

// count clips in dir: 100 made by the encoder, the rest links to them.
bool makeClips(const QString &dir, int count)
{
    const int distinct = qMin(count, 100);
    if (!bench::makeShortClips(dir, distinct, qMax(2, QThread::idealThreadCount())))
        return false;
    for (int i = distinct; i < count; ++i) {
        const QString from = QDir(dir).filePath(QStringLiteral("clip %1.mp4").arg(i % distinct, 4, 10, QLatin1Char('0')));
        const QString to = QDir(dir).filePath(QStringLiteral("clip %1.mp4").arg(i, 4, 10, QLatin1Char('0')));
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            return false;
    }
    return true;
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
    if (!tmp.isValid() || !makeClips(dir, count)) {
        std::fprintf(stderr, "no clips\n");
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTROVID_SETTINGS_DIR"), tmp.filePath(QStringLiteral("settings")));
    const QString bin = QCoreApplication::applicationDirPath();
    QStringList cpus;
    for (int c : bench::ownCpus())
        cpus << QString::number(c);
    QStringList sets{cpus.join(QLatin1Char(','))};
    if (cpus.size() > 2)
        sets << cpus.mid(0, 2).join(QLatin1Char(','));
    std::printf("%d one-second mp4 clips, %d runs, wall time in ms\n", count, runs);
    for (const QString &set : sets) {
        bench::Row floor{QStringLiteral("floor"), {}};
        bench::Row dry{QStringLiteral("dry run"), {}};
        bench::Row window{QStringLiteral("window"), {}};
        const std::function<void()> contenders[] = {
            [&] {
                QByteArray out;
                bench::timedRun(set, bin + QStringLiteral("/bench_add_floor"), {QStringLiteral("--floor"), dir}, &out);
                floor.values << out.split(' ').value(0).toDouble();
            },
            [&] {
                dry.values << bench::timedRun(set, bin + QStringLiteral("/kestrovid-cli"),
                                              {QStringLiteral("--dry-run"), QStringLiteral("--out"),
                                               tmp.filePath(QStringLiteral("out")), dir},
                                              nullptr, env);
            },
            [&] {
                // The window's own figure: from the folder's adding to its end.
                QByteArray out;
                bench::timedRun(set, bin + QStringLiteral("/bench_many_rows"), {QStringLiteral("--folder"), dir}, &out);
                window.values << out.split(' ').value(0).toDouble();
            },
        };
        for (int i = 0; i < runs; ++i)
            for (int k = 0; k < 3; ++k)
                contenders[(i + k) % 3]();
        std::printf("\n%d cores (%s), load average %.1f:\n", int(set.count(QLatin1Char(',')) + 1),
                    qPrintable(set), bench::loadAverage());
        bench::printRow("one thread: libavformat + MediaInfoLib", floor);
        bench::printRow("kestrovid-cli --dry-run", dry);
        bench::printRow("the window adding the folder", window);
        std::printf("  dry run / floor %.2f, window / floor %.2f, window / dry run %.2f\n",
                    dry.median() / floor.median(), window.median() / floor.median(), window.median() / dry.median());
        std::fflush(stdout);
    }
    return 0;
}
