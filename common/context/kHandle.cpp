/*
 * Gives each grip two footprints, both fixed in the constructor: a square in device pixels for
 * drawing and the same square mapped back to world units for hit testing. SetCursorIfHit goes
 * through the virtual HitTest, so a handle with another outline gets its cursor over that outline.
 * The protected helpers hand subclasses the square's centre and a lengthened, turned copy of it.
 */
#include "kHandle.h"
#include "Sdc.h"
#include "kIntContext.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/services/Cursors.h"

kHandle::kHandle(const SPoint& gripPoint, const SPoint& reportedPoint, std::intptr_t data, int cursorId,
                 int cursorPriority, int overlapGroup, Sdc& dc)
    : m_gripPoint(gripPoint), m_reportedPoint(reportedPoint), m_nCursorId(cursorId),
      m_nCursorPriority(cursorPriority), m_nOverlapGroup(overlapGroup), m_data(data)
{
    // Through the device context itself, so the square follows its present mapping.
    POINT device = gripPoint.ToPOINT();
    dc.CDC::LPtoDP(&device);
    // The far edges get one pixel more because they are exclusive: a grip at device (100, 50)
    // gives 97, 47, 104, 54, seven pixels each way. The sums are made in 64 bits so that a
    // position near the int limits saturates instead of overflowing.
    m_nLeft = LONG(SaturateToInt(static_cast<long long>(device.x) - kHalfSize));
    m_nTop = LONG(SaturateToInt(static_cast<long long>(device.y) - kHalfSize));
    m_nRight = LONG(SaturateToInt(static_cast<long long>(device.x) + kHalfSize + 1));
    m_nBottom = LONG(SaturateToInt(static_cast<long long>(device.y) + kHalfSize + 1));
    RECT world{m_nLeft, m_nTop, m_nRight, m_nBottom};
    dc.CDC::DPtoLP(&world);
    // Normalised with y up, whichever way the mapping turns the device's y.
    m_worldRect = SRect(SPoint(world.left, world.top), SPoint(world.right, world.bottom));
}

kHandle::~kHandle() = default;

void kHandle::Draw(Sdc&)
{
}

bool kHandle::HitTest(const SPoint& point) const
{
    return m_worldRect.Contains(point);
}

void kHandle::SetCursorIfHit(const SPoint& point, kIntContext& context)
{
    if (!HitTest(point))
        return;
    const UINT id = UINT(m_nCursorId);
    const HCURSOR cursor = id >= 0x7F00 && id <= 0x7F85 ? LoadStandardCursor(id) : LoadResourceCursor(id);
    if (cursor)
        context.RequestCursor(cursor, m_nCursorPriority);
}

SPoint kHandle::DeviceCentre() const
{
    return SPoint(int(m_nLeft) + kHalfSize, int(m_nTop) + kHalfSize);
}

std::array<SPoint, 4> kHandle::AcrossDirection(double angle) const
{
    // A direction of pi/2 gives a turn of 0: around (100, 50) the corners are then (92, 47), (109,
    // 47), (109, 54) and (92, 54).
    const double theta = kPiOver2 - angle;
    const SPoint centre = DeviceCentre();
    SPoint p0(int(m_nLeft) - 5, int(m_nTop));
    SPoint p1(int(m_nRight) + 5, int(m_nTop));
    SPoint p3(int(m_nLeft) - 5, int(m_nBottom));
    p0.Rotate(theta, centre);
    p1.Rotate(theta, centre);
    p3.Rotate(theta, centre);
    // Completes the parallelogram from the three turned corners, so it fits them exactly, whatever
    // rounding they took.
    const SPoint p2(SaturateToInt(static_cast<long long>(p1.x) + p3.x - p0.x),
                    SaturateToInt(static_cast<long long>(p1.y) + p3.y - p0.y));
    return {p0, p1, p2, p3};
}
