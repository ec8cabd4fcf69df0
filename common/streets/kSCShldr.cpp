#include "kSCShldr.h"

#include "common/geometry/ArchiveVersion.h"

IMPLEMENT_SERIAL(kSCShldr, kSCRgn, 1)

void kSCShldr::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // every version reads the same way
    kSCRgn::Serialize(ar);
}
