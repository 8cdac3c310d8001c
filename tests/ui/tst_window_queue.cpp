// The window's queue control: pausing, resuming and stopping single files
// from the grid's context menu and with Space, Pause all / Resume all with
// Ctrl+P, and what the batch line, the title and the close say meanwhile.
// The encoder is a stand-in that reports progress until it is stopped.
#include "BatchConverter.h"
#include "CVideoConv.h"
#include "DOSOutputs.h"
#include "FileListModel.h"
#include "FolderWatch.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

class tst_WindowQueue : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    WindowFixture m_fx;
    int m_run = 0;

    frmMain *w() const { return m_fx.window.get(); }
    template<typename T = QWidget>
    T *child(const char *name) const
    {
        return w()->findChild<T *>(QLatin1String(name));
    }
    // A row of a file that exists, of a length the stand-in's reports fill slowly.
    void addRow(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not read");
        FileRow r;
        r.FilePath = path;
        r.Duration = QStringLiteral("00:01:40");
        r.State = RowState::Waiting;
        w()->fileList()->appendRow(r);
    }
    qint64 encoderOf(int row) const
    {
        const QList<int> rows = w()->batch()->runningRows();
        const QList<CVideoConv *> jobs = w()->batch()->runningJobs();
        for (int i = 0; i < rows.size() && i < jobs.size(); ++i)
            if (rows.at(i) == row)
                return jobs.at(i)->runner()->processId();
        return 0;
    }
    bool converting(int row) const
    {
        return w()->fileList()->state(row) == RowState::Converting && w()->fileList()->row(row).Progress.percent > 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        // time= grows by a second every tenth of a second, until stopped.
#ifdef _WIN32
        // A Windows program that does so (tests/windows).
        const QString fake = QCoreApplication::applicationDirPath() + QStringLiteral("/kv_job_check.exe");
        qputenv("KV_JOB_CHECK_SLEEP", QFile::encodeName(m_dir.filePath(QStringLiteral("encoder.pid"))));
        qputenv("KV_JOB_CHECK_PROGRESS", "1");
#else
        const QString fake = testsupport::writeFakeEncoder(
            m_dir.path(), QStringLiteral("i=0\nwhile :; do i=$((i+1)); echo \"frame=$i fps=25 time=00:00:$((i % 60)).00 "
                                         "speed=1x\" >&2; sleep 0.1; done\n"));
#endif
        qputenv("KESTROVID_FFMPEG", QFile::encodeName(fake));
    }
    void cleanupTestCase()
    {
        qunsetenv("KESTROVID_FFMPEG");
        qunsetenv("KV_JOB_CHECK_SLEEP");
        qunsetenv("KV_JOB_CHECK_PROGRESS");
    }

    void init()
    {
        ++m_run;
        const QString store = m_dir.filePath(QStringLiteral("store%1").arg(m_run));
        QVERIFY(QDir().mkpath(store));
        QVERIFY(m_fx.start(store));
        child<QLineEdit>("txtOutPath")->setText(m_dir.filePath(QStringLiteral("out%1").arg(m_run)));
        child<QComboBox>("cmbJobs")->setCurrentIndex(2); // two at once
        w()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w()));
    }
    void cleanup() { m_fx.stop(); }

    // Space pauses the highlighted row and resumes it; the row says Paused
    // with its percentage, and the batch line and title say so while every
    // running file is paused. Closing asks the question of a running batch.
    void spacePausesTheHighlightedRow()
    {
        addRow(QStringLiteral("a.avi"));
        addRow(QStringLiteral("b.avi"));
        child<QAbstractButton>("cmdConvert")->click();
        QTRY_VERIFY_WITH_TIMEOUT(converting(0) && converting(1), 30000);
        auto *grid = child<QTableView>("Grid");
        grid->setFocus();
        grid->selectRow(0);
        QTest::keyClick(grid, Qt::Key_Space);
        FileListModel *list = w()->fileList();
        QCOMPARE(list->state(0), RowState::Paused);
        QCOMPARE(list->status(0), QStringLiteral("Paused"));
        QVERIFY(list->index(0, FileListModel::ColStatus).data(FileListModel::PausedPercentRole).toInt() > 0);
        QTRY_COMPARE(testsupport::processState(encoderOf(0)), 'T');
        QVERIFY(testsupport::processState(encoderOf(1)) != 'T');
        QVERIFY(child<QAction>("actResume")->isEnabled());
        QVERIFY(!child<QAction>("actPause")->isEnabled());

        // The other one too: now the whole batch stands still.
        grid->selectRow(1);
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(list->state(1), RowState::Paused);
        QTRY_VERIFY(child<QLabel>("lblBatch")->text().startsWith(QStringLiteral("Paused 2 of 2")));
        QTRY_VERIFY2(w()->windowTitle().startsWith(QStringLiteral("Paused - ")), qPrintable(w()->windowTitle()));
        QCOMPARE(child<QAction>("actPauseAll")->text(), QStringLiteral("Resume all"));

        child<QAbstractButton>("cmdClose")->click();
        QVERIFY(w()->isVisible());
        QCOMPARE(m_fx.sink->texts(), QStringList{QStringLiteral("Please Stop Conversion first.")});

        QTest::keyClick(grid, Qt::Key_Space); // row 1 goes on
        QCOMPARE(list->state(1), RowState::Converting);
        QTRY_VERIFY(child<QLabel>("lblBatch")->text().startsWith(QStringLiteral("Converting")));
        QTRY_VERIFY(!w()->windowTitle().startsWith(QStringLiteral("Paused")));
        QVERIFY(testsupport::processState(encoderOf(1)) != 'T');
        QCOMPARE(list->state(0), RowState::Paused);

        child<QAbstractButton>("cmdConvert")->click(); // Stop
        QTRY_VERIFY_WITH_TIMEOUT(!w()->isConverting(), 20000);
        QCOMPARE(list->state(0), RowState::Cancelled);
        QCOMPARE(list->state(1), RowState::Cancelled);
        // No batch: Space is the grid's again.
        QVERIFY(!child<QAction>("actTogglePause")->isEnabled());
    }

    // Ctrl+P pauses every running file and resumes them; the context menu
    // offers Pause, Resume, Stop this file and Pause all, and "Stop this
    // file" ends one file while the batch goes on.
    void pauseAllAndTheContextMenu()
    {
        addRow(QStringLiteral("a.avi"));
        addRow(QStringLiteral("b.avi"));
        addRow(QStringLiteral("c.avi"));
        child<QAbstractButton>("cmdConvert")->click();
        QTRY_VERIFY_WITH_TIMEOUT(converting(0) && converting(1), 30000);
        FileListModel *list = w()->fileList();
        QTest::keySequence(w(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(list->state(0), RowState::Paused);
        QCOMPARE(list->state(1), RowState::Paused);
        QVERIFY(w()->batch()->isPaused());
        QTest::keySequence(w(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(list->state(0), RowState::Converting);
        QCOMPARE(list->state(1), RowState::Converting);
        QVERIFY(!w()->batch()->isPaused());

        auto *grid = child<QTableView>("Grid");
        const QRect cell = grid->visualRect(list->index(1, FileListModel::ColFilePath));
        QVERIFY(QMetaObject::invokeMethod(grid, "customContextMenuRequested", Q_ARG(QPoint, cell.center())));
        QMenu *menu = w()->findChild<QMenu *>(QStringLiteral("mnuGrid"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList texts;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        QCOMPARE(texts, (QStringList{"Pause", "Resume", "Stop this file", "Pause all", "Watch folder..."}));
        QVERIFY(grid->selectionModel()->isRowSelected(1, QModelIndex())); // the row under the click
        child<QAction>("actStopFile")->trigger();
        menu->close();
        QTRY_COMPARE(list->state(1), RowState::Cancelled);
        QCOMPARE(list->state(0), RowState::Converting);
        QTRY_VERIFY_WITH_TIMEOUT(converting(2), 30000); // its place goes to the next file
        child<QAbstractButton>("cmdConvert")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w()->isConverting(), 20000);
    }

    // A watched folder: the line under the grid names it, a new video in it
    // joins the list and converts, the watch is saved and resumes at the
    // next start, and a folder that goes away is waited for.
    void watchedFolder()
    {
        const QString folder = m_dir.filePath(QStringLiteral("watched%1").arg(m_run));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(testsupport::makeClip(folder + QStringLiteral("/before.mp4"), 1)); // there already: no news
        qputenv("KESTROVID_WATCH_STABLE_MS", "500");
        const auto unset = qScopeGuard([] { qunsetenv("KESTROVID_WATCH_STABLE_MS"); });
        w()->startWatching(folder, false);
        auto *line = child<QLabel>("lblWatch");
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("Watching %1 for new videos").arg(testsupport::shown(folder)));
        QVERIFY(testsupport::makeClip(m_dir.filePath(QStringLiteral("new.mp4")), 1));
        QVERIFY(QFile::rename(m_dir.filePath(QStringLiteral("new.mp4")), folder + QStringLiteral("/new.mp4")));
        FileListModel *list = w()->fileList();
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 1, 30000);
        QCOMPARE(list->row(0).FilePath, testsupport::shown(folder + QStringLiteral("/new.mp4")));
        QTRY_VERIFY_WITH_TIMEOUT(w()->isConverting(), 30000); // converted with the current format
        child<QAbstractButton>("cmdConvert")->click(); // Stop
        QTRY_VERIFY_WITH_TIMEOUT(!w()->isConverting(), 20000);

        // Saved with the settings, resumed at the next start.
        const QString store = m_dir.filePath(QStringLiteral("store%1").arg(m_run));
        QVERIFY(w()->close());
        m_fx.stop();
        QVERIFY(m_fx.start(store));
        QVERIFY(w()->folderWatch()->isWatching());
        QCOMPARE(w()->folderWatch()->folder(), testsupport::shown(folder));
        QCOMPARE(child<QLabel>("lblWatch")->text(), QStringLiteral("Watching %1 for new videos").arg(testsupport::shown(folder)));

#ifdef _WIN32
        // Windows keeps a removed folder while anyone watches it (under Wine it
        // even looks present until then); moved away, it is gone at once.
        QVERIFY(QDir().rename(folder, folder + QStringLiteral(" moved")));
#else
        QVERIFY(QDir(folder).removeRecursively());
#endif
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>("lblWatch")->text(),
                                  QStringLiteral("The watched folder %1 is gone; waiting for it to come back").arg(testsupport::shown(folder)),
                                  20000);
        QVERIFY(QDir().mkpath(folder));
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>("lblWatch")->text(),
                                  QStringLiteral("Watching %1 for new videos").arg(testsupport::shown(folder)), 20000);
        w()->stopWatching();
        QVERIFY(!child<QLabel>("lblWatch")->isVisible());
    }
};

QTEST_MAIN(tst_WindowQueue)
#include "tst_window_queue.moc"
