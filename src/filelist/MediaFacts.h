#pragma once

#include <QString>

// The texts a new row shows for its length and size.

// Play length of a media file as "hh:mm:ss" (each at least two digits,
// milliseconds dropped). Empty text when the file cannot be opened, "Error"
// when it opens but no length can be read from it. Blocks while the file's
// headers are read: call it from a worker thread, never the GUI thread.
QString GetMediaDuration(const QString &path);

// The length text for a length in milliseconds (fractions dropped).
QString formatDurationMs(double milliseconds);

// Reads a duration answer of the form "1h 23mn", "2mn 35s", "35s 120ms" into
// "hh:mm:ss". Parts it does not recognise leave zeros.
QString parseDurationString(const QString &answer);

// "0 Bytes", "1.5 KB", "12.34 MB", "5 GB": units step by 1024, two decimals at
// most (halves to even), the default locale's decimal separator.
QString FormatFileSize(qint64 size);
