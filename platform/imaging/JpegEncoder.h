#pragma once
// JPEG files through libjpeg, written as Qt's image writer writes them (baseline coding,
// the standard tables at the quality), so that a picture comes out the same whichever way
// it was written; the density is the picture's resolution in dots an inch. The encoder takes the rows as they lie:
// RGB pixels, or the 32-bit pixels of a rendered page without a copy of the page.
#include "ByteSink.h"
#include "RasterPicture.h"
#include <cstddef>
#include <vector>

class QImage;

class JpegEncoder
{
public:
    using Sink = ByteSink;

    // The file goes to the sink; false when the picture is invalid, the encoder fails or
    // the sink refuses a part (the parts given so far are then no whole file).
    static bool Encode(const RasterPicture& picture, int quality, const Sink& sink);
    // pixelsPerInch 0: the image's own density.
    static bool Encode(const QImage& image, int quality, const Sink& sink, UINT pixelsPerInch = 0);

    // quality: 1 to 100. RGB pixels only. Empty when the picture is invalid or the
    // encoder fails.
    static std::vector<BYTE> Encode(const RasterPicture& picture, int quality);
    // Any image's pixels as 32-bit colour (see Rgb32Rows).
    static std::vector<BYTE> Encode(const QImage& image, int quality, UINT pixelsPerInch = 0);
};
