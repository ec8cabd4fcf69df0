/*
 * Reads a picture by collecting the quoted strings of the text and checking them in order: the
 * values line, the colours, the rows. Parse works in local variables and stores size, hot spot and
 * pixels only after the last check. Each refusal in Parse goes through Fail, which empties the
 * picture and keeps the reason, so the object holds either a whole picture or none.
 */
#include "XpmImageFile.h"

#include <array>
#include <optional>

namespace {

// The quoted strings of the text in order; none when a string is not closed on its
// line or holds an escape (the pictures never need one).
std::optional<std::vector<std::string_view>> QuotedStrings(std::string_view text, std::string& error)
{
    std::vector<std::string_view> strings;
    size_t i = 0;
    // Text between the strings is not looked at, so the C declaration, the commas and the braces
    // need no parsing. A quote inside a C comment would start a string too.
    while ((i = text.find('"', i)) != std::string_view::npos) {
        // The search stops at whichever comes first, a quote, a backslash or a line feed; only a
        // quote ends the string properly.
        const size_t end = text.find_first_of("\"\\\n", i + 1);
        if (end == std::string_view::npos || text[end] != '"') {
            error = "a quoted string is not closed on its line or holds a backslash";
            return std::nullopt;
        }
        strings.push_back(text.substr(i + 1, end - i - 1));
        i = end + 1;
    }
    return strings;
}

// Whitespace-separated non-negative numbers; none when a field is no number (or too big
// for any picture).
std::optional<std::vector<int>> Numbers(std::string_view text)
{
    std::vector<int> numbers;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        int value = 0;
        size_t digits = 0;
        // Six digits keep the value at 999999 or less, inside an int. A minus sign is no digit, so
        // callers never get a negative number.
        for (; i < text.size() && text[i] != ' ' && text[i] != '\t'; ++i, ++digits) {
            if (text[i] < '0' || text[i] > '9' || digits >= 6)
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        numbers.push_back(value);
    }
    return numbers;
}

std::optional<std::uint32_t> ParseColour(std::string_view text)
{
    // The 0 for None is a value, unlike the empty result that means the text is no colour.
    if (text.size() == 4 && (text[0] == 'N' || text[0] == 'n') && text.substr(1) == "one")
        return 0u;
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::uint32_t rgb = 0;
    for (char c : text.substr(1)) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
    }
    // The alpha byte keeps black apart from None: "#000000" becomes 0xFF000000, None stays 0.
    return 0xFF000000u | rgb;
}

} // namespace

bool XpmImageFile::Fail(std::string message)
{
    m_error = std::move(message);
    m_width = m_height = m_hotX = m_hotY = 0;
    m_pixels.clear();
    return false;
}

bool XpmImageFile::Parse(std::string_view text, Kind kind)
{
    m_error.clear();
    std::string error;
    const auto strings = QuotedStrings(text, error);
    if (!strings)
        return Fail(error);
    if (strings->empty())
        return Fail("no values line");

    const bool cursor = kind == Kind::Cursor;
    const auto values = Numbers(strings->front());
    if (!values || values->size() != (cursor ? 6u : 4u))
        return Fail(cursor ? "the values line must read \"width height colours 1 hotX hotY\""
                           : "the values line must read \"width height colours 1\"");
    const int width = (*values)[0];
    const int height = (*values)[1];
    const int colours = (*values)[2];
    const int widest = cursor ? kLargestCursorSide : kLargestBitmapWidth;
    const int tallest = cursor ? kLargestCursorSide : kLargestBitmapHeight;
    // The limits are checked before the size is used, so the pixel count reserved below is at most
    // 1024 x 256 = 262144.
    if (width < 1 || height < 1 || width > widest || height > tallest)
        return Fail("the picture must be 1 to " + std::to_string(widest) + " pixels wide and 1 to " +
                    std::to_string(tallest) + " high");
    if (colours < 1 || colours > kMostColours)
        return Fail("the picture must have 1 to 64 colours");
    if ((*values)[3] != 1)
        return Fail("only one character per pixel is read");
    const int hotX = cursor ? (*values)[4] : 0;
    const int hotY = cursor ? (*values)[5] : 0;
    // Numbers gives no negative values, so the upper bounds are enough. A bitmap's 0, 0 passes, as
    // both sides are at least 1 here.
    if (hotX >= width || hotY >= height)
        return Fail("the hot spot lies outside the picture");
    // The exact count lets the loops below index the strings without a check of their own: 3
    // colours and 32 rows need 36 strings.
    if (strings->size() != 1 + static_cast<size_t>(colours) + static_cast<size_t>(height))
        return Fail("expected " + std::to_string(colours) + " colours and " + std::to_string(height) +
                    " rows after the values line");

    // An optional per byte value tells a key that was never given from one given as None, whose
    // colour is 0. The index is cast to unsigned char because a plain char may be negative.
    std::array<std::optional<std::uint32_t>, 256> palette;
    for (int c = 0; c < colours; ++c) {
        // The key is taken by its position, so a blank can be a key as well.
        const std::string_view line = (*strings)[1 + c];
        // "<key> c <colour>"
        if (line.size() < 5 || line[1] != ' ' || line.substr(2, 2) != "c ")
            return Fail("colour " + std::to_string(c + 1) + " must read \"<key> c #RRGGBB\" or \"<key> c None\"");
        const auto colour = ParseColour(line.substr(4));
        if (!colour)
            return Fail("colour " + std::to_string(c + 1) + " is neither #RRGGBB nor None");
        auto& slot = palette[static_cast<unsigned char>(line[0])];
        // This tests whether the slot is filled, not its colour, so repeating a None key is
        // refused too.
        if (slot)
            return Fail("the key '" + std::string(1, line[0]) + "' is given twice");
        slot = colour;
    }

    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::string_view row = (*strings)[1 + static_cast<size_t>(colours) + static_cast<size_t>(y)];
        if (row.size() != static_cast<size_t>(width))
            return Fail("row " + std::to_string(y + 1) + " is not " + std::to_string(width) + " pixels wide");
        for (char key : row) {
            const auto& colour = palette[static_cast<unsigned char>(key)];
            if (!colour)
                return Fail("row " + std::to_string(y + 1) + " uses the unknown key '" + std::string(1, key) + "'");
            pixels.push_back(*colour);
        }
    }

    m_width = width;
    m_height = height;
    m_hotX = hotX;
    m_hotY = hotY;
    m_pixels = std::move(pixels);
    return true;
}
