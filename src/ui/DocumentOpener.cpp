/*
 * Hands a URL to Qt's desktop services and returns their answer unchanged.
 */
#include "DocumentOpener.h"

#include <QDesktopServices>

bool DesktopOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
