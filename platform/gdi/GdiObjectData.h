#pragma once
// What a drawing-object handle stands for: a pen, brush, font, bitmap or region with
// its record, and the bookkeeping that keeps a selected object alive.
#include "GdiHandles.h"
#include "LOGBRUSH.h"
#include "LOGFONT.h"
#include "LOGPEN.h"
#include <QImage>
#include <QRegion>

class CGdiObject;

class GdiObjectData
{
public:
    int type = 0; // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION
    HGDIOBJ handle;
    bool stock = false;

    LOGPEN pen;
    LOGBRUSH brush;
    QImage pattern;           // pattern brushes: a copy of the bitmap's pixels
    bool monoPattern = false; // a monochrome pattern paints in the text and background colours
    LOGFONT font;
    QImage bits;       // bitmaps: ARGB32 premultiplied pixels
    int bitsPixel = 32; // 1 for monochrome bitmaps
    QRegion region;    // regions, in device units

    // Device contexts that hold it as their current object. A selected object is not
    // deleted; one whose wrapper went away while selected (orphan) leaves the table when
    // the last context lets it go.
    int selections = 0;
    bool orphan = false;
    // The wrapper that created or attached it (the one handed back by selection calls).
    CGdiObject* owner = nullptr;
    // A bitmap is selected into one memory context at a time.
    const DeviceContext* bitmapHolder = nullptr;
};
