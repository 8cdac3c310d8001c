#pragma once

#include <QList>
#include <QUrl>

// Opens a document or an address with the user's associated program (the
// player for a video, the browser for a page). Replaceable so that tests
// never start outside programs.
class DocumentOpener
{
public:
    virtual ~DocumentOpener() = default;
    // The result is not looked at by the window: a missing file or program
    // ends silently.
    virtual bool open(const QUrl &url) = 0;
};

// The desktop's own opener.
class DesktopOpener : public DocumentOpener
{
public:
    bool open(const QUrl &url) override;
};

// Remembers what it was asked to open and opens nothing.
class RecordingOpener : public DocumentOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};
