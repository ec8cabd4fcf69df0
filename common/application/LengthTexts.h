#pragma once
// Length texts without a drawing scale: the unit vocabulary, measurements typed in
// option fields, and lengths in feet and inches or metres as the user reads them.
#include <cstddef>
#include <string>
#include <string_view>

// Point-size texts: UnitFromText's answer when a text holds a point token only.
inline constexpr int kPointUnit = -1;

// The text without white space at either end.
std::string_view TrimBlanks(std::string_view text);
// ASCII letters upper-cased; every other byte (UTF-8 included) kept.
std::string UpperCaseAscii(std::string_view text);

// One occurrence of a length-unit token in an upper-cased text.
struct LengthUnitMatch {
    std::size_t position = std::string::npos; // npos: no token
    std::size_t end = std::string::npos;       // just behind the token
    int unit = 0;                              // world unit code
    bool Found() const { return position != std::string::npos; }
};

// The earliest length-unit token at or after from in an upper-cased text ("FT.",
// "FT", "FOOT", "FEET", "'", "IN.", "IN", "INCH", "\"", "CM", "M"); at equal
// positions the token listed first wins. The "IN" within the point word "POINT" is
// not an inch.
LengthUnitMatch FindLengthUnitToken(std::string_view upper, std::size_t from = 0);

// Where the first of the point tokens "PT", "PTS", "POINT" (tried in that order)
// occurs in an upper-cased text; npos when none does.
std::size_t FindPointToken(std::string_view upper);

// The world unit a text names (its earliest length-unit token), kPointUnit when it
// names points only, 0 when neither.
int UnitFromText(std::string_view text);

// The one reader of a length the user types: a number with the world unit it names
// ("12 ft", "5' 6\"", "3.2 m", "1 m 20 cm"), or a bare number in the default unit (the
// user's unit or the field's own; with feet "5 6" is five feet six inches). The value is
// in the unit given back. False for an empty text, one that does not start with a
// number, and a bare number when the default unit is 0.
bool ReadTypedLength(std::string_view text, int defaultUnit, int& unit, double& value);

// A number with a world unit written after it ("12 ft", "3.5 m", "4 pixels"). The
// value is the absolute leading number (1.0 when there is none); a pixel value is
// always 1.0. False and unit 0 when no unit word is found.
bool ParseMeasurement(std::string_view text, int& unit, double& value);
// The same with a paper unit: inches, centimetres or pixels.
bool ParsePaperMeasurement(std::string_view text, int& unit, double& value);

// A paper length the user types: as ParsePaperMeasurement, or a bare number in the
// default paper unit.
bool ReadTypedPaperLength(std::string_view text, int defaultUnit, int& unit, double& value);

// "12.5 ft", "3.25 m", "2 pixels"; empty for an unknown unit.
std::string FormatMeasurement(int worldUnit, double value);
// "8 in" for whole values, "8.5 in" otherwise; the text parses back with
// ParsePaperMeasurement.
std::string FormatPaperMeasurement(int paperUnit, double value);

// A length in feet (5' 6", 3") or metres (2.35 m, 50 cm) as the user reads it; the
// unit marks only when withUnits is set.
std::string FormatWorldLength(double value, bool metric, bool withUnits);
