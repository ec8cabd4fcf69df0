#include "IntersectPiece.h"

#include "common/geometry/GeometryHelpers.h"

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

double IntersectPiece::GetLength() const
{
    if (IsStraight())
        return start.Distance(end);
    const double swept = AngleBetween(centre, start, end);
    const bool minor = direction == 2 ? IsStrictlyLeft(start, end, centre)
                                      : IsStrictlyLeft(end, start, centre);
    return radius * (minor ? swept : k2Pi - swept);
}

double IntersectPiece::PositionOf(const SPoint& point) const
{
    const double along = DistanceAlong(point);
    if (IsStraight())
        return along;
    // The sweep test and the measure look at different sides (of the chord, of the
    // centre), so a point off the circle by rounding can pass the one and be measured
    // the long way round by the other. Nearer the start backwards than the end forwards
    // means it lies at the start.
    const double length = GetLength();
    if (along > length && k2Pi * radius - along < along - length)
        return 0.0;
    return along;
}
