#pragma once
// One group of a DXF file: a code line and the value line after it. Numbers in values are
// read leniently (leading blanks skipped, the longest numeric prefix, 0 without one) and
// never depend on the locale.
#include "common/application/kScale.h"
#include "platform/base/WinTypes.h"
#include <string>

class kDxfGroup
{
public:
    // The scale is the import's, which outlives its groups.
    kDxfGroup(int code, std::string value, const kScale& scale) : code(code), value(std::move(value)), scale(&scale)
    {
    }

    // The value as a colour number of the standard palette; black outside 0 to 255 and for
    // white, so that white lines show on white paper.
    COLORREF GetAciColour() const;
    // The value as a decimal number; 0 without one, and for a value too large for a double.
    double AsNumber() const;
    // The value as a length in the drawing's world unit, in logical units.
    int AsLength() const;
    // The value as an integer, as atoi reads it (saturated).
    int AsInteger() const;

    // The colour of a colour number, looked up as GetAciColour does.
    static COLORREF AciColour(long long number);
    // The integer a text starts with, leading blanks skipped (saturated); 0 without one.
    static int LeadingInteger(const std::string& text);

    int code;
    std::string value;
    const kScale* scale;
};
