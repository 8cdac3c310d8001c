#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// The window has one fixed size in logical pixels. When the desktop's scale
// would make it larger than its screen, the program's scale is lowered to
// the largest at which it fits; at the scale it has, it is placed wholly on
// the screen it opens on.
namespace windowfit {

// The scale at which `logical` fits into `availablePhysical` (device
// pixels), never above `current`; `current` when it fits already.
qreal fittingScale(QSize logical, QSize availablePhysical, qreal current);

// Top-left corner for a window of `size` on `available` (logical pixels):
// centred, and never beyond its left or top edge.
QPoint placement(QSize size, const QRect &available);

// The screen a new window opens on: the one under the pointer, else the primary one.
QScreen *openingScreen();

// Lowers the program's scale so that a window of `logical` size fits
// `screen`'s available area. Call before any window exists. Returns the
// scale in force afterwards.
qreal fitScale(QSize logical, QScreen *screen);

// Puts `window` (not shown yet) on `screen`, wholly inside its available area.
void place(QWidget *window, QScreen *screen);

} // namespace windowfit
