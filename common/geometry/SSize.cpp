/*
 * Gives the saturated componentwise offset between two points, which SRect::CenterAt uses to move
 * a rectangle, and prints offsets.
 */
#include "SSize.h"
#include "GeometryHelpers.h"
#include "SPoint.h"
#include <ostream>

SSize PointDifference(const SPoint& a, const SPoint& b)
{
    return SSize(SaturateToInt(static_cast<long long>(a.x) - b.x),
                 SaturateToInt(static_cast<long long>(a.y) - b.y));
}

void PrintTo(const SSize& size, std::ostream* out)
{
    *out << "SSize(" << size.dx << ", " << size.dy << ")";
}
