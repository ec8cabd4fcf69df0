#include "IntersectPiece.h"

#include "common/foundation/GeometryHelpers.h"

IntersectPiece::IntersectPiece(const SPoint& startPoint, const SPoint& endPoint)
    : start(startPoint), end(endPoint)
{
}

IntersectPiece::IntersectPiece(const SPoint& startPoint, const SPoint& endPoint,
                               BYTE arcDirection, const SPoint& arcCentre, int arcRadius)
    : start(startPoint), end(endPoint), centre(arcCentre), radius(arcRadius),
      direction(arcDirection)
{
}

double IntersectPiece::DistanceAlong(const SPoint& point) const
{
    if (IsStraight())
        return start.Distance(point);
    const double swept = AngleBetween(centre, start, point);
    // The centre lies left of start->point exactly when the short way round from the
    // start runs counter-clockwise.
    const bool shortWay = IsStrictlyLeft(start, point, centre) == (direction == 2);
    return radius * (shortWay ? swept : k2Pi - swept);
}
