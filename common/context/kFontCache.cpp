#include "kFontCache.h"

BOOL NewFontObject(const LOGFONT& logFont, CFont*& font)
{
    font = new CFont;
    return font->CreateFontIndirect(&logFont);
}
