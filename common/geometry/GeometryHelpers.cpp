/*
 * Geometry on integer points: rounding, angles, nearest points and hit tests. Coordinates are
 * widened to long long or double before they are subtracted or multiplied, and results are
 * saturated on the way back, so that distant points do not wrap around. DirectionAngle underlies
 * the segment and diagonal functions, while the polygon test rests on the orientation signs in
 * SegmentsIntersect.
 */
#include "GeometryHelpers.h"
#include "SPoint.h"
#include "SPointArray.h"
#include "SVector.h"
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// acos gives 0 to pi, so the sense of the turn from one vector to the other is lost.
double AngleBetweenVectors(const SVector& a, const SVector& b)
{
    return std::acos(a.CosAngle(b));
}

} // namespace

// Halves go towards zero: 2.5 gives 2, 2.51 gives 3 and -2.5 gives -2. NaN gives 0 and infinities
// end at the limits.
int RoundToIntOutsideRange(double x)
{
    if (std::isnan(x))
        return 0;
    double t = std::trunc(x);
    if (std::fabs(x - t) > 0.5)
        t += x > 0 ? 1.0 : -1.0;
    // The limits are checked before the cast because converting an out-of-range double to int is
    // undefined.
    if (t >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (t <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(t);
}

double DegToRad(double degrees)
{
    return degrees * kDegreesToRadians;
}

int RadToDegRounded(double radians)
{
    return RoundToInt(radians * kRadiansToDegrees);
}


// Makes at most three corrections of a full turn: -7 becomes about -0.72 and then 5.57. Angles
// within the tolerance of 0 or of a full turn both give 0, so the two ends of the range compare
// equal. NaN also gives 0.
double NormalizeAngle(double angle, double tolerance)
{
    for (int i = 0; i < 3; ++i) {
        if (angle < 0.0)
            angle += k2Pi;
        else if (angle > k2Pi)
            angle -= k2Pi;
        else
            break;
    }
    if (angle >= 0.0 && angle <= k2Pi) {
        if (angle < tolerance || k2Pi - angle < tolerance)
            return 0.0;
        return angle;
    }
    // A fourth correction would be needed.
    return 0.0;
}

double AngleBetween(const SPoint& apex, const SPoint& a, const SPoint& b)
{
    return AngleBetweenVectors(apex.VectorTo(a), apex.VectorTo(b));
}

double DirectionAngle(const SPoint& from, const SPoint& to)
{
    // Level points get exact angles, and coinciding points give 0 without an angle being taken
    // from a zero vector.
    if (from.y == to.y)
        return to.x < from.x ? kPi : 0.0;
    // The angle against a reference point on the positive x axis from `from`, as a
    // vector so that the reference cannot leave the coordinate range.
    const SVector direction = from.VectorTo(to);
    const SVector reference(std::fabs(direction.x) + std::fabs(direction.y), 0.0);
    const double a = AngleBetweenVectors(direction, reference);
    // The sign of the y difference picks the half turn that acos cannot tell: from (0, 0), the
    // point (0, -10) gives pi/2 and (0, 10) gives 3pi/2.
    return to.y > from.y ? k2Pi - a : a;
}

// The halved difference is cut towards zero, so an odd distance rounds towards a: x values 0 and 5
// give 2, but 5 and 0 give 3.
SPoint Midpoint(const SPoint& a, const SPoint& b)
{
    return SPoint(SaturateToInt(a.x + (static_cast<long long>(b.x) - a.x) / 2),
                  SaturateToInt(a.y + (static_cast<long long>(b.y) - a.y) / 2));
}

SPoint ClosestPointOnSegment(const SPoint& point, const SPoint& start, const SPoint& end)
{
    // Turn the segment onto the positive x axis to see which side of it the point is on.
    const double theta = DirectionAngle(start, end);
    SPoint p = point;
    SPoint e = end;
    p.Rotate(theta, start);
    e.Rotate(theta, start);
    // The rotated copies only decide whether an end is nearest. A segment of no length also ends
    // in one of these two returns.
    if (p.x <= start.x)
        return start;
    if (p.x >= e.x)
        return end;
    const SVector d = start.VectorTo(end);
    const SVector v = start.VectorTo(point);
    const double lengthSquared = d.LengthSquared();
    // The projection uses the unrotated points, so rounding in the rotation does not reach the
    // result. For (4, 3) on the segment (0, 0) to (10, 0) the fraction is 40 / 100 and the answer
    // (4, 0).
    const double e0 = lengthSquared != 0.0 ? v.Dot(d) / lengthSquared : 0.0;
    return SPoint(SaturateToInt(static_cast<long long>(start.x) + RoundToInt(e0 * d.x)),
                  SaturateToInt(static_cast<long long>(start.y) + RoundToInt(e0 * d.y)));
}

double DistanceToSegment(const SPoint& point, const SPoint& start, const SPoint& end)
{
    return point.Distance(ClosestPointOnSegment(point, start, end));
}

// The bounds may come in either order and count as inside.
bool IsBetween(double value, double bound1, double bound2)
{
    return (bound1 <= value && value <= bound2) || (bound1 >= value && value >= bound2);
}

bool IsStrictlyLeft(const SPoint& a, const SPoint& b, const SPoint& c)
{
    const double cx = static_cast<double>(c.x) - a.x;
    const double cy = static_cast<double>(c.y) - a.y;
    const double bx = static_cast<double>(b.x) - a.x;
    const double by = static_cast<double>(b.y) - a.y;
    return cx * by < bx * cy;
}

// Points on one line give -1, never 0, so SegmentsIntersect sees an end lying on the other line as
// being on the -1 side.
int OrientationSign(const SPoint& a, const SPoint& b, const SPoint& c)
{
    return IsStrictlyLeft(a, b, c) ? 1 : -1;
}

bool SegmentsIntersect(const SPoint& p1, const SPoint& p2, const SPoint& q1, const SPoint& q2)
{
    return OrientationSign(p1, p2, q1) * OrientationSign(p1, p2, q2) <= 0 &&
           OrientationSign(q1, q2, p1) * OrientationSign(q1, q2, p2) <= 0;
}

bool PointInPointList(const SPoint& point, const SPoint* points, int n)
{
    if (n <= 2 || !points)
        return false;
    // A repeated closing point is dropped because the edge from the last point to the first is
    // tested separately below.
    if (points[n - 1] == points[0])
        --n;
    int largest = points[0].x;
    int smallest = points[0].x;
    for (int i = 1; i < n; ++i) {
        largest = std::max(largest, points[i].x);
        smallest = std::min(smallest, points[i].x);
    }
    if (point.x > largest || point.x < smallest)
        return false;
    // The ray ends beyond the rightmost point. For a square from 0 to 10 and the point (5, 5) it
    // runs to (110, 5) and crosses one edge, which is odd and so inside.
    const SPoint rayEnd(SaturateToInt(static_cast<long long>(largest) + 100), point.y);
    int crossings = 0;
    for (int i = 0; i + 1 < n; ++i) {
        // A corner level with the ray falls on the -1 side for both its edges, so an outline
        // passing through the ray there counts once.
        if (SegmentsIntersect(points[i], points[i + 1], point, rayEnd))
            ++crossings;
    }
    if (SegmentsIntersect(points[n - 1], points[0], point, rayEnd))
        ++crossings;
    return crossings % 2 == 1;
}

bool PointInPointArray(const SPoint& point, const SPointArray& points)
{
    return PointInPointList(point, points.GetData(), points.GetSize());
}

std::string RemoveChar(const std::string& text, char ch)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c != ch)
            result += c;
    }
    return result;
}

SPoint SnapToDiagonal(const SPoint& point, const SPoint& centre)
{
    // The centre itself has no direction to snap.
    if (point == centre)
        return centre;
    const double a = kDiagonalFullTurn - DirectionAngle(centre, point);
    // k counts eighths of a turn and is odd, the middle of the quadrant a lies in: up to pi/2
    // gives 1, which is 45 degrees.
    int k = 7;
    if (a <= kPiOver2)
        k = 1;
    else if (a <= kPi)
        k = 3;
    else if (a <= k3PiOver2)
        k = 5;
    // The snapped point keeps the whole part of the distance: it is set that far along the x axis
    // and then turned onto the diagonal.
    const double distance = std::trunc(centre.Distance(point));
    SPoint result(SaturateToInt(static_cast<long long>(centre.x) + static_cast<long long>(distance)), centre.y);
    result.Rotate(k * kPiOver4, centre);
    return result;
}
