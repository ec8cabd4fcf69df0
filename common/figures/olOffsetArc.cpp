#include "olOffsetArc.h"

#include "DivisorReport.h"
#include "kSingleIntersectColl.h"

#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/context/kSquareHandle.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/TruncateToInt.h"
#include "common/styles/ksDragTracker.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(olOffsetArc, outlineFigure, 1)

namespace {

constexpr UINT kOffsetArcNameId = 34;
constexpr BYTE kOffsetArcVersion = 1;
constexpr int kCentreGripCursorId = 5104;
constexpr int kCentreGripPriority = 3;
constexpr int kLineGripPriority = 2;
// Offsets closer to the base than this are no shift at all.
constexpr double kLeastOffset = 10.0;
// A curved base whose circle, grown by the transition, would pass this is taken straight.
constexpr double kLargestCircle = 1073741823.5;
// How far along its side the grip of each straight part lies, towards the centre.
constexpr double kLineGripFraction = 0.25;

// T: the whole width of the product, truncated toward zero; beyond the coordinate range
// it saturates, and no number gives no transition.
int TransitionRadiusOf(double offset, double radiusFactor)
{
    return TruncateToInt(std::fabs(2.0 * offset * radiusFactor));
}

} // namespace

void AddShiftGripHandle(const SPoint& point, int priority, Sdc& dc, kHandleList& list)
{
    list.push_back(std::make_unique<kSquareHandle>(point, point, 0, kShiftGripCursorId, priority, 0, dc));
}

olOffsetArc::olOffsetArc(const olArc& baseArc, double shiftOffset, double shiftRadiusFactor,
                         double shiftCentrePosition)
    : base(baseArc), offset(shiftOffset), radiusFactor(shiftRadiusFactor), centrePosition(shiftCentrePosition)
{
    Recompute();
}

void olOffsetArc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kOffsetArcVersion;
        base.Serialize(ar);
        ar << offset << radiusFactor << centrePosition;
        return;
    }
    BYTE version = 0;
    ar >> version; // any version reads the same
    // Read aside: a record that fails leaves the figure as it was.
    olArc readBase;
    readBase.Serialize(ar);
    double readOffset = 0.0;
    double readFactor = 0.0;
    double readPosition = 0.0;
    ar >> readOffset >> readFactor >> readPosition;
    // No shift can be computed from them.
    if (!std::isfinite(readOffset) || !std::isfinite(readFactor) || !std::isfinite(readPosition))
        ar.Throw(CArchiveException::badSchema);
    base = readBase;
    offset = readOffset;
    radiusFactor = readFactor;
    centrePosition = readPosition;
    Recompute();
}

void olOffsetArc::AppendGeometryKey(std::vector<std::uint64_t>& key) const
{
    if (!StartGeometryKey(RUNTIME_CLASS(olOffsetArc), key))
        return;
    base.AppendGeometryKey(key);
    key.insert(key.end(), {KeyWord(offset), KeyWord(radiusFactor), KeyWord(centrePosition)});
}

UINT olOffsetArc::GetNameId() const
{
    return kOffsetArcNameId;
}

UINT olOffsetArc::GetHintId() const
{
    return 0;
}

void olOffsetArc::Describe(std::string& text, const kScale& scale, kSettings& settings) const
{
    if (offset == 0.0) {
        base.Describe(text, scale, settings);
        return;
    }
    curve.Describe(text, scale, settings);
    text += "  Offset: ";
    text += scale.FormatLengthForUser(RoundToInt(std::fabs(2.0 * offset)), settings);
}

void olOffsetArc::CreateHandles(Sdc& dc, kHandleList& list) const
{
    AddCentreHandle(dc, list);
    base.CreateHandles(dc, list);
    AddShiftGripHandle(startGrip, kLineGripPriority, dc, list);
    AddShiftGripHandle(endGrip, kLineGripPriority, dc, list);
}

void olOffsetArc::CreateSecondaryHandles(Sdc& dc, kHandleList& list) const
{
    AddCentreHandle(dc, list);
    AddShiftGripHandle(startGrip, kLineGripPriority, dc, list);
    AddShiftGripHandle(endGrip, kLineGripPriority, dc, list);
}

SRect olOffsetArc::GetBounds() const
{
    SRect bounds = curve.GetBounds();
    bounds.Union(base.GetBounds());
    return bounds;
}

kFigure* olOffsetArc::Clone() const
{
    return new olOffsetArc(base, offset, radiusFactor, centrePosition);
}

bool olOffsetArc::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const
{
    // The centre grip comes first, then the base's ends and middle, then the lines'.
    if (IsCentreGrip(point) || !base.HitGrip(point, gripKind, gripIndex, angle))
        return HitSecondaryGrip(point, gripKind, gripIndex, angle);
    gripIndex = 0;
    return true;
}

bool olOffsetArc::HitSecondaryGrip(const SPoint& point, int& gripKind, int& gripIndex, double&) const
{
    if (IsCentreGrip(point))
        gripKind = kGripTransitionCentre;
    else if (point == startGrip)
        gripKind = kGripStartLine;
    else if (point == endGrip)
        gripKind = kGripEndLine;
    else
        return false;
    gripIndex = 0;
    return true;
}

void olOffsetArc::Transform(const Matrix& matrix)
{
    base.Transform(matrix);
    Recompute();
}

void olOffsetArc::Scale(double factor)
{
    base.Scale(factor);
    offset *= factor;
    Recompute();
}

template <class Change>
void olOffsetArc::ChangeAllPoints(Change change)
{
    change(base);
    change(curve);
    for (SPoint* point : {&curveStart, &curveEnd, &startGrip, &endGrip, &centreGrip})
        change(*point);
}

void olOffsetArc::Offset(const SSize& size)
{
    ChangeAllPoints([&size](auto& moved) { moved.Offset(size); });
}

void olOffsetArc::Rotate(double angle, const SPoint& pivot)
{
    base.Rotate(angle, pivot);
    Recompute();
}

void olOffsetArc::MirrorX(int x)
{
    ChangeAllPoints([x](auto& mirrored) { mirrored.MirrorX(x); });
    // The mirrored curve starts on the other side of the mirrored base: the stored
    // offset follows, so that the figure computes the same curve when it is read back.
    offset = -offset;
}

void olOffsetArc::MirrorY(int y)
{
    ChangeAllPoints([y](auto& mirrored) { mirrored.MirrorY(y); });
    offset = -offset;
}

void olOffsetArc::DrawConstruction(Sdc& dc)
{
    curve.Draw(dc);
    base.DrawConstruction(dc);
}

void olOffsetArc::SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event)
{
    const int grip = tracker.m_nMode;
    if (grip == kGripStartLine || grip == kGripEndLine || grip == kGripTransitionCentre)
        return;
    base.SnapGripDrag(tracker, event);
}

void olOffsetArc::MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle)
{
    DivisorReport scope;
    switch (gripKind) {
    case kGripStartLine:
        MoveLineGrip(point, true);
        return;
    case kGripEndLine:
        MoveLineGrip(point, false);
        return;
    case kGripTransitionCentre: {
        const double length = base.GetLength();
        if (length == 0.0) {
            DivisorReport::Zero(__LINE__);
            return;
        }
        centrePosition = base.DistanceAlong(point) / length;
        Recompute();
        return;
    }
    case kGripStart:
    case kGripEnd:
    case kGripMiddle:
        base.MoveGrip(point, gripKind, gripIndex, angle);
        Recompute();
        return;
    default:
        return;
    }
}

void olOffsetArc::MoveLineGrip(const SPoint& point, bool startLine)
{
    const double v = offset;
    const SPoint& end = startLine ? base.start : base.end;
    const SPoint foot = base.NearestPoint(point);
    const double j = point.Distance(foot);
    // The pointer's sideways position, left of the base positive.
    double y = 0.0;
    if (foot == end) {
        // Beyond the end: the part of the way to the pointer that runs sideways.
        const SPoint left = base.OffsetPerpendicular(end, j);
        const SPoint right = base.OffsetPerpendicular(end, -j);
        if (j == 0.0)
            y = 0.0;
        else if (point.DistanceSquared(left) < point.DistanceSquared(right))
            y = std::cos(AngleBetween(end, point, left)) * j;
        else
            y = -std::cos(AngleBetween(end, point, right)) * j;
    } else {
        const bool footLeft = IsStrictlyLeft(end, point, foot);
        y = (footLeft == startLine) ? -j : j;
    }
    const double w = startLine ? (v - y) * 0.5 : (v + y) * 0.5;
    // A transition wider than half the base is refused.
    if (std::fabs(2.0 * w * radiusFactor) > base.GetLength() * 0.5)
        return;
    offset = w;
    if (!base.IsStraight()) {
        // The base follows the line that stays, so that only the dragged side moves.
        const double shift = startLine ? v - w : w - v;
        base = olArc(base.OffsetPerpendicular(base.start, shift), base.OffsetPerpendicular(base.end, shift),
                     base.direction, base.centre);
    }
    const SPoint kept = startLine ? curve.GetEnd() : curve.GetStart();
    Recompute();
    Offset(PointDifference(kept, startLine ? curve.GetEnd() : curve.GetStart()));
}

bool olOffsetArc::HasOffset() const
{
    return offset != 0.0;
}

void olOffsetArc::SetStart(const SPoint& point)
{
    base.SetStart(point);
    Recompute();
}

void olOffsetArc::SetEnd(const SPoint& point)
{
    base.SetEnd(point);
    Recompute();
}

void olOffsetArc::SetEndsFrom(const outlineFigure& other)
{
    if (const auto* arc = dynamic_cast<const olArc*>(&other)) {
        SetBase(*arc);
    } else if (const auto* shifted = dynamic_cast<const olOffsetArc*>(&other)) {
        CopyFrom(*shifted);
    } else {
        olArc fitted;
        fitted.SetEndsFrom(other);
        SetBase(fitted);
    }
}

void olOffsetArc::CopyFrom(const olOffsetArc& other)
{
    if (&other != this) {
        base = other.base;
        offset = other.offset;
        radiusFactor = other.radiusFactor;
        centrePosition = other.centrePosition;
    }
    Recompute();
}

void olOffsetArc::SetBase(const olArc& arc)
{
    base = arc;
    Recompute();
}

void olOffsetArc::Recompute()
{
    DivisorReport scope;
    transitionRadius = TransitionRadiusOf(offset, radiusFactor);
    Validate();

    const double length = base.GetLength();
    const auto n = [this](const SPoint& p, double d) { return base.OffsetPerpendicular(p, d); };
    const auto at = [this](double s) { return base.PointAtDistance(s); };
    curveStart = n(base.start, -offset);
    curveEnd = n(base.end, offset);
    startGrip = n(at(length * centrePosition * kLineGripFraction), -offset);
    endGrip = n(at(length - length * (1.0 - centrePosition) * kLineGripFraction), offset);
    if (radiusFactor == 0.0 || offset == 0.0) {
        curve.SetSingle(base);
        transitionRadius = 0;
        centreGrip = at(length * centrePosition);
        return;
    }

    const double t = transitionRadius;
    const double s = offset >= 0.0 ? 1.0 : -1.0;
    // Sideways positions of the lines that carry the two transition arcs' centres.
    const double a = s * t - offset;
    const double b = offset - s * t;
    const bool curved = !base.IsStraight();
    const SPoint u = curved ? base.centre : SPoint(0, 0);
    const BYTE along = base.direction;
    const olArc startLine(n(base.start, -offset), n(base.end, -offset), along, u);
    const olArc endLine(n(base.start, offset), n(base.end, offset), along, u);
    // The centre lines reach beyond both ends, but never round the whole circle.
    double e = 2.0 * t;
    if (curved && (k2Pi * base.radius - length) * 0.25 <= e)
        e = (k2Pi * base.radius - length) * 0.25;
    const SPoint g = at(-e);
    const SPoint f = at(length + e);
    const olArc k(n(g, a), n(f, a), along, u);
    const olArc h(n(g, b), n(f, b), along, u);

    const SPoint y = FindTransitionCentre(k, h, a, b);
    centreGrip = y;
    const SPoint m1 = n(y, t);
    const SPoint m2 = n(y, -t);
    // The half of the circle about the transition centre that faces the base's start,
    // and the half that faces its end.
    const olArc towardStart(m1, m2, olArc::kCounterClockwise, y);
    const olArc towardEnd(m1, m2, olArc::kClockwise, y);
    const BYTE firstTurn = offset >= 0.0 ? olArc::kCounterClockwise : olArc::kClockwise;
    const BYTE secondTurn = offset >= 0.0 ? olArc::kClockwise : olArc::kCounterClockwise;

    olArcArray pieces;
    kSingleIntersectColl hit;
    if (IntersectFigures(k, towardStart, hit, false)) {
        const SPoint g1 = hit.hit;
        const SPoint t1 = startLine.NearestPoint(g1);
        if (t1 != curveStart)
            pieces.push_back(std::make_unique<olArc>(curveStart, t1, along, u));
        pieces.push_back(std::make_unique<olArc>(t1, y, firstTurn, g1));
    }
    hit.Reset();
    if (IntersectFigures(h, towardEnd, hit, false)) {
        const SPoint g2 = hit.hit;
        const SPoint t2 = endLine.NearestPoint(g2);
        pieces.push_back(std::make_unique<olArc>(y, t2, secondTurn, g2));
        if (t2 != curveEnd)
            pieces.push_back(std::make_unique<olArc>(t2, curveEnd, along, u));
    }
    // No transition fits (the circles miss the centre lines, or a straight part is
    // empty): the line is the base.
    if (pieces.size() == 4)
        curve.TakePieces(pieces);
    else
        curve.SetSingle(base);
}

void olOffsetArc::Validate()
{
    // Numbers that are none leave no shift, and the defaults.
    if (!std::isfinite(offset))
        offset = 0.0;
    if (!std::isfinite(radiusFactor))
        radiusFactor = kDefaultRadiusFactor;
    if (!std::isfinite(centrePosition))
        centrePosition = kDefaultCentrePosition;
    const auto dropSmallOffset = [this] {
        if (-kLeastOffset < offset && offset < kLeastOffset) {
            offset = 0.0;
            transitionRadius = 0;
        }
    };
    dropSmallOffset();

    const double halfChord = base.start.Distance(base.end) * 0.5;
    if (offset != 0.0 && transitionRadius > halfChord) {
        if (radiusFactor == 0.0) {
            DivisorReport::Zero(__LINE__);
        } else {
            const double fitted = halfChord / (2.0 * std::fabs(radiusFactor));
            offset = offset < 0.0 ? -fitted : fitted;
            transitionRadius = TransitionRadiusOf(offset, radiusFactor);
            // A shift made this small is none, now as when it is read back.
            dropSmallOffset();
        }
    }

    // A base of no length (a piece between two equal points, or a circle of no size)
    // has no room for a transition: the shift is dropped, and without a transition there
    // is no share of the base to keep the centre from, so nothing is divided.
    const double length = base.GetLength();
    if (length == 0.0) {
        offset = 0.0;
        transitionRadius = 0;
    }
    double k = 0.0;
    if (transitionRadius != 0.0)
        k = transitionRadius / length;
    if (k > centrePosition)
        centrePosition = k;
    else if (centrePosition > 1.0 - k)
        centrePosition = 1.0 - k;

    if (!base.IsStraight() && static_cast<double>(base.radius) + transitionRadius > kLargestCircle)
        base = olArc(base.start, base.end, olArc::kStraight, SPoint(0, 0));
}

SPoint olOffsetArc::FindTransitionCentre(const olArc& k, const olArc& h, double a, double b) const
{
    const SPoint r = base.PointAtDistance(base.GetLength() * centrePosition);
    if (base.IsStraight())
        return r;
    // The circles of the two centre lines about the base's centre; the transition arcs'
    // centres lie 2T apart, one on each: phi is the angle between them at the base's
    // centre (law of cosines).
    const double p = std::max(k.radius, h.radius);
    const double q = std::min(k.radius, h.radius);
    // A centre line shifted onto the base's centre is a circle of no size: there is no
    // angle to turn by, and both centres stay on the line through r, as when the lines
    // are too far apart.
    double phi = 0.0;
    if (p != 0.0 && q != 0.0) {
        const double twoT = 2.0 * transitionRadius;
        const double l = p - (p * p + twoT * twoT - q * q) / (2.0 * p);
        // Centre lines further apart than 2T (or rounding) leave the cosine's range:
        // the nearest angle is taken.
        phi = std::acos(std::clamp(l / q, -1.0, 1.0));
    }
    // Both turned about the base's centre so that each stays on its own centre line and
    // the transition arcs meet tangentially halfway between their centres.
    SPoint o = base.OffsetPerpendicular(r, a);
    SPoint t = base.OffsetPerpendicular(r, b);
    o.Rotate(phi * 0.5, base.centre);
    t.Rotate(-phi * 0.5, base.centre);
    return Midpoint(o, t);
}

void olOffsetArc::AddCentreHandle(Sdc& dc, kHandleList& list) const
{
    if (offset != 0.0)
        list.push_back(
            std::make_unique<kSquareHandle>(centreGrip, centreGrip, 0, kCentreGripCursorId, kCentreGripPriority, 0, dc));
}

bool olOffsetArc::IsCentreGrip(const SPoint& point) const
{
    return offset != 0.0 && point == centreGrip;
}

void olOffsetArc::AppendCurvePieces(olArcArray& arcs) const
{
    curve.ClonePiecesInto(arcs);
}
