#pragma once
// PCX files, version 5, run-length encoded: 24-bit RGB as three colour planes, 8-bit as
// one plane with the 256-colour palette at the end. At most 65535 pixels each way.
#include "RasterPicture.h"
#include <vector>

class PcxEncoder
{
public:
    // The whole file; empty for an invalid or too large picture.
    static std::vector<BYTE> Encode(const RasterPicture& picture);
};
