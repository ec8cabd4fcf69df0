// The union kept while rectangles come and go is, whenever it says it is known, the one
// kShapeList unites from those held; it stays known unless the last on a side went.
#include "common/model/kShapeList.h"
#include "common/streets/BoundsUnion.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

SRect Walked(const std::vector<SRect>& rects)
{
    SRect result;
    for (const SRect& rect : rects)
        kShapeList::UniteBounds(result, rect);
    return result;
}

// Rectangles on a few coordinates, so that many share sides, the null one among them,
// come and go at random.
TEST(BoundsUnion, WhenKnownIsTheUnionOfThoseHeld)
{
    std::mt19937 random(5);
    const auto coordinate = [&] { return int(random() % 7u) - 3; };
    std::vector<SRect> held;
    BoundsUnion kept;
    int known = 0;
    for (int step = 0; step < 4000; ++step) {
        if (held.empty() || random() % 2u == 0) {
            int left = coordinate();
            int bottom = coordinate();
            SRect rect(left, bottom + int(random() % 3u), left + int(random() % 3u), bottom);
            if (random() % 20u == 0)
                rect = SRect();
            held.push_back(rect);
            kept.Add(rect);
        } else {
            const size_t at = random() % held.size();
            kept.Remove(held[at]);
            held.erase(held.begin() + long(at));
        }
        if (kept.Known()) {
            ++known;
            ASSERT_EQ(kept.Bounds(), Walked(held)) << "step " << step;
        } else {
            // Worked out again from all of them, in one pass or one by one.
            if (step % 2 == 0) {
                kept.Assign(held);
            } else {
                kept.Clear();
                for (const SRect& rect : held)
                    kept.Add(rect);
            }
            ASSERT_TRUE(kept.Known());
            ASSERT_EQ(kept.Bounds(), Walked(held)) << "step " << step;
        }
    }
    // Most steps keep it known.
    EXPECT_GT(known, 3000);
}

// A rectangle whose left lies right of its right makes the union hang on the order: it is
// not known from then on, until all are united again without it.
TEST(BoundsUnion, AReversedRectangleLeavesItUnknown)
{
    BoundsUnion kept;
    kept.Add(SRect(0, 5, 5, 0));
    ASSERT_TRUE(kept.Known());
    const SRect reversed(4, 3, 2, 1);
    kept.Add(reversed);
    EXPECT_FALSE(kept.Known());
    kept.Remove(reversed);
    EXPECT_FALSE(kept.Known());
    kept.Assign({SRect(0, 5, 5, 0), reversed});
    EXPECT_FALSE(kept.Known());
    kept.Assign({SRect(0, 5, 5, 0)});
    EXPECT_TRUE(kept.Known());
    EXPECT_EQ(kept.Bounds(), SRect(0, 5, 5, 0));
}

} // namespace
