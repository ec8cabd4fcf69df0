#pragma once
// Truncation toward zero of a computed double into a 16-bit value (widths the records
// keep in 16 bits), saturating at the ends of the range; NaN gives 0.
#include "TruncateToInt.h"

inline short TruncateToInt16(double x)
{
    const int value = TruncateToInt(x);
    return static_cast<short>(value > SHRT_MAX ? SHRT_MAX : value < SHRT_MIN ? SHRT_MIN : value);
}
