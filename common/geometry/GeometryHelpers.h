#pragma once
// Rounding, angles and plane geometry shared by every figure and shape. Angles are
// radians; the literals below are the exact values used throughout the drawing engine.
#include "platform/base/WinTypes.h"
#include <algorithm>
#include <climits>
#include <string>

class SPoint;
class SPointArray;

// The engine's angle literals. They are deliberately a little off the true values:
// stored drawings and snapping depend on these exact figures.
inline constexpr double kPiOver4 = 0.7853981625;
inline constexpr double kPiOver2 = 1.570796325;
inline constexpr double kPi = 3.14159265;
inline constexpr double k3PiOver2 = 4.712388975;
inline constexpr double k2Pi = 6.28318531;
// Only the diagonal snap uses this shorter full turn.
inline constexpr double kDiagonalFullTurn = 6.2831853;
inline constexpr double kDegreesToRadians = 0.017453293;
inline constexpr double kRadiansToDegrees = 57.29577793714916;

// RoundToInt for NaN and values at or beyond the ends of the 32-bit range.
int RoundToIntOutsideRange(double x);

// Halves round toward zero, everything else to the nearest integer; values beyond
// the 32-bit range saturate and NaN gives 0. Inline: every placed point comes through here.
inline int RoundToInt(double x)
{
    if (x > -2147483647.0 && x < 2147483647.0) {
        const int t = static_cast<int>(x);
        const double fraction = x - t;
        return fraction > 0.5 ? t + 1 : fraction < -0.5 ? t - 1 : t;
    }
    return RoundToIntOutsideRange(x);
}

// A 64-bit intermediate brought back into the 32-bit coordinate range.
inline int SaturateToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double DegToRad(double degrees);
int RadToDegRounded(double radians);

// Brings an angle into [0, 2pi] (three corrections at most) and folds angles within
// tolerance of either end to 0.
double NormalizeAngle(double angle, double tolerance);
// The unsigned angle at the apex between the directions to a and b, in [0, pi].
double AngleBetween(const SPoint& apex, const SPoint& a, const SPoint& b);
// The direction of from->to in [0, 2pi), growing clockwise with y up.
double DirectionAngle(const SPoint& from, const SPoint& to);

SPoint Midpoint(const SPoint& a, const SPoint& b);
SPoint ClosestPointOnSegment(const SPoint& point, const SPoint& start, const SPoint& end);
double DistanceToSegment(const SPoint& point, const SPoint& start, const SPoint& end);

// Inclusive, with the bounds in either order.
bool IsBetween(double value, double bound1, double bound2);
// c lies strictly left of the directed line a->b (counter-clockwise with y up).
bool IsStrictlyLeft(const SPoint& a, const SPoint& b, const SPoint& c);
// +1 strictly left, -1 otherwise (collinear included).
int OrientationSign(const SPoint& a, const SPoint& b, const SPoint& c);
bool SegmentsIntersect(const SPoint& p1, const SPoint& p2, const SPoint& q1, const SPoint& q2);

// Even-odd test of a point against a polygon; a repeated closing point is ignored.
bool PointInPointList(const SPoint& point, const SPoint* points, int n);
bool PointInPointArray(const SPoint& point, const SPointArray& points);

std::string RemoveChar(const std::string& text, char ch);

// The point turned about the centre onto the nearest diagonal in its quadrant,
// keeping its distance (truncated).
SPoint SnapToDiagonal(const SPoint& point, const SPoint& centre);
