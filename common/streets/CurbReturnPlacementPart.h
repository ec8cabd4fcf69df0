#pragma once
// A curb return's placement (kCrbRet::Placement) as a change set keeps it: all a street
// rebuild changes of a curb return it moves.
#include "kCrbRet.h"

#include "common/model/kMemberPart.h"

class CurbReturnPlacementPart : public kMemberPart
{
public:
    explicit CurbReturnPlacementPart(const kCrbRet::Placement& placement) : m_placement(placement) {}

    std::unique_ptr<kMemberPart> Take(kShape& member) const override;
    void Put(kShape& member) const override;
    bool Same(const kMemberPart& other) const override;

private:
    kCrbRet::Placement m_placement;
};
