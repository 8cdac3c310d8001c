// Feedback during and after a batch in the window: the batch line beside
// step 1, the title's and the task bar's percentage, the summary with its
// "Open output folder" link, the failed row's plain line, and the desktop
// notice when the window is in the background.
#include "BatchConverter.h"
#include "BatchFeedback.h"
#include "FileAdder.h"
#include "FileListModel.h"
#include "Notifier.h"
#include "TaskbarProgress.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using testsupport::makeClip;

class tst_WindowFeedback : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    WindowFixture m_fx;
    RecordingNotifier m_notifier;
    RecordingTaskbarProgress m_taskbar;
    int m_run = 0;

    frmMain *w() const { return m_fx.window.get(); }
    template<typename T = QWidget>
    T *child(const char *name) const
    {
        return w()->findChild<T *>(QLatin1String(name));
    }
    QString src(const QString &name) const { return m_dir.filePath(QStringLiteral("src/") + name); }
    QString outDir() const { return m_dir.filePath(QStringLiteral("out%1").arg(m_run)); }

    // The files go in as "Add Video File..." adds them; true once all are rows.
    bool add(const QStringList &files)
    {
        w()->adder()->addChoice(files);
        return QTest::qWaitFor([&] { return !w()->adder()->isBusy() && w()->fileList()->rowCount() == files.size(); },
                               60000);
    }
    bool convertAll()
    {
        QTest::mouseClick(child<QAbstractButton>("cmdConvert"), Qt::LeftButton);
        return QTest::qWaitFor([&] { return !w()->isConverting(); }, 180000);
    }
    // Converts all, and says whether the window kept the activation it had
    // throughout. On Windows (the suite runs under Wine) the window shares
    // one desktop with every program running at once, and one of them may
    // take the activation meanwhile: the notice is then right, and the check
    // of "no notice" is left out. Offscreen on Linux nothing else can take
    // it, so the check always holds.
    bool convertAllStayingActive(bool *stayedActive)
    {
        int lost = 0;
        const QMetaObject::Connection watch =
            connect(qApp, &QGuiApplication::focusWindowChanged, this, [&](QWindow *focus) {
                if (focus != w()->windowHandle())
                    ++lost;
            });
        const bool ended = convertAll();
        disconnect(watch);
#ifdef Q_OS_WIN
        *stayedActive = lost == 0 && w()->isActiveWindow();
        if (!*stayedActive)
            qWarning("another program took the activation during the batch: the notice is not checked");
#else
        *stayedActive = true;
#endif
        return ended;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(m_dir.filePath("src")));
        for (const char *name : {"a.mp4", "gone.mp4", "b.mp4"})
            QVERIFY(makeClip(src(QLatin1String(name)), 3));
    }

    void init()
    {
        ++m_run;
        const QString store = m_dir.filePath(QStringLiteral("store%1").arg(m_run));
        QVERIFY(QDir().mkpath(store) && QDir().mkpath(outDir()));
        QVERIFY(m_fx.start(store));
        m_notifier.notices.clear();
        m_taskbar.changes.clear();
        w()->setNotifier(&m_notifier);
        w()->setTaskbarProgress(&m_taskbar);
        QTest::mouseClick(child<QRadioButton>("optOtherFolder"), Qt::LeftButton);
        child<QLineEdit>("txtOutPath")->setText(QDir::toNativeSeparators(outDir()));
        child<QComboBox>("cmbJobs")->setCurrentIndex(1); // one at a time: the order is known
    }

    void cleanup() { m_fx.stop(); }

    void batchLineAndSummary()
    {
        w()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w()));
        QVERIFY(add({src("a.mp4"), src("gone.mp4"), src("b.mp4")}));
        // Gone after it was added: the encoder fails on it.
        QVERIFY(QFile::copy(src("gone.mp4"), m_dir.filePath("gone-copy.mp4")));
        QVERIFY(QFile::remove(src("gone.mp4")));
        auto restore = qScopeGuard([&] { QFile::rename(m_dir.filePath("gone-copy.mp4"), src("gone.mp4")); });

        auto *line = child<QLabel>("lblBatch");
        auto *hint = child<QLabel>("Label9");
        auto *link = child<QLabel>("lblOpenFolder");
        FileListModel *list = w()->fileList();
        QStringList lines, titles, tips;
        bool hintHidden = true, linkHidden = true;
        connect(w()->batch(), &BatchConverter::fileStarted, this, [&] {
            lines << (line->isVisible() ? line->text() : QString());
            hintHidden = hintHidden && !hint->isVisible();
            linkHidden = linkHidden && !link->isVisible();
        });
        connect(w(), &QWidget::windowTitleChanged, this, [&](const QString &title) { titles << title; });
        connect(list, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &from) {
            if (list->state(from.row()) == RowState::Converting)
                tips << list->index(from.row(), FileListModel::ColStatus).data(Qt::ToolTipRole).toString();
        });

        bool stayedActive = false;
        QVERIFY(convertAllStayingActive(&stayedActive));

        // During: which file of how many, in place of the drop hint.
        QCOMPARE(lines.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(lines.at(i).startsWith(QStringLiteral("Converting %1 of 3").arg(i + 1)), qPrintable(lines.join('|')));
        QVERIFY(hintHidden && linkHidden);
        // The title and the task bar with the batch's percentage, the title
        // as it was afterwards and the task bar's bar gone.
        static const QRegularExpression percentTitle(QStringLiteral("^(\\d|[1-9]\\d|100)% - Kestrovid$"));
        QVERIFY2(std::any_of(titles.cbegin(), titles.cend(),
                             [](const QString &t) { return percentTitle.match(t).hasMatch(); }),
                 qPrintable(titles.join('|')));
        QCOMPARE(w()->windowTitle(), QStringLiteral("Kestrovid"));
        QVERIFY(m_taskbar.changes.size() >= 2);
        QVERIFY(std::all_of(m_taskbar.changes.cbegin(), m_taskbar.changes.cend() - 1,
                            [](const std::optional<double> &f) { return f && *f >= 0 && *f <= 1; }));
        QCOMPARE(m_taskbar.changes.last(), std::optional<double>());
        // A converting row's tooltip: its elapsed time (and speed once steady).
        QVERIFY(!tips.isEmpty());
        QVERIFY2(std::all_of(tips.cbegin(), tips.cend(),
                             [](const QString &t) { return t.startsWith("Elapsed ") || t.startsWith("Speed: "); }),
                 qPrintable(tips.join('|')));

        // After: the summary and the link, which opens the folder of the last output.
        QVERIFY2(QRegularExpression(QStringLiteral("^2 converted, 1 failed in 0:\\d\\d$")).match(line->text()).hasMatch(),
                 qPrintable(line->text()));
        QVERIFY(line->isVisible() && link->isVisible() && !hint->isVisible());
        QCOMPARE(link->text(), QStringLiteral("Open output folder"));
        QVERIFY(link->x() >= line->x() + line->width());
        QVERIFY(m_fx.opener->opened.isEmpty());
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(m_fx.opener->opened.size(), 1);
        QCOMPARE(m_fx.opener->opened.at(0), QUrl::fromLocalFile(QDir(outDir()).absolutePath()));
        QCOMPARE(list->row(2).OutputPath, QDir::toNativeSeparators(outDir() + "/b.mp4"));

        // The error box opens with the plain line, which the failed row's tooltip holds.
        QCOMPARE(m_fx.sink->messages.size(), 1);
        const QString text = m_fx.sink->messages.at(0).second;
        QVERIFY2(text.startsWith("Error converting file: gone.mp4\r\n"), qPrintable(text));
        const QString plain = text.section(QStringLiteral("\r\n"), 1);
        QVERIFY(!plain.isEmpty() && !plain.contains('\n'));
        QCOMPARE(list->index(1, FileListModel::ColStatus).data(Qt::ToolTipRole).toString(), plain);
        QCOMPARE(list->index(0, FileListModel::ColStatus).data(Qt::ToolTipRole), QVariant());
        // In the background of the active window: no notice.
        if (stayedActive)
            QVERIFY(m_notifier.notices.isEmpty());

        // Files coming in: the adding progress wins; the list has changed, so
        // the drop hint is back in place of the summary.
        QVERIFY(makeClip(src("late.mp4"), 1));
        bool addingShown = false;
        connect(w()->adder(), &FileAdder::busyChanged, this, [&](bool busy) {
            if (busy)
                addingShown = child<QLabel>("lblAdding")->isVisible() && !line->isVisible() && !link->isVisible();
        });
        w()->adder()->addChoice({src("late.mp4")});
        QTRY_VERIFY_WITH_TIMEOUT(!w()->adder()->isBusy() && list->rowCount() == 4, 60000);
        QVERIFY(addingShown);
        QVERIFY(hint->isVisible() && !line->isVisible() && !link->isVisible());
    }

    void summaryGivesWayWhenTheListChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("rows removed") << "remove";
        QTest::newRow("list cleared") << "clear";
    }
    void summaryGivesWayWhenTheListChanges()
    {
        QFETCH(QString, change);
        QVERIFY(add({src("a.mp4"), src("b.mp4")}));
        QVERIFY(convertAll());
        auto *line = child<QLabel>("lblBatch");
        auto *hint = child<QLabel>("Label9");
        QVERIFY(line->isVisible() && !hint->isVisible());
        // Ticks and statuses change nothing.
        FileListModel *list = w()->fileList();
        QVERIFY(list->setData(list->index(0, FileListModel::ColCheckBox), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(line->isVisible() && !hint->isVisible());
        const bool remove = change == QLatin1String("remove");
        if (remove)
            list->removeRowsAt({0});
        else
            list->InitFileList();
        QVERIFY(hint->isVisible() && !line->isVisible() && !child<QLabel>("lblOpenFolder")->isVisible());
        // The next batch has its own line and summary again.
        w()->adder()->addChoice({src("a.mp4")});
        QTRY_VERIFY_WITH_TIMEOUT(!w()->adder()->isBusy() && list->rowCount() == (remove ? 2 : 1), 60000);
        QVERIFY(convertAll());
        QVERIFY(line->isVisible() && !hint->isVisible());
    }

    void noticeAtTheEnd_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("window active") << true;
        QTest::newRow("window in the background") << false;
    }
    void noticeAtTheEnd()
    {
        QFETCH(bool, active);
        QWidget other;
        if (active) {
            w()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w()));
        } else {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QVERIFY(!w()->isActiveWindow());
        }
        QVERIFY(add({src("a.mp4")}));
        bool stayedActive = false;
        QVERIFY(active ? convertAllStayingActive(&stayedActive) : convertAll());
        const QString summary = child<QLabel>("lblBatch")->text();
        QVERIFY2(QRegularExpression(QStringLiteral("^1 converted in 0:\\d\\d$")).match(summary).hasMatch(),
                 qPrintable(summary));
        if (active) {
            if (stayedActive)
                QVERIFY(m_notifier.notices.isEmpty());
        } else {
            QCOMPARE(m_notifier.notices.size(), 1);
            QCOMPARE(m_notifier.notices.at(0).title, QStringLiteral("Kestrovid"));
            QCOMPARE(m_notifier.notices.at(0).body, summary);
            // A click on the notice opens the output folder, as the link does.
            const Notifier::Action &open = m_notifier.notices.at(0).action;
            QCOMPARE(open.label, QStringLiteral("Open output folder"));
            QVERIFY(open.run && m_fx.opener->opened.isEmpty());
            open.run();
            QCOMPARE(m_fx.opener->opened, QList<QUrl>{QUrl::fromLocalFile(QDir(outDir()).absolutePath())});
        }
        QVERIFY(m_fx.sink->messages.isEmpty());
    }
};

QTEST_MAIN(tst_WindowFeedback)
#include "tst_window_feedback.moc"
