// The ellipse in its frame: foci (without overflow for large semi-axes), inside tests and
// distances against the ellipse's own equation, the circle case, the flattened outline
// and its cache through draws, moves and turns, bounds that contain the outline, frame
// edits, descriptions and conversions.
#include "AffineTestMatrix.h"
#include "FigureTestSupport.h"

#include "common/application/kSettings.h"
#include "common/application/kScale.h"
#include "common/figures/cfCirc.h"
#include "common/figures/cfEllip.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfSq.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SPointArray.h"

#include <random>

namespace {

cfEllip Ellipse(const SPoint& centre, int width, int height, double angle)
{
    return cfEllip(cfRect(centre, width, height, angle));
}

// (u / a)^2 + (v / b)^2 of the point in the ellipse's own axes.
double Level(const cfEllip& e, const SPoint& p)
{
    const SPoint c = e.GetFrameCentre();
    const double dx = static_cast<double>(p.x) - c.x;
    const double dy = static_cast<double>(p.y) - c.y;
    const double t = e.GetAngle();
    const double u = dx * std::cos(t) + dy * std::sin(t);
    const double v = -dx * std::sin(t) + dy * std::cos(t);
    const double a = e.GetFrame().GetWidth() / 2;
    const double b = e.GetFrame().GetHeight() / 2;
    return (u / a) * (u / a) + (v / b) * (v / b);
}

std::vector<cfEllip> RandomEllipses(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> turn(0.0, 2 * kTruePi);
    const struct {
        int size;
        int reach;
    } scales[] = {{400, 1000}, {5000, 300000}, {200000, 20000000}, {600000000, 400000000}};
    std::vector<cfEllip> ellipses;
    for (const auto& s : scales) {
        std::uniform_int_distribution<int> side(s.size / 3, s.size);
        std::uniform_int_distribution<int> place(-s.reach, s.reach);
        for (int i = 0; i < 6; ++i) {
            // Drawn one at a time: the order a call's arguments are worked out in is each
            // compiler's own, and the ellipses must be the same whichever builds the test.
            const double angle = i % 3 == 0 ? 0.0 : turn(random);
            const int height = 2 * (side(random) / 2);
            const int width = 2 * (side(random) / 2);
            const int y = place(random);
            const int x = place(random);
            ellipses.push_back(Ellipse(SPoint(x, y), width, height, angle));
        }
    }
    return ellipses;
}

double FrameSize(const cfEllip& e)
{
    return std::max(e.GetFrame().GetWidth(), e.GetFrame().GetHeight());
}

TEST(EllipseFoci, OnTheLongerAxisTurnedWithTheFrame)
{
    SPoint f1;
    SPoint f2;
    Ellipse({0, 0}, 200, 100, 0.0).GetFoci(f1, f2);
    // sqrt(7500) = 86.6
    EXPECT_EQ(f1, SPoint(87, 0));
    EXPECT_EQ(f2, SPoint(-87, 0));
    Ellipse({10, 10}, 100, 200, 0.0).GetFoci(f1, f2);
    EXPECT_EQ(f1, SPoint(10, 97));
    EXPECT_EQ(f2, SPoint(10, -77));
    Ellipse({10, 10}, 100, 100, 0.7).GetFoci(f1, f2);
    EXPECT_EQ(f1, SPoint(10, 10));
    EXPECT_EQ(f2, SPoint(10, 10));

    // Semi-axes far beyond 46340 units: squares in 32 bits would overflow.
    for (const cfEllip& e : RandomEllipses(31)) {
        SCOPED_TRACE(testing::Message() << e.GetFrame().GetWidth() << " x " << e.GetFrame().GetHeight());
        e.GetFoci(f1, f2);
        const double a = e.GetFrame().GetWidth() / 2;
        const double b = e.GetFrame().GetHeight() / 2;
        EXPECT_NEAR(f1.Distance(f2), 2 * std::sqrt(std::fabs(a * a - b * b)), Slack(FrameSize(e), 2));
        EXPECT_LE(Midpoint(f1, f2).Distance(e.GetFrameCentre()), 1.5);
        // The ends of the longer axis lie at a focal sum of its length.
        SPoint vertex = e.GetFrameCentre();
        vertex.Offset(a >= b ? SSize(RoundToInt(a), 0) : SSize(0, RoundToInt(b)));
        vertex.Rotate(e.GetAngle(), e.GetFrameCentre());
        EXPECT_NEAR(vertex.Distance(f1) + vertex.Distance(f2), 2 * std::max(a, b), Slack(FrameSize(e), 4));
    }
}

TEST(EllipseMeasures, InsideAndDistanceFollowTheEllipse)
{
    const cfEllip e = Ellipse({0, 0}, 200, 100, 0.0);
    EXPECT_TRUE(e.IsInside({90, 0}));
    EXPECT_FALSE(e.IsInside({99, 10}));
    EXPECT_EQ(e.Distance({100, 0}), 0.0);
    EXPECT_TRUE(e.HitTest({100, 0}, 0.0));
    // A circle: the distance from the centre decides.
    const cfEllip circle = Ellipse({0, 0}, 100, 100, 0.0);
    EXPECT_TRUE(circle.IsInside({40, 30}));
    EXPECT_FALSE(circle.IsInside({45, 45}));
    EXPECT_EQ(circle.Distance({0, 0}), 50.0);
    EXPECT_EQ(circle.Distance({30, 40}), 0.0);

    std::mt19937 random(32);
    for (const cfEllip& el : RandomEllipses(33)) {
        const double size = FrameSize(el);
        std::uniform_real_distribution<double> spread(-0.7 * size, 0.7 * size);
        int inside = 0;
        for (int i = 0; i < 200; ++i) {
            const SPoint p(RoundToInt(el.GetFrameCentre().x + spread(random)),
                           RoundToInt(el.GetFrameCentre().y + spread(random)));
            const double level = Level(el, p);
            // Points within a few units of the outline are left to the rounding of the foci,
            // which weighs more the flatter the ellipse.
            const double minor = std::min(el.GetFrame().GetWidth(), el.GetFrame().GetHeight()) / 2.0;
            if (std::fabs(std::sqrt(level) - 1.0) * minor < Slack(size, 3) * size / 2 / minor)
                continue;
            EXPECT_EQ(el.IsInside(p), level < 1.0) << p.x << "," << p.y;
            inside += level < 1.0;
            EXPECT_EQ(el.HitTest(p, 0.5), false);
            EXPECT_TRUE(std::isfinite(el.Distance(p)));
        }
        EXPECT_GT(inside, 0);
    }
}

TEST(EllipseOutline, FlatteningCountsAndPoints)
{
    SPointArray points;
    points.AddPoint({1, 1});
    const cfEllip small = Ellipse({0, 0}, 20, 20, 0.0);
    small.Flatten(points, 5.0);
    // (10 + 10) pi / 5 = 12.57
    EXPECT_EQ(points.GetSize(), 12);
    EXPECT_EQ(points.GetFirst(), SPoint(10, 0));
    EXPECT_EQ(points.GetLast(), points.GetFirst());
    small.Flatten(points, 100.0);
    EXPECT_EQ(points.GetSize(), 8);
    // No useful tolerance: bounded.
    small.Flatten(points, 0.0);
    EXPECT_EQ(points.GetSize(), cfEllip::kMaxPoints);
    small.Flatten(points, -1.0);
    EXPECT_EQ(points.GetSize(), 8);
    small.Flatten(points, std::nan(""));
    EXPECT_EQ(points.GetSize(), 8);

    for (const cfEllip& e : RandomEllipses(34)) {
        e.Flatten(points, FrameSize(e) / 200);
        ASSERT_GE(points.GetSize(), 8);
        // Closed up to the turns summed in doubles.
        EXPECT_LE(points.GetFirst().Distance(points.GetLast()), Slack(FrameSize(e)));
        const double minor = std::min(e.GetFrame().GetWidth(), e.GetFrame().GetHeight()) / 2.0;
        for (int i = 0; i < points.GetSize(); ++i)
            EXPECT_NEAR(std::sqrt(Level(e, points[i])), 1.0, Slack(FrameSize(e), 1.5) / minor) << i;
    }
}

class EllipseDrawTest : public FigureTest
{
};

TEST_F(EllipseDrawTest, TheCacheFollowsMovesAndIsRemadeAfterTurns)
{
    cfEllip e = Ellipse({500, -200}, 800, 300, 0.5);
    EXPECT_EQ(e.GetOutline().dirty, 1);
    EXPECT_EQ(e.GetOutline().tolerance, kPointCache::kNoTolerance);
    e.Draw(sdc());
    const double flatness = sdc().GetFlatness();
    ASSERT_EQ(e.GetOutline().dirty, 0);
    EXPECT_EQ(e.GetOutline().tolerance, flatness);
    SPointArray expected;
    e.Flatten(expected, flatness);
    EXPECT_EQ(e.GetOutline().points.GetSize(), expected.GetSize());
    // Turned: drawn as its own polygon.
    EXPECT_EQ(LinesStartingWith("Polygon(").size(), 1u);

    // Moved: the points move along and are not flattened again.
    e.Offset(SSize(100, 50));
    e.MirrorX(0);
    EXPECT_EQ(e.GetOutline().dirty, 0);
    for (int i = 0; i < expected.GetSize(); ++i) {
        SPoint p = expected[i];
        p.Offset(100, 50);
        p.MirrorX(0);
        EXPECT_EQ(e.GetOutline().GetAt(i), p);
    }
    // The mirrored points lie on the mirrored frame's ellipse.
    for (int i = 0; i < e.GetOutline().GetSize(); ++i)
        EXPECT_NEAR(std::sqrt(Level(e, e.GetOutline().GetAt(i))), 1.0, 2.0 / 150) << i;

    // A coarser draw flattens at its own tolerance; a turn makes the points again on the
    // next draw.
    sdc().SetZoom(0.5, RECT{0, 0, 960, 960}, SPoint(0, 0));
    e.Draw(sdc());
    EXPECT_EQ(e.GetOutline().tolerance, sdc().GetFlatness());
    e.Rotate(0.3, {0, 0});
    EXPECT_EQ(e.GetOutline().dirty, 1);
    e.Draw(sdc());
    EXPECT_EQ(e.GetOutline().dirty, 0);
    EXPECT_EQ(e.GetOutline().tolerance, sdc().GetFlatness());

    // Upright with a plain pen: the device ellipse of the bounds.
    Recorder().Clear();
    cfEllip upright = Ellipse({0, 0}, 400, 200, 0.0);
    upright.Draw(sdc());
    EXPECT_EQ(LinesStartingWith("Ellipse(").size(), 1u);
    EXPECT_TRUE(LinesStartingWith("Polygon(").empty());
}

TEST_F(EllipseDrawTest, BoundsContainTheOutline)
{
    for (cfEllip e : RandomEllipses(35)) {
        SCOPED_TRACE(testing::Message() << e.GetFrame().GetWidth() << " x " << e.GetFrame().GetHeight() << " at "
                                        << e.GetAngle());
        // Before any draw the frame's bounds hold it; after one, those of the points drawn,
        // to within the flatness they were drawn at.
        for (int pass = 0; pass < 2; ++pass) {
            SPointArray points;
            e.Flatten(points, FrameSize(e) / 300);
            SRect bounds = e.GetBounds();
            // The frame's corners and the outline's points are rounded.
            const int slack = pass == 0 ? 2 : 2 + static_cast<int>(std::ceil(sdc().GetFlatness()));
            bounds.Inflate(slack, slack);
            for (int i = 0; i < points.GetSize(); ++i)
                EXPECT_TRUE(bounds.Contains(points[i])) << "pass " << pass << " point " << i;
            e.Draw(sdc());
        }
        if (e.GetAngle() != 0.0)
            EXPECT_EQ(e.GetBounds(), e.GetOutline().GetBounds());
        else
            EXPECT_EQ(e.GetBounds(), e.GetFrame().GetBounds());
        EXPECT_EQ(e.GetDrawBounds(sdc(), TRUE), e.GetFrame().GetBounds());
    }
}

TEST_F(EllipseDrawTest, EditsGoToTheFrame)
{
    cfEllip e = Ellipse({0, 0}, 100, 50, 0.0);
    e.Draw(sdc());
    kHandleList handles;
    e.CreateHandles(sdc(), handles);
    ASSERT_EQ(handles.size(), 8u);
    int kind = 0;
    int index = 0;
    double angle = 0;
    ASSERT_TRUE(e.HitGrip(e.GetFrame().GetCorner(2), kind, index, angle));
    EXPECT_EQ(kind, 5);
    e.MoveGrip({150, -75}, kind, index, angle);
    EXPECT_EQ(e.GetFrame().GetWidth(), 200);
    EXPECT_EQ(e.GetFrame().GetHeight(), 100);
    // The cache holds the new frame's corners until drawn.
    EXPECT_EQ(e.GetOutline().dirty, 1);
    EXPECT_EQ(e.GetOutline().GetSize(), 4);
    EXPECT_EQ(e.GetOutline().GetAt(2), SPoint(150, -75));

    e.SetFromDrag({10, 10}, {-30, 90});
    EXPECT_EQ(e.GetFrame().GetBounds(), SRect(-30, 90, 10, 10));
    EXPECT_EQ(e.GetOutline().GetAt(0), SPoint(-30, 90));

    e.Draw(sdc());
    e.Transform(Affine(1, 0, 0, 1, 5, 0));
    EXPECT_EQ(e.GetOutline().dirty, 1);
    EXPECT_EQ(e.GetFrameCentre(), SPoint(-5, 50));
    e.Draw(sdc());
    e.Scale(2.0);
    EXPECT_EQ(e.GetOutline().dirty, 1);
    EXPECT_EQ(e.GetWidth(), 80);
}

TEST(Ellipse, DescriptionsNamesAndConversions)
{
    ServicesWorld world;
    kSettings& settings = world.Store();
    const cfEllip e = Ellipse({100, 100}, 300, 100, kTruePi / 2);
    std::string text;
    e.Describe(text, kFigureScale, settings);
    std::string frame;
    e.GetFrame().Describe(frame, kFigureScale, settings);
    EXPECT_EQ(text, frame);
    text.clear();
    Ellipse({0, 0}, 101, 101, 0.0).Describe(text, kFigureScale, settings);
    EXPECT_EQ(text, "Radius: " + kFigureScale.FormatLengthForUser(50, settings));
    EXPECT_EQ(e.GetNameId(), 56u);
    EXPECT_EQ(e.GetHintId(), 73u);

    std::unique_ptr<closedFigure> rect(e.ToRect());
    ASSERT_STREQ(rect->GetRuntimeClass()->m_lpszClassName, "cfRect");
    EXPECT_EQ(rect->GetBounds(), e.GetFrame().GetBounds());
    EXPECT_EQ(rect->GetAngle(), e.GetAngle());
    std::unique_ptr<closedFigure> square(e.ToSquare());
    ASSERT_STREQ(square->GetRuntimeClass()->m_lpszClassName, "cfSq");
    EXPECT_EQ(square->GetWidth(), 200);
    std::unique_ptr<closedFigure> circle(e.ToCircle());
    ASSERT_STREQ(circle->GetRuntimeClass()->m_lpszClassName, "cfCirc");
    EXPECT_EQ(circle->GetWidth(), 100);
    std::unique_ptr<closedFigure> ellipse(e.ToEllipse());
    ASSERT_STREQ(ellipse->GetRuntimeClass()->m_lpszClassName, "cfEllip");
    EXPECT_EQ(static_cast<cfEllip&>(*ellipse).GetFrame().GetBounds(), e.GetFrame().GetBounds());
    std::unique_ptr<kFigure> clone(e.Clone());
    EXPECT_EQ(static_cast<cfEllip&>(*clone).GetOutline().points.GetSize(), e.GetOutline().points.GetSize());
}

} // namespace
