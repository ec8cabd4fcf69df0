// The circular arc: fitting through points, lengths and positions along it, offsets and
// parallel copies, bounds, hit tests, flattening, transforms, grips, descriptions and the
// zero-divisor guards, checked as geometric properties.
#include "FigureTestSupport.h"

#include "common/application/kSettings.h"
#include "common/application/kScale.h"
#include "common/context/kDiamondHandle.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/context/kSquareHandle.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SPointArray.h"
#include "common/styles/ksDragTracker.h"

#include <functional>
#include <memory>
#include <random>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

constexpr double kPi_ = 3.14159265358979323846;

// An arc built the way users build them: ends and a point it passes through.
olArc Fitted(const SPoint& start, const SPoint& end, const SPoint& through)
{
    // Starts as a straight piece, so the curve, its centre and its direction all come from
    // FitThroughPoint. A degenerate through point leaves it straight.
    olArc arc(start, end, olArc::kStraight, SPoint(0, 0));
    arc.FitThroughPoint(through);
    return arc;
}

// The arc's points at a fine step.
SPointArray Flattened(const olArc& arc, double step)
{
    SPointArray points;
    arc.Flatten(points, step);
    return points;
}

// Measures distance from the full circle, not from the sweep: a point on the missing part of the
// circle also gives 0. Tests that care about the sweep check arc.Distance as well.
double RadialError(const olArc& arc, const SPoint& p)
{
    return std::fabs(p.Distance(arc.centre) - arc.radius);
}

// The test arcs' ends are rounded onto the integer grid, and so is every point the arc
// computes: each may stand up to sqrt(1/2) off the true circle, and the integer radius
// half a unit more.
double OnGrid(double radius)
{
    return Slack(radius, 1.5);
}

// One circle and the part of it to walk. The same two angles give a minor or a major arc depending
// on direction, so from, to and direction have to be read together.
struct ArcCase {
    const char* name;
    SPoint centre;
    double radius;
    double from; // angles of start and end, radians
    double to;
    BYTE direction;
};

// Circles small and large, minor and major sweeps both ways, away from the origin.
const ArcCase kArcs[] = {
    {"minor ccw", {0, 0}, 100, 0.3, 1.2, olArc::kCounterClockwise},
    {"minor cw", {0, 0}, 100, 1.2, 0.3, olArc::kClockwise},
    {"major ccw", {500, -300}, 250, 0.2, -0.4, olArc::kCounterClockwise},
    {"major cw", {500, -300}, 250, -0.4, 0.2, olArc::kClockwise},
    {"large ccw", {-400000, 250000}, 180000, 2.0, 3.5, olArc::kCounterClockwise},
    {"large cw far out", {900000, 900000}, 60000, 4.0, 1.0, olArc::kClockwise},
};

// Passes the centre directly, so no fitting takes place. The ends are rounded to integers before
// the arc sees them, which is why results are compared with OnGrid rather than exactly.
olArc Build(const ArcCase& c)
{
    return olArc(OnCircle(c.centre, c.radius, c.from), OnCircle(c.centre, c.radius, c.to), c.direction, c.centre);
}

// The true sweep of the case in radians.
double CaseSweep(const ArcCase& c)
{
    // Takes the angle in the walking direction, then adds full turns until it is positive. "minor
    // cw" gives 1.2 - 0.3 = 0.9; "major ccw" gives -0.4 - 0.2 = -0.6, which becomes about 5.68.
    double sweep = c.direction == olArc::kCounterClockwise ? c.to - c.from : c.from - c.to;
    while (sweep <= 0)
        sweep += 2 * kPi_;
    return sweep;
}

// Adds nothing to FigureTest; it gives these tests a suite name of their own.
class ArcTest : public FigureTest
{
};

// ---- fitting ----------------------------------------------------------------------------

TEST_F(ArcTest, AnArcFittedThroughThreePointsPassesThroughThem)
{
    // The seed is fixed, so a failing case number names the same arc on the next run.
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> angle(0.0, 2 * kPi_);
    // Keeps 0.2 radians away from nothing and from a full turn, where the ends nearly meet and the
    // rounding of the points would dominate the fit.
    std::uniform_real_distribution<double> span(0.2, 2 * kPi_ - 0.2);
    // The offset moves the centre to (offset, -offset / 2), for example (70000, -35000), so large
    // coordinates are tried as well as large radii.
    const struct {
        double radius;
        int offset;
    } sizes[] = {{40, 0}, {800, -5000}, {30000, 70000}, {900000, -100000}};
    for (const auto& size : sizes) {
        for (int i = 0; i < 40; ++i) {
            const SPoint c(size.offset, -size.offset / 2);
            const double a0 = angle(random);
            const double sweep = span(random);
            const SPoint start = OnCircle(c, size.radius, a0);
            const SPoint end = OnCircle(c, size.radius, a0 + sweep);
            // Half the sweep on from the start, so the point lies on the wanted side even beyond
            // half a turn. It is what tells the fit a major arc from the minor arc between the
            // same ends.
            const SPoint through = OnCircle(c, size.radius, a0 + sweep / 2);
            const olArc arc = Fitted(start, end, through);
            SCOPED_TRACE(testing::Message() << "radius " << size.radius << " case " << i);
            ASSERT_FALSE(arc.IsStraight());
            // All three on the fitted circle, the third on the sweep between the ends.
            EXPECT_LE(RadialError(arc, start), Slack(size.radius));
            EXPECT_LE(RadialError(arc, end), Slack(size.radius));
            EXPECT_LE(RadialError(arc, through), Slack(size.radius));
            EXPECT_LE(arc.Distance(through), Slack(size.radius));
            // A sweep beyond half a turn is a major arc.
            EXPECT_EQ(arc.IsMajor(), sweep > kPi_ + 0.01) << sweep;
            // The allowance is relative plus fixed: the 4 units cover rounding on the circle of
            // radius 40, the thousandth covers the large ones.
            EXPECT_NEAR(arc.GetLength(), size.radius * sweep, 1e-3 * size.radius * sweep + 4.0);
        }
    }
}

TEST_F(ArcTest, FittingThroughTheBulgeSideChoosesTheDirection)
{
    // A bulge left of start -> end is walked clockwise, right of it counter-clockwise.
    const olArc left = Fitted({0, 0}, {200, 0}, {100, 100});
    EXPECT_EQ(left.centre, SPoint(100, 0));
    EXPECT_EQ(left.radius, 100);
    EXPECT_EQ(left.direction, olArc::kClockwise);
    EXPECT_NEAR(left.GetLength(), 100 * kPi, 1e-6);
    EXPECT_NEAR(left.MidOrdinate(), 100.0, 1e-9);
    EXPECT_FALSE(left.IsMajor());

    const olArc right = Fitted({0, 0}, {200, 0}, {100, -100});
    EXPECT_EQ(right.centre, SPoint(100, 0));
    EXPECT_EQ(right.direction, olArc::kCounterClockwise);
}

// A fit that cannot give a usable circle must leave a clean straight piece, with radius 0 and
// centre (0, 0), rather than a huge or tiny radius.
TEST_F(ArcTest, DegenerateFitsAreStraight)
{
    const struct {
        const char* name;
        SPoint start, end, through;
        bool straight;
    } cases[] = {
        {"point on the chord midpoint", {0, 0}, {200, 0}, {100, 0}, true},
        {"foot on the chord midpoint", {0, 0}, {200, 0}, {150, 0}, true},
        {"coincident ends", {50, 50}, {50, 50}, {100, 100}, true},
        {"nearly flat, 2000 apart", {0, 0}, {2000, 0}, {1000, 1}, true},
        {"too tight, 10 apart", {0, 0}, {10, 0}, {5, 2}, true},
        {"shallow but curved, 200 apart", {0, 0}, {200, 0}, {100, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Begins as a curve with an arbitrary centre, so the zero centre and radius expected below
        // prove that the fit resets them.
        olArc arc(c.start, c.end, olArc::kCounterClockwise, SPoint(7, 7));
        arc.FitThroughPoint(c.through);
        EXPECT_EQ(arc.IsStraight(), c.straight);
        if (c.straight) {
            EXPECT_EQ(arc.radius, 0);
            EXPECT_EQ(arc.centre, SPoint(0, 0));
        } else {
            // Half the chord squared plus the bulge squared, over twice the bulge: (100 x 100 + 1
            // x 1) / 2 = 5000.5. The straight case 2000 apart would need 500000.5 by the same sum.
            EXPECT_NEAR(arc.radius, 5000.5, 1.0);
        }
    }
}

TEST_F(ArcTest, MidOrdinateAndBulgeRatioRefitTheSameArc)
{
    for (const ArcCase& c : kArcs) {
        SCOPED_TRACE(c.name);
        const olArc arc = Build(c);
        const double m = arc.MidOrdinate();
        // The mid-ordinate is the distance from the chord midpoint to the arc's middle.
        EXPECT_NEAR(m, Midpoint(arc.start, arc.end).Distance(arc.GetMidpoint()), 2 * OnGrid(c.radius));
        // The ratio is the mid-ordinate over the chord, so it does not change when the arc is
        // scaled.
        EXPECT_NEAR(arc.BulgeRatio(), m / arc.start.Distance(arc.end), 1e-12);
        olArc refit = arc;
        // Sets a curved arc to its own mid-ordinate. A positive value must keep the existing
        // direction here, while on a straight piece, tested below, it picks clockwise.
        refit.SetMidOrdinate(m);
        EXPECT_EQ(refit.direction, arc.direction);
        EXPECT_NEAR(refit.MidOrdinate(), m, OnGrid(c.radius));
        EXPECT_LE(refit.Distance(arc.GetMidpoint()), OnGrid(c.radius));
    }
    olArc arc = Build(kArcs[0]);
    // No mid-ordinate means no bulge: the arc turns into its chord and gives up its centre.
    arc.SetMidOrdinate(0.0);
    EXPECT_TRUE(arc.IsStraight());
    EXPECT_EQ(arc.centre, SPoint(0, 0));
    // A straight piece takes a positive mid-ordinate to its left: clockwise.
    olArc straight({0, 0}, {400, 0}, olArc::kStraight, SPoint(0, 0));
    // With a half chord of 200 the radius is (200 x 200 + 50 x 50) / (2 x 50) = 425. Travel is
    // along +x, so left is up and the middle has a positive y.
    straight.SetMidOrdinate(50);
    EXPECT_EQ(straight.direction, olArc::kClockwise);
    EXPECT_GT(straight.GetMidpoint().y, 0);
    EXPECT_NEAR(straight.MidOrdinate(), 50, 1.0);
}

// ---- lengths and positions --------------------------------------------------------------

TEST_F(ArcTest, LengthsFollowTheSweepInTheArcsDirection)
{
    // The same ends and centre: counter-clockwise is the quarter turn between them, clockwise the
    // other three quarters.
    const olArc cw({100, 0}, {0, 100}, olArc::kClockwise, {0, 0});
    const olArc ccw({100, 0}, {0, 100}, olArc::kCounterClockwise, {0, 0});
    EXPECT_NEAR(cw.GetLength(), 100 * 3 * kPi / 2, 1e-6);
    EXPECT_NEAR(ccw.GetLength(), 100 * kPi / 2, 1e-6);
    EXPECT_TRUE(cw.IsMajor());
    EXPECT_FALSE(ccw.IsMajor());
    for (const ArcCase& c : kArcs)
        EXPECT_NEAR(Build(c).GetLength(), c.radius * CaseSweep(c), Slack(c.radius, 2.0) * 2) << c.name;
}

TEST_F(ArcTest, PositionsAlongTheArcLieOnItAndMeasureBack)
{
    for (const ArcCase& c : kArcs) {
        SCOPED_TRACE(c.name);
        const olArc arc = Build(c);
        const double length = arc.GetLength();
        // Distance 0 must give back the stored start exactly. The far end is compared with a
        // tolerance, since a position worked out from a length need not round onto the stored end.
        EXPECT_EQ(arc.PointAtDistance(0.0), arc.start);
        EXPECT_LE(arc.PointAtDistance(length).Distance(arc.end), OnGrid(c.radius));
        for (int i = 1; i < 10; ++i) {
            // Nine inner positions at tenths of the length. DistanceAlong has to undo
            // PointAtDistance up to the rounding of the point in between.
            const double d = length * i / 10;
            const SPoint p = arc.PointAtDistance(d);
            EXPECT_LE(RadialError(arc, p), OnGrid(c.radius));
            EXPECT_LE(arc.Distance(p), OnGrid(c.radius));
            // One unit of rounding is 1/r radians of sweep.
            EXPECT_NEAR(arc.DistanceAlong(p), d, Slack(c.radius, 1.5));
        }
        // Beyond the end the positions go on round the circle.
        const SPoint beyond = arc.PointAtDistance(2 * length);
        EXPECT_LE(RadialError(arc, beyond), OnGrid(c.radius));
    }
}

TEST_F(ArcTest, NearestPointIsOnTheArcAndNoFartherThanAnyOfItsPoints)
{
    std::mt19937 random(99);
    for (const ArcCase& c : kArcs) {
        SCOPED_TRACE(c.name);
        const olArc arc = Build(c);
        // A dense sampling serves as the reference: its smallest distance to a point can be barely
        // less than the true one, so NearestPoint may not do worse than it beyond rounding.
        const SPointArray fine = Flattened(arc, c.radius / 200);
        // Reaches two radii to either side of the centre, so the random points fall inside the
        // circle as well as outside it.
        std::uniform_real_distribution<double> spread(-2.0 * c.radius, 2.0 * c.radius);
        for (int i = 0; i < 25; ++i) {
            const SPoint p(RoundToInt(c.centre.x + spread(random)), RoundToInt(c.centre.y + spread(random)));
            const SPoint q = arc.NearestPoint(p);
            double best = 1e300;
            for (int k = 0; k < fine.GetSize(); ++k)
                best = std::min(best, p.Distance(fine[k]));
            EXPECT_LE(p.Distance(q), best + OnGrid(c.radius));
            EXPECT_NEAR(arc.Distance(p), p.Distance(q), 1e-9);
        }
        // The centre itself is nearest to the middle of the arc.
        EXPECT_EQ(arc.NearestPoint(arc.centre), arc.GetMidpoint());
    }
}

TEST_F(ArcTest, SidewaysMovesGoLeftOfTravel)
{
    // The two arcs cover the same quarter circle in opposite directions, so a positive offset
    // takes the same point inwards on one and outwards on the other.
    const olArc ccw({100, 0}, {0, 100}, olArc::kCounterClockwise, {0, 0});
    const olArc cw({0, 100}, {100, 0}, olArc::kClockwise, {0, 0});
    // Exactly 100 from the origin (60, 80, 100), so an offset of 30 should end at 100 - 30 = 70 or
    // 100 + 30 = 130.
    const SPoint p(60, 80);
    // Left of a counter-clockwise arc is its inside, of a clockwise one its outside.
    EXPECT_NEAR(ccw.OffsetPerpendicular(p, 30).Distance({0, 0}), 70, 1.0);
    EXPECT_NEAR(cw.OffsetPerpendicular(p, 30).Distance({0, 0}), 130, 1.0);
    EXPECT_NEAR(cw.OffsetPerpendicular(p, -30).Distance({0, 0}), 70, 1.0);
    // Offsets of less than one unit, to either side, return the point unchanged.
    EXPECT_EQ(ccw.OffsetPerpendicular(p, 0.99), p);
    EXPECT_EQ(ccw.OffsetPerpendicular(p, -0.99), p);

    // The direction angle is the tangent's, counter-clockwise from +x.
    double angle = -1;
    // At (100, 0) a counter-clockwise arc heads straight up, a quarter turn from +x. The clockwise
    // arc starts at (0, 100) and heads along +x, so its angle is 0.
    ccw.PointAndAngleAt(0.0, 0.0, &angle);
    EXPECT_NEAR(angle, kPi / 2, 1e-6);
    cw.PointAndAngleAt(0.0, 0.0, &angle);
    EXPECT_NEAR(angle, 0.0, 1e-6);
    for (const ArcCase& c : kArcs) {
        const olArc arc = Build(c);
        // The chord between two positions either side is parallel to the tangent between.
        const double d = arc.GetLength() / 3;
        // Equal steps to both sides of d are what make the chord parallel to the tangent at d;
        // unequal steps would tilt it.
        const double step = arc.GetLength() / 10;
        const SPoint before = arc.PointAtDistance(d - step);
        const SPoint after = arc.PointAtDistance(d + step);
        const double tangent = std::atan2(double(after.y) - before.y, double(after.x) - before.x);
        arc.PointAndAngleAt(d, 0.0, &angle);
        // Rounded positions, and the direction read from a point rounded 10000 units away.
        EXPECT_NEAR(std::remainder(angle - tangent, 2 * kPi_), 0.0, 2.0 / before.Distance(after) + 1e-4) << c.name;
        // With a side offset the point moves to the left by it.
        const SPoint p0 = arc.PointAtDistance(d);
        // The angle is optional: a null pointer asks for the point alone.
        const SPoint side = arc.PointAndAngleAt(d, c.radius / 10, nullptr);
        EXPECT_NEAR(side.Distance(p0), c.radius / 10, OnGrid(c.radius)) << c.name;
        // Runs from p0 parallel to the chord, giving the left-hand test a line in the direction of
        // travel.
        const SPoint ahead(p0.x + (after.x - before.x), p0.y + (after.y - before.y));
        EXPECT_TRUE(IsStrictlyLeft(p0, ahead, side)) << c.name;
    }
}

TEST_F(ArcTest, ParallelCopiesLieAtTheRequestedDistance)
{
    for (const ArcCase& c : kArcs) {
        for (int d : {-40, -7, 7, 40}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << d);
            const olArc arc = Build(c);
            std::unique_ptr<outlineFigure> copy(arc.ParallelCopy(d));
            ASSERT_TRUE(copy);
            // ParallelCopy returns the base type, so the cast both proves that the copy is an arc
            // again and gives access to its centre and direction.
            auto* piece = dynamic_cast<olArc*>(copy.get());
            ASSERT_TRUE(piece);
            EXPECT_EQ(piece->direction, arc.direction);
            // A parallel arc is concentric and differs in radius alone. A positive distance goes
            // left: a counter-clockwise arc of radius 100 shrinks to 60 at 40, a clockwise one
            // grows to 140.
            EXPECT_EQ(piece->centre, arc.centre);
            const SPointArray points = Flattened(*piece, c.radius / 50);
            for (int i = 0; i < points.GetSize(); ++i)
                EXPECT_NEAR(points[i].Distance(arc.centre), arc.radius + (c.direction == 2 ? -d : d),
                            Slack(c.radius, 2.0));
        }
    }
    // Straight copies keep the straight piece's normal.
    const olArc straight({0, 0}, {10, 0}, olArc::kStraight, {0, 0});
    // The piece runs along +x with its left side up, so a distance of -3 puts the copy below it.
    std::unique_ptr<outlineFigure> below(straight.ParallelCopy(-3));
    EXPECT_EQ(below->GetStart(), SPoint(0, -3));
    EXPECT_EQ(below->GetEnd(), SPoint(10, -3));
}

TEST_F(ArcTest, AParallelCopyPastTheCentreRunsTheOtherWay)
{
    const olArc ccw({100, 0}, {0, 100}, olArc::kCounterClockwise, {0, 0});
    // 150 is more than the radius of 100, so both ends cross the centre: (0, 100) goes to (0, -50)
    // and (100, 0) to (-50, 0). The copy starts at the moved end and finishes at the moved start.
    std::unique_ptr<outlineFigure> copy(ccw.ParallelCopy(150));
    EXPECT_EQ(copy->GetStart(), ccw.OffsetPerpendicular(ccw.end, 150));
    EXPECT_EQ(copy->GetEnd(), ccw.OffsetPerpendicular(ccw.start, 150));
}

// ---- bounds, hit tests, flattening --------------------------------------------------------

TEST_F(ArcTest, BoundsContainEveryFlattenedPointAndTouchTheArc)
{
    for (const ArcCase& c : kArcs) {
        SCOPED_TRACE(c.name);
        const olArc arc = Build(c);
        const SRect bounds = arc.GetBounds();
        const SPointArray points = Flattened(arc, c.radius / 500);
        // One flag for each side of the box. Containing the points is not enough, as a box that is
        // too large would pass; some point must also come within a unit of all four sides.
        int touch[4] = {0, 0, 0, 0};
        for (int i = 0; i < points.GetSize(); ++i) {
            const SPoint& p = points[i];
            // The flattening turns the rounded start; its points may stand a unit outside.
            SRect grown = bounds;
            grown.Inflate(1, 1);
            EXPECT_TRUE(grown.Contains(p)) << p.x << "," << p.y;
            touch[0] |= p.x - bounds.left <= 1;
            touch[1] |= bounds.right - p.x <= 1;
            touch[2] |= p.y - bounds.bottom <= 1;
            touch[3] |= bounds.top - p.y <= 1;
        }
        EXPECT_EQ(touch[0] + touch[1] + touch[2] + touch[3], 4);
    }
    // The half circles of the two directions have their extremes on opposite sides.
    const SRect up = olArc({100, 0}, {-100, 0}, olArc::kCounterClockwise, {0, 0}).GetBounds();
    const SRect down = olArc({100, 0}, {-100, 0}, olArc::kClockwise, {0, 0}).GetBounds();
    EXPECT_EQ(up, SRect(-100, 100, 100, 0));
    EXPECT_EQ(down, SRect(-100, 0, 100, -100));
}

TEST_F(ArcTest, HitTestsAgreeWithDistance)
{
    for (const ArcCase& c : kArcs) {
        const olArc arc = Build(c);
        for (double tolerance : {0.5, c.radius / 20, c.radius / 3}) {
            // The 25 x 25 grid extends three tolerances past the circle, so both hits and misses
            // occur, and points near the ends and in the gap are tried too.
            const double reach = c.radius + 3 * tolerance;
            for (int i = -12; i <= 12; ++i)
                for (int j = -12; j <= 12; ++j) {
                    const SPoint p(RoundToInt(c.centre.x + reach * i / 12), RoundToInt(c.centre.y + reach * j / 12));
                    EXPECT_EQ(arc.HitTest(p, tolerance), arc.Distance(p) <= tolerance) << c.name;
                }
        }
    }
}

TEST_F(ArcTest, FlatteningStaysWithinTheStepOfTheTrueCurve)
{
    for (const ArcCase& c : kArcs) {
        for (double step : {c.radius / 40, c.radius / 7}) {
            SCOPED_TRACE(testing::Message() << c.name << " step " << step);
            const olArc arc = Build(c);
            const SPointArray points = Flattened(arc, step);
            ASSERT_GE(points.GetSize(), 2);
            // The ends must be the stored points exactly, not positions computed near them, or
            // joined pieces would no longer meet.
            EXPECT_EQ(points.GetFirst(), arc.start);
            EXPECT_EQ(points.GetLast(), arc.end);
            // One point more than there are pieces: "minor ccw" is about 90 long, so a step of 2.5
            // gives 36 pieces and 37 points. The 1.5 allows for rounding up to whole pieces.
            EXPECT_NEAR(points.GetSize(), arc.GetLength() / step + 1, 1.5);
            for (int i = 0; i < points.GetSize(); ++i)
                EXPECT_LE(RadialError(arc, points[i]), OnGrid(c.radius));
            for (int i = 1; i < points.GetSize(); ++i) {
                // Chords of about the step; the curve strays from one by its sagitta.
                const double chord = points[i - 1].Distance(points[i]);
                EXPECT_LE(chord, step + 2.0);
                // How far the chord's middle lies inside the circle. It is about chord x chord /
                // (8 x radius): a chord of 14.3 on a radius of 100 strays by 0.26.
                const double sagitta = arc.radius - Midpoint(points[i - 1], points[i]).Distance(arc.centre);
                EXPECT_LE(sagitta, chord * chord / (8 * arc.radius) + OnGrid(c.radius));
            }
        }
    }
}

TEST_F(ArcTest, FlatteningWithNoUsefulStepIsBounded)
{
    const olArc arc = Build(kArcs[4]);
    // No tolerance yields the ends only; a step of nothing cannot ask for endless points.
    EXPECT_EQ(Flattened(arc, kPointCache::kNoTolerance).GetSize(), 2);
    // Zero, negative, vanishing and not-a-number steps would give an infinite or meaningless piece
    // count. The result must be capped, yet still be a fine curve that finishes at the end point.
    for (double step : {0.0, -5.0, 1e-12, std::nan("")}) {
        const SPointArray points = Flattened(arc, step);
        EXPECT_LE(points.GetSize(), olArc::kMaxPieces + 1);
        EXPECT_GT(points.GetSize(), 1000);
        EXPECT_EQ(points.GetLast(), arc.end);
    }
    // Joined pieces share their joint once.
    SPointArray chain;
    // Flatten appends to the array it is given, which is how an outline is collected piece by
    // piece.
    arc.Flatten(chain, 10000);
    const int first = chain.GetSize();
    olArc next(arc.end, {0, 0}, olArc::kStraight, {0, 0});
    // The straight piece begins at the point already last in the chain, so it adds its far end and
    // nothing else.
    next.Flatten(chain, 10000);
    EXPECT_EQ(chain.GetSize(), first + 1);
}

TEST_F(ArcTest, SubPathsRunBetweenTheirPositions)
{
    for (const ArcCase& c : kArcs) {
        SCOPED_TRACE(c.name);
        const olArc arc = Build(c);
        const double length = arc.GetLength();
        SPointArray whole;
        arc.AppendPoints(whole, length / 30, 0.0, length);
        EXPECT_EQ(whole.GetSize(), Flattened(arc, length / 30).GetSize());

        SPointArray part;
        // A quarter of the length at a step of a thirtieth is 7.5 pieces, hence about 8.5 points.
        arc.AppendPoints(part, length / 30, length / 4, length / 2);
        EXPECT_EQ(part.GetFirst(), arc.PointAtDistance(length / 4));
        EXPECT_EQ(part.GetLast(), arc.PointAtDistance(length / 2));
        EXPECT_NEAR(part.GetSize(), 30 / 4.0 + 1, 1.5);
        for (int i = 0; i < part.GetSize(); ++i)
            EXPECT_LE(arc.Distance(part[i]), OnGrid(c.radius));

        // Asked the wrong way round, the way on round the circle is taken when it is no
        // longer than the arc; otherwise only the two positions come back.
        SPointArray backwards;
        arc.AppendPoints(backwards, length / 30, length / 2, length / 4);
        // Going on from the half to the quarter position takes a full circle less a quarter of the
        // length. "major ccw" needs about 1216 against a length of 1421, so it goes round; "minor
        // ccw" needs 606 against 90, so two points come back.
        const bool roundIsShorter = 2 * kPi_ * arc.radius - length / 4 <= length;
        EXPECT_EQ(backwards.GetSize() == 2, !roundIsShorter);
    }
}

// ---- transforms and edits -------------------------------------------------------------------

TEST_F(ArcTest, TransformsPreserveLengthsAndShape)
{
    // Captured by reference in the table below, so it has to be declared first and outlive it.
    Matrix turn;
    turn.SetRotation(0.7, SPoint(3000, -2000));
    const struct {
        const char* name;
        // Gives edits with different arguments one signature, so that all of them run through the
        // same checks on a freshly built arc.
        std::function<void(olArc&)> apply;
        double factor;
    } moves[] = {
        {"offset", [](olArc& a) { a.Offset(SSize(12345, -6789)); }, 1.0},
        {"rotate", [](olArc& a) { a.Rotate(1.1, SPoint(-500, 700)); }, 1.0},
        {"rotate about centre", [](olArc& a) { a.RotateAboutCentre(-2.5); }, 1.0},
        {"mirror x", [](olArc& a) { a.MirrorX(250); }, 1.0},
        {"mirror y", [](olArc& a) { a.MirrorY(-90); }, 1.0},
        {"matrix", [&turn](olArc& a) { a.Transform(turn); }, 1.0},
        {"scale", [](olArc& a) { a.Scale(2.5); }, 2.5},
    };
    for (const ArcCase& c : kArcs) {
        for (const auto& move : moves) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << move.name);
            olArc arc = Build(c);
            const double length = arc.GetLength();
            const double m = arc.MidOrdinate();
            const BYTE direction = arc.direction;
            move.apply(arc);
            ASSERT_FALSE(arc.IsStraight());
            // Moving rounds the ends to the grid again, so length and mid-ordinate hold within a
            // thousandth plus a few units, not exactly.
            EXPECT_NEAR(arc.GetLength(), length * move.factor, 1e-3 * length + 6.0);
            EXPECT_NEAR(arc.MidOrdinate(), m * move.factor, 1e-3 * m + 3.0);
            // The expected direction is read from the case's name: those beginning with "mirror"
            // must swap it. Renaming a case or adding a reflection under another name changes what
            // is checked.
            const bool mirrored = std::string(move.name).rfind("mirror", 0) == 0;
            EXPECT_EQ(arc.direction == direction, !mirrored);
        }
    }
}

TEST_F(ArcTest, EndEditsKeepTheBulgeRatio)
{
    for (const ArcCase& c : kArcs) {
        SCOPED_TRACE(c.name);
        olArc arc = Build(c);
        const double ratio = arc.BulgeRatio();
        // Moving an end changes the chord, so the centre and radius must be worked out anew.
        // Keeping the ratio makes the bulge grow or shrink with the chord.
        arc.SetEnd(SPoint(arc.end.x + RoundToInt(c.radius / 5), arc.end.y - RoundToInt(c.radius / 9)));
        EXPECT_NEAR(arc.BulgeRatio(), ratio, 0.01 * ratio + 2.0 / c.radius);
        arc.SetStart(SPoint(arc.start.x - RoundToInt(c.radius / 7), arc.start.y));
        // Still compared with the ratio before the first edit, so the allowance is twice as large:
        // two roundings have added up.
        EXPECT_NEAR(arc.BulgeRatio(), ratio, 0.02 * ratio + 4.0 / c.radius);
        // Ends that meet leave no arc.
        arc.SetEnd(arc.start);
        EXPECT_TRUE(arc.IsStraight());
        EXPECT_EQ(arc.centre, SPoint(0, 0));
    }
}

TEST_F(ArcTest, SetEndsFromPassesThroughTheOtherFiguresMiddle)
{
    // A major arc, so passing through the source's middle matters: the ends alone would not tell
    // it from the short way round.
    const olArc source = Build(kArcs[2]);
    olArc arc;
    arc.SetEndsFrom(source);
    EXPECT_EQ(arc.start, source.start);
    EXPECT_EQ(arc.end, source.end);
    EXPECT_EQ(arc.direction, source.direction);
    EXPECT_LE(arc.Distance(source.GetMidpoint()), 1.5);

    // The middle of a line lies on the chord, so the fit finds no bulge and the arc takes the
    // line's ends as a straight piece.
    arc.SetEndsFrom(olLn({0, 0}, {300, 40}));
    EXPECT_TRUE(arc.IsStraight());
    EXPECT_EQ(arc.end, SPoint(300, 40));
}

// ---- grips ------------------------------------------------------------------------------------

TEST_F(ArcTest, GripsAtTheEndsAndTheMiddle)
{
    const olArc arc = Fitted({0, 0}, {400, 0}, {200, 120});
    const SPoint middle = arc.GetMidpoint();
    // Grips are hit on the exact point, and one unit off already misses. The kinds 2, 3 and 4 for
    // start, end and middle are the numbers MoveGrip takes.
    const struct {
        const char* name;
        SPoint point;
        bool hit;
        int kind;
    } cases[] = {
        {"start", arc.start, true, 2},
        {"end", arc.end, true, 3},
        {"middle", middle, true, 4},
        {"one off the start", {1, 0}, false, 0},
        {"one off the middle", {middle.x, middle.y + 1}, false, 0},
    };
    for (const auto& c : cases) {
        // Set to -1, which no hit returns, so a hit that failed to write its results would show.
        // After a miss they are not looked at.
        int kind = -1;
        int index = -1;
        double angle = 0;
        EXPECT_EQ(arc.HitGrip(c.point, kind, index, angle), c.hit) << c.name;
        if (c.hit) {
            EXPECT_EQ(kind, c.kind) << c.name;
            EXPECT_EQ(index, 0) << c.name;
        }
    }

    // The order is part of the check: start, end, then middle. The ends get squares and the middle
    // a diamond.
    kHandleList handles;
    arc.CreateHandles(sdc(), handles);
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_TRUE(dynamic_cast<kSquareHandle*>(handles[0].get()));
    EXPECT_TRUE(dynamic_cast<kSquareHandle*>(handles[1].get()));
    EXPECT_TRUE(dynamic_cast<kDiamondHandle*>(handles[2].get()));
    EXPECT_EQ(handles[0]->m_gripPoint, arc.start);
    EXPECT_EQ(handles[1]->m_gripPoint, arc.end);
    EXPECT_EQ(handles[2]->m_gripPoint, middle);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(handles[i]->m_nCursorId, 32515);
        EXPECT_EQ(handles[i]->m_nCursorPriority, i < 2 ? 3 : 2);
    }
}

TEST_F(ArcTest, MovingGripsEditsTheArc)
{
    olArc arc = Fitted({0, 0}, {400, 0}, {200, 120});
    // Dragging the middle refits the arc through the new point. This one lies below the chord, on
    // the right of travel, so the direction turns from clockwise to counter-clockwise.
    arc.MoveGrip({200, -150}, 4, 0, 0.0);
    EXPECT_EQ(arc.direction, olArc::kCounterClockwise);
    EXPECT_LE(arc.Distance({200, -150}), 1.0);
    arc.MoveGrip({-50, 30}, 2, 0, 0.0);
    EXPECT_EQ(arc.start, SPoint(-50, 30));
    arc.MoveGrip({420, 10}, 3, 0, 0.0);
    EXPECT_EQ(arc.end, SPoint(420, 10));
    // A kind that names none of the three grips must leave the arc as it was.
    const olArc before = arc;
    arc.MoveGrip({1, 1}, 5, 0, 0.0);
    EXPECT_EQ(arc.start, before.start);
    EXPECT_EQ(arc.centre, before.centre);
}

TEST_F(ArcTest, AMiddleGripNearTheChordSnapsOntoIt)
{
    kIntContext context(ModuleEnvironment(), nullptr, &sdc());
    // The snap distance is tested in screen pixels, so the offsets are turned into drawing units
    // with this factor, which has to be positive for the cases to differ.
    const double perPixel = sdc().m_dLogUnitsPerPixel;
    ASSERT_GT(perPixel, 0.0);
    const olArc arc = Fitted({0, 0}, {4000, 0}, {2000, 600});
    // The 4 is the grip being dragged, the middle one; the tracker further down passes 3 for the
    // end.
    ksDragTracker tracker(nullptr, SRect(), SRect(), 4, SPoint());
    const struct {
        const char* name;
        double pixelsOff;
        bool snaps;
    } cases[] = {{"five pixels off", 5.0, true}, {"eight pixels off", 8.0, false}};
    for (const auto& c : cases) {
        // MoveGrip changes the figure, so the second case needs an arc the first has not
        // flattened.
        olArc copy = arc;
        const SPoint dragged(2000, RoundToInt(c.pixelsOff * perPixel));
        kMouseEvent event(&context, kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, dragged, dragged);
        // Snapping rewrites the point inside the event, so it has to come before MoveGrip, which
        // is handed that point. Once on the chord the point leaves no bulge and the arc becomes
        // straight.
        copy.SnapGripDrag(tracker, event);
        EXPECT_EQ(event.m_point, c.snaps ? SPoint(2000, 0) : dragged) << c.name;
        copy.MoveGrip(event.m_point, 4, 0, 0.0);
        EXPECT_EQ(copy.IsStraight(), c.snaps) << c.name;
    }
    // End grips snap to the axes through the other end, also as a shape's drag step asks
    // any figure for its grip's anchor.
    ksDragTracker endTracker(nullptr, SRect(), SRect(), 3, SPoint());
    kMouseEvent event(&context, kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, {4000, 3}, {4000, 3});
    olArc copy = arc;
    // The cast makes the call through the base class, as code that knows no arcs would. The other
    // end is at (0, 0), so a y of 3 snaps to 0.
    static_cast<kFigure&>(copy).GetGripAnchor(endTracker, event);
    EXPECT_EQ(event.m_point, SPoint(4000, 0));
}

// ---- direction byte, drawing, descriptions ----------------------------------------------------

TEST_F(ArcTest, TheDirectionByteDecidesHowThePieceIsWalkedAndDrawn)
{
    // 0 is straight, 1 clockwise and 2 counter-clockwise. Any other value, here 3, is measured
    // like a clockwise arc but is not drawn and flattens to its two ends.
    const struct {
        BYTE direction;
        bool straight;
        bool drawn;
        double length;
        bool innerPoints; // flattened with points between the ends
    } cases[] = {
        {0, true, true, 100 * std::sqrt(2.0), false},
        {1, false, true, 100 * 3 * kPi / 2, true},
        {2, false, true, 100 * kPi / 2, true},
        {3, false, false, 100 * 3 * kPi / 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << int(c.direction));
        olArc arc({100, 0}, {0, 100}, c.direction, {0, 0});
        EXPECT_EQ(arc.IsStraight(), c.straight);
        EXPECT_NEAR(arc.GetLength(), c.length, 1e-6);
        // Pieces are rounded up: clockwise 471.2 / 10 gives 48 pieces and 49 points,
        // counter-clockwise 157.1 / 10 gives 16 pieces and 17 points.
        EXPECT_EQ(Flattened(arc, 10.0).GetSize(), c.innerPoints ? int(std::ceil(c.length / 10)) + 1 : 2);
        // The recorder collects drawing calls, so it is emptied first; otherwise an earlier
        // direction's output would count for this one.
        Recorder().Clear();
        arc.Draw(sdc());
        // Lines, polylines and arcs all count as drawing, so the check does not depend on how a
        // curve is put out.
        const bool drew = !LinesStartingWith("LineTo").empty() || !LinesStartingWith("Polyline").empty() ||
                          !LinesStartingWith("Arc").empty();
        EXPECT_EQ(drew, c.drawn);
    }
}

TEST_F(ArcTest, DescriptionsNameChordMidOrdinateAndRadius)
{
    kSettings& settings = m_world.Store();
    const kScale& scale = kFigureScale;
    const olArc arc = Fitted({0, 0}, {200, 0}, {100, 100});
    std::string text;
    arc.Describe(text, scale, settings);
    EXPECT_EQ(text, "Chord: " + scale.FormatLengthForUser(200, settings) + "  Mid Ord: " + scale.FormatLengthForUser(100, settings) +
                        "  Rad: " + scale.FormatLengthForUser(100, settings));
    // Text that is already there must be kept: Describe appends. The piece from (0, 0) to (30, 40)
    // is 50 long.
    text = "x";
    olArc({0, 0}, {30, 40}, olArc::kStraight, {0, 0}).Describe(text, scale, settings);
    EXPECT_EQ(text, "xLength: " + scale.FormatLengthForUser(50, settings));
    std::string grip;
    // The middle grip is described with the same words as the whole arc.
    arc.DescribeGrip(grip, scale, settings, 4, 0);
    EXPECT_EQ(grip, "Chord: " + scale.FormatLengthForUser(200, settings) + "  Mid Ord: " + scale.FormatLengthForUser(100, settings) +
                        "  Rad: " + scale.FormatLengthForUser(100, settings));
    EXPECT_EQ(arc.GetNameId(), 32u);
    EXPECT_EQ(arc.GetHintId(), 69u);
}

// ---- zero divisors -----------------------------------------------------------------------------

TEST_F(ArcTest, AZeroRadiusIsReportedOnceAndNothingLeavesTheRange)
{
    // A curved piece around its own start: every division by the radius is guarded.
    const olArc arc({50, 50}, {90, 20}, olArc::kCounterClockwise, {50, 50});
    // The radius is taken from the start, which is the centre here, although the end lies 50 away.
    // The checks below mean something only while it is 0.
    ASSERT_EQ(arc.radius, 0);
    const struct {
        const char* name;
        // Each operation returns the points it produced, so a single loop can check results of
        // different kinds.
        std::function<std::vector<SPoint>()> run;
    } operations[] = {
        {"point at a distance", [&] { return std::vector<SPoint>{arc.PointAtDistance(25)}; }},
        {"point and angle",
         [&] {
             double a = 0;
             const SPoint p = arc.PointAndAngleAt(25, 5, &a);
             EXPECT_TRUE(std::isfinite(a));
             return std::vector<SPoint>{p};
         }},
        {"sideways at the centre", [&] { return std::vector<SPoint>{arc.OffsetPerpendicular(arc.centre, 8)}; }},
        {"flatten",
         [&] {
             SPointArray points;
             arc.Flatten(points, 5);
             return std::vector<SPoint>(points.GetData(), points.GetData() + points.GetSize());
         }},
        {"parallel copy",
         [&] {
             std::unique_ptr<outlineFigure> copy(arc.ParallelCopy(5));
             return std::vector<SPoint>{copy->GetStart(), copy->GetEnd()};
         }},
        {"sub-path",
         [&] {
             SPointArray points;
             arc.AppendPoints(points, 5, 3, 9);
             return std::vector<SPoint>(points.GetData(), points.GetData() + points.GetSize());
         }},
    };
    for (const auto& op : operations) {
        // Emptied before each operation, so the count below belongs to that one alone.
        m_messages.messages.clear();
        const std::vector<SPoint> points = op.run();
        // One report for a whole operation, even where several points are computed, so a bad piece
        // does not flood the user with messages.
        EXPECT_EQ(ZeroDivisorReports(), 1) << op.name;
        for (const SPoint& p : points)
            EXPECT_TRUE(IsFinitePoint(p) && std::abs(p.x) < 1000 && std::abs(p.y) < 1000) << op.name;
    }
    // Queries that never divide by the radius stay quiet.
    m_messages.messages.clear();
    // With a radius of 0 the length is 0 as well, so the middle, half of it along, is the start.
    EXPECT_EQ(arc.GetLength(), 0.0);
    EXPECT_EQ(arc.GetMidpoint(), arc.start);
    EXPECT_TRUE(std::isfinite(arc.DistanceAlong({90, 20})));
    EXPECT_TRUE(std::isfinite(arc.BulgeRatio()));
    EXPECT_EQ(ZeroDivisorReports(), 0);
}

} // namespace
