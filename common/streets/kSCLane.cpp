/*
 * Reads and writes a lane as a version, the region's whole record and then the bike-lane byte.
 */
#include "kSCLane.h"

#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"

IMPLEMENT_SERIAL(kSCLane, kSCRgn, 1)

void kSCLane::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // every version reads the same way
    kSCRgn::Serialize(ar);
    if (ar.IsStoring())
        ar << m_bBikeLane;
    else
        ar >> m_bBikeLane;
}
