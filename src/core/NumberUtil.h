#pragma once

#include <QtGlobal>

// Rounds to the nearest whole number, a half to the even neighbour (2.5 -> 2,
// 3.5 -> 4). Every rounding of a shown or computed count uses it, so that
// progress, durations and the panel slide agree on the same values.
qint64 roundHalfEven(double value);
