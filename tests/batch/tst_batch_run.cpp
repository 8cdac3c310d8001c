// The batch with the real encoder: generated clips, real conversions, ffprobe.
#include "BatchConverter.h"
#include "FileListModel.h"
#include "SessionEnder.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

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
    return BatchConversionOptions{QStringLiteral("-c:v mpeg4 -q:v 5 -c:a aac"), {}, QStringLiteral("mp4")};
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
                                 entries.append({r, list->row(r).Status});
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
                const QString &status = kWaiting, int tick = 0)
        {
            FileRow r;
            r.FilePath = path;
            r.Duration = duration;
            r.Status = status;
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
                                     QStringLiteral("mp4")};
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
        QCOMPARE(fileStarted.at(2).at(2).toString(), QDir(f.out).filePath("three.mp4"));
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
        QCOMPARE(f.list.row(0).Status, kWaiting);
        QCOMPARE(f.list.row(1).Status, QStringLiteral("Complete"));
        QCOMPARE(f.list.row(2).Status, kWaiting);
        QCOMPARE(f.outputs(), QStringList{"b.mp4"});
        QCOMPARE(f.ender.modes, QList<int>{8});
    }

    // Only "Waiting Conversion" and "Cancelled" rows are taken.
    void takesOnlyWaitingAndCancelledRows()
    {
        Fixture f;
        const QStringList statuses{"Complete", "Error", "Cancelled", "Unkown Format", "50", kWaiting};
        for (int i = 0; i < statuses.size(); ++i) {
            const QString path = f.clip(QStringLiteral("c%1.avi").arg(i));
            QVERIFY(!path.isEmpty());
            f.add(path, QStringLiteral("00:00:02"), statuses.at(i));
        }
        QSignalSpy fileStarted(&f.batch, &BatchConverter::fileStarted);
        bool any = false;
        QVERIFY(runBatch(f, false, &any));
        QVERIFY(any);
        QCOMPARE(fileStarted.size(), 2);
        QCOMPARE(fileStarted.at(0).at(0).toInt(), 2);
        QCOMPARE(fileStarted.at(1).at(0).toInt(), 5);
        for (int i : {0, 1, 3, 4})
            QCOMPARE(f.list.row(i).Status, statuses.at(i));
        QCOMPARE(f.list.row(2).Status, QStringLiteral("Complete"));
        QCOMPARE(f.list.row(5).Status, QStringLiteral("Complete"));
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
        f.batch.setOptionsProvider([&f] {
            BatchConversionOptions o = mpeg4Mp4();
            if (f.batch.currentRow() == 1)
                o.parametersText = QStringLiteral("-vf realtime ") + o.parametersText;
            return o;
        });
        f.batch.setShutdownAfterConversion(true);
        QSignalSpy stopped(&f.batch, &BatchConverter::stopped);
        QSignalSpy finished(&f.batch, &BatchConverter::finished);
        bool stopAsked = false;
        connect(&f.list, &FileListModel::dataChanged, &f.list, [&](const QModelIndex &i) {
            if (!stopAsked && i.row() == 1 && i.column() == FileListModel::ColStatus
                && isNumber(f.list.row(1).Status)) {
                stopAsked = true;
                QTimer::singleShot(0, &f.batch, &BatchConverter::stop); // as a click would
            }
        });

        QVERIFY(f.batch.ConvertBatch(false));
        QVERIFY(finished.wait(kBatchTimeoutMs));
        QVERIFY(stopAsked);
        QCOMPARE(stopped.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);

        QCOMPARE(f.list.row(0).Status, QStringLiteral("Complete"));
        QCOMPARE(f.list.row(1).Status, QStringLiteral("Cancelled"));
        QCOMPARE(f.statusColor(1), QColor(220, 10, 10));
        QCOMPARE(f.list.row(2).Status, kWaiting);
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
        QCOMPARE(f.list.row(1).Status, QStringLiteral("Complete"));
        QCOMPARE(f.list.row(2).Status, QStringLiteral("Complete"));
        QCOMPARE(f.statusColor(1), QColor(113, 177, 98));
        QCOMPARE(f.outputs(), (QStringList{"first.mp4", "second.mp4", "third.mp4"}));
        QCOMPARE(f.ender.modes, QList<int>{8});
    }

    // After Stop the window gives "Remove Selected" back at once; removing rows
    // before the stopped file has ended must not move its status to another row.
    void rowsRemovedWhileStoppedFileEnds()
    {
        Fixture f;
        const QString done = f.clip("done.avi");
        const QString running = f.clip("running.avi", 4);
        QVERIFY(!done.isEmpty() && !running.isEmpty());
        f.add(done, QStringLiteral("00:00:02"), QStringLiteral("Complete"), 1);
        f.add(running, QStringLiteral("00:00:04"));
        f.batch.setOptionsProvider([] {
            BatchConversionOptions o = mpeg4Mp4();
            o.parametersText = QStringLiteral("-vf realtime ") + o.parametersText;
            return o;
        });
        QSignalSpy finished(&f.batch, &BatchConverter::finished);
        bool removed = false;
        connect(&f.list, &FileListModel::dataChanged, &f.list, [&](const QModelIndex &i) {
            if (removed || i.row() != 1 || i.column() != FileListModel::ColStatus || !isNumber(f.list.row(1).Status))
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
        QCOMPARE(f.list.rowCount(), 1);
        QCOMPARE(f.list.row(0).FilePath, running);
        QCOMPARE(f.list.row(0).Status, QStringLiteral("Cancelled"));
        QCOMPARE(f.statusColor(0), QColor(220, 10, 10));
        QVERIFY(f.outputs().isEmpty());
    }

    // A file the encoder cannot read ends "Error" in red; the next one still runs.
    void unreadableRowEndsErrorAndBatchGoesOn()
    {
        Fixture f;
        const QString broken = QDir(f.src).filePath("broken.mp4");
        {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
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
        QCOMPARE(f.list.row(1).Status, QStringLiteral("Complete"));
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
                                                    + blocker.fileName() + " is a file, not a folder."));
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
        QCOMPARE(announced, name);
        QVERIFY2(f.sink.messages.isEmpty(), qPrintable(f.sink.texts().join('|')));
        QCOMPARE(f.list.row(0).Status, QStringLiteral("Complete"));
        QCOMPARE(fileFinished.size(), 1);
        QCOMPARE(fileFinished.at(0).at(1).toString(), QStringLiteral("Complete"));
        const QString saved = QDir(f.out).filePath("a_Converted.mp4");
        QCOMPARE(fileFinished.at(0).at(2).toString(), saved);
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
        QTest::qWait(50);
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
                                                        QStringLiteral("avi")};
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
        QCOMPARE(f.list.row(0).Status, QStringLiteral("Complete"));
        QCOMPARE(f.list.row(1).Status, QStringLiteral("Complete"));
        QVERIFY(testsupport::probe(QDir(f.out).filePath("a.mp4")).ok);
        const auto p = testsupport::probe(QDir(f.src).filePath("b.avi"));
        QVERIFY(p.ok);
        QCOMPARE(p.formatName, QStringLiteral("avi"));
        QCOMPARE(p.audioCodec, QStringLiteral("mp3"));
    }
};

QTEST_GUILESS_MAIN(tst_BatchRun)
#include "tst_batch_run.moc"
