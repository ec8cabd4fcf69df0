#pragma once
// Point arrays grow exactly by what is added, so a loop appending many points one by one
// would copy the whole array each time. Loops that know about how many they add make
// room first.
#include "common/foundation/SPointArray.h"
#include <algorithm>
#include <climits>

inline void ReservePoints(SPointArray& points, long long extra)
{
    const long long size = points.GetSize();
    const long long wanted = std::min<long long>(size + std::max(0LL, extra), INT_MAX);
    if (wanted <= points.GetCapacity())
        return;
    points.SetSize(static_cast<int>(wanted));
    // Shrinking keeps the block.
    points.SetSize(static_cast<int>(size));
}
