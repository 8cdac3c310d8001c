// Lays out the output format panel: the mode options, the preset and custom pages, the two buttons.
#include "FormatPanel.h"

#include "ColorScheme.h"
#include "LineEditKeyFilter.h"
#include "MyButton.h"
#include "MyFrame.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The panel is built in the shipped scheme; the window's scheme is painted over it.
const ColorScheme &scheme()
{
    // Built on the first call and shared from then on, so the helpers and the constructor all take
    // their colours from the same object.
    static const ColorScheme shipped;
    return shipped;
}

// Twips to logical pixels.
constexpr int px(int twips)
{
    // One pixel is 15 twips. Adding 7 before the integer division rounds to the nearest pixel: 322
    // gives 329 / 15 = 21, while 323 gives 330 / 15 = 22. This holds for zero and positive values;
    // a negative one would be cut toward zero.
    return (twips + 7) / 15;
}

// The label takes its size from its text, so a longer translation widens it to the right, possibly
// under the control beside it, instead of being cut off.
QLabel *addLabel(QWidget *parent, const QString &text, int x, int y, const QString &name = QString())
{
    auto *label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QComboBox *addCombo(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setGeometry(geometry);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    combo->setMaxVisibleItems(16);
    // The palette is copied, changed and set back, so the roles not named here keep the values the
    // combo already had.
    QPalette pal = combo->palette();
    pal.setColor(QPalette::Button, scheme().light());
    pal.setColor(QPalette::Base, scheme().light());
    pal.setColor(QPalette::ButtonText, scheme().text());
    pal.setColor(QPalette::Text, scheme().text()); // the list's text on Windows
    combo->setPalette(pal);
    combo->setGeometry(geometry); // the size policy must not widen it
    return combo;
}

// The text passed in is short-lived: the constructor ends with setFormatState, which writes each
// edit field again from the initial state. A changed default therefore has to be changed there.
QLineEdit *addEdit(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, scheme().light());
    pal.setColor(QPalette::Text, scheme().text());
    edit->setPalette(pal);
    return edit;
}

} // namespace

// The order matters. The frames must exist before the pages are built into them, and the state can
// be applied only when the controls of both pages exist, because setFormatState uses their
// pointers unchecked.
FormatPanel::FormatPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FormatPanel"));
    resize(PanelWidth, PanelHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, scheme().text());
    setPalette(pal);

    // A static table is filled without a translation, so QT_TR_NOOP only marks the captions for
    // the translators; the tr call in the loop looks them up.
    static const char *const optCaptions[2] = {QT_TR_NOOP("Presets"), QT_TR_NOOP("Custom (Advanced)")};
    const QPoint optPlaces[2] = {QPoint(px(315), px(510)), QPoint(px(2190), px(540))};
    // A group of their own: left to themselves, option buttons are exclusive
    // with every option button under their parent's ancestors' children.
    auto *modes = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_optFormat[i] = new QRadioButton(tr(optCaptions[i]), this);
        m_optFormat[i]->setObjectName(QStringLiteral("optFormat_%1").arg(i));
        m_optFormat[i]->move(optPlaces[i]);
        m_optFormat[i]->adjustSize();
        modes->addButton(m_optFormat[i], i);
        // A change of mode toggles both buttons, one off and one on; testing "on" leaves one call
        // of showFormat per change. The m_applying test stops showFormat from being entered again
        // by its own setChecked.
        connect(m_optFormat[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !m_applying)
                showFormat(i);
        });
    }
    for (int i = 0; i < 2; ++i) {
        // Frame panels without header; the window's colour scheme reaches them as any frame.
        auto *frame = new MyFrame(this);
        frame->setShowHeader(false);
        frame->setBorderWidth(2);
        frame->setCornerRadius(10);
        frame->BodyColorTopLeft = frame->BodyColorTopRight = frame->BodyColorBottomLeft = scheme().light();
        frame->BodyColorBottomRight = scheme().mid();
        frame->BorderColor = scheme().dark();
        frame->ForeColor = scheme().text();
        // Called once, after the whole set of colour members has been assigned.
        frame->colorsChanged();
        m_frFormat[i] = frame;
        m_frFormat[i]->setObjectName(QStringLiteral("frFormat_%1").arg(i));
        // Both frames get the same rectangle: 13, 55 with a size of 526 x 199 pixels. Its lower
        // edge at 254 stays just above the buttons, which start at 257.
        m_frFormat[i]->setGeometry(px(195), px(825), px(7890), px(2985));
    }
    // The controls become children of their frame, so hiding or showing the frame in showFormat
    // switches the whole page.
    buildPresetPage(m_frFormat[0]);
    buildCustomPage(m_frFormat[1]);

    auto makeButton = [this](const QString &caption) {
        auto *b = new MyButton(caption, this);
        b->BackColor = b->BackColorDisabled = b->BackColorFocus = b->BorderColor = b->ToolTipBackColor = scheme().light();
        b->HoverColor = ColorScheme::buttonHover();
        b->PressedColor = ColorScheme::buttonPressed();
        b->ForeColor = scheme().text();
        return b;
    };
    // Qt reads a doubled ampersand as a literal one; a single ampersand would mark the next
    // character as a shortcut key.
    m_cmdHide = makeButton(tr("Save && Close"));
    m_cmdHide->setObjectName(QStringLiteral("cmdHide"));
    m_cmdHide->setToolTip(tr("Save and Close (Esc)"));
    m_cmdHide->setGeometry(px(2265), px(3855), px(1620), px(360));
    m_cmdDefaults = makeButton(tr("Restore Defaults"));
    m_cmdDefaults->setObjectName(QStringLiteral("cmdDefaults"));
    m_cmdDefaults->setGeometry(px(4035), px(3855), px(1830), px(360));
    connect(m_cmdHide, &QPushButton::clicked, this, &FormatPanel::cmdHide_Click);
    connect(m_cmdDefaults, &QPushButton::clicked, this, &FormatPanel::cmdDefaults_Click);

    // Must stay last. Besides filling the controls it ends in showFormat, which hides one of the
    // two overlapping frames.
    setFormatState(FormatState::initial());
}

// The category and codec lists each drive a cascade step that may rewrite the lists after them.
// The container list has no handler: its choice is simply read when formatState is called.
void FormatPanel::buildPresetPage(QWidget *page)
{
    const int labelX = 40;
    const int comboX = 230;
    const int comboW = 250;
    // Labels start 3 pixels below the top of their 22-pixel combo, so that the text lines up with
    // the entry beside it.
    const int rows[3] = {42, 84, 126};
    addLabel(page, tr("Output Category:"), labelX, rows[0] + 3, QStringLiteral("lblCategory"));
    addLabel(page, tr("Output Video Codec:"), labelX, rows[1] + 3, QStringLiteral("lblOutVCodec"));
    addLabel(page, tr("Output File Format (Container):"), labelX, rows[2] + 3,
             QStringLiteral("lblOutFormat"));
    m_cmbCategory = addCombo(page, QStringLiteral("cmbCategory"), QRect(comboX, rows[0], comboW, 22));
    m_cmbOutVCodec = addCombo(page, QStringLiteral("cmbOutVCodec"), QRect(comboX, rows[1], comboW, 22));
    m_cmbOutFormat = addCombo(page, QStringLiteral("cmbOutFormat"), QRect(comboX, rows[2], comboW, 22));

    // A program step that sets a selection runs the cascade as a user's
    // choice does; choosing the selected entry again runs it too.
    connect(m_cmbCategory, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Refilling a list in setFormatState sends this signal for intermediate selections too.
        // Without the test, a cascade would start from a half-written set of controls and
        // overwrite the rest.
        if (!m_applying)
            categoryChosen(i);
    });
    // Sent for a user's choice, not for a program step, so it needs no m_applying test. Choosing a
    // different entry sends currentIndexChanged as well, so the step runs twice with the same
    // index and must give the same result both times.
    connect(m_cmbCategory, &QComboBox::activated, this, &FormatPanel::categoryChosen);
    connect(m_cmbOutVCodec, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_applying)
            codecChosen(i);
    });
    connect(m_cmbOutVCodec, &QComboBox::activated, this, &FormatPanel::codecChosen);
}

void FormatPanel::buildCustomPage(QWidget *page)
{
    addLabel(page, tr("Output Format(Container):"), 14, 13, QStringLiteral("lblCustContainer"));
    m_cmbCustContainer = addCombo(page, QStringLiteral("cmbCustContainer"), QRect(180, 9, 90, 22));

    const int top = 36;
    const int height = 156;
    const int fieldX = 100;
    const int pitch = 23;
    // The video group uses four rows from here, at 63, 86, 109 and 132. The last control ends at
    // 132 + 22 = 154 inside a height of 156, so a fifth row needs a taller group.
    const int rowY = 63; // first row under a codec list

    // Plain group boxes: a style sheet here would keep the window's font from
    // reaching the controls inside.
    auto groupPalette = [](QGroupBox *group) {
        QPalette pal = group->palette();
        pal.setColor(QPalette::WindowText, scheme().text());
        group->setPalette(pal);
    };
    auto *audio = new QGroupBox(tr("Output Audio Options"), page);
    groupPalette(audio);
    audio->setObjectName(QStringLiteral("fraAudioOptions"));
    audio->setGeometry(8, top, 236, height);
    addLabel(audio, tr("Output Audio Codec:"), 10, 19);
    m_cmbCACodec = addCombo(audio, QStringLiteral("cmbCACodec"), QRect(10, 36, 216, 22));
    addLabel(audio, tr("Sampling Rate:"), 10, rowY + 3);
    m_cmbCASmapleRate = addCombo(audio, QStringLiteral("cmbCASmapleRate"), QRect(fieldX, rowY, 100, 22));
    addLabel(audio, tr("Bitrate:"), 10, rowY + pitch + 3);
    m_txtCABirate = addEdit(audio, QStringLiteral("txtCABirate"), QStringLiteral("64"), QRect(fieldX, rowY + pitch, 50, 22));
    // The units are not passed through tr, so they read the same in each language.
    addLabel(audio, QStringLiteral("kbps"), fieldX + 56, rowY + pitch + 3);
    addLabel(audio, tr("Channels:"), 10, rowY + 2 * pitch + 3);
    m_txtChannels = addEdit(audio, QStringLiteral("txtChannels"), QStringLiteral("2"), QRect(fieldX, rowY + 2 * pitch, 50, 22));

    auto *video = new QGroupBox(tr("Output Video Options"), page);
    video->setObjectName(QStringLiteral("fraVideoOptions"));
    groupPalette(video);
    // The groups fit the 526-pixel frame side by side: audio ends at 8 + 236 = 244, video runs
    // from 252 to 518.
    video->setGeometry(252, top, 266, height);
    addLabel(video, tr("Output Video Codec:"), 10, 19);
    m_cmbCVCodec = addCombo(video, QStringLiteral("cmbCVCodec"), QRect(10, 36, 246, 22));
    addLabel(video, tr("Bitrate:"), 10, rowY + 3);
    m_txtCVBitrate = addEdit(video, QStringLiteral("txtCVBitrate"), QStringLiteral("196"), QRect(fieldX, rowY, 50, 22));
    addLabel(video, QStringLiteral("kbps"), fieldX + 56, rowY + 3);
    addLabel(video, tr("Video Size:"), 10, rowY + pitch + 3);
    // Ends at 100 + 156 = 256, in line with the right edge of the codec list above it (10 + 246).
    m_cmbCVSize = addCombo(video, QStringLiteral("cmbCVSize"), QRect(fieldX, rowY + pitch, 156, 22));
    addLabel(video, tr("Aspect Ratio:"), 10, rowY + 2 * pitch + 3);
    m_cmbCVAspect = addCombo(video, QStringLiteral("cmbCVAspect"), QRect(fieldX, rowY + 2 * pitch, 100, 22));
    addLabel(video, tr("Frame rate:"), 10, rowY + 3 * pitch + 3);
    m_txtFrameRate = addEdit(video, QStringLiteral("txtFrameRate"), QStringLiteral("25"), QRect(fieldX, rowY + 3 * pitch, 60, 22));
    addLabel(video, QStringLiteral("fps"), fieldX + 66, rowY + 3 * pitch + 3);

    // The filters look at key presses alone. Pasted text and text set by setFormatState go past
    // them, which is why cmdHide_Click still checks the fields.
    keyfilter::install(m_txtCABirate, keyfilter::Rule::Bitrate);
    keyfilter::install(m_txtCVBitrate, keyfilter::Rule::Bitrate);
    keyfilter::install(m_txtChannels, keyfilter::Rule::Channels);
    keyfilter::install(m_txtFrameRate, keyfilter::Rule::FrameRate);
}

