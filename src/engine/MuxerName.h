#pragma once

#include <QString>

// The muxer FFmpeg would choose for an output of this name (libavformat's own
// guess from the name), e.g. "mp4" for "a.mp4", "matroska" for "a.mkv";
// empty when it knows none. The encoder needs it named when it writes to a
// path that says nothing of the container.
QString muxerForFileName(const QString &fileName);

// What the chosen muxer does with picture times.
struct MuxerFacts
{
    QString name;              // empty: no muxer takes the name
    bool keepsPictureTimes = false; // each picture's own time is stored (no constant rate forced)
};
MuxerFacts muxerFactsForFileName(const QString &fileName);

// libavformat is loaded on first use, not with the program: it and the
// libraries it pulls in take most of a short program's start. A program
// that will need it soon loads it on a worker thread beforehand.
void preloadMuxerNames();
