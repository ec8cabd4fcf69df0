#pragma once
// Pixels handed to the file encoders: rows top first without padding, three bytes a
// pixel (red, green, blue) without a palette, one palette index a pixel with one.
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

    // Pictures are kept below 2 GB of pixels, so every size in the encoders fits.
    static constexpr std::uint64_t kMaxBytes = 0x7FFFFFFF;

    bool Indexed() const { return palette != nullptr; }
    size_t PixelBytes() const { return Indexed() ? 1 : 3; }
    size_t RowBytes() const { return PixelBytes() * width; }
    const BYTE* Row(UINT y) const { return pixels + RowBytes() * y; }
    bool IsValid() const
    {
        return pixels && width > 0 && height > 0 &&
               static_cast<std::uint64_t>(width) * height * PixelBytes() <= kMaxBytes;
    }
};
