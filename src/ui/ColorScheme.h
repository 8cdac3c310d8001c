#pragma once

#include <QColor>
#include <QList>

class QWidget;

// The window's four scheme colours, and how they are painted onto the frames,
// buttons, fields, lists, labels and lines of a widget tree.
class ColorScheme
{
public:
    ColorScheme(); // the shipped blue scheme

    QColor light() const { return m_light; }
    QColor mid() const { return m_mid; }
    QColor dark() const { return m_dark; }
    QColor text() const { return m_text; }
    // The buttons' hover and pressed fills, the same in every scheme.
    static QColor buttonHover();
    static QColor buttonPressed();

    // Paints every widget under root and the tool tips. The widgets in
    // keepOwn, and labels that show a picture, keep their own colours.
    void apply(QWidget *root, const QList<QWidget *> &keepOwn) const;

private:
    QColor m_light, m_mid, m_dark, m_text;
};
