/*
 * Labels a point with text: a leader line runs to a frame that is derived from the text and not
 * stored in the record. Edits, moves, drags and reads change the leader, the text or its angle and
 * set m_bDirty; FitFrameToText rebuilds the frame from them once a drawing context is at hand.
 * Until then bounds and hit tests work with the last fitted frame. Undoable text and style changes
 * take a memento with SaveState, then change the callout, then hand the memento to a
 * kCmdMorphShape. The state of a creation or a drag lives in trackers kept in m_style.
 */
#include "kCallout.h"
#include "platform/services/StringTable.h"

#include "common/application/CInPlaceTextDlg.h"
#include "common/application/GeometrySettings.h"
#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/context/kRoundHandle.h"
#include "common/context/kSquareHandle.h"
#include "common/figures/ArcPieces.h"
#include "common/figures/RubberBand.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "common/model/ScopedStyle.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kCmdRecord.h"
#include "common/streets/StripeShapeSupport.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "common/styles/ksFill.h"
#include "common/styles/ksHandleCache.h"
#include "platform/base/CArchive.h"
#include "common/application/CommandIds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>

IMPLEMENT_SERIAL(kCallout, kShape, 1)

namespace {

// Text angles this close to a whole turn are upright.
constexpr double kUprightTolerance = 0.0087266465;
// What the frame adds around the text besides the line width.
constexpr int kFrameExtraWidth = 35;
constexpr int kFrameExtraHeight = 10;
// What a stale frame is taken to add around the text until it is refitted.
constexpr int kProvisionalExtra = 5;
// The rotation grip lies this many pixels beyond the frame's right side.
constexpr double kRotateGripPixels = 15.0;
constexpr int kCalloutGripPriority = 3;
// The two grip ids tell the handles made by CreateHandles apart; BeginHandleDrag goes by the
// grip's position instead.
constexpr std::intptr_t kStartGrip = 0;
constexpr std::intptr_t kRotateGrip = 1;
constexpr int kCreateCursorPriority = 5;
// A menu command posted to the window.
constexpr UINT kWmCommand = 0x0111;
// Measured in place of an empty text, so that an empty callout can still be hit.
constexpr const char* kEmptyTextStandIn = "text";
constexpr int kWholeTurnDegrees = 360;

} // namespace

kCallout::kCallout()
{
    SetDefaultStyle();
}

// The 10 x 10 frame at the origin is a placeholder: m_bDirty starts true, so the first drawing
// replaces it with one at the leader's end.
kCallout::kCallout(const SPoint& start, const SPoint& end, std::string text)
    : m_strText(std::move(text)), m_leader(start, end), m_frame(SPoint(0, 0), 10, 10, 0.0)
{
    SetDefaultStyle();
}

// m_bDirty and m_dFitZoom are left at their defaults, true and 0, so the copy refits when drawn;
// the copied frame serves bounds and hit tests before that.
kCallout::kCallout(const kCallout& other)
    : kShape(), m_strText(other.m_strText), m_leader(other.m_leader), m_dTextAngle(other.m_dTextAngle),
      m_frame(other.m_frame), m_nStyle(other.m_nStyle), m_nBarId(static_cast<WORD>(other.PropertyBarId()))
{
    m_style.CopyFrom(other.m_style);
}

kCallout::~kCallout() = default;

void kCallout::SetDefaultStyle()
{
    m_style.SetBkColor(0xFFFFFF);
    m_style.SetBkMode(OPAQUE);
    m_style.SetROP2(R2_COPYPEN);
    m_style.SetFill(0xFFFFFF, ksFill::kPatternSolid);
}

// --- the frame -----------------------------------------------------------------------------

SIZE kCallout::MeasureText(Sdc& dc)
{
    // The extent depends on the font, so the style chain has to be in the context before the text
    // is measured.
    ScopedStyle style(dc, m_style);
    return dc.GetTextExtent(m_strText.empty() ? std::string(kEmptyTextStandIn) : m_strText);
}

void kCallout::FitFrameToText(Sdc& dc)
{
    const SIZE extent = MeasureText(dc);
    // The sums are formed in 64 bits and clamped to 0..INT32_MAX, so a huge font or line width
    // cannot wrap to a negative side. A text of 200 x 40 with line width 3 gives a frame of 238 x
    // 53.
    const long long w = LineWidth();
    const auto side = [](long long v) { return static_cast<int>(std::clamp<long long>(v, 0, INT32_MAX)); };
    m_frame = cfRect(m_leader.end, side(extent.cx + w + kFrameExtraWidth), side(extent.cy + w + kFrameExtraHeight),
                     m_dTextAngle);
    // The zoom is not noted here but in NoteTextZoom and DrawOutline; a fit made from elsewhere at
    // a new zoom is therefore repeated at the next drawing.
    m_bDirty = false;
}

SPoint kCallout::RotateGripOf(const cfRect& frame, const Sdc& dc) const
{
    const SPoint c = frame.GetCentre();
    // Half the width plus the pixel gap turned into logical units, rounded up. A frame 238 wide at
    // 2 units per pixel gives 119 + 30 = 149 to the right of the centre, before the turn by the
    // text angle.
    const double reach = std::ceil(frame.GetWidth() * 0.5 + dc.m_dLogUnitsPerPixel * kRotateGripPixels);
    SPoint grip(RoundToInt(static_cast<double>(c.x) + reach), c.y);
    grip.Rotate(m_dTextAngle, c);
    return grip;
}

SPoint kCallout::GetRotateGripPoint(Sdc& dc)
{
    if (m_bDirty)
        FitFrameToText(dc);
    return RotateGripOf(m_frame, dc);
}

// Has to run before m_bDirty is tested, or a zoom change would be drawn with the old frame. The
// comparison is exact, so the smallest change of zoom causes a refit.
void kCallout::NoteTextZoom(const Sdc& dc)
{
    if (dc.m_dTextZoom != m_dFitZoom) {
        m_bDirty = true;
        m_dFitZoom = dc.m_dTextZoom;
    }
}

// --- records -------------------------------------------------------------------------------

void kCallout::SerializeLeader(CArchive& ar)
{
    m_leader.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dTextAngle;
        return;
    }
    // Read into a local first, so that a value that is not finite throws before it reaches
    // m_dTextAngle.
    double angle = 0.0;
    ar >> angle;
    // No text can be turned by it.
    if (!std::isfinite(angle))
        ar.Throw(CArchiveException::badSchema);
    m_dTextAngle = angle;
    // The frame is not in the record; it has to be fitted again to the leader and angle just read.
    m_bDirty = true;
}

// The order of the fields is the file format: the shape record, the leader with its angle, then
// text and style. With no version byte here, a field added or moved would make existing records
// unreadable.
void kCallout::Serialize(CArchive& ar)
{
    kShape::Serialize(ar);
    SerializeLeader(ar);
    if (ar.IsStoring()) {
        ar << m_strText << m_nStyle;
        return;
    }
    // The style is taken as it comes: Draw treats a value other than 0 or 1 as text only.
    ar >> m_strText >> m_nStyle;
    m_bDirty = true;
}

void kCallout::SerializeGeometry(CArchive& ar)
{
    SerializeLeader(ar);
}

// --- input ---------------------------------------------------------------------------------

void kCallout::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    const std::string& verb = record.m_strVerb;
    // Characters typed while the callout is selected arrive as the shape's "SETTEXT": they
    // are the callout's own text, which its frame shows, not a text style's.
    if (verb == "SETCALLOUTTEXT" || verb == "SETTEXT" || verb == "CHANGECALLOUTSTYLE") {
        const bool text = verb != "CHANGECALLOUTSTYLE";
        // Setting the text it already has leaves no undo step and no refit.
        if (text && record.m_strArg2 == m_strText)
            return;
        // Without a memento the change could not be taken back: it is not made.
        HGLOBAL before = SaveState();
        if (!before)
            return;
        // Called before the change, while the callout still has the extent that is on the screen.
        InvalidateArea(*this, record.m_pContext, true);
        // The style goes from 0 to 1 to 3 and back to 0; a 2 read from a file goes to 0 as well.
        if (text)
            m_strText = record.m_strArg2;
        else
            m_nStyle = m_nStyle == kBoxed ? kUnderlined : m_nStyle == kUnderlined ? kTextOnly : kBoxed;
        // Named as the menu shows it, from the string table, not by the verb.
        group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before,
                                            LoadString(text ? kStrSetText : kStrChangeCalloutStyle)));
    } else {
        kShape::ExecuteCommand(record, group);
    }
    // A font, a line width or a text changes the frame.
    m_bDirty = true;
    // With a context the frame is fitted at once, so that bounds asked for next are up to date;
    // without one it stays marked until the next drawing.
    if (Sdc* dc = record.m_pContext ? record.m_pContext->GetSdc() : nullptr)
        FitFrameToText(*dc);
}

// Changes nothing in the callout, and writes the text only on OK. Storing it, marking the frame
// and recording an undo step are left to the caller, since the two callers differ in the last.
bool kCallout::EditInPlace(kIntContext* context, kEnvironment& environment, const SPoint& devicePoint,
                           std::string& text) const
{
    InteractionWindow* window = context ? context->GetWindow() : nullptr;
    CInPlaceTextDlg dlg(devicePoint, m_strText, environment, window ? window->GetWnd() : nullptr);
    if (dlg.DoModal() != IDOK)
        return false;
    text = dlg.GetText();
    return true;
}

void kCallout::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    switch (event.m_nId) {
    case kCmdIdProperties:
        group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), "Callout Properties",
                                           {kCmdEditStyle::kBorderPage, kCmdEditStyle::kInteriorPage},
                                           "Edit Style"));
        return;
    case kCmdIdEnterValues: {
        kIntContext* context = event.m_pContext;
        Sdc* dc = context ? context->GetSdc() : nullptr;
        // The box opens over the frame's centre, which has to be that of the current leader end
        // and text.
        if (dc && m_bDirty)
            FitFrameToText(*dc);
        SPoint centre = m_frame.GetCentre();
        if (dc)
            dc->LPtoDP(centre);
        // The text typed right after the callout was drawn belongs to the step that
        // added it: no step of its own.
        std::string typed;
        if (EditInPlace(context, group.Environment(), centre, typed)) {
            m_strText = typed;
            m_bDirty = true;
        }
        InvalidateArea(*this, context, true);
        return;
    }
    default:
        kShape::OnCommand(event, group);
        return;
    }
}

void kCallout::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    switch (event.m_nCode) {
    case kMouseEvent::kDoubleClick: {
        // A double click elsewhere, on the leader for instance, is used up here and does not reach
        // the base class.
        if (!m_frame.IsInside(event.m_point))
            return;
        SPoint device = event.m_point;
        if (Sdc* dc = context ? context->GetSdc() : nullptr)
            dc->LPtoDP(device);
        std::string typed;
        // Cancelling or confirming the same text ends here, before a memento is taken, and leaves
        // no empty undo step.
        if (!EditInPlace(context, group.Environment(), device, typed) || typed == m_strText)
            return;
        // The memento has to hold the old text, so it is taken before m_strText changes; without
        // one the edit is dropped.
        HGLOBAL before = SaveState();
        if (!before)
            return;
        InvalidateArea(*this, context, true);
        m_strText = typed;
        m_bDirty = true;
        group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, "SetText"));
        return;
    }
    case kMouseEvent::kRightUp:
        // A right click with Ctrl and Shift held is used up without a menu.
        if (event.IsCtrlDown() && event.IsShiftDown())
            return;
        if (context)
            context->RequestPopupMenu(kContextMenuId, event.m_point);
        return;
    default:
        kShape::OnMouseEvent(event, group);
        return;
    }
}

// Runs once for each mouse event of the creation drag. A nonzero m_nValue on entry means that the
// step before left a band on the screen, which has to be erased before the leader moves.
int kCallout::CreateStep(kMouseEvent& event)
{
    ksDrawTracker* tracker = m_style.GetOrAddDrawTracker();
    if (!tracker)
        return kCreateNothing;
    // Everything drawn here is the exclusive-or band: drawn twice it is gone.
    RubberBand band(event);
    Sdc* dc = band.Context();
    int result = kFigure::kTrackGoOn;
    if (tracker->m_nValue) {
        event.SnapToAxis(event.m_anchor);
        // Erases the old band by drawing it again. TrackMouse must not have run yet: the leader
        // has to be where it was, so that the same lines are drawn and cancel out.
        if (dc)
            DrawOutline(*dc);
        result = m_leader.TrackMouse(event, *tracker);
        m_bDirty = true;
        // Once tracking has ended no new band is drawn; the invalidated area below brings up the
        // finished callout instead.
        if (result == kFigure::kTrackGoOn && dc)
            DrawOutline(*dc);
    } else {
        result = m_leader.TrackMouse(event, *tracker);
        if (dc)
            FitFrameToText(*dc);
        // The first band, drawn only if this event has started the tracking; there is nothing to
        // erase yet.
        if (tracker->m_nValue && dc)
            DrawOutline(*dc);
    }
    kIntContext* context = event.m_pContext;
    if (result != kFigure::kTrackGoOn) {
        if (context) {
            SRect bounds;
            GetBounds(bounds);
            context->Invalidate(bounds);
            context->PostIdleUpdate();
            // The text box opens on the new callout once it is in the drawing.
            context->PostMessage(kWmCommand, kCmdIdEnterValues, 0);
        }
        // The tracker pointer must not be used after this. The cursor request below reads it only
        // in the branch where tracking goes on.
        m_style.RemoveDrawTracker();
    } else if (context) {
        context->RequestCursor(tracker->m_nValue ? CreateCursor2() : CreateCursor(), kCreateCursorPriority);
    }
    return result;
}

// Draws with whatever pen and mode the caller has selected; the callout's own style is applied
// only while the text is measured. The frame is refitted on each call, so it follows a leader that
// has just moved.
void kCallout::DrawOutline(Sdc& dc)
{
    m_dFitZoom = dc.m_dTextZoom;
    FitFrameToText(dc);
    m_leader.Draw(dc);
    m_frame.Draw(dc);
}

// --- geometry ------------------------------------------------------------------------------

void kCallout::Transform(const Matrix& matrix)
{
    // The text turns with the direction its baseline takes through the matrix.
    SPoint p = m_frame.GetCentre();
    // A second point on the baseline, 1000 units from the centre: far enough apart that rounding
    // to whole units hardly shifts the direction between the two.
    SPoint q(RoundToInt(static_cast<double>(p.x) + 1000.0), p.y);
    q.Rotate(m_dTextAngle, p);
    p.Transform(matrix);
    q.Transform(matrix);
    // The direction is taken from q back to p, half a turn off the baseline's own, which is why pi
    // stands here where DragTo has 2 pi. Both give the same angle up to whole turns.
    m_dTextAngle = NormalizeAngle(kPi - DirectionAngle(q, p), kUprightTolerance);
    m_leader.Transform(matrix);
    m_bDirty = true;
}

void kCallout::Scale(double factor)
{
    // The style is scaled along with the leader, and the frame then follows from the newly
    // measured text; scaling the frame itself would be lost at the refit.
    m_style.Scale(factor);
    m_leader.Scale(factor);
    m_bDirty = true;
}

void kCallout::MoveBy(const SSize& offset)
{
    // Moving the leader is enough, since the refit centres the frame on its end.
    m_leader.Offset(offset);
    m_bDirty = true;
}

void kCallout::Rotate(double angle, const SPoint& centre)
{
    m_leader.Rotate(angle, centre);
    m_bDirty = true;
}

// Only the leader is mirrored. The text angle stays, so the text still reads the same way.
void kCallout::FlipHAbout(int x)
{
    m_leader.MirrorX(x);
    m_bDirty = true;
}

void kCallout::FlipVAbout(int y)
{
    m_leader.MirrorY(y);
    m_bDirty = true;
}

// --- drawing -------------------------------------------------------------------------------

void kCallout::Draw(Sdc& dc)
{
    ScopedStyle style(dc, m_style);
    NoteTextZoom(dc);
    if (m_bDirty)
        FitFrameToText(dc);
    switch (m_nStyle) {
    case kBoxed:
        // The leader runs to the frame's centre. The frame is drawn after it so that its fill
        // covers the part inside, behind the text.
        m_leader.Draw(dc);
        m_frame.Draw(dc);
        break;
    case kUnderlined: {
        m_leader.Draw(dc);
        {
            // The frame's interior only.
            kStyleHead fillOnly;
            fillOnly.SetLineColor(kNoColor);
            ScopedStyle noBorder(dc, fillOnly);
            m_frame.Draw(dc);
        }
        // Drawn after the inner scope has ended, when the callout's own line colour is in force
        // again; inside it the underline would have no colour.
        dc.MoveTo(m_frame.GetCorner(1));
        dc.LineTo(m_frame.GetCorner(2));
        break;
    }
    // Text only: neither leader nor frame is drawn.
    default:
        break;
    }
    if (m_strText.empty())
        return;
    // The box is upright around the frame's centre; the turn is given to DrawRotatedText
    // separately.
    const SRect box(m_frame.GetCentre(), m_frame.GetWidth() / 2, m_frame.GetHeight() / 2);
    dc.DrawRotatedText({m_strText}, box, m_dTextAngle);
}

// Shows leader and frame in each style, text only included, with the caller's pen.
void kCallout::DrawOverlay(Sdc& dc)
{
    m_leader.Draw(dc);
    NoteTextZoom(dc);
    if (m_bDirty)
        FitFrameToText(dc);
    m_frame.Draw(dc);
}

void kCallout::DrawDragImage(Sdc& dc)
{
    DrawOutline(dc);
}

// --- dragging ------------------------------------------------------------------------------

void kCallout::BeginDrag(kMouseEvent& event)
{
    const bool inFrame = m_frame.IsInside(event.m_anchor);
    SRect bounds;
    if (Sdc* dc = event.m_pContext ? event.m_pContext->GetSdc() : nullptr)
        GetBoundsWithHandles(bounds, *dc, false);
    else
        GetBounds(bounds);
    m_style.AddDragTracker(*this, bounds, inFrame ? kFigure::kGripEnd : ksDragTracker::kModeMove, event.m_anchor);
    // The grip index goes with the mode: 2 for the leader's end, 1 for moving the whole callout.
    if (ksDragTracker* tracker = m_style.FindDragTracker())
        tracker->m_values[kDragGripIndexSlot] = inFrame ? 2 : 1;
}

bool kCallout::BeginHandleDrag(kMouseEvent& event, kIntContext& context)
{
    Sdc* dc = context.GetSdc();
    if (!dc)
        return false;
    if (!m_style.FindHandleCache())
        m_style.RebuildHandles(*this, *dc);
    SPoint grip;
    // A press inside the frame counts as taking the leader's end, which has no handle of its own
    // in CreateHandles.
    if (m_frame.IsInside(event.m_anchor)) {
        grip = m_leader.end;
    } else {
        const ksHandleCache* cache = m_style.FindHandleCache();
        if (!cache || !cache->GetHandlePoint(event.m_anchor, grip))
            return false;
    }
    int mode = 0;
    int index = 0;
    // Grips are told apart by comparing coordinates: a point from the cache that is neither end of
    // the leader is taken for the rotation grip.
    if (grip == m_leader.start || grip == m_leader.end) {
        double angle = 0.0;
        if (!m_leader.HitGrip(grip, mode, index, angle))
            return false;
    } else {
        mode = kDragRotate;
        index = 1;
    }
    SRect bounds;
    GetBoundsWithHandles(bounds, *dc, false);
    m_style.AddDragTracker(*this, bounds, mode, event.m_anchor);
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker)
        return false;
    tracker->m_values[kDragGripIndexSlot] = index;
    return true;
}

void kCallout::DragStep(kMouseEvent& event, kCmdGroup& group)
{
    // An end being dragged is aligned with the opposite, fixed end. Rotation is snapped in DragTo,
    // by angle.
    if (const ksDragTracker* tracker = m_style.FindDragTracker()) {
        if (tracker->m_nMode == kFigure::kGripStart)
            event.SnapToAxis(m_leader.end);
        else if (tracker->m_nMode == kFigure::kGripEnd)
            event.SnapToAxis(m_leader.start);
    }
    kShape::DragStep(event, group);
}

void kCallout::DragTo(const SPoint& point, kSettings& settings)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker)
        return;
    switch (tracker->m_nMode) {
    case ksDragTracker::kModeMove:
        // Moves by the distance since the last step, so m_current has to advance too. From 100 to
        // 110 to 115 the callout moves 10, then 5; with m_current left at 100 it would move 10,
        // then 15.
        MoveBy(PointDifference(point, tracker->m_current));
        tracker->m_current = point;
        break;
    case kFigure::kGripStart:
        m_leader.start = point;
        break;
    case kFigure::kGripEnd:
        // Moved by a difference, not set to the point: the frame may be held anywhere, and its
        // centre would otherwise jump to the mouse.
        m_leader.end.Offset(PointDifference(point, tracker->m_current));
        tracker->m_current = point;
        break;
    case kDragRotate:
        // The angle comes from the direction between the frame's centre and the mouse, not from
        // the angle before, so errors do not add up over the drag.
        m_dTextAngle =
            SnapAngle(NormalizeAngle(2.0 * kPi - DirectionAngle(m_frame.GetCentre(), point), kUprightTolerance), settings);
        tracker->m_current = point;
        break;
    default:
        kShape::DragTo(point, settings);
        break;
    }
    m_bDirty = true;
}

// --- queries -------------------------------------------------------------------------------

int kCallout::AppendDescription(std::ostream& text, kIntContext*, const kScale& scale, kSettings& settings)
{
    std::string leader;
    m_leader.Describe(leader, scale, settings);
    text << leader;
    if (!m_strText.empty())
        text << ", Text: \"" << m_strText << '"';
    const int degrees = static_cast<std::int16_t>(RadToDegRounded(m_dTextAngle));
    // Upright text, at 0 or 360 degrees, is not mentioned. Otherwise the shorter way round is
    // named: 90 gives "90° left", 270 gives 360 - 270, "90° right".
    if (degrees % kWholeTurnDegrees != 0) {
        text << ", Text Rotation: ";
        if (degrees == 180)
            text << "180\xC2\xB0";
        else if (degrees < 180)
            text << degrees << "\xC2\xB0 left";
        else
            text << 360 - degrees << "\xC2\xB0 right";
    }
    return 1;
}

void kCallout::GetBounds(SRect& bounds) const
{
    bounds = m_leader.GetBounds();
    // A frame without size has not been fitted yet; its position would stretch the bounds for
    // nothing.
    if (m_frame.GetWidth() != 0 || m_frame.GetHeight() != 0)
        bounds.Union(m_frame.GetBounds());
}

void kCallout::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool)
{
    ScopedStyle style(dc, m_style);
    // The frame can be relied on only if it is not stale and was fitted at this zoom; then the
    // exact bounds and the rotation grip will do.
    if (dc.m_dTextZoom == m_dFitZoom && !m_bDirty) {
        GetBounds(bounds);
        bounds.Include(RotateGripOf(m_frame, dc));
        return;
    }
    // Without refitting: what the frame was and what it is about to be.
    bounds = m_frame.GetBounds();
    bounds.Union(m_leader.GetBounds());
    const SIZE extent = MeasureText(dc);
    const cfRect provisional(m_leader.end, extent.cx + kProvisionalExtra, extent.cy + kProvisionalExtra,
                             m_dTextAngle);
    bounds.Union(provisional.GetBounds());
    bounds.Include(RotateGripOf(provisional, dc));
}

void kCallout::CreateHandles(Sdc& dc, kHandleList& handles)
{
    // The grip has to lie exactly on the leader's start, because BeginHandleDrag recognises it by
    // equal coordinates.
    handles.push_back(std::make_unique<kSquareHandle>(m_leader.start, m_leader.start, kStartGrip, IDC_CROSS,
                                                      kCalloutGripPriority, 0, dc));
    const SPoint rotate = GetRotateGripPoint(dc);
    handles.push_back(
        std::make_unique<kRoundHandle>(rotate, rotate, kRotateGrip, kRotateCursorId, kCalloutGripPriority, 0, dc));
}

// There is no context to refit with, so this tests the last fitted frame. Its whole inside counts
// as a hit, in the text-only style too.
bool kCallout::HitTest(const SPoint& point, double tolerance) const
{
    return m_frame.HitTest(point, tolerance) || m_frame.IsInside(point) || m_leader.HitTest(point, tolerance);
}

double kCallout::Distance(const SPoint& point) const
{
    // The nearer of leader and frame; a negative distance from either figure is returned as 0.
    return std::max(0.0, std::min(m_leader.Distance(point), m_frame.Distance(point)));
}

kShape* kCallout::Clone() const
{
    return new kCallout(*this);
}

int kCallout::ClassCode() const
{
    return static_cast<int>(m_leader.GetNameId());
}

HCURSOR kCallout::CreateCursor()
{
    return m_leader.GetCursor();
}
