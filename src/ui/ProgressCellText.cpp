// The progress cell's text, fitted to its width.
#include "ProgressCellText.h"

#include "EncodeProgress.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// The cell centres the text by its advance; the ink may reach past the
// advance on either side by the glyphs' bearings, so it fits when the
// advance plus that overhang on both sides stays inside the width. The
// fractional metrics, as the painter places glyphs.
bool fits(const QFontMetricsF &metrics, const QString &text, int width)
{
    const qreal advance = metrics.horizontalAdvance(text);
    const QRectF ink = metrics.boundingRect(text);
    const qreal overhang = std::max<qreal>({0, -ink.left(), ink.right() - advance});
    return std::ceil(advance + 2 * overhang) <= width;
}

} // namespace

QString fittedProgressCellText(const QFontMetrics &metrics, int width, int percent,
                               std::optional<double> secondsLeft, bool paused)
{
    const QFontMetricsF exact(metrics);
    const QString full = paused ? pausedCellText(percent) : progressCellText(percent, secondsLeft);
    if (fits(exact, full, width))
        return full;
    const QString bare = progressCellText(percent);
    if (fits(exact, bare, width))
        return bare;
    // Elide with room to spare for the ink of the last glyphs.
    for (int room = width; room > 0; --room) {
        const QString elided = metrics.elidedText(bare, Qt::ElideRight, room);
        if (elided.isEmpty())
            break;
        if (fits(exact, elided, width))
            return elided;
    }
    return QString();
}
