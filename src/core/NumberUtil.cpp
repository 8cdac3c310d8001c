// Number helpers: rounding a half to even, reading a leading number.
#include "NumberUtil.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

qint64 roundHalfEven(double value)
{
    // Out of range (or not a number) the conversion would be undefined: the
    // nearest end of the range instead, 0 for no number.
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.2e18; // just inside qint64
    const double rounded = std::nearbyint(std::clamp(value, -limit, limit)); // FE_TONEAREST: half to even
    return static_cast<qint64>(rounded);
}

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isAsciiDigit(QChar c)
{
    return c.isDigit() && c.unicode() < 128;
}

int skipBlanks(const QString &text)
{
    int i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    return i;
}

} // namespace

double leadingNumber(const QString &text)
{
    const int n = int(text.size());
    int i = skipBlanks(text);
    QString number;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        number += text.at(i++);
    bool digits = false;
    while (i < n && isAsciiDigit(text.at(i))) {
        number += text.at(i++);
        digits = true;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        number += text.at(i++);
        while (i < n && isAsciiDigit(text.at(i))) {
            number += text.at(i++);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // An exponent only counts when a digit follows it.
    if (i + 1 < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            exponent += text.at(j++);
        bool expDigits = false;
        while (j < n && isAsciiDigit(text.at(j))) {
            exponent += text.at(j++);
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    return ok && std::isfinite(v) ? v : 0;
}

double leadingDecimal(const QString &text)
{
    const int start = skipBlanks(text);
    int i = start;
    bool point = false;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (isAsciiDigit(c)) {
            ++i;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            ++i;
        } else {
            break;
        }
    }
    return QStringView(text).mid(start, i - start).toDouble();
}
