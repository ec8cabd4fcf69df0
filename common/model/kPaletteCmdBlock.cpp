/*
 * Converts the five texts to one fixed byte image and back. ToBytes and FromBytes do the
 * conversion through PutField and GetField, using the offsets from the class, so writer and reader
 * agree on the layout. ToGlobal and FromGlobal wrap them for movable memory blocks and add the
 * checks that memory handles need.
 */
#include "kPaletteCmdBlock.h"
#include "platform/base/CodePage1252.h"
#include <algorithm>
#include <cstring>

namespace {

void PutField(kPaletteCmdBlock::Bytes& bytes, size_t offset, size_t width, const std::string& text)
{
    const std::string stored = Utf8ToCodePage1252(text);
    // The smaller length keeps a long text inside its field: 40 bytes for a width of 32 lose the
    // last 8.
    std::memcpy(bytes.data() + offset, stored.data(), std::min(width, stored.size()));
}

std::string GetField(const BYTE* data, size_t offset, size_t width)
{
    const char* field = reinterpret_cast<const char*>(data + offset);
    // strnlen stops at the width, so a full field without a zero does not run on into the next
    // one.
    return CodePage1252ToUtf8(std::string(field, strnlen(field, width)));
}

} // namespace

kPaletteCmdBlock::Bytes kPaletteCmdBlock::ToBytes() const
{
    // The braces zero the array; PutField relies on this, as it writes no terminator or padding
    // itself.
    Bytes bytes{};
    PutField(bytes, kCmdOffset, kCmdWidth, m_strCmd);
    PutField(bytes, kSubCmdOffset, kSubCmdWidth, m_strSubCmd);
    PutField(bytes, kDragCursorOffset, kDragCursorWidth, m_strDragCursor);
    PutField(bytes, kS1Offset, kS1Width, m_strS1);
    PutField(bytes, kS2Offset, kS2Width, m_strS2);
    return bytes;
}

HGLOBAL kPaletteCmdBlock::ToGlobal() const
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kSize);
    if (!block)
        return nullptr;
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return nullptr;
    }
    const Bytes bytes = ToBytes();
    std::memcpy(data, bytes.data(), kSize);
    GlobalUnlock(block);
    return block;
}

bool kPaletteCmdBlock::FromBytes(const BYTE* data, size_t size)
{
    *this = kPaletteCmdBlock();
    // This one test covers all five reads below, since the last field ends at 224 + 128 = 352.
    if (!data || size < kSize)
        return false;
    m_strCmd = GetField(data, kCmdOffset, kCmdWidth);
    m_strSubCmd = GetField(data, kSubCmdOffset, kSubCmdWidth);
    m_strDragCursor = GetField(data, kDragCursorOffset, kDragCursorWidth);
    m_strS1 = GetField(data, kS1Offset, kS1Width);
    m_strS2 = GetField(data, kS2Offset, kS2Width);
    return true;
}

bool kPaletteCmdBlock::FromGlobal(HGLOBAL block)
{
    if (!block)
        return FromBytes(nullptr, 0);
    const size_t size = GlobalSize(block);
    const void* data = GlobalLock(block);
    // A failed lock is passed on as size 0, so FromBytes empties the fields and answers false.
    const bool read = FromBytes(static_cast<const BYTE*>(data), data ? size : 0);
    GlobalUnlock(block);
    return read;
}
