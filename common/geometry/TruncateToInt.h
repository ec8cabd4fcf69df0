#pragma once
// Truncation toward zero of a computed double into a 32-bit value, saturating at
// the ends of the range instead of being undefined; NaN gives 0.
#include <climits>
#include <cmath>

inline int TruncateToInt(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return INT_MAX;
    if (x <= -2147483648.0)
        return INT_MIN;
    return int(x);
}
