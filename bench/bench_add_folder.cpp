// Adds a folder of one-second clips through the window's file adder, on all
// cores and under `taskset -c 0,1`, beside `xargs -P$(nproc) ffprobe` and one
// mediainfo process over the same files. The runs are interleaved; the table
// gives each run and the medians, and the longest gap of the adding
// program's event loop (a 5 ms ticker).
//
//   bench_add_folder [clip count] [runs]
//   bench_add_folder --once FOLDER   (one add in this process: "ms gap rows")

#include "BenchSupport.h"
#include "FileAdder.h"
#include "FileListModel.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

class QuietSink : public MessageSink
{
public:
    void showMessage(MessageKind, const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
};

int addOnce(const QString &dir)
{
    QuietSink sink;
    ScopedMessageSink scoped(&sink);
    FileListModel model;
    FileAdder adder(&model);

    double longestGapMs = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGapMs = qMax(longestGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });

    QEventLoop loop;
    QObject::connect(&adder, &FileAdder::busyChanged, &loop, [&](bool busy) {
        if (!busy)
            loop.quit();
    });
    QElapsedTimer wall;
    QTimer::singleShot(0, [&] {
        sinceTick.start();
        ticker.start();
        wall.start();
        adder.addFolder(dir);
    });
    loop.exec();
    const double ms = wall.nsecsElapsed() / 1e6;
    std::printf("%.1f %.1f %d\n", ms, longestGapMs, model.rowCount());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qunsetenv("KESTROVID_FFMPEG");
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == QLatin1String("--once"))
        return addOnce(args.at(1));

    const int count = args.size() > 0 ? args.at(0).toInt() : 1000;
    const int runs = args.size() > 1 ? args.at(1).toInt() : 3;
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("clips"));
    if (!tmp.isValid() || !bench::makeShortClips(dir, count, qMax(2, QThread::idealThreadCount()))) {
        std::fprintf(stderr, "could not generate the clips\n");
        return 1;
    }
    std::printf("%d one-second mp4 clips (160x120), %d cores, %d runs, wall time in ms\n", count,
                QThread::idealThreadCount(), runs);
    bench::mediainfoOnce(QString(), dir); // warms the file cache

    const QString self = QCoreApplication::applicationFilePath();
    struct Setting
    {
        QString cpus;
        const char *label;
    };
    const QList<Setting> settings{{QString(), "all cores"}, {QStringLiteral("0,1"), "taskset -c 0,1"}};
    QList<bench::Row> adder(2), ffprobe(2), mediainfo(2), gaps(2);
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        for (int s = 0; s < settings.size(); ++s) {
            const QString cpus = settings.at(s).cpus;
            // Alternate the order so that warm caches favour no one.
            const auto ours = [&] {
                QByteArray out;
                bench::timedRun(cpus, self, {QStringLiteral("--once"), dir}, &out);
                const QList<QByteArray> f = out.trimmed().split(' ');
                adder[s].values << (f.size() == 3 ? f.at(0).toDouble() : -1);
                gaps[s].values << (f.size() == 3 ? f.at(1).toDouble() : -1);
                rows = f.size() == 3 ? f.at(2).toInt() : -1;
            };
            if (run % 2)
                ours();
            ffprobe[s].values << bench::xargsFfprobe(cpus, dir);
            mediainfo[s].values << bench::mediainfoOnce(cpus, dir);
            if (!(run % 2))
                ours();
        }
    }

    for (int s = 0; s < settings.size(); ++s) {
        std::printf("\n%s:\n", settings.at(s).label);
        bench::printRow("file adder (window's road)", adder[s]);
        bench::printRow("xargs -P$(nproc) ffprobe", ffprobe[s]);
        bench::printRow("mediainfo, one process", mediainfo[s]);
        bench::printRow("longest event-loop gap (ms)", gaps[s]);
        bench::printVerdict("adder", adder[s], ffprobe[s], mediainfo[s]);
        std::printf("; rows %d of %d\n", rows, count);
    }
    return 0;
}
