#pragma once
// Point arrays grow exactly by what is added, so a loop appending many points one by one
// would copy the whole array each time. Loops that know about how many they add make
// room first: the array then grows by at least that many points at a time (it keeps that
// step afterwards; an empty array's first point still comes alone).
#include "common/geometry/SPointArray.h"
#include <algorithm>
#include <climits>

inline void ReservePoints(SPointArray& points, long long extra)
{
    const int step = static_cast<int>(std::clamp<long long>(extra, 0, INT_MAX));
    if (step > points.GetGrowBy() && points.GetCapacity() - points.GetSize() < step)
        points.SetSize(points.GetSize(), step);
}
