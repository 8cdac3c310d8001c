// Turns &H00BBGGRR colour values into QColor.
#include "VbColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Index of a system colour (low byte of &H800000xx) to today's palette.
QColor systemColor(quint32 index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0x01: return pal.color(QPalette::Window);            // desktop
    case 0x02: return pal.color(QPalette::Highlight);         // active caption
    case 0x05: return pal.color(QPalette::Base);              // window background
    case 0x06: return pal.color(QPalette::Mid);               // window frame
    case 0x08: return pal.color(QPalette::Text);              // window text
    case 0x09: return pal.color(QPalette::HighlightedText);   // caption text
    case 0x0D: return pal.color(QPalette::Highlight);         // highlight
    case 0x0E: return pal.color(QPalette::HighlightedText);   // highlighted text
    case 0x0F: return pal.color(QPalette::Button);            // button face
    case 0x10: return pal.color(QPalette::Dark);              // button shadow
    case 0x11: return pal.color(QPalette::Disabled, QPalette::Text); // grey text
    case 0x12: return pal.color(QPalette::ButtonText);        // button text
    case 0x14: return pal.color(QPalette::Light);             // button highlight
    case 0x15: return pal.color(QPalette::Shadow);            // dark shadow
    case 0x17: return pal.color(QPalette::ToolTipText);
    case 0x18: return pal.color(QPalette::ToolTipBase);
    default: return QColor(Qt::black); // an unknown system colour translates to black
    }
}

} // namespace

QColor vbColor(quint32 value)
{
    if (value & 0x80000000u)
        return systemColor(value & 0xFFu);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 toVbColor(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}
