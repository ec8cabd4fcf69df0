#pragma once
// The zones of a street's stripe component (kSCStrp), of its main stripe and of its axis
// extension, start, end and length each, as a change set keeps them: all a street rebuild
// changes of a stripe it hides in intersections.
#include "common/model/kMemberPart.h"

#include <vector>

class olStrp;

class StripeZonesPart : public kMemberPart
{
public:
    // Empty: a pattern that Take fills from a member.
    StripeZonesPart() = default;

    std::unique_ptr<kMemberPart> Take(kShape& member) const override;
    void Put(kShape& member) const override;
    bool Same(const kMemberPart& other) const override;

private:
    static std::vector<double> ZonesOf(const olStrp& stripe);

    std::vector<double> m_main;
    std::vector<double> m_axis;
};
