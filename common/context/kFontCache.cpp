#include "kFontCache.h"

BOOL NewFontObject(const LOGFONT& logFont, CFont*& font)
{
    if (!font)
        font = new CFont;
    return font->CreateFontIndirect(&logFont);
}
