// What a station line does with input: its grips (a length grip at each end, a rotation
// grip on the forward half), their drags, a move as one "Move Shape" step, the context
// menu, the style page, the "Station Line" sheet and the status text.
#include "kStationLn.h"
#include "kCmdEditStyle.h"
#include "kCmdGroup.h"
#include "kCmdMorphShape.h"
#include "kCmdOffset.h"
#include "kDrawing.h"
#include "common/application/kEnvironment.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/model/kShapeDialogServices.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/application/kSettings.h"
#include "common/context/kSquareHandle.h"
#include "common/context/kTriangleHandle.h"
#include "common/styles/ksDragTracker.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"
#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>

namespace {

constexpr int kInputGripPriority = 3;
// Grip data: the rotation grip, the forward and the back length grips.
constexpr std::intptr_t kRotateGrip = 0;
constexpr std::intptr_t kForwardGrip = 1;
constexpr std::intptr_t kBackGrip = 2;
// The undo name of the measurement sheet.
constexpr UINT kEditMeasurementsNameId = 93;

} // namespace

// --- grips and drags -----------------------------------------------------------------

void kStationLn::CreateHandles(Sdc& dc, kHandleList& handles)
{
    const olLn line = GetLineFigure();
    const double direction = m_dAngle + kPi;
    handles.push_back(std::make_unique<kTriangleHandle>(line.start, line.start, direction, kForwardGrip, IDC_CROSS,
                                                        kInputGripPriority, 0, dc));
    handles.push_back(
        std::make_unique<kTriangleHandle>(line.end, line.end, direction, kBackGrip, IDC_CROSS, kInputGripPriority, 0, dc));
    // Three quarters of the way from the zero point to the forward end.
    const SPoint rotate = line.PointAtDistance(m_nForwardLength / 4.0);
    handles.push_back(
        std::make_unique<kSquareHandle>(rotate, rotate, kRotateGrip, kRotateCursorId, kInputGripPriority, 0, dc));
}

bool kStationLn::BeginHandleDrag(kMouseEvent& event, kIntContext& context)
{
    Sdc* dc = context.GetSdc();
    if (!dc)
        return false;
    if (!m_style.FindHandleCache())
        m_style.RebuildHandles(*this, *dc);
    const ksHandleCache* cache = m_style.FindHandleCache();
    kHandle* handle = nullptr;
    if (!cache || !cache->FindHandle(event.m_anchor, handle))
        return false;
    int mode = 0;
    switch (handle->m_data) {
    case kForwardGrip: mode = kDragForward; break;
    case kBackGrip: mode = kDragBack; break;
    case kRotateGrip: mode = kDragRotate; break;
    default: return false;
    }
    SRect rect;
    GetBoundsWithHandles(rect, *dc, false);
    m_style.AddDragTracker(*this, rect, mode, event.m_anchor);
    return true;
}

void kStationLn::DragStep(kMouseEvent& event, kCmdGroup& group)
{
    // Turns snap onto the zero point's horizontal and vertical.
    const ksDragTracker* tracker = m_style.FindDragTracker();
    if (tracker && tracker->m_nMode == kDragRotate)
        event.SnapToAxis(m_zeroPoint);
    kShape::DragStep(event, group);
}

void kStationLn::DragTo(const SPoint& point, kSettings& settings)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker)
        return;
    switch (tracker->m_nMode) {
    case ksDragTracker::kModeMove:
        kShape::DragTo(point, settings);
        return;
    case kDragForward:
        m_nForwardLength = std::max(kMinLength, RoundToInt(point.Distance(m_zeroPoint)));
        break;
    case kDragBack:
        m_nBackLength = std::max(kMinLength, RoundToInt(point.Distance(m_zeroPoint)));
        break;
    case kDragRotate: {
        // Every step turns from the direction the drag started with.
        RestoreGeometry(tracker->m_hMemento);
        const SPoint grip = GetLineFigure().PointAtDistance(m_nForwardLength / 4.0);
        const double start = DirectionAngle(m_zeroPoint, grip);
        m_dAngle = NormalizeAngle(start - DirectionAngle(m_zeroPoint, point) + m_dAngle, kTurnTolerance);
        break;
    }
    default:
        return;
    }
    DiscardCaches();
}

void kStationLn::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker || tracker->m_nMode != ksDragTracker::kModeMove) {
        kShape::EndDrag(event, group);
        return;
    }
    // A move becomes an offset, which merges with the moves that follow.
    kIntContext* context = event.m_pContext;
    if (Sdc* dc = context ? context->GetSdc() : nullptr)
        DrawDragImage(*dc);
    if (context)
        context->Invalidate(tracker->m_dragRect);
    SRect now;
    GetBounds(now);
    const SSize offset = PointDifference(now.Center(), tracker->m_startBounds.Center());
    RestoreGeometry(tracker->m_hMemento);
    group.AddCommand(new kCmdOffset(group.GetDrawing(), group.GetPathStack(), offset, "Move Shape"));
    m_style.RemoveDragTracker();
}

// --- menu and commands ---------------------------------------------------------------

void kStationLn::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    if (event.m_nCode != kMouseEvent::kRightUp) {
        kShape::OnMouseEvent(event, group);
        return;
    }
    if (event.m_pContext)
        event.m_pContext->RequestPopupMenu(kMenuId, event.m_point);
}

void kStationLn::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    switch (event.m_nId) {
    case kCmdIdProperties:
        group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), "Station Line Properties",
                                           {kCmdEditStyle::kBorderPage}, "Edit Style"));
        return;
    case kCmdIdEditMeasurements:
        EditMeasurements(event, group);
        return;
    default:
        kShape::OnCommand(event, group);
        return;
    }
}

void kStationLn::EditMeasurements(kCommandEvent& event, kCmdGroup& group)
{
    // Without a memento the edit could not be undone: nothing is edited.
    HGLOBAL before = SaveState();
    if (!before)
        return;
    kIntContext* context = event.m_pContext;
    Sdc* dc = context ? context->GetSdc() : nullptr;
    SRect oldBounds;
    if (dc)
        GetBoundsWithHandles(oldBounds, *dc, true);

    // The pages work on a copy; Cancel leaves the line untouched.
    kStationLn copy;
    copy.CopyFrom(*this);
    kSettings& settings = group.Environment().Settings();
    const bool metric = settings.GetInt("WorldSettings", "UnitType", 0) == 1;
    kDrawing* root = group.GetDrawing();
    const kScale scale = root ? root->GetScale() : dc ? dc->m_scale : kScale();
    if (ShapeDialogServices(group.Environment()).RunStationLineSheet(copy, scale, metric, group.Environment()) != IDOK) {
        GlobalFree(before);
        return;
    }
    CopyFrom(copy);
    if (context && dc) {
        context->Invalidate(oldBounds);
        SRect newBounds;
        GetBoundsWithHandles(newBounds, *dc, true);
        context->Invalidate(newBounds);
    }
    // One step for the whole edit, even an unchanged one.
    group.AddCommand(new kCmdMorphShape(root, group.GetPathStack(), before, LoadString(kEditMeasurementsNameId)));
}

// --- status text -----------------------------------------------------------------------

int kStationLn::AppendDescription(std::ostream& text, kIntContext*, const kScale&, kSettings&)
{
    const auto degrees =
        static_cast<std::int16_t>(RadToDegRounded(NormalizeAngle(m_dAngle - m_dReferenceAngle, kTurnTolerance)));
    if (degrees % 360 == 0)
        return 0;
    // Turned either way, the smaller angle is shown.
    text << "Rotation: " << (degrees <= 180 ? degrees : 360 - degrees) << "\u00B0";
    return 1;
}
