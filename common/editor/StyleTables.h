#pragma once
// The choices of the colour, pattern and line-style lists: named colours (whose first 35
// also make the program's palette), fill patterns by the id of their 8 x 8 bitmap, and
// pen styles. Each row keeps its name in a 20-byte field, as the lists store them.
#include "platform/base/WinTypes.h"

class CPalette;

struct NamedColor
{
    COLORREF value; // -1 for no colour
    char name[20];
};

struct NamedPattern
{
    WORD id; // the pattern bitmap; 1 for no pattern
    char name[20];
};

struct NamedLineStyle
{
    WORD style; // pen style
    char name[20];
};

inline constexpr int kNamedColorCount = 36;
inline constexpr int kPaletteColorCount = 35;
inline constexpr int kNamedPatternCount = 12;
inline constexpr int kNamedLineStyleCount = 5;
inline constexpr WORD kNoPattern = 1;

extern const NamedColor kNamedColors[kNamedColorCount];
extern const NamedPattern kNamedPatterns[kNamedPatternCount];
extern const NamedLineStyle kNamedLineStyles[kNamedLineStyleCount];

// A new palette of the 35 named colours in table order, owned by the caller; null when
// it cannot be made.
CPalette* CreateColorPalette();
