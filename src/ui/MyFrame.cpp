// A frame panel with an optional header band and rounded corners.
#include "MyFrame.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Paints a panel in layers: body and header gradients from a cached image clipped to the rounded
// outline, then the caption, then the border. paintEvent rebuilds the cache when its size differs
// from the widget's, so dropping the image is how colorsChanged() and resizeEvent() force new
// gradients. The position is kept in twips beside the widget's pixel geometry, and the twips
// setters all go through placeFromTwips().
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Fills rect with the colours of its four corners blended in between.
void fillFourCorner(QImage &img, const QRect &r, const QColor &tl, const QColor &tr,
                    const QColor &bl, const QColor &br, double extent = 1.0)
{
    // Happens when the header takes the whole height: a 20 px panel with a 30 px header leaves a
    // body of height 0.
    if (r.isEmpty())
        return;
    QPainter p(&img);
    // Row at which the bottom colours are reached. A 30 px band with extent 0.5 gives 14, so rows
    // 14 to 29 all have t = 1. The minimum of 1 keeps a one-row band from dividing by zero.
    const int span = qMax(1, int(r.height() * extent) - 1);
    for (int y = 0; y < r.height(); ++y) {
        const double t = qMin(1.0, double(y) / span);
        const QColor left = mix(tl, bl, t);
        const QColor right = mix(tr, br, t);
        // QRect::right() is the last column inside the rectangle, so the far edge is one further.
        QLinearGradient g(r.left(), 0, r.right() + 1, 0);
        g.setColorAt(0, left);
        g.setColorAt(1, right);
        p.fillRect(QRect(r.left(), r.top() + y, r.width(), 1), g);
    }
}

} // namespace

MyFrame::MyFrame(QWidget *parent)
    : QWidget(parent)
{
    BodyColorTopLeft = BodyColorTopRight = BodyColorBottomLeft = BodyColorBottomRight = QColor(Qt::white);
    HeaderColorTopLeft = HeaderColorBottomLeft = QColor(0x80, 0x80, 0xFF);
    HeaderColorTopRight = HeaderColorBottomRight = QColor(Qt::white);
    BorderColor = QColor(0, 0, 0x80);
    ForeColor = QColor(Qt::white);
    m_captionFont = font();
    m_captionFont.setBold(true);
    m_captionFont.setPointSizeF(12);
}

void MyFrame::setCaption(const QString &text)
{
    m_caption = text;
    update();
}

void MyFrame::setShowHeader(bool on)
{
    // The header band is part of the cached image, so a plain update() would repaint the old one.
    m_showHeader = on;
    colorsChanged();
}

void MyFrame::setHeaderHeight(int px)
{
    m_headerHeight = px;
    colorsChanged();
}

void MyFrame::setHeaderGradientExtent(double fraction)
{
    m_headerExtent = qBound(0.01, fraction, 1.0);
    colorsChanged();
}

void MyFrame::setCornerRadius(int px)
{
    // The cache holds square-cornered gradients and the rounding is applied while painting, so it
    // stays valid here.
    m_radius = px;
    update();
}

void MyFrame::setBorderWidth(int px)
{
    m_borderWidth = px;
    update();
}

void MyFrame::setCaptionFont(const QFont &font)
{
    m_captionFont = font;
    update();
}

void MyFrame::setCaptionCentered(bool on)
{
    m_captionCentered = on;
    update();
}

void MyFrame::colorsChanged()
{
    m_cache = QImage();
    update();
}

void MyFrame::setGeometryTwips(int left, int top, int width, int height)
{
    m_leftTw = left;
    m_topTw = top;
    m_widthTw = width;
    m_heightTw = height;
    placeFromTwips();
}

void MyFrame::setTopTwips(int top)
{
    // Left, width and height come from the stored twips, which start at 0, so setGeometryTwips()
    // has to come first or the panel is placed with no size.
    m_topTw = top;
    placeFromTwips();
}

void MyFrame::setLeftTwips(int left)
{
    m_leftTw = left;
    placeFromTwips();
}

void MyFrame::placeFromTwips()
{
    setGeometry(twipsToPx(m_leftTw), twipsToPx(m_topTw), twipsToPx(m_widthTw), twipsToPx(m_heightTw));
}

QPainterPath MyFrame::outline() const
{
    // Rounded at the top, square at the bottom.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Limits the radius so the two arcs cannot overlap: a panel 12 px high has an 11 px outline
    // and gets at most 5.5.
    const qreal rad = qMin<qreal>(m_radius, qMin(r.width(), r.height()) / 2);
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + rad);
    // From 9 o'clock, a negative sweep runs clockwise to 12 o'clock.
    path.arcTo(QRectF(r.left(), r.top(), 2 * rad, 2 * rad), 180, -90);
    path.lineTo(r.right() - rad, r.top());
    path.arcTo(QRectF(r.right() - 2 * rad, r.top(), 2 * rad, 2 * rad), 90, -90);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

void MyFrame::resizeEvent(QResizeEvent *event)
{
    m_cache = QImage();
    QWidget::resizeEvent(event);
}

void MyFrame::paintEvent(QPaintEvent *)
{
    if (m_cache.size() != size()) {
        m_cache = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_cache.fill(Qt::transparent);
        const int header = m_showHeader ? qMin(m_headerHeight, height()) : 0;
        fillFourCorner(m_cache, QRect(0, header, width(), height() - header), BodyColorTopLeft,
                       BodyColorTopRight, BodyColorBottomLeft, BodyColorBottomRight);
        if (header > 0)
            fillFourCorner(m_cache, QRect(0, 0, width(), header), HeaderColorTopLeft, HeaderColorTopRight,
                           HeaderColorBottomLeft, HeaderColorBottomRight, m_headerExtent);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline();
    p.save();
    // The clip is for the image only. The outline begins at 0.5 px, so a clip still set below
    // would shave the outer edge of the border.
    p.setClipPath(path);
    p.drawImage(0, 0, m_cache);
    p.restore();

    if (m_showHeader && !m_caption.isEmpty()) {
        const QRect band(10, 0, width() - 20, qMin(m_headerHeight, height()));
        const int flags = (m_captionCentered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine;
        p.setFont(m_captionFont);
        // A soft shadow of the opposite lightness keeps the caption legible
        // on both ends of the band: dark behind a light caption, light
        // behind a dark one.
        QColor shadow = ForeColor.lightness() >= 128 ? BorderColor : QColor(Qt::white);
        shadow.setAlpha(160);
        p.setPen(shadow);
        p.drawText(band.translated(1, 1), flags, m_caption);
        p.setPen(ForeColor);
        p.drawText(band, flags, m_caption);
    }

    if (m_borderWidth > 0) {
        QPen pen(BorderColor, m_borderWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so the path moves in by half the width. With the default
        // width 2 and radius 10 the inset is 1 and the path radius 9, which puts the outer edge at
        // the widget's edge with radius 10.
        const qreal inset = m_borderWidth / 2.0;
        const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        const qreal rad = qMax<qreal>(0, m_radius - inset);
        QPainterPath b;
        b.moveTo(r.left(), r.bottom());
        b.lineTo(r.left(), r.top() + rad);
        b.arcTo(QRectF(r.left(), r.top(), 2 * rad, 2 * rad), 180, -90);
        b.lineTo(r.right() - rad, r.top());
        b.arcTo(QRectF(r.right() - 2 * rad, r.top(), 2 * rad, 2 * rad), 90, -90);
        b.lineTo(r.right(), r.bottom());
        b.closeSubpath();
        p.drawPath(b);
    }
}

void MyFrame::mousePressEvent(QMouseEvent *event)
{
    // Only presses on the panel itself: a child that ignores a press (a
    // label) must not turn into a drag of the window.
    if (childAt(event->position().toPoint()) == nullptr)
        Q_EMIT surfacePressed(event);
    QWidget::mousePressEvent(event);
}
