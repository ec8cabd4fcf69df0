/*
 * Turns drawing objects, point lists and rectangles into short text for recorded call lines.
 * Describe is the centre: it names stock objects through StockName, writes other objects out by
 * their values, and uses Face for font names. The text leaves out handle values, so it depends on
 * what an object is and not on which handle it got.
 */
#include "GdiCallText.h"
#include "GdiObjectData.h"
#include "GdiObjectTable.h"
#include "platform/base/CodePage1252.h"
#include "platform/base/NumberFormat.h"
#include <cstring>
#include <iterator>

namespace {

std::string StockName(DWORD handle)
{
    // The position in the table is the stock object number, so BLACK_PEN must stay at 7 and
    // DEFAULT_BITMAP at 21. Numbers without a constant keep a place so that later names stay
    // aligned.
    static const char* const kNames[] = {
        "WHITE_BRUSH", "LTGRAY_BRUSH",   "GRAY_BRUSH",      "DKGRAY_BRUSH",  "BLACK_BRUSH",
        "NULL_BRUSH",  "WHITE_PEN",      "BLACK_PEN",       "NULL_PEN",      "",
        "OEM_FIXED_FONT", "ANSI_FIXED_FONT", "ANSI_VAR_FONT", "SYSTEM_FONT", "DEVICE_DEFAULT_FONT",
        "", "SYSTEM_FIXED_FONT", "DEFAULT_GUI_FONT", "", "", "", "DEFAULT_BITMAP"};
    for (int index = 0; index < static_cast<int>(std::size(kNames)); ++index) {
        if (GdiObjectTable::Stock(index).value == handle)
            return kNames[index];
    }
    return "?";
}

} // namespace

namespace GdiCallText {

std::string Face(const LOGFONT& font)
{
    // A face name that fills all LF_FACESIZE characters has no terminating zero, so the length is
    // bounded by the array.
    return CodePage1252ToUtf8(std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)));
}

std::string Describe(const GdiObjectData* found, const char* missing)
{
    if (!found)
        return missing;
    const GdiObjectData& object = *found;
    // Tested before the type, since a stock pen or brush would otherwise be written out by its
    // values.
    if (object.stock)
        return "stock " + StockName(object.handle.value);
    switch (object.type) {
    case OBJ_PEN:
        // The width is a POINT of which only x counts. A solid red pen of width 1 gives "pen 0 1
        // 0x000000FF".
        return FormatPrintf("pen %u %d 0x%08X", object.pen.lopnStyle, object.pen.lopnWidth.x, object.pen.lopnColor);
    case OBJ_BRUSH:
        // For a pattern brush lbHatch holds a bitmap handle, not a hatch style, so 0 is written in
        // its place.
        return FormatPrintf("brush %u 0x%08X %u", object.brush.lbStyle, object.brush.lbColor,
                            object.brush.lbStyle == BS_PATTERN ? 0u : object.brush.lbHatch);
    case OBJ_FONT: {
        const LOGFONT& f = object.font;
        // The string returned by Face lives until the end of this full expression, long enough for
        // c_str() to be read.
        return FormatPrintf("font %d %d %d %d %d %d %d %d %d %d %d %d %d \"%s\"", f.lfHeight, f.lfWidth,
                            f.lfEscapement, f.lfOrientation, f.lfWeight, f.lfItalic, f.lfUnderline,
                            f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,
                            f.lfPitchAndFamily, Face(f).c_str());
    }
    case OBJ_BITMAP:
        return FormatPrintf("bitmap %dx%d %d", object.bits.width(), object.bits.height(), object.bitsPixel);
    case OBJ_REGION: {
        const QRect box = object.region.boundingRect();
        // QRect's right and bottom are the last pixels inside, hence the + 1. A single 10 x 5 box
        // at the origin gives "region 0,0,10,5 1", and an empty region "region 0,0,0,0 0".
        return FormatPrintf("region %d,%d,%d,%d %d", box.left(), box.top(), box.right() + 1, box.bottom() + 1,
                            object.region.rectCount());
    }
    default:
        return "object";
    }
}

std::string Points(const POINT* points, int count)
{
    std::string text;
    // A null array or a count of zero or less gives an empty string.
    for (int i = 0; points && i < count; ++i) {
        if (i > 0)
            text += ' ';
        text += FormatPrintf("%d,%d", points[i].x, points[i].y);
    }
    return text;
}

std::string Rect(const RECT* rect)
{
    return rect ? FormatPrintf("%d,%d,%d,%d", rect->left, rect->top, rect->right, rect->bottom) : "null";
}

} // namespace GdiCallText
