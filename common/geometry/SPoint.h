#pragma once
#include "GeometryHelpers.h"
#include "SVector.h"
#include "platform/base/WinTypes.h"
#include <iosfwd>

class CArchive;
class Matrix;
class SSize;

// A point in logical units of the drawing, y growing upward.
class SPoint
{
public:
    SPoint() = default;
    SPoint(int xValue, int yValue) : x(xValue), y(yValue) {}
    SPoint(const SPoint& other) = default;
    explicit SPoint(const POINT& p) : x(p.x), y(p.y) {}
    // Elements of point arrays are destroyed through their base.
    virtual ~SPoint() = default;

    SPoint& operator=(const SPoint& other)
    {
        x = other.x;
        y = other.y;
        return *this;
    }

    void Set(int xValue, int yValue)
    {
        x = xValue;
        y = yValue;
    }
    void SetX(int value) { x = value; }
    void SetY(int value) { y = value; }
    void SetFromSize(const SSize& size);

    int X() const { return x; }
    int Y() const { return y; }
    void Get(int& xOut, int& yOut) const
    {
        xOut = x;
        yOut = y;
    }
    void GetDouble(double& xOut, double& yOut) const
    {
        xOut = x;
        yOut = y;
    }
    POINT ToPOINT() const { return POINT{x, y}; }

    bool operator==(const SPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const SPoint& other) const { return !(*this == other); }

    void Offset(int dx, int dy)
    {
        x = SaturateToInt(static_cast<long long>(x) + dx);
        y = SaturateToInt(static_cast<long long>(y) + dy);
    }
    void Offset(const SSize& size);
    // Each component is rounded before it is added.
    void Offset(const SVector& v) { Offset(RoundToInt(v.x), RoundToInt(v.y)); }
    SPoint& operator+=(const SSize& size);

    // About the origin.
    void Scale(double factor);
    // Counter-clockwise by angle radians (y up) about the centre.
    void Rotate(double angle, const SPoint& centre);
    // Mirrors x about the vertical line at a; returns the old x.
    int MirrorX(int a);
    int MirrorY(int a);
    // The row (x, y, 1) times the matrix; throws MatrixEx.
    void Transform(const Matrix& matrix);

    SVector VectorTo(const SPoint& other) const
    {
        return SVector(static_cast<double>(other.x) - x, static_cast<double>(other.y) - y);
    }
    double Distance(const SPoint& other) const
    {
        if (*this == other)
            return 0.0;
        return std::sqrt(DistanceSquared(other));
    }
    double DistanceSquared(const SPoint& other) const
    {
        if (*this == other)
            return 0.0;
        const double dx = static_cast<double>(other.x) - x;
        const double dy = static_cast<double>(other.y) - y;
        return dx * dx + dy * dy;
    }
    bool IsNear(const SPoint& other, int tolerance) const;
    // Moves by distance toward the target (away from it when negative).
    void MoveToward(const SPoint& target, double distance)
    {
        if (*this == target)
            return;
        SVector v = VectorTo(target);
        v.Scale(distance / v.Length());
        Offset(v);
    }

    // The compact point form of the archive.
    void Serialize(CArchive& ar);
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    int x = 0;
    int y = 0;
};

CArchive& operator<<(CArchive& ar, const SPoint& point);
CArchive& operator>>(CArchive& ar, SPoint& point);

// How a failed test comparison prints one.
void PrintTo(const SPoint& point, std::ostream* out);
