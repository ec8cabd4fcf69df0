/*
 * Fixes a grip's four corners in device pixels at construction, with a logical copy converted
 * through that context's mapping; drawing and hit-testing reuse these points, so a later zoom does
 * not move them.
 */
#include "kBarHandle.h"
#include "Sdc.h"
#include "common/context/PenRec.h"
#include "common/geometry/GeometryHelpers.h"
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

PenRec SolidPen(COLORREF colour, int width)
{
    PenRec rec;
    rec.pen.lopnStyle = PS_SOLID;
    rec.pen.lopnWidth.x = width;
    rec.pen.lopnColor = colour;
    // The dash unit has 16 bits: a width of 40000 becomes 32767 here, while lopnWidth keeps 40000.
    rec.dashUnit = std::int16_t(std::min(width, 0x7FFF));
    return rec;
}

void DrawBars(Sdc& dc, const std::array<SPoint, 4>& points, const PenRec& pen)
{
    const PenRec previous = dc.GetPen();
    dc.SelectPenRec(pen);
    dc.MoveTo(points[0]);
    dc.LineTo(points[1]);
    dc.MoveTo(points[2]);
    dc.LineTo(points[3]);
    dc.SelectPenRec(previous);
}

} // namespace

kBarHandle::kBarHandle(const SPoint& gripPoint, double angle, std::intptr_t data, int cursorId,
                       int cursorPriority, int overlapGroup, Sdc& dc)
    : kHandle(gripPoint, gripPoint, data, cursorId, cursorPriority, overlapGroup, dc), m_dAngle(angle),
      m_devicePoints(AcrossDirection(angle)), m_logicalPoints(m_devicePoints)
{
    for (SPoint& p : m_logicalPoints)
        dc.DPtoLP(p);
}

void kBarHandle::Draw(Sdc& dc)
{
    // Device points and a width of 3 need a context mapped one unit to a pixel.
    DrawBars(dc, m_devicePoints, SolidPen(RGB(0, 255, 0), 3));
}

bool kBarHandle::HitTest(const SPoint& point) const
{
    return PointInPointList(point, m_logicalPoints.data(), int(m_logicalPoints.size()));
}

void kBarHandle::DrawHighlight(Sdc& dc)
{
    // As wide as 3 pixels, whatever the zoom.
    const double width = std::min(std::ceil(3.0 * dc.m_dLogUnitsPerPixel), double(INT_MAX));
    // At 2.5 units per pixel, 7.5 rounds up to 8; the INT_MAX cap keeps the cast in range.
    DrawBars(dc, m_logicalPoints, SolidPen(RGB(255, 0, 255), int(width)));
}
