// What the rebuild cache keeps from one rebuild to the next: of the layer's curb returns,
// whether it finds them as the last rebuild left them, and the union of their bounds
// worked out from those that moved, which must be the walk over all of them; of a
// stripe's zones, that a stripe left alone holds what giving it the zones would leave.
#include "StripeTestSupport.h"

#include "common/figures/olLn.h"
#include "common/model/kShapeList.h"
#include "common/streets/StreetGrid.h"
#include "common/streets/StreetRebuildCache.h"
#include "common/streets/kCrbRet.h"
#include "common/streets/olStrp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class StreetRebuildCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Nine small corners on a grid 1000 apart.
        for (int i = 0; i < 9; ++i)
            m_owned.push_back(Corner(SPoint(1000 * (i % 3), 1000 * (i / 3)), 40));
        for (const auto& c : m_owned)
            m_list.push_back(c.get());
    }
    static std::unique_ptr<kCrbRet> Corner(const SPoint& apex, int reach)
    {
        auto c = std::make_unique<kCrbRet>();
        Place(*c, apex, reach);
        return c;
    }
    // Tangents reach out right and up from the apex.
    static void Place(kCrbRet& c, const SPoint& apex, int reach)
    {
        kCrbRet::Placement placement = c.GetPlacement();
        placement.apex = apex;
        placement.tangent1 = SPoint(apex.x + reach, apex.y);
        placement.tangent2 = SPoint(apex.x, apex.y + reach);
        c.SetPlacement(placement);
    }
    // A rebuild over no streets that keeps the curb returns, moving them as it goes
    // (move); whether it found them as the last one left them.
    bool Rebuild(const std::function<void()>& move = {}, bool kept = true)
    {
        const StreetGrid streets(std::vector<kStrt*>{});
        m_cache.Begin(streets);
        m_cache.OpenOld(m_list);
        const bool asLeft = m_cache.OldAsLeft();
        if (move)
            move();
        m_cache.SetOldKept(kept);
        m_cache.End();
        return asLeft;
    }
    SRect Walked() const
    {
        SRect result;
        for (const kCrbRet* c : m_list) {
            SRect bounds;
            c->GetBounds(bounds);
            kShapeList::UniteBounds(result, bounds);
        }
        return result;
    }
    kCrbRet& At(size_t i) { return *m_list[i]; }

    std::vector<std::unique_ptr<kCrbRet>> m_owned;
    std::vector<kCrbRet*> m_list;
    StreetRebuildCache m_cache;
};

// Moves in the rebuild and between rebuilds, of corners inside and at the union's edges,
// each followed by a rebuild: the union is the walk's, and the corners are found as the
// last rebuild left them unless one changed between the two.
TEST_F(StreetRebuildCacheTest, CurbReturnBoundsAreTheWalksOverAll)
{
    SRect bounds;
    EXPECT_FALSE(m_cache.CurbReturnBounds(bounds)) << "before any rebuild";
    EXPECT_FALSE(Rebuild());
    ASSERT_TRUE(m_cache.CurbReturnBounds(bounds));
    EXPECT_EQ(bounds, Walked());

    std::unique_ptr<kCrbRet> elsewhere;
    const struct {
        std::string name;
        std::function<void()> inRebuild;
        std::function<void()> before;
        bool asLeft;
    } steps[] = {
        {"nothing moves", {}, {}, true},
        {"the middle one moves a little", [&] { Place(At(4), SPoint(1010, 990), 40); }, {}, true},
        {"one moves out past the left edge", [&] { Place(At(3), SPoint(-500, 1000), 40); }, {}, true},
        {"the only one at the left edge moves back in", [&] { Place(At(3), SPoint(0, 1000), 40); }, {}, true},
        {"one at the top edge shared with others moves down", [&] { Place(At(7), SPoint(1000, 1500), 40); }, {},
         true},
        {"the last two at the top edge move down",
         [&] {
             Place(At(6), SPoint(0, 1500), 40);
             Place(At(8), SPoint(2000, 1500), 40);
         },
         {}, true},
        {"one moves out as another moves in",
         [&] {
             Place(At(2), SPoint(1900, 100), 40);
             Place(At(0), SPoint(-300, -300), 40);
         },
         {}, true},
        {"one shrinks to the null rectangle", [&] { Place(At(0), SPoint(0, 0), 0); }, {}, true},
        {"and grows back", [&] { Place(At(0), SPoint(-100, -100), 40); }, {}, true},
        {"every one moves",
         [&] {
             for (size_t i = 0; i < m_list.size(); ++i)
                 Place(At(i), SPoint(700 * int(i), -200 * int(i)), 30);
         },
         {}, true},
        {"a curb return of another layer is made", {}, [&] { elsewhere = Corner(SPoint(9000, 9000), 40); }, true},
        {"another layer's curb return moves", {}, [&] { Place(*elsewhere, SPoint(-9000, 0), 40); }, true},
        {"one moves between rebuilds", {}, [&] { Place(At(5), SPoint(5000, 5000), 40); }, false},
        {"the list comes in another order", {}, [&] { std::swap(m_list[1], m_list[2]); }, false},
        {"one moves between rebuilds and another in it", [&] { Place(At(1), SPoint(300, 200), 10); },
         [&] { Place(At(8), SPoint(-4000, 0), 40); }, false},
    };
    for (const auto& step : steps) {
        if (step.before)
            step.before();
        EXPECT_EQ(Rebuild(step.inRebuild), step.asLeft) << step.name;
        ASSERT_TRUE(m_cache.CurbReturnBounds(bounds)) << step.name;
        EXPECT_EQ(bounds, Walked()) << step.name;
    }

    // A rebuild that made or removed curb returns knows them no longer, nor the next.
    Rebuild({}, false);
    EXPECT_FALSE(m_cache.CurbReturnBounds(bounds));
    EXPECT_FALSE(Rebuild());
    ASSERT_TRUE(m_cache.CurbReturnBounds(bounds));
    EXPECT_EQ(bounds, Walked());
}

// The zones a stripe holds and the working segments it draws, to the bit (none: a drawing
// builds them from its segments and zones).
Bytes HeldAndDrawn(olStrp& stripe)
{
    return StoreBytes([&](CArchive& ar) {
        ar << std::int32_t(stripe.Zones().size());
        for (const auto& zone : stripe.Zones())
            ar << zone->start << zone->end << zone->length;
        const_cast<kSPArray&>(stripe.Expanded()).Serialize(ar);
    });
}

// Two dashed segments, the second from the middle: a stripe with a boundary.
std::unique_ptr<olStrp> TwoSegmentStripe()
{
    auto stripe = std::make_unique<olStrp>(new olLn(SPoint(0, 0), SPoint(1000, 0)));
    kSPArray segments;
    segments.Add(new kStrpPtrn(0.0, kStrpPtrn::kDash, 0, 100.0, 50.0, 100.0, 0.0));
    segments.Add(new kStrpPtrn(0.5, kStrpPtrn::kDash, 0, 60.0, 40.0, 60.0, 0.0));
    stripe->SetPatterns(segments);
    return stripe;
}

// The stripe's record as the first version wrote it, its working segments in place of its
// zones (it has none): one solid line, which its segments do not give.
Bytes OldRecord(olStrp& stripe)
{
    const Bytes now = StoreBytes([&](CArchive& ar) { stripe.Serialize(ar); });
    EXPECT_EQ(Bytes(now.end() - 2, now.end()), Word(0)) << "no zones";
    // The segments' class is the third object of the record, after the profile's class and
    // the profile.
    return Concat({Bytes{1}, Bytes(now.begin() + 1, now.end() - 2), Word(1), Word(0x8003),
                   SegmentRecord(kStrpPtrn(0.0, kStrpPtrn::kSingleSolid, 0, 0.0, 0.0, 0.0, 0.0))});
}

// A border's stripe given the same zones by two rebuilds, written by other hands in
// between: what the second rebuild leaves is what the plain path leaves on a twin (the
// zones cleared and set each time, as outside a rebuild), and a stripe nobody wrote is
// left alone.
TEST(StreetRebuildCacheZonesTest, AStripeWrittenBetweenRebuildsEndsAsOnThePlainPath)
{
    const std::vector<double> zones = {300.0, 400.0, 1000.0, 600.0, 700.0, 1000.0};
    const StreetRebuildCache::StripeKey border = StreetRebuildCache::KeyOf(7, 3);
    const struct {
        const char* what;
        std::vector<double> zones;
        std::function<void(olStrp&)> write;
        bool leftAlone;
    } cases[] = {
        {"nothing written", zones, [](olStrp&) {}, true},
        // The same ends over another length: other fractions of the stripe.
        {"zones of another length", zones,
         [](olStrp& s) { s.SetZones(std::vector<double>{300.0, 400.0, 2000.0, 600.0, 700.0, 2000.0}); }, false},
        // The boundary grip moves a segment's start and leaves the working segments.
        {"a boundary moved by its grip", zones,
         [](olStrp& s) { s.MoveGrip(SPoint(800, 0), olStrp::kGripBoundary, 1, 0.0); }, false},
        // Its segments and (no) zones as the rebuild left them, but the working segments it
        // stored, which it draws until its zones are given.
        {"read from a first-version record", {},
         [](olStrp& s) {
             const Bytes old = OldRecord(s);
             EXPECT_EQ(LoadBytes(old, [&](CArchive& ar) { s.Serialize(ar); }), 0u);
             EXPECT_FALSE(s.Expanded().IsEmpty());
         },
         false},
    };
    for (const auto& c : cases) {
        StreetRebuildCache cache;
        const StreetGrid streets(std::vector<kStrt*>{});
        const auto rebuild = [&](olStrp& stripe) {
            cache.Begin(streets);
            ASSERT_TRUE(cache.Enabled()) << c.what;
            cache.ApplyZones(border, stripe, c.zones);
            cache.End();
        };
        const auto kept = TwoSegmentStripe();
        const auto plain = TwoSegmentStripe();
        rebuild(*kept);
        StreetRebuildCache::SetZones(*plain, c.zones);
        c.write(*kept);
        c.write(*plain);
        const std::uint64_t written = kept->ZonesStamp();
        rebuild(*kept);
        StreetRebuildCache::SetZones(*plain, c.zones);
        EXPECT_EQ(HeldAndDrawn(*kept), HeldAndDrawn(*plain)) << c.what;
        EXPECT_EQ(kept->ZonesStamp() == written, c.leftAlone) << c.what;
    }
}

} // namespace
