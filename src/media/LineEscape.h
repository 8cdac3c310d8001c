#pragma once

#include <QString>

// A text as one tab-separated field of a line: a backslash, a line end, a
// carriage return and a tab are written as "\\", "\n", "\r" and "\t", so the
// field keeps to one line and a reader can split on tabs. The probe helper's
// protocol and the command-line program's report lines both use it.
QString escapeLineField(const QString &text);
// The inverse. False for a lone backslash at the end, an unknown escape, or
// a raw line end or tab in the text.
bool unescapeLineField(const QString &text, QString *out);
