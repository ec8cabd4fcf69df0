/*
 * Stores the latest hit's point and positions and raises found; while found is 0 the other fields
 * hold only Reset's zeros.
 */
#include "kSingleIntersectColl.h"

IMPLEMENT_DYNAMIC(kSingleIntersectColl, kIntersectColl)

kSingleIntersectColl::kSingleIntersectColl()
{
    Reset();
}

void kSingleIntersectColl::OnHit(const SPoint& point, double pos1, double pos2)
{
    hit = point;
    hitPos1 = pos1;
    hitPos2 = pos2;
    found = 1;
}

void kSingleIntersectColl::Reset()
{
    hitPos1 = 0.0;
    hitPos2 = 0.0;
    found = 0;
    hit.Set(0, 0);
    base1 = 0.0;
    base2 = 0.0;
}
