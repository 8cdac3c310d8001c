// The whole product from the window: files come in through "Add Folder...",
// the real encoder converts them, Stop cancels, and closing keeps the choices.

#include "BatchConverter.h"
#include "CRegister.h"
#include "DocumentOpener.h"
#include "FileAdder.h"
#include "FileListModel.h"
#include "FormatPanel.h"
#include "SessionEnder.h"
#include "Settings.h"
#include "TestSupport.h"
#include "frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QAbstractScrollArea>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using testsupport::RecordingSink;

namespace {

QAbstractButton *button(QWidget *root, const char *name)
{
    auto *b = root->findChild<QAbstractButton *>(QLatin1String(name));
    if (!b)
        qWarning("no button %s", name);
    return b;
}

// With KESTROVID_SCREENSHOT_DIR set and a real X display, a picture of the
// screen at this moment (for looking at the window as a user sees it).
void screenshot(const QString &name)
{
    const QString dir = qEnvironmentVariable("KESTROVID_SCREENSHOT_DIR");
    if (dir.isEmpty() || qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        return;
    QTest::qWait(400);
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), QDir(dir).filePath(name + QStringLiteral(".png"))});
}

// Drags the data onto the grid and drops it there, as a file manager would;
// false when the grid does not take it.
bool dropOnGridOf(QWidget *window, QMimeData *data)
{
    auto *area = window->findChild<QAbstractScrollArea *>(QStringLiteral("Grid"));
    if (!area)
        return false;
    const QPoint at = area->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area->viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area->viewport(), &drop);
    return drop.isAccepted();
}

// Every file in the folder, temporary names included.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class tst_WindowE2E : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void addFolderConvertAllAndClose();
    void stopCancelsLongClip();
    void dropOnGrid();
    void systemCloseDuringBatch();
    void twoAtOnce();

private:
    void addFolderThroughDialog(const QString &folder, int expectedRows);
    // count long clips in a folder of their own, added through the dialog,
    // with an output folder and the power-off box ticked.
    QString addLongClipWithPowerOff(const QString &name, int count = 1);

    QTemporaryDir m_dir;
    QString m_store;
    std::unique_ptr<RecordingSink> m_sink;
    std::unique_ptr<RecordingOpener> m_opener;
    std::unique_ptr<RecordingSessionEnder> m_ender;
    std::unique_ptr<frmMain> m_window;
};

void tst_WindowE2E::initTestCase()
{
    // Qt's own dialogs: the system's (Windows) cannot be driven from here.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    if (testsupport::realEncoder().isEmpty())
        QSKIP("ffmpeg is not installed");
}

void tst_WindowE2E::init()
{
    static int run = 0;
    m_store = m_dir.filePath(QStringLiteral("store%1").arg(++run));
    QVERIFY(QDir().mkpath(m_store));

    m_sink = std::make_unique<RecordingSink>();
    m_opener = std::make_unique<RecordingOpener>();
    m_ender = std::make_unique<RecordingSessionEnder>();
    m_window = std::make_unique<frmMain>(StoreLocation(m_store));
    m_window->setOpener(m_opener.get());
    m_window->setSessionEnder(m_ender.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_WindowE2E::cleanup()
{
    m_window.reset();
    m_ender.reset();
    m_opener.reset();
    m_sink.reset();
}

void tst_WindowE2E::addFolderThroughDialog(const QString &folder, int expectedRows)
{
    frmMain *w = m_window.get();
    QTest::mouseClick(button(w, "cmdAddFolder"), Qt::LeftButton);
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = w->findChild<QFileDialog *>(QStringLiteral("dlgBrowseForFolder"))) != nullptr);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Select folder to add"));
    // While the files come in, the window says how far it has got and offers to cancel.
    bool progressShown = false;
    QMetaObject::Connection c = connect(w->adder(), &FileAdder::busyChanged, this, [&](bool busy) {
        if (busy)
            progressShown = w->findChild<QLabel *>(QStringLiteral("lblAdding"))->isVisible()
                && w->findChild<QWidget *>(QStringLiteral("cmdCancelAdd"))->isVisible()
                && !w->findChild<QLabel *>(QStringLiteral("Label9"))->isVisible();
    });
    // The count it shows after each file: "Adding files… 0 of 3" up to "3 of 3".
    QStringList counts;
    int total = 0;
    QMetaObject::Connection p = connect(w->adder(), &FileAdder::progress, this, [&](int, int all) {
        counts << w->findChild<QLabel *>(QStringLiteral("lblAdding"))->text();
        total = all;
    });
    dialog->selectFile(folder);
    static_cast<QDialog *>(dialog)->accept();
    QTRY_COMPARE_WITH_TIMEOUT(w->fileList()->rowCount(), expectedRows, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!w->adder()->isBusy(), 60000);
    disconnect(c);
    disconnect(p);
    QVERIFY(progressShown);
    QVERIFY(total > 0);
    QCOMPARE(counts.first(), QStringLiteral("Adding files\u2026 0 of %1").arg(total));
    QCOMPARE(counts.last(), QStringLiteral("Adding files\u2026 %1 of %1").arg(total));
    QVERIFY(w->findChild<QLabel *>(QStringLiteral("Label9"))->isVisible());
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("cmdCancelAdd"))->isVisible());
}

void tst_WindowE2E::addFolderConvertAllAndClose()
{
    frmMain *w = m_window.get();
    const QString src = m_dir.filePath(QStringLiteral("three clips"));
    const QString out = m_dir.filePath(QStringLiteral("converted out"));
    QVERIFY(QDir().mkpath(src));
    const QStringList names{QStringLiteral("first.avi"), QStringLiteral("second clip.mkv"), QStringLiteral("third.mp4")};
    for (const QString &n : names)
        QVERIFY(testsupport::makeClip(QDir(src).filePath(n), 1.0, {QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                                                   QStringLiteral("-c:a"), QStringLiteral("aac")},
                                      QStringLiteral("160x120")));
    QMap<QString, QByteArray> before;
    for (const QString &n : names) {
        QFile f(QDir(src).filePath(n));
        QVERIFY(f.open(QIODevice::ReadOnly));
        before.insert(n, f.readAll());
    }

    // Other folder, given by hand (the field is the browse button's).
    QTest::mouseClick(w->findChild<QRadioButton *>(QStringLiteral("optOtherFolder")), Qt::LeftButton);
    w->findChild<QLineEdit *>(QStringLiteral("txtOutPath"))->setText(out);

    addFolderThroughDialog(src, 3);
    FileListModel *list = w->fileList();
    QStringList listed;
    for (int r = 0; r < 3; ++r) {
        listed << QFileInfo(list->row(r).FilePath).fileName();
        QCOMPARE(list->status(r), QStringLiteral("Waiting Conversion"));
        QCOMPARE(list->row(r).Duration, QStringLiteral("00:00:01"));
    }
    listed.sort();
    QCOMPARE(listed, names);
    screenshot(QStringLiteral("window-with-files"));

    // Convert All: it turns into Stop, the other convert button and the
    // step controls are off until the batch is over.
    QAbstractButton *convert = button(w, "cmdConvert");
    QAbstractButton *selected = button(w, "cmdConvertSelected");
    QTest::mouseClick(convert, Qt::LeftButton);
    QVERIFY(w->isConverting());
    QCOMPARE(convert->text(), QStringLiteral("Stop"));
    QVERIFY(convert->isEnabled());
    QVERIFY(!selected->isEnabled());
    for (const char *name : {"cmdChangeFormat", "cmdRemove", "cmdPlay", "cmdBrowse", "optSameFolder", "optOtherFolder",
                             "chkSelectAll", "cmdAddFolder", "cmdAddVideoFile", "cmdAbout"})
        QVERIFY2(!button(w, name)->isEnabled(), name);
    QVERIFY(button(w, "cmdClose")->isEnabled());
    QVERIFY(button(w, "chkShutdown")->isEnabled());

    // The close button refuses while the batch runs; the window stays.
    QTest::mouseClick(button(w, "cmdClose"), Qt::LeftButton);
    QVERIFY(w->isVisible());
    QCOMPARE(m_sink->messages.size(), 1);
    QCOMPARE(m_sink->messages.at(0).first, MessageKind::Exclamation);
    QCOMPARE(m_sink->messages.at(0).second, QStringLiteral("Please Stop Conversion first."));

    // Each row passes through its states to "Complete".
    QSet<QString> seen;
    QMetaObject::Connection c = connect(list, &QAbstractItemModel::dataChanged, this,
                                        [&](const QModelIndex &a, const QModelIndex &) {
                                            if (a.column() == FileListModel::ColStatus)
                                                seen.insert(list->status(a.row()));
                                        });
    QTRY_VERIFY_WITH_TIMEOUT(!w->isConverting(), 120000);
    disconnect(c);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(list->status(r), QStringLiteral("Complete"));
        QCOMPARE(list->cellColor(r, FileListModel::ColStatus), QColor(113, 177, 98));
    }
    QVERIFY(seen.contains(QStringLiteral("Starting...")));
    QVERIFY2(seen.contains(QStringLiteral("100")) || seen.contains(QStringLiteral("99")),
             qPrintable(QStringList(seen.values()).join(QLatin1Char(','))));
    QCOMPARE(convert->text(), QStringLiteral("Convert All"));
    QVERIFY(selected->isEnabled());
    for (const char *name : {"cmdChangeFormat", "cmdRemove", "cmdPlay", "cmdBrowse", "cmdAddFolder", "cmdAbout"})
        QVERIFY2(button(w, name)->isEnabled(), name);
    QVERIFY2(m_sink->messages.size() == 1, qPrintable(m_sink->texts().join(QLatin1Char('|'))));
    QVERIFY(m_ender->modes.isEmpty()); // the box was not ticked

    // Three outputs in the chosen folder, named after their sources, valid.
    const QString ext = w->formatPanel()->outputExtension();
    QStringList expected;
    for (const QString &n : names)
        expected << QFileInfo(n).completeBaseName() + QLatin1Char('.') + ext;
    expected.sort();
    QCOMPARE(filesIn(out), expected);
    for (const QString &f : expected) {
        const testsupport::ProbeResult p = testsupport::probe(QDir(out).filePath(f));
        QVERIFY2(p.ok, qPrintable(f));
        QVERIFY(!p.videoCodec.isEmpty());
        QVERIFY(p.duration > 0.5);
    }
    for (const QString &n : names) {
        QFile f(QDir(src).filePath(n));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before.value(n)); // sources untouched
    }

    // A second Convert All finds nothing left to do.
    QTest::mouseClick(convert, Qt::LeftButton);
    QTRY_VERIFY(!w->isConverting());
    QCOMPARE(filesIn(out).size(), 3);

    // Close now closes, and the choices are in the store.
    QTest::mouseClick(button(w, "cmdClose"), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(!StoreLocation(m_store).filePath().isEmpty());
    QVERIFY(QFile::exists(StoreLocation(m_store).filePath()));
    CRegister reg{StoreLocation(m_store)};
    QCOMPARE(reg.REGGetSetting(Settings::Hive, Settings::key(), QStringLiteral("txtOutPath"), QString()), out);
    QCOMPARE(reg.REGGetSetting(Settings::Hive, Settings::key(), QStringLiteral("optOtherFolder"), QString()),
             QStringLiteral("True"));
    QCOMPARE(reg.REGGetSetting(Settings::Hive, Settings::key(), QStringLiteral("optSameFolder"), QString()),
             QStringLiteral("False"));

    // A new window starts with them.
    m_window = std::make_unique<frmMain>(StoreLocation(m_store));
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("txtOutPath"))->text(), out);
}

// A folder "<name>" with one two-minute clip, added to the list; the output
// goes to "<name> out" and the power-off box is ticked. Returns that folder,
// or an empty text when something failed.
QString tst_WindowE2E::addLongClipWithPowerOff(const QString &name, int count)
{
    frmMain *w = m_window.get();
    const QString src = m_dir.filePath(name);
    const QString out = m_dir.filePath(name + QStringLiteral(" out"));
    if (!QDir().mkpath(src) || !QDir().mkpath(out))
        return QString();
    for (int i = 0; i < count; ++i) {
        const QString clip = count == 1 ? QStringLiteral("long.avi") : QStringLiteral("long%1.avi").arg(i);
        if (!testsupport::makeClip(QDir(src).filePath(clip), 120.0,
                                   {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                    QStringLiteral("aac")},
                                   QStringLiteral("320x240")))
            return QString();
    }
    QTest::mouseClick(w->findChild<QRadioButton *>(QStringLiteral("optOtherFolder")), Qt::LeftButton);
    w->findChild<QLineEdit *>(QStringLiteral("txtOutPath"))->setText(out);
    QTest::mouseClick(w->findChild<QCheckBox *>(QStringLiteral("chkShutdown")), Qt::LeftButton);
    addFolderThroughDialog(src, count);
    if (QTest::currentTestFailed() || w->fileList()->rowCount() != count)
        return QString();
    return out;
}

void tst_WindowE2E::stopCancelsLongClip()
{
    frmMain *w = m_window.get();
    // Tick the power-off box: a stopped batch with a started file still asks.
    const QString out = addLongClipWithPowerOff(QStringLiteral("long"));
    QVERIFY(!out.isEmpty());

    FileListModel *list = w->fileList();
    QAbstractButton *convert = button(w, "cmdConvert");
    QAbstractButton *selected = button(w, "cmdConvertSelected");
    QTest::mouseClick(convert, Qt::LeftButton);
    QCOMPARE(convert->text(), QStringLiteral("Stop"));
    // Wait for a percentage, so the encoder is really at work.
    bool number = false;
    QTRY_VERIFY_WITH_TIMEOUT((list->status(0).toInt(&number), number), 60000);
    if (!qEnvironmentVariableIsEmpty("KESTROVID_SCREENSHOT_DIR")) {
        // A bar worth looking at.
        QTRY_VERIFY_WITH_TIMEOUT(list->status(0).toInt() >= 40, 60000);
        screenshot(QStringLiteral("window-mid-batch"));
    }
    QTest::mouseClick(convert, Qt::LeftButton);

    // The buttons come back at once; the row ends "Cancelled" in red.
    QCOMPARE(convert->text(), QStringLiteral("Convert All"));
    QVERIFY(selected->isEnabled());
    QVERIFY(button(w, "cmdAddFolder")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!w->isConverting(), 30000);
    QCOMPARE(list->status(0), QStringLiteral("Cancelled"));
    QCOMPARE(list->cellColor(0, FileListModel::ColStatus), QColor(220, 10, 10));
    QCOMPARE(convert->text(), QStringLiteral("Convert All"));
    QVERIFY(convert->isEnabled() && selected->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(filesIn(out), QStringList(), 10000);
    QTRY_VERIFY(testsupport::childProcesses().isEmpty());
    QVERIFY2(m_sink->messages.isEmpty(), qPrintable(m_sink->texts().join(QLatin1Char('|'))));
    QCOMPARE(m_ender->modes, QList<int>{8});

    // Convert Selected with nothing ticked converts nothing and asks for no power-off.
    m_ender->modes.clear();
    QTest::mouseClick(selected, Qt::LeftButton);
    QTRY_VERIFY(!w->isConverting());
    QCOMPARE(list->status(0), QStringLiteral("Cancelled"));
    QVERIFY(m_ender->modes.isEmpty());
    QCOMPARE(selected->text(), QStringLiteral("Convert Selected"));

    // The panels, for the eye.
    if (!qEnvironmentVariableIsEmpty("KESTROVID_SCREENSHOT_DIR")) {
        QTest::mouseClick(button(w, "cmdChangeFormat"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->animationTimer()->isActive(), 10000);
        screenshot(QStringLiteral("format-panel-presets"));
        button(w, "optFormat_1")->click();
        screenshot(QStringLiteral("format-panel-custom"));
        button(w, "optFormat_0")->click();
        QTest::mouseClick(button(w, "cmdHide"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->animationTimer()->isActive(), 10000);
        QTest::mouseClick(button(w, "cmdAbout"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->animationTimer()->isActive(), 10000);
        screenshot(QStringLiteral("about-panel"));
    }
}

void tst_WindowE2E::dropOnGrid()
{
    frmMain *w = m_window.get();
    const QString src = m_dir.filePath(QStringLiteral("dropped"));
    QVERIFY(QDir().mkpath(src));
    const QString a = QDir(src).filePath(QStringLiteral("b $dropped.avi"));
    const QString b = QDir(src).filePath(QStringLiteral("a dropped.avi"));
    const QString text = QDir(src).filePath(QStringLiteral("notes.txt"));
    QVERIFY(testsupport::makeClip(a, 1.0, {QStringLiteral("-c:v"), QStringLiteral("mpeg4")}, QStringLiteral("160x120")));
    QVERIFY(testsupport::makeClip(b, 1.0, {QStringLiteral("-c:v"), QStringLiteral("mpeg4")}, QStringLiteral("160x120")));
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a video\n");
    notes.close();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(text), QUrl::fromLocalFile(b)});
    QVERIFY(dropOnGridOf(w, &data));

    // In the order dropped; the text file is refused without a word.
    QTRY_COMPARE_WITH_TIMEOUT(w->fileList()->rowCount(), 2, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!w->adder()->isBusy(), 60000);
    QCOMPARE(w->fileList()->row(0).FilePath, testsupport::shown(a));
    QCOMPARE(w->fileList()->row(1).FilePath, testsupport::shown(b));
    QVERIFY2(m_sink->messages.isEmpty(), qPrintable(m_sink->texts().join(QLatin1Char('|'))));

    // Something that is no file is not taken at all.
    QMimeData words;
    words.setText(QStringLiteral("hello"));
    QVERIFY(!dropOnGridOf(w, &words));
}

void tst_WindowE2E::systemCloseDuringBatch()
{
    // A close that does not come from the close button (the desktop ending
    // the session) is never refused: the choices are saved, and ending the
    // program leaves no encoder running and no half-written file.
    frmMain *w = m_window.get();
    const QString out = addLongClipWithPowerOff(QStringLiteral("long2"));
    QVERIFY(!out.isEmpty());
    // One at a time, so that a file dropped during the batch waits.
    auto *jobs = w->findChild<QComboBox *>(QStringLiteral("cmbJobs"));
    QVERIFY(jobs);
    jobs->setCurrentIndex(1);
    QTest::mouseClick(button(w, "cmdConvert"), Qt::LeftButton);
    bool number = false;
    QTRY_VERIFY_WITH_TIMEOUT((w->fileList()->status(0).toInt(&number), number), 60000);
    QVERIFY(!testsupport::childProcesses().isEmpty());

    // Files can still be dropped on the list while the batch runs.
    const QString late = m_dir.filePath(QStringLiteral("late.avi"));
    QVERIFY(testsupport::makeClip(late, 1.0, {QStringLiteral("-c:v"), QStringLiteral("mpeg4")}, QStringLiteral("160x120")));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(late)});
    QVERIFY(dropOnGridOf(w, &data));
    QTRY_COMPARE_WITH_TIMEOUT(w->fileList()->rowCount(), 2, 60000);
    QCOMPARE(w->fileList()->row(1).FilePath, testsupport::shown(late));
    QCOMPARE(w->fileList()->status(1), QStringLiteral("Waiting Conversion"));
    QVERIFY((w->fileList()->status(0).toInt(&number), number)); // still converting the first

    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    CRegister reg{StoreLocation(m_store)};
    QCOMPARE(reg.REGGetSetting(Settings::Hive, Settings::key(), QStringLiteral("txtOutPath"), QString()), out);
    m_window.reset();
    QTRY_VERIFY(testsupport::childProcesses().isEmpty());
    QCOMPARE(filesIn(out), QStringList());
    QVERIFY(m_ender->modes.isEmpty()); // the batch never ended, so no power-off
}

void tst_WindowE2E::twoAtOnce()
{
    // Two at a time from the window: both rows convert, each with its own
    // percentage; the close button is refused; Stop ends both, leaves
    // nothing behind and asks for the power-off once.
    frmMain *w = m_window.get();
    const QString out = addLongClipWithPowerOff(QStringLiteral("two"), 2);
    QVERIFY(!out.isEmpty());
    w->findChild<QComboBox *>(QStringLiteral("cmbJobs"))->setCurrentIndex(2);
    FileListModel *list = w->fileList();
    QAbstractButton *convert = button(w, "cmdConvert");
    QTest::mouseClick(convert, Qt::LeftButton);
    bool first = false;
    bool second = false;
    QTRY_VERIFY_WITH_TIMEOUT((list->status(0).toInt(&first), list->status(1).toInt(&second), first && second),
                             60000);
    QCOMPARE(w->batch()->runningRows(), (QList<int>{0, 1}));
    QVERIFY(testsupport::childProcesses().size() >= 2);

    QTest::mouseClick(button(w, "cmdClose"), Qt::LeftButton);
    QVERIFY(w->isVisible());
    QCOMPARE(m_sink->texts(), QStringList{"Please Stop Conversion first."});

    QTest::mouseClick(convert, Qt::LeftButton);
    QCOMPARE(convert->text(), QStringLiteral("Convert All"));
    QTRY_VERIFY_WITH_TIMEOUT(!w->isConverting(), 30000);
    for (int row : {0, 1}) {
        QCOMPARE(list->status(row), QStringLiteral("Cancelled"));
        QCOMPARE(list->cellColor(row, FileListModel::ColStatus), QColor(220, 10, 10));
    }
    QTRY_COMPARE_WITH_TIMEOUT(filesIn(out), QStringList(), 10000);
    QTRY_VERIFY(testsupport::childProcesses().isEmpty());
    QCOMPARE(m_ender->modes, QList<int>{8});
}

QTEST_MAIN(tst_WindowE2E)
#include "tst_window_e2e.moc"
