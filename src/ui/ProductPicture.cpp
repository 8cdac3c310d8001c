// Draws the product's picture in code.
#include "ProductPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

// Draws the picture on a transparent pixmap in a fixed 100 by 100 space that the painter scales to
// the wanted size. The layers go from back to front: tile, turned film strip with its play mark,
// then the arrow. productIcon() calls this once for each icon size, so every size is drawn afresh.
QPixmap productPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 100.0, size / 100.0);

    // Tile.
    QLinearGradient bg(0, 0, 0, 100);
    bg.setColorAt(0, QColor(0x80, 0x80, 0xFF));
    bg.setColorAt(1, QColor(0x00, 0x00, 0x80));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(2, 2, 96, 96), 18, 18);

    // Film strip, slightly turned.
    p.save();
    // With the origin at the tile's centre, the strip turns about its own middle. The restore()
    // below brings the tile's coordinates back for the arrow.
    p.translate(50, 50);
    p.rotate(-12);
    const QRectF strip(-34, -22, 68, 44);
    p.setBrush(QColor(0x20, 0x20, 0x30));
    p.drawRoundedRect(strip, 4, 4);
    p.setBrush(QColor(0xF2, 0xF1, 0xE4));
    for (int i = 0; i < 7; ++i) {
        // The last hole starts at 27.6 and ends at 32.6, inside the strip's edge at 34.
        const qreal x = -30 + i * 9.6;
        p.drawRoundedRect(QRectF(x, -19.5, 5, 4.5), 1, 1);
        p.drawRoundedRect(QRectF(x, 15, 5, 4.5), 1, 1);
    }
    QLinearGradient frame(0, -13, 0, 13);
    frame.setColorAt(0, QColor(0xFF, 0xE0, 0x80));
    frame.setColorAt(1, QColor(0xFF, 0x98, 0x30));
    p.setBrush(frame);
    p.drawRect(QRectF(-29, -12, 58, 24));
    // Play mark.
    QPainterPath play;
    play.moveTo(-6, -8);
    play.lineTo(10, 0);
    play.lineTo(-6, 8);
    play.closeSubpath();
    p.setBrush(QColor(0x00, 0x00, 0x60));
    p.drawPath(play);
    p.restore();

    // Conversion arrow sweeping around the strip.
    QPen arc(QColor(Qt::white), 6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arc);
    p.setBrush(Qt::NoBrush);
    const QRectF ring(14, 14, 72, 72);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from 3 o'clock: 200 plus 110
    // ends at 310.
    p.drawArc(ring, 200 * 16, 110 * 16);
    // Arrow head at the end of the sweep (310 degrees), pointing along it.
    const qreal a = qDegreesToRadians(310.0);
    // 36 is the ring's radius, and the sine is subtracted because y grows downwards.
    const QPointF end(50 + 36 * qCos(a), 50 - 36 * qSin(a));
    const QPointF along(-qSin(a), -qCos(a)); // direction of travel, counter-clockwise
    const QPointF across(along.y(), -along.x());
    QPainterPath head;
    head.moveTo(end + along * 11);
    head.lineTo(end + across * 8 - along * 2);
    head.lineTo(end - across * 8 - along * 2);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head);
    return pm;
}

QIcon productIcon()
{
    QIcon icon;
    for (int s : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(productPicture(s));
    return icon;
}
