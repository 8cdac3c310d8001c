/*
 * Exercises the list model with no view attached: rows are appended, ticked, removed and moved
 * through conversion states, then read back through the model's own accessors and through data()
 * with Qt's roles. Most tests start from the five rows of fill() or from a single row, and two are
 * driven by data tables. Together they pin down what must change in step: a state brings its text
 * and perhaps a colour, while a removal has to keep rows, ticks, colours and the path lookup
 * consistent.
 */
#include "FileListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class TestFileListModel : public QObject
{
    Q_OBJECT

    static FileRow row(const QString &path, RowState state = RowState::Waiting)
    {
        // State defaults to Waiting, which sets no colour, so a test that passes only a path
        // starts with a plain row.
        FileRow r;
        r.FilePath = path;
        r.State = state;
        r.Duration = QStringLiteral("00:00:05");
        r.FileSize = QStringLiteral("1.5 MB");
        return r;
    }

    // Returns the paths in row order, so one comparison covers both which rows are left and how
    // they are ordered.
    static QStringList paths(const FileListModel &m)
    {
        QStringList out;
        for (const FileRow &r : m.rows())
            out << r.FilePath;
        return out;
    }

    // Five rows a..e, with a red cell on c.
    static void fill(FileListModel &m)
    {
        for (const char *p : {"/v/a.avi", "/v/b.avi", "/v/c.avi", "/v/d.avi", "/v/e.avi"})
            m.appendRow(row(QString::fromLatin1(p)));
        // Set by row number once the rows exist. When b is removed, c moves from row 2 to row 1,
        // so the tests can tell whether an old colour is left behind on some row.
        m.setCellColor(2, FileListModel::ColStatus, QColor(220, 10, 10));
    }

private Q_SLOTS:
    void shapeAndHeaders()
    {
        FileListModel m;
        // The tester listens to the model's signals and turns any inconsistency, such as a row
        // count that does not match the announced insertions, into a test failure. It has to be
        // attached before fill() to see those insertions.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m.columnCount(), 6);
        QCOMPARE(m.rowCount(), 0);
        const QStringList expected{QStringLiteral("ID"), QStringLiteral(" "), QStringLiteral("File Path"),
                                   QStringLiteral("Conversion Status"), QStringLiteral("Time Length"),
                                   QStringLiteral("File Size")};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(m.headerData(c, Qt::Horizontal).toString(), expected.at(c));
        fill(m);
        QCOMPARE(m.rowCount(), 5);
        QCOMPARE(m.data(m.index(1, FileListModel::ColFilePath)).toString(), QStringLiteral("/v/b.avi"));
        // The ID column reads 0 even for the second row; it is not a row number.
        QCOMPARE(m.data(m.index(1, FileListModel::ColID), Qt::EditRole).toInt(), 0);
        // Only the tick column is editable, and only through its check state.
        QVERIFY(m.flags(m.index(0, FileListModel::ColCheckBox)) & Qt::ItemIsUserCheckable);
        // Both the flags and setData are checked, because a caller can use setData without asking
        // for the flags first.
        for (int c : {0, 2, 3, 4, 5}) {
            QVERIFY(!(m.flags(m.index(0, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
            QVERIFY(!m.setData(m.index(0, c), QStringLiteral("x"), Qt::EditRole));
        }
        // The tick column takes writes through Qt::CheckStateRole only, so a stray number cannot
        // end up in CheckBox.
        QVERIFY(!m.setData(m.index(0, FileListModel::ColCheckBox), 5, Qt::EditRole));
        QCOMPARE(m.row(0).FilePath, QStringLiteral("/v/a.avi"));
        // Clearing has to empty the path lookup as well as the rows; otherwise a file could not be
        // added again after the list was cleared.
        QVERIFY(m.InitFileList());
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(!m.IsFileInList(QStringLiteral("/v/a.avi")));
    }

    void isFileInListIsExact()
    {
        FileListModel m;
        QVERIFY(!m.IsFileInList(QStringLiteral("/v/a.avi")));
        m.appendRow(row(QStringLiteral("/Video/A.avi")));
        m.appendRow(row(QStringLiteral("/Video/B.avi")));
        QVERIFY(m.IsFileInList(QStringLiteral("/Video/A.avi")));
        // Letter case, a trailing space and a doubled slash each make a different path here. The
        // lookup does no normalising, so callers must pass a path in the same form as it was
        // stored.
        QVERIFY(!m.IsFileInList(QStringLiteral("/video/a.avi")));
        QVERIFY(!m.IsFileInList(QStringLiteral("/Video/A.avi ")));
        QVERIFY(!m.IsFileInList(QStringLiteral("/Video//A.avi")));
        QCOMPARE(m.findRow(QStringLiteral("/Video/B.avi")), 1);
        // -1 means not found, as 0 is a valid row.
        QCOMPARE(m.findRow(QStringLiteral("/Video/C.avi")), -1);
    }

    void selectAll()
    {
        FileListModel m;
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        m.selectAll(true); // empty list: nothing happens
        QCOMPARE(changed.count(), 0);
        fill(m);
        // Row 1 already carries a user tick, so the loop below shows that selectAll(true)
        // overwrites -1 with 1 and does not skip rows that are already ticked.
        m.setCheckBox(1, -1);
        m.selectAll(true);
        for (const FileRow &r : m.rows())
            QCOMPARE(r.CheckBox, 1);
        QVERIFY(m.anyTicked());
        m.selectAll(false);
        for (const FileRow &r : m.rows())
            QCOMPARE(r.CheckBox, 0);
        QVERIFY(!m.anyTicked());
    }

    void userTick()
    {
        FileListModel m;
        fill(m);
        const QModelIndex box = m.index(3, FileListModel::ColCheckBox);
        QCOMPARE(m.data(box, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(m.setData(box, Qt::Checked, Qt::CheckStateRole));
        // A tick set through setData is stored as -1 and one from selectAll as 1, with 0 for
        // unticked. Views see no difference, since both nonzero values read as Qt::Checked; code
        // that tests for a tick must therefore compare with 0, not with 1.
        QCOMPARE(m.row(3).CheckBox, -1);
        QCOMPARE(m.data(box, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        m.setCheckBox(2, 1); // ticked by select all counts the same
        QCOMPARE(m.data(m.index(2, FileListModel::ColCheckBox), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(m.setData(box, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(m.row(3).CheckBox, 0);
    }

    void removeSelected_data()
    {
        QTest::addColumn<QList<int>>("ticks"); // row -> CheckBox value, per row
        QTest::addColumn<QStringList>("kept");
        const QString a = QStringLiteral("/v/a.avi"), b = QStringLiteral("/v/b.avi"), c = QStringLiteral("/v/c.avi"),
                      d = QStringLiteral("/v/d.avi"), e = QStringLiteral("/v/e.avi");
        QTest::newRow("none ticked") << QList<int>{0, 0, 0, 0, 0} << QStringList{a, b, c, d, e};
        // With no row left, the per-row loops of the test do not run, and the signal counts and
        // the lookup checks carry the case.
        QTest::newRow("all ticked") << QList<int>{1, 1, 1, 1, 1} << QStringList{};
        // Ticks 0, -1, 0, 1, 0 on a to e remove b and d, leaving a, c, e: either kind of tick
        // marks a row for removal.
        QTest::newRow("user and select-all ticks") << QList<int>{0, -1, 0, 1, 0} << QStringList{a, c, e};
        QTest::newRow("first and last") << QList<int>{-1, 0, 0, 0, 1} << QStringList{b, c, d};
    }

    void removeSelected()
    {
        QFETCH(QList<int>, ticks);
        QFETCH(QStringList, kept);
        FileListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(m);
        for (int i = 0; i < ticks.size(); ++i)
            m.setCheckBox(i, ticks.at(i));
        // The spies are created after the ticks are set, so they count only what removeSelected
        // emits.
        QSignalSpy reset(&m, &FileListModel::selectAllReset);
        QSignalSpy rebound(&m, &QAbstractItemModel::modelReset);
        m.removeSelected();
        QCOMPARE(paths(m), kept);
        // One signal is expected in every table row, including the one with no ticks: on a list
        // with rows, the select-all state is reset even if nothing is removed.
        QCOMPARE(reset.count(), 1);
        // The removal is announced as a single model reset, not row by row, so any QModelIndex
        // taken before the call is no longer valid.
        QCOMPARE(rebound.count(), 1);
        for (int i = 0; i < m.rowCount(); ++i) {
            QCOMPARE(m.row(i).ID, 0);
            QCOMPARE(m.row(i).CheckBox, 0);
            // The red cell on c must be gone even where c itself is kept. With no ticks at all,
            // the five rows stay but the colour is still dropped.
            for (int c = 0; c < FileListModel::ColumnCount; ++c)
                QVERIFY(!m.data(m.index(i, c), Qt::ForegroundRole).isValid());
        }
        // The duplicate index follows the rows.
        for (const QString &p : {QStringLiteral("/v/a.avi"), QStringLiteral("/v/b.avi"), QStringLiteral("/v/e.avi")})
            QCOMPARE(m.IsFileInList(p), kept.contains(p));
        // Rows move up, and the lookup must return the new positions: with b and d removed, e goes
        // from row 4 to row 2.
        for (int i = 0; i < kept.size(); ++i)
            QCOMPARE(m.findRow(kept.at(i)), i);
    }

    void removeOnEmptyListChangesNothing()
    {
        FileListModel m;
        QSignalSpy reset(&m, &FileListModel::selectAllReset);
        m.removeSelected();
        // Unlike a list with rows but no ticks, an empty list sends no reset signal.
        QCOMPARE(reset.count(), 0);
        QCOMPARE(m.rowCount(), 0);
    }

    void cellColours()
    {
        FileListModel m;
        fill(m);
        const QModelIndex status = m.index(2, FileListModel::ColStatus);
        QCOMPARE(m.data(status, Qt::ForegroundRole).value<QColor>(), QColor(220, 10, 10));
        // The colour belongs to one cell: its neighbour in the same row and the cell above it both
        // stay unset.
        QVERIFY(!m.data(m.index(2, FileListModel::ColDuration), Qt::ForegroundRole).isValid());
        QVERIFY(!m.data(m.index(1, FileListModel::ColStatus), Qt::ForegroundRole).isValid());
        // A default QColor is invalid and clears the cell. data() then returns an invalid
        // QVariant, which leaves the view to use its normal text colour.
        m.setCellColor(2, FileListModel::ColStatus, QColor());
        QVERIFY(!m.data(status, Qt::ForegroundRole).isValid());
        m.setState(2, RowState::Complete);
        QCOMPARE(m.data(status).toString(), QStringLiteral("Complete"));
    }

    // Every state with the words and colours the user sees.
    void stateTextAndColours_data()
    {
        QTest::addColumn<RowState>("state");
        QTest::addColumn<int>("kind"); // ConversionProgress::Kind
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("statusColor");
        QTest::addColumn<QColor>("durationColor");
        // Stands for "no colour expected" in the table, because a default QColor is invalid.
        const QColor none;
        const QColor green(113, 177, 98);
        const QColor red(220, 10, 10);
        // The kind travels through the table as an int and is cast back to the enum in the test.
        const int percent = int(ConversionProgress::Kind::Percent);
        QTest::newRow("waiting") << RowState::Waiting << percent << 0 << "" << "Waiting Conversion" << none << none;
        // The only state in the table that colours the duration cell as well as the status cell.
        QTest::newRow("unsupported") << RowState::Unsupported << percent << 0 << "" << "Unkown Format" << red << red;
        QTest::newRow("starting") << RowState::Starting << percent << 0 << "" << "Starting..." << none << none;
        QTest::newRow("0 %") << RowState::Converting << percent << 0 << "" << "0" << none << none;
        QTest::newRow("37 %") << RowState::Converting << percent << 37 << "" << "37" << none << none;
        // Percentages are shown as they come, with no clamping and no percent sign: 104 gives
        // "104" and, in the next row, -1 gives "-1".
        QTest::newRow("over 100 %") << RowState::Converting << percent << 104 << "" << "104" << none << none;
        QTest::newRow("-1") << RowState::Converting << percent << -1 << "" << "-1" << none << none;
        // For this kind the seconds string is used unchanged and the percent is ignored, so
        // "12.34" keeps its two decimals.
        QTest::newRow("seconds as printed") << RowState::Converting << int(ConversionProgress::Kind::Seconds) << 0
                                            << "12.34" << "12.34 Seconds Converted" << none << none;
        // Here the text comes from the progress kind while the state is still Converting, so no
        // colour is set, unlike the Unsupported state.
        QTest::newRow("unknown format") << RowState::Converting << int(ConversionProgress::Kind::UnknownFormat) << 0
                                        << "" << "Unknown format" << none << none;
        QTest::newRow("complete") << RowState::Complete << percent << 0 << "" << "Complete" << green << none;
        QTest::newRow("error") << RowState::Error << percent << 0 << "" << "Error" << red << none;
        QTest::newRow("cancelled") << RowState::Cancelled << percent << 0 << "" << "Cancelled" << red << none;
    }

    void stateTextAndColours()
    {
        QFETCH(RowState, state);
        QFETCH(int, kind);
        QFETCH(int, percent);
        QFETCH(QString, seconds);
        QFETCH(QString, text);
        QFETCH(QColor, statusColor);
        QFETCH(QColor, durationColor);
        const ConversionProgress progress = ConversionProgress::make(ConversionProgress::Kind(kind), percent, seconds);

        // The static mappings are checked before any row exists, so a failure here points to the
        // mapping and a later one to how the row stores it.
        QCOMPARE(FileListModel::statusText(state, progress), text);
        QCOMPARE(FileListModel::statusColor(state), statusColor);
        QCOMPARE(FileListModel::durationColor(state), durationColor);

        // Set on a row: the grid reads the text and the colours.
        FileListModel m;
        m.appendRow(row(QStringLiteral("/v/a.avi")));
        // Created after the append, so that only the setState call is counted.
        QSignalSpy changed(&m, &FileListModel::dataChanged);
        m.setState(0, state, progress);
        QCOMPARE(m.state(0), state);
        QCOMPARE(m.status(0), text);
        QCOMPARE(m.data(m.index(0, FileListModel::ColStatus)).toString(), text);
        QCOMPARE(m.cellColor(0, FileListModel::ColStatus), statusColor);
        QCOMPARE(m.cellColor(0, FileListModel::ColDuration), durationColor);
        // Setting a state and progress that the row already has sends no dataChanged. Only the
        // waiting case repeats the row's current values, so it alone expects an empty spy.
        QCOMPARE(changed.isEmpty(), state == RowState::Waiting); // the row was waiting already

        // Appended with a state: the same words and colours.
        FileRow r = row(QStringLiteral("/v/b.avi"), state);
        r.Progress = progress;
        m.appendRow(r);
        QCOMPARE(m.status(1), text);
        QCOMPARE(m.cellColor(1, FileListModel::ColStatus), statusColor);
        QCOMPARE(m.cellColor(1, FileListModel::ColDuration), durationColor);
    }

    // States without a colour keep the one the row has: a cancelled row taken
    // again stays red until it ends; a removal drops every colour, whatever
    // the state.
    void coloursFollowTheEnd()
    {
        FileListModel m;
        m.appendRow(row(QStringLiteral("/v/a.avi"), RowState::Cancelled));
        QCOMPARE(m.state(0), RowState::Cancelled);
        QCOMPARE(m.cellColor(0, FileListModel::ColStatus), QColor(220, 10, 10));
        m.setState(0, RowState::Starting);
        m.setState(0, RowState::Converting, ConversionProgress::percentDone(50));
        QCOMPARE(m.status(0), QStringLiteral("50"));
        // The row was appended as Cancelled, which made it red. Starting and Converting bring no
        // colour of their own, so the red is still there at 50 percent and only Complete replaces
        // it with green.
        QCOMPARE(m.cellColor(0, FileListModel::ColStatus), QColor(220, 10, 10));
        m.setState(0, RowState::Complete);
        QCOMPARE(m.cellColor(0, FileListModel::ColStatus), QColor(113, 177, 98));
        m.setOutputPath(0, QStringLiteral("/out/a.mp4"));
        QCOMPARE(m.row(0).OutputPath, QStringLiteral("/out/a.mp4"));

        m.appendRow(row(QStringLiteral("/v/b.avi")));
        // Only the second row is ticked, so row 0 survives the removal and shows what a kept row
        // loses.
        m.setCheckBox(1, -1);
        m.removeSelected();
        QCOMPARE(m.state(0), RowState::Complete);
        // The state is still Complete but the green has gone, so colours are stored per cell and
        // not worked out from the state when read. The state and output path must survive, as they
        // describe the finished conversion.
        QVERIFY(!m.cellColor(0, FileListModel::ColStatus).isValid());
        QCOMPARE(m.row(0).OutputPath, QStringLiteral("/out/a.mp4"));

        // A cancelled row is taken again, a complete one is not.
        QVERIFY(!FileListModel::isConvertible(m.state(0)));
        m.setState(0, RowState::Cancelled);
        QVERIFY(FileListModel::isConvertible(m.state(0)));
    }

    // Why a complete row's output has another name than its source, in its
    // tooltip after what the conversion dropped; said only once complete.
    void nameNoteInTheTooltip()
    {
        FileListModel m;
        // The note is plain text handed to the model and no file is created. The row starts as
        // Converting so that the note can be stored before the row is complete.
        m.appendRow(row(QStringLiteral("C:\\v\\con.avi"), RowState::Converting));
        const QString note = QStringLiteral("Saved as con_Converted.mp4: Windows does not allow the name con.mp4");
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        m.setNameNote(0, note);
        QCOMPARE(changed.count(), 1);
        // The third argument of dataChanged is the list of changed roles. The tooltip role is
        // announced when the note is set, although the note is not shown until the row is
        // complete.
        QVERIFY(changed.at(0).at(2).value<QList<int>>().contains(Qt::ToolTipRole));
        // Builds the index and reads the tooltip anew on each call, so every check sees the
        // current text.
        const auto tip = [&m] { return m.data(m.index(0, FileListModel::ColStatus), Qt::ToolTipRole).toString(); };
        QVERIFY(!tip().contains(note));
        m.setState(0, RowState::Complete);
        QCOMPARE(tip(), note);
        m.setDroppedTracks(0, QStringLiteral("Dropped: subtitle track 1 (subrip)"));
        // The dropped tracks were set after the note but come first, so the order depends on the
        // kind of text and not on the order of calls.
        QCOMPARE(tip(), QStringLiteral("Dropped: subtitle track 1 (subrip)\n") + note);
        m.setNameNote(0, QString());
        // An empty note also takes away the line break, leaving no blank second line.
        QCOMPARE(tip(), QStringLiteral("Dropped: subtitle track 1 (subrip)"));
    }

    void manyRowsAndLongPaths()
    {
        // No row or path limit.
        FileListModel m;
        // 3 + 600 + 4 = 607 characters, well over the classic Windows path limit of 260.
        const QString longPath = QStringLiteral("/v/") + QString(600, QLatin1Char('x')) + QStringLiteral(".avi");
        // 40000 rows are more than a signed 16-bit index can hold. They take the numbers 0 to
        // 39999, so the long path appended next is row 40000 and the count is 40001.
        for (int i = 0; i < 40000; ++i)
            m.appendRow(row(QStringLiteral("/v/%1.avi").arg(i)));
        m.appendRow(row(longPath));
        QCOMPARE(m.rowCount(), 40001);
        QVERIFY(m.IsFileInList(longPath));
        QVERIFY(m.IsFileInList(QStringLiteral("/v/39999.avi")));
        QCOMPARE(m.row(40000).FilePath, longPath);
    }
};

// The model and QColor need no window, so a main with only a QCoreApplication is enough and the
// test can run without a display.
QTEST_GUILESS_MAIN(TestFileListModel)
#include "tst_filelist_model.moc"
