#pragma once
// PNG and JPEG files through Qt's image writers.
#include "ByteSink.h"
#include "RasterPicture.h"
#include <vector>

class QImage;

class QtImageEncoder
{
public:
    // format: "png" or "jpeg"; quality 1 to 100, or -1 for the writer's default. JPEG
    // takes RGB pixels only. Empty when the picture is invalid or the writer fails.
    static std::vector<BYTE> Encode(const RasterPicture& picture, const char* format, int quality);
    // The pixels of any image as 32-bit colour (see Rgb32Rows), written as the RGB
    // pixels of the same colours are written: a rendered page's rows are read where they
    // lie. The file goes to the sink as the writer makes it; pixelsPerInch as a
    // picture's. False when the image or the resolution is invalid, the writer fails or
    // the sink refuses a part.
    static bool Encode(const QImage& image, const char* format, int quality, UINT pixelsPerInch,
                       const ByteSink& sink);
};
