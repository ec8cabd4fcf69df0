/*
 * Keeps a band around a centre line as a width and four extents, measured from the middle of each
 * side to its corners: 0 and 1 toward start and end on the left, 2 and 3 on the right. The grips
 * and the two borders are derived from these by RebuildBorders, and the ratios of the extents to
 * half the line by ComputeExtentRatios. Drawing, hit tests and bounds read the derived points, so
 * a change of the stored values has to be followed by a rebuild. Dragging an end stretches the
 * extents by the ratios; dragging a corner or a side sets an extent or the width.
 */
#include "cfCrossWalk.h"

#include "cfCirc.h"
#include "cfEllip.h"
#include "cfSq.h"

#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/context/kTriangleHandle.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SVector.h"
#include "common/geometry/TruncateToInt.h"
#include "common/styles/kStyleHead.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/ksFill.h"
#include "platform/base/CArchive.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

IMPLEMENT_SERIAL(cfCrossWalk, CentreLineFigure, 1)

namespace {

constexpr UINT kCrosswalkNameId = 149;
constexpr UINT kCrosswalkHintId = 37007;
constexpr UINT kCrosswalkCursorId = 97;
constexpr BYTE kCrosswalkVersion = 1;
constexpr double kCrosswalkAngleTolerance = 0.0087266465;
constexpr int kGripPriority = 3;
// Far enough across a band of no width to read the direction along it.
constexpr double kAcrossProbe = 10000.0;

// The point moved along the vector by the distance (as SPoint::MoveToward does toward
// a target).
SPoint MovedAlong(SPoint p, SVector direction, double distance)
{
    // The vector must have a length, since it divides here. A vector (3, 4) and a distance of 10
    // move the point by (6, 8); a negative distance moves it the opposite way.
    direction.Scale(distance / direction.Length());
    p.Offset(direction);
    return p;
}

} // namespace

cfCrossWalk::cfCrossWalk()
{
    ComputeExtentRatios();
    RebuildBorders();
}

cfCrossWalk::cfCrossWalk(const olLn& centre, int bandWidth, int e1, int e2, int e3, int e4)
    : CentreLineFigure(centre), width(bandWidth), extents{e1, e2, e3, e4}
{
    ComputeExtentRatios();
    RebuildBorders();
}

cfCrossWalk::cfCrossWalk(const cfCrossWalk& other)
    : CentreLineFigure(other), style(other.style), width(other.width), extents(other.extents)
{
    // The ratios are worked out afresh, not copied. After an end drag the source still holds its
    // earlier ratios, so the copy's, taken from rounded extents, can differ slightly.
    ComputeExtentRatios();
    RebuildBorders();
}

cfCrossWalk& cfCrossWalk::operator=(const cfCrossWalk& other)
{
    if (this == &other)
        return *this;
    style = other.style;
    centreLine.SetEnds(other.centreLine);
    width = other.width;
    extents = other.extents;
    ComputeExtentRatios();
    RebuildBorders();
    return *this;
}

void cfCrossWalk::SetWidth(int bandWidth)
{
    // The ratios depend on the extents and the line's length alone, so a new width leaves them
    // valid.
    width = bandWidth;
    RebuildBorders();
}

void cfCrossWalk::SetGeometry(int bandWidth, int e1, int e2, int e3, int e4, const olLn& centre)
{
    // A line whose ends meet gives the band no direction, so the whole call is dropped, new width
    // and extents included.
    if (centre.start == centre.end)
        return;
    width = bandWidth;
    extents = {e1, e2, e3, e4};
    centreLine.SetEnds(centre);
    ComputeExtentRatios();
    RebuildBorders();
}

void cfCrossWalk::FitToStreet()
{
    // The line is cut or stretched to the shorter extent on either end. A line from (0, 0) to
    // (100, 0) with extents 60, 50, 40, 70 gives a = 40 and b = 50, so it then runs from (10, 0)
    // to (100, 0). The extents keep their values but count from the new middle at x 55.
    const int a = std::min(extents[0], extents[2]);
    const int b = std::min(extents[1], extents[3]);
    const SPoint& s = centreLine.start;
    if (s == centreLine.end)
        return;
    const SPoint m = centreLine.GetMidpoint();
    // From the middle toward S; when the middle rounds onto S, the line's own way back.
    const SVector towardStart = m != s ? m.VectorTo(s) : centreLine.end.VectorTo(s);
    const SPoint newStart = MovedAlong(m, towardStart, a);
    const SPoint newEnd = MovedAlong(m, towardStart, -static_cast<double>(b));
    // With a and b both 0 the line would shrink to a point; it is kept as it was instead.
    if (newStart == newEnd)
        return;
    // Both ends are worked out before either is stored, because s refers to centreLine.start and
    // changes with it.
    centreLine.start = newStart;
    centreLine.end = newEnd;
    ComputeExtentRatios();
    RebuildBorders();
}

void cfCrossWalk::ComputeExtentRatios()
{
    const double half = centreLine.GetLength() * 0.5;
    for (size_t i = 0; i < extents.size(); ++i)
        ratios[i] = half > 0.0 ? extents[i] / half : 1.0;
}

void cfCrossWalk::RebuildBorders()
{
    const SPoint m = centreLine.GetMidpoint();
    // Whole halves: a width of 101 puts L and R 50 from the middle, 100 apart.
    const int half = width / 2;
    const SPoint l = centreLine.OffsetPerpendicular(m, half);
    const SPoint r = centreLine.OffsetPerpendicular(m, -half);
    // Left of L -> R is the direction of the centre line. A band too narrow to part L and
    // R still keeps its extents along that direction.
    const olLn across = l != r ? olLn(l, r)
                               : olLn(centreLine.OffsetPerpendicular(m, kAcrossProbe),
                                      centreLine.OffsetPerpendicular(m, -kAcrossProbe));
    // Start corners lie against the line's direction, hence the minus, taken on doubles because
    // negating the smallest int would overflow. For a line from (0, 0) to (100, 0) with extents of
    // 50 the corners come to x 0 and x 100.
    grips[kLeftStart] = across.OffsetPerpendicular(l, -static_cast<double>(extents[0]));
    grips[kRightStart] = across.OffsetPerpendicular(r, -static_cast<double>(extents[2]));
    grips[kRightMiddle] = r;
    grips[kRightEnd] = across.OffsetPerpendicular(r, extents[3]);
    grips[kLeftEnd] = across.OffsetPerpendicular(l, extents[1]);
    grips[kLeftMiddle] = l;
    // The borders run in opposite directions, so that together they go one way round the band.
    // MoveGrip relies on this: a positive perpendicular offset points inwards on both.
    leftBorder = olLn(grips[kLeftEnd], grips[kLeftStart]);
    rightBorder = olLn(grips[kRightStart], grips[kRightEnd]);
}

void cfCrossWalk::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kCrosswalkVersion;
        centreLine.Serialize(ar);
        // The reading branch picks these six values apart by position, so the order must stay the
        // same in both.
        for (const int value : {width, extents[0], extents[1], extents[2], extents[3], style})
            ar << static_cast<std::int32_t>(value);
        return;
    }
    BYTE version = 0;
    ar >> version; // any version reads the same
    // Read whole before anything changes.
    olLn line;
    line.Serialize(ar);
    std::array<std::int32_t, 6> values{};
    for (std::int32_t& value : values)
        ar >> value;
    centreLine.SetEnds(line);
    width = values[0];
    extents = {values[1], values[2], values[3], values[4]};
    style = values[5];
    // Ratios, grips and borders are not in the record and are derived from what was read.
    ComputeExtentRatios();
    RebuildBorders();
}

UINT cfCrossWalk::GetNameId() const
{
    return kCrosswalkNameId;
}

UINT cfCrossWalk::GetHintId() const
{
    return kCrosswalkHintId;
}

void cfCrossWalk::Describe(std::string& text, const kScale& scale, kSettings& settings) const
{
    text += "Width: ";
    text += scale.FormatLengthForUser(width, settings);
}

bool cfCrossWalk::IsInside(const SPoint& point) const
{
    // The grips serve as a polygon as they stand, so their order in the array must go round the
    // band.
    if (PointInPointList(point, grips.data(), static_cast<int>(grips.size())))
        return true;
    const SPoint widened[] = {grips[kLeftStart], centreLine.start, grips[kRightStart],
                              grips[kRightEnd],  centreLine.end,   grips[kLeftEnd]};
    return PointInPointList(point, widened, 6);
}

bool cfCrossWalk::HitTest(const SPoint& point, double tolerance) const
{
    // The two end edges count too, although DrawOutline leaves them open.
    return leftBorder.HitTest(point, tolerance) || rightBorder.HitTest(point, tolerance) ||
           olLn(grips[kLeftStart], grips[kRightStart]).HitTest(point, tolerance) ||
           olLn(grips[kRightEnd], grips[kLeftEnd]).HitTest(point, tolerance);
}

double cfCrossWalk::Distance(const SPoint& point) const
{
    // Measured to the nearest edge, so a point within the band has its distance to that edge, not
    // 0.
    return std::min({leftBorder.Distance(point), rightBorder.Distance(point),
                     DistanceToSegment(point, grips[kLeftStart], grips[kRightStart]),
                     DistanceToSegment(point, grips[kRightEnd], grips[kLeftEnd])});
}

void cfCrossWalk::CreateHandles(Sdc& dc, kHandleList& list) const
{
    centreLine.CreateHandles(dc, list);
    double theta = 0.0;
    centreLine.PointAndAngleAt(0.0, 0.0, &theta);
    const double back = NormalizeAngle(theta + kPi, kCrosswalkAngleTolerance);
    const double alpha = NormalizeAngle(theta + kPiOver2, kCrosswalkAngleTolerance);
    const double alphaBack = NormalizeAngle(alpha + kPi, kCrosswalkAngleTolerance);
    // The end grips point along the centre line away from the band, the middle grips out
    // of the sides.
    const std::pair<int, double> triangles[] = {{kLeftEnd, theta},   {kLeftStart, back},   {kRightStart, back},
                                                {kRightEnd, theta},  {kLeftMiddle, alpha}, {kRightMiddle, alphaBack}};
    for (const auto& [index, direction] : triangles) {
        const SPoint& p = grips[static_cast<size_t>(index)];
        list.push_back(std::make_unique<kTriangleHandle>(p, p, direction, 0, IDC_CROSS, kGripPriority, 0, dc));
    }
}

SRect cfCrossWalk::GetBounds() const
{
    SRect bounds = FrameRect().GetBounds();
    for (int i = kLeftStart; i <= kLeftEnd; ++i)
        bounds.Include(grips[static_cast<size_t>(i)]);
    bounds.Include(centreLine.start);
    bounds.Include(centreLine.end);
    return bounds;
}

kFigure* cfCrossWalk::Clone() const
{
    return new cfCrossWalk(*this);
}

HCURSOR cfCrossWalk::GetCursor() const
{
    return LoadResourceCursor(kCrosswalkCursorId);
}

bool cfCrossWalk::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const
{
    // A grip is hit when the point equals it exactly. The test on kind keeps the first match, so a
    // corner wins over a middle grip at the same place, as with an extent of 0.
    return HitGripOrEnd(point, gripKind, gripIndex, angle, [this, &point](int& kind, int& index) {
        for (const int k : {kLeftStart, kRightStart, kRightEnd, kLeftEnd})
            if (!kind && point == grips[static_cast<size_t>(k)]) {
                kind = kGripCorner;
                index = k;
            }
        for (const int k : {kRightMiddle, kLeftMiddle})
            if (!kind && point == grips[static_cast<size_t>(k)]) {
                kind = kGripMiddle;
                index = k;
            }
    });
}

void cfCrossWalk::MapLengths(const LengthMap& map)
{
    // Mapped before anything changes: a mapping that throws leaves the crosswalk as it was.
    const int w = map(width);
    std::array<int, 4> e{};
    for (size_t i = 0; i < e.size(); ++i)
        e[i] = map(extents[i]);
    // From here until Remake(true) the ratios, grips and borders still belong to the old lengths.
    width = w;
    extents = e;
}

void cfCrossWalk::ExchangeSides()
{
    // Left and right change places while start and end stay: 60, 50, 40, 70 become 40, 70, 60, 50.
    // The ratios move along with their extents, so Remake need not derive them again for this; the
    // borders do wait for it.
    std::swap(extents[0], extents[2]);
    std::swap(extents[1], extents[3]);
    std::swap(ratios[0], ratios[2]);
    std::swap(ratios[1], ratios[3]);
}

void cfCrossWalk::Remake(bool lengthsMapped)
{
    // When no lengths were mapped the ratios still hold, and deriving them again would only bring
    // in the rounding of the extents.
    if (lengthsMapped)
        ComputeExtentRatios();
    RebuildBorders();
}

void cfCrossWalk::Draw(Sdc& dc)
{
    const SPoint m = centreLine.GetMidpoint();
    const double length = centreLine.GetLength();
    const double direction = DirectionAngle(centreLine.start, centreLine.end);
    // Read before the outline is switched off, because the pen's width shortens the band and its
    // colour fills the bars.
    const PenRec pen = dc.GetPen();

    // The band, filled and without an outline: the width across, the centre line's
    // length (less the pen's width) along.
    kStyleHead noOutline;
    noOutline.SetLineColor(kNoColor);
    kStyleScope bandScope;
    bandScope.Apply(dc, noOutline);
    const long long along = static_cast<long long>(TruncateToInt(length)) - pen.pen.lopnWidth.x;
    // The width is the first measure here and the length the second, so the angle is a quarter
    // turn off the one in FrameRect, where the length comes first.
    cfRect band(m, width, SaturateToInt(along), -direction - kPiOver2);
    band.Draw(dc);
    // The borders below are drawn with the caller's pen, so the style without an outline has to
    // end first.
    bandScope.Restore();

    if (style == kBorderLines) {
        leftBorder.Draw(dc);
        rightBorder.Draw(dc);
        return;
    }

    // Bars across the band in the pen's colour, the first at the start.
    const kScale& scale = dc.m_scale;
    const int barWidth = scale.ReadLengthSetting(dc.Settings(), "StreetDefaults", "CrossWalkBarWidth", "1 ft", width / 3);
    const int gap = scale.ReadLengthSetting(dc.Settings(), "StreetDefaults", "CrossWalkBarGap", "1.5 ft", width / 3);
    const double step = static_cast<double>(barWidth) + gap;
    // Without a step the bars cannot be spaced; a step against a huge length is cut to
    // what a drawing can show.
    if (!(step > 0.0))
        return;
    // A length of 100 with bars of 10 and gaps of 15 has a step of 25 and gives 4 bars, centred at
    // 5, 30, 55 and 80 from the start.
    const int count = std::min(RoundToInt(length / step), kMaxBars);
    kStyleHead barFill;
    barFill.SetFill(pen.pen.lopnColor, ksFill::kPatternSolid);
    kStyleScope barScope;
    barScope.Apply(dc, barFill);
    cfRect bar(SPoint(0, 0), width, barWidth, NormalizeAngle(kPiOver2 - direction, kCrosswalkAngleTolerance));
    for (int i = 0; i < count; ++i) {
        bar.MoveCentreTo(centreLine.PointAtDistance(barWidth * 0.5 + i * step));
        bar.Draw(dc);
    }
    barScope.Restore();
}

void cfCrossWalk::DrawConstruction(Sdc& dc)
{
    DrawOutline(dc);
    centreLine.Draw(dc);
    dc.MoveTo(grips[kLeftMiddle]);
    dc.LineTo(grips[kRightMiddle]);
}

void cfCrossWalk::DrawOutline(Sdc& dc)
{
    leftBorder.Draw(dc);
    rightBorder.Draw(dc);
}

void cfCrossWalk::MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle)
{
    switch (gripKind) {
    case kGripStart:
    case kGripEnd: {
        const olLn before(centreLine);
        centreLine.MoveGrip(point, gripKind, gripIndex, angle);
        if (centreLine.start == centreLine.end) {
            // The ends would meet: the drag is undone.
            centreLine.SetEnds(before);
            return;
        }
        // The ratios are used but not derived again, so rounding the extents does not build up
        // over the many small moves of a drag.
        const double half = centreLine.GetLength() * 0.5;
        for (size_t i = 0; i < extents.size(); ++i)
            extents[i] = RoundToInt(half * ratios[i]);
        RebuildBorders();
        return;
    }
    case kGripCorner: {
        const SPoint& l = grips[kLeftMiddle];
        const SPoint& r = grips[kRightMiddle];
        // The extent becomes the pointer's distance from the middle grip of that side. It is never
        // negative, so a corner stays on its own side of the middle however far the pointer goes.
        std::array<int, 4> e = extents;
        switch (gripIndex) {
        case kLeftStart:
            e[0] = RoundToInt(point.Distance(l));
            break;
        case kLeftEnd:
            e[1] = RoundToInt(point.Distance(l));
            break;
        case kRightStart:
            e[2] = RoundToInt(point.Distance(r));
            break;
        case kRightEnd:
            e[3] = RoundToInt(point.Distance(r));
            break;
        default:
            return;
        }
        // SetGeometry also renews the ratios, so a later end drag keeps the new proportions. The
        // line goes in as a copy because SetEnds writes to centreLine.
        SetGeometry(width, e[0], e[1], e[2], e[3], olLn(centreLine));
        return;
    }
    case kGripMiddle: {
        if (gripIndex != kRightMiddle && gripIndex != kLeftMiddle)
            return;
        // The dragged border moves sideways, keeping its direction and extents, until it
        // lies as far from the band's middle as the pointer.
        const SPoint middle = Midpoint(grips[kRightMiddle], grips[kLeftMiddle]);
        const double d = point.Distance(middle);
        SPoint f = leftBorder.NearestPoint(middle);
        SPoint r = rightBorder.NearestPoint(middle);
        const bool right = gripIndex == kRightMiddle;
        olLn& border = right ? rightBorder : leftBorder;
        SPoint& near = right ? r : f;
        // With the border 50 from the middle and the pointer at 70, h - d is -20 and pushes the
        // border 20 outwards. The other border stays, so the width goes from 100 to 120 and the
        // centre line follows by 10.
        const double h = near.Distance(middle);
        border.Offset(PointDifference(border.OffsetPerpendicular(near, h - d), near));
        near = border.NearestPoint(middle);
        width = RoundToInt(f.Distance(r));
        centreLine.Offset(PointDifference(Midpoint(f, r), centreLine.GetMidpoint()));
        RebuildBorders();
        return;
    }
    default:
        return;
    }
}

void cfCrossWalk::SetFromDrag(const SPoint& start, const SPoint& end)
{
    // Half the drag for each extent makes the corners level with the line's ends, with ratios of
    // about 1. The width is kept, and a drag without length changes nothing.
    const int h = RoundToInt(start.Distance(end) * 0.5);
    SetGeometry(width, h, h, h, h, olLn(start, end));
}

double cfCrossWalk::FrameLength() const
{
    // The longest of the centre line and the two sides, added as doubles so that two large extents
    // cannot overflow.
    return std::max({centreLine.GetLength(), static_cast<double>(extents[0]) + extents[1],
                     static_cast<double>(extents[2]) + extents[3]});
}

cfRect cfCrossWalk::FrameRect() const
{
    return cfRect(centreLine.GetMidpoint(), TruncateToInt(FrameLength()), width,
                  k2Pi - DirectionAngle(centreLine.start, centreLine.end));
}

closedFigure* cfCrossWalk::ToRect() const
{
    return new cfRect(FrameRect());
}

closedFigure* cfCrossWalk::ToSquare() const
{
    // The side is the mean of length and width: 120 and 40 give 80.
    const int side = TruncateToInt((FrameLength() + width) * 0.5);
    return new cfSq(centreLine.GetMidpoint(), side, k2Pi - DirectionAngle(centreLine.start, centreLine.end));
}

closedFigure* cfCrossWalk::ToCircle() const
{
    // The circle's radius is half the side, so a frame length of 120 gives a side of 240 and a
    // radius of 120. Doubling is done in 64 bits and cut to the int range.
    const int side = SaturateToInt(2LL * TruncateToInt(FrameLength()));
    auto square = std::make_unique<cfSq>(centreLine.GetMidpoint(), side, 0.0);
    return new cfCirc(square.release());
}

closedFigure* cfCrossWalk::ToEllipse() const
{
    return new cfEllip(FrameRect());
}

int cfCrossWalk::GetWidth() const
{
    // Measured along the line, unlike the member width: twice the longest of half the line and the
    // two extents toward its end. A line of 100 with extents 40 and 70 there gives 140.
    const long long alongLine = RoundToInt(centreLine.GetLength()) / 2;
    return SaturateToInt(2LL * std::max({static_cast<long long>(extents[1]), static_cast<long long>(extents[3]),
                                         alongLine}));
}
