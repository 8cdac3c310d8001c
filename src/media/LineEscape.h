#pragma once

#include <QString>

// A text as one tab-separated field of a line: a backslash, a line end, a
// carriage return and a tab are written as "\\", "\n", "\r" and "\t", so the
// field keeps to one line and a reader can split on tabs. A byte of a name
// that is not UTF-8 (U+DC80..U+DCFF, see pathFromLocal) is written "\xHH". The probe helper's
// protocol and the command-line program's report lines both use it.
QString escapeLineField(const QString &text);
// The inverse. False for a lone backslash at the end, an unknown escape, or
// a raw line end or tab in the text.
bool unescapeLineField(const QString &text, QString *out);
