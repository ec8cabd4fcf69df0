/*
 * Works out the four corners of a diamond grip once, in the constructor, from the device square
 * the base class has already set, and Draw hands them on unchanged.
 */
#include "kDiamondHandle.h"
#include "Sdc.h"

kDiamondHandle::kDiamondHandle(const SPoint& gripPoint, const SPoint& reportedPoint, std::intptr_t data,
                               int cursorId, int cursorPriority, int overlapGroup, Sdc& dc)
    : kHandle(gripPoint, reportedPoint, data, cursorId, cursorPriority, overlapGroup, dc)
{
    const SPoint c = DeviceCentre();
    // With a half size of 3 the reach is 4: a centre of (100, 50) gives (100, 46), (104, 50),
    // (100, 54) and (96, 50).
    constexpr int reach = kHalfSize + 1;
    m_points = {POINT{c.x, c.y - reach}, POINT{c.x + reach, c.y}, POINT{c.x, c.y + reach},
                POINT{c.x - reach, c.y}};
}

void kDiamondHandle::Draw(Sdc& dc)
{
    dc.DevicePolygon(m_points.data(), int(m_points.size()));
}
