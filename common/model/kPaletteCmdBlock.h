#pragma once
// The palette tool record that travels by drag and drop (the "QVD_Cmd + docVer" format):
// five text fields of fixed width in one zero-filled block of 352 bytes. A palette icon
// fills it from its attributes; the drawing window's drop target reads it back and turns
// it into tool messages. The texts are code page 1252 in the block; a text that fills its
// field has no terminating zero there.
#include "platform/base/GlobalMemory.h"
#include "platform/base/WinTypes.h"
#include <array>
#include <cstddef>
#include <string>

class kPaletteCmdBlock
{
public:
    static constexpr size_t kSize = 352;
    // Offsets and widths of the fields.
    static constexpr size_t kCmdOffset = 0;
    static constexpr size_t kCmdWidth = 32;
    static constexpr size_t kSubCmdOffset = 32;
    static constexpr size_t kSubCmdWidth = 32;
    static constexpr size_t kDragCursorOffset = 64;
    static constexpr size_t kDragCursorWidth = 32;
    static constexpr size_t kS1Offset = 96;
    static constexpr size_t kS1Width = 128;
    static constexpr size_t kS2Offset = 224;
    static constexpr size_t kS2Width = 128;

    using Bytes = std::array<BYTE, kSize>;

    // The block's bytes: each text cut to its field's width in characters.
    Bytes ToBytes() const;
    // A new zero-initialised movable block holding ToBytes; null when no memory can be
    // had. The caller owns it.
    HGLOBAL ToGlobal() const;
    // The fields of a block that came from outside: each read up to its first zero or
    // its width, whatever the rest holds. False (fields emptied) for a block shorter
    // than 352 bytes.
    bool FromBytes(const BYTE* data, size_t size);
    // The same from a movable block, which stays the caller's; false for a null block.
    bool FromGlobal(HGLOBAL block);

    std::string m_strCmd;
    std::string m_strSubCmd;
    std::string m_strDragCursor;
    std::string m_strS1;
    std::string m_strS2;
};
