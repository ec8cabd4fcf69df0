/*
 * Builds, moves, tests and draws the vertex list that stands in for a curved outline. A figure's
 * flattening arrives through Refresh and control points through UpdateForBezier; both ask
 * NeedsRefresh first, empty the list, append new vertices and clear the dirty flag last.
 * UpdateForStreet skips that check, rebuilds each time and leaves the flag set. Queries and
 * drawing read whatever vertices are present without looking at the flag, so after a change of
 * shape an update must come before them.
 */
#include "kPointCache.h"

#include "PointReserve.h"
#include "outlineFigure.h"

#include "common/context/Sdc.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/base/CArchive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A coordinate brought to an integer toward the reference: down from above it, up
// from below.
int TowardReference(double value, int reference)
{
    // With a reference of 50, 99.9 becomes 99 and 0.1 becomes 1, so rounding pulls a point inward
    // and does not push it outside the curve's extent.
    return TruncateToInt(value > reference ? std::floor(value) : std::ceil(value));
}

} // namespace

kPointCache::kPointCache(const SPointArray& source) : points(source)
{
}

kPointCache::kPointCache(const kPointCache& other) : CObject(other)
{
    Assign(other);
}

kPointCache& kPointCache::operator=(const kPointCache& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

void kPointCache::Assign(const kPointCache& other)
{
    if (this == &other)
        return;
    points = other.points;
    dirty = other.dirty;
    tolerance = other.tolerance;
}

void kPointCache::Reset()
{
    points.RemoveAll();
    dirty = 1;
    tolerance = kNoTolerance;
}

bool kPointCache::NeedsRefresh(double newTolerance) const
{
    // Points flattened finer for another device are not what this one flattens: kept only
    // for the same tolerance, so that a kept curve draws as a fresh one would.
    return dirty != 0 || newTolerance != tolerance;
}

void kPointCache::Refresh(Sdc& dc, const std::function<void(SPointArray&, double)>& flatten)
{
    const double flatness = dc.GetFlatness();
    if (!NeedsRefresh(flatness))
        return;
    tolerance = flatness;
    points.RemoveAll();
    flatten(points, flatness);
    dirty = 0;
}

void kPointCache::UpdateForStreet(const outlineFigure* firstEdge, const outlineFigure* lastEdge, Sdc& dc)
{
    Reset();
    if (!firstEdge || !lastEdge)
        return;
    // Both edges are flattened at the same flatness over their full length, so the two sides of
    // the outline match in detail.
    const double flatness = dc.GetFlatness();
    firstEdge->AppendPoints(points, flatness, 0.0, firstEdge->GetLength());
    SPointArray back;
    lastEdge->AppendPoints(back, flatness, 0.0, lastEdge->GetLength());
    ReservePoints(points, back.GetSize());
    // The last edge is walked from its end to its start, which makes the two sides one continuous
    // loop for the polygon test.
    for (int i = back.GetSize() - 1; i >= 0; --i)
        points.AddPoint(back[i]);
}

void kPointCache::UpdateForQuadBezier(const SPoint& p0, const SPoint& p1, const SPoint& p2, Sdc& dc)
{
    UpdateForQuadBezier(p0, p1, p2, dc.GetFlatness());
}

void kPointCache::UpdateForQuadBezier(const SPoint& p0, const SPoint& p1, const SPoint& p2, double flatness)
{
    SPointArray controls;
    controls.AddPoint(p0);
    controls.AddPoint(p1);
    controls.AddPoint(p2);
    UpdateForBezier(controls, flatness);
}

bool kPointCache::UpdateForBezier(const SPointArray& controlPoints, Sdc& dc)
{
    return UpdateForBezier(controlPoints, dc.GetFlatness());
}

bool kPointCache::UpdateForBezier(const SPointArray& controlPoints, double flatness)
{
    const int count = controlPoints.GetSize();
    // The weights live in a table of 20 rows; nothing to flatten without a point.
    if (count < 1 || count > kMaxBezierPoints)
        return false;
    // The control points are not compared with those used before, so whoever moves one must mark
    // the cache dirty or the old curve is kept.
    if (!NeedsRefresh(flatness))
        return true;
    tolerance = flatness;
    points.RemoveAll();

    const SPoint first = controlPoints.GetFirst();
    const SPoint last = controlPoints.GetLast();
    const double chord = first.Distance(last);
    // Bounded so that a tolerance of nothing cannot ask for endless points.
    const double wanted = std::min(2.0 * chord / flatness, static_cast<double>(kMaxBezierSteps));
    // The step count grows with the chord: a chord of 1000 at flatness 10 gives 200 steps. Four is
    // the least, which also covers a curve whose ends coincide and whose chord is 0.
    const int steps = std::max(TruncateToInt(wanted), 4);
    const double dt = 1.0 / steps;
    const int degree = count - 1;
    const SPoint reference = Midpoint(last, first);

    // Room for the first point, one point for each step and the exact last point that may follow.
    ReservePoints(points, steps + 2);
    points.AddPoint(first);
    std::array<double, kMaxBezierPoints> weights{};
    double t = 0.0;
    for (int step = 0; step < steps; ++step) {
        t += dt;
        // Weights of degree k from those of degree k - 1, in place from the top down.
        weights[0] = 1.0;
        for (int k = 1; k <= degree; ++k) {
            // For three control points at t = 0.5, degree 1 gives 0.5, 0.5 and degree 2 gives
            // 0.25, 0.5, 0.25. Going downward matters: each weight needs its lower neighbour's
            // value from the previous degree.
            weights[k] = t * weights[k - 1];
            for (int j = k - 1; j >= 1; --j)
                weights[j] = (1.0 - t) * weights[j] + t * weights[j - 1];
            weights[0] = (1.0 - t) * weights[0];
        }
        double x = 0.0;
        double y = 0.0;
        for (int j = 0; j <= degree; ++j) {
            x += weights[j] * controlPoints[j].x;
            y += weights[j] * controlPoints[j].y;
        }
        points.AddPoint(SPoint(TowardReference(x, reference.x), TowardReference(y, reference.y)));
    }
    // The summed t may stop just short of 1 and the rounding goes inward, so the final step can
    // land a unit away from the true end.
    if (points.GetLast() != last)
        points.AddPoint(last);
    dirty = 0;
    return true;
}

void kPointCache::Invalidate(int)
{
    // Points and tolerance stay as they are; queries made before the next update still see the old
    // outline.
    dirty = 1;
}

void kPointCache::InvalidateRotated(double, const SPoint&)
{
    dirty = 1;
}

void kPointCache::Offset(const SSize& size)
{
    // A shift does not alter how closely the vertices follow the curve, so the stored tolerance
    // still holds.
    for (int i = 0; i < points.GetSize(); ++i)
        points[i].Offset(size);
}

void kPointCache::MirrorX(int x)
{
    for (int i = 0; i < points.GetSize(); ++i)
        points[i].MirrorX(x);
}

void kPointCache::MirrorY(int y)
{
    for (int i = 0; i < points.GetSize(); ++i)
        points[i].MirrorY(y);
}

bool kPointCache::IsInside(const SPoint& point) const
{
    return PointInPointArray(point, points);
}

bool kPointCache::HitTest(const SPoint& point, double tol) const
{
    // The nearness test of points, with the tolerance kept as a real number.
    for (int i = 0; i < points.GetSize(); ++i) {
        const SPoint& p = points[i];
        const double dx = std::fabs(static_cast<double>(p.x) - point.x);
        const double dy = std::fabs(static_cast<double>(p.y) - point.y);
        // The two box comparisons reject far points before the circle test. With tol 5, an offset
        // of (4, 3) hits because 25 <= 25, while (4, 4) passes the box but fails with 32.
        if (dx <= tol && dy <= tol && dx * dx + dy * dy <= tol * tol)
            return true;
    }
    return false;
}

double kPointCache::NearestVertexDistance(const SPoint& point) const
{
    double nearest = kNoTolerance;
    for (int i = 0; i < points.GetSize(); ++i)
        nearest = std::min(nearest, point.Distance(points[i]));
    return nearest;
}

SRect kPointCache::GetBounds() const
{
    if (points.IsEmpty())
        return SRect(0, 0, 0, 0);
    // Starting from the first vertex keeps the origin out of the bounds unless the outline reaches
    // it.
    SRect bounds(points[0]);
    for (int i = 1; i < points.GetSize(); ++i)
        bounds.Include(points[i]);
    return bounds;
}

void kPointCache::Draw(Sdc& dc, bool split) const
{
    const int n = points.GetSize();
    if (n < 2)
        return;
    if (!split) {
        dc.Polyline(points.GetData(), n);
        return;
    }
    if (dc.GetPen().dashStyle == 0) {
        // Two halves from either end; the middle segment belongs to both.
        const int k = std::min(n - 1, n / 2 + 1);
        dc.MoveTo(points[0]);
        for (int i = 1; i <= k; ++i)
            dc.LineTo(points[i]);
        dc.MoveTo(points[n - 1]);
        for (int i = n - 2; i >= k - 1; --i)
            dc.LineTo(points[i]);
        return;
    }
    // The same split as whole polylines: 5 points give 0 to 3 here and 4, 3, 2 below.
    dc.Polyline(points.GetData(), std::min(n, n / 2 + 2));
    std::vector<SPoint> back;
    back.reserve(static_cast<size_t>(n - n / 2));
    for (int i = n - 1; i >= n / 2; --i)
        back.push_back(points[i]);
    dc.Polyline(back.data(), static_cast<int>(back.size()));
}

void kPointCache::DrawPolygon(Sdc& dc) const
{
    if (!points.IsEmpty())
        dc.Polygon(points.GetData(), points.GetSize());
}

void kPointCache::SerializeTolerance(CArchive& ar)
{
    // Only the tolerance is stored; loading leaves the points and the dirty flag untouched.
    if (ar.IsStoring())
        ar << tolerance;
    else
        ar >> tolerance;
}
