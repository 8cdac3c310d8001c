// Adds a folder of short generated clips through the file adder and prints
// the wall time beside a sequential shell loop of `ffmpeg -i` over the same
// files, and the longest gap of the GUI thread's event loop while adding.

#include "FileAdder.h"
#include "FileListModel.h"
#include "Messages.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

bool generateClips(const QString &dir, int count)
{
    const int parallel = qMax(2, QThread::idealThreadCount());
    QList<QProcess *> running;
    int next = 0;
    bool ok = true;
    while (next < count || !running.isEmpty()) {
        while (next < count && running.size() < parallel) {
            auto *p = new QProcess;
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->setStandardInputFile(QProcess::nullDevice());
            const QString d = QString::number(0.5 + (next % 5) * 0.25);
            p->start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=duration=%1:size=160x120:rate=25").arg(d), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=%1").arg(d),
                      QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                      QStringLiteral("-shortest"), QStringLiteral("-y"),
                      QDir(dir).filePath(QStringLiteral("clip %1.mp4").arg(next, 3, 10, QLatin1Char('0')))});
            running << p;
            ++next;
        }
        QProcess *p = running.takeFirst();
        p->waitForFinished(120000);
        ok = ok && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        delete p;
    }
    return ok;
}

double shellLoopSeconds(const QString &dir)
{
    QProcess sh;
    sh.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    sh.start(QStringLiteral("sh"),
             {QStringLiteral("-c"),
              QStringLiteral("for f in \"$1\"/*; do ffmpeg -hide_banner -i \"$f\" >/dev/null 2>&1; done"),
              QStringLiteral("sh"), dir});
    sh.waitForFinished(-1);
    return t.elapsed() / 1000.0;
}

struct AddRun
{
    double seconds = 0;
    double longestGapMs = 0;
    int rows = 0;
    int messages = 0;
};

class CountingSink : public MessageSink
{
public:
    void showMessage(MessageKind, const QString &text) override
    {
        ++count;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    int count = 0;
};

AddRun adderRun(const QString &dir, int probes)
{
    AddRun run;
    CountingSink sink;
    ScopedMessageSink scoped(&sink);
    FileListModel model;
    FileAdder adder(&model);
    if (probes > 0)
        adder.setMaxConcurrentProbes(probes);

    // A 5 ms ticker: the longest gap between two ticks is the longest time
    // the event loop could not run.
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        run.longestGapMs = qMax(run.longestGapMs, sinceTick.nsecsElapsed() / 1e6);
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
    run.seconds = wall.elapsed() / 1000.0;
    ticker.stop();
    run.rows = model.rowCount();
    run.messages = sink.count;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qunsetenv("KESTROVID_FFMPEG");
    // bench_add_folder [clip count]
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300;

    QTemporaryDir dir;
    if (!dir.isValid() || !generateClips(dir.path(), count)) {
        std::fprintf(stderr, "could not generate the clips\n");
        return 1;
    }
    std::printf("clips: %d short mp4 clips (0.5-1.5 s, 160x120), cores: %d\n", count, QThread::idealThreadCount());

    // Warm the file cache and the encoder's pages once, for both sides alike.
    shellLoopSeconds(dir.path());
    const double loop = shellLoopSeconds(dir.path());
    std::printf("sequential shell loop of ffmpeg -i:  %.2f s\n", loop);

    // The default (one probe per core), then 4 at once as on a 4-core machine.
    for (int probes : {0, 0, 4}) {
        const AddRun r = adderRun(dir.path(), probes);
        std::printf("add folder, %2d probes at once:       %.2f s  (%.1fx faster), rows %d, messages %d, "
                    "longest event-loop gap %.1f ms\n",
                    probes > 0 ? probes : QThread::idealThreadCount(), r.seconds, loop / r.seconds, r.rows,
                    r.messages, r.longestGapMs);
    }
    return 0;
}
