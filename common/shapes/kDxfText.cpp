/*
 * Turns the raw bytes of a DXF text into plain UTF-8. The constructor settles the encoding once
 * from two header strings: UTF-8, a code page that iconv can open, or 1252 when neither applies.
 * Decode then runs two steps whose order matters: ToUtf8 converts the bytes, and ReplaceCodes
 * resolves the escapes written in ASCII inside the converted text. Bytes or numbers that stand for
 * no character become the replacement character, so damaged text still yields a string.
 */
#include "kDxfText.h"
#include "platform/base/CodePage1252.h"
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>

namespace {

// The replacement character, for bytes that are no character of the encoding.
const char kReplacement[] = "\xEF\xBF\xBD";

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text)
{
    // A blank text must leave here: substr from npos would throw.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "ANSI_1251" and "DOS850" name Windows and DOS code pages; empty for 1252 and for a
// name not known, whose texts are then read as 1252, the most common.
std::string ConverterName(const std::string& codePage)
{
    const std::string name = UpperCase(Trimmed(codePage));
    std::string digits;
    if (name.rfind("ANSI_", 0) == 0)
        digits = name.substr(5);
    else if (name.rfind("DOS", 0) == 0)
        digits = name.substr(3);
    // Only one to five digits pass, so the name given to iconv_open is "CP" and a number, whatever
    // else the file wrote: "ansi_1251 " gives "CP1251", "ANSI_12x" gives an empty name.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos ||
        digits == "1252")
        return std::string();
    const std::string converter = "CP" + digits;
    const iconv_t probe = iconv_open("UTF-8", converter.c_str());
    if (probe == reinterpret_cast<iconv_t>(-1))
        return std::string();
    iconv_close(probe);
    return converter;
}

void AppendCodePoint(std::string& out, unsigned long c)
{
    // Zero, the surrogate halves and numbers above 0x10FFFF have no place in the text. The rest is
    // packed six bits to a trailing byte: 0x2205 becomes E2 88 85.
    if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        out += kReplacement;
        return;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

kDxfText::kDxfText(const std::string& version, const std::string& codePage)
{
    // "AC1021" is the 2007 format, the first whose texts are UTF-8.
    const std::string v = UpperCase(Trimmed(version));
    if (v.size() == 6 && v.rfind("AC", 0) == 0 && v.find_first_not_of("0123456789", 2) == std::string::npos)
        m_bUtf8 = std::atoi(v.c_str() + 2) >= 1021;
    if (!m_bUtf8)
        m_codePage = ConverterName(codePage);
}

std::string kDxfText::Decode(const std::string& bytes) const
{
    return ReplaceCodes(ToUtf8(bytes));
}

std::string kDxfText::ToUtf8(const std::string& bytes) const
{
    bool ascii = true;
    // Bytes below 0x80 are taken to read the same in every encoding, so pure ASCII skips the
    // conversion.
    for (unsigned char c : bytes)
        ascii = ascii && c < 0x80;
    if (ascii)
        return bytes;
    if (m_bUtf8) {
        std::string out;
        out.reserve(bytes.size());
        for (size_t i = 0; i < bytes.size();) {
            const size_t n = Utf8SequenceLength(bytes, i);
            if (n == 0) {
                out += kReplacement;
                ++i;
            } else {
                out.append(bytes, i, n);
                i += n;
            }
        }
        return out;
    }
    if (m_codePage.empty())
        return CodePage1252ToUtf8(bytes);
    const iconv_t converter = iconv_open("UTF-8", m_codePage.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return CodePage1252ToUtf8(bytes);
    std::string out;
    // iconv wants a pointer to non-const input, hence the copy.
    std::string input = bytes;
    char* in = input.data();
    size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        const size_t result = iconv(converter, &in, &inLeft, &to, &toLeft);
        // What was converted before an error is already in the buffer, so it is appended before
        // the result is looked at. A full buffer (E2BIG) is no error: iconv has moved in and
        // inLeft on, and the next round continues there.
        out.append(buffer, static_cast<size_t>(to - buffer));
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            // A byte that is no character (or a sequence cut off at the end): one
            // replacement for it, and on.
            out += kReplacement;
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return out;
}

// One pass from left to right that never rereads its output: "\U+0025\U+0025d" gives the three
// characters "%%d", not a degree sign.
std::string kDxfText::ReplaceCodes(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        if (utf8.compare(i, 3, "\\U+") == 0 && i + 7 <= utf8.size() && IsHex(utf8[i + 3]) && IsHex(utf8[i + 4]) &&
            IsHex(utf8[i + 5]) && IsHex(utf8[i + 6])) {
            AppendCodePoint(out, std::strtoul(utf8.substr(i + 3, 4).c_str(), nullptr, 16));
            i += 7;
            continue;
        }
        // A code needs a character after the two signs, so "100%%" at the end of a text stays as
        // it is.
        if (utf8.compare(i, 2, "%%") != 0 || i + 2 >= utf8.size()) {
            out += utf8[i++];
            continue;
        }
        const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(utf8[i + 2])));
        if (IsDigit(code)) {
            size_t n = 0;
            // At most three digits belong to the code: "%%0655" is character 65 and then a plain
            // 5, "A5".
            while (n < 3 && i + 2 + n < utf8.size() && IsDigit(utf8[i + 2 + n]))
                ++n;
            AppendCodePoint(out, std::strtoul(utf8.substr(i + 2, n).c_str(), nullptr, 10));
            i += 2 + n;
            continue;
        }
        switch (code) {
        case 'd': out += "\xC2\xB0"; break;
        case 'p': out += "\xC2\xB1"; break;
        case 'c': out += "\xE2\x88\x85"; break;
        case '%': out += '%'; break;
        // Switches for overline, underline and strike-through are dropped and the text between
        // them stays: "%%uTitle%%u" gives "Title".
        case 'o':
        case 'u':
        case 'k': break;
        default:
            // Not a code: the two signs stand as written.
            out += "%%";
            // Only the signs are passed over; the character after them is read again, since it may
            // begin a "\U+" code.
            i += 2;
            continue;
        }
        i += 3;
    }
    return out;
}
