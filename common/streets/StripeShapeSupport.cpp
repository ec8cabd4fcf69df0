/*
 * Helpers for shapes that hold a stripe: they find the scale and settings to use, invalidate the
 * shape's area, run the pattern verbs and start grip drags. A verb saves the shape's state,
 * changes the stripe and then files a command holding the earlier state. A figure's grip drag goes
 * from the press point to the grip under it, asks the figure which grip that is, and attaches a
 * tracker through StartGripDrag.
 */
#include "StripeShapeSupport.h"

#include "olStrp.h"

#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/figures/ArcPieces.h"
#include "common/figures/kFigure.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/ShapeGrips.h"
#include "common/model/kShape.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksHandleCache.h"
#include "platform/services/StringTable.h"

#include <algorithm>

namespace {

// String table ids of the names the pattern commands are given.
constexpr UINT kNextPatternNameId = 15;
constexpr UINT kSplitPatternNameId = 25;
constexpr UINT kJoinPatternsNameId = 26;

} // namespace

const kScale& ScaleOf(kIntContext* context)
{
    // Static because a reference to it is returned and must outlive the call.
    static const kScale plain;
    if (const kDrawing* drawing = ContextDrawing(context))
        return drawing->GetScale();
    if (context && context->GetSdc())
        return context->GetSdc()->m_scale;
    return plain;
}

kSettings& SettingsOf(kIntContext& context)
{
    if (const kDrawing* drawing = ContextDrawing(&context))
        return drawing->Environment().Settings();
    return context.Environment().Settings();
}

WORD PreviewLineWidth(kIntContext* context, double tolerances)
{
    // The clamp keeps the cast to 16 bits from wrapping: 70000 becomes 65535 instead of 4464. 2.0
    // tolerances of 1.6 give 3.2, so a width of 3; without a context the width is 0.
    const double tolerance = context ? context->PickTolerance() : 0.0;
    return static_cast<WORD>(std::clamp(RoundToInt(tolerances * tolerance), 0, 0xFFFF));
}

void InvalidateArea(kShape& shape, kIntContext* context, bool withHandles)
{
    if (!context)
        return;
    // Bounds with handles need an Sdc; without one withHandles has no effect.
    SRect area;
    if (Sdc* dc = context->GetSdc())
        shape.GetBoundsWithHandles(area, *dc, withHandles);
    else
        shape.GetBounds(area);
    context->Invalidate(area);
}

bool RunPatternVerb(kShape& shape, olStrp& stripe, kCmdRecord& record, kCmdGroup& group)
{
    const bool next = record.m_strVerb == "NEXTPATTERN";
    if (!next && record.m_strVerb != "SETNPATTERNS")
        return false;
    // Without a memento the change could not be taken back: it is not made.
    HGLOBAL before = shape.SaveState();
    // True although nothing changed: the verb was recognised, and false is kept for verbs that are
    // not handled here.
    if (!before)
        return true;
    // Invalidated before the edit, while the bounds are still those of the old pattern.
    InvalidateArea(shape, record.m_pContext, false);
    InvalidateArea(shape, record.m_pContext, true);
    UINT nameId = kNextPatternNameId;
    if (next) {
        stripe.NextPattern(record.m_nValue1, ScaleOf(record.m_pContext), group.Environment().Settings());
    } else {
        stripe.SetPatternCount(record.m_nValue1);
        // The value is the new count here: 1 names the step as a join, 3 as a split.
        nameId = record.m_nValue1 == 1 ? kJoinPatternsNameId : kSplitPatternNameId;
    }
    group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, LoadString(nameId)));
    return true;
}

void HighlightDraggedBoundary(const olStrp& stripe, Sdc& dc, int index)
{
    const int segments = stripe.Patterns().GetSize();
    // With 3 segments index 2 stays 2, while index 3 becomes 0.
    if (segments > 0)
        stripe.HighlightBoundary(dc, index < segments ? index : 0);
}

bool StartGripDrag(kShape& shape, const SRect& rect, const SPoint& point, int kind, int index, double data)
{
    kStyleHead& style = shape.GetStyle();
    style.AddDragTracker(shape, rect, kind, point);
    // AddDragTracker's outcome is read by looking the tracker up again; index and data can only be
    // stored once it exists.
    ksDragTracker* tracker = style.FindDragTracker();
    if (!tracker)
        return false;
    tracker->m_values[kDragGripIndexSlot] = index;
    tracker->m_dGripData = data;
    return true;
}

bool StartFigureGripDrag(kShape& shape, const kFigure& figure, const kMouseEvent& event, Sdc& dc, const SRect& rect)
{
    SPoint grip;
    // The figure is asked at the grip's own position, but the drag starts from the press point.
    if (!GripUnder(shape, dc, event.m_anchor, grip))
        return false;
    int kind = 0;
    int index = 0;
    double data = 0.0;
    if (!figure.HitGrip(grip, kind, index, data))
        return false;
    return StartGripDrag(shape, rect, event.m_anchor, kind, index, data);
}
