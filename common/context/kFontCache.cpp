/*
 * Makes a font for the cache, reusing the object handed in when there is one.
 */
#include "kFontCache.h"

BOOL NewFontObject(const LOGFONT& logFont, CFont*& font)
{
    // A failed delete ends the call only while the object still holds its handle, which creating a
    // new font over it would lose.
    if (!font)
        font = new CFont;
    else if (font->GetSafeHandle() && !font->DeleteObject() && font->GetSafeHandle())
        return FALSE;
    return font->CreateFontIndirect(&logFont);
}
