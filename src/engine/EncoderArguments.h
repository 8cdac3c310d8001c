#pragma once

#include <QString>
#include <QStringList>

// Splits an option text into arguments the way a POSIX shell would split
// words: blanks separate, '…' and "…" group, a backslash escapes the next
// character (outside single quotes). Nothing is expanded.
QStringList splitArguments(const QString &text);

// A path as the encoder is given it: absolute and with native separators,
// so that a name such as "-x.avi" or "concat:a" is never read as an option
// or a protocol.
QString encoderPath(const QString &path);

// The inverse of splitArguments, for display: arguments joined with blanks,
// quoted when needed.
QString joinArguments(const QStringList &args);
