#pragma once
// Raster operations as bitwise functions on the red, green and blue bits of pixels.
#include "GdiDefs.h"
#include <QRgb>

class GdiRop
{
public:
    // Binary operation R2_BLACK ... R2_WHITE of pen colour and destination; the
    // destination's alpha is kept.
    static QRgb Rop2(int rop2, QRgb pen, QRgb destination);
    // Ternary operation (the operation index in bits 16 to 23) of pattern, source and
    // destination; the destination's alpha is kept.
    static QRgb Rop3(DWORD rop, QRgb pattern, QRgb source, QRgb destination);
    // A row of count pixels combined by a ternary operation that reads no pattern: each
    // destination pixel becomes what Rop3 makes of it and the source pixel under it (none
    // when source is null). The operations blits use most run without a call a pixel.
    static void Rop3Row(DWORD rop, const QRgb* source, QRgb* destination, qsizetype count);
    // Whether a ternary operation reads the source, the pattern, the destination.
    static bool UsesSource(DWORD rop);
    static bool UsesPattern(DWORD rop);
    static bool UsesDestination(DWORD rop);
};
