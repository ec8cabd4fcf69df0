/*
 * Converts identifiers between their braced text and the four numeric fields, and compares them.
 * Parse does the reading for both callers that take text: FromText, which aborts on bad text, and
 * CLSIDFromString, which returns a status code instead. ToString writes upper case, and Parse
 * accepts what it writes.
 */
#include "GUID.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

const GUID GUID_NULL{};

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

bool operator<(const GUID& a, const GUID& b)
{
    // The numeric fields decide first and the trailing bytes break ties, which gives a strict
    // order consistent with ==, as sorted containers require.
    if (std::tie(a.Data1, a.Data2, a.Data3) != std::tie(b.Data1, b.Data2, b.Data3))
        return std::tie(a.Data1, a.Data2, a.Data3) < std::tie(b.Data1, b.Data2, b.Data3);
    return std::memcmp(a.Data4, b.Data4, sizeof a.Data4) < 0;
}

std::string GUID::ToString() const
{
    // The text takes 38 characters and a terminating null.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", Data1, Data2, Data3,
                  Data4[0], Data4[1], Data4[2], Data4[3], Data4[4], Data4[5], Data4[6], Data4[7]);
    return text;
}

std::optional<GUID> GUID::Parse(const std::string& text)
{
    // {8-4-4-4-12}: 38 characters with the braces.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    std::uint8_t bytes[16];
    int count = 0;
    // Steps over positions 1 to 36, between the braces. The groups have 8, 4, 4, 4 and 12 digits,
    // all even, so a pair never straddles a dash, and the 32 digits fill exactly 16 bytes.
    for (std::size_t i = 1; i < 37;) {
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[count++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    GUID guid;
    // The digits are read with the highest byte first: 12345678 gives 0x12345678 whatever the byte
    // order of the machine.
    guid.Data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
                 bytes[3];
    guid.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    guid.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return guid;
}

GUID GUID::FromText(const char* text)
{
    const auto guid = Parse(text);
    if (!guid) {
        std::fprintf(stderr, "malformed identifier in the code: %s\n", text);
        std::abort();
    }
    return *guid;
}

bool GUID::IsNull() const { return *this == GUID_NULL; }

bool IsEqualGUID(const GUID& a, const GUID& b) { return a == b; }

HRESULT CLSIDFromString(const char* text, CLSID* clsid)
{
    // The output is written only on success; on a failure the caller's value stays as it was.
    if (!text || !clsid)
        return E_INVALIDARG;
    const auto guid = GUID::Parse(text);
    if (!guid)
        return CO_E_CLASSSTRING;
    *clsid = *guid;
    return S_OK;
}

std::string StringFromGUID(const GUID& guid) { return guid.ToString(); }
