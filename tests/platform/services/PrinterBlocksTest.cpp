/*
 * Checks the two memory blocks that carry printer settings: DEVMODE with the page fields, and
 * DEVNAMES with the driver, device and output texts. Each is created, read back and then offered
 * in null, short or damaged form, which the readers must refuse without touching memory outside
 * the block. Blocks are handles from GlobalAlloc, which the tests wrap so that they are freed at
 * the end.
 */
#include "platform/services/DevMode.h"
#include "platform/services/DevNames.h"
#include "platform/services/PaperCodes.h"
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Frees the block when the test is done with it.
struct Block {
    // Takes over the handle, which must not be freed elsewhere; a copy of a Block would free it a
    // second time.
    explicit Block(HGLOBAL h) : handle(h) {}
    ~Block() { GlobalFree(handle); }
    HGLOBAL handle;
};

TEST(DevMode, BlockRoundTripsFieldsAndMask)
{
    DEVMODE written;
    written.dmFields = DM_ORIENTATION | DM_DEFAULTSOURCE;
    written.dmOrientation = DMORIENT_LANDSCAPE;
    // dmFields does not name the paper size, yet the value must survive: the block carries every
    // field, whatever the mask says.
    written.dmPaperSize = DMPAPER_A4;
    written.dmDefaultSource = DMBIN_MANUAL;
    Block block(CreateDevModeBlock(written));
    ASSERT_NE(block.handle, nullptr);

    DEVMODE read;
    ASSERT_TRUE(ReadDevMode(block.handle, read));
    EXPECT_EQ(read.dmFields, written.dmFields);
    EXPECT_EQ(read.dmOrientation, written.dmOrientation);
    EXPECT_EQ(read.dmPaperSize, written.dmPaperSize);
    EXPECT_EQ(read.dmDefaultSource, written.dmDefaultSource);

    read.dmPaperSize = DMPAPER_LETTER;
    // Writes into the existing block, so the handle stays the same and the next read sees the
    // change.
    ASSERT_TRUE(WriteDevMode(block.handle, read));
    DEVMODE again;
    ASSERT_TRUE(ReadDevMode(block.handle, again));
    EXPECT_EQ(again.dmPaperSize, DMPAPER_LETTER);
}

TEST(DevMode, NullOrShortBlocksAreRefused)
{
    DEVMODE mode;
    EXPECT_FALSE(ReadDevMode(nullptr, mode));
    EXPECT_FALSE(WriteDevMode(nullptr, mode));
    // One byte less than the structure needs, the largest size that must still be refused.
    Block tooSmall(GlobalAlloc(GMEM_MOVEABLE, sizeof(DEVMODE) - 1));
    EXPECT_FALSE(ReadDevMode(tooSmall.handle, mode));
    EXPECT_FALSE(WriteDevMode(tooSmall.handle, mode));
}

TEST(DevNames, DeviceTextIsFoundAtItsOffset)
{
    Block block(CreateDevNamesBlock("winspool", "Office Laser", "lpt1", true));
    ASSERT_NE(block.handle, nullptr);
    std::string device;
    ASSERT_TRUE(ReadDevNamesDevice(block.handle, device));
    EXPECT_EQ(device, "Office Laser");

    // Byte layout: header of four words, then the three zero-terminated texts.
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(block.handle));
    DEVNAMES header;
    std::memcpy(&header, bytes, sizeof header);
    EXPECT_EQ(header.wDriverOffset, 8);
    // The driver text starts right after the 8-byte header. "winspool" takes 8 letters and a zero,
    // so the device starts at 17; "Office Laser" takes 12 and a zero, so the output starts at 30.
    EXPECT_EQ(header.wDeviceOffset, 8 + 9);
    EXPECT_EQ(header.wOutputOffset, 8 + 9 + 13);
    EXPECT_EQ(header.wDefault, 1);
    GlobalUnlock(block.handle);
}

TEST(DevNames, DamagedBlocksNeverReadOutside)
{
    // Builds a block from raw bytes, so that a test can store offsets CreateDevNamesBlock would
    // not write. Each offset is a word, low byte first.
    auto makeBlock = [](const std::vector<BYTE>& bytes) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
        return h;
    };
    std::string device = "unchanged";
    EXPECT_FALSE(ReadDevNamesDevice(nullptr, device));

    // Three bytes cannot hold the 8-byte header, so not even the offsets may be read.
    Block shortHeader(makeBlock({8, 0, 9}));
    EXPECT_FALSE(ReadDevNamesDevice(shortHeader.handle, device));

    // Device offset beyond the block.
    Block beyond(makeBlock({8, 0, 200, 0, 8, 0, 0, 0, 'x', 0}));
    // The second word says 200, but the block has only 10 bytes.
    EXPECT_FALSE(ReadDevNamesDevice(beyond.handle, device));
    // Device offset inside the header.
    Block intoHeader(makeBlock({8, 0, 2, 0, 8, 0, 0, 0, 'x', 0}));
    EXPECT_FALSE(ReadDevNamesDevice(intoHeader.handle, device));
    // Refused reads leave the caller's text as it was.
    EXPECT_EQ(device, "unchanged");

    // A text without its terminator ends with the block.
    Block unterminated(makeBlock({8, 0, 8, 0, 8, 0, 0, 0, 'P', 'r', 'n'}));
    ASSERT_TRUE(ReadDevNamesDevice(unterminated.handle, device));
    // The text starts at 8 in a block of 11 bytes, so reading stops after three letters.
    EXPECT_EQ(device, "Prn");
}

} // namespace
