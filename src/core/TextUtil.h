#pragma once

#include <QString>

// The text without its leading and trailing space characters (U+0020 only:
// tabs and line ends are kept, unlike QString::trimmed).
QString trimSpaces(const QString &text);
