/*
 * Reads or writes the version first, then the value, in one shared routine.
 */
#include "kConn.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"

IMPLEMENT_SERIAL(kConn, CObject, 1)

void kConn::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    if (ar.IsStoring())
        ar << m_nValue;
    else
        ar >> m_nValue;
}
