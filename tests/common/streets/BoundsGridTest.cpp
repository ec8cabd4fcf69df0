#include "common/geometry/SPoint.h"
#include "common/streets/BoundsGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

struct BoundsGridCase {
    std::string name;
    std::vector<SRect> rects;
};

// SRect(left, top, right, bottom) with y up.
std::vector<BoundsGridCase> BoundsGridCases()
{
    return {
        {"none", {}},
        {"one point", {SRect(5, 5, 5, 5)}},
        // A 2 x 2 grid over x 0..99: the column boundary lies between 49 and 50; rectangles
        // end and start on either side of it and on it.
        {"edges on the cell boundary",
         {SRect(0, 99, 49, 0), SRect(50, 99, 99, 0), SRect(49, 50, 50, 49), SRect(50, 49, 50, 49)}},
        // Lines of no height or width (the bounds of straight borders), crossing.
        {"lines",
         {SRect(-1000, 0, 20000, 0), SRect(0, 20000, 0, -1000), SRect(-1000, 2000, 20000, 2000),
          SRect(2000, 20000, 2000, -1000), SRect(-1000, 4000, 20000, 4000)}},
        // One street across everything among many small ones.
        {"very long",
         {SRect(-30000, 10, 30000, -10), SRect(-5, 5, 5, -5), SRect(100, 300, 200, 200), SRect(-29990, 20, -29980, 0),
          SRect(29980, 0, 29990, -20), SRect(0, 5000, 10, 4990), SRect(-7, 7, 7, -7), SRect(1, 1, 1, 1),
          SRect(12000, 11, 12001, 9)}},
        // The whole coordinate range: cell arithmetic must not overflow.
        {"extremes", {SRect(INT_MIN, INT_MAX, INT_MAX, INT_MIN), SRect(INT_MIN, INT_MIN, INT_MIN, INT_MIN),
                      SRect(INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX - 1), SRect(0, 0, 0, 0)}},
        // Rectangles over one another across several cells each way.
        {"stacked",
         {SRect(0, 1000, 1000, 0), SRect(100, 900, 900, 100), SRect(200, 300, 800, 250), SRect(250, 800, 300, 100),
          SRect(-50, 620, 1050, 600)}},
        // A rectangle turned inside out holds nothing and is never offered.
        {"inside out", {SRect(10, 0, 0, 10), SRect(0, 10, 10, 0), SRect(20, 30, 10, 40)}},
    };
}

// Every coordinate that matters: each edge, one beyond, and a few between.
std::vector<int> BoundsGridProbes(const std::vector<SRect>& rects, bool xAxis)
{
    std::set<long long> values{0, 1, -1, 25, 49, 50, 51, 100, INT_MIN, INT_MAX};
    for (const SRect& r : rects) {
        for (long long v : xAxis ? std::vector<long long>{r.left, r.right} : std::vector<long long>{r.bottom, r.top}) {
            for (long long d : {-1LL, 0LL, 1LL})
                values.insert(v + d);
        }
    }
    std::vector<int> out;
    for (long long v : values) {
        if (v >= INT_MIN && v <= INT_MAX)
            out.push_back(static_cast<int>(v));
    }
    return out;
}

bool HoldsAnyPoint(const SRect& r)
{
    return r.left <= r.right && r.bottom <= r.top;
}

// Every rectangle that holds a point is found in the point's cell, every rectangle that
// meets a rectangle among its cells; the answers ascend, without repeats.
TEST(BoundsGridTest, AnswersHoldEveryRectangleThatMeetsTheQuestion)
{
    for (const BoundsGridCase& c : BoundsGridCases()) {
        SCOPED_TRACE(c.name);
        const BoundsGrid grid(c.rects);
        const std::vector<int> xs = BoundsGridProbes(c.rects, true);
        const std::vector<int> ys = BoundsGridProbes(c.rects, false);
        for (int x : xs) {
            for (int y : ys) {
                const SPoint point(x, y);
                const auto near = grid.Near(point);
                EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
                for (size_t i = 0; i < c.rects.size(); ++i) {
                    const bool found = std::find(near.begin(), near.end(), int(i)) != near.end();
                    if (HoldsAnyPoint(c.rects[i]) && c.rects[i].Contains(point)) {
                        EXPECT_TRUE(found) << "rect " << i << " at " << x << "," << y;
                    }
                    if (!HoldsAnyPoint(c.rects[i])) {
                        EXPECT_FALSE(found) << "rect " << i;
                    }
                }
            }
        }
        std::vector<int> near;
        std::vector<SRect> questions = c.rects;
        questions.push_back(SRect(-1, 1, 1, -1));
        questions.push_back(SRect(49, 99, 49, 0));
        questions.push_back(SRect(INT_MIN, INT_MAX, INT_MAX, INT_MIN));
        for (const SRect& q : questions) {
            grid.Near(q, near);
            EXPECT_TRUE(std::adjacent_find(near.begin(), near.end(), std::greater_equal<int>()) == near.end());
            for (size_t i = 0; i < c.rects.size(); ++i) {
                const bool found = std::find(near.begin(), near.end(), int(i)) != near.end();
                if (HoldsAnyPoint(q) && HoldsAnyPoint(c.rects[i]) && c.rects[i].Intersects(q)) {
                    EXPECT_TRUE(found) << "rect " << i;
                }
                if (!HoldsAnyPoint(c.rects[i]) || !HoldsAnyPoint(q)) {
                    EXPECT_FALSE(found) << "rect " << i;
                }
            }
        }
    }
}

// The pairs are exactly the pairs of rectangles that meet, edges included, each once, the
// partners of each rectangle ascending.
TEST(BoundsGridTest, PairsAreThoseThatMeet)
{
    std::vector<BoundsGridCase> cases = BoundsGridCases();
    // Many crossing lines and small boxes, each meeting several others in several cells.
    BoundsGridCase many{"many", {}};
    for (int k = 0; k < 12; ++k) {
        many.rects.push_back(SRect(-1000, 700 * k, 9000, 700 * k));
        many.rects.push_back(SRect(750 * k, 9000, 750 * k, -1000));
        many.rects.push_back(SRect(750 * k - 20, 700 * k + 20, 750 * k + 20, 700 * k - 20));
    }
    cases.push_back(many);
    // The same listed the other way: cells meet each rectangle's partners out of order.
    many.name = "many, listed backwards";
    std::reverse(many.rects.begin(), many.rects.end());
    cases.push_back(many);
    for (const BoundsGridCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BoundsGrid grid(c.rects);
        std::vector<int> start;
        std::vector<int> partners;
        grid.Pairs(start, partners);
        ASSERT_EQ(start.size(), c.rects.size() + 1);
        for (size_t i = 0; i < c.rects.size(); ++i) {
            std::vector<int> expected;
            for (size_t j = i + 1; j < c.rects.size(); ++j) {
                if (HoldsAnyPoint(c.rects[i]) && HoldsAnyPoint(c.rects[j]) && c.rects[i].Intersects(c.rects[j]))
                    expected.push_back(int(j));
            }
            EXPECT_EQ(std::vector<int>(partners.begin() + start[i], partners.begin() + start[i + 1]), expected)
                << "rect " << i;
        }
    }
}

// Pairs patched after a few rectangles moved are the pairs of a grid made afresh: moved
// into and out of others, grown over many, turned into one that holds no point and back,
// first and last of the list, and none moved at all.
TEST(BoundsGridTest, PatchedPairsAreThePairsOfTheMovedRectangles)
{
    std::vector<SRect> rects;
    for (int k = 0; k < 10; ++k) {
        rects.push_back(SRect(-1000, 700 * k, 9000, 700 * k));
        rects.push_back(SRect(750 * k, 9000, 750 * k, -1000));
        rects.push_back(SRect(750 * k - 20, 700 * k + 20, 750 * k + 20, 700 * k - 20));
    }
    rects.push_back(SRect(1, 0, 0, 0));
    struct Move {
        const char* name;
        std::vector<std::pair<int, SRect>> moves;
    };
    const int last = int(rects.size()) - 1;
    const std::vector<Move> moves{
        {"none", {}},
        {"a line moved a little", {{3, SRect(-1000, 2124, 9000, 2076)}}},
        {"a line moved along the same crossings", {{6, SRect(-1000, 1410, 9000, 1410)}}},
        {"two lines moved, one off the other", {{6, SRect(-1000, 1400, 9000, 1400)}, {7, SRect(3000, 9000, 3000, 2000)}}},
        {"a box onto a crossing and a line away", {{2, SRect(730, 720, 770, 680)}, {4, SRect(20000, 9000, 20000, 8000)}}},
        {"a box grown over everything", {{5, SRect(-2000, 10000, 10000, -2000)}}},
        {"first and last", {{0, SRect(-1000, 50, 9000, 50)}, {last, SRect(0, 9000, 0, -1000)}}},
        {"holding no point", {{7, SRect(1, 0, 0, 0)}, {8, SRect(0, 0, -1, 0)}}},
    };
    int same = 0;
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        const BoundsGrid before(rects);
        std::vector<int> lastStart;
        std::vector<int> lastPartners;
        before.Pairs(lastStart, lastPartners);
        std::vector<SRect> after = rects;
        std::vector<int> changed;
        for (const auto& [index, rect] : move.moves) {
            after[size_t(index)] = rect;
            changed.push_back(index);
        }
        std::sort(changed.begin(), changed.end());
        const BoundsGrid grid(after);
        std::vector<int> start;
        std::vector<int> partners;
        grid.Pairs(start, partners);
        std::vector<int> patchedStart;
        std::vector<int> patchedPartners;
        grid.PatchPairs(changed, lastStart, lastPartners, patchedStart, patchedPartners);
        EXPECT_EQ(patchedStart, start);
        EXPECT_EQ(patchedPartners, partners);
        const bool samePairs = start == lastStart && partners == lastPartners;
        EXPECT_EQ(grid.SamePairs(changed, rects), samePairs);
        same += samePairs ? 1 : 0;
        // The next move starts from this one.
        rects = after;
    }
    // Both answers were asked for.
    EXPECT_GT(same, 1);
    EXPECT_LT(same, int(moves.size()) - 1);
}

// The grid sorts: a cell offers only what reaches it, and a long rectangle is offered
// in every cell along its length. Over 0..1000 a 2 x 2 grid splits after 500.
TEST(BoundsGridTest, CellsKeepApartWhatLiesApart)
{
    const std::vector<SRect> rects{SRect(0, 10, 10, 0), SRect(990, 1000, 1000, 990), SRect(0, 400, 1000, 400),
                                   SRect(0, 1000, 0, 0)};
    const BoundsGrid grid(rects);
    EXPECT_EQ(grid.Columns(), 2);
    EXPECT_EQ(grid.Rows(), 2);
    const auto cell = [&](int x, int y) {
        const auto near = grid.Near(SPoint(x, y));
        return std::vector<int>(near.begin(), near.end());
    };
    EXPECT_EQ(cell(5, 5), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(cell(995, 5), (std::vector<int>{2}));
    EXPECT_EQ(cell(5, 995), (std::vector<int>{3}));
    EXPECT_EQ(cell(995, 995), (std::vector<int>{1}));
    EXPECT_TRUE(cell(1001, 5).empty());
    std::vector<int> near;
    grid.Near(SRect(900, 900, 950, 850), near);
    EXPECT_EQ(near, (std::vector<int>{1}));
}

} // namespace
