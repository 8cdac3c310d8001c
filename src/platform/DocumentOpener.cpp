// Opens a document or an address with the desktop's opener.
#include "DocumentOpener.h"

#include "Messages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>

// Hands a URL to Qt's desktop services; playWithOpener turns a path into a file URL for whichever
// opener it is given and shows the message only on a false answer.
bool DesktopOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QString noPlayerText(const QString &filePath)
{
    return QCoreApplication::translate("Messages", "No program was found to play the file\r\n%1").arg(QDir::toNativeSeparators(filePath));
}

void playWithOpener(DocumentOpener *opener, const QString &filePath)
{
    if (!opener->open(QUrl::fromLocalFile(filePath)))
        showMessage(MessageKind::Exclamation, noPlayerText(filePath));
}
