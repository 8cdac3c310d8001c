#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

// A frame panel: an optional header band carrying a caption, rounded top
// corners, a border, and a body filled with a four-corner gradient. Positions
// are kept in twips as well (1/15 px), because the sliding panels compute in
// twips and must land exactly on their stops.
class MyFrame : public QWidget
{
    Q_OBJECT
public:
    explicit MyFrame(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &text);

    bool showHeader() const { return m_showHeader; }
    void setShowHeader(bool on);
    int headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(int px);
    // Part of the header (0..1, from the top) covered by its gradient; below
    // it the header keeps its bottom colours.
    void setHeaderGradientExtent(double fraction);
    int cornerRadius() const { return m_radius; }
    void setCornerRadius(int px);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int px);
    QFont captionFont() const { return m_captionFont; }
    void setCaptionFont(const QFont &font);
    // Caption placed at the left and vertically centred, or centred both ways.
    void setCaptionCentered(bool on);

    // Colours as QColor; vbColor() turns &H00BBGGRR values into these.
    QColor BodyColorTopLeft, BodyColorTopRight, BodyColorBottomLeft, BodyColorBottomRight;
    QColor HeaderColorTopLeft, HeaderColorTopRight, HeaderColorBottomLeft, HeaderColorBottomRight;
    QColor BorderColor;
    QColor ForeColor; // the header's caption colour
    // Call after changing the colour fields above.
    void colorsChanged();

    // Geometry in twips; the widget sits at the nearest whole pixel.
    int leftTwips() const { return m_leftTw; }
    int topTwips() const { return m_topTw; }
    int widthTwips() const { return m_widthTw; }
    int heightTwips() const { return m_heightTw; }
    void setGeometryTwips(int left, int top, int width, int height);
    void setTopTwips(int top);
    void setLeftTwips(int left);

Q_SIGNALS:
    // A mouse button went down on the panel's own surface (not on a child).
    void surfacePressed(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void placeFromTwips();
    QPainterPath outline() const;

    QString m_caption;
    bool m_showHeader = true;
    int m_headerHeight = 30;
    double m_headerExtent = 1.0;
    int m_radius = 10;
    int m_borderWidth = 2;
    QFont m_captionFont;
    bool m_captionCentered = false;
    QImage m_cache;
    int m_leftTw = 0, m_topTw = 0, m_widthTw = 0, m_heightTw = 0;
};

// Twips to logical pixels, to the nearest pixel.
inline int twipsToPx(int twips) { return int(twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15)); }
