/*
 * Gives receivers settable bases, while hits leave no trace unless a subclass overrides OnHit.
 */
#include "kIntersectColl.h"

IMPLEMENT_SERIAL(kIntersectColl, CObject, 1)

void kIntersectColl::Serialize(CArchive&)
{
}

void kIntersectColl::SetBase1(double base)
{
    base1 = base;
}

void kIntersectColl::SetBase2(double base)
{
    base2 = base;
}

void kIntersectColl::OnHit(const SPoint&, double, double)
{
}
