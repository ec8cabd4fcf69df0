/*
 * Converts text between UTF-8, code page 1252 and UTF-16, one code point at a time. DecodeUtf8 and
 * AppendUtf8 read and write the UTF-8 side, while ByteToCodePoint and CodePointToByte share one
 * table for the code page side. The converters accept malformed UTF-8 by reading stray bytes as
 * code page 1252; Utf8SequenceLength is the strict check, on which IsValidUtf8 and
 * ToPrintableCodePage1252 rely.
 */
#include "CodePage1252.h"
#include <cstdint>

namespace {
// Code points of the bytes 0x80..0x9F. The five bytes code page 1252 leaves undefined map
// to the C1 control of the same value, as the platform's conversion does, so every byte
// survives a round trip.
const char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t ByteToCodePoint(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char32_t(b);
}

// The byte for a code point, or -1 when code page 1252 has none.
int CodePointToByte(char32_t c)
{
    // Here code point and byte are equal. The range 0x80..0x9F has to go through the table: U+0081
    // is found there and gives 0x81, but U+0080 is not and gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at s[i]. A byte that does not start a valid sequence is taken
// as a code page 1252 byte, so texts that were never valid UTF-8 are not lost.
char32_t DecodeUtf8(const std::string& s, size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto at = [&](size_t k) { return char32_t(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The bytes 0xC0 and 0xC1 are left out because they could only start an overlong form of an
    // ASCII character. For C3 A9 the result is (0x03 << 6) | 0x29 = 0xE9.
    if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
        char32_t c = (char32_t(b0 & 0x1F) << 6) | at(1);
        i += 2;
        return c;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
        char32_t c = (char32_t(b0 & 0x0F) << 12) | (at(1) << 6) | at(2);
        // Overlong forms and surrogates are refused; they drop through to the single-byte reading
        // at the end.
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
            i += 3;
            return c;
        }
    }
    if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        char32_t c = (char32_t(b0 & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            i += 4;
            return c;
        }
    }
    // Only one byte is consumed, so decoding resumes at the very next one and the loop of every
    // caller advances. A lone E9 followed by a space gives U+00E9, then the space.
    ++i;
    return ByteToCodePoint(b0);
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}
} // namespace

bool FitsCodePage1252(const std::string& utf8)
{
    // A stray byte decodes to a code page 1252 character and so counts as fitting: true here does
    // not mean the text is well-formed UTF-8.
    for (size_t i = 0; i < utf8.size();)
        if (CodePointToByte(DecodeUtf8(utf8, i)) < 0)
            return false;
    return true;
}

std::string Utf8ToCodePage1252(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        int b = CodePointToByte(DecodeUtf8(utf8, i));
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

std::string CodePage1252ToUtf8(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes)
        AppendUtf8(out, ByteToCodePoint(b));
    return out;
}

std::u16string Utf8ToUtf16(const std::string& utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = DecodeUtf8(utf8, i);
        if (c >= 0x10000) {
            // What is left has 20 bits, ten for each surrogate. U+1F600 leaves 0xF600, which gives
            // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // Steps over the low surrogate just used, which would otherwise be read again as a
            // lone one.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate cannot be written as UTF-8
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Length of the UTF-8 sequence at i, or 0 when it is not well formed.
std::size_t Utf8SequenceLength(const std::string& s, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80)
        return 1;
    std::size_t len;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop below, which reads the following bytes without checking the end of
    // the text.
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Two-byte forms need no overlong test, as a lead of 0xC2 or more already gives at least 0x80.
    // E0 80 80 gives 0 and is refused as overlong.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

bool IsValidUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = Utf8SequenceLength(s, i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

bool IsPrintableCodePage1252(char32_t c)
{
    // The last test drops the C1 controls that stand for the five undefined bytes. It looks at the
    // code point, not the byte, so U+20AC passes although its byte is 0x80.
    return c >= 0x20 && c != 0x7F && CodePointToByte(c) >= 0 && !(c >= 0x80 && c < 0xA0);
}

const std::u32string& PrintableCodePage1252()
{
    // Built once, on the first call. Of the 224 bytes from 0x20 up, 0x7F and the five undefined
    // ones are skipped, leaving 218 characters, so a position in the string is not simply the byte
    // less 0x20.
    static const std::u32string printable = [] {
        std::u32string all;
        for (int b = 0x20; b <= 0xFF; ++b) {
            const char32_t c = ByteToCodePoint(static_cast<unsigned char>(b));
            if (IsPrintableCodePage1252(c))
                all += c;
        }
        return all;
    }();
    return printable;
}

bool ToPrintableCodePage1252(const std::string& utf8, std::string& bytes)
{
    // Cleared before the input is read, so the two arguments must be different strings. After a
    // false return it holds the characters converted up to the refused one.
    bytes.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        // A sequence that is not well formed reads differently elsewhere.
        if (Utf8SequenceLength(utf8, i) == 0)
            return false;
        const char32_t c = DecodeUtf8(utf8, i);
        if (!IsPrintableCodePage1252(c))
            return false;
        bytes += char(CodePointToByte(c));
    }
    return true;
}
