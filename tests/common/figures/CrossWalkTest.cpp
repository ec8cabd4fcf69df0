// The crosswalk: borders and grip points from the centre line, the width and the four
// extents; the drags of the centre line's ends, the borders' ends and middles; fitting to
// a street; refused centre lines without length; moves and mirrors as geometric
// properties; the frame queries and conversions; drawing with border lines or bars.
#include "AffineTestMatrix.h"
#include "CentreLineFigureTestSupport.h"

#include "common/application/kSettings.h"
#include "common/context/kTriangleHandle.h"
#include "common/figures/cfCirc.h"
#include "common/figures/cfCrossWalk.h"
#include "common/figures/cfEllip.h"
#include "common/figures/cfSq.h"
#include "common/geometry/SSize.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

using Extents = std::array<int, 4>;

cfCrossWalk Walk(const SPoint& s, const SPoint& e, int width, const Extents& x)
{
    return cfCrossWalk(olLn(s, e), width, x[0], x[1], x[2], x[3]);
}

std::vector<SPoint> Grips(const cfCrossWalk& w)
{
    std::vector<SPoint> out;
    for (int i = 0; i < 6; ++i)
        out.push_back(w.GetGripPoint(i));
    return out;
}

// The "x,y" points of a recorded polygon.
std::vector<std::string> PolygonPoints(const std::string& line)
{
    std::vector<std::string> out;
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    std::string point;
    for (size_t i = open + 1; i < close; ++i) {
        if (line[i] == ' ') {
            out.push_back(point);
            point.clear();
        } else {
            point += line[i];
        }
    }
    out.push_back(point);
    return out;
}

double Dot(const SPoint& a, const SPoint& b, double ux, double uy)
{
    return (static_cast<double>(b.x) - a.x) * ux + (static_cast<double>(b.y) - a.y) * uy;
}

TEST(CrossWalk, BordersFromTheCentreLineTheWidthAndTheExtents)
{
    const cfCrossWalk w = Walk({0, 0}, {10, 0}, 600, {5, 5, 5, 5});
    EXPECT_EQ(Grips(w), (std::vector<SPoint>{{0, 300}, {0, -300}, {5, -300}, {10, -300}, {10, 300}, {5, 300}}));
    EXPECT_EQ(w.GetLeftBorder().start, SPoint(10, 300));
    EXPECT_EQ(w.GetLeftBorder().end, SPoint(0, 300));
    EXPECT_EQ(w.GetRightBorder().start, SPoint(0, -300));
    EXPECT_EQ(w.GetRightBorder().end, SPoint(10, -300));
    EXPECT_EQ(w.GetStyle(), cfCrossWalk::kBorderLines);

    const struct {
        const char* name;
        SPoint s;
        SPoint e;
        int width;
        Extents x;
    } cases[] = {
        {"diagonal, uneven", {-500, 200}, {2500, 4200}, 480, {100, 900, 300, 40}},
        {"down and left", {7000, 3000}, {1000, -5000}, 1200, {2000, 2000, 1500, 2500}},
        {"far out", {-3000000, 2000000}, {-2990000, 2004000}, 360, {5000, 6000, 7000, 8000}},
        {"no width: the extents still lie along the line", {0, 0}, {300, 400}, 0, {100, 200, 300, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const cfCrossWalk walk = Walk(c.s, c.e, c.width, c.x);
        const double len = c.s.Distance(c.e);
        const double ux = (c.e.x - c.s.x) / len;
        const double uy = (c.e.y - c.s.y) / len;
        const SPoint m = walk.GetFrameCentre();
        EXPECT_EQ(m, Midpoint(c.s, c.e));
        const SPoint l = walk.GetGripPoint(cfCrossWalk::kLeftMiddle);
        const SPoint r = walk.GetGripPoint(cfCrossWalk::kRightMiddle);
        // L and R across the line at half the width, L on the left.
        EXPECT_NEAR(Dot(m, l, -uy, ux), c.width / 2, 1.0);
        EXPECT_NEAR(Dot(m, r, -uy, ux), -(c.width / 2), 1.0);
        EXPECT_NEAR(Dot(m, l, ux, uy), 0.0, 1.0);
        // Each border end its extent along the line from its border's middle.
        const struct {
            int grip;
            const SPoint& from;
            double along;
        } ends[] = {{cfCrossWalk::kLeftStart, l, -static_cast<double>(c.x[0])},
                    {cfCrossWalk::kLeftEnd, l, static_cast<double>(c.x[1])},
                    {cfCrossWalk::kRightStart, r, -static_cast<double>(c.x[2])},
                    {cfCrossWalk::kRightEnd, r, static_cast<double>(c.x[3])}};
        for (const auto& end : ends) {
            const SPoint p = walk.GetGripPoint(end.grip);
            // The direction along is read across the band from the rounded L and R: it
            // turns by up to a unit and a half over the width.
            const double slack = 1.5 + 1.5 * std::fabs(end.along) / std::max(c.width, 1);
            EXPECT_NEAR(Dot(end.from, p, ux, uy), end.along, slack) << end.grip;
            EXPECT_NEAR(Dot(end.from, p, -uy, ux), 0.0, slack) << end.grip;
        }
        EXPECT_EQ(walk.GetLeftBorder().start, walk.GetGripPoint(cfCrossWalk::kLeftEnd));
        EXPECT_EQ(walk.GetLeftBorder().end, walk.GetGripPoint(cfCrossWalk::kLeftStart));
        EXPECT_EQ(walk.GetRightBorder().start, walk.GetGripPoint(cfCrossWalk::kRightStart));
        EXPECT_EQ(walk.GetRightBorder().end, walk.GetGripPoint(cfCrossWalk::kRightEnd));
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(walk.GetRatios()[i], c.x[i] / (len / 2), 1e-12);
    }
}

TEST(CrossWalk, GripsAndWhatTheyAre)
{
    const cfCrossWalk w = Walk({0, 0}, {100, 0}, 600, {40, 60, 20, 80});
    ExpectGrips(w, {
                       {"start", {0, 0}, true, 2, 0},
                       {"end", {100, 0}, true, 3, 1},
                       {"left start", {10, 300}, true, 5, 0},
                       {"right start", {30, -300}, true, 5, 1},
                       {"right end", {130, -300}, true, 5, 3},
                       {"left end", {110, 300}, true, 5, 4},
                       {"right middle", {50, -300}, true, 4, 2},
                       {"left middle", {50, 300}, true, 4, 5},
                       {"on a border, no grip", {60, 300}, false, 0, 0},
                   });
}

class CrossWalkDrawTest : public FigureTest
{
};

TEST_F(CrossWalkDrawTest, TriangleGripsPointAwayFromTheBand)
{
    // Heading straight down: a three-quarter turn counter-clockwise.
    const cfCrossWalk w = Walk({0, 1000}, {0, 0}, 400, {300, 300, 300, 300});
    kHandleList handles;
    w.CreateHandles(sdc(), handles);
    ASSERT_EQ(handles.size(), 8u);
    EXPECT_EQ(handles[0]->m_reportedPoint, SPoint(0, 1000));
    EXPECT_EQ(handles[1]->m_reportedPoint, SPoint(0, 0));
    const double theta = k3PiOver2;
    const struct {
        int grip;
        double angle;
    } expected[] = {{cfCrossWalk::kLeftEnd, theta},          {cfCrossWalk::kLeftStart, theta - kPi},
                    {cfCrossWalk::kRightStart, theta - kPi}, {cfCrossWalk::kRightEnd, theta},
                    {cfCrossWalk::kLeftMiddle, 0.0},         {cfCrossWalk::kRightMiddle, kPi}};
    for (size_t i = 0; i < 6; ++i) {
        auto* t = dynamic_cast<kTriangleHandle*>(handles[2 + i].get());
        ASSERT_TRUE(t) << i;
        EXPECT_EQ(t->m_reportedPoint, w.GetGripPoint(expected[i].grip)) << i;
        EXPECT_NEAR(t->m_dAngle, expected[i].angle, 1e-6) << i;
        EXPECT_EQ(t->m_nCursorPriority, 3);
        EXPECT_EQ(t->m_nCursorId, IDC_CROSS);
    }
    // The middle grips point out of the sides: the left one (east of a walk heading
    // south) along 0.
    EXPECT_GT(w.GetGripPoint(cfCrossWalk::kLeftMiddle).x, 0);
}

TEST(CrossWalk, DragsOfTheCentreLineStretchTheBordersInProportion)
{
    cfCrossWalk w = Walk({0, 0}, {10, 0}, 600, {5, 5, 5, 5});
    w.SetFromDrag(SPoint(0, 0), SPoint(0, 480));
    EXPECT_EQ(w.GetExtents(), (Extents{240, 240, 240, 240}));
    EXPECT_EQ(w.GetCentreLine().end, SPoint(0, 480));
    EXPECT_EQ(w.GetGripPoint(cfCrossWalk::kLeftEnd), SPoint(-300, 480));
    w.MoveGrip(SPoint(0, 960), 3, 1, 0.0);
    EXPECT_EQ(w.GetExtents(), (Extents{480, 480, 480, 480}));
    EXPECT_EQ(w.GetGripPoint(cfCrossWalk::kRightStart), SPoint(300, 0));

    // Uneven extents keep their proportions.
    cfCrossWalk uneven = Walk({0, 0}, {1000, 0}, 200, {100, 300, 500, 700});
    uneven.MoveGrip(SPoint(-1000, 0), 2, 0, 0.0);
    EXPECT_EQ(uneven.GetExtents(), (Extents{200, 600, 1000, 1400}));
    EXPECT_EQ(uneven.GetFrameCentre(), SPoint(0, 0));

    // The ends never meet; a click without a drag and a segment of no length are refused.
    const std::vector<SPoint> before = Grips(uneven);
    uneven.MoveGrip(SPoint(1000, 0), 2, 0, 0.0);
    uneven.SetFromDrag(SPoint(5, 5), SPoint(5, 5));
    uneven.SetGeometry(100, 1, 2, 3, 4, olLn(SPoint(9, 9), SPoint(9, 9)));
    EXPECT_EQ(Grips(uneven), before);
    EXPECT_EQ(uneven.GetCentreLine().start, SPoint(-1000, 0));
    EXPECT_EQ(uneven.GetBandWidth(), 200);
}

TEST(CrossWalk, BorderDrags)
{
    const struct {
        const char* name;
        int kind;
        int index;
        SPoint to;
        int width;
        Extents extents;
        SPoint centre;
    } cases[] = {
        // Its distance from the border's middle, in any direction.
        {"left start", 5, 0, {5, 300 - 120}, 600, {120, 5, 5, 5}, {5, 0}},
        {"left end", 5, 4, {5 + 300, 300 + 400}, 600, {5, 500, 5, 5}, {5, 0}},
        {"right start", 5, 1, {-95, -300}, 600, {5, 5, 100, 5}, {5, 0}},
        {"right end", 5, 3, {205, -300}, 600, {5, 5, 5, 200}, {5, 0}},
        // 100 outward: the band widens by 100, its middle moves 50 that way.
        {"right middle out", 4, 2, {5, -400}, 700, {5, 5, 5, 5}, {5, -50}},
        {"left middle in", 4, 5, {5, 100}, 400, {5, 5, 5, 5}, {5, -100}},
        {"left middle, pointer anywhere at that distance", 4, 5, {5 + 400, 0}, 700, {5, 5, 5, 5}, {5, 50}},
        {"kind 6 means nothing", 6, 2, {50, 50}, 600, {5, 5, 5, 5}, {5, 0}},
        {"no such corner", 5, 2, {50, 50}, 600, {5, 5, 5, 5}, {5, 0}},
        {"no such middle", 4, 3, {50, 50}, 600, {5, 5, 5, 5}, {5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cfCrossWalk w = Walk({0, 0}, {10, 0}, 600, {5, 5, 5, 5});
        w.MoveGrip(c.to, c.kind, c.index, 0.0);
        EXPECT_EQ(w.GetBandWidth(), c.width);
        EXPECT_EQ(w.GetExtents(), c.extents);
        EXPECT_EQ(w.GetFrameCentre(), c.centre);
        EXPECT_EQ(w.GetCentreLine().GetLength(), 10.0);
    }
}

TEST(CrossWalk, FitToStreetCentresTheLineBetweenTheShorterReaches)
{
    cfCrossWalk w = Walk({1000, 1000}, {1000, 1100}, 600, {5, 5, 5, 5});
    w.SetGeometry(600, 300, 300, 300, 300, olLn(SPoint(1000, 1000), SPoint(1000, 1100)));
    w.FitToStreet();
    EXPECT_EQ(w.GetCentreLine().start, SPoint(1000, 750));
    EXPECT_EQ(w.GetCentreLine().end, SPoint(1000, 1350));
    EXPECT_EQ(w.GetFrameCentre(), SPoint(1000, 1050));
    EXPECT_EQ(w.GetRatios(), (std::array<double, 4>{1.0, 1.0, 1.0, 1.0}));

    // Uneven reaches: the shorter one on each end; the borders follow the new middle, as
    // they would after saving and reading back.
    cfCrossWalk uneven = Walk({0, 0}, {100, 0}, 400, {50, 500, 200, 300});
    uneven.FitToStreet();
    EXPECT_EQ(uneven.GetCentreLine().start, SPoint(0, 0));
    EXPECT_EQ(uneven.GetCentreLine().end, SPoint(350, 0));
    EXPECT_EQ(uneven.GetGripPoint(cfCrossWalk::kLeftMiddle), SPoint(175, 200));
    const cfCrossWalk rebuilt(uneven);
    EXPECT_EQ(Grips(rebuilt), Grips(uneven));

    // A midpoint that rounds onto the start still knows the way back; a fit to nothing is
    // refused.
    cfCrossWalk shortest = Walk({0, 0}, {1, 0}, 100, {10, 20, 10, 20});
    shortest.FitToStreet();
    EXPECT_EQ(shortest.GetCentreLine().start, SPoint(-10, 0));
    EXPECT_EQ(shortest.GetCentreLine().end, SPoint(20, 0));
    cfCrossWalk none = Walk({0, 0}, {100, 0}, 100, {0, 0, 7, 7});
    none.FitToStreet();
    EXPECT_EQ(none.GetCentreLine().end, SPoint(100, 0));
}

TEST(CrossWalk, ACentreLineWithoutLengthStretchesEveryBorderToTheNewEnds)
{
    // As made by name: nothing to take proportions from.
    cfCrossWalk w;
    EXPECT_EQ(w.GetRatios(), (std::array<double, 4>{1.0, 1.0, 1.0, 1.0}));
    w.SetWidth(300);
    w.MoveGrip(SPoint(0, 800), 3, 1, 0.0);
    EXPECT_EQ(w.GetExtents(), (Extents{400, 400, 400, 400}));
    EXPECT_EQ(w.GetGripPoint(cfCrossWalk::kLeftEnd), SPoint(-150, 800));
}

TEST(CrossWalk, MovesTurnsAndMirrorsKeepTheBand)
{
    const cfCrossWalk base = Walk({-200, 300}, {2500, 1700}, 700, {100, 900, 400, 250});
    const std::vector<SPoint> grips = Grips(base);
    const struct {
        const char* name;
        std::function<void(cfCrossWalk&)> change;
        std::function<void(SPoint&)> onPoints;
        double slack;
    } cases[] = {
        {"offset", [](cfCrossWalk& w) { w.Offset(SSize(-40, 90)); }, [](SPoint& p) { p.Offset(-40, 90); }, 0.0},
        {"rotate", [](cfCrossWalk& w) { w.Rotate(2.0, SPoint(0, 0)); }, [](SPoint& p) { p.Rotate(2.0, SPoint(0, 0)); },
         3.0},
        {"mirror in x = 0", [](cfCrossWalk& w) { w.MirrorX(0); }, [](SPoint& p) { p.MirrorX(0); }, 2.0},
        {"mirror in y = 1000", [](cfCrossWalk& w) { w.MirrorY(1000); }, [](SPoint& p) { p.MirrorY(1000); }, 2.0},
        {"mirror by a matrix", [](cfCrossWalk& w) { w.Transform(Affine(1, 0, 0, -1, 0, 50)); },
         [](SPoint& p) { p.Transform(Affine(1, 0, 0, -1, 0, 50)); }, 2.0},
        {"turn by a matrix", [](cfCrossWalk& w) { w.Transform(Affine(0, -1, 1, 0, 7, 7)); },
         [](SPoint& p) { p.Transform(Affine(0, -1, 1, 0, 7, 7)); }, 2.0},
        {"scale", [](cfCrossWalk& w) { w.Scale(0.5); }, [](SPoint& p) { p.Scale(0.5); }, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cfCrossWalk w(base);
        c.change(w);
        std::vector<SPoint> expected = grips;
        for (SPoint& p : expected)
            c.onPoints(p);
        ExpectSamePoints(expected, Grips(w), c.slack);
    }
    // A mirror exchanges the sides' extents; a scale carries them along.
    cfCrossWalk mirrored(base);
    mirrored.MirrorY(0);
    EXPECT_EQ(mirrored.GetExtents(), (Extents{400, 250, 100, 900}));
    cfCrossWalk scaled(base);
    scaled.Transform(Affine(2, 0, 0, 2, 0, 0));
    EXPECT_EQ(scaled.GetExtents(), (Extents{200, 1800, 800, 500}));
    EXPECT_EQ(scaled.GetBandWidth(), 1400);
    // A change that would leave no centre line is refused.
    cfCrossWalk collapsed(base);
    collapsed.Scale(0.0);
    collapsed.Transform(Affine(0, 0, 0, 0, 1, 1));
    EXPECT_EQ(Grips(collapsed), grips);
}

TEST(CrossWalk, FrameQueriesAndConversions)
{
    ServicesWorld world;
    kSettings& settings = world.Store();
    const cfCrossWalk w = Walk({0, 0}, {0, 100}, 300, {400, 100, 400, 100});
    EXPECT_EQ(w.GetWidth(), 200);
    EXPECT_NEAR(w.GetAngle(), kPiOver2, 1e-8);
    EXPECT_EQ(w.GetFrameCentre(), SPoint(0, 50));
    std::string text;
    w.Describe(text, kFigureScale, settings);
    EXPECT_EQ(text, "Width: " + kFigureScale.FormatLengthForUser(300, settings));
    EXPECT_EQ(w.GetNameId(), 149u);
    EXPECT_EQ(w.GetHintId(), 37007u);

    // The frame: the longest of the centre line and the two borders along, the width
    // across.
    const std::unique_ptr<closedFigure> rect(w.ToRect());
    ASSERT_STREQ(rect->GetRuntimeClass()->m_lpszClassName, "cfRect");
    EXPECT_EQ(rect->GetWidth(), 500);
    EXPECT_EQ(static_cast<cfRect&>(*rect).GetHeight(), 300);
    EXPECT_EQ(rect->GetFrameCentre(), SPoint(0, 50));
    EXPECT_NEAR(std::fmod(rect->GetAngle(), k2Pi), kPiOver2, 1e-8);
    const std::unique_ptr<closedFigure> square(w.ToSquare());
    ASSERT_STREQ(square->GetRuntimeClass()->m_lpszClassName, "cfSq");
    EXPECT_EQ(square->GetWidth(), 400);
    const std::unique_ptr<closedFigure> circle(w.ToCircle());
    ASSERT_STREQ(circle->GetRuntimeClass()->m_lpszClassName, "cfCirc");
    EXPECT_EQ(static_cast<cfCirc&>(*circle).GetRadius(), 500.0);
    const std::unique_ptr<closedFigure> ellipse(w.ToEllipse());
    ASSERT_STREQ(ellipse->GetRuntimeClass()->m_lpszClassName, "cfEllip");
    EXPECT_EQ(static_cast<cfEllip&>(*ellipse).GetFrame().GetBounds(), static_cast<cfRect&>(*rect).GetBounds());

    // Bounds hold the frame, the borders and the centre line's ends.
    const cfCrossWalk longLine = Walk({0, 0}, {2000, 0}, 300, {100, 100, 200, 50});
    const SRect b = longLine.GetBounds();
    EXPECT_EQ(b, SRect(0, 150, 2000, -150));
    // Inside the band, or the band widened to the centre line's ends.
    EXPECT_TRUE(longLine.IsInside(SPoint(1000, 100)));
    EXPECT_TRUE(longLine.IsInside(SPoint(1900, 0)));
    EXPECT_FALSE(longLine.IsInside(SPoint(1900, 100)));
    EXPECT_FALSE(longLine.IsInside(SPoint(1000, 200)));
    // The borders and the edges across the ends.
    EXPECT_TRUE(longLine.HitTest(SPoint(950, 152), 2.0));
    EXPECT_TRUE(longLine.HitTest(SPoint(850, 0), 1.0));
    EXPECT_FALSE(longLine.HitTest(SPoint(1000, 0), 20.0));
    EXPECT_NEAR(longLine.Distance(SPoint(1000, 100)), 50.0, 1e-9);
}

TEST_F(CrossWalkDrawTest, BordersOrBarsOverTheFilledBand)
{
    // A 480-unit walk 120 wide: bars 1 ft (24 units) wide with 1.5 ft (36 units) gaps.
    cfCrossWalk w = Walk({0, 0}, {480, 0}, 120, {240, 240, 240, 240});
    w.Draw(sdc());
    EXPECT_EQ(LinesStartingWith("Polygon(").size(), 1u);
    EXPECT_EQ(LinesStartingWith("LineTo(").size(), 2u);
    Recorder().Clear();

    w.SetStyle(cfCrossWalk::kBars);
    w.Draw(sdc());
    const std::vector<std::string> polygons = LinesStartingWith("Polygon(");
    ASSERT_EQ(polygons.size(), 9u);
    EXPECT_TRUE(LinesStartingWith("LineTo(").empty());
    // First the band: the centre line's length along (less the pen's width of nothing),
    // the width across.
    const std::vector<std::string> band = PolygonPoints(polygons[0]);
    for (const char* corner : {"0,60", "0,-60", "480,-60", "480,60"})
        EXPECT_NE(std::find(band.begin(), band.end(), corner), band.end()) << polygons[0] << " lacks " << corner;
    // Each bar centred at 12, 72, ..., 432 along the line, 24 wide and across the band.
    for (int i = 0; i < 8; ++i) {
        const int left = 12 + 60 * i - 12;
        const std::vector<std::string> corners = PolygonPoints(polygons[static_cast<size_t>(1 + i)]);
        for (const std::string& corner : {std::to_string(left) + ",60", std::to_string(left) + ",-60",
                                          std::to_string(left + 24) + ",60", std::to_string(left + 24) + ",-60"})
            EXPECT_NE(std::find(corners.begin(), corners.end(), corner), corners.end())
                << polygons[static_cast<size_t>(1 + i)] << " lacks " << corner;
    }
    Recorder().Clear();

    // Without a step between the bars the band stands alone.
    m_world.ReloadProfile("[StreetDefaults]\nCrossWalkBarWidth=0 ft\nCrossWalkBarGap=0 in\n");
    w.Draw(sdc());
    EXPECT_EQ(LinesStartingWith("Polygon(").size(), 1u);
    Recorder().Clear();

    // Settings that cannot be read fall back to a third of the width each.
    m_world.ReloadProfile("[StreetDefaults]\nCrossWalkBarWidth=wide\nCrossWalkBarGap=?\n");
    w.Draw(sdc());
    EXPECT_EQ(LinesStartingWith("Polygon(").size(), 1u + 6u);
    Recorder().Clear();

    w.DrawOutline(sdc());
    EXPECT_EQ(LinesStartingWith("LineTo(").size(), 2u);
    EXPECT_TRUE(LinesStartingWith("Polygon(").empty());
    Recorder().Clear();
    w.DrawConstruction(sdc());
    const std::vector<std::string> lines = LinesStartingWith("LineTo(");
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LineTo(240,-60)"), lines.end());
}

} // namespace
