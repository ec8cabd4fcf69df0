#pragma once
// Sizes and colours of the window system's controls as the windows ask for them by the
// platform's indexes, read from the application's style and palette. Tests may fix a size.
#include "platform/base/WinTypes.h"

enum : int { SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CXFULLSCREEN = 16 };
enum : int {
    COLOR_SCROLLBAR = 0,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_MENUTEXT = 7,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
};

// The size in pixels; 0 for an index not known here.
int GetSystemMetrics(int index);
// The colour of a display element; black for an index not known here.
COLORREF GetSysColor(int index);
// Fixes a size for tests; a negative value reads the style again.
void SetSystemMetricForTesting(int index, int value);
