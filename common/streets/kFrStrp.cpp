/*
 * Wraps one stripe figure as a shape that can be drawn, dragged, saved and edited by commands or
 * palette tools. Most calls go straight to the stripe, while this class adds the line style, the
 * width around the stripe and the recorded edits. A dropped profile tool is turned into the
 * matching command, so it ends in the same SetProfileStep as that command does. Edits of pattern
 * or profile save the old state first, then change the stripe, then add a command holding that
 * state. Drags and creation keep their progress in trackers held by the style, not in members of
 * this class.
 */
#include "kFrStrp.h"

#include "StripeShapeSupport.h"

#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/figures/RubberBand.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olOffsetArc.h"
#include "common/figures/olPolyArc.h"
#include "common/figures/ArcPieces.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SPointArray.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/application/kScale.h"
#include "common/model/kToolMsgRecord.h"
#include "common/model/ScopedStyle.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphPosition.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "common/styles/ksHandleCache.h"
#include "platform/base/CArchive.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

IMPLEMENT_SERIAL(kFrStrp, kShape, 1)

namespace {
constexpr int kStripeCursorPriority = 5;

// The straight arc from one point to another, as the tools and profiles make it.
olArc StraightArc(const SPoint& start, const SPoint& end)
{
    return olArc(start, end, 0, SPoint(0, 0));
}

} // namespace

kFrStrp::kFrStrp()
{
    // The new line is handed over to the stripe; no pointer to it is kept here. With both ends at
    // the origin it only fills the place until reading supplies the real profile.
    m_stripe.SetProfile(new olLn(SPoint(0, 0), SPoint(0, 0)));
    m_stripe.SetSinglePattern(kStrpPtrn::Default());
}

kFrStrp::kFrStrp(outlineFigure* profile) : m_stripe(profile) {}

kFrStrp::kFrStrp(const olStrp& stripe) : m_stripe(stripe) {}

// The base is built afresh and not copied, so only the stripe and the style carry over. Anything
// else the base holds starts at its default in the copy, which matters to Clone and to tool
// previews.
kFrStrp::kFrStrp(const kFrStrp& other) : kShape(), m_stripe(other.m_stripe)
{
    m_style.CopyFrom(other.m_style);
}

kFrStrp::~kFrStrp() = default;

// --- stripe helpers --------------------------------------------------------------------

void kFrStrp::SetSinglePattern(const kStrpPtrn& segment)
{
    m_stripe.SetSinglePattern(segment);
}

void kFrStrp::SetPatternAt(const std::string& patternName, const SPoint& point, kIntContext* context,
                           kSettings& settings)
{
    m_stripe.SetPatternAt(patternName, point, ScaleOf(context), settings);
}

void kFrStrp::ShowPatternPreview(const std::string& patternName, const SPoint& point, kIntContext& context)
{
    // A hidden segment is previewed as a solid one where it will go.
    SetPatternAt(patternName == "INVISIBLE" ? "SINGLESOLID" : patternName, point, &context, SettingsOf(context));
    const double tolerance = context.PickTolerance();
    // Rounded up and held to the range of a 16-bit integer, so the cast below cannot overflow. A
    // pick tolerance of 2.5 gives 7.5 and so a gap of 8; a tolerance of 20000 would give 60000 and
    // is cut to 32767.
    const double gap = std::clamp(std::ceil(3.0 * tolerance), 0.0, 32767.0);
    m_stripe.IsolateSegmentAt(point, static_cast<std::int16_t>(gap));
}

void kFrStrp::PaintRange(const SPoint& a, const SPoint& b, const kScale& scale, kSettings& settings,
                         std::int16_t type)
{
    m_stripe.PaintRange(a, b, type, scale, settings);
}

// --- records ---------------------------------------------------------------------------

void kFrStrp::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // every version reads the same way
    kShape::Serialize(ar);
    // The stripe follows the base record both when storing and when loading, so the order of these
    // calls is part of the stored format.
    m_stripe.Serialize(ar);
}

void kFrStrp::SerializeGeometry(CArchive& ar)
{
    m_stripe.Serialize(ar);
}

// --- input -----------------------------------------------------------------------------

void kFrStrp::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    // The helper answers false for a verb it does not handle, and only then does the base class
    // get the record.
    if (!RunPatternVerb(*this, m_stripe, record, group))
        kShape::ExecuteCommand(record, group);
}

void kFrStrp::OnToolMessage(kToolMsgRecord& record, kCmdGroup& group)
{
    if (record.m_nKind != kToolMsgRecord::kDrop)
        return;
    kIntContext* context = record.m_pContext;
    if (record.m_strMessage == "SETPROFILE") {
        const std::string& profile = record.m_strArgs[0];
        // Zero stands for a profile name that matches none of the four, and such a drop ends below
        // without changing the stripe or adding a command.
        UINT id = 0;
        if (profile == "LINE")
            id = kCmdIdProfileLine;
        else if (profile == "ARC")
            id = kCmdIdProfileArc;
        else if (profile == "OFFSET")
            id = kCmdIdProfileOffsetArc;
        else if (profile == "POLYARC")
            id = kCmdIdProfileMultipleArc;
        if (!id)
            return;
        // Sent through OnCommand and not applied here, so a drop and a command share one path:
        // "ARC" becomes kCmdIdProfileArc, which leads to SetProfileStep.
        kCommandEvent event(context, id, "Set Profile");
        OnCommand(event, group);
        return;
    }
    if (record.m_strMessage != "SETPATTERN")
        return;
    InvalidateArea(*this, context, false);
    // Must be taken before the pattern changes, since the command added below needs the old state.
    // When no state can be saved the drop is given up, so the stripe is not changed without a
    // command to go with it.
    HGLOBAL before = SaveState();
    if (!before)
        return;
    SetPatternAt(record.m_strArgs[0], record.m_point, context, group.Environment().Settings());
    InvalidateArea(*this, context, true);
    group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, "Set Stripe Pattern"));
}

void kFrStrp::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    switch (event.m_nId) {
    case kCmdIdProperties:
        group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), "Shape Properties",
                                           {kCmdEditStyle::kBorderPage}, "Edit Style"));
        return;
    case kCmdIdProfileLine:
    case kCmdIdProfileArc:
    case kCmdIdProfileMultipleArc:
    case kCmdIdProfileOffsetArc:
        SetProfileStep(event.m_nId, event.m_pContext, group);
        return;
    default:
        kShape::OnCommand(event, group);
        return;
    }
}

void kFrStrp::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    if (event.m_nCode != kMouseEvent::kRightUp) {
        kShape::OnMouseEvent(event, group);
        return;
    }
    // Whatever keys are down.
    if (event.m_pContext)
        event.m_pContext->RequestPopupMenu(kContextMenuId, event.m_point);
}

void kFrStrp::SetProfileStep(UINT commandId, kIntContext* context, kCmdGroup& group)
{
    // Saved ahead of everything else: on failure the method leaves before a profile is allocated
    // or the stripe touched.
    HGLOBAL before = SaveGeometry();
    if (!before)
        return;
    // Read from the present profile before it is replaced, so the new one spans the same two ends.
    // Only the chain of arcs uses the middle point as well.
    const SPoint start = m_stripe.GetStart();
    const SPoint middle = m_stripe.GetMidpoint();
    const SPoint end = m_stripe.GetEnd();
    outlineFigure* profile = nullptr;
    switch (commandId) {
    case kCmdIdProfileLine:
        profile = new olLn(start, end);
        break;
    case kCmdIdProfileArc:
        profile = new olArc(StraightArc(start, end));
        break;
    case kCmdIdProfileMultipleArc: {
        SPointArray points;
        points.AddPoint(start);
        points.AddPoint(middle);
        points.AddPoint(end);
        profile = new olPolyArc(points);
        break;
    }
    // OnCommand passes just four ids and three have cases above, so this branch serves
    // kCmdIdProfileOffsetArc. A fifth profile command would need its own case, or it would
    // silently become an offset arc.
    default: {
        // A quarter of the chord, but no more than half a travel lane.
        const double halfLane =
            ScaleOf(context).ReadLengthSetting(group.Environment().Settings(), "StreetDefaults", "TravelLaneWidth", "10 ft", 50) / 2.0;
        const double quarter = start.Distance(end) * 0.25;
        // With a lane width of 120 units the limit is 60: a chord of 200 gives its quarter, 50,
        // while a chord of 400 would give 100 and is held to 60.
        const double offset = quarter > halfLane ? halfLane : quarter;
        profile = new olOffsetArc(StraightArc(start, end), offset, 1.33, 0.5);
        break;
    }
    }
    // Asked for on both sides of the change, because the old and the new profile can cover
    // different areas and both need repainting.
    InvalidateArea(*this, context, true);
    m_stripe.SetProfile(profile);
    InvalidateArea(*this, context, true);
    group.AddCommand(new kCmdMorphPosition(group.GetDrawing(), group.GetPathStack(), before, "Set Profile"));
}

// Runs once for each mouse event of the creation drag. The tracker's m_nValue tells whether a band
// is already on screen: zero means there is nothing to erase yet. The stripe's own answer is
// returned unchanged and decides whether the tracker lives on.
int kFrStrp::CreateStep(kMouseEvent& event)
{
    ksDrawTracker* tracker = m_style.GetOrAddDrawTracker();
    if (!tracker)
        return kCreateNothing;
    int result = kFigure::kTrackGoOn;
    if (tracker->m_nValue) {
        // The band on screen is erased, the stripe follows the mouse, the band is drawn anew.
        event.SnapToAxis(event.m_anchor);
        RubberBand band(event);
        if (Sdc* dc = band.Context())
            m_stripe.DrawOutline(*dc);
        result = m_stripe.TrackMouse(event, *tracker);
        // Redrawn only while the drag goes on; once it ends, the earlier drawing has been erased
        // and no band must be left behind.
        if (result == kFigure::kTrackGoOn && band.Context())
            m_stripe.DrawOutline(*band.Context());
    } else {
        result = m_stripe.TrackMouse(event, *tracker);
        // TrackMouse may have started the band during this very event, so the value is tested
        // again and the first outline drawn at once. Without it the next step would erase
        // something that was never drawn.
        if (tracker->m_nValue) {
            RubberBand band(event);
            if (Sdc* dc = band.Context())
                m_stripe.DrawOutline(*dc);
        }
    }
    if (result == kFigure::kTrackGoOn) {
        if (event.m_pContext)
            event.m_pContext->RequestCursor(tracker->m_nValue ? CreateCursor2() : CreateCursor(),
                                            kStripeCursorPriority);
    } else {
        // Creation has finished or been given up, so the tracker goes and a later creation starts
        // from a new one. The local pointer must not be used after this.
        m_style.RemoveDrawTracker();
    }
    return result;
}

// --- geometry --------------------------------------------------------------------------

void kFrStrp::Transform(const Matrix& matrix)
{
    m_stripe.Transform(matrix);
}

void kFrStrp::Scale(double factor)
{
    m_style.Scale(factor);
    m_stripe.Scale(factor);
}

void kFrStrp::MoveBy(const SSize& offset)
{
    m_stripe.Offset(offset);
}

void kFrStrp::Rotate(double angle, const SPoint& centre)
{
    m_stripe.Rotate(angle, centre);
}

void kFrStrp::FlipHAbout(int x)
{
    m_stripe.MirrorX(x);
}

void kFrStrp::FlipVAbout(int y)
{
    m_stripe.MirrorY(y);
}

// --- drawing ---------------------------------------------------------------------------

void kFrStrp::Draw(Sdc& dc)
{
    // The style object lives to the end of the function, so the stripe is drawn within its
    // lifetime.
    ScopedStyle style(dc, m_style);
    m_stripe.Draw(dc);
}

void kFrStrp::DrawOverlay(Sdc& dc)
{
    m_stripe.DrawConstruction(dc);
}

void kFrStrp::DrawDragImage(Sdc& dc)
{
    const ksDragTracker* tracker = m_style.FindDragTracker();
    if (tracker && tracker->m_nMode == olStrp::kGripBoundary) {
        HighlightDraggedBoundary(m_stripe, dc, tracker->m_values[kDragGripIndexSlot]);
        return;
    }
    m_stripe.DrawOutline(dc);
}

// --- dragging --------------------------------------------------------------------------

bool kFrStrp::BeginHandleDrag(kMouseEvent& event, kIntContext& context)
{
    // Starting a grip drag needs a device context; without one no drag begins. The bounds passed
    // on below include the line's width.
    Sdc* dc = context.GetSdc();
    if (!dc)
        return false;
    SRect bounds;
    GetBounds(bounds);
    return StartFigureGripDrag(*this, m_stripe, event, *dc, bounds);
}

void kFrStrp::DragStep(kMouseEvent& event, kCmdGroup& group)
{
    // Snapping comes first because it may alter the event, and the base class then carries on with
    // the snapped one.
    if (ksDragTracker* tracker = m_style.FindDragTracker())
        m_stripe.SnapGripDrag(*tracker, event);
    kShape::DragStep(event, group);
}

void kFrStrp::DragTo(const SPoint& point, kSettings&)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker)
        return;
    if (tracker->m_nMode == ksDragTracker::kModeMove) {
        MoveBy(PointDifference(point, tracker->m_current));
        // Each move is measured from the last point, so that point has to advance too. For pointer
        // positions 10, 15 and 18 the shape moves by 5 and then 3; with the old point kept, the
        // second move would be 8 and the shape would run ahead of the pointer.
        tracker->m_current = point;
        return;
    }
    m_stripe.MoveGrip(point, tracker->m_nMode, tracker->m_values[kDragGripIndexSlot], tracker->m_dGripData);
}

void kFrStrp::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    const ksDragTracker* tracker = m_style.FindDragTracker();
    // The boundary is moved from the drag's anchor to its release point in one go, before the
    // stripe is normalized, so that normalizing sees the final boundaries. The base class ends the
    // drag last, when the geometry is settled.
    if (tracker && tracker->m_nMode == olStrp::kGripBoundary)
        m_stripe.MoveBoundary(tracker->m_values[kDragGripIndexSlot], event.m_anchor, event.m_point);
    m_stripe.Normalize(0);
    kShape::EndDrag(event, group);
}

// --- queries ---------------------------------------------------------------------------

int kFrStrp::AppendDescription(std::ostream& text, kIntContext*, const kScale& scale, kSettings& settings)
{
    std::string description;
    m_stripe.Describe(description, scale, settings);
    text << description;
    return 1;
}

bool kFrStrp::GetHintText(std::string& text)
{
    text = LoadString(kHintId);
    return true;
}

kShape* kFrStrp::FindToolMessageTarget(kToolMsgRecord& record, double tolerance)
{
    if (record.m_strMessage != "SETPATTERN" && record.m_strMessage != "SETPROFILE")
        return nullptr;
    // Distance already leaves out the painted width, so a point on the paint matches even at
    // tolerance 0. With a reach of 6, a point 10 from the stripe counts as 4 away.
    return Distance(record.m_point) <= tolerance ? this : nullptr;
}

kShape* kFrStrp::QueryToolMessage(kToolMsgRecord& record)
{
    kIntContext* context = record.m_pContext;
    const bool profile = record.m_strMessage == "SETPROFILE";
    // A preview is shown in a window: without one there is nothing to show.
    if (!context || (!profile && record.m_strMessage != "SETPATTERN"))
        return nullptr;
    // The preview is a copy, so hovering with a tool leaves this shape as it is. The smart pointer
    // frees the copy should a step below throw; on success the caller receives it and must delete
    // it.
    auto preview = std::make_unique<kFrStrp>(*this);
    if (profile) {
        preview->SetSinglePattern(kStrpPtrn(0.0, kStrpPtrn::kSingleSolid, ScaleOf(context), SettingsOf(*context)));
    } else {
        preview->ShowPatternPreview(record.m_strArgs[0], record.m_point, *context);
    }
    preview->GetStyle().SetLineWidth(PreviewLineWidth(context, 1.5));
    return preview.release();
}

int kFrStrp::Reach() const
{
    // A width of 10 gives 6 and a width of 0 still gives 1, so the bounds always extend a little
    // past the stripe.
    return static_cast<int>(LineWidth() / 2 + 1);
}

void kFrStrp::GetBounds(SRect& bounds) const
{
    bounds = m_stripe.GetBounds();
    bounds.Inflate(Reach(), Reach());
}

void kFrStrp::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles)
{
    bounds = m_stripe.GetDrawBounds(dc, withHandles);
    bounds.Inflate(Reach(), Reach());
}

void kFrStrp::CreateHandles(Sdc& dc, kHandleList& handles)
{
    m_stripe.CreateHandles(dc, handles);
    m_stripe.AddBoundaryHandles(dc, handles);
}

bool kFrStrp::HitTest(const SPoint& point, double tolerance) const
{
    // The reach is a lower limit for the tolerance and is not added to it: with a reach of 6, a
    // tolerance of 2 becomes 6 and one of 9 stays 9. A wide line can thus be hit anywhere across
    // its width.
    return m_stripe.HitTest(point, std::max(tolerance, static_cast<double>(Reach())));
}

double kFrStrp::Distance(const SPoint& point) const
{
    // Measured from the edge of the paint and held at 0 inside it, so callers never see a negative
    // distance.
    return std::max(m_stripe.Distance(point) - Reach(), 0.0);
}

kShape* kFrStrp::Clone() const
{
    return new kFrStrp(*this);
}

HCURSOR kFrStrp::CreateCursor()
{
    return m_stripe.GetCursor();
}
