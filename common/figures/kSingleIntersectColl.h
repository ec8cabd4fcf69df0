#pragma once
// Keeps one hit: each report replaces the one before, so after a solver call it holds
// the last hit found. Used to find one crossing of two chains.
#include "kIntersectColl.h"

#include <cstdint>

class kSingleIntersectColl : public kIntersectColl
{
    DECLARE_DYNAMIC(kSingleIntersectColl)

public:
    kSingleIntersectColl();

    void OnHit(const SPoint& point, double pos1, double pos2) override;

    // Forgets the hit and sets both bases to 0.
    void Reset();

    SPoint hit;
    double hitPos1 = 0.0;
    double hitPos2 = 0.0;
    int32_t found = 0;
};
