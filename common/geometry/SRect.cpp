/*
 * Builds, moves, grows and tests rectangles whose y axis points up, so top is normally the larger
 * y. Edge arithmetic is done in 64 bits and clamped to int. CenterAt moves by the difference
 * between the target and Center, and including a quad goes through its bounds and Union.
 */
#include "SRect.h"
#include "GeometryHelpers.h"
#include "SPoint.h"
#include "SPointQuad.h"
#include "SSize.h"
#include <algorithm>
#include <ostream>

SRect::SRect(const SPoint& centre, int halfWidth, int halfHeight)
    : left(SaturateToInt(static_cast<long long>(centre.x) - halfWidth)),
      top(SaturateToInt(static_cast<long long>(centre.y) + halfHeight)),
      right(SaturateToInt(static_cast<long long>(centre.x) + halfWidth)),
      bottom(SaturateToInt(static_cast<long long>(centre.y) - halfHeight))
{
}

SRect::SRect(const SPoint& corner1, const SPoint& corner2)
    : left(std::min(corner1.x, corner2.x)), top(std::max(corner1.y, corner2.y)),
      right(std::max(corner1.x, corner2.x)), bottom(std::min(corner1.y, corner2.y))
{
}

SRect::SRect(const SPoint& point) : left(point.x), top(point.y), right(point.x), bottom(point.y) {}

// Include can grow tight bounds from this zero-size rectangle, whereas starting from all zeros
// would pull the origin in.
void SRect::SetToPoint(const SPoint& point)
{
    left = right = point.x;
    top = bottom = point.y;
}

int SRect::Width() const
{
    // Edges at -2000000000 and 2000000000 are 4000000000 apart, which is reported as 2147483647.
    // The result is negative when right is less than left.
    return SaturateToInt(static_cast<long long>(right) - left);
}

int SRect::Height() const
{
    return SaturateToInt(static_cast<long long>(top) - bottom);
}

// Each edge moves, so the width changes by 2 * dx and the height by 2 * dy.
void SRect::Inflate(int dx, int dy)
{
    left = SaturateToInt(static_cast<long long>(left) - dx);
    right = SaturateToInt(static_cast<long long>(right) + dx);
    top = SaturateToInt(static_cast<long long>(top) + dy);
    bottom = SaturateToInt(static_cast<long long>(bottom) - dy);
}

// Edges saturate one by one, so a rectangle pushed against the end of the int range loses size:
// left 2147483600 and right 2147483640 moved by 10 go from width 40 to 37.
void SRect::Offset(int dx, int dy)
{
    left = SaturateToInt(static_cast<long long>(left) + dx);
    right = SaturateToInt(static_cast<long long>(right) + dx);
    top = SaturateToInt(static_cast<long long>(top) + dy);
    bottom = SaturateToInt(static_cast<long long>(bottom) + dy);
}

void SRect::Offset(const SSize& size)
{
    Offset(size.dx, size.dy);
}

void SRect::CenterAt(const SPoint& point)
{
    Offset(PointDifference(point, Center()));
}

void SRect::Include(const SPoint& point)
{
    left = std::min(left, point.x);
    top = std::max(top, point.y);
    right = std::max(right, point.x);
    bottom = std::min(bottom, point.y);
}

void SRect::Include(const SPointQuad& quad)
{
    Union(quad.Bounds());
}

bool SRect::IsEmpty() const
{
    return static_cast<long long>(right) - left <= 0 && static_cast<long long>(top) - bottom <= 0;
}

bool SRect::Contains(const SPoint& point) const
{
    return left <= point.x && point.x <= right && bottom <= point.y && point.y <= top;
}

bool SRect::Contains(const SRect& other) const
{
    // Two opposite corners are enough, since between them they carry all four edge values of the
    // other rectangle.
    return Contains(SPoint(other.left, other.top)) && Contains(SPoint(other.right, other.bottom));
}

bool SRect::Intersects(const SRect& other) const
{
    // The overlap runs from the larger low edge to the smaller high edge on each axis; a right
    // edge of 10 against a left edge of 10 still counts.
    return std::min(right, other.right) >= std::max(left, other.left) &&
           std::min(top, other.top) >= std::max(bottom, other.bottom);
}

SPoint SRect::Center() const
{
    // Integer division truncates toward zero, as the stored layouts expect.
    const long long cx = left + (static_cast<long long>(right) - left) / 2;
    // It is the half extent that truncates, not the final coordinate: bottom -5 and top 0 give -5
    // + 2 = -3.
    const long long cy = bottom + (static_cast<long long>(top) - bottom) / 2;
    return SPoint(SaturateToInt(cx), SaturateToInt(cy));
}

void PrintTo(const SRect& rect, std::ostream* out)
{
    *out << "SRect(left " << rect.left << ", top " << rect.top << ", right " << rect.right << ", bottom "
         << rect.bottom << ")";
}
