/*
 * Each string is one malloc block: a four-byte byte count, the data, then zero bytes, with the
 * returned pointer just past the count. The allocating functions all end in AllocateBytes, while
 * the length and free functions step back through Prefix, so they need a pointer to such a block.
 * The UTF-8 conversions build on both.
 */
#include "BSTR.h"

#include "platform/base/CodePage1252.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The most a string may hold: its byte length must fit the 32-bit prefix with room for
// the terminator.
constexpr std::uint32_t kMaxBytes = std::numeric_limits<std::uint32_t>::max() - 8;

std::uint32_t* Prefix(BSTR text) { return reinterpret_cast<std::uint32_t*>(text) - 1; }

BSTR AllocateBytes(std::uint32_t byteLength)
{
    if (byteLength > kMaxBytes)
        return nullptr;
    // Prefix, bytes, and a two-byte terminator (and one more for an odd count).
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + byteLength + 3));
    if (!block)
        return nullptr;
    std::memcpy(block, &byteLength, sizeof byteLength);
    // With 5 bytes, the last one shares character 2 with a zero, and character 3 is the whole null
    // terminator.
    std::memset(block + sizeof(std::uint32_t) + byteLength, 0, 3);
    return reinterpret_cast<BSTR>(block + sizeof(std::uint32_t));
}

} // namespace

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    std::uint32_t length = 0;
    while (text[length])
        ++length;
    return SysAllocStringLen(text, length);
}

BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length)
{
    // Checked before doubling, which would wrap in 32 bits: 0x80000001 characters would ask for
    // only 2 bytes.
    if (length > kMaxBytes / 2)
        return nullptr;
    BSTR result = AllocateBytes(length * 2);
    if (!result)
        return nullptr;
    if (text)
        std::memcpy(result, text, std::size_t(length) * 2);
    else
        std::memset(result, 0, std::size_t(length) * 2);
    return result;
}

BSTR SysAllocStringByteLen(const char* bytes, std::uint32_t byteLength)
{
    BSTR result = AllocateBytes(byteLength);
    if (!result)
        return nullptr;
    if (bytes)
        std::memcpy(result, bytes, byteLength);
    else
        std::memset(result, 0, byteLength);
    return result;
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(Prefix(text));
}

std::uint32_t SysStringByteLen(BSTR text) { return text ? *Prefix(text) : 0; }

// An odd last byte is not counted: 5 bytes give 2 characters.
std::uint32_t SysStringLen(BSTR text) { return SysStringByteLen(text) / 2; }

BSTR BstrFromUtf8(const std::string& text)
{
    const std::u16string wide = Utf8ToUtf16(text);
    return SysAllocStringLen(wide.data(), static_cast<std::uint32_t>(wide.size()));
}

std::string Utf8FromBstr(BSTR text)
{
    // The length comes from the prefix, so embedded nulls are kept; a null text becomes an empty
    // string.
    return Utf16ToUtf8(std::u16string(text ? text : u"", SysStringLen(text)));
}

std::string Utf8FromOleText(const OLECHAR* text)
{
    return text ? Utf16ToUtf8(std::u16string(text)) : std::string();
}
