#pragma once
#include <iosfwd>

class SPoint;

// An offset between two points in logical units.
class SSize
{
public:
    SSize() = default;
    SSize(int dxValue, int dyValue) : dx(dxValue), dy(dyValue) {}

    bool operator==(const SSize& other) const { return dx == other.dx && dy == other.dy; }
    bool operator!=(const SSize& other) const { return !(*this == other); }
    void CopyTo(SSize& target) const { target = *this; }

    int dx = 0;
    int dy = 0;
};

// a - b, componentwise.
SSize PointDifference(const SPoint& a, const SPoint& b);

// How a failed test comparison prints one.
void PrintTo(const SSize& size, std::ostream* out);
