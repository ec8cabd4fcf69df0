// The intersection solvers, checked by geometry rather than by stored answers: every
// hit lies on both pieces, its positions measure the way along each piece to it, and
// the solvers agree whichever piece is named first.
#include "FigureTestSupport.h"

#include "common/figures/IntersectPiece.h"
#include "common/figures/kIntersectColl.h"
#include "common/figures/kIntersectCounter.h"
#include "common/figures/kSingleIntersectColl.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/base/CRuntimeClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

IntersectPiece Seg(int x0, int y0, int x1, int y1)
{
    return IntersectPiece(SPoint(x0, y0), SPoint(x1, y1));
}

// An arc as the figures make one: the radius from start and centre.
IntersectPiece Arc(int x0, int y0, int x1, int y1, BYTE direction, int cx, int cy)
{
    const SPoint start(x0, y0);
    const SPoint centre(cx, cy);
    return IntersectPiece(start, SPoint(x1, y1), direction, centre,
                          RoundToInt(start.Distance(centre)));
}

// An arc with a radius of its own, as only a damaged record gives one.
IntersectPiece ArcR(int x0, int y0, int x1, int y1, BYTE direction, int cx, int cy, int r)
{
    return IntersectPiece(SPoint(x0, y0), SPoint(x1, y1), direction, SPoint(cx, cy), r);
}

double Extent(const IntersectPiece& p)
{
    return std::max({std::fabs(double(p.start.x)), std::fabs(double(p.start.y)),
                     std::fabs(double(p.end.x)), std::fabs(double(p.end.y)),
                     std::fabs(double(p.centre.x)) + std::fabs(double(p.radius)),
                     std::fabs(double(p.centre.y)) + std::fabs(double(p.radius))});
}

// The solvers round to the integer grid at most twice (the helper point and the turned
// point); beyond that only double precision, which scales with the coordinates.
double Tolerance(double scale)
{
    return 2.0 + 1e-9 * scale;
}

double Angle(const SPoint& centre, const SPoint& p)
{
    return std::atan2(double(p.y) - centre.y, double(p.x) - centre.x);
}

// Counter-clockwise for direction 2, clockwise for every other curved direction.
double ArcSweep(const IntersectPiece& arc)
{
    double sweep = Angle(arc.centre, arc.end) - Angle(arc.centre, arc.start);
    if (arc.direction != 2)
        sweep = -sweep;
    sweep = std::fmod(sweep + 2.0 * kTurn, kTurn);
    // Coinciding ends make a whole circle.
    return sweep == 0.0 ? kTurn : sweep;
}

// Length and the point at a distance along the piece, worked out independently of the
// solvers: straight pieces by vectors, arcs by atan2 and sine and cosine.
double Length(const IntersectPiece& p)
{
    if (p.IsStraight())
        return std::hypot(double(p.end.x) - p.start.x, double(p.end.y) - p.start.y);
    return p.radius * ArcSweep(p);
}

void PointAlong(const IntersectPiece& p, double distance, double& x, double& y)
{
    if (p.IsStraight()) {
        const double dx = double(p.end.x) - p.start.x;
        const double dy = double(p.end.y) - p.start.y;
        const double len = std::hypot(dx, dy);
        x = p.start.x + (len > 0.0 ? dx / len * distance : 0.0);
        y = p.start.y + (len > 0.0 ? dy / len * distance : 0.0);
        return;
    }
    const double turn = p.radius > 0 ? distance / p.radius : 0.0;
    const double a = Angle(p.centre, p.start) + (p.direction == 2 ? turn : -turn);
    x = p.centre.x + p.radius * std::cos(a);
    y = p.centre.y + p.radius * std::sin(a);
}

// The hit lies on the piece, at the reported distance along it.
void ExpectOnPiece(const IntersectPiece& piece, const SPoint& hit, double position,
                   const char* which)
{
    const double tol = Tolerance(Extent(piece));
    ASSERT_TRUE(std::isfinite(position)) << which;
    EXPECT_GE(position, -tol) << which;
    EXPECT_LE(position, Length(piece) + tol) << which;
    double x = 0.0;
    double y = 0.0;
    PointAlong(piece, position, x, y);
    EXPECT_LE(std::hypot(x - hit.x, y - hit.y), tol)
        << which << ": (" << hit.x << ", " << hit.y << ") at " << position << " lies off ("
        << x << ", " << y << ")";
}

std::string Describe(const IntersectPiece& p)
{
    std::string text = "(" + std::to_string(p.start.x) + ", " + std::to_string(p.start.y) + ")-(" +
                       std::to_string(p.end.x) + ", " + std::to_string(p.end.y) + ")";
    if (!p.IsStraight())
        text += " about (" + std::to_string(p.centre.x) + ", " + std::to_string(p.centre.y) +
                ") r " + std::to_string(p.radius) + " dir " + std::to_string(p.direction);
    return text;
}

struct Hit {
    SPoint point;
    double pos1;
    double pos2;
};

// Records every hit with the bases taken off again, so positions read from the start
// of each piece while the bases are still seen to be added.
class BasedHitList : public kIntersectColl
{
public:
    BasedHitList()
    {
        SetBase1(1000.0);
        SetBase2(7000.0);
    }
    void OnHit(const SPoint& point, double pos1, double pos2) override
    {
        hits.push_back({point, pos1 - GetBase1(), pos2 - GetBase2()});
    }
    std::vector<Hit> hits;
};

using PairSolver = std::function<int(const IntersectPiece&, const IntersectPiece&,
                                     kIntersectColl&, bool)>;

std::vector<Hit> Solve(const PairSolver& solver, const IntersectPiece& a,
                       const IntersectPiece& b, bool swapped, int& result)
{
    BasedHitList list;
    result = solver(a, b, list, swapped);
    return list.hits;
}

// Each hit of one list has a partner in the other at the same point (within the grid
// tolerance) whose positions are those of the first, exchanged.
void ExpectSameHitsSwapped(const std::vector<Hit>& first, const std::vector<Hit>& second,
                           double tol, const char* what)
{
    ASSERT_EQ(first.size(), second.size()) << what;
    std::vector<bool> used(second.size(), false);
    for (const Hit& h : first) {
        bool matched = false;
        for (size_t i = 0; i < second.size() && !matched; ++i) {
            const Hit& k = second[i];
            if (used[i] || h.point.Distance(k.point) > tol)
                continue;
            EXPECT_NEAR(h.pos1, k.pos2, tol) << what;
            EXPECT_NEAR(h.pos2, k.pos1, tol) << what;
            used[i] = true;
            matched = true;
        }
        EXPECT_TRUE(matched) << what << ": no partner for (" << h.point.x << ", "
                             << h.point.y << ")";
    }
}

struct PairCase {
    const char* name;
    IntersectPiece a;
    IntersectPiece b;
    int hits;
    // Exact points where the arithmetic lands on the grid; empty when not checked.
    std::vector<SPoint> at;
};

// Table rows name their test.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// What every pair solver owes: the count, points on both pieces at their positions,
// bases added, the swapped flag exchanging the positions and nothing else, and the
// reverse call (second piece named first) finding the same points.
void CheckPair(const PairCase& c, const PairSolver& solver, const PairSolver& reverse)
{
    int result = -1;
    const std::vector<Hit> hits = Solve(solver, c.a, c.b, false, result);
    ASSERT_EQ(size_t(c.hits), hits.size());
    EXPECT_EQ(c.hits > 0 ? 1 : 0, result);
    for (const Hit& h : hits) {
        ExpectOnPiece(c.a, h.point, h.pos1, "first piece");
        ExpectOnPiece(c.b, h.point, h.pos2, "second piece");
    }
    if (!c.at.empty()) {
        ASSERT_EQ(c.at.size(), hits.size());
        for (size_t i = 0; i < hits.size(); ++i)
            EXPECT_EQ(c.at[i], hits[i].point) << "hit " << i;
    }

    int swappedResult = -1;
    const std::vector<Hit> swapped = Solve(solver, c.a, c.b, true, swappedResult);
    EXPECT_EQ(result, swappedResult);
    ASSERT_EQ(hits.size(), swapped.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].point, swapped[i].point);
        // Only the bases' rounding tells them apart.
        EXPECT_NEAR(hits[i].pos1, swapped[i].pos2, 1e-9 * (1.0 + hits[i].pos1));
        EXPECT_NEAR(hits[i].pos2, swapped[i].pos1, 1e-9 * (1.0 + hits[i].pos2));
    }

    int reverseResult = -1;
    const std::vector<Hit> reversed = Solve(reverse, c.b, c.a, false, reverseResult);
    EXPECT_EQ(result, reverseResult);
    ExpectSameHitsSwapped(hits, reversed, Tolerance(std::max(Extent(c.a), Extent(c.b))),
                          "reverse order");
}

int SegmentsSolver(const IntersectPiece& a, const IntersectPiece& b, kIntersectColl& r, bool s)
{
    return IntersectSegments(a, b, r, s);
}

int LineFigureSolver(const IntersectPiece& a, const IntersectPiece& b, kIntersectColl& r,
                     bool s)
{
    return IntersectLineFigure(a, b, r, s);
}

int FiguresSolver(const IntersectPiece& a, const IntersectPiece& b, kIntersectColl& r, bool s)
{
    return IntersectFigures(a, b, r, s);
}

// ----- segment against segment -----

const PairCase kSegmentCases[] = {
    {"Crossing", Seg(0, 0, 100, 100), Seg(0, 100, 100, 0), 1, {SPoint(50, 50)}},
    {"EndTouchesMiddle", Seg(0, 0, 100, 0), Seg(50, 80, 50, 0), 1, {SPoint(50, 0)}},
    {"EndsMeet", Seg(0, 0, 100, 0), Seg(100, 0, 100, 50), 1, {SPoint(100, 0)}},
    {"CollinearOverlap", Seg(0, 0, 100, 0), Seg(50, 0, 150, 0), 0, {}},
    {"Parallel", Seg(0, 0, 100, 0), Seg(0, 10, 100, 10), 0, {}},
    {"BoxesApart", Seg(0, 0, 10, 0), Seg(20, -5, 20, 5), 0, {}},
    {"BoxesOverlapWithoutCrossing", Seg(0, 0, 100, 100), Seg(60, 0, 100, 30), 0, {}},
    {"ZeroLengthOnSegment", Seg(50, 50, 50, 50), Seg(0, 0, 100, 100), 0, {}},
    {"BothZeroLength", Seg(7, 7, 7, 7), Seg(7, 7, 7, 7), 0, {}},
    // (1.5, 0.5) goes to the grid, halves toward zero.
    {"HitRoundedToGrid", Seg(0, 0, 3, 1), Seg(0, 1, 3, 0), 1, {SPoint(1, 0)}},
    {"NearlyParallelAndLong", Seg(0, 0, 1000000000, 1), Seg(0, 1, 1000000000, 0), 1,
     {SPoint(500000000, 0)}},
    {"FarOut", Seg(-2000000000, -2000000000, 2000000000, 2000000000),
     Seg(-2000000000, 2000000000, 2000000000, -2000000000), 1, {SPoint(0, 0)}},
};

class SegmentPairs : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(SegmentPairs, HitsLieOnBothAndAgreeBothWays)
{
    CheckPair(GetParam(), SegmentsSolver, SegmentsSolver);
    // Straight pieces reach the same solver through the general entry point.
    const PairCase& c = GetParam();
    int direct = -1;
    int general = -1;
    const std::vector<Hit> a = Solve(SegmentsSolver, c.a, c.b, false, direct);
    const std::vector<Hit> b = Solve(FiguresSolver, c.a, c.b, false, general);
    EXPECT_EQ(direct, general);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].point, b[i].point);
}

INSTANTIATE_TEST_SUITE_P(IntersectSegments, SegmentPairs, ::testing::ValuesIn(kSegmentCases),
                         CaseName<PairCase>);

TEST(IntersectSegmentsTest, PositionsAreDistancesToTheRoundedPoint)
{
    BasedHitList list;
    ASSERT_EQ(1, IntersectSegments(Seg(0, 0, 3, 1), Seg(0, 1, 3, 0), list, false));
    ASSERT_EQ(1u, list.hits.size());
    EXPECT_EQ(SPoint(1, 0), list.hits[0].point);
    // Bases of a few thousand add a little rounding.
    EXPECT_NEAR(1.0, list.hits[0].pos1, 1e-9);
    EXPECT_NEAR(std::sqrt(2.0), list.hits[0].pos2, 1e-9);
}

TEST(SegmentsCrossTest, OrientationSignsOnly)
{
    struct Case {
        const char* name;
        SPoint a, b, c, d;
        bool cross;
    };
    const Case cases[] = {
        {"crossing", {0, 0}, {100, 100}, {0, 100}, {100, 0}, true},
        {"apart", {0, 0}, {10, 0}, {20, -5}, {20, 5}, false},
        {"end on the line from the left side", {0, 0}, {100, 0}, {50, 80}, {50, 0}, true},
        // Collinear counts as right of the line: a touch from the right is no crossing,
        // so a ray through a vertex is counted once.
        {"end on the line from the right side", {0, 0}, {100, 0}, {50, -80}, {50, 0}, false},
        {"collinear overlap", {0, 0}, {100, 0}, {50, 0}, {150, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cross, SegmentsCross(c.a, c.b, c.c, c.d)) << c.name;
}

// ----- segment against circle -----

struct CircleCase {
    const char* name;
    IntersectPiece line;
    SPoint centre;
    int radius;
    int points;
};

const CircleCase kCircleCases[] = {
    {"Secant", Seg(-200, 0, 200, 0), {0, 0}, 100, 2},
    {"Tangent", Seg(-200, 100, 200, 100), {0, 0}, 100, 2},
    {"Miss", Seg(-200, 150, 200, 150), {0, 0}, 100, 0},
    {"InsideCircle", Seg(-50, 0, 50, 0), {0, 0}, 100, 0},
    {"EndsInside", Seg(0, 0, 200, 0), {0, 0}, 100, 1},
    {"StartsInside", Seg(200, 30, 0, 30), {0, 0}, 100, 1},
    {"ZeroLengthOnCircle", Seg(100, 0, 100, 0), {0, 0}, 100, 0},
    {"ZeroRadiusOnSegment", Seg(-10, 0, 10, 0), {0, 0}, 0, 2},
    {"NegativeRadius", Seg(-200, 0, 200, 0), {0, 0}, -100, 0},
    {"FarOut", Seg(-2000000000, 3, 2000000000, 7), {5, -1000000000}, 1000000005, 2},
};

class LineCirclePoints : public ::testing::TestWithParam<CircleCase>
{
};

TEST_P(LineCirclePoints, PointsLieOnSegmentAndCircle)
{
    const CircleCase& c = GetParam();
    SPoint p[2] = {SPoint(-1, -1), SPoint(-1, -1)};
    ASSERT_EQ(c.points, LineCircle(c.line, c.centre, c.radius, p[0], p[1]));
    const double tol =
        Tolerance(std::max(Extent(c.line), std::fabs(double(c.centre.x)) +
                                               std::fabs(double(c.centre.y)) + c.radius));
    for (int i = 0; i < c.points; ++i) {
        EXPECT_NEAR(double(c.radius), p[i].Distance(c.centre), tol) << "point " << i;
        ExpectOnPiece(c.line, p[i], c.line.start.Distance(p[i]), "segment");
    }
    // Farther along the segment first.
    if (c.points == 2) {
        EXPECT_GE(c.line.start.Distance(p[0]), c.line.start.Distance(p[1]));
    }
}

INSTANTIATE_TEST_SUITE_P(LineCircle, LineCirclePoints, ::testing::ValuesIn(kCircleCases),
                         CaseName<CircleCase>);

TEST(LineCircleTest, TangentGivesTheTouchingPointTwice)
{
    SPoint p1;
    SPoint p2;
    ASSERT_EQ(2, LineCircle(Seg(-200, 100, 200, 100), SPoint(0, 0), 100, p1, p2));
    EXPECT_EQ(SPoint(0, 100), p1);
    EXPECT_EQ(SPoint(0, 100), p2);
}

// ----- segment against arc -----

// Halves of the circle of radius 100 about the origin, both from (100, 0) to (-100, 0).
const IntersectPiece kUpper = Arc(100, 0, -100, 0, 2, 0, 0);
const IntersectPiece kLower = Arc(100, 0, -100, 0, 1, 0, 0);

const PairCase kLineArcCases[] = {
    {"VerticalThroughCounterClockwiseHalf", Seg(0, -200, 0, 200), kUpper, 1, {SPoint(0, 100)}},
    {"VerticalThroughClockwiseHalf", Seg(0, -200, 0, 200), kLower, 1, {SPoint(0, -100)}},
    // End points are not strictly left: counted only on the clockwise arc.
    {"ThroughBothEndsCounterClockwise", Seg(-200, 0, 200, 0), kUpper, 0, {}},
    {"ThroughBothEndsClockwise", Seg(-200, 0, 200, 0), kLower, 2,
     {SPoint(100, 0), SPoint(-100, 0)}},
    {"TangentReportedTwice", Seg(-200, 100, 200, 100), kUpper, 2,
     {SPoint(0, 100), SPoint(0, 100)}},
    {"CircleMetOffTheSweep", Seg(-200, -50, 200, -50), kUpper, 0, {}},
    {"SegmentEndsInside", Seg(0, 0, 0, 200), kUpper, 1, {SPoint(0, 100)}},
    {"SegmentInsideCircle", Seg(-50, 0, 50, 10), kUpper, 0, {}},
    {"StraightArcPiece", Seg(0, -200, 0, 200), Arc(100, 0, -100, 0, 0, 0, 0), 1,
     {SPoint(0, 0)}},
    {"DirectionThreeWalksClockwise", Seg(0, -200, 0, 200), Arc(100, 0, -100, 0, 3, 0, 0), 1,
     {SPoint(0, -100)}},
    {"MinorCounterClockwiseQuarter", Seg(-200, -200, 200, 200), Arc(100, 0, 0, 100, 2, 0, 0),
     1, {SPoint(71, 71)}},
    {"MajorClockwiseArc", Seg(-200, -200, 200, 200), Arc(100, 0, 0, 100, 1, 0, 0), 1,
     {SPoint(-71, -71)}},
    {"ZeroRadiusCounterClockwise", Seg(-10, 0, 10, 0), ArcR(0, 0, 0, 0, 2, 0, 0, 0), 0, {}},
    {"ZeroRadiusClockwise", Seg(-10, 0, 10, 0), ArcR(0, 0, 0, 0, 1, 0, 0, 0), 2,
     {SPoint(0, 0), SPoint(0, 0)}},
    {"NegativeRadius", Seg(0, -200, 0, 200), ArcR(100, 0, -100, 0, 2, 0, 0, -100), 0, {}},
    // The crossing (707.6, 706.6) rounds to (708, 707), a unit before the start that is
    // itself a little inside the circle: on the sweep by the chord test, measured almost
    // a whole turn round by the centre test. It is reported at the start.
    {"HitRoundedJustBeforeTheStart", Seg(700, 699, 720, 719), Arc(707, 707, -174, 985, 2, 0, 0),
     1, {SPoint(708, 707)}},
    {"FarOut", Seg(-1500000000, 500000000, 1500000000, 600000000),
     Arc(1000000000, 0, -1000000000, 0, 2, 0, 0), 2, {}},
};

class LineArcPairs : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(LineArcPairs, HitsLieOnBothAndAgreeBothWays)
{
    CheckPair(GetParam(), LineFigureSolver, FiguresSolver);
}

INSTANTIATE_TEST_SUITE_P(IntersectLineFigure, LineArcPairs, ::testing::ValuesIn(kLineArcCases),
                         CaseName<PairCase>);

// ----- arc against arc, and the general entry point -----

// The right half of the circle about the origin and the left half of the circle about
// (100, 0): both crossings, (50, +-87), lie on both.
const IntersectPiece kRightHalf = Arc(0, -100, 0, 100, 2, 0, 0);
const IntersectPiece kLeftHalf = Arc(100, 100, 100, -100, 2, 100, 0);

const PairCase kArcCases[] = {
    {"BothCrossingsOnBothSweeps", kRightHalf, kLeftHalf, 2, {}},
    {"OneCrossingOnBothSweeps", kUpper, Arc(200, 0, 0, 0, 2, 100, 0), 1, {SPoint(50, 87)}},
    {"DifferentRadii", kUpper, Arc(180, 0, 60, 0, 2, 120, 0), 1, {}},
    {"TwoClockwiseArcs", kLower, Arc(200, 0, 0, 0, 1, 100, 0), 1,
     {SPoint(50, -87)}},
    {"CounterClockwiseAgainstClockwise", kRightHalf, Arc(200, 0, 0, 0, 1, 100, 0), 1,
     {SPoint(50, -87)}},
    {"TouchingOutside", kUpper, Arc(300, 0, 100, 0, 2, 200, 0), 0, {}},
    {"TouchingInside", kUpper, Arc(100, 0, 0, 0, 2, 50, 0), 0, {}},
    {"Concentric", kUpper, Arc(50, 0, -50, 0, 2, 0, 0), 0, {}},
    {"SameCircle", kUpper, kLower, 0, {}},
    {"Nested", kUpper, Arc(30, 0, -10, 0, 2, 10, 0), 0, {}},
    {"Apart", kUpper, Arc(500, 0, 300, 0, 2, 400, 0), 0, {}},
    // (60, 80) is the first arc's end point, (60, -80) lies off the second arc's sweep.
    {"EndPointNotCounted", Arc(100, 0, 60, 80, 1, 0, 0), Arc(220, 0, 20, 0, 2, 120, 0), 0, {}},
    // Equal radii: the construction circle must not depend on the order, or the crossing
    // near the second arc's end would round onto its sweep in one order only.
    {"EqualRadiiEitherOrder", Arc(5, 9, 2, -22, 1, -1, -6), Arc(-23, 16, -2, 3, 1, -7, 19), 0, {}},
    {"DirectionThreeHasNoSweep", Arc(0, -100, 0, 100, 3, 0, 0), kLeftHalf, 0, {}},
    {"ZeroRadiusArc", ArcR(0, 0, 0, 0, 2, 0, 0, 0), kLeftHalf, 0, {}},
    {"NegativeRadius", ArcR(0, -100, 0, 100, 2, 0, 0, -100), kLeftHalf, 0, {}},
    {"LineAgainstArc", Seg(0, -200, 0, 200), kUpper, 1, {SPoint(0, 100)}},
    {"ArcAgainstLine", kUpper, Seg(0, -200, 0, 200), 1, {SPoint(0, 100)}},
    {"StraightArcAgainstArc", Arc(0, -200, 0, 200, 0, 0, 0), kLower, 1, {SPoint(0, -100)}},
    {"FarOut", Arc(1000000000, 0, -1000000000, 0, 2, 0, 0),
     Arc(2000000000, 0, 0, 0, 2, 1000000000, 0), 1, {}},
};

class ArcPairs : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(ArcPairs, HitsLieOnBothAndAgreeBothWays)
{
    CheckPair(GetParam(), FiguresSolver, FiguresSolver);
}

INSTANTIATE_TEST_SUITE_P(IntersectFigures, ArcPairs, ::testing::ValuesIn(kArcCases), CaseName<PairCase>);

// Random pieces over many scales: the same properties wherever the pieces fall.
IntersectPiece RandomArc(std::mt19937& rng, double scale)
{
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> turn(0.0, kTurn);
    const SPoint centre(RoundToInt(unit(rng) * scale), RoundToInt(unit(rng) * scale));
    const double r = scale * (0.05 + 0.95 * std::fabs(unit(rng)));
    const double a0 = turn(rng);
    const double a1 = turn(rng);
    const SPoint start(RoundToInt(centre.x + r * std::cos(a0)), RoundToInt(centre.y + r * std::sin(a0)));
    const SPoint end(RoundToInt(centre.x + r * std::cos(a1)), RoundToInt(centre.y + r * std::sin(a1)));
    return IntersectPiece(start, end, BYTE(rng() % 2 + 1), centre,
                          RoundToInt(start.Distance(centre)));
}

IntersectPiece RandomSegment(std::mt19937& rng, double scale)
{
    std::uniform_real_distribution<double> unit(-1.5, 1.5);
    return Seg(RoundToInt(unit(rng) * scale), RoundToInt(unit(rng) * scale),
               RoundToInt(unit(rng) * scale), RoundToInt(unit(rng) * scale));
}

TEST(IntersectRandomTest, HitsLieOnBothPiecesAtEveryScale)
{
    std::mt19937 rng(20240611);
    for (double scale : {1e3, 1e6, 1e9}) {
        int found = 0;
        for (int i = 0; i < 400; ++i) {
            const IntersectPiece arc = RandomArc(rng, scale);
            const bool twoArcs = i % 2 == 1;
            const IntersectPiece other = twoArcs ? RandomArc(rng, scale) : RandomSegment(rng, scale);
            const PairSolver solver = twoArcs ? PairSolver(FiguresSolver) : PairSolver(LineFigureSolver);
            SCOPED_TRACE(Describe(other) + " with " + Describe(arc));
            int result = 0;
            const int hits = int(Solve(solver, other, arc, false, result).size());
            found += hits;
            CheckPair({"random", other, arc, hits, {}}, solver, FiguresSolver);
            if (::testing::Test::HasFailure())
                return;
        }
        // Enough of the pairs meet for the properties to have been tried.
        EXPECT_GT(found, 50) << scale;
    }
}

// ----- circle against circle -----

struct CirclesCase {
    const char* name;
    SPoint c1;
    int r1;
    SPoint c2;
    int r2;
    int points;
};

const CirclesCase kCirclesCases[] = {
    {"TwoPoints", {0, 0}, 100, {120, 0}, 100, 2},
    {"FirstSmaller", {120, 0}, 60, {0, 0}, 100, 2},
    {"SecondSmaller", {0, 0}, 100, {120, 0}, 60, 2},
    {"TouchingOutside", {0, 0}, 100, {200, 0}, 100, 0},
    {"TouchingInside", {0, 0}, 100, {50, 0}, 50, 0},
    {"SameCircle", {3, 4}, 100, {3, 4}, 100, 0},
    {"Nested", {0, 0}, 100, {10, 0}, 20, 0},
    {"ZeroRadius", {100, 0}, 0, {0, 0}, 100, 0},
    {"NegativeRadius", {0, 0}, -100, {120, 0}, 100, 0},
    // The two crossings lie within a grid unit of each other and round together.
    {"PointsRoundTogether", {0, 0}, 50, {50, 10}, 1, 1},
    {"FarOut", {-1000000000, 0}, 1100000000, {1000000000, 5}, 1100000000, 2},
};

class CirclePoints : public ::testing::TestWithParam<CirclesCase>
{
};

TEST_P(CirclePoints, PointsLieOnBothCirclesWhicheverComesFirst)
{
    const CirclesCase& c = GetParam();
    SPoint p1(-7, -7);
    SPoint p2(-7, -7);
    const int n = IntersectCircles(c.c1, c.r1, c.c2, c.r2, p1, p2);
    ASSERT_EQ(c.points, n);
    if (n == 0) {
        // Nothing is written when nothing is found.
        EXPECT_EQ(SPoint(-7, -7), p1);
        EXPECT_EQ(SPoint(-7, -7), p2);
        return;
    }
    const double tol = Tolerance(std::max(std::fabs(double(c.c1.x)) + c.r1,
                                          std::fabs(double(c.c2.x)) + c.r2));
    for (const SPoint& p : {p1, p2}) {
        EXPECT_NEAR(double(c.r1), p.Distance(c.c1), tol);
        EXPECT_NEAR(double(c.r2), p.Distance(c.c2), tol);
    }
    EXPECT_EQ(n == 1, p1 == p2);
    // The smaller circle decides the construction, not the order of the arguments.
    SPoint q1;
    SPoint q2;
    ASSERT_EQ(n, IntersectCircles(c.c2, c.r2, c.c1, c.r1, q1, q2));
    if (c.r1 != c.r2) {
        EXPECT_EQ(p1, q1);
        EXPECT_EQ(p2, q2);
    } else {
        EXPECT_LE(std::min(p1.Distance(q1), p1.Distance(q2)), tol);
        EXPECT_LE(std::min(p2.Distance(q1), p2.Distance(q2)), tol);
    }
}

INSTANTIATE_TEST_SUITE_P(IntersectCircles, CirclePoints, ::testing::ValuesIn(kCirclesCases),
                         CaseName<CirclesCase>);

TEST(IntersectCirclesTest, CrossingsOfAThreeFourFiveTriangle)
{
    SPoint p1;
    SPoint p2;
    ASSERT_EQ(2, IntersectCircles(SPoint(0, 0), 100, SPoint(120, 0), 100, p1, p2));
    // The bigger circle is the first when the radii are equal; its point turned
    // counter-clockwise comes first.
    EXPECT_EQ(SPoint(60, 80), p1);
    EXPECT_EQ(SPoint(60, -80), p2);
}

// ----- figures -----

IntersectPiece PieceOfArc(const olArc& arc)
{
    return IntersectPiece(arc.start, arc.end, arc.direction, arc.centre, arc.radius);
}

// The figures' entry points meet like the pieces they are, and the positions find the
// points again through the figures' own measure.
TEST(IntersectFigureEntryTest, FiguresMeetLikeTheirPiecesAndMeasureAlongThemselves)
{
    const olLn cross(SPoint(-300, -150), SPoint(300, 170));
    const olLn other(SPoint(-50, 300), SPoint(60, -300));
    const olArc upper(SPoint(200, 0), SPoint(-200, 0), olArc::kCounterClockwise, SPoint(0, 0));
    const olArc upperRight(SPoint(100, 0), SPoint(300, 0), olArc::kClockwise, SPoint(200, 0));
    const olArc straight(SPoint(0, -300), SPoint(10, 300), olArc::kStraight, SPoint(0, 0));

    struct Case {
        const char* name;
        const outlineFigure& a;
        const outlineFigure& b;
        IntersectPiece pa;
        IntersectPiece pb;
    };
    const Case cases[] = {
        {"line and arc", cross, upper, IntersectPiece(cross.start, cross.end), PieceOfArc(upper)},
        {"arc and arc", upper, upperRight, PieceOfArc(upper), PieceOfArc(upperRight)},
        {"straight arc and arc", straight, upper, IntersectPiece(straight.start, straight.end),
         PieceOfArc(upper)},
        {"arc and line", upper, other, PieceOfArc(upper), IntersectPiece(other.start, other.end)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BasedHitList byFigure;
        BasedHitList byPiece;
        EXPECT_EQ(IntersectFigures(c.pa, c.pb, byPiece, false),
                  IntersectFigures(c.a, c.b, byFigure, false));
        ASSERT_FALSE(byFigure.hits.empty());
        ASSERT_EQ(byPiece.hits.size(), byFigure.hits.size());
        for (size_t i = 0; i < byFigure.hits.size(); ++i) {
            const Hit& h = byFigure.hits[i];
            EXPECT_EQ(byPiece.hits[i].point, h.point);
            const double tol = Tolerance(300);
            EXPECT_LE(h.pos1, c.a.GetLength() + tol);
            EXPECT_LE(h.pos2, c.b.GetLength() + tol);
            EXPECT_LE(c.a.PointAtDistance(h.pos1).Distance(h.point), tol);
            EXPECT_LE(c.b.PointAtDistance(h.pos2).Distance(h.point), tol);
        }
    }

    BasedHitList lines;
    BasedHitList pieces;
    EXPECT_EQ(1, IntersectSegments(cross, other, lines, true));
    EXPECT_EQ(1, IntersectSegments(IntersectPiece(cross.start, cross.end),
                                   IntersectPiece(other.start, other.end), pieces, true));
    ASSERT_EQ(1u, lines.hits.size());
    EXPECT_EQ(pieces.hits[0].point, lines.hits[0].point);
    EXPECT_EQ(pieces.hits[0].pos1, lines.hits[0].pos1);

    BasedHitList lineArc;
    BasedHitList linePiece;
    EXPECT_EQ(1, IntersectLineFigure(cross, upper, lineArc, false));
    EXPECT_EQ(1, IntersectLineFigure(IntersectPiece(cross.start, cross.end), PieceOfArc(upper),
                                     linePiece, false));
    ASSERT_EQ(linePiece.hits.size(), lineArc.hits.size());
    EXPECT_EQ(linePiece.hits[0].point, lineArc.hits[0].point);

    // A curved outline that is not one arc is left to its own slots.
    const outlineFigure bare;
    BasedHitList none;
    EXPECT_EQ(0, IntersectFigures(bare, upper, none, false));
    EXPECT_EQ(0, IntersectLineFigure(cross, bare, none, false));
    EXPECT_TRUE(none.hits.empty());
}

// ----- receivers -----

TEST(IntersectReceiverTest, ClassesAndStartingState)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName("kIntersectColl");
    ASSERT_NE(nullptr, cls);
    EXPECT_EQ(1u, cls->m_wSchema);
    std::unique_ptr<CObject> made(cls->CreateObject());
    ASSERT_NE(nullptr, made);
    auto* coll = dynamic_cast<kIntersectColl*>(made.get());
    ASSERT_NE(nullptr, coll);
    // Unset bases show as -1 until a caller sets them.
    EXPECT_EQ(-1.0, coll->GetBase1());
    EXPECT_EQ(-1.0, coll->GetBase2());

    kSingleIntersectColl single;
    EXPECT_STREQ("kSingleIntersectColl", single.GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(single.IsKindOf(RUNTIME_CLASS(kIntersectColl)));
    EXPECT_EQ(0, single.found);
    EXPECT_EQ(0.0, single.GetBase1());
    EXPECT_EQ(0.0, single.GetBase2());

    kIntersectCounter counter;
    EXPECT_STREQ("kIntersectCounter", counter.GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(counter.IsKindOf(RUNTIME_CLASS(kIntersectColl)));
    EXPECT_EQ(0, counter.count);
}

TEST(IntersectReceiverTest, SingleKeepsTheLastHitUntilReset)
{
    kSingleIntersectColl single;
    single.SetBase1(10.0);
    single.SetBase2(20.0);
    BasedHitList all;
    ASSERT_EQ(1, IntersectLineFigure(Seg(-200, 0, 200, 0), kLower, single, false));
    ASSERT_EQ(1, IntersectLineFigure(Seg(-200, 0, 200, 0), kLower, all, false));
    ASSERT_EQ(2u, all.hits.size());
    EXPECT_EQ(1, single.found);
    EXPECT_EQ(all.hits.back().point, single.hit);
    EXPECT_NEAR(10.0 + all.hits.back().pos1, single.hitPos1, 1e-9);
    EXPECT_NEAR(20.0 + all.hits.back().pos2, single.hitPos2, 1e-9);

    single.Reset();
    EXPECT_EQ(0, single.found);
    EXPECT_EQ(SPoint(0, 0), single.hit);
    EXPECT_EQ(0.0, single.hitPos1);
    EXPECT_EQ(0.0, single.hitPos2);
    EXPECT_EQ(0.0, single.GetBase1());
    EXPECT_EQ(0.0, single.GetBase2());
    // Nothing found leaves it clear.
    EXPECT_EQ(0, IntersectSegments(Seg(0, 0, 10, 0), Seg(0, 5, 10, 5), single, false));
    EXPECT_EQ(0, single.found);
}

TEST(IntersectReceiverTest, CounterGivesTheParityOfARay)
{
    // A ray from a point to the right, against the edges of a square.
    const SPoint square[4] = {SPoint(0, 0), SPoint(100, 0), SPoint(100, 100), SPoint(0, 100)};
    struct Case {
        const char* name;
        SPoint from;
        int count;
    };
    const Case cases[] = {
        {"inside", {50, 50}, 1},
        {"left of the square", {-50, 50}, 2},
        {"above the square", {50, 150}, 0},
    };
    for (const Case& c : cases) {
        kIntersectCounter counter;
        const IntersectPiece ray(c.from, SPoint(1000, c.from.y));
        for (int i = 0; i < 4; ++i)
            IntersectSegments(ray, IntersectPiece(square[i], square[(i + 1) % 4]), counter, false);
        EXPECT_EQ(c.count, counter.count) << c.name;
    }
}

// A chain walked piece by piece with the bases set to the length before each piece
// reports positions along the whole chain.
TEST(IntersectReceiverTest, ChainPositionsRunAlongTheWholeChain)
{
    class Positions : public kIntersectColl
    {
    public:
        void OnHit(const SPoint& point, double pos1, double pos2) override
        {
            hits.push_back({point, pos1, pos2});
        }
        std::vector<Hit> hits;
    };
    const IntersectPiece chain[3] = {
        Seg(-300, 0, -100, 0),
        Arc(-100, 0, 100, 0, 1, 0, 0), // over the top, clockwise
        Seg(100, 0, 300, 0),
    };
    const IntersectPiece cutter = Seg(-250, -50, 250, 150);

    Positions found;
    found.SetBase1(0.0);
    double before = 0.0;
    for (const IntersectPiece& piece : chain) {
        found.SetBase2(before);
        IntersectFigures(cutter, piece, found, false);
        before += Length(piece);
    }
    // Once on the first segment, twice on the arc.
    ASSERT_EQ(3u, found.hits.size());
    for (const Hit& h : found.hits) {
        ExpectOnPiece(cutter, h.point, h.pos1, "cutter");
        double start = 0.0;
        const IntersectPiece* on = &chain[2];
        for (const IntersectPiece& piece : chain) {
            if (h.pos2 <= start + Length(piece)) {
                on = &piece;
                break;
            }
            start += Length(piece);
        }
        ExpectOnPiece(*on, h.point, h.pos2 - start, "chain");
    }
    EXPECT_LT(found.hits[0].pos2, found.hits[1].pos2);
}

} // namespace
