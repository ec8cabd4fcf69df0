/*
 * Serializes points through the counted-array helper; both lambdas must keep x before y.
 */
#include "CPointArray.h"

IMPLEMENT_SERIAL(CPointArray, CObject, 0)

void CPointArray::Serialize(CArchive& ar)
{
    SerializeCounted(
        ar, 2 * sizeof(LONG), [](CArchive& a, const POINT& p) { a << p.x << p.y; },
        [](CArchive& a, POINT& p) { a >> p.x >> p.y; });
}
