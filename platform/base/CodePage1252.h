#pragma once
// Code page 1252, the archive's single-byte text form, and UTF-8, the program's.
#include <cstddef>
#include <string>

// True when every character of the UTF-8 text exists in code page 1252.
bool FitsCodePage1252(const std::string& utf8);
// Characters missing from code page 1252 become '?'.
std::string Utf8ToCodePage1252(const std::string& utf8);
std::string CodePage1252ToUtf8(const std::string& bytes);
// UTF-16 code units (as in the archive's Unicode-tagged strings) and UTF-8.
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);
// Length of the well-formed UTF-8 sequence at i; 0 when it is not one.
std::size_t Utf8SequenceLength(const std::string& s, std::size_t i);
// True when the text is well-formed UTF-8 throughout.
bool IsValidUtf8(const std::string& s);
// The printable characters of code page 1252: none of its controls, nor the five bytes it
// leaves undefined.
bool IsPrintableCodePage1252(char32_t c);
// The code points of the printable code page 1252 characters, one a byte 0x20..0xFF.
const std::u32string& PrintableCodePage1252();
// The text in code page 1252 when it is well-formed UTF-8 of printable code page 1252
// characters only; false otherwise.
bool ToPrintableCodePage1252(const std::string& utf8, std::string& bytes);
