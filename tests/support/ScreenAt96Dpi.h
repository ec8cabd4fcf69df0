#pragma once
// Fixes the screen at 96 dpi for as long as it lives, with the cached display values
// read anew on both ends.
#include "common/application/GeometrySettings.h"
#include "platform/services/ScreenInfo.h"

class ScreenAt96Dpi
{
public:
    ScreenAt96Dpi()
    {
        SetScreenLogPixelsForTesting(96);
        ResetDisplayCachesForTesting();
    }
    ~ScreenAt96Dpi()
    {
        SetScreenLogPixelsForTesting(0);
        ResetDisplayCachesForTesting();
    }
    ScreenAt96Dpi(const ScreenAt96Dpi&) = delete;
    ScreenAt96Dpi& operator=(const ScreenAt96Dpi&) = delete;
};
