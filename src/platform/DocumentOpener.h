#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Opens a document or an address with the user's associated program (the
// player for a video, the browser for a page). Replaceable so that tests
// never start outside programs.
class DocumentOpener
{
public:
    virtual ~DocumentOpener() = default;
    // False when no program could be started for it (no desktop opener, no
    // association); the window then offers its own help window, or says
    // that nothing plays the file.
    virtual bool open(const QUrl &url) = 0;
};

// The desktop's own opener.
class DesktopOpener : public DocumentOpener
{
public:
    bool open(const QUrl &url) override;
};

// Remembers what it was asked to open and opens nothing; answers `result`.
class RecordingOpener : public DocumentOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return result;
    }
    QList<QUrl> opened;
    bool result = true;
};

// The message shown when no program was found to play a file.
QString noPlayerText(const QString &filePath);

// Plays a source file with its associated program; says so in an
// exclamation message when none was found.
void playWithOpener(DocumentOpener *opener, const QString &filePath);
