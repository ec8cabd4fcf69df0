/*
 * Serializes doubles through the counted-array helper, with one lambda for each direction.
 */
#include "CDoubleArray.h"

IMPLEMENT_SERIAL(CDoubleArray, CObject, 0)

void CDoubleArray::Serialize(CArchive& ar)
{
    SerializeCounted(
        ar, sizeof(double), [](CArchive& a, const double& v) { a << v; }, [](CArchive& a, double& v) { a >> v; });
}
