#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

// The local file paths among the URLs (a drop, a file dialog's answer), in
// their order; other URLs are left out.
QStringList localFiles(const QList<QUrl> &urls);
