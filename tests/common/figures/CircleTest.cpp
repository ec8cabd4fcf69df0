// The circle around its framing square: radius and description, distances and inside
// tests against plain geometry, turns and transforms that keep the square upright, the
// flattened outline, drawing and the creation drag through the context's circle, clones,
// shapes and conversions.
#include "AffineTestMatrix.h"
#include "FigureTestSupport.h"

#include "common/application/kSettings.h"
#include "common/application/kScale.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/figures/cfCirc.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfSq.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SPointArray.h"
#include "common/styles/ksDrawTracker.h"
#include "tests/support/common/context/RecordingIntWindow.h"

#include <random>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedService.h"

namespace {

// Builds circles by wrapping an upright square of the given centre and side, then checks which
// answers the circle works out itself and which it takes from that square. The helper SquareOf
// reaches the wrapped square so that the two can be compared. The geometry tests need only a
// circle, while the drawing and dragging tests read back the calls recorded by the device context.
// The shape test places its own factory in service to catch the figure handed over.
cfCirc Circle(const SPoint& centre, int diameter)
{
    return cfCirc(new cfSq(centre, diameter, 0.0));
}

// GetFigure() is dereferenced, so the circle must have a square. Casting to a reference throws
// std::bad_cast if the frame is some other figure, which fails the test at once.
const cfSq& SquareOf(const cfCirc& c)
{
    return dynamic_cast<const cfSq&>(*c.GetFigure());
}

TEST(Circle, TheRadiusIsHalfTheSquaresWidth)
{
    ServicesWorld world;
    kSettings& settings = world.Store();
    const cfCirc c = Circle({20, -30}, 11);
    // The odd diameter shows that the radius is not cut to a whole number: 11 / 2 stays 5.5 here,
    // though the description below shows 5.
    EXPECT_EQ(c.GetRadius(), 5.5);
    EXPECT_EQ(c.CircleRadius(), 5.5);
    // An exact half rounds toward zero.
    std::string text = "> ";
    // The text is not empty beforehand, so the check also shows that Describe appends and does not
    // replace.
    c.Describe(text, kFigureScale, settings);
    EXPECT_EQ(text, "> Radius: " + kFigureScale.FormatLengthForUser(5, settings));
    std::string grip;
    c.DescribeGrip(grip, kFigureScale, settings, 5, 0);
    EXPECT_EQ(grip, "Width: " + kFigureScale.FormatLengthForUser(11, settings)); // the square's
    EXPECT_EQ(c.GetNameId(), 54u);
    EXPECT_EQ(c.GetHintId(), 72u);
    EXPECT_FALSE(c.CanRotate());
    EXPECT_EQ(c.GetBounds(), SquareOf(c).GetBounds());
    EXPECT_EQ(c.CircleBounds(), SquareOf(c).GetBounds());
}

TEST(Circle, DistancesAndInsideTestsAreThoseOfTheCircle)
{
    // The fixed seed repeats the same points on each run, so a failure can be reproduced.
    std::mt19937 random(21);
    const struct {
        SPoint centre;
        int diameter;
    } circles[] = {{{0, 0}, 100}, {{-40000, 90000}, 30000}, {{700000000, -600000000}, 80000000}};
    for (const auto& k : circles) {
        const cfCirc c = Circle(k.centre, k.diameter);
        const double r = k.diameter / 2.0;
        // Offsets up to 1.3 radii each way put points inside the circle, between circle and
        // square, and beyond the square.
        std::uniform_real_distribution<double> spread(-1.3 * r, 1.3 * r);
        int inside = 0;
        for (int i = 0; i < 300; ++i) {
            const SPoint p(RoundToInt(k.centre.x + spread(random)), RoundToInt(k.centre.y + spread(random)));
            // Measured from the rounded point that the circle is given, not from the raw sample,
            // so rounding adds no error to the expected distance.
            const double d = std::hypot(static_cast<double>(p.x) - k.centre.x, static_cast<double>(p.y) - k.centre.y);
            EXPECT_NEAR(c.Distance(p), std::fabs(r - d), Slack(r, 1e-6));
            EXPECT_EQ(c.HitTest(p, 3.0), std::fabs(r - d) <= 3.0);
            // Next to the circle the last bits of the arithmetic may decide either way, so inside
            // is only checked clear of it.
            if (std::fabs(d - r) > Slack(r)) {
                EXPECT_EQ(c.IsInside(p), d < r) << p.x << "," << p.y;
            }
            inside += d < r;
        }
        // Guards against a sample with no inside points, which would leave that answer untested.
        EXPECT_GT(inside, 0);
        // On the circle: no distance, hit at tolerance 0; the centre is a radius away.
        const SPoint on(k.centre.x + k.diameter / 2, k.centre.y);
        // The diameters are even, so this point lies exactly on the circle and exact comparison is
        // fair.
        EXPECT_EQ(c.Distance(on), 0.0);
        EXPECT_TRUE(c.HitTest(on, 0.0));
        EXPECT_EQ(c.Distance(k.centre), r);
        // A corner of the square lies outside the circle.
        EXPECT_FALSE(c.IsInside(SquareOf(c).GetCorner(1)));
    }
}

TEST(Circle, TurnsMoveOnlyTheCentre)
{
    cfCirc c = Circle({100, 50}, 40);
    const SRect before = c.GetBounds();
    c.Rotate(kTruePi / 2, {100, 50});
    EXPECT_EQ(c.GetBounds(), before);
    // A square really turned by 0.7 would have wider bounds, so equal bounds show that it stayed
    // upright.
    c.RotateAboutCentre(0.7);
    EXPECT_EQ(c.GetBounds(), before);
    EXPECT_EQ(c.GetAngle(), 0.0);
    c.Rotate(kTruePi / 2, {0, 0});
    // A quarter turn about the origin takes (x, y) to (-y, x), so (100, 50) goes to (-50, 100).
    EXPECT_EQ(c.GetFrameCentre(), SPoint(-50, 100));
    EXPECT_EQ(c.GetWidth(), 40);
    EXPECT_EQ(c.GetAngle(), 0.0);
}

TEST(Circle, TransformsKeepAnUprightCircle)
{
    const double cs = std::cos(0.9);
    const double sn = std::sin(0.9);
    const struct {
        const char* name;
        Matrix matrix;
        int width;
        // Where the matrix takes the starting centre (1000, 0).
        SPoint centre;
    } cases[] = {
        {"turn", Affine(cs, sn, -sn, cs, 0, 0), 2000, SPoint(RoundToInt(1000 * cs), RoundToInt(1000 * sn))},
        {"shift", Affine(1, 0, 0, 1, -30, 70), 2000, SPoint(970, 70)},
        // The square's own transform takes the mean side; the circle keeps its width.
        {"stretch", Affine(3, 0, 0, 0.5, 0, 0), 3500, SPoint(3000, 0)},
        {"mirror", Affine(-1, 0, 0, 1, 0, 0), 2000, SPoint(-1000, 0)},
    };
    for (const auto& t : cases) {
        cfCirc c = Circle({1000, 0}, 2000);
        c.Transform(t.matrix);
        // For the stretch, the sides become 2000 * 3 = 6000 and 2000 * 0.5 = 1000, whose mean is
        // 3500.
        EXPECT_NEAR(c.GetWidth(), t.width, Slack(t.width, 2)) << t.name;
        EXPECT_EQ(SquareOf(c).GetHeight(), c.GetWidth()) << t.name;
        EXPECT_EQ(c.GetAngle(), 0.0) << t.name;
        EXPECT_EQ(c.GetFrameCentre(), t.centre) << t.name;
    }
    cfCirc c = Circle({1000, -10}, 2000);
    c.Scale(0.25);
    EXPECT_NEAR(c.GetWidth(), 500, 1);
    // -10 * 0.25 is -2.5, and the half goes toward zero, to -2.
    EXPECT_EQ(c.GetFrameCentre(), SPoint(250, -2));
    EXPECT_EQ(c.GetAngle(), 0.0);
}

TEST(Circle, TheFlattenedOutlineIsClosedAndOnTheCircle)
{
    const cfCirc c = Circle({300, -200}, 100);
    SPointArray points;
    // A leftover point, which Flatten must drop: the outline below starts at index 0.
    points.AddPoint({9, 9});
    c.Flatten(points, 1.0);
    // 2 pi / 1.0 points: the first, then five turns by 2 pi / 5.
    ASSERT_EQ(points.GetSize(), 6);
    EXPECT_EQ(points[0], SPoint(350, -200));
    EXPECT_EQ(points.GetLast(), points[0]);
    EXPECT_EQ(points[1], SPoint(RoundToInt(300 + 50 * std::cos(2 * kTruePi / 5)),
                                RoundToInt(-200 + 50 * std::sin(2 * kTruePi / 5))));

    const cfCirc big = Circle({-5000000, 4000000}, 6000000);
    big.Flatten(points, 0.001);
    // The step is an angle in radians, so the count does not depend on the radius: 2 pi / 0.001 =
    // 6283.2, cut to 6283.
    EXPECT_EQ(points.GetSize(), 6283);
    for (int i = 0; i < points.GetSize(); ++i)
        EXPECT_NEAR(points[i].Distance(big.GetFrameCentre()), 3000000, Slack(3000000, 1));
    // No useful step: bounded, or only the first point.
    big.Flatten(points, 0.0);
    EXPECT_EQ(points.GetSize(), cfCirc::kMaxPoints);
    EXPECT_EQ(points.GetLast(), points[0]);
    big.Flatten(points, std::nan(""));
    EXPECT_EQ(points.GetSize(), 1);
    // A step beyond a full turn gives 2 pi / 10 = 0.63, less than one whole point, so only the
    // start remains.
    big.Flatten(points, 10.0);
    EXPECT_EQ(points.GetSize(), 1);
}

class CircleDrawTest : public FigureTest
{
};

TEST_F(CircleDrawTest, DrawsThroughTheContextsCircle)
{
    cfCirc c = Circle({0, 0}, 200);
    c.Draw(sdc());
    c.DrawOutline(sdc());
    const std::vector<std::string> drawn = LinesStartingWith("Ellipse(");
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], drawn[1]);
    // The construction drawing is the square's.
    Recorder().Clear();
    c.DrawConstruction(sdc());
    EXPECT_TRUE(LinesStartingWith("Ellipse(").empty());
    EXPECT_EQ(LinesStartingWith("Polygon(").size(), 1u);
}

TEST_F(CircleDrawTest, ACreationDragBandsWithTheCircleAndSetsTheSquare)
{
    RecordingIntWindow window;
    kIntContext context(ModuleEnvironment(), &window, &sdc());
    cfCirc c = Circle({0, 0}, 0);
    ksDrawTracker tracker;
    kMouseEvent move(&context, kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, {400, 300}, {0, 0});
    // The result is 0 while the drag goes on and 2 once the button is released. The move must come
    // first, since it takes the mouse capture that the release gives up.
    EXPECT_EQ(c.TrackMouse(move, tracker), 0);
    EXPECT_TRUE(window.capture);
    EXPECT_EQ(LinesStartingWith("Ellipse(").size(), 1u);
    kMouseEvent up(&context, kMouseEvent::kLeftUp, 0, {400, 300}, {0, 0});
    EXPECT_EQ(c.TrackMouse(up, tracker), 2);
    EXPECT_FALSE(window.capture);
    // The square's drag: the end point moved onto the diagonal.
    EXPECT_EQ(SquareOf(c).GetWidth(), SquareOf(c).GetHeight());
    // Half of 300 is 150 and half of 400 is 200, so a side anywhere between the two passes,
    // however the end point reaches the diagonal.
    EXPECT_GT(c.GetRadius(), 100);
    EXPECT_EQ(c.GetAngle(), 0.0);
}

TEST_F(CircleDrawTest, GripsAreTheSquaresCorners)
{
    cfCirc c = Circle({0, 0}, 100);
    kHandleList handles;
    c.CreateHandles(sdc(), handles);
    ASSERT_EQ(handles.size(), 4u);
    int kind = 0;
    int index = 0;
    double angle = 0;
    // HitGrip fills in kind, index and angle, which MoveGrip needs to know what is dragged, so the
    // test stops here if nothing is hit.
    ASSERT_TRUE(c.HitGrip(handles[2]->m_reportedPoint, kind, index, angle));
    // Corner 0 stays at (-50, 50), so the new side is 150 - (-50) = 200.
    c.MoveGrip({150, -150}, kind, index, angle);
    EXPECT_EQ(SquareOf(c).GetCorner(0), SPoint(-50, 50));
    EXPECT_NEAR(c.GetWidth(), 200, 1);
}

// Takes the closed figures it is given; a token stands for the shape.
class ClosedShapeFactory : public FigureShapeFactory
{
public:
    ClosedShapeFactory() : m_scope(ModuleEnvironment(), this) {}
    CObject* MakeLineShape(outlineFigure*) override { return nullptr; }
    CObject* MakeClosedFigureShape(closedFigure* figure, WORD propertyBarId) override
    {
        // Takes ownership: the figure is deleted with the factory, or when another one replaces
        // it.
        held.reset(figure);
        barId = propertyBarId;
        // Only good for a test against null; this class is no CObject, so the pointer must not be
        // used as one.
        return reinterpret_cast<CObject*>(this);
    }
    std::unique_ptr<closedFigure> held;
    WORD barId = 0;

private:
    // Declared last, so it is built after the members above and destroyed before them.
    ScopedService<FigureShapeFactory> m_scope;
};

TEST(Circle, ClonesShapesAndConversions)
{
    const cfCirc c = Circle({10, 20}, 60);
    std::unique_ptr<kFigure> clone(c.Clone());
    auto* copy = dynamic_cast<cfCirc*>(clone.get());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(dynamic_cast<const cfSq*>(copy->GetFigure()));
    // Each circle needs its own square, or moving one would move the other.
    EXPECT_NE(copy->GetFigure(), c.GetFigure());
    EXPECT_EQ(copy->GetBounds(), c.GetBounds());
    {
        ClosedShapeFactory factory;
        EXPECT_TRUE(c.WrapInShape(ModuleEnvironment()));
        // The factory deletes what it holds and c is a local, so the figure handed over has to be
        // a separate copy.
        EXPECT_TRUE(dynamic_cast<cfCirc*>(factory.held.get()));
        EXPECT_EQ(factory.barId, 7068);
    }
    // From the bounds, as any closed figure.
    std::unique_ptr<closedFigure> rect(c.ToRect());
    ASSERT_TRUE(dynamic_cast<cfRect*>(rect.get()));
    EXPECT_EQ(rect->GetBounds(), c.GetBounds());
    std::unique_ptr<closedFigure> circle(c.ToCircle());
    ASSERT_TRUE(dynamic_cast<cfCirc*>(circle.get()));
    EXPECT_EQ(circle->GetBounds(), c.GetBounds());
    std::unique_ptr<closedFigure> ellipse(c.ToEllipse());
    EXPECT_STREQ(ellipse->GetRuntimeClass()->m_lpszClassName, "cfEllip");
    EXPECT_EQ(ellipse->GetBounds(), c.GetBounds());
    // An empty circle (made by name) answers without a square.
    cfCirc empty;
    EXPECT_FALSE(empty.IsInside({0, 0}));
    // With no square to act on, Rotate and Scale only have to return without touching one.
    empty.Rotate(1.0, {5, 5});
    empty.Scale(2.0);
    std::unique_ptr<kFigure> emptyClone(empty.Clone());
    EXPECT_TRUE(dynamic_cast<cfCirc*>(emptyClone.get()));
}

} // namespace
