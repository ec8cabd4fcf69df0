#pragma once
// What the shapes holding a stripe figure share: the scale and the store their pattern
// edits use, the invalidation around a step, the two pattern verbs of the stripe bars and
// the boundary shown while one is dragged.
#include "platform/base/WinTypes.h"
#include <string>

class SPoint;
class SRect;
class Sdc;
class kCmdGroup;
class kCmdRecord;
class kFigure;
class kIntContext;
class kMouseEvent;
class kScale;
class kSettings;
class kShape;
class olStrp;

// A drawing's scale: the context's drawing's, else its drawing context's, else the scale
// of one logical unit a pixel.
const kScale& ScaleOf(kIntContext* context);
// The store the lengths of a pattern are read from: the context's drawing's, else the
// context's own.
kSettings& SettingsOf(kIntContext& context);

// The line width of a tool preview: so many of the context's pick tolerances, rounded.
WORD PreviewLineWidth(kIntContext* context, double tolerances);

// The shape's area, with or without its grips, invalid in the context's window.
void InvalidateArea(kShape& shape, kIntContext* context, bool withHandles);

// "NEXTPATTERN" and "SETNPATTERNS" on the stripe, as one step holding the shape's whole
// state; false for any other verb (nothing done).
bool RunPatternVerb(kShape& shape, olStrp& stripe, kCmdRecord& record, kCmdGroup& group);

// The boundary being dragged (the first one when the index is past the segments),
// highlighted; nothing for a stripe without segments.
void HighlightDraggedBoundary(const olStrp& stripe, Sdc& dc, int index);

// A drag of the grip (its kind, index and what the grip test gave) starts for the shape
// over the rectangle; false when no tracker could be attached.
bool StartGripDrag(kShape& shape, const SRect& rect, const SPoint& point, int kind, int index, double data);

// A drag of the figure's grip under the press point of the event (the pointer may have
// left the grip by the first motion), over the rectangle; false when the figure has no
// grip there.
bool StartFigureGripDrag(kShape& shape, const kFigure& figure, const kMouseEvent& event, Sdc& dc, const SRect& rect);
