// The length text of a row: written from milliseconds, read from MediaInfoLib's answer, turned into seconds.
#include "LengthText.h"

#include "NumberUtil.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString hms(qint64 hours, qint64 minutes, qint64 seconds)
{
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

} // namespace

QString formatDurationMs(double milliseconds)
{
    if (!(milliseconds > 0))
        return hms(0, 0, 0);
    // No length is longer than qint64 seconds; a header may still say so.
    const qint64 total = static_cast<qint64>(std::floor(std::min(milliseconds / 1000.0, 9.2e18)));
    return hms(total / 3600, (total / 60) % 60, total % 60);
}

QString parseDurationString(const QString &answer)
{
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    const QStringList parts = answer.split(QLatin1Char(' '));
    for (const QString &part : parts) {
        const double number = leadingDecimal(part);
        // The unit is what is left once the number, written shortest, is taken out.
        QString unit = part;
        unit.remove(QString::number(number, 'g', QLocale::FloatingPointShortest), Qt::CaseInsensitive);
        unit = unit.toLower();
        if (unit == QLatin1String("h"))
            hours = roundHalfEven(number);
        else if (unit == QLatin1String("mn"))
            minutes = roundHalfEven(number);
        else if (unit == QLatin1String("s"))
            seconds = roundHalfEven(number);
    }
    return hms(hours, minutes, seconds);
}

bool durationSeconds(const QString &text, float *seconds)
{
    *seconds = 0;
    if (!text.contains(QLatin1Char(':')))
        return true;
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 3)
        return false;
    const QLocale c = QLocale::c();
    float values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const double v = c.toDouble(parts.at(i).trimmed(), &ok);
        if (!ok || !std::isfinite(v))
            return false;
        if (i < 3)
            values[i] = static_cast<float>(v);
    }
    *seconds = values[0] * 3600.0f + values[1] * 60.0f + values[2];
    return true;
}
