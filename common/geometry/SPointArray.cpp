#include "SPointArray.h"

IMPLEMENT_SERIAL(SPointArray, CObject, 0)

void SPointArray::Serialize(CArchive& ar)
{
    // A point with an unknown tag occupies only its tag byte.
    SerializeCounted(
        ar, 1, [](CArchive& a, const SPoint& p) { p.Store(a); }, [](CArchive& a, SPoint& p) { p.Load(a); });
}
