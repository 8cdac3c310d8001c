#pragma once

#include <QString>
#include <QStringList>

// Splits an option text into arguments the way a POSIX shell would split
// words: blanks separate, '…' and "…" group, a backslash escapes the next
// character (outside single quotes). Nothing is expanded.
QStringList splitArguments(const QString &text);

// The inverse, for display: arguments joined with blanks, quoted when needed.
QString joinArguments(const QStringList &args);
