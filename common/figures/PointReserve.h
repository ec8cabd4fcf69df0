#pragma once
// Loops that know about how many points they add make room first, so that the array is
// not copied again and again while it doubles: it then grows by at least that many points
// at a time (it keeps that step afterwards; an empty array's first point still comes
// alone).
#include "common/geometry/SPointArray.h"
#include <algorithm>
#include <climits>

inline void ReservePoints(SPointArray& points, long long extra)
{
    const int step = static_cast<int>(std::clamp<long long>(extra, 0, INT_MAX));
    if (step > points.GetGrowBy() && points.GetCapacity() - points.GetSize() < step)
        points.SetSize(points.GetSize(), step);
}
