/*
 * Stores a divider's kind after the region's record and turns a kind number into its display text.
 */
#include "kSCDiv.h"

#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"

#include <array>

IMPLEMENT_SERIAL(kSCDiv, kSCRgn, 1)

void kSCDiv::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // every version reads the same way
    kSCRgn::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nDividerType;
    else
        ar >> m_nDividerType;
}

std::string kSCDiv::KindName(int kind)
{
    static const std::array<const char*, 5> names = {"None", "Raised/Depressed", "2-Way Left Turn Lane", "Painted", ""};
    // Kind 4 has an empty name, so it reads the same as a number out of range.
    if (kind < 0 || kind >= static_cast<int>(names.size()))
        return {};
    return names[static_cast<size_t>(kind)];
}
