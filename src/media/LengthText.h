#pragma once

#include <QString>

// The length text a row shows ("hh:mm:ss"), both ways.

// The length text for a length in milliseconds (fractions dropped).
QString formatDurationMs(double milliseconds);

// Reads a duration answer of the form "1h 23mn", "2mn 35s", "35s 120ms" into
// "hh:mm:ss". Parts it does not recognise leave zeros.
QString parseDurationString(const QString &answer);

// The length text of a row in seconds: "h:m:s" with decimal parts, or 0
// (length unknown) for a text without ":". False for a text with ":" that
// has fewer than three parts or a part that is not a number.
bool durationSeconds(const QString &text, float *seconds);
