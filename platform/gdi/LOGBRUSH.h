#pragma once
// The logical brush record: 12 bytes as on the 32-bit platform, no padding. For a pattern
// brush the hatch field carries the 32-bit handle value of the pattern bitmap.
#include "platform/base/WinTypes.h"

struct LOGBRUSH
{
    UINT lbStyle = 0; // BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN
    COLORREF lbColor = 0;
    DWORD lbHatch = 0; // HS_* for hatched brushes, the bitmap handle for pattern brushes
};
static_assert(sizeof(LOGBRUSH) == 12, "the logical brush is a 12-byte record");
