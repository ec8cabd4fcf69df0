/*
 * Pins down the numeric conventions of the geometry helpers: which way halves round, where angles
 * start and which way they grow, and what happens on degenerate or extreme input. The y axis
 * points up. Most tests run a table of cases or a few literal calls, and some add random points
 * from a fixed seed to check a property that must hold for arbitrary input. The tests share no
 * state, so their order does not matter.
 */
#include "GeometryTestSupport.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SPoint.h"
#include "common/geometry/SPointArray.h"
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <limits>
#include <random>

namespace {

// Only a fraction of exactly one half is cut off; anything beyond it goes to the nearer integer.
// So 2.5 gives 2 while 2.5000001 gives 3, and -0.7 gives -1.
TEST(RoundToIntTest, HalvesGoTowardZero)
{
    struct Case {
        double in;
        int out;
    };
    // The last row covers input no int can hold: values out of range stop at the nearest limit and
    // a NaN becomes 0. A plain cast would be undefined behaviour for these.
    const Case cases[] = {
        {0.5, 0},   {-0.5, 0},   {1.5, 1},   {1.51, 2},          {-1.51, -2},      {3.0, 3},
        {2.5, 2},   {-2.5, -2},  {2.5000001, 3}, {-0.7, -1},      {0.49, 0},        {-3.0, -3},
        {1e12, INT_MAX}, {-1e12, INT_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, RoundToInt(c.in)) << c.in;
}

TEST(AngleTest, ConversionsUseTheEngineLiterals)
{
    // Compared exactly, so the helper must multiply by this very literal. With a more precise
    // factor 180 degrees would give 3.14159265 and not 3.14159274, and the test would fail.
    EXPECT_EQ(180 * 0.017453293, DegToRad(180));
    EXPECT_EQ(-45 * 0.017453293, DegToRad(-45));
    EXPECT_EQ(90, RadToDegRounded(1.570796325));
    EXPECT_EQ(180, RadToDegRounded(3.14159265));
    EXPECT_EQ(-45, RadToDegRounded(-0.7853981625));
    // 0.5 degrees exactly would round toward zero.
    EXPECT_EQ(0, RadToDegRounded(0.5 / 57.29577793714916));
}

// The result lies from 0 up to a full turn of 6.28318531, and a value within the tolerance of
// either end becomes 0. So 6.2831, about 0.00009 short of a full turn, gives 0 with a tolerance of
// 0.001.
TEST(AngleTest, NormalizeAngle)
{
    struct Case {
        const char* name;
        double angle;
        double tolerance;
        double expected;
    };
    // At most three turns are added or removed. An angle of 4.5 turns is still out of range after
    // three, and the expected answer is then 0 and not the remaining half turn, so callers must
    // not pass angles further out.
    const Case cases[] = {
        {"one turn added", -0.1, 0.001, 6.18318531},
        {"just below a full turn", 6.2831, 0.001, 0.0},
        {"near zero", 0.0005, 0.001, 0.0},
        {"in range", 2.0, 0.001, 2.0},
        {"three turns removed", 3 * 6.28318531 + 1.0, 0.001, 1.0},
        {"four corrections needed", 4.5 * 6.28318531, 0.001, 0.0},
        {"three turns added", -3 * 6.28318531 + 0.5, 0.001, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, NormalizeAngle(c.angle, c.tolerance), 1e-9) << c.name;
}

// Zero points right and, with y up, the angle grows clockwise: down is a quarter turn, left a
// half, up three quarters. SPoint::Rotate turns the other way, so the two must not be mixed
// without changing the sign.
TEST(AngleTest, DirectionAngleGrowsClockwise)
{
    struct Case {
        const char* name;
        SPoint from, to;
        double expected;
    };
    // acos(0) is a quarter turn and acos(sqrt(0.5)) an eighth. In the last row the x difference is
    // 2^32 - 1, which overflows an int if subtracted as one. The point lies one unit up, so the
    // angle is a full turn less about 2e-10, within the tolerance.
    const Case cases[] = {
        {"straight up", SPoint(0, 0), SPoint(0, 10), 6.28318531 - std::acos(0.0)},
        {"straight down", SPoint(0, 0), SPoint(0, -10), std::acos(0.0)},
        {"left", SPoint(0, 0), SPoint(-5, 0), 3.14159265},
        {"right", SPoint(3, 3), SPoint(8, 3), 0.0},
        {"same point", SPoint(4, 4), SPoint(4, 4), 0.0},
        {"down right", SPoint(0, 0), SPoint(10, -10), std::acos(std::sqrt(0.5))},
        {"up left", SPoint(0, 0), SPoint(-10, 10), 6.28318531 - 3 * std::acos(std::sqrt(0.5))},
        {"far apart", SPoint(INT_MIN, INT_MIN), SPoint(INT_MAX, INT_MIN + 1), 6.28318531},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, DirectionAngle(c.from, c.to), 1e-9) << c.name;

    // The first argument is the corner where the two directions start. When another point
    // coincides with it that direction has no length, the cosine counts as 0 and the angle comes
    // out as a quarter turn.
    EXPECT_DOUBLE_EQ(std::acos(0.0), AngleBetween(SPoint(1, 1), SPoint(1, 1), SPoint(5, 9)))
        << "a zero vector stays zero";
    EXPECT_NEAR(3.14159265358979, AngleBetween(SPoint(0, 0), SPoint(5, 0), SPoint(-2, 0)), 1e-12);
}

TEST(SegmentTest, ClosestPointAndDistance)
{
    const SPoint start(0, 0), end(100, 50);
    EXPECT_EQ(start, ClosestPointOnSegment(SPoint(-10, -30), start, end)) << "behind the start";
    EXPECT_EQ(end, ClosestPointOnSegment(SPoint(130, 40), start, end)) << "beyond the end";
    // The projection falls at (30·100 + 40·50) / (100² + 50²) = 0.4 of the segment, which is (40,
    // 20). For the two points above the fraction is below 0 and above 1, so an end is returned.
    EXPECT_EQ(SPoint(40, 20), ClosestPointOnSegment(SPoint(30, 40), start, end));
    EXPECT_EQ(SPoint(0, 5), ClosestPointOnSegment(SPoint(-7, 5), SPoint(0, 10), SPoint(0, 0)));
    EXPECT_DOUBLE_EQ(7.0, DistanceToSegment(SPoint(-7, 5), SPoint(0, 10), SPoint(0, 0)));
    // A segment of no length would make that fraction a division by zero; its one point is the
    // answer.
    EXPECT_EQ(start, ClosestPointOnSegment(SPoint(9, 9), start, start));

    // The closest point is never farther than either end, but for its rounding.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> coord(-5000, 5000);
    for (int i = 0; i < 300; ++i) {
        const SPoint a(coord(rng), coord(rng)), b(coord(rng), coord(rng)), p(coord(rng), coord(rng));
        const double d = DistanceToSegment(p, a, b);
        // The closest point has integer coordinates, each off by at most half a unit, so it can be
        // misplaced by up to the square root of 0.5.
        const double rounding = std::sqrt(0.5) + 1e-9;
        EXPECT_LE(d, p.Distance(a) + rounding);
        EXPECT_LE(d, p.Distance(b) + rounding);
    }
}

// The half step loses its fraction toward the first point: from -5 to 0 it is 2.5, cut to 2,
// giving -3. Swapping the points can therefore move the result by one, as the extreme row shows
// with -1 in x and 0 in y. The full span does not fit an int.
TEST(SegmentTest, Midpoint)
{
    EXPECT_EQ(SPoint(-3, 2), Midpoint(SPoint(-5, 0), SPoint(0, 5)));
    EXPECT_EQ(SPoint(-1, 0), Midpoint(SPoint(INT_MIN, INT_MAX), SPoint(INT_MAX, INT_MIN)));
}

TEST(SegmentTest, OrientationAndIntersection)
{
    EXPECT_TRUE(IsStrictlyLeft(SPoint(0, 0), SPoint(10, 0), SPoint(5, 1)));
    EXPECT_FALSE(IsStrictlyLeft(SPoint(0, 0), SPoint(10, 0), SPoint(5, -1)));
    // Three points in line give -1 and not 0, so a caller cannot recognise them by a zero.
    EXPECT_EQ(-1, OrientationSign(SPoint(0, 0), SPoint(10, 0), SPoint(20, 0))) << "collinear";
    // The value comes first; the two bounds may come in either order and both count as inside.
    EXPECT_TRUE(IsBetween(5, 10, 0));
    EXPECT_TRUE(IsBetween(10, 0, 10));
    EXPECT_FALSE(IsBetween(-1, 0, 10));

    EXPECT_TRUE(SegmentsIntersect(SPoint(0, 0), SPoint(10, 10), SPoint(0, 10), SPoint(10, 0)));
    EXPECT_FALSE(SegmentsIntersect(SPoint(0, 0), SPoint(10, 0), SPoint(0, 1), SPoint(10, 1)));
    // The lines through these segments meet at (5, 5), just past the ends (4, 4) and (6, 4), so a
    // test of the lines alone would wrongly report a hit.
    EXPECT_FALSE(SegmentsIntersect(SPoint(0, 0), SPoint(4, 4), SPoint(10, 0), SPoint(6, 4)));

    // Both argument orders agree, and in general position so does either direction.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-50, 50);
    for (int i = 0; i < 2000; ++i) {
        const SPoint p1(coord(rng), coord(rng)), p2(coord(rng), coord(rng));
        const SPoint q1(coord(rng), coord(rng)), q2(coord(rng), coord(rng));
        const bool hit = SegmentsIntersect(p1, p2, q1, q2);
        EXPECT_EQ(hit, SegmentsIntersect(q1, q2, p1, p2));
        // A point on the line is strictly left in neither direction, so equal answers reveal it.
        // Only when no end point lies on the other segment's line is the outcome required to
        // survive reversing both segments.
        const bool general = IsStrictlyLeft(p1, p2, q1) != IsStrictlyLeft(p2, p1, q1) &&
                             IsStrictlyLeft(p1, p2, q2) != IsStrictlyLeft(p2, p1, q2) &&
                             IsStrictlyLeft(q1, q2, p1) != IsStrictlyLeft(q2, q1, p1) &&
                             IsStrictlyLeft(q1, q2, p2) != IsStrictlyLeft(q2, q1, p2);
        if (general) {
            EXPECT_EQ(hit, SegmentsIntersect(p2, p1, q2, q1));
        }
    }
}

// The repeated corner adds an edge of no length, which must not be counted as a crossing. The list
// and the array version are held to the same answers.
TEST(PolygonTest, RepeatedClosingPointChangesNothing)
{
    const SPoint open[] = {SPoint(0, 0), SPoint(0, 20), SPoint(20, 20), SPoint(20, 0)};
    const SPoint closed[] = {SPoint(0, 0), SPoint(0, 20), SPoint(20, 20), SPoint(20, 0), SPoint(0, 0)};
    SPointArray array;
    for (const SPoint& p : closed)
        array.Add(p);
    // Steps of 3 from -5 run through -2, 1, up to 19 and 22, and never hit 0 or 20. No probe lies
    // on an edge, so the test does not settle how points on the outline are treated.
    for (int x = -5; x <= 25; x += 3) {
        for (int y = -5; y <= 25; y += 3) {
            const SPoint p(x, y);
            const bool inside = PointInPointList(p, open, 4);
            EXPECT_EQ(inside, PointInPointList(p, closed, 5)) << x << "," << y;
            EXPECT_EQ(inside, PointInPointArray(p, array)) << x << "," << y;
            const bool strictlyInside = x > 0 && x < 20 && y > 0 && y < 20;
            EXPECT_EQ(strictlyInside, inside) << x << "," << y;
        }
    }
    EXPECT_FALSE(PointInPointList(SPoint(5, 5), open, 2)) << "two points enclose nothing";
}

TEST(PolygonTest, ConcaveOutline)
{
    // A U shape: the notch between the arms is outside.
    const SPoint u[] = {SPoint(0, 0),   SPoint(30, 0),  SPoint(30, 30), SPoint(20, 30),
                        SPoint(20, 10), SPoint(10, 10), SPoint(10, 30), SPoint(0, 30)};
    EXPECT_TRUE(PointInPointList(SPoint(5, 25), u, 8));
    EXPECT_TRUE(PointInPointList(SPoint(25, 25), u, 8));
    EXPECT_TRUE(PointInPointList(SPoint(15, 5), u, 8));
    // Inside the bounding box, but between the arms: x from 10 to 20 is only filled up to y = 10.
    EXPECT_FALSE(PointInPointList(SPoint(15, 25), u, 8));
}

// The point moves onto the diagonal of the quadrant it already lies in, and its distance from the
// centre is kept apart from rounding. The centre itself has no quadrant and comes back unchanged.
TEST(HelpersTest, SnapToDiagonalKeepsQuadrantAndDistance)
{
    const SPoint centre(100, -50);
    EXPECT_EQ(centre, SnapToDiagonal(centre, centre));
    struct Case {
        const char* name;
        SPoint offset;
        int sx, sy;
    };
    const Case cases[] = {
        {"upper right", SPoint(10, 1), 1, 1},
        {"upper left", SPoint(-3, 40), -1, 1},
        {"lower left", SPoint(-25, -24), -1, -1},
        {"lower right", SPoint(2, -50), 1, -1},
    };
    for (const Case& c : cases) {
        SPoint p = centre;
        p.Offset(c.offset.x, c.offset.y);
        const SPoint s = SnapToDiagonal(p, centre);
        const int dx = s.x - centre.x, dy = s.y - centre.y;
        EXPECT_EQ(c.sx, dx > 0 ? 1 : -1) << c.name;
        EXPECT_EQ(c.sy, dy > 0 ? 1 : -1) << c.name;
        // Both coordinates are rounded to integers, so the two legs may differ by one.
        EXPECT_LE(std::abs(std::abs(dx) - std::abs(dy)), 1) << c.name;
        EXPECT_NEAR(std::trunc(p.Distance(centre)), s.Distance(centre), 1.0) << c.name;
    }
    // The distance is the root of 101, about 10.05. Each leg is that times 0.7071, about 7.1,
    // which rounds to 7.
    EXPECT_EQ(SPoint(107, 7), SnapToDiagonal(SPoint(110, 1), SPoint(100, 0)));
}

TEST(HelpersTest, RemoveChar)
{
    // Occurrences go wherever they stand, not just at the ends. A text made of nothing else
    // becomes empty.
    EXPECT_EQ("abc", RemoveChar(" a b c ", ' '));
    EXPECT_EQ("", RemoveChar("xxx", 'x'));
    EXPECT_EQ("a,b", RemoveChar("a,b", ';'));
}

} // namespace
