// The closed polygon: construction from points, inside tests against an independent
// even-odd count (as built, after every transform, right after loading), vertex grips,
// editing, splitting and merging, the frame rectangle, drawing and the creation by mouse
// with its exclusive-or rubber band.
#include "MouseFigureTest.h"

#include "common/application/kSettings.h"
#include "common/figures/cfPolyg.h"
#include "common/figures/olArc.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SPointArray.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "tests/support/common/application/RecordingDialogServices.h"

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

cfPolyg PolygonOf(const std::vector<SPoint>& list)
{
    return cfPolyg(PointsOf(list));
}

// The ends are left out of the result, so a ring broken at a joint would still compare equal here;
// that is why the tests pair this with ExpectRing.
std::vector<SPoint> Vertices(const cfPolyg& polygon)
{
    std::vector<SPoint> out;
    for (const auto& piece : polygon.Pieces())
        out.push_back(piece->start);
    return out;
}

// The modulo joins the last piece to the first, which is what closes the ring. A polygon without
// pieces passes, because the loop has nothing to run over.
void ExpectRing(const cfPolyg& polygon, const std::string& what)
{
    const int n = polygon.GetPieceCount();
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(polygon.GetPiece(i).end, polygon.GetPiece((i + 1) % n).start) << what << ": joint after " << i;
}

// Whether x lies on the arc's sweep, by angles about its centre.
bool OnSweep(const olArc& arc, double x, double y)
{
    const auto angle = [&arc](double px, double py) { return std::atan2(py - arc.centre.y, px - arc.centre.x); };
    const double a0 = angle(arc.start.x, arc.start.y);
    const double a1 = angle(arc.end.x, arc.end.y);
    const double aq = angle(x, y);
    // Counter-clockwise sweep from one angle to the other, brought into one turn. atan2 values can
    // differ by nearly a full turn either way, so two turns are added to keep fmod's dividend
    // positive. From 3.0 to -3.0 the difference of -6 becomes about 6.57 and then 0.28, the short
    // way across the seam at pi.
    const auto ccw = [](double from, double to) { return std::fmod(to - from + 2 * kTurn, kTurn); };
    // The start of the sweep counts and the end does not, in both directions, so a crossing
    // exactly at the joint of two arcs is not counted twice. A clockwise arc is measured
    // backwards: from the point to the start, against from the end to the start.
    if (arc.direction == olArc::kCounterClockwise)
        return ccw(a0, aq) < ccw(a0, a1);
    return ccw(aq, a0) < ccw(a1, a0);
}

// Even-odd by counting where a ray to +x crosses the true pieces: segments by the
// half-open rule, arcs by solving against their circle.
bool InsideByCount(const cfPolyg& polygon, const SPoint& p)
{
    int crossings = 0;
    for (const auto& piece : polygon.Pieces()) {
        const SPoint& a = piece->start;
        const SPoint& b = piece->end;
        if (piece->IsStraight()) {
            // An end lying exactly on the ray counts as below it, so two edges meeting there agree
            // on their parity. A horizontal edge has both ends on the same side and is passed
            // over, which also keeps the divisor in the next line from being zero.
            if ((a.y > p.y) != (b.y > p.y)) {
                // The edge's x at the height of the ray. From (0,0) to (100,100) with the point
                // (20,50) it is 0 + 50 * 100 / 100 = 50, right of 20, so one crossing. The cast
                // comes before the product because two spans of 300000 multiply to 9e10, too much
                // for a 32-bit int.
                const double x = a.x + (static_cast<double>(p.y) - a.y) * (b.x - a.x) / (static_cast<double>(b.y) - a.y);
                crossings += x > p.x;
            }
            continue;
        }
        const double r = a.Distance(piece->centre);
        const double dy = static_cast<double>(p.y) - piece->centre.y;
        // The ray passes the circle or touches it. A touch would be two crossings at the same x,
        // which leave the parity as it is, so it can be dropped.
        if (std::fabs(dy) >= r)
            continue;
        const double dx = std::sqrt(r * r - dy * dy);
        // A ray can meet the circle twice, and a piece that is less than a full circle may hold
        // both points, one or neither; each candidate must lie right of the point and on the
        // sweep.
        for (const double x : {piece->centre.x - dx, piece->centre.x + dx})
            crossings += x > p.x && OnSweep(*piece, x, p.y);
    }
    return crossings % 2 == 1;
}

// Every grid point clear of the outline answers as the count does.
void ExpectInsideAsCounted(const cfPolyg& polygon, const std::string& what)
{
    const SRect b = polygon.GetBounds();
    // Width plus height with y growing upwards, hence top minus bottom. It sets the slack by the
    // size of the polygon, since one fixed distance could not suit rings from 600 to 300000 units.
    const double size = static_cast<double>(b.right) - b.left + b.top - b.bottom;
    std::set<int> vertexRows;
    for (const auto& piece : polygon.Pieces())
        vertexRows.insert(piece->start.y);
    int inside = 0;
    int tested = 0;
    // Steps 0 to 20 span the bounds and -1 and 21 lie one step beyond them, so the 23 by 23 grid
    // reaches outside even where the polygon fills its bounds.
    for (int i = -1; i <= 21; ++i) {
        for (int j = -1; j <= 21; ++j) {
            const SPoint p(RoundToInt(b.left + (b.right - b.left) * i / 20.0),
                           RoundToInt(b.bottom + (b.top - b.bottom) * j / 20.0));
            // A ray through a vertex is counted by conventions of its own; near the
            // outline the flattening decides.
            if (vertexRows.count(p.y) || polygon.Distance(p) <= Slack(size, 3.0))
                continue;
            // The expected answer comes from the pieces themselves and not from a flattened
            // outline, so the two sides of the comparison do not share an error in the outline.
            const bool expected = InsideByCount(polygon, p);
            ++tested;
            inside += expected;
            ASSERT_EQ(polygon.IsInside(p), expected) << what << " at " << p.x << ", " << p.y;
        }
    }
    // Guards against a hollow pass: if skipping left too few points, or all on one side, the
    // comparisons above would prove little.
    EXPECT_GT(inside, 10) << what;
    EXPECT_GT(tested - inside, 10) << what;
}

// A ring around a centre at random angles and radii; some pieces
// bulge in or out. Tangled rings take the vertices in random order.
cfPolyg RandomPolygon(std::mt19937& random, double scale, bool curved, bool tangled)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Gives 4 to 10 vertices: the random part runs from 0 to just under 7 and is cut down to a
    // whole number.
    const int n = 4 + static_cast<int>(unit(random) * 7);
    std::vector<double> angles;
    for (int i = 0; i < n; ++i)
        angles.push_back(unit(random) * kTurn);
    // Sorted angles go once round the centre. Shuffling them afterwards lets edges cross each
    // other, and there even-odd decides which enclosed areas are inside.
    std::sort(angles.begin(), angles.end());
    if (tangled)
        std::shuffle(angles.begin(), angles.end(), random);
    // The centre is kept off the origin, at (1800, -300) for a scale of 600, so that scaling and
    // turning about other points also move the ring and an outline left behind gives wrong
    // answers.
    const SPoint centre(RoundToInt(scale * 3), RoundToInt(-scale / 2));
    std::vector<SPoint> points;
    for (const double a : angles) {
        const double r = scale * (0.4 + 0.6 * unit(random));
        points.emplace_back(RoundToInt(centre.x + r * std::cos(a)), RoundToInt(centre.y + r * std::sin(a)));
    }
    olArcArray arcs;
    for (size_t i = 0; i < points.size(); ++i) {
        const SPoint& a = points[i];
        const SPoint& b = points[(i + 1) % points.size()];
        // Neighbours that round to the same point would make a piece of no length. Leaving it out
        // keeps the ring closed, because the piece before ends where the piece after begins.
        if (a == b)
            continue;
        auto arc = std::make_unique<olArc>(a, b, olArc::kStraight, SPoint(0, 0));
        // About half the pieces of a curved ring bulge, by at most 0.15 of their chord, and the
        // sign picks the side. For straight rings the first condition stops the test before a
        // random number is drawn.
        if (curved && unit(random) < 0.5)
            arc->SetMidOrdinate((unit(random) - 0.5) * 0.3 * a.Distance(b));
        arcs.push_back(std::move(arc));
    }
    cfPolyg polygon;
    polygon.TakePieces(arcs);
    return polygon;
}

class PolygonTest : public MouseFigureTest
{
};

// ---- construction and inside tests -----------------------------------------------------------

TEST_F(PolygonTest, PointsMakeAClosedRing)
{
    // A closing point equal to the first adds no fourth vertex, since the ring closes itself. One
    // point or none leaves no pieces at all, and such a polygon must still answer questions.
    const struct {
        const char* name;
        std::vector<SPoint> points;
        std::vector<SPoint> vertices;
    } cases[] = {
        {"triangle", {{0, 0}, {100, 0}, {100, 100}}, {{0, 0}, {100, 0}, {100, 100}}},
        {"repeated closing point", {{0, 0}, {100, 0}, {100, 100}, {0, 0}}, {{0, 0}, {100, 0}, {100, 100}}},
        {"one point", {{4, 4}}, {}},
        {"no point", {}, {}},
    };
    for (const auto& c : cases) {
        const cfPolyg polygon = PolygonOf(c.points);
        EXPECT_EQ(Vertices(polygon), c.vertices) << c.name;
        ExpectRing(polygon, c.name);
        for (const auto& piece : polygon.Pieces())
            EXPECT_TRUE(piece->IsStraight()) << c.name;
    }
    const cfPolyg triangle = PolygonOf({{0, 0}, {100, 0}, {100, 100}});
    // The triangle lies under the diagonal from (0,0) to (100,100), so (50,10) is inside and its
    // mirror (10,50) is not. (50,0) is on the outline but is no vertex, which is what IsPieceStart
    // asks for.
    EXPECT_TRUE(triangle.IsInside({50, 10}));
    EXPECT_FALSE(triangle.IsInside({10, 50}));
    EXPECT_TRUE(triangle.IsPieceStart({100, 0}));
    EXPECT_FALSE(triangle.IsPieceStart({50, 0}));
    EXPECT_EQ(triangle.GetBounds(), SRect(0, 100, 100, 0));
    EXPECT_FALSE(PolygonOf({}).IsInside({0, 0}));

    // Copies own their pieces.
    cfPolyg assigned = PolygonOf({{1, 1}, {2, 2}});
    assigned = triangle;
    // Kind 2 is a vertex grip and index 0 the first vertex. Had the assignment shared its pieces,
    // the original triangle would move as well.
    assigned.MoveGrip({0, -50}, 2, 0, 0.0);
    EXPECT_EQ(Vertices(assigned), (std::vector<SPoint>{{0, -50}, {100, 0}, {100, 100}}));
    EXPECT_EQ(Vertices(triangle), (std::vector<SPoint>{{0, 0}, {100, 0}, {100, 100}}));
    // At x = 50 the changed triangle reaches from y = -25 to y = 25 and so holds -10, while the
    // original starts at y = 0. Both answers together show that neither polygon uses the other's
    // outline.
    EXPECT_TRUE(assigned.IsInside({50, -10})) << "the copy's own outline";
    EXPECT_FALSE(triangle.IsInside({50, -10}));
}

TEST_F(PolygonTest, InsideTestsFollowTheCurrentPieces)
{
    Matrix shear;
    shear.SetTranslation(SPoint(0, 0));
    // One off-diagonal term turns the matrix that moves nothing into a shear, which changes angles
    // and lengths and not just the position.
    shear.At(1, 0) = 0.4;
    // What happens to the polygon before it is asked; none of these draws it again.
    const struct {
        const char* name;
        std::function<void(cfPolyg&)> change;
    } changes[] = {
        {"as built", [](cfPolyg&) {}},
        {"rotated", [](cfPolyg& p) { p.Rotate(0.9, {-500, 800}); }},
        {"scaled", [](cfPolyg& p) { p.Scale(1.7); }},
        {"sheared", [&](cfPolyg& p) { p.Transform(shear); }},
        {"mirrored", [](cfPolyg& p) { p.MirrorY(300); }},
        {"moved", [](cfPolyg& p) { p.Offset(SSize(-7000, 4000)); }},
        {"drawn, then rotated",
         [this](cfPolyg& p) {
             p.cache.UpdateForPolygon(p, sdc()); // what drawing leaves in the cache
             p.Rotate(-2.0, {0, 0});
         }},
    };
    std::mt19937 random(4711);
    for (int n = 0; n < 8; ++n) {
        // Eight rings run through three sizes. Odd numbers are curved, and 3 and 7 are tangled as
        // well; the fixed seed lets the number in a failure message find the same ring again.
        const double scale = n % 3 == 0 ? 600.0 : n % 3 == 1 ? 20000.0 : 3.0e5;
        const cfPolyg original = RandomPolygon(random, scale, n % 2 == 1, n % 4 == 3);
        for (const auto& change : changes) {
            cfPolyg polygon(original);
            // Without this question there would be no earlier outline to go stale, and a change
            // that failed to drop it would pass unnoticed.
            polygon.IsInside(SPoint(0, 0)); // an outline made before the change
            change.change(polygon);
            ExpectInsideAsCounted(polygon, std::string(change.name) + " #" + std::to_string(n));
        }
        // Read from a file and asked before it was ever drawn.
        const Bytes record = StoreBytes([&](CArchive& ar) { cfPolyg(original).Serialize(ar); });
        cfPolyg loaded;
        LoadBytes(record, [&](CArchive& ar) { loaded.Serialize(ar); });
        // An empty drawing cache proves that the answers below cannot come from points left by
        // drawing or read from the record.
        EXPECT_EQ(loaded.cache.GetSize(), 0);
        ExpectInsideAsCounted(loaded, "loaded #" + std::to_string(n));
    }
}

// ---- grips and edits ----------------------------------------------------------------------

TEST_F(PolygonTest, AVertexGripMovesBothPiecesThatMeetThere)
{
    const cfPolyg square = PolygonOf({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    kHandleList handles;
    square.CreateHandles(sdc(), handles);
    std::vector<SPoint> at;
    for (const auto& h : handles)
        at.push_back(h->m_gripPoint);
    // Grips alternate round the ring: the start of piece i at place 2i and its middle at 2i + 1.
    EXPECT_EQ(at, (std::vector<SPoint>{{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}, {50, 100}, {0, 100}, {0, 50}}));

    const struct {
        const char* name;
        SPoint grip;
        SPoint to;
        std::vector<SPoint> vertices;
    } cases[] = {
        {"the first vertex", {0, 0}, {-20, -30}, {{-20, -30}, {100, 0}, {100, 100}, {0, 100}}},
        {"an inner vertex", {100, 100}, {150, 130}, {{0, 0}, {100, 0}, {150, 130}, {0, 100}}},
        {"a middle", {50, 0}, {50, -40}, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
    };
    for (const auto& c : cases) {
        cfPolyg polygon(square);
        int kind = 0;
        int index = 0;
        // Starting from 9 shows that HitGrip really writes the angle. Kind, index and angle then
        // go to MoveGrip unchanged, as the two calls belong together.
        double angle = 9.0;
        ASSERT_TRUE(polygon.HitGrip(c.grip, kind, index, angle)) << c.name;
        EXPECT_EQ(angle, 0.0);
        polygon.MoveGrip(c.to, kind, index, angle);
        // Dragging a middle leaves all vertices where they were, because the piece bends into an
        // arc towards the new point; the distance check below is what shows that it moved.
        EXPECT_EQ(Vertices(polygon), c.vertices) << c.name;
        ExpectRing(polygon, c.name);
        EXPECT_LE(polygon.Distance(c.to), 1.0) << c.name;
        EXPECT_EQ(polygon.cache.GetSize(), 5) << c.name << ": the vertices cached, the first closing the ring";
    }
    cfPolyg polygon(square);
    // Four pieces have the indices 0 to 3, so 4 is the first one past the end.
    polygon.MoveGrip({1, 1}, 2, 4, 0.0);
    EXPECT_EQ(Vertices(polygon), Vertices(square)) << "an index outside the ring moves nothing";
}

TEST_F(PolygonTest, PiecesSplitAtTheirMiddleAndMergeAtAVertex)
{
    const cfPolyg triangle = PolygonOf({{0, 0}, {100, 0}, {100, 100}});
    const struct {
        const char* name;
        std::function<bool(cfPolyg&)> edit;
        bool done;
        std::vector<SPoint> vertices;
    } cases[] = {
        {"split a middle", [](cfPolyg& p) { return p.SplitPieceAt({50, 0}); }, true,
         {{0, 0}, {50, 0}, {100, 0}, {100, 100}}},
        {"split off the middle", [](cfPolyg& p) { return p.SplitPieceAt({51, 0}); }, false,
         {{0, 0}, {100, 0}, {100, 100}}},
        {"merge at a vertex", [](cfPolyg& p) { return p.MergePiecesAt({100, 0}); }, true, {{0, 0}, {100, 100}}},
        {"merge at the first vertex", [](cfPolyg& p) { return p.MergePiecesAt({0, 0}); }, true, {{100, 0}, {100, 100}}},
        {"merge off a vertex", [](cfPolyg& p) { return p.MergePiecesAt({50, 0}); }, false,
         {{0, 0}, {100, 0}, {100, 100}}},
        {"a ring of two does not merge",
         [](cfPolyg& p) {
             // The first merge leaves two pieces, the smallest ring, so the second must report
             // false and change nothing. The table compares just the second result.
             p.MergePiecesAt({100, 0});
             return p.MergePiecesAt({100, 100});
         },
         false, {{0, 0}, {100, 100}}},
    };
    for (const auto& c : cases) {
        cfPolyg polygon(triangle);
        // The edit runs inside this comparison, so the checks of the vertices and the ring have to
        // follow it.
        EXPECT_EQ(c.edit(polygon), c.done) << c.name;
        EXPECT_EQ(Vertices(polygon), c.vertices) << c.name;
        ExpectRing(polygon, c.name);
    }
    // A curved piece splits into two arcs meeting at its middle.
    cfPolyg polygon(triangle);
    polygon.MoveGrip({60, -40}, 4, 0, 0.0);
    // The split wants the exact middle, and that is not the point dragged to: an arc over the
    // chord from (0,0) to (100,0) has its middle at x = 50, not 60. So the piece is asked for it.
    const SPoint middle = polygon.GetPiece(0).GetMidpoint();
    ASSERT_TRUE(polygon.SplitPieceAt(middle));
    ASSERT_EQ(polygon.GetPieceCount(), 4);
    EXPECT_EQ(polygon.GetPiece(0).end, middle);
    EXPECT_FALSE(polygon.GetPiece(0).IsStraight());
    ExpectRing(polygon, "curved split");
}

TEST_F(PolygonTest, AVertexIsEditedInThePointDialogAndItsNeighbourFollows)
{
    RecordingDialogServices dialogs;
    const cfPolyg square = PolygonOf({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const struct {
        const char* name;
        SPoint vertex;
        int reply;
        bool changed;
        std::vector<SPoint> vertices;
    } cases[] = {
        {"the first vertex", {0, 0}, IDOK, true, {{-5, -5}, {100, 0}, {100, 100}, {0, 100}}},
        {"an inner vertex", {100, 100}, IDOK, true, {{0, 0}, {100, 0}, {-5, -5}, {0, 100}}},
        {"cancelled", {100, 0}, IDCANCEL, false, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
        {"not a vertex", {50, 0}, IDOK, false, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
    };
    for (const auto& c : cases) {
        // Each case starts with one reply of its own, so a reply that was not used up cannot
        // answer a later dialog. For the point that is no vertex an accepting reply is ready, yet
        // nothing may change.
        dialogs.replies.clear();
        dialogs.replies.push_back({c.reply, {-5, -5}, {}});
        cfPolyg polygon(square);
        EXPECT_EQ(polygon.EditVertex(dialogs.Environment(), c.vertex), c.changed) << c.name;
        EXPECT_EQ(Vertices(polygon), c.vertices) << c.name;
        ExpectRing(polygon, c.name);
    }
}

// ---- the frame -----------------------------------------------------------------------------

TEST_F(PolygonTest, TheFrameFollowsRotationsAndGoesWithOtherChanges)
{
    cfPolyg polygon = PolygonOf({{0, 0}, {400, 0}, {400, 200}, {0, 200}});
    std::unique_ptr<closedFigure> probe(closedFigure::MakeRectangle(SRect(0, 1, 1, 0)));
    if (!probe)
        GTEST_SKIP() << "no rectangle figure is registered";
    // This must come before the questions below, since asking for the angle or the width makes the
    // frame.
    EXPECT_EQ(polygon.frame.GetRect(), nullptr) << "made on demand";
    EXPECT_EQ(polygon.GetAngle(), 0.0);
    EXPECT_EQ(polygon.GetWidth(), 400);
    EXPECT_EQ(polygon.GetFrameCentre(), SPoint(200, 100));
    polygon.Rotate(0.5, {200, 100});
    EXPECT_NEAR(polygon.GetAngle(), 0.5, 1e-6);
    // Bounds taken afresh round the turned polygon would be about 447 wide (400 * cos 0.5 + 200 *
    // sin 0.5), so 400 shows that the existing frame was turned instead.
    EXPECT_EQ(polygon.GetWidth(), 400) << "the frame turned with the polygon";
    polygon.Offset(SSize(10, 20));
    EXPECT_EQ(polygon.GetFrameCentre(), SPoint(210, 120));
    // Scaling drops the frame, and with it the angle of 0.5: the next one is laid upright round
    // the bounds, so turning counts from 0 again.
    polygon.Scale(2.0);
    EXPECT_EQ(polygon.frame.GetRect(), nullptr);
    EXPECT_EQ(polygon.GetAngle(), 0.0) << "rebuilt from the bounds";
    polygon.Rotate(0.3, {0, 0});
    EXPECT_NEAR(polygon.GetAngle(), 0.3, 1e-6);
    polygon.MergePiecesAt(polygon.GetPiece(1).start);
    EXPECT_EQ(polygon.frame.GetRect(), nullptr);
    EXPECT_EQ(cfPolyg(polygon).frame.GetRect(), nullptr) << "copies make their own";
}

// ---- drawing -------------------------------------------------------------------------------

TEST_F(PolygonTest, RingsAreFilledAndASinglePieceIsALine)
{
    kSettings& settings = m_world.Store();
    cfPolyg triangle = PolygonOf({{0, 0}, {1000, 0}, {1000, 1000}});
    triangle.Draw(sdc());
    EXPECT_EQ(LinesStartingWith("Polygon(").size(), 1u);
    EXPECT_EQ(triangle.cache.dirty, 0);

    olArcArray arcs;
    arcs.push_back(std::make_unique<olArc>(SPoint(0, 0), SPoint(2000, 0), olArc::kStraight, SPoint(0, 0)));
    // The piece becomes an arc rising 700 over a chord of 2000. Its ends differ, so a single piece
    // encloses nothing and is drawn as an open line.
    arcs.front()->FitThroughPoint({1000, 700});
    cfPolyg single;
    single.TakePieces(arcs);
    Recorder().Clear();
    single.Draw(sdc());
    EXPECT_TRUE(LinesStartingWith("Polygon(").empty());
    EXPECT_GT(LinesStartingWith("LineTo").size(), 5u) << "the arc flattened as a line";

    Recorder().Clear();
    cfPolyg().Draw(sdc());
    EXPECT_TRUE(Lines().empty());

    std::string text;
    const kScale& scale = kFigureScale;
    triangle.Describe(text, scale, settings);
    // A vertex grip and a middle whose index lies past the three pieces add nothing. Since the
    // text is appended to, it must still be empty when the valid middle is described below.
    triangle.DescribeGrip(text, scale, settings, 2, 1);
    triangle.DescribeGrip(text, scale, settings, 4, 7);
    EXPECT_EQ(text, "") << "the polygon has no description of its own";
    triangle.DescribeGrip(text, scale, settings, 4, 1);
    EXPECT_EQ(text, "Length: " + scale.FormatLengthForUser(1000, settings));
    EXPECT_EQ(triangle.GetNameId(), 57u);
    EXPECT_EQ(triangle.GetHintId(), 75u);
}

// ---- creation by mouse ---------------------------------------------------------------------

TEST_F(PolygonTest, CornersAreClickedAndTheRingClosesWhenEnded)
{
    // The distance is given in device units, so that closeness to the first corner means the same
    // on screen at any zoom. The click at (near, near) lies about 4.2 of them from the first
    // corner and closes the ring instead of adding a fourth vertex.
    const int near = RoundToInt(3 * sdc().m_dLogUnitsPerPixel); // 3 device units
    const struct {
        const char* name;
        std::vector<SPoint> clicks;
        int endCode;
        // TrackMouse returns 0 while creation goes on, 1 when it is abandoned and 2 when the
        // polygon is finished; two corners are not enough for a ring.
        int result;
        std::vector<SPoint> vertices;
    } cases[] = {
        {"three far corners", {{0, 0}, {800, 0}, {800, 600}}, kMouseEvent::kRightUp, 2, {{0, 0}, {800, 0}, {800, 600}}},
        {"the last corner on the first", {{0, 0}, {800, 0}, {800, 600}, {near, near}}, kMouseEvent::kEnterCaptured, 2,
         {{0, 0}, {800, 0}, {800, 600}}},
        {"two corners abandon", {{0, 0}, {800, 0}}, kMouseEvent::kRightUp, 1, {}},
        {"ended by the end of creation", {{0, 0}, {800, 0}, {0, 600}}, kMouseEvent::kEndCreation, 2,
         {{0, 0}, {800, 0}, {0, 600}}},
    };
    for (const auto& c : cases) {
        cfPolyg polygon = PolygonOf({{-50, -50}, {-10, -50}, {-10, -10}}); // replaced by the first click
        ksDrawTracker tracker;
        Recorder().Clear();
        for (const SPoint& click : c.clicks) {
            // The pointer wanders on its way to the corner.
            for (const SPoint& p : {SPoint(click.x + 37, click.y - 91), click}) {
                kMouseEvent move = Event(kMouseEvent::kMove, p);
                EXPECT_EQ(polygon.TrackMouse(move, tracker), 0);
            }
            kMouseEvent down = Event(kMouseEvent::kLeftDown, click, true);
            EXPECT_EQ(polygon.TrackMouse(down, tracker), 0);
            EXPECT_TRUE(m_window.capture);
        }
        // One more move leaves a band on screen for the end to erase. The place (400, 900) appears
        // in none of the expected rings: ending does not add a corner.
        kMouseEvent hover = Event(kMouseEvent::kMove, {400, 900});
        polygon.TrackMouse(hover, tracker);
        kMouseEvent end = Event(c.endCode, {400, 900});
        EXPECT_EQ(polygon.TrackMouse(end, tracker), c.result) << c.name;
        EXPECT_FALSE(m_window.capture) << c.name;
        if (c.result == 2) {
            EXPECT_EQ(Vertices(polygon), c.vertices) << c.name;
            ExpectRing(polygon, c.name);
        }
        // The band is drawn with the exclusive-or pen and every outline drawn is erased.
        std::map<std::string, int> drawn;
        for (const std::string& line : Lines())
            if (line.rfind("Polyline(", 0) == 0)
                ++drawn[line];
        EXPECT_FALSE(drawn.empty()) << c.name;
        // Drawing the same line twice with exclusive-or restores the screen, so an odd count for
        // one set of points means that a band was left behind.
        for (const auto& [line, times] : drawn)
            EXPECT_EQ(times % 2, 0) << c.name << ": " << line;
        EXPECT_FALSE(LinesStartingWith("SetROP2(7").empty()) << c.name;
    }
}

} // namespace
