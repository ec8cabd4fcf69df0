#pragma once
// A grip drawn as two short bars across a direction (stripe, median and crosswalk
// boundaries, station lines): a rectangle 10 pixels longer than the grip's square, turned
// so its long sides lie across the direction.
#include "kHandle.h"
#include <array>

class kBarHandle : public kHandle
{
public:
    // The reported point is the grip point.
    kBarHandle(const SPoint& gripPoint, double angle, std::intptr_t data, int cursorId, int cursorPriority,
               int overlapGroup, Sdc& dc);

    // Lines 0-1 and 2-3 in device pixels, 3 pixels wide and green.
    void Draw(Sdc& dc) override;
    // Even-odd test in the four logical points.
    bool HitTest(const SPoint& point) const override;
    // The two lines in world mapping, magenta and 3 pixels wide.
    void DrawHighlight(Sdc& dc);

    double m_dAngle;
    std::array<SPoint, 4> m_devicePoints;
    std::array<SPoint, 4> m_logicalPoints;
};
