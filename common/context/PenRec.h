#pragma once
// The pen record the styles hand to the drawing context: the platform's logical pen and
// the four words of the dash emulation the context draws for wide pens itself.
#include "platform/gdi/LOGPEN.h"
#include <cstdint>

struct PenRec
{
    LOGPEN pen;
    std::int16_t dashStyle = 0;  // 0 solid, 1 to 5 emulated (5: the custom lengths)
    std::int16_t dashUnit = 0;   // logical units the patterns are multiples of
    std::int16_t customDash = 0; // dash style 5: dash length in logical units
    std::int16_t customGap = 0;  // dash style 5: gap length in logical units
};
static_assert(sizeof(PenRec) == 24, "the pen record is 24 bytes");
