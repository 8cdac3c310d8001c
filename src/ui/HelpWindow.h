#pragma once

#include "ColorScheme.h"

#include <QUrl>
#include <QWidget>

class DocumentOpener;
class MyButton;
class MyFrame;
class QTextBrowser;

// Kestrovid's own help window: Help.html in a text browser on a panel in the
// window's colours, for machines where the desktop opener cannot show it.
// Links within the help (anchors, other local pages) are followed in the
// window; other addresses go to the opener.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    HelpWindow(DocumentOpener *opener, const ColorScheme &colors, QWidget *owner = nullptr);

    void setOpener(DocumentOpener *opener) { m_opener = opener; }
    void showPage(const QUrl &page);
    QTextBrowser *browser() const { return m_browser; }
    // What a click on a link does.
    void followLink(const QUrl &link);

private:
    DocumentOpener *m_opener;
    MyFrame *m_frame = nullptr;
    QTextBrowser *m_browser = nullptr;
    MyButton *m_close = nullptr;
};

// Opens the help page (Help.html in the data folder) with the opener; when
// that fails, shows it in the owner's help window (made on first use).
// Returns that window, or nullptr when the opener showed the page.
HelpWindow *openHelp(DocumentOpener *opener, QWidget *owner, const ColorScheme &colors);
