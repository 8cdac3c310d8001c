#include "NumberUtil.h"

#include <cmath>

qint64 roundHalfEven(double value)
{
    return static_cast<qint64>(std::nearbyint(value)); // default FE_TONEAREST is half to even
}
