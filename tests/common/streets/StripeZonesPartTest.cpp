// The zones part a street step stages for a stripe: whole as taken (or narrowed to the
// zones a set changes, widened before a later one), narrowed after the step to the run
// of zones the step changed, it puts back the zones of either side bit
// for bit, and a narrowed part is not taken from a stripe whose zones around the run or
// whose count no longer fit it.
#include "common/figures/olLn.h"
#include "common/streets/StreetRebuildCache.h"
#include "common/streets/StripeZonesPart.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/kZone.h"
#include "common/streets/olStrp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kZonedStripeLength = 960.0;

// Zones from (start, end) pairs, on a stripe of kZonedStripeLength.
std::vector<double> Zones(const std::vector<std::pair<double, double>>& spans)
{
    std::vector<double> zones;
    for (const auto& [start, end] : spans)
        zones.insert(zones.end(), {start, end, kZonedStripeLength});
    return zones;
}

std::vector<double> ZonesOf(const olStrp& stripe)
{
    std::vector<double> zones;
    for (const auto& zone : stripe.Zones())
        zones.insert(zones.end(), {zone->start, zone->end, zone->length});
    return zones;
}

class StripeZonesPartTest : public ::testing::Test
{
protected:
    StripeZonesPartTest() : m_stripe(SPoint(0, 0), SPoint(960, 0)) { m_stripe.Place(olLn(SPoint(0, 0), SPoint(960, 0)), 0); }
    void Give(const std::vector<double>& main, const std::vector<double>& axis)
    {
        StreetRebuildCache::SetZones(m_stripe.Stripe(), main);
        StreetRebuildCache::SetZones(m_stripe.AxisExtension(), axis);
    }
    std::unique_ptr<kMemberPart> Take() { return StripeZonesPart().Take(m_stripe); }

    kSCStrp m_stripe;
};

TEST_F(StripeZonesPartTest, NarrowedPartsPutBackEitherSide)
{
    const std::vector<double> axis = Zones({{10, 20}, {300, 320}});
    struct Case {
        std::string name;
        std::vector<double> before;
        std::vector<double> after;
    };
    const std::vector<Case> cases = {
        {"one moved in the middle", Zones({{10, 40}, {100, 140}, {200, 240}, {500, 540}}),
         Zones({{10, 40}, {100, 140}, {210, 250}, {500, 540}})},
        {"one added at the end", Zones({{10, 40}, {100, 140}}), Zones({{10, 40}, {100, 140}, {700, 740}})},
        {"the first taken away", Zones({{10, 40}, {100, 140}, {200, 240}}), Zones({{100, 140}, {200, 240}})},
        {"all new", Zones({{10, 40}}), Zones({{50, 60}, {70, 80}})},
        {"the same", Zones({{10, 40}, {100, 140}}), Zones({{10, 40}, {100, 140}})},
        {"none before", {}, Zones({{10, 40}})},
        {"none after", Zones({{10, 40}, {100, 140}}), {}},
        {"a repeated zone dropped", Zones({{10, 40}, {10, 40}, {10, 40}}), Zones({{10, 40}, {10, 40}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Give(c.before, axis);
        const std::unique_ptr<kMemberPart> before = Take();
        ASSERT_NE(before, nullptr);
        Give(c.after, axis);
        before->Narrow(m_stripe);
        const std::unique_ptr<kMemberPart> after = before->Take(m_stripe);
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(after->Same(*before->Take(m_stripe)));

        before->Put(m_stripe);
        EXPECT_EQ(ZonesOf(m_stripe.Stripe()), c.before);
        EXPECT_EQ(ZonesOf(m_stripe.AxisExtension()), axis);
        EXPECT_TRUE(before->Take(m_stripe)->Same(*before));

        after->Put(m_stripe);
        EXPECT_EQ(ZonesOf(m_stripe.Stripe()), c.after);
        EXPECT_EQ(ZonesOf(m_stripe.AxisExtension()), axis);
        EXPECT_TRUE(after->Take(m_stripe)->Same(*after));
    }
}

// As a street step stages it: taken narrowed when the zones are set, widened before each
// later set in the same step, narrowed at its end; the stripe set is the main one or the
// axis extension.
TEST_F(StripeZonesPartTest, PartTakenWhenSetPutsBackThroughLaterSets)
{
    const std::vector<double> other = Zones({{10, 20}, {300, 320}});
    struct Case {
        std::string name;
        std::vector<double> before;
        std::vector<std::vector<double>> sets;
    };
    const std::vector<Case> cases = {
        {"one moved in the middle", Zones({{10, 40}, {100, 140}, {200, 240}, {500, 540}}),
         {Zones({{10, 40}, {100, 140}, {210, 250}, {500, 540}})}},
        {"the middle, then the first", Zones({{10, 40}, {100, 140}, {200, 240}, {500, 540}}),
         {Zones({{10, 40}, {100, 140}, {210, 250}, {500, 540}}), Zones({{0, 40}, {100, 140}, {210, 250}, {500, 540}})}},
        {"the last, then the first taken away", Zones({{10, 40}, {100, 140}, {200, 240}}),
         {Zones({{10, 40}, {100, 140}, {200, 250}}), Zones({{100, 140}, {200, 250}})}},
        {"changed, then back", Zones({{10, 40}, {100, 140}}), {Zones({{10, 40}, {110, 140}}), Zones({{10, 40}, {100, 140}})}},
        {"the same, then one added", Zones({{10, 40}}), {Zones({{10, 40}}), Zones({{10, 40}, {700, 740}})}},
        {"none, then some, then none", {}, {Zones({{10, 40}}), {}}},
        {"all cleared, then others", Zones({{10, 40}, {100, 140}}), {{}, Zones({{50, 60}})}},
    };
    for (const bool axis : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (axis ? " (axis)" : ""));
            Give(axis ? other : c.before, axis ? c.before : other);
            olStrp& target = axis ? m_stripe.AxisExtension() : m_stripe.Stripe();
            std::unique_ptr<kMemberPart> part;
            for (const std::vector<double>& zones : c.sets) {
                if (const std::unique_ptr<StripeZonesPart> pattern = StripeZonesPart::Setting(target, axis, zones)) {
                    if (part)
                        part->Widen(m_stripe);
                    else
                        part = pattern->Take(m_stripe);
                    ASSERT_NE(part, nullptr);
                }
                StreetRebuildCache::SetZones(target, zones);
            }
            const std::vector<double> after = ZonesOf(target);
            if (!part) {
                EXPECT_EQ(after, c.before);
                continue;
            }
            part->Narrow(m_stripe);
            const std::unique_ptr<kMemberPart> left = part->Take(m_stripe);
            ASSERT_NE(left, nullptr);

            part->Put(m_stripe);
            EXPECT_EQ(ZonesOf(target), c.before);
            EXPECT_EQ(ZonesOf(axis ? m_stripe.Stripe() : m_stripe.AxisExtension()), other);
            EXPECT_TRUE(part->Take(m_stripe)->Same(*part));

            left->Put(m_stripe);
            EXPECT_EQ(ZonesOf(target), after);
        }
    }
}

TEST_F(StripeZonesPartTest, NarrowedPartTellsAStripeThatNoLongerFitsIt)
{
    const std::vector<double> before = Zones({{10, 40}, {100, 140}, {200, 240}, {500, 540}});
    Give(before, {});
    const std::unique_ptr<kMemberPart> part = Take();
    Give(Zones({{10, 40}, {100, 140}, {210, 250}, {500, 540}}), {});
    part->Narrow(m_stripe);
    const std::unique_ptr<kMemberPart> after = part->Take(m_stripe);

    // A zone the run leaves out changed: the part reads differently.
    Give(Zones({{10, 40}, {100, 150}, {210, 250}, {500, 540}}), {});
    const std::unique_ptr<kMemberPart> changedAround = part->Take(m_stripe);
    ASSERT_NE(changedAround, nullptr);
    EXPECT_FALSE(changedAround->Same(*after));

    // Too few zones for the head and tail it passes over: no part, and Put leaves it.
    Give(Zones({{10, 40}, {100, 140}}), {});
    EXPECT_EQ(part->Take(m_stripe), nullptr);
    part->Put(m_stripe);
    EXPECT_EQ(ZonesOf(m_stripe.Stripe()), Zones({{10, 40}, {100, 140}}));

    // A whole part is not the narrowed one.
    EXPECT_FALSE(part->Same(*StripeZonesPart().Take(m_stripe)));
}

} // namespace
