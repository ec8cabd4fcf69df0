/*
 * Converts between colour references and device pixels. On the way out, ToPixel calls Nearest,
 * which first calls ToRgb to remove flags and look up palette indexes, then reduces the colour to
 * what the device can show. FromPixel goes the other way without any reduction. The two tables are
 * constant, so the functions share no changing state.
 */
#include "GdiColors.h"
#include <cstdlib>

namespace {

// The order is the palette index: PALETTEINDEX(13) is pure red.
constexpr COLORREF kDefaultPalette[20] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
    RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
};

constexpr COLORREF kVga[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0), RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

int DistanceSquared(COLORREF a, COLORREF b)
{
    // The channel values promote to int, so a difference may be negative; the largest sum, 3 x 255
    // x 255 = 195075, fits easily.
    const int dr = GetRValue(a) - GetRValue(b);
    const int dg = GetGValue(a) - GetGValue(b);
    const int db = GetBValue(a) - GetBValue(b);
    return dr * dr + dg * dg + db * db;
}

} // namespace

COLORREF GdiColors::DefaultPaletteEntry(int index)
{
    return index >= 0 && index < 20 ? kDefaultPalette[index] : kDefaultPalette[0];
}

bool GdiColors::IsValid(COLORREF color)
{
    // The whole top byte must match, so 0x03 is refused although it combines both flags, and so is
    // CLR_INVALID with 0xFF.
    const COLORREF flags = color & 0xFF000000;
    return flags == 0 || flags == PALETTERGB_FLAG || flags == PALETTEINDEX_FLAG;
}

COLORREF GdiColors::ToRgb(COLORREF color)
{
    if ((color & 0xFF000000) == PALETTEINDEX_FLAG)
        return DefaultPaletteEntry(static_cast<int>(color & 0xFFFF));
    // CLR_INVALID would come out as white here, so callers that may hold it need IsValid first.
    return color & 0x00FFFFFF;
}

COLORREF GdiColors::Nearest(COLORREF color, int numColors)
{
    const COLORREF rgb = ToRgb(color);
    if (numColors == 2) {
        const int sum = GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb);
        // The channels count equally and the limit is just over half of 765: grey 128 sums to 384
        // and turns white, grey 127 sums to 381 and turns black.
        return sum >= 383 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    if (numColors == 16) {
        COLORREF best = kVga[0];
        int bestDistance = DistanceSquared(rgb, best);
        for (COLORREF entry : kVga) {
            const int d = DistanceSquared(rgb, entry);
            // A tie keeps the earlier entry, so table order matters: RGB(64, 0, 0) is 4096 from
            // both black and dark red, and stays black.
            if (d < bestDistance) {
                best = entry;
                bestDistance = d;
            }
        }
        return best;
    }
    return rgb;
}

QRgb GdiColors::ToPixel(COLORREF color, int numColors)
{
    const COLORREF rgb = Nearest(color, numColors);
    // A reference keeps red in its low byte and a QRgb keeps blue there, so the channels are moved
    // one by one; qRgb also sets alpha to 255.
    return qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

COLORREF GdiColors::FromPixel(QRgb pixel)
{
    // A pixel with alpha 128 and stored red 128 gives back red 255. With alpha 0 the colour is
    // lost and the result is black.
    const QRgb plain = qUnpremultiply(pixel);
    return RGB(static_cast<BYTE>(qRed(plain)), static_cast<BYTE>(qGreen(plain)),
               static_cast<BYTE>(qBlue(plain)));
}
