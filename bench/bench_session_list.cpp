// What the list kept on disk costs: a restore of many rows at start (reading
// and checking the file, then the rows into the list), and keeping the list
// while rows arrive as the adder brings them (batches every 50 ms), beside
// the same arrival with no list kept. Medians of several runs, interleaved.
//
//   bench_session_list [rows] [runs]
// Run it under `taskset -c 0,1` too; the figures depend on the disk.
#include "BenchSupport.h"
#include "FileListModel.h"
#include "SessionList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

FileRow sampleRow(const QString &path, int i)
{
    FileRow r;
    r.FilePath = path;
    r.Duration = QStringLiteral("00:01:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
    r.FileSize = QStringLiteral("%1.2 MB").arg(i % 900);
    const RowState states[] = {RowState::Waiting, RowState::Complete, RowState::Error, RowState::Waiting};
    r.State = states[i % 4];
    return r;
}

// Rows arrive as the adder brings them: `perBatch` rows every 50 ms. The GUI
// thread's time goes to
// guiMs (the rows' insertion, with the keeper's slots and the copy-on-write
// of the rows it holds), the process's CPU time (the writer's thread
// included) to cpuMs; the wall time to the last write is the result.
double arrive(const QString &dir, const QStringList &paths, bool keep, double *guiMs, double *cpuMs, int *writes)
{
    const std::clock_t cpu = std::clock();
    FileListModel list;
    std::unique_ptr<SessionList> store;
    const QString file = dir + QStringLiteral("/keep.list");
    QFile::remove(file);
    if (keep) {
        store = std::make_unique<SessionList>(&list, file);
        store->claim();
        store->start();
    }
    QElapsedTimer wall;
    wall.start();
    qint64 gui = 0;
    const int perBatch = 200;
    int at = 0;
    QTimer batch;
    batch.setInterval(50);
    QObject::connect(&batch, &QTimer::timeout, [&] {
        QVector<FileRow> rows;
        for (int i = 0; i < perBatch && at < paths.size(); ++i, ++at)
            rows.append(sampleRow(paths.at(at), at));
        QElapsedTimer t;
        t.start();
        list.appendRows(rows); // the list's own signals: the store's slots run inside
        gui += t.nsecsElapsed();
        if (at >= paths.size()) {
            batch.stop();
            QTimer::singleShot(SessionList::WriteDelayMs * 2, qApp, &QCoreApplication::quit);
        }
    });
    batch.start();
    QCoreApplication::exec();
    if (store) {
        store->waitForWrites();
        *writes = store->writeCount();
    }
    *guiMs = gui / 1e6;
    *cpuMs = (std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
    return wall.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    const int runs = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;
    QTemporaryDir dir;
    // Sources and outputs that exist, as after a real session.
    QDir().mkpath(dir.filePath(QStringLiteral("src")));
    QStringList paths;
    QVector<FileRow> rows;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("src/clip%1.mp4").arg(i));
        QFile(path).open(QIODevice::WriteOnly);
        paths << path;
        FileRow r = sampleRow(path, i);
        if (r.State == RowState::Complete) {
            r.OutputPath = path + QStringLiteral(".out.mp4");
            QFile(r.OutputPath).open(QIODevice::WriteOnly);
        }
        rows.append(r);
    }
    const QByteArray text = SessionList::serialize(rows, {});
    std::printf("%d rows, list file %.1f MB\n", count, text.size() / 1e6);

    // A restore at start: read, parse and check the file, then the rows in.
    QList<double> readMs, restoreMs, serializeMs;
    for (int i = 0; i < runs; ++i) {
        const QString file = dir.filePath(QStringLiteral("restore.list"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        FileListModel list;
        SessionList store(&list, file);
        store.claim();
        QElapsedTimer t;
        t.start();
        const SessionList::LeftOver found = store.readLeftOver();
        readMs << t.nsecsElapsed() / 1e6;
        t.restart();
        store.restore(found);
        restoreMs << t.nsecsElapsed() / 1e6;
        t.restart();
        (void)SessionList::serialize(list.rows(), {});
        serializeMs << t.nsecsElapsed() / 1e6;
    }
    std::printf("restore at start: read and check %.1f ms, rows into the list %.1f ms (medians of %d)\n",
                bench::median(readMs), bench::median(restoreMs), runs);
    std::printf("one write's text (on the writer's thread): %.1f ms\n", bench::median(serializeMs));

    // Keeping the list while the rows arrive, interleaved with no list.
    QList<double> plainWall, keptWall, keptGui, plainGui, keptCpu, plainCpu;
    QList<double> writeCounts;
    for (int i = 0; i < runs; ++i) {
        for (const bool keep : {i % 2 == 0, i % 2 != 0}) {
            double gui = 0, cpu = 0;
            int writes = 0;
            const double wall = arrive(dir.path(), paths, keep, &gui, &cpu, &writes);
            (keep ? keptWall : plainWall) << wall;
            (keep ? keptGui : plainGui) << gui;
            (keep ? keptCpu : plainCpu) << cpu;
            if (keep)
                writeCounts << writes;
        }
    }
    std::printf("adding %d rows in batches of 200 every 50 ms (medians of %d):\n", count, runs);
    std::printf("  no list kept:  %.0f ms to the end, GUI thread inserting the rows %.1f ms, CPU %.0f ms\n",
                bench::median(plainWall), bench::median(plainGui), bench::median(plainCpu));
    std::printf("  list kept:     %.0f ms to the last write, GUI thread inserting the rows (and copying\n"
                "                 them for the writer) %.1f ms, %.0f writes, CPU %.0f ms (the writer's included)\n",
                bench::median(keptWall), bench::median(keptGui), bench::median(writeCounts),
                bench::median(keptCpu));
    return 0;
}
