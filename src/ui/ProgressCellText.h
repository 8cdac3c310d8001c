#pragma once

#include <QString>

#include <optional>

class QFontMetrics;

// The progress cell's text that fits `width` pixels in the font of
// `metrics`: "45% - 1:12 left" when it fits, else "45%", else "45%" elided;
// empty when not even the ellipsis fits. The cell draws it centred. A paused
// row's cell reads "Paused - 45%" where it fits.
QString fittedProgressCellText(const QFontMetrics &metrics, int width, int percent,
                               std::optional<double> secondsLeft = std::nullopt, bool paused = false);
