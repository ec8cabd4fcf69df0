#pragma once
// One group of a DXF file: a code line and the value line after it. A number is read
// whole (blanks around it allowed) and never depends on the locale; a value that is no
// number where one is read is damage, reported with the line it stands on.
#include "common/application/kScale.h"
#include "platform/base/WinTypes.h"
#include <cstddef>
#include <string>
#include <string_view>

class kDxfGroup
{
public:
    // Thrown for a value that should be a number and is not one: the line of the file
    // (counted from 1) that holds it.
    struct FormatError {
        size_t line;
    };

    // The value lies in the file's text, and the scale is the import's: both outlive the
    // groups. line is the file line of the value.
    kDxfGroup(int code, std::string_view value, const kScale& scale, size_t line = 0)
        : code(code), value(value), scale(&scale), line(line)
    {
    }

    // The value as a colour number of the standard palette; black outside 0 to 255 and for
    // white, so that white lines show on white paper.
    COLORREF GetAciColour() const;
    // The value as a finite decimal number.
    double AsNumber() const;
    // The value as a length in the drawing's world unit, in logical units.
    int AsLength() const;
    // The value as an integer (saturated); a decimal with no fraction is taken too.
    int AsInteger() const;

    // The colour of a colour number, looked up as GetAciColour does.
    static COLORREF AciColour(long long number);
    // The whole text as an integer (saturated), blanks around it allowed; false when it
    // is none.
    static bool ParseInteger(std::string_view text, int& number);
    // The whole text as a finite decimal number, blanks around it allowed.
    static bool ParseNumber(std::string_view text, double& number);

    int code;
    std::string_view value;
    const kScale* scale;
    size_t line;
};
