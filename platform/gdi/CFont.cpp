/*
 * Makes font objects from a logical-font record and reads the record back. The form with separate
 * arguments packs them into a record and goes through the record form, which fills a new table
 * object and lets AttachNew bind it to this wrapper. Both therefore fail when a handle is attached
 * already.
 */
#include "CFont.h"
#include "GdiDefs.h"
#include "GdiObjectData.h"
#include "GdiObjectTable.h"
#include <cstring>

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

CFont::CFont() = default;

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont)
        return FALSE;
    auto data = GdiObjectTable::NewObject();
    data->type = OBJ_FONT;
    data->font = *logFont;
    return AttachNew(std::move(data));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                       BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const char* faceName)
{
    LOGFONT logFont;
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    logFont.lfItalic = italic;
    logFont.lfUnderline = underline;
    logFont.lfStrikeOut = strikeOut;
    logFont.lfCharSet = charSet;
    logFont.lfOutPrecision = outPrecision;
    logFont.lfClipPrecision = clipPrecision;
    logFont.lfQuality = quality;
    logFont.lfPitchAndFamily = pitchAndFamily;
    // A longer name is cut here; strncpy then writes no terminator, so the last element keeps what
    // the record started with.
    if (faceName)
        std::strncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&logFont);
}

int CFont::GetLogFont(LOGFONT* logFont) const
{
    // A null record copies nothing and returns the record's size, as GetObject does.
    return GetObject(sizeof(LOGFONT), logFont);
}
