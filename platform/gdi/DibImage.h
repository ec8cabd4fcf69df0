#pragma once
// Device-independent bitmaps read into images. The header and sizes are checked before
// anything is read, so a damaged bitmap gives no image rather than a crash.
#include "BITMAPINFO.h"
#include <QImage>
#include <cstddef>
#include <cstdint>

class DibImage
{
public:
    // The pixels, top row first. Headers of 40 (or more) and 12 bytes; 1, 4, 8, 16
    // (5-5-5), 24 and 32 bits per pixel, uncompressed, or 16 and 32 bits through
    // bit-field masks. bitsSize: the bytes available at bits, infoSize those at info
    // (SIZE_MAX when the caller vouches for the header's sizes). A null image when the
    // header is not understood, the bitmap is larger than 2^28 pixels or the header,
    // colour table or bits are too short.
    static QImage Decode(const BITMAPINFO* info, const void* bits, std::size_t bitsSize = SIZE_MAX,
                         std::size_t infoSize = SIZE_MAX);
    // Width and height (negative for top-down rows) from either header form; false when
    // the header size is not one of them.
    static bool Dimensions(const BITMAPINFO* info, int& width, int& height);
};
