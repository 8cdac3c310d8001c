// The list the window keeps on disk: offered back after the program was
// killed outright or closed during a batch, nothing to offer after a clean
// close, a damaged list moved aside with a message, one keeper at a time.
#include "BatchConverter.h"
#include "FileListModel.h"
#include "SessionList.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_WindowRestore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_clipA, m_clipB;
    int m_run = 0;

    QString freshStore()
    {
        const QString store = m_dir.filePath(QStringLiteral("store%1").arg(++m_run));
        QDir().mkpath(store);
        return store;
    }
    static QString listFile(const QString &store) { return QDir(store).filePath(QStringLiteral("Kestrovid.list")); }
    // The rows of the list file; -1 when it is missing or no whole list.
    static int rowsOnDisk(const QString &store)
    {
        QFile f(listFile(store));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        QVector<FileRow> rows;
        QHash<QString, SessionList::BatchInfo> batches;
        return SessionList::parse(f.readAll(), &rows, &batches) ? int(rows.size()) : -1;
    }
    static QMessageBox *offer(frmMain *w) { return w->findChild<QMessageBox *>(QStringLiteral("msgRestore")); }
    void addWaiting(frmMain *w, const QString &path)
    {
        FileRow r;
        r.FilePath = path;
        r.Duration = QStringLiteral("00:01:40");
        r.State = RowState::Waiting;
        w->fileList()->appendRow(r);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        m_clipA = m_dir.filePath(QStringLiteral("a.mp4"));
        m_clipB = m_dir.filePath(QStringLiteral("b.mp4"));
        QVERIFY(testsupport::makeClip(m_clipA, 1));
        QVERIFY(testsupport::makeClip(m_clipB, 1));
    }
    void cleanup()
    {
        qunsetenv("KESTROVID_FFMPEG");
        qunsetenv("KV_JOB_CHECK_SLEEP");
    }

    // The real program killed outright (SIGKILL, TerminateProcess on
    // Windows): its list is on disk, and the next window offers it back.
    void killedProgramsListIsOffered()
    {
        const QString store = freshStore();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KESTROVID_SETTINGS_DIR"), store);
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid"), {m_clipA, m_clipB});
        QVERIFY(p.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(rowsOnDisk(store), 2, 60000);
        p.kill();
        QVERIFY(p.waitForFinished(20000));

        WindowFixture fx;
        QVERIFY(fx.start(store));
        QTRY_VERIFY(offer(fx.window.get()));
        QCOMPARE(offer(fx.window.get())->text(),
                 QStringLiteral("2 files from the last session, 0 converted, 0 interrupted.\nRestore them?"));
        QCOMPARE(fx.window->fileList()->rowCount(), 0);
        offer(fx.window.get())->button(QMessageBox::Yes)->click();
        FileListModel *list = fx.window->fileList();
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->row(0).FilePath, testsupport::shown(m_clipA));
        QCOMPARE(list->row(1).FilePath, testsupport::shown(m_clipB));
        QCOMPARE(list->status(1), QStringLiteral("Waiting Conversion"));
        QVERIFY(!list->row(0).Duration.isEmpty());

        // A clean close leaves nothing to restore.
        QVERIFY(fx.window->close());
        QTRY_VERIFY(!QFileInfo::exists(listFile(store)));
        fx.stop();
        QVERIFY(fx.start(store));
        QCoreApplication::processEvents();
        QVERIFY(!offer(fx.window.get()));
        fx.stop();
    }

    // Closed while a file converts: the next start offers the list with
    // that file interrupted, back to waiting; No starts afresh.
    void closedDuringABatch()
    {
        const QString store = freshStore();
#ifdef _WIN32
        // A Windows program that sleeps until it is ended (tests/windows).
        const QString fake = QCoreApplication::applicationDirPath() + QStringLiteral("/kv_job_check.exe");
        qputenv("KV_JOB_CHECK_SLEEP", QFile::encodeName(m_dir.filePath(QStringLiteral("encoder.pid"))));
#else
        const QString fake = testsupport::writeFakeEncoder(
            m_dir.path(), QStringLiteral("i=0\nwhile :; do i=$((i+1)); echo \"frame=$i time=00:00:0$((i % 10)).00\" >&2; "
                                         "sleep 0.1; done\n"));
#endif
        qputenv("KESTROVID_FFMPEG", QFile::encodeName(fake));
        {
            WindowFixture fx;
            QVERIFY(fx.start(store));
            fx.window->findChild<QLineEdit *>(QStringLiteral("txtOutPath"))->setText(m_dir.filePath(QStringLiteral("out")));
            fx.window->findChild<QComboBox *>(QStringLiteral("cmbJobs"))->setCurrentIndex(1);
            addWaiting(fx.window.get(), m_clipA);
            addWaiting(fx.window.get(), m_clipB);
            fx.window->findChild<QAbstractButton *>(QStringLiteral("cmdConvert"))->click();
            QTRY_VERIFY_WITH_TIMEOUT(fx.window->fileList()->state(0) == RowState::Converting, 30000);
            fx.window->close(); // the desktop's close: the batch stops
            QVERIFY(!fx.window->isConverting() || fx.window->batch()->isStopRequested());
            fx.window->sessionList()->waitForWrites();
            fx.stop();
        }
        QCOMPARE(rowsOnDisk(store), 2);

        WindowFixture fx;
        QVERIFY(fx.start(store));
        QTRY_VERIFY(offer(fx.window.get()));
        QCOMPARE(offer(fx.window.get())->text(),
                 QStringLiteral("2 files from the last session, 0 converted, 1 interrupted.\nRestore them?"));
        offer(fx.window.get())->button(QMessageBox::No)->click();
        QCOMPARE(fx.window->fileList()->rowCount(), 0);
        // Refused: the list on disk is this window's own (empty) one now.
        QTRY_COMPARE(rowsOnDisk(store), 0);
        fx.stop();
    }

    // A damaged list is moved aside with a message; a second window while
    // the first runs keeps no list of its own.
    void damagedListAndSecondWindow()
    {
        const QString store = freshStore();
        QFile f(listFile(store));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Kestrovid list 1\nnot a row\n");
        f.close();
        WindowFixture fx;
        QVERIFY(fx.start(store));
        QTRY_COMPARE(fx.sink->messages.size(), 1);
        QCOMPARE(fx.sink->messages.at(0).first, MessageKind::Exclamation);
        QVERIFY2(fx.sink->messages.at(0).second.startsWith(QStringLiteral("The list of the last session could not be read.")),
                 qPrintable(fx.sink->messages.at(0).second));
        QVERIFY(!offer(fx.window.get()));
        const QStringList aside = QDir(store).entryList({QStringLiteral("Kestrovid.list.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QVERIFY(fx.window->sessionList());

        frmMain second{StoreLocation(store)};
        QVERIFY(!second.sessionList());
        fx.stop();
    }
};

QTEST_MAIN(tst_WindowRestore)
#include "tst_window_restore.moc"
