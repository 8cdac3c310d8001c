// A flat button painted in its own colours.
#include "MyButton.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

// Paints a push button from the public colour fields. The enter and leave handlers keep m_hover
// and ask for a repaint, and paintEvent takes its fill from currentBackColor(), which weighs the
// enabled, down, hover and focus states. The fields are plain data, so code that changes one must
// call colorsChanged() to have it shown.
MyButton::MyButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    BackColor = BackColorDisabled = BackColorFocus = BorderColor = ToolTipBackColor = QColor(0xC0, 0xC0, 0xFF);
    HoverColor = QColor(0xFF, 0xF4, 0xCC);
    PressedColor = QColor(0xC7, 0xD6, 0xA1);
    ForeColor = QColor(Qt::black);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
}

QColor MyButton::currentBackColor() const
{
    // The first state that holds wins, so a focused button under the mouse shows HoverColor, not
    // BackColorFocus.
    if (!isEnabled())
        return BackColorDisabled;
    if (isDown())
        return PressedColor;
    if (m_hover)
        return HoverColor;
    if (hasFocus())
        return BackColorFocus;
    return BackColor;
}

void MyButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QPushButton::enterEvent(event);
}

void MyButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(event);
}

bool MyButton::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !toolTip().isEmpty()) {
        // Tooltips in the button's own tooltip colour.
        QPalette pal = QToolTip::palette();
        pal.setColor(QPalette::ToolTipBase, ToolTipBackColor);
        pal.setColor(QPalette::ToolTipText, Qt::black);
        // The tooltip palette is shared by the whole application, so it is set again here before
        // each showText().
        QToolTip::setPalette(pal);
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), toolTip(), this);
        return true;
    }
    return QPushButton::event(event);
}

void MyButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the 1 px pen runs along pixel centres: on a 100 px wide button the side
    // lines lie at 0.5 and 99.5 and stay sharp under antialiasing.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = titleStyle ? 3 : 4;

    QColor fill = currentBackColor();
    // A little depth: lighter at the top, the colour itself at the bottom.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // While pressed, both stops are equal and the button looks flat.
    g.setColorAt(0, isDown() ? fill : fill.lighter(112));
    g.setColorAt(1, fill);
    QColor border = BorderColor.darker(isEnabled() ? 160 : 130);
    p.setPen(QPen(border, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);

    if (hasFocus() && !titleStyle) {
        QPen focusPen(border, 1, Qt::DotLine);
        p.setPen(focusPen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), radius - 1, radius - 1);
    }

    p.setFont(font());
    QColor text = isEnabled() ? ForeColor : QColor(0x80, 0x80, 0x80);
    p.setPen(text);
    QRect textRect = rect();
    if (isDown())
        textRect.translate(1, 1);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, this->text());
}
