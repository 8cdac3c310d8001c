/*
 * Drives the file and folder dialogs end to end: a test opens a real QFileDialog, sets its
 * selection in code, accepts or rejects it, then checks what reached the FileListModel, the
 * callback or the RecordingSink. The opening calls return before a choice is made, so checks must
 * wait until the dialog has gone or the FileAdder is idle. The tests share one generated clip and
 * one temporary directory, and copy the clip into subfolders of their own.
 */
#include "FileAdder.h"
#include "FileDialogs.h"
#include "FileListModel.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using testsupport::RecordingSink;

class TestFileDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set in initTestCase and read by copyClip, so no copy can be made before that slot has run.
    QString m_clip;

    // Polls every 10 ms with qWait, which keeps the event loop running; a plain sleep would hold
    // up work queued to this thread. After 60000 ms it gives up and returns false, so a stuck
    // adder fails the test instead of hanging it. An adder that is not busy gives true at once, so
    // callers still check the rows.
    static bool waitIdle(FileAdder &adder)
    {
        QElapsedTimer t;
        t.start();
        while (adder.isBusy() && t.elapsed() < 60000)
            QTest::qWait(10);
        return !adder.isBusy();
    }

    // Returns the target path, or an empty string when the copy fails. QFile::copy does not
    // overwrite, so a target name works only once per run.
    QString copyClip(const QString &to)
    {
        QDir().mkpath(QFileInfo(to).absolutePath());
        return QFile::copy(m_clip, to) ? to : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests need Qt's own dialog, because selectFile, selectedFiles and accept cannot
        // reliably steer a native one.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // Cleared before the clip is made, so a value inherited from the calling shell does not
        // reach this process's later lookups.
        qunsetenv("KESTROVID_FFMPEG");
        QVERIFY(m_dir.isValid());
        m_clip = m_dir.filePath(QStringLiteral("src/clip.mp4"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("src")));
        // If a check fails here, Qt Test runs none of the test slots, so they can rely on the clip
        // being there.
        QVERIFY(testsupport::makeClip(m_clip, 1.2));
    }

    void openDialogFilters()
    {
        // The leading :: is needed: without it the name would find this slot, not the free
        // function.
        const QList<OpenDialogFilter> filters = ::openDialogFilters();
        QStringList descriptions;
        for (const OpenDialogFilter &f : filters)
            descriptions << f.description;
        QCOMPARE(descriptions,
                 (QStringList{QStringLiteral("Common Video Files"),
                              QStringLiteral("MPEG Files(.mpg,*.mpeg,*.mp2,*.mp4,*.mpe,*.m4v)"),
                              QStringLiteral("Windows Media Files(*.wmv,*.asf)"), QStringLiteral("AVI Files(*.avi)"),
                              QStringLiteral("QuickTime Files-Ver2 or less(*.mov)"), QStringLiteral("All Files(*.*)")}));
        QCOMPARE(filters.at(0).patterns.size(), 26);
        QCOMPARE(filters.at(0).patterns.first(), QStringLiteral("*.wmv"));
        QCOMPARE(filters.at(0).patterns.last(), QStringLiteral("*.divx"));
        // The patterns are held apart from the description: this entry's text names six
        // extensions, its list has 16.
        QCOMPARE(filters.at(1).patterns.size(), 16);
        QCOMPARE(filters.at(2).patterns, (QStringList{QStringLiteral("*.wmv"), QStringLiteral("*.asf")}));
    }

    void addFilesThroughTheOpenDialog()
    {
        const QString folder = m_dir.filePath(QStringLiteral("open"));
        // The names contain spaces and are chosen in reverse alphabetical order, so both quoting
        // and ordering are exercised.
        const QString a = copyClip(folder + QStringLiteral("/b first.mp4"));
        const QString b = copyClip(folder + QStringLiteral("/a second.mp4"));
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QWidget owner;
        owner.show();
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);

        // QPointer turns null when the dialog is deleted, which lets the test wait for that
        // without touching a dangling pointer.
        QPointer<QFileDialog> dialog = addFilesFromDialog(&owner, &adder);
        QVERIFY(dialog);
        QCOMPARE(dialog->parentWidget(), &owner);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select one or more video files"));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        QCOMPARE(dialog->nameFilters(), openDialogNameFilters());
        QCOMPARE(dialog->selectedNameFilter(), openDialogNameFilters().first());
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal()); // window-modal, yet the call has returned

        dialog->setDirectory(folder);
        // Qt's dialog splits this text at the quotes into two files. The directory is set first
        // because bare names are resolved against it.
        dialog->selectFile(QStringLiteral("\"b first.mp4\" \"a second.mp4\""));
        // Read before accepting, since the dialog is deleted afterwards.
        const QStringList chosen = dialog->selectedFiles();
        QCOMPARE(chosen.size(), 2);
        // accept is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // QFileDialog version still runs.
        static_cast<QDialog *>(dialog.data())->accept();
        QTRY_VERIFY(!dialog); // closed and gone
        QVERIFY(waitIdle(adder));
        QStringList rows;
        for (const FileRow &r : model.rows())
            rows << r.FilePath;
        QStringList shownChosen;
        // The rows are compared in the form that shown gives, so the dialog's paths are converted
        // first.
        for (const QString &c : chosen)
            shownChosen << testsupport::shown(c);
        QCOMPARE(rows, shownChosen); // in the dialog's order
        QVERIFY(sink.texts().isEmpty());

        // The same files again: refused, one message for the choice.
        dialog = addFilesFromDialog(&owner, &adder);
        dialog->setDirectory(folder);
        dialog->selectFile(QStringLiteral("\"b first.mp4\" \"a second.mp4\""));
        static_cast<QDialog *>(dialog.data())->accept();
        QVERIFY(waitIdle(adder));
        // Retried, because the message may arrive after the adder has gone idle. Two refused files
        // must give one text, not two.
        QTRY_COMPARE(sink.texts(), QStringList{QStringLiteral(
                                       "Some files are not supported or already exist and will not be added")});
        QCOMPARE(model.rowCount(), 2);
    }

    void cancellingAddsNothing()
    {
        QWidget owner;
        owner.show();
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);
        QPointer<QFileDialog> open = addFilesFromDialog(&owner, &adder);
        open->reject();
        QTRY_VERIFY(!open);
        QPointer<QFileDialog> folder = addFolderFromDialog(&owner, &adder);
        folder->reject();
        QTRY_VERIFY(!folder);
        // Pending events are delivered first; otherwise the checks for no rows and no messages
        // could pass merely by looking too early.
        QVERIFY(testsupport::deliverPostedEvents());
        QVERIFY(!adder.isBusy());
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(sink.texts().isEmpty());
    }

    void addFolderThroughThePicker()
    {
        const QString folder = m_dir.filePath(QStringLiteral("pick"));
        // Lies beside the pick folder, not inside it, so adding pick gives exactly the rows x and
        // y.
        const QString empty = m_dir.filePath(QStringLiteral("pick-empty"));
        QDir().mkpath(empty);
        QVERIFY(!copyClip(folder + QStringLiteral("/x.mp4")).isEmpty());
        QVERIFY(!copyClip(folder + QStringLiteral("/y.mp4")).isEmpty());
        QWidget owner;
        owner.show();
        RecordingSink sink;
        FileListModel model;
        FileAdder adder(&model);

        QPointer<QFileDialog> dialog = addFolderFromDialog(&owner, &adder);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select folder to add"));
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
        QVERIFY(dialog->testOption(QFileDialog::ReadOnly)); // the old style: pick only
        dialog->setDirectory(m_dir.path());
        dialog->selectFile(folder);
        static_cast<QDialog *>(dialog.data())->accept();
        QTRY_VERIFY(!dialog);
        QVERIFY(waitIdle(adder));
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(sink.texts().isEmpty());

        dialog = addFolderFromDialog(&owner, &adder);
        dialog->setDirectory(m_dir.path());
        dialog->selectFile(empty);
        static_cast<QDialog *>(dialog.data())->accept();
        QTRY_COMPARE(sink.texts(), QStringList{QStringLiteral("Selected Folder is empty.")});
        QVERIFY(waitIdle(adder));
        QCOMPARE(model.rowCount(), 2);
    }

    void browseForFolderNewStyle()
    {
        QWidget owner;
        QString got;
        QPointer<QFileDialog> dialog =
            BrowseForFolder(&owner, QStringLiteral("Select folder to add"), true, [&](const QString &f) { got = f; });
        QVERIFY(!dialog->testOption(QFileDialog::ReadOnly));
        dialog->setDirectory(m_dir.path());
        dialog->selectFile(m_dir.filePath(QStringLiteral("src")));
        static_cast<QDialog *>(dialog.data())->accept();
        QTRY_VERIFY(!dialog);
        // On Windows the expected path has backslashes; elsewhere the conversion changes nothing.
        QCOMPARE(got, QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("src"))));
    }
};

// The dialogs are widgets, so this main must create a QApplication. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFileDialogs)
#include "tst_file_dialogs.moc"
