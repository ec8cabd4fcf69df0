#pragma once
// What the drawable shapes share around their steps: repainting a shape in the window of
// the command, and the cached layout of a shape's text (dropped, moved, outlined, hit).
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "common/geometry/SSize.h"
#include "common/model/ShapeGrips.h"

#include <iosfwd>
#include <string>

class Sdc;
class kFigure;
class kIntContext;
class kScale;
class kShape;
class kSettings;

// The shape's drawn bounds on the context's window (with or without its grips); empty
// without a drawing context.
SRect ShapeBounds(kShape& shape, kIntContext* context, bool withGrips);
// Repaints the shape's drawn bounds in the window of the context, when there is one.
void InvalidateShape(kShape& shape, kIntContext* context, bool withGrips);
// Repaints the rectangle, unless there is no window or it is empty.
void InvalidateRect(kIntContext* context, const SRect& rect);

void OffsetTextLayout(kShape& shape, const SSize& offset);
// The outline of the four corners of the cached text layout, when there is one.
void DrawTextLayoutOutline(kShape& shape, Sdc& dc);
// The point lies inside the cached text layout's corners.
bool TextLayoutContains(const kShape& shape, const SPoint& point);

// The status text of a shape holding the figure: the last piece while it is created, the
// grip being dragged (a drag tracker in a mode other than a move or a turn), else the
// figure's own description. The result tells whether anything was written.
int DescribeHeldFigure(std::ostream& text, const kFigure& figure, const kShape& shape, const kScale& scale,
                       kSettings& settings);
// The figure's hint string; false when it has none.
bool HeldFigureHint(const kFigure& figure, std::string& text);

// The rotation grip of a frame: half the frame width and 15 device pixels out from the
// centre along the frame's own x axis.
SPoint FrameGripPoint(const SPoint& centre, int width, double angle, const Sdc& dc);
