#pragma once
// The plain geometry the intersection solvers work on: one straight segment or one
// circular arc, without the figure classes around it.
#include "common/geometry/SPoint.h"
#include "platform/base/WinTypes.h"

class IntersectPiece
{
public:
    // A straight segment from start to end.
    IntersectPiece(const SPoint& startPoint, const SPoint& endPoint);
    // An arc about the centre: direction 0 straight, 1 clockwise, 2 counter-clockwise
    // (any other value comes only from damaged files and is kept as it is).
    IntersectPiece(const SPoint& startPoint, const SPoint& endPoint, BYTE arcDirection,
                   const SPoint& arcCentre, int arcRadius);

    bool IsStraight() const { return direction == 0; }

    // Distance from the start to a point on the piece, measured along it: straight, the
    // distance to the point; curved, the radius times the angle swept from the start in
    // the arc's direction (any direction but 2 is walked clockwise).
    double DistanceAlong(const SPoint& point) const;
    // Straight, the distance between the ends; curved, the radius times the sweep (a
    // curved piece whose ends coincide is a whole circle).
    double GetLength() const;
    // The position a solver reports for a point it found on the piece: DistanceAlong,
    // except that a point rounded to just before an arc's start (which DistanceAlong
    // measures almost a whole turn round) is at the start.
    double PositionOf(const SPoint& point) const;

    SPoint start;
    SPoint end;
    SPoint centre;
    int radius = 0;
    BYTE direction = 0;
};
