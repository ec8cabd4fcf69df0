// The rectangle family: corners that stay a rectangle, inside tests and distances against
// an independent computation, the eight grips and their drags, rotation, transforms,
// mirrors, descriptions with the degree sign, conversions between the closed figures and
// the rounded outline.
#include "AffineTestMatrix.h"
#include "FigureTestSupport.h"

#include "common/application/kSettings.h"
#include "common/application/kScale.h"
#include "common/context/kSquareHandle.h"
#include "common/figures/cfCirc.h"
#include "common/figures/cfEllip.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfRndRect.h"
#include "common/figures/cfSq.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SPointArray.h"
#include "platform/base/CodePage1252.h"

#include <array>
#include <random>
#include <utility>

namespace {

std::array<SPoint, 4> Corners(const cfRect& r)
{
    return {r.GetCorner(0), r.GetCorner(1), r.GetCorner(2), r.GetCorner(3)};
}

// The point in the rectangle's own axes (centre at the origin, unturned), in doubles.
void ToOwnAxes(const cfRect& r, const SPoint& p, double& u, double& v)
{
    // Turns the offset from the centre back by the rectangle's angle. At a quarter turn a point 10
    // above the centre gets u = 10 and v = 0, so it lies along the width. Taking the differences
    // in doubles avoids overflow far from the origin.
    const SPoint c = r.GetFrameCentre();
    const double dx = static_cast<double>(p.x) - c.x;
    const double dy = static_cast<double>(p.y) - c.y;
    const double a = r.GetAngle();
    u = dx * std::cos(a) + dy * std::sin(a);
    v = -dx * std::sin(a) + dy * std::cos(a);
}

// Rectangles of every size, turned and upright, near and far from the origin.
std::vector<cfRect> RandomRects(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> turn(0.0, 2 * kTruePi);
    // The longest side and the farthest centre for each group, from a few pixels' worth to
    // coordinates of fifty million, where rounding and overflow behave differently.
    const struct {
        int size;
        int reach;
    } scales[] = {{40, 100}, {3000, 200000}, {2000000, 50000000}};
    std::vector<cfRect> rects;
    for (const auto& s : scales) {
        std::uniform_int_distribution<int> side(s.size / 4, s.size);
        std::uniform_int_distribution<int> place(-s.reach, s.reach);
        // Halving and doubling makes both sides even, so the half sizes used by the tests and by
        // the corners are exact. Every fourth rectangle is upright, the others take a random turn.
        for (int i = 0; i < count; ++i)
            rects.emplace_back(SPoint(place(random), place(random)), 2 * (side(random) / 2), 2 * (side(random) / 2),
                               i % 4 == 0 ? 0.0 : turn(random));
    }
    return rects;
}

double Size(const cfRect& r)
{
    return std::max(r.GetWidth(), r.GetHeight());
}

std::string Degree()
{
    // 0xB0 is the degree sign in code page 1252 and becomes two bytes in UTF-8, so the expected
    // texts are built through the conversion.
    return CodePage1252ToUtf8("\xB0");
}

// ---- corners --------------------------------------------------------------------------------

TEST(RectCorners, RunCounterClockwiseFromTheTopLeft)
{
    const std::array<SPoint, 4> expected = {SPoint(-50, 25), SPoint(-50, -25), SPoint(50, -25), SPoint(50, 25)};
    EXPECT_EQ(Corners(cfRect({0, 0}, 100, 50, 0.0)), expected);
    // Half sizes truncate: an odd side loses a unit.
    EXPECT_EQ(Corners(cfRect({0, 0}, 101, 50, 0.0)), expected);
    EXPECT_EQ(Corners(cfRect(SRect(-50, 25, 50, -25))), expected);
    const cfRect r({0, 0}, 100, 50, 0.0);
    // Corner numbers wrap in both directions, and other tests rely on it when they ask for corner
    // + 2 or edge + 1. The negative case matters because C++ gives -1 % 4 as -1.
    EXPECT_EQ(r.GetCorner(4), r.GetCorner(0));
    EXPECT_EQ(r.GetCorner(-1), r.GetCorner(3));
    // Edge i runs from corner i to corner i + 1, the last back to the first.
    const std::pair<int, SPoint> edges[] = {{0, SPoint(-50, 0)}, {1, SPoint(0, -25)}, {2, SPoint(50, 0)},
                                            {3, SPoint(0, 25)},  {4, SPoint(-50, 0)}};
    for (const auto& [i, middle] : edges) {
        EXPECT_EQ(r.GetEdgeMidpoint(i), middle) << i;
        EXPECT_EQ(r.GetEdge(i), middle) << i;
    }
}

TEST(RectCorners, StayARectangleUnderRotation)
{
    // Taken by value because each rectangle is turned twice more by 1.1 between the checks, which
    // shows whether rounding builds up in the corners.
    for (cfRect r : RandomRects(7, 30)) {
        for (int step = 0; step < 3; ++step) {
            SCOPED_TRACE(testing::Message() << r.GetWidth() << " x " << r.GetHeight() << " at " << r.GetAngle());
            const std::array<SPoint, 4> c = Corners(r);
            const double w = r.GetWidth();
            const double h = r.GetHeight();
            // Each corner is rounded by at most sqrt(1/2).
            const double slack = Slack(Size(r), 1.5);
            EXPECT_NEAR(c[0].Distance(c[1]), h, slack);
            EXPECT_NEAR(c[2].Distance(c[3]), h, slack);
            EXPECT_NEAR(c[1].Distance(c[2]), w, slack);
            EXPECT_NEAR(c[3].Distance(c[0]), w, slack);
            EXPECT_NEAR(c[0].Distance(c[2]), std::hypot(w, h), slack);
            EXPECT_NEAR(c[1].Distance(c[3]), std::hypot(w, h), slack);
            // Counter-clockwise, turned by the angle: corner 1 to 2 runs along the angle.
            double u = 0;
            double v = 0;
            // Side lengths and diagonals alone would also fit a mirrored or wrongly turned
            // rectangle. Placing corner 2 at half the width and minus half the height in the own
            // axes fixes both the angle and the order of the corners.
            ToOwnAxes(r, c[2], u, v);
            EXPECT_NEAR(u, w / 2, slack);
            EXPECT_NEAR(v, -h / 2, slack);
            r.RotateAboutCentre(1.1);
        }
    }
}

TEST(RectCorners, BoundsAreThoseOfTheCorners)
{
    for (const cfRect& r : RandomRects(8, 10)) {
        // The two-corner rectangle is just a start; including the other two corners gives the
        // smallest upright box whichever corner lies farthest out.
        SRect expected(r.GetCorner(0), r.GetCorner(1));
        expected.Include(r.GetCorner(2));
        expected.Include(r.GetCorner(3));
        EXPECT_EQ(r.GetBounds(), expected);
        EXPECT_EQ(r.GetCentre(), r.GetFrameCentre());
    }
}

// ---- inside, hits, distances -------------------------------------------------------------

TEST(RectMeasures, InsideAgreesWithTheOwnAxes)
{
    std::mt19937 random(11);
    for (const cfRect& r : RandomRects(9, 12)) {
        const double size = Size(r);
        // The longer half side is 0.5 of the size, so a spread of 0.8 puts points on both sides of
        // the outline.
        std::uniform_real_distribution<double> spread(-0.8 * size, 0.8 * size);
        const double margin = Slack(size, 2.0);
        int inside = 0;
        for (int i = 0; i < 200; ++i) {
            const SPoint p(RoundToInt(r.GetFrameCentre().x + spread(random)),
                           RoundToInt(r.GetFrameCentre().y + spread(random)));
            double u = 0;
            double v = 0;
            ToOwnAxes(r, p, u, v);
            // Signed distances from the edge lines, negative on the inner side. A point is inside
            // when both are negative.
            const double du = std::fabs(u) - r.GetWidth() / 2;
            const double dv = std::fabs(v) - r.GetHeight() / 2;
            // This also drops points near the extension of an edge beyond its corners. In return,
            // every distance below is at least the margin, so the tolerance of distance minus
            // margin cannot turn negative.
            if (std::fabs(du) < margin || std::fabs(dv) < margin)
                continue; // too near an edge for the rounded corners
            const bool expected = du < 0 && dv < 0;
            EXPECT_EQ(r.IsInside(p), expected) << p.x << "," << p.y;
            inside += expected;
            // The distance to the outline, measured in the own axes.
            const double outside = std::hypot(std::max(du, 0.0), std::max(dv, 0.0));
            const double distance = expected ? std::min(-du, -dv) : outside;
            EXPECT_NEAR(r.Distance(p), distance, margin);
            // The two hit tests bracket the distance from both sides, so HitTest has to agree with
            // Distance and not merely answer yes near the outline.
            EXPECT_EQ(r.HitTest(p, distance + margin), true);
            EXPECT_EQ(r.HitTest(p, distance - margin), false);
        }
        EXPECT_GT(inside, 0);
    }
}

TEST(RectMeasures, EdgesAreHitAndCornersAreOnThem)
{
    const cfRect r({300, -200}, 400, 120, 0.5);
    for (int i = 0; i < 4; ++i) {
        // Corners are points of the outline itself and are hit without any tolerance. The middle
        // of a turned edge is rounded to whole units and may lie slightly beside it, hence the 1.
        EXPECT_TRUE(r.HitTest(r.GetCorner(i), 0.0));
        EXPECT_TRUE(r.HitTest(r.GetEdgeMidpoint(i), 1.0));
        EXPECT_LE(r.Distance(r.GetEdgeMidpoint(i)), 1.0);
    }
    // The centre is 60 from the long sides, half of 120, so a tolerance of 50 does not reach them.
    // Hits are on the outline; being inside is not enough.
    EXPECT_FALSE(r.HitTest(r.GetFrameCentre(), 50));
    EXPECT_NEAR(r.Distance(r.GetFrameCentre()), 60, 1.0);
}

// ---- grips --------------------------------------------------------------------------------

class RectGripTest : public FigureTest
{
};

TEST_F(RectGripTest, EightGripsFourPixelsOutside)
{
    const cfRect r({1000, 500}, 400, 200, 0.3);
    kHandleList handles;
    r.CreateHandles(sdc(), handles);
    ASSERT_EQ(handles.size(), 8u);
    // 5 logical units a pixel: the grips sit on the rectangle grown by 20 on every side.
    cfRect outside({1000, 500}, 440, 240, 0.3);
    // Handles come as corner 0, edge 0, corner 1 and so on. The grip is where the handle stands,
    // the anchor the point on the rectangle that it reports. Corners have the higher cursor
    // priority, and opposite handles share an overlap group.
    const struct {
        SPoint grip;
        SPoint anchor;
        int priority;
        int group;
    } expected[] = {
        {outside.GetCorner(0), r.GetCorner(0), 3, 1}, {outside.GetEdgeMidpoint(0), r.GetEdgeMidpoint(0), 2, 3},
        {outside.GetCorner(1), r.GetCorner(1), 3, 2}, {outside.GetEdgeMidpoint(1), r.GetEdgeMidpoint(1), 2, 4},
        {outside.GetCorner(2), r.GetCorner(2), 3, 1}, {outside.GetEdgeMidpoint(2), r.GetEdgeMidpoint(2), 2, 3},
        {outside.GetCorner(3), r.GetCorner(3), 3, 2}, {outside.GetEdgeMidpoint(3), r.GetEdgeMidpoint(3), 2, 4},
    };
    for (size_t i = 0; i < handles.size(); ++i) {
        SCOPED_TRACE(i);
        const kHandle& h = *handles[i];
        EXPECT_TRUE(dynamic_cast<const kSquareHandle*>(&h));
        EXPECT_EQ(h.m_gripPoint, expected[i].grip);
        EXPECT_EQ(h.m_reportedPoint, expected[i].anchor);
        EXPECT_EQ(h.m_nCursorPriority, expected[i].priority);
        EXPECT_EQ(h.m_nOverlapGroup, expected[i].group);
        EXPECT_EQ(h.m_nCursorId, 32515);
        EXPECT_EQ(h.m_data, 0);
        // The anchor a shape passes back finds the grip.
        int kind = 0;
        int index = -1;
        double angle = -1;
        // HitGrip is asked with the reported point, not the place of the handle 20 units farther
        // out. The starting values of index and angle are impossible ones, so leaving them
        // unwritten would show.
        ASSERT_TRUE(r.HitGrip(h.m_reportedPoint, kind, index, angle));
        // Kind 5 is a corner and 6 an edge. Handle 5, for example, is edge 2: odd, and 5 / 2 gives
        // 2.
        EXPECT_EQ(kind, i % 2 == 0 ? 5 : 6);
        EXPECT_EQ(index, static_cast<int>(i / 2));
        EXPECT_DOUBLE_EQ(angle, AngleBetween(r.GetCorner(index), r.GetCorner(index + 1), r.GetCorner(index + 2)));
    }
    int kind = 0;
    int index = 0;
    double angle = 0;
    // One unit beside the corner already misses: the anchor is matched exactly, without a
    // tolerance.
    SPoint off = r.GetCorner(2);
    off.Offset(1, 0);
    EXPECT_FALSE(r.HitGrip(off, kind, index, angle));

    // A square shows only its corners.
    handles.clear();
    cfSq({0, 0}, 100, 0.0).CreateHandles(sdc(), handles);
    ASSERT_EQ(handles.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(handles[i]->m_reportedPoint, cfSq({0, 0}, 100, 0.0).GetCorner(i));
        // The same growth of 20 on every side makes 140 out of 100.
        EXPECT_EQ(handles[i]->m_gripPoint, cfSq({0, 0}, 140, 0.0).GetCorner(i));
        EXPECT_EQ(handles[i]->m_nCursorPriority, 3);
        EXPECT_EQ(handles[i]->m_nOverlapGroup, i % 2 == 0 ? 1 : 2);
    }
}

// Drags the grip at the anchor to the point as a shape would.
void Drag(cfRect& r, const SPoint& anchor, const SPoint& to)
{
    int kind = 0;
    int index = 0;
    double angle = 0;
    // A failed assertion leaves this helper and not the test that called it, so after a missed
    // grip the test goes on with the rectangle undragged.
    ASSERT_TRUE(r.HitGrip(anchor, kind, index, angle));
    r.MoveGrip(to, kind, index, angle);
}

TEST(RectGripDrag, ACornerScalesAboutTheOppositeCornerWhereverTheMouseGoes)
{
    // Any point 223.6 from corner 0 (within rounding) makes 200 x 100 with corner 0 unmoved.
    int tried = 0;
    // 223.6 is the diagonal of 200 x 100 and twice that of 100 x 50, so a drag to that distance
    // from corner 0 doubles both sides, whatever the direction.
    for (double t = 0; t < 2 * kTruePi; t += 0.05) {
        const SPoint to(RoundToInt(-50 + 223.6 * std::cos(t)), RoundToInt(25 + 223.6 * std::sin(t)));
        // The distance is laid off in whole units before it is turned onto the diagonal.
        if (std::fabs(to.Distance({-50, 25}) - 223.6) > 0.1)
            continue;
        ++tried;
        cfRect r({0, 0}, 100, 50, 0.0);
        Drag(r, r.GetCorner(2), to);
        EXPECT_EQ(r.GetWidth(), 200) << to.x << "," << to.y;
        EXPECT_EQ(r.GetHeight(), 100);
        EXPECT_EQ(r.GetCorner(0), SPoint(-50, 25));
        EXPECT_EQ(r.GetAngle(), 0.0);
    }
    // The filter above skips points that rounding moved off the circle; this makes sure that
    // enough of them were left to test.
    EXPECT_GT(tried, 5);

    // Turned rectangles keep their proportions and angle; the opposite corner stays put.
    for (int corner = 0; corner < 4; ++corner) {
        for (const double factor : {0.5, 1.7, 3.0}) {
            SCOPED_TRACE(testing::Message() << "corner " << corner << " factor " << factor);
            cfRect r({5000, -3000}, 3000, 1000, 0.6);
            const SPoint fixed = r.GetCorner(corner + 2);
            const SPoint dragged = r.GetCorner(corner);
            const double d = fixed.Distance(dragged) * factor;
            // Sideways of the diagonal: only the distance counts.
            SPoint to = fixed;
            to.MoveToward(dragged, d);
            // Turning about the fixed corner keeps the distance and takes the point 0.4 radians
            // off the diagonal, so a drag that used the position instead of the distance would
            // give other sides.
            to.Rotate(0.4, fixed);
            Drag(r, dragged, to);
            EXPECT_EQ(r.GetCorner(corner + 2), fixed);
            EXPECT_DOUBLE_EQ(r.GetAngle(), 0.6);
            // The grip's angle is read off integer corners: good to about a unit in a side.
            EXPECT_NEAR(r.GetWidth(), 3000 * factor, 3 + 3000 * factor * 2e-3);
            EXPECT_NEAR(r.GetHeight(), 1000 * factor, 3 + 3000 * factor * 2e-3);
        }
    }
}

TEST(RectGripDrag, AnEdgeMovesOnlyItselfOutward)
{
    const struct {
        int edge;
        SSize by;
        int width;
        int height;
        int fixedEdge;
    } cases[] = {
        {2, {30, 40}, 130, 50, 0},   // right side, up and to the right: only the width
        {0, {-30, 40}, 130, 50, 2},  // left side
        {3, {25, 10}, 100, 60, 1},   // top
        {1, {-25, -10}, 100, 60, 3}, // bottom
        {2, {-60, 0}, 40, 50, 0},    // inward
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        cfRect r({0, 0}, 100, 50, 0.0);
        // Read before the drag. Keeping both corners of the opposite edge in place means that the
        // centre has to shift by half of the change.
        const SPoint keep0 = r.GetCorner(c.fixedEdge);
        const SPoint keep1 = r.GetCorner(c.fixedEdge + 1);
        SPoint to = r.GetEdgeMidpoint(c.edge);
        to.Offset(c.by);
        Drag(r, r.GetEdgeMidpoint(c.edge), to);
        EXPECT_EQ(r.GetWidth(), c.width);
        EXPECT_EQ(r.GetHeight(), c.height);
        EXPECT_EQ(r.GetCorner(c.fixedEdge), keep0);
        EXPECT_EQ(r.GetCorner(c.fixedEdge + 1), keep1);
    }
}

TEST(RectGripDrag, ADragThatWouldCollapseTheRectangleIsRefused)
{
    const std::array<SPoint, 4> before = Corners(cfRect({0, 0}, 100, 50, 0.0));
    cfRect r({0, 0}, 100, 50, 0.0);
    // Dropping a corner on the opposite one asks for a diagonal of 0, and the edge drags below ask
    // for a width and a height of 0. The same rectangle serves for all of them, so each refusal
    // must leave it whole for the next.
    Drag(r, r.GetCorner(2), r.GetCorner(0));
    EXPECT_EQ(Corners(r), before);
    Drag(r, r.GetEdgeMidpoint(2), r.GetEdgeMidpoint(0));
    EXPECT_EQ(Corners(r), before);
    Drag(r, r.GetEdgeMidpoint(3), r.GetEdgeMidpoint(1));
    EXPECT_EQ(Corners(r), before);
    // Other kinds do nothing.
    r.MoveGrip({400, 400}, 2, 0, 0.0);
    EXPECT_EQ(Corners(r), before);
}

TEST(RectGripDrag, ASquareScalesOnlyProportionally)
{
    cfSq sq({0, 0}, 100, 0.0);
    // The opposite corner is (-50,50), so the point is 300 away in both x and y. That is the
    // diagonal of a square with side 300.
    Drag(sq, sq.GetCorner(2), {250, -250});
    EXPECT_EQ(sq.GetWidth(), sq.GetHeight());
    EXPECT_EQ(sq.GetCorner(0), SPoint(-50, 50));
    EXPECT_NEAR(sq.GetWidth(), 300, 1);
}

// ---- moving and turning ---------------------------------------------------------------------

TEST(RectTurns, RotationNormalisesTheAngleAndMovesTheCentreAboutAPivot)
{
    cfRect r({100, 0}, 60, 20, 0.0);
    r.Rotate(kTruePi / 2, {0, 0});
    // A quarter turn about the origin takes the centre from (100,0) to (0,100). The 60 x 20
    // rectangle then stands upright, 10 to either side of the centre and 30 up and down, which
    // gives the bounds below.
    EXPECT_EQ(r.GetFrameCentre(), SPoint(0, 100));
    EXPECT_NEAR(r.GetAngle(), kTruePi / 2, 1e-9);
    EXPECT_EQ(r.GetBounds(), SRect(-10, 130, 10, 70));
    r.RotateAboutCentre(-kTruePi);
    EXPECT_EQ(r.GetFrameCentre(), SPoint(0, 100));
    // A quarter turn less a half turn is minus a quarter, stored as three quarters so that the
    // angle stays within one turn.
    EXPECT_NEAR(r.GetAngle(), 3 * kTruePi / 2, 1e-7);
    // Within half a degree of a whole turn folds to 0.
    r.RotateAboutCentre(kTruePi / 2 - 0.001);
    EXPECT_EQ(r.GetAngle(), 0.0);
    r.Offset(SSize(5, -7));
    EXPECT_EQ(r.GetFrameCentre(), SPoint(5, 93));
    EXPECT_EQ(r.GetCorner(0), SPoint(-25, 103));
}

TEST(RectTurns, AMirrorGivesTheMirrorImage)
{
    for (const cfRect& original : RandomRects(12, 8)) {
        for (const bool vertical : {true, false}) {
            cfRect r = original;
            const int line = 12345;
            if (vertical)
                r.MirrorX(line);
            else
                r.MirrorY(line);
            // The same outline as the mirrored corners, in any order.
            for (int i = 0; i < 4; ++i) {
                SPoint m = original.GetCorner(i);
                if (vertical)
                    m.MirrorX(line);
                else
                    m.MirrorY(line);
                // A mirror reverses the order of the corners, so corner i of the original need not
                // match corner i of the result. The nearest corner is taken instead, and its
                // distance must be within rounding.
                double nearest = HUGE_VAL;
                for (int j = 0; j < 4; ++j)
                    nearest = std::min(nearest, m.Distance(r.GetCorner(j)));
                EXPECT_LE(nearest, Slack(Size(original), 2));
            }
            EXPECT_EQ(r.GetWidth(), original.GetWidth());
            EXPECT_EQ(r.GetHeight(), original.GetHeight());
        }
    }
}

TEST(RectTurns, TransformsKeepTheOutline)
{
    const double c = std::cos(0.7);
    const double s = std::sin(0.7);
    const struct {
        const char* name;
        Matrix matrix;
    } cases[] = {
        {"shift", Affine(1, 0, 0, 1, 300, -90)},
        {"turn", Affine(c, s, -s, c, 10, 20)},
        {"mirror in the y axis", Affine(-1, 0, 0, 1, 0, 0)},
        {"mirror in the x axis", Affine(1, 0, 0, -1, 0, 0)},
        {"uniform scale", Affine(2.5, 0, 0, 2.5, 0, 0)},
    };
    // Turns away from the upright, where a transform folds turns of under a degree to 0.
    const double turns[] = {0.0, 0.3, 1.2, 2.0, 3.5, 5.0};
    for (const auto& t : cases) {
        for (const double turn : turns) {
            const cfRect original({-70000, 4000}, 30000, 8000, turn);
            SCOPED_TRACE(testing::Message() << t.name << ", angle " << original.GetAngle());
            cfRect r = original;
            r.Transform(t.matrix);
            // Measured after the transform, since the uniform scale makes the rectangle 2.5 times
            // as large and its rounding slack grows along.
            const double size = Size(r);
            for (int i = 0; i < 4; ++i) {
                SPoint m = original.GetCorner(i);
                m.Transform(t.matrix);
                double nearest = HUGE_VAL;
                for (int j = 0; j < 4; ++j)
                    nearest = std::min(nearest, m.Distance(r.GetCorner(j)));
                EXPECT_LE(nearest, Slack(size, 4));
            }
            EXPECT_GE(r.GetAngle(), 0.0);
            EXPECT_LT(r.GetAngle(), 2 * kTruePi);
        }
    }
    // 30 degrees mirrored in the y axis: 150, plus a half turn for the reversed corners.
    cfRect r({0, 0}, 200, 100, DegToRad(30));
    r.Transform(Affine(-1, 0, 0, 1, 0, 0));
    EXPECT_EQ(RadToDegRounded(r.GetAngle()), 330);
    // A matrix that is no transform leaves the rectangle as it was.
    cfRect kept({0, 0}, 200, 100, 0.5);
    // The throw must come before anything is changed: the corners are compared afterwards with
    // those of an untouched rectangle.
    EXPECT_ANY_THROW(kept.Transform(Matrix(2, 2)));
    EXPECT_EQ(Corners(kept), Corners(cfRect({0, 0}, 200, 100, 0.5)));
}

TEST(RectTurns, ScalingAboutTheOriginScalesEverything)
{
    for (const cfRect& original : RandomRects(14, 6)) {
        cfRect r = original;
        r.Scale(3.0);
        EXPECT_NEAR(r.GetWidth(), 3 * original.GetWidth(), Slack(3 * Size(original), 3));
        EXPECT_NEAR(r.GetHeight(), 3 * original.GetHeight(), Slack(3 * Size(original), 3));
        SPoint c = original.GetFrameCentre();
        c.Scale(3.0);
        EXPECT_EQ(r.GetFrameCentre(), c);
        // The same turn up to a half turn (a rectangle looks the same).
        const double turn = std::remainder(r.GetAngle() - original.GetAngle(), kTruePi);
        // Two units of rounding across the shorter side tilt it by 2 / side, about 0.067 radians
        // for a side of 30. One more degree allows for small turns that are folded to 0.
        EXPECT_NEAR(turn, 0.0, 2.0 / std::min(r.GetWidth(), r.GetHeight()) + DegToRad(1)) << original.GetAngle();
    }
}

TEST(RectTurns, SquaresStaySquare)
{
    for (const cfRect& original : RandomRects(15, 6)) {
        cfSq sq(original.GetFrameCentre(), original.GetWidth(), original.GetAngle());
        sq.Transform(Affine(std::cos(0.3), std::sin(0.3), -std::sin(0.3), std::cos(0.3), 7, 8));
        EXPECT_EQ(sq.GetWidth(), sq.GetHeight());
        EXPECT_NEAR(sq.GetWidth(), original.GetWidth(), Slack(original.GetWidth(), 2));
        sq.Scale(0.5);
        EXPECT_EQ(sq.GetWidth(), sq.GetHeight());
        EXPECT_NEAR(sq.GetWidth(), original.GetWidth() / 2, Slack(original.GetWidth(), 2));
    }
    // A non-uniform scale gives the mean side.
    cfSq stretched({0, 0}, 100, 0.0);
    // The sides would become 300 and 100; a square cannot hold both and takes their mean, 200.
    stretched.Transform(Affine(3, 0, 0, 1, 0, 0));
    EXPECT_EQ(stretched.GetWidth(), 200);
    EXPECT_EQ(stretched.GetHeight(), 200);
}

TEST(RectTurns, CreationDragsSpanTheTwoPoints)
{
    cfRect r({0, 0}, 0, 0, 0.0);
    // The two points are opposite corners in no particular order: the first lies right and below,
    // and the bounds still come out with left below right and bottom below top.
    r.SetFromDrag({100, -20}, {-40, 60});
    EXPECT_EQ(r.GetBounds(), SRect(-40, 60, 100, -20));
    cfSq sq;
    sq.SetFromDrag({0, 0}, {100, 40});
    EXPECT_EQ(sq.GetWidth(), sq.GetHeight());
    EXPECT_GT(sq.GetWidth(), 0);
    // Inflate refuses to make a side of nothing.
    r.Inflate(-40);
    EXPECT_EQ(r.GetBounds(), SRect(-40, 60, 100, -20));
    r.Inflate(-30);
    EXPECT_EQ(r.GetBounds(), SRect(-10, 30, 70, 10));
}

// ---- descriptions ---------------------------------------------------------------------------

TEST(RectDescriptions, SizeAndRotationWithTheDegreeSign)
{
    ServicesWorld world;
    kSettings& settings = world.Store();
    const kScale& scale = kFigureScale;
    const std::string size = scale.FormatLengthForUser(100, settings) + " x " + scale.FormatLengthForUser(50, settings);
    const struct {
        double turn;
        std::string rotation;
    } cases[] = {
        {0.0, ""},
        {kTruePi / 2, ", Rotation: 90" + Degree() + " left"},
        {3 * kTruePi / 2, ", Rotation: 90" + Degree() + " right"},
        {kTruePi, ", Rotation: 180" + Degree()},
        {2 * kTruePi, ""},
        {DegToRad(10), ", Rotation: 10" + Degree() + " left"},
        {DegToRad(359), ", Rotation: 1" + Degree() + " right"},
    };
    EXPECT_EQ(Degree(), "\u00B0");
    for (const auto& c : cases) {
        cfRect r({0, 0}, 100, 50, 0.0);
        r.RotateAboutCentre(c.turn);
        // The prefix shows that Describe appends to the text and does not replace it.
        std::string text = "> ";
        r.Describe(text, scale, settings);
        EXPECT_EQ(text, "> " + size + c.rotation) << c.turn;
        // A square names its single side as the width, while the rotation is worded as for the
        // rectangle.
        cfSq sq({0, 0}, 100, 0.0);
        sq.RotateAboutCentre(c.turn);
        text.clear();
        sq.Describe(text, scale, settings);
        EXPECT_EQ(text, "Width: " + scale.FormatLengthForUser(100, settings) + c.rotation);
    }
    const cfRndRect rounded({0, 0}, 100, 50, 10, 0.0);
    std::string text;
    rounded.DescribeGrip(text, scale, settings, 5, 0);
    EXPECT_EQ(text, size);
    EXPECT_EQ(cfRect().GetNameId(), 53u);
    EXPECT_EQ(cfRect().GetHintId(), 71u);
    EXPECT_EQ(cfSq().GetNameId(), 55u);
    EXPECT_EQ(cfSq().GetHintId(), 70u);
    EXPECT_EQ(cfRndRect().GetNameId(), 53u);
    EXPECT_EQ(cfRndRect().GetHintId(), 71u);
}

// ---- conversions ----------------------------------------------------------------------------

TEST(RectConversions, EveryClosedFigureOfTheFrame)
{
    const cfRect rect({700, -300}, 300, 120, 0.4);
    const cfSq square({700, -300}, 150, 0.4);
    const cfRndRect rounded({700, -300}, 300, 120, 25, 0.4);
    const struct {
        const char* name;
        const cfRect* from;
    } sources[] = {{"rectangle", &rect}, {"square", &square}, {"rounded", &rounded}};
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        const int w = s.from->GetWidth();
        const int h = s.from->GetHeight();
        // The conversions hand over a new figure that the caller owns, hence the unique_ptr; the
        // source is left as it was and is converted again below.
        std::unique_ptr<closedFigure> r(s.from->ToRect());
        // The exact class is asserted before the static_cast in the next line, which would be
        // undefined for a figure of another class.
        ASSERT_STREQ(r->GetRuntimeClass()->m_lpszClassName, "cfRect");
        EXPECT_EQ(Corners(static_cast<cfRect&>(*r)), Corners(*s.from));

        std::unique_ptr<closedFigure> sq(s.from->ToSquare());
        ASSERT_STREQ(sq->GetRuntimeClass()->m_lpszClassName, "cfSq");
        // The square takes the mean side: 300 x 120 gives 210. Angle and centre carry over
        // unchanged.
        EXPECT_EQ(sq->GetWidth(), (w + h) / 2);
        EXPECT_EQ(static_cast<cfSq&>(*sq).GetHeight(), (w + h) / 2);
        EXPECT_EQ(sq->GetAngle(), 0.4);
        EXPECT_EQ(sq->GetFrameCentre(), SPoint(700, -300));

        std::unique_ptr<closedFigure> circle(s.from->ToCircle());
        ASSERT_STREQ(circle->GetRuntimeClass()->m_lpszClassName, "cfCirc");
        // The circle fits the shorter side, 120 here. Halving and doubling mirrors a radius in
        // whole units, so an odd side would lose one. A circle drops the angle.
        EXPECT_EQ(circle->GetWidth(), (std::min(w, h) / 2) * 2);
        EXPECT_EQ(circle->GetAngle(), 0.0);
        EXPECT_EQ(circle->GetFrameCentre(), SPoint(700, -300));

        std::unique_ptr<closedFigure> ellipse(s.from->ToEllipse());
        ASSERT_STREQ(ellipse->GetRuntimeClass()->m_lpszClassName, "cfEllip");
        const auto& e = static_cast<cfEllip&>(*ellipse);
        EXPECT_EQ(Corners(e.GetFrame()), Corners(*s.from));
        // The outline cache holds the frame's corners until it is first drawn.
        ASSERT_EQ(e.GetOutline().GetSize(), 4);
        EXPECT_EQ(e.GetOutline().dirty, 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(e.GetOutline().GetAt(i), s.from->GetCorner(i));
    }
}

// ---- the rounded outline ---------------------------------------------------------------------

SPointArray RoundOutline(const cfRndRect& r, double tolerance)
{
    SPointArray points;
    r.BuildOutline(points, tolerance);
    return points;
}

// Distance from a point in the own axes to the rounded outline of half sizes hw, hh and
// corner radius k (through the signed distance of a rounded box).
double ToRoundedOutline(double u, double v, double hw, double hh, double k)
{
    // The absolute values fold all four quadrants into one, measured from the centre of the corner
    // arc. With half sizes 200 and 100 and radius 40, the point (200,0) gives x = 40 and y = -60,
    // so 40 + 0 - 40 = 0: it lies on the outline.
    const double x = std::fabs(u) - (hw - k);
    const double y = std::fabs(v) - (hh - k);
    const double signedDistance = std::hypot(std::max(x, 0.0), std::max(y, 0.0)) + std::min(std::max(x, y), 0.0) - k;
    return std::fabs(signedDistance);
}

TEST(RoundedRect, TheOutlineFollowsTheRoundedCorners)
{
    const struct {
        const char* name;
        cfRndRect r;
        // The radius is held to half the shorter side: 500 on a 600 x 200 rectangle acts as 100,
        // which makes the short ends half circles.
        double radiusUsed;
    } cases[] = {
        {"upright", cfRndRect({0, 0}, 400, 200, 40, 0.0), 40},
        {"turned far out", cfRndRect({-3000000, 2500000}, 40000, 30000, 5000, 1.2), 5000},
        {"semicircular ends", cfRndRect({100, 100}, 600, 200, 500, 0.3), 100},
        {"small corners", cfRndRect({10, 10}, 80, 60, 4, 2.0), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One percent of the longer side, so the flattening is equally fine for all sizes. The
        // points are compared with the true curve under a tighter slack; the chords between them
        // are not measured.
        const double tolerance = std::max(c.r.GetWidth(), c.r.GetHeight()) / 100.0;
        const SPointArray points = RoundOutline(c.r, tolerance);
        // Four arcs have eight ends between them, so more than eight points means that at least
        // one arc was really broken into chords.
        ASSERT_GT(points.GetSize(), 8);
        EXPECT_EQ(points.GetFirst(), points.GetLast());
        const SRect bounds = c.r.GetBounds();
        for (int i = 0; i < points.GetSize(); ++i) {
            double u = 0;
            double v = 0;
            ToOwnAxes(c.r, points[i], u, v);
            EXPECT_LE(ToRoundedOutline(u, v, c.r.GetWidth() / 2, c.r.GetHeight() / 2, c.radiusUsed),
                      Slack(c.r.GetWidth(), 3))
                << i;
            // Grown by one unit, because an outline point may be rounded just past the bounds.
            SRect grown = bounds;
            grown.Inflate(1, 1);
            EXPECT_TRUE(grown.Contains(points[i])) << i;
        }
    }
}

TEST_F(FigureTest, ARoundedRectangleOfNoRadiusDrawsAPlainRectangle)
{
    const cfRndRect r({0, 0}, 100, 50, 0, 0.0);
    const SPointArray points = RoundOutline(r, 5.0);
    const std::vector<SPoint> got(points.GetData(), points.GetData() + points.GetSize());
    // Four corners and the first again to close the ring, without doubled points where the arcs
    // have shrunk to nothing. The outline runs clockwise from the top left, against the order of
    // GetCorner.
    EXPECT_EQ(got, (std::vector<SPoint>{{-50, 25}, {50, 25}, {50, -25}, {-50, -25}, {-50, 25}}));
    // Drawing flattens afresh each time and reports no zero divisor.
    cfRndRect drawn({0, 0}, 100, 50, 0, 0.0);
    drawn.Draw(sdc());
    drawn.Draw(sdc());
    EXPECT_EQ(LinesStartingWith("Polygon").size(), 2u);
    EXPECT_EQ(ZeroDivisorReports(), 0);
    // A negative radius from a file is no radius.
    drawn.SetRadius(-30);
    // Five points again, the four corners and the closing one: the same outline as for radius 0.
    EXPECT_EQ(RoundOutline(drawn, 5.0).GetSize(), 5);
}

TEST(RoundedRect, TheRadiusFollowsTransformsAndScaling)
{
    cfRndRect r({0, 0}, 400, 100, 20, 0.0);
    r.Scale(2.0);
    EXPECT_EQ(r.GetRadius(), 40);
    EXPECT_EQ(r.GetWidth(), 800);
    // The longer side decides.
    r.Transform(Affine(0.5, 0, 0, 3, 0, 0));
    EXPECT_EQ(r.GetWidth(), 400);
    EXPECT_EQ(r.GetHeight(), 600);
    EXPECT_EQ(r.GetRadius(), 20);
    r.Transform(Affine(1, 0, 0, 0.5, 0, 0));
    EXPECT_EQ(r.GetRadius(), 10);
}

} // namespace
