/*
 * Stores and reads a zone's three distances in one fixed order.
 */
#include "kZone.h"

#include "platform/base/CArchive.h"

IMPLEMENT_SERIAL(kZone, CObject, 1)

void kZone::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << start << end << length;
    else
        ar >> start >> end >> length;
}
