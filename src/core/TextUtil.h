#pragma once

#include <QString>
#include <QStringList>

// The C library's words for an errno value, the same on every system
// (qt_error_string takes Windows' own numbers there, which mean other things).
QString errnoText(int error);

// The text without its leading and trailing space characters (U+0020 only:
// tabs and line ends are kept, unlike QString::trimmed).
QString trimSpaces(const QString &text);

// The text cut at every line feed and every carriage return (a CR LF pair
// gives an empty part between them, which SkipEmptyParts drops).
QStringList splitLines(const QString &text, Qt::SplitBehavior behavior = Qt::KeepEmptyParts);
