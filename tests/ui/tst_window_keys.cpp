// The window offscreen: its keyboard shortcuts, the About links' click rule,
// the double click on the grid's empty part, the panel captions' colour, the
// home page link, the "Include sub-folders" box and the warning's details.

#include "FileAdder.h"
#include "FileListModel.h"
#include "FolderListing.h"
#include "MessageBoxSink.h"
#include "MyFrame.h"
#include "PanelSlide.h"
#include "Settings.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

// Looks a widget up by object name at any depth below root and gives null when none of that name
// and type exists. Many callers use the result unchecked, so renaming a widget in the window means
// renaming it here too.
template <typename T = QWidget>
T *child(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// A row holding nothing but its path; the other fields stay as FileRow sets them up. It goes
// straight into the model, past the adder, so the file need not exist.
FileRow waitingRow(const QString &path)
{
    FileRow r;
    r.FilePath = path;
    return r;
}

// The page that stands beside the test program. Tests compare it with toLocalFile() of the opened
// address, so it is a plain path and no URL.
QString helpPage()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Help.html");
}

} // namespace

// Drives a real window through keys, clicks and widget calls, and reads the results from the
// window itself and from the fixture's opener and sink, which record what was opened and said.
// Each run gets a new window on its own store folder: init() starts it, cleanup() stops it. Panel
// tests call raise() first, which returns once the slide has ended.
class tst_WindowKeys : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Holds the window, opener and sink. A stop() and start() in mid-test replace the window,
    // after which widget pointers taken before are no longer valid.
    WindowFixture m_fx;
    // Counts runs of init(), which happens once per test and once per data row. The first run uses
    // "store1", the next "store2", so settings saved by one run cannot turn up in another.
    int m_run = 0;

    // Reads the fixture anew each time instead of keeping a pointer, so it stays right after a
    // restart within a test.
    frmMain *w() const { return m_fx.window.get(); }
    QString storeFolder() const { return m_dir.filePath(QStringLiteral("store%1").arg(m_run)); }

    // Slides a panel all the way up (or down).
    void settle()
    {
        // Calls the timer's handler by hand instead of waiting for its ticks, so a slide takes no
        // real time. The handler has to stop the timer at the end of the slide, or this loop would
        // not end.
        while (w()->animationTimer()->isActive())
            w()->tmrAnimate_Timer();
    }
    void raise(const QString &panel)
    {
        // "about" presses the About button; any other name opens the format panel. click() runs
        // the button's action before it returns, so the timer is already running when settle()
        // looks at it.
        child<QAbstractButton>(w(), panel == QLatin1String("about") ? QStringLiteral("cmdAbout")
                                                                    : QStringLiteral("cmdChangeFormat"))
            ->click();
        settle();
    }
    QFileDialog *openDialog() const
    {
        // A dialog that was answered may still exist as a hidden child of the window, so one
        // counts as open just while it is visible.
        for (QFileDialog *d : w()->findChildren<QFileDialog *>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt's own dialogs: the system's (Windows) cannot be driven from here.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // Sends Qt's standard folders to test locations, away from the user's own settings and
        // data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        // Must come before storeFolder() is used, since the folder's name is made from this
        // number.
        ++m_run;
        QVERIFY(QDir().mkpath(storeFolder()));
        QVERIFY(m_fx.start(storeFolder()));
        w()->activateWindow();
        // Keyboard shortcuts reach the active window; a key sent before activation is complete
        // could be lost.
        QVERIFY(QTest::qWaitForWindowActive(w()));
    }
    void cleanup()
    {
        // Undone here and not at the end of closeShortcutDuringBatch(), because a failed check
        // leaves that test early while cleanup() still runs. Otherwise later runs would inherit
        // the encoder that never finishes.
        qunsetenv("KESTROVID_FFMPEG");
        m_fx.stop();
    }

    // Qt Test runs these private slots as test cases. One ending in _data fills the table for its
    // namesake, which then runs once per row with init() and cleanup() around each.
    void shortcuts_data();
    void shortcuts();
    void tooltipsNameTheShortcuts();
    void closeShortcutDuringBatch();
    void deleteRemovesHighlightedRows();
    void linkOpensOnClickOnly_data();
    void linkOpensOnClickOnly();
    void homePageLink_data();
    void homePageLink();
    void doubleClickOnEmptyGrid();
    void captionColours();
    void disabledLookUnderAPanel_data();
    void disabledLookUnderAPanel();
    void subFoldersBox();
    void subFoldersThroughDialog();
    void detailsInTheBox();
};

void tst_WindowKeys::shortcuts_data()
{
    QTest::addColumn<QString>("panel"); // raised first: "", "about" or "formats"
    QTest::addColumn<QKeySequence>("keys");
    // Either one of the words "help", "closed", "nothing" and "panel down", or else the title of
    // the file dialog that must open. A misspelt word would therefore be taken for a dialog title.
    QTest::addColumn<QString>("effect");
    QTest::newRow("Ctrl+O") << "" << QKeySequence(Qt::CTRL | Qt::Key_O) << "Select one or more video files";
    QTest::newRow("Ctrl+Shift+O") << "" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O) << "Select folder to add";
    QTest::newRow("F1") << "" << QKeySequence(Qt::Key_F1) << "help";
    QTest::newRow("Ctrl+Q") << "" << QKeySequence(Qt::CTRL | Qt::Key_Q) << "closed";
    QTest::newRow("Esc, no panel") << "" << QKeySequence(Qt::Key_Escape) << "nothing";
    QTest::newRow("Esc on About") << "about" << QKeySequence(Qt::Key_Escape) << "panel down";
    QTest::newRow("Esc on formats") << "formats" << QKeySequence(Qt::Key_Escape) << "panel down";
    // Under a panel the main frame takes no input, from the keyboard neither.
    QTest::newRow("Ctrl+O under About") << "about" << QKeySequence(Qt::CTRL | Qt::Key_O) << "nothing";
    QTest::newRow("Ctrl+Q under formats") << "formats" << QKeySequence(Qt::CTRL | Qt::Key_Q) << "nothing";
    QTest::newRow("F1 under About") << "about" << QKeySequence(Qt::Key_F1) << "nothing";
}

void tst_WindowKeys::shortcuts()
{
    QFETCH(QString, panel);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, effect);
    auto *frMain = child<MyFrame>(w(), QStringLiteral("frMain"));
    if (!panel.isEmpty())
        raise(panel);
    // Stays null without a panel; the checks below use that to tell the two situations apart.
    QWidget *raised = panel.isEmpty() ? nullptr
                                      : child(w(), panel == QLatin1String("about") ? QStringLiteral("frAbout")
                                                                                  : QStringLiteral("frFormats"));
    // Holds both ways: the main frame takes input exactly when no panel was raised.
    QCOMPARE(frMain->isEnabled(), panel.isEmpty());

    QTest::keySequence(w(), keys);

    if (effect == QLatin1String("nothing")) {
        QVERIFY(w()->isVisible());
        QVERIFY(!openDialog());
        QVERIFY(m_fx.opener->opened.isEmpty());
        // With a panel up, no slide may have begun, as a running timer would mean the key had
        // started to lower it. Without a panel the timer is not judged.
        QVERIFY(!w()->animationTimer()->isActive() || !raised);
        if (raised)
            QVERIFY(raised->isVisible());
    } else if (effect == QLatin1String("help")) {
        QCOMPARE(m_fx.opener->opened.size(), 1);
        QCOMPARE(m_fx.opener->opened.at(0).toLocalFile(), helpPage());
    } else if (effect == QLatin1String("closed")) {
        // Closing hides the window but the fixture still owns it, so asking it afterwards is
        // valid.
        QVERIFY(!w()->isVisible());
        // Closed as "X" closes: the choices were saved.
        QVERIFY(QFile::exists(StoreLocation(storeFolder()).filePath()));
    } else if (effect == QLatin1String("panel down")) {
        // The key has merely started the slide at this point, so the state is read before settle()
        // runs it to the end.
        QCOMPARE(w()->moveState(), QStringLiteral("Edit Frame 2 Down"));
        settle();
        // Two ways of being gone count: hidden, or still visible with its top at 8655 twips or
        // further down.
        QVERIFY(!raised->isVisible() || static_cast<MyFrame *>(raised)->topTwips() >= 8655);
        QVERIFY(frMain->isEnabled());
    } else {
        // None of the words matched, so effect is a title: Ctrl+O must bring the file dialog and
        // Ctrl+Shift+O the folder one.
        QFileDialog *dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), effect);
        // Turned down, so nothing is added to the list and no message can follow from it.
        dialog->reject();
    }
    QVERIFY(m_fx.sink->messages.isEmpty());
}

void tst_WindowKeys::tooltipsNameTheShortcuts()
{
    // Pairs of button name and key text. The tip needs to contain the key and may say more.
    // "Ctrl+O" is no part of "Ctrl+Shift+O", so the two add buttons cannot be mixed up unnoticed.
    const QList<QPair<QString, QString>> tips{{QStringLiteral("cmdAddVideoFile"), QStringLiteral("Ctrl+O")},
                                              {QStringLiteral("cmdAddFolder"), QStringLiteral("Ctrl+Shift+O")},
                                              {QStringLiteral("MyButton1"), QStringLiteral("F1")},
                                              {QStringLiteral("cmdClose"), QStringLiteral("Ctrl+Q")},
                                              {QStringLiteral("cmdCloseHelp"), QStringLiteral("Esc")},
                                              {QStringLiteral("cmdHide"), QStringLiteral("Esc")},
                                              {QStringLiteral("cmdRemove"), QStringLiteral("Delete")}};
    for (const auto &tip : tips)
        QVERIFY2(child(w(), tip.first)->toolTip().contains(tip.second), qPrintable(tip.first));
}

void tst_WindowKeys::closeShortcutDuringBatch()
{
    KV_LINUX_ONLY("a shell-script stand-in encoder");
    // An encoder that runs until it is stopped keeps the batch going.
    const QString fake = testsupport::writeFakeEncoder(m_dir.path(), QStringLiteral("while :; do sleep 0.05; done\n"));
    // Set before Convert is clicked, since that click starts the batch.
    qputenv("KESTROVID_FFMPEG", QFile::encodeName(fake));
    child<QLineEdit>(w(), QStringLiteral("txtOutPath"))->setText(m_dir.filePath(QStringLiteral("out")));
    w()->fileList()->appendRow(waitingRow(m_dir.filePath(QStringLiteral("clip.mp4"))));
    child<QAbstractButton>(w(), QStringLiteral("cmdConvert"))->click();
    // Without a running batch the refusal below would prove nothing.
    QVERIFY(w()->isConverting());

    // The close is refused: the window stays and one message gives the reason.
    QTest::keySequence(w(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QVERIFY(w()->isVisible());
    QCOMPARE(m_fx.sink->texts(), QStringList{QStringLiteral("Please Stop Conversion first.")});
    QCOMPARE(m_fx.sink->messages.at(0).first, MessageKind::Exclamation);

    child<QAbstractButton>(w(), QStringLiteral("cmdConvert"))->click(); // Stop
    // The same button stops the batch, but the encoder's process needs time to end, so the state
    // is polled for up to 20 seconds. Then the same keys close the window.
    QTRY_VERIFY_WITH_TIMEOUT(!w()->isConverting(), 20000);
    QTest::keySequence(w(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QVERIFY(!w()->isVisible());
}

void tst_WindowKeys::deleteRemovesHighlightedRows()
{
    FileListModel *list = w()->fileList();
    for (const char *name : {"a.mp4", "b.mp4", "c.mp4", "d.mp4"})
        list->appendRow(waitingRow(m_dir.filePath(QLatin1String(name))));
    // Tells the two kinds of selection apart: row 0 has its box ticked but is not highlighted, and
    // Delete goes by the highlight.
    list->setCheckBox(0, -1); // ticked, not highlighted: stays
    auto *grid = child<QTableView>(w(), QStringLiteral("Grid"));
    grid->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(w()));
    // The first call replaces the highlight, the second adds to it, giving rows 1 and 3. The gap
    // matters: once b.mp4 is gone, d.mp4 has moved from index 3 to 2, so a removal that used the
    // old numbers in rising order would miss it. a.mp4 and c.mp4 must remain.
    grid->selectionModel()->select(list->index(1, FileListModel::ColFilePath),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->selectionModel()->select(list->index(3, FileListModel::ColFilePath),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->row(0).FilePath, m_dir.filePath(QStringLiteral("a.mp4")));
    QCOMPARE(list->row(1).FilePath, m_dir.filePath(QStringLiteral("c.mp4")));
    QVERIFY(m_fx.sink->messages.isEmpty()); // asks nothing

    // Nothing highlighted: nothing goes.
    grid->clearSelection();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(list->rowCount(), 2);

    // While "Remove Selected" cannot be used (a batch runs), Delete does nothing either.
    grid->selectRow(1);
    // Puts the controls in the state a batch gives them, without running an encoder.
    w()->SetControlsEnabled(false);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(list->rowCount(), 2);
    w()->SetControlsEnabled(true);
    // The highlight is unchanged, so the same key now removing c.mp4 shows that the disabled state
    // alone held it back.
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(list->rowCount(), 1);
}

void tst_WindowKeys::linkOpensOnClickOnly_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("opens");
    // Two links with six gestures each make twelve rows; in both groups the plain left click alone
    // may open anything.
    for (const char *link : {"lblFFmpeg", "lblWebSite"}) {
        const QString l = QLatin1String(link);
        QTest::addRow("%s left click", link) << l << "left" << true;
        QTest::addRow("%s right click", link) << l << "right" << false;
        QTest::addRow("%s middle click", link) << l << "middle" << false;
        QTest::addRow("%s released outside", link) << l << "out" << false;
        QTest::addRow("%s pressed elsewhere", link) << l << "elsewhere" << false;
        QTest::addRow("%s pressed on the other link", link) << l << "other" << false;
    }
}

void tst_WindowKeys::linkOpensOnClickOnly()
{
    QFETCH(QString, link);
    QFETCH(QString, gesture);
    QFETCH(bool, opens);
    // The links sit on the About panel, so it has to be up before they are clicked.
    raise(QStringLiteral("about"));
    auto *label = child<QLabel>(w(), link);
    auto *other = child<QLabel>(w(), link == QLatin1String("lblFFmpeg") ? QStringLiteral("lblWebSite")
                                                                        : QStringLiteral("lblFFmpeg"));
    const QPoint inside = label->rect().center();
    if (gesture == QLatin1String("left")) {
        QTest::mouseClick(label, Qt::LeftButton, {}, inside);
    } else if (gesture == QLatin1String("right")) {
        QTest::mouseClick(label, Qt::RightButton, {}, inside);
    } else if (gesture == QLatin1String("middle")) {
        QTest::mouseClick(label, Qt::MiddleButton, {}, inside);
    } else if (gesture == QLatin1String("out")) {
        QTest::mousePress(label, Qt::LeftButton, {}, inside);
        // Pressed on the link, let go 20 pixels beyond its right edge: the way a user backs out of
        // a click.
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() + 20, inside.y()));
    } else if (gesture == QLatin1String("elsewhere")) {
        // The link gets a release whose press went to a plain label, so a rule that looked at the
        // release alone would open the page.
        QWidget *text = child(w(), QStringLiteral("Label39"));
        QTest::mousePress(text, Qt::LeftButton, {}, text->rect().center());
        QTest::mouseRelease(label, Qt::LeftButton, {}, inside);
    } else {
        // As above, but the press lands on a link too. Neither may open: one saw no release, the
        // other no press.
        QTest::mousePress(other, Qt::LeftButton, {}, other->rect().center());
        QTest::mouseRelease(label, Qt::LeftButton, {}, inside);
    }
    QCOMPARE(m_fx.opener->opened.size(), opens ? 1 : 0);
    // A click after any of them still opens.
    QTest::mouseClick(label, Qt::LeftButton, {}, inside);
    // Exactly one more than before, so a half-finished gesture neither blocks the next click nor
    // makes it count twice. After "out" the count goes from 0 to 1, after "left" from 1 to 2.
    QCOMPARE(m_fx.opener->opened.size(), opens ? 2 : 1);
    // The FFmpeg address is fixed, while the other link's comes from the window class and can
    // differ between builds.
    const QUrl expected = link == QLatin1String("lblFFmpeg") ? QUrl(QStringLiteral("https://ffmpeg.org/"))
                                                             : QUrl(frmMain::makerAddress());
    QCOMPARE(m_fx.opener->opened.last(), expected);
}

void tst_WindowKeys::homePageLink_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("caption");
    QTest::newRow("none") << "" << "Help";
    QTest::newRow("https") << "https://holmbrake.example.com/" << "holmbrake.example.com";
    QTest::newRow("path") << "http://example.net/kestrovid" << "example.net/kestrovid";
}

void tst_WindowKeys::homePageLink()
{
    QFETCH(QString, configured);
    QFETCH(QString, caption);
    QCOMPARE(frmMain::webSiteCaption(configured), caption);

    // This build: the label and what it opens follow its setting.
    const QString built = frmMain::configuredMakerAddress();
    auto *site = child<QLabel>(w(), QStringLiteral("lblWebSite"));
    QCOMPARE(site->text(), frmMain::webSiteCaption(built));
    raise(QStringLiteral("about"));
    QTest::mouseClick(site, Qt::LeftButton);
    QCOMPARE(m_fx.opener->opened.size(), 1);
    // A given build takes one of these branches, depending on whether an address was configured;
    // the table above covers the captions for both.
    if (built.isEmpty()) {
        QCOMPARE(site->text(), QStringLiteral("Help"));
        QCOMPARE(m_fx.opener->opened.at(0).toLocalFile(), helpPage()); // the installed page, as F1 opens it
    } else {
        QCOMPARE(m_fx.opener->opened.at(0), QUrl(built));
    }
}

void tst_WindowKeys::doubleClickOnEmptyGrid()
{
    FileListModel *list = w()->fileList();
    list->appendRow(waitingRow(m_dir.filePath(QStringLiteral("one.mp4"))));
    list->appendRow(waitingRow(m_dir.filePath(QStringLiteral("two.mp4"))));
    auto *grid = child<QTableView>(w(), QStringLiteral("Grid"));
    // Makes row 0 the current one. The empty part has no row of its own, so a double click there
    // plays the current row; with two rows, getting one.mp4 shows it is not simply the last.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(list->index(0, 2)).center());
    const QPoint empty(grid->viewport()->width() / 2, grid->viewport()->height() - 5);
    // Guards the test itself: if two rows filled the grid down to this point, the double click
    // would hit a row and prove nothing about the empty part.
    QVERIFY(!grid->indexAt(empty).isValid());

    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, empty);
    QCOMPARE(m_fx.opener->opened.size(), 1);
    QCOMPARE(m_fx.opener->opened.at(0).toLocalFile(), m_dir.filePath(QStringLiteral("one.mp4")));

    // A right double click, or one while Play cannot be used, plays nothing.
    QTest::mouseDClick(grid->viewport(), Qt::RightButton, {}, empty);
    // The count staying at 1 covers both cases, the right button before this line and the disabled
    // Play button after it.
    child(w(), QStringLiteral("cmdPlay"))->setEnabled(false);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, empty);
    QCOMPARE(m_fx.opener->opened.size(), 1);
}

void tst_WindowKeys::captionColours()
{
    const QColor text = w()->colorScheme().text();
    // Pixels of exactly this colour in a panel's header band: the caption's
    // strokes (the header's own gradient never has them).
    auto captionPixels = [](MyFrame *frame, const QColor &colour) {
        // Grabs the header alone, so text of the same colour in the panel's body is not counted. A
        // grab draws the frame whether or not it is on view, so the panels need not be raised.
        const QImage band = frame->grab(QRect(0, 0, frame->width(), frame->headerHeight())).toImage();
        int count = 0;
        for (int y = 0; y < band.height(); ++y)
            for (int x = 0; x < band.width(); ++x)
                count += band.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        return count;
    };
    for (const char *name : {"frMain", "frFormats", "frAbout"}) {
        auto *frame = child<MyFrame>(w(), QLatin1String(name));
        QCOMPARE(frame->ForeColor, text);
        // Asking for more than 20 matches means the caption was really drawn in that colour;
        // ForeColor alone would just show that the value was set.
        QVERIFY2(captionPixels(frame, text) > 20, name);
    }
    auto *banner = child<MyFrame>(w(), QStringLiteral("MyFrame1"));
    QCOMPARE(banner->ForeColor, QColor(Qt::white));
    // The banner is the exception: white strokes, and not one pixel of the scheme's text colour.
    QVERIFY(captionPixels(banner, Qt::white) > 20);
    QCOMPARE(captionPixels(banner, text), 0);
}

void tst_WindowKeys::disabledLookUnderAPanel_data()
{
    QTest::addColumn<QString>("panel");
    QTest::newRow("format panel") << QStringLiteral("formats");
    QTest::newRow("About panel") << QStringLiteral("about");
}

// Under a panel the controls of frMain grey out, the "conversions at once"
// list with them: its own dark text colour is gone.
void tst_WindowKeys::disabledLookUnderAPanel()
{
    QFETCH(QString, panel);
    auto *jobs = child<QComboBox>(w(), QStringLiteral("cmbJobs"));
    auto *shutdown = child<QCheckBox>(w(), QStringLiteral("chkShutdown"));
    // Read before the panel goes up, from the active group, because this is the colour that must
    // vanish once the list is disabled.
    const QColor own = jobs->palette().color(QPalette::Active, QPalette::ButtonText);
    // Pixels close to a colour (the text is smoothed at its edges).
    auto pixelsOf = [](QWidget *widget, const QColor &colour) {
        const QImage image = widget->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Adds up the differences in red, green and blue and counts the pixel below 60.
                // Off by 20, 20 and 19 makes 59 and counts; 20 in each makes 60 and does not.
                count += qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green())
                                 + qAbs(c.blue() - colour.blue()) < 60
                             ? 1
                             : 0;
            }
        return count;
    };
    const QImage jobsBefore = jobs->grab().toImage();
    const QImage shutdownBefore = shutdown->grab().toImage();
    // Gives the zero below its meaning: the colour was there while the list was enabled.
    QVERIFY(pixelsOf(jobs, own) > 0);
    raise(panel);
    QVERIFY(!jobs->isEnabled());
    QCOMPARE(pixelsOf(jobs, own), 0);
    QVERIFY(jobs->grab().toImage() != jobsBefore);
    QVERIFY(shutdown->grab().toImage() != shutdownBefore); // as the other controls do
    // Equal looks are checked through the palette, since two different controls cannot be compared
    // by picture.
    QCOMPARE(jobs->palette().color(QPalette::Disabled, QPalette::ButtonText),
             shutdown->palette().color(QPalette::Disabled, QPalette::ButtonText));
}

void tst_WindowKeys::subFoldersBox()
{
    auto *box = child<QCheckBox>(w(), QStringLiteral("chkSubFolders"));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Include sub-folders"));
    QVERIFY(!box->isChecked()); // first start
    // Beside "Add Folder...": to its right on the same middle line, before the hint.
    const QRect folder = child(w(), QStringLiteral("cmdAddFolder"))->geometry();
    const QRect hint = child(w(), QStringLiteral("Label9"))->geometry();
    // QRect::right() is the last pixel inside, x + width - 1, so a difference of 1 means touching
    // and up to 19 is allowed.
    QVERIFY(box->x() > folder.right() && box->x() - folder.right() < 20);
    // One pixel of slack, as the centre of an even height is rounded to a whole pixel.
    QVERIFY(qAbs(box->geometry().center().y() - folder.center().y()) <= 1);
    QVERIFY(box->geometry().right() < hint.left());
    QVERIFY(hint.right() < child(w(), QStringLiteral("frMain"))->width() - 10);
    // Narrower than its size hint, the box could cut its caption off.
    QVERIFY(box->width() >= box->sizeHint().width());
    // The window's other check boxes' look.
    auto *selectAll = child<QCheckBox>(w(), QStringLiteral("chkSelectAll"));
    QCOMPARE(box->font(), selectAll->font());
    QCOMPARE(box->palette().color(QPalette::WindowText), selectAll->palette().color(QPalette::WindowText));
    QCOMPARE(box->parentWidget(), selectAll->parentWidget());

    // Off during a batch as the add buttons are.
    w()->SetControlsEnabled(false);
    QVERIFY(!box->isEnabled());
    w()->SetControlsEnabled(true);

    // Saved with the choices, and back after a start.
    box->setChecked(true);
    // Closing is what saves the choices, so it has to come before stop() takes the window down.
    QVERIFY(w()->close());
    m_fx.stop();
    // Same folder, as the run number has not changed, so the new window reads what the old one
    // saved.
    QVERIFY(m_fx.start(storeFolder()));
    // Looked up again because the old box went with its window.
    box = child<QCheckBox>(w(), QStringLiteral("chkSubFolders"));
    QVERIFY(box->isChecked());
    {
        CRegister reg{StoreLocation(storeFolder())};
        // The default "?" cannot be mistaken for a stored value, so a missing entry fails as
        // clearly as "False" would.
        QCOMPARE(reg.REGGetSetting(Settings::Hive, Settings::key(), QStringLiteral("chkSubFolders"), QStringLiteral("?")),
                 QStringLiteral("True"));
    }

    // "Restore Defaults" turns it off again.
    raise(QStringLiteral("formats"));
    child<QAbstractButton>(w(), QStringLiteral("cmdDefaults"))->click();
    QVERIFY(!box->isChecked());
}

void tst_WindowKeys::subFoldersThroughDialog()
{
    if (testsupport::realEncoder().isEmpty())
        QSKIP("ffmpeg is not installed");
    // A folder of its own beside the stores, numbered by run, so the listing finds just the two
    // clips made here.
    const QString tree = m_dir.filePath(QStringLiteral("tree%1").arg(m_run));
    QVERIFY(QDir().mkpath(tree + QStringLiteral("/inner")));
    QVERIFY(testsupport::makeClip(tree + QStringLiteral("/top.mp4"), 0.4, {QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                                                           QStringLiteral("-an")},
                                  QStringLiteral("96x64")));
    // Same content under another path. It must still be added later, which shows that a duplicate
    // is judged by path and not by content.
    QVERIFY(QFile::copy(tree + QStringLiteral("/top.mp4"), tree + QStringLiteral("/inner/deep.mp4")));

    auto addThroughDialog = [&] {
        w()->activateWindow(); // back from the last dialog
        QVERIFY(QTest::qWaitForWindowActive(w()));
        QTest::keySequence(w(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        QFileDialog *dialog = nullptr;
        // The dialog may appear after the key event has returned, so it is polled for, and the
        // assignment inside the check keeps the pointer found.
        QTRY_VERIFY((dialog = openDialog()) != nullptr);
        dialog->selectFile(tree);
        // QFileDialog declares accept() protected; through the QDialog base it is public, and
        // being virtual it still runs the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
        // Files are looked at in the background, so the list is complete once the adder is idle
        // again.
        QTRY_VERIFY_WITH_TIMEOUT(!w()->adder()->isBusy(), 60000);
    };
    addThroughDialog();
    // The box starts unticked, so deep.mp4 in the inner folder is left out.
    QCOMPARE(w()->fileList()->rowCount(), 1);
    QCOMPARE(w()->fileList()->row(0).FilePath, testsupport::shown(tree + QStringLiteral("/top.mp4")));

    child<QCheckBox>(w(), QStringLiteral("chkSubFolders"))->setChecked(true);
    addThroughDialog();
    // The second pass finds both files: top.mp4 is refused as already listed and deep.mp4 becomes
    // row 1. That one refusal accounts for the single message and its details line.
    QCOMPARE(w()->fileList()->rowCount(), 2);
    QCOMPARE(w()->fileList()->row(1).FilePath, testsupport::shown(tree + QStringLiteral("/inner/deep.mp4")));
    QCOMPARE(m_fx.sink->texts(),
             QStringList{QStringLiteral("Some files are not supported or already exist and will not be added")});
    QCOMPARE(m_fx.sink->details.at(0), testsupport::shown(tree + QStringLiteral("/top.mp4")) + QStringLiteral(": already in the list"));
}

void tst_WindowKeys::detailsInTheBox()
{
    // The window's own sink: the details go behind the box's details button.
    MessageBoxSink boxes(w());
    // Takes the place of the fixture's recording sink until the test ends. Declared after boxes,
    // it is destroyed first, so the sink it points to outlives it.
    ScopedMessageSink installed(&boxes);
    const QString details = QStringLiteral("/a/notes.txt: not a video the encoder can read\n/a/b.mp4: already in the list");
    // Both messages are sent before either is answered, which is what puts the order of the boxes
    // to the test.
    showMessage(MessageKind::Exclamation,
                QStringLiteral("Some files are not supported or already exist and will not be added"), details);
    showMessage(MessageKind::Exclamation, QStringLiteral("Selected Folder is empty."));
    // One box at a time, in order: the second opens once the first is answered.
    auto visible = [this] {
        QList<QMessageBox *> open;
        // Answered boxes may linger as hidden children, so visible ones alone are counted.
        for (QMessageBox *b : w()->findChildren<QMessageBox *>())
            if (b->isVisible())
                open << b;
        return open;
    };
    // One and not two: the second message waits its turn.
    QTRY_COMPARE(visible().size(), 1);
    QMessageBox *withDetails = visible().first();
    QCOMPARE(withDetails->text(), QStringLiteral("Some files are not supported or already exist and will not be added"));
    QCOMPARE(withDetails->detailedText(), details);
    QCOMPARE(withDetails->icon(), QMessageBox::Warning);
    // Closing the box counts as the answer and lets the next one open.
    withDetails->close();
    QTRY_COMPARE(visible().size(), 1);
    QMessageBox *plain = visible().first();
    QCOMPARE(plain->text(), QStringLiteral("Selected Folder is empty."));
    // Sent without details, so the box must not carry over those of the one before.
    QCOMPARE(plain->detailedText(), QString());
    plain->close();
}

// Supplies main(), which makes the application object and runs the slots. The .moc include below
// is needed because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_WindowKeys)
#include "tst_window_keys.moc"
