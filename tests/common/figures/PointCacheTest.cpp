// The flattened outline cache: when it is made again, the Bezier flattening, vertex hit
// tests, bounds, split drawing and the street outline; and the owned figure list.
#include "FigureTestSupport.h"

#include "common/figures/kFigureList.h"
#include "common/figures/kPointCache.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/geometry/Matrix.h"

#include <memory>
#include <vector>

namespace {

// A chain that appends a fixed zig-zag and counts its flattenings.
class CountingChain
{
public:
    // Only appends, so clearing out the old points is left to the cache: its second fill in the
    // reloading test must still hold 4 points, not 8.
    void FlattenAll(SPointArray& points, double tol) const
    {
        ++flattenings;
        lastTolerance = tol;
        for (const SPoint& p : shape)
            points.AddPoint(p);
    }
    void Flatten(SPointArray& points, double tol) const { FlattenAll(points, tol); }
    void BuildOutline(SPointArray& points, double tol) const { FlattenAll(points, tol); }

    std::vector<SPoint> shape{{0, 0}, {10, 10}, {20, 0}, {30, 10}};
    mutable int flattenings = 0;
    mutable double lastTolerance = 0.0;
};

class FakeRect
{
public:
    SPoint GetCorner(int i) const { return corners[i]; }
    SPoint corners[4] = {{0, 10}, {0, 0}, {20, 0}, {20, 10}};
};

// SetFlatness(2), for example, stores 0.4 units a pixel, and 0.4 times 5 gives the 2 back. The
// value stays in the context, so later updates in the same test use it too.
class PointCacheTest : public FigureTest
{
protected:
    // The context's flatness is its units a pixel times the arc gap (5 pixels).
    void SetFlatness(double flatness) { sdc().m_dLogUnitsPerPixel = flatness / 5.0; }
};

// Only the same tolerance reuses the points: a coarser one flattens again, so a curve
// drawn after a finer device drew it is the curve a fresh flattening gives.
TEST_F(PointCacheTest, OnlyTheSameToleranceReusesTheCache)
{
    CountingChain chain;
    kPointCache cache;
    EXPECT_EQ(cache.dirty, 1);
    EXPECT_EQ(cache.tolerance, 2147483647.0);

    SetFlatness(2);
    ASSERT_DOUBLE_EQ(sdc().GetFlatness(), 2.0);
    // The counts are running totals on one cache, so the order of the steps matters: only the
    // first, coarser, finer, transformed and rotated steps add a flattening. The last also goes
    // from flatness 1 to 3, the tolerance checked after the loop.
    const struct {
        const char* name;
        std::function<void()> before;
        double flatness;
        int flattenings;
    } steps[] = {
        {"first", [] {}, 2, 1},
        {"the same", [] {}, 2, 1},
        {"coarser", [] {}, 5, 2},
        {"finer", [] {}, 1, 3},
        {"moved: still valid", [&] { cache.Offset(SSize(100, 0)); }, 1, 3},
        {"mirrored: still valid", [&] { cache.MirrorY(50); }, 1, 3},
        {"transformed", [&] { cache.Invalidate(); }, 1, 4},
        {"rotated", [&] { cache.InvalidateRotated(0.5, SPoint(1, 1)); }, 3, 5},
    };
    for (const auto& step : steps) {
        step.before();
        SetFlatness(step.flatness);
        cache.UpdateForPolyArc(chain, sdc());
        EXPECT_EQ(chain.flattenings, step.flattenings) << step.name;
        EXPECT_EQ(cache.dirty, 0) << step.name;
    }
    EXPECT_EQ(cache.tolerance, 3.0);
    EXPECT_EQ(chain.lastTolerance, 3.0);
    // Offsets and mirrors move the cached points themselves.
    kPointCache moved;
    moved.UpdateForEllipse(chain, sdc());
    // Index 1 starts at (10, 10), goes to (15, 5) with the offset and to (-15, 5) when mirrored
    // about x = 0. The order counts: mirrored first, it would end at (-5, 5).
    moved.Offset(SSize(5, -5));
    moved.MirrorX(0);
    EXPECT_EQ(moved.GetAt(1), SPoint(-15, 5));
}

TEST_F(PointCacheTest, ReloadingFillsTheJointsAndStaysDirty)
{
    CountingChain chain;
    kPointCache cache;
    // The setters flatten with the huge starting tolerance, so the points are only coarse, and
    // dirty stays 1 to make the next update flatten again at the real one.
    cache.SetFromPolyArc(chain);
    EXPECT_EQ(cache.GetSize(), 4);
    EXPECT_EQ(cache.dirty, 1);
    EXPECT_EQ(chain.lastTolerance, 2147483647.0);
    cache.SetFromPolygon(chain);
    EXPECT_EQ(cache.GetSize(), 4);
    cache.SetFromRectCorners(FakeRect());
    ASSERT_EQ(cache.GetSize(), 4);
    EXPECT_EQ(cache.GetAt(0), SPoint(0, 10));
    EXPECT_EQ(cache.GetAt(3), SPoint(20, 10));
    EXPECT_TRUE(cache.IsInside({10, 5}));
    EXPECT_FALSE(cache.IsInside({25, 5}));
    // This update clears dirty, so that the frame setter after it is seen to raise it again
    // instead of merely finding it set.
    cache.UpdateForRoundRect(chain, sdc());
    EXPECT_EQ(cache.dirty, 0);
    cache.SetFromEllipseFrame(FakeRect());
    EXPECT_EQ(cache.dirty, 1);
    EXPECT_EQ(cache.GetBounds(), SRect(0, 10, 20, 0));
}

TEST_F(PointCacheTest, ABezierFlatteningStaysWithinTheToleranceOfTheCurve)
{
    const struct {
        const char* name;
        std::vector<SPoint> controls;
        double flatness;
    } cases[] = {
        {"quadratic", {{0, 0}, {500, 800}, {1000, 0}}, 5},
        {"cubic, large", {{-90000, 40000}, {-20000, 160000}, {60000, -70000}, {110000, 30000}}, 40},
        {"degree 7", {{0, 0}, {50, 90}, {100, -40}, {150, 60}, {200, 0}, {250, 80}, {300, -20}, {350, 10}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SPointArray controls;
        for (const SPoint& p : c.controls)
            controls.AddPoint(p);
        SetFlatness(c.flatness);
        kPointCache cache;
        ASSERT_TRUE(cache.UpdateForBezier(controls, sdc()));
        EXPECT_EQ(cache.points.GetFirst(), controls.GetFirst());
        EXPECT_EQ(cache.points.GetLast(), controls.GetLast());
        // The step count comes from the straight distance between the end controls, not from the
        // curve's length, with at least 4. The quadratic's 2 * 1000 / 5 gives 400 steps; the
        // cubic's chord of about 200250 at flatness 40 gives 10012.
        const int steps = std::max(4, int(2 * controls.GetFirst().Distance(controls.GetLast()) / c.flatness));
        EXPECT_NEAR(cache.GetSize(), steps + 1, 1);
        // The true curve, sampled finely, never strays from the polyline by more than the
        // tolerance; every cached point lies on the curve up to its rounding.
        const int m = static_cast<int>(c.controls.size()) - 1;
        // De Casteljau's scheme: each round replaces neighbouring points by their blend at t until
        // one is left. Working upwards in place is fine because x[j + 1] still holds the previous
        // round's value when x[j] is written. For the quadratic at t = 0.5 the rounds give (250,
        // 400) and (750, 400), then (500, 400).
        auto curve = [&](double t) {
            std::vector<double> x, y;
            for (const SPoint& p : c.controls) {
                x.push_back(p.x);
                y.push_back(p.y);
            }
            for (int k = m; k > 0; --k)
                for (int j = 0; j < k; ++j) {
                    x[j] = (1 - t) * x[j] + t * x[j + 1];
                    y[j] = (1 - t) * y[j] + t * y[j + 1];
                }
            return std::pair<double, double>(x[0], y[0]);
        };
        for (int k = 0; k <= 500; ++k) {
            const double t = k / 500.0;
            const auto [x, y] = curve(t);
            const SPoint p(RoundToInt(x), RoundToInt(y));
            // The polyline's pieces around the same parameter.
            const int around = static_cast<int>(t * steps);
            double nearest = 1e300;
            // Only pieces close to this parameter are searched, so another part of the curve
            // passing nearby cannot hide a bad stretch. At t = 0.5 of the quadratic, around is 200
            // and pieces 198 to 203 are tried; the range is cut off at both ends of the line.
            for (int i = std::max(1, around - 2); i <= std::min(cache.GetSize() - 1, around + 3); ++i)
                nearest = std::min(nearest, DistanceToSegment(p, cache.GetAt(i - 1), cache.GetAt(i)));
            EXPECT_LE(nearest, c.flatness + 1.5);
        }
        // Each cached point is the curve at its step, brought toward the reference by
        // less than a unit per coordinate.
        double t = 0.0;
        // The first and last points are left out, as they were compared exactly above. The extra
        // 1e-6 allows for the error that builds up in t.
        for (int i = 1; i + 1 < cache.GetSize(); ++i) {
            t += 1.0 / steps;
            const auto [x, y] = curve(t);
            EXPECT_LE(std::fabs(x - cache.GetAt(i).x), 1.0 + 1e-6);
            EXPECT_LE(std::fabs(y - cache.GetAt(i).y), 1.0 + 1e-6);
        }
    }
}

TEST_F(PointCacheTest, BezierEdgeCases)
{
    SetFlatness(5);
    // Three coinciding points: 4 steps, the point five times, the last not again.
    kPointCache same;
    same.UpdateForQuadBezier({7, 7}, {7, 7}, {7, 7}, sdc());
    EXPECT_EQ(same.GetSize(), 5);

    // More control points than the weight table holds are refused, as is none.
    SPointArray many;
    for (int i = 0; i < 21; ++i)
        many.AddPoint(SPoint(i * 10, i % 2 * 10));
    kPointCache refused;
    // Filled first with a valid curve, so that the unchanged size shows that a refused call leaves
    // the old points in place.
    refused.UpdateForQuadBezier({0, 0}, {5, 5}, {10, 0}, sdc());
    const int before = refused.GetSize();
    EXPECT_FALSE(refused.UpdateForBezier(many, sdc()));
    EXPECT_FALSE(refused.UpdateForBezier(SPointArray(), sdc()));
    EXPECT_EQ(refused.GetSize(), before);
    // Twenty control points are accepted where 21 were not. The cache still holds the earlier
    // curve at the same flatness, so it is invalidated to make the update flatten.
    many.SetSize(20);
    refused.Invalidate();
    EXPECT_TRUE(refused.UpdateForBezier(many, sdc()));

    // A context without a tolerance cannot ask for endless points.
    SetFlatness(0);
    kPointCache bounded;
    // The chord is 2000 and the flatness 0, so the division sets no limit and kMaxBezierSteps has
    // to. The 2 added in the check leaves room for the first point and a closing end point.
    bounded.UpdateForQuadBezier({0, 0}, {1000, 1000}, {2000, 0}, sdc());
    EXPECT_GT(bounded.GetSize(), 1000);
    EXPECT_LE(bounded.GetSize(), kPointCache::kMaxBezierSteps + 2);
}

TEST_F(PointCacheTest, VertexQueriesAndTheEmptyCache)
{
    kPointCache empty;
    EXPECT_EQ(empty.NearestVertexDistance({3, 4}), 2147483647.0);
    EXPECT_EQ(empty.GetBounds(), SRect(0, 0, 0, 0));
    EXPECT_FALSE(empty.HitTest({0, 0}, 1000));
    EXPECT_EQ(empty.points.GetFirst(), SPoint(0, 0));
    EXPECT_EQ(empty.points.GetLast(), SPoint(0, 0));

    SPointArray points;
    points.AddPoint({0, 0});
    points.AddPoint({1000, 0});
    points.AddPoint({1000, -300});
    const kPointCache cache(points);
    EXPECT_EQ(cache.dirty, 1);
    EXPECT_EQ(cache.tolerance, 2147483647.0);
    // Only the vertices are hit: the middle of a long stretch is not.
    EXPECT_FALSE(cache.HitTest({500, 0}, 3));
    // The distance to (1000, 0) is the root of 8, about 2.83. The next two checks lie exactly 3
    // away: 2.5 misses and 3.0 hits, so the limit itself counts as a hit.
    EXPECT_TRUE(cache.HitTest({998, 2}, 3));
    EXPECT_FALSE(cache.HitTest({997, 0}, 2.5));
    EXPECT_TRUE(cache.HitTest({997, 0}, 3.0));
    EXPECT_NEAR(cache.NearestVertexDistance({1000, -290}), 10.0, 1e-12);
    EXPECT_EQ(cache.GetBounds(), SRect(0, 0, 1000, -300));

    kPointCache copy;
    copy.Assign(cache);
    EXPECT_EQ(copy.GetSize(), 3);
    copy.Reset();
    EXPECT_EQ(copy.GetSize(), 0);
    EXPECT_EQ(copy.tolerance, 2147483647.0);
    EXPECT_EQ(cache.GetSize(), 3);
}

TEST_F(PointCacheTest, SplitDrawingStartsAtBothEnds)
{
    auto pointsOf = [](int n) {
        std::vector<SPoint> points;
        for (int i = 0; i < n; ++i)
            points.push_back(SPoint(i * 10, i % 2 * 7));
        return points;
    };
    auto cacheOf = [&](int n) {
        SPointArray array;
        for (const SPoint& p : pointsOf(n))
            array.AddPoint(p);
        return kPointCache(array);
    };
    // The primitives drawing the cache records, and those the expected calls record.
    auto primitives = [&] {
        std::vector<std::string> out;
        // Searching back from position 0 makes rfind a prefix test. "Poly" takes in both Polyline
        // and Polygon, and whatever else the recorder holds drops out.
        for (const std::string& line : Lines())
            if (line.rfind("MoveTo", 0) == 0 || line.rfind("LineTo", 0) == 0 || line.rfind("Poly", 0) == 0)
                out.push_back(line);
        return out;
    };
    auto drawn = [&](int n, bool split) {
        Recorder().Clear();
        cacheOf(n).Draw(sdc(), split);
        return primitives();
    };
    auto expected = [&](const std::function<void(const std::vector<SPoint>&)>& calls, int n) {
        Recorder().Clear();
        calls(pointsOf(n));
        return primitives();
    };
    auto polyline = [&](const std::vector<SPoint>& p) { sdc().Polyline(p.data(), static_cast<int>(p.size())); };

    EXPECT_TRUE(drawn(1, true).empty());
    EXPECT_EQ(drawn(3, false), expected(polyline, 3));
    // A solid pen: two runs, each from an end; the middle piece belongs to both.
    const struct {
        int n;
        std::vector<int> first; // moves to the first index, then lines to the rest
        // With 5 points the runs go 0 to 3 and 4 down to 2, so the piece between 2 and 3 is drawn
        // twice, once each way. With 2 points the single piece is drawn from both ends.
        std::vector<int> second;
    } solid[] = {{2, {0, 1}, {1, 0}}, {5, {0, 1, 2, 3}, {4, 3, 2}}, {6, {0, 1, 2, 3, 4}, {5, 4, 3}}};
    for (const auto& c : solid) {
        const auto lines = expected(
            [&](const std::vector<SPoint>& p) {
                for (const auto* run : {&c.first, &c.second}) {
                    sdc().MoveTo(p[run->front()]);
                    for (size_t i = 1; i < run->size(); ++i)
                        sdc().LineTo(p[(*run)[i]]);
                }
            },
            c.n);
        EXPECT_EQ(drawn(c.n, true), lines) << c.n << " points";
    }

    // A dashed pen: two polylines, the first half from the start, the second from the end.
    PenRec dashed;
    // The dashes come from dashStyle and dashUnit, while lopnStyle stays PS_SOLID. The pen remains
    // selected once chosen, so the solid cases have to come before this.
    dashed.pen.lopnStyle = PS_SOLID;
    dashed.pen.lopnWidth.x = 10;
    dashed.dashStyle = 1;
    dashed.dashUnit = 10;
    sdc().SelectPenRec(dashed);
    const auto dashedLines = expected(
        [&](const std::vector<SPoint>& p) {
            polyline(std::vector<SPoint>(p.begin(), p.begin() + 4));
            // Four points from the front are 0 to 3 and three from the back are 4, 3, 2: the same
            // runs as for a solid pen, each now a single Polyline call.
            polyline(std::vector<SPoint>(p.rbegin(), p.rbegin() + 3));
        },
        5);
    EXPECT_EQ(drawn(5, true), dashedLines);

    Recorder().Clear();
    cacheOf(5).DrawPolygon(sdc());
    kPointCache().DrawPolygon(sdc());
    EXPECT_EQ(LinesStartingWith("Polygon").size(), 1u);
}

TEST_F(PointCacheTest, AStreetOutlineRunsOutAlongOneEdgeAndBackAlongTheOther)
{
    const olLn first({0, 10}, {100, 10});
    const olLn last({0, -10}, {100, -10});
    kPointCache cache;
    // The second edge is added back to front, so the four corners make a ring 20 wide. Added
    // forwards, the outline would cross itself.
    cache.UpdateForStreet(&first, &last, sdc());
    ASSERT_EQ(cache.GetSize(), 4);
    EXPECT_EQ(cache.GetAt(0), SPoint(0, 10));
    EXPECT_EQ(cache.GetAt(1), SPoint(100, 10));
    EXPECT_EQ(cache.GetAt(2), SPoint(100, -10));
    EXPECT_EQ(cache.GetAt(3), SPoint(0, -10));
    EXPECT_EQ(cache.dirty, 1);
    EXPECT_TRUE(cache.IsInside({50, 0}));

    const olArc curb({0, 0}, {0, 200}, olArc::kCounterClockwise, {0, 100});
    cache.UpdateForStreet(&curb, &first, sdc());
    EXPECT_GT(cache.GetSize(), 4);
    cache.UpdateForStreet(&first, nullptr, sdc());
    EXPECT_EQ(cache.GetSize(), 0);
}

TEST_F(PointCacheTest, TheToleranceIsStoredAsEightRawBytes)
{
    kPointCache cache;
    cache.tolerance = 2.5;
    const Bytes bytes = StoreBytes([&](CArchive& ar) { cache.SerializeTolerance(ar); });
    EXPECT_EQ(bytes, LeBytes(2.5));
    kPointCache read;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { read.SerializeTolerance(ar); }), 0u);
    EXPECT_EQ(read.tolerance, 2.5);
    // Seven bytes are one short of a double, so the read runs past the end and throws.
    EXPECT_THROW(LoadBytes(Bytes(7, 0), [&](CArchive& ar) { read.SerializeTolerance(ar); }), CArchiveException);
}

// --- figure list ---------------------------------------------------------------------------

TEST_F(PointCacheTest, AFigureListCombinesItsMembers)
{
    kFigureList list;
    EXPECT_EQ(list.GetBounds(), SRect(0, 0, 0, 0));
    EXPECT_EQ(list.Distance({1, 1}), 2147483647.0);
    EXPECT_FALSE(list.HitTest({0, 0}, 10));

    list.AddTail(new olLn({0, 0}, {100, 0}));
    list.AddTail(new olLn({500, 500}, {500, 500})); // no extent: left out of the bounds
    // Counter-clockwise from the left end to the right one, with y up, this half circle of radius
    // 50 dips to y = -50. That gives the bounds their bottom and puts (250, -40) 10 away from it.
    list.AddTail(new olArc({200, 0}, {300, 0}, olArc::kCounterClockwise, {250, 0}));
    list.AddTail(nullptr);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetBounds(), SRect(0, 0, 300, -50));
    EXPECT_EQ(list.GetDrawBounds(sdc(), FALSE), SRect(0, 0, 300, -50));
    EXPECT_NEAR(list.Distance({250, -40}), 10, 1e-9);
    EXPECT_TRUE(list.HitTest({250, -49}, 2));
    EXPECT_FALSE(list.IsInside({50, 0}));

    Recorder().Clear();
    list.Draw(sdc());
    EXPECT_EQ(LinesStartingWith("MoveTo").front(), "MoveTo(0,0)");

    kFigureList copy;
    copy.AddTail(new olLn({1, 1}, {2, 2}));
    // Replaces the line the copy already had, hence 3 members and not 4.
    copy.CopyFrom(list);
    ASSERT_EQ(copy.GetCount(), 3);
    // After the move by 1000, the half turn about (1150, 0) and the mirrors about x = 1150 and y =
    // 0 undo each other, so the bounds end at 1000 to 1300. The unchanged bounds of the source
    // show that CopyFrom made figures of its own.
    copy.Offset(SSize(1000, 0));
    copy.Rotate(kPi, SPoint(1150, 0));
    copy.MirrorX(1150);
    copy.MirrorY(0);
    Matrix identity(3, 3);
    for (UINT i = 0; i < 3; ++i)
        identity.At(i, i) = 1.0;
    copy.Transform(identity);
    EXPECT_EQ(copy.GetBounds(), SRect(1000, 0, 1300, -50));
    EXPECT_EQ(list.GetBounds(), SRect(0, 0, 300, -50));
    copy.DeleteAll();
    EXPECT_TRUE(copy.IsEmpty());
}

} // namespace
