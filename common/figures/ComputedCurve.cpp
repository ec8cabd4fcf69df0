/*
 * Answers the questions an outline figure is asked by forwarding them to the computed chain, with
 * arguments and results passed through unchanged. Nothing here rebuilds or checks the chain, so a
 * derived class has to bring it up to date before any of these methods is called. Only the cursor
 * and the end-point edit are answered without the chain.
 */
#include "ComputedCurve.h"

namespace {

constexpr UINT kCurveCursorId = 145;

} // namespace

void ComputedCurve::Describe(std::string& text, const kScale& scale, kSettings& settings) const
{
    curve.Describe(text, scale, settings);
}

bool ComputedCurve::HitTest(const SPoint& point, double tolerance) const
{
    return curve.HitTest(point, tolerance);
}

double ComputedCurve::Distance(const SPoint& point) const
{
    return curve.Distance(point);
}

SRect ComputedCurve::GetBounds() const
{
    return curve.GetBounds();
}

HCURSOR ComputedCurve::GetCursor() const
{
    // The cursor is the figure's own rather than the chain's, so figures that do not override this
    // share one cursor.
    return LoadResourceCursor(kCurveCursorId);
}

void ComputedCurve::Draw(Sdc& dc)
{
    curve.Draw(dc);
}

SPoint ComputedCurve::GetStart() const
{
    return curve.GetStart();
}

SPoint ComputedCurve::GetEnd() const
{
    return curve.GetEnd();
}

SPoint ComputedCurve::GetMidpoint() const
{
    return curve.GetMidpoint();
}

double ComputedCurve::GetLength() const
{
    return curve.GetLength();
}

bool ComputedCurve::IsStraight() const
{
    return curve.IsStraight();
}

SPoint ComputedCurve::PointAtDistance(double distance) const
{
    return curve.PointAtDistance(distance);
}

SPoint ComputedCurve::OffsetPerpendicular(const SPoint& point, double distance) const
{
    return curve.OffsetPerpendicular(point, distance);
}

SPoint ComputedCurve::PointAndAngleAt(double distance, double offset, double* angle) const
{
    return curve.PointAndAngleAt(distance, offset, angle);
}

SPoint ComputedCurve::NearestPoint(const SPoint& point) const
{
    return curve.NearestPoint(point);
}

double ComputedCurve::DistanceAlong(const SPoint& point) const
{
    return curve.DistanceAlong(point);
}

void ComputedCurve::AppendPoints(SPointArray& points, double tol, double from, double to) const
{
    // The range from..to is measured along the computed chain, not along the data it was built
    // from; the same holds for the distances in the other path methods.
    curve.AppendPoints(points, tol, from, to);
}

outlineFigure* ComputedCurve::ParallelCopy(int distance) const
{
    return curve.ParallelCopy(distance);
}

int ComputedCurve::IntersectWithPolyArc(const outlineFigure& chain, kIntersectColl& collector, bool swapped) const
{
    // The chain takes this figure's place in the same role, so the swapped flag goes on as it
    // came; inverting it here would exchange the two parties in the collected results.
    return curve.IntersectWithPolyArc(chain, collector, swapped);
}

int ComputedCurve::IntersectWithArc(const olArc& arc, kIntersectColl& collector, bool swapped) const
{
    return curve.IntersectWithArc(arc, collector, swapped);
}

int ComputedCurve::IntersectWithLine(const olLn& line, kIntersectColl& collector, bool swapped) const
{
    return curve.IntersectWithLine(line, collector, swapped);
}

int ComputedCurve::Intersect(const outlineFigure& other, kIntersectColl& collector, bool swapped) const
{
    return curve.Intersect(other, collector, swapped);
}

bool ComputedCurve::EditEndPoint(const kEnvironment&, const SPoint&)
{
    // Refusing leaves the chain and the figure's data unchanged; an end point set on the chain
    // alone would be lost at its next rebuild.
    return false;
}
