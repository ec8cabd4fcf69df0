#pragma once
#include "SPoint.h"
#include <iosfwd>

class SRect;
class SSize;

// The four corners of a rectangle that may be rotated.
class SPointQuad
{
public:
    SPointQuad() = default;
    SPointQuad(const SPoint& c0, const SPoint& c1, const SPoint& c2, const SPoint& c3)
        : p0(c0), p1(c1), p2(c2), p3(c3)
    {
    }
    // (left, top), (left, bottom), (right, bottom), (right, top).
    explicit SPointQuad(const SRect& rect);

    // Even-odd test over the four corners.
    bool Contains(const SPoint& point) const;
    SRect Bounds() const;
    void Offset(const SSize& size);
    void Rotate(double angle, const SPoint& centre);

    // Drawn through the scaled drawing context's polygon and line operations.
    template <class Dc>
    void Fill(Dc& dc) const
    {
        const SPoint corners[4] = {p0, p1, p2, p3};
        dc.Polygon(corners, 4);
    }
    template <class Dc>
    void DrawOutline(Dc& dc) const
    {
        dc.MoveTo(p0);
        dc.LineTo(p1);
        dc.LineTo(p2);
        dc.LineTo(p3);
        dc.LineTo(p0);
    }

    SPoint p0;
    SPoint p1;
    SPoint p2;
    SPoint p3;
};

// How a failed test comparison prints one.
void PrintTo(const SPointQuad& quad, std::ostream* out);
