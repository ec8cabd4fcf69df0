/*
 * Runs the placing of a shape against the nearest reference, both at creation and when its grip is
 * dragged later. The first step of either path gathers the candidates and sets m_nPlacing; later
 * steps choose the nearest one and let ShowAttached replace the preview. Derived classes supply
 * the required class, the attaching and the drawing. Creation ends in CreateStep when the button
 * goes up, a re-attach drag in EndDrag.
 */
#include "kAttachedShape.h"
#include "common/context/InteractionWindow.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/shapes/ShapeSteps.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/ksDragTracker.h"

namespace {

// The exclusive-or pen.
constexpr int kTrackingPreset = 2;

kDrawing* DrawingOf(kMouseEvent& event)
{
    return event.m_pContext ? dynamic_cast<kDrawing*>(event.m_pContext->GetDrawing()) : nullptr;
}

void ReleaseCapture(kMouseEvent& event)
{
    if (InteractionWindow* window = event.m_pContext ? event.m_pContext->GetWindow() : nullptr)
        window->ReleaseCapture();
}

} // namespace

kAttachedShape::~kAttachedShape()
{
    m_candidates.clear();
}

int kAttachedShape::AttachTo(kShape&, const SPoint&)
{
    return 0;
}

const CRuntimeClass* kAttachedShape::GetRequiredClass() const
{
    return nullptr;
}

SPoint kAttachedShape::GetPlacedPoint() const
{
    return SPoint(0, 0);
}

int kAttachedShape::FinishPlacement(kMouseEvent&)
{
    return kCreateDone;
}

int kAttachedShape::OnNoReferences(kMouseEvent&)
{
    return kCreateNothing;
}

void kAttachedShape::DrawTracking(Sdc& dc)
{
    kStyleHead pen;
    pen.SetPresetStyle(kTrackingPreset);
    kStyleScope scope;
    scope.Apply(dc, pen);
    Draw(dc);
    scope.Restore();
}

int kAttachedShape::CollectReferences(kDrawing* drawing)
{
    kLayer* layer = drawing ? drawing->FindLayer(drawing->GetCurrentLayerName()) : nullptr;
    const CRuntimeClass* required = GetRequiredClass();
    if (!layer || !required)
        return 0;
    // The result is 1 even when no member qualifies, so both callers test the list for emptiness
    // as well. They also clear it beforehand, since this adds to it.
    layer->CollectOfClass(required, m_candidates);
    return 1;
}

kShape* kAttachedShape::FindNearestReference(const SPoint& point) const
{
    kShape* nearest = nullptr;
    double best = 0.0;
    for (kShape* candidate : m_candidates) {
        const double distance = candidate->Distance(point);
        // The null test admits the first candidate at whatever distance, because best starts at
        // 0.0 and no distance would be less. Distances of 7, 4 and 4 choose the second candidate.
        if (!nearest || distance < best) {
            nearest = candidate;
            best = distance;
        }
    }
    return nearest;
}

void kAttachedShape::ShowAttached(kMouseEvent& event)
{
    Sdc* dc = event.m_pContext ? event.m_pContext->GetSdc() : nullptr;
    kStyleHead pen;
    pen.SetPresetStyle(kTrackingPreset);
    kStyleScope scope;
    if (dc)
        scope.Apply(*dc, pen);
    // Erasing needs the very same picture again, so the shape goes back to its former reference
    // and point before the second exclusive-or drawing. An unmoved pointer skips this and the new
    // drawing alike, which leaves the preview standing.
    if (m_pPrevious && m_lastPoint != event.m_point) {
        AttachTo(*m_pPrevious, m_lastPoint);
        if (dc)
            DrawTracking(*dc);
    }
    if (m_lastPoint != event.m_point && m_pCurrent) {
        AttachTo(*m_pCurrent, event.m_point);
        if (dc)
            DrawTracking(*dc);
    }
    if (dc)
        scope.Restore();
    // These must be updated last, as the next call erases by them.
    m_pPrevious = m_pCurrent;
    m_lastPoint = event.m_point;
}

void kAttachedShape::EndPlacement()
{
    m_candidates.clear();
    m_pPrevious = nullptr;
    m_pCurrent = nullptr;
    m_lastPoint = SPoint(0, 0);
}

int kAttachedShape::CreateStep(kMouseEvent& event)
{
    // Only the first step collects; later ones reuse the list, so the layer is not searched at
    // each mouse move.
    if (!m_nPlacing) {
        m_nPlacing = 1;
        m_pPrevious = nullptr;
        m_candidates.clear();
        if (!CollectReferences(DrawingOf(event)))
            return kCreateNothing;
    }
    if (m_candidates.empty())
        return OnNoReferences(event);
    m_pCurrent = FindNearestReference(event.m_point);
    if (!m_pCurrent)
        return kCreateGoOn;
    ShowAttached(event);
    if (event.m_nCode != kMouseEvent::kLeftUp)
        return kCreateGoOn;
    // The last preview is still on the screen at this point, so the area of the whole drawing is
    // invalidated.
    if (kDrawing* drawing = DrawingOf(event); drawing && event.m_pContext) {
        SRect bounds;
        drawing->GetBounds(bounds);
        event.m_pContext->Invalidate(bounds);
    }
    // The references are forgotten before FinishPlacement here, while EndDrag calls the two the
    // other way round. An override of FinishPlacement therefore cannot count on m_pCurrent.
    EndPlacement();
    return FinishPlacement(event);
}

bool kAttachedShape::BeginHandleDrag(kMouseEvent& event, kIntContext& context)
{
    Sdc* dc = context.GetSdc();
    SPoint grip;
    if (!dc || !GripUnder(*this, *dc, event.m_anchor, grip) || grip != GetPlacedPoint())
        return false;
    // EndPlacement leaves m_nPlacing set, so it is cleared here to make the first DragStep collect
    // the candidates of the current layer afresh.
    m_nPlacing = 0;
    SRect bounds;
    GetBoundsWithHandles(bounds, *dc, false);
    m_style.AddDragTracker(*this, bounds, kModeReattach, event.m_anchor);
    m_style.FindDragTracker()->m_values[0] = 1;
    return true;
}

void kAttachedShape::DragStep(kMouseEvent& event, kCmdGroup& group)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker || tracker->m_nMode != kModeReattach) {
        kShape::DragStep(event, group);
        return;
    }
    if (!m_nPlacing) {
        m_nPlacing = 1;
        m_pPrevious = nullptr;
        m_candidates.clear();
        if (!CollectReferences(DrawingOf(event)) || m_candidates.empty())
            ReleaseCapture(event);
    }
    if (m_candidates.empty()) {
        // Nothing to attach to: the drag goes on as a plain move.
        const SRect bounds = tracker->m_dragRect;
        // The rectangle was copied out because the old tracker goes away here. Once the new one
        // has move mode, later steps leave through the test at the top of this method.
        m_style.RemoveDragTracker();
        m_style.AddDragTracker(*this, bounds, ksDragTracker::kModeMove, event.m_point);
        return;
    }
    m_pCurrent = FindNearestReference(event.m_point);
    if (!m_pCurrent)
        return;
    // A preview is drawn only while the left button is held; a step without it gives the mouse
    // capture back.
    if (event.m_nFlags & kMouseEvent::kLeftButtonFlag)
        ShowAttached(event);
    else
        ReleaseCapture(event);
}

void kAttachedShape::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker)
        return;
    if (tracker->m_nMode == kModeReattach) {
        FinishPlacement(event);
        EndPlacement();
    }
    // The base ends the drag for the other modes too, so this call stands outside the re-attach
    // branch.
    kShape::EndDrag(event, group);
}
