#pragma once
// Targa files, uncompressed: 24-bit true colour, or 8-bit colour-mapped with a 24-bit
// map of 256 entries; rows top first. At most 65535 pixels each way.
#include "RasterPicture.h"
#include <vector>

class TgaEncoder
{
public:
    // The whole file; empty for an invalid or too large picture.
    static std::vector<BYTE> Encode(const RasterPicture& picture);
};
