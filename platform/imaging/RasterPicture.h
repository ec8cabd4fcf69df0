#pragma once
// Pixels handed to the file encoders: rows top first without padding, three bytes a
// pixel (red, green, blue) without a palette, one palette index a pixel with one; and the
// resolution the file records where its format has a field for it.
#include "platform/base/WinTypes.h"
#include "platform/gdi/BITMAPINFO.h"
#include <cstddef>
#include <cstdint>

struct RasterPicture
{
    const BYTE* pixels = nullptr;
    UINT width = 0;
    UINT height = 0;
    const RGBQUAD* palette = nullptr; // 256 entries; null for RGB pixels
    UINT pixelsPerInch = kDefaultPixelsPerInch;

    // The screen's resolution, which files recorded before a resolution was chosen.
    static constexpr UINT kDefaultPixelsPerInch = 96;
    // The formats' fields hold at most 16 bits.
    static constexpr UINT kMaxPixelsPerInch = 0xFFFF;

    // Pictures are kept below 2 GB of pixels, so every size in the encoders fits.
    static constexpr std::uint64_t kMaxBytes = 0x7FFFFFFF;

    bool Indexed() const { return palette != nullptr; }
    size_t PixelBytes() const { return Indexed() ? 1 : 3; }
    size_t RowBytes() const { return PixelBytes() * width; }
    const BYTE* Row(UINT y) const { return pixels + RowBytes() * y; }
    // The resolution in pixels a metre, rounded (96 an inch is 3780).
    DWORD PixelsPerMetre() const { return PixelsPerMetre(pixelsPerInch); }
    static DWORD PixelsPerMetre(UINT pixelsPerInch) { return static_cast<DWORD>((pixelsPerInch * 10000ULL + 127) / 254); }
    bool IsValid() const
    {
        return pixels && width > 0 && height > 0 && pixelsPerInch > 0 && pixelsPerInch <= kMaxPixelsPerInch &&
               static_cast<std::uint64_t>(width) * height * PixelBytes() <= kMaxBytes;
    }
};
