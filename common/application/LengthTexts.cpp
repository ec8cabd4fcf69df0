#include "LengthTexts.h"

#include "UnitRatios.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/base/NumberFormat.h"

#include <cmath>

namespace {

struct UnitToken {
    int unit;
    const char* token;
};

// Searched in this order; the earliest occurrence wins, the earlier row on a tie.
constexpr UnitToken kLengthUnitTokens[] = {
    {kWorldFoot, "FT."}, {kWorldFoot, "FT"},   {kWorldFoot, "FOOT"},   {kWorldFoot, "FEET"},
    {kWorldFoot, "'"},   {kWorldInch, "IN."},  {kWorldInch, "IN"},     {kWorldInch, "INCH"},
    {kWorldInch, "\""},  {kWorldCentimetre, "CM"}, {kWorldMetre, "M"},
};

constexpr const char* kPointTokens[] = {"PT", "PTS", "POINT"};
constexpr std::string_view kPointWord = "POINT";

// Plain containment, tried in this order; the first word found names the unit.
constexpr UnitToken kMeasurementWords[] = {
    {kWorldFoot, "FT"},        {kWorldFoot, "FOOT"},       {kWorldFoot, "FEET"},
    {kWorldFoot, "'"},         {kWorldInch, "IN"},         {kWorldInch, "INCH"},
    {kWorldInch, "\""},        {kWorldCentimetre, "CM"},   {kWorldCentimetre, "CENTIMETER"},
    {kWorldMetre, "M"},        {kWorldMetre, "METER"},     {kWorldPixel, "PIX"},
};

constexpr UnitToken kPaperMeasurementWords[] = {
    {kPaperInch, "IN"},        {kPaperInch, "INCH"},          {kPaperInch, "\""},
    {kPaperCentimetre, "CM"},  {kPaperCentimetre, "CENTIMETER"}, {kPaperPixel, "PIX"},
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// True when the piece [position, position + length) of the text is part of the
// word "POINT", whose "IN" must not read as inches.
bool InsidePointWord(std::string_view upper, std::size_t position, std::size_t length)
{
    const std::size_t first = position >= kPointWord.size() - 1 ? position - (kPointWord.size() - 1) : 0;
    for (std::size_t q = first; q <= position; ++q) {
        if (upper.substr(q, kPointWord.size()) == kPointWord &&
            position + length <= q + kPointWord.size())
            return true;
    }
    return false;
}

std::size_t FindToken(std::string_view upper, std::string_view token, std::size_t from)
{
    std::size_t p = upper.find(token, from);
    while (p != std::string_view::npos && InsidePointWord(upper, p, token.size()))
        p = upper.find(token, p + 1);
    return p;
}

template <std::size_t N>
bool ParseWithUnitWords(std::string_view text, const UnitToken (&words)[N], int pixelUnit, int& unit,
                        double& value)
{
    // The number is read from the text cut back to its last digit, so marks and
    // words behind it do not matter.
    std::string_view number = text;
    while (!number.empty() && !(number.back() >= '0' && number.back() <= '9'))
        number.remove_suffix(1);
    value = number.empty() ? 1.0 : std::fabs(ParseDouble(number));

    const std::string upper = UpperCaseAscii(text);
    unit = 0;
    for (const UnitToken& word : words) {
        if (upper.find(word.token) != std::string::npos) {
            unit = word.unit;
            break;
        }
    }
    if (unit == pixelUnit)
        value = 1.0;
    return unit != 0;
}

// Formats a length; a negative one only in metres (FormatWorldLength adds the sign to feet).
std::string FormatWorldSize(double value, bool metric, bool withUnits)
{
    std::string number;
    const char* unit;
    if (metric) {
        if (value > 0.99) {
            const int r = RoundToInt(value);
            number = std::fabs(r - value) < 0.001 ? FormatPrintf("%d", r) : FormatPrintf("%3.2f", value);
            unit = " m";
        } else {
            number = FormatPrintf("%d", RoundToInt(value * 100));
            unit = " cm";
        }
        return withUnits ? number + unit : number;
    }
    const double exactInches = (value - std::floor(value)) * 12;
    const int inches = RoundToInt(exactInches);
    if (value >= 1.0) {
        if (inches == 0 || inches == 12) {
            number = FormatPrintf("%d", RoundToInt(value));
            return withUnits ? number + "'" : number;
        }
        return withUnits ? FormatPrintf("%d' %d\"", TruncateToInt(value), inches)
                         : FormatPrintf("%d  %d", TruncateToInt(value), inches);
    }
    if (std::fabs(inches - exactInches) >= 0.1) {
        number = FormatPrintf("%2.1f", exactInches);
        unit = "\"";
    } else if (inches == 12) {
        number = "1";
        unit = "'";
    } else {
        number = FormatPrintf("%d", inches);
        unit = "\"";
    }
    return withUnits ? number + unit : number;
}

} // namespace

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string UpperCaseAscii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return upper;
}

LengthUnitMatch FindLengthUnitToken(std::string_view upper, std::size_t from)
{
    LengthUnitMatch match;
    if (from > upper.size())
        return match;
    for (const UnitToken& row : kLengthUnitTokens) {
        const std::string_view token = row.token;
        const std::size_t p = FindToken(upper, token, from);
        if (p != std::string_view::npos && (!match.Found() || p < match.position)) {
            match.position = p;
            match.end = p + token.size();
            match.unit = row.unit;
        }
    }
    return match;
}

std::size_t FindPointToken(std::string_view upper)
{
    for (const char* token : kPointTokens) {
        const std::size_t p = upper.find(token);
        if (p != std::string_view::npos)
            return p;
    }
    return std::string::npos;
}

int UnitFromText(std::string_view text)
{
    const std::string upper = UpperCaseAscii(text);
    const LengthUnitMatch match = FindLengthUnitToken(upper);
    if (match.Found())
        return match.unit;
    return FindPointToken(upper) != std::string::npos ? kPointUnit : 0;
}

bool ParseMeasurement(std::string_view text, int& unit, double& value)
{
    return ParseWithUnitWords(text, kMeasurementWords, kWorldPixel, unit, value);
}

bool ParsePaperMeasurement(std::string_view text, int& unit, double& value)
{
    return ParseWithUnitWords(text, kPaperMeasurementWords, kPaperPixel, unit, value);
}

std::string FormatMeasurement(int worldUnit, double value)
{
    switch (worldUnit) {
    case kWorldPixel:
        return FormatPrintf("%.0f pixels", value);
    case kWorldFoot:
        return FormatPrintf("%.1f ft", value);
    case kWorldInch:
        return FormatPrintf("%.1f in", value);
    case kWorldCentimetre:
        return FormatPrintf("%.1f cm", value);
    case kWorldMetre:
        return FormatPrintf("%.2f m", value);
    default:
        return {};
    }
}

std::string FormatPaperMeasurement(int paperUnit, double value)
{
    // Whole values beyond the int range are written in fixed notation below.
    if (value == std::floor(value) && std::fabs(value) <= 2147483647.0) {
        const int whole = int(value);
        switch (paperUnit) {
        case kPaperPixel:
            return FormatPrintf("%d pixel", whole);
        case kPaperInch:
            return FormatPrintf("%d in", whole);
        case kPaperCentimetre:
            return FormatPrintf("%d cm", whole);
        default:
            return "0 in";
        }
    }
    switch (paperUnit) {
    case kPaperPixel:
        return FormatPrintf("%.0f pixels", value);
    case kPaperInch:
        return FormatPrintf("%.1f in", value);
    case kPaperCentimetre:
        return FormatPrintf("%.1f cm", value);
    default:
        return {};
    }
}

std::string FormatWorldLength(double value, bool metric, bool withUnits)
{
    // Below 0.99 m a length reads in centimetres, a negative one too, with its sign.
    if (metric || !(value < 0))
        return FormatWorldSize(value, metric, withUnits);
    // A negative length in feet (a signed offset) reads as its size with a minus sign;
    // the rules for sizes would drop its whole feet and its sign.
    const std::string size = FormatWorldSize(-value, metric, withUnits);
    return ParseDouble(size) == 0.0 ? size : "-" + size;
}

bool ReadTypedLength(std::string_view text, int defaultUnit, int& unit, double& value)
{
    value = 0;
    unit = 0;
    const std::string upper = UpperCaseAscii(TrimBlanks(text));
    if (upper.empty())
        return false;
    const std::string_view t = upper;

    const LengthUnitMatch first = FindLengthUnitToken(t);
    // Characters of the leading number read: none means the text names no length.
    std::size_t digits = 0;
    if (!first.Found()) {
        if (defaultUnit == 0)
            return false;
        unit = defaultUnit;
        const std::size_t blank = t.find(' ');
        if (defaultUnit == kWorldFoot && blank != std::string_view::npos)
            value = ParseDouble(t.substr(0, blank), &digits) + ParseDouble(t.substr(blank + 1)) * 0.08333333333333333;
        else
            value = ParseDouble(t, &digits);
    } else {
        unit = first.unit;
        value = ParseDouble(t.substr(0, first.position), &digits);
        // A second number with its own unit adds to the first ("5' 6\"", "1 m 20 cm");
        // one without a unit is ignored.
        if (first.end + 1 < t.size()) {
            const LengthUnitMatch second = FindLengthUnitToken(t, first.end);
            if (second.Found() && first.end < second.position) {
                value += ParseDouble(t.substr(first.end, second.position - first.end)) *
                         WorldUnitRatio(second.unit, unit);
            }
        }
    }
    // "1e999 ft" is no length, nor is a word or a unit without a number ("wide", "ft"):
    // read as 0 it would pass for a typed zero and set a width or a size to nothing.
    if (digits == 0 || !std::isfinite(value)) {
        value = 0;
        unit = 0;
        return false;
    }
    return true;
}

bool ReadTypedPaperLength(std::string_view text, int defaultUnit, int& unit, double& value)
{
    if (ParsePaperMeasurement(text, unit, value))
        return true;
    // A bare number: the whole text is the number.
    const std::string trimmed(TrimBlanks(text));
    std::size_t digits = 0;
    const double number = ParseDouble(trimmed, &digits);
    if (defaultUnit == 0 || digits == 0 || digits != trimmed.size() || !std::isfinite(number))
        return false;
    unit = defaultUnit;
    value = std::fabs(number);
    return true;
}
