// What the rebuild cache keeps of the layer's curb returns from one rebuild to the next:
// whether it finds them as the last rebuild left them, and the union of their bounds
// worked out from those that moved, which must be the walk over all of them.
#include "common/model/kShapeList.h"
#include "common/streets/StreetGrid.h"
#include "common/streets/StreetRebuildCache.h"
#include "common/streets/kCrbRet.h"

#include <gtest/gtest.h>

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

} // namespace
