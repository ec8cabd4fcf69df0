#pragma once
// Bitmap files: 24-bit RGB, 8-bit with a palette, and 8-bit run-length encoded.
#include "RasterPicture.h"
#include <vector>

class BmpEncoder
{
public:
    // The whole file; empty for an invalid picture.
    static std::vector<BYTE> Encode(const RasterPicture& picture);
    // An 8-bit picture run-length encoded with the first colours palette entries (1 to
    // 256); empty for an RGB or invalid picture.
    static std::vector<BYTE> EncodeRle8(const RasterPicture& picture, UINT colours);
    // One row as run-length pairs and absolute stretches, without the end-of-line mark.
    static void AppendRle8Row(std::vector<BYTE>& out, const BYTE* row, UINT width);
};
