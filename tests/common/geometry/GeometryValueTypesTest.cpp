/*
 * Fixes the exact behaviour of the small geometry values: points, sizes, vectors, rectangles and
 * four-cornered outlines. The y axis points up, so a rectangle lists left, top, right, bottom with
 * top as the larger y. Coordinates are integers, and much of what is checked here is the direction
 * in which a fractional result is rounded. Drawing is tested against a recorder in place of a real
 * device context, and the last test covers the text a failed comparison prints.
 */
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SPoint.h"
#include "common/geometry/SPointQuad.h"
#include "common/geometry/SRect.h"
#include "common/geometry/SSize.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SVector.h"
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Width is right minus left and height is top minus bottom; only when neither is positive is the
// rectangle empty. A line has one positive extent and so is not empty, nor is a rectangle inverted
// in one direction only.
TEST(SRectTest, EmptinessNeedsBothExtentsNonPositive)
{
    struct Case {
        const char* name;
        SRect rect;
        bool empty;
    };
    // In the last row the true width is 2^32 - 1, which wraps to -1 in 32 bits. Testing a wrapped
    // difference would call the largest rectangle empty.
    const Case cases[] = {
        {"horizontal line", SRect(0, 5, 10, 5), false},
        {"vertical line", SRect(4, 9, 4, 1), false},
        {"single point", SRect(3, 3, 3, 3), true},
        {"inverted both ways", SRect(10, -5, 0, 0), true},
        {"inverted width only", SRect(10, 5, 0, 0), false},
        {"inverted height only", SRect(0, 0, 10, 5), false},
        {"all zero", SRect(), true},
        {"extreme span", SRect(INT_MIN, INT_MAX, INT_MAX, INT_MIN), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.empty, c.rect.IsEmpty()) << c.name;
}

TEST(SRectTest, UnionAndIncludeIgnoreEmptiness)
{
    // A default rectangle is the point (0, 0) and takes part in the union like any other, so the
    // result stretches to the origin. To collect bounds, start from the first item and not from a
    // default rectangle.
    SRect r;
    r.Union(SRect(10, 20, 30, 5));
    EXPECT_EQ(SRect(0, 20, 30, 0), r);

    SRect s(SPoint(7, -2));
    s.Include(SPoint(-3, 4));
    EXPECT_EQ(SRect(-3, 4, 7, -2), s);

    // A rotated square's corners stick out of the square.
    SRect t(0, 10, 10, 0);
    SPointQuad quad(t);
    quad.Rotate(kPiOver4, SPoint(5, 5));
    // The half diagonal of the square is about 7.07, so its turned corners reach 5 + 7.07 and 5 -
    // 7.07, rounded to 12 and -2.
    t.Include(quad);
    EXPECT_EQ(SRect(-2, 12, 12, -2), t);
}

TEST(SRectTest, EdgesCountAsInside)
{
    // Limits are inclusive on all four sides: rectangles sharing just a corner intersect, and a
    // rectangle contains itself. One unit beyond the edge is outside.
    const SRect a(0, 10, 10, 0);
    EXPECT_TRUE(a.Intersects(SRect(10, 10, 20, 0))) << "shared edge";
    EXPECT_TRUE(a.Intersects(SRect(10, 20, 20, 10))) << "shared corner";
    EXPECT_FALSE(a.Intersects(SRect(11, 10, 20, 0)));
    EXPECT_TRUE(a.Contains(SPoint(10, 5)));
    EXPECT_TRUE(a.Contains(SPoint(0, 0)));
    EXPECT_FALSE(a.Contains(SPoint(5, 11)));
    EXPECT_TRUE(a.Contains(SRect(0, 10, 10, 0)));
    EXPECT_FALSE(a.Contains(SRect(-1, 10, 10, 0)));
}

TEST(SRectTest, ConstructionAndMoves)
{
    // From centre (3, 5), 5 to either side gives -2 and 8, and 2 up and down gives 7 and 3.
    EXPECT_EQ(SRect(-2, 7, 8, 3), SRect(SPoint(3, 5), 5, 2)) << "centre and half extents";
    EXPECT_EQ(SRect(-4, 9, 6, 1), SRect(SPoint(6, 1), SPoint(-4, 9))) << "normalised corners";

    SRect r(0, 10, 10, 0);
    // Each direction has its own amount, applied on both sides. The -2 draws left and right inward
    // to 2 and 8, the 3 pushes top and bottom out to 13 and -3.
    r.Inflate(-2, 3);
    EXPECT_EQ(SRect(2, 13, 8, -3), r);

    // Center truncates toward zero: -5 + 5/2 is -3.
    EXPECT_EQ(SPoint(-3, -3), SRect(-5, 0, 0, -5).Center());

    SRect moved(0, 4, 4, 0);
    // The old centre is (2, 2), so the rectangle moves by (98, -102) and keeps its size.
    moved.CenterAt(SPoint(100, -100));
    EXPECT_EQ(SRect(98, -98, 102, -102), moved);
    EXPECT_EQ(4, moved.Width());
    EXPECT_EQ(4, moved.Height());
}

TEST(SPointQuadTest, CornersBoundsAndContainment)
{
    const SPointQuad quad(SRect(1, 8, 5, 2));
    // The corners run from top left down, across and back up. Fill and DrawOutline follow this
    // order, so changing it changes what is drawn.
    EXPECT_EQ(SPoint(1, 8), quad.p0);
    EXPECT_EQ(SPoint(1, 2), quad.p1);
    EXPECT_EQ(SPoint(5, 2), quad.p2);
    EXPECT_EQ(SPoint(5, 8), quad.p3);
    EXPECT_EQ(SRect(1, 8, 5, 2), quad.Bounds());

    // A diamond: its bounding box corners are outside it.
    SPointQuad diamond(SRect(-10, 10, 10, -10));
    // The corners land on the axes at about 14. A point is then inside roughly while |x| + |y|
    // stays below 14: (5, 5) gives 10, but (12, 12) gives 24 although it is within the bounds.
    diamond.Rotate(kPiOver4, SPoint(0, 0));
    EXPECT_TRUE(diamond.Contains(SPoint(0, 0)));
    EXPECT_TRUE(diamond.Contains(SPoint(5, 5)));
    EXPECT_FALSE(diamond.Contains(SPoint(12, 12)));
    EXPECT_FALSE(diamond.Contains(SPoint(-13, 5)));
}

// Records what a drawing context is asked to draw.
struct RecordingDc {
    // One entry per call, in call order, so a test can compare the whole sequence at once.
    std::vector<std::string> log;
    // The recorder derives from nothing. The outline's drawing methods accept it because it offers
    // the three calls they use.
    void Polygon(const SPoint* points, int n)
    {
        std::string entry = "polygon";
        for (int i = 0; i < n; ++i)
            entry += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
        log.push_back(entry);
    }
    void MoveTo(const SPoint& p) { log.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y)); }
    void LineTo(const SPoint& p) { log.push_back("line " + std::to_string(p.x) + "," + std::to_string(p.y)); }
};

TEST(SPointQuadTest, DrawsItsCornersInOrder)
{
    const SPointQuad quad(SRect(0, 2, 3, 1));
    RecordingDc dc;
    quad.Fill(dc);
    quad.DrawOutline(dc);
    // The polygon gets its four corners without a repeat, while the outline has to draw back to
    // the first corner to be closed.
    const std::vector<std::string> expected = {"polygon 0,2 0,1 3,1 3,2", "move 0,2", "line 0,1",
                                               "line 3,1", "line 3,2", "line 0,2"};
    EXPECT_EQ(expected, dc.log);
}

TEST(SPointTest, RotationUsesTheSharedCacheCorrectly)
{
    SPoint p(10, 0);
    // With y up, a positive angle turns anticlockwise: right becomes up.
    p.Rotate(kPiOver2, SPoint(0, 0));
    EXPECT_EQ(SPoint(0, 10), p);

    // Right after another angle, a turn by 0 must not reuse that angle's sine and cosine.
    SPoint q(7, -3);
    // The turn above leaves the values for a quarter turn in the cache, so this call must come
    // directly after it to prove anything.
    q.Rotate(0.0, SPoint(1, 1));
    EXPECT_EQ(SPoint(7, -3), q);

    // Alternating angles give what each angle gives alone.
    const double angles[] = {0.3, 1.1, 0.3, -2.0, 1.1, 0.0, 0.3};
    // The list mixes repeats and changes, with 0.0 following 1.1, so both reusing and replacing
    // the cached values are exercised.
    for (double angle : angles) {
        SPoint r(1234, -567);
        r.Rotate(angle, SPoint(-40, 90));
        // The point relative to the centre: 1234 + 40 and -567 - 90. The expected values round the
        // turned offset first and add the centre afterwards.
        const double x = 1274.0, y = -657.0;
        EXPECT_EQ(RoundToInt(std::cos(angle) * x - std::sin(angle) * y) - 40, r.x) << angle;
        EXPECT_EQ(RoundToInt(std::sin(angle) * x + std::cos(angle) * y) + 90, r.y) << angle;
    }
}

TEST(SPointTest, RotationKeepsTheDistanceToTheCentre)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-1000000, 1000000);
    // Reaches beyond a full turn both ways, so angles need not be normalised before rotating.
    std::uniform_real_distribution<double> turn(-7.0, 7.0);
    for (int i = 0; i < 500; ++i) {
        const SPoint centre(coord(rng), coord(rng));
        SPoint p(coord(rng), coord(rng));
        const double before = p.Distance(centre);
        p.Rotate(turn(rng), centre);
        // Each coordinate moves at most half a unit when rounded.
        EXPECT_NEAR(before, p.Distance(centre), std::sqrt(0.5) + 1e-9 * before);
    }
}

TEST(SPointTest, MovesMirrorsAndScales)
{
    SPoint p(0, 0);
    p.MoveToward(SPoint(10, 0), 2.5);
    EXPECT_EQ(SPoint(2, 0), p) << "2.5 rounds toward zero";
    p.MoveToward(SPoint(2, 0), 5.0);
    EXPECT_EQ(SPoint(2, 0), p) << "no direction to the same point";
    p.MoveToward(SPoint(2, 10), -3.0);
    EXPECT_EQ(SPoint(2, -3), p) << "negative distance moves away";

    SPoint m(3, 4);
    // Returns the coordinate as it was before the mirroring. The new x is 2·10 - 3 = 17, and below
    // the new y is 2·(-1) - 4 = -6.
    EXPECT_EQ(3, m.MirrorX(10));
    EXPECT_EQ(SPoint(17, 4), m);
    EXPECT_EQ(4, m.MirrorY(-1));
    EXPECT_EQ(SPoint(17, -6), m);

    SPoint s(5, -5);
    s.Scale(0.5);
    EXPECT_EQ(SPoint(2, -2), s) << "halves round toward zero";

    SPoint o(1, 1);
    // The fractions round to the nearest unit, halves toward zero: 1.5 adds 1 and -1.51 takes away
    // 2, giving (2, -1) before the size is added.
    o.Offset(SVector(1.5, -1.51));
    o += SSize(10, 10);
    EXPECT_EQ(SPoint(12, 9), o);
    EXPECT_EQ(SSize(11, 8), PointDifference(o, SPoint(1, 1)));
}

TEST(SPointTest, SettersAndAccessorsTouchOnlyTheirCoordinates)
{
    SPoint p(7, -9);
    // The smallest int is written as a subtraction because 2147483648 alone does not fit an int.
    p.SetX(-2147483647 - 1);
    EXPECT_EQ(SPoint(-2147483647 - 1, -9), p);
    p.SetY(2147483647);
    EXPECT_EQ(SPoint(-2147483647 - 1, 2147483647), p);
    // Neither output may keep this 0.5: no integer coordinate can produce it, so it would reveal a
    // value that was not written.
    double x = 0.5;
    double y = 0.5;
    p.GetDouble(x, y);
    EXPECT_EQ(-2147483648.0, x) << "no rounding or clamping on the way out";
    EXPECT_EQ(2147483647.0, y);

    p.SetFromSize(SSize(-4, 12));
    EXPECT_EQ(SPoint(-4, 12), p) << "the size's dx and dy become x and y";
    int ix = 0;
    int iy = 0;
    p.Get(ix, iy);
    EXPECT_EQ(-4, ix);
    EXPECT_EQ(12, iy);
}

TEST(SPointTest, NearnessIsInclusiveOnAllThreeTests)
{
    const SPoint a(0, 0);
    EXPECT_TRUE(a.IsNear(SPoint(3, 4), 5)) << "distance exactly the tolerance";
    // With a tolerance of 4 both coordinate differences pass, since 4 is allowed, and only the
    // distance of 5 rejects the point.
    EXPECT_FALSE(a.IsNear(SPoint(3, 4), 4)) << "inside the square, outside the circle";
    EXPECT_FALSE(a.IsNear(SPoint(6, 0), 5));
    EXPECT_DOUBLE_EQ(5.0, a.Distance(SPoint(-3, -4)));
    EXPECT_DOUBLE_EQ(25.0, a.DistanceSquared(SPoint(-3, 4)));
}

TEST(SVectorTest, NormalisingAndAngles)
{
    SVector zero;
    // A vector of no length has no direction; dividing by its length would yield NaN, so it stays
    // zero.
    zero.Normalize();
    EXPECT_EQ(0.0, zero.x);
    EXPECT_EQ(0.0, zero.y);

    const SVector v(0.1, 0.7);
    // Compared exactly, because a cosine even slightly above 1 through rounding would make acos
    // return NaN. A zero vector yields 0, the cosine of a right angle.
    EXPECT_EQ(1.0, v.CosAngle(v));
    EXPECT_EQ(-1.0, v.CosAngle(SVector(-0.1, -0.7)));
    EXPECT_EQ(0.0, v.CosAngle(SVector()));

    // A quarter turn anticlockwise, from right to up.
    const SVector perpendicular = SVector(1, 0).Perpendicular();
    EXPECT_EQ(0.0, perpendicular.x);
    EXPECT_EQ(1.0, perpendicular.y);
    EXPECT_DOUBLE_EQ(0.0, v.Dot(v.Perpendicular()));
}

} // namespace

// A failed comparison names the type and its coordinates instead of dumping bytes.
TEST(GeometryPrintTest, ValueTypesPrintTheirCoordinates)
{
    // Only two elements are set; the other two print as 0, so a new matrix of a given size starts
    // out zeroed.
    Matrix turn(2, 2);
    turn.At(0, 1) = 0.1;
    turn.At(1, 0) = -1.0;
    // Fractions print with 15 significant digits. That is enough to tell values apart while 0.1
    // still reads as 0.1 and not with its binary remainder.
    const struct {
        std::string printed;
        std::string expected;
    } cases[] = {
        {testing::PrintToString(SPoint(3, -4)), "SPoint(3, -4)"},
        {testing::PrintToString(SSize(-1, 2)), "SSize(-1, 2)"},
        {testing::PrintToString(SRect(1, 9, 5, -2)), "SRect(left 1, top 9, right 5, bottom -2)"},
        {testing::PrintToString(SVector(0.5, 1.0 / 3.0)), "SVector(0.5, 0.333333333333333)"},
        {testing::PrintToString(SPointQuad(SPoint(0, 0), SPoint(0, 1), SPoint(1, 1), SPoint(1, 0))),
         "SPointQuad(SPoint(0, 0), SPoint(0, 1), SPoint(1, 1), SPoint(1, 0))"},
        {testing::PrintToString(turn), "Matrix 2x2 [0 0.1; -1 0]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.printed);
}
