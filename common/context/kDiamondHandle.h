#pragma once
// A grip drawn as a diamond whose corners lie 4 pixels from its point.
#include "kHandle.h"
#include <array>

class kDiamondHandle : public kHandle
{
public:
    kDiamondHandle(const SPoint& gripPoint, const SPoint& reportedPoint, std::intptr_t data, int cursorId,
                   int cursorPriority, int overlapGroup, Sdc& dc);

    void Draw(Sdc& dc) override;

    // Device pixels: above, right, below, left of the grip.
    std::array<POINT, 4> m_points;
};
