/*
 * Snaps the event's world point to an axis or a target. Nearness is judged in device pixels, and
 * in degrees for directions, while the result is written in world coordinates. The first snap that
 * moves the point is final: afterwards SnapToAxis answers true and SnapToPoint false without
 * touching it, so the order in which callers try them decides the outcome.
 */
#include "kMouseEvent.h"
#include "Sdc.h"
#include "kIntContext.h"
#include "common/geometry/GeometryHelpers.h"
#include <cmath>

namespace {

// Device pixels within which a point snaps.
constexpr long long kSnapPixels = 3;
// Degrees off an axis within which a direction snaps.
constexpr double kSnapDegrees = 2.0;

// Widened first, because the difference of two ints may not fit in an int.
long long Apart(int a, int b)
{
    return std::llabs(static_cast<long long>(a) - b);
}

} // namespace

kMouseEvent::kMouseEvent(kIntContext* context, int code, UINT flags, const SPoint& point, const SPoint& anchor)
    : m_pContext(context), m_nCode(code), m_nFlags(flags), m_point(point), m_anchor(anchor)
{
}

SPoint kMouseEvent::ToDevice(const SPoint& point) const
{
    SPoint device = point;
    if (m_pContext && m_pContext->GetSdc())
        m_pContext->GetSdc()->LPtoDP(device);
    return device;
}

bool kMouseEvent::SnapToAxis(const SPoint& anchor)
{
    if (m_bSnapped)
        return true;
    const SPoint before = m_point;
    const SPoint deviceAnchor = ToDevice(anchor);
    const SPoint devicePoint = ToDevice(m_point);
    if (Apart(deviceAnchor.x, devicePoint.x) <= kSnapPixels) {
        m_point.x = anchor.x;
    } else if (Apart(deviceAnchor.y, devicePoint.y) <= kSnapPixels) {
        m_point.y = anchor.y;
    } else {
        double angle = DirectionAngle(m_point, anchor);
        // Folds opposite directions together so that one test serves both ends of an axis: 271
        // degrees becomes 91, which is 1 off vertical.
        if (angle > kPi)
            angle -= kPi;
        const double limit = kSnapDegrees * kDegreesToRadians;
        if (std::fabs(angle - kPiOver2) < limit)
            m_point.x = anchor.x;
        if (angle < limit || angle > kPi - limit)
            m_point.y = anchor.y;
    }
    // A point already lying on the axis has not moved and counts as not snapped, so a later call
    // may still snap it.
    m_bSnapped = m_point != before;
    return m_bSnapped;
}

bool kMouseEvent::SnapToPoint(const SPoint& target)
{
    if (m_bSnapped)
        return false;
    const SPoint deviceTarget = ToDevice(target);
    const SPoint devicePoint = ToDevice(m_point);
    if (Apart(deviceTarget.x, devicePoint.x) <= kSnapPixels && Apart(deviceTarget.y, devicePoint.y) <= kSnapPixels) {
        m_point = target;
        m_bSnapped = true;
    }
    return m_bSnapped;
}
