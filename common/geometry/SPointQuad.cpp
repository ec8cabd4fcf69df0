/*
 * Treats four corners as a closed polygon that can be tested, bounded, moved and turned. The
 * corners are kept in order around the outline, and Contains relies on that order.
 */
#include "SPointQuad.h"
#include "GeometryHelpers.h"
#include "SRect.h"
#include "SSize.h"
#include <ostream>

SPointQuad::SPointQuad(const SRect& rect)
    : p0(rect.left, rect.top), p1(rect.left, rect.bottom), p2(rect.right, rect.bottom),
      p3(rect.right, rect.top)
{
}

bool SPointQuad::Contains(const SPoint& point) const
{
    // The corners are separate members, so they are copied into an array for the polygon test.
    const SPoint corners[4] = {p0, p1, p2, p3};
    return PointInPointList(point, corners, 4);
}

SRect SPointQuad::Bounds() const
{
    SRect bounds(p0, p1);
    bounds.Include(p2);
    bounds.Include(p3);
    return bounds;
}

void SPointQuad::Offset(const SSize& size)
{
    p0.Offset(size);
    p1.Offset(size);
    p2.Offset(size);
    p3.Offset(size);
}

// Each corner is rounded on its own, so repeated turns can slightly distort the shape.
void SPointQuad::Rotate(double angle, const SPoint& centre)
{
    p0.Rotate(angle, centre);
    p1.Rotate(angle, centre);
    p2.Rotate(angle, centre);
    p3.Rotate(angle, centre);
}

void PrintTo(const SPointQuad& quad, std::ostream* out)
{
    *out << "SPointQuad(";
    const SPoint* corners[] = {&quad.p0, &quad.p1, &quad.p2, &quad.p3};
    for (const SPoint* corner : corners) {
        // This compares positions in the list, not points, so equal corners are still separated.
        if (corner != corners[0])
            *out << ", ";
        PrintTo(*corner, out);
    }
    *out << ")";
}
