#pragma once
// The description of a device-dependent bitmap (CBitmap::GetBitmap).
#include "platform/base/WinTypes.h"

struct BITMAP
{
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0; // bytes per row, rounded up to an even count
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 0;  // 1 for monochrome bitmaps, 32 otherwise
    void* bmBits = nullptr;
};
