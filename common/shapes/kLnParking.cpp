/*
 * Keeps a row of parking stalls in step with the line or arc that carries it. The row is stored as
 * stall width, length, rotation and style, while m_stalls holds absolute segments that
 * LayoutStalls derives from those values and the figure. Code that changes the figure or a stall
 * value must therefore call LayoutStalls afterwards, and drawing, bounds and hit tests read the
 * result. Dragging the round grip changes the rotation, and the stall verbs change the style or
 * sizes as one command each.
 */
#include "kLnParking.h"
#include "ShapeSteps.h"
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/context/kRoundHandle.h"
#include "common/figures/olArc.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphPosition.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/ksDragTracker.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>

IMPLEMENT_SERIAL(kLnParking, kLnWrap, 1)

namespace {

constexpr int kGripPriority = 3;
constexpr double kEndMarkInches = 6.0;
constexpr const char* kStepName = "Set Profile";
constexpr const char* kSmallestStall = "1 ft";

// The length of the segment from the origin to (length, 0) after the matrix.
int TransformedLength(int length, const Matrix& matrix)
{
    // Taking the distance between two transformed points cancels any translation. Only the x axis
    // is measured, so under unequal scaling the stall sizes follow the horizontal factor, whatever
    // way the row runs.
    SPoint origin(0, 0);
    SPoint end(length, 0);
    origin.Transform(matrix);
    end.Transform(matrix);
    return RoundToInt(origin.Distance(end));
}

const kScale ScaleOf(kIntContext* context, kCmdGroup& group)
{
    // The scale of the context's device context comes first, then the drawing's, then a default
    // one, so a missing context or drawing is allowed here.
    if (Sdc* dc = context ? context->GetSdc() : nullptr)
        return dc->m_scale;
    return group.GetDrawing() ? group.GetDrawing()->GetScale() : kScale();
}

} // namespace

kLnParking::kLnParking(const SPoint& start, const SPoint& end, BYTE curved, const SPoint& centre, int stallWidth,
                       int stallLength)
    : kLnWrap(start, end, curved, centre), m_nStallWidth(stallWidth), m_nStallLength(stallLength)
{
    LayoutStalls();
}

kLnParking::kLnParking(const kLnParking& other)
    : kLnWrap(other), m_nStallStyle(other.m_nStallStyle), m_nStallWidth(other.m_nStallWidth),
      m_nStallLength(other.m_nStallLength), m_dStallRotation(other.m_dStallRotation)
{
    // The segments are rebuilt from the copied line and values instead of being copied, so every
    // stall value must be set in the list above.
    LayoutStalls();
}

kShape* kLnParking::Clone() const
{
    return new kLnParking(*this);
}

// --- record ------------------------------------------------------------------------------

void kLnParking::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    kLnWrap::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nStallWidth) << static_cast<std::int32_t>(m_nStallLength)
           << m_dStallRotation << static_cast<BYTE>(m_nStallStyle);
        return;
    }
    // The values are read into locals and reach the members only after the rotation is checked, so
    // a damaged record leaves the stall fields as they were. The line itself has been read by
    // then.
    std::int32_t width = 0;
    std::int32_t length = 0;
    double rotation = 0.0;
    BYTE style = 0;
    ar >> width >> length >> rotation >> style;
    if (!std::isfinite(rotation))
        throw CArchiveException(CArchiveException::genericException);
    m_nStallWidth = width;
    m_nStallLength = length;
    m_dStallRotation = rotation;
    m_nStallStyle = style;
    LayoutStalls();
}

void kLnParking::SerializeGeometry(CArchive& ar)
{
    Serialize(ar);
}

// --- the stalls --------------------------------------------------------------------------

void kLnParking::LayoutStalls()
{
    // Cleared before the checks, so an early return leaves an empty row and not a stale one. The
    // width check also guards the division below.
    m_stalls.clear();
    const double length = GetFigure().GetLength();
    if (m_nStallWidth <= 0 || !std::isfinite(length))
        return;
    // The cap keeps the conversion from double within the range of long long.
    const long long whole = static_cast<long long>(std::min(length, 9.0e18));
    // One more than the whole widths that fit, for the stall line at the start: length 1000 and
    // width 300 give 3 + 1 = 4 lines, at 0, 300, 600 and 900. A line shorter than one width gives
    // 1 and so no stalls.
    const long long count = std::min(whole / m_nStallWidth + 1, kMaxStalls);
    if (count <= 1)
        return;
    m_stalls.reserve(static_cast<size_t>(count));
    for (long long i = 0; i < count; ++i) {
        const double along = static_cast<double>(i) * m_nStallWidth;
        m_stalls.emplace_back(GetFigure().PointAtDistance(along), StallEnd(along, m_nStallLength));
    }
}

SPoint kLnParking::StallEnd(double along, int length) const
{
    // The end is first placed to the right of the foot and then turned about it by the line's
    // direction there plus the stall rotation. The rotation is thus relative to the line, and
    // stalls on an arc fan out with it. With direction 0 and a square rotation, a length of 500
    // ends 500 straight off the line.
    const SPoint foot = GetFigure().PointAtDistance(along);
    double direction = 0.0;
    SPoint end = GetFigure().PointAndAngleAt(along, 0.0, &direction);
    end.x = SaturateToInt(static_cast<long long>(end.x) + length);
    end.Rotate(NormalizeAngle(direction + m_dStallRotation, kHalfDegree), foot);
    return end;
}

SPoint kLnParking::RotateGripPoint() const
{
    // Worked out from the figure and not taken from m_stalls, so the grip exists even when the row
    // is empty and need not fall on a drawn stall.
    return StallEnd(GetFigure().GetLength() / 2, m_nStallLength);
}

void kLnParking::DrawStalls(Sdc& dc) const
{
    if (m_nStallStyle != kStyleEndMarks) {
        for (const olLn& stall : m_stalls) {
            dc.MoveTo(stall.start);
            dc.LineTo(stall.end);
        }
        return;
    }
    // Six inches in logical units, used both as the length of the end mark and as half the cross
    // bar. With h at 50, a stall of 500 is drawn from 450 to 500 with a bar reaching 50 to each
    // side.
    const int h = dc.m_scale.WorldToLogical(WorldUnitRatio(kWorldInch, dc.m_scale.m_nWorldUnit) * kEndMarkInches);
    // A stall shorter than the mark is drawn from its foot.
    const int t = std::max(m_nStallLength - h, 0);
    for (const olLn& stall : m_stalls) {
        dc.MoveTo(stall.PointAtDistance(t));
        dc.LineTo(stall.end);
        dc.MoveTo(stall.OffsetPerpendicular(stall.end, h));
        dc.LineTo(stall.OffsetPerpendicular(stall.end, -h));
    }
}

void kLnParking::Draw(Sdc& dc)
{
    kStyleScope scope;
    scope.Apply(dc, m_style);
    DrawStalls(dc);
    if (m_stalls.empty()) {
        m_figure.Draw(dc);
    } else {
        // Only as far as the last stall's foot.
        olArc line(GetFigure().GetStart(), m_stalls.back().start, olArc::kStraight, SPoint(0, 0));
        // Gives the shortened line the bend of the figure. The last foot lies past the midpoint
        // unless kMaxStalls cuts the row: length 1000 and width 600 put it at 600, beyond 500.
        line.FitThroughPoint(GetFigure().GetMidpoint());
        line.Draw(dc);
    }
    scope.Restore();
}

void kLnParking::DrawOutline(Sdc& dc)
{
    // The stem of the rotation grip, from the line's midpoint. Unlike Draw, the outline shows the
    // line to its full length, past the last stall.
    dc.MoveTo(GetFigure().GetMidpoint());
    dc.LineTo(RotateGripPoint());
    DrawStalls(dc);
    m_figure.DrawOutline(dc);
}

void kLnParking::DrawOverlay(Sdc& dc)
{
    DrawOutline(dc);
}

void kLnParking::DrawDragImage(Sdc& dc)
{
    DrawOutline(dc);
}

// --- geometry ----------------------------------------------------------------------------

void kLnParking::TurnStallsOver()
{
    // Only the angle changes, so the caller has to lay out the stalls afterwards. Square stalls at
    // 90 degrees go to 270, the other side of the line.
    m_dStallRotation = NormalizeAngle(m_dStallRotation + kPi, kHalfDegree);
}

void kLnParking::Transform(const Matrix& matrix)
{
    const SPoint start = GetStartPoint();
    const SPoint end = GetEndPoint();
    // The grip and its side must be taken before the base class moves the line, since
    // RotateGripPoint is computed from the current figure.
    SPoint grip = RotateGripPoint();
    const bool leftBefore = IsStrictlyLeft(start, end, grip);
    grip.Transform(matrix);
    kLnWrap::Transform(matrix);
    // The transformed grip shows where the stalls belong. A mirroring matrix puts it on the other
    // side of the line's direction, a plain rotation does not, so only the first turns the stalls
    // over.
    if (IsStrictlyLeft(GetStartPoint(), GetEndPoint(), grip) != leftBefore)
        TurnStallsOver();
    m_nStallLength = TransformedLength(m_nStallLength, matrix);
    m_nStallWidth = TransformedLength(m_nStallWidth, matrix);
    LayoutStalls();
}

void kLnParking::Scale(double factor)
{
    kLnWrap::Scale(factor);
    SPoint length(m_nStallLength, 0);
    length.Scale(factor);
    SPoint width(m_nStallWidth, 0);
    width.Scale(factor);
    // Measured as a distance from the origin, so a negative factor still gives a positive size.
    m_nStallLength = RoundToInt(length.Distance(SPoint(0, 0)));
    m_nStallWidth = RoundToInt(width.Distance(SPoint(0, 0)));
    LayoutStalls();
}

void kLnParking::MoveBy(const SSize& offset)
{
    kLnWrap::MoveBy(offset);
    // The segments hold absolute coordinates and do not move with the line by themselves.
    LayoutStalls();
}

void kLnParking::Rotate(double angle, const SPoint& centre)
{
    kLnWrap::Rotate(angle, centre);
    // m_dStallRotation stays as it is, because it is relative to the line that has just turned.
    LayoutStalls();
}

void kLnParking::FlipHAbout(int x)
{
    kLnWrap::FlipHAbout(x);
    // A flip reverses left and right of the line, so the stalls need the half turn before they are
    // laid out again.
    TurnStallsOver();
    LayoutStalls();
}

void kLnParking::FlipVAbout(int y)
{
    kLnWrap::FlipVAbout(y);
    TurnStallsOver();
    LayoutStalls();
}

// --- bounds and hits ---------------------------------------------------------------------

void kLnParking::GetBounds(SRect& bounds) const
{
    kLnWrap::GetBounds(bounds);
    // The far ends are enough, as each foot lies on the line that the base bounds already cover.
    for (const olLn& stall : m_stalls)
        bounds.Include(stall.end);
}

void kLnParking::GetBoundsWithHandles(SRect& bounds, Sdc&, bool)
{
    GetBounds(bounds);
}

bool kLnParking::HitTest(const SPoint& point, double tolerance) const
{
    if (kLnWrap::HitTest(point, tolerance))
        return true;
    // The reach is never less than that of the stroke. The whole stall segment counts as a hit,
    // even in the style that draws only its end mark.
    const double reach = std::max(tolerance, static_cast<double>(StrokeReach()));
    return std::any_of(m_stalls.begin(), m_stalls.end(),
                       [&](const olLn& stall) { return stall.HitTest(point, reach); });
}

double kLnParking::Distance(const SPoint& point) const
{
    double nearest = kLnWrap::Distance(point);
    for (const olLn& stall : m_stalls)
        nearest = std::min(nearest, stall.Distance(point));
    return nearest;
}

// --- grips and drags ---------------------------------------------------------------------

void kLnParking::CreateHandles(Sdc& dc, kHandleList& handles)
{
    kLnWrap::CreateHandles(dc, handles);
    const SPoint grip = RotateGripPoint();
    // Placed exactly at RotateGripPoint, because BeginHandleDrag recognises this grip by comparing
    // positions.
    handles.push_back(std::make_unique<kRoundHandle>(grip, grip, 0, IDC_CROSS, kGripPriority, 0, dc));
}

bool kLnParking::BeginHandleDrag(kMouseEvent& event, kIntContext& context)
{
    Sdc* dc = context.GetSdc();
    SPoint grip;
    if (!dc || !GripUnder(*this, *dc, event.m_anchor, grip))
        return false;
    // Any other grip belongs to the line, and the base class starts that drag.
    if (grip != RotateGripPoint())
        return kLnWrap::BeginHandleDrag(event, context);
    SRect rect;
    GetBounds(rect);
    // The mode stored here is what makes DragTo turn the stalls instead of reshaping the line.
    m_style.AddDragTracker(*this, rect, kModeRotate, event.m_anchor);
    return true;
}

void kLnParking::DragTo(const SPoint& point, kSettings& settings)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker)
        return;
    if (tracker->m_nMode == kModeRotate) {
        double direction = 0.0;
        const SPoint middle = GetFigure().PointAndAngleAt(GetFigure().GetLength() / 2, 0.0, &direction);
        // The reverse of StallEnd, which adds the line's direction to the rotation. The half turn
        // is needed because the angle runs from the pointer to the middle. With direction 0 and an
        // angle of 90 degrees the sum is 360 - 90 - 0 + 180 = 450, the same turn as 90, so square.
        m_dStallRotation =
            NormalizeAngle(k2Pi - DirectionAngle(point, middle) - direction + kPi, kHalfDegree);
    } else {
        kLnWrap::DragTo(point, settings);
    }
    // Needed in both modes: the rotation has changed in one, the line in the other.
    LayoutStalls();
}

void kLnParking::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    kLnWrap::EndDrag(event, group);
    LayoutStalls();
}

// --- creation ----------------------------------------------------------------------------

void kLnParking::DrawCreationBand(Sdc& dc)
{
    DrawOutline(dc);
}

// --- verbs, menu and mouse ---------------------------------------------------------------

void kLnParking::StallStep(kCmdRecord& record, kCmdGroup& group)
{
    kIntContext* context = record.m_pContext;
    // Taken before any value changes, as the command added at the end needs the earlier state.
    HGLOBAL before = SaveState();
    // Invalidated here for the old area and again after the layout for the new one, as the stalls
    // may reach elsewhere.
    InvalidateShape(*this, context, true);
    const std::string& verb = record.m_strVerb;
    if (verb == "NEXTSTALLSTYLE") {
        // The styles cycle 0, 1, 2, 0. Width 300 and length 600 become 600 and 300 in style 1,
        // stay so in style 2, and are swapped back for style 0. That last swap happens only when
        // the width is the larger, so style 0 is always entered with the width no larger than the
        // length.
        if (m_nStallStyle == 0) {
            m_nStallStyle = 1;
            std::swap(m_nStallWidth, m_nStallLength);
        } else if (m_nStallStyle == 1) {
            m_nStallStyle = kStyleEndMarks;
        } else {
            m_nStallStyle = 0;
            if (m_nStallWidth > m_nStallLength)
                std::swap(m_nStallWidth, m_nStallLength);
        }
    } else {
        int smallest = 0;
        const bool readable = ScaleOf(context, group).TextToLogical(kSmallestStall, smallest, true);
        // Sizes below one foot at the current scale are raised to it; if that text cannot be
        // converted, the value is taken as given.
        const int value = readable ? std::max(record.m_nValue1, smallest) : record.m_nValue1;
        (verb == "STALLWIDTHCHANGE" ? m_nStallWidth : m_nStallLength) = value;
    }
    LayoutStalls();
    InvalidateShape(*this, context, true);
    group.AddCommand(new kCmdMorphPosition(group.GetDrawing(), group.GetPathStack(), before, kStepName));
}

void kLnParking::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    const std::string& verb = record.m_strVerb;
    // StallStep treats any verb other than the style and width ones as a length change, so a new
    // stall verb needs its own branch there too.
    if (verb == "NEXTSTALLSTYLE" || verb == "STALLLENGTHCHANGE" || verb == "STALLWIDTHCHANGE") {
        StallStep(record, group);
        return;
    }
    kLnWrap::ExecuteCommand(record, group);
}

void kLnParking::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    if (event.m_nId != kCmdIdProperties) {
        // Goes straight to kShape, passing over the line shape's own command handling.
        kShape::OnCommand(event, group);
        return;
    }
    group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), "Parking Stall Properties",
                                       {kCmdEditStyle::kBorderPage}, "Edit Style"));
}

void kLnParking::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    if (event.m_nCode != kMouseEvent::kRightUp) {
        kLnWrap::OnMouseEvent(event, group);
        return;
    }
    // The right button's release is not passed on to the base class, and without a context it does
    // nothing.
    if (event.m_pContext)
        event.m_pContext->RequestPopupMenu(kMenuId, event.m_point);
}

// --- texts -------------------------------------------------------------------------------

bool kLnParking::GetHintText(std::string& text)
{
    text = LoadString(kHintId);
    return !text.empty();
}

std::string kLnParking::RotationText(double rotation)
{
    const auto r = static_cast<std::int16_t>(RadToDegRounded(rotation));
    // Stays -1 when there is nothing to report, which is so at 0, 90 and 270 degrees. Otherwise
    // the angle is folded to its distance from square: 60, 120, 240 and 300 all show 30, and 180
    // shows 90.
    int shown = -1;
    if (r > 0 && r < 90)
        shown = 90 - r;
    else if (r > 90 && r < 180)
        shown = r - 90;
    else if (r == 180)
        shown = 90;
    else if (r > 180 && r < 270)
        shown = 270 - r;
    else if (r > 270 && r < 360)
        shown = r - 270;
    if (shown < 0)
        return {};
    return ", Stall Rotation: " + std::to_string(shown) + "\xC2\xB0";
}

int kLnParking::AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings)
{
    const int written = kLnWrap::AppendDescription(text, context, scale, settings);
    const std::string rotation = RotationText(m_dStallRotation);
    text << rotation;
    // Reports 1 when either the line's description or the rotation wrote something.
    return written || !rotation.empty() ? 1 : 0;
}
