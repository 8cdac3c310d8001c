// The window's scheme colours, and how they are painted onto a widget tree.
#include "ColorScheme.h"

#include "FileGrid.h"
#include "LineControl.h"
#include "MyButton.h"
#include "MyFrame.h"
#include "VbColor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

// The values are written blue, green, red: 0x00800000 is the dark blue RGB(0, 0, 128), not a dark
// red.
ColorScheme::ColorScheme()
    : m_light(vbColor(0x00FFC0C0))
    , m_mid(vbColor(0x00FF8080))
    , m_dark(vbColor(0x00800000))
    , m_text(vbColor(0x00400000))
{
}

QColor ColorScheme::buttonHover()
{
    // In the same byte order this is RGB(255, 244, 204), a pale yellow.
    return vbColor(0x00CCF4FF);
}

QColor ColorScheme::buttonPressed()
{
    return vbColor(0x00A1D6C7);
}

// findChildren() goes down through all levels but leaves out root itself, which therefore keeps
// its colours. An entry in keepOwn spares just that widget; its children are still painted unless
// they are listed too.
void ColorScheme::apply(QWidget *root, const QList<QWidget *> &keepOwn) const
{
    const QList<QWidget *> all = root->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (keepOwn.contains(w))
            continue;
        // The first cast that succeeds decides, so a derived class must be tested before its base
        // or it would get the base's treatment.
        if (auto *frame = qobject_cast<MyFrame *>(w)) {
            frame->BodyColorBottomLeft = m_light;
            frame->BodyColorBottomRight = m_mid;
            frame->BodyColorTopLeft = m_light;
            frame->BorderColor = m_dark;
            frame->ForeColor = m_text;
            frame->HeaderColorBottomLeft = m_dark;
            frame->HeaderColorTopLeft = m_mid;
            // The colours are plain fields, so the frame is told once, after the last of them is
            // set.
            frame->colorsChanged();
        } else if (auto *button = qobject_cast<MyButton *>(w)) {
            button->BackColor = button->BackColorDisabled = button->BackColorFocus = m_light;
            button->BorderColor = button->ToolTipBackColor = m_light;
            button->colorsChanged();
        } else if (auto *plain = qobject_cast<QPushButton *>(w)) {
            // Starting from the widget's own palette keeps the roles not set here. setColor()
            // without a group covers the active, inactive and disabled states alike.
            QPalette pal = plain->palette();
            pal.setColor(QPalette::Button, m_light);
            plain->setPalette(pal);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            QPalette pal = edit->palette();
            pal.setColor(QPalette::Base, m_light);
            edit->setPalette(pal);
        } else if (auto *grid = qobject_cast<FileGrid *>(w)) {
            QPalette pal = grid->palette();
            pal.setColor(QPalette::Base, m_light);
            pal.setColor(QPalette::Window, m_light);
            grid->setPalette(pal);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QPalette pal = combo->palette();
            pal.setColor(QPalette::Base, m_light);
            pal.setColor(QPalette::Button, m_light);
            combo->setPalette(pal);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            // A picture is an image, not a caption.
            if (!label->pixmap().isNull())
                continue;
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, m_text);
            label->setPalette(pal);
        } else if (auto *line = qobject_cast<LineControl *>(w)) {
            // Lines take the text colour, whereas frame borders take the dark one.
            line->BorderColor = m_text;
            line->colorsChanged();
        }
    }

    // This palette belongs to the whole application, so it is set once, outside the loop; root and
    // keepOwn do not limit it, and the latest apply() wins for every window.
    QPalette tip = QToolTip::palette();
    tip.setColor(QPalette::ToolTipBase, m_light);
    tip.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tip);
}
