#pragma once

#include <QColor>
#include <QPushButton>

// A flat button painted in its own colours: back colour at rest, a hover
// colour under the mouse, a pressed colour while held down, a border, and a
// tooltip.
class MyButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MyButton(const QString &caption = QString(), QWidget *parent = nullptr);

    QColor BackColor;
    QColor BackColorDisabled;
    QColor BackColorFocus;
    QColor BorderColor;
    QColor ToolTipBackColor;
    QColor HoverColor;
    QColor PressedColor;
    QColor ForeColor;
    // Title buttons are square and draw their caption larger.
    bool titleStyle = false;
    void colorsChanged() { update(); }

    // The colour the button is painted with right now.
    QColor currentBackColor() const;
    bool isHovered() const { return m_hover; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool m_hover = false;
};
