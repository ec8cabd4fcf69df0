/*
 * Implements the straight segment, whose whole state is its two end points; length, direction,
 * bounds and distances are worked out from them on each call, so an edit needs no recomputing
 * afterwards. Positions along the segment come from PointAtDistance and sideways shifts from
 * OffsetPerpendicular, and PointAndAngleAt and ParallelCopy build on these. Intersections are
 * dispatched twice: Intersect passes the segment to the other figure, which then calls the routine
 * for its own kind.
 */
#include "olLn.h"

#include "kIntersectColl.h"
#include "olArc.h"

#include "common/application/CPointPositionDlg.h"
#include "common/context/Sdc.h"
#include "common/context/kSquareHandle.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SVector.h"
#include "platform/base/CArchive.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(olLn, outlineFigure, 1)

namespace {

constexpr UINT kLineNameId = 31;
constexpr UINT kLineHintId = 68;
constexpr UINT kLineCursorId = 97;
constexpr int kGripCursorPriority = 3;
constexpr BYTE kLineVersion = 1;

} // namespace

olLn::olLn(const SPoint& startPoint, const SPoint& endPoint) : start(startPoint), end(endPoint)
{
}

void olLn::SetEnds(const olLn& other)
{
    start = other.start;
    end = other.end;
}

void olLn::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kLineVersion;
        start.Store(ar);
        end.Store(ar);
        return;
    }
    BYTE version = 0;
    // The byte has to be consumed even though its value is not used, or both points would be read
    // one byte off.
    ar >> version; // any version reads the same
    // Both points are read aside first, so a read that throws leaves the segment as it was.
    SPoint a;
    SPoint b;
    a.Load(ar);
    b.Load(ar);
    start = a;
    end = b;
}

void olLn::AppendGeometryKey(std::vector<std::uint64_t>& key) const
{
    if (StartGeometryKey(RUNTIME_CLASS(olLn), key))
        key.insert(key.end(), {KeyWord(start), KeyWord(end)});
}

UINT olLn::GetNameId() const
{
    return kLineNameId;
}

UINT olLn::GetHintId() const
{
    return kLineHintId;
}

// A tolerance of 2.3 gives n = 3, so corners at x 4 and 10 accept x from 1 to 13. A tolerance that
// is not a number widens nothing, and the clamp comes before the cast because converting an
// out-of-range double to an integer is undefined.
bool olLn::InWidenedBox(const SPoint& corner1, const SPoint& corner2, double tolerance, const SPoint& point)
{
    // Wider than any coordinate distance: saturating keeps the arithmetic in range.
    const double rounded = std::ceil(tolerance);
    const long long n = std::isnan(rounded) ? 0 : static_cast<long long>(std::clamp(rounded, -8.0e9, 8.0e9));
    const long long left = std::min(corner1.x, corner2.x) - n;
    const long long right = std::max(corner1.x, corner2.x) + n;
    const long long bottom = std::min(corner1.y, corner2.y) - n;
    const long long top = std::max(corner1.y, corner2.y) + n;
    return left <= point.x && point.x <= right && bottom <= point.y && point.y <= top;
}

// The box is a cheap first test. Its margin is rounded up, so it turns away no point that the
// exact distance would accept.
bool olLn::HitTest(const SPoint& point, double tolerance) const
{
    return InWidenedBox(start, end, tolerance, point) && Distance(point) <= tolerance;
}

double olLn::Distance(const SPoint& point) const
{
    return DistanceToSegment(point, start, end);
}

void olLn::CreateHandles(Sdc& dc, kHandleList& list) const
{
    list.push_back(std::make_unique<kSquareHandle>(start, start, 0, IDC_CROSS, kGripCursorPriority, 0, dc));
    list.push_back(std::make_unique<kSquareHandle>(end, end, 0, IDC_CROSS, kGripCursorPriority, 0, dc));
}

SRect olLn::GetBounds() const
{
    return SRect(start, end);
}

kFigure* olLn::Clone() const
{
    return new olLn(*this);
}

HCURSOR olLn::GetCursor() const
{
    return LoadResourceCursor(kLineCursorId);
}

// The match is exact, with no tolerance. When both ends coincide the start wins, and on a miss the
// outputs are left untouched.
bool olLn::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double&) const
{
    if (point == start)
        gripKind = kGripStart;
    else if (point == end)
        gripKind = kGripEnd;
    else
        return false;
    gripIndex = 0;
    return true;
}

void olLn::MapPoints(const std::function<void(SPoint&)>& map)
{
    // Both or neither: a failing map (a matrix that throws) leaves the segment as it was.
    SPoint a = start;
    SPoint b = end;
    map(a);
    map(b);
    start = a;
    end = b;
}

void olLn::Draw(Sdc& dc)
{
    dc.MoveTo(start);
    dc.LineTo(end);
}

void olLn::MoveGrip(const SPoint& point, int gripKind, int, double)
{
    if (gripKind == kGripStart)
        SetStart(point);
    else if (gripKind == kGripEnd)
        SetEnd(point);
}

SPoint olLn::GetStart() const
{
    return start;
}

SPoint olLn::GetEnd() const
{
    return end;
}

SPoint olLn::GetMidpoint() const
{
    return Midpoint(start, end);
}

double olLn::GetLength() const
{
    return start.Distance(end);
}

bool olLn::IsStraight() const
{
    return true;
}

// Distance 0 gives back the stored start without any arithmetic.
SPoint olLn::PointAtDistance(double distance) const
{
    SPoint p = start;
    if (distance != 0.0)
        p.MoveToward(end, distance);
    return p;
}

SPoint olLn::OffsetPerpendicular(const SPoint& point, double distance) const
{
    // A segment without length has no normal: the point stays.
    if (!(distance <= -1.0 || distance >= 1.0) || start == end)
        return point;
    // The normal is as long as the segment, so the division scales it to the wanted distance: for
    // a segment of length 10 and distance 5 the factor is 0.5. A negative distance turns it to the
    // right side.
    SVector normal = start.VectorTo(end).Perpendicular();
    normal.Scale(distance / normal.Length());
    SPoint moved = point;
    moved.Offset(normal);
    return moved;
}

SPoint olLn::PointAndAngleAt(double distance, double offset, double* angle) const
{
    SPoint p = PointAtDistance(distance);
    if (offset != 0.0)
        p = OffsetPerpendicular(p, offset);
    // The angle is that of the segment, whatever the offset, and may be left out by passing null.
    // A quarter turn becomes three quarters, while 0 stays 0 instead of becoming a full turn.
    if (angle) {
        // The direction angle grows clockwise; the answer is counter-clockwise.
        const double a = DirectionAngle(start, end);
        *angle = a != 0.0 ? k2Pi - a : a;
    }
    return p;
}

SPoint olLn::NearestPoint(const SPoint& point) const
{
    return ClosestPointOnSegment(point, start, end);
}

// This is the direct distance from the start, not that of the foot on the line: from (0, 0) to
// (10, 0), the point (3, 4) gives 5, not 3. It is never negative, even for a point behind the
// start.
double olLn::DistanceAlong(const SPoint& point) const
{
    return start.Distance(point);
}

// The comparisons are exact, so a caller that wants the stored end must pass the very value
// GetLength returns.
void olLn::AppendPoints(SPointArray& points, double, double from, double to) const
{
    points.AddPoint(from == 0.0 ? start : PointAtDistance(from));
    points.AddPoint(to == GetLength() ? end : PointAtDistance(to));
}

outlineFigure* olLn::ParallelCopy(int distance) const
{
    return new olLn(OffsetPerpendicular(start, distance), OffsetPerpendicular(end, distance));
}

int olLn::IntersectWithPolyArc(const outlineFigure& chain, kIntersectColl& collector, bool swapped) const
{
    return chain.IntersectWithLine(*this, collector, !swapped);
}

int olLn::IntersectWithArc(const olArc& arc, kIntersectColl& collector, bool swapped) const
{
    return IntersectLineFigure(*this, arc, collector, swapped);
}

int olLn::IntersectWithLine(const olLn& line, kIntersectColl& collector, bool swapped) const
{
    return IntersectSegments(*this, line, collector, swapped);
}

// The other figure becomes the one that is asked, so swapped is flipped to keep track of which
// came first; IntersectWithPolyArc does the same.
int olLn::Intersect(const outlineFigure& other, kIntersectColl& collector, bool swapped) const
{
    return other.IntersectWithLine(*this, collector, !swapped);
}

void olLn::SetStart(const SPoint& point)
{
    start = point;
}

void olLn::SetEnd(const SPoint& point)
{
    end = point;
}

// Only the ends are taken, so a curved figure is reduced to its chord.
void olLn::SetEndsFrom(const outlineFigure& other)
{
    SetStart(other.GetStart());
    SetEnd(other.GetEnd());
}

// The point must equal an end exactly. When both ends coincide, the start is the one edited.
bool olLn::EditEndPoint(const kEnvironment& environment, const SPoint& point)
{
    if (point == start)
        return EditInDialog(environment, start);
    if (point == end)
        return EditInDialog(environment, end);
    return false;
}
