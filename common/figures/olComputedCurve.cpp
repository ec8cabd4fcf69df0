/*
 * Answers the questions asked of a figure about drawing, measuring, hit-testing and intersecting
 * by passing them on to the member curve, with arguments and results unchanged. Nothing here
 * recomputes curve, so it has to be up to date before a call. The cursor and the refusal to edit
 * an end point are the two answers given without it.
 */
#include "olComputedCurve.h"

namespace {

constexpr UINT kCursorId = 145;

} // namespace

void olComputedCurve::Describe(std::string& text, const kScale& scale) const
{
    curve.Describe(text, scale);
}

bool olComputedCurve::HitTest(const SPoint& point, double tolerance) const
{
    return curve.HitTest(point, tolerance);
}

double olComputedCurve::Distance(const SPoint& point) const
{
    return curve.Distance(point);
}

// Covers curve alone; a figure that also shows its base has to add that box itself, as
// olOffsetArc::GetBounds does with a union.
SRect olComputedCurve::GetBounds() const
{
    return curve.GetBounds();
}

HCURSOR olComputedCurve::GetCursor() const
{
    return LoadResourceCursor(kCursorId);
}

void olComputedCurve::Draw(Sdc& dc)
{
    curve.Draw(dc);
}

SPoint olComputedCurve::GetStart() const
{
    return curve.GetStart();
}

SPoint olComputedCurve::GetEnd() const
{
    return curve.GetEnd();
}

SPoint olComputedCurve::GetMidpoint() const
{
    return curve.GetMidpoint();
}

// Measured on the same curve as PointAtDistance and DistanceAlong, so that distances can be passed
// between the three.
double olComputedCurve::GetLength() const
{
    return curve.GetLength();
}

bool olComputedCurve::IsStraight() const
{
    return curve.IsStraight();
}

SPoint olComputedCurve::PointAtDistance(double distance) const
{
    return curve.PointAtDistance(distance);
}

SPoint olComputedCurve::OffsetPerpendicular(const SPoint& point, double distance) const
{
    return curve.OffsetPerpendicular(point, distance);
}

SPoint olComputedCurve::PointAndAngleAt(double distance, double offset, double* angle) const
{
    return curve.PointAndAngleAt(distance, offset, angle);
}

SPoint olComputedCurve::NearestPoint(const SPoint& point) const
{
    return curve.NearestPoint(point);
}

double olComputedCurve::DistanceAlong(const SPoint& point) const
{
    return curve.DistanceAlong(point);
}

void olComputedCurve::AppendPoints(SPointArray& points, double tol, double from, double to) const
{
    curve.AppendPoints(points, tol, from, to);
}

outlineFigure* olComputedCurve::ParallelCopy(int distance) const
{
    return curve.ParallelCopy(distance);
}

int olComputedCurve::IntersectWithPolyArc(const outlineFigure& chain, kIntersectColl& collector, bool swapped) const
{
    return curve.IntersectWithPolyArc(chain, collector, swapped);
}

int olComputedCurve::IntersectWithArc(const olArc& arc, kIntersectColl& collector, bool swapped) const
{
    return curve.IntersectWithArc(arc, collector, swapped);
}

int olComputedCurve::IntersectWithLine(const olLn& line, kIntersectColl& collector, bool swapped) const
{
    return curve.IntersectWithLine(line, collector, swapped);
}

// swapped goes on unflipped, because curve takes this figure's own place in the pair;
// olLn::Intersect flips it because there the two figures change places.
int olComputedCurve::Intersect(const outlineFigure& other, kIntersectColl& collector, bool swapped) const
{
    return curve.Intersect(other, collector, swapped);
}

// Refuses every point without opening a dialog.
bool olComputedCurve::EditEndPoint(const SPoint&)
{
    return false;
}
