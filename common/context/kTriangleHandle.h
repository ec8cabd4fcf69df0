#pragma once
// A grip drawn as a triangle pointing along a direction: its base the top side of the
// grip's square lengthened by 5 pixels each way, its apex the middle of the opposite
// side, all turned by the direction.
#include "kHandle.h"
#include <array>

class kTriangleHandle : public kHandle
{
public:
    kTriangleHandle(const SPoint& gripPoint, const SPoint& reportedPoint, double angle, std::intptr_t data,
                    int cursorId, int cursorPriority, int overlapGroup, Sdc& dc);

    void Draw(Sdc& dc) override;
    // Even-odd test in the three logical points: only inside the triangle.
    bool HitTest(const SPoint& point) const override;

    double m_dAngle;
    std::array<SPoint, 3> m_devicePoints;
    std::array<SPoint, 3> m_logicalPoints;
};
