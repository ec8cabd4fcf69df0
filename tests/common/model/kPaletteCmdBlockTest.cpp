/*
 * Pins the byte layout that a palette command block has when it is exchanged as raw memory. Each
 * block is filled through its text members, turned into 352 bytes or a global memory handle, and
 * compared with bytes laid out by hand at offsets 0, 32, 64, 96 and 224. The same bytes are then
 * read back, including fields without a terminator and blocks that are too short.
 */
#include "common/model/kPaletteCmdBlock.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

kPaletteCmdBlock FilledBlock()
{
    kPaletteCmdBlock block;
    block.m_strCmd = "ADDPOINT";
    block.m_strSubCmd = "Zero";
    block.m_strDragCursor = "DRAGPT";
    block.m_strS1 = "Label=A";
    block.m_strS2 = "\xC3\xA9"; // e acute: one byte in the block
    return block;
}

TEST(kPaletteCmdBlockTest, FieldsLieAtTheirOffsetsInZeroFilledBytes)
{
    const kPaletteCmdBlock::Bytes bytes = FilledBlock().ToBytes();
    kPaletteCmdBlock::Bytes expected{};
    std::memcpy(expected.data() + 0, "ADDPOINT", 8);
    std::memcpy(expected.data() + 32, "Zero", 4);
    std::memcpy(expected.data() + 64, "DRAGPT", 6);
    std::memcpy(expected.data() + 96, "Label=A", 7);
    // The two UTF-8 bytes C3 A9 leave as the single byte E9, so byte 225 stays zero.
    expected[224] = 0xE9;
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 352u);
}

TEST(kPaletteCmdBlockTest, ATextThatFillsItsFieldIsCutAndKeepsNoTerminator)
{
    kPaletteCmdBlock block;
    block.m_strCmd = std::string(40, 'c');    // wider than 32
    block.m_strSubCmd = std::string(32, 's'); // exactly 32
    block.m_strS2 = std::string(200, 'z');    // wider than 128, the block's end
    const kPaletteCmdBlock::Bytes bytes = block.ToBytes();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 64), std::string(32, 'c') + std::string(32, 's'));
    // The empty third field starts with zero, so 32 's' characters did not spill into it.
    EXPECT_EQ(bytes[64], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 224, 128), std::string(128, 'z'));

    kPaletteCmdBlock read;
    ASSERT_TRUE(read.FromBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(read.m_strCmd, std::string(32, 'c'));
    EXPECT_EQ(read.m_strSubCmd, std::string(32, 's'));
    EXPECT_EQ(read.m_strDragCursor, "");
    EXPECT_EQ(read.m_strS2, std::string(128, 'z'));
}

TEST(kPaletteCmdBlockTest, MovableBlockRoundTripsAndShortBlocksReadNothing)
{
    HGLOBAL global = FilledBlock().ToGlobal();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(GlobalSize(global), 352u);
    kPaletteCmdBlock read;
    ASSERT_TRUE(read.FromGlobal(global));
    EXPECT_EQ(read.ToBytes(), FilledBlock().ToBytes());
    EXPECT_EQ(read.m_strS2, "\xC3\xA9");
    GlobalFree(global);

    // Outside data: a short or missing block leaves every field empty.
    const BYTE shortBlock[100] = {'X'};
    // Filled beforehand, so the empty command below shows that a failed read clears old values.
    read = FilledBlock();
    EXPECT_FALSE(read.FromBytes(shortBlock, sizeof shortBlock));
    EXPECT_EQ(read.m_strCmd, "");
    EXPECT_FALSE(read.FromGlobal(nullptr));
}

} // namespace
