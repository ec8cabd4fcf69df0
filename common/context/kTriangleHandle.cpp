/*
 * Keeps one triangle in two coordinate systems: device corners for drawing and the same corners
 * mapped to logical units for hit testing, which replaces the base class's rectangle test. Both
 * follow the mapping in force when the handle is made.
 */
#include "kTriangleHandle.h"
#include "Sdc.h"
#include "common/geometry/GeometryHelpers.h"

kTriangleHandle::kTriangleHandle(const SPoint& gripPoint, const SPoint& reportedPoint, double angle,
                                 std::intptr_t data, int cursorId, int cursorPriority, int overlapGroup, Sdc& dc)
    : kHandle(gripPoint, reportedPoint, data, cursorId, cursorPriority, overlapGroup, dc), m_dAngle(angle)
{
    const std::array<SPoint, 4> across = AcrossDirection(angle);
    // The last two corners are the ends of the side opposite the base, so their midpoint is the
    // apex.
    m_devicePoints = {across[0], across[1], Midpoint(across[2], across[3])};
    m_logicalPoints = m_devicePoints;
    for (SPoint& p : m_logicalPoints)
        dc.DPtoLP(p);
}

void kTriangleHandle::Draw(Sdc& dc)
{
    dc.Polygon(m_devicePoints.data(), int(m_devicePoints.size()));
}

bool kTriangleHandle::HitTest(const SPoint& point) const
{
    return PointInPointList(point, m_logicalPoints.data(), int(m_logicalPoints.size()));
}
