#pragma once
// The logical font record: 60 bytes. The face name holds code-page-1252 bytes, zero
// terminated. A negative height is a character height (the em), a positive one a cell
// height (ascent + descent), both in logical units; 0 asks for a default size.
#include "platform/base/WinTypes.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONT
{
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;  // tenths of a degree, counter-clockwise
    LONG lfOrientation = 0; // tenths of a degree
    LONG lfWeight = 0;      // FW_*; 0 = normal
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};
static_assert(sizeof(LOGFONT) == 60, "the logical font is a 60-byte record");
