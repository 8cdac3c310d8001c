#pragma once

#include <QColor>
#include <QtGlobal>

// The window's colours are written as &H00BBGGRR values: red in the low byte,
// blue in the high one. A value with the high bit set names a system colour
// (its low byte is the index: &H8000000E is the highlighted-text colour).
QColor vbColor(quint32 value);

// The reverse, for tests and display: &H00BBGGRR of an opaque colour.
quint32 toVbColor(const QColor &color);
