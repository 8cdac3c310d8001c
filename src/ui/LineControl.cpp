// Draws one of the lines of the three steps' boxes.
#include "LineControl.h"

#include "MyFrame.h"

#include <QPainter>

LineControl::LineControl(int x1, int y1, int x2, int y2, QWidget *parent)
    : QWidget(parent)
    , m_p1(twipsToPx(x1), twipsToPx(y1))
    , m_p2(twipsToPx(x2), twipsToPx(y2))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect box = QRect(m_p1, m_p2).normalized().adjusted(-2, -2, 2, 2);
    setGeometry(box);
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(BorderColor);
    const QPoint off = geometry().topLeft();
    const QPoint a = m_p1 - off;
    const QPoint b = m_p2 - off;
    // Some of the window's lines are a pixel off from straight; each is drawn
    // as the nearest straight bar so the boxes look closed and clean.
    if (qAbs(a.x() - b.x()) >= qAbs(a.y() - b.y())) {
        const int y = qMin(a.y(), b.y());
        p.drawRect(QRect(QPoint(qMin(a.x(), b.x()), y), QPoint(qMax(a.x(), b.x()), y + BorderWidth - 1)));
    } else {
        const int x = qMin(a.x(), b.x());
        p.drawRect(QRect(QPoint(x, qMin(a.y(), b.y())), QPoint(x + BorderWidth - 1, qMax(a.y(), b.y()))));
    }
}
