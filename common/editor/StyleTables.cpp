/*
 * Holds the rows of the colour, pattern and line-style lists and builds a palette from the colour
 * rows, entry i from row i.
 */
#include "StyleTables.h"

#include "platform/gdi/CPalette.h"

#include <vector>

// A COLORREF has red in its low byte, so 0xFF0000 is blue and 0x0000FF is red. Transparent must
// stay last: the palette takes rows 0 to 34 and stops just before it. With a row too few the table
// would still compile, ending in a zeroed row.
const NamedColor kNamedColors[kNamedColorCount] = {
    {0x000000, "Black"},        {0x333333, "Very Dark Gray"}, {0x808080, "Dark Gray"},
    {0xA4A0A0, "Med Gray"},     {0xC0C0C0, "Light Gray"},     {0xF0FBFF, "Off White"},
    {0xFFFFFF, "White"},        {0xFF0000, "Blue"},           {0x800000, "Dark Blue"},
    {0x660033, "Navy Blue"},    {0xF0CAA6, "Light Blue"},     {0xFF9966, "Blue Gray"},
    {0xFFFF00, "Cyan"},         {0x808000, "Dark Cyan"},      {0x00FF00, "Green"},
    {0x008000, "Dark Green"},   {0x336600, "Forest Green"},   {0xC0DCC0, "Pale Green"},
    {0x0000FF, "Red"},          {0x0033FF, "Flame"},          {0x000080, "Dark Red"},
    {0x800080, "Purple"},       {0x990066, "Violet"},         {0xFF00FF, "Magenta"},
    {0xCC99FF, "Light Pink"},   {0x330099, "Dark Magenta"},   {0x003366, "Dark Brown"},
    {0x336699, "Light Brown"},  {0x3399CC, "Dark Tan"},       {0x66CCFF, "Tan"},
    {0x99FFFF, "Cream"},        {0x00FFFF, "Yellow"},         {0x00CCFF, "Gold"},
    {0x009FFF, "Orange"},       {0x008080, "Olive"},          {static_cast<COLORREF>(-1), "Transparent"},
};

// A name has room for 19 characters and its terminator.
const NamedPattern kNamedPatterns[kNamedPatternCount] = {
    {1, "None"},         {113, "5 %"},           {103, "10 %"},           {104, "25 %"},
    {106, "50 %"},       {114, "80 %"},          {112, "Lt Vertical"},    {118, "Lt Horizontal"},
    {107, "Lt Up Diagonal"}, {119, "Lt Dwn Diagonal"}, {115, "Dk Vertical"}, {117, "Dk Horizontal"},
};

const NamedLineStyle kNamedLineStyles[kNamedLineStyleCount] = {
    {0, "Solid"}, {1, "Dash"}, {2, "Dot"}, {3, "Dash-Dot"}, {4, "Dash-Dot-Dot"},
};

CPalette* CreateColorPalette()
{
    std::vector<PALETTEENTRY> entries;
    for (int i = 0; i < kPaletteColorCount; ++i) {
        const COLORREF c = kNamedColors[i].value;
        // Light Blue, 0xF0CAA6, becomes red 0xA6, green 0xCA, blue 0xF0.
        entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
    }
    auto* palette = new CPalette;
    // The caller gets only null on failure, so the palette is deleted here.
    if (!palette->CreatePalette(0x300, entries)) {
        delete palette;
        return nullptr;
    }
    return palette;
}
