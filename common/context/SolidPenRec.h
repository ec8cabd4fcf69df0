#pragma once
// The pen record of a plain solid line.
#include "PenRec.h"
#include "platform/gdi/GdiDefs.h"

// A solid pen of the width in logical units (0: one device pixel) and the colour.
inline PenRec SolidPenRec(int width, COLORREF color)
{
    PenRec rec;
    rec.pen.lopnStyle = PS_SOLID;
    rec.pen.lopnWidth.x = width;
    rec.pen.lopnColor = color;
    return rec;
}
