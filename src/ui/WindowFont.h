#pragma once

#include <QFont>
#include <QString>

// The window's typeface: "Tahoma" where installed, else the system's
// sans-serif family (an installed sans where that family is only a name),
// condensed and scaled so that captions keep the width the layout was
// measured for.
QString uiFontFamily();
QFont uiFont(double pointSize, bool bold = false);
