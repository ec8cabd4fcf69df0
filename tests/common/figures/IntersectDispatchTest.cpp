// Intersections between figures by double dispatch: either order of asking gives the same
// points with the positions exchanged, every hit lies on both figures at the positions
// reported, and chains receive the question back with the order kept.
#include "FigureTestSupport.h"

#include "common/figures/kIntersectColl.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"

#include <memory>
#include <vector>

namespace {

// Stands for a chain of arcs: records how a piece hands the question back to it.
class ChainStandIn : public outlineFigure
{
public:
    int IntersectWithLine(const olLn& line, kIntersectColl&, bool swapped) const override
    {
        calls.push_back({"line", &line, swapped});
        return 1;
    }
    int IntersectWithArc(const olArc& arc, kIntersectColl&, bool swapped) const override
    {
        calls.push_back({"arc", &arc, swapped});
        return 1;
    }
    struct Call {
        std::string kind;
        const outlineFigure* from;
        bool swapped;
    };
    mutable std::vector<Call> calls;
};

struct Pair {
    const char* name;
    std::shared_ptr<outlineFigure> a;
    std::shared_ptr<outlineFigure> b;
    size_t hits;
};

std::vector<Pair> Pairs()
{
    auto ln = [](SPoint s, SPoint e) { return std::make_shared<olLn>(s, e); };
    auto arc = [](SPoint s, SPoint e, BYTE d, SPoint c) { return std::make_shared<olArc>(s, e, d, c); };
    return {
        {"crossing segments", ln({0, 0}, {1000, 600}), ln({0, 700}, {900, -100}), 1},
        {"parallel segments", ln({0, 0}, {1000, 0}), ln({0, 10}, {1000, 10}), 0},
        {"segment through an arc", ln({-300, 50}, {300, 50}), arc({100, 0}, {-100, 0}, 2, {0, 0}), 2},
        {"segment missing an arc's sweep", ln({-300, -50}, {300, -50}), arc({100, 0}, {-100, 0}, 2, {0, 0}), 0},
        {"arc and segment", arc({0, -5000}, {0, 5000}, 2, {0, 0}), ln({-6000, 1000}, {6000, 1200}), 1},
        {"two arcs", arc({0, 0}, {2000, 0}, 2, {1000, 0}), arc({1000, -900}, {1000, 2000}, 2, {1000, 550}), 1},
        {"straight arc and segment", arc({0, 0}, {100, 100}, 0, {0, 0}), ln({0, 100}, {100, 0}), 1},
    };
}

TEST(IntersectDispatch, BothOrdersAgreeAndHitsLieOnBothFigures)
{
    for (const Pair& pair : Pairs()) {
        SCOPED_TRACE(pair.name);
        const std::vector<HitList::Hit> hits = ExpectBothOrdersAgree(*pair.a, *pair.b);
        ASSERT_EQ(hits.size(), pair.hits);
        for (const HitList::Hit& hit : hits) {
            EXPECT_LE(pair.a->Distance(hit.point), 1.5);
            EXPECT_LE(pair.b->Distance(hit.point), 1.5);
            EXPECT_NEAR(hit.pos1, pair.a->DistanceAlong(hit.point), 1e-6);
            EXPECT_NEAR(hit.pos2, pair.b->DistanceAlong(hit.point), 1e-6);
            EXPECT_GE(hit.pos1, -1e-9);
            EXPECT_LE(hit.pos1, pair.a->GetLength() + 1.5);
        }
    }
}

TEST(IntersectDispatch, PositionsStartFromTheCollectorsBases)
{
    const olLn a({0, 0}, {100, 0});
    const olLn b({40, -50}, {40, 50});
    HitList based(1000.0, 2000.0);
    ASSERT_EQ(a.Intersect(b, based, false), 1);
    ASSERT_EQ(based.hits.size(), 1u);
    EXPECT_EQ(based.hits[0].point, SPoint(40, 0));
    EXPECT_DOUBLE_EQ(based.hits[0].pos1, 1040.0);
    EXPECT_DOUBLE_EQ(based.hits[0].pos2, 2050.0);
}

TEST(IntersectDispatch, PiecesHandTheQuestionBackToAChain)
{
    const olLn segment({0, 0}, {10, 0});
    const olArc arc({0, 0}, {10, 0}, olArc::kClockwise, {5, 0});
    const ChainStandIn chain;
    HitList collector;
    EXPECT_EQ(segment.IntersectWithPolyArc(chain, collector, false), 1);
    EXPECT_EQ(arc.IntersectWithPolyArc(chain, collector, true), 1);
    // A chain asking a piece: the piece names its kind, the flag inverted (swapped as the
    // chain's own pieces answer in the caller's order).
    EXPECT_EQ(segment.Intersect(chain, collector, false), 1);
    EXPECT_EQ(arc.Intersect(chain, collector, false), 1);
    ASSERT_EQ(chain.calls.size(), 4u);
    const struct {
        const char* kind;
        const outlineFigure* from;
        bool swapped;
    } expected[] = {{"line", &segment, true}, {"arc", &arc, false}, {"line", &segment, true}, {"arc", &arc, true}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(chain.calls[i].kind, expected[i].kind) << i;
        EXPECT_EQ(chain.calls[i].from, expected[i].from) << i;
        EXPECT_EQ(chain.calls[i].swapped, expected[i].swapped) << i;
    }
}

} // namespace
