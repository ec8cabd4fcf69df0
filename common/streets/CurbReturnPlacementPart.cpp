/*
 * Copies the placement out of a curb return, writes it back and compares two such copies; a member
 * or part of another type gives null, no change or false.
 */
#include "CurbReturnPlacementPart.h"

std::unique_ptr<kMemberPart> CurbReturnPlacementPart::Take(kShape& member) const
{
    auto* corner = dynamic_cast<kCrbRet*>(&member);
    return corner ? std::make_unique<CurbReturnPlacementPart>(corner->GetPlacement()) : nullptr;
}

void CurbReturnPlacementPart::Put(kShape& member) const
{
    if (auto* corner = dynamic_cast<kCrbRet*>(&member))
        corner->SetPlacement(m_placement);
}

bool CurbReturnPlacementPart::Same(const kMemberPart& other) const
{
    const auto* placed = dynamic_cast<const CurbReturnPlacementPart*>(&other);
    return placed && placed->m_placement == m_placement;
}
