#pragma once
// The logical pen record: 16 bytes, no padding, so records compare byte for byte.
#include "platform/base/WinTypes.h"

struct LOGPEN
{
    UINT lopnStyle = 0;   // PS_SOLID ... PS_INSIDEFRAME
    POINT lopnWidth;      // x is the width in logical units (0 = one device pixel); y unused
    COLORREF lopnColor = 0;
};
static_assert(sizeof(LOGPEN) == 16, "the logical pen is a 16-byte record");
