#pragma once
// The geometry of one primitive in device units. The fill uses the corner convention
// (a pixel is inside when its centre is) and carries the fill rule; the outline runs
// through pixel centres (device point p at p + 0.5), so a one-pixel outline lands on
// the pixels the original platform draws.
#include <QPainterPath>

struct GdiFigure
{
    QPainterPath fill;    // empty: nothing is filled
    QPainterPath outline; // empty: nothing is outlined; open sub-paths end before their last pixel
};
