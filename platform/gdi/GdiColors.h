#pragma once
// Colour references and device colours. A colour reference is 0x00bbggrr, with the flag
// 0x02000000 (palette-relative RGB) or 0x01000000 (index into the default palette).
#include "GdiDefs.h"
#include <QRgb>

class GdiColors
{
public:
    // The red, green and blue a reference stands for: the flags stripped, a palette index
    // looked up in the 20-colour default palette (an index beyond it is entry 0).
    static COLORREF ToRgb(COLORREF color);
    // The colour a device of that many colours shows for the reference: exact on devices
    // with more than 256 colours (-1), the nearer of black and white on two-colour
    // devices, the nearest VGA colour on 16-colour devices.
    static COLORREF Nearest(COLORREF color, int numColors);
    // Whether the reference is a colour at all (CLR_INVALID and unknown flags are not).
    static bool IsValid(COLORREF color);
    // An opaque device pixel of the reference, already made nearest for the device.
    static QRgb ToPixel(COLORREF color, int numColors);
    // The reference of a pixel (alpha ignored, premultiplied values taken back).
    static COLORREF FromPixel(QRgb pixel);
    // The 20 entries of the default palette.
    static COLORREF DefaultPaletteEntry(int index);
};
