// The list kept on disk: its file format, what a restore makes of the rows
// the last session left, a damaged file, and the lock between windows.
#include "FileListModel.h"
#include "PathUtil.h"
#include "SessionList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

using Change = std::function<void(QVector<FileRow> &, QHash<QString, SessionList::BatchInfo> &)>;

// Gives each row the same length and size text, so tests differ only in path, state and output.
// Fields not set here, such as CheckBox and ErrorLine, keep FileRow's defaults until a test
// changes them.
FileRow row(const QString &path, RowState state, const QString &output = QString())
{
    FileRow r;
    r.FilePath = path;
    r.State = state;
    r.Duration = QStringLiteral("00:00:10");
    r.FileSize = QStringLiteral("1.2 MB");
    r.OutputPath = output;
    return r;
}

// Creates or empties the file and puts one byte in it. The result is true only if both the open
// and the write worked, so callers wrap it in QVERIFY.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

} // namespace

// QTest keeps the columns of a data table as QVariants, so the function type has to be known to
// the meta-type system before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Change)

class tst_SessionList : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Tests that write to disk each take their own folder name under the shared temporary folder,
    // so one test's list and lock don't meet another's.
    QString at(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Every field survives the round trip, odd characters included; a file
    // cut short or changed is no list.
    void format()
    {
        // The name holds a real tab and also a backslash followed by the letter n. The second must
        // come back as those two characters, not as a line break.
        QVector<FileRow> rows{row(QStringLiteral("/a/tab\there\\n.avi"), RowState::Complete, QStringLiteral("/o/x.mp4")),
                              row(QStringLiteral("/a/b.avi"), RowState::Error)};
        rows[0].CheckBox = -1;
        // The line break inside the text has to be escaped by serialize(), or this row would be
        // split over two lines of the file.
        rows[1].ErrorLine = QStringLiteral("Invalid data\nfound");
        // Batches are keyed by the source path. Only the first row has one, so a row without a
        // batch goes through the round trip as well.
        const QHash<QString, SessionList::BatchInfo> batches{
            {rows[0].FilePath, {QStringLiteral("MP4 - H.264"), QStringLiteral("/o")}}};
        const QByteArray text = SessionList::serialize(rows, batches);
        QVector<FileRow> back;
        QHash<QString, SessionList::BatchInfo> backBatches;
        QVERIFY(SessionList::parse(text, &back, &backBatches));
        QCOMPARE(back.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(back[i].FilePath, rows[i].FilePath);
            QCOMPARE(back[i].State, rows[i].State);
            QCOMPARE(back[i].Duration, rows[i].Duration);
            QCOMPARE(back[i].FileSize, rows[i].FileSize);
            QCOMPARE(back[i].CheckBox, rows[i].CheckBox);
            QCOMPARE(back[i].OutputPath, rows[i].OutputPath);
            QCOMPARE(back[i].ErrorLine, rows[i].ErrorLine);
        }
        QCOMPARE(backBatches.value(rows[0].FilePath).format, QStringLiteral("MP4 - H.264"));
        QCOMPARE(backBatches.value(rows[0].FilePath).folder, QStringLiteral("/o"));
        // The four are the heading line, the two rows and the closing "end 2". An unescaped break
        // in the error line would make it five.
        QCOMPARE(text.count('\n'), 4); // one line a row

        // Cutting at the last "end" takes off just the closing line. Both rows are still whole, so
        // only the missing end can show that the file was cut short.
        const QByteArray cut = text.left(text.lastIndexOf("end"));
        // The other cases are a lost final line break, an empty file, text without the heading, a
        // state word that doesn't exist, and an end line that promises three rows where two stand.
        for (const QByteArray &bad : {cut, text.left(text.size() - 1), QByteArray(), QByteArray("garbage\n"),
                                      QByteArray(text).replace("complete", "finished"),
                                      QByteArray(text).replace("end 2", "end 3")})
            QVERIFY2(!SessionList::parse(bad, &back, &backBatches), bad.constData());
    }

    // What the next start makes of the rows: Complete only while its output
    // is there, in work back to waiting, a vanished source marked; the
    // counts for the offer.
    void leftOverRows()
    {
        const QString dir = at(QStringLiteral("left"));
        QVERIFY(QDir().mkpath(dir));
        // Two names used below are left out on purpose: missing.mp4, the output that is gone, and
        // vanished.avi, the source that is gone.
        for (const char *name : {"done.avi", "done-gone.avi", "busy.avi", "paused.avi", "wait.avi", "out.mp4"})
            QVERIFY(touch(dir + QLatin1Char('/') + QLatin1String(name)));
        // The order matters: the states expected further down are matched to these rows by index.
        const QVector<FileRow> rows{row(dir + "/done.avi", RowState::Complete, dir + "/out.mp4"),
                                    row(dir + "/done-gone.avi", RowState::Complete, dir + "/missing.mp4"),
                                    row(dir + "/busy.avi", RowState::Converting, dir + "/busy.mp4"),
                                    row(dir + "/paused.avi", RowState::Paused, dir + "/paused.mp4"),
                                    row(dir + "/wait.avi", RowState::Waiting),
                                    row(dir + "/vanished.avi", RowState::Complete, dir + "/out.mp4")};
        const QString path = dir + "/list";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(SessionList::serialize(rows, {}));
        f.close();

        FileListModel list;
        SessionList store(&list, path);
        // The lock is claimed before the left-over list is read, the same order as in the other
        // tests.
        QVERIFY(store.claim());
        const SessionList::LeftOver found = store.readLeftOver();
        QCOMPARE(found.rows.size(), 6);
        // Only done.avi counts as converted. The vanished row was Complete too and its output
        // exists, but without its source it counts as vanished instead. The row whose output is
        // gone returns to waiting and is in none of the three counts, nor is the one that was
        // waiting already.
        QCOMPARE(found.converted, 1);
        QCOMPARE(found.interrupted, 2);
        QCOMPARE(found.vanished, 1);
        const QList<RowState> states{RowState::Complete, RowState::Waiting, RowState::Waiting,
                                     RowState::Waiting,  RowState::Waiting, RowState::Error};
        list.appendRow(row(dir + "/wait.avi", RowState::Waiting)); // listed already: not twice
        store.restore(found);
        // One row was there before and five of the six found are added, since wait.avi is skipped.
        QCOMPARE(list.rowCount(), 6);
        QCOMPARE(list.row(0).FilePath, dir + "/wait.avi");
        // i walks the saved rows and r the list, where row 0 is the wait.avi added beforehand.
        // Skipping it at i = 4 leaves r at 5, so the vanished row, i = 5, is compared with list
        // row 5.
        for (int i = 0, r = 1; i < rows.size(); ++i) {
            if (rows[i].FilePath == dir + "/wait.avi")
                continue;
            QCOMPARE(list.row(r).FilePath, rows[i].FilePath);
            QCOMPARE(list.state(r), states[i]);
            ++r;
        }
        QCOMPARE(list.row(1).OutputPath, dir + "/out.mp4");
        // List row 2 is done-gone.avi. Going back to waiting must also drop the path of the output
        // that no longer exists.
        QVERIFY(list.row(2).OutputPath.isEmpty());
        QCOMPARE(list.status(1), QStringLiteral("Complete"));
        QCOMPARE(list.status(3), QStringLiteral("Waiting Conversion"));
        QVERIFY(!list.row(5).ErrorLine.isEmpty()); // the vanished one says why
    }

    // A source named like a device (copied from another system's disk) is
    // the file on Windows, never taken for gone.
    void deviceNamedSourceStays()
    {
#ifndef Q_OS_WIN
        QSKIP("Only Windows keeps such names for devices");
#else
        const QString dir = at(QStringLiteral("device"));
        QVERIFY(QDir().mkpath(dir));
        const QString source = QDir::toNativeSeparators(dir + QStringLiteral("/con.avi"));
        // The file is made by the Windows call on the extendedAbsolutePath() form, because a plain
        // con.avi can be taken for the console. CREATE_NEW fails if the file exists already, so a
        // valid handle means this call made it. The temporary string lives until the call returns,
        // which keeps the utf16() pointer valid.
        const HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t *>(extendedAbsolutePath(source).utf16()),
                                       GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(h != INVALID_HANDLE_VALUE);
        ::CloseHandle(h);
        const QString path = dir + QStringLiteral("/list");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(SessionList::serialize({row(source, RowState::Waiting)}, {}));
        f.close();
        FileListModel list;
        SessionList store(&list, path);
        QVERIFY(store.claim());
        const SessionList::LeftOver found = store.readLeftOver();
        QCOMPARE(found.vanished, 0);
        QCOMPARE(found.rows.size(), 1);
        QCOMPARE(found.rows.at(0).State, RowState::Waiting);
#endif
    }

    // A damaged file is moved aside, never read as a list and never in the way.
    void damagedFileMovedAside()
    {
        const QString path = at(QStringLiteral("damaged/list"));
        QVERIFY(QDir().mkpath(at(QStringLiteral("damaged"))));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Kestrovid list 1\n/some/file\tcomplete\tx\n"); // cut short
        f.close();
        FileListModel list;
        SessionList store(&list, path);
        QVERIFY(store.claim());
        QVERIFY(!store.readLeftOver().present());
        // The path has to be free again, so that the damaged file doesn't block the next list,
        // while its content is still kept under the name damagedMovedTo() gives.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!store.damagedMovedTo().isEmpty());
        QVERIFY(QFileInfo::exists(store.damagedMovedTo()));
    }

    // Changes reach the disk, gathered; progress alone writes nothing; a
    // clean end removes the file; a second keeper is refused while the
    // first holds the lock.
    void keepingTheList()
    {
        // Nothing here creates the "keep" folder, so the claim has to succeed without it.
        const QString path = at(QStringLiteral("keep/list"));
        FileListModel list;
        SessionList store(&list, path);
        QVERIFY(store.claim());
        {
            FileListModel other;
            SessionList second(&other, path);
            // Both keepers live in one process, so the lock must tell two objects apart, not just
            // two programs.
            QVERIFY(!second.claim());
        }
        // The spy is connected before start(), so that the first write can't be missed.
        QSignalSpy written(&store, &SessionList::written);
        store.start();
        // The loop never returns to the event loop, so all hundred changes are pending before a
        // delayed write can run.
        for (int i = 0; i < 100; ++i)
            list.appendRow(row(QStringLiteral("/x/%1.avi").arg(i), RowState::Waiting));
        QVERIFY(written.wait(10000));
        QVERIFY(written.at(0).at(0).toBool());
        QTRY_VERIFY_WITH_TIMEOUT(store.writeCount() >= 1, 10000);
        QVERIFY(store.writeCount() <= 2); // a hundred rows, one or two writes
        store.waitForWrites();
        // A second write for the same burst may still be due. Waiting two delays lets it happen
        // before the count is taken as the base for the checks below.
        QTest::qWait(SessionList::WriteDelayMs * 2);
        const int writes = store.writeCount();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVector<FileRow> back;
        QHash<QString, SessionList::BatchInfo> batches;
        QVERIFY(SessionList::parse(f.readAll(), &back, &batches));
        f.close();
        QCOMPARE(back.size(), 100);

        ConversionProgress p = ConversionProgress::percentDone(10);
        // Going from Waiting to Converting changes the state, so this one must be written, unlike
        // the percentages that follow with the state unchanged.
        list.setState(5, RowState::Converting, p);
        QVERIFY(written.wait(10000));
        const int afterState = store.writeCount();
        QVERIFY(afterState > writes);
        for (int i = 11; i < 60; ++i)
            list.setState(5, RowState::Converting, ConversionProgress::percentDone(i));
        // Three delays are long enough for a write set off by the progress steps to show up in the
        // count.
        QTest::qWait(SessionList::WriteDelayMs * 3);
        QCOMPARE(store.writeCount(), afterState); // progress is not what a restore needs

        store.endCleanly();
        store.waitForWrites();
        QVERIFY(!QFileInfo::exists(path));
    }

    // A write takes the last write's line for every unchanged row: after
    // each kind of change the text is the one made afresh.
    void writesFollowEveryChange_data()
    {
        // The changes reach as far as index 9, so the list they are applied to must stay longer
        // than that.
        QTest::addColumn<Change>("change");
        QTest::newRow("nothing") << Change([](auto &, auto &) {});
        QTest::newRow("state") << Change([](auto &r, auto &) { r[3].State = RowState::Complete; });
        QTest::newRow("tick") << Change([](auto &r, auto &) { r[4].CheckBox = -1; });
        QTest::newRow("output") << Change([](auto &r, auto &) { r[5].OutputPath = QStringLiteral("/o/5.mp4"); });
        QTest::newRow("error line") << Change([](auto &r, auto &) { r[6].ErrorLine = QStringLiteral("Invalid\tdata"); });
        QTest::newRow("facts") << Change([](auto &r, auto &) {
            r[7].Duration = QStringLiteral("Error");
            r[8].FileSize = QStringLiteral("3 MB");
        });
        // The FileRow itself stays the same here. Its line must still be made anew, because the
        // batch's format and folder are saved with the row.
        QTest::newRow("a batch takes a row") << Change([](auto &r, auto &b) {
            b.insert(r[9].FilePath, {QStringLiteral("MP4"), QStringLiteral("/o")});
        });
        QTest::newRow("its folder changes") << Change([](auto &r, auto &b) {
            b.insert(r[9].FilePath, {QStringLiteral("MP4"), QStringLiteral("/elsewhere")});
        });
        // Each remaining row moves up by one, /x/1.avi from index 1 to 0, so a line kept by
        // position alone would belong to the wrong row.
        QTest::newRow("first row removed") << Change([](auto &r, auto &) { r.removeFirst(); });
        QTest::newRow("rows added") << Change([](auto &r, auto &) {
            for (int i = 0; i < 5; ++i)
                r.append(row(QStringLiteral("/y/%1.avi").arg(i), RowState::Waiting));
        });
        QTest::newRow("all removed") << Change([](auto &r, auto &) { r.clear(); });
    }
    // The first serialize() fills last with the lines of the unchanged list. After the change, the
    // text built with the help of those lines must equal the text built without them.
    void writesFollowEveryChange()
    {
        QFETCH(Change, change);
        QVector<FileRow> rows;
        for (int i = 0; i < 20; ++i)
            rows.append(row(QStringLiteral("/x/%1.avi").arg(i), RowState::Waiting));
        QHash<QString, SessionList::BatchInfo> batches;
        SessionList::Lines last;
        SessionList::serialize(rows, batches, &last);
        change(rows, batches);
        QCOMPARE(SessionList::serialize(rows, batches, &last), SessionList::serialize(rows, batches));
        // And once more with nothing changed since.
        QCOMPARE(SessionList::serialize(rows, batches, &last), SessionList::serialize(rows, batches));
    }

    // Many rows arriving quickly, some changing meanwhile: the file ends up
    // holding every row as the list has it.
    void manyRowsArrivingQuickly()
    {
        const QString path = at(QStringLiteral("many/list"));
        FileListModel list;
        SessionList store(&list, path);
        QVERIFY(store.claim());
        QSignalSpy written(&store, &SessionList::written);
        store.start();
        for (int b = 0; b < 50; ++b) {
            QVector<FileRow> rows;
            for (int i = 0; i < 100; ++i)
                rows.append(row(QStringLiteral("/x/%1.avi").arg(b * 100 + i), RowState::Waiting));
            list.appendRows(rows);
            // wait() counts only a signal that arrives while it waits, so a write must finish
            // after 2600 rows were added, with 2400 still to come.
            if (b == 25)
                QVERIFY(written.wait(10000)); // a write of a part, then the rest on top of it
            // This runs for b = 30, 35, 40 and 45 and changes rows 1500, 1750, 2000 and 2250. All
            // were added before the wait above, so old rows change while new ones arrive.
            if (b > 25 && b % 5 == 0)
                list.setState(b * 50, RowState::Error);
            // Without this the loop would keep the event loop from running, and delayed writes
            // could not fall between the batches.
            QCoreApplication::processEvents();
        }
        list.setState(10, RowState::Complete);
        // 4999 is the last of the 5000 rows, so the final change sits at the very end of the file.
        list.setCheckBox(4999, 1);
        // Returns false instead of failing, because the latest changes may not be written yet and
        // the caller tries again. The row counts are compared first, which keeps list.row(i)
        // within range in the loop.
        auto onDisk = [&] {
            store.waitForWrites();
            QFile f(path);
            QVector<FileRow> back;
            QHash<QString, SessionList::BatchInfo> batches;
            if (!f.open(QIODevice::ReadOnly) || !SessionList::parse(f.readAll(), &back, &batches)
                || back.size() != list.rowCount())
                return false;
            for (int i = 0; i < back.size(); ++i)
                if (back[i].FilePath != list.row(i).FilePath || back[i].State != list.row(i).State
                    || back[i].CheckBox != list.row(i).CheckBox)
                    return false;
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(onDisk(), 20000);
    }
};

// The guiless main runs a QCoreApplication, so the test needs no display but still has the event
// loop that timers and signal waits rely on.
QTEST_GUILESS_MAIN(tst_SessionList)
#include "tst_session_list.moc"
