#pragma once
// The zooms that fit a drawing onto a printed page. Device values are device pixels,
// margins inches. The drawing itself is given by its scale, its bounds and the settings
// store it reads.
#include "common/geometry/SRect.h"
#include "platform/base/WinTypes.h"

class CDC;
class kPrtSettingsDrawing;
class kScale;
class kSettings;

// The printable part of the page inside the margins, in device pixels from the
// printable area's corner.
RECT GetPrintableRect(CDC* dc, double left, double top, double right, double bottom);

// The text zoom (1 / zoom) that fits the bounds into a page of width x height inches
// less the margin on the context; 1.0 for empty bounds.
double ComputeFitZoom(const kScale& scale, const SRect& bounds, kSettings& settings, CDC* dc, double width,
                      double height, double margin);

// The text zoom that fits the bounds into the printable page inside the drawing's
// printer margins (a letter page on a context that is not a printer); 1.0 for empty
// bounds.
double ComputePrintZoom(const kPrtSettingsDrawing& page, const kScale& scale, const SRect& bounds,
                        kSettings& settings, CDC* dc);
