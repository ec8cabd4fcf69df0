#pragma once
// The zones of a street's stripe component (kSCStrp), of its main stripe and of its axis
// extension, start, end and length each, as a change set keeps them: all a street rebuild
// changes of a stripe it hides in intersections. Narrowed, it keeps of each list only
// the run of zones between those the step left as they were (a step moves the zones of
// one crossing on a stripe that crosses many), with a hash of the zones around the run.
#include "common/model/kMemberPart.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class olStrp;

class StripeZonesPart : public kMemberPart
{
public:
    // Empty: a pattern that Take fills from a member.
    StripeZonesPart() = default;

    // The pattern that takes of the stripe (the axis extension: axis) only the zones
    // that setting these (three numbers a zone) changes; null when it changes none.
    static std::unique_ptr<StripeZonesPart> Setting(const olStrp& stripe, bool axis, const std::vector<double>& zones);
    // The same given the ends of the stripe's list that those zones leave as they are
    // (SameEnds).
    static std::unique_ptr<StripeZonesPart> Setting(const olStrp& stripe, bool axis, const std::vector<double>& zones,
                                                    std::pair<std::size_t, std::size_t> ends);
    // How many zones at the head and at the tail of the stripe's list hold those given
    // (three numbers a zone) bit for bit; together no more than either list has.
    static std::pair<std::size_t, std::size_t> SameEnds(const olStrp& stripe, const std::vector<double>& zones);

    std::unique_ptr<kMemberPart> Take(kShape& member) const override;
    void Put(kShape& member) const override;
    bool Same(const kMemberPart& other) const override;
    void Narrow(const kShape& member) override;
    void Widen(const kShape& member) override;

private:
    // One stripe's zones (three numbers each): the run from zone head on, with tail zones
    // after it that are not kept, and the hash of the zones around the run.
    struct Run {
        std::size_t head = 0;
        std::size_t tail = 0;
        std::uint64_t around = 0;
        std::vector<double> zones;
    };
    // The run of the stripe's zones that this run's head and tail leave; false when the
    // stripe has fewer zones than they pass over.
    static bool RunOf(const olStrp& stripe, const Run& shape, Run& run);
    static void PutRun(olStrp& stripe, const Run& run);
    static bool SameRun(const Run& a, const Run& b);
    static void NarrowRun(Run& run, const olStrp& stripe);
    static void WidenRun(Run& run, const olStrp& stripe);

    Run m_main;
    Run m_axis;
};
