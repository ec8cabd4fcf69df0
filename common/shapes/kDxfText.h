#pragma once
// The texts of a DXF file as the program's UTF-8: the file's own encoding first (UTF-8
// from the 2007 format on, before it the Windows or DOS code page its header names),
// then the escapes and control codes the format writes for characters and symbols.
#include <string>

class kDxfText
{
public:
    // From the header's $ACADVER and $DWGCODEPAGE values, each empty when missing.
    kDxfText(const std::string& version, const std::string& codePage);

    // A text of the file as shown: "\U+00E9" is one character, "%%d", "%%p" and "%%c"
    // the degree, plus-minus and diameter signs, "%%%" a percent sign, "%%nnn" the
    // character nnn; the underline and overline switches draw nothing.
    std::string Decode(const std::string& bytes) const;

    // Only the escapes and control codes, of a text already in UTF-8.
    static std::string ReplaceCodes(const std::string& utf8);

private:
    std::string ToUtf8(const std::string& bytes) const;

    bool m_bUtf8 = false;
    std::string m_codePage;
};
