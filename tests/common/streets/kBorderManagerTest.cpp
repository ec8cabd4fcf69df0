// A border's crossings, and its zones with the rebuild's cache: after one rebuild of two
// streets that stay where they are, the next rebuild's crossings and curb returns may
// differ, and the zones must be those a border without a cache makes of them.
#include "IntersectionTestSupport.h"

#include "common/streets/StreetGrid.h"
#include "common/streets/StreetRebuildCache.h"
#include "common/streets/kBorderManager.h"
#include "common/streets/olStrp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

class kBorderManagerTest : public CrossingStreetsTest
{
protected:
    // A curb return's stretch on A's first edge: from its crossing to its tangent.
    using Covered = std::pair<double, double>;
    struct Step {
        std::vector<double> crossings;
        std::vector<Covered> covered;
    };
    using Zones = std::vector<std::pair<double, double>>;

    // The zones of A's first edge after one rebuild of its border. The curb returns of
    // the last step are moved to the new places, as a rebuild moves them.
    Zones Build(const StreetGrid& grid, const Step& step, StreetRebuildCache* cache)
    {
        kSCStrp& edge = FirstEdge(*m_a);
        m_owned.resize(step.covered.size());
        std::vector<kCrbRet*> corners;
        for (size_t i = 0; i < step.covered.size(); ++i) {
            const Covered& covered = step.covered[i];
            if (m_owned[i])
                m_owned[i]->Update(SPoint(-240, 240), m_a->GetId(), edge, covered.first, covered.second,
                                   m_b->GetId(), FirstEdge(*m_b), 1440, 1560);
            else
                m_owned[i] = std::make_unique<kCrbRet>(SPoint(-240, 240), m_a->GetId(), edge, covered.first,
                                                       covered.second, m_b->GetId(), FirstEdge(*m_b), 1440, 1560);
            corners.push_back(m_owned[i].get());
        }
        kBorderManager border(m_a, &edge);
        for (const double crossing : step.crossings)
            border.AddCrossing(crossing);
        if (cache)
            cache->Begin(grid);
        border.BuildZones(grid, corners, cache);
        if (cache)
            cache->End();
        Zones zones;
        for (const auto& zone : edge.Stripe().Zones())
            zones.emplace_back(zone->start, zone->end);
        return zones;
    }

    std::vector<std::unique_ptr<kCrbRet>> m_owned;
};

// Positions 960 to 1440 of A's first edge lie inside B; the stretches of the cases lie
// before B.
TEST_F(kBorderManagerTest, ZonesWithTheCacheAreThoseWithout)
{
    struct Case {
        const char* name;
        Step first;
        Step second;
        bool zonesChange;
    };
    const Case cases[] = {
        {"the same again", {{300, 600}, {{300, 600}}}, {{300, 600}, {{300, 600}}}, false},
        // Only the curb return changes: the cuts stay, the stretch comes out.
        {"covering less", {{300, 600}, {{300, 600}}}, {{300, 600}, {{300, 350}}}, true},
        {"covering more", {{300, 600}, {{300, 350}}}, {{300, 600}, {{300, 600}}}, true},
        // The curb return comes to cover a stretch beyond cuts that stay.
        {"covering past a cut", {{300, 600, 700}, {{300, 350}}}, {{300, 600, 700}, {{300, 700}}}, true},
        {"and back", {{300, 600, 700}, {{300, 700}}}, {{300, 600, 700}, {{300, 350}}}, true},
        // Only the cuts change: a stretch between 600 and 700 that no curb return covers.
        {"one cut more", {{300, 600}, {{300, 600}}}, {{300, 600, 700}, {{300, 600}}}, true},
        {"one cut less", {{300, 600, 700}, {{300, 600}}}, {{300, 600}, {{300, 600}}}, true},
    };
    const StreetGrid grid({m_a, m_b});
    for (const Case& c : cases) {
        StreetRebuildCache cache;
        m_owned.clear();
        const Zones first = Build(grid, c.first, &cache);
        const Zones cached = Build(grid, c.second, &cache);
        EXPECT_EQ(cached, Build(grid, c.second, nullptr)) << c.name;
        EXPECT_EQ(cached != first, c.zonesChange) << c.name;
    }
}

// A short street laid along A's first edge (its borders run beside the edge and cross it
// nowhere) lies over one sample point of a stretch and not the other: beyond B, of the
// stretch from 1440 to the edge's end at 2400 (a third and two thirds along: 1760 and
// 2080); before B, of the stretch from 0 to 960 (320 and 640). The cuts stay: the answer
// kept for a sample point that a street came to or left is asked again, and the stretches
// kept at the start while those beyond B were asked again still count among those a
// street that comes is looked for near.
TEST_F(kBorderManagerTest, SamplePointsAStreetCameToOrLeftAreAskedAgain)
{
    const Step step{{960, 1440}, {}};
    const olStrp& edge = FirstEdge(*m_a).Stripe();
    const auto along = [&](double from, double to) {
        return AddStreet(edge.PointAtDistance(from), edge.PointAtDistance(to));
    };
    kStrt* overFirst = along(1650, 1900);
    kStrt* overSecond = along(1950, 2250);
    kStrt* overStart = along(500, 800);
    const StreetGrid none({m_a, m_b});
    const StreetGrid first({m_a, m_b, overFirst});
    const StreetGrid second({m_a, m_b, overSecond});
    const StreetGrid secondAndStart({m_a, m_b, overSecond, overStart});
    const struct {
        const char* name;
        std::vector<const StreetGrid*> grids;
    } cases[] = {
        {"a street leaves the second sample point", {&second, &none}},
        {"a street comes to the second sample point", {&none, &second}},
        {"a street leaves the first sample point", {&first, &none}},
        {"a street comes to the first sample point", {&none, &first}},
        {"then a street comes to a stretch kept at the start", {&none, &second, &secondAndStart}},
    };
    for (const auto& c : cases) {
        StreetRebuildCache cache;
        m_owned.clear();
        Zones before = Build(*c.grids.front(), step, &cache);
        for (size_t i = 1; i < c.grids.size(); ++i) {
            const Zones cached = Build(*c.grids[i], step, &cache);
            const Zones plain = Build(*c.grids[i], step, nullptr);
            EXPECT_EQ(cached, plain) << c.name << ", step " << i;
            EXPECT_NE(plain, before) << c.name << ", step " << i;
            before = plain;
        }
    }
}

// The stripe's zones changed outside the rebuild (an undo puts back others): a rebuild of
// the same crossings and curb returns, which would keep the zones the stripe was given,
// gives them again, as the border without a cache does.
TEST_F(kBorderManagerTest, AStripeThatNoLongerHoldsItsZonesGetsThemAgain)
{
    const Step step{{300, 600, 960, 1440}, {{300, 600}}};
    const struct {
        const char* name;
        std::function<void(olStrp&)> change;
    } cases[] = {
        {"zones cleared", [](olStrp& stripe) { stripe.ClearZones(); }},
        {"other zones", [](olStrp& stripe) { stripe.SetZones(std::vector<double>{100, 200, stripe.GetLength()}); }},
    };
    const StreetGrid grid({m_a, m_b});
    for (const auto& c : cases) {
        StreetRebuildCache cache;
        m_owned.clear();
        const Zones first = Build(grid, step, &cache);
        ASSERT_FALSE(first.empty()) << c.name;
        c.change(FirstEdge(*m_a).Stripe());
        EXPECT_EQ(Build(grid, step, &cache), first) << c.name;
        EXPECT_EQ(Build(grid, step, nullptr), first) << c.name;
    }
}

// Each stretch between cuts whose sample point (a third, two thirds along) lies under a
// curb return is hidden, however the curb returns' stretches lie among each other.
TEST_F(kBorderManagerTest, CurbReturnsHideTheStretchesTheyCover)
{
    struct Case {
        const char* name;
        std::vector<Covered> covered;
        Zones zones;
    };
    const Case cases[] = {
        {"two apart", {{100, 200}, {400, 450}}, {{100, 200}, {400, 500}}},
        {"given backwards, out of order", {{450, 400}, {100, 200}}, {{100, 200}, {400, 500}}},
        {"a short one inside a long one", {{100, 600}, {150, 160}}, {{100, 600}}},
        {"between the sample points", {{180, 190}}, {}},
    };
    const StreetGrid grid({m_a, m_b});
    for (const Case& c : cases) {
        const Step step{{100, 200, 300, 400, 500, 600, 700, 800, 900}, c.covered};
        for (const bool cached : {false, true}) {
            StreetRebuildCache cache;
            Zones zones;
            // The zones before B.
            for (const auto& zone : Build(grid, step, cached ? &cache : nullptr)) {
                if (zone.first < 900)
                    zones.push_back(zone);
            }
            EXPECT_EQ(zones, c.zones) << c.name << (cached ? " (cache)" : "");
        }
    }
}

// Crossings come in any order, the border keeps them ascending, each value once: in
// order, just before the last one, far back, at the front, again.
TEST_F(kBorderManagerTest, CrossingsStayAscendingEachOnce)
{
    const std::vector<std::vector<double>> orders{
        {100, 200, 300},
        {300, 200, 100},
        {100, 300, 200, 400, 350},
        {500, 600, 700, 150, 650, 100},
        {200, 200, 100, 100, 300, 150, 150},
        {0, 2400, 1200, 600, 1800, 900, 2100, 300},
    };
    for (const std::vector<double>& order : orders) {
        kBorderManager border(m_a, &FirstEdge(*m_a));
        for (const double crossing : order)
            border.AddCrossing(crossing);
        std::vector<double> expected = order;
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(border.Crossings(), expected) << ::testing::PrintToString(order);
    }
}

} // namespace
