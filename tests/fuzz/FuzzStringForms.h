#pragma once
// The string a host hands to LoadFromString, made of fuzz bytes: form 1 a wide string whose
// characters are the bytes; form 2 the same as an 8-bit string; form 3 the bytes turned into
// the text form ("A" to "P" a half byte) as a wide string, so the archive behind the
// letters is what varies.
#include "control/CControlDoc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

inline VARIANT StringFormVariant(int form, const std::uint8_t* bytes, std::size_t count)
{
    VARIANT value;
    if (form == 2) {
        value.vt = VT_STR8;
        value.pszVal = static_cast<char*>(std::malloc(count + 1));
        std::memcpy(value.pszVal, bytes, count);
        value.pszVal[count] = 0;
        return value;
    }
    std::u16string wide;
    if (form == 3) {
        const std::string letters = CControlDoc::EncodeText(bytes, count);
        wide.assign(letters.begin(), letters.end());
    } else {
        wide.assign(bytes, bytes + count);
    }
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(wide.data(), static_cast<std::uint32_t>(wide.size()));
    return value;
}
