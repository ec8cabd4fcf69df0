// The chain of arcs: walking it by distance, nearest points and sub-paths over joints,
// parallel copies and their joins, joints kept closed through transforms, grips and their
// snapping, intersections along the whole chain, drawing, the neutral answers of an empty
// chain and the creation of connected lines by mouse.
#include "MouseFigureTest.h"

#include "common/application/kSettings.h"
#include "common/application/kScale.h"
#include "common/figures/kIntersectColl.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olPolyArc.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SPointArray.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "tests/support/common/application/RecordingDialogServices.h"

#include <functional>
#include <memory>
#include <random>

namespace {

// The corner chain of the examples: (0, 0) - (100, 0) - (100, 100).
olPolyArc Corner()
{
    // Three points make two straight pieces of length 100 each, so distances up to 100 fall on the
    // horizontal piece and those from 100 to 200 on the upward one.
    return olPolyArc(PointsOf({{0, 0}, {100, 0}, {100, 100}}));
}

// Joined pieces of random length, turn and bulge, far from the origin; bulges stay well
// below the piece length and turns below 110 degrees, so the chain never folds back onto
// itself.
olPolyArc RandomChain(std::mt19937& random, int pieceCount, double scale, const SPoint& origin)
{
    // Lengths are drawn as a share of the scale, so one generator serves chains a few hundred
    // units long and chains of millions. The engine's number sequence is fixed by the standard,
    // but the distributions are not, so another standard library yields other chains from the same
    // seed.
    std::uniform_real_distribution<double> length(0.6 * scale, 1.4 * scale);
    std::uniform_real_distribution<double> turn(-1.9, 1.9);
    std::uniform_real_distribution<double> bulge(-0.3, 0.3);
    std::bernoulli_distribution curved(0.5);
    olArcArray arcs;
    SPoint at = origin;
    double heading = 0.0;
    for (int i = 0; i < pieceCount; ++i) {
        // The first piece draws no turn and heads along the positive x axis. From then on each
        // turn adds to the heading, at most 1.9 radians or about 109 degrees at a time.
        heading += i == 0 ? 0.0 : turn(random);
        const double l = length(random);
        // The end is rounded before the arc is built, and the same rounded point starts the next
        // piece. Joints are therefore equal to the unit from the outset, and exact comparisons
        // later on can only fail through the operation under test.
        const SPoint next(RoundToInt(at.x + l * std::cos(heading)), RoundToInt(at.y + l * std::sin(heading)));
        auto arc = std::make_unique<olArc>(Straight(at, next));
        // The bulge is drawn only for curved pieces, so adding or removing a draw here shifts all
        // random values after it and changes the later chains of a test.
        if (curved(random))
            arc->SetMidOrdinate(bulge(random) * l);
        arcs.push_back(std::move(arc));
        at = next;
    }
    return olPolyArc(arcs);
}

// Compares joints exactly, without slack: a chain whose neighbours differ by a single unit counts
// as open. A chain of one piece or none has no joints and passes.
void ExpectJoined(const olPolyArc& chain, const std::string& what)
{
    for (int i = 1; i < chain.GetPieceCount(); ++i)
        EXPECT_EQ(chain.GetPiece(i - 1).end, chain.GetPiece(i).start) << what << ": joint " << i;
}

// Copies the flattened points into a vector so that whole outlines can be compared at once.
// Callers pass a step of 1e9 when they want no points in between, just the joints.
std::vector<SPoint> Flat(const olPolyArc& chain, double step)
{
    SPointArray points;
    chain.FlattenAll(points, step);
    return std::vector<SPoint>(points.GetData(), points.GetData() + points.GetSize());
}

// Adds nothing of its own; it groups the chain tests and gives them the members of the mouse
// fixture, such as m_world and m_window.
class ChainTest : public MouseFigureTest
{
};

// ---- walking ------------------------------------------------------------------------------

TEST_F(ChainTest, TheCornerChainIsWalkedAcrossItsJoint)
{
    const olPolyArc chain = Corner();
    ASSERT_EQ(chain.GetPieceCount(), 2);
    EXPECT_EQ(chain.GetLength(), 200.0);
    EXPECT_EQ(chain.GetStart(), SPoint(0, 0));
    EXPECT_EQ(chain.GetEnd(), SPoint(100, 100));
    // Half of the total length of 200 is 100, which is exactly the joint.
    EXPECT_EQ(chain.GetMidpoint(), SPoint(100, 0));
    // The first piece uses up 100 of the 150, and the remaining 50 run up the second piece from
    // (100, 0).
    EXPECT_EQ(chain.PointAtDistance(150), SPoint(100, 50));
    EXPECT_EQ(chain.PointAtDistance(250), SPoint(100, 150)) << "beyond the end along the last piece";
    EXPECT_EQ(chain.DistanceAlong({100, 50}), 150.0);
    // The upward piece is 30 away at (100, 40), while the horizontal one comes no closer than its
    // end (100, 0), which is 50 away.
    EXPECT_EQ(chain.NearestPoint({130, 40}), SPoint(100, 40));
    // Starts at a value the call must replace, so an angle that was never written cannot pass.
    double angle = -1.0;
    EXPECT_EQ(chain.PointAndAngleAt(150, 10, &angle), SPoint(90, 50)) << "left of the upward piece";
    EXPECT_NEAR(angle, kPiOver2, 1e-6);
    // Positive offsets go to the left of the direction of travel: above a piece running to the
    // right, and towards smaller x beside the upward piece checked before.
    EXPECT_EQ(chain.OffsetPerpendicular({50, 0}, 10), SPoint(50, 10));
    EXPECT_EQ(chain.GetBounds(), SRect(0, 100, 100, 0));
    EXPECT_FALSE(chain.IsStraight());
    EXPECT_TRUE(olPolyArc(PointsOf({{0, 0}, {7, 9}})).IsStraight());
}

// Goes from a distance to a point and back to a distance. Points are rounded to whole units, so
// the way back can only agree within a slack that depends on the scale.
TEST_F(ChainTest, PositionsAlongRandomChainsComeBackAsTheirDistances)
{
    std::mt19937 random(31);
    for (const double scale : {300.0, 2.0e6}) {
        for (int n = 0; n < 8; ++n) {
            // The piece count cycles through 2 to 6, and the origin lies three scales to the left
            // of zero, at x = -900 or x = -6000000, so that large coordinates are covered as well.
            const olPolyArc chain = RandomChain(random, 2 + n % 5, scale, SPoint(RoundToInt(-3 * scale), 7000));
            const double length = chain.GetLength();
            SCOPED_TRACE(testing::Message() << "scale " << scale << " chain " << n);
            // From just past the start: an arc measures its own start point as a full turn.
            for (int k = 1; k <= 40; ++k) {
                // Forty equal steps; the last one, k = 40, lands on the end of the chain.
                const double d = length * k / 40.0;
                const SPoint p = chain.PointAtDistance(d);
                EXPECT_LE(chain.Distance(p), Slack(scale, 1.5));
                EXPECT_NEAR(chain.DistanceAlong(p), d, Slack(scale, 2.0));
                EXPECT_LE(p.Distance(chain.NearestPoint(p)), Slack(scale, 1.5));
            }
        }
    }
}

TEST_F(ChainTest, SubPathsRunBetweenTheirDistancesWithEveryJointOnce)
{
    const olPolyArc corner = Corner();
    SPointArray points;
    // The step of 10 adds nothing on straight pieces: the range from 50 to 150 gives its two ends
    // and the joint between them, three points in all.
    corner.AppendPoints(points, 10.0, 50, 150);
    EXPECT_EQ(std::vector<SPoint>(points.GetData(), points.GetData() + points.GetSize()),
              (std::vector<SPoint>{{50, 0}, {100, 0}, {100, 50}}));

    std::mt19937 random(77);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < 20; ++n) {
        // Odd rounds use small chains and even rounds large ones. The step below follows the
        // scale, 10 for 500 and 1800 for 90000, which keeps the number of points similar.
        const double scale = n % 2 ? 500.0 : 90000.0;
        const olPolyArc chain = RandomChain(random, 4, scale, SPoint(-1000, 1000));
        const double length = chain.GetLength();
        double from = unit(random) * length;
        double to = unit(random) * length;
        // The two random distances come in any order, while the checks below take the first point
        // as the one at the smaller distance.
        if (from > to)
            std::swap(from, to);
        SPointArray sub;
        chain.AppendPoints(sub, scale / 50, from, to);
        SCOPED_TRACE(testing::Message() << "chain " << n << " from " << from << " to " << to);
        // Asserted rather than expected, because the first and last points are read right after
        // it.
        ASSERT_GE(sub.GetSize(), 1);
        EXPECT_LE(sub.GetFirst().Distance(chain.PointAtDistance(from)), Slack(scale, 2.0));
        EXPECT_LE(sub.GetLast().Distance(chain.PointAtDistance(to)), Slack(scale, 2.0));
        for (int i = 0; i < sub.GetSize(); ++i) {
            // Sub-arcs start from rounded points, so their radius may be a unit off too.
            EXPECT_LE(chain.Distance(sub[i]), Slack(scale, 2.5));
            if (i > 0) {
                // Where two pieces meet, the end of one is the start of the next; appending both
                // would give two equal points in a row.
                EXPECT_NE(sub[i], sub[i - 1]) << "a joint appended twice at " << i;
            }
        }
    }
    // The whole chain is its flattening.
    const olPolyArc chain = RandomChain(random, 3, 400, SPoint(0, 0));
    SPointArray whole;
    chain.AppendPoints(whole, 10.0, 0.0, chain.GetLength());
    EXPECT_EQ(std::vector<SPoint>(whole.GetData(), whole.GetData() + whole.GetSize()), Flat(chain, 10.0));
}

// The answers are not all alike: offsetting hands back the point it was given, whereas the
// positions asked of the chain itself come out as (0, 0). Callers must not take that origin for a
// point on an outline.
TEST_F(ChainTest, AnEmptyChainAnswersNeutrallyAndLeavesPointsWhereTheyAre)
{
    kSettings& settings = m_world.Store();
    olPolyArc chain;
    const SPoint p(1234, -567);
    EXPECT_EQ(chain.OffsetPerpendicular(p, 25), p);
    EXPECT_EQ(chain.DistanceAlong(p), 0.0);
    EXPECT_EQ(chain.NearestPoint(p), SPoint(0, 0));
    EXPECT_EQ(chain.PointAtDistance(10), SPoint(0, 0));
    // An arbitrary value that must survive the call, since an empty chain has no direction to
    // report.
    double angle = 0.75;
    EXPECT_EQ(chain.PointAndAngleAt(10, 5, &angle), SPoint(0, 0));
    EXPECT_EQ(angle, 0.75) << "the angle is left alone";
    EXPECT_EQ(chain.GetStart(), SPoint(0, 0));
    EXPECT_EQ(chain.GetEnd(), SPoint(0, 0));
    EXPECT_EQ(chain.GetMidpoint(), SPoint(0, 0));
    EXPECT_EQ(chain.GetLength(), 0.0);
    EXPECT_EQ(chain.GetBounds(), SRect(0, 0, 0, 0));
    // The largest signed 32-bit integer stands for "nothing here", so an empty chain does not look
    // close to the point.
    EXPECT_EQ(chain.Distance(p), 2147483647.0);
    EXPECT_FALSE(chain.HitTest(SPoint(0, 0), 5));
    // The copy comes back as a raw pointer that the caller owns. Wrapping it at once releases it
    // even if the chain did return one and the check fails.
    EXPECT_EQ(std::unique_ptr<outlineFigure>(chain.ParallelCopy(10)), nullptr);
    SPointArray points;
    chain.AppendPoints(points, 5, 0, 10);
    EXPECT_EQ(points.GetSize(), 0);
    std::string text;
    chain.DescribeLastPiece(text, kFigureScale, settings);
    chain.DescribeGrip(text, kFigureScale, settings, 4, 0);
    EXPECT_EQ(text, "");
    // Setting an end or moving a grip must not create a piece; the count below still has to be
    // zero after all three calls.
    chain.SetStart({5, 5});
    chain.SetEnd({5, 5});
    chain.MoveGrip({5, 5}, 2, 0, 0.0);
    EXPECT_EQ(chain.GetPieceCount(), 0);
    chain.Draw(sdc());
    EXPECT_TRUE(LinesStartingWith("Polyline").empty());
    EXPECT_EQ(olPolyArc(PointsOf({{4, 4}})).GetPieceCount(), 0) << "one point makes no piece";
}

// ---- parallel copies ------------------------------------------------------------------------

TEST_F(ChainTest, ParallelCopiesOfTheCornerAreCutOrJoined)
{
    // The corner turns left. A copy 10 to the left has its lines y = 10 and x = 90 crossing at
    // (90, 10), where both are cut. Copies to the right leave a gap: 10 out, the ends (100, -10)
    // and (110, 0) are about 14 apart and get a straight join; 20 out, they are about 28 apart and
    // get an arc, which shows as direction 2.
    const olPolyArc corner = Corner();
    const struct {
        const char* name;
        int distance;
        std::vector<SPoint> ends; // start and end of every piece
        std::vector<BYTE> directions;
    } cases[] = {
        {"inner corner cut", 10, {{0, 10}, {90, 10}, {90, 10}, {90, 100}}, {0, 0}},
        {"close ends joined straight", -10, {{0, -10}, {100, -10}, {100, -10}, {110, 0}, {110, 0}, {110, 100}}, {0, 0, 0}},
        {"far ends joined round", -20, {{0, -20}, {100, -20}, {100, -20}, {120, 0}, {120, 0}, {120, 100}}, {0, 2, 0}},
    };
    for (const auto& c : cases) {
        // The unique_ptr owns the copy, and the cast below merely looks at it as a chain, so the
        // second pointer must not outlive this turn of the loop.
        std::unique_ptr<outlineFigure> made(corner.ParallelCopy(c.distance));
        auto* copy = dynamic_cast<olPolyArc*>(made.get());
        ASSERT_NE(copy, nullptr) << c.name;
        std::vector<SPoint> ends;
        std::vector<BYTE> directions;
        for (const auto& piece : copy->Pieces()) {
            ends.push_back(piece->start);
            ends.push_back(piece->end);
            directions.push_back(piece->direction);
        }
        EXPECT_EQ(ends, c.ends) << c.name;
        EXPECT_EQ(directions, c.directions) << c.name;
    }
    // The round join turns about the original corner with the offset as its radius, so its points
    // stay 20 away from that corner.
    std::unique_ptr<outlineFigure> rounded(corner.ParallelCopy(-20));
    const olArc& join = static_cast<olPolyArc&>(*rounded).GetPiece(1);
    EXPECT_EQ(join.centre, SPoint(100, 0));
    EXPECT_EQ(join.radius, 20);
}

TEST_F(ChainTest, EveryPointOfAParallelCopyLiesAtTheDistance)
{
    std::mt19937 random(2024);
    for (const double scale : {400.0, 50000.0, 3.0e6}) {
        for (int n = 0; n < 6; ++n) {
            const olPolyArc chain = RandomChain(random, 5, scale, SPoint(-RoundToInt(scale), RoundToInt(scale / 3)));
            for (const double share : {0.05, -0.05, 0.12, -0.12}) {
                // With pieces at least 0.6 of the scale long, offsets of 5 and 12 percent stay
                // well below a piece length. At scale 400 they are 20 and 48 units, to either
                // side.
                const int distance = RoundToInt(share * scale);
                SCOPED_TRACE(testing::Message() << "scale " << scale << " chain " << n << " distance " << distance);
                std::unique_ptr<outlineFigure> made(chain.ParallelCopy(distance));
                auto* copy = dynamic_cast<olPolyArc*>(made.get());
                ASSERT_NE(copy, nullptr);
                // Checked before the distances, because a gap between two pieces would not show in
                // points that each lie at the right distance.
                ExpectJoined(*copy, "copy");
                // Straight joins of close ends are chords of the round join: with ends
                // under 25 apart they come at most a unit or two closer to the corner.
                const double slack = Slack(scale, 2.5);
                // Distance to the original has no sign, so copies to the left and to the right are
                // both compared with the absolute offset. Flattening at a fortieth of the scale
                // also samples the insides of arcs and joins.
                for (const SPoint& p : Flat(*copy, scale / 40))
                    EXPECT_NEAR(chain.Distance(p), std::abs(distance), slack) << p.x << ", " << p.y;
            }
        }
    }
}

// The bend has radius 50 about (0, 50), so a copy 80 to its left would need radius 50 - 80 = -30,
// and no such arc exists. The copies of the straight neighbours lie on y = 80 and x = 50 - 80 =
// -30, and they are extended or cut to meet at (-30, 80).
TEST_F(ChainTest, AnArcTooTightForTheOffsetIsBridgedByItsNeighbours)
{
    // A counter-clockwise bend of radius 50 between two straight pieces; the copy 80 to
    // the left passes its centre.
    olArcArray arcs;
    arcs.push_back(std::make_unique<olArc>(Straight({-1000, 0}, {0, 0})));
    arcs.push_back(std::make_unique<olArc>(SPoint(0, 0), SPoint(50, 50), olArc::kCounterClockwise, SPoint(0, 50)));
    arcs.push_back(std::make_unique<olArc>(Straight({50, 50}, {50, 1000})));
    const olPolyArc chain(arcs);
    std::unique_ptr<outlineFigure> made(chain.ParallelCopy(80));
    auto& copy = dynamic_cast<olPolyArc&>(*made);
    // With the bend gone, two pieces are left. The assertion keeps the reads of pieces 0 and 1
    // below within range.
    ASSERT_EQ(copy.GetPieceCount(), 2) << "the tight arc is left out";
    ExpectJoined(copy, "copy");
    EXPECT_EQ(copy.GetPiece(0).end, SPoint(-30, 80)) << "the straight copies meet";
    EXPECT_EQ(copy.GetStart(), SPoint(-1000, 80));
    EXPECT_EQ(copy.GetEnd(), SPoint(-30, 1000));
}

// ---- transforms ----------------------------------------------------------------------------

TEST_F(ChainTest, JointsStayClosedThroughEveryTransform)
{
    // One entry off the diagonal makes a transform that does not keep circles round. An arc cannot
    // follow it exactly, so the test looks at the joints and not at the points in between.
    Matrix shear;
    shear.SetTranslation(SPoint(0, 0));
    shear.At(1, 0) = 0.35;
    const struct {
        const char* name;
        std::function<void(olPolyArc&)> apply;
        std::function<SPoint(SPoint)> expected; // where an original joint goes
        bool cacheFollows;                      // the cached points move along instead of going dirty
    } cases[] = {
        {"rotate", [](olPolyArc& c) { c.Rotate(0.7, {300, -200}); },
         [](SPoint p) { p.Rotate(0.7, {300, -200}); return p; }, false},
        {"scale", [](olPolyArc& c) { c.Scale(2.5); }, [](SPoint p) { p.Scale(2.5); return p; }, false},
        {"transform", [&](olPolyArc& c) { c.Transform(shear); }, [&](SPoint p) { p.Transform(shear); return p; }, false},
        {"mirror x", [](olPolyArc& c) { c.MirrorX(77); }, [](SPoint p) { p.MirrorX(77); return p; }, true},
        {"mirror y", [](olPolyArc& c) { c.MirrorY(-5); }, [](SPoint p) { p.MirrorY(-5); return p; }, true},
        {"offset", [](olPolyArc& c) { c.Offset(SSize(-40, 900)); }, [](SPoint p) { p.Offset(-40, 900); return p; },
         true},
    };
    std::mt19937 random(5);
    for (int n = 0; n < 10; ++n) {
        const olPolyArc original = RandomChain(random, 6, n % 2 ? 700.0 : 40000.0, SPoint(2000, -3000));
        for (const auto& c : cases) {
            // Each case works on a fresh copy, so the changes of one transform do not reach the
            // next and the original still supplies the expected joints.
            olPolyArc chain = original;
            // The cache has to be clean beforehand; otherwise a transform that leaves the dirty
            // mark alone could not be told from one that sets it.
            chain.cache.UpdateForPolyArc(chain, sdc()); // refined as drawing leaves it
            // Taken before the transform, because the cached points themselves are about to be
            // moved.
            const std::vector<SPoint> cached(chain.cache.points.GetData(),
                                             chain.cache.points.GetData() + chain.cache.GetSize());
            c.apply(chain);
            SCOPED_TRACE(testing::Message() << c.name << ", chain " << n);
            ExpectJoined(chain, c.name);
            for (int i = 0; i < chain.GetPieceCount(); ++i)
                EXPECT_LE(chain.GetPiece(i).start.Distance(c.expected(original.GetPiece(i).start)), 2.0);
            // Mirroring and offsetting move the cached points and keep the cache usable. Rotating,
            // scaling and shearing mark it dirty, so it has to be worked out again before it is
            // used.
            EXPECT_EQ(chain.cache.dirty != 0, !c.cacheFollows);
            if (c.cacheFollows) {
                // Compared without slack: mirroring at a whole coordinate and shifting by whole
                // units need no rounding.
                for (size_t i = 0; i < cached.size(); ++i)
                    EXPECT_EQ(chain.cache.GetAt(static_cast<int>(i)), c.expected(cached[i]));
            }
        }
    }
}

TEST_F(ChainTest, AJointThatCameApartIsClosedByTheStraighterPiece)
{
    // The second piece starts at (1003, 4), 3 across and 4 up from the first one's end, so the
    // joint is open by 5 units.
    const SPoint p0(0, 0), joint(1000, 0), gap(1003, 4), p2(2000, 600);
    // Arcs through a point beside their chord; a wider bend has the larger radius.
    const auto bent = [](const SPoint& a, const SPoint& b, double bulge) {
        // The bulge is a share of the chord, so the radius follows from both. On the first chord
        // of 1000, a share of 0.05 gives a radius of about 2525 and a share of 0.3 about 567; the
        // smaller bulge is the straighter arc.
        olArc arc(Straight(a, b));
        arc.SetMidOrdinate(bulge * a.Distance(b));
        return arc;
    };
    // The last field tells which piece gives way. A straight piece yields to an arc, and of two
    // arcs the one with the larger radius yields. When both are straight, the second one moves.
    const struct {
        const char* name;
        olArc first;
        olArc second;
        bool firstMoves;
    } cases[] = {
        {"both straight", Straight(p0, joint), Straight(gap, p2), false},
        {"straight before an arc", Straight(p0, joint), bent(gap, p2, 0.2), true},
        {"arc before a straight", bent(p0, joint, 0.2), Straight(gap, p2), false},
        {"tighter arc first", bent(p0, joint, 0.3), bent(gap, p2, 0.05), false},
        {"flatter arc first", bent(p0, joint, 0.05), bent(gap, p2, 0.3), true},
    };
    for (const auto& c : cases) {
        olArcArray arcs;
        arcs.push_back(std::make_unique<olArc>(c.first));
        arcs.push_back(std::make_unique<olArc>(c.second));
        olPolyArc chain(arcs);
        chain.Reconnect();
        // If the first piece moves, both meet at the second one's start (1003, 4); otherwise both
        // meet at (1000, 0). The outer ends stay where they were in either case.
        EXPECT_EQ(chain.GetPiece(0).end, c.firstMoves ? gap : joint) << c.name;
        EXPECT_EQ(chain.GetPiece(1).start, c.firstMoves ? gap : joint) << c.name;
        EXPECT_EQ(chain.GetPiece(0).start, p0) << c.name;
        EXPECT_EQ(chain.GetPiece(1).end, p2) << c.name;
        EXPECT_NEAR(chain.GetPiece(c.firstMoves ? 0 : 1).BulgeRatio(), (c.firstMoves ? c.first : c.second).BulgeRatio(),
                    0.01)
            << c.name << ": the moved piece keeps its bulge";
    }
}

// ---- grips and edits ---------------------------------------------------------------------

TEST_F(ChainTest, GripsSitOnJointsEndsAndMiddlesAndJointsMoveBothPieces)
{
    olPolyArc chain(PointsOf({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    kHandleList handles;
    chain.CreateHandles(sdc(), handles);
    std::vector<SPoint> at;
    for (const auto& h : handles)
        at.push_back(h->m_gripPoint);
    // Three pieces give seven handles: the start, then the middle and the end of each piece in
    // turn. An inner joint shows up once although two pieces share it.
    EXPECT_EQ(at, (std::vector<SPoint>{{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}, {50, 100}, {0, 100}}));

    // Kind 2 is the start of a piece, 3 its end and 4 its middle; the index is the piece. The
    // joint (100, 0) is the end of piece 0 and the start of piece 1, and is reported as the
    // former. One unit beside a grip is already a miss.
    const struct {
        SPoint point;
        bool hit;
        int kind;
        int index;
    } grips[] = {
        {{0, 0}, true, 2, 0}, {{100, 0}, true, 3, 0}, {{100, 50}, true, 4, 1},
        {{0, 100}, true, 3, 2}, {{1, 0}, false, 0, 0},
    };
    for (const auto& g : grips) {
        int kind = 0;
        int index = 0;
        double angle = 0;
        EXPECT_EQ(chain.HitGrip(g.point, kind, index, angle), g.hit) << g.point.x << "," << g.point.y;
        if (g.hit) {
            EXPECT_EQ(std::make_pair(kind, index), std::make_pair(g.kind, g.index));
        }
    }

    // A joint can be moved from either side: here as the end of piece 0, next as the start of
    // piece 2. Each time the neighbour has to follow, or the chain would come apart.
    chain.MoveGrip({120, -20}, 3, 0, 0.0);
    EXPECT_EQ(chain.GetPiece(0).end, SPoint(120, -20));
    EXPECT_EQ(chain.GetPiece(1).start, SPoint(120, -20));
    chain.MoveGrip({130, 110}, 2, 2, 0.0);
    EXPECT_EQ(chain.GetPiece(1).end, SPoint(130, 110));
    EXPECT_EQ(chain.GetPiece(2).start, SPoint(130, 110));
    // Dragging a middle bends the piece through the given point and leaves its ends alone. The
    // distance check allows one unit for rounding.
    chain.MoveGrip({60, 300}, 4, 2, 0.0);
    EXPECT_FALSE(chain.GetPiece(2).IsStraight());
    EXPECT_LE(chain.GetPiece(2).Distance({60, 300}), 1.0);
    ExpectJoined(chain, "after the moves");
    const std::vector<SPoint> before = Flat(chain, 1e9);
    // With three pieces the valid indexes are 0 to 2, so 3 and -1 lie just outside on both sides.
    chain.MoveGrip({5, 5}, 2, 3, 0.0);
    chain.MoveGrip({5, 5}, 2, -1, 0.0);
    EXPECT_EQ(Flat(chain, 1e9), before) << "indexes outside the pieces move nothing";
    EXPECT_EQ(std::vector<SPoint>(chain.cache.points.GetData(), chain.cache.points.GetData() + chain.cache.GetSize()),
              before)
        << "the cache holds the joints";
}

TEST_F(ChainTest, TheEndsOfLongerChainsSnapOntoEachOther)
{
    const double pixel = sdc().m_dLogUnitsPerPixel;
    // Two pixels right of and two below (0, 1000), converted to logical units so that the point
    // stays within snapping reach whatever the zoom of the surface is.
    const SPoint nearEnd(RoundToInt(2 * pixel), RoundToInt(1000 - 2 * pixel));
    // Closing takes at least three pieces and the grip at the very start or end of the chain. With
    // two pieces the end does not attract the start, but a point one pixel off the vertical
    // through (1000, 0) still goes to x = 1000 and keeps its y of 600.
    const struct {
        const char* name;
        std::vector<SPoint> points;
        int kind;
        int index;
        SPoint dragged;
        SPoint expected;
    } cases[] = {
        {"start onto the end", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 2, 0, nearEnd, {0, 1000}},
        {"end onto the start", {{0, 1000}, {1000, 0}, {1000, 1000}, {0, 0}}, 3, 2, nearEnd, {0, 1000}},
        {"two pieces do not close", {{0, 0}, {1000, 0}, {0, 1000}}, 2, 0, nearEnd, nearEnd},
        {"but snap to the axis", {{0, 0}, {1000, 0}, {0, 1000}}, 2, 0, {1000 + RoundToInt(pixel), 600}, {1000, 600}},
        {"an inner joint does not snap", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 3, 0, {1003, 999}, {1003, 999}},
    };
    for (const auto& c : cases) {
        SPointArray points;
        for (const SPoint& p : c.points)
            points.AddPoint(p);
        olPolyArc chain(points);
        ksDragTracker tracker(nullptr, SRect(), SRect(), c.kind, SPoint());
        // The tracker carries the kind of the grip, while the piece index travels in this slot;
        // both are needed to tell an end of the chain from an inner joint.
        tracker.m_values[kDragGripIndexSlot] = c.index;
        kMouseEvent event = Event(kMouseEvent::kMove, c.dragged, true);
        // The snapped position is written back into the event, so the event's point is the result
        // to check.
        chain.SnapGripDrag(tracker, event);
        EXPECT_EQ(event.m_point, c.expected) << c.name;
    }
}

TEST_F(ChainTest, DescriptionsComeFromThePieceOrTheWholeChain)
{
    kSettings& settings = m_world.Store();
    const kScale& scale = kFigureScale;
    olArc arc(Straight({0, 0}, {200, 0}));
    // A chord of 200 through a point 100 above its middle is a half circle of radius 100, about
    // 314 long.
    arc.FitThroughPoint({100, 100});
    std::string expectedArc;
    arc.Describe(expectedArc, scale, settings);

    const olPolyArc single(arc);
    std::string text;
    single.Describe(text, scale, settings);
    EXPECT_EQ(text, expectedArc);

    olArcArray arcs;
    arcs.push_back(std::make_unique<olArc>(Straight({-300, 0}, {0, 0})));
    arcs.push_back(std::make_unique<olArc>(arc));
    const olPolyArc chain(arcs);
    // The straight 300 and the arc of about 314.16 are summed first and rounded once, which gives
    // 614.
    const std::string whole = "Length: " + scale.FormatLengthForUser(RoundToInt(300 + arc.GetLength()), settings);
    // The middle grip of a piece describes that piece, and an end grip describes the whole chain.
    // Indexes 2 and -1 lie outside the two pieces and leave the text empty.
    const struct {
        int kind;
        int index;
        std::string expected;
    } cases[] = {{4, 1, expectedArc}, {4, 0, "Length: " + scale.FormatLengthForUser(300, settings)}, {2, 1, whole},
                 {4, 2, ""}, {3, -1, ""}};
    for (const auto& c : cases) {
        std::string grip;
        chain.DescribeGrip(grip, scale, settings, c.kind, c.index);
        EXPECT_EQ(grip, c.expected) << c.kind << "/" << c.index;
    }
    // The text still holds the same arc description from above; without clearing it, a call that
    // writes nothing would pass.
    text.clear();
    chain.DescribeLastPiece(text, scale, settings);
    EXPECT_EQ(text, expectedArc);
    EXPECT_EQ(chain.GetNameId(), 33u);
    EXPECT_EQ(chain.GetHintId(), 74u);
}

TEST_F(ChainTest, EndEditsKeepTheChainJoined)
{
    RecordingDialogServices dialogs;
    // The replies are used in the order they were added. The cancelled one carries (9, 9), a point
    // that must not reach the chain.
    dialogs.replies.push_back({IDOK, {150, -30}, {}});
    dialogs.replies.push_back({IDCANCEL, {9, 9}, {}});
    olPolyArc chain = Corner();
    EXPECT_TRUE(chain.EditEndPoint(dialogs.Environment(), {100, 0}));
    EXPECT_EQ(chain.GetPiece(0).end, SPoint(150, -30));
    EXPECT_EQ(chain.GetPiece(1).start, SPoint(150, -30));
    EXPECT_FALSE(chain.EditEndPoint(dialogs.Environment(), {100, 100})) << "cancelled";
    EXPECT_EQ(chain.GetEnd(), SPoint(100, 100));
    EXPECT_FALSE(chain.EditEndPoint(dialogs.Environment(), {1, 2})) << "no end there";
    // Two calls for three edits: a point that is no end of a piece is turned down before a dialog
    // opens.
    EXPECT_EQ(dialogs.calls.size(), 2u);

    chain.SetStart({-10, -10});
    chain.SetEnd({100, 200});
    EXPECT_EQ(chain.GetStart(), SPoint(-10, -10));
    EXPECT_EQ(chain.GetEnd(), SPoint(100, 200));

    olPolyArc other;
    // The chain is empty here, so taking the ends of a line has to create its single straight
    // piece.
    other.SetEndsFrom(olLn({0, 0}, {30, 40}));
    ASSERT_EQ(other.GetPieceCount(), 1);
    EXPECT_TRUE(other.IsStraight());
    EXPECT_EQ(other.GetEnd(), SPoint(30, 40));
    other.SetEndsFrom(chain);
    EXPECT_EQ(Flat(other, 1e9), Flat(chain, 1e9));
    olPolyArc assigned;
    assigned = chain;
    // Changing the copy would show up in the original if the two shared their arcs.
    assigned.SetEnd({0, 0});
    EXPECT_EQ(chain.GetEnd(), SPoint(100, 200)) << "copies own their pieces";
    other.SetSingle(olLn({5, 5}, {9, 5}));
    ASSERT_EQ(other.GetPieceCount(), 1) << "any outline becomes an arc piece";
    EXPECT_EQ(other.GetPiece(0).end, SPoint(9, 5));
}

// ---- intersections -------------------------------------------------------------------------

TEST_F(ChainTest, HitsArePlacedAlongTheWholeChainInTheOrderAsked)
{
    // The chain runs 400 to the right, then along a half circle of radius 200 through (600, 200),
    // and back along y = 400. The line y = 200 of the other chain meets it at (600, 200), which is
    // 400 + 100 * pi, about 714, along this chain and 700 along the other.
    olArcArray arcs;
    arcs.push_back(std::make_unique<olArc>(Straight({0, 0}, {400, 0})));
    arcs.push_back(std::make_unique<olArc>(SPoint(400, 0), SPoint(400, 400), olArc::kCounterClockwise, SPoint(400, 200)));
    arcs.push_back(std::make_unique<olArc>(Straight({400, 400}, {0, 400})));
    const olPolyArc chain(arcs);
    const olLn line({300, -100}, {700, 500});
    olArc arc(Straight({200, -300}, {200, 700}));
    arc.FitThroughPoint({420, 200});
    const olPolyArc other(PointsOf({{-100, 200}, {650, 200}, {650, 350}, {-50, 350}}));

    const struct {
        const char* name;
        const outlineFigure* figure;
    } partners[] = {{"segment", &line}, {"arc", &arc}, {"chain", &other}};
    for (const auto& partner : partners) {
        SCOPED_TRACE(partner.name);
        const std::vector<HitList::Hit> hits = ExpectBothOrdersAgree(chain, *partner.figure);
        // Without this, an intersection that finds nothing would skip the loop and pass.
        ASSERT_FALSE(hits.empty());
        for (const auto& hit : hits) {
            // The first position belongs to the chain and the second to the partner, each measured
            // from the start of its own figure. Walking that far must lead back to the hit point
            // within two units.
            EXPECT_LE(chain.PointAtDistance(hit.pos1).Distance(hit.point), 2.0);
            EXPECT_LE(partner.figure->PointAtDistance(hit.pos2).Distance(hit.point), 2.0);
        }
    }
}

// ---- drawing -------------------------------------------------------------------------------

TEST_F(ChainTest, OnePieceDrawsAsItsArcAndLongerChainsFromTheirCache)
{
    // The whole chain on the surface, so that every point it draws reaches the device.
    sdc().SetZoom(1.0, kWindow, SPoint(2000, 1500));
    Recorder().Clear();
    olArc arc(Straight({0, 0}, {4000, 0}));
    arc.FitThroughPoint({2000, 1500});
    arc.Draw(sdc());
    // The calls recorded for the bare arc are the reference: a chain of one piece has to issue the
    // very same ones in the same order.
    const std::vector<std::string> asArc = Lines();
    Recorder().Clear();
    olPolyArc(arc).Draw(sdc());
    EXPECT_EQ(Lines(), asArc);

    olArcArray arcs;
    arcs.push_back(std::make_unique<olArc>(arc));
    arcs.push_back(std::make_unique<olArc>(Straight({4000, 0}, {4000, 3000})));
    olPolyArc chain(arcs);
    // The start, the joint and the end are the three points. Drawing adds those along the arc,
    // which is why the size is read again afterwards.
    EXPECT_EQ(chain.cache.GetSize(), 3) << "joints only until drawn";
    // Forgets the drawing of the single piece, so the lines counted below come from this chain
    // alone.
    Recorder().Clear();
    chain.Draw(sdc());
    EXPECT_EQ(chain.cache.dirty, 0);
    // One line call for each cached point, the first one included.
    EXPECT_EQ(LinesStartingWith("LineTo").size(), static_cast<size_t>(chain.cache.GetSize()));
    // The cache remembers the flatness it was refined for.
    EXPECT_EQ(chain.cache.tolerance, sdc().GetFlatness());
    EXPECT_GT(chain.cache.GetSize(), 10) << "refined along the arc";
    EXPECT_EQ(chain.PieceCount(), 2);
    EXPECT_EQ(chain.ChainLength(), chain.GetLength());
}

// ---- creation by mouse ---------------------------------------------------------------------

TEST_F(ChainTest, ConnectedLinesAreClickedCornerByCornerAndEndedByTheRightButtonOrEnter)
{
    enum Kind { kClick, kHover, kDrag, kEnd };
    struct Step {
        Kind kind;
        SPoint point;
        int code; // for kEnd
    };
    // Result 2 means finished and 1 abandoned. Hovering moves the open end without fixing it, so
    // the hover to (900, 900) before the right button leaves no corner behind.
    const struct {
        const char* name;
        std::vector<Step> steps;
        int result;
        std::vector<SPoint> corners;
    } cases[] = {
        {"three corners, right button",
         {{kClick, {0, 0}, 0}, {kHover, {200, 10}, 0}, {kHover, {500, 0}, 0}, {kClick, {500, 0}, 0},
          {kHover, {500, 800}, 0}, {kClick, {500, 800}, 0}, {kHover, {900, 900}, 0},
          {kEnd, {900, 900}, kMouseEvent::kRightUp}},
         2,
         {{0, 0}, {500, 0}, {500, 800}}},
        {"Enter with the capture",
         {{kClick, {0, 0}, 0}, {kHover, {0, 600}, 0}, {kClick, {0, 600}, 0}, {kEnd, {0, 0}, kMouseEvent::kEnterCaptured}},
         2,
         {{0, 0}, {0, 600}}},
        {"the end of creation",
         {{kClick, {0, 0}, 0}, {kHover, {0, 600}, 0}, {kClick, {0, 600}, 0}, {kEnd, {0, 0}, kMouseEvent::kEndCreation}},
         2,
         {{0, 0}, {0, 600}}},
        {"one click abandons", {{kClick, {0, 0}, 0}, {kHover, {300, 0}, 0}, {kEnd, {300, 0}, kMouseEvent::kRightUp}}, 1, {}},
        // Dragging with the button held starts a new corner every 5 flatness steps.
        {"dragged", {{kClick, {0, 0}, 0}, {kDrag, {100, 0}, 0}, {kDrag, {300, 0}, 0}, {kDrag, {350, 0}, 0},
                     {kDrag, {600, 0}, 0}, {kClick, {600, 0}, 0}, {kEnd, {600, 0}, kMouseEvent::kRightUp}},
         2, {{0, 0}, {300, 0}, {600, 0}}},
    };
    // The dragged case rests on this step lying between 100 and 300. From (0, 0) the move to 100
    // is too short and 300 sets a corner; from there 350 is too short and 600 sets the next. The
    // click at 600 adds no second corner at the same place.
    ASSERT_EQ(CreationStep(Event(kMouseEvent::kMove, {0, 0})), 5 * sdc().GetFlatness());
    ASSERT_LT(5 * sdc().GetFlatness(), 300.0);
    ASSERT_GT(5 * sdc().GetFlatness(), 100.0);
    for (const auto& c : cases) {
        olPolyArc chain(PointsOf({{-9, -9}, {-1, -1}})); // replaced by the first click
        ksDrawTracker tracker;
        int result = -1;
        for (const Step& step : c.steps) {
            const int code = step.kind == kClick ? kMouseEvent::kLeftDown
                           : step.kind == kEnd   ? step.code
                                                 : kMouseEvent::kMove;
            // The last argument marks the button as held, which separates a drag from a hover, as
            // both arrive as move events.
            kMouseEvent event = Event(code, step.point, step.kind == kDrag);
            result = chain.TrackMouse(event, tracker);
            // While drawing goes on the result stays 0 and the capture is kept. The ending step is
            // left out here and judged after the loop, where the capture must be released.
            if (step.kind != kEnd) {
                EXPECT_EQ(result, 0) << c.name;
                EXPECT_TRUE(m_window.capture) << c.name << ": the window holds the mouse while drawing";
            }
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_FALSE(m_window.capture) << c.name;
        // An abandoned drawing has no corners to compare.
        if (c.result != 2)
            continue;
        std::vector<SPoint> corners;
        // The starts of the pieces and the end of the last one give each corner once; that
        // neighbours really meet there is checked separately below.
        for (const auto& piece : chain.Pieces())
            corners.push_back(piece->start);
        corners.push_back(chain.GetEnd());
        EXPECT_EQ(corners, c.corners) << c.name;
        ExpectJoined(chain, c.name);
    }
    olPolyArc chain;
    ksDrawTracker tracker;
    // An event that has no part in drawing is answered with 0, even on a chain without pieces.
    kMouseEvent other = Event(kMouseEvent::kDoubleClick, {1, 1});
    EXPECT_EQ(chain.TrackMouse(other, tracker), 0);
}

} // namespace
