#include "kMouseEvent.h"
#include "kIntContext.h"
#include "common/geometry/GeometryHelpers.h"
#include <cmath>
#include <cstdlib>

kMouseEvent::kMouseEvent(kIntContext* context, int code, UINT flags, const SPoint& point, const SPoint& anchor)
    : m_pContext(context), m_nCode(code), m_nFlags(flags), m_point(point), m_anchor(anchor)
{
}

double kMouseEvent::Tolerance() const
{
    return m_pContext ? m_pContext->PickTolerance() : 0.0;
}

bool kMouseEvent::SnapToAxis(const SPoint& anchor)
{
    if (m_bAxisSnapTried)
        return m_bSnapped;
    m_bAxisSnapTried = true;
    const double tolerance = Tolerance();
    // In doubles: the coordinates' difference may not fit 32 bits.
    const double dx = std::fabs(double(m_point.x) - anchor.x);
    const double dy = std::fabs(double(m_point.y) - anchor.y);
    const double maxAngle = 2.0 * kDegreesToRadians;
    if (dx <= tolerance) {
        m_point.x = anchor.x;
        m_bSnapped = true;
    } else if (dy <= tolerance) {
        m_point.y = anchor.y;
        m_bSnapped = true;
    } else if (std::atan2(dx, dy) <= maxAngle) {
        m_point.x = anchor.x;
        m_bSnapped = true;
    } else if (std::atan2(dy, dx) <= maxAngle) {
        m_point.y = anchor.y;
        m_bSnapped = true;
    }
    return m_bSnapped;
}

bool kMouseEvent::SnapToPoint(const SPoint& point)
{
    if (!m_bSnapped && m_point.Distance(point) <= Tolerance()) {
        m_point = point;
        m_bSnapped = true;
    }
    return m_bSnapped;
}
