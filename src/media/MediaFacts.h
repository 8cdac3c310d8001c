#pragma once

#include <QString>

// What a new row reads from the file itself: its length (through MediaInfoLib)
// and its size, as the texts the list shows.

// Play length of a media file as "hh:mm:ss" (each at least two digits,
// milliseconds dropped). Empty text when the file cannot be opened, "Error"
// when it opens but no length can be read from it. Blocks while the file's
// headers are read: call it from a worker thread, never the GUI thread.
QString GetMediaDuration(const QString &path);

// "0 Bytes", "1.5 KB", "12.34 MB", "5 GB": units step by 1024, two decimals at
// most (halves to even), the default locale's decimal separator.
QString FormatFileSize(qint64 size);
