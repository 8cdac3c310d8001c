// The main window, offscreen, found by the control names.

#include "BatchConverter.h"
#include "DocumentOpener.h"
#include "FileGrid.h"
#include "FileListModel.h"
#include "FormatPanel.h"
#include "CRegister.h"
#include "LineControl.h"
#include "MessageBoxSink.h"
#include "MyButton.h"
#include "MyFrame.h"
#include "SessionEnder.h"
#include "Settings.h"
#include "TestSupport.h"
#include "VbColor.h"
#include "frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifndef _WIN32
#include <unistd.h>
#endif

using testsupport::RecordingSink;

namespace {

// Looks through the whole tree below root, not just its direct children, and matches both object
// name and type: a control of that name but another type also gives null. The warning puts the
// missing name in the test log, since callers often go straight on to use the pointer.
template <typename T = QWidget>
T *child(QWidget *root, const QString &name)
{
    T *w = root->findChild<T *>(name);
    if (!w)
        qWarning("no control named %s", qPrintable(name));
    return w;
}

// The row goes straight into the model, so its path need not exist on disk. Fields not set here
// keep FileRow's defaults, and a test changes the status afterwards through setState.
FileRow waitingRow(const QString &path)
{
    FileRow r;
    r.FilePath = path;
    r.Duration = QStringLiteral("00:00:05");
    r.FileSize = QStringLiteral("1 MB");
    return r;
}

// Each channel is compared on its own, with the limit included, and alpha is ignored. With the
// default of 12, (192, 192, 255) matches (204, 192, 255) but not (205, 192, 255). A tolerance of 0
// asks for the exact colour.
bool near(const QColor &a, const QColor &b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Counts the pixels of one image row band that are close to a colour.
int countNear(const QImage &img, const QRect &area, const QColor &c, int tolerance = 40)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops. An empty rectangle has them one before top() and left(), so nothing is
    // visited and the count is 0. The area must lie inside the image and be in its pixels.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(img.pixelColor(x, y), c, tolerance))
                ++n;
    return n;
}

// Records the regions a widget paints.
class PaintRecorder : public QObject
{
public:
    // Regions add up from here on until a test assigns an empty one to painted. They are in the
    // coordinates of the watched widget, so a grid's recorder is put on its viewport, where
    // visualRect() counts from the same corner. Qt drops the filter when the recorder is
    // destroyed.
    explicit PaintRecorder(QWidget *w) { w->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Every event passes through here. The region is only noted and the function returns
        // false, so the widget still receives the event and paints itself; returning true would
        // swallow the paint and leave nothing to compare on the screen.
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

// What the window shows of a widget on the screen (its backing store, made
// of every partial repaint so far).
QImage onScreen(QWidget *w)
{
    // grabWindow() counts from the corner of the window whose id it gets, so the widget's own
    // corner is first mapped to its top-level window. Without that the grab of a nested widget
    // would show whatever lies at the window's top left.
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    return w->screen()
        ->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The same widget painted whole, now.
QImage paintedWhole(QWidget *w)
{
    // grab() makes the widget draw itself afresh, whatever partial repaints came before, and this
    // sends paint events of its own: a PaintRecorder on the widget or its children sees them too.
    // Both this and onScreen() convert to RGB32 so that comparing the two images compares pixels
    // and not formats.
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Qt Test calls initTestCase once, then init and cleanup around each test function and, where a
// function has a _data partner, around each of its rows, so each run gets a new window. The store
// folder is shared by the whole run: what one test's window writes there is read by the next.
// Tests that depend on first-start choices or on the stored values therefore make a temporary
// store of their own.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startupState();
    void captions_data();
    void captions();
    void colorScheme();
    void gridSetup();
    void progressCell_data();
    void progressCell();
    void progressCellSelected();
    void gridDrawsProgressAndText();
    void gridRepaintsWhatChanged();
    void aboutPanelSlidesTickByTick();
    void formatPanelReversedMidway();
    void playHighlighted();
    void helpAndLinks();
    void outputFolderOptions();
    void selectAllAndRemove();
    void formatPanelSaveAndClose();
    void restoreDefaultsFromPanel();
    void conversionsAtOnce();
    void unsaveableStoreIsSaid_data();
    void unsaveableStoreIsSaid();
    void damagedStoreIsKeptAside_data();
    void damagedStoreIsKeptAside();
    void segmentsOfAFile();
    void minimizeButton();
    void secondCopy();
    void startupMessageOverWindow();
    void oneBoxAtATime();

private:
    // Declared first and so destroyed last, after the windows that read and write in it. The
    // folder is deleted with the object.
    QTemporaryDir m_store;
    std::unique_ptr<RecordingSink> m_sink;
    std::unique_ptr<RecordingOpener> m_opener;
    std::unique_ptr<RecordingSessionEnder> m_ender;
    // Last among the members, so destroyed first: the window holds plain pointers to the opener
    // and the ender, which this class owns and which must outlive it even when cleanup did not run
    // to its end.
    std::unique_ptr<frmMain> m_window;
};

void tst_MainWindow::initTestCase()
{
    // Points the standard per-user folders at test locations, so that a window built later does
    // not touch the real ones. It has to come before the first frmMain is made. A failed check in
    // this function keeps the tests from running at all.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_store.isValid());
}

// The sink is made first because it installs itself, and the window may already have messages
// while it is being constructed. The opener and the ender can only be handed over once the window
// exists, but they are set before show(), so no click reaches the real desktop or session.
void tst_MainWindow::init()
{
    m_sink = std::make_unique<RecordingSink>();
    m_opener = std::make_unique<RecordingOpener>();
    m_ender = std::make_unique<RecordingSessionEnder>();
    m_window = std::make_unique<frmMain>(StoreLocation(m_store.path()));
    m_window->setOpener(m_opener.get());
    m_window->setSessionEnder(m_ender.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Runs after failed tests too. The window goes before the objects it points to.
void tst_MainWindow::cleanup()
{
    m_window.reset();
    // No test here may ask for the session to be ended. The check stands after the window's
    // destruction, so a request made on the way out counts as well, and before the ender that
    // holds the record is released.
    QVERIFY(m_ender->modes.isEmpty());
    m_ender.reset();
    m_opener.reset();
    m_sink.reset();
}

void tst_MainWindow::startupState()
{
    frmMain *w = m_window.get();
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrovid"));
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    // The layout is kept in twips, 15 to a pixel: 10920 by 8655 twips are 728 by 577 pixels. The
    // twips numbers in this file come back to these two.
    QCOMPARE(w->size(), QSize(728, 577));

    auto *frMain = child<MyFrame>(w, QStringLiteral("frMain"));
    QVERIFY(frMain);
    QCOMPARE(frMain->geometry(), QRect(0, 0, 728, 577));
    QVERIFY(frMain->isEnabled());

    // Both panels wait below the window, centred, out of sight.
    auto *frFormats = child<MyFrame>(w, QStringLiteral("frFormats"));
    auto *frAbout = child<MyFrame>(w, QStringLiteral("frAbout"));
    QVERIFY(frFormats && frAbout);
    for (MyFrame *panel : {frFormats, frAbout}) {
        QVERIFY(!panel->isVisible());
        // 8655 twips divided by 15 are 577 pixels, the window's height, so a resting panel has its
        // top edge just under the last visible row.
        QCOMPARE(panel->topTwips(), 8655);
        QVERIFY(panel->geometry().top() >= w->height());
    }
    // Centring is done in twips on the window's 10920. The format panel is 552 pixels or 8280
    // twips wide, so its left is 1320.
    QCOMPARE(frFormats->leftTwips(), (10920 - 8280) / 2);
    // The About panel is 483 pixels or 7245 twips wide. The remaining 3675 is odd and the integer
    // division gives 1837, so the expectation drops the half twip.
    QCOMPARE(frAbout->leftTwips(), (10920 - 7245) / 2);
    QCOMPARE(frFormats->size(), QSize(552, 290));
    QCOMPARE(frAbout->size(), QSize(483, 246));

    QTimer *timer = child<QTimer>(w, QStringLiteral("tmrAnimate")) ;
    QVERIFY(timer);
    // Both panels are at rest at the start, so the timer must be idle; its interval is already the
    // one the first ticks of a rise use.
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 10);

    QCOMPARE(child<QLabel>(w, QStringLiteral("lblVer"))->text(), QStringLiteral("1.0.0.0"));
    auto *path = child<QLineEdit>(w, QStringLiteral("txtOutPath"));
    QVERIFY(path->isReadOnly());
    QVERIFY(!path->text().isEmpty());
    QCOMPARE(w->fileList()->rowCount(), 0);
    QVERIFY(!w->isConverting());

    // The saved (here: first-start) format is summed up on the main frame.
    auto *summary = child<QLabel>(w, QStringLiteral("lblFormat"));
    QVERIFY(summary->text().startsWith(QStringLiteral("Category:")));
    // The text is compared with what the format panel itself gives and not with a fixed string, so
    // the check holds for whatever format the shared store has at this point.
    QCOMPARE(summary->text(), w->formatPanel()->formatSummary());
    QVERIFY(summary->wordWrap());
    // The format panel's controls sit on frFormats.
    QVERIFY(frFormats->findChild<QWidget *>(QStringLiteral("cmbCategory")));
    QVERIFY(frFormats->findChild<QWidget *>(QStringLiteral("cmdHide")));

    // Twenty lines draw the step boxes.
    for (int i = 1; i <= 20; ++i)
        QVERIFY2(w->findChild<LineControl *>(QStringLiteral("Line%1").arg(i)), qPrintable(QString::number(i)));
    // No message at start on the shipped data.
    QVERIFY2(m_sink->messages.isEmpty(), qPrintable(m_sink->texts().join(QLatin1Char('|'))));
}

// Places count from the corner of the control's own parent, as QWidget::x() and y() do, so rows
// for the main frame and rows for the About panel stand in one table although they start from
// different corners. An empty caption means that the text is not checked.
void tst_MainWindow::captions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips"); // place and size as laid out; empty size: label, place only
    // The control's name serves twice, as the row's name in the log and as the name to look up, so
    // a name may appear only once in the table.
    auto row = [](const char *name, const QString &caption, QRect r) { QTest::newRow(name) << QString::fromLatin1(name) << caption << r; };
    row("cmdAbout", QStringLiteral("!"), QRect(9435, 90, 315, 315));
    row("MyButton1", QStringLiteral("?"), QRect(9795, 90, 315, 315));
    // The caption is the character U+0640 twice, written by its code so that the source stays
    // plain ASCII.
    row("cmdMinimize", QString(2, QChar(0x0640)), QRect(10147, 90, 315, 315));
    row("cmdClose", QStringLiteral("X"), QRect(10500, 90, 315, 315));
    row("Label2", QStringLiteral("1"), QRect(135, 870, 0, 0));
    row("Label1", QStringLiteral("  - Add Video Files/Folders"), QRect(210, 945, 0, 0));
    row("cmdAddVideoFile", QStringLiteral("Add Video File..."), QRect(450, 1320, 1320, 420));
    row("cmdAddFolder", QStringLiteral("Add Folder..."), QRect(1920, 1320, 1335, 420));
    row("Label9", QStringLiteral("For Quick Adding:You can drag and drop video files into the below list"), QRect(5460, 1335, 0, 0));
    row("cmdRemove", QStringLiteral("Remove Selected"), QRect(1815, 5385, 1500, 360));
    row("cmdPlay", QStringLiteral("Play Highlighted File"), QRect(8835, 5400, 1890, 330));
    row("Label3", QStringLiteral("2"), QRect(120, 5700, 0, 0));
    row("Label4", QStringLiteral("  - Select Output Folder and Format"), QRect(180, 5790, 0, 0));
    row("Label5", QStringLiteral("Output Folder:"), QRect(375, 6150, 0, 0));
    row("optSameFolder", QStringLiteral("Same folder as input file"), QRect(495, 6405, 0, 0));
    row("optOtherFolder", QStringLiteral("Other folder"), QRect(495, 6690, 0, 0));
    row("txtOutPath", QString(), QRect(690, 6990, 4725, 315));
    row("cmdBrowse", QStringLiteral("Browse..."), QRect(5460, 6945, 945, 360));
    row("Label8", QStringLiteral("Output Format:"), QRect(6750, 6135, 0, 0));
    row("cmdChangeFormat", QStringLiteral("Change..."), QRect(8295, 7035, 945, 300));
    row("Label7", QStringLiteral("3"), QRect(105, 7530, 0, 0));
    row("Label6", QStringLiteral("- Click Convert to start conversion"), QRect(360, 7575, 0, 0));
    row("cmdConvertSelected", QStringLiteral("Convert Selected"), QRect(3255, 7920, 1995, 510));
    row("cmdConvert", QStringLiteral("Convert All"), QRect(5520, 7920, 1905, 510));
    row("chkSelectAll", QStringLiteral("Select/Unselect All"), QRect(135, 5475, 0, 0));
    row("chkShutdown", QStringLiteral("Shutdown after conversion complete"), QRect(7590, 8115, 0, 0));
    row("Grid", QString(), QRect(165, 1920, 10530, 3420));
    row("Label37", QStringLiteral("Holmbrake"), QRect(1515, 795, 0, 0));
    row("Label38", QStringLiteral("Kestrovid"), QRect(2955, 795, 0, 0));
    row("Label39", QStringLiteral("Kestrovid is an easy to use tool to convert your video files to various video formats."), QRect(1230, 1350, 0, 0));
    row("Label27", QStringLiteral("Kestrovid is using "), QRect(2280, 2400, 0, 0));
    row("lblFFmpeg", QStringLiteral("FFmpeg"), QRect(4440, 2400, 0, 0));
    row("cmdCloseHelp", QStringLiteral("Close"), QRect(3045, 3030, 1140, 390));
    row("Image1", QString(), QRect(105, 540, 1020, 1020));
}

void tst_MainWindow::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    // Looked up as a plain QWidget because the table mixes buttons, labels, a line edit and the
    // grid; the casts below pick out what can be asked of each.
    QWidget *w = child(m_window.get(), name);
    QVERIFY(w);
    if (!caption.isEmpty()) {
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        QCOMPARE(text, caption);
    }
    // Adding 7 before the division rounds to the nearest pixel instead of down. The one place in
    // the table that is no multiple of 15 is 10147: 10147 + 7 is 10154, which gives 676.
    auto px = [](int tw) { return (tw + 7) / 15; };
    QCOMPARE(w->x(), px(twips.x()));
    // Three cases. A row with a size has place and size checked in full. A label without one has x
    // and y checked, as its size follows from its text. An option button or check box without one
    // has just x checked, because its height, and with it the top edge, may depend on the style.
    if (twips.width() > 0) {
        QCOMPARE(w->y(), px(twips.y()));
        QCOMPARE(w->size(), QSize(px(twips.width()), px(twips.height())));
    } else if (!qobject_cast<QAbstractButton *>(w)) {
        QCOMPARE(w->y(), px(twips.y()));
    }
    // Every caption is shown whole.
    if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap())
        QVERIFY(l->width() >= l->sizeHint().width());
    // Up to two pixels of shortfall are accepted between the button's width and the advance of its
    // text. For check boxes and option buttons the width includes the indicator as well.
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        QVERIFY2(b->width() + 2 >= b->fontMetrics().horizontalAdvance(b->text()), qPrintable(name));

    // Title buttons carry their tooltips.
    static const QHash<QString, QString> tips{{QStringLiteral("cmdAbout"), QStringLiteral("About")},
                                              {QStringLiteral("MyButton1"), QStringLiteral("Help (F1)")},
                                              {QStringLiteral("cmdMinimize"), QStringLiteral("Minimize")},
                                              {QStringLiteral("cmdClose"), QStringLiteral("Close (Ctrl+Q)")}};
    if (tips.contains(name))
        QCOMPARE(w->toolTip(), tips.value(name));
}

void tst_MainWindow::colorScheme()
{
    frmMain *w = m_window.get();
    // The constants hold blue in the high byte and red in the low one. 0x00FFC0C0 is therefore red
    // C0, green C0, blue FF, a light blue; mid is (128, 128, 255), dark (0, 0, 128) and text (0,
    // 0, 64).
    const QColor light = vbColor(0x00FFC0C0), mid = vbColor(0x00FF8080), dark = vbColor(0x00800000),
                 text = vbColor(0x00400000);
    QCOMPARE(w->colorScheme().light(), light);
    QCOMPARE(w->colorScheme().mid(), mid);
    QCOMPARE(w->colorScheme().dark(), dark);
    QCOMPARE(w->colorScheme().text(), text);
    QCOMPARE(light, QColor(0xC0, 0xC0, 0xFF)); // blue in the high byte

    // Every label takes the text colour but the links, which stay blue, and
    // the product picture, which is left as it is.
    const QList<QLabel *> labels = w->findChildren<QLabel *>();
    // A lower bound on the count, because the loop below would pass without checking anything if
    // the search came back empty.
    QVERIFY(labels.size() >= 15);
    for (QLabel *l : labels) {
        const QColor c = l->palette().color(QPalette::WindowText);
        if (l->objectName() == QLatin1String("lblWebSite") || l->objectName() == QLatin1String("lblFFmpeg")
            || l->objectName() == QLatin1String("lblOpenFolder"))
            QCOMPARE(c, QColor(0, 0, 255));
        else if (l->objectName() == QLatin1String("Image1"))
            QCOMPARE(c, QApplication::palette().color(QPalette::WindowText));
        else
            QVERIFY2(c == text, qPrintable(l->objectName()));
    }

    // About panel: sizes of its own, else the window's font (sizes are relative,
    // as another sans than Tahoma is scaled to Tahoma's widths).
    const double base = w->font().pointSizeF();
    // Point sizes are compared as ratios to the window's font, with 8.25 standing for that font. A
    // 9.75 label must be 13/11 of the base: with a base of 11 points it has 13, with 8.25 it has
    // 9.75. The 0.01 leaves room for rounding.
    const QList<QPair<QString, double>> sizes{{"Label37", 9.75}, {"Label38", 9.75}, {"lblVer", 8.25},
                                              {"Label39", 9.75}, {"Label27", 8.25}, {"lblFFmpeg", 9.75}};
    for (const auto &size : sizes) {
        const double got = child<QLabel>(w, size.first)->font().pointSizeF() / base;
        QVERIFY2(qAbs(got - size.second / 8.25) < 0.01, qPrintable(size.first));
    }

    // Panels in the scheme; the banner keeps its own colours.
    for (const char *name : {"frMain", "frFormats", "frAbout"}) {
        auto *f = child<MyFrame>(w, QLatin1String(name));
        QCOMPARE(f->BodyColorTopLeft, light);
        QCOMPARE(f->BodyColorBottomLeft, light);
        QCOMPARE(f->BodyColorBottomRight, mid);
        QCOMPARE(f->BorderColor, dark);
        QCOMPARE(f->ForeColor, text);
        QCOMPARE(f->HeaderColorTopLeft, mid);
        QCOMPARE(f->HeaderColorBottomLeft, dark);
        QCOMPARE(f->HeaderColorTopRight, QColor(Qt::white));
    }
    // Some of these values equal scheme colours, but they are spelled out as constants here
    // because the banner must keep them even if the scheme changes.
    auto *banner = child<MyFrame>(w, QStringLiteral("MyFrame1"));
    QCOMPARE(banner->BodyColorTopLeft, vbColor(0x00E4F1F2));
    QCOMPARE(banner->BodyColorBottomLeft, vbColor(0x00FFFF80));
    QCOMPARE(banner->BorderColor, vbColor(0x00800000));
    QCOMPARE(banner->HeaderColorTopLeft, vbColor(0x00FF8080));
    QCOMPARE(banner->HeaderColorBottomLeft, vbColor(0x00800000));
    QCOMPARE(banner->ForeColor, QColor(Qt::white));

    // Buttons in the light colour; hover and pressed colours as styled.
    for (MyButton *b : w->findChildren<MyButton *>()) {
        QCOMPARE(b->BackColor, light);
        QCOMPARE(b->BorderColor, light);
        QCOMPARE(b->ToolTipBackColor, light);
    }
    auto *convert = child<MyButton>(w, QStringLiteral("cmdConvert"));
    QCOMPARE(convert->HoverColor, QColor(0xFF, 0xF4, 0xCC));
    QCOMPARE(convert->PressedColor, QColor(0xC7, 0xD6, 0xA1));
    auto *about = child<MyButton>(w, QStringLiteral("cmdAbout"));
    QCOMPARE(about->HoverColor, QColor(0xFF, 0xD7, 0x67));
    QCOMPARE(about->PressedColor, QColor(0xFB, 0x8C, 0x3C));
    QCOMPARE(child<MyButton>(w, QStringLiteral("cmdClose"))->HoverColor, QColor(255, 0, 0));
    QCOMPARE(convert->currentBackColor(), light);
    // setDown() shows the pressed look without a click, so no conversion is started. It is taken
    // back afterwards, as the rest of the test uses the same window.
    convert->setDown(true);
    QCOMPARE(convert->currentBackColor(), QColor(0xC7, 0xD6, 0xA1));
    convert->setDown(false);

    QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtOutPath"))->palette().color(QPalette::Base), light);
    QCOMPARE(child<FileGrid>(w, QStringLiteral("Grid"))->palette().color(QPalette::Base), light);
    for (LineControl *line : w->findChildren<LineControl *>())
        QCOMPARE(line->BorderColor, text);

    // The frame really paints in its colours: the bottom-left of frMain's body.
    const QImage shot = child<MyFrame>(w, QStringLiteral("frMain"))->grab().toImage();
    // Four pixels in from the left and a few up from the bottom edge, to be past the border and
    // still near the corner where the body gradient has its bottom-left colour. The tolerance of
    // 16 covers the gradient's change over that distance.
    QVERIFY(near(shot.pixelColor(4, shot.height() - 6), light, 16));
    // and the banner's header at its top in the banner's blue.
    const QImage bannerShot = banner->grab().toImage();
    QVERIFY(near(bannerShot.pixelColor(bannerShot.width() / 2, 4), vbColor(0x00FF8080), 40));
}

void tst_MainWindow::gridSetup()
{
    auto *grid = child<FileGrid>(m_window.get(), QStringLiteral("Grid"));
    QCOMPARE(grid->model(), m_window->fileList());
    QVERIFY(grid->isColumnHidden(0));
    // Twips again, turned into pixels with the same rounding: 500 gives 33, 5200 gives 347, 2000
    // gives 133 and 1200 gives 80. Entry 0 belongs to the hidden column and is skipped by the
    // loop, which starts at 1.
    const int widths[] = {0, 500, 5200, 2000, 1200, 1200};
    const char *captions[] = {"", " ", "File Path", "Conversion Status", "Time Length", "File Size"};
    for (int c = 1; c < 6; ++c) {
        QCOMPARE(grid->columnWidth(c), (widths[c] + 7) / 15);
        QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), QString::fromLatin1(captions[c]));
    }
    QVERIFY(!grid->isSortingEnabled());
    QVERIFY(!grid->horizontalHeader()->sectionsMovable());
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Only the tick column is the user's to change, and it changes the store.
    m_window->fileList()->appendRow(waitingRow(QStringLiteral("/v/a.avi")));
    const QModelIndex tick = m_window->fileList()->index(0, FileListModel::ColCheckBox);
    QVERIFY(tick.flags() & Qt::ItemIsUserCheckable);
    for (int c = 2; c < 6; ++c)
        QVERIFY(!(m_window->fileList()->index(0, c).flags() & Qt::ItemIsEditable));
    grid->resizeRowsToContents();
    const QRect cell = grid->visualRect(tick);
    // A click toggles the tick only when it lands on the check indicator, and its place depends on
    // the style. So the style is asked with an option that has the cell's rectangle and the check
    // feature set; without HasCheckIndicator it would have no reason to reserve a place. If it
    // gives no valid rectangle, the cell's centre is clicked.
    QStyleOptionViewItem opt;
    opt.initFrom(grid);
    opt.rect = cell;
    opt.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, grid);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.isValid() ? box.center() : cell.center());
    // A tick made by hand is stored as -1, whereas Select All stores 1 (see selectAllAndRemove).
    // Both mean ticked and 0 means not, so a comparison with just one of the two values would miss
    // rows.
    QCOMPARE(m_window->fileList()->row(0).CheckBox, -1);

    // No key but Delete removes (tst_window_keys has Delete).
    grid->setFocus();
    // The key press needs a focused grid with a current row. Without them, Backspace would have no
    // row to act on and the unchanged count would prove nothing.
    grid->setCurrentIndex(m_window->fileList()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_Backspace);
    QCOMPARE(m_window->fileList()->rowCount(), 1);
}

// percent is where the bar must end and text what must be written, both after limiting and
// rounding. 150 becomes 100 and -5 becomes 0; 44.5 goes to the even neighbour 44, where rounding
// half up would give 45.
void tst_MainWindow::progressCell_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("percent"); // where the bar ends
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << QStringLiteral("0") << 0 << QStringLiteral("0%");
    QTest::newRow("45") << QStringLiteral("45") << 45 << QStringLiteral("45%");
    QTest::newRow("100") << QStringLiteral("100") << 100 << QStringLiteral("100%");
    QTest::newRow("150") << QStringLiteral("150") << 100 << QStringLiteral("100%");
    QTest::newRow("-5") << QStringLiteral("-5") << 0 << QStringLiteral("0%");
    QTest::newRow("44.5 halves to even") << QStringLiteral("44.5") << 44 << QStringLiteral("44%");
}

void tst_MainWindow::progressCell()
{
    QFETCH(QString, status);
    QFETCH(int, percent);
    QFETCH(QString, text);

    int value = 0;
    // The number goes from statusValue straight into DrawProgressCell. The test therefore fixes
    // the result of the two together and does not say which of them limits a value to 0 to 100.
    QVERIFY(ProgressCellDelegate::statusValue(status, &value));
    const QColor bar(113, 135, 79);
    const QColor back(Qt::white);
    const QRect rect(0, 0, 200, 20);
    QImage img(rect.size(), QImage::Format_RGB32);
    // Magenta is used by neither the bar nor the background, so a pixel still magenta at the end
    // is one the delegate left out. The image is RGB32 so that the colours come back exactly as
    // painted.
    img.fill(Qt::magenta);
    {
        QPainter p(&img);
        // The font is set in pixels, not points, so that the text's size does not vary with the
        // screen's resolution and the text box worked out further down fits it. The enclosing
        // block ends the painter before the image is read.
        QFont f;
        f.setPixelSize(14);
        ProgressCellDelegate::DrawProgressCell(&p, rect, f, value, bar, back, true);
    }
    // The first column after the bar. For 45 percent of 200 pixels it is 90, so column 89 has the
    // bar colour and column 90 the background. At 0 there is no bar to look at and at 100 no
    // background, hence the two conditions below.
    const int end = percent * rect.width() / 100;
    // The top row holds no text: bar colour up to the end, background after it.
    if (end > 0) {
        QCOMPARE(img.pixelColor(0, 0), bar);
        QCOMPARE(img.pixelColor(end - 1, 0), bar);
    }
    if (end < rect.width()) {
        QCOMPARE(img.pixelColor(end, 0), back);
        QCOMPARE(img.pixelColor(rect.width() - 1, 0), back);
    }
    QVERIFY(countNear(img, rect, Qt::magenta, 0) == 0); // the whole cell is painted

    // The text is centred, in the other colour on each side of the bar's end:
    // over the bar in the background colour, over the background in the bar colour.
    QFont f;
    f.setPixelSize(14);
    const int textWidth = QFontMetrics(f).horizontalAdvance(text);
    // The box the centred text should fill: 14 pixels high in a cell of 20 leaves 3 above and
    // below. If the text were 28 pixels wide, the box would cover columns 86 to 113, and at 45
    // percent the bar's end at 90 would split it into 4 columns over the bar and 24 over the
    // background.
    const QRect textBox((rect.width() - textWidth) / 2, 3, textWidth, 14);
    // An intersection is empty when the bar's end lies wholly to one side of the text, as it does
    // at 0 and 100 percent, and that half is then not checked. The tolerance of 60 lets smoothed
    // glyph edges count as text.
    const QRect overBar = textBox.intersected(QRect(0, 0, end, rect.height()));
    const QRect overBack = textBox.intersected(QRect(end, 0, rect.width() - end, rect.height()));
    if (!overBar.isEmpty())
        QVERIFY(countNear(img, overBar, back, 60) > 3);
    if (!overBack.isEmpty())
        QVERIFY(countNear(img, overBack, bar, 60) > 3);
    // And nothing is drawn in the background colour over the background:
    // the text there really is the bar colour (not, say, black).
    if (!overBack.isEmpty())
        QCOMPARE(countNear(img, overBack, Qt::black, 40), 0);
}

void tst_MainWindow::progressCellSelected()
{
    const QColor selBack(0, 0, 128), selText(Qt::white);
    const QRect rect(0, 0, 200, 20);
    QImage img(rect.size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    {
        QPainter p(&img);
        QFont f;
        f.setPixelSize(14);
        // The same 45 percent as in the unselected test, now with the selected flag and the two
        // selection colours. The bar would end at column 90, so the pixels at 0 and 150 checked
        // below lie on either side of it and must still be alike.
        ProgressCellDelegate::DrawProgressCell(&p, rect, f, 45, QColor(113, 135, 79), Qt::white, true, true,
                                               selBack, selText);
    }
    // The whole cell in the selection's colour, the text in its text colour.
    QCOMPARE(img.pixelColor(0, 0), selBack);
    QCOMPARE(img.pixelColor(150, 0), selBack);
    QCOMPARE(img.pixelColor(199, 19), selBack);
    QVERIFY(countNear(img, QRect(80, 3, 40, 14), selText, 60) > 3);
    // The bar's colour must not survive anywhere in the cell, neither as a bar nor as text. The
    // narrow tolerance keeps blends of the navy background and the white text from being taken for
    // it.
    QCOMPARE(countNear(img, rect, QColor(113, 135, 79), 10), 0);
}

void tst_MainWindow::gridDrawsProgressAndText()
{
    FileListModel *list = m_window->fileList();
    auto *grid = child<FileGrid>(m_window.get(), QStringLiteral("Grid"));
    list->appendRow(waitingRow(QStringLiteral("/v/a.avi")));
    list->appendRow(waitingRow(QStringLiteral("/v/b.avi")));
    list->setState(0, RowState::Converting, ConversionProgress::percentDone(50));
    list->setState(1, RowState::Complete);
    list->setCellColor(1, FileListModel::ColStatus, QColor(113, 177, 98));
    // A selected or current row would be drawn in highlight colours, and the checks below look for
    // the bar's and the row's own colours.
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());

    const QImage img = grid->viewport()->grab().toImage();
    // The grabbed image is in device pixels while visualRect() gives logical ones, so each
    // rectangle is multiplied by the ratio before pixels are read. At a ratio of 1 nothing
    // changes; at 2 a cell at x 100 is read from x 200.
    const qreal dpr = img.devicePixelRatio();
    auto scaled = [dpr](const QRect &r) {
        return QRect(int(r.x() * dpr), int(r.y() * dpr), int(r.width() * dpr), int(r.height() * dpr));
    };
    const QRect barCell = scaled(grid->visualRect(list->index(0, FileListModel::ColStatus)));
    const QColor bar(113, 135, 79);
    // A bar in the left half of the cell, the background in the right.
    QVERIFY(near(img.pixelColor(barCell.left() + 3, barCell.top() + 1), bar, 4));
    // At 50 percent the bar stops in the middle of the cell. Both samples are taken three pixels
    // in from the sides and one down from the top, clear of the cell's edges and of the centred
    // text.
    QVERIFY(near(img.pixelColor(barCell.right() - 3, barCell.top() + 1), Qt::white, 4));

    // A word is the grid's own centred text in its row colour, with no bar.
    const QRect textCell = scaled(grid->visualRect(list->index(1, FileListModel::ColStatus)));
    QCOMPARE(countNear(img, textCell, bar, 6), 0);
    // The row colour differs from the bar's by 42 in green, so the tolerance of 6 used for the bar
    // cannot confuse the two. The wider 50 used here takes in smoothed glyph edges.
    const int green = countNear(img, textCell, QColor(113, 177, 98), 50);
    QVERIFY(green > 5);
    // Centred: the text's pixels balance around the middle.
    int left = 0, right = 0;
    // Counts the text's pixels on each side of the cell's centre. Letters are not symmetrical, so
    // a difference below a third of the total is accepted: of 90 pixels, 50 against 40 passes,
    // while 70 against 20 does not. Text aligned to one side would put nearly everything into one
    // count.
    for (int y = textCell.top(); y <= textCell.bottom(); ++y)
        for (int x = textCell.left(); x <= textCell.right(); ++x)
            if (near(img.pixelColor(x, y), QColor(113, 177, 98), 50))
                (x < textCell.center().x() ? left : right)++;
    QVERIFY(qAbs(left - right) < green / 3);
}

// Rows arriving below the rows shown repaint none of those; rows arriving in
// sight, and a cell's progress, are painted; what the screen shows is what a
// whole repaint draws.
void tst_MainWindow::gridRepaintsWhatChanged()
{
    FileListModel *list = m_window->fileList();
    auto *grid = child<FileGrid>(m_window.get(), QStringLiteral("Grid"));
    auto pathOf = [](int i) { return QStringLiteral("/v/clip %1.avi").arg(i); };
    // The first row comes through appendRow and the other 59 through appendRows, so both ways of
    // adding are followed by a comparison with a whole repaint.
    list->appendRow(waitingRow(pathOf(0)));
    QVector<FileRow> rows;
    for (int i = 1; i < 60; ++i)
        rows.append(waitingRow(pathOf(i)));
    list->appendRows(rows);
    // The view brings its scroll bar up to date in the event loop, not inside the append call, so
    // the test has to wait for it. The next line makes sure that row 59 is out of sight, or the
    // rows added later would rightly cause a repaint.
    QTRY_VERIFY(grid->verticalScrollBar()->maximum() > 0);
    QVERIFY(grid->rowViewportPosition(59) > grid->viewport()->height());
    QTRY_COMPARE(onScreen(grid), paintedWhole(grid));

    // Created only after the comparison above has passed, because paintedWhole() repaints the
    // entire viewport and the recorder would take that for the grid's own doing.
    PaintRecorder recorder(grid->viewport());
    const int max = grid->verticalScrollBar()->maximum();
    for (int i = 60; i < 80; ++i)
        list->appendRow(waitingRow(pathOf(i)));
    // Waiting for the range to grow shows that the grid has taken in the 20 new rows. Before that,
    // the absence of a repaint would say nothing.
    QTRY_VERIFY(grid->verticalScrollBar()->maximum() > max);
    list->setState(1, RowState::Converting, ConversionProgress::percentDone(45));
    const QRect progress = grid->visualRect(list->index(1, FileListModel::ColStatus));
    // QRegion::contains() with a rectangle is true as soon as the two overlap, so this waits for a
    // paint that touches the cell. That the cell is then right to the last pixel is shown by the
    // screen comparison further down.
    QTRY_VERIFY(recorder.painted.contains(progress));
    // Row 0 is the direct neighbour of the row whose progress changed, which makes it the first to
    // be caught by an update that is too wide. This check must come before the next
    // paintedWhole(), which would add the whole viewport to the record.
    QVERIFY2(!recorder.painted.intersects(grid->visualRect(list->index(0, FileListModel::ColFilePath))),
             "a row that stayed as it was is painted again");
    QTRY_COMPARE(onScreen(grid), paintedWhole(grid));

    // A short list: the new rows come into sight.
    list->InitFileList();
    list->appendRow(waitingRow(pathOf(0)));
    QTRY_COMPARE(onScreen(grid), paintedWhole(grid));
    // Forgets the paints caused by the comparison just made; otherwise the wait below would be
    // satisfied before the new rows were drawn.
    recorder.painted = QRegion();
    list->appendRow(waitingRow(pathOf(1)));
    list->appendRow(waitingRow(pathOf(2)));
    // From the path cell of row 1 to the size cell of row 2: one rectangle across both added rows,
    // without the tick column.
    const QRect added = grid->visualRect(list->index(1, FileListModel::ColFilePath))
                            .united(grid->visualRect(list->index(2, FileListModel::ColFileSize)));
    QTRY_VERIFY(recorder.painted.contains(added));
    QTRY_COMPARE(onScreen(grid), paintedWhole(grid));
}

void tst_MainWindow::aboutPanelSlidesTickByTick()
{
    frmMain *w = m_window.get();
    auto *frAbout = child<MyFrame>(w, QStringLiteral("frAbout"));
    auto *frMain = child<MyFrame>(w, QStringLiteral("frMain"));
    QTimer *timer = w->animationTimer();

    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("cmdAbout")), Qt::LeftButton);
    QVERIFY(timer->isActive());
    QVERIFY(!frMain->isEnabled());
    QVERIFY(frAbout->isVisible());
    QCOMPARE(w->movingFrame(), frAbout);

    // Another opening button while the timer runs changes nothing (the
    // window is disabled, and the handler refuses as well).
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("cmdChangeFormat")), Qt::LeftButton);
    QCOMPARE(w->movingFrame(), frAbout);

    QList<int> tops;
    QList<int> intervals;
    // The handler is called directly and the event loop does not run in between, so real timer
    // ticks cannot slip in and each pass is exactly one step. The limit of 40 ends the loop if the
    // panel never arrives; the rise takes 24 ticks.
    for (int i = 0; i < 40 && timer->isActive(); ++i) {
        w->tmrAnimate_Timer();
        tops << frAbout->topTwips();
        intervals << timer->interval();
    }
    QList<int> expected;
    // Nineteen full steps lead from 8655 - 300 = 8355 to 2955. Then one step of 150 follows, three
    // of 75 down to 2580, which is 135 above the goal, and a last tick that sets the panel on
    // 2715.
    for (int t = 8355; t >= 2955; t -= 300)
        expected << t;
    expected << 2805 << 2730 << 2655 << 2580 << 2715;
    QCOMPARE(tops, expected);
    QVERIFY(!timer->isActive());
    // 10 ms while the steps are 300; 20 ms from the tick after the first halving, then 40.
    QCOMPARE(intervals.at(0), 10);
    QCOMPARE(intervals.at(expected.indexOf(2805)), 10);
    QCOMPARE(intervals.at(expected.indexOf(2730)), 20);
    QCOMPARE(intervals.last(), 40);
    // 2715 twips divided by 15 are 181 pixels.
    QCOMPARE(frAbout->y(), 181);
    QVERIFY(!frMain->isEnabled());
    QVERIFY(frAbout->geometry().bottom() < w->height());

    // Down: twelve steps of 500, then the stop at the window's height.
    QTest::mouseClick(child<QAbstractButton>(frAbout, QStringLiteral("cmdCloseHelp")), Qt::LeftButton);
    QVERIFY(timer->isActive());
    QCOMPARE(w->moveStep(), 500);
    QCOMPARE(w->moveInterval(), 5);
    tops.clear();
    for (int i = 0; i < 40 && timer->isActive(); ++i) {
        w->tmrAnimate_Timer();
        tops << frAbout->topTwips();
        // The tick that stops the timer is also the one that enables the main frame again, so it
        // is left out here and checked after the loop.
        if (timer->isActive())
            QVERIFY2(!frMain->isEnabled(), "frMain comes back only at the end of the slide");
    }
    expected.clear();
    // The panel starts from 2715, so the first stop is 3215 and the twelfth 8715, which is 60
    // twips past the window's height. The thirteenth tick puts it back on 8655, where it is
    // hidden.
    for (int t = 3215; t <= 8715; t += 500)
        expected << t;
    expected << 8655;
    QCOMPARE(tops, expected);
    QVERIFY(frMain->isEnabled());
    QVERIFY(!frAbout->isVisible());
    QCOMPARE(frAbout->y(), 577);
}

void tst_MainWindow::formatPanelReversedMidway()
{
    frmMain *w = m_window.get();
    auto *frFormats = child<MyFrame>(w, QStringLiteral("frFormats"));
    auto *frMain = child<MyFrame>(w, QStringLiteral("frMain"));
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("cmdChangeFormat")), Qt::LeftButton);
    QCOMPARE(w->movingFrame(), frFormats);
    for (int i = 0; i < 5; ++i)
        w->tmrAnimate_Timer();
    // Five steps of 300 leave the panel at 7155. After the change of direction a single tick moves
    // it down by 500, to 7655: it goes on from where it is and does not finish the rise first.
    QCOMPARE(frFormats->topTwips(), 8655 - 5 * 300);
    // A close during the rise turns the panel round at once.
    w->AnimateFrame(QStringLiteral("EDIT_FRAME_DOWN"));
    w->tmrAnimate_Timer();
    QCOMPARE(frFormats->topTwips(), 8655 - 1500 + 500);
    // Texts other than the two directions change nothing but the timer.
    w->AnimateFrame(QStringLiteral("edit_frame_up"));
    // The direction text is matched with its case. The lower-case call leaves the state set by the
    // earlier EDIT_FRAME_DOWN, so the loop below still brings the panel down.
    QCOMPARE(w->moveState(), QStringLiteral("Edit Frame 2 Down"));
    while (w->animationTimer()->isActive())
        w->tmrAnimate_Timer();
    QCOMPARE(frFormats->topTwips(), 8655);
    QVERIFY(frMain->isEnabled());

    // The real timer runs the same slide by itself.
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("cmdChangeFormat")), Qt::LeftButton);
    // Here the event loop runs and the window's own timer does the work; in the other slides the
    // test calls the handler. The generous limit is for slow machines and does not lengthen a
    // normal run, as the wait ends once the timer stops.
    QTRY_VERIFY_WITH_TIMEOUT(!w->animationTimer()->isActive(), 10000);
    QCOMPARE(frFormats->topTwips(), 2715);
}

void tst_MainWindow::playHighlighted()
{
    frmMain *w = m_window.get();
    FileListModel *list = w->fileList();
    auto *grid = child<FileGrid>(w, QStringLiteral("Grid"));
    auto *play = child<QAbstractButton>(w, QStringLiteral("cmdPlay"));

    // Empty list: nothing.
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(m_opener->opened.isEmpty());

    for (const char *name : {"/v/a b.avi", "/v/c.avi", "/v/d.avi"})
        list->appendRow(waitingRow(QString::fromUtf8(name)));
    // Two rows highlighted: the lower one plays.
    grid->selectionModel()->select(list->index(0, 2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->selectionModel()->select(list->index(1, 2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current cell to row 0 and leaves the selection as it is. Current row and
    // lowest highlighted row now differ, which shows that Play follows the highlight: /v/c.avi of
    // row 1 opens, not /v/a b.avi.
    grid->selectionModel()->setCurrentIndex(list->index(0, 2), QItemSelectionModel::NoUpdate);
    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(m_opener->opened.size(), 1);
    QCOMPARE(m_opener->opened.last(), QUrl::fromLocalFile(QStringLiteral("/v/c.avi")));

    // A double-click on a row makes it the active row and plays it.
    grid->clearSelection();
    const QRect r = grid->visualRect(list->index(2, FileListModel::ColFilePath));
    // (a real double-click starts with a plain click)
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(m_opener->opened.size(), 2);
    QCOMPARE(m_opener->opened.last(), QUrl::fromLocalFile(QStringLiteral("/v/d.avi")));

    // Not while the Play button is disabled (during a batch).
    play->setEnabled(false);
    // The same pair of clicks that opened a file a moment ago, so the count staying at 2 is due to
    // the disabled button alone.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(m_opener->opened.size(), 2);
}

void tst_MainWindow::helpAndLinks()
{
    frmMain *w = m_window.get();
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("MyButton1")), Qt::LeftButton);
    QCOMPARE(m_opener->opened.size(), 1);
    const QString help = m_opener->opened.at(0).toLocalFile();
    QCOMPARE(help, QCoreApplication::applicationDirPath() + QStringLiteral("/Help.html"));
    QVERIFY2(QFile::exists(help), "the help page lies beside the program");
    QFile page(help);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // The words are searched letter by letter, with the spelling "Unkown Format" as it stands, so
    // changing one in the page means changing it here too.
    for (const char *word : {"Waiting Conversion", "Unkown Format", "Complete", "Error", "Cancelled",
                             "Seconds Converted", "Presets", "Custom (Advanced)"})
        QVERIFY2(html.contains(QLatin1String(word)), word);

    // The links sit on the About panel; bring it up first.
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("cmdAbout")), Qt::LeftButton);
    // Drives the slide to its end by hand, without waiting for the timer. The links can be clicked
    // only where the panel is in view.
    while (w->animationTimer()->isActive())
        w->tmrAnimate_Timer();
    QTest::mouseClick(child<QLabel>(w, QStringLiteral("lblFFmpeg")), Qt::LeftButton);
    QCOMPARE(m_opener->opened.size(), 2);
    QCOMPARE(m_opener->opened.at(1), QUrl(QStringLiteral("https://ffmpeg.org/")));
    auto *site = child<QLabel>(w, QStringLiteral("lblWebSite"));
    QVERIFY(!site->text().isEmpty());
    QTest::mouseClick(site, Qt::LeftButton);
    QCOMPARE(m_opener->opened.size(), 3);
    // The address is taken from the same function the window offers, so that it is written down in
    // one place; the check after it catches one that does not parse as a URL.
    QCOMPARE(m_opener->opened.at(2), QUrl(frmMain::makerAddress()));
    QVERIFY(m_opener->opened.at(2).isValid());
}

void tst_MainWindow::outputFolderOptions()
{
    frmMain *w = m_window.get();
    auto *same = child<QRadioButton>(w, QStringLiteral("optSameFolder"));
    auto *other = child<QRadioButton>(w, QStringLiteral("optOtherFolder"));
    auto *path = child<QLineEdit>(w, QStringLiteral("txtOutPath"));
    auto *browse = child<QAbstractButton>(w, QStringLiteral("cmdBrowse"));
    // The first option is clicked and not assumed, because the state at the start comes from the
    // shared store. Clicking both in turn shows the field and the button going off and coming on
    // again.
    QTest::mouseClick(same, Qt::LeftButton);
    QVERIFY(same->isChecked());
    QVERIFY(!path->isEnabled());
    QVERIFY(!browse->isEnabled());
    QTest::mouseClick(other, Qt::LeftButton);
    QVERIFY(path->isEnabled());
    QVERIFY(browse->isEnabled());
}

void tst_MainWindow::selectAllAndRemove()
{
    frmMain *w = m_window.get();
    FileListModel *list = w->fileList();
    auto *all = child<QCheckBox>(w, QStringLiteral("chkSelectAll"));
    for (const char *name : {"/v/1.avi", "/v/2.avi", "/v/3.avi"})
        list->appendRow(waitingRow(QString::fromUtf8(name)));
    QTest::mouseClick(all, Qt::LeftButton);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(list->row(r).CheckBox, 1);
    QTest::mouseClick(all, Qt::LeftButton);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(list->row(r).CheckBox, 0);
    // One row ticked as if by hand, with the value -1, before Select All is clicked: the box has
    // to cope with a list that is partly ticked and holds both kinds of tick.
    list->setCheckBox(1, -1);
    QTest::mouseClick(all, Qt::LeftButton); // tick all, then remove them all but none
    // Unticks row 0 in the model while the Select All box itself stays ticked. Remove must go by
    // the rows, so rows 1 and 2 leave and /v/1.avi stays, and it must clear the box, which no
    // longer describes the list.
    list->setCheckBox(0, 0);
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("cmdRemove")), Qt::LeftButton);
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->row(0).FilePath, QStringLiteral("/v/1.avi"));
    QVERIFY(!all->isChecked());
}

void tst_MainWindow::formatPanelSaveAndClose()
{
    frmMain *w = m_window.get();
    auto *frFormats = child<MyFrame>(w, QStringLiteral("frFormats"));
    auto *frMain = child<MyFrame>(w, QStringLiteral("frMain"));
    auto *summary = child<QLabel>(w, QStringLiteral("lblFormat"));
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("cmdChangeFormat")), Qt::LeftButton);
    while (w->animationTimer()->isActive())
        w->tmrAnimate_Timer();
    QCOMPARE(frFormats->topTwips(), 2715);

    // An empty field keeps the panel up, with its message.
    auto *channels = child<QLineEdit>(w, QStringLiteral("txtChannels"));
    // Kept so that the field can be filled again after the refusal; left empty, it could make the
    // second press of the button be refused in the same way.
    const QString keep = channels->text();
    channels->clear();
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("cmdHide")), Qt::LeftButton);
    QVERIFY(!w->animationTimer()->isActive());
    QCOMPARE(m_sink->texts(), QStringList{QStringLiteral("Channels Field in the custom Format can not be empty.")});
    QCOMPARE(m_sink->messages.at(0).first, MessageKind::Exclamation);
    channels->setText(keep);

    // Another category, then Save && Close: down it goes, and the summary follows.
    auto *category = child<QComboBox>(w, QStringLiteral("cmbCategory"));
    QVERIFY(category->count() >= 2);
    category->setCurrentIndex(0);
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("cmdHide")), Qt::LeftButton);
    QVERIFY(w->animationTimer()->isActive());
    QCOMPARE(w->moveState(), QStringLiteral("Edit Frame 2 Down"));
    // Checked while the panel is still sliding: the summary changes with the click and not at the
    // end of the movement.
    QVERIFY(summary->text().startsWith(QStringLiteral("Category:") + category->currentText() + QStringLiteral(", Codec:\"")));
    QCOMPARE(summary->text(), w->formatPanel()->formatSummary());
    while (w->animationTimer()->isActive())
        w->tmrAnimate_Timer();
    QCOMPARE(frFormats->topTwips(), 8655);
    QVERIFY(frMain->isEnabled());
}

void tst_MainWindow::restoreDefaultsFromPanel()
{
    frmMain *w = m_window.get();
    auto *same = child<QRadioButton>(w, QStringLiteral("optSameFolder"));
    auto *other = child<QRadioButton>(w, QStringLiteral("optOtherFolder"));
    // Moves away from the default first, so that Restore Defaults has something to change back.
    QTest::mouseClick(same, Qt::LeftButton);
    QVERIFY(!child<QWidget>(w, QStringLiteral("cmdBrowse"))->isEnabled());
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("cmdChangeFormat")), Qt::LeftButton);
    while (w->animationTimer()->isActive())
        w->tmrAnimate_Timer();
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("cmdDefaults")), Qt::LeftButton);
    QVERIFY(other->isChecked());
    QVERIFY(!same->isChecked());
    // The panel stays up.
    QVERIFY(!w->animationTimer()->isActive());
    QCOMPARE(child<MyFrame>(w, QStringLiteral("frFormats"))->topTwips(), 2715);
    // Once it is down, the path field and Browse take input again.
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("cmdHide")), Qt::LeftButton);
    while (w->animationTimer()->isActive())
        w->tmrAnimate_Timer();
    // isEnabled() is false for a control whose parent is disabled, and the main frame is disabled
    // as long as the panel is up. These two checks can therefore pass only after the slide has
    // ended.
    QVERIFY(child<QWidget>(w, QStringLiteral("cmdBrowse"))->isEnabled());
    QVERIFY(child<QWidget>(w, QStringLiteral("txtOutPath"))->isEnabled());
}

void tst_MainWindow::conversionsAtOnce()
{
    // A store of its own: Auto on first start.
    QTemporaryDir store;
    QVERIFY(store.isValid());
    auto w = std::make_unique<frmMain>(StoreLocation(store.path()));
    // The fixture's ender serves this window as well, so cleanup also catches a session end asked
    // for here. The window is gone before cleanup runs.
    w->setSessionEnder(m_ender.get());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *jobs = child<QComboBox>(w.get(), QStringLiteral("cmbJobs"));
    QVERIFY(jobs);
    QStringList items;
    for (int i = 0; i < jobs->count(); ++i)
        items << jobs->itemText(i);
    QCOMPARE(items, (QStringList{"Auto", "1", "2", "3", "4", "5", "6", "7", "8"}));
    QCOMPARE(jobs->currentText(), QStringLiteral("Auto"));
    QCOMPARE(w->batch()->maxJobs(), BatchConverter::autoJobCount());
    QVERIFY(w->batch()->isAutoJobs());
    // Auto takes index 0, so for the other items the index equals the number of jobs: index 8 is
    // "8" and index 3, used further down, is "3".
    jobs->setCurrentIndex(8);
    QCOMPARE(w->batch()->maxJobs(), 8);
    QVERIFY(!w->batch()->isAutoJobs());
    jobs->setCurrentIndex(0);

    // In step 3, on the row of the convert buttons, in the window's font,
    // overlapping nothing.
    auto *shutdown = child<QCheckBox>(w.get(), QStringLiteral("chkShutdown"));
    auto *label = child<QLabel>(w.get(), QStringLiteral("lblJobs"));
    QCOMPARE(label->text(), QStringLiteral("Conversions at once:"));
    QCOMPARE(jobs->font().family(), shutdown->font().family());
    QCOMPARE(jobs->font().pointSizeF(), shutdown->font().pointSizeF());
    QCOMPARE(label->font(), shutdown->font());
    QVERIFY(jobs->isVisible() && label->isVisible());
    const QRect buttons = child<QWidget>(w.get(), QStringLiteral("cmdConvertSelected"))->geometry();
    // A strip as wide as the window and as high as the convert buttons. Touching it is enough, so
    // the list may be a few pixels higher or lower than the buttons.
    QVERIFY(jobs->geometry().intersects(QRect(0, buttons.top(), w->width(), buttons.height())));
    for (QWidget *other : {static_cast<QWidget *>(shutdown), child<QWidget>(w.get(), QStringLiteral("cmdConvertSelected")),
                           static_cast<QWidget *>(label)})
        QVERIFY(!jobs->geometry().intersects(other->geometry()));
    QVERIFY(label->geometry().right() < jobs->geometry().left());
    QVERIFY(jobs->geometry().bottom() < w->height());

    // A choice applies to the batch and is saved with the others on close.
    jobs->setCurrentIndex(3);
    QCOMPARE(w->batch()->maxJobs(), 3);
    QVERIFY(w->close());
    // The window is closed and destroyed before the store is read by a separate object, so the
    // value comes from what was saved and not from the window's memory.
    w.reset();
    CRegister reg{StoreLocation(store.path())};
    QCOMPARE(reg.REGGetSetting(Settings::Hive, Settings::key(), QStringLiteral("cmbJobs"), QString()),
             QStringLiteral("3"));

    // Restored at the next start.
    w = std::make_unique<frmMain>(StoreLocation(store.path()));
    // Fetched again because the old pointer died with the first window. This window is never
    // shown; the stored choice must be in force after construction alone.
    jobs = child<QComboBox>(w.get(), QStringLiteral("cmbJobs"));
    QCOMPARE(jobs->currentText(), QStringLiteral("3"));
    QCOMPARE(w->batch()->maxJobs(), 3);

    // Restore Defaults gives Auto back and forgets the stored value.
    child<QAbstractButton>(w.get(), QStringLiteral("cmdDefaults"))->click();
    QCOMPARE(jobs->currentText(), QStringLiteral("Auto"));
    QCOMPARE(w->batch()->maxJobs(), BatchConverter::autoJobCount());
    CRegister after{StoreLocation(store.path())};
    // The default passed in is a word the window never stores. Getting it back shows that the
    // entry is gone, which an empty default could not tell from an entry that is stored empty.
    QCOMPARE(after.REGGetSetting(Settings::Hive, Settings::key(), QStringLiteral("cmbJobs"), QStringLiteral("none")),
             QStringLiteral("none"));

    // A stored value that does not fit leaves the first-start choice.
    after.REGSaveSetting(Settings::Hive, Settings::key(), QStringLiteral("cmbJobs"), QStringLiteral("9"));
    w.reset();
    w = std::make_unique<frmMain>(StoreLocation(store.path()));
    // The list ends at 8, so 9 has no item to select and the window falls back to Auto.
    QCOMPARE(child<QComboBox>(w.get(), QStringLiteral("cmbJobs"))->currentText(), QStringLiteral("Auto"));
    w.reset();
}

// Choices that cannot be saved are said once at the start, with the path
// in the way and the reason.
void tst_MainWindow::unsaveableStoreIsSaid_data()
{
    // kind chooses what unsaveableStoreIsSaid puts in the way. said is the tail of the expected
    // message, with the system's own words for the reason; an empty one means that no message may
    // come.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said"); // %1: the store's folder
    QTest::newRow("a folder where the file should be") << "folder" << "%1/Kestrovid.ini: Is a directory";
    QTest::newRow("a file where the folder should be") << "file in the way" << "%1/in the way: Not a directory";
    QTest::newRow("read-only file") << "read-only file" << "%1/Kestrovid.ini: Permission denied";
    QTest::newRow("read-only folder") << "read-only folder" << "%1: Permission denied";
    QTest::newRow("can be saved") << "fine" << "";
}

void tst_MainWindow::unsaveableStoreIsSaid()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);
#ifdef _WIN32
    QSKIP("Linux only: file modes and the system's reasons");
#else
    // File modes do not hold root back, so as root the two read-only cases would save without
    // trouble and no message would come.
    if (kind.startsWith(QLatin1String("read-only")) && ::geteuid() == 0)
        QSKIP("root writes into read-only files and folders");
#endif
    QTemporaryDir top;
    QVERIFY(top.isValid());
    QString folder = top.path();
    const QString file = folder + QStringLiteral("/Kestrovid.ini");
    // A folder that has the store file's name: it exists, but cannot be opened for writing as a
    // file.
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else if (kind == QLatin1String("file in the way")) {
        QVERIFY(testsupport::writeAll(folder + QStringLiteral("/in the way"), "x"));
        // The store is moved to a folder below a plain file, so it cannot be created. The message
        // must name that file, the part of the path that is in the way, and not the longer path
        // asked for.
        folder += QStringLiteral("/in the way/store");
    } else if (kind == QLatin1String("read-only file")) {
        // The content is a well-formed store, the same as the good one in
        // damagedStoreIsKeptAside_data, so the missing write permission is the only thing left to
        // complain about.
        QVERIFY(testsupport::writeAll(file, "[HKEY_LOCAL_MACHINE]\n"));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    } else if (kind == QLatin1String("read-only folder")) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    // Gives the folder its write permission back on every way out, a failed check included.
    // Declared after top, the guard runs before top's destructor, which could not delete a file
    // from a folder without that permission.
    const auto restore = qScopeGuard([&top] {
        QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    // Installed over the fixture's sink before the window is built, because the message comes
    // during construction. It records just this window's messages, and the fixture's own sink is
    // not mixed in.
    testsupport::RecordingSink sink;
    auto w = std::make_unique<frmMain>(StoreLocation(folder));
    w->setSessionEnder(m_ender.get());
    // The placeholder is filled with the temporary folder itself. In the case of the file in the
    // way, the store lies two levels further down.
    QCOMPARE(sink.texts(), said.isEmpty() ? QStringList{}
                                          : QStringList{"Your choices cannot be saved: " + said.arg(top.path())});
    w->close();
    w.reset();
    QCOMPARE(sink.messages.size(), said.isEmpty() ? 0 : 1); // once, not again at the close
}

// A store that is no store is moved aside before a new one is written, and
// the message names both; the backup is never written over.
void tst_MainWindow::damagedStoreIsKeptAside_data()
{
    // An empty why marks the case in which nothing is wrong: no message may come and no backup may
    // appear.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");
    QTest::addColumn<bool>("backupTaken"); // Kestrovid.ini.damaged is there already
    QByteArray binary;
    // 7919 is odd, so each run of 256 steps gives every byte value once, the zero byte included;
    // the 4096 bytes hold each value 16 times. The content is the same in each run, so a failure
    // can be repeated.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919) % 256));
    QTest::newRow("binary") << binary << "not a text file" << false;
    QTest::newRow("binary, the first backup name taken") << binary << "not a text file" << true;
    // The bytes FF and FE never occur in valid UTF-8, while the rest of the content is an ordinary
    // store.
    QTest::newRow("not UTF-8") << QByteArray("[HKEY_LOCAL_MACHINE]\nx=\xff\xfe\n") << "not a text file" << false;
    // 300000 lines of 4 bytes and a heading of 21 make 1200021 bytes, over the limit of 1048576
    // named in the message. The text itself is well formed, so the size alone is the reason.
    QTest::newRow("oversized") << QByteArray("[HKEY_LOCAL_MACHINE]\n") + QByteArray("a=b\n").repeated(300000)
                               << "larger than 1048576 bytes" << false;
    QTest::newRow("a good store stays") << QByteArray("[HKEY_LOCAL_MACHINE]\n") << "" << false;
}

void tst_MainWindow::damagedStoreIsKeptAside()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    QFETCH(bool, backupTaken);
    QTemporaryDir store;
    QVERIFY(store.isValid());
    const QString file = store.filePath(QStringLiteral("Kestrovid.ini"));
    QVERIFY(testsupport::writeAll(file, content));
    if (backupTaken)
        QVERIFY(testsupport::writeAll(file + QStringLiteral(".damaged"), "older"));
    // The first free name: with .damaged already taken, the backup must go to .damaged-1.
    const QString backup = file + (backupTaken ? QStringLiteral(".damaged-1") : QStringLiteral(".damaged"));
    testsupport::RecordingSink sink;
    auto w = std::make_unique<frmMain>(StoreLocation(store.path()));
    w->setSessionEnder(m_ender.get());
    if (why.isEmpty()) {
        QVERIFY(sink.messages.isEmpty());
        QVERIFY(!QFileInfo::exists(backup));
    } else {
        // Both paths go through shown(), as the message uses the platform's separators. The
        // comparison is of the whole list, so a second message would fail it too.
        QCOMPARE(sink.texts(), QStringList{"The settings file " + testsupport::shown(file) + " could not be read (" + why
                                           + "). It was kept as " + testsupport::shown(backup)
                                           + ", and the first-start choices are used."});
        QCOMPARE(testsupport::readAll(backup), content);
    }
    w->close();
    w.reset();
    // The new store is a good one, and the backups are as they were.
    QVERIFY(QFileInfo::exists(file));
    // Reads the new file through a fresh object after the window is gone. A value for cmbJobs is
    // expected even though nothing was chosen, since closing saves the choice that stands.
    CRegister reg{StoreLocation(store.path())};
    QVERIFY(!reg.REGGetSetting(Settings::Hive, Settings::key(), QStringLiteral("cmbJobs"), QString()).isEmpty());
    if (!why.isEmpty())
        QCOMPARE(testsupport::readAll(backup), content);
    // The older backup is checked apart from the new one: it must still hold its own content after
    // the start and the save at the close.
    if (backupTaken)
        QCOMPARE(testsupport::readAll(file + QStringLiteral(".damaged")), QByteArray("older"));
}

// "Segments of a file" at the end of step 3's heading: Auto first, applied
// to the batch, saved and restored like the jobs list.
void tst_MainWindow::segmentsOfAFile()
{
    QTemporaryDir store;
    QVERIFY(store.isValid());
    auto w = std::make_unique<frmMain>(StoreLocation(store.path()));
    w->setSessionEnder(m_ender.get());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *segments = child<QComboBox>(w.get(), QStringLiteral("cmbSegments"));
    auto *label = child<QLabel>(w.get(), QStringLiteral("lblSegments"));
    QStringList items;
    for (int i = 0; i < segments->count(); ++i)
        items << segments->itemText(i);
    // Unlike the jobs list, an index here is not the number it stands for: index 1 is Off and
    // index 3 is 4 segments. The stored value is the item's text, as the check for "Off" after the
    // close shows.
    QCOMPARE(items, (QStringList{"Auto", "Off", "2", "4", "6", "8"}));
    QCOMPARE(segments->currentText(), QStringLiteral("Auto"));
    QCOMPARE(w->batch()->segments().mode, SegmentsChoice::Mode::Auto);
    // Beside its label, above the convert buttons, inside the window, overlapping nothing.
    QVERIFY(segments->isVisible() && label->isVisible());
    QVERIFY(label->geometry().right() < segments->geometry().left());
    const QRect buttons = child<QWidget>(w.get(), QStringLiteral("cmdConvert"))->geometry();
    QVERIFY(segments->geometry().bottom() < buttons.top());
    QVERIFY(segments->geometry().right() < w->width());
    for (const char *name : {"chkShutdown", "cmdConvert", "cmdConvertSelected", "cmbJobs", "Label6"})
        QVERIFY2(!segments->geometry().intersects(child<QWidget>(w.get(), QLatin1String(name))->geometry()), name);

    segments->setCurrentIndex(3);
    QCOMPARE(w->batch()->segments(), (SegmentsChoice{SegmentsChoice::Mode::Fixed, 4}));
    // Ends on Off and not on Auto, because Auto is the first-start choice and finding it again
    // after the restart would not prove that anything was saved.
    segments->setCurrentIndex(1);
    QCOMPARE(w->batch()->segments().mode, SegmentsChoice::Mode::Off);
    QVERIFY(w->close());
    w.reset();
    CRegister reg{StoreLocation(store.path())};
    QCOMPARE(reg.REGGetSetting(Settings::Hive, Settings::key(), QStringLiteral("cmbSegments"), QString()),
             QStringLiteral("Off"));
    w = std::make_unique<frmMain>(StoreLocation(store.path()));
    QCOMPARE(child<QComboBox>(w.get(), QStringLiteral("cmbSegments"))->currentText(), QStringLiteral("Off"));
    QCOMPARE(w->batch()->segments().mode, SegmentsChoice::Mode::Off);
    w.reset();
}

void tst_MainWindow::minimizeButton()
{
    QTest::mouseClick(child<QAbstractButton>(m_window.get(), QStringLiteral("cmdMinimize")), Qt::LeftButton);
    // The window system may report the new state later than the click, so the test waits for it.
    QTRY_VERIFY(m_window->windowState() & Qt::WindowMinimized);
}

void tst_MainWindow::secondCopy()
{
    // The marker says a copy runs; it never keeps a second one from starting.
    QVERIFY(QFile::exists(QDir::temp().filePath(QStringLiteral("holmbrakeekestrovid"))));
    // Built while the fixture's window is still alive and on the same store folder, as a second
    // copy of the program would be. It is local, so it is destroyed before cleanup takes the first
    // window down.
    frmMain second{StoreLocation(m_store.path())};
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QCOMPARE(second.size(), QSize(728, 577));
    QVERIFY(!second.findChild<QLabel *>(QStringLiteral("lblFormat"))->text().isEmpty());
}

// Message boxes are top-level widgets even when they have a parent. Hidden ones are left out,
// since a closed box may exist for a while before it is deleted.
static QList<QMessageBox *> openBoxes()
{
    QList<QMessageBox *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            found << box;
    return found;
}

void tst_MainWindow::startupMessageOverWindow()
{
    // The catalog loaders speak while the window is still being built, before
    // it is shown; their box must open over the window, not beneath it.
    MessageBoxSink boxes;
    // Takes the place of the fixture's recording sink until the test ends, so showMessage() now
    // reaches real boxes.
    ScopedMessageSink installed(&boxes);
    const QString text = QStringLiteral("Error Occured while Loading Presets.\r\nFile not found");
    // No owner is set yet, so the message has to be held back: no box may be open after this call.
    showMessage(MessageKind::Plain, text);
    QVERIFY(openBoxes().isEmpty());

    frmMain window{StoreLocation(m_store.path())};
    // Given before show(), so that the waiting message finds its window. The box is expected only
    // after the window is up, which is why the count is waited for below and not read at once.
    boxes.setOwner(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(openBoxes().size(), 1);
    QMessageBox *box = openBoxes().first();
    QCOMPARE(box->parentWidget(), &window);
    // Modal to the window but not blocking: the test goes on running while the box is open, which
    // an exec() would not allow.
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->windowTitle(), QStringLiteral("Kestrovid"));
    QCOMPARE(box->icon(), QMessageBox::NoIcon);
    box->close();

    // Once the window is up, a message opens over it at once.
    showMessage(MessageKind::Exclamation, QStringLiteral("Please Stop Conversion first."));
    // Read without waiting, because with a visible owner the box opens within the call. The first
    // box had to be closed before, as boxes come one at a time.
    QCOMPARE(openBoxes().size(), 1);
    QCOMPARE(openBoxes().first()->parentWidget(), &window);
    QCOMPARE(openBoxes().first()->icon(), QMessageBox::Warning);
    openBoxes().first()->close();
}

void tst_MainWindow::oneBoxAtATime()
{
    // Two conversions failing together: one box, the next after OK, never a stack.
    frmMain window{StoreLocation(m_store.path())};
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Here the owner is given at once and is already visible, so the first message opens directly
    // and the second has to queue behind it.
    MessageBoxSink boxes(&window);
    ScopedMessageSink installed(&boxes);
    const QStringList texts{QStringLiteral("First conversion failed"), QStringLiteral("Second conversion failed")};
    for (const QString &text : texts)
        showMessage(MessageKind::Error, text);
    for (const QString &text : texts) {
        // Both messages have been reported by now, yet the count must be one. The texts are
        // expected in the order they were reported, and pressing OK is what lets the next box
        // open.
        QTRY_COMPARE(openBoxes().size(), 1);
        QMessageBox *box = openBoxes().first();
        QCOMPARE(box->text(), text);
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->windowTitle(), QStringLiteral("Kestrovid"));
        QCOMPARE(box->parentWidget(), &window);
        box->button(QMessageBox::Ok)->click();
    }
    QTRY_COMPARE(boxes.pendingCount(), 0);
    // One more round of events, so that a box still on its way would show up before the last
    // check.
    QCoreApplication::processEvents();
    QVERIFY(openBoxes().isEmpty());
}

// Makes the application object and runs the private slots. The moc file is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_MainWindow)
#include "tst_main_window.moc"
