/*
 * Tests a bitmap picture from its raw bytes up to a paste in a drawing. HandMadeDib builds a
 * packed bitmap of known size, Block puts it in global memory, and the picture turns that into a
 * file image whose bytes the tests compare. Damage is met in two ways: a bitmap that fails the
 * check on entry is refused, while a damaged image read from a record is kept and merely not
 * drawn.
 */
#include "ShapeWorld.h"

#include "common/figures/cfRect.h"
#include "common/shapes/kBM.h"
#include "platform/base/CArchive.h"
#include "platform/gdi/PackedDib.h"
#include "tests/support/MemoryClipboard.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A packed bitmap built by hand: a 40-byte header of the size and bit count, no count
// of used colours, the full colour table for up to 8 bits, bit-field masks when asked,
// and zero pixel bits.
std::vector<BYTE> HandMadeDib(int width, int height, int bitCount, bool masks = false)
{
    const int colours = bitCount <= 8 ? 1 << bitCount : 0;
    // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes.
    const int stride = ((width * bitCount + 31) / 32) * 4;
    const size_t table = static_cast<size_t>(colours) * 4 + (masks ? 12 : 0);
    std::vector<BYTE> dib(40 + table + static_cast<size_t>(stride * height), 0);
    // The values are copied in host byte order, which gives the header its little-endian layout on
    // a little-endian machine.
    const auto put32 = [&](size_t at, std::uint32_t v) { std::memcpy(&dib[at], &v, 4); };
    const auto put16 = [&](size_t at, std::uint16_t v) { std::memcpy(&dib[at], &v, 2); };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(width));
    put32(8, static_cast<std::uint32_t>(height));
    put16(12, 1);
    put16(14, static_cast<std::uint16_t>(bitCount));
    put32(16, masks ? 3 : 0); // bit-field masks, or plain RGB
    if (masks) {
        put32(40, 0x7C00);
        put32(44, 0x03E0);
        put32(48, 0x001F);
    }
    return dib;
}

// Copies the 4 bytes at offset 10 of the file header, where the start of the pixel bits is kept.
// The image must hold at least 14 bytes, so call this only for a picture whose bitmap was
// accepted.
std::uint32_t BitsOffsetOf(const kBM& picture)
{
    std::uint32_t offset = 0;
    std::memcpy(&offset, picture.Image().data() + 10, 4);
    return offset;
}

// Owns the global handle made from the bytes and frees it when the scope ends, also when a failed
// ASSERT leaves the test early.
struct Block {
    explicit Block(const std::vector<BYTE>& bytes) : handle(PackedDib::ToGlobal(bytes)) {}
    ~Block() { GlobalFree(handle); }
    HGLOBAL handle;
};

TEST(kBMImage, BitsOffsetCountsHeaderMasksAndColours)
{
    struct Case {
        const char* what;
        int bitCount;
        bool masks;
        std::uint32_t offset;
    };
    // Each offset is 14 bytes of file header and 40 of bitmap header, then masks and colours: 54 +
    // 256 * 4 = 1078 for 8 bits, 54 + 2 * 4 = 62 for 1 bit, 54 + 12 = 66 with masks.
    const Case cases[] = {
        {"8 bits", 8, false, 1078},
        {"24 bits", 24, false, 54},
        {"1 bit", 1, false, 62},
        {"16 bits with masks", 16, true, 66},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> dib = HandMadeDib(4, 2, c.bitCount, c.masks);
        Block block(dib);
        kBM picture(block.handle);
        EXPECT_EQ(BitsOffsetOf(picture), c.offset) << c.what;
        EXPECT_EQ(picture.Image().size(), dib.size() + 14) << c.what;
        EXPECT_EQ(picture.Image()[0], 'B') << c.what;
        EXPECT_EQ(picture.Image()[1], 'M') << c.what;
        SRect bounds = picture.GetFigure()->GetBounds();
        EXPECT_EQ(bounds.right - bounds.left, 4) << c.what;
        EXPECT_EQ(bounds.top - bounds.bottom, 2) << c.what;
    }
}

TEST(kBMImage, NotABitmapChangesNothing)
{
    // The whole bitmap takes 40 + 1024 + 8 = 1072 bytes; after the cut only 15 of the 256 colours
    // remain.
    std::vector<BYTE> damaged = HandMadeDib(3, 2, 8);
    damaged.resize(100); // the colour table is cut off
    Block block(damaged);
    kBM picture(block.handle);
    EXPECT_TRUE(picture.Image().empty());
    EXPECT_FALSE(picture.SetDib(nullptr));
}

class kBMDrawing : public ScaledSdcTest
{
};

TEST_F(kBMDrawing, KeepsItsCentreAndTakesTheBitmapsPixelSize)
{
    Block first(HandMadeDib(200, 100, 24));
    kBM picture(first.handle, &sdc());
    picture.MoveCentreTo(SPoint(3000, 2000));
    Block larger(HandMadeDib(300, 120, 24));
    ASSERT_TRUE(picture.SetDib(larger.handle, &sdc()));
    SRect bounds = picture.GetFigure()->GetBounds();
    // LPtoDPRect converts in place, so a copy is converted and bounds keeps its world centre for
    // the last check.
    SRect device = bounds;
    sdc().LPtoDPRect(device);
    EXPECT_EQ(std::abs(device.right - device.left), 300);
    EXPECT_EQ(std::abs(device.top - device.bottom), 120);
    EXPECT_EQ(bounds.Center(), SPoint(3000, 2000));
}

TEST_F(kBMDrawing, ADamagedImageDrawsNothingAndIsKeptAsItCame)
{
    Block block(HandMadeDib(4, 4, 24));
    kBM picture(block.handle, &sdc());
    const Bytes good = StoreBytes([&](CArchive& ar) { picture.Serialize(ar); });
    picture.Draw(sdc());
    EXPECT_EQ(LinesStartingWith("StretchDIBits").size(), 1u);

    // The bits offset points past the end of the image.
    Bytes damaged = good;
    // The image is the last part of the record, so its start is found from the end. Bytes 10 and
    // 11 are the low half of the bits offset, which goes from 54 to 65535 in an image of 102
    // bytes.
    const size_t imageAt = damaged.size() - picture.Image().size();
    damaged[imageAt + 10] = 0xFF;
    damaged[imageAt + 11] = 0xFF;
    kBM read;
    EXPECT_EQ(LoadBytes(damaged, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    Recorder().Clear();
    read.Draw(sdc());
    EXPECT_TRUE(LinesStartingWith("StretchDIBits").empty());
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Serialize(ar); }), damaged);
}

TEST(kBMRecord, GoldenBytesRoundTripAndALengthBeyondTheData)
{
    Block block(HandMadeDib(1, 1, 24));
    kBM picture(block.handle);
    picture.SetId(3);
    // Figure and style come from their own serialisers, so this test pins the order of the parts
    // and the length field, not the formats inside those two.
    const Bytes figure = StoreBytes([&](CArchive& ar) { ar.WriteObject(picture.GetFigure()); });
    kStyleHead empty;
    const Bytes shapePart = Concat({Bytes{2}, Long(3), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); })});
    const Bytes image(picture.Image().begin(), picture.Image().end());
    const Bytes expected =
        Concat({Bytes{1}, Bytes{1}, shapePart, figure, Long(static_cast<std::int32_t>(image.size())), image});
    const Bytes written = StoreBytes([&](CArchive& ar) { picture.Serialize(ar); });
    EXPECT_EQ(written, expected);
    kBM read;
    EXPECT_EQ(LoadBytes(written, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(read.Image(), picture.Image());
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Serialize(ar); }), written);

    // A length that promises more than the archive holds is damage, not an allocation.
    Bytes lying = Concat({Bytes{1}, Bytes{1}, shapePart, figure, Long(0x7FFFFFF0), Bytes{1, 2, 3}});
    kBM damaged;
    EXPECT_THROW(LoadBytes(lying, [&](CArchive& ar) { damaged.Serialize(ar); }), CArchiveException);
}

// A picture whose bitmap never checked holds no image at all: it is stored with the
// length 0 and nothing after it, and comes back as it went.
TEST(kBMRecord, AnEmptyPictureRoundTrips)
{
    kBM picture(nullptr);
    ASSERT_TRUE(picture.Image().empty());
    picture.SetId(4);
    const Bytes figure = StoreBytes([&](CArchive& ar) { ar.WriteObject(picture.GetFigure()); });
    kStyleHead empty;
    const Bytes shapePart = Concat({Bytes{2}, Long(4), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); })});
    const Bytes written = StoreBytes([&](CArchive& ar) { picture.Serialize(ar); });
    EXPECT_EQ(written, Concat({Bytes{1}, Bytes{1}, shapePart, figure, Long(0)}));

    kBM read;
    EXPECT_EQ(LoadBytes(written, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_TRUE(read.Image().empty());
    // The figure is stored even without an image, so the bounds come back too.
    ASSERT_NE(read.GetFigure(), nullptr);
    EXPECT_EQ(read.GetFigure()->GetBounds(), picture.GetFigure()->GetBounds());
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Serialize(ar); }), written);
}

TEST(kBMGeometry, NeitherTurnsNorShowsARotationGrip)
{
    Block block(HandMadeDib(10, 10, 24));
    kBM picture(block.handle);
    picture.SetFigure(new cfRect(SRect(0, 100, 200, 0)));
    picture.Rotate(1.0, SPoint(0, 0));
    picture.RotateAboutCentre(1.0);
    EXPECT_EQ(picture.GetFigure()->GetBounds(), SRect(0, 100, 200, 0));
    EXPECT_FALSE(picture.CanRotate());
    EXPECT_EQ(picture.ClassCode(), 51);
}

} // namespace

// Paste Replace through the drawing: a bitmap that checks replaces the picture's image as
// one step; one that does not (its header claims more than the block holds) changes nothing.
class kBMPaste : public ShapeWorld
{
};

TEST_F(kBMPaste, PasteReplaceTakesOnlyABitmapThatChecks)
{
    MemoryClipboard clipboard;
    Block first(HandMadeDib(200, 100, 24));
    Add(new kBM(first.handle, Context().GetSdc()));
    // Replacing the image keeps the picture's centre, so this point still hits it for the second
    // paste.
    const SPoint centre = Shape<kBM>().GetFigure()->GetBounds().Center();
    Mouse(kMouseEvent::kLeftDown, centre, kMouseEvent::kLeftButtonFlag);
    Mouse(kMouseEvent::kLeftUp, centre);

    const std::vector<BYTE> larger = HandMadeDib(300, 120, 24);
    clipboard.offered["image/bmp"] = PackedDib::FileBytes(larger);
    ExpectOneStep("checked", [&] { CommandAt(kCmdIdPasteReplace, centre); });
    // ExpectOneStep ends with a redo, so the picture is looked up again and must hold the new
    // bitmap; its width is the second 4-byte field after the file header.
    std::int32_t width = 0;
    std::memcpy(&width, Shape<kBM>().Image().data() + PackedDib::kFileHeaderBytes + 4, 4);
    EXPECT_EQ(width, 300);

    std::vector<BYTE> cut = larger;
    // The 40 header bytes and 20 of the 900 * 120 pixel bytes remain, while the header still
    // claims 300 by 120.
    cut.resize(60);
    clipboard.offered["image/bmp"] = PackedDib::FileBytes(cut);
    ExpectNoStep("cut short", [&] { CommandAt(kCmdIdPasteReplace, centre); });
}
