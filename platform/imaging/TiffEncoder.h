#pragma once
// TIFF files: 24-bit RGB or 8-bit with a colour map, uncompressed or PackBits.
#include "RasterPicture.h"
#include <vector>

class TiffEncoder
{
public:
    // The whole file; empty for an invalid picture.
    static std::vector<BYTE> Encode(const RasterPicture& picture, bool packBits);
    // One row in PackBits runs.
    static void AppendPackBits(std::vector<BYTE>& out, const BYTE* row, size_t count);
};
