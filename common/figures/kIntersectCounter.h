#pragma once
// Counts hits; the point-in-street test reads the parity of the count.
#include "kIntersectColl.h"

#include <cstdint>

class kIntersectCounter : public kIntersectColl
{
    DECLARE_DYNAMIC(kIntersectCounter)

public:
    kIntersectCounter() = default;

    void OnHit(const SPoint& point, double pos1, double pos2) override;

    int32_t count = 0;
};
