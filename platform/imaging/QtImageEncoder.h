#pragma once
// PNG and JPEG files through Qt's image writers.
#include "RasterPicture.h"
#include <vector>

class QtImageEncoder
{
public:
    // format: "png" or "jpeg"; quality 1 to 100, or -1 for the writer's default. JPEG
    // takes RGB pixels only. Empty when the picture is invalid or the writer fails.
    static std::vector<BYTE> Encode(const RasterPicture& picture, const char* format, int quality);
};
