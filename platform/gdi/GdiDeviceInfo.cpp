/*
 * Answers capability queries from the fields of a device description. Caps settles the resolution
 * first, then derives the physical size from it and the dots per inch. Screen fills a description
 * for the display, leaving the rest at its defaults.
 */
#include "GdiDeviceInfo.h"
#include "platform/services/ScreenInfo.h"
#include <cmath>

namespace {

int Millimetres(int pixels, int dpi)
{
    // 1920 pixels at 96 per inch give 508 mm. A resolution of zero or less gives 0 instead of a
    // division by zero.
    return dpi > 0 ? static_cast<int>(std::lround(pixels * 25.4 / dpi)) : 0;
}

} // namespace

int GdiDeviceInfo::Caps(int index, int surfaceWidth, int surfaceHeight) const
{
    // A resolution set in the description wins over the surface, and each axis is settled on its
    // own.
    const int width = horzRes > 0 ? horzRes : surfaceWidth;
    const int height = vertRes > 0 ? vertRes : surfaceHeight;
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return technology;
    case HORZSIZE:
        return Millimetres(width, logPixelsX);
    case VERTSIZE:
        return Millimetres(height, logPixelsY);
    case HORZRES:
        return width;
    case VERTRES:
        return height;
    case BITSPIXEL:
        return bitsPixel;
    case PLANES:
        return planes;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return numColors;
    case RASTERCAPS:
        return rasterCaps;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        // The diagonal of the 36 by 36 aspect above, 50.9 rounded, so the three values must change
        // together.
        return 51;
    case LOGPIXELSX:
        return logPixelsX;
    case LOGPIXELSY:
        return logPixelsY;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    case PHYSICALWIDTH:
        return physicalWidth;
    case PHYSICALHEIGHT:
        return physicalHeight;
    case PHYSICALOFFSETX:
        return physicalOffsetX;
    case PHYSICALOFFSETY:
        return physicalOffsetY;
    default:
        // Indexes without a case, such as LINECAPS or TEXTCAPS, also report 0.
        return 0;
    }
}

GdiDeviceInfo GdiDeviceInfo::Screen()
{
    GdiDeviceInfo info;
    const int x = ScreenLogPixelsX();
    const int y = ScreenLogPixelsY();
    info.logPixelsX = x > 0 ? x : 96;
    info.logPixelsY = y > 0 ? y : 96;
    return info;
}
