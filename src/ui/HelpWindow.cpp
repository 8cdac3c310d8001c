// Kestrovid's own help window, for when no desktop opener shows the help page.
#include "HelpWindow.h"

#include "DocumentOpener.h"
#include "MyButton.h"
#include "MyFrame.h"
#include "Translations.h"
#include "VbColor.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Qt's rich text knows neither the <header> element nor gradients: the help
// page's banner becomes a plain block in the page's dark blue, so that its
// white text stays readable.
class HelpBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    // Rewrites HTML pages as they are loaded, before the browser parses them. Images and other
    // resources pass through untouched.
    QVariant loadResource(int type, const QUrl &name) override
    {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource)
            return resource;
        // The base class may hand over a string or raw bytes; bytes are read as UTF-8. A page that
        // could not be loaded comes out as an empty string.
        QString html = resource.typeId() == QMetaType::QString ? resource.toString()
                                                               : QString::fromUtf8(resource.toByteArray());
        // Matches the bare tag exactly, so a header tag with attributes in the help page would not
        // be turned into the banner. The closing tag is replaced below to keep the pair balanced.
        html.replace(QLatin1String("<header>"),
                     QLatin1String("<div style=\"background-color: #000080; color: white; padding: 10px 16px;\">"));
        html.replace(QLatin1String("</header>"), QLatin1String("</div>"));
        return html;
    }
};

} // namespace

// Qt::Window makes this a separate window even with an owner, which still deletes it as its child.
// The opener is kept as a plain pointer, so it must outlive the window or be replaced through
// setOpener.
HelpWindow::HelpWindow(DocumentOpener *opener, const ColorScheme &colors, QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_opener(opener)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Kestrovid Help"));
    if (owner)
        setWindowIcon(owner->windowIcon());
    resize(640, 560);

    m_frame = new MyFrame(this);
    m_frame->setObjectName(QStringLiteral("frHelp"));
    m_frame->setCaption(tr("Kestrovid Help"));
    m_frame->setBorderWidth(3);
    m_frame->BodyColorTopLeft = m_frame->BodyColorBottomLeft = colors.light();
    m_frame->BodyColorTopRight = m_frame->BodyColorBottomRight = colors.mid();
    m_frame->HeaderColorTopLeft = colors.mid();
    m_frame->HeaderColorBottomLeft = colors.dark();
    m_frame->HeaderColorTopRight = m_frame->HeaderColorBottomRight = vbColor(0x00FFFFFF);
    m_frame->BorderColor = colors.dark();
    m_frame->ForeColor = colors.text();
    m_frame->colorsChanged();

    m_browser = new HelpBrowser(m_frame);
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    m_browser->setOpenLinks(false); // every link goes through followLink
    m_browser->setFrameShape(QFrame::NoFrame);
    QPalette pal = m_browser->palette();
    // A factor of 108 makes the page background 8 percent brighter than the light panel colour.
    pal.setColor(QPalette::Base, colors.light().lighter(108));
    pal.setColor(QPalette::Text, colors.text());
    m_browser->setPalette(pal);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);

    m_close = new MyButton(tr("Close"), m_frame);
    m_close->setObjectName(QStringLiteral("cmdCloseHelpWindow"));
    m_close->PressedColor = ColorScheme::buttonPressed();
    m_close->HoverColor = ColorScheme::buttonHover();
    m_close->BackColor = m_close->BackColorDisabled = m_close->BackColorFocus = colors.light();
    m_close->BorderColor = m_close->ToolTipBackColor = colors.light();
    m_close->ForeColor = colors.text();
    m_close->setFixedSize(76, 26);
    // Closing just hides the window, as it is not set to delete itself, so openHelp can find it
    // and show it again.
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes it, as it closes the window's panels.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    m_close->setToolTip(tr("Close (Esc)"));

    auto *body = new QVBoxLayout(m_frame);
    // The top margin leaves room for the frame's header, so the browser starts 6 pixels below it.
    body->setContentsMargins(8, m_frame->headerHeight() + 6, 8, 8);
    body->addWidget(m_browser, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addStretch(1);
    body->addLayout(buttons);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
}

void HelpWindow::showPage(const QUrl &page)
{
    m_browser->setSource(page);
}

void HelpWindow::followLink(const QUrl &link)
{
    const QUrl target = m_browser->source().resolved(link);
    // Anchors and pages beside the help stay here; the web goes to the browser.
    if (target.isLocalFile() || target.scheme().isEmpty() || target.scheme() == QLatin1String("qrc"))
        m_browser->setSource(target);
    else
        m_opener->open(target);
}

HelpWindow *openHelp(DocumentOpener *opener, QWidget *owner, const ColorScheme &colors)
{
    const QUrl page = QUrl::fromLocalFile(translations::localizedDataFile(QStringLiteral("Help.html")));
    if (opener->open(page))
        return nullptr;
    // The window is a direct child of its owner, so an earlier one is found here and reused.
    // Without an owner there is nothing to search, and each call makes a new window.
    auto *window = owner ? owner->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) {
        window = new HelpWindow(opener, colors, owner);
    }
    // A reused window may still hold the opener of an earlier call.
    window->setOpener(opener);
    window->showPage(page);
    window->show();
    // A reused window may already be open behind others, where show alone would not bring it
    // forward.
    window->raise();
    window->activateWindow();
    return window;
}
