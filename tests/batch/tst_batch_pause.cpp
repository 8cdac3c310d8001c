// Pause and resume of a running batch's files with the real encoder (slowed
// to real time): the encoder really stands still, the row shows it, the
// paused file keeps its slot, Stop still ends it, and the power-off at the
// end waits for it.
#include "BatchConverter.h"
#include "BatchFeedback.h"
#include "CVideoConv.h"
#include "DOSOutputs.h"
#include "FileListModel.h"
#include "SessionEnder.h"
#include "TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kTimeoutMs = 90000;

BatchConversionOptions realtimeMpeg4()
{
    return BatchConversionOptions{QStringLiteral("-vf realtime -c:v mpeg4 -q:v 5 -c:a aac"), {}, QStringLiteral("mp4"), {}};
}

} // namespace

class tst_BatchPause : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        QTemporaryDir dir;
        FileListModel list;
        BatchConverter batch{&list};
        BatchFeedback feedback{&batch};
        RecordingSessionEnder ender;
        testsupport::RecordingSink sink;
        QString out;

        Fixture()
        {
            out = dir.filePath(QStringLiteral("out"));
            batch.setSessionEnder(&ender);
            batch.setOutputFolder(false, out);
            batch.setOptionsProvider(realtimeMpeg4);
        }
        // Appends a clip of this many seconds.
        bool add(const QString &name, int seconds)
        {
            const QString path = dir.filePath(name);
            if (!testsupport::makeClip(path, seconds, {QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                                       QStringLiteral("-c:a"), QStringLiteral("aac")},
                                       QStringLiteral("160x120")))
                return false;
            FileRow r;
            r.FilePath = path;
            r.Duration = QStringLiteral("00:00:%1").arg(seconds, 2, 10, QLatin1Char('0'));
            list.appendRow(r);
            return true;
        }
        bool converting(int row) const
        {
            return list.state(row) == RowState::Converting && list.row(row).Progress.percent > 0;
        }
        // The encoder of a running row; 0 when none.
        qint64 encoder(int row) const
        {
            const QList<int> rows = batch.runningRows();
            const QList<CVideoConv *> jobs = batch.runningJobs();
            for (int i = 0; i < rows.size() && i < jobs.size(); ++i)
                if (rows.at(i) == row)
                    return jobs.at(i)->runner()->processId();
            return 0;
        }
        QStringList outputs() const
        {
            return QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        if (testsupport::realEncoder().isEmpty())
            QSKIP("ffmpeg is not installed");
    }

    // One at a time: the paused file's encoder is stopped, its row says
    // Paused with its percentage, its clock stands still, and the next file
    // waits until the user asks for more conversions at once. Resumed, it
    // ends Complete as ever.
    void pausedFileKeepsItsSlot()
    {
        Fixture f;
        QVERIFY(f.add(QStringLiteral("a.avi"), 4));
        QVERIFY(f.add(QStringLiteral("b.avi"), 1));
        QSignalSpy finished(&f.batch, &BatchConverter::finished);
        QSignalSpy pauses(&f.batch, &BatchConverter::pauseChanged);
        QVERIFY(f.batch.ConvertBatch(false));
        QTRY_VERIFY_WITH_TIMEOUT(f.converting(0), kTimeoutMs);
        const qint64 pid = f.encoder(0);
        QVERIFY(pid > 0);

        QVERIFY(f.batch.pauseRow(0));
        QCOMPARE(pauses.size(), 1);
        QCOMPARE(f.list.state(0), RowState::Paused);
        QCOMPARE(f.list.status(0), QStringLiteral("Paused"));
        const int percent = f.list.row(0).Progress.percent;
        QCOMPARE(f.list.index(0, FileListModel::ColStatus).data(FileListModel::PausedPercentRole).toInt(), percent);
        QVERIFY(f.batch.isRowPaused(0));
        QVERIFY(f.batch.isPaused());
        QVERIFY(f.feedback.paused());
        QCOMPARE(f.feedback.lineText(), QStringLiteral("Paused 1 of 2"));
        QTRY_COMPARE(testsupport::processState(pid), 'T');
        const double clock = f.batch.runningJobs().at(0)->elapsedSeconds();
        const double batchClock = f.feedback.elapsedSeconds();
        QTest::qWait(300); // events go on; the paused file does not
        QCOMPARE(f.batch.runningJobs().at(0)->elapsedSeconds(), clock);
        QCOMPARE(f.feedback.elapsedSeconds(), batchClock);
        QCOMPARE(f.list.state(0), RowState::Paused);
        QCOMPARE(f.list.state(1), RowState::Waiting);
        QCOMPARE(f.batch.runningCount(), 1);
        // A file added now joins the batch and is counted.
        QVERIFY(f.add(QStringLiteral("c.avi"), 1));
        QCOMPARE(f.feedback.lineText(), QStringLiteral("Paused 1 of 3"));

        f.batch.setMaxJobs(2); // more at once: the next file starts beside it
        QTRY_VERIFY_WITH_TIMEOUT(f.list.state(1) == RowState::Complete, kTimeoutMs);
        QCOMPARE(f.list.state(0), RowState::Paused);
        QVERIFY(f.batch.isConverting());

        QVERIFY(f.batch.resumeRow(0));
        QVERIFY(testsupport::processState(pid) != 'T');
        QVERIFY(!f.batch.isRowPaused(0));
        QCOMPARE(f.list.state(0), RowState::Converting);
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(f.list.state(0), RowState::Complete);
        QCOMPARE(f.list.state(2), RowState::Complete);
        QCOMPARE(f.outputs(), (QStringList{QStringLiteral("a.mp4"), QStringLiteral("b.mp4"), QStringLiteral("c.mp4")}));
        QVERIFY(testsupport::probe(QDir(f.out).filePath(QStringLiteral("a.mp4"))).ok);
        QVERIFY(f.sink.messages.isEmpty());
    }

    // Pause all holds the batch: a paused file stopped alone ends
    // Cancelled and no other starts in its place until Resume all; Stop
    // ends paused files and leaves nothing.
    void stopEndsPausedFiles()
    {
        Fixture f;
        QVERIFY(f.add(QStringLiteral("a.avi"), 4));
        QVERIFY(f.add(QStringLiteral("b.avi"), 4));
        f.batch.setShutdownAfterConversion(true);
        QSignalSpy finished(&f.batch, &BatchConverter::finished);
        QVERIFY(f.batch.ConvertBatch(false));
        QTRY_VERIFY_WITH_TIMEOUT(f.converting(0), kTimeoutMs);
        const qint64 first = f.encoder(0);

        f.batch.pauseAll();
        QCOMPARE(f.list.state(0), RowState::Paused);
        QVERIFY(f.batch.isPaused());
        QTRY_COMPARE(testsupport::processState(first), 'T');
        QVERIFY(f.batch.stopRow(0));
        QTRY_COMPARE(f.list.state(0), RowState::Cancelled);
        QTRY_COMPARE(testsupport::processState(first), char(0));
        QTest::qWait(300); // nothing starts while the batch is paused
        QCOMPARE(f.list.state(1), RowState::Waiting);
        QVERIFY(f.batch.isConverting());
        QVERIFY(f.batch.isPaused());
        QCOMPARE(finished.size(), 0);

        f.batch.resumeAll();
        QVERIFY(!f.batch.isPaused());
        QTRY_VERIFY_WITH_TIMEOUT(f.converting(1), kTimeoutMs);
        const qint64 second = f.encoder(1);
        QVERIFY(f.batch.pauseRow(1));
        QTRY_COMPARE(testsupport::processState(second), 'T');
        f.batch.stop();
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(f.list.state(1), RowState::Cancelled);
        QCOMPARE(f.batch.summary().cancelled, 2);
        QTRY_COMPARE(testsupport::processState(second), char(0));
        QVERIFY(f.outputs().isEmpty());
        QCOMPARE(f.ender.modes, QList<int>{8}); // a stopped batch is over, as ever
    }

    // The power-off at the end waits for a paused file: the batch is not
    // over while one waits.
    void powerOffWaitsForPausedFiles()
    {
        Fixture f;
        QVERIFY(f.add(QStringLiteral("a.avi"), 3));
        QVERIFY(f.add(QStringLiteral("b.avi"), 1));
        f.batch.setMaxJobs(2);
        f.batch.setShutdownAfterConversion(true);
        QSignalSpy finished(&f.batch, &BatchConverter::finished);
        QVERIFY(f.batch.ConvertBatch(false));
        QTRY_VERIFY_WITH_TIMEOUT(f.converting(0), kTimeoutMs);
        QVERIFY(f.batch.pauseRow(0));
        QTRY_VERIFY_WITH_TIMEOUT(f.list.state(1) == RowState::Complete, kTimeoutMs);
        QTest::qWait(300);
        QCOMPARE(finished.size(), 0);
        QVERIFY(f.ender.modes.isEmpty());
        QVERIFY(f.batch.isPaused()); // every running file is paused
        QVERIFY(f.batch.resumeRow(0));
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(f.list.state(0), RowState::Complete);
        QCOMPARE(f.ender.modes, QList<int>{8});
    }
};

QTEST_GUILESS_MAIN(tst_BatchPause)
#include "tst_batch_pause.moc"
