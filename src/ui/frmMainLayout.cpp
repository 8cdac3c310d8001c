// Lays out the main window's controls.
#include "frmMain.h"

#include "BatchConverter.h"
#include "FileGrid.h"
#include "FileListModel.h"
#include "FormatPanel.h"
#include "LineControl.h"
#include "MyButton.h"
#include "MyFrame.h"
#include "PanelSlide.h"
#include "PathUtil.h"
#include "ProductPicture.h"
#include "SettingsBinding.h"
#include "VbColor.h"
#include "Version.h"
#include "WindowFont.h"
#include "frmMainTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace frmmain;

namespace {

// Takes all four numbers in twips, relative to the parent widget, and converts each on its own.
// The places in this layout stay in twips so that they can be compared and subtracted before any
// rounding to pixels.
void placeTw(QWidget *w, int x, int y, int width, int height)
{
    w->setGeometry(twipsToPx(x), twipsToPx(y), twipsToPx(width), twipsToPx(height));
}

// Option buttons and check boxes: as wide as box and caption (the part that
// takes a click), centred on the given box's middle line.
// Step 1's row: the sub-folder box after "Add Folder..." (which ends at
// 3255), then the drag-and-drop hint, which ends before the box's right line.
constexpr int kSubFoldersLeft = 3360;
// Label9, lblAdding, lblBatch and lblOpenFolder all start here, so a change moves the hint, the
// adding progress and the batch line together. It has to stay right of the sub-folder box, whose
// width follows its translated caption.
constexpr int kHintLeft = 5460;
constexpr int kHintRight = 10560;

// A label that reads as a link: underlined, blue, clicked through the
// window's filter.
void makeLink(QLabel *link, QObject *filter)
{
    // font() and palette() hand out the label's present values, so each is copied, changed and set
    // back; the size and the other colours stay as they were.
    QFont lf = link->font();
    lf.setUnderline(true);
    link->setFont(lf);
    QPalette pal = link->palette();
    // Blue is the high byte of the three: 0x00FF0000 gives red 0, green 0, blue 255.
    pal.setColor(QPalette::WindowText, vbColor(0x00FF0000));
    link->setPalette(pal);
    link->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so mouse events reach the filter's eventFilter() instead.
    // The filter must be an object that handles this label there; the callers pass the window
    // itself.
    link->installEventFilter(filter);
}

// Takes the width from the size hint, so a click beside the caption does nothing, and grows the
// height about the row's middle when the hint is taller. With a converted height of 13 and a hint
// of 17, h is 17 and the top moves up by 2. The hint is read once, so text and font must be set
// before the call.
void placeFitTw(QWidget *w, int x, int y, int height)
{
    const QSize hint = w->sizeHint();
    const int h = qMax(twipsToPx(height), hint.height());
    const int top = twipsToPx(y) + (twipsToPx(height) - h) / 2;
    w->setGeometry(twipsToPx(x), top, hint.width(), h);
}

} // namespace

// Runs in the constructor after the list and the batch are made and before SettingsBinding, which
// takes the control pointers set here. The three frames get their places only later, in
// InitWindowLayout(); the controls inside are placed at once, relative to their frame.
void frmMain::buildControls()
{
    frMain = new MyFrame(this);
    frMain->setObjectName(QStringLiteral("frMain"));
    frMain->setCaption(QStringLiteral("Kestrovid"));
    frMain->setBorderWidth(2);

    frFormats = new MyFrame(this);
    frFormats->setObjectName(QStringLiteral("frFormats"));
    frFormats->setCaption(tr("Output Video Formats"));
    frFormats->setBorderWidth(3);

    frAbout = new MyFrame(this);
    frAbout->setObjectName(QStringLiteral("frAbout"));
    frAbout->setCaption(tr("About"));
    frAbout->setBorderWidth(3);

    for (MyFrame *f : {frMain, frFormats, frAbout}) {
        f->setHeaderHeight(30);
        f->setCornerRadius(10);
        f->setCaptionFont(uiFont(12, true));
        f->HeaderColorTopRight = f->HeaderColorBottomRight = vbColor(0x00FFFFFF);
    }

    // Made after the frames it is given and before buildFormatsFrame(), whose connection ends in
    // m_slide. The format panel is not passed here: cmdChangeFormat_Click() hands it over when it
    // opens.
    m_slide = new PanelSlide(frMain, frAbout, kMainHeight, this);

    buildMainFrame();
    buildAboutFrame();
    buildFormatsFrame();

    // Stacking, top to bottom: frAbout, frFormats, frMain.
    frMain->lower();
    // Each raise() puts its frame above all its siblings, so the order of the calls decides:
    // frAbout comes last and ends on top.
    frFormats->raise();
    frAbout->raise();
}

// Every control here is a child of frMain, so its coordinates count from that frame's corner.
// Unless it is set otherwise, the Tab key follows the order in which widgets are created, so
// moving a block also moves its place in the keyboard order.
void frmMain::buildMainFrame()
{
    QWidget *f = frMain;

    MyFrame1 = new MyFrame(f);
    MyFrame1->setObjectName(QStringLiteral("MyFrame1"));
    MyFrame1->setCaption(tr("Three easy steps to convert your video files."));
    MyFrame1->setGeometryTwips(165, 540, 10515, 345);
    MyFrame1->setHeaderHeight(22);
    MyFrame1->setHeaderGradientExtent(0.98);
    MyFrame1->setCornerRadius(10);
    MyFrame1->setBorderWidth(2);
    MyFrame1->setCaptionFont(uiFont(12, true));
    // The header runs from light to dark blue: 0x00FF8080 is red 128, green 128, blue 255, and
    // 0x00800000 is red 0, green 0, blue 128.
    MyFrame1->HeaderColorTopLeft = MyFrame1->HeaderColorTopRight = vbColor(0x00FF8080);
    MyFrame1->HeaderColorBottomLeft = MyFrame1->HeaderColorBottomRight = vbColor(0x00800000);
    MyFrame1->BorderColor = vbColor(0x00800000);
    MyFrame1->BodyColorTopLeft = MyFrame1->BodyColorTopRight = MyFrame1->BodyColorBottomRight = vbColor(0x00E4F1F2);
    MyFrame1->BodyColorBottomLeft = vbColor(0x00FFFF80);
    MyFrame1->ForeColor = vbColor(0x00FFFFFF);
    // Called once, after the last of the colour fields above has been assigned.
    MyFrame1->colorsChanged();

    // The title bar's buttons share size, height in the bar and colours; only x and the texts
    // differ.
    auto titleButton = [&](const char *name, const QString &caption, const QString &tip, int x) {
        auto *b = new MyButton(caption, f);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->titleStyle = true;
        b->setFont(uiFont(13.5));
        b->PressedColor = vbColor(0x003C8CFB);
        b->HoverColor = vbColor(0x0067D7FF);
        // Keeps these buttons out of the Tab order, and a click on one leaves the keyboard focus
        // where it was, for instance on the grid.
        b->setFocusPolicy(Qt::NoFocus);
        placeTw(b, x, 90, 315, 315);
        return b;
    };
    cmdAbout = titleButton("cmdAbout", QStringLiteral("!"), tr("About"), 9435);
    MyButton1 = titleButton("MyButton1", QStringLiteral("?"), tr("Help (F1)"), 9795);
    // Two U+0640 strokes join into one horizontal bar, which serves as the minimize sign.
    cmdMinimize = titleButton("cmdMinimize", QString(2, QChar(0x0640)), tr("Minimize"), 10147);
    cmdClose = titleButton("cmdClose", QStringLiteral("X"), tr("Close (Ctrl+Q)"), 10500);
    // Replaces the hover colour the helper has just set: with 255 in the low byte this is pure
    // red, for the close button alone.
    cmdClose->HoverColor = vbColor(0x000000FF);

    // The font is set before adjustSize(), which measures the text in the font of that moment. A
    // text set later does not resize the label by itself.
    auto label = [&](const char *name, const QString &text, int x, int y, double pt = 8.25, bool bold = false) {
        auto *l = new QLabel(text, f);
        l->setObjectName(QLatin1String(name));
        l->setFont(uiFont(pt, bold));
        l->move(twipsToPx(x), twipsToPx(y));
        l->adjustSize();
        return l;
    };
    auto button = [&](const char *name, const QString &caption, int x, int y, int w, int h, bool bold = false) {
        auto *b = new MyButton(caption, f);
        b->setObjectName(QLatin1String(name));
        b->setFont(uiFont(8.25, bold));
        b->PressedColor = ColorScheme::buttonPressed();
        b->HoverColor = ColorScheme::buttonHover();
        placeTw(b, x, y, w, h);
        return b;
    };

    // The large numeral and its heading are two labels that start only 75 twips apart (135 and
    // 210). The blanks at the start of the heading keep its dash clear of the numeral, so a
    // translation needs them too.
    label("Label2", QStringLiteral("1"), 135, 870, 18, true);
    label("Label1", tr("  - Add Video Files/Folders"), 210, 945, 12, true);
    cmdAddVideoFile = button("cmdAddVideoFile", tr("Add Video File..."), 450, 1320, 1320, 420);
    cmdAddFolder = button("cmdAddFolder", tr("Add Folder..."), 1920, 1320, 1335, 420);
    cmdAddVideoFile->setToolTip(tr("Add Video File... (Ctrl+O)"));
    cmdAddFolder->setToolTip(tr("Add Folder... (Ctrl+Shift+O)"));
    // Beside "Add Folder...", which it applies to; the hint moves right to make room.
    chkSubFolders = new QCheckBox(tr("Include sub-folders"), f);
    chkSubFolders->setObjectName(QStringLiteral("chkSubFolders"));
    chkSubFolders->setToolTip(tr("\"Add Folder...\" also adds the videos of every sub-folder"));
    placeFitTw(chkSubFolders, kSubFoldersLeft, 1320, 420);
    // Two lines in the room that is left, beside the buttons.
    Label9 = label("Label9", tr("For Quick Adding:You can drag and drop video files into the below list"),
                   kHintLeft, 1335);
    // The helper sized this label for its own choice of width. With wrapping on and the width
    // fixed at 10560 - 5460 = 5100 twips, the second adjustSize() finds the height the wrapped
    // lines need.
    Label9->setWordWrap(true);
    Label9->setFixedWidth(twipsToPx(kHintRight - kHintLeft));
    Label9->adjustSize();

    // While files come in: how far the adding is, and a way to cut it short.
    lblAdding = label("lblAdding", QString(), kHintLeft, 1425);
    // Ends 60 twips before the Cancel button at 8835: 8835 - 60 - 5460 leaves 3315 twips. The
    // width is fixed because the label starts empty and would otherwise have next to none.
    lblAdding->setFixedWidth(twipsToPx(8835 - 60 - kHintLeft));
    lblAdding->hide();
    // During a batch: which file of how many and the time left; after it,
    // the summary and a link to the folder of the last output.
    lblBatch = label("lblBatch", QString(), kHintLeft, 1425);
    // Still has the size of an empty text, so whoever fills it must size it as well.
    lblBatch->hide();
    lblOpenFolder = label("lblOpenFolder", tr("Open output folder"), kHintLeft, 1425);
    makeLink(lblOpenFolder, this);
    lblOpenFolder->adjustSize();
    lblOpenFolder->hide();
    cmdCancelAdd = button("cmdCancelAdd", tr("Cancel"), 8835, 1365, 1200, 330);
    cmdCancelAdd->hide();

    Grid = new FileGrid(f);
    Grid->setObjectName(QStringLiteral("Grid"));
    placeTw(Grid, 165, 1920, 10530, 3420);

    chkSelectAll = new QCheckBox(tr("Select/Unselect All"), f);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    placeFitTw(chkSelectAll, 135, 5475, 195);
    cmdRemove = button("cmdRemove", tr("Remove Selected"), 1815, 5385, 1500, 360);
    cmdRemove->setToolTip(tr("Removes the ticked rows; Delete on the list removes the highlighted ones"));
    cmdPlay = button("cmdPlay", tr("Play Highlighted File"), 8835, 5400, 1890, 330);

    label("Label3", QStringLiteral("2"), 120, 5700, 18, true);
    label("Label4", tr("  - Select Output Folder and Format"), 180, 5790, 12, true);
    label("Label5", tr("Output Folder:"), 375, 6150, 9.75, true);
    optSameFolder = new QRadioButton(tr("Same folder as input file"), f);
    optSameFolder->setObjectName(QStringLiteral("optSameFolder"));
    placeFitTw(optSameFolder, 495, 6405, 285);
    optOtherFolder = new QRadioButton(tr("Other folder"), f);
    optOtherFolder->setObjectName(QStringLiteral("optOtherFolder"));
    placeFitTw(optOtherFolder, 495, 6690, 285);
    // Radio buttons with the same parent exclude each other, so this also clears optSameFolder. It
    // is the choice at start, until m_settings->load() brings in the saved one.
    optOtherFolder->setChecked(true);
    txtOutPath = new QLineEdit(defaultOutputFolder(), f);
    txtOutPath->setObjectName(QStringLiteral("txtOutPath"));
    // The path can be selected and copied but not typed.
    txtOutPath->setReadOnly(true);
    placeTw(txtOutPath, 690, 6990, 4725, 315);
    cmdBrowse = button("cmdBrowse", tr("Browse..."), 5460, 6945, 945, 360);

    label("Label8", tr("Output Format:"), 6750, 6135, 9.75, true);
    lblFormat = new QLabel(f);
    lblFormat->setObjectName(QStringLiteral("lblFormat"));
    lblFormat->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblFormat->setWordWrap(true);
    lblFormat->setTextFormat(Qt::PlainText); // catalog texts are shown as they are, never as markup
    // The height stops 30 twips above the Change button at 7035: 7035 - 6405 - 30 = 600 twips for
    // the wrapped summary.
    placeTw(lblFormat, 6855, 6405, 3495, 7035 - 6405 - 30);
    cmdChangeFormat = button("cmdChangeFormat", tr("Change..."), 8295, 7035, 945, 300);

    label("Label7", QStringLiteral("3"), 105, 7530, 18, true);
    label("Label6", tr("- Click Convert to start conversion"), 360, 7575, 12, true);
    cmdConvertSelected = button("cmdConvertSelected", tr(kConvertSelected), 3255, 7920, 1995, 510, true);
    cmdConvert = button("cmdConvert", tr(kConvertAll), 5520, 7920, 1905, 510, true);
    chkShutdown = new QCheckBox(tr("Shutdown after conversion complete"), f);
    chkShutdown->setObjectName(QStringLiteral("chkShutdown"));
    placeFitTw(chkShutdown, 7590, 8115, 285);
    // How many files convert at once, in the free place left of the buttons;
    // a list like the format panel's.
    label("lblJobs", tr("Conversions at once:"), 450, 8145);
    cmbJobs = new QComboBox(f);
    cmbJobs->setObjectName(QStringLiteral("cmbJobs"));
    cmbJobs->setFont(uiFont(8.25));
    // With Auto at index 0, the index of each number below equals the number itself. Another entry
    // put before the numbers would break that.
    cmbJobs->addItem(tr("Auto"));
    for (int n = 1; n <= BatchConverter::MaxJobs; ++n)
        cmbJobs->addItem(QString::number(n));
    {
        // The text colour only while it can be used: disabled (a panel up,
        // a batch running) it greys out like the other controls. Some styles
        // draw a list's text as button text, others (Windows) as text.
        QPalette pal = cmbJobs->palette();
        // Without a colour group, setColor() covers the active, inactive and disabled states, so
        // the pale blue (192, 192, 255) stays when the list is disabled. The loop below leaves out
        // the disabled group for the text colours.
        pal.setColor(QPalette::Button, vbColor(0x00FFC0C0));
        pal.setColor(QPalette::Base, vbColor(0x00FFC0C0));
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text})
                pal.setColor(group, role, vbColor(0x00400000));
        cmbJobs->setPalette(pal);
    }
    placeTw(cmbJobs, 2085, 8070, 960, 330);
    // How one long file is cut into segments encoded side by side, at the
    // end of step 3's heading line (which stops short of it).
    label("lblSegments", tr("Segments of a file:"), 8310, 7620);
    cmbSegments = new QComboBox(f);
    cmbSegments->setObjectName(QStringLiteral("cmbSegments"));
    cmbSegments->setFont(uiFont(8.25));
    addSegmentsEntries(cmbSegments);
    // Copies the finished palette of cmbJobs, so this must come after that palette is set; the
    // text then greys out in the same way.
    cmbSegments->setPalette(cmbJobs->palette());
    placeTw(cmbSegments, 9660, 7545, 960, 330);

    // Each row holds the two ends of a rule, x1, y1, x2, y2, in twips. The rules draw the open
    // boxes around the three steps.
    static const int lines[20][4] = {
        {4665, 1095, 10650, 1080}, {10665, 1095, 10665, 1845}, {240, 1275, 240, 1845},
        {225, 1845, 10650, 1830},  {195, 7485, 10695, 7485},   {210, 6120, 195, 7485},
        {10695, 5925, 10695, 7485}, {4575, 5925, 10680, 5910}, {1815, 6285, 6465, 6285},
        {6495, 6270, 6510, 7380},  {435, 6390, 450, 7365},     {435, 7380, 6510, 7380},
        {225, 8505, 10680, 8490},  {10680, 7740, 10680, 8490}, {225, 7995, 210, 8505},
        {4650, 7725, 8220, 7710}, {10380, 6270, 10395, 7365}, {6810, 6390, 6810, 7380},
        {6810, 7380, 10395, 7380}, {8295, 6285, 10380, 6285}};
    // The count repeats the array's bound, so both change together when a rule is added. Names
    // count from 1: row 0, from (4665, 1095) to (10650, 1080), becomes Line1.
    for (int i = 0; i < 20; ++i) {
        auto *line = new LineControl(lines[i][0], lines[i][1], lines[i][2], lines[i][3], f);
        line->setObjectName(QStringLiteral("Line%1").arg(i + 1));
    }
}

// Builds the About panel in the coordinates of frAbout. The two links are placed first in the
// reckoning, and the text before each is right-aligned to end at the link's left edge, so
// translations of different length still read on into it.
void frmMain::buildAboutFrame()
{
    QWidget *f = frAbout;
    constexpr double kWindowFont = 0; // a label without a size of its own
    auto label = [&](const char *name, const QString &text, int x, int y, double pointSize = 9.75,
                     bool bold = false) {
        auto *l = new QLabel(text, f);
        l->setObjectName(QLatin1String(name));
        // A size of 0 leaves the font alone, and the label inherits the window's 8.25 point font.
        if (pointSize != kWindowFont)
            l->setFont(uiFont(pointSize, bold));
        l->move(twipsToPx(x), twipsToPx(y));
        l->adjustSize();
        return l;
    };

    auto *image = new QLabel(f);
    image->setObjectName(QStringLiteral("Image1"));
    placeTw(image, 105, 540, 1020, 1020);
    image->setFrameShape(QFrame::Box);
    image->setAlignment(Qt::AlignCenter);
    // Four pixels less than the label, which leaves two on each side for the box frame around the
    // centred picture.
    image->setPixmap(productPicture(twipsToPx(1020) - 4));

    label("Label37", QStringLiteral("Holmbrake"), 1515, 795);
    label("Label38", QStringLiteral("Kestrovid"), 2955, 795, 9.75, true);
    // Empty for now: InitWindowLayout() fills in the version and sizes the label.
    lblVer = label("lblVer", QString(), 5040, 825, kWindowFont);
    auto *l39 = label("Label39", tr("Kestrovid is an easy to use tool to convert your video files to various video formats."),
                      1230, 1350);
    l39->setWordWrap(true);
    l39->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l39->setFixedWidth(twipsToPx(5595));
    l39->adjustSize();
    // Makes the same choice as lblWebSite_Click(). With no address configured, webSiteCaption()
    // returns "Help", so the line reads "Read the Help" and the click opens the help page.
    const bool haveSite = !configuredMakerAddress().isEmpty();
    // Ends where the link starts, whichever of the two texts it holds.
    auto *l40 = label("Label40", haveSite ? tr("Home page: ") : tr("Read the "), 1905, 1920);
    l40->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The box spans 1905 to 3600, where the link begins, and the text is aligned to its right end.
    l40->setFixedWidth(twipsToPx(3600 - 1905));
    lblWebSite = label("lblWebSite", webSiteCaption(configuredMakerAddress()), 3600, 1920);
    lblWebSite->setCursor(Qt::PointingHandCursor);
    // Without a web address makerAddress() would give the local path of the help page, so the tip
    // names the help key instead.
    lblWebSite->setToolTip(haveSite ? makerAddress() : tr("Help (F1)"));
    // Reads as one sentence with the link: the text ends where the link starts.
    auto *l27 = label("Label27", tr("Kestrovid is using "), 2280, 2400, kWindowFont);
    l27->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    l27->setFixedWidth(twipsToPx(4440 - 2280));
    lblFFmpeg = label("lblFFmpeg", QStringLiteral("FFmpeg"), 4440, 2400);
    lblFFmpeg->setCursor(Qt::PointingHandCursor);
    lblFFmpeg->setToolTip(ffmpegAddress());
    l27->setFixedHeight(lblFFmpeg->height()); // bottom-aligned in the same height: one baseline
    for (QLabel *link : {lblWebSite, lblFFmpeg})
        makeLink(link, this);

    cmdCloseHelp = new MyButton(tr("Close"), f);
    cmdCloseHelp->setObjectName(QStringLiteral("cmdCloseHelp"));
    cmdCloseHelp->setToolTip(tr("Close (Esc)"));
    cmdCloseHelp->PressedColor = ColorScheme::buttonPressed();
    cmdCloseHelp->HoverColor = ColorScheme::buttonHover();
    placeTw(cmdCloseHelp, 3045, 3030, 1140, 390);
}

// Runs after buildMainFrame(), because the first connection writes to lblFormat.
void frmMain::buildFormatsFrame()
{
    // The format choices lie on the panel, below its header.
    m_format = new FormatPanel(frFormats);
    m_format->move(0, 0);
    // Connected before LoadPresetsAndSettings() fills the panel, so a summary announced during
    // loading already reaches the label on the main frame.
    connect(m_format, &FormatPanel::formatSummaryChanged, this, [this](const QString &text) {
        lblFormat->setText(text);
    });
    // An accepted save slides the panel down by the same path as the About panel's Close button.
    connect(m_format, &FormatPanel::saveAndCloseAccepted, this, [this] { AnimateFrame(PanelSlide::downDirection()); });
}

// Static, so the size can be asked before a window exists, which is when windowfit::fitScale()
// must be called.
QSize frmMain::windowSize()
{
    return {twipsToPx(kMainWidth), twipsToPx(kMainHeight)};
}

// Runs once all controls exist and before the saved choices are loaded. It sizes the frames, parks
// the two panels, then applies the colours and sets up the grid.
void frmMain::InitWindowLayout()
{
    frMain->setGeometryTwips(0, 0, kMainWidth, kMainHeight);
    setFixedSize(windowSize());

    // Centred across the window, with the top exactly at the window's lower edge, from where the
    // panel slides up.
    frFormats->setGeometryTwips((kMainWidth - 8280) / 2, kMainHeight, 8280, 4350);
    frAbout->setGeometryTwips((kMainWidth - 7245) / 2, kMainHeight, 7245, 3690);
    // Reads the size frFormats was given two lines above, so it must follow that call.
    m_format->setGeometry(0, 0, frFormats->width(), frFormats->height());
    // Out of sight below the window: hidden too, so that the keyboard cannot
    // reach their controls.
    frFormats->hide();
    frAbout->hide();

    // Comes before SetupGrid(), so that the palette the grid sets for itself is the one that
    // remains.
    m_scheme.apply(this, {MyFrame1, lblWebSite, lblFFmpeg, lblOpenFolder});
    (void)SetupGrid();

    lblVer->setText(shownVersion());
    lblVer->adjustSize();
}

// Connects the grid to the list and sets its look and selection rules. The result is true on every
// path, and the caller ignores it.
bool frmMain::SetupGrid()
{
    m_list->InitFileList();
    // Must precede the column calls below: without a model the header has no columns, and hiding
    // or sizing one has no effect. It also gives the grid a new selection model, so connections to
    // that model belong after this point.
    Grid->setModel(m_list);
    // The view does not take ownership of a delegate; as the grid's child it is deleted with the
    // grid.
    Grid->setItemDelegate(new ProgressCellDelegate(Grid));
    Grid->setColumnHidden(FileListModel::ColID, true);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers); // the tick box still toggles
    Grid->setSortingEnabled(false);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setWordWrap(false);
    // Cuts long paths in the middle, so both the start of the path and the file name's end stay
    // readable.
    Grid->setTextElideMode(Qt::ElideMiddle);
    Grid->verticalHeader()->hide();
    // At least 20 pixels, more for a taller font: a font height of 13 gives 20, one of 16 gives
    // 22. As the default size it also applies to rows added later.
    Grid->verticalHeader()->setDefaultSectionSize(qMax(20, Grid->fontMetrics().height() + 6));
    QHeaderView *header = Grid->horizontalHeader();
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // Twips, indexed by column number. The loop runs to ColumnCount, so a new column needs its
    // entry here or the read goes past the array. The visible widths add up to 10100 of the grid's
    // 10530, which leaves room for the scroll bar.
    const int widths[] = {0, 500, 5200, 2000, 1200, 1200};
    for (int c = FileListModel::ColCheckBox; c < FileListModel::ColumnCount; ++c)
        Grid->setColumnWidth(c, twipsToPx(widths[c]));
    Grid->setFrameShape(QFrame::Box);

    // Rows in the light colour with black text, every other one white; a
    // selection in the dark colour with white text.
    QPalette pal = Grid->palette();
    pal.setColor(QPalette::Base, m_scheme.light());
    pal.setColor(QPalette::AlternateBase, vbColor(0x00FFFFFF));
    pal.setColor(QPalette::Text, vbColor(0x00000000));
    pal.setColor(QPalette::Highlight, m_scheme.dark());
    pal.setColor(QPalette::HighlightedText, vbColor(0x00FFFFFF));
    pal.setColor(QPalette::Inactive, QPalette::Highlight, m_scheme.dark());
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, vbColor(0x00FFFFFF));
    pal.setColor(QPalette::Dark, m_scheme.dark());
    Grid->setPalette(pal);
    // Brings the AlternateBase colour set above into use; without it every row would have the Base
    // colour.
    Grid->setAlternatingRowColors(true);
    Grid->setGridStyle(Qt::SolidLine);
    // Colours here are written #RRGGBB, the reverse of the vbColor() values: #000080 is the same
    // dark blue as 0x00800000.
    Grid->setStyleSheet(QStringLiteral(
        "QTableView { gridline-color: #b8b8e8; border: 1px solid #000080; }"
        "QHeaderView { background: white; }"
        "QHeaderView::section { background: white; color: black; border: 0px;"
        " border-right: 1px solid #b8b8e8; border-bottom: 1px solid #000080; padding: 2px 4px; }"));
    return true;
}
