#pragma once

#include <QString>

// The encoder's own failure line for an input, and the verdict it gives:
// shared by the conversion job, the encoder probe and the probe helper.

// The reason on the encoder's own failure line for the input at inputPath
// (as the encoder was given it): "<path>: <reason>", the format-level
// "Error opening input…: <reason>" lines, or an old bare "Unknown format".
// Null when the line is none of those.
QString inputFailureReason(const QString &line, const QString &inputPath);

// Whether such a line in the text says the encoder cannot read the input:
// "Unknown format" or "Invalid data found when processing input". The same
// words in an echoed path, a tag or a title do not count.
bool saysUnknownFormat(const QString &text, const QString &inputPath);
