// Lowers the program's scale until the window fits its screen, and places it wholly on that screen.
#include "WindowFit.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <cmath>

namespace windowfit {

qreal fittingScale(QSize logical, QSize availablePhysical, qreal current)
{
    if (logical.isEmpty() || availablePhysical.isEmpty())
        return current;
    const qreal fit = qMin(qreal(availablePhysical.width()) / logical.width(),
                           qreal(availablePhysical.height()) / logical.height());
    if (fit >= current)
        return current;
    // Down to a thousandth, so that rounding never makes it a pixel too big.
    return qMax(qreal(0.1), std::floor(fit * 1000) / 1000);
}

QPoint placement(QSize size, const QRect &available)
{
    const int x = available.left() + (available.width() - size.width()) / 2;
    const int y = available.top() + (available.height() - size.height()) / 2;
    return {qMax(available.left(), x), qMax(available.top(), y)};
}

QScreen *openingScreen()
{
    if (QScreen *under = QGuiApplication::screenAt(QCursor::pos()))
        return under;
    return QGuiApplication::primaryScreen();
}

qreal fitScale(QSize logical, QScreen *screen)
{
    if (!screen)
        return 1;
    const qreal current = screen->devicePixelRatio();
    const QSize physical = screen->availableGeometry().size() * current;
    const qreal wanted = fittingScale(logical, physical, current);
    if (wanted >= current)
        return current;
    // The scale is the global factor (QT_SCALE_FACTOR) times the screen's
    // own; only the global one can change while the program runs, before
    // any window exists.
    QHighDpiScaling::setGlobalFactor(1);
    const qreal own = screen->devicePixelRatio();
    QHighDpiScaling::setGlobalFactor(wanted / own);
    return screen->devicePixelRatio();
}

void place(QWidget *window, QScreen *screen)
{
    if (!window || !screen)
        return;
    window->setScreen(screen);
    window->move(placement(window->size(), screen->availableGeometry()));
}

} // namespace windowfit
