#pragma once

#include <QString>

// The muxer FFmpeg would choose for an output of this name (libavformat's own
// guess from the name), e.g. "mp4" for "a.mp4", "matroska" for "a.mkv";
// empty when it knows none. The encoder needs it named when it writes to a
// path that says nothing of the container.
QString muxerForFileName(const QString &fileName);
