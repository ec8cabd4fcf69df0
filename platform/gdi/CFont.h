#pragma once
// A font made from the 60-byte logical-font record. The record is kept as given; the
// face and size are resolved when the font is used, with the context's mapping then.
#include "CGdiObject.h"
#include "LOGFONT.h"

class CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)
public:
    CFont();

    BOOL CreateFontIndirect(const LOGFONT* logFont);
    // The face (code page 1252, at most 31 characters taken) may be null for none.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight,
                    BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                    BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const char* faceName);
    int GetLogFont(LOGFONT* logFont) const;
};
