#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

// One of the lines that draw the boxes of the three steps: a 2-pixel line
// between two points given in twips on its parent. It takes no mouse input.
class LineControl : public QWidget
{
    Q_OBJECT
public:
    LineControl(int x1, int y1, int x2, int y2, QWidget *parent);

    QColor BorderColor{Qt::black};
    int BorderWidth = 2;
    void colorsChanged() { update(); }
    QPoint startPx() const { return m_p1; }
    QPoint endPx() const { return m_p2; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_p1, m_p2; // in the parent's pixels
};
