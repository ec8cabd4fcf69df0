#pragma once
#include "platform/base/CArchive.h"
#include "platform/base/WinTypes.h"

// The class version byte at the head of a class's own data: storing writes the
// current version and returns it; loading returns the stored one. Inline: every object
// of a drawing passes here, once for each class in its chain.
inline BYTE ArchiveVersion(CArchive& ar, BYTE currentVersion)
{
    if (ar.IsStoring()) {
        ar << currentVersion;
        return currentVersion;
    }
    BYTE stored = 0;
    ar >> stored;
    return stored;
}
