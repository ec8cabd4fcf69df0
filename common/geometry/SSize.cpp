#include "SSize.h"
#include "GeometryHelpers.h"
#include "SPoint.h"

SSize PointDifference(const SPoint& a, const SPoint& b)
{
    return SSize(SaturateToInt(static_cast<long long>(a.x) - b.x),
                 SaturateToInt(static_cast<long long>(a.y) - b.y));
}
