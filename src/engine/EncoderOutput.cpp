// Reads the encoder's time fields.
#include "EncoderOutput.h"

#include <QStringList>

#include <cmath>

bool parseEncoderTime(const QString &text, double *seconds)
{
    // The encoder prints a small negative time for streams that start early.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringList parts = (negative ? text.mid(1) : text).split(QLatin1Char(':'));
    if (parts.isEmpty() || parts.size() > 3)
        return false;
    double total = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const double v = part.toDouble(&ok);
        if (!ok || part.isEmpty() || v < 0 || !std::isfinite(v))
            return false;
        total = total * 60 + v;
    }
    if (!std::isfinite(total))
        return false; // "1e306:00:00" is no time either
    *seconds = negative ? -total : total;
    return true;
}
