// The batch with the real encoder: generated clips, real conversions, ffprobe.
#include "AutoJobs.h"
#include "BatchConverter.h"
#include "MachineLoad.h"
#include "FileListModel.h"
#include "SessionEnder.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sched.h>
#endif
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

#include <functional>

namespace {

// Holds this process to its first usable CPU; the returned call lets it go
// again (empty when the affinity cannot be set).
std::function<void()> holdToOneCpu()
{
#ifdef Q_OS_LINUX
    cpu_set_t all;
    if (sched_getaffinity(0, sizeof all, &all) != 0)
        return {};
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0)
        return {};
    return [all] { sched_setaffinity(0, sizeof all, &all); };
#else
    DWORD_PTR all = 0;
    DWORD_PTR system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &all, &system) || all == 0)
        return {};
    if (!::SetProcessAffinityMask(::GetCurrentProcess(), all & ~(all - 1)))
        return {};
    return [all] { ::SetProcessAffinityMask(::GetCurrentProcess(), all); };
#endif
}

const QString kWaiting = QStringLiteral("Waiting Conversion");
constexpr int kBatchTimeoutMs = 90000;

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

bool isNumber(const QString &s)
{
    bool ok = false;
    s.toInt(&ok);
    return ok;
}

BatchConversionOptions mpeg4Mp4()
{
    return BatchConversionOptions{QStringLiteral("-c:v mpeg4 -q:v 5 -c:a aac"), {}, QStringLiteral("mp4"), {}};
}

// Every Status the list has shown, row by row, in order.
class StatusLog
{
public:
    explicit StatusLog(FileListModel *list)
    {
        QObject::connect(list, &FileListModel::dataChanged, list,
                         [this, list](const QModelIndex &from, const QModelIndex &to) {
                             if (from.column() > FileListModel::ColStatus || to.column() < FileListModel::ColStatus)
                                 return;
                             for (int r = from.row(); r <= to.row(); ++r)
                                 entries.append({r, list->status(r)});
                         });
    }
    QStringList of(int row) const
    {
        QStringList out;
        for (const auto &e : entries) {
            if (e.first == row && (out.isEmpty() || out.last() != e.second))
                out << e.second;
        }
        return out;
    }
    // Position of the first entry of row with this status, or -1.
    int indexOf(int row, const QString &status) const
    {
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).first == row && entries.at(i).second == status)
                return i;
        }
        return -1;
    }
    QList<QPair<int, QString>> entries;
};

// The most conversions the batch had running at once.
class RunningPeak
{
public:
    explicit RunningPeak(BatchConverter *batch)
    {
        QObject::connect(batch, &BatchConverter::fileStarted, batch,
                         [this, batch] { peak = qMax(peak, batch->runningCount() + 1); });
    }
    int peak = 0;
};

BatchConversionOptions realtimeMpeg4Mp4()
{
    BatchConversionOptions o = mpeg4Mp4();
    o.parametersText = QStringLiteral("-vf realtime ") + o.parametersText;
    return o;
}

// A machine whose load the test sets.
class StandInLoad : public MachineLoad
{
public:
    int usableCores() const override { return cores; }
    std::optional<double> idleCoresSinceLastCall() override
    {
        ++readings;
        if (switching)
            switching->jobsChanged(); // every reading spans a job's start or end
        return idle;
    }
    std::optional<double> othersBusyCores() const override { return others; }
    std::optional<qint64> availableMemory() const override { return memory; }

    int cores = 4;
    std::optional<double> idle = 0;
    std::optional<double> others; // unknown unless set
    qint64 memory = 8ll << 30;
    int readings = 0;
    AutoJobs *switching = nullptr;
};

} // namespace

class tst_BatchRun : public QObject
{
    Q_OBJECT

private:
    // A fresh list, batch and folders for every test.
    struct Fixture
    {
        QTemporaryDir dir;
        FileListModel list;
        BatchConverter batch{&list};
        RecordingSessionEnder ender;
        testsupport::RecordingSink sink;
        StatusLog log{&list};
        QString src;
        QString out;

        Fixture()
        {
            src = dir.filePath(QStringLiteral("src"));
            out = dir.filePath(QStringLiteral("out"));
            QDir().mkpath(src);
            batch.setSessionEnder(&ender);
            batch.setOutputFolder(false, out);
            batch.setOptionsProvider(mpeg4Mp4);
        }
        QString clip(const QString &name, double seconds = 2)
        {
            const QString path = QDir(src).filePath(name);
            if (!testsupport::makeClip(path, seconds, {QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                                       QStringLiteral("-c:a"), QStringLiteral("aac")},
                                       QStringLiteral("160x120")))
                return QString();
            return path;
        }
        int add(const QString &path, const QString &duration = QStringLiteral("00:00:02"),
                RowState state = RowState::Waiting, int tick = 0,
                const ConversionProgress &progress = ConversionProgress())
        {
            FileRow r;
            r.FilePath = path;
            r.Duration = duration;
            r.State = state;
            r.Progress = progress;
            r.CheckBox = tick;
            r.FileSize = QStringLiteral("1 KB");
            return list.appendRow(r);
        }
        // Everything in the output folder, hidden files included.
        QStringList outputs() const
        {
            return QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        }
        QColor statusColor(int row) const { return list.cellColor(row, FileListModel::ColStatus); }
        // A file the encoder cannot read.
        QString broken(const QString &name)
        {
            const QString path = QDir(src).filePath(name);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(4096, 'x')) != 4096)
                return QString();
            return path;
        }
    };

    // Runs a batch to its end; returns finished's argument through anyStarted.
    static bool runBatch(Fixture &f, bool selectedOnly, bool *anyStarted)
    {
        QSignalSpy finished(&f.batch, &BatchConverter::finished);
        if (!f.batch.ConvertBatch(selectedOnly))
            return false;
        if (!f.batch.isConverting())
            return false;
        if (!finished.wait(kBatchTimeoutMs) || finished.size() != 1)
            return false;
        *anyStarted = finished.at(0).at(0).toBool();
        return !f.batch.isConverting();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (testsupport::realEncoder().isEmpty())
            QSKIP("ffmpeg is not installed");
    }

    // Three rows: converted in list order, each through "Starting..." and
    // percentages to a green "Complete"; outputs are real files, sources untouched.
    void convertsAllRowsInOrder()
    {
        Fixture f;
        QStringList sources;
        QList<QByteArray> hashes;
        for (const char *name : {"one.avi", "two.mkv", "three.mp4"}) {
            const QString path = f.clip(QString::fromLatin1(name));
            QVERIFY(!path.isEmpty());
            sources << path;
            hashes << fileHash(path);
            f.add(path);
        }
        // The options as a ready-made argument list this time.
        f.batch.setOptionsProvider([] {
            return BatchConversionOptions{QStringLiteral("-c:v mpeg4 -c:a aac"),
                                     {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                      QStringLiteral("aac")},
                                     QStringLiteral("mp4"), {}};
        });
        f.batch.setShutdownAfterConversion(true);
        QSignalSpy started(&f.batch, &BatchConverter::started);
        QSignalSpy fileStarted(&f.batch, &BatchConverter::fileStarted);

        bool any = false;
        QVERIFY(runBatch(f, false, &any));
        QVERIFY(any);
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.at(0).at(0).toBool(), false);

        QCOMPARE(fileStarted.size(), 3);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(fileStarted.at(row).at(0).toInt(), row);
            const QStringList seen = f.log.of(row);
            QCOMPARE(seen.first(), QStringLiteral("Starting..."));
            QCOMPARE(seen.last(), QStringLiteral("Complete"));
            QVERIFY2(std::any_of(seen.begin(), seen.end(), isNumber), qPrintable(seen.join(QLatin1Char('|'))));
            QCOMPARE(f.statusColor(row), QColor(113, 177, 98));
            if (row > 0) // the next row starts only once the previous one is done
                QVERIFY(f.log.indexOf(row, "Starting...") > f.log.indexOf(row - 1, "Complete"));
            QCOMPARE(fileHash(sources.at(row)), hashes.at(row));
        }
        QCOMPARE(fileStarted.at(2).at(1).toString(), sources.at(2));
        QCOMPARE(fileStarted.at(2).at(2).toString(), testsupport::shown(QDir(f.out).filePath("three.mp4")));
        QCOMPARE(f.outputs(), (QStringList{"one.mp4", "three.mp4", "two.mp4"}));
        for (const QString &name : f.outputs()) {
            const auto p = testsupport::probe(QDir(f.out).filePath(name));
            QVERIFY2(p.ok, qPrintable(name));
            QCOMPARE(p.videoCodec, QStringLiteral("mpeg4"));
            QCOMPARE(p.audioCodec, QStringLiteral("aac"));
            QCOMPARE(p.width, 160);
            QVERIFY(p.duration > 1.5 && p.duration < 2.5);
        }
        QVERIFY2(f.sink.messages.isEmpty(), qPrintable(f.sink.texts().join(QLatin1Char('|'))));
        QCOMPARE(f.ender.modes, QList<int>{8});
    }

    // "Convert Selected" takes ticked rows only; with none ticked nothing runs
    // and the machine stays on.
    void selectedOnly()
    {
        Fixture f;
        for (const char *name : {"a.avi", "b.avi", "c.avi"}) {
            const QString path = f.clip(QString::fromLatin1(name));
            QVERIFY(!path.isEmpty());
            f.add(path);
        }
        f.batch.setShutdownAfterConversion(true);

        bool any = true;
        QVERIFY(runBatch(f, true, &any));
        QVERIFY(!any);
        QVERIFY(f.log.entries.isEmpty());
        QVERIFY(!QFileInfo::exists(f.out));
        QVERIFY(f.ender.modes.isEmpty());

        f.list.setCheckBox(1, -1); // as the grid ticks
        QVERIFY(runBatch(f, true, &any));
        QVERIFY(any);
        QCOMPARE(f.list.status(0), kWaiting);
        QCOMPARE(f.list.status(1), QStringLiteral("Complete"));
        QCOMPARE(f.list.status(2), kWaiting);
        QCOMPARE(f.outputs(), QStringList{"b.mp4"});
        QCOMPARE(f.ender.modes, QList<int>{8});
    }

    // Only "Waiting Conversion" and "Cancelled" rows are taken.
    void takesOnlyWaitingAndCancelledRows()
    {
        Fixture f;
        const QStringList statuses{"Complete", "Error", "Cancelled", "Unkown Format", "50", kWaiting};
        const RowState states[] = {RowState::Complete,    RowState::Error,      RowState::Cancelled,
                                   RowState::Unsupported, RowState::Converting, RowState::Waiting};
        for (int i = 0; i < statuses.size(); ++i) {
            const QString path = f.clip(QStringLiteral("c%1.avi").arg(i));
            QVERIFY(!path.isEmpty());
            f.add(path, QStringLiteral("00:00:02"), states[i], 0, ConversionProgress::percentDone(50));
        }
        QSignalSpy fileStarted(&f.batch, &BatchConverter::fileStarted);
        bool any = false;
        QVERIFY(runBatch(f, false, &any));
        QVERIFY(any);
        QCOMPARE(fileStarted.size(), 2);
        QCOMPARE(fileStarted.at(0).at(0).toInt(), 2);
        QCOMPARE(fileStarted.at(1).at(0).toInt(), 5);
        for (int i : {0, 1, 3, 4})
            QCOMPARE(f.list.status(i), statuses.at(i));
        QCOMPARE(f.list.status(2), QStringLiteral("Complete"));
        QCOMPARE(f.list.status(5), QStringLiteral("Complete"));
        QCOMPARE(f.statusColor(2), QColor(113, 177, 98));
        QCOMPARE(f.outputs(), (QStringList{"c2.mp4", "c5.mp4"}));
        QVERIFY(f.ender.modes.isEmpty()); // the option is off
    }

    // Stop during the second of three: it ends "Cancelled" with nothing left
    // behind, the third is not reached, and the power-off still follows.
    void stopDuringSecondFile()
    {
        Fixture f;
        const QString first = f.clip("first.avi");
        const QString second = f.clip("second.avi", 4);
        const QString third = f.clip("third.avi");
        QVERIFY(!first.isEmpty() && !second.isEmpty() && !third.isEmpty());
        f.add(first);
        f.add(second, QStringLiteral("00:00:04"));
        f.add(third);
        // The second file is paced to real time so the stop lands mid-run.
        f.batch.setOptionsProvider([&f] { return f.batch.currentRow() == 1 ? realtimeMpeg4Mp4() : mpeg4Mp4(); });
        f.batch.setShutdownAfterConversion(true);
        QSignalSpy stopped(&f.batch, &BatchConverter::stopped);
        QSignalSpy finished(&f.batch, &BatchConverter::finished);
        bool stopAsked = false;
        connect(&f.list, &FileListModel::dataChanged, &f.list, [&](const QModelIndex &i) {
            if (!stopAsked && i.row() == 1 && i.column() == FileListModel::ColStatus
                && isNumber(f.list.status(1))) {
                stopAsked = true;
                QTimer::singleShot(0, &f.batch, &BatchConverter::stop); // as a click would
            }
        });

        QVERIFY(f.batch.ConvertBatch(false));
        QVERIFY(finished.wait(kBatchTimeoutMs));
        QVERIFY(stopAsked);
        QCOMPARE(stopped.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);

        QCOMPARE(f.list.status(0), QStringLiteral("Complete"));
        QCOMPARE(f.list.status(1), QStringLiteral("Cancelled"));
        QCOMPARE(f.statusColor(1), QColor(220, 10, 10));
        QCOMPARE(f.list.status(2), kWaiting);
        QVERIFY(f.log.of(2).isEmpty());
        QCOMPARE(f.outputs(), QStringList{"first.mp4"}); // no second.mp4, no temporary file
        QVERIFY(f.sink.messages.isEmpty()); // a stop is no failure
        QCOMPARE(f.ender.modes, QList<int>{8});
        QTRY_VERIFY(testsupport::childProcesses().isEmpty());

        // The cancelled row is taken again, and the third with it.
        f.batch.setOptionsProvider(mpeg4Mp4);
        f.batch.setShutdownAfterConversion(false);
        bool any = false;
        QVERIFY(runBatch(f, false, &any));
        QCOMPARE(f.list.status(1), QStringLiteral("Complete"));
        QCOMPARE(f.list.status(2), QStringLiteral("Complete"));
        QCOMPARE(f.statusColor(1), QColor(113, 177, 98));
        QCOMPARE(f.outputs(), (QStringList{"first.mp4", "second.mp4", "third.mp4"}));
        QCOMPARE(f.ender.modes, QList<int>{8});
    }

    // After Stop the window gives "Remove Selected" back at once; removing rows
    // before the stopped files have ended must not move their statuses to
    // other rows: each is found again by path, one running or several.
    void rowsRemovedWhileStoppedFileEnds_data()
    {
        QTest::addColumn<int>("running");
        QTest::newRow("one running") << 1;
        QTest::newRow("two at once") << 2;
    }

    void rowsRemovedWhileStoppedFileEnds()
    {
        QFETCH(int, running);
        Fixture f;
        const QString done = f.clip("done.avi");
        QVERIFY(!done.isEmpty());
        f.add(done, QStringLiteral("00:00:02"), RowState::Complete, 1);
        QStringList paths;
        for (int i = 0; i < running; ++i) {
            paths << f.clip(i == 0 ? QStringLiteral("running.avi") : QStringLiteral("running%1.avi").arg(i), 4);
            QVERIFY(!paths.last().isEmpty());
            f.add(paths.last(), QStringLiteral("00:00:04"));
        }
        f.batch.setOptionsProvider(realtimeMpeg4Mp4);
        f.batch.setMaxJobs(running);
        QSignalSpy finished(&f.batch, &BatchConverter::finished);
        bool removed = false;
        connect(&f.list, &FileListModel::dataChanged, &f.list, [&] {
            if (removed || f.list.rowCount() != running + 1)
                return;
            for (int row = 1; row <= running; ++row)
                if (!isNumber(f.list.status(row)))
                    return;
            removed = true;
            QTimer::singleShot(0, &f.list, [&f] {
                f.batch.stop();
                f.list.removeSelected(); // the ticked, finished row goes
            });
        });

        QVERIFY(f.batch.ConvertBatch(false));
        QVERIFY(finished.wait(kBatchTimeoutMs));
        QVERIFY(removed);
        QCOMPARE(f.list.rowCount(), running);
        for (int row = 0; row < running; ++row) {
            QCOMPARE(f.list.row(row).FilePath, paths.at(row));
            QCOMPARE(f.list.status(row), QStringLiteral("Cancelled"));
            QCOMPARE(f.statusColor(row), QColor(220, 10, 10));
        }
        QVERIFY(f.outputs().isEmpty());
    }

    // A file the encoder cannot read ends "Error" in red; the next one still runs.
    void unreadableRowEndsErrorAndBatchGoesOn()
    {
        Fixture f;
        const QString broken = f.broken("broken.mp4");
        QVERIFY(!broken.isEmpty());
        const QString good = f.clip("good.avi");
        QVERIFY(!good.isEmpty());
        f.add(broken);
        f.add(good);

        bool any = false;
        QVERIFY(runBatch(f, false, &any));
        QVERIFY(any);
        const QStringList seen = f.log.of(0);
        QVERIFY2(seen.contains("Unknown format") && seen.contains("-1"), qPrintable(seen.join('|')));
        QCOMPARE(seen.last(), QStringLiteral("Error"));
        QCOMPARE(f.statusColor(0), QColor(220, 10, 10));
        QCOMPARE(f.list.status(1), QStringLiteral("Complete"));
        QCOMPARE(f.outputs(), QStringList{"good.mp4"});
        QCOMPARE(f.sink.messages.size(), 1);
        QCOMPARE(f.sink.messages.at(0).first, MessageKind::Error);
        QVERIFY(f.sink.messages.at(0).second.startsWith("Error converting file: broken.mp4\r\n"));
    }

    // The duration text decides percentages or seconds; a bad one ends the row
    // before the encoder runs.
    void durationText_data()
    {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("kind"); // percent, seconds, error
        QTest::newRow("known length") << "00:00:02" << "percent";
        QTest::newRow("empty: unknown length") << "" << "seconds";
        QTest::newRow("two parts") << "00:02" << "error";
        QTest::newRow("not a number") << "00:zz:02" << "error";
    }

    void durationText()
    {
        QFETCH(QString, duration);
        QFETCH(QString, kind);
        Fixture f;
        const QString path = f.clip("clip.avi");
        QVERIFY(!path.isEmpty());
        f.add(path, duration);
        f.batch.setOutputFolder(true, QString()); // beside the source this time

        bool any = false;
        QVERIFY(runBatch(f, false, &any));
        QVERIFY(any);
        const QStringList seen = f.log.of(0);
        const QString output = QDir(f.src).filePath("clip.mp4");
        if (kind == QLatin1String("error")) {
            QCOMPARE(seen, QStringList{"Error"}); // never "Starting..."
            QCOMPARE(f.statusColor(0), QColor(220, 10, 10));
            QVERIFY(!QFileInfo::exists(output));
            return;
        }
        QCOMPARE(seen.first(), QStringLiteral("Starting..."));
        QCOMPARE(seen.last(), QStringLiteral("Complete"));
        const QStringList middle = seen.mid(1, seen.size() - 2);
        QVERIFY(!middle.isEmpty());
        for (const QString &s : middle) {
            if (kind == QLatin1String("percent"))
                QVERIFY2(isNumber(s), qPrintable(s));
            else
                QVERIFY2(s.endsWith(" Seconds Converted") && !isNumber(s), qPrintable(s));
        }
        QVERIFY(testsupport::probe(output).ok);
    }

    // No folder for the output: the user is told once per file, each row ends
    // "Error" without running the encoder.
    void outputFolderCannotBeMade()
    {
        Fixture f;
        QFile blocker(f.dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        f.batch.setOutputFolder(false, f.dir.filePath("blocker/out"));
        for (const char *name : {"a.avi", "b.avi"}) {
            const QString path = f.clip(QString::fromLatin1(name));
            QVERIFY(!path.isEmpty());
            f.add(path);
        }
        QSignalSpy fileFinished(&f.batch, &BatchConverter::fileFinished);
        bool any = false;
        QVERIFY(runBatch(f, false, &any));
        QVERIFY(any);
        QCOMPARE(fileFinished.size(), 2);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(fileFinished.at(row).at(2).toString(), QString()); // nothing was saved
            QCOMPARE(f.log.of(row), QStringList{"Error"});
            QCOMPARE(f.statusColor(row), QColor(220, 10, 10));
        }
        // The fixed text, then what stands in the way.
        QCOMPARE(f.sink.texts(), QStringList(2, "Output Folder is not exist and can not be created.\r\n"
                                                    + testsupport::shown(blocker.fileName()) + " is a file, not a folder."));
        QCOMPARE(f.sink.messages.at(0).first, MessageKind::Error);
    }

    // The output's name is taken after it was chosen and before the encoder
    // ends: the row completes under the next free name, which fileFinished
    // gives, and whatever holds the name is left as it was.
    void nameTakenWhileConverting_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("link to a file") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("plain file") << "file";
    }
    void nameTakenWhileConverting()
    {
        QFETCH(QString, holder);
        if (holder != "file")
            KV_LINUX_ONLY("symbolic links");
        Fixture f;
        const QString a = f.clip("a.avi");
        QVERIFY(!a.isEmpty());
        f.add(a);
        const QString name = QDir(f.out).filePath("a.mp4");
        const QString target = f.dir.filePath("target.mp4");
        QString announced;
        connect(&f.batch, &BatchConverter::fileStarted, &f.batch, [&](int, const QString &, const QString &out) {
            announced = out;
            testsupport::takeName(holder, out, target);
        });
        QSignalSpy fileFinished(&f.batch, &BatchConverter::fileFinished);
        bool any = false;
        QVERIFY(runBatch(f, false, &any));
        QCOMPARE(announced, testsupport::shown(name));
        QVERIFY2(f.sink.messages.isEmpty(), qPrintable(f.sink.texts().join('|')));
        QCOMPARE(f.list.status(0), QStringLiteral("Complete"));
        QCOMPARE(fileFinished.size(), 1);
        QCOMPARE(fileFinished.at(0).at(1).value<RowState>(), RowState::Complete);
        const QString saved = testsupport::shown(QDir(f.out).filePath("a_Converted.mp4"));
        QCOMPARE(fileFinished.at(0).at(2).toString(), saved);
        QCOMPARE(f.list.row(0).OutputPath, saved); // the row follows the name it was saved under
        QVERIFY(testsupport::probe(saved).ok);
        QCOMPARE(testsupport::nameHolderChange(holder, name, target), QString());
    }

    void emptyList()
    {
        Fixture f;
        f.batch.setShutdownAfterConversion(true);
        QSignalSpy started(&f.batch, &BatchConverter::started);
        QVERIFY(!f.batch.ConvertBatch(false));
        QVERIFY(!f.batch.ConvertBatch(true));
        QVERIFY(!f.batch.isConverting());
        QCOMPARE(started.size(), 0);
        QCOMPARE(f.sink.messages.size(), 2);
        QCOMPARE(f.sink.messages.at(0).first, MessageKind::Information);
        QCOMPARE(f.sink.messages.at(0).second, QStringLiteral("The list is empty, Please add Video files from step 1"));
        QVERIFY(testsupport::deliverPostedEvents());
        QVERIFY(f.ender.modes.isEmpty());
    }

    // Format and folder are asked for when each file starts, and a file added
    // while the batch runs is converted too.
    void choicesPerFileAndRowsAddedDuringBatch()
    {
        Fixture f;
        const QString a = f.clip("a.avi");
        const QString b = f.clip("b.mkv");
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        f.add(a);
        int formatAsked = 0;
        f.batch.setOptionsProvider([&formatAsked] {
            ++formatAsked;
            return formatAsked == 1 ? mpeg4Mp4()
                                    : BatchConversionOptions{QStringLiteral("-c:v mpeg4 -c:a libmp3lame"), {},
                                                        QStringLiteral("avi"), {}};
        });
        int folderAsked = 0;
        const QString out = f.out;
        f.batch.setOutputFolderProvider([&folderAsked, out] {
            ++folderAsked;
            return folderAsked == 1 ? OutputFolderChoice{false, out} : OutputFolderChoice{true, QString()};
        });
        connect(&f.batch, &BatchConverter::fileStarted, &f.batch, [&](int row) {
            if (row == 0)
                f.add(b); // a drop on the list
        });

        QSignalSpy finished(&f.batch, &BatchConverter::finished);
        QVERIFY(f.batch.ConvertBatch(false));
        QVERIFY(!f.batch.ConvertBatch(false)); // one batch at a time
        QVERIFY(finished.wait(kBatchTimeoutMs));
        QCOMPARE(formatAsked, 2);
        QCOMPARE(folderAsked, 2);
        QCOMPARE(f.list.status(0), QStringLiteral("Complete"));
        QCOMPARE(f.list.status(1), QStringLiteral("Complete"));
        QVERIFY(testsupport::probe(QDir(f.out).filePath("a.mp4")).ok);
        const auto p = testsupport::probe(QDir(f.src).filePath("b.avi"));
        QVERIFY(p.ok);
        QCOMPARE(p.formatName, QStringLiteral("avi"));
        QCOMPARE(p.audioCodec, QStringLiteral("mp3"));
    }

    // Auto: one conversion per four cores, one to four.
    void autoJobCount_data()
    {
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("jobs");
        QTest::newRow("unknown") << -1 << 1;
        QTest::newRow("1 core") << 1 << 1;
        QTest::newRow("2 cores") << 2 << 1;
        QTest::newRow("7 cores") << 7 << 1;
        QTest::newRow("8 cores") << 8 << 2;
        QTest::newRow("15 cores") << 15 << 3;
        QTest::newRow("16 cores") << 16 << 4;
        QTest::newRow("64 cores") << 64 << 4;
    }

    void autoJobCount()
    {
        QFETCH(int, cores);
        QFETCH(int, jobs);
        QCOMPARE(BatchConverter::autoJobCount(cores), jobs);
        QCOMPARE(BatchConverter::jobCount(0), BatchConverter::autoJobCount());
        QCOMPARE(BatchConverter::jobCount(3), 3);
        Fixture f;
        f.batch.setMaxJobs(9);
        QCOMPARE(f.batch.maxJobs(), 8);
        f.batch.setMaxJobs(0);
        QCOMPARE(f.batch.maxJobs(), 1);
    }

    // Auto's decision fed one reading after another ("idle/others", "-" for
    // others unknown, "?" for no reading, "s" for a reading over a job's start
    // or end): the limit after each. "before" is what the cores did between
    // the first look and the batch's start (empty: no look).
    void autoDecidesFromReadings_data()
    {
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("coreLimit"); // a Slurm task's CPUs, 0: all
        QTest::addColumn<int>("floor");
        QTest::addColumn<int>("files");     // jobs the batch could run
        QTest::addColumn<qint64>("memory");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("startsAt");
        QTest::addColumn<QString>("readings");
        QTest::addColumn<QString>("limits");
        const qint64 plenty = qint64(8) << 30;
        QTest::newRow("idle cores, all ours") << 4 << 0 << 1 << 8 << plenty << "3.9/0.1" << 4 << "0/0" << "4";
        QTest::newRow("others use two of eight") << 8 << 0 << 2 << 8 << plenty << "6/2" << 6 << "0/2.5 0/3" << "6 6";
        QTest::newRow("others use a little") << 8 << 0 << 2 << 8 << plenty << "7.4/0.6" << 8 << "" << "";
        QTest::newRow("others use most of a core") << 4 << 0 << 1 << 8 << plenty << "3/0.95" << 3 << "" << "";
        QTest::newRow("fewer files than cores") << 15 << 0 << 3 << 8 << plenty << "14.8/0.2" << 8 << "" << "";
        QTest::newRow("others use every core") << 8 << 0 << 2 << 8 << plenty << "0/8" << 2 << "0/5 0.05/4 0/6" << "2 2 2";
        QTest::newRow("others squeezed, idle at a job's end")
            << 8 << 0 << 2 << 8 << plenty << "0/8" << 2 << "1.5/5s 0/5" << "2 2";
        QTest::newRow("others' work ends") << 8 << 0 << 2 << 8 << plenty << "0/8" << 2 << "0/7 5/0" << "2 8";
        QTest::newRow("a task of two CPUs") << 8 << 2 << 1 << 8 << plenty << "7/0" << 2 << "7/0" << "2";
        QTest::newRow("short of memory") << 4 << 0 << 1 << 8 << (qint64(100) << 20) << "3.9/0" << 1 << "3.9/0" << "1";
        QTest::newRow("memory for two more") << 8 << 0 << 1 << 8 << (qint64(1) << 30) << "7.9/0" << 3 << "" << "";
        QTest::newRow("no look: the first reading counts over the start")
            << 4 << 0 << 1 << 8 << plenty << "" << 1 << "2/0s 0/0" << "4 4";
        QTest::newRow("no look: later readings over a switch do not")
            << 8 << 0 << 2 << 8 << plenty << "" << 2 << "0/8s 2/3s 2/3" << "2 2 5";
        QTest::newRow("others unknown: a job per idle core") << 4 << 0 << 1 << 8 << plenty << "" << 1
                                                              << "3/-s 3/- 0.5/-" << "1 4 4";
        QTest::newRow("others unknown: a fifth of a core") << 4 << 0 << 1 << 8 << plenty << "" << 1
                                                            << "0.2/- 0.05/- 0.2/-" << "1 1 2";
        QTest::newRow("others unknown: idle only between jobs")
            << 4 << 0 << 1 << 8 << plenty << "" << 1 << "3/-s 3/-s 3/-s" << "1 1 1";
        QTest::newRow("nothing read") << 4 << 0 << 1 << 8 << plenty << "?" << 1 << "? ?" << "1 1";
        QTest::newRow("never fewer than the floor") << 2 << 0 << 3 << 8 << plenty << "2/0" << 3 << "2/0" << "3";
        QTest::newRow("never lowered") << 4 << 0 << 1 << 8 << plenty << "3.9/0" << 4 << "0/4" << "4";
    }

    void autoDecidesFromReadings()
    {
        QFETCH(int, cores);
        QFETCH(int, coreLimit);
        QFETCH(int, floor);
        QFETCH(int, files);
        QFETCH(qint64, memory);
        QFETCH(QString, before);
        QFETCH(int, startsAt);
        QFETCH(QString, readings);
        QFETCH(QString, limits);
        StandInLoad load;
        load.cores = cores;
        load.memory = memory;
        AutoJobs jobs;
        jobs.setMachineLoad(&load);
        jobs.setInterval(24 * 3600 * 1000); // only the readings below
        jobs.setCoreLimit(coreLimit);
        // "idle/others" with "s" for a job switch; "?" is no reading.
        auto feed = [&](QString text) {
            const bool switched = text.endsWith(QLatin1Char('s'));
            if (switched)
                text.chop(1);
            const QStringList parts = text.split(QLatin1Char('/'));
            load.idle = text == QLatin1String("?") ? std::nullopt : std::optional<double>(parts.value(0).toDouble());
            load.others = parts.value(1, QStringLiteral("-")) == QLatin1String("-")
                              ? std::nullopt
                              : std::optional<double>(parts.value(1).toDouble());
            if (switched)
                jobs.jobsChanged();
        };
        if (!before.isEmpty()) {
            feed(before);
            jobs.lookNow();
        }
        jobs.start(floor, [files] { return files; });
        QCOMPARE(jobs.limit(), startsAt);
        QStringList seen;
        for (const QString &reading : readings.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            feed(reading);
            jobs.sample();
            seen << QString::number(jobs.limit());
        }
        QCOMPARE(seen.join(QLatin1Char(' ')), limits);
        jobs.stop();
        QCOMPARE(jobs.limit(), floor);
    }

    // In a batch: Auto starts at its floor and adds jobs while the usable
    // cores are not all busy, up to the cores; a busy machine or one short
    // of memory gets no more. Encoders that run until stopped stand in.
    void autoAddsJobsWhileCoresStayIdle_data()
    {
        QTest::addColumn<double>("idle");
        QTest::addColumn<qint64>("memory");
        QTest::addColumn<bool>("switching"); // every reading over a job's start or end
        QTest::addColumn<int>("jobs");       // running once the readings have settled
        QTest::addColumn<int>("coreLimit");  // the cores that are ours (a Slurm task's), 0: all
        QTest::newRow("idle cores") << 3.0 << (qint64(8) << 30) << false << 4 << 0;
        QTest::newRow("a fifth of a core idle") << 0.2 << (qint64(8) << 30) << false << 4 << 0;
        QTest::newRow("no idle core") << 0.05 << (qint64(8) << 30) << false << 1 << 0;
        QTest::newRow("short of memory") << 3.0 << (qint64(100) << 20) << false << 1 << 0;
        QTest::newRow("idle only between jobs") << 3.0 << (qint64(8) << 30) << true << 1 << 0;
        QTest::newRow("a task of two CPUs") << 3.0 << (qint64(8) << 30) << false << 2 << 2;
    }

    void autoAddsJobsWhileCoresStayIdle()
    {
        QFETCH(double, idle);
        QFETCH(qint64, memory);
        QFETCH(bool, switching);
        QFETCH(int, jobs);
        QFETCH(int, coreLimit);
        KV_LINUX_ONLY("a shell-script stand-in encoder");
        Fixture f;
        const QString encoder = testsupport::writeFakeEncoder(f.dir.path(), QStringLiteral("exec sleep 120"));
        qputenv("KESTROVID_FFMPEG", encoder.toUtf8());
        for (int i = 0; i < 6; ++i) {
            const QString source = QDir(f.src).filePath(QStringLiteral("clip%1.avi").arg(i));
            QVERIFY(testsupport::writeText(source, "stand-in\n"));
            f.add(source);
        }
        StandInLoad load;
        load.idle = idle;
        load.memory = memory;
        load.switching = switching ? f.batch.autoJobs() : nullptr;
        f.batch.autoJobs()->setMachineLoad(&load);
        f.batch.autoJobs()->setInterval(10);
        f.batch.autoJobs()->setWindow(2);
        f.batch.autoJobs()->setCoreLimit(coreLimit);
        f.batch.setMaxJobs(1);
        f.batch.setAutoJobs(true);
        RunningPeak peak(&f.batch);
        QSignalSpy finished(&f.batch, &BatchConverter::finished);
        QVERIFY(f.batch.ConvertBatch(false));
        QTRY_COMPARE_WITH_TIMEOUT(f.batch.runningCount(), jobs, 30000);
        // Many more readings change nothing: the ceiling or the floor holds.
        const int seen = load.readings;
        QTRY_VERIFY_WITH_TIMEOUT(load.readings >= seen + 20, 30000);
        QCOMPARE(f.batch.runningCount(), jobs);
        QCOMPARE(peak.peak, jobs);
        f.batch.stop();
        QVERIFY(finished.wait(kBatchTimeoutMs));
        qunsetenv("KESTROVID_FFMPEG");
        // The next batch starts at the floor again.
        QCOMPARE(f.batch.jobLimit(), 1);
    }

    // The real machine's accounting (/proc on Linux, GetSystemTimes and
    // GlobalMemoryStatusEx on Windows): the cores of this process's
    // affinity, idle cores between two readings within them, some memory.
    void machineLoadReadsTheKernel()
    {
        MachineLoad machine;
        QVERIFY(machine.usableCores() >= 1);
        QVERIFY(machine.usableCores() <= QThread::idealThreadCount());
        QVERIFY(!machine.idleCoresSinceLastCall()); // the first reading only starts the count
        // A reading needs the clock to have ticked since the last one.
        std::optional<double> idle;
        for (int i = 0; i < 200 && !idle; ++i) {
            QTest::qWait(50);
            idle = machine.idleCoresSinceLastCall();
        }
        QVERIFY(idle);
        QVERIFY(*idle >= 0 && *idle <= machine.usableCores() + 0.01);
        QVERIFY(machine.availableMemory().value_or(0) > 16 * 1024 * 1024);

#ifdef Q_OS_LINUX
        QVERIFY(machine.othersBusyCores());
        QVERIFY(*machine.othersBusyCores() >= 0 && *machine.othersBusyCores() <= machine.usableCores() + 0.01);
        // A child's processor time is ours while it runs, not only once it has
        // ended: an encoder busy for an hour counts from its first second.
        const std::optional<double> before = MachineLoad::ownCpuSeconds();
        QVERIFY(before);
        QProcess encoder;
        encoder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        encoder.start(testsupport::realEncoder(),
                      {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("testsrc2=size=1280x720:rate=25"), QStringLiteral("-t"), QStringLiteral("3600"),
                       QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        QVERIFY(encoder.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(MachineLoad::ownCpuSeconds().value_or(0) >= *before + 1.0, 120000);
        QCOMPARE(encoder.state(), QProcess::Running);
        encoder.kill();
        QVERIFY(encoder.waitForFinished());

        // So does a child's child: an encoder that a script of ours started.
        const std::optional<double> beforeScript = MachineLoad::ownCpuSeconds();
        QVERIFY(beforeScript);
        QProcess script;
        script.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("\"$0\" -nostdin -loglevel error -f lavfi -i testsrc2=size=1280x720:rate=25 "
                                     "-t 3600 -f null - & echo $!; wait"),
                      testsupport::realEncoder()});
        QVERIFY(script.waitForReadyRead());
        const qint64 grandchild = script.readLine().trimmed().toLongLong();
        QVERIFY(grandchild > 0);
        QTRY_VERIFY_WITH_TIMEOUT(MachineLoad::ownCpuSeconds().value_or(0) >= *beforeScript + 1.0, 120000);
        QVERIFY(testsupport::processAlive(grandchild));
        ::kill(pid_t(grandchild), SIGKILL);
        QVERIFY(script.waitForFinished());
#endif

        // Held to one CPU (as under taskset), at most one core is idle,
        // however idle the rest of the machine is.
        const std::function<void()> release = holdToOneCpu();
        QVERIFY(release);
        MachineLoad held;
        const int heldCores = held.usableCores();
        held.idleCoresSinceLastCall();
        std::optional<double> heldIdle;
        for (int i = 0; i < 200 && !heldIdle; ++i) {
            QTest::qWait(50);
            heldIdle = held.idleCoresSinceLastCall();
        }
        release();
        QCOMPARE(heldCores, 1);
        QVERIFY(heldIdle);
        QVERIFY2(*heldIdle >= 0 && *heldIdle <= 1.01, qPrintable(QString::number(*heldIdle)));
    }

    // Three rows at two at a time: taken in list order, two running at once,
    // all "Complete" with valid outputs, and the power-off asked once, after
    // the last row has ended.
    void threeRowsTwoAtATime()
    {
        Fixture f;
        QStringList sources;
        for (const char *name : {"one.avi", "two.mkv", "three.mp4"}) {
            const QString path = f.clip(QString::fromLatin1(name));
            QVERIFY(!path.isEmpty());
            sources << path;
            f.add(path);
        }
        f.batch.setMaxJobs(2);
        f.batch.setShutdownAfterConversion(true);
        RunningPeak running(&f.batch);
        QSignalSpy fileStarted(&f.batch, &BatchConverter::fileStarted);
        QList<int> endedBeforePowerOff;
        connect(&f.batch, &BatchConverter::fileFinished, &f.batch, [&](int row, RowState state) {
            QVERIFY(f.ender.modes.isEmpty()); // never while a row still runs
            QCOMPARE(f.list.state(row), state);
            endedBeforePowerOff << row;
        });

        bool any = false;
        QVERIFY(runBatch(f, false, &any));
        QVERIFY(any);
        QCOMPARE(running.peak, 2);
        QCOMPARE(fileStarted.size(), 3);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(fileStarted.at(row).at(0).toInt(), row); // list order
            const QStringList seen = f.log.of(row);
            QCOMPARE(seen.first(), QStringLiteral("Starting..."));
            QVERIFY2(std::any_of(seen.begin(), seen.end(), isNumber), qPrintable(seen.join(QLatin1Char('|'))));
            QCOMPARE(f.list.state(row), RowState::Complete);
            QCOMPARE(f.list.status(row), QStringLiteral("Complete"));
            QCOMPARE(f.statusColor(row), QColor(113, 177, 98));
            QCOMPARE(f.list.row(row).OutputPath, fileStarted.at(row).at(2).toString());
        }
        // The second started before the first had ended.
        QVERIFY(f.log.indexOf(1, "Starting...") < f.log.indexOf(0, "Complete"));
        QCOMPARE(f.outputs(), (QStringList{"one.mp4", "three.mp4", "two.mp4"}));
        for (const QString &name : f.outputs()) {
            const auto p = testsupport::probe(QDir(f.out).filePath(name));
            QVERIFY2(p.ok, qPrintable(name));
            QCOMPARE(p.videoCodec, QStringLiteral("mpeg4"));
            QVERIFY(p.duration > 1.5 && p.duration < 2.5);
        }
        QCOMPARE(endedBeforePowerOff.size(), 3);
        QCOMPARE(f.batch.summary().complete, 3);
        QCOMPARE(f.batch.summary().ended(), 3);
        QCOMPARE(f.ender.modes, QList<int>{8});
        QVERIFY(f.batch.reservedOutputs().isEmpty());
        QVERIFY(f.sink.messages.isEmpty());
    }

    // Stop with two running: both end "Cancelled" in red, nothing is left in
    // the folder, no encoder is left running, the third row stays waiting and
    // the power-off still comes, once.
    void stopWithTwoRunning()
    {
        Fixture f;
        for (const char *name : {"a.avi", "b.avi", "c.avi"}) {
            const QString path = f.clip(QString::fromLatin1(name), 4);
            QVERIFY(!path.isEmpty());
            f.add(path, QStringLiteral("00:00:04"));
        }
        f.batch.setOptionsProvider(realtimeMpeg4Mp4);
        f.batch.setMaxJobs(2);
        f.batch.setShutdownAfterConversion(true);
        QSignalSpy stopped(&f.batch, &BatchConverter::stopped);
        QSignalSpy finished(&f.batch, &BatchConverter::finished);
        bool stopAsked = false;
        connect(&f.list, &FileListModel::dataChanged, &f.list, [&] {
            if (stopAsked || !isNumber(f.list.status(0)) || !isNumber(f.list.status(1)))
                return;
            stopAsked = true;
            QVERIFY(f.batch.runningCount() == 2);
            QVERIFY(testsupport::childProcesses().size() >= 2);
            QTimer::singleShot(0, &f.batch, &BatchConverter::stop);
        });

        QVERIFY(f.batch.ConvertBatch(false));
        QVERIFY(finished.wait(kBatchTimeoutMs));
        QVERIFY(stopAsked);
        QCOMPARE(stopped.size(), 1);
        QCOMPARE(finished.size(), 1);
        for (int row : {0, 1}) {
            QCOMPARE(f.list.state(row), RowState::Cancelled);
            QCOMPARE(f.list.status(row), QStringLiteral("Cancelled"));
            QCOMPARE(f.statusColor(row), QColor(220, 10, 10));
            QVERIFY(f.list.row(row).OutputPath.isEmpty());
        }
        QCOMPARE(f.list.status(2), kWaiting);
        QCOMPARE(f.batch.summary().cancelled, 2);
        QCOMPARE(f.batch.summary().ended(), 2);
        QVERIFY(f.outputs().isEmpty()); // no output, no temporary file
        QVERIFY(f.sink.messages.isEmpty());
        QCOMPARE(f.ender.modes, QList<int>{8});
        QTRY_VERIFY(testsupport::childProcesses().isEmpty());
    }

    // Two sources with the same base name converting at once into one folder
    // get different names; neither output is overwritten.
    void sameBaseNameAtOnce()
    {
        Fixture f;
        const QString a = QDir(f.src).filePath("a/clip.mp4");
        const QString b = QDir(f.src).filePath("b/clip.mp4");
        QVERIFY(QDir().mkpath(QFileInfo(a).path()) && QDir().mkpath(QFileInfo(b).path()));
        const QStringList codecs{QStringLiteral("-c:v"), QStringLiteral("mpeg4")};
        QVERIFY(testsupport::makeClip(a, 2, codecs, QStringLiteral("160x120")));
        QVERIFY(testsupport::makeClip(b, 3, codecs, QStringLiteral("320x240")));
        f.add(a);
        f.add(b, QStringLiteral("00:00:03"));
        f.batch.setMaxJobs(2);
        RunningPeak running(&f.batch);
        QSignalSpy fileStarted(&f.batch, &BatchConverter::fileStarted);

        bool any = false;
        QVERIFY(runBatch(f, false, &any));
        QCOMPARE(running.peak, 2);
        QCOMPARE(f.list.state(0), RowState::Complete);
        QCOMPARE(f.list.state(1), RowState::Complete);
        const QString first = testsupport::shown(QDir(f.out).filePath("clip.mp4"));
        const QString second = testsupport::shown(QDir(f.out).filePath("clip_Converted.mp4"));
        QCOMPARE(fileStarted.at(0).at(2).toString(), first);
        QCOMPARE(fileStarted.at(1).at(2).toString(), second);
        QCOMPARE(f.outputs(), (QStringList{"clip.mp4", "clip_Converted.mp4"}));
        // Each output is its own source's.
        QCOMPARE(testsupport::probe(first).width, 160);
        QCOMPARE(testsupport::probe(second).width, 320);
        QVERIFY(f.sink.messages.isEmpty());
    }

    // One failing row among three, two at a time: it ends "Error", the
    // others are converted, the batch goes on to the end.
    void oneFailingAmongThree()
    {
        Fixture f;
        const QString broken = f.broken("broken.mp4");
        QVERIFY(!broken.isEmpty());
        const QString a = f.clip("a.avi");
        const QString c = f.clip("c.avi");
        QVERIFY(!a.isEmpty() && !c.isEmpty());
        f.add(a);
        f.add(broken);
        f.add(c);
        f.batch.setMaxJobs(2);
        f.batch.setShutdownAfterConversion(true);

        bool any = false;
        QVERIFY(runBatch(f, false, &any));
        QCOMPARE(f.list.state(0), RowState::Complete);
        QCOMPARE(f.list.state(1), RowState::Error);
        QCOMPARE(f.list.status(1), QStringLiteral("Error"));
        QCOMPARE(f.statusColor(1), QColor(220, 10, 10));
        QVERIFY(f.log.of(1).contains("Unknown format"));
        QCOMPARE(f.list.state(2), RowState::Complete);
        QCOMPARE(f.outputs(), (QStringList{"a.mp4", "c.mp4"}));
        QCOMPARE(f.batch.summary().complete, 2);
        QCOMPARE(f.batch.summary().failed, 1);
        QCOMPARE(f.sink.messages.size(), 1);
        QVERIFY(f.sink.messages.at(0).second.startsWith("Error converting file: broken.mp4\r\n"));
        QCOMPARE(f.ender.modes, QList<int>{8});
    }

    // A row added while a place is free starts at once, beside the running one.
    void rowAddedJoinsAtOnce()
    {
        Fixture f;
        const QString a = f.clip("a.avi", 3);
        const QString b = f.clip("b.avi");
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        f.add(a, QStringLiteral("00:00:03"));
        f.batch.setOptionsProvider(realtimeMpeg4Mp4);
        f.batch.setMaxJobs(2);
        connect(&f.batch, &BatchConverter::fileStarted, &f.batch, [&](int row) {
            if (row == 0)
                f.add(b); // a drop on the list
        });
        bool any = false;
        QVERIFY(runBatch(f, false, &any));
        QCOMPARE(f.list.state(0), RowState::Complete);
        QCOMPARE(f.list.state(1), RowState::Complete);
        QVERIFY(f.log.indexOf(1, "Starting...") < f.log.indexOf(0, "Complete"));
        QCOMPARE(f.outputs(), (QStringList{"a.mp4", "b.mp4"}));
    }
};

QTEST_GUILESS_MAIN(tst_BatchRun)
#include "tst_batch_run.moc"
