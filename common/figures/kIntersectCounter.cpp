/*
 * Tallies every reported hit, ignoring its point and both positions.
 */
#include "kIntersectCounter.h"

IMPLEMENT_DYNAMIC(kIntersectCounter, kIntersectColl)

void kIntersectCounter::OnHit(const SPoint&, double, double)
{
    ++count;
}
