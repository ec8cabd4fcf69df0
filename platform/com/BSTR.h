#pragma once
// Automation strings: UTF-16 with their byte length in the four bytes in front and a null
// character after them. The memory comes from malloc, so any module frees what another
// allocated. A null BSTR is the empty string.
#include "ComApi.h"
#include <cstdint>
#include <string>

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// A copy of a null-terminated text; null for a null text.
CORVANE_COM_API BSTR SysAllocString(const OLECHAR* text);
// A string of length characters copied from text (left zero when text is null).
CORVANE_COM_API BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length);
// A string of byteLength bytes; an odd count keeps its last byte, as the platform does.
CORVANE_COM_API BSTR SysAllocStringByteLen(const char* bytes, std::uint32_t byteLength);
CORVANE_COM_API void SysFreeString(BSTR text);
CORVANE_COM_API std::uint32_t SysStringByteLen(BSTR text);
CORVANE_COM_API std::uint32_t SysStringLen(BSTR text);

// Conversions to and from the program's UTF-8 texts.
CORVANE_COM_API BSTR BstrFromUtf8(const std::string& text);
CORVANE_COM_API std::string Utf8FromBstr(BSTR text);
// A plain null-terminated UTF-16 text (a name handed to GetIDsOfNames) as UTF-8.
CORVANE_COM_API std::string Utf8FromOleText(const OLECHAR* text);
