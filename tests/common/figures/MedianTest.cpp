// The street median: the rebuild from the centre line and the seven integers (corners at
// the half widths beyond the extended ends, arcs through their bulge points), grips and
// their drags, the refused edits (widths of nothing, centre lines without length), moves
// and mirrors as geometric properties, the frame queries and conversions, drawing and the
// construction view.
#include "AffineTestMatrix.h"
#include "CentreLineFigureTestSupport.h"

#include "common/application/kSettings.h"
#include "common/context/kDiamondHandle.h"
#include "common/context/kTriangleHandle.h"
#include "common/figures/cfCirc.h"
#include "common/figures/cfEllip.h"
#include "common/figures/cfMedian.h"
#include "common/figures/cfSq.h"
#include "common/geometry/SSize.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

// Directions are kept in doubles, because an SPoint would round a unit vector to whole numbers.
struct Vec {
    double x;
    double y;
};

// The points must differ, since equal ones divide zero by zero. Converting to double before
// subtracting keeps coordinates that are far apart from overflowing.
Vec Unit(const SPoint& a, const SPoint& b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double n = std::hypot(dx, dy);
    return {dx / n, dy / n};
}

// The expected position stays unrounded, so the tolerance at the call covers only the rounding
// done by the figure.
double DistanceTo(const SPoint& p, double x, double y)
{
    return std::hypot(p.x - x, p.y - y);
}

// The bulges come in the order side A, start cap, side B, end cap, the same as in ShapeCase and in
// the constructor. Swapping two of them still compiles, as all are ints.
cfMedian Along(const SPoint& s, const SPoint& e, int a, int b, int sideA = 0, int startCap = 0, int sideB = 0,
               int endCap = 0)
{
    return cfMedian(olLn(s, e), a, b, sideA, startCap, sideB, endCap);
}

// The corners and the middles of the four arcs.
std::vector<SPoint> GripsAndMidpoints(const cfMedian& m)
{
    std::vector<SPoint> out;
    // The loop relies on kGripJ to kGripV being consecutive. The result is J, M, Q, V and then the
    // four arc middles in the order listed below.
    for (int i = cfMedian::kGripJ; i <= cfMedian::kGripV; ++i)
        out.push_back(m.GetGripPoint(i));
    for (const olArc* arc : {&m.GetSideA(), &m.GetStartCap(), &m.GetSideB(), &m.GetEndCap()})
        out.push_back(arc->GetMidpoint());
    return out;
}

// The widths are full widths, at the start and at the end of the line. A positive bulge pushes an
// arc out of the body, a negative one pulls it in, and 0 leaves it straight.
struct ShapeCase {
    const char* name;
    SPoint s;
    SPoint e;
    int widthA;
    int widthB;
    std::array<int, 4> bulges; // side A, start cap, side B, end cap
};

// Between them the shapes cover straight, outward and inward arcs, equal and tapering widths,
// several headings and large coordinates. The widths are even, so halving them as integers in the
// tests loses nothing.
const ShapeCase kShapes[] = {
    {"straight along x", {0, 0}, {10, 0}, 960, 960, {0, 0, 0, 0}},
    {"tapering, diagonal", {-300, 200}, {4000, 2900}, 600, 1400, {0, 0, 0, 0}},
    {"sides bowed out, caps in", {100, 100}, {100, 5000}, 800, 800, {150, -90, 60, -200}},
    {"sides in, caps out, steep", {5000, 7000}, {4200, -1000}, 1200, 500, {-100, 300, -40, 250}},
    {"far out", {2000000, -3000000}, {2003000, -2996000}, 2000, 2400, {400, 0, -400, 700}},
};

TEST(Median, CornersLieAtTheHalfWidthsBeyondTheExtendedEnds)
{
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const cfMedian m = Along(c.s, c.e, c.widthA, c.widthB, c.bulges[0], c.bulges[1], c.bulges[2], c.bulges[3]);
        EXPECT_EQ(m.GetExtension(), cfMedian::kDefaultExtension);
        EXPECT_EQ(m.GetGripPoint(cfMedian::kGripS), c.s);
        EXPECT_EQ(m.GetGripPoint(cfMedian::kGripE), c.e);
        // The expected corners are worked out here in doubles, without help from the figure: go
        // along the unit vector to the extended end, then sideways by the half width. Turning u by
        // a quarter gives left, so a line running up, (0, 1), has its left at (-1, 0).
        const Vec u = Unit(c.s, c.e);
        const Vec left{-u.y, u.x};
        const double length = c.s.Distance(c.e);
        const double psx = c.s.x - 100 * u.x;
        const double psy = c.s.y - 100 * u.y;
        // Starting from s, going length reaches the far end and 100 more reaches the extended end.
        const double pex = c.s.x + (length + 100) * u.x;
        const double pey = c.s.y + (length + 100) * u.y;
        const double a = c.widthA / 2;
        const double b = c.widthB / 2;
        // Two roundings: the extended end and the sideways move.
        EXPECT_LE(DistanceTo(m.GetGripPoint(cfMedian::kGripJ), psx + a * left.x, psy + a * left.y), 1.5);
        EXPECT_LE(DistanceTo(m.GetGripPoint(cfMedian::kGripM), psx - a * left.x, psy - a * left.y), 1.5);
        EXPECT_LE(DistanceTo(m.GetGripPoint(cfMedian::kGripQ), pex - b * left.x, pey - b * left.y), 1.5);
        EXPECT_LE(DistanceTo(m.GetGripPoint(cfMedian::kGripV), pex + b * left.x, pey + b * left.y), 1.5);
    }
    // Exactly, on the smallest median the tool makes.
    const cfMedian m = Along({0, 0}, {10, 0}, 960, 960);
    // The direction is (1, 0), so the extended ends are x = 0 - 100 and x = 10 + 100, and the half
    // width 960 / 2 puts the corners 480 above and below.
    EXPECT_EQ(m.GetGripPoint(cfMedian::kGripJ), SPoint(-100, 480));
    EXPECT_EQ(m.GetGripPoint(cfMedian::kGripM), SPoint(-100, -480));
    EXPECT_EQ(m.GetGripPoint(cfMedian::kGripQ), SPoint(110, -480));
    EXPECT_EQ(m.GetGripPoint(cfMedian::kGripV), SPoint(110, 480));
}

TEST(Median, ArcsRunRoundTheCornersThroughTheirBulgePoints)
{
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const cfMedian m = Along(c.s, c.e, c.widthA, c.widthB, c.bulges[0], c.bulges[1], c.bulges[2], c.bulges[3]);
        const SPoint j = m.GetGripPoint(cfMedian::kGripJ);
        const SPoint mm = m.GetGripPoint(cfMedian::kGripM);
        const SPoint q = m.GetGripPoint(cfMedian::kGripQ);
        const SPoint v = m.GetGripPoint(cfMedian::kGripV);
        // The corners go round the ring in order. Any other order would make the polygon cross
        // itself and spoil the inside test below.
        const SPoint quad[] = {j, mm, q, v};
        // Each arc with its chord (start, end of the chord) and bulge.
        const struct {
            const char* name;
            // This refers to an arc inside m, so m must stay alive and unchanged while the table
            // is in use.
            const olArc& arc;
            SPoint from;
            SPoint to;
            int bulge;
        } arcs[] = {
            {"side A", m.GetSideA(), j, v, c.bulges[0]},
            {"start cap", m.GetStartCap(), mm, j, c.bulges[1]},
            {"side B", m.GetSideB(), q, mm, c.bulges[2]},
            {"end cap", m.GetEndCap(), v, q, c.bulges[3]},
        };
        for (const auto& a : arcs) {
            SCOPED_TRACE(a.name);
            // From the chord's end back to its start.
            EXPECT_EQ(a.arc.start, a.to);
            EXPECT_EQ(a.arc.end, a.from);
            // A bulge of zero must give a true straight piece, and any other bulge a curved one.
            EXPECT_EQ(a.arc.IsStraight(), a.bulge == 0);
            const Vec u = Unit(a.from, a.to);
            // The bulge point is the chord's middle moved to the left of the chord by the bulge.
            // The chords are listed so that left is outward for all four. For a median along x,
            // side A goes J to V and its left is up, while side B goes back from Q to M and its
            // left is down.
            const double px = (a.from.x + a.to.x) / 2.0 - u.y * a.bulge;
            const double py = (a.from.y + a.to.y) / 2.0 + u.x * a.bulge;
            EXPECT_LE(a.arc.Distance(SPoint(RoundToInt(px), RoundToInt(py))), 2.0);
            // Outward bulges keep the arc's middle out of the corners' quadrilateral.
            if (a.bulge != 0) {
                // A straight arc has its middle on the edge of the quadrilateral, where inside or
                // outside means nothing, so zero bulges are skipped.
                EXPECT_EQ(PointInPointList(a.arc.GetMidpoint(), quad, 4), a.bulge < 0);
            }
        }
        // The outline is the closed ring V -> J -> M -> Q -> V of copies of the arcs.
        const cfPolyg& outline = m.GetOutline();
        // Stop here if the count is wrong, because the pieces are fetched by index next.
        ASSERT_EQ(outline.GetPieceCount(), 4);
        EXPECT_EQ(outline.GetPiece(0).start, v);
        EXPECT_EQ(outline.GetPiece(1).start, j);
        EXPECT_EQ(outline.GetPiece(2).start, mm);
        EXPECT_EQ(outline.GetPiece(3).start, q);
        EXPECT_EQ(outline.GetPiece(3).end, v);
        // Matching ends alone would not show that the piece bends like the side it was copied
        // from, so one centre is compared too.
        EXPECT_EQ(outline.GetPiece(2).centre, m.GetSideB().centre);
        EXPECT_TRUE(m.IsInside(m.GetFrameCentre()));
        EXPECT_EQ(m.GetBounds(), outline.GetBounds());
    }
}

TEST(Median, GripsAndWhatTheyAre)
{
    const cfMedian m = Along({0, 0}, {10, 0}, 960, 960);
    // The last two columns are the kind and index HitGrip reports and MoveGrip takes: 2 and 3 for
    // the ends of the line, 5 for a corner, 4 for the middle of an arc. The sides' middles are at
    // x = 5, halfway between -100 and 110. One unit beside a corner is already a miss.
    ExpectGrips(m, {
                       {"start", {0, 0}, true, 2, 0},
                       {"end", {10, 0}, true, 3, 1},
                       {"J", {-100, 480}, true, 5, 2},
                       {"M", {-100, -480}, true, 5, 3},
                       {"Q", {110, -480}, true, 5, 4},
                       {"V", {110, 480}, true, 5, 5},
                       {"side A", {5, 480}, true, 4, 0},
                       {"start cap", {-100, 0}, true, 4, 1},
                       {"side B", {5, -480}, true, 4, 2},
                       {"end cap", {110, 0}, true, 4, 3},
                       {"beside a corner", {-99, 480}, false, 0, 0},
                   });
}

class MedianDrawTest : public FigureTest
{
protected:
    // The font the labels are written in.
    std::string LabelFont()
    {
        // The recorder may hold several font selections. The first naming the label typeface wins,
        // then the first of any kind, and an empty string means that none was recorded. Callers
        // that want the font of one drawing must clear the recorder before it.
        const std::vector<std::string> fonts = LinesStartingWith("SelectObject(font");
        for (const std::string& font : fonts)
            if (font.find("Liberation Sans") != std::string::npos)
                return font;
        return fonts.empty() ? std::string() : fonts.front();
    }
};

TEST_F(MedianDrawTest, HandlesPointOutOfTheSides)
{
    // Heading a quarter turn up from due east-north-east: 45 degrees.
    const cfMedian m = Along({0, 0}, {1000, 1000}, 400, 600, 50, 0, -30, 20);
    kHandleList handles;
    m.CreateHandles(sdc(), handles);
    // The handles come as the two ends, then four triangles at the corners, then four diamonds on
    // the arcs. The fixed indices below depend on that count and order.
    ASSERT_EQ(handles.size(), 10u);
    EXPECT_EQ(handles[0]->m_reportedPoint, SPoint(0, 0));
    EXPECT_EQ(handles[1]->m_reportedPoint, SPoint(1000, 1000));
    const double theta = kPiOver4;
    const struct {
        int grip;
        // The triangles on side A point a quarter turn left of the line, 135 degrees here, and
        // those on side B the opposite way. The widths differ, so the sides are not parallel to
        // the line, yet the angles follow the line and not the sides.
        double angle;
    } triangles[] = {{cfMedian::kGripV, theta + kPiOver2},
                     {cfMedian::kGripJ, theta + kPiOver2},
                     {cfMedian::kGripM, theta + kPiOver2 + kPi},
                     {cfMedian::kGripQ, theta + kPiOver2 + kPi}};
    for (size_t i = 0; i < 4; ++i) {
        auto* t = dynamic_cast<kTriangleHandle*>(handles[2 + i].get());
        ASSERT_TRUE(t) << i;
        EXPECT_EQ(t->m_reportedPoint, m.GetGripPoint(triangles[i].grip));
        EXPECT_NEAR(t->m_dAngle, triangles[i].angle, 1e-6);
        EXPECT_EQ(t->m_nCursorPriority, 3);
        EXPECT_EQ(t->m_nCursorId, IDC_CROSS);
        EXPECT_EQ(t->m_nOverlapGroup, 0);
    }
    // The diamonds take both sides first and then the caps, unlike the order of the bulges and of
    // the grip indices.
    const olArc* middles[] = {&m.GetSideA(), &m.GetSideB(), &m.GetStartCap(), &m.GetEndCap()};
    for (size_t i = 0; i < 4; ++i) {
        auto* d = dynamic_cast<kDiamondHandle*>(handles[6 + i].get());
        ASSERT_TRUE(d) << i;
        EXPECT_EQ(d->m_reportedPoint, middles[i]->GetMidpoint());
        EXPECT_EQ(d->m_nCursorPriority, 2);
        // Every handle is a grip the median knows.
        int kind = 0;
        int index = 0;
        double angle = 0.0;
        EXPECT_TRUE(m.HitGrip(d->m_reportedPoint, kind, index, angle));
        EXPECT_EQ(kind, 4);
    }
}

// The corners are measured from the extended end of the line. M dragged to (200, -400) is 300
// along and 400 across from (-100, 0), which is 500 away, so width A becomes 1000. Where the drag
// lands along the line therefore counts as well.
TEST(Median, GripDrags)
{
    const struct {
        const char* name;
        int kind;
        int index;
        SPoint to;
        int widthA;
        int widthB;
        // These are approximate, because the bulge is worked out from a rounded arc and the
        // dragged point.
        std::array<int, 4> bulgeAbout; // side A, start cap, side B, end cap
    } cases[] = {
        {"J sets width A", 5, 2, {-100, 600}, 1200, 960, {0, 0, 0, 0}},
        {"M anywhere: twice its distance", 5, 3, {-100 + 300, -400}, 1000, 960, {0, 0, 0, 0}},
        {"V only width B", 5, 5, {110, 500}, 960, 1000, {0, 0, 0, 0}},
        {"Q only width B", 5, 4, {110, -300}, 960, 600, {0, 0, 0, 0}},
        {"a corner onto its end point: no width, refused", 5, 2, {-100, 0}, 960, 960, {0, 0, 0, 0}},
        {"side A out by 50", 4, 0, {5, 530}, 960, 960, {50, 0, 0, 0}},
        {"side A into the body", 4, 0, {5, 430}, 960, 960, {-50, 0, 0, 0}},
        {"end cap out", 4, 3, {310, 0}, 960, 960, {0, 0, 0, 200}},
        // Further out than half the chord: the cap bends round more than half a circle
        // and its bulge is the whole height, not the other side's.
        {"start cap far out", 4, 1, {-800, 0}, 960, 960, {0, 700, 0, 0}},
        {"kind 6 means nothing here", 6, 0, {50, 50}, 960, 960, {0, 0, 0, 0}},
        {"no fifth arc", 4, 4, {50, 50}, 960, 960, {0, 0, 0, 0}},
        {"no seventh corner", 5, 6, {50, 50}, 960, 960, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new median, so a drag that is wrongly accepted cannot affect the
        // next row.
        cfMedian m = Along({0, 0}, {10, 0}, 960, 960);
        m.MoveGrip(c.to, c.kind, c.index, 0.0);
        EXPECT_EQ(m.GetWidthA(), c.widthA);
        EXPECT_EQ(m.GetWidthB(), c.widthB);
        const int bulges[] = {m.GetBulgeOfSideA(), m.GetBulgeOfStartCap(), m.GetBulgeOfSideB(), m.GetBulgeOfEndCap()};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(bulges[i], c.bulgeAbout[i], 2) << i;
        // The rebuilt arc passes where it was dragged.
        if (c.kind == 4 && c.index < 4) {
            // The array follows the grip's index. The condition above keeps out the row with index
            // 4, which names no arc.
            const olArc* arcs[] = {&m.GetSideA(), &m.GetStartCap(), &m.GetSideB(), &m.GetEndCap()};
            EXPECT_LE(arcs[c.index]->Distance(c.to), 3.0);
        }
    }
}

TEST(Median, CentreLineEdits)
{
    cfMedian m = Along({0, 0}, {10, 0}, 960, 960, 40, 0, 0, 0);
    // The snapshot covers corners and arc middles, so an edit that is refused but still rebuilds
    // something wrong shows up.
    const std::vector<SPoint> before = GripsAndMidpoints(m);

    // The ends never meet: the drag, the segment and the click are refused.
    m.MoveGrip(SPoint(0, 0), 3, 1, 0.0);
    EXPECT_EQ(m.GetCentreLine().end, SPoint(10, 0));
    m.MoveGrip(SPoint(10, 0), 2, 0, 0.0);
    EXPECT_EQ(m.GetCentreLine().start, SPoint(0, 0));
    m.SetCentreLine(olLn(SPoint(5, 5), SPoint(5, 5)));
    // A press and release on the same spot gives a line without length, so it must leave the
    // median alone.
    m.SetFromDrag(SPoint(7, 7), SPoint(7, 7));
    // Widths of nothing or less would fold the corners onto the line.
    m.SetWidthA(0);
    m.SetWidthB(-20);
    EXPECT_EQ(GripsAndMidpoints(m), before);
    EXPECT_EQ(m.GetWidthA(), 960);
    EXPECT_EQ(m.GetWidthB(), 960);

    // A drag sets the centre line; the integers stay and the outline follows.
    m.SetFromDrag(SPoint(100, 100), SPoint(100, 2100));
    // The line now runs up from (100, 100), so left is towards smaller x: J is at x = 100 - 480
    // and y = 100 - 100, and V is at y = 2100 + 100.
    EXPECT_EQ(m.GetGripPoint(cfMedian::kGripJ), SPoint(-380, 0));
    EXPECT_EQ(m.GetGripPoint(cfMedian::kGripV), SPoint(-380, 2200));
    EXPECT_EQ(m.GetBulgeOfSideA(), 40);
    m.MoveGrip(SPoint(100, 3100), 3, 1, 0.0);
    // Only the end moved, to y = 3100. Q lies 100 beyond it and 480 to the right: (580, 3200).
    EXPECT_EQ(m.GetGripPoint(cfMedian::kGripQ), SPoint(580, 3200));
    m.SetWidthA(100);
    // Half of 100 to the right of x = 100 gives 150, with the start still extended down to y = 0.
    EXPECT_EQ(m.GetGripPoint(cfMedian::kGripM), SPoint(150, 0));
    m.SetWidthB(200);
    // V depends on width B: 100 to the left of x = 100 is x = 0.
    EXPECT_EQ(m.GetGripPoint(cfMedian::kGripV), SPoint(0, 3200));
}

TEST(Median, MovesTurnsAndMirrorsKeepTheShape)
{
    const cfMedian base = Along({-200, 300}, {2500, 1700}, 700, 1100, 90, -60, 0, 120);
    const std::vector<SPoint> points = GripsAndMidpoints(base);
    // Each point is copied before f changes it, so the same base points serve all the cases.
    const auto moved = [&points](auto f) {
        std::vector<SPoint> out;
        for (SPoint p : points) {
            f(p);
            out.push_back(p);
        }
        return out;
    };
    // Each row applies one mapping twice, to the figure and to bare points. The figure must end up
    // where its old points went, whatever it does with its fields.
    const struct {
        const char* name;
        std::function<void(cfMedian&)> change;
        std::function<void(SPoint&)> onPoints;
        // An offset by whole units adds no rounding and must match exactly. The other changes
        // round the line and the lengths again, and scaling by 2.5 also enlarges the rounding
        // already in the base, hence the widest allowance.
        double slack;
    } cases[] = {
        {"offset", [](cfMedian& m) { m.Offset(SSize(1000, -70)); }, [](SPoint& p) { p.Offset(1000, -70); }, 0.0},
        {"rotate", [](cfMedian& m) { m.Rotate(1.1, SPoint(40, 40)); }, [](SPoint& p) { p.Rotate(1.1, SPoint(40, 40)); },
         4.0},
        {"mirror in x = 500", [](cfMedian& m) { m.MirrorX(500); }, [](SPoint& p) { p.MirrorX(500); }, 3.0},
        {"mirror in y = -80", [](cfMedian& m) { m.MirrorY(-80); }, [](SPoint& p) { p.MirrorY(-80); }, 3.0},
        {"mirror by a matrix", [](cfMedian& m) { m.Transform(Affine(-1, 0, 0, 1, 300, 0)); },
         [](SPoint& p) { p.Transform(Affine(-1, 0, 0, 1, 300, 0)); }, 3.0},
        {"turn by a matrix", [](cfMedian& m) { m.Transform(Affine(0, 1, -1, 0, 0, 0)); },
         [](SPoint& p) { p.Transform(Affine(0, 1, -1, 0, 0, 0)); }, 3.0},
        {"scale", [](cfMedian& m) { m.Scale(2.5); }, [](SPoint& p) { p.Scale(2.5); }, 5.0},
        {"scale by a matrix", [](cfMedian& m) { m.Transform(Affine(0.5, 0, 0, 0.5, 10, 10)); },
         [](SPoint& p) { p.Transform(Affine(0.5, 0, 0, 0.5, 10, 10)); }, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cfMedian m(base);
        c.change(m);
        // A mirror swaps left and right, so the image of the old J lies where the new M is, and
        // likewise for Q and V.
        ExpectSamePoints(moved(c.onPoints), GripsAndMidpoints(m), c.slack);
    }
}

// Side A is by definition left of the line's direction. A mirror maps the line but turns left into
// right, so the bulge of 30 has to move to side B to keep the shape. The signs stay, as positive
// still means outward, and each cap goes with its own end of the line.
TEST(Median, MirrorsMoveTheSideBulgesAcross)
{
    const cfMedian base = Along({0, 0}, {1000, 0}, 960, 960, 30, 10, 0, -20);
    const struct {
        const char* name;
        std::function<void(cfMedian&)> mirror;
    } cases[] = {
        {"matrix", [](cfMedian& m) { m.Transform(Affine(1, 0, 0, -1, 0, 0)); }},
        {"MirrorY", [](cfMedian& m) { m.MirrorY(0); }},
        {"MirrorX", [](cfMedian& m) { m.MirrorX(500); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cfMedian m(base);
        c.mirror(m);
        EXPECT_EQ(m.GetBulgeOfSideA(), 0);
        EXPECT_EQ(m.GetBulgeOfSideB(), 30);
        EXPECT_EQ(m.GetBulgeOfStartCap(), 10);
        EXPECT_EQ(m.GetBulgeOfEndCap(), -20);
        EXPECT_EQ(m.GetWidthA(), 960);
    }
    // A shear or scale carries every length through it; signs stay.
    cfMedian m(base);
    // The extension doubles along with the widths and bulges; left at 100, the ends would be too
    // short for the scaled shape.
    m.Scale(2.0);
    EXPECT_EQ(m.GetWidthA(), 1920);
    EXPECT_EQ(m.GetExtension(), 200);
    EXPECT_EQ(m.GetBulgeOfSideA(), 60);
    EXPECT_EQ(m.GetBulgeOfEndCap(), -40);
    m.Transform(Affine(1, 0, 0, 3, 0, 0));
    EXPECT_EQ(m.GetWidthB(), 1920); // the probe lies along x
    // The matrix triples y only, and the line lies on y = 0, so its end stays where the scaling
    // put it.
    EXPECT_EQ(m.GetCentreLine().end, SPoint(2000, 0));
}

TEST(Median, ChangesThatWouldLeaveNoCentreLineAreRefused)
{
    const cfMedian base = Along({100, 100}, {900, 700}, 400, 400, 20, 0, 0, 0);
    // The line is 1000 long, 800 across and 600 up. Scaling by 0 or 1e-9 rounds both ends to the
    // origin, and the matrix of zeros sends both to (5, 5).
    const std::vector<SPoint> points = GripsAndMidpoints(base);
    cfMedian m(base);
    m.Scale(0.0);
    EXPECT_EQ(GripsAndMidpoints(m), points);
    m.Transform(Affine(0, 0, 0, 0, 5, 5));
    EXPECT_EQ(GripsAndMidpoints(m), points);
    m.Scale(1e-9);
    EXPECT_EQ(GripsAndMidpoints(m), points);
    // A refusal must leave the integers alone too, not just the line, or the next rebuild would
    // change the shape.
    EXPECT_EQ(m.GetExtension(), 100);
}

TEST(Median, FrameQueriesAndConversions)
{
    // Straight up: a quarter turn; the square keeps it.
    const cfMedian up = Along({0, 0}, {0, 10}, 960, 960);
    EXPECT_NEAR(up.GetAngle(), kPiOver2, 1e-8);
    const std::unique_ptr<closedFigure> square(up.ToSquare());
    ASSERT_STREQ(square->GetRuntimeClass()->m_lpszClassName, "cfSq");
    EXPECT_NEAR(square->GetAngle(), kPiOver2, 1e-8);
    EXPECT_EQ(square->GetFrameCentre(), SPoint(0, 5));
    // The side is the mean of the width 960 and the full length 10 + 2 * 100 = 210, which is 585.
    EXPECT_EQ(square->GetWidth(), (960 + 210) / 2);

    const cfMedian m = Along({1000, 1000}, {4000, 5000}, 600, 1000, 0, 0, 0, 300);
    // This is the middle of the centre line. The bulging end cap does not shift it.
    EXPECT_EQ(m.GetFrameCentre(), SPoint(2500, 3000));
    EXPECT_NEAR(m.GetAngle(), std::atan2(4000.0, 3000.0), 1e-6);
    // The end cap bulges beyond the extension: its middle sets the length.
    EXPECT_NEAR(m.GetWidth(), 2 * (2500 + 100 + 300), 4);
    // With straight caps it is half the line plus the extension, doubled: 1200. The small width of
    // 10 plays no part.
    EXPECT_EQ(Along({0, 0}, {1000, 0}, 10, 10).GetWidth(), 2 * (100 + 500));

    // The rectangle is turned with the median and holds it snugly.
    const std::unique_ptr<closedFigure> rect(m.ToRect());
    ASSERT_STREQ(rect->GetRuntimeClass()->m_lpszClassName, "cfRect");
    EXPECT_NEAR(rect->GetAngle(), m.GetAngle(), 1e-9);
    // The rectangle spans the real extent, so the cap's 300 counts once and gives 5500. GetWidth
    // above measures from the centre and doubles, so there it counts twice.
    EXPECT_NEAR(rect->GetWidth(), 5000 + 200 + 300, 4);
    // The cast relies on the class name asserted above. The height is that of the wider end, width
    // B.
    EXPECT_NEAR(static_cast<cfRect&>(*rect).GetHeight(), 1000, 4);
    for (const SPoint& p : GripsAndMidpoints(m))
        EXPECT_LE(rect->Distance(p) * (rect->IsInside(p) ? 0 : 1), 3.0);

    const SRect b = m.GetBounds();
    const std::unique_ptr<closedFigure> circle(m.ToCircle());
    ASSERT_STREQ(circle->GetRuntimeClass()->m_lpszClassName, "cfCirc");
    // The circle takes the smaller side of the upright bounds, so unlike the rectangle it need not
    // hold the whole median.
    EXPECT_EQ(static_cast<cfCirc&>(*circle).GetRadius(), std::min(b.Width(), b.Height()) / 2);
    EXPECT_EQ(circle->GetFrameCentre(), m.GetFrameCentre());
    const std::unique_ptr<closedFigure> ellipse(m.ToEllipse());
    ASSERT_STREQ(ellipse->GetRuntimeClass()->m_lpszClassName, "cfEllip");
    // The ellipse is built on the upright bounds and loses the median's turn, which is why its
    // angle is 0.
    EXPECT_EQ(static_cast<cfEllip&>(*ellipse).GetFrame().GetBounds(), cfRect(b).GetBounds());
    EXPECT_EQ(ellipse->GetAngle(), 0.0);
}

TEST(Median, NamesHitsAndDistances)
{
    // The settings below are a reference into this object, so it must outlive them.
    ServicesWorld world;
    kSettings& settings = world.Store();
    const cfMedian m = Along({0, 0}, {1000, 0}, 400, 400, 100, 0, 0, 0);
    EXPECT_EQ(m.GetNameId(), 144u);
    EXPECT_EQ(m.GetHintId(), 101u);
    std::string text = "kept";
    m.Describe(text, kFigureScale, settings);
    // Describe adds nothing for a median, and text that was already there must survive.
    EXPECT_EQ(text, "kept");
    // Side A's middle bulges 100 above the corners at y = 200.
    EXPECT_NEAR(m.Distance(SPoint(500, 400)), 100, 2);
    EXPECT_TRUE(m.HitTest(SPoint(500, 302), 3.0));
    // This point lies on side A's chord, 100 below the arc itself, so a hit test against the chord
    // would wrongly accept it.
    EXPECT_FALSE(m.HitTest(SPoint(500, 200), 3.0));
    EXPECT_TRUE(m.HitTest(SPoint(-100, 0), 0.5));
    // The strip between chord and arc belongs to the median. Side B is straight at y = -200, so
    // the mirrored point is outside.
    EXPECT_TRUE(m.IsInside(SPoint(500, 250)));
    EXPECT_FALSE(m.IsInside(SPoint(500, -250)));
}

TEST_F(MedianDrawTest, DrawsItsOutlineAndTheConstructionLabels)
{
    // The typeface has to be in the profile before anything is drawn, since the checks look for it
    // in the recorded fonts.
    m_world.ReloadProfile("[MeasuringTape]\nTypeFace=Liberation Sans\n");
    cfMedian m = Along({0, 0}, {10, 0}, 960, 960);
    m.Draw(sdc());
    EXPECT_EQ(LinesStartingWith("Polygon(").size(), 1u);
    // Without clearing, the polygon of the plain drawing would be counted again below.
    Recorder().Clear();

    m.DrawConstruction(sdc());
    EXPECT_EQ(LinesStartingWith("Polygon(").size(), 1u);
    const std::vector<std::string> moves = LinesStartingWith("MoveTo(");
    const std::vector<std::string> lines = LinesStartingWith("LineTo(");
    // The centre line and the two chords.
    EXPECT_NE(std::find(moves.begin(), moves.end(), "MoveTo(110,480)"), moves.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LineTo(110,-480)"), lines.end());
    EXPECT_NE(std::find(moves.begin(), moves.end(), "MoveTo(-100,480)"), moves.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LineTo(-100,-480)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LineTo(10,0)"), lines.end());
    const std::vector<std::string> texts = LinesStartingWith("TextOut(");
    // The labels sit halfway along the two extensions: A at x = -50, between -100 and 0, and B at
    // x = 60, between 10 and 110.
    ASSERT_EQ(texts.size(), 2u);
    // Centred on the points (the context moves the baseline for the middle alignment).
    EXPECT_EQ(texts[0].rfind("TextOut(-50,", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("\"A\""), std::string::npos);
    EXPECT_EQ(texts[1].rfind("TextOut(60,", 0), 0u) << texts[1];
    EXPECT_NE(texts[1].find("\"B\""), std::string::npos);
    const std::string font = LabelFont();
    EXPECT_NE(font.find("\"Liberation Sans\""), std::string::npos) << font;

    // Zoomed out the labels grow in the drawing's units, so they keep their size on the
    // screen; zoomed in they keep their size in the drawing.
    const auto heightAt = [this, &m](double zoom) {
        sdc().SetZoom(zoom, kWindow, SPoint(0, 0));
        Recorder().Clear();
        m.DrawConstruction(sdc());
        const std::string line = LabelFont();
        return std::stoi(line.substr(line.find("font ") + 5));
    };
    const int atOne = heightAt(1.0);
    // Windows takes a negative font height as the height of the characters rather than of the
    // cell, so the comparisons below are between negative numbers.
    EXPECT_LT(atOne, 0);
    EXPECT_NEAR(heightAt(0.5), 2 * atOne, 1);
    EXPECT_NEAR(heightAt(0.25), 4 * atOne, 2);
    EXPECT_EQ(heightAt(2.0), atOne);
}

} // namespace
