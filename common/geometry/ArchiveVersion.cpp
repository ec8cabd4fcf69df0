/*
 * Writes or reads the one-byte class version, depending on the archive's direction.
 */
#include "ArchiveVersion.h"
#include "platform/base/CArchive.h"

BYTE ArchiveVersion(CArchive& ar, BYTE currentVersion)
{
    if (ar.IsStoring()) {
        ar << currentVersion;
        return currentVersion;
    }
    BYTE stored = 0;
    ar >> stored;
    return stored;
}
