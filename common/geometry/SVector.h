#pragma once
#include <cmath>
#include <iosfwd>

class SPoint;

// A direction or displacement in doubles.
class SVector
{
public:
    SVector() = default;
    SVector(double xValue, double yValue) : x(xValue), y(yValue) {}
    explicit SVector(const SPoint& p);

    SVector operator-(const SVector& other) const { return {x - other.x, y - other.y}; }
    SVector operator+(const SVector& other) const { return {x + other.x, y + other.y}; }
    double Dot(const SVector& other) const { return x * other.x + y * other.y; }
    double LengthSquared() const { return Dot(*this); }
    double Length() const { return std::sqrt(LengthSquared()); }
    // A quarter turn counter-clockwise.
    SVector Perpendicular() const { return {-y, x}; }
    SVector& Scale(double factor)
    {
        x *= factor;
        y *= factor;
        return *this;
    }
    // A zero vector stays zero.
    SVector& Normalize();
    // The cosine of the angle between the two, clamped to [-1, 1].
    double CosAngle(const SVector& other) const;

    double x = 0.0;
    double y = 0.0;
};

// How a failed test comparison prints one.
// Doubles with enough digits to tell apart two that differ.
void PrintTo(const SVector& vector, std::ostream* out);
