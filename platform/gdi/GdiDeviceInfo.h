#pragma once
// What a device reports of itself (GetDeviceCaps). Sizes of 0 for the resolution are
// taken from the drawing surface; physical page values are 0 on devices that are not
// printers.
#include "GdiDefs.h"

struct GdiDeviceInfo
{
    int technology = DT_RASDISPLAY;
    int logPixelsX = 96;
    int logPixelsY = 96;
    int horzRes = 0; // 0: the surface's width
    int vertRes = 0; // 0: the surface's height
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
    int bitsPixel = 32;
    int planes = 1;
    int numColors = -1; // -1: more than 256 colours; 2: black and white only; 16: VGA colours
    int rasterCaps = RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    bool rasterOps = true; // binary raster operations other than copying act on the pixels
    bool printing = false;

    // The value of one capability for a surface of the given size.
    int Caps(int index, int surfaceWidth, int surfaceHeight) const;
    // The screen: its resolution (96 when none can be read), a raster display.
    static GdiDeviceInfo Screen();
};
