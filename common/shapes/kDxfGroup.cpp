/*
 * Turns the value text of a group into integers, finite numbers, lengths or palette colours. The
 * static parsers trim blanks and report failure by returning false; the As methods build on them
 * and throw FormatError with the group's line instead. Colour lookup goes through AsInteger into a
 * table built once, and lengths go through AsNumber into the scale.
 */
#include "kDxfGroup.h"
#include "common/geometry/GeometryHelpers.h"
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

struct Rgb {
    int r, g, b;
};

// The standard colour-number palette: 0 to 9 fixed, 10 to 249 twenty-four hues in steps of
// 15 degrees from red, each with five value levels at full saturation followed by a pale
// variant, then six greys.
std::array<Rgb, 256> MakePalette()
{
    std::array<Rgb, 256> palette{};
    const Rgb fixed[10] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0}, {0, 255, 0},   {0, 255, 255},
                           {0, 0, 255},   {255, 0, 255}, {255, 255, 255}, {65, 65, 65}, {128, 128, 128}};
    for (int i = 0; i < 10; ++i)
        palette[i] = fixed[i];
    const int levels[5] = {255, 189, 129, 104, 79};
    for (int hue = 0; hue < 24; ++hue) {
        // Number 30 is hue 2: 30 degrees, sector 0, fraction 0.5. At value 255 with low 0, rising
        // is 127, giving (255, 127, 0); its pale neighbour 31 has low 170 and becomes (255, 212,
        // 170).
        const int degrees = hue * 15;
        const int sector = degrees / 60;
        const double fraction = (degrees % 60) / 60.0;
        for (int level = 0; level < 5; ++level) {
            const int value = levels[level];
            for (int pale = 0; pale < 2; ++pale) {
                const int low = pale ? static_cast<int>(std::lround(value * 2.0 / 3.0)) : 0;
                const int rising = low + static_cast<int>((value - low) * fraction);
                const int falling = low + static_cast<int>((value - low) * (1.0 - fraction));
                int r = 0, g = 0, b = 0;
                switch (sector) {
                case 0: r = value; g = rising; b = low; break;
                case 1: r = falling; g = value; b = low; break;
                case 2: r = low; g = value; b = rising; break;
                case 3: r = low; g = falling; b = value; break;
                case 4: r = rising; g = low; b = value; break;
                default: r = value; g = low; b = falling; break;
                }
                palette[10 + hue * 10 + level * 2 + pale] = {r, g, b};
            }
        }
    }
    const int greys[6] = {51, 80, 105, 130, 190, 255};
    for (int i = 0; i < 6; ++i)
        palette[250 + i] = {greys[i], greys[i], greys[i]};
    return palette;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The text without the blanks around it, as a range.
void Trim(std::string_view text, const char*& first, const char*& last)
{
    first = text.data();
    last = text.data() + text.size();
    while (first < last && IsBlank(*first))
        ++first;
    // Stopping at first leaves an empty range for text that is all blanks.
    while (last > first && IsBlank(last[-1]))
        --last;
}

} // namespace

COLORREF kDxfGroup::AciColour(long long number)
{
    static const std::array<Rgb, 256> palette = MakePalette();
    // Must precede the lookup, since the index is not checked again; 256 therefore gives black.
    if (number < 0 || number > 255)
        return 0;
    const Rgb& c = palette[static_cast<size_t>(number)];
    // Red sits in the lowest byte: (255, 127, 0) becomes 0x007FFF.
    const COLORREF colour = static_cast<COLORREF>(c.r + 256 * c.g + 65536 * c.b);
    return colour == 0xFFFFFF ? 0 : colour;
}

bool kDxfGroup::ParseInteger(std::string_view text, int& number)
{
    const char* first = nullptr;
    const char* last = nullptr;
    Trim(text, first, last);
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-'))
        negative = *first++ == '-';
    // Refuses empty text and a lone sign, which the digit loop would otherwise pass as 0.
    if (first == last)
        return false;
    long long n = 0;
    for (; first < last; ++first) {
        if (*first < '0' || *first > '9')
            return false;
        // The cap keeps the next multiplication within long long yet stays beyond the int range,
        // so long digit strings still saturate while later characters are still checked.
        n = std::min<long long>(n * 10 + (*first - '0'), 1LL << 40);
    }
    number = static_cast<int>(std::clamp<long long>(negative ? -n : n, INT_MIN, INT_MAX));
    return true;
}

bool kDxfGroup::ParseNumber(std::string_view text, double& number)
{
    const char* first = nullptr;
    const char* last = nullptr;
    Trim(text, first, last);
    // from_chars accepts a minus sign but no leading plus.
    if (first < last && *first == '+')
        ++first;
    // Fixed and scientific forms only: "inf" and "nan" are no numbers of a drawing.
    const auto result = std::from_chars(first, last, number, std::chars_format::general);
    // The end pointer must reach last, so "1.5x" fails although number may already hold 1.5;
    // callers use it only on true.
    return first < last && result.ec == std::errc() && result.ptr == last && std::isfinite(number);
}

COLORREF kDxfGroup::GetAciColour() const
{
    return AciColour(AsInteger());
}

int kDxfGroup::AsInteger() const
{
    int number = 0;
    if (ParseInteger(value, number))
        return number;
    // Some writers put integers in the decimal form.
    double decimal = 0.0;
    // "70.0" gives 70, while "70.5" falls through to the throw. Clamping comes before the cast
    // because converting an out-of-range double to int is undefined.
    if (ParseNumber(value, decimal) && decimal == std::trunc(decimal))
        return static_cast<int>(std::clamp(decimal, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    throw FormatError{line};
}

double kDxfGroup::AsNumber() const
{
    double number = 0.0;
    if (!ParseNumber(value, number))
        throw FormatError{line};
    return number;
}

int kDxfGroup::AsLength() const
{
    // A malformed value throws from AsNumber before any scaling.
    return scale->WorldToLogical(AsNumber());
}
