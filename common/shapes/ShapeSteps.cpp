/*
 * Holds small steps that drawable shapes share: finding and repainting their bounds, handling the
 * cached text layout, wording the status text and hint of a held figure, and placing the rotation
 * grip. The repaint helpers build on each other: ShapeBounds measures, InvalidateShape passes the
 * result on, and InvalidateRect drops a null rectangle. The text helpers do nothing, or answer
 * false, for a shape whose style has no text.
 */
#include "ShapeSteps.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/figures/kFigure.h"
#include "common/geometry/TruncateToInt.h"
#include "common/model/kShape.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "common/styles/TextLayout.h"
#include "common/styles/ksText.h"
#include "platform/services/StringTable.h"
#include <cmath>
#include <ostream>

SRect ShapeBounds(kShape& shape, kIntContext* context, bool withGrips)
{
    SRect bounds;
    if (Sdc* dc = context ? context->GetSdc() : nullptr)
        shape.GetBoundsWithHandles(bounds, *dc, withGrips);
    return bounds;
}

// Works from the shape's present geometry, so a caller that moves or resizes a shape has to call
// it before the change to repaint the old place, and again afterwards for the new one.
void InvalidateShape(kShape& shape, kIntContext* context, bool withGrips)
{
    InvalidateRect(context, ShapeBounds(shape, context, withGrips));
}

void InvalidateRect(kIntContext* context, const SRect& rect)
{
    if (context && !rect.IsNull())
        context->Invalidate(rect);
}

void OffsetTextLayout(kShape& shape, const SSize& offset)
{
    if (ksText* text = shape.GetStyle().FindText())
        text->OffsetLayout(offset);
}

void DrawTextLayoutOutline(kShape& shape, Sdc& dc)
{
    const ksText* text = shape.GetStyle().FindText();
    if (text && text->Layout())
        text->Layout()->corners.DrawOutline(dc);
}

bool TextLayoutContains(const kShape& shape, const SPoint& point)
{
    const ksText* text = shape.GetStyle().FindText();
    return text && text->Layout() && text->Layout()->corners.Contains(point);
}

int DescribeHeldFigure(std::ostream& text, const kFigure& figure, const kShape& shape, const kScale& scale,
                       kSettings& settings)
{
    // Mode 14 turns the shape; it is no grip of the figure.
    constexpr int kModeRotate = 14;
    std::string description;
    const ksDragTracker* tracker = shape.GetStyle().FindDragTracker();
    // The draw tracker is tested first, so a shape still being created is described by its last
    // piece even if it has a drag tracker as well.
    if (shape.GetStyle().FindDrawTracker())
        figure.DescribeLastPiece(description, scale, settings);
    else if (tracker && tracker->m_nMode != ksDragTracker::kModeMove && tracker->m_nMode != kModeRotate)
        figure.DescribeGrip(description, scale, settings, tracker->m_nMode, tracker->m_values[0]);
    else
        figure.Describe(description, scale, settings);
    text << description;
    // The count follows the description, not the stream: an empty description writes nothing and
    // gives 0.
    return description.empty() ? 0 : 1;
}

bool HeldFigureHint(const kFigure& figure, std::string& text)
{
    // Id 0 stands for no hint, and the caller's text then stays untouched.
    const UINT id = figure.GetHintId();
    if (id == 0)
        return false;
    text = LoadString(id);
    return true;
}

// The grip is first set out horizontally and then turned about the centre, which brings it onto
// the frame's own axis. The distance is rounded up: with width 5, 1.0 logical units per pixel and
// centre.x 10, 2.5 + 15 = 17.5 becomes 18 and the grip lies at x 28 before the turn.
SPoint FrameGripPoint(const SPoint& centre, int width, double angle, const Sdc& dc)
{
    // A frame read from a file may lie near the end of the range: the grip stays at it.
    SPoint grip(TruncateToInt(centre.x + std::ceil(width * 0.5 + dc.m_dLogUnitsPerPixel * 15.0)), centre.y);
    if (angle != 0.0)
        grip.Rotate(angle, centre);
    return grip;
}
