#pragma once
// A picture in the XPM text form, as the program's cursors and bitmaps are kept in the
// source tree: a C array of strings, the first "width height colours 1" (a cursor adds
// "hotX hotY"), then one "<key> c #RRGGBB" or "<key> c None" per colour, then one string
// per row. Only that form is read (one character per pixel, at most 64 colours; a cursor
// at most 64 x 64 pixels with its hot spot inside, a bitmap at most 1024 x 256); anything
// else is refused with the reason.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class XpmImageFile
{
public:
    enum class Kind { Cursor, Bitmap };

    // Reads the whole text; false with the reason in Error() when it is not a picture of
    // the kind in the form above.
    bool Parse(std::string_view text, Kind kind = Kind::Cursor);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int HotX() const { return m_hotX; }
    int HotY() const { return m_hotY; }
    // Row by row from the top, 0xAARRGGBB: 0 for a transparent pixel, alpha 0xFF otherwise.
    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }
    const std::string& Error() const { return m_error; }

    static constexpr int kLargestCursorSide = 64;
    static constexpr int kLargestBitmapWidth = 1024;
    static constexpr int kLargestBitmapHeight = 256;
    static constexpr int kMostColours = 64;

private:
    bool Fail(std::string message);

    int m_width = 0;
    int m_height = 0;
    int m_hotX = 0;
    int m_hotY = 0;
    std::vector<std::uint32_t> m_pixels;
    std::string m_error;
};
