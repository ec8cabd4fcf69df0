/*
 * Models one piece of a chain that runs from start to end either straight or along a circle, held
 * as integer ends, centre and radius with a sense of travel. Dragged ends, dialog edits,
 * rotations, transforms and mirrors first record the bulge, then move the ends and let
 * FitThroughPoint work out centre, radius and direction again. Lengths, positions, hit tests and
 * flattening only read those fields and rely on their agreeing. Apart from a plain shift, code
 * that moves an end must therefore read the old bulge first and refit afterwards.
 */
#include "olArc.h"

#include "DivisorReport.h"
#include "PointReserve.h"
#include "kIntersectColl.h"
#include "olLn.h"

#include "common/application/CPointPositionDlg.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/context/kDiamondHandle.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/context/kSquareHandle.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SVector.h"
#include "common/geometry/TruncateToInt.h"
#include "common/styles/ksDragTracker.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

IMPLEMENT_SERIAL(olArc, outlineFigure, 1)

namespace {

constexpr UINT kArcNameId = 32;
constexpr UINT kArcHintId = 69;
constexpr UINT kArcCursorId = 97;
constexpr int kArcEndGripPriority = 3;
constexpr int kArcMiddleGripPriority = 2;
constexpr BYTE kArcVersion = 1;
constexpr double kArcAngleTolerance = 0.0087266465;
// A middle grip this close to the chord (device pixels) straightens the arc.
constexpr double kStraightenPixels = 6.0;
// Circles the fitting keeps: larger ones are straight, smaller ones too tight.
constexpr double kLargestRadius = 214748364.7;
constexpr double kSmallestRadius = 10.0;
constexpr double kFlatApex = 0.001;
// Far enough along the normal to read its direction.
constexpr double kNormalProbe = 10000.0;

bool Left(const SPoint& a, const SPoint& b, const SPoint& c)
{
    return IsStrictlyLeft(a, b, c);
}

SPoint Moved(SPoint p, const SPoint& target, double distance)
{
    p.MoveToward(target, distance);
    return p;
}

SPoint Shifted(int cx, int cy, long long dx, long long dy)
{
    // The sums are formed in 64 bits and then clamped: a centre at 2000000000 with a radius of
    // 200000000 would overflow an int.
    return SPoint(SaturateToInt(cx + dx), SaturateToInt(cy + dy));
}

// A mirror turns the sense of travel round; the mid-ordinate stays.
template <class MirrorPoint>
void MirrorArc(olArc& arc, MirrorPoint mirror)
{
    // Read before the ends move, because the mid-ordinate is measured from the present centre to
    // the present chord.
    const double m = arc.MidOrdinate();
    mirror(arc.start);
    mirror(arc.end);
    if (arc.direction == olArc::kClockwise)
        arc.direction = olArc::kCounterClockwise;
    else if (arc.direction == olArc::kCounterClockwise)
        arc.direction = olArc::kClockwise;
    // The direction has to be turned before this call, since SetMidOrdinate picks the side of the
    // chord from it. The centre is not mirrored but comes out of the new fit.
    arc.SetMidOrdinate(m);
}

} // namespace

// The radius is measured from the start alone and rounded, so the caller must pass a centre that
// is equally far from the end.
olArc::olArc(const SPoint& startPoint, const SPoint& endPoint, BYTE arcDirection, const SPoint& arcCentre)
    : start(startPoint), end(endPoint), centre(arcCentre),
      radius(arcDirection != kStraight ? RoundToInt(startPoint.Distance(arcCentre)) : 0), direction(arcDirection)
{
}

void olArc::Assign(const olArc& other)
{
    start = other.start;
    end = other.end;
    direction = other.direction;
    centre = other.centre;
    radius = other.radius;
}

void olArc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kArcVersion;
        start.Store(ar);
        end.Store(ar);
        centre.Store(ar);
        ar << static_cast<std::int32_t>(radius);
        ar << direction;
        return;
    }
    BYTE version = 0;
    ar >> version; // any version reads the same
    // Loaded into a separate arc and assigned at the very end, so a record that fails part way
    // leaves this one unchanged.
    olArc read;
    read.start.Load(ar);
    read.end.Load(ar);
    read.centre.Load(ar);
    std::int32_t r = 0;
    ar >> r >> read.direction;
    read.radius = r;
    // A curved piece is measured and flattened by dividing by its radius, and moved
    // sideways along the line from its centre through its ends; no fitting makes one
    // without a radius or with an end on its centre, so a record of one is damaged.
    if (read.IsCurved() && (read.radius == 0 || read.start == read.centre || read.end == read.centre))
        ar.Throw(CArchiveException::genericException);
    Assign(read);
}

void olArc::AppendGeometryKey(std::vector<std::uint64_t>& key) const
{
    if (!StartGeometryKey(RUNTIME_CLASS(olArc), key))
        return;
    // The direction fills the low 8 bits and the radius sits above it: radius 100 with direction
    // byte 2 gives 25602.
    key.insert(key.end(), {KeyWord(start), KeyWord(end), KeyWord(centre),
                           (std::uint64_t(std::uint32_t(radius)) << 8) | direction});
}

void olArc::MakeStraight()
{
    radius = 0;
    centre = SPoint(0, 0);
    direction = kStraight;
}

bool olArc::OnSweep(const SPoint& point) const
{
    // Meant for points on the circle. The chord cuts the circle in two, and a counter-clockwise
    // arc is the part right of start to end, whether it is the short or the long one. The test is
    // strict, so the ends themselves do not count as on the sweep.
    return IsCounterClockwise() ? Left(start, point, end) : Left(end, point, start);
}

UINT olArc::GetNameId() const
{
    return kArcNameId;
}

UINT olArc::GetHintId() const
{
    return kArcHintId;
}

void olArc::Describe(std::string& text, const kScale& scale, kSettings& settings) const
{
    if (!IsCurved()) {
        outlineFigure::Describe(text, scale, settings);
        return;
    }
    text += "Chord: ";
    text += scale.FormatLengthForUser(RoundToInt(start.Distance(end)), settings);
    text += "  Mid Ord: ";
    text += scale.FormatLengthForUser(RoundToInt(MidOrdinate()), settings);
    text += "  Rad: ";
    text += scale.FormatLengthForUser(radius, settings);
}

bool olArc::HitTest(const SPoint& point, double tolerance) const
{
    DivisorReport scope;
    if (!IsCurved())
        return olLn::InWidenedBox(start, end, tolerance, point) && Distance(point) <= tolerance;
    // The box surrounds the whole circle, not just the arc, and serves only as a quick rejection;
    // Distance takes the sweep into account.
    const SPoint low = Shifted(centre.x, centre.y, -static_cast<long long>(radius), -static_cast<long long>(radius));
    const SPoint high = Shifted(centre.x, centre.y, radius, radius);
    return olLn::InWidenedBox(low, high, tolerance, point) && Distance(point) <= tolerance;
}

double olArc::Distance(const SPoint& point) const
{
    if (!IsCurved())
        return DistanceToSegment(point, start, end);
    return point.Distance(NearestPoint(point));
}

void olArc::CreateHandles(Sdc& dc, kHandleList& list) const
{
    DivisorReport scope;
    list.push_back(std::make_unique<kSquareHandle>(start, start, 0, IDC_CROSS, kArcEndGripPriority, 0, dc));
    list.push_back(std::make_unique<kSquareHandle>(end, end, 0, IDC_CROSS, kArcEndGripPriority, 0, dc));
    const SPoint middle = GetMidpoint();
    list.push_back(std::make_unique<kDiamondHandle>(middle, middle, 0, IDC_CROSS, kArcMiddleGripPriority, 0, dc));
}

SRect olArc::GetBounds() const
{
    SRect bounds(start, end);
    if (!IsCurved())
        return bounds;
    const long long r = radius;
    // An arc reaches beyond its ends only where it passes the circle's leftmost, rightmost, lowest
    // or highest point, so these four are tried and kept when they lie on the sweep.
    const SPoint extremes[] = {Shifted(centre.x, centre.y, -r, 0), Shifted(centre.x, centre.y, r, 0),
                               Shifted(centre.x, centre.y, 0, -r), Shifted(centre.x, centre.y, 0, r)};
    for (const SPoint& p : extremes)
        if (OnSweep(p))
            bounds.Include(p);
    return bounds;
}

kFigure* olArc::Clone() const
{
    return new olArc(*this);
}

HCURSOR olArc::GetCursor() const
{
    return LoadResourceCursor(kArcCursorId);
}

bool olArc::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double&) const
{
    DivisorReport scope;
    // The comparison is exact because CreateHandles puts the grips at these very points. Where
    // grips coincide, the start wins over the end and the end over the middle.
    if (point == start)
        gripKind = kGripStart;
    else if (point == end)
        gripKind = kGripEnd;
    else if (point == GetMidpoint())
        gripKind = kGripMiddle;
    else
        return false;
    gripIndex = 0;
    return true;
}

// Moves three points of the curve and fits a circle through them again. Since the result must be
// an arc, a matrix that would turn the circle into an ellipse gives only the arc through the moved
// ends and middle.
template <class Move>
void olArc::MoveThroughMidpoint(Move move)
{
    DivisorReport scope;
    // Worked on copies: a move that throws leaves the arc as it was.
    SPoint a = start;
    SPoint b = end;
    move(a);
    move(b);
    if (!IsCurved()) {
        start = a;
        end = b;
        return;
    }
    // The middle must be worked out while start, end and centre still belong together, so it comes
    // before the ends are replaced.
    SPoint middle = GetMidpoint();
    move(middle);
    start = a;
    end = b;
    if (start != end)
        FitThroughPoint(middle);
    else
        MakeStraight();
}

void olArc::Transform(const Matrix& matrix)
{
    MoveThroughMidpoint([&matrix](SPoint& p) { p.Transform(matrix); });
}

void olArc::Scale(double factor)
{
    MoveThroughMidpoint([factor](SPoint& p) { p.Scale(factor); });
}

void olArc::Offset(const SSize& size)
{
    start.Offset(size);
    end.Offset(size);
    // The centre moves by the same whole amount, so no refit is needed. It also goes into the
    // geometry key, where shifting it for a straight piece would make equal segments differ.
    if (IsCurved())
        centre.Offset(size);
}

void olArc::Rotate(double angle, const SPoint& pivot)
{
    if (!IsCurved()) {
        start.Rotate(angle, pivot);
        end.Rotate(angle, pivot);
        return;
    }
    // Turning and rounding ends and centre separately could leave the ends off the circle.
    // Carrying the mid-ordinate over and refitting avoids that, and the unchanged direction keeps
    // the bulge on its side.
    const double m = MidOrdinate();
    start.Rotate(angle, pivot);
    end.Rotate(angle, pivot);
    SetMidOrdinate(m);
}

void olArc::MirrorX(int x)
{
    MirrorArc(*this, [x](SPoint& p) { p.MirrorX(x); });
}

void olArc::MirrorY(int y)
{
    MirrorArc(*this, [y](SPoint& p) { p.MirrorY(y); });
}

void olArc::Draw(Sdc& dc)
{
    if (direction == kUndrawn)
        return;
    dc.DrawArc(*this);
}

void olArc::SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event)
{
    if (tracker.m_nMode != kGripMiddle) {
        outlineFigure::SnapGripDrag(tracker, event);
        return;
    }
    const Sdc* dc = event.m_pContext ? event.m_pContext->GetSdc() : nullptr;
    // Without a context there are no device pixels to measure in.
    if (!dc || !(dc->m_dLogUnitsPerPixel > 0.0))
        return;
    // The fit is tried on a copy, because a drag only adjusts the event here and must not reshape
    // the arc yet.
    olArc trial(*this);
    trial.FitThroughPoint(event.m_point);
    // At 10 units per pixel, a mid-ordinate of 59.9 is cut to 59 and snaps, while 60 does not.
    // FitThroughPoint recognises the chord's midpoint and makes the piece straight.
    if (std::trunc(trial.MidOrdinate()) / dc->m_dLogUnitsPerPixel < kStraightenPixels)
        event.m_point = Midpoint(start, end);
}

void olArc::MoveGrip(const SPoint& point, int gripKind, int, double)
{
    // Dragging an end keeps the bulge in proportion to the chord; dragging the middle keeps both
    // ends and changes the bulge. Other grip kinds are ignored.
    if (gripKind == kGripStart)
        SetStart(point);
    else if (gripKind == kGripEnd)
        SetEnd(point);
    else if (gripKind == kGripMiddle)
        FitThroughPoint(point);
}

SPoint olArc::GetStart() const
{
    return start;
}

SPoint olArc::GetEnd() const
{
    return end;
}

SPoint olArc::GetMidpoint() const
{
    if (!IsCurved())
        return Midpoint(start, end);
    DivisorReport scope;
    return PointAtDistance(GetLength() / 2.0);
}

double olArc::GetLength() const
{
    if (!IsCurved())
        return start.Distance(end);
    // AngleBetween gives the smaller angle, so the side of the chord on which the centre lies
    // decides between it and the rest of the turn. With radius 100 and a right angle the length is
    // about 157 or 471. For a half circle both choices agree.
    const double theta = AngleBetween(centre, start, end);
    const bool minor = IsCounterClockwise() ? Left(start, end, centre) : Left(end, start, centre);
    return radius * (minor ? theta : k2Pi - theta);
}

bool olArc::IsStraight() const
{
    return !IsCurved();
}

SPoint olArc::PointAtDistance(double distance) const
{
    if (distance == 0.0)
        return start;
    if (!IsCurved())
        return Moved(start, end, distance);
    if (radius == 0) {
        // A circle of no size: every position along it is the start.
        DivisorReport::Zero(__LINE__);
        return start;
    }
    // Each position is turned from the start by distance / radius radians, so 157 along a radius
    // of 100 turns by 1.57. The distance is not limited to the arc's length; a larger one goes on
    // round the circle.
    SPoint p = start;
    p.Rotate(IsCounterClockwise() ? distance / radius : -distance / radius, centre);
    return p;
}

SPoint olArc::OffsetPerpendicular(const SPoint& point, double distance) const
{
    // Shifts of less than one unit are dropped, as is a distance that is not a number.
    if (!(distance <= -1.0 || distance >= 1.0) || start == end)
        return point;
    if (!IsCurved())
        return olLn(start, end).OffsetPerpendicular(point, distance);
    if (point == centre) {
        // No line through the centre to move along: the point stays.
        DivisorReport::Zero(__LINE__);
        return point;
    }
    // A positive distance goes to the left of travel, which is toward the centre on a
    // counter-clockwise arc and away from it on a clockwise one.
    return Moved(point, centre, IsCounterClockwise() ? distance : -distance);
}

SPoint olArc::PointAndAngleAt(double distance, double offset, double* angle) const
{
    DivisorReport scope;
    const SPoint p = PointAtDistance(distance);
    if (angle) {
        double a;
        if (!IsCurved()) {
            a = DirectionAngle(start, end);
            // Taking the angle from a full turn reverses the sense in which it is counted; 0 is
            // left alone because it would become a full turn.
            if (a != 0.0)
                a = k2Pi - a;
        } else {
            // The left normal turned a quarter clockwise is the direction of travel.
            const SPoint q = OffsetPerpendicular(p, kNormalProbe);
            a = NormalizeAngle(k2Pi - DirectionAngle(p, q) - kPiOver2, kArcAngleTolerance);
        }
        *angle = a;
    }
    return offset != 0.0 ? OffsetPerpendicular(p, offset) : p;
}

SPoint olArc::NearestPoint(const SPoint& point) const
{
    if (!IsCurved())
        return ClosestPointOnSegment(point, start, end);
    DivisorReport scope;
    // From the centre the whole circle is equally near and there is no direction to scale, so the
    // middle of the arc stands for all of it.
    if (point == centre)
        return GetMidpoint();
    SVector v = centre.VectorTo(point);
    // Stretches the line from the centre onto the circle: with radius 100, a point 30 across and
    // 40 up from the centre has length 50 and is doubled to 60 and 80.
    v.Scale(radius / v.Length());
    SPoint q = centre;
    q.Offset(v);
    if (OnSweep(q))
        return q;
    // Off the sweep one of the ends is nearest. Comparing distances from q picks the same end as
    // comparing them from the point, as both grow with the angle away from q.
    return start.DistanceSquared(q) <= end.DistanceSquared(q) ? start : end;
}

double olArc::DistanceAlong(const SPoint& point) const
{
    if (!IsCurved())
        return start.Distance(point);
    const double theta = AngleBetween(centre, start, point);
    // Tells whether the point is reached within half a turn in the direction of travel; otherwise
    // the rest of the circle is measured.
    const bool b = Left(start, point, centre);
    return radius * (b == IsCounterClockwise() ? theta : k2Pi - theta);
}

void olArc::AppendPoints(SPointArray& points, double tol, double from, double to) const
{
    DivisorReport scope;
    const double length = GetLength();
    // A request for the whole arc, to within a unit, goes to Flatten so that the stored end is
    // used and not one recomputed by turning, which could round differently.
    if (from == 0.0 && std::fabs(length - to) < 1.0) {
        Flatten(points, tol);
        return;
    }
    if (!IsCurved()) {
        olLn(start, end).AppendPoints(points, tol, from, to);
        return;
    }
    const SPoint a = PointAtDistance(from);
    const SPoint b = PointAtDistance(to);
    // An arc with equal ends would measure as a full turn, not as nothing, so this case is settled
    // before a piece is built.
    if (a == b) {
        points.AddPoint(a);
        return;
    }
    const olArc piece(a, b, direction, centre);
    if (piece.GetLength() <= length) {
        piece.Flatten(points, tol);
    } else {
        // The request ran the wrong way round.
        points.AddPoint(a);
        points.AddPoint(b);
    }
}

outlineFigure* olArc::ParallelCopy(int distance) const
{
    DivisorReport scope;
    const SPoint a = OffsetPerpendicular(start, distance);
    const SPoint b = OffsetPerpendicular(end, distance);
    if (!IsCurved())
        return new olArc(a, b, kStraight, SPoint(0, 0));
    const bool towardCentre =
        (direction == kCounterClockwise && distance > 0) || (direction == kClockwise && distance < 0);
    if (towardCentre && radius < std::llabs(distance)) {
        // The offset passes the centre: the copy runs the other way round.
        auto piece = std::make_unique<olArc>(b, a, kStraight, SPoint(0, 0));
        if (piece->start == piece->end)
            return piece.release();
        // This copy does not share the centre. It keeps the proportion of bulge to chord: a ratio
        // of 0.25 on a new chord of 40 gives a mid-ordinate of 10. The piece is still straight at
        // this point, so the sign alone chooses the side.
        const double k = BulgeRatio();
        const double w = piece->start.Distance(piece->end);
        piece->SetMidOrdinate(direction == kCounterClockwise ? -k * w : k * w);
        return piece.release();
    }
    // The centre is shared and the constructor measures the new radius: a counter-clockwise arc of
    // radius 100 becomes 70 at distance 30 and 130 at distance -30.
    return new olArc(a, b, direction, centre);
}

int olArc::IntersectWithPolyArc(const outlineFigure& chain, kIntersectColl& collector, bool swapped) const
{
    // The call is handed on with this arc as the argument, so the two figures change places and
    // the flag is inverted to record it.
    return chain.IntersectWithArc(*this, collector, !swapped);
}

int olArc::IntersectWithArc(const olArc& arc, kIntersectColl& collector, bool swapped) const
{
    return IntersectFigures(*this, arc, collector, swapped);
}

int olArc::IntersectWithLine(const olLn& line, kIntersectColl& collector, bool swapped) const
{
    // The line takes the first place here, which again exchanges the two figures and inverts the
    // flag.
    return IntersectLineFigure(line, *this, collector, !swapped);
}

int olArc::Intersect(const outlineFigure& other, kIntersectColl& collector, bool swapped) const
{
    return other.IntersectWithArc(*this, collector, !swapped);
}

void olArc::KeepBulgeRatio(double ratio)
{
    if (start != end)
        SetMidOrdinate(ratio * start.Distance(end));
    else
        MakeStraight();
}

void olArc::SetStart(const SPoint& point)
{
    // Taken before the end moves, because the ratio depends on the old chord and the centre that
    // belongs to it.
    const double ratio = BulgeRatio();
    start = point;
    KeepBulgeRatio(ratio);
}

void olArc::SetEnd(const SPoint& point)
{
    const double ratio = BulgeRatio();
    end = point;
    KeepBulgeRatio(ratio);
}

void olArc::SetEndsFrom(const outlineFigure& other)
{
    // Takes over the bulge as well as the ends, using the other figure's midpoint. The result is
    // built aside, so the other figure is read completely before this one changes.
    olArc fitted(other.GetStart(), other.GetEnd(), kStraight, SPoint(0, 0));
    fitted.FitThroughPoint(other.GetMidpoint());
    Assign(fitted);
}

bool olArc::EditEndPoint(const kEnvironment& environment, const SPoint& point)
{
    // Has to be read first, since the dialog is handed the end itself.
    const double ratio = BulgeRatio();
    bool changed;
    if (point == start)
        changed = EditInDialog(environment, start);
    else if (point == end)
        changed = EditInDialog(environment, end);
    else
        return false;
    if (!changed)
        return false;
    KeepBulgeRatio(ratio);
    return true;
}

void olArc::FitThroughPoint(const SPoint& point)
{
    if (start == end) {
        MakeStraight();
        return;
    }
    const SPoint m = Midpoint(start, end);
    if (point == m) {
        MakeStraight();
        return;
    }
    // The chord's perpendicular bisector, long enough that the point's foot always
    // lies on it.
    const double t = point.Distance(m);
    olLn bisector(Moved(start, end, -t), Moved(end, start, -t));
    bisector.Rotate(kPiOver2, bisector.GetMidpoint());
    // Only the height over the chord matters: a point off to one side is brought to the bisector,
    // so the fitted arc peaks above the chord's middle.
    const SPoint apex = bisector.NearestPoint(point);
    if (apex == m) {
        MakeStraight();
        return;
    }
    const double h = AngleBetween(apex, start, end) * 0.5;
    if (h == 0.0) {
        MakeStraight();
        return;
    }
    const double q = std::cos(h);
    // The cosine is the apex height divided by its distance from an end. A height of 5 over a
    // chord of 20000 gives about 0.0005 and counts as flat.
    if (std::fabs(q) <= kFlatApex) {
        MakeStraight();
        return;
    }
    // For a chord of 120 with the apex 20 above it, the apex is 63.25 from each end and the cosine
    // is 0.316, which gives a radius of 100.
    const double r = start.Distance(apex) / (2.0 * q);
    // Written as a negated range so that a radius that is not a number is turned into a straight
    // piece as well.
    if (!(r <= kLargestRadius && r >= kSmallestRadius)) {
        MakeStraight();
        return;
    }
    // The circle through start, end and the apex, computed exactly and rounded once: of
    // the four integer centres around it, the one that keeps the three points nearest to
    // one integer radius. (Stepping along integer points of the bisector instead would put
    // the ends units off the circle.)
    const SVector b = start.VectorTo(end);
    const SVector c = start.VectorTo(apex);
    const double twiceCross = 2.0 * (b.x * c.y - b.y * c.x);
    if (twiceCross == 0.0) {
        MakeStraight();
        return;
    }
    // With start (0, 0), end (120, 0) and apex (60, 20), twiceCross is 4800 and the centre comes
    // out at (60, -80), 100 away from all three points.
    const double cx = start.x + (c.y * b.LengthSquared() - b.y * c.LengthSquared()) / twiceCross;
    const double cy = start.y + (b.x * c.LengthSquared() - c.x * b.LengthSquared()) / twiceCross;
    double bestError = HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        // The low bit of i selects the column and the next bit the row of the unit square that
        // holds the exact centre.
        const SPoint candidate(TruncateToInt(std::floor(cx) + (i & 1)), TruncateToInt(std::floor(cy) + (i >> 1)));
        const double ds = start.Distance(candidate);
        const double de = end.Distance(candidate);
        const double da = apex.Distance(candidate);
        const int rounded = RoundToInt((ds + de + da) / 3.0);
        const double error = std::max({std::fabs(ds - rounded), std::fabs(de - rounded), std::fabs(da - rounded)});
        // The first candidate beats the infinite starting error, so centre and radius are set
        // together at least once; on a tie the earlier candidate stays.
        if (error < bestError) {
            bestError = error;
            centre = candidate;
            radius = rounded;
        }
    }
    // An apex right of start -> end is passed counter-clockwise.
    direction = Left(start, apex, end) ? kCounterClockwise : kClockwise;
}

void olArc::SetMidOrdinate(double m)
{
    if (m == 0.0) {
        MakeStraight();
        return;
    }
    if (start == end)
        return;
    const olLn chord(start, end);
    // A positive value bulges to the side the present direction stands for, right of the chord
    // when counter-clockwise and left otherwise; a negative one goes to the opposite side. The
    // direction is read here before the fit replaces it.
    FitThroughPoint(chord.OffsetPerpendicular(chord.GetMidpoint(), IsCounterClockwise() ? -m : m));
}

double olArc::MidOrdinate() const
{
    if (!IsCurved())
        return 0.0;
    // Radius 100 with the centre 80 from the chord gives 20 for the shorter arc; the longer arc on
    // the same chord rises 180.
    const double s = radius - centre.Distance(Midpoint(start, end));
    return IsMajor() ? 2.0 * radius - s : s;
}

double olArc::BulgeRatio() const
{
    if (start == end)
        return 0.0;
    return MidOrdinate() / start.Distance(end);
}

bool olArc::IsMajor() const
{
    if (!IsCurved())
        return false;
    // A counter-clockwise arc shorter than a half circle has its centre left of the chord, a
    // clockwise one has it right; the other side means more than half a turn.
    return Left(start, end, centre) != IsCounterClockwise();
}

int olArc::Flatten(SPointArray& points, double step) const
{
    // A start that already ends the list is not added again, so consecutive pieces of a chain
    // share their joint.
    if (points.IsEmpty() || points.GetLast() != start)
        points.AddPoint(start);
    SPoint last = start;
    if (direction == kClockwise || direction == kCounterClockwise) {
        if (radius == 0) {
            DivisorReport::Zero(__LINE__);
        } else {
            const double length = GetLength();
            // Bounded: a step of nothing cannot ask for endless points.
            double s = step;
            // The step is a length along the arc. One that is zero, negative or not a number, or
            // too small for the arc, is replaced by the smallest allowed.
            if (!(s > 0.0) || length / s > kMaxPieces)
                s = length / kMaxPieces;
            // An arc without length still has a step of 0 here, and the loop below would not
            // advance with it.
            if (s > 0.0) {
                ReservePoints(points, static_cast<long long>(length / s) + 2);
                const double sign = IsCounterClockwise() ? 1.0 : -1.0;
                for (long long i = 1;; ++i) {
                    // Computed from the index and turned from the start each time, so rounding
                    // does not build up. A length of 157 with step 50 gives points at 50, 100 and
                    // 150; a step as long as the arc gives none between the ends.
                    const double f = static_cast<double>(i) * s;
                    if (!(f < length))
                        break;
                    SPoint p = start;
                    p.Rotate(sign * f / radius, centre);
                    // Steps shorter than a unit can round to the same point, which is then added
                    // once.
                    if (p != last) {
                        points.AddPoint(p);
                        last = p;
                    }
                }
            }
        }
    }
    // The stored end closes the run exactly, unless the last point already fell on it.
    if (end != last)
        points.AddPoint(end);
    // The size of the whole list, including points that were there before the call.
    return points.GetSize();
}
