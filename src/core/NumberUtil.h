#pragma once

#include <QString>
#include <QtGlobal>

// Rounds to the nearest whole number, a half to the even neighbour (2.5 -> 2,
// 3.5 -> 4). Every rounding of a shown or computed count uses it, so that
// progress, durations and the panel slide agree on the same values. Values
// beyond qint64 give its nearest end; NaN gives 0.
qint64 roundHalfEven(double value);

// Both readers below skip leading blanks (spaces, tabs), take "." as the
// decimal point in every locale, stop at the first character that cannot
// continue the number, and give 0 when there is none.

// A signed number with an optional exponent ("-1.5e3 kbps" -> -1500): the
// values of the format lists.
double leadingNumber(const QString &text);

// Unsigned digits with at most one decimal point, no exponent ("1.5e3" -> 1.5,
// "-5" -> 0): the parts of a media duration such as "1h 2mn 3s".
double leadingDecimal(const QString &text);
