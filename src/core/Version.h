#pragma once

#include <QString>

// The program's version, taken from the project (CMake's PROJECT_VERSION),
// so that every program says the same.

// "major.minor.patch", for QCoreApplication::setApplicationVersion.
QString applicationVersion();
// "major.minor.0.patch": how the About panel and kestrovid-cli --version show it.
QString shownVersion();
